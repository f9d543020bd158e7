#pragma once

#include "MenucfgHostExport.h"

#include <QString>

class QWidget;

// Shows the busy indicator over a form for the life of the guard, so that it is hidden on every
// path out, an exception included. hide() ends it early (when the wait is over before the work).
class MENUCFG_HOST_EXPORT TShowAvi final
{
public:
    static constexpr int AguardaServidor = 6;
    static constexpr int Processando = 1;

    TShowAvi(QWidget *form, int kind);
    TShowAvi(QWidget *form, int kind, const QString &text);
    ~TShowAvi();
    TShowAvi(const TShowAvi &) = delete;
    TShowAvi &operator=(const TShowAvi &) = delete;

    void hide();
    bool visible() const { return m_visible; }

private:
    bool m_visible = false;
};

#pragma once

#include "THostServicesBase.h"

#include <QPointer>
#include <functional>
#include <vector>

class TBusyOverlay;

// The services as the host program provides them: message boxes with Portuguese buttons and the
// busy indicator drawn over the form.
class MENUCFG_HOST_EXPORT TQtHostServices final : public THostServicesBase
{
public:
    using UnloadHandler = std::function<void(const QMetaObject *formClass, QWidget *form)>;

    TQtHostServices();
    ~TQtHostServices() override;

    TResposta ConfirmaSimNao(const QString &text, QWidget *parent) override;
    TResposta ConfirmaSimNaoCancela(const QString &text, QWidget *parent) override;
    void MostraMensagem(const QString &text, TMsgDlgType type, QWidget *parent) override;
    int EscolheBotao(const QString &text, TMsgDlgType type, const QStringList &captions,
                     QWidget *parent) override;

    void ActiveShowAvi(QWidget *form, int kind, const QString &text) override;
    void DeactiveShowAvi() override;

    void SetUnloadBPL(const QMetaObject *formClass, QWidget *form) override;
    // The host decides there what to do when a module's screen goes away.
    void setUnloadHandler(UnloadHandler handler);

    int busyDepth() const { return static_cast<int>(m_busy.size()); }

private:
    struct TBusyEntry
    {
        QPointer<QWidget> form;
        QPointer<TBusyOverlay> overlay;
        QString previousText; // what the shared overlay showed before this show
        int previousKind = 0;
        bool ownsOverlay = false;
    };

    std::vector<TBusyEntry> m_busy;
    UnloadHandler m_unloadHandler;
};

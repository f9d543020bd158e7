#pragma once

#include "MenucfgHostExport.h"

#include <QString>
#include <QStringList>

class QMetaObject;
class QWidget;

// Kind of a message or question, which picks the dialog's icon and title.
enum class TMsgDlgType
{
    Warning,
    Error,
    Information,
    Confirmation,
    Custom,
};

// The answer of a question dialog.
enum class TResposta
{
    Sim,
    Nao,
    Cancelar,
    Ok,
};

// Everything a module asks of the host it runs in. The host installs one implementation at
// start-up (THostServices::setInstance); tests install the scripted one.
class MENUCFG_HOST_EXPORT IHostServices
{
public:
    virtual ~IHostServices();

    // Dialogs. A null parent means the window that is active at the time.
    virtual TResposta ConfirmaSimNao(const QString &text, QWidget *parent) = 0;
    virtual TResposta ConfirmaSimNaoCancela(const QString &text, QWidget *parent) = 0;
    virtual void MostraMensagem(const QString &text, TMsgDlgType type, QWidget *parent) = 0;
    // One button per caption; returns the index of the chosen button, -1 when the dialog was
    // closed without choosing one.
    virtual int EscolheBotao(const QString &text, TMsgDlgType type, const QStringList &captions,
                             QWidget *parent) = 0;

    // Busy indicator over a form; shows nest, every show is paired with one hide.
    virtual void ActiveShowAvi(QWidget *form, int kind, const QString &text) = 0;
    virtual void DeactiveShowAvi() = 0;

    // Language of the user.
    virtual QString RetornaIdioma() const = 0;
    virtual QString GetTradArq() const = 0;
    virtual void Trad(QWidget *form) = 0;

    // The host itself.
    virtual int ModuloAtiv() const = 0;
    virtual QString WebURL() const = 0;
    virtual int WebPort() const = 0;
    // The shared secret that the server asks of its clients; empty when it asks none.
    virtual QString WebToken() const = 0;
    virtual QWidget *HostMainForm() const = 0;
    virtual void SetUnloadBPL(const QMetaObject *formClass, QWidget *form) = 0;
};

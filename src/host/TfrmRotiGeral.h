#pragma once

#include "MenucfgHostExport.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TMessages;

// The host's base dialog: a top panel with the screen code, the dialog's own controls in the
// middle (panCentral) and a bottom panel with the confirm and cancel buttons.
class MENUCFG_HOST_EXPORT TfrmRotiGeral : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmRotiGeral(const QString &codTela, QWidget *parent = nullptr);
    ~TfrmRotiGeral() override;

    QFrame *panMenu;
    QLabel *lblCodTela;
    QWidget *panCentral;
    QFrame *panBotoes;
    QPushButton *sbtConfirma;
    QPushButton *sbtCancela;
    TMessages *msgPadrao;

protected Q_SLOTS:
    // Confirm accepts the dialog; a derived dialog checks its data first.
    virtual void sbtConfirmaClick();
    // Cancel rejects the dialog; a derived dialog that overrides it calls this one.
    virtual void sbtCancelClick();
};

#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The pieces that the host's password dialogs (sign-in, password change) share.

// A password field: hidden characters, at most as long as the server takes.
QLineEdit *CampoSenha(const QString &nome, QWidget *parent);
// The red line under the fields that says why an attempt was refused; hidden while empty.
QLabel *RotuloMensagem(QWidget *parent);
// "OK"-like default button and the one that leaves (rejects the dialog), under their names.
QDialogButtonBox *BotoesDialogo(QDialog *dialogo, QPushButton *&aceita, const QString &textoAceita,
                                const QString &nomeAceita, QPushButton *&sai, const QString &textoSai,
                                const QString &nomeSai);

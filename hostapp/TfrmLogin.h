#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// The host's sign-in: operator code (brought to the stored width as the system does) and
// password. "Entrar" asks whoever created the dialog to sign in; a refusal is shown in the dialog,
// the password is cleared and the user tries again or leaves with "Sair".
class TfrmLogin final : public QDialog
{
    Q_OBJECT

public:
    // Signs in; returns the reason of a refusal, empty when the operator is in.
    using TEntrar = std::function<QString(const QString &operador, const QString &senha)>;

    TfrmLogin(TEntrar entrar, const QString &operador, QWidget *parent = nullptr);

    // Signing in again after the session ended: the operator's code stays as it is, and the
    // button that leaves is "Cancelar" (the program goes on without the new session).
    void ModoRenovacao();

    QString Operador() const;
    // A reason to show at once (e.g. why a password given to the program was refused).
    void MostraMensagem(const QString &texto);

private:
    void btnEntrarClick();

    TEntrar m_entrar;
    QLineEdit *edtOperador = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLabel *lblMensagem = nullptr;
    QPushButton *btnEntrar = nullptr;
    QPushButton *btnSair = nullptr;
};

#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Alterar Senha": the current password and the new one twice. "Alterar" asks whoever created the
// dialog to change it; a refusal (a wrong current password, too many attempts) is shown in the
// dialog and the user tries again or leaves with "Cancelar".
class TfrmAlteraSenha final : public QDialog
{
    Q_OBJECT

public:
    // Changes the password; returns the reason of a refusal, empty when it was changed.
    using TAltera = std::function<QString(const QString &atual, const QString &nova)>;

    explicit TfrmAlteraSenha(TAltera altera, QWidget *parent = nullptr);

private:
    void btnAlterarClick();
    void MostraMensagem(const QString &texto, QLineEdit *campo);

    TAltera m_altera;
    QLineEdit *edtSenhaAtual = nullptr;
    QLineEdit *edtSenhaNova = nullptr;
    QLineEdit *edtConfirmacao = nullptr;
    QLabel *lblMensagem = nullptr;
    QPushButton *btnAlterar = nullptr;
    QPushButton *btnCancelar = nullptr;
};

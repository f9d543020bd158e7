/*
 * Builds the password dialog and checks its three fields locally before handing the current and
 * new password to the TAltera callback. The callback's answer decides the outcome: an empty text
 * accepts the dialog, and any other text is shown in the message label while the dialog stays open
 * for another try. MostraMensagem is the one place that shows or hides the message and moves the
 * focus to the field at fault.
 */
#include "TfrmAlteraSenha.h"

#include "CamposSenha.h"
#include "HostServices.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAlteraSenha::TfrmAlteraSenha(TAltera altera, QWidget *parent)
    : QDialog(parent), m_altera(std::move(altera))
{
    setObjectName(QStringLiteral("frmAlteraSenha"));
    setWindowTitle(TradTexto(QStringLiteral("Alterar Senha")));

    edtSenhaAtual = CampoSenha(QStringLiteral("edtSenhaAtual"), this);
    edtSenhaNova = CampoSenha(QStringLiteral("edtSenhaNova"), this);
    edtConfirmacao = CampoSenha(QStringLiteral("edtConfirmacao"), this);
    lblMensagem = RotuloMensagem(this);
    QDialogButtonBox *botoes =
        BotoesDialogo(this, btnAlterar, TradTexto(QStringLiteral("&Alterar")), QStringLiteral("btnAlterar"),
                      btnCancelar, TradTexto(QStringLiteral("Cancelar")), QStringLiteral("btnCancelar"));
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmAlteraSenha::btnAlterarClick);

    auto *campos = new QFormLayout;
    campos->addRow(TradTexto(QStringLiteral("Senha &atual")), edtSenhaAtual);
    campos->addRow(TradTexto(QStringLiteral("&Nova senha")), edtSenhaNova);
    campos->addRow(TradTexto(QStringLiteral("&Repita a nova senha")), edtConfirmacao);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(lblMensagem);
    layout->addWidget(botoes);
    // Fixed size, so showing or hiding the message label resizes the dialog to fit its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    edtSenhaAtual->setFocus();
}

void TfrmAlteraSenha::MostraMensagem(const QString &texto, QLineEdit *campo)
{
    lblMensagem->setText(texto);
    // An empty text hides the label, so a cleared message takes no room.
    lblMensagem->setVisible(!texto.isEmpty());
    if (campo) {
        campo->setFocus();
        campo->selectAll();
    }
}

void TfrmAlteraSenha::btnAlterarClick()
{
    // The checks run in this order and stop at the first failure; e.g. an empty new password with
    // a mismatched repetition reports only the empty new password.
    if (edtSenhaAtual->text().isEmpty())
        return MostraMensagem(TradTexto(QStringLiteral("Informe a senha atual.")), edtSenhaAtual);
    if (edtSenhaNova->text().isEmpty())
        return MostraMensagem(TradTexto(QStringLiteral("Informe a nova senha.")), edtSenhaNova);
    if (edtConfirmacao->text() != edtSenhaNova->text()) {
        // On a mismatch the repetition is cleared, so the user types it again rather than editing
        // it.
        edtConfirmacao->clear();
        return MostraMensagem(TradTexto(QStringLiteral("A nova senha e a repetição não conferem.")),
                              edtConfirmacao);
    }
    if (edtSenhaNova->text() == edtSenhaAtual->text())
        return MostraMensagem(TradTexto(QStringLiteral("A nova senha deve ser diferente da atual.")),
                              edtSenhaNova);

    setEnabled(false); // no second click while the server answers
    // The dialog is enabled again only after this call returns; its returned text, not an
    // exception, carries any refusal.
    const QString erro = m_altera(edtSenhaAtual->text(), edtSenhaNova->text());
    setEnabled(true);
    if (erro.isEmpty()) {
        // The fields are emptied before accept, so no password text stays in the widgets after the
        // dialog closes.
        for (QLineEdit *campo : {edtSenhaAtual, edtSenhaNova, edtConfirmacao})
            campo->clear();
        accept();
        return;
    }
    // On a refusal only the current password is cleared; the new one and its repetition are kept
    // for the next try.
    edtSenhaAtual->clear();
    MostraMensagem(erro, edtSenhaAtual);
}

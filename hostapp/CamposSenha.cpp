/*
 * Builds widgets shared by password dialogs: a masked field capped at MaximoSenha characters, a
 * red word-wrapped message label that starts hidden, and a button box whose accept button is the
 * default. Each widget gets its object name and a parent, which takes ownership under Qt.
 */
#include "CamposSenha.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int MaximoSenha = 256;

} // namespace

QLineEdit *CampoSenha(const QString &nome, QWidget *parent)
{
    auto *campo = new QLineEdit(parent);
    campo->setObjectName(nome);
    campo->setEchoMode(QLineEdit::Password);
    campo->setMaxLength(MaximoSenha);
    return campo;
}

QLabel *RotuloMensagem(QWidget *parent)
{
    auto *rotulo = new QLabel(parent);
    rotulo->setObjectName(QStringLiteral("lblMensagem"));
    rotulo->setWordWrap(true);
    rotulo->setStyleSheet(QStringLiteral("color: #b00000"));
    rotulo->hide();
    return rotulo;
}

QDialogButtonBox *BotoesDialogo(QDialog *dialogo, QPushButton *&aceita, const QString &textoAceita,
                                const QString &nomeAceita, QPushButton *&sai, const QString &textoSai,
                                const QString &nomeSai)
{
    auto *botoes = new QDialogButtonBox(dialogo);
    aceita = botoes->addButton(textoAceita, QDialogButtonBox::AcceptRole);
    aceita->setObjectName(nomeAceita);
    aceita->setDefault(true);
    sai = botoes->addButton(textoSai, QDialogButtonBox::RejectRole);
    sai->setObjectName(nomeSai);
    // Only the exit button is wired, to reject; the accept button is returned through aceita for
    // the caller to connect.
    QObject::connect(sai, &QPushButton::clicked, dialogo, &QDialog::reject);
    return botoes;
}

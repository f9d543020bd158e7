/*
 * Builds the sign-in dialog and checks its two fields before passing them to the TEntrar callback
 * given at construction. The operator code is padded to LarguraOperador when the dialog opens,
 * when the field loses focus, when it is read and before each attempt. The callback runs
 * synchronously while the dialog is disabled. An empty reply accepts the dialog, and any other
 * text is shown in the message label.
 */
#include "TfrmLogin.h"

#include "CamposSenha.h"
#include "HostServices.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stored width of an operator code. It is also the field's maximum length, so a typed code never
// exceeds what Ajusta pads to.
constexpr int LarguraOperador = 12;

} // namespace

TfrmLogin::TfrmLogin(TEntrar entrar, const QString &operador, QWidget *parent)
    : QDialog(parent), m_entrar(std::move(entrar))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(TradTexto(QStringLiteral("Entrada do Operador")));

    edtOperador = new QLineEdit(Ajusta(operador, LarguraOperador), this);
    edtOperador->setObjectName(QStringLiteral("edtOperador"));
    edtOperador->setMaxLength(LarguraOperador);
    edtSenha = CampoSenha(QStringLiteral("edtSenha"), this);
    lblMensagem = RotuloMensagem(this);
    // This call fills btnEntrar and btnSair, which the connect below and ModoRenovacao use.
    QDialogButtonBox *botoes =
        BotoesDialogo(this, btnEntrar, TradTexto(QStringLiteral("Entrar")), QStringLiteral("btnEntrar"),
                      btnSair, TradTexto(QStringLiteral("Sair")), QStringLiteral("btnSair"));
    connect(btnEntrar, &QPushButton::clicked, this, &TfrmLogin::btnEntrarClick);
    // The code as it is stored: "1" is operator 000000000001.
    connect(edtOperador, &QLineEdit::editingFinished, this,
            [this] { edtOperador->setText(Ajusta(edtOperador->text(), LarguraOperador)); });

    auto *campos = new QFormLayout;
    campos->addRow(TradTexto(QStringLiteral("&Operador")), edtOperador);
    campos->addRow(TradTexto(QStringLiteral("&Senha")), edtSenha);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(lblMensagem);
    layout->addWidget(botoes);
    // The dialog keeps the layout's size, so showing or hiding the message label grows or shrinks
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    (edtOperador->text().isEmpty() ? edtOperador : edtSenha)->setFocus();
}

void TfrmLogin::ModoRenovacao()
{
    // The same operator goes on: another one would find the screens of the first.
    edtOperador->setReadOnly(true);
    // Read-only alone would still let Tab stop on the field; NoFocus sends the keyboard past it.
    edtOperador->setFocusPolicy(Qt::NoFocus);
    btnSair->setText(TradTexto(QStringLiteral("Cancelar")));
    MostraMensagem(TradTexto(QStringLiteral("A sessão terminou. Informe a senha para continuar.")));
    edtSenha->setFocus();
}

QString TfrmLogin::Operador() const
{
    return Ajusta(edtOperador->text(), LarguraOperador);
}

void TfrmLogin::MostraMensagem(const QString &texto)
{
    lblMensagem->setText(texto);
    lblMensagem->setVisible(!texto.isEmpty());
}

void TfrmLogin::btnEntrarClick()
{
    const QString operador = Operador();
    // Writes the padded code back, so the field shows exactly the code that is sent.
    edtOperador->setText(operador);
    if (operador.isEmpty()) {
        MostraMensagem(TradTexto(QStringLiteral("Informe o código do operador.")));
        edtOperador->setFocus();
        return;
    }
    if (edtSenha->text().isEmpty()) {
        MostraMensagem(TradTexto(QStringLiteral("Informe a senha.")));
        edtSenha->setFocus();
        return;
    }
    setEnabled(false); // no second click while the server answers
    const QString erro = m_entrar(operador, edtSenha->text());
    setEnabled(true);
    if (erro.isEmpty()) {
        // The password is cleared on acceptance as well as on refusal, so it never stays in the
        // field.
        edtSenha->clear();
        accept();
        return;
    }
    MostraMensagem(erro);
    edtSenha->clear();
    edtSenha->setFocus();
}

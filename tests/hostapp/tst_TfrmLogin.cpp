// The host's sign-in: the dialog on its own, then the session against the real server: an
// operator without the grant reads his menu but gets no "Administração", the administrator does,
// and signing out ends the session.

#include "../editor/TServidorTeste.h"
#include "TCarregadorModulo.h"
#include "TClienteServidor.h"
#include "THostConfig.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TRenovaSessao.h"
#include "TScriptedHostServices.h"
#include "TfrmAlteraSenha.h"
#include "TfrmHostPrincipal.h"
#include "TfrmLogin.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One call of the sign-in callback as it arrived: the operator code after the dialog filled it,
// and the password.
struct Tentativa
{
    QString operador;
    QString senha;
};

// Clears the field, then types key by key so the field's editing handlers run as they do for a
// user. The widget is looked up by object name and must exist.
void digita(QWidget &login, const char *campo, const QString &texto)
{
    auto *edit = login.findChild<QLineEdit *>(QLatin1String(campo));
    edit->clear();
    QTest::keyClicks(edit, texto);
}

// Clicks with the mouse on the button found by object name, so the click goes through the same
// signal path as a user's.
void clica(QWidget &login, const char *botao)
{
    QTest::mouseClick(login.findChild<QPushButton *>(QLatin1String(botao)), Qt::LeftButton);
}

class TfrmLoginTest : public ::testing::Test
{
protected:
    // The dialog with a sign-in that refuses until the password "certa" comes.
    std::unique_ptr<TfrmLogin> abre(const QString &operador = {})
    {
        // The callback records every call, refused ones too, so tests can count how often the
        // server would have been asked. An empty string means accepted; any other text is the
        // refusal the dialog shows.
        auto login = std::make_unique<TfrmLogin>(
            [this](const QString &codigo, const QString &senha) {
                tentativas.push_back({codigo, senha});
                return senha == QLatin1String("certa") ? QString()
                                                       : QStringLiteral("Operador ou senha inválidos.");
            },
            operador);
        login->show();
        return login;
    }

    // Returns empty while the label is hidden, so a message left over but not shown counts as
    // none.
    static QString mensagem(TfrmLogin &login)
    {
        auto *rotulo = login.findChild<QLabel *>(QStringLiteral("lblMensagem"));
        return rotulo->isVisible() ? rotulo->text() : QString();
    }

    std::vector<Tentativa> tentativas;
};

TEST_F(TfrmLoginTest, CodeIsFilledToTheStoredWidth)
{
    struct Caso
    {
        QString digitado;
        QString enviado;
    };
    // Numeric codes are trimmed and zero-filled to twelve digits, so " 999 " becomes
    // "000000000999". A code already twelve digits long passes unchanged, and one with letters is
    // sent as typed.
    for (const Caso &caso : {Caso{"1", "000000000001"}, Caso{" 999 ", "000000000999"},
                             Caso{"000000000012", "000000000012"}, Caso{"ADM", "ADM"}}) {
        tentativas.clear();
        const auto login = abre();
        digita(*login, "edtOperador", caso.digitado);
        digita(*login, "edtSenha", QStringLiteral("certa"));
        clica(*login, "btnEntrar");
        ASSERT_EQ(tentativas.size(), 1u) << caso.digitado.toStdString();
        EXPECT_EQ(tentativas[0].operador, caso.enviado);
        EXPECT_EQ(login->result(), QDialog::Accepted);
        EXPECT_EQ(login->Operador(), caso.enviado);
    }
}

TEST_F(TfrmLoginTest, MissingFieldsAreAskedForWithoutCallingTheServer)
{
    struct Caso
    {
        QString operador;
        QString senha;
        QString mensagem;
    };
    for (const Caso &caso :
         {Caso{"", "certa", "Informe o código do operador."}, Caso{"1", "", "Informe a senha."}}) {
        const auto login = abre();
        digita(*login, "edtOperador", caso.operador);
        digita(*login, "edtSenha", caso.senha);
        clica(*login, "btnEntrar");
        // Validation happens in the dialog itself: the callback is never reached, and the dialog
        // stays open with its message.
        EXPECT_TRUE(tentativas.empty());
        EXPECT_EQ(mensagem(*login), caso.mensagem);
        EXPECT_TRUE(login->isVisible());
    }
}

TEST_F(TfrmLoginTest, RefusalIsShownAndThePasswordClearedUntilTheRightOne)
{
    const auto login = abre(QStringLiteral("3")); // --operator preselects, zero-filled
    EXPECT_EQ(login->findChild<QLineEdit *>(QStringLiteral("edtOperador"))->text(),
              QStringLiteral("000000000003"));
    digita(*login, "edtSenha", QStringLiteral("errada"));
    clica(*login, "btnEntrar");
    EXPECT_EQ(mensagem(*login), QStringLiteral("Operador ou senha inválidos."));
    // After a refusal the password field is emptied while the code stays, so the second try only
    // needs the password.
    EXPECT_TRUE(login->findChild<QLineEdit *>(QStringLiteral("edtSenha"))->text().isEmpty());
    EXPECT_TRUE(login->isVisible());

    digita(*login, "edtSenha", QStringLiteral("certa"));
    clica(*login, "btnEntrar");
    EXPECT_EQ(login->result(), QDialog::Accepted);
    // Both tries reached the callback, the refused one and the accepted one.
    EXPECT_EQ(tentativas.size(), 2u);
}

TEST_F(TfrmLoginTest, SairLeavesWithoutSigningIn)
{
    const auto login = abre(QStringLiteral("1"));
    clica(*login, "btnSair");
    EXPECT_EQ(login->result(), QDialog::Rejected);
    EXPECT_TRUE(tentativas.empty());
}

// The host as main.cpp builds it after the sign-in.
class SessaoHostTest : public ::testing::Test
{
protected:
    // The scope is const, so it can only be set in the initializer list. Being declared after
    // m_servicos, it is built once the services exist.
    SessaoHostTest() : m_escopo(m_servicos)
    {
        EXPECT_TRUE(m_servicos.setEndereco(QStringLiteral("127.0.0.1"), m_servidor.porta()));
        m_config.modulo = QStringLiteral("GER");
        // The services learn the module number from the configuration's module code, which was set
        // just before.
        m_servicos.setModuloAtiv(m_config.numeroModulo());
        m_conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
        // Host, port and token are read from the services before each connect. So a token stored
        // later with setWebToken reaches the next call without touching the connection.
        QObject::connect(&m_conexao, &TNetConnection::beforeConnect, &m_conexao, [this] {
            m_conexao.setHost(m_servicos.WebURL());
            m_conexao.setPort(m_servicos.WebPort());
            m_conexao.setToken(m_servicos.WebToken());
        });
    }

    // Opens the session first and stores its token and the operator's data in the configuration.
    // The main window is built from that configuration afterwards and reads its menus through the
    // session.
    std::unique_ptr<TfrmHostPrincipal> entra(const QString &operador, const QString &senha)
    {
        const TSessaoHost sessao = m_cliente.AbreSessao(operador, senha);
        m_servicos.setWebToken(sessao.token);
        m_config.operador = sessao.operador;
        m_config.podeConfigurar = sessao.podeConfigurar;
        auto principal = std::make_unique<TfrmHostPrincipal>(m_config, m_cliente, m_carregador);
        principal->LoadMenus();
        return principal;
    }

    static bool mostraAdministracao(TfrmHostPrincipal &principal)
    {
        auto *menu = principal.findChild<QMenu *>(QStringLiteral("mnuAdministracao"));
        // A missing menu counts as hidden, the same as one whose action is not visible.
        return menu && menu->menuAction()->isVisible();
    }
    static int itensDoMenu(TfrmHostPrincipal &principal)
    {
        // Counts the entries at the top level of the menu bar.
        return int(principal.menuBar()->actions().size());
    }

    TServidorTeste m_servidor{{}};
    TScriptedHostServices m_servicos;
    const THostServices::Scope m_escopo;
    THostConfig m_config;
    TNetConnection m_conexao;
    TClienteServidor m_cliente{m_conexao};
    TCarregadorModulo m_carregador{QStringLiteral(MENUCFG_MODULE_DIR)};
};

TEST_F(SessaoHostTest, AdministracaoOnlyForOperatorsGrantedTheConfiguration)
{
    {
        const auto principal = entra(QStringLiteral("000000000012"), QStringLiteral("thiago123"));
        EXPECT_FALSE(mostraAdministracao(*principal));
        EXPECT_GT(itensDoMenu(*principal), 1); // his own menu was read through the session
        EXPECT_EQ(m_cliente.NomeOperador(QStringLiteral("000000000012")),
                  QStringLiteral("Thiago Rocha Cavalcanti"));
        // Reading another operator's name is a lookup that only configurators may run.
        EXPECT_THROW(m_cliente.NomeOperador(QStringLiteral("000000000001")), ENetError);
        // Closes the first session before signing in as the other operator on the same client.
        m_cliente.FechaSessao();
    }
    const auto principal = entra(QStringLiteral("000000000001"), QStringLiteral("admin123"));
    EXPECT_TRUE(mostraAdministracao(*principal));
    // With the grant, another operator's name can be read.
    EXPECT_EQ(m_cliente.NomeOperador(QStringLiteral("000000000003")), QStringLiteral("Ana Paula Rodrigues"));
}

TEST_F(SessaoHostTest, RefusalCarriesTheServersTextAndSignOutEndsTheSession)
{
    try {
        // The refusal comes back as an ENetError whose message is the server's own text.
        m_cliente.AbreSessao(QStringLiteral("000000000001"), QStringLiteral("errada"));
        FAIL() << "a wrong password was accepted";
    } catch (const ENetError &erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("Operador ou senha inválidos."));
    }
    const TSessaoHost sessao = m_cliente.AbreSessao(QStringLiteral("000000000003"), QStringLiteral("ana123"));
    m_servicos.setWebToken(sessao.token);
    EXPECT_NO_THROW(m_cliente.MenuOperador(sessao.operador, QStringLiteral("FIN")));
    m_cliente.FechaSessao();
    // Once the session is closed, the same call that worked before is refused.
    EXPECT_THROW(m_cliente.MenuOperador(sessao.operador, QStringLiteral("FIN")), ENetError);
}

// Answers the next modal dialog of the given class, once it shows (within a few seconds).
template <typename Dialogo> void respondeDialogo(std::function<void(Dialogo &)> resposta)
{
    // The timer is parented to the application so it outlives the caller's scope. It polls every
    // 50 ms and gives up after 100 polls, about 5 seconds, deleting itself either way.
    auto *relogio = new QTimer(qApp);
    auto tentativas = std::make_shared<int>(0);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, tentativas, resposta] {
        if (auto *dialogo = qobject_cast<Dialogo *>(QApplication::activeModalWidget())) {
            relogio->deleteLater();
            // The timer is stopped before answering. If the answer starts another modal loop, the
            // timer must not fire again inside it.
            relogio->stop();
            resposta(*dialogo);
        } else if (++*tentativas > 100) {
            relogio->deleteLater();
            relogio->stop();
        }
    });
    // Must be armed before the call that opens the dialog. That call blocks in the dialog's modal
    // loop, and only the timer can act while it runs.
    relogio->start(50);
}

TEST_F(SessaoHostTest, ASessionThatEndedIsOpenedAgainBySigningInAndTheCallIsMadeAgain)
{
    const auto principal = entra(QStringLiteral("000000000003"), QStringLiteral("ana123"));
    int novas = 0;
    // Each new session it obtains is counted, and its token is stored in the services, where the
    // beforeConnect hook picks it up.
    TRenovaSessao renovacao(m_config.operador, m_servicos.WebToken(),
                            [this, &novas](const TSessaoHost &sessao) {
                                ++novas;
                                m_servicos.setWebToken(sessao.token);
                            });
    const QString primeiro = m_servicos.WebToken();
    // Deleting every session row on the server makes the current token refused on the next call.
    const auto revoga = [this] { m_servidor.altera({QStringLiteral("DELETE FROM SESSAOOPER")}); };

    // Signed in again, as the same operator, and the refused call is made once more.
    revoga();
    QString prefixado;
    bool fixo = false;
    respondeDialogo<TfrmLogin>([&](TfrmLogin &login) {
        auto *operador = login.findChild<QLineEdit *>(QStringLiteral("edtOperador"));
        prefixado = operador->text();
        fixo = operador->isReadOnly();
        digita(login, "edtSenha", QStringLiteral("ana123"));
        clica(login, "btnEntrar");
    });
    // The refused call opens the renewal sign-in, which the timer answers. The call is then made
    // again and succeeds.
    EXPECT_NO_THROW(m_cliente.MenuOperador(m_config.operador, QStringLiteral("FIN")));
    EXPECT_EQ(prefixado, QStringLiteral("000000000003"));
    // The renewal dialog comes with the signed-in operator's code already filled in and not
    // editable.
    EXPECT_TRUE(fixo);
    EXPECT_EQ(novas, 1);
    EXPECT_NE(m_servicos.WebToken(), primeiro);

    // A connection that still carries the old token takes the new one without asking.
    TNetConnection outra;
    outra.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    outra.setHost(QStringLiteral("127.0.0.1"));
    outra.setPort(m_servidor.porta());
    outra.setToken(primeiro);
    outra.setConnected(true);
    // This call goes through and the counter stays at 1, so no second sign-in was asked for.
    EXPECT_TRUE(outra.call(QStringLiteral("GetSistemasMenu"), QJsonArray{QString()}).isText());
    EXPECT_EQ(novas, 1);

    // Cancelar leaves the refusal to the caller, and the host signed in as it was.
    revoga();
    respondeDialogo<TfrmLogin>([](TfrmLogin &login) { clica(login, "btnSair"); });
    try {
        m_cliente.MenuOperador(m_config.operador, QStringLiteral("FIN"));
        ADD_FAILURE() << "a call without a session went through";
    } catch (const ENetError &erro) {
        // After a cancelled renewal, the refusal reaches the caller as an Rpc error, and no new
        // session is counted.
        EXPECT_EQ(erro.kind(), ENetError::Kind::Rpc);
    }
    EXPECT_EQ(novas, 1);
}

TEST_F(SessaoHostTest, AlterarSenhaChecksTheCurrentPasswordAndStoresTheNewOne)
{
    const auto principal = entra(QStringLiteral("000000000003"), QStringLiteral("ana123"));
    // Fills the three password fields, presses the change button and returns whatever the message
    // label then shows.
    const auto senha = [](TfrmAlteraSenha &dialogo, const QString &atual, const QString &nova,
                          const QString &repetida) {
        digita(dialogo, "edtSenhaAtual", atual);
        digita(dialogo, "edtSenhaNova", nova);
        digita(dialogo, "edtConfirmacao", repetida);
        clica(dialogo, "btnAlterar");
        return dialogo.findChild<QLabel *>(QStringLiteral("lblMensagem"))->text();
    };
    QStringList recusas;
    // Three tries in the same dialog: a mismatched repetition, then a wrong current password, then
    // a valid change whose label text is not kept.
    respondeDialogo<TfrmAlteraSenha>([&](TfrmAlteraSenha &dialogo) {
        recusas << senha(dialogo, QStringLiteral("ana123"), QStringLiteral("nova-da-ana"),
                         QStringLiteral("outra"));
        recusas << senha(dialogo, QStringLiteral("chute-1234"), QStringLiteral("nova-da-ana"),
                         QStringLiteral("nova-da-ana"));
        senha(dialogo, QStringLiteral("ana123"), QStringLiteral("nova-da-ana"),
              QStringLiteral("nova-da-ana"));
    });
    // Opens the change dialog modally; the timer armed above answers it.
    principal->AlteraSenha();
    EXPECT_EQ(recusas, QStringList({QStringLiteral("A nova senha e a repetição não conferem."),
                                    QStringLiteral("A senha atual não confere.")}));
    ASSERT_FALSE(m_servicos.shown().isEmpty());
    EXPECT_EQ(m_servicos.shown().last().texto, QStringLiteral("Senha alterada."));
    // The host goes on in its session; the new password is the one that signs in.
    EXPECT_NO_THROW(m_cliente.MenuOperador(m_config.operador, QStringLiteral("FIN")));
    TSessaoHost sessao;
    // Entra returns the refusal text. So the old password now gives a non-empty result and the new
    // one an empty result.
    EXPECT_FALSE(m_cliente.Entra(QStringLiteral("000000000003"), QStringLiteral("ana123"), sessao).isEmpty());
    EXPECT_TRUE(
        m_cliente.Entra(QStringLiteral("000000000003"), QStringLiteral("nova-da-ana"), sessao).isEmpty());
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

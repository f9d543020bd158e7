// The host's start when the server cannot be reached, and its own texts in the other languages.

#include "../host/TTextosVisiveis.h"
#include "TCarregadorModulo.h"
#include "TClienteServidor.h"
#include "THostConfig.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TScriptedHostServices.h"
#include "TfrmAlteraSenha.h"
#include "TfrmHostPrincipal.h"
#include "TfrmLogin.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A loopback port on which nothing listens.
int portaLivre()
{
    // Listening makes the system pick a free loopback port. The server closes when it goes out of
    // scope at the return, so nothing answers on the port the caller gets.
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost);
    return servidor.serverPort();
}

class HostPrincipalTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The address goes to the scripted services, not to the connection. The beforeConnect hook
        // below copies it over, so every connect in these tests aims at the dead port.
        ASSERT_TRUE(m_servicos.setEndereco(QStringLiteral("127.0.0.1"), portaLivre()));
        m_conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
        QObject::connect(&m_conexao, &TNetConnection::beforeConnect, &m_conexao, [this] {
            m_conexao.setHost(m_servicos.WebURL());
            m_conexao.setPort(m_servicos.WebPort());
        });
    }

    TScriptedHostServices m_servicos;
    // Members are built in the order they are declared. So the services exist before the scope
    // takes them, and the connection exists before the client that holds it.
    THostServices::Scope m_escopo{m_servicos};
    TNetConnection m_conexao;
    TClienteServidor m_cliente{m_conexao};
    TCarregadorModulo m_carregador{QApplication::applicationDirPath()};
    THostConfig m_config;
};

TEST_F(HostPrincipalTest, AServerThatCannotBeReachedAsksToTryAgainOrLeave)
{
    TfrmHostPrincipal principal(m_config, m_cliente, m_carregador);
    QStringList motivos;
    // Try again once, then leave: the window never opens empty.
    EXPECT_FALSE(principal.Inicia(m_conexao, [&](const QString &motivo) {
        motivos << motivo;
        // The callback's answer decides whether to retry. After the first reason the list holds
        // one entry and it answers true; after the second it holds two and answers false. So
        // Inicia tries twice and then returns false.
        return motivos.size() < 2;
    }));
    ASSERT_EQ(motivos.size(), 2);
    EXPECT_TRUE(
        motivos.first().startsWith(QStringLiteral("Não foi possível conectar ao servidor de aplicação")))
        << motivos.first().toStdString();
    // The reason shown to the user must not carry the name of the server method that failed.
    EXPECT_FALSE(motivos.first().contains(QStringLiteral("GetQueryData")));
    EXPECT_FALSE(principal.isVisible());
}

TEST_F(HostPrincipalTest, TheRetryQuestionAndTheHostAreInTheUsersLanguage)
{
    // Portuguese must stay first, because its collected texts are the reference that the later
    // languages are compared with.
    const std::pair<const char *, QStringList> casos[] = {
        {"POR", {QStringLiteral("Tentar novamente"), QStringLiteral("Sair")}},
        {"ESP", {QStringLiteral("Reintentar"), QStringLiteral("Salir")}},
        {"ING", {QStringLiteral("Try again"), QStringLiteral("Exit")}},
    };
    QList<TTextoVisto> portugues;
    for (const auto &[idioma, botoes] : casos) {
        ASSERT_TRUE(m_servicos.setIdioma(QString::fromLatin1(idioma)));
        QStringList vistos;
        // The zero-delay timer fires only once the question's own modal loop is running. It then
        // finds the open box, records its button texts and rejects it, which is what makes
        // PerguntaTentarNovamente return false.
        QTimer::singleShot(0, [&vistos] {
            auto *caixa = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!caixa)
                return;
            for (QAbstractButton *botao : caixa->buttons())
                vistos << botao->text();
            caixa->reject();
        });
        EXPECT_FALSE(TfrmHostPrincipal::PerguntaTentarNovamente(QStringLiteral("motivo")));
        EXPECT_EQ(vistos, botoes) << idioma;

        // The main window with its menus (empty: no server) and its administration screen.
        TfrmHostPrincipal principal(m_config, m_cliente, m_carregador);
        principal.LoadMenus();
        principal.AbreAdministracao();
        // These three widgets are left out of the collection of visible texts.
        QList<TTextoVisto> textos =
            TTextosVisiveis({QStringLiteral("lblAviso"), QStringLiteral("lblStatusHost"),
                             QStringLiteral("mnuSistemaJanela")})
                .coleta(&principal);
        // The sign-in, also as it asks again when the session is over.
        TfrmLogin login([](const QString &, const QString &) { return QString(); }, QStringLiteral("1"));
        textos += TTextosVisiveis().coleta(&login);
        login.ModoRenovacao();
        textos += TTextosVisiveis().coleta(&login);
        TfrmAlteraSenha senha([](const QString &, const QString &) { return QString(); });
        textos += TTextosVisiveis().coleta(&senha);
        if (idioma == std::string("POR")) {
            portugues = textos;
            continue;
        }
        const QString arquivo =
            idioma == std::string("ESP") ? QStringLiteral(MENUCFG_TS_ES) : QStringLiteral(MENUCFG_TS_EN);
        // Each text seen in this language is checked against the Portuguese reference and the
        // translations read from the language's file. Anything listed back is reported together
        // with the language.
        const QStringList faltam = TextosSemTraducao(textos, portugues, TraducoesDoArquivo(arquivo));
        EXPECT_TRUE(faltam.isEmpty()) << idioma << ": " << faltam.join(u'\n').toStdString();
    }
    // Sets the language back to Portuguese so later tests start in it.
    ASSERT_TRUE(m_servicos.setIdioma(QStringLiteral("POR")));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

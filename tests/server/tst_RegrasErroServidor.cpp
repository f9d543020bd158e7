/*
 * Tests how server replies become user messages. MensagemErroMenu and MensagemErroGrupo turn an
 * error text into a message, taking templates from a lookup function. FalhaMenu and FalhaGrupo
 * decide whether a TRemoteValue is a failure at all. A data packet is never a failure, a text goes
 * through the message rules, and any other value is a failure whose message starts with the
 * generic menu error.
 */
#include "RegrasErroServidor.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// The editor's message table, as far as these rules read it.
QString mensagens(const QString &chave)
{
    static const QHash<QString, QString> tabela{
        {QStringLiteral("ErroMenuNFound"),
         QStringLiteral("Arquivo de configuração do menu não encontrado. (%s)")},
        {QStringLiteral("ErroMenu"), QStringLiteral("Não foi possível carregar configuração do menu.\r\n")},
    };
    // Unknown keys give an empty string, which the rules must cope with.
    return tabela.value(chave);
}

const QString ErroMenu = QStringLiteral("Não foi possível carregar configuração do menu.\r\n");

// Only a case-sensitive ERRO_MENU at the very start selects the not-found template, and the rest
// of the text replaces %s as it is: "ERRO_MENU ESP_PLS" gives "( ESP_PLS)" with its space, and %s
// or % in the rest is not expanded again. Any other text is appended to the generic message.
TEST(RegrasErroServidor, ErroDeMenu)
{
    const struct
    {
        QString erro;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("ERRO_MENU"), QStringLiteral("Arquivo de configuração do menu não encontrado. ()")},
        {QStringLiteral("ERRO_MENU ESP_PLS"),
         QStringLiteral("Arquivo de configuração do menu não encontrado. ( ESP_PLS)")},
        {QStringLiteral("ERRO_MENU: %s 100%"),
         QStringLiteral("Arquivo de configuração do menu não encontrado. (: %s 100%)")},
        {QStringLiteral("erro_menu GER"), ErroMenu + QStringLiteral("erro_menu GER")},
        {QStringLiteral("ERRO_MEN"), ErroMenu + QStringLiteral("ERRO_MEN")},
        {QStringLiteral(" ERRO_MENU"), ErroMenu + QStringLiteral(" ERRO_MENU")},
        {QStringLiteral("Tabela MENUOPER inacessível"),
         ErroMenu + QStringLiteral("Tabela MENUOPER inacessível")},
        {QString(), ErroMenu},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(MensagemErroMenu(caso.erro, mensagens), caso.mensagem) << caso.erro.toStdString();
}

// Here any text starting with ERRO, ERRO_MENU included, gives the generic message alone; other
// texts, "Erro" in mixed case among them, are appended to it.
TEST(RegrasErroServidor, ErroDaConsultaDosGrupos)
{
    const struct
    {
        QString erro;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("ERRO"), ErroMenu},
        {QStringLiteral("ERRO: consulta não permitida"), ErroMenu},
        {QStringLiteral("ERRO_MENU"), ErroMenu},
        {QStringLiteral("Erro ao abrir a consulta"), ErroMenu + QStringLiteral("Erro ao abrir a consulta")},
        {QStringLiteral("ERR"), ErroMenu + QStringLiteral("ERR")},
        {QStringLiteral("Parâmetro inválido"), ErroMenu + QStringLiteral("Parâmetro inválido")},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(MensagemErroGrupo(caso.erro, mensagens), caso.mensagem) << caso.erro.toStdString();
}

TEST(RegrasErroServidor, UmPacoteNaoEFalhaUmTextoSegueARegraEOutroValorEFalha)
{
    const TRemoteValue pacote =
        TRemoteValue::fromJson(QJsonObject{{"fields", QJsonArray{}}, {"rows", QJsonArray{}}});
    EXPECT_FALSE(FalhaMenu(pacote, mensagens));
    EXPECT_FALSE(FalhaGrupo(pacote, mensagens));

    const TRemoteValue texto = TRemoteValue::fromJson(QStringLiteral("ERRO_MENU X"));
    EXPECT_EQ(FalhaMenu(texto, mensagens), MensagemErroMenu(QStringLiteral("ERRO_MENU X"), mensagens));
    // The group rule drops the detail of an ERRO text, so only the generic message remains.
    EXPECT_EQ(FalhaGrupo(texto, mensagens), ErroMenu);

    for (const QJsonValue &outro :
         {QJsonValue(true), QJsonValue(3), QJsonValue(), QJsonValue(QJsonObject{})}) {
        const auto falha = FalhaMenu(TRemoteValue::fromJson(outro), mensagens);
        ASSERT_TRUE(falha);
        EXPECT_TRUE(falha->startsWith(ErroMenu));
        // Longer than the generic text, so something about the unexpected value is appended.
        EXPECT_GT(falha->size(), ErroMenu.size());
        EXPECT_TRUE(FalhaGrupo(TRemoteValue::fromJson(outro), mensagens));
    }
}

// An empty message box would tell the user nothing.
TEST(RegrasErroServidor, UmaTabelaSemOTextoUsaOTextoDoEditor)
{
    // A table that returns empty text, or an empty TBuscaMensagem, falls back to the editor's
    // built-in texts, so the message is never blank.
    const TBuscaMensagem vazia = [](const QString &) { return QString(); };
    EXPECT_EQ(MensagemErroMenu(QStringLiteral("ERRO_MENUGER"), vazia),
              QStringLiteral("Arquivo de configuração do menu não encontrado. (GER)"));
    EXPECT_EQ(MensagemErroMenu(QStringLiteral("falhou"), vazia), ErroMenu + QStringLiteral("falhou"));
    EXPECT_EQ(MensagemErroGrupo(QStringLiteral("falhou"), TBuscaMensagem()),
              ErroMenu + QStringLiteral("falhou"));
}

} // namespace

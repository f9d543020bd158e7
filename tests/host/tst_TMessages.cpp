#include "THostServices.h"
#include "TMessages.h"
#include "TScriptedHostServices.h"

#include <gtest/gtest.h>

namespace {

// Lines as a file holds them: in these literals "\\r\\n" is a backslash-r backslash-n pair, not a
// line break. The rows also cover a missing bar, an empty key, an empty text, a repeated key and a
// second bar inside the text.
const QStringList Linhas = {
    QStringLiteral("Grupo|Grupo de Operadores"),
    QStringLiteral("ErroMenu|Não foi possível carregar configuração do menu.\\r\\n"),
    QStringLiteral("IMP_MENU_PLS|Linha um.\\r\\n\\r\\nDeseja continuar?"),
    QStringLiteral("Caminho|C:\\dados\\\\novo"),
    QStringLiteral("Vazio|"),
    QStringLiteral("semBarra"),
    QStringLiteral("|sem chave"),
    QStringLiteral("Grupo|repetida"),
    QStringLiteral("Formato|Item \"%s\" com | barra"),
    QStringLiteral("OpcHabil|&Habilitadas"),
    QStringLiteral("OpcDesabil|&Desabilitadas"),
    QStringLiteral("EscOpcoes|Escolha como as opções devem ser carregadas automaticamente."),
};

TEST(TMessages, MsgGivesTheStoredTextAndEmptyForAnUnknownKey)
{
    const TMessages msg(Linhas);
    struct Caso
    {
        const char *key;
        QString text;
    };
    // "Caminho" shows that only a doubled backslash collapses: "C:\dados\\novo" in the file gives
    // "C:\dados\novo". "Formato" shows that only the first bar separates key from text.
    const Caso casos[] = {
        {"Grupo", QStringLiteral("Grupo de Operadores")}, // the first of two rows counts
        {"grupo", QStringLiteral("Grupo de Operadores")},
        {"ErroMenu", QStringLiteral("Não foi possível carregar configuração do menu.\r\n")},
        {"IMP_MENU_PLS", QStringLiteral("Linha um.\r\n\r\nDeseja continuar?")},
        {"Caminho", QStringLiteral("C:\\dados\\novo")},
        {"Formato", QStringLiteral("Item \"%s\" com | barra")},
        {"Vazio", QString()},
        {"semBarra", QString()},
        {"", QString()},
        {"KVR010", QString()},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(msg.Msg(QString::fromUtf8(caso.key)), caso.text) << caso.key;
    // contains is true for a key with empty text, so it tells a present-but-empty entry from a
    // missing one, which Msg alone cannot.
    EXPECT_TRUE(msg.contains(QStringLiteral("Vazio")));
    EXPECT_FALSE(msg.contains(QStringLiteral("KVR010")));
}

TEST(TMessages, SetLinesReplacesTheTable)
{
    TMessages msg(Linhas);
    msg.setLines({QStringLiteral("OperNInf|Operador deve ser informado.")});
    // Keys from the old lines are gone once setLines runs.
    EXPECT_EQ(msg.Msg(QStringLiteral("Grupo")), QString());
    EXPECT_EQ(msg.Msg(QStringLiteral("OperNInf")), QStringLiteral("Operador deve ser informado."));
}

class ShowMsgAlertTest : public ::testing::Test
{
protected:
    TScriptedHostServices services;
    THostServices::Scope scope{services};
    TMessages msg{Linhas};
};

TEST_F(ShowMsgAlertTest, ReturnsTenPlusTheChosenButtonAndZeroWithoutChoice)
{
    const QStringList botoes = {QStringLiteral("OpcHabil"), QStringLiteral("OpcDesabil")};
    // Replies are consumed in order: index 0 gives 10, index 1 gives 11, and -1 (no choice) gives
    // 0.
    services.chooseButton(0);
    services.chooseButton(1);
    services.chooseButton(-1);
    EXPECT_EQ(msg.ShowMsgAlert(QStringLiteral("EscOpcoes"), TMsgDlgType::Confirmation, botoes, 0), 10);
    EXPECT_EQ(msg.ShowMsgAlert(QStringLiteral("EscOpcoes"), TMsgDlgType::Confirmation, botoes, 0), 11);
    EXPECT_EQ(msg.ShowMsgAlert(QStringLiteral("EscOpcoes"), TMsgDlgType::Confirmation, botoes, 0), 0);

    ASSERT_EQ(services.shown().size(), 3);
    const auto &shown = services.shown().first();
    EXPECT_EQ(shown.dialogo, TScriptedHostServices::TDialogo::Botoes);
    EXPECT_EQ(shown.tipo, TMsgDlgType::Confirmation);
    EXPECT_EQ(shown.texto, QStringLiteral("Escolha como as opções devem ser carregadas automaticamente."));
    // The button keys OpcHabil and OpcDesabil reach the dialog as their texts from the table.
    EXPECT_EQ(shown.botoes, QStringList({QStringLiteral("&Habilitadas"), QStringLiteral("&Desabilitadas")}));
}

TEST_F(ShowMsgAlertTest, ButtonsWithoutTextKeepACaption)
{
    services.chooseButton(0);
    services.chooseButton(0);
    // A key with no text is shown as its own caption, and an empty list gets a single OK button;
    // both picks of index 0 return 10.
    EXPECT_EQ(msg.ShowMsgAlert(QStringLiteral("Grupo"), TMsgDlgType::Information, {QStringLiteral("Naotem")}),
              10);
    EXPECT_EQ(msg.ShowMsgAlert(QStringLiteral("Grupo"), TMsgDlgType::Information, {}), 10);
    EXPECT_EQ(services.shown().at(0).botoes, QStringList({QStringLiteral("Naotem")}));
    EXPECT_EQ(services.shown().at(1).botoes, QStringList({QStringLiteral("OK")}));
}

} // namespace

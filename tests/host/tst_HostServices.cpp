/*
 * Tests the functions the module calls on its host: Ajusta's padding of codes, CheckResultServ's
 * handling of server results, MensErro, the host settings the module reads, and the nesting of
 * THostServices scopes. The ServicesTest fixture installs a TScriptedHostServices through a Scope,
 * so that the calls under test reach it. The tests then read what it recorded through shown(),
 * shownTexts() and unloads(). The last test has no fixture, so no services are installed when it
 * starts.
 */
#include "HostServices.h"
#include "THostServices.h"
#include "TScriptedHostServices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// A code of ASCII digits is trimmed and zero-padded on the left to the width, so "1" at width 2
// becomes "01". A code longer than the width, a code that is not a number, or a width of 0 or less
// is only trimmed.
TEST(Ajusta, BringsDigitCodesToTheirWidthAndKeepsOtherCodesAsTyped)
{
    struct Caso
    {
        const char *code;
        int width;
        const char *expected;
    };
    const Caso casos[] = {
        {"1", 2, "01"},
        {"01", 2, "01"},
        {" 7 ", 2, "07"},
        {"999", 12, "000000000999"},
        {"000000000999", 12, "000000000999"},
        {"0000000009991", 12, "0000000009991"}, // longer than the width: as typed
        {"123", 2, "123"},
        {"", 12, ""},
        {"   ", 2, ""},
        {"a1", 2, "a1"}, // not a number: trimmed only
        {" 12-3 ", 12, "12-3"},
        {"5", 0, "5"},
        {"5", -1, "5"},
    };
    // The message names the failing case's code and width, since the table has no names of its
    // own.
    for (const Caso &caso : casos)
        EXPECT_EQ(Ajusta(QString::fromUtf8(caso.code), caso.width), QString::fromUtf8(caso.expected))
            << '"' << caso.code << "\" " << caso.width;
    // Digits of other scripts are not the digits of a stored code.
    EXPECT_EQ(Ajusta(QStringLiteral("\u0663"), 2), QStringLiteral("\u0663"));
}

class ServicesTest : public ::testing::Test
{
protected:
    TScriptedHostServices services;
    // services is declared before scope, so it is built first and destroyed after it, and the
    // scope never outlives the object it installed.
    THostServices::Scope scope{services};
};

// A plain JSON string, which CheckResultServ treats as an error text and not as a packet.
TRemoteValue texto(const char16_t *text)
{
    return TRemoteValue::fromJson(QString::fromUtf16(text));
}

TRemoteValue pacote()
{
    return TRemoteValue::fromJson(
        QJsonDocument::fromJson(R"({"fields":[{"name":"CDMENUITEM","type":"string","size":20}],
                                       "rows":[["01"]]})")
            .object());
}

TEST_F(ServicesTest, CheckResultServGivesTheDataPacket)
{
    const QJsonObject packet = CheckResultServ(pacote(), true, 0);
    EXPECT_EQ(packet, pacote().packet());
    EXPECT_FALSE(packet.isEmpty());
    EXPECT_TRUE(services.shown().isEmpty());
}

TEST_F(ServicesTest, CheckResultServReportsAnErrorTextAndInterrupts)
{
    // The server's text is shown once as an Error, then EAbortOperacao interrupts the caller.
    EXPECT_THROW(CheckResultServ(texto(u"Tabela MENUOPER bloqueada"), true, 0), EAbortOperacao);
    ASSERT_EQ(services.shown().size(), 1);
    EXPECT_EQ(services.shown().first().texto, QStringLiteral("Tabela MENUOPER bloqueada"));
    EXPECT_EQ(services.shown().first().tipo, TMsgDlgType::Error);

    // With showing off it still throws, but the count of shown messages stays at 1.
    EXPECT_THROW(CheckResultServ(texto(u"sem mostrar"), false, 0), EAbortOperacao);
    EXPECT_EQ(services.shown().size(), 1);
}

TEST_F(ServicesTest, CheckResultServRefusesAResultThatIsNoDataPacket)
{
    // None is an object with an array of fields and an array of rows: scalars, null, an empty
    // object, an empty array, and numbers in place of those arrays.
    const QJsonValue results[] = {QJsonValue(true),
                                  QJsonValue(3),
                                  QJsonValue(),
                                  QJsonValue(QJsonObject()),
                                  QJsonValue(QJsonArray()),
                                  QJsonValue(QJsonObject{{"fields", 1}, {"rows", 2}})};
    for (const QJsonValue &result : results)
        EXPECT_THROW(CheckResultServ(TRemoteValue::fromJson(result), true, 0), EAbortOperacao);
    // Each refused result shows exactly one message.
    EXPECT_EQ(services.shown().size(), std::size(results));
    for (const auto &shown : services.shown())
        EXPECT_TRUE(shown.texto.startsWith(QStringLiteral("Resposta inesperada do servidor")))
            << shown.texto.toStdString();
}

TEST_F(ServicesTest, MensErroShowsTheTextOnlyWhenAsked)
{
    MensErro(QStringLiteral("Falha ao gravar"), false);
    EXPECT_TRUE(services.shown().isEmpty());
    MensErro(QStringLiteral("Falha ao gravar"), true);
    // An empty text still shows a fixed message.
    MensErro(QString(), true);
    EXPECT_EQ(services.shownTexts(),
              QStringList({QStringLiteral("Falha ao gravar"),
                           QStringLiteral("O servidor informou um erro sem descrição.")}));
}

TEST_F(ServicesTest, HostSettingsReachTheModule)
{
    EXPECT_EQ(ModuloAtiv(), modGER);
    EXPECT_TRUE(services.setModuloAtiv(modFIN));
    // 85 is refused, and the module stays at FIN.
    EXPECT_FALSE(services.setModuloAtiv(85));
    EXPECT_EQ(ModuloAtiv(), modFIN);

    EXPECT_TRUE(services.setEndereco(QStringLiteral(" servidor.local "), 9000));
    // A zero port and an empty address are refused and leave the earlier address in place,
    // trimmed.
    EXPECT_FALSE(services.setEndereco(QStringLiteral("x"), 0));
    EXPECT_FALSE(services.setEndereco(QStringLiteral(""), 9001));
    EXPECT_EQ(WebURL(), QStringLiteral("servidor.local"));
    EXPECT_EQ(WebPort(), 9000);

    QWidget form;
    // The unload is recorded with the form's class name, taken from its meta-object, and the
    // form's pointer.
    SetUnloadBPL(form.metaObject(), &form);
    ASSERT_EQ(services.unloads().size(), 1);
    EXPECT_EQ(services.unloads().first().classe, QStringLiteral("QWidget"));
    EXPECT_EQ(services.unloads().first().form, &form);
}

TEST(THostServices, WithoutServicesTheCallsFailClearlyAndScopesRestore)
{
    ASSERT_FALSE(THostServices::hasInstance());
    // Without services, a call throws logic_error.
    EXPECT_THROW(WebURL(), std::logic_error);
    TScriptedHostServices outer;
    {
        THostServices::Scope a(outer);
        TScriptedHostServices inner;
        {
            THostServices::Scope b(inner);
            EXPECT_EQ(&THostServices::instance(), &inner);
        }
        EXPECT_EQ(&THostServices::instance(), &outer);
    }
    EXPECT_FALSE(THostServices::hasInstance());
}

} // namespace

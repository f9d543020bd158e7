/*
 * Checks parseParamText, which turns NAME=value lines into an ordered list of QueryParam values.
 * It either returns every parameter or returns an empty list with a short reason. In the cases,
 * the four digits after '=' decide how the rest is read: 0256 keeps the text as it is, 0007 reads
 * a dd/MM/yyyy hh:mm:ss date-time, 0003 and 0002 read an integer, and 0001 and 0000 give a null.
 * Names come back in upper case, lines end in CRLF, and the last line break may be missing.
 */
#include "ParamText.h"

#include <QDateTime>
#include <gtest/gtest.h>

using menucfg::server::parseParamText;
using menucfg::server::QueryParam;

namespace {

TEST(ParamText, ReadsTheLinesThatMontaParamQueryWrites)
{
    struct Case
    {
        QString text;
        QList<QPair<QString, QVariant>> expected; // name, value (null QVariant: null)
    };
    const std::vector<Case> cases{
        {QString(), {}},
        {QStringLiteral("P_SISTEMA=0256ESP_PLS\r\nP_CDOPERADOR=0256000000000999\r\n"),
         {{"P_SISTEMA", QStringLiteral("ESP_PLS")}, {"P_CDOPERADOR", QStringLiteral("000000000999")}}},
        {QStringLiteral("P_DATA=000731/12/2023 23:59:58\r\n"),
         {{"P_DATA", QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58))}}},
        {QStringLiteral("P_N=0003-42\r\nP_M=000212\r\n"), {{"P_N", -42}, {"P_M", 12}}},
        {QStringLiteral("P_NULO=0001\r\nP_VAZIO=0000\r\n"),
         {{"P_NULO", QVariant()}, {"P_VAZIO", QVariant()}}},
        {QStringLiteral("P_T=0256\r\nP_U=0256a=b\r\n"),
         {{"P_T", QString("")}, {"P_U", QStringLiteral("a=b")}}},
        {QStringLiteral("p_minusculo=0008ção"),
         {{"P_MINUSCULO", QStringLiteral("ção")}}}, // no final line break
    };
    // ASSERT stops the whole test at the first case that fails to parse, so later cases are not
    // reached until it passes.
    for (const Case &c : cases) {
        const auto result = parseParamText(c.text);
        ASSERT_TRUE(result.ok()) << c.text.toStdString() << ": " << result.error.toStdString();
        ASSERT_EQ(result.params.size(), c.expected.size()) << c.text.toStdString();
        for (qsizetype i = 0; i < c.expected.size(); ++i) {
            const QueryParam &param = result.params.at(i);
            EXPECT_EQ(param.name, c.expected.at(i).first);
            // Nullness is checked on its own and through the type, and values are compared only
            // when not null, so a null result passes whatever QVariant type it carries.
            EXPECT_EQ(param.value.isNull(), c.expected.at(i).second.isNull()) << param.name.toStdString();
            EXPECT_EQ(param.type == QueryParam::Type::Null, c.expected.at(i).second.isNull());
            if (!param.value.isNull()) {
                EXPECT_EQ(param.value, c.expected.at(i).second) << param.name.toStdString();
            }
        }
    }
}

TEST(ParamText, RefusesMalformedTextWithAReason)
{
    // Each entry breaks one rule: a missing '=', an empty name or one with a space, a prefix that
    // is not four digits, an integer that is not one or overflows, an impossible or differently
    // ordered date, text after a null code, an unknown code, a repeated name, a blank line, and a
    // 100000-character name or number.
    const QStringList malformed{
        QStringLiteral("P_X\r\n"),
        QStringLiteral("=0256x\r\n"),
        QStringLiteral("P X=0256x\r\n"),
        QStringLiteral("P_X=025x\r\n"),
        QStringLiteral("P_X=256\r\n"),
        QStringLiteral("P_X=0003abc\r\n"),
        QStringLiteral("P_X=00039999999999\r\n"),
        QStringLiteral("P_X=000732/13/2023 00:00:00\r\n"),
        QStringLiteral("P_X=00072023-01-01 00:00:00\r\n"),
        QStringLiteral("P_X=0001algo\r\n"),
        QStringLiteral("P_X=0099a\r\n"),
        QStringLiteral("P_X=0256a\r\nP_X=0256b\r\n"),
        QStringLiteral("P_A=0256a\r\n\r\nP_B=0256b\r\n"),
        QString(100000, u'P') + QStringLiteral("=0256a\r\n"),
        QStringLiteral("P_X=0003") + QString(100000, u'9') + QStringLiteral("x\r\n"),
    };
    for (const QString &text : malformed) {
        const auto result = parseParamText(text);
        EXPECT_FALSE(result.ok()) << text.left(80).toStdString();
        EXPECT_TRUE(result.params.isEmpty());
        // Even for the 100000-character inputs the reason stays under 200 characters, so it quotes
        // only a bounded part of the text.
        EXPECT_LT(result.error.size(), 200) << "the reason quotes too much of the text";
    }
}

} // namespace

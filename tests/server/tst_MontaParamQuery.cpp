/*
 * Tests MontaParamQuery, which writes each pair as the name, '=', a four-digit type code, the
 * value and CRLF, in the given order. It throws std::invalid_argument for anything the server
 * would read differently.
 */
#include "MontaParamQuery.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(MontaParamQuery, EscreveCadaParNaOrdemComOCodigoDoTipoEmQuatroDigitos)
{
    EXPECT_EQ(MontaParamQuery({{QStringLiteral("P_SISTEMA"), QStringLiteral("ESP_PLS")},
                               {QStringLiteral("P_CDOPERADOR"), QStringLiteral("000000000999")}}),
              QStringLiteral("P_SISTEMA=0256ESP_PLS\r\nP_CDOPERADOR=0256000000000999\r\n"));

    // An empty list gives an empty string, not a lone line break.
    EXPECT_EQ(MontaParamQuery({}), QString());

    // Observed codes: 0007 for dates as dd/MM/yyyy hh:mm:ss, with a bare QDate written as
    // midnight; 0256 for strings, which pass through unchanged; 0003 for integers, with qlonglong
    // accepted up to 2147483647; 0001 with no value for a null QVariant or nullptr.
    const struct
    {
        QVariant valor;
        QString linha;
    } casos[] = {
        {QVariant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
         QStringLiteral("P=000705/03/2024 07:08:09\r\n")},
        {QVariant(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 0))),
         QStringLiteral("P=000731/12/1999 23:59:00\r\n")},
        {QVariant(QDate(2024, 3, 5)), QStringLiteral("P=000705/03/2024 00:00:00\r\n")},
        {QVariant(QStringLiteral("Configuração ¤ 'x'")), QStringLiteral("P=0256Configuração ¤ 'x'\r\n")},
        {QVariant(QString()), QStringLiteral("P=0256\r\n")},
        {QVariant(42), QStringLiteral("P=000342\r\n")},
        {QVariant(-7), QStringLiteral("P=0003-7\r\n")},
        {QVariant(qlonglong(2147483647)), QStringLiteral("P=00032147483647\r\n")},
        {QVariant(), QStringLiteral("P=0001\r\n")},
        {QVariant::fromValue(nullptr), QStringLiteral("P=0001\r\n")},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(MontaParamQuery({{QStringLiteral("P"), caso.valor}}), caso.linha)
            << caso.linha.toStdString();
}

// A line break would start a parameter of its own on the server.
TEST(MontaParamQuery, RecusaOQueOServidorLeriaDiferente)
{
    // Refused are line breaks in a value, names that are empty or contain '=' or a line break, and
    // values of type double, bool, qlonglong beyond 32 bits, an invalid date-time or a byte array.
    const QList<TParametroQuery> recusados[] = {
        {{QStringLiteral("P_SISTEMA"), QStringLiteral("PLS\r\nP_CDOPERADOR=0256000000000001")}},
        {{QStringLiteral("P"), QStringLiteral("a\nb")}},
        {{QStringLiteral("P=X"), QStringLiteral("a")}},
        {{QString(), QStringLiteral("a")}},
        {{QStringLiteral("P\r\n"), QStringLiteral("a")}},
        {{QStringLiteral("P"), QVariant(1.5)}},
        {{QStringLiteral("P"), QVariant(true)}},
        {{QStringLiteral("P"), QVariant(qlonglong(1) << 40)}},
        {{QStringLiteral("P"), QVariant(QDateTime())}},
        {{QStringLiteral("P"), QVariant(QByteArray("x"))}},
    };
    for (const auto &parametros : recusados)
        EXPECT_THROW(MontaParamQuery(parametros), std::invalid_argument)
            << parametros.first().first.toStdString() << " "
            << parametros.first().second.toString().toStdString();
}

} // namespace

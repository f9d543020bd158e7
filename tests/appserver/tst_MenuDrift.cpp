// The drift of the configurations from their system's default menu, on a real server, on SQLite
// and on PostgreSQL.

#include "ServerHarness.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Shorthand for the cells left empty in the rows stored below.
const QJsonValue Null = QJsonValue::Null;

// Each row as "kind owner (name) drift screen caption".
QStringList driftLines(const RpcReply &reply)
{
    QStringList lines;
    // Cells 0 to 5 are read as text, and a null cell becomes empty text; that is why a row without
    // a caption ends in a trailing space.
    for (const QJsonValue &value : reply.rows()) {
        const QJsonArray row = value.toArray();
        lines << QStringLiteral("%1 %2 (%3) %4 %5 %6")
                     .arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString(),
                          row.at(3).toString(), row.at(4).toString(), row.at(5).toString());
    }
    return lines;
}

class DriftServerTest : public DemoServerTest
{
protected:
    // The server starts only if the base SetUp neither skipped the test nor failed fatally, so a
    // skipped database kind never launches one.
    void SetUp() override
    {
        DemoServerTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            startServer();
    }
    // Each call opens a fresh client on the running server's port and asks for the drift of one
    // system code.
    RpcReply drift(const QString &system)
    {
        RpcClient client(m_server->port());
        return client.call(QStringLiteral("GetDivergenciasMenu"), {system});
    }
};

TEST_P(DriftServerTest, ListsWhatEachConfigurationLacksAndHoldsBeyondTheDefaultMenu)
{
    // The lists are compared as they stand, so order counts too: operator rows come before group
    // rows, and within an owner they follow screen code.
    EXPECT_EQ(
        driftLines(drift(QStringLiteral("FIN"))),
        QStringList({"O 000000000001 (Administrador) F FIN10300 &Portadores",
                     "O 000000000001 (Administrador) F FIN20200 Contas a &Pagar",
                     "G 01 (Administradores) F FIN10200 &Fornecedores",
                     "G 01 (Administradores) F FIN20100 Contas a &Receber",
                     "G 01 (Administradores) F FIN20200 Contas a &Pagar",
                     "G 02 (Financeiro) F FIN10100 &Clientes", "G 02 (Financeiro) F FIN10200 &Fornecedores",
                     "G 02 (Financeiro) F FIN10300 &Portadores"}));
    // The captions of the language asked for.
    EXPECT_TRUE(driftLines(drift(QStringLiteral("ESP_FIN")))
                    .contains("G 01 (Administradores) F FIN10200 &Proveedores"));

    // Every default screen, disabled ones too, and two the default menu does not have.
    RpcClient client(m_server->port());
    // Item codes run "01" to "07", zero-padded to width 2. Index 5 (FIN99999) gets the caption
    // "Antiga", and index 2 (FIN10300) gets -1 in cell 5, the disabled screen the comment above
    // mentions.
    const QString owner = QStringLiteral("000000000002");
    QJsonArray rows;
    const QStringList screens{"FIN10100", "FIN10200", "FIN10300", "FIN20100",
                              "FIN20200", "FIN99999", "FIN88888"};
    for (qsizetype i = 0; i < screens.size(); ++i)
        rows.append(QJsonArray{owner, "FIN", QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')),
                               i == 5 ? QJsonValue(QStringLiteral("Antiga")) : Null, screens[i],
                               i == 2 ? -1 : 0, 0, 0, Null, 0, Null});
    const RpcReply stored =
        client.call(QStringLiteral("SetMenu"), {"9999", "O", owner, "FIN", configPacket("O", rows)});
    // An error reply comes back as text, so a string result also means the store was refused.
    ASSERT_FALSE(stored.isError()) << stored.errorMessage().toStdString();
    ASSERT_FALSE(stored.result().isString()) << stored.text().toStdString();
    const QStringList lines = driftLines(drift(QStringLiteral("FIN")));
    // For this owner, only the two screens beyond the default menu are listed. FIN10300 is still
    // held even though it is disabled, and FIN88888 has no caption, hence its trailing space.
    EXPECT_EQ(lines.filter(owner), QStringList({"O 000000000002 (João da Silva) S FIN99999 Antiga",
                                                "O 000000000002 (João da Silva) S FIN88888 "}));
    // The eight lines of the first check, plus these two, make 10.
    EXPECT_EQ(lines.size(), 10);
}

TEST_P(DriftServerTest, ASystemWithoutADefaultMenuOrAnOversizedCodeIsAnErrorText)
{
    // A system with no default menu answers an error text that ends in its own code.
    EXPECT_EQ(drift(QStringLiteral("XYZ")).text(), QStringLiteral("ERRO_MENUXYZ"));
    // A 40-character code is accepted as either an RPC error or an error text.
    const RpcReply longCode = drift(QString(40, u'F'));
    EXPECT_TRUE(longCode.isError() || longCode.text().startsWith(QLatin1String("ERRO")))
        << longCode.text().toStdString();
    // A system whose configurations all hold exactly the default screens has nothing to report.
    const RpcReply pls = drift(QStringLiteral("GER"));
    // An empty drift still answers a packet object, not an error string.
    EXPECT_TRUE(pls.result().isObject()) << pls.text().toStdString();
}

// Each test runs once per database kind, named by databaseKindName.
INSTANTIATE_TEST_SUITE_P(Databases, DriftServerTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         [](const auto &info) { return databaseKindName(info.param); });

} // namespace

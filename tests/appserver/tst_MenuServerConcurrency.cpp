// Many clients at once, and a server killed in the middle of a store.

#include "ServerHarness.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Runs the menu server as a separate process over SQLite and over PostgreSQL, and checks two
// things: that sixteen clients storing at once each keep their own last configuration, and that
// killing the server during a large store leaves either the old configuration or the new one,
// never a mix. SetUp writes a small data set (one system, Operators operators, no groups) into a
// temporary directory, loads it with loadDemo and only then starts the server. Every stored
// caption carries a tag, and inspect collects those tags from what GetMenu returns, so a mixed
// configuration shows up as more than one tag.
constexpr int Operators = 16;

QString operatorCode(int i)
{
    // Codes are zero-padded to 12 digits and start at 1, so operatorCode(0) gives "000000000001"
    // and operatorCode(15) gives "000000000016".
    return QStringLiteral("%1").arg(i + 1, 12, 10, QChar(u'0'));
}

void writeJson(const QString &path, const QJsonValue &value)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Any value that is not an array is written as an object document.
    file.write(value.isArray() ? QJsonDocument(value.toArray()).toJson()
                               : QJsonDocument(value.toObject()).toJson());
}

// A configuration of `count` rows whose captions all carry `tag`, so that a mix of two
// configurations would show.
QJsonObject configuration(const QString &op, int count, const QString &tag)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        // Item codes come from the row index, so i = 0 gives "01.01" and i = 105 gives "02.06";
        // distinct indexes give distinct codes.
        const QString code =
            QStringLiteral("%1.%2").arg(i / 100 + 1, 2, 10, QChar(u'0')).arg(i % 100 + 1, 2, 10, QChar(u'0'));
        // The caption is the tag, a space and the index (for example "r2 7"), which is the shape
        // inspect splits on.
        rows.append(QJsonArray{op, "FIN", code, QStringLiteral("%1 %2").arg(tag).arg(i), QJsonValue::Null, 15,
                               0, 1, QJsonValue::Null, 0, QJsonValue::Null});
    }
    return configPacket(QStringLiteral("O"), rows);
}

// Item rows (no marks) of a configuration, and the tags found in their captions.
struct Seen
{
    int items = 0;
    QSet<QString> tags;
};

Seen inspect(const QJsonArray &rows)
{
    Seen seen;
    for (const QJsonValue &value : rows) {
        const QJsonArray row = value.toArray();
        // Rows coded VERSAO or starting with XXX are added by the server's answer and are not
        // stored items, so they are left out of the count.
        if (row.at(0).toString().startsWith(QLatin1String("XXX")) || row.at(0).toString() == "VERSAO")
            continue;
        ++seen.items;
        // The answer prefixes each own caption with a one-character marker; mid(1) drops it and
        // section keeps the text before the first space, so "¤r2 7" gives the tag "r2".
        seen.tags.insert(row.at(1).toString().mid(1).section(u' ', 0, 0)); // after the own-caption marker
    }
    return seen;
}

class MenuServerConcurrencyTest : public ::testing::TestWithParam<DatabaseKind>
{
protected:
    void SetUp() override
    {
        m_database = std::make_unique<TestDatabase>(GetParam());
        // When the harness gives no URL for this database kind, the test is skipped and the reason
        // is reported.
        if (m_database->url().isEmpty())
            GTEST_SKIP() << m_database->skipReason().toStdString();
        // Its own small data: many operators, one system.
        const QString dir = m_data.path();
        QDir(dir).mkpath(QStringLiteral("menus"));
        writeJson(dir + "/systems.json", QJsonArray{QJsonObject{{"code", "FIN"}, {"name", "Financeiro"}}});
        writeJson(
            dir + "/menus/FIN.json",
            QJsonObject{
                {"system", "FIN"},
                {"items",
                 QJsonArray{QJsonObject{
                     {"caption", "&Cadastros"},
                     {"items", QJsonArray{QJsonObject{{"caption", "&Clientes"}, {"bpl", "FIN10100"}},
                                          QJsonObject{{"caption", "&Bancos"}, {"bpl", "FIN10200"}}}}}}}});
        QJsonArray operators;
        for (int i = 0; i < Operators; ++i)
            operators.append(
                QJsonObject{{"code", operatorCode(i)}, {"name", QStringLiteral("Operador %1").arg(i)}});
        writeJson(dir + "/operators.json", operators);
        writeJson(dir + "/groups.json", QJsonArray{});
        QString output;
        // loadDemo returns 0 on success; otherwise its captured output is printed with the
        // failure.
        ASSERT_EQ(loadDemo(m_database->url(), dir, &output), 0) << output.toStdString();
        startServer();
    }

    void startServer()
    {
        // Each call replaces the previous process object, which is how the kill test restarts the
        // server over the same database.
        m_server = std::make_unique<ServerProcess>(m_database->url());
        QString error;
        ASSERT_TRUE(m_server->start(&error)) << error.toStdString();
    }

    QJsonArray storedRows(const QString &op)
    {
        RpcClient client(m_server->port());
        // Each read uses a fresh client on the current server's port, so it also works after a
        // restart.
        return client.call(QStringLiteral("GetMenu"), {"9999", "O", op, "FIN", "S"}).rows();
    }

    QTemporaryDir m_data;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ServerProcess> m_server;
};

TEST_P(MenuServerConcurrencyTest, ConcurrentStoresAreAllKept)
{
    // Operator i stores 20 + 10*i + round rows in each round, so the row count alone shows which
    // store survived. For example, operator 3's last round stores 52 rows.
    constexpr int Rounds = 3;
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < Operators; ++i) {
        // Captures i by value so each thread keeps its own operator; failures is atomic because
        // all threads update it.
        clients.emplace_back([&, i] {
            RpcClient client(m_server->port());
            for (int round = 0; round < Rounds; ++round) {
                const QJsonObject packet =
                    configuration(operatorCode(i), 20 + 10 * i + round, QStringLiteral("r%1").arg(round));
                const RpcReply reply =
                    client.call(QStringLiteral("SetMenu"), {"9999", "O", operatorCode(i), "FIN", packet});
                // Any reply other than a literal true counts as a failed store.
                if (reply.result() != QJsonValue(true))
                    ++failures;
            }
        });
    }
    for (std::thread &client : clients)
        client.join();
    // Stops here before reading, because counts after a failed store would only mislead.
    ASSERT_EQ(failures.load(), 0);

    for (int i = 0; i < Operators; ++i) {
        const Seen seen = inspect(storedRows(operatorCode(i)));
        // Within one client the rounds run in order, so only the last round remains: 22 items
        // tagged "r2" for operator 0, and 172 for operator 15.
        EXPECT_EQ(seen.items, 20 + 10 * i + Rounds - 1) << operatorCode(i).toStdString();
        EXPECT_EQ(seen.tags, QSet<QString>{QStringLiteral("r%1").arg(Rounds - 1)});
    }
}

TEST_P(MenuServerConcurrencyTest, KilledDuringAStoreLeavesTheOldOrTheNewConfiguration)
{
    const QString op = operatorCode(0);
    constexpr int OldRows = 300;
    // The new configuration is large so that the store is still running when the kill comes at one
    // of the delays.
    constexpr int NewRows = 20000;
    {
        RpcClient client(m_server->port());
        ASSERT_EQ(client
                      .call(QStringLiteral("SetMenu"),
                            {"9999", "O", op, "FIN", configuration(op, OldRows, "velho")})
                      .result(),
                  QJsonValue(true));
    }
    const QJsonObject large = configuration(op, NewRows, QStringLiteral("novo"));
    int interrupted = 0;
    // Each delay kills a server that is in the middle of a store, restarts it, and checks the
    // result before the next round starts.
    for (int delayMs : {20, 80, 250}) {
        std::atomic<bool> answered{false};
        std::thread store([&] {
            RpcClient client(m_server->port());
            // answered is true only when an HTTP 200 reached the client before the kill.
            answered =
                client.call(QStringLiteral("SetMenu"), {"9999", "O", op, "FIN", large}).httpStatus == 200;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        m_server->kill();
        store.join();
        interrupted += answered ? 0 : 1;

        startServer();
        const Seen seen = inspect(storedRows(op));
        // A single tag means all items came from one store; a torn store would leave both "velho"
        // and "novo".
        ASSERT_EQ(seen.tags.size(), 1) << "mixed configuration after a kill at " << delayMs << " ms";
        const bool old = seen.tags.contains(QStringLiteral("velho"));
        // The old configuration must be complete with 300 items, or else the new one with 20000.
        EXPECT_EQ(seen.items, old ? OldRows : NewRows);
        if (answered) {
            // A store that the server acknowledged must survive the kill.
            EXPECT_TRUE(seen.tags.contains(QStringLiteral("novo"))) << "stored, answered, then lost";
        }
    }
    // The number of interrupted stores is only reported, because timing decides it.
    std::cout << "stores interrupted by the kill: " << interrupted << " of 3\n";
}

INSTANTIATE_TEST_SUITE_P(Databases, MenuServerConcurrencyTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         [](const ::testing::TestParamInfo<DatabaseKind> &info) {
                             // Each instance is named after its database kind.
                             return databaseKindName(info.param);
                         });

} // namespace

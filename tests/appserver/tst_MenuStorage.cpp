// The storage half of the server in this process, on SQLite and on PostgreSQL: what reaches the
// database and the answer cache, and what comes back.

#include "AnswerCache.h"
#include "DemoLoader.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "ServerHarness.h"
#include "TConfigMenuModel.h"
#include "ThreadConnections.h"
#include "storage/MenuPackets.h"
#include "storage/PacketRowReader.h"
#include "storage/PacketWriter.h"
#include "storage/SqlConnection.h"
#include "storage/SqliteConnection.h"
#include "storage/StoredAnswers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace menucfg::server;

namespace {

// Operator codes are 12 characters long; a 13-character code is one of the inputs that must be
// refused.
const QString Operator1 = QStringLiteral("000000000001");
const QString Operator2 = QStringLiteral("000000000002");
const QString Operator3 = QStringLiteral("000000000003");

QJsonArray operatorRow(const QString &owner, const QString &code, const QJsonValue &caption,
                       const QJsonValue &bpl = QJsonValue::Null)
{
    // Eleven values per row: owner, system "FIN", item code, caption and screen, then fixed
    // values. A null caption with a screen takes the default menu's caption for that screen, as
    // TwoServersSeeEachOthersStoresWithinTheInterval checks.
    return QJsonArray{owner, "FIN", code, caption, bpl, 0, 0, 0, QJsonValue::Null, 0, QJsonValue::Null};
}

// A list of rows (braces around one QJsonArray would copy the row instead).
QJsonArray listOf(std::initializer_list<QJsonArray> rows)
{
    // Each row is appended as a single element, so the result is a list of rows.
    QJsonArray list;
    for (const QJsonArray &row : rows)
        list.append(row);
    return list;
}

QJsonArray rowsOf(const RemoteResult &result)
{
    // A text answer or invalid JSON parses to a null document, so the result is then an empty
    // array.
    return QJsonDocument::fromJson(result.json()).object().value("rows").toArray();
}

// What a text answer shows must never be a statement of the database.
bool showsSql(const QString &text)
{
    // The match ignores case, so an error text containing any of these words, even in ordinary
    // prose such as "where", fails the check.
    for (const char *word : {"SELECT", "INSERT", "UPDATE", "DELETE", "WHERE", "$1", "VALUES"}) {
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void copyTree(const QString &from, const QString &to)
{
    // Recurses into subdirectories; the target is a fresh temporary directory, so no copy meets an
    // existing file.
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            copyTree(entry.filePath(), to + '/' + entry.fileName());
        else
            QFile::copy(entry.filePath(), to + '/' + entry.fileName());
    }
}

// The fixture's demo data with another caption ("&Clientes Novos") for screen FIN10100 of the
// default menu.
struct DemoWithAnotherCaption
{
    QTemporaryDir dir;

    DemoWithAnotherCaption()
    {
        copyTree(fixtureDataDir(), dir.path());
        QFile menu(dir.filePath("menus/FIN.json"));
        if (!menu.open(QIODevice::ReadWrite))
            qFatal("não foi possível alterar %s", qPrintable(menu.fileName()));
        // Only the exact quoted caption "&Clientes" is replaced, so other captions that merely
        // contain the word are left as they are.
        const QByteArray json = menu.readAll().replace("\"&Clientes\"", "\"&Clientes Novos\"");
        // The file is emptied before the changed JSON is written back.
        menu.resize(0);
        menu.write(json);
    }
    QString path() const { return dir.path(); }
};

// One server's storage (connections, cache and service) over a database.
struct Storage
{
    // Builds a 1 MiB answer cache that uses the given interval (200 ms unless one is passed). The
    // members are declared before service, so they are built before it and destroyed after it.
    explicit Storage(const QString &url, std::chrono::milliseconds interval = std::chrono::milliseconds(200))
        : connections(*parseDatabaseUrl(url, nullptr)), cache(1024 * 1024, interval),
          service(connections, &cache)
    {
    }
    ThreadConnections connections;
    AnswerCache cache;
    MenuService service;
};

class MenuStorageTest : public ::testing::TestWithParam<DatabaseKind>
{
protected:
    void SetUp() override
    {
        m_database = std::make_unique<TestDatabase>(GetParam());
        if (m_database->url().isEmpty())
            GTEST_SKIP() << m_database->skipReason().toStdString();
        // The schema is created and the fixture data loaded through a short-lived set of
        // connections; the Storage used by the tests then opens its own.
        ThreadConnections connections(*parseDatabaseUrl(m_database->url(), nullptr));
        MenuRepository repo(connections.current());
        repo.createSchema();
        DemoLoader loader(fixtureDataDir());
        loader.read();
        loader.store(repo);
        m_storage = std::make_unique<Storage>(m_database->url());
    }

    MenuService &service() { return m_storage->service; }

    RemoteResult store(const QString &op, const QJsonArray &rows)
    {
        // Stores through the fixture's service with the kind code "O".
        return service().setMenu("O", op, "FIN", configPacket("O", rows));
    }

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<Storage> m_storage;
};

TEST_P(MenuStorageTest, RefusesTextsThatTheColumnsCannotKeepWithoutShowingSql)
{
    // A 12-character code with U+0000 in its middle, so only the NUL makes it invalid.
    const QString nul = QStringLiteral("00000000\u00000001");
    // A lone high surrogate has no UTF-8 form, so no database text column can keep it.
    const QString lone = QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y");
    struct Case
    {
        const char *what;
        std::function<RemoteResult(MenuService &)> call;
    };
    // Each case must produce a text answer starting with "ERRO:" that shows no SQL.
    const std::vector<Case> cases{
        {"U+0000 in an operator code", [&](MenuService &s) { return s.getMenu("O", nul, "FIN"); }},
        {"U+0000 in a system code",
         [&](MenuService &s) { return s.getMenu("", "", QStringLiteral("FI\u0000N")); }},
        {"operator code of 13 characters",
         [&](MenuService &s) { return s.getMenu("O", Operator1 + "9", "FIN"); }},
        {"operator code of 8,000,000 characters",
         [&](MenuService &s) { return s.getMenu("O", QString(8'000'000, u'7'), "FIN"); }},
        {"group code of 3 characters", [&](MenuService &s) { return s.getMenuGrupOper("001"); }},
        {"system code of 11 characters", [&](MenuService &s) { return s.getMenu("", "", "FINANCEIRO1"); }},
        {"U+0000 in a stored code",
         [&](MenuService &s) {
             return s.setMenu("O", nul, "FIN", configPacket("O", listOf({operatorRow(nul, "01", "x")})));
         }},
        {"U+0000 in a caption",
         [&](MenuService &s) {
             return s.setMenu(
                 "O", Operator1, "FIN",
                 configPacket("O", listOf({operatorRow(Operator1, "01", QStringLiteral("a\u0000b"))})));
         }},
        {"lone surrogate in a caption",
         [&](MenuService &s) {
             return s.setMenu("O", Operator1, "FIN",
                              configPacket("O", listOf({operatorRow(Operator1, "01", lone)})));
         }},
        {"bad row after two chunks of good ones",
         [&](MenuService &s) {
             QJsonArray rows;
             // The 250 valid rows come before the bad 251st row, so a store that wrote rows as it
             // went would already have written some; the final row comparison shows that none
             // remain.
             for (int i = 0; i < 250; ++i)
                 rows.append(operatorRow(Operator1, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')), "ok"));
             rows.append(operatorRow(Operator1, "999", QStringLiteral("a\u0000b")));
             return s.setMenu("O", Operator1, "FIN", configPacket("O", rows));
         }},
        {"U+0000 in a query parameter",
         [&](MenuService &s) {
             // The NUL is inside the P_CDOPERADOR value of the parameter text.
             return s.getQueryData(QueryCatalog::groupGrantsSql(),
                                   QStringLiteral("P_SISTEMA=0256FIN\r\nP_CDOPERADOR=02560000\u0000\r\n"));
         }},
    };
    // The current rows and the cache entry count are taken before the cases run, so any trace a
    // refused call leaves can be detected afterwards.
    const QJsonArray before = rowsOf(service().getMenu("O", Operator1, "FIN"));
    const qsizetype entries = m_storage->cache.stats().entries;
    for (const Case &c : cases) {
        const RemoteResult result = c.call(service());
        ASSERT_TRUE(result.isText()) << c.what;
        EXPECT_TRUE(result.textValue().startsWith("ERRO:"))
            << c.what << ": " << result.textValue().toStdString();
        EXPECT_FALSE(showsSql(result.textValue())) << c.what << ": " << result.textValue().toStdString();
    }
    EXPECT_EQ(m_storage->cache.stats().entries, entries) << "a refused call left an answer in the cache";
    EXPECT_EQ(rowsOf(service().getMenu("O", Operator1, "FIN")), before)
        << "a refused store changed something";
}

TEST_P(MenuStorageTest, TextsComeBackExactlyAsStored)
{
    // Covers accents, characters outside the BMP, quotes and backslash, control characters, a
    // caption that already starts with the marker, and text shaped like an SQL statement.
    const QStringList captions{
        QStringLiteral("Ação e Configuração"),           QStringLiteral("¤ já marcado"),
        QStringLiteral("clave \U0001D11E e \U0001F600"), QStringLiteral("\"aspas\" \\ barra"),
        QStringLiteral("linha\r\nnova\ttab\x01"),        QStringLiteral("x'); DELETE FROM MENUOPER; --")};
    QJsonArray rows;
    for (qsizetype i = 0; i < captions.size(); ++i)
        rows.append(operatorRow(Operator2, QStringLiteral("0%1").arg(i + 1), captions.at(i)));
    // A successful store answers with the JSON text "true".
    ASSERT_EQ(store(Operator2, rows).json(), "true");

    // Read back by a second server over the same database, so that the answer comes from it.
    Storage other(m_database->url());
    const QJsonArray answer = rowsOf(other.service.getMenu("O", Operator2, "FIN"));
    for (qsizetype i = 0; i < captions.size(); ++i)
        EXPECT_EQ(answer.at(i).toArray().at(1).toString(), QChar(u'\u00A4') + captions.at(i)) << i;
}

TEST_P(MenuStorageTest, AStoreKeepsTheOtherConfigurationsCached)
{
    // Builds and caches three answers: operators 1 and 2, and the default menu ("" owner).
    service().getMenu("O", Operator1, "FIN");
    service().getMenu("O", Operator2, "FIN");
    service().getMenu("", "", "FIN");
    ASSERT_EQ(store(Operator3, listOf({operatorRow(Operator3, "01", "Novo")})).json(), "true");

    const AnswerCache::Stats before = m_storage->cache.stats();
    service().getMenu("O", Operator1, "FIN");
    service().getMenu("O", Operator2, "FIN");
    service().getMenu("", "", "FIN");
    // All three reads are cache hits, so a store for operator 3 dropped none of the other cached
    // answers.
    EXPECT_EQ(m_storage->cache.stats().hits, before.hits + 3);

    // The stored operator's own answer is built afresh, and shows the store.
    const QJsonArray rows = rowsOf(service().getMenu("O", Operator3, "FIN"));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.at(0).toArray().at(1).toString(), QStringLiteral("\u00A4Novo"));
    // The operator 3 read is not a hit, because its answer had to be built again after the store.
    EXPECT_EQ(m_storage->cache.stats().hits, before.hits + 3);
}

TEST_P(MenuStorageTest, TwoServersSeeEachOthersStoresWithinTheInterval)
{
    constexpr auto Interval = std::chrono::milliseconds(150);
    // Two storages, each with its own cache and a 150 ms interval, share one database.
    Storage first(m_database->url(), Interval);
    Storage second(m_database->url(), Interval);
    // The first server now has an empty answer for operator 2, which the other server's store must
    // replace.
    EXPECT_TRUE(rowsOf(first.service.getMenu("O", Operator2, "FIN")).isEmpty());
    ASSERT_EQ(
        second.service
            .setMenu("O", Operator2, "FIN",
                     configPacket("O", listOf({operatorRow(Operator2, "01", QJsonValue::Null, "FIN10100")})))
            .json(),
        "true");

    QElapsedTimer timer;
    timer.start();
    QJsonArray rows;
    // Polls every 10 ms for at most three intervals (450 ms).
    while (rows.isEmpty() && timer.elapsed() < 3 * Interval.count()) {
        rows = rowsOf(first.service.getMenu("O", Operator2, "FIN"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(rows.isEmpty()) << "the other server's store was not seen after " << timer.elapsed()
                                 << " ms";
    // The store must be seen within the interval plus 250 ms, which is 400 ms here.
    EXPECT_LE(timer.elapsed(), Interval.count() + 250); // a loaded machine is slow, not stale
    // The stored row has a null caption and screen FIN10100, so the answer shows the default
    // caption from the fixture, without the own-caption marker.
    EXPECT_EQ(rows.at(0).toArray().at(1).toString(), "&Clientes");
}

TEST_P(MenuStorageTest, ItemsAndMarksComeInCodeOrder)
{
    // "ZZ" sorts after the marks, "A1" before them: the marks go between.
    ASSERT_EQ(store(Operator1, listOf({operatorRow(Operator1, "A1", "a", "FIN10100"),
                                       operatorRow(Operator1, "ZZ", "z")}))
                  .json(),
              "true");
    QStringList codes;
    for (const QJsonValue &row : rowsOf(service().getMenu("O", Operator1, "FIN")))
        codes.append(row.toArray().at(0).toString());
    // The marks are listed for FIN10200, FIN10300, FIN20100 and FIN20200 but not for FIN10100, the
    // screen that A1 carries. Sorting puts digits before uppercase letters before "XXX_", so A1
    // comes first and ZZ last.
    EXPECT_EQ(codes, QStringList({"A1", "VERSAO", "XXX_FIN10200", "XXX_FIN10300", "XXX_FIN20100",
                                  "XXX_FIN20200", "ZZ"}));
}

TEST_P(MenuStorageTest, ADatabaseMadeByAnEarlierServerIsServedAsItIs)
{
    // The menu tables as earlier servers made them: rows apart from their key, item codes in the
    // database's own collation, and no table of kept answers.
    TestDatabase earlier(GetParam());
    ThreadConnections connections(*parseDatabaseUrl(earlier.url(), nullptr));
    SqlConnection &db = connections.current();
    // The old tables are created before createSchema runs, so createSchema works on tables that
    // already exist. BYTEA is a PostgreSQL type name, and SQLite accepts any type name.
    for (const char *table :
         {"CREATE TABLE MENUPADRAO (CDIDIOMA VARCHAR(3) NOT NULL, CDSISTEMA VARCHAR(10) NOT NULL, "
          "CDMENUITEM VARCHAR(20) NOT NULL, DSCAPTION VARCHAR(80), DSBPL VARCHAR(10), NRTIPOMENU INTEGER, "
          "NRATALHO INTEGER, NRGRUPO INTEGER, NRNIVEL INTEGER, FGIMAGEM BYTEA, NRBUTTONLEFT INTEGER, "
          "PRIMARY KEY (CDIDIOMA, CDSISTEMA, CDMENUITEM))",
          "CREATE TABLE MENUOPER (CDOPERADOR VARCHAR(12) NOT NULL, CDSISTOPER VARCHAR(10) NOT NULL, "
          "CDMENUITOPER VARCHAR(20) NOT NULL, DSCAPTIONOPE VARCHAR(80), DSBPLOPER VARCHAR(10), "
          "NRTPMENUOPER INTEGER, NRATALHOOPER INTEGER, NRNIVELOPER INTEGER, NRPOSBOTOPER INTEGER, "
          "NRMENUGROPER INTEGER, FGIMAGEMOPER BYTEA, PRIMARY KEY (CDOPERADOR, CDSISTOPER, CDMENUITOPER))"})
        db.execute(table);
    MenuRepository repo(db);
    repo.createSchema();
    DemoLoader loader(fixtureDataDir());
    loader.read();
    loader.store(repo);

    // No answer cache, so the second read can only come from an answer kept in the database.
    MenuService server(connections, nullptr);
    // Stored out of order and with a lowercase "a1", which a case-insensitive collation would
    // place next to "A1".
    ASSERT_EQ(server
                  .setMenu("O", Operator1, "FIN",
                           configPacket("O", listOf({operatorRow(Operator1, "ZZ", "z"),
                                                     operatorRow(Operator1, "A1", "a", "FIN10100"),
                                                     operatorRow(Operator1, "a1", "b")})))
                  .json(),
              "true");
    // Built from the rows, then read from the answer kept.
    for (int read = 0; read < 2; ++read) {
        QStringList codes;
        for (const QJsonValue &row : rowsOf(server.getMenu("O", Operator1, "FIN")))
            codes.append(row.toArray().at(0).toString());
        // "a1" comes after "ZZ", so items are ordered by code point and not by the database's
        // collation.
        EXPECT_EQ(codes, QStringList({"A1", "VERSAO", "XXX_FIN10200", "XXX_FIN10300", "XXX_FIN20100",
                                      "XXX_FIN20200", "ZZ", "a1"}))
            << read;
    }
    // Exactly one kept answer was read: the first pass built it and the second pass read it.
    EXPECT_EQ(server.storedAnswerCounts().read, 1u);
}

TEST_P(MenuStorageTest, AStoreFromThePacketBytesStoresWhatTheParsedPacketStores)
{
    // Every third caption is null and the screens cycle through FIN10100 to FIN10400. For example,
    // i = 5 gives caption "Tela é 5 😀" with screen FIN10200, and i = 6 gives a null caption with
    // FIN10300.
    auto rows = [](const QString &op) {
        QJsonArray list;
        for (int i = 0; i < 250; ++i)
            list.append(operatorRow(op, QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')),
                                    i % 3 ? QJsonValue(QStringLiteral("Tela \u00E9 %1 \U0001F600").arg(i))
                                          : QJsonValue::Null,
                                    QStringLiteral("FIN%1").arg(10100 + i % 4 * 100)));
        return list;
    };
    ASSERT_EQ(store(Operator1, rows(Operator1)).json(), "true");
    // Operator 1 is stored from a parsed packet and operator 2 from the raw bytes, so the two
    // storing paths can be compared.
    const QByteArray bytes = QJsonDocument(configPacket("O", rows(Operator2))).toJson();
    ASSERT_EQ(service().setMenuPacket("O", Operator2, "FIN", bytes).json(), "true");
    // The same rows, each configuration at its own revision.
    const auto items = [this](const QString &op) {
        QJsonArray rows = rowsOf(service().getMenu("O", op, "FIN"));
        // VERSAO rows are removed back to front so that removal does not shift indexes still to be
        // visited; they differ because each configuration has its own revision.
        for (qsizetype i = rows.size() - 1; i >= 0; --i) {
            if (rows.at(i).toArray().at(0).toString() == QLatin1String("VERSAO"))
                rows.removeAt(i);
        }
        return rows;
    };
    EXPECT_EQ(items(Operator2), items(Operator1));

    // A packet cut short is refused whole: nothing of it is stored.
    const RemoteResult broken = service().setMenuPacket("O", Operator3, "FIN", bytes.left(bytes.size() - 40));
    EXPECT_TRUE(broken.isText() && broken.textValue().startsWith("ERRO")) << broken.json().toStdString();
    // An empty result shows that no partial set of rows was stored for operator 3.
    EXPECT_TRUE(rowsOf(service().getMenu("O", Operator3, "FIN")).isEmpty());
}

TEST_P(MenuStorageTest, ADefaultMenuReloadedByAnotherServerShowsInConfiguredMenusAtOnce)
{
    const DemoWithAnotherCaption changed;

    const QJsonArray config = listOf({operatorRow(Operator2, "01", QJsonValue::Null, "FIN10100")});
    const auto captionOfFirstItem = [](MenuService &reader) {
        const QJsonArray rows = rowsOf(reader.getMenu("O", Operator2, "FIN"));
        return rows.isEmpty() ? QString() : rows.at(0).toArray().at(1).toString();
    };
    struct Reader
    {
        const char *what;
        bool answerCache;
    };
    // The same check runs once with a reader that has no answer cache and once with a reader whose
    // cache uses a zero interval.
    for (const Reader &reader : {Reader{"without an answer cache", false}, Reader{"with one", true}}) {
        SCOPED_TRACE(reader.what);
        ThreadConnections connections(*parseDatabaseUrl(m_database->url(), nullptr));
        AnswerCache cache(1024 * 1024, std::chrono::milliseconds(0));
        MenuService first(connections, reader.answerCache ? &cache : nullptr);
        Storage second(m_database->url());
        // The data goes from fixture to changed to fixture, so the expected caption changes at
        // each of the three steps.
        for (const QString &dataDir : {fixtureDataDir(), changed.path(), fixtureDataDir()}) {
            // The other server loads the data (which drops every configuration) and stores one.
            {
                // The loading is done in its own scope, so its connections close before the store
                // and the read.
                ThreadConnections other(*parseDatabaseUrl(m_database->url(), nullptr));
                MenuRepository repo(other.current());
                DemoLoader loader(dataDir);
                loader.read();
                loader.store(repo);
            }
            // The configuration is stored again after every load, because loading drops it.
            ASSERT_EQ(second.service.setMenu("O", Operator2, "FIN", configPacket("O", config)).json(),
                      "true");
            // The first server must show the default caption from the latest load: "&Clientes",
            // then "&Clientes Novos", then "&Clientes".
            EXPECT_EQ(captionOfFirstItem(first), dataDir == fixtureDataDir()
                                                     ? QStringLiteral("&Clientes")
                                                     : QStringLiteral("&Clientes Novos"));
        }
    }
}

TEST_P(MenuStorageTest, AStoredAnswerIsReadOnlyWhileWhatItWasBuiltFromStands)
{
    // Two servers without answers in memory over one database: the reader answers from the
    // answers kept in the database, the other one stores; the truth is built from the rows.
    ThreadConnections readerConnections(*parseDatabaseUrl(m_database->url(), nullptr));
    MenuService reader(readerConnections, nullptr);
    ThreadConnections writerConnections(*parseDatabaseUrl(m_database->url(), nullptr));
    MenuService writer(writerConnections, nullptr);
    ThreadConnections truthConnections(*parseDatabaseUrl(m_database->url(), nullptr));
    MenuService truth(truthConnections, nullptr);
    // truth keeps no answers, so it always builds from the rows and serves as the reference.
    truth.setStoresAnswers(false);
    SqlConnection &db = writerConnections.current();

    const DemoWithAnotherCaption changed;
    const auto loadDemo = [&](const QString &dataDir) {
        DemoLoader loader(dataDir);
        loader.read();
        MenuRepository repo(db);
        loader.store(repo);
    };
    const auto storeRows = [](MenuService &server, const QString &caption) {
        return server.setMenu(
            "O", Operator1, "FIN",
            configPacket("O", listOf({operatorRow(Operator1, "01", caption, "FIN10100"),
                                      operatorRow(Operator1, "02", QJsonValue::Null, "FIN10200")})));
    };
    const QByteArray bogus = R"({"fields":[],"rows":[["kept"]]})";
    // The update has no WHERE clause, so it overwrites every kept answer, inside one write
    // transaction.
    const auto overwriteStored = [&](const char *assignment, std::initializer_list<SqlValue> values) {
        db.begin(TransactionKind::Write);
        db.run(std::string("UPDATE RESPOSTAMENU SET ") + assignment, {values.begin(), values.size()});
        db.commit();
    };

    struct Change
    {
        const char *what;
        std::function<void()> apply;
    };
    // Changes are applied in order and add up, and after each one every asked key must match
    // truth.
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"a store by the other server", [&] { ASSERT_EQ(storeRows(writer, "Um").json(), "true"); }},
        {"a store by the reader itself", [&] { ASSERT_EQ(storeRows(reader, "Dois").json(), "true"); }},
        {"a store by a server that keeps no answers (an older one)",
         [&] {
             // Writes the rows and records the change directly, with no answer saved, as a server
             // that keeps no answers would.
             const ConfigLayout &layout = configLayout(OwnerKind::Operator);
             MenuRepository repo(db);
             Transaction transaction(db, TransactionKind::Write);
             repo.deleteConfiguration(layout, Operator1, "FIN");
             repo.insertRows(
                 layout.table, layout.columns,
                 {TRow{Operator1, QStringLiteral("FIN"), QStringLiteral("01"), QStringLiteral("Antigo"),
                       QStringLiteral("FIN10100"), 0, 0, 0, std::monostate{}, 0, std::monostate{}}});
             repo.recordChange(configurationScope(OwnerKind::Operator, Operator1, "FIN"));
             transaction.commit();
         }},
        {"a store with no rows",
         [&] { ASSERT_EQ(writer.setMenu("O", Operator1, "FIN", configPacket("O", {})).json(), "true"); }},
        {"the demo data loaded with another default caption", [&] { loadDemo(changed.path()); }},
        {"the demo data loaded back", [&] { loadDemo(fixtureDataDir()); }},
        {"an answer built before a store, kept after it",
         [&] {
             // Takes the last change of both the operator's configuration and the default menu, as
             // it stands before the store.
             const qint64 before = MenuRepository(db).lastChange(
                 configurationScope(OwnerKind::Operator, Operator1, "FIN"), defaultMenuScope("FIN"));
             ASSERT_EQ(storeRows(writer, "Três").json(), "true");
             db.begin(TransactionKind::Write);
             // Saves a bogus answer tagged with that earlier revision after the store, so the
             // reader must treat it as outdated.
             StoredAnswers(db).save({OwnerKind::Operator, Operator1, "FIN"}, before, bogus);
             db.commit();
         }},
        {"answers of another form",
         [&] {
             // Kept answers in a format one above StoredAnswers::Format must be ignored.
             overwriteStored("NRFORMATO = ?, FGRESPOSTA = ?",
                             {SqlValue::integer(StoredAnswers::Format + 1),
                              SqlValue::blob({bogus.constData(), size_t(bogus.size())})});
         }},
    };
    // Asks for the configured operator and system, the same operator under another system, and
    // group 01.
    const std::vector<ConfigurationKey> asked{{OwnerKind::Operator, Operator1, "FIN"},
                                              {OwnerKind::Operator, Operator1, "ESP_FIN"},
                                              {OwnerKind::Group, "01", "FIN"}};
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        for (const ConfigurationKey &key : asked) {
            const QString kind = kindCode(key.kind);
            const QByteArray expected = truth.getMenu(kind, key.owner, key.system).json();
            // The first read may build the answer and keep it; the second reads what was kept.
            for (int read = 0; read < 2; ++read)
                EXPECT_EQ(reader.getMenu(kind, key.owner, key.system).json(), expected)
                    << kind.toStdString() << " " << key.owner.toStdString() << " "
                    << key.system.toStdString();
        }
    }

    // What is kept is what is read while it stands.
    overwriteStored("FGRESPOSTA = ?", {SqlValue::blob({bogus.constData(), size_t(bogus.size())})});
    // The reader returns the bogus bytes, which proves it reads the kept answer; truth still
    // builds the real one.
    EXPECT_EQ(reader.getMenu("G", "01", "FIN").json(), bogus);
    EXPECT_NE(truth.getMenu("G", "01", "FIN").json(), bogus);
}

TEST_P(MenuStorageTest, AReadThatBuildsAnAnswerNeverWaitsForAnotherWriter)
{
    ThreadConnections readerConnections(*parseDatabaseUrl(m_database->url(), nullptr));
    MenuService reader(readerConnections, nullptr);
    ThreadConnections truthConnections(*parseDatabaseUrl(m_database->url(), nullptr));
    MenuService truth(truthConnections, nullptr);
    truth.setStoresAnswers(false);
    // The store goes through the fixture's own service; reader and truth are separate services
    // over the same database.
    ASSERT_EQ(store(Operator1, listOf({operatorRow(Operator1, "01", "Novo", "FIN10100")})).json(), "true");
    const QByteArray expected = truth.getMenu("O", Operator1, "FIN").json();

    // Another server keeping the same answer, its transaction still open: it holds the database
    // (SQLite) or the answer's row (PostgreSQL).
    ThreadConnections otherConnections(*parseDatabaseUrl(m_database->url(), nullptr));
    SqlConnection &other = otherConnections.current();
    other.begin(TransactionKind::Write);
    // Saves an answer for the same key at revision 1, with the transaction left open.
    StoredAnswers(other).save({OwnerKind::Operator, Operator1, "FIN"}, 1, "{}");
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(reader.getMenu("O", Operator1, "FIN").json(), expected);
    // The read must return the correct answer within 5 s while the other writer is still open.
    EXPECT_LT(timer.elapsed(), 5000) << "the read waited for the other writer";
    other.rollback();

    // After the rollback, the first read may keep an answer and the second may read it, and both
    // must match.
    EXPECT_EQ(reader.getMenu("O", Operator1, "FIN").json(), expected);
    EXPECT_EQ(reader.getMenu("O", Operator1, "FIN").json(), expected);
}

INSTANTIATE_TEST_SUITE_P(Databases, MenuStorageTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         [](const ::testing::TestParamInfo<DatabaseKind> &info) {
                             return databaseKindName(info.param);
                         });

TEST(AnswerCache, StaysWithinItsBoundCountingTheKeys)
{
    constexpr qsizetype Bound = 64 * 1024;
    // A 64 KiB cache with its default interval.
    AnswerCache cache(Bound);
    ASSERT_TRUE(cache.beginCheck());
    // Brings the cache to revision 1 before the stores, each of which is made at revision 1.
    cache.synchronize(-1, 1, {});
    const RemoteResult small = RemoteResult::value(true);
    for (int i = 0; i < 2000; ++i) {
        // Each key is padded with 'k' up to MaxKeyLength, so i = 7 gives MaxKeyLength - 1 'k'
        // characters followed by "7".
        const QString key = QStringLiteral("%1").arg(i, AnswerCache::MaxKeyLength, 10, QChar(u'k'));
        cache.store(key, {}, 1, small);
        ASSERT_LE(cache.stats().bytes, Bound) << "after " << i + 1 << " answers";
    }
    EXPECT_GT(cache.stats().entries, 0);
    // A key of MaxKeyLength UTF-16 characters takes twice that many bytes, so if keys are counted,
    // fewer than Bound / (2 * MaxKeyLength) entries fit.
    EXPECT_LT(cache.stats().entries, Bound / (AnswerCache::MaxKeyLength * 2)) << "keys not counted";

    const QString huge(8'000'000, u'0');
    cache.store(huge, {}, 1, small);
    EXPECT_FALSE(cache.find(huge)) << "a key longer than any code was kept";
}

TEST(AnswerCache, DropsOnlyWhatAChangeTouches)
{
    AnswerCache cache;
    ASSERT_TRUE(cache.beginCheck());
    cache.synchronize(-1, 5, {});
    // Scope strings use \x1f as a separator. The literals are split because "\x1f1" and "\x1fFIN"
    // would continue the hex escape into the 1 or the F. Here "a" depends on operator 1's FIN
    // configuration and on the default FIN menu.
    cache.store("a",
                {"O\x1f"
                 "1\x1f"
                 "FIN",
                 "D\x1f"
                 "FIN"},
                5, RemoteResult::value(true));
    cache.store("b",
                {"O\x1f"
                 "2\x1f"
                 "FIN",
                 "D\x1f"
                 "FIN"},
                5, RemoteResult::value(true));
    // Built at revision 4 while the cache is at 5, so the next synchronize drops it even though it
    // lists no scope.
    cache.store("old", {}, 4, RemoteResult::value(true)); // built before what the cache knows
    // Only operator 1's FIN scope changes, so "a" is dropped and "b" stays.
    cache.synchronize(5, 6,
                      DataChanges{false,
                                  {"O\x1f"
                                   "1\x1f"
                                   "FIN"}});
    EXPECT_FALSE(cache.find("a"));
    EXPECT_TRUE(cache.find("b"));
    EXPECT_FALSE(cache.find("old"));
    // A change to the default FIN menu reaches every answer that depends on it, including "b".
    cache.synchronize(6, 7,
                      DataChanges{false,
                                  {"D\x1f"
                                   "FIN"}});
    EXPECT_FALSE(cache.find("b"));
}

TEST(PacketWriter, WritesWhatTheDatasetWriterWrites)
{
    const QList<TFieldDef> fields{{"T", TFieldType::String, 80, true},
                                  {"N", TFieldType::Integer, 0, false},
                                  {"G", TFieldType::Graphic, 0, false}};
    QByteArray everyByte(256, '\0'); // 85 groups of three bytes and one left
    for (int i = 0; i < 256; ++i)
        everyByte[i] = char(i);
    // Covers the limits of a 32-bit integer, an empty string, a null integer, an empty and a null
    // graphic, and binary data with zero and high bytes.
    std::vector<TRow> rows{
        {QStringLiteral("plain"), qint32(0), std::monostate{}},
        {QStringLiteral("Ação ¤ \U0001F600 \"q\" \\ \r\n\t\b\f\x01\x1f\x7f"), qint32(-2147483647 - 1),
         QByteArray("BM\x00\x01\xff", 5)},
        {QString(), qint32(2147483647), QByteArray("ab", 2)},
        {QStringLiteral("x"), std::monostate{}, QByteArray()},
        {QStringLiteral("every byte"), qint32(1), everyByte},
    };
    // Each character that needs care at each place of a long text: texts are read eight bytes at a time.
    for (const char *special : {"\"", "\\", "\n", "\x01", "\x1f", "\x7f", "é", "\U0001F600", "¤"}) {
        // Seventeen positions put each character at every offset within and across two 8-byte
        // blocks; for example, at = 8 places it first in the second block, and a multi-byte
        // character at 7 straddles the boundary.
        for (int at = 0; at < 17; ++at)
            rows.push_back(
                {QString(17, u'a').replace(at, 1, QString::fromUtf8(special)), qint32(at), std::monostate{}});
    }
    PacketWriter writer(fields, 16);
    for (const TRow &row : rows) {
        writer.beginRow();
        const QByteArray text = std::get<QString>(row[0]).toUtf8();
        writer.text({text.constData(), size_t(text.size())});
        if (const auto *number = std::get_if<qint32>(&row[1]))
            writer.integer(*number);
        else
            writer.null();
        if (const auto *bytes = std::get_if<QByteArray>(&row[2]))
            writer.graphic({bytes->constData(), size_t(bytes->size())});
        else
            writer.null();
        writer.endRow();
    }
    // The streamed output must match encodeDataPacketBytes byte for byte.
    EXPECT_EQ(writer.finish(), encodeDataPacketBytes(fields, rows));

    PacketWriter broken({{"T", TFieldType::String, 10, false}});
    broken.beginRow();
    // The literal is split so that "\xff" does not absorb the following "b" as a hex digit. It
    // contains an invalid byte and an encoded surrogate.
    broken.text("a\xff"
                "b\xed\xa0\x80");
    broken.endRow();
    const QJsonDocument parsed = QJsonDocument::fromJson(broken.finish());
    // Invalid UTF-8 is written as U+FFFD, one per bad byte: one for \xff and three for the
    // surrogate's three bytes.
    EXPECT_EQ(parsed.object().value("rows").toArray().at(0).toArray().at(0).toString(),
              QStringLiteral("a\uFFFDb\uFFFD\uFFFD\uFFFD"));
}

TEST(DefaultScreens, FindsTheFirstItemOfEveryScreenOfALargeMenuAndNoOtherScreen)
{
    // 3,000 items in code order: 2,000 with a screen (each screen twice: its first item counts),
    // the rest without one; every fifth item without a caption.
    SqliteConnection memory(QStringLiteral(":memory:"));
    SqlConnection &db = memory;
    // Codes are '0000' to '2999'. The caption is null when I % 5 == 0 and the screen is null when
    // I % 3 == 2. Otherwise I - I / 3 is the item's position among items that have a screen: I = 4
    // gives 3, so "S3".
    const auto rows = db.run("WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I < 2999) "
                             "SELECT printf('%04d', I), CASE WHEN I % 5 = 0 THEN NULL ELSE 'Tela ' || I END, "
                             "CASE WHEN I % 3 = 2 THEN NULL ELSE 'S' || ((I - I / 3) % 1000) END FROM N");
    const DefaultScreens defaults = DefaultScreens::read(*rows);
    ASSERT_FALSE(defaults.empty);
    ASSERT_EQ(defaults.screens.size(), 1000u);
    // The loop follows the query: withScreen counts only items that have a screen, so its value
    // modulo 1000 names that item's screen.
    for (int item = 0, withScreen = 0; item < 3000; ++item) {
        if (item % 3 == 2)
            continue;
        const std::string screen = "S" + std::to_string(withScreen++ % 1000);
        const size_t found = defaults.find(screen);
        ASSERT_NE(found, DefaultScreens::NotFound) << screen;
        EXPECT_EQ(defaults.screens[found], screen);
        // The first 1000 items with a screen are the first occurrences, so a screen's index equals
        // its order of first appearance and its caption comes from that item.
        if (withScreen <= 1000) {
            EXPECT_EQ(found, size_t(withScreen - 1)) << screen;
            const std::optional<std::string> caption =
                item % 5 == 0 ? std::nullopt : std::optional<std::string>("Tela " + std::to_string(item));
            EXPECT_EQ(defaults.captions[found], caption) << screen;
        }
    }
    // Each of these must not be found: a screen past the range, a bare prefix, a different case, a
    // leading zero, and the empty string.
    for (const char *absent : {"S1000", "S", "s1", "S01", ""})
        EXPECT_EQ(defaults.find(absent), DefaultScreens::NotFound) << absent;
    // A default-constructed DefaultScreens finds nothing.
    EXPECT_EQ(DefaultScreens().find("S1"), DefaultScreens::NotFound);
}

TEST(DemoLoader, NumbersCodesAsTheEditorDoes)
{
    for (int siblings : {0, 1, 9, 99, 100, 101, 999, 1000, 99999, 100000})
        EXPECT_EQ(DemoLoader::codeWidth(siblings), TConfigMenuModel::LarguraCodigo(siblings)) << siblings;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("menus");
    auto write = [&](const QString &name, const QJsonDocument &document) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(document.toJson());
    };
    QJsonArray children;
    for (int i = 1; i <= 120; ++i)
        children.append(QJsonObject{{"caption", QStringLiteral("Item %1").arg(i)}});
    write("systems.json", QJsonDocument(QJsonArray{QJsonObject{{"code", "FIN"}, {"name", "Financeiro"}}}));
    write(
        "menus/FIN.json",
        QJsonDocument(QJsonObject{
            {"system", "FIN"}, {"items", QJsonArray{QJsonObject{{"caption", "Pai"}, {"items", children}}}}}));
    write("operators.json", QJsonDocument(QJsonArray{}));
    write("groups.json", QJsonDocument(QJsonArray{}));
    DemoLoader loader(dir.path());
    loader.read();
    ThreadConnections connections(*parseDatabaseUrl("sqlite:" + dir.filePath("menucfg.db"), nullptr));
    MenuRepository repo(connections.current());
    repo.createSchema();
    loader.store(repo);

    MenuService service(connections, nullptr);
    const QJsonArray rows = rowsOf(service.getMenu("", "", "FIN"));
    // 121 rows: the parent followed by its 120 children.
    ASSERT_EQ(rows.size(), 121);
    // With 120 siblings the children get three-digit codes, so the first one is "01.001".
    EXPECT_EQ(rows.at(1).toArray().at(0).toString(), "01.001");
    // Zero-padded codes keep the order of the menu, whereas a plain text order of the captions
    // would put "Item 10" before "Item 2".
    for (int i = 1; i <= 120; ++i)
        EXPECT_EQ(rows.at(i).toArray().at(1).toString(), QStringLiteral("Item %1").arg(i))
            << "out of menu order";
}

} // namespace

namespace {

std::optional<TPacketTable> readWhole(const QByteArray &json, QString *error)
{
    try {
        // Parses the whole packet at once; an EDatabaseError turns into nullopt, with its message
        // stored in error.
        return decodeDataPacket(json);
    } catch (const EDatabaseError &e) {
        *error = e.message();
        return std::nullopt;
    }
}

std::optional<TPacketTable> readByRows(const QByteArray &json, QString *error)
{
    try {
        // Reads the same packet one row at a time; fields are known once the reader is built.
        PacketRowReader reader(json);
        TPacketTable table{reader.fields(), {}};
        TRow row;
        // next fills the same row object each time, and push_back stores a copy of it.
        while (reader.next(row))
            table.rows.push_back(row);
        return table;
    } catch (const EDatabaseError &e) {
        *error = e.message();
        return std::nullopt;
    }
}

TEST(PacketRowReader, AcceptsAndRefusesWhatTheDatasetReaderDoes)
{
    const QByteArray fields =
        R"("fields":[{"name":"T","type":"string","size":5},{"name":"N","type":"integer"},)"
        R"({"name":"G","type":"graphic"}])";
    // Mixes valid packets (escapes, -0, 1e2, 2.0, keys in another order, an unknown key, extra
    // whitespace) with broken ones (wrong shapes, missing cells, non-integer numbers, bad base64,
    // an over-long text, a leading zero, trailing text, a cut-off packet, a raw tab, a trailing
    // comma).
    const std::vector<QByteArray> packets{
        "{" + fields + R"(,"rows":[]})",
        "{" + fields +
            R"(,"rows":[["a",1,null],["\u00e9\ud83d\ude00",-0,"Qk0="],["\"\\\/\b\f\n",1e2,null]]})",
        R"( { "rows" : [ [ "ção" , 2.0 , null ] ] , "extra" : {"x":[1,{}]}, )" + fields + " } ",
        "{" + fields + "}",
        R"({"rows":[]})",
        "{" + fields + R"(,"rows":{}})",
        "{" + fields + R"(,"rows":[["a",1]]})",
        "{" + fields + R"(,"rows":[["a",1.5,null]]})",
        "{" + fields + R"(,"rows":[["a",1,"%%%"]]})",
        "{" + fields + R"(,"rows":[["abcdef",1,null]]})",
        "{" + fields + R"(,"rows":[["a",[1],null]]})",
        "{" + fields + R"(,"rows":["a"]})",
        "{" + fields + R"(,"rows":[["a",01,null]]})",
        "{" + fields + R"(,"rows":[["a",1,null]]} x)",
        "{" + fields + R"(,"rows":[["a)",
        "{" + fields + ",\"rows\":[[\"a\tb\",1,null]]}",
        "{" + fields + R"(,"rows":[["a",1,null],]})",
        R"({"fields":[],"rows":[]})",
    };
    for (const QByteArray &json : packets) {
        QString wholeError, rowsError;
        const auto whole = readWhole(json, &wholeError);
        const auto byRows = readByRows(json, &rowsError);
        // Both readers must accept or refuse the same packets; the message shows both errors.
        ASSERT_EQ(whole.has_value(), byRows.has_value())
            << json.toStdString() << "\n  whole: " << wholeError.toStdString()
            << "\n  by rows: " << rowsError.toStdString();
        if (whole) {
            // Accepted packets are compared by encoding them again, so both readers must produce
            // the same fields and values.
            EXPECT_EQ(encodeDataPacketBytes(whole->fields, whole->rows),
                      encodeDataPacketBytes(byRows->fields, byRows->rows))
                << json.toStdString();
        }
    }
}

TEST(PacketRowReader, RefusesTextThatWouldBeStoredAltered)
{
    const QByteArray head = R"({"fields":[{"name":"T","type":"string","size":5}],"rows":[[")";
    for (const QByteArray &text :
         {QByteArray("x\\ud800y"), QByteArray("\\udc00"), QByteArray("a\xff"), QByteArray("\xed\xa0\x80")}) {
        QString error;
        EXPECT_FALSE(readByRows(head + text + "\"]]}", &error)) << text.toStdString();
    }
    QString error;
    // A second "rows" key must cause the packet to be refused.
    EXPECT_FALSE(
        readByRows(R"({"fields":[{"name":"T","type":"string","size":5}],"rows":[],"rows":[]})", &error))
        << "a repeated key is no plain packet";
}

} // namespace

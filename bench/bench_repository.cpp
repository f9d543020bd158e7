// Cold GetMenu of a 2,000-item operator configuration through the service, without HTTP, beside
// the floor of the same run: the same configuration rows read by the database's plain C library
// (sqlite3; libpq when MENUCFG_TEST_PG_URL names a PostgreSQL cluster, as scripts/pg-test sets it)
// with no packet written. "Cold": the answer is not in the answer cache (a cache too small to keep
// it, or no cache at all). Each run reports rows per second, microseconds per answer and its time
// (the calling thread's CPU) as a ratio to the floor of the same database (cpu_vs_floor). "Cold"
// answers are built from the rows; "FromStoredAnswer" reads the configuration's encoded answer
// kept in the database.

#include "AnswerCache.h"
#include "BancoDeBancada.h"
#include "DemoLoader.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "ThreadConnections.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <ctime>
#include <libpq-fe.h>
#include <sqlite3.h>

using namespace menucfg::server;

namespace {

const QString Operator = QStringLiteral("000000000001");

struct SqliteDatabase
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("bench.db"));
    QString url = QStringLiteral("sqlite:") + path;

    SqliteDatabase() { CarregaBancoDeBancada(url); }
};

SqliteDatabase &sqliteDatabase()
{
    static SqliteDatabase db;
    return db;
}

// A database of its own in the cluster of MENUCFG_TEST_PG_URL, dropped at the end.
struct PostgresDatabase
{
    QString adminConnInfo;
    QString name = QStringLiteral("menucfg_bench_%1").arg(QCoreApplication::applicationPid());
    QString url;

    explicit PostgresDatabase(const QString &adminUrl)
    {
        adminConnInfo = QString::fromUtf8(parseDatabaseUrl(adminUrl, nullptr)->libpqConnInfo());
        admin(QStringLiteral("CREATE DATABASE ") + name);
        QUrl target(adminUrl);
        target.setPath(u'/' + name);
        url = target.toString();
        CarregaBancoDeBancada(url);
    }
    ~PostgresDatabase() { admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); }

    void admin(const QString &sql) const
    {
        PGconn *conn = PQconnectdb(adminConnInfo.toUtf8().constData());
        PQclear(PQexec(conn, sql.toUtf8().constData()));
        PQfinish(conn);
    }
};

std::unique_ptr<PostgresDatabase> postgres;

// CPU seconds per read of the floor, by database (0: SQLite, 1: PostgreSQL).
double floorCpuPerRead[2] = {0, 0};

void report(benchmark::State &state, const Clock &clock, qint64 rowsPerRead, bool isFloor, int database)
{
    const double perRead = clock.wallSeconds() / double(state.iterations());
    const double cpuPerRead = clock.cpuSeconds() / double(state.iterations());
    state.counters["rows_per_s"] = double(rowsPerRead) / perRead;
    state.counters["us_per_answer"] = perRead * 1e6;
    state.counters["cpu_us_per_answer"] = cpuPerRead * 1e6;
    state.counters["rows"] = double(rowsPerRead);
    if (isFloor)
        floorCpuPerRead[database] = cpuPerRead;
    else if (floorCpuPerRead[database] > 0)
        state.counters["cpu_vs_floor"] = cpuPerRead / floorCpuPerRead[database];
}

void BM_Floor_SameRowsByPlainSqlite3_NoPacket(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(sqliteDatabase().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        qFatal("sqlite3_open_v2");
    const char *sql =
        "SELECT CDMENUITOPER, DSCAPTIONOPE, DSBPLOPER, NRTPMENUOPER, NRATALHOOPER, NRNIVELOPER, "
        "NRPOSBOTOPER, NRMENUGROPER, FGIMAGEMOPER FROM MENUOPER WHERE CDOPERADOR = ? AND "
        "CDSISTOPER = ? ORDER BY CDMENUITOPER COLLATE BINARY";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        qFatal("sqlite3_prepare_v3");
    qint64 rows = 0;
    qint64 touched = 0;
    const Clock clock;
    for (auto _ : state) {
        rows = 0;
        sqlite3_bind_text(statement, 1, "000000000001", 12, SQLITE_STATIC);
        sqlite3_bind_text(statement, 2, "FIN", 3, SQLITE_STATIC);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int c : {0, 1, 2}) {
                touched += sqlite3_column_text(statement, c) != nullptr;
                touched += sqlite3_column_bytes(statement, c);
            }
            for (int c : {3, 4, 5, 6, 7})
                touched += sqlite3_column_int64(statement, c);
            touched += sqlite3_column_blob(statement, 8) != nullptr;
            touched += sqlite3_column_bytes(statement, 8);
        }
        sqlite3_reset(statement);
    }
    benchmark::DoNotOptimize(touched);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    report(state, clock, rows, true, 0);
}

void BM_Floor_SameRowsByPlainLibpq_NoPacket(benchmark::State &state)
{
    PGconn *conn = PQconnectdb(parseDatabaseUrl(postgres->url, nullptr)->libpqConnInfo().constData());
    PQclear(
        PQprepare(conn, "rows",
                  "SELECT CDMENUITOPER, DSCAPTIONOPE, DSBPLOPER, NRTPMENUOPER, NRATALHOOPER, NRNIVELOPER, "
                  "NRPOSBOTOPER, NRMENUGROPER, FGIMAGEMOPER FROM MENUOPER WHERE CDOPERADOR = $1 AND "
                  "CDSISTOPER = $2 ORDER BY CDMENUITOPER COLLATE \"C\"",
                  2, nullptr));
    const char *values[] = {"000000000001", "FIN"};
    qint64 rows = 0;
    qint64 touched = 0;
    const Clock clock;
    for (auto _ : state) {
        PGresult *result = PQexecPrepared(conn, "rows", 2, values, nullptr, nullptr, 1);
        rows = PQntuples(result);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 9; ++c)
                touched +=
                    PQgetisnull(result, r, c) ? 0 : PQgetlength(result, r, c) + *PQgetvalue(result, r, c);
        }
        PQclear(result);
    }
    benchmark::DoNotOptimize(touched);
    PQfinish(conn);
    report(state, clock, rows, true, 1);
}

void measureService(benchmark::State &state, const QString &url, AnswerCache *cache, int database,
                    bool storedAnswers = false)
{
    ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
    MenuService service(connections, cache);
    service.setStoresAnswers(storedAnswers);
    const qint64 rows = QJsonDocument::fromJson(service.getMenu("O", Operator, "FIN").json())
                            .object()
                            .value("rows")
                            .toArray()
                            .size();
    if (rows < 2000)
        qFatal("a configuração de teste tem %lld linhas", rows);
    qint64 bytes = 0;
    const Clock clock;
    for (auto _ : state) {
        const RemoteResult answer = service.getMenu("O", Operator, "FIN");
        bytes += answer.json().size();
    }
    state.counters["answer_kB"] = double(bytes) / double(state.iterations()) / 1024.0;
    report(state, clock, rows, false, database);
}

// The answer cache in place but too small to keep a 2,000-item answer: the default screens of
// the system are kept, every configuration is read afresh.
void BM_GetMenu_Cold_ServiceWithCache(benchmark::State &state)
{
    AnswerCache cache(64 * 1024);
    measureService(state, sqliteDatabase().url, &cache, 0);
}

// No cache at all: the default screens are read as well on every call.
void BM_GetMenu_Cold_ServiceWithoutCache(benchmark::State &state)
{
    measureService(state, sqliteDatabase().url, nullptr, 0);
}

// No answer in memory, the encoded answer kept in the database: one row read and checked against
// the configuration's version (a cache in the database, beside the truly cold reads above).
void BM_GetMenu_FromStoredAnswer_Service(benchmark::State &state)
{
    measureService(state, sqliteDatabase().url, nullptr, 0, true);
}

void BM_Postgres_GetMenu_FromStoredAnswer_Service(benchmark::State &state)
{
    measureService(state, postgres->url, nullptr, 1, true);
}

void BM_Postgres_GetMenu_Cold_ServiceWithCache(benchmark::State &state)
{
    AnswerCache cache(64 * 1024);
    measureService(state, postgres->url, &cache, 1);
}

void BM_Postgres_GetMenu_Cold_ServiceWithoutCache(benchmark::State &state)
{
    measureService(state, postgres->url, nullptr, 1);
}

BENCHMARK(BM_Floor_SameRowsByPlainSqlite3_NoPacket)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetMenu_Cold_ServiceWithCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetMenu_Cold_ServiceWithoutCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetMenu_FromStoredAnswer_Service)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (const QString url = qEnvironmentVariable("MENUCFG_TEST_PG_URL"); !url.isEmpty()) {
        postgres = std::make_unique<PostgresDatabase>(url);
        benchmark::RegisterBenchmark("BM_Postgres_Floor_SameRowsByPlainLibpq_NoPacket",
                                     BM_Floor_SameRowsByPlainLibpq_NoPacket)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Postgres_GetMenu_Cold_ServiceWithCache",
                                     BM_Postgres_GetMenu_Cold_ServiceWithCache)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Postgres_GetMenu_Cold_ServiceWithoutCache",
                                     BM_Postgres_GetMenu_Cold_ServiceWithoutCache)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_Postgres_GetMenu_FromStoredAnswer_Service",
                                     BM_Postgres_GetMenu_FromStoredAnswer_Service)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    postgres.reset();
    benchmark::Shutdown();
    return 0;
}

// History of the configurations, beside floors measured in the same run on the same data:
//
//   SetMenu_WithHistory      a store of a 2,000-item operator configuration through the service
//                            (the rows read from the packet's bytes, checked, written, and the
//                            revision with its summary and content kept in the same transaction);
//   Floor_StoreWithoutHistory the same store by the same service with the history switched off:
//                            the rows read, checked and written in one transaction, no revision.
//                            cpu_vs_floor of the store is its time over this (at most 1.3 wanted);
//   SetMenu_WithHistory_InTurnsWithFloor  both stores in turns in one loop, each timed alone: the
//                            same ratio, steadier while other work shares the machine;
//   ListRevisions_1000       the list of 1,000 revisions of that configuration;
//   Floor_GetMenu_Cold       one cold GetMenu of the same configuration (no answer cache).
//                            cpu_vs_floor of the list is its time over this (at most 1 wanted).
//
// SQLite, and PostgreSQL as well when MENUCFG_TEST_PG_URL names a cluster (scripts/pg-test). The
// time is the calling thread's CPU (steadier on a shared machine) and the wall clock beside it.

#include "BancoDeBancada.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "ThreadConnections.h"
#include "history/HistoryRepository.h"
#include "history/HistoryService.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <libpq-fe.h>

using namespace menucfg::server;

namespace {

const QString Operator = QStringLiteral("000000000001");
constexpr int Revisions = 1000;

// CPU seconds per run of each floor, by database (0: SQLite, 1: PostgreSQL).
enum Floor
{
    StoreFloor,
    ReadFloor
};
double floorCpu[2][2] = {{0, 0}, {0, 0}};

void report(benchmark::State &state, const Clock &clock, int database, Floor floor, bool isFloor)
{
    const double wall = clock.wallSeconds() / double(state.iterations());
    const double cpu = clock.cpuSeconds() / double(state.iterations());
    state.counters["us_per_call"] = wall * 1e6;
    state.counters["cpu_us_per_call"] = cpu * 1e6;
    if (isFloor)
        floorCpu[database][floor] = cpu;
    else if (floorCpu[database][floor] > 0)
        state.counters["cpu_vs_floor"] = cpu / floorCpu[database][floor];
}

// The stored configuration as the editor sends it back, twice: as read, and with every tenth
// caption changed, so that each store changes something.
struct Packets
{
    QByteArray asRead;
    QByteArray changed;
};

Packets packetsOf(MenuService &service)
{
    const QJsonObject menu = QJsonDocument::fromJson(service.getMenu("O", Operator, "FIN").json()).object();
    const ConfigLayout &layout = configLayout(OwnerKind::Operator);
    QJsonArray fields;
    for (const TFieldDef &field : layout.fields) {
        QJsonObject object{{"name", field.name},
                           {"type", field.type == TFieldType::String    ? "string"
                                    : field.type == TFieldType::Integer ? "integer"
                                                                        : "graphic"}};
        if (field.size > 0)
            object.insert("size", field.size);
        fields.append(object);
    }
    QJsonArray asRead, changed;
    int index = 0;
    for (const QJsonValue &value : menu.value("rows").toArray()) {
        const QJsonArray row = value.toArray();
        const QString code = row.at(ColCodigo).toString();
        if (code.startsWith(QLatin1String("XXX")) || code == QLatin1String("VERSAO"))
            continue;
        QString caption = row.at(ColCaption).toString();
        if (caption.startsWith(OwnCaptionMarker))
            caption.remove(0, 1);
        const QJsonArray stored{Operator,
                                "FIN",
                                code,
                                caption,
                                row.at(ColBpl),
                                row.at(ColTipoMenu),
                                row.at(ColAtalho),
                                row.at(ColNivel),
                                row.at(ColButtonLeft),
                                row.at(ColGrupo),
                                row.at(ColImagem)};
        asRead.append(stored);
        QJsonArray other = stored;
        if (++index % 10 == 0)
            other[CfgCaption] = QString(caption + QStringLiteral(" *"));
        changed.append(other);
    }
    const auto bytes = [&fields](const QJsonArray &rows) {
        return QJsonDocument(QJsonObject{{"fields", fields}, {"rows", rows}}).toJson(QJsonDocument::Compact);
    };
    return {bytes(asRead), bytes(changed)};
}

QString sqliteUrl(const QTemporaryDir &dir)
{
    const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("history.db"));
    CarregaBancoDeBancada(url);
    return url;
}

void pgAdmin(const QString &adminUrl, const QString &sql)
{
    PGconn *conn = PQconnectdb(parseDatabaseUrl(adminUrl, nullptr)->libpqConnInfo().constData());
    PQclear(PQexec(conn, sql.toUtf8().constData()));
    PQfinish(conn);
}

void measureStore(benchmark::State &state, const QString &url, int database, bool keepsHistory)
{
    ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
    MenuService service(connections, nullptr);
    service.setKeepsHistory(keepsHistory);
    const Packets packets = packetsOf(service);
    int turn = 0;
    const Clock clock;
    for (auto _ : state) {
        const RemoteResult stored =
            service.setMenuPacket("O", Operator, "FIN", ++turn % 2 ? packets.changed : packets.asRead);
        if (stored.isText())
            qFatal("%s", qPrintable(stored.textValue()));
    }
    report(state, clock, database, StoreFloor, !keepsHistory);
}

void BM_Floor_StoreWithoutHistory(benchmark::State &state, const QString &url, int database)
{
    measureStore(state, url, database, false);
}

void BM_SetMenu_WithHistory(benchmark::State &state, const QString &url, int database)
{
    measureStore(state, url, database, true);
}

// Both stores in turns, each timed on its own: the machine's other load then weighs on both
// alike, and the ratio of the sums is the steadiest figure of what the history costs.
void BM_SetMenu_WithHistory_InTurnsWithFloor(benchmark::State &state, const QString &url, int)
{
    ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
    MenuService withHistory(connections, nullptr);
    MenuService without(connections, nullptr);
    without.setKeepsHistory(false);
    const Packets packets = packetsOf(withHistory);
    double floorCpu = 0;
    double historyCpu = 0;
    int turn = 0;
    for (auto _ : state) {
        for (MenuService *service : {&without, &withHistory}) {
            const double start = Clock::threadCpuSeconds();
            const RemoteResult stored =
                service->setMenuPacket("O", Operator, "FIN", ++turn % 2 ? packets.changed : packets.asRead);
            (service == &without ? floorCpu : historyCpu) += Clock::threadCpuSeconds() - start;
            if (stored.isText())
                qFatal("%s", qPrintable(stored.textValue()));
        }
    }
    state.counters["cpu_us_per_store"] = historyCpu / double(state.iterations()) * 1e6;
    state.counters["floor_cpu_us_per_store"] = floorCpu / double(state.iterations()) * 1e6;
    state.counters["cpu_vs_floor"] = historyCpu / floorCpu;
}

void BM_Floor_GetMenu_Cold(benchmark::State &state, const QString &url, int database)
{
    ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
    MenuService service(connections, nullptr);
    qint64 bytes = 0;
    const Clock clock;
    for (auto _ : state)
        bytes += service.getMenu("O", Operator, "FIN").json().size();
    state.counters["answer_kB"] = double(bytes) / double(state.iterations()) / 1024.0;
    report(state, clock, database, ReadFloor, true);
}

// 1,000 revisions of the operator's configuration (their content is not read by the list).
void keepRevisions(ThreadConnections &connections)
{
    const ConfigurationKey key{OwnerKind::Operator, Operator, QStringLiteral("FIN")};
    HistoryRepository history(connections.current());
    const qint64 first = history.current(key).number + 1;
    Transaction transaction(connections.current(), TransactionKind::Write);
    const QByteArray content = RevisionContent().encode();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    RevisionSummary summary;
    summary.items = 2000;
    summary.changed = 200;
    for (qint64 n = first; n < first + Revisions; ++n)
        history.add(key, n, {Operator, QStringLiteral("127.0.0.1")}, now - (first + Revisions - n) * 60000,
                    summary, content);
    transaction.commit();
}

void BM_ListRevisions_1000(benchmark::State &state, const QString &url, int database)
{
    ThreadConnections connections(*parseDatabaseUrl(url, nullptr));
    {
        HistoryRepository history(connections.current());
        Transaction cleared(connections.current(), TransactionKind::Write);
        connections.current().execute("DELETE FROM REVISAOMENU");
        connections.current().execute("DELETE FROM REVISAOCONTEUDO");
        cleared.commit();
    }
    keepRevisions(connections);
    HistoryService history(connections);
    qint64 rows = 0;
    const Clock clock;
    for (auto _ : state) {
        const RemoteResult list = history.revisions("O", Operator, "FIN");
        rows = QJsonDocument::fromJson(list.json()).object().value("rows").toArray().size();
    }
    if (rows != Revisions)
        qFatal("a lista tem %lld revisões", rows);
    report(state, clock, database, ReadFloor, false);
}

void registerFor(const QString &prefix, const QString &url, int database)
{
    const auto add = [&](const char *name, void (*function)(benchmark::State &, const QString &, int)) {
        benchmark::RegisterBenchmark(
            QString(prefix + QLatin1String(name)).toStdString().c_str(),
            [function, url, database](benchmark::State &state) { function(state, url, database); })
            ->Unit(benchmark::kMillisecond);
    };
    // Each floor runs before what is measured against it.
    add("Floor_StoreWithoutHistory", BM_Floor_StoreWithoutHistory);
    add("SetMenu_WithHistory", BM_SetMenu_WithHistory);
    add("SetMenu_WithHistory_InTurnsWithFloor", BM_SetMenu_WithHistory_InTurnsWithFloor);
    add("Floor_GetMenu_Cold", BM_Floor_GetMenu_Cold);
    add("ListRevisions_1000", BM_ListRevisions_1000);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const QTemporaryDir dir;
    registerFor(QStringLiteral("BM_"), sqliteUrl(dir), 0);
    const QString adminUrl = qEnvironmentVariable("MENUCFG_TEST_PG_URL");
    QString pgName;
    if (!adminUrl.isEmpty()) {
        pgName = QStringLiteral("menucfg_bench_history_%1").arg(QCoreApplication::applicationPid());
        pgAdmin(adminUrl, QStringLiteral("CREATE DATABASE ") + pgName);
        QUrl target(adminUrl);
        target.setPath(u'/' + pgName);
        CarregaBancoDeBancada(target.toString());
        registerFor(QStringLiteral("BM_Postgres_"), target.toString(), 1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!pgName.isEmpty())
        pgAdmin(adminUrl, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgName));
    return 0;
}

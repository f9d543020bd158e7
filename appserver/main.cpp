// menucfg-server: the application server of the menu configuration.
//
//   menucfg-server serve [--config FILE] [--database URL] [--listen HOST:PORT] [--token TOKEN]
//                        [--db-connections N] [--io-threads N] [--max-body BYTES]
//                        [--max-connections N] [--max-client-connections N]
//                        [--request-timeout S] [--idle-timeout S] [--cert FILE --key FILE]
//                        [--cache-bytes BYTES] [--no-cache] [--no-stored-answers] [--no-request-log]
//                        [--session-idle S] [--session-lifetime S] [--open-access]
//   menucfg-server load-demo [--database URL] [--data DIR] [--replace]
//   menucfg-server passwd [--database URL] OPERATOR   (the password from the terminal or stdin)
//   menucfg-server prune-history [--database URL] --keep N | --older-than DAYS

#include "AnswerCache.h"
#include "DatabaseConfig.h"
#include "DemoLoader.h"
#include "JsonRpcProtocol.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "RdmDBGeral.h"
#include "RpcDispatcher.h"
#include "ServerSettings.h"
#include "ThreadConnections.h"
#include "auth/AccessGuard.h"
#include "auth/AuthRepository.h"
#include "auth/AuthService.h"
#include "auth/PasswordInput.h"
#include "auth/Secrets.h"
#include "history/HistoryService.h"
#include "transport/HttpRoutes.h"
#include "transport/HttpTransport.h"
#include "transport/ServerMetrics.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <pthread.h>
#include <thread>

using namespace menucfg::server;

namespace {

// Options that a configuration file may name, as the flags do.
const QStringList ServeOptions{QStringLiteral("database"),
                               QStringLiteral("listen"),
                               QStringLiteral("token"),
                               QStringLiteral("db-connections"),
                               QStringLiteral("io-threads"),
                               QStringLiteral("max-body"),
                               QStringLiteral("max-connections"),
                               QStringLiteral("max-client-connections"),
                               QStringLiteral("request-timeout"),
                               QStringLiteral("idle-timeout"),
                               QStringLiteral("cert"),
                               QStringLiteral("key"),
                               QStringLiteral("cache-bytes"),
                               QStringLiteral("no-cache"),
                               QStringLiteral("no-stored-answers"),
                               QStringLiteral("no-request-log"),
                               QStringLiteral("session-idle"),
                               QStringLiteral("session-lifetime"),
                               QStringLiteral("open-access")};
// These four take no value, unlike the rest of ServeOptions; ServerSettings::load receives both
// lists.
const QStringList ServeSwitches{QStringLiteral("no-cache"), QStringLiteral("no-stored-answers"),
                                QStringLiteral("no-request-log"), QStringLiteral("open-access")};

// Returns 1 so callers can write `return failWith(...)` and hand it back as the exit code; a usage
// error in main exits with 2 instead.
int failWith(const QString &message)
{
    std::fprintf(stderr, "menucfg-server: %s\n", qPrintable(message));
    return 1;
}

// A template so that serve can pass ServerSettings, which also reads the configuration file, while
// the other commands pass the QCommandLineParser and see only the flags. Without --database,
// DefaultDatabaseUrl is parsed; a bad URL yields nullopt with the reason in *error.
template <typename Settings>
std::optional<DatabaseConfig> databaseFrom(const Settings &settings, QString *error)
{
    const QString url = settings.isSet(QStringLiteral("database"))
                            ? settings.value(QStringLiteral("database"))
                            : DefaultDatabaseUrl;
    return parseDatabaseUrl(url, error);
}

// Splits at the last colon so that the inner colons of a bracketed IPv6 host survive. Example:
// "[::1]:8211" has its colon at index 5, port 8211, host "[::1]" stripped to "::1". ":8211" (empty
// host), "8211" (no colon) and a port above 65535 are all rejected; port 0 is accepted.
bool parseListen(const QString &text, TransportOptions &options, QString *error)
{
    const qsizetype colon = text.lastIndexOf(u':');
    bool ok = false;
    const int port = colon > 0 ? text.mid(colon + 1).toInt(&ok) : 0;
    if (colon <= 0 || !ok || port < 0 || port > 65535) {
        *error =
            QStringLiteral("--listen espera MAQUINA:PORTA, por exemplo 127.0.0.1:8211 (porta 0: qualquer "
                           "porta livre), recebido \"%1\"")
                .arg(text);
        return false;
    }
    QString host = text.left(colon);
    // Rewritten to a numeric address so that isLoopback, which compares text only, recognises it.
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    // Brackets are dropped so the stored host is the bare address that isLoopback compares with
    // "::1".
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    options.host = host;
    options.port = port;
    return true;
}

// Pure text test: any address beginning "127." or exactly "::1". Its only use is to confine
// --open-access to the local machine.
bool isLoopback(const QString &host)
{
    return host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

// A whole number option within bounds; untouched when not given.
template <typename Number>
bool readNumber(const ServerSettings &settings, const QString &name, qlonglong min, qlonglong max,
                Number &target, QString *error)
{
    // An absent option leaves target as it was, so callers preset the default before calling.
    if (!settings.isSet(name))
        return true;
    bool ok = false;
    const qlonglong value = settings.value(name).toLongLong(&ok);
    if (!ok || value < min || value > max) {
        *error = QStringLiteral("--%1 espera um número de %2 a %3, recebido \"%4\"")
                     .arg(name)
                     .arg(min)
                     .arg(max)
                     .arg(settings.value(name));
        return false;
    }
    // The narrowing cast is unchecked, so each caller's min and max must fit in Number.
    target = Number(value);
    return true;
}

bool readTransportOptions(const ServerSettings &settings, TransportOptions &options, QString *error)
{
    if (settings.isSet(QStringLiteral("listen")) &&
        !parseListen(settings.value(QStringLiteral("listen")), options, error))
        return false;
    // The preset timeouts go through whole seconds, the unit the options use; an option not given
    // writes its value back unchanged, for a default that is a whole number of seconds.
    qlonglong requestSeconds = options.requestTimeout.count() / 1000;
    qlonglong idleSeconds = options.idleTimeout.count() / 1000;
    // The chain short-circuits: the first bad option fills *error and the rest are not read.
    if (!readNumber(settings, QStringLiteral("db-connections"), 1, 256, options.workers, error) ||
        !readNumber(settings, QStringLiteral("io-threads"), 1, 16, options.ioThreads, error) ||
        !readNumber(settings, QStringLiteral("max-body"), 1024, qlonglong(1) << 40, options.maxBodyBytes,
                    error) ||
        !readNumber(settings, QStringLiteral("max-connections"), 1, 1000000, options.maxConnections, error) ||
        !readNumber(settings, QStringLiteral("max-client-connections"), 1, 1000000,
                    options.maxConnectionsPerClient, error) ||
        !readNumber(settings, QStringLiteral("request-timeout"), 1, 3600, requestSeconds, error) ||
        !readNumber(settings, QStringLiteral("idle-timeout"), 1, 3600, idleSeconds, error))
        return false;
    options.requestTimeout = std::chrono::seconds(requestSeconds);
    options.idleTimeout = std::chrono::seconds(idleSeconds);
    // Logging is on unless the switch is given; it is not read from the defaults in options.
    options.logRequests = !settings.isSet(QStringLiteral("no-request-log"));
    options.certificateFile = settings.value(QStringLiteral("cert"));
    options.privateKeyFile = settings.value(QStringLiteral("key"));
    // Both or neither: with neither, the server serves plain HTTP, and serve announces HTTPS only
    // when a certificate is set.
    if (options.certificateFile.isEmpty() != options.privateKeyFile.isEmpty()) {
        *error = QStringLiteral("--cert e --key vão juntos");
        return false;
    }
    return true;
}

// SIGINT and SIGTERM end the server in order: the listening stops, running calls finish.
class SignalWatcher
{
public:
    // Blocks SIGINT and SIGTERM in the calling thread. Threads started later inherit that mask, so
    // the signals stay pending for sigwait instead of reaching some worker. This is why serve
    // creates the watcher before anything that starts threads.
    SignalWatcher()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr); // before any other thread exists
    }
    // If start ran and no signal came, the watcher thread is still inside sigwait. Sending SIGTERM
    // to that thread wakes it so that join returns; without this, the destructor would block
    // forever.
    ~SignalWatcher()
    {
        if (m_thread.joinable()) {
            pthread_kill(m_thread.native_handle(), SIGTERM);
            m_thread.join();
        }
    }
    // The thread waits for the first SIGINT or SIGTERM, then calls transport.stop(), which lets
    // transport.run() in serve return. Only one signal is handled.
    void start(HttpTransport &transport)
    {
        m_thread = std::thread([this, &transport] {
            int signal = 0;
            sigwait(&m_set, &signal);
            transport.stop();
        });
    }

private:
    sigset_t m_set;
    std::thread m_thread;
};

bool readSessionPolicy(const ServerSettings &settings, SessionPolicy &policy, QString *error)
{
    // 366 days in seconds, 31,622,400: the largest value either session option accepts. Unset
    // options keep the SessionPolicy defaults.
    constexpr qlonglong Year = qlonglong(366) * 24 * 3600;
    return readNumber(settings, QStringLiteral("session-idle"), 1, Year, policy.idleSeconds, error) &&
           readNumber(settings, QStringLiteral("session-lifetime"), 1, Year, policy.lifetimeSeconds, error);
}

// Steps run in this order: read and check every setting, prepare the database schema, wire
// services into the dispatcher, bind the socket, then block in transport.run until a signal or an
// error ends it.
int serve(const QCommandLineParser &parser)
{
    // First statement so that the signal mask is set before any thread exists.
    SignalWatcher signals;
    ServerSettings settings(parser);
    QString error;
    // Loads the --config file and merges it with the flags; flags given on the command line win,
    // as the --config help says.
    if (!settings.load(ServeOptions, ServeSwitches, &error))
        return failWith(error);
    const std::optional<DatabaseConfig> config = databaseFrom(settings, &error);
    if (!config)
        return failWith(error);

    TransportOptions options;
    if (!readTransportOptions(settings, options, &error))
        return failWith(error);
    // The default is 256 MiB (268,435,456 bytes). 0 is accepted and, like --no-cache, turns the
    // cache off.
    qlonglong cacheBytes = qlonglong(256) * 1024 * 1024;
    if (!readNumber(settings, QStringLiteral("cache-bytes"), 0, qlonglong(1) << 40, cacheBytes, &error))
        return failWith(error);
    const bool withCache = !settings.isSet(QStringLiteral("no-cache")) && cacheBytes > 0;
    // --token, from a flag or the configuration file, wins over the MENUCFG_SERVER_TOKEN
    // environment variable; with neither, the token is empty.
    const QByteArray token = settings.isSet(QStringLiteral("token"))
                                 ? settings.value(QStringLiteral("token")).toUtf8()
                                 : qgetenv("MENUCFG_SERVER_TOKEN");
    SessionPolicy policy;
    if (!readSessionPolicy(settings, policy, &error))
        return failWith(error);
    const bool openAccess = settings.isSet(QStringLiteral("open-access"));
    // Serving calls without sign-in is for tests and a single user on his own machine.
    if (openAccess && !isLoopback(options.host))
        return failWith(QStringLiteral("--open-access só é aceito escutando em 127.0.0.1 ou ::1"));
    if (!initSecrets())
        return failWith(QStringLiteral("não foi possível iniciar a biblioteca de criptografia"));

    // A few workers allocate and free large answers; more arenas than workers would only keep
    // freed memory resident.
    ::mallopt(M_ARENA_MAX, std::max(2, options.workers / 2));
    // An answer of a few thousand items (a few hundred KB) reuses the memory of the last one
    // instead of having fresh pages mapped, zeroed and unmapped every time; larger answers are
    // still given back to the system as soon as they are sent.
    ::mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);

    // The schema is created through the main thread's own connection before serving.
    // discardCurrent then releases that connection so it is not held idle for the whole run.
    ThreadConnections connections(*config);
    try {
        MenuRepository(connections.current()).createSchema();
        AuthRepository(connections.current()).createSchema();
    } catch (const DatabaseError &e) {
        return failWith(e.message());
    }
    connections.discardCurrent(); // from here on, only the workers hold connections

    // The cache object always exists, but the service only sees it when withCache is set; with a
    // null pointer it builds every answer anew.
    AnswerCache cache(cacheBytes);
    MenuService service(connections, withCache ? &cache : nullptr);
    service.setStoresAnswers(!settings.isSet(QStringLiteral("no-stored-answers")));
    AuthService auth(connections, policy);
    const AccessGuard guard(auth);
    RpcDispatcher dispatcher;
    registerRdmDBGeral(dispatcher, service);
    HistoryService history(connections);
    registerHistoryMethods(dispatcher, history);
    DriftService drift(connections);
    registerDriftMethods(dispatcher, drift);
    registerSessionMethods(dispatcher, auth);
    // Every dispatched call first goes through AccessGuard::check. The lambda holds guard by
    // reference, which is valid because guard lives in serve until the transport has stopped.
    dispatcher.setGate([&guard](const QString &method, const QJsonArray &args, CallContext &context) {
        return guard.check(method, args, context);
    });
    JsonRpcProtocol protocol(dispatcher);
    ServerMetrics metrics(dispatcher.methods());
    // The gauges are read from the live cache through this callback, so the metrics exist only
    // when the cache is in use.
    if (withCache)
        metrics.setCacheSource([&cache] {
            const AnswerCache::Stats stats = cache.stats();
            return ServerMetrics::CacheGauges{stats.hits, stats.misses, stats.bytes, stats.entries,
                                              stats.maxBytes};
        });
    // Same test as setStoresAnswers above, so stored-answer counts are published only when stored
    // answers are in use.
    if (!settings.isSet(QStringLiteral("no-stored-answers")))
        metrics.setStoredAnswerSource([&service] {
            const MenuService::StoredAnswerCounts counts = service.storedAnswerCounts();
            return ServerMetrics::StoredAnswerCounts{counts.read, counts.built, counts.saved, counts.skipped};
        });
    // The last callback lets the routes report whether the database answers, through the service's
    // own connections.
    HttpRoutes routes(
        protocol, ServerObjectName, token, metrics,
        [&service](QString *reason) { return service.databaseReachable(reason); }, openAccess);
    HttpTransport transport(routes, options);
    if (!transport.valid(&error))
        return failWith(error);
    // bind returns the port actually bound, which differs from options.port when port 0 asked for
    // any free one; a negative result means failure.
    const int port = transport.bind(&error);
    if (port < 0)
        return failWith(error);
    if (!options.certificateFile.isEmpty())
        std::fprintf(stderr, "menucfg-server: HTTPS com o certificado %s\n",
                     qPrintable(options.certificateFile));
    if (openAccess)
        std::fprintf(stderr, "menucfg-server: aviso: --open-access: chamadas sem sessão têm acesso total\n");
    // Prints the bound port, not the requested one, and flushes at once, so a process reading
    // stdout learns the real port when 0 was given.
    std::printf("listening on %s:%d\n", qPrintable(options.host), port);
    std::fflush(stdout);
    // Started only after a successful bind, so an earlier failure returns with the watcher thread
    // never created.
    signals.start(transport);
    // Blocks until transport.stop() or a transport error.
    if (!transport.run())
        return failWith(QStringLiteral("o servidor HTTP parou com erro"));
    std::fprintf(stderr, "menucfg-server: encerrado\n");
    return 0;
}

// Prefers ./data when it holds systems.json. Next it tries ../../data next to the executable.
// Otherwise it returns the relative "data", and the loader's read then reports what is missing
// there.
QString defaultDataDir()
{
    if (QFileInfo::exists(QStringLiteral("data/systems.json")))
        return QStringLiteral("data");
    // build/bin/menucfg-server -> data/ of the source tree
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../data"));
    return dir.exists(QStringLiteral("systems.json")) ? dir.absolutePath() : QStringLiteral("data");
}

// The demo files are read and checked before any connection opens, so invalid data leaves the
// database untouched.
int loadDemo(const QCommandLineParser &parser)
{
    QString error;
    const std::optional<DatabaseConfig> config = databaseFrom(parser, &error);
    if (!config)
        return failWith(error);
    const QString dataDir =
        parser.isSet(QStringLiteral("data")) ? parser.value(QStringLiteral("data")) : defaultDataDir();

    DemoLoader loader(dataDir);
    try {
        loader.read();
    } catch (const DemoDataError &e) {
        return failWith(
            QStringLiteral("dados de demonstração inválidos em %1: %2").arg(dataDir, e.message()));
    }

    ThreadConnections connections(*config);
    try {
        MenuRepository repo(connections.current());
        repo.createSchema();
        AuthRepository(connections.current()).createSchema();
        // An existing database is never overwritten without --replace; the check runs after
        // createSchema, so an empty database passes.
        if (DemoLoader::databaseHasData(repo) && !parser.isSet(QStringLiteral("replace")))
            return failWith(QStringLiteral("o banco %1 já tem dados; use --replace para substituí-los "
                                           "(as configurações gravadas serão perdidas)")
                                .arg(config->describe()));
        const DemoSummary summary = loader.store(repo);
        std::printf("demonstração carregada em %s: %d sistemas, %d itens de menu padrão, %d operadores, "
                    "%d grupos, %d configurações (%d linhas)\n",
                    qPrintable(config->describe()), summary.systems, summary.defaultItems, summary.operators,
                    summary.groups, summary.configurations, summary.configurationRows);
    } catch (const DatabaseError &e) {
        return failWith(e.message());
    }
    return 0;
}

// The crypto library is started before the password is read, so the prompt is not shown when it
// cannot be used.
int setPassword(const QCommandLineParser &parser, const QString &operatorCode)
{
    QString error;
    const std::optional<DatabaseConfig> config = databaseFrom(parser, &error);
    if (!config)
        return failWith(error);
    if (!initSecrets())
        return failWith(QStringLiteral("não foi possível iniciar a biblioteca de criptografia"));
    const std::optional<QByteArray> password = readNewPassword(&error);
    if (!password)
        return failWith(error);
    ThreadConnections connections(*config);
    try {
        // Creating the schema first makes a fresh database report an unknown operator rather than
        // a missing table.
        MenuRepository(connections.current()).createSchema();
        AuthRepository(connections.current()).createSchema();
        AuthService auth(connections, SessionPolicy{});
        // false means the operator code is not registered; database failures come as exceptions
        // instead.
        if (!auth.setPassword(operatorCode, *password))
            return failWith(
                QStringLiteral("operador %1 não cadastrado em %2").arg(operatorCode, config->describe()));
    } catch (const DatabaseError &e) {
        return failWith(e.message());
    } catch (const std::runtime_error &e) {
        return failWith(QString::fromUtf8(e.what()));
    }
    std::printf("senha do operador %s gravada; as sessões dele foram encerradas\n", qPrintable(operatorCode));
    return 0;
}

// Exactly one of --keep and --older-than picks the rule, and its single number is passed to
// HistoryService::prune in the matching slot.
int pruneHistory(const QCommandLineParser &parser)
{
    QString error;
    const std::optional<DatabaseConfig> config = databaseFrom(parser, &error);
    if (!config)
        return failWith(error);
    const bool byCount = parser.isSet(QStringLiteral("keep"));
    const bool byAge = parser.isSet(QStringLiteral("older-than"));
    // Equal flags means both or neither were given; both are refused.
    if (byCount == byAge)
        return failWith(QStringLiteral("prune-history espera --keep N ou --older-than DIAS (um dos dois)"));
    const QString given = parser.value(byCount ? QStringLiteral("keep") : QStringLiteral("older-than"));
    bool ok = false;
    const qlonglong value = given.toLongLong(&ok);
    // --keep must be at least 1, while --older-than may be 0, which makes every revision a
    // candidate for discarding.
    if (!ok || value < (byCount ? 1 : 0) || value > 1000000)
        return failWith(QStringLiteral("--%1 espera um número de %2 a 1000000, recebido \"%3\"")
                            .arg(byCount ? QStringLiteral("keep") : QStringLiteral("older-than"))
                            .arg(byCount ? 1 : 0)
                            .arg(given));
    ThreadConnections connections(*config);
    try {
        MenuRepository(connections.current()).createSchema();
    } catch (const DatabaseError &e) {
        return failWith(e.message());
    }
    const qint64 dropped =
        HistoryService::prune(connections, byCount ? std::optional<qint64>(value) : std::nullopt,
                              byAge ? std::optional<qint64>(value) : std::nullopt, &error);
    // A negative count is how prune reports failure, with the reason in error.
    if (dropped < 0)
        return failWith(error);
    // The newest revision of each configuration describes what it is now and always stays.
    std::printf("%lld revisões descartadas em %s\n", qlonglong(dropped), qPrintable(config->describe()));
    return 0;
}

} // namespace

// Declares every option for every command in one parser, then dispatches on the first positional
// argument.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("menucfg-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servidor de aplicação da configuração de menus."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("comando"),
        QStringLiteral("serve | load-demo | passwd OPERADOR (a senha vem do terminal "
                       "ou da entrada padrão) | prune-history --keep N | --older-than DIAS"));
    parser.addOptions({
        {QStringLiteral("database"),
         QStringLiteral("sqlite:CAMINHO ou postgresql://usuario@maquina:porta/banco"), QStringLiteral("url")},
        {QStringLiteral("listen"),
         QStringLiteral("MAQUINA:PORTA (padrão 127.0.0.1:8211; porta 0: qualquer livre)"),
         QStringLiteral("endereco")},
        {QStringLiteral("token"),
         QStringLiteral(
             "exige Authorization: Bearer TOKEN em toda chamada (prefira o arquivo de configuração "
             "ou MENUCFG_SERVER_TOKEN)"),
         QStringLiteral("token")},
        {QStringLiteral("config"),
         QStringLiteral("arquivo de configuração (linhas nome = valor; as opções "
                        "dadas na linha de comando prevalecem)"),
         QStringLiteral("arquivo")},
        {QStringLiteral("db-connections"),
         QStringLiteral("chamadas simultâneas ao banco, cada uma com sua conexão (padrão 4)"),
         QStringLiteral("n")},
        {QStringLiteral("io-threads"), QStringLiteral("linhas de execução da rede (padrão 1)"),
         QStringLiteral("n")},
        {QStringLiteral("max-connections"), QStringLiteral("conexões abertas no total (padrão 10000)"),
         QStringLiteral("n")},
        {QStringLiteral("max-client-connections"),
         QStringLiteral("conexões abertas por endereço de cliente (padrão 256)"), QStringLiteral("n")},
        {QStringLiteral("request-timeout"),
         QStringLiteral("segundos para receber uma requisição inteira (padrão 30)"), QStringLiteral("s")},
        {QStringLiteral("idle-timeout"),
         QStringLiteral("segundos que uma conexão ociosa fica aberta (padrão 15)"), QStringLiteral("s")},
        {QStringLiteral("cache-bytes"),
         QStringLiteral("tamanho do cache de respostas (padrão 256 MiB; 0: sem cache)"),
         QStringLiteral("bytes")},
        {QStringLiteral("no-request-log"), QStringLiteral("não escreve uma linha por requisição")},
        {QStringLiteral("max-body"), QStringLiteral("tamanho máximo de uma requisição em bytes"),
         QStringLiteral("bytes")},
        {QStringLiteral("cert"), QStringLiteral("certificado (PEM) para atender em HTTPS"),
         QStringLiteral("arquivo")},
        {QStringLiteral("key"), QStringLiteral("chave privada (PEM) do certificado"),
         QStringLiteral("arquivo")},
        {QStringLiteral("no-cache"), QStringLiteral("não guarda respostas prontas")},
        {QStringLiteral("no-stored-answers"),
         QStringLiteral("monta cada menu configurado a partir das linhas, sem a resposta pronta guardada no "
                        "banco")},
        {QStringLiteral("data"), QStringLiteral("pasta dos dados de demonstração"), QStringLiteral("pasta")},
        {QStringLiteral("replace"), QStringLiteral("load-demo: substitui os dados que o banco já tem")},
        {QStringLiteral("session-idle"),
         QStringLiteral("segundos sem uso após os quais uma sessão termina (padrão 28800: 8 h)"),
         QStringLiteral("s")},
        {QStringLiteral("session-lifetime"),
         QStringLiteral("segundos após a entrada em que uma sessão termina (padrão 86400: 24 h)"),
         QStringLiteral("s")},
        {QStringLiteral("keep"),
         QStringLiteral("prune-history: guarda as N revisões mais novas de cada configuração"),
         QStringLiteral("n")},
        {QStringLiteral("older-than"),
         QStringLiteral("prune-history: descarta as revisões de mais de DIAS dias (a mais nova de cada "
                        "configuração fica)"),
         QStringLiteral("dias")},
        {QStringLiteral("open-access"),
         QStringLiteral("atende chamadas sem sessão nem token com acesso total (só em 127.0.0.1/::1; "
                        "para testes)")},
    });
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    // value(0) yields an empty string when nothing was given, which falls through to the help text
    // and exit code 2.
    const QString command = positional.value(0);
    // passwd needs exactly one operator code after it; any other count ends in the help text.
    if (command == QLatin1String("passwd") && positional.size() == 2)
        return setPassword(parser, positional.at(1));
    if (command == QLatin1String("prune-history") && positional.size() == 1)
        return pruneHistory(parser);
    // serve and load-demo take no further positional arguments.
    if (positional.size() != 1 ||
        (command != QLatin1String("serve") && command != QLatin1String("load-demo"))) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    return command == QLatin1String("serve") ? serve(parser) : loadDemo(parser);
}

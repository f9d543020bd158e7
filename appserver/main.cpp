// menucfg-server: the application server of the menu configuration.
//
//   menucfg-server serve [--database URL] [--listen HOST:PORT] [--token TOKEN] [--threads N]
//                        [--max-body BYTES] [--cert FILE --key FILE] [--no-cache]
//   menucfg-server load-demo [--database URL] [--data DIR] [--replace]

#include "AnswerCache.h"
#include "DatabaseConfig.h"
#include "DemoLoader.h"
#include "HttpTransport.h"
#include "JsonRpcProtocol.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "RdmDBGeral.h"
#include "RpcDispatcher.h"
#include "ThreadConnections.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

using namespace menucfg::server;

namespace {

int failWith(const QString &message)
{
    std::fprintf(stderr, "menucfg-server: %s\n", qPrintable(message));
    return 1;
}

std::optional<DatabaseConfig> databaseFrom(const QCommandLineParser &parser, QString *error)
{
    const QString url = parser.isSet(QStringLiteral("database")) ? parser.value(QStringLiteral("database"))
                                                                 : DefaultDatabaseUrl;
    return parseDatabaseUrl(url, error);
}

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
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    options.host = host;
    options.port = port;
    return true;
}

bool isLoopback(const QString &host)
{
    return host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

// SIGINT and SIGTERM end the server in order: the listening stops, running calls finish.
class SignalWatcher
{
public:
    SignalWatcher()
    {
        sigemptyset(&m_set);
        sigaddset(&m_set, SIGINT);
        sigaddset(&m_set, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_set, nullptr); // before any other thread exists
    }
    ~SignalWatcher()
    {
        if (m_thread.joinable()) {
            pthread_kill(m_thread.native_handle(), SIGTERM);
            m_thread.join();
        }
    }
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

int serve(const QCommandLineParser &parser)
{
    SignalWatcher signals;
    QString error;
    const std::optional<DatabaseConfig> config = databaseFrom(parser, &error);
    if (!config)
        return failWith(error);

    TransportOptions options;
    if (parser.isSet(QStringLiteral("listen")) &&
        !parseListen(parser.value(QStringLiteral("listen")), options, &error))
        return failWith(error);
    options.token = parser.isSet(QStringLiteral("token")) ? parser.value(QStringLiteral("token")).toUtf8()
                                                          : qgetenv("MENUCFG_SERVER_TOKEN");
    if (parser.isSet(QStringLiteral("threads"))) {
        bool ok = false;
        options.threads = parser.value(QStringLiteral("threads")).toInt(&ok);
        if (!ok || options.threads < 1 || options.threads > 1024)
            return failWith(QStringLiteral("--threads espera um número de 1 a 1024"));
    }
    if (parser.isSet(QStringLiteral("max-body"))) {
        bool ok = false;
        options.maxBodyBytes = parser.value(QStringLiteral("max-body")).toULongLong(&ok);
        if (!ok || options.maxBodyBytes < 1024)
            return failWith(QStringLiteral("--max-body espera um número de bytes (pelo menos 1024)"));
    }
    options.certificateFile = parser.value(QStringLiteral("cert"));
    options.privateKeyFile = parser.value(QStringLiteral("key"));
    if (options.certificateFile.isEmpty() != options.privateKeyFile.isEmpty())
        return failWith(QStringLiteral("--cert e --key vão juntos"));
    if (!isLoopback(options.host) && options.token.isEmpty())
        std::fprintf(stderr, "menucfg-server: aviso: escutando em %s sem token de acesso (--token)\n",
                     qPrintable(options.host));

    ThreadConnections connections(*config);
    try {
        MenuRepository(connections.current()).createSchema();
    } catch (const DatabaseError &e) {
        return failWith(e.message());
    }

    AnswerCache cache;
    MenuService service(connections, parser.isSet(QStringLiteral("no-cache")) ? nullptr : &cache);
    RpcDispatcher dispatcher;
    registerRdmDBGeral(dispatcher, service);
    JsonRpcProtocol protocol(dispatcher);
    HttpTransport transport(protocol, ServerObjectName, options);
    if (!transport.valid(&error))
        return failWith(error);
    const int port = transport.bind(&error);
    if (port < 0)
        return failWith(error);
    if (!options.certificateFile.isEmpty())
        std::fprintf(stderr, "menucfg-server: HTTPS com o certificado %s\n",
                     qPrintable(options.certificateFile));
    std::printf("listening on %s:%d\n", qPrintable(options.host), port);
    std::fflush(stdout);
    signals.start(transport);
    if (!transport.run())
        return failWith(QStringLiteral("o servidor HTTP parou com erro"));
    return 0;
}

QString defaultDataDir()
{
    if (QFileInfo::exists(QStringLiteral("data/systems.json")))
        return QStringLiteral("data");
    // build/bin/menucfg-server -> data/ of the source tree
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../data"));
    return dir.exists(QStringLiteral("systems.json")) ? dir.absolutePath() : QStringLiteral("data");
}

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("menucfg-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Servidor de aplicação da configuração de menus."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("comando"), QStringLiteral("serve | load-demo"));
    parser.addOptions({
        {QStringLiteral("database"),
         QStringLiteral("sqlite:CAMINHO ou postgresql://usuario@maquina:porta/banco"), QStringLiteral("url")},
        {QStringLiteral("listen"),
         QStringLiteral("MAQUINA:PORTA (padrão 127.0.0.1:8211; porta 0: qualquer livre)"),
         QStringLiteral("endereco")},
        {QStringLiteral("token"), QStringLiteral("exige Authorization: Bearer TOKEN em toda chamada"),
         QStringLiteral("token")},
        {QStringLiteral("threads"), QStringLiteral("linhas de execução que atendem (padrão 64)"),
         QStringLiteral("n")},
        {QStringLiteral("max-body"), QStringLiteral("tamanho máximo de uma requisição em bytes"),
         QStringLiteral("bytes")},
        {QStringLiteral("cert"), QStringLiteral("certificado (PEM) para atender em HTTPS"),
         QStringLiteral("arquivo")},
        {QStringLiteral("key"), QStringLiteral("chave privada (PEM) do certificado"),
         QStringLiteral("arquivo")},
        {QStringLiteral("no-cache"), QStringLiteral("não guarda respostas prontas")},
        {QStringLiteral("data"), QStringLiteral("pasta dos dados de demonstração"), QStringLiteral("pasta")},
        {QStringLiteral("replace"), QStringLiteral("load-demo: substitui os dados que o banco já tem")},
    });
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    const QString command = positional.value(0);
    if (positional.size() != 1 ||
        (command != QLatin1String("serve") && command != QLatin1String("load-demo"))) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }
    return command == QLatin1String("serve") ? serve(parser) : loadDemo(parser);
}

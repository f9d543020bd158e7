/*
 * Test harness for the application server. It makes a throwaway database (an SQLite file in m_dir,
 * or a PostgreSQL database created on the cluster named by MENUCFG_TEST_PG_URL) and runs the
 * server program, either to load demo data or to serve on a loopback port. Tests then talk to the
 * server through an HTTP JSON-RPC client or through a raw socket that sends bytes as given and
 * parses answers by hand. ServerProcess learns its port from the server's log, so start must
 * succeed before any client can connect. configPacket and rawPost build the payloads tests send.
 */
#include "ServerHarness.h"

#include "DatabaseConfig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <arpa/inet.h>
#include <atomic>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

std::string databaseKindName(DatabaseKind kind)
{
    return kind == DatabaseKind::Sqlite ? "SQLite" : "PostgreSQL";
}

QString serverProgram()
{
    return QStringLiteral(MENUCFG_SERVER_PROGRAM);
}

QString fixtureDataDir()
{
    return QStringLiteral(MENUCFG_SERVER_TEST_DATA);
}

namespace {

// Gives each TestDatabase of this process its own suffix, so databases made in one run never share
// a name, while the process id keeps separate runs apart.
std::atomic<int> databaseCounter{0};

// Runs a statement on the administrative connection to the test cluster; the first value of its
// first row goes to *first when asked.
bool adminExec(const QString &adminUrl, const QString &sql, QString *error, QVariant *first = nullptr)
{
    // The admin URL is parsed on every call, so a bad URL fails before any connection is touched.
    const auto config = menucfg::server::parseDatabaseUrl(adminUrl, error);
    if (!config)
        return false;
    const QString name = QStringLiteral("menucfg-test-admin");
    bool ok = false;
    {
        // One named connection is reused across calls and opened only when it is not open yet; the
        // settings are written each time regardless.
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(config->host);
        db.setPort(config->port);
        db.setUserName(config->user);
        db.setPassword(config->password);
        db.setDatabaseName(config->databaseName);
        if (!db.isOpen() && !db.open()) {
            *error = db.lastError().text();
            return false;
        }
        QSqlQuery query(db);
        ok = query.exec(sql);
        if (!ok)
            *error = query.lastError().text();
        else if (first && query.next())
            *first = query.value(0);
    }
    return ok;
}

} // namespace

TestDatabase::TestDatabase(DatabaseKind kind) : m_kind(kind)
{
    if (kind == DatabaseKind::Sqlite) {
        // SQLite needs no server: the URL just names a file inside m_dir, and m_pgName stays
        // empty, so the destructor and openConnections do nothing.
        m_url = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("menucfg.db"));
        return;
    }
    m_adminUrl = qEnvironmentVariable("MENUCFG_TEST_PG_URL");
    // Without the variable the PostgreSQL cases are skipped rather than failed; m_skipReason says
    // why and m_url stays empty.
    if (m_adminUrl.isEmpty()) {
        m_skipReason = QStringLiteral("MENUCFG_TEST_PG_URL não definido (source scripts/pg-test start): "
                                      "casos em PostgreSQL pulados");
        return;
    }
    // Post-increment: with pid 4242, the third database of the process is named menucfg_t_4242_2.
    m_pgName =
        QStringLiteral("menucfg_t_%1_%2").arg(QCoreApplication::applicationPid()).arg(databaseCounter++);
    QString error;
    if (!adminExec(m_adminUrl, QStringLiteral("CREATE DATABASE ") + m_pgName, &error)) {
        m_skipReason = QStringLiteral("não foi possível criar o banco de teste: ") + error;
        // Clearing the name keeps the destructor from dropping a database that was never made.
        m_pgName.clear();
        return;
    }
    QUrl url(m_adminUrl);
    // Same host, port and credentials as the admin URL; only the path, which names the database,
    // is swapped.
    url.setPath(u'/' + m_pgName);
    m_url = url.toString();
}

TestDatabase::~TestDatabase()
{
    if (m_pgName.isEmpty())
        return;
    QString error;
    // WITH (FORCE) drops the database even while server connections still hold it; an error is
    // ignored, as a destructor cannot report it.
    adminExec(m_adminUrl, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName), &error);
}

int TestDatabase::openConnections() const
{
    // -1 means the count cannot be taken (SQLite, or a failed query), so that a real count of 0
    // stays distinguishable.
    if (m_pgName.isEmpty())
        return -1;
    QString error;
    QVariant count;
    if (!adminExec(m_adminUrl,
                   QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1'").arg(m_pgName),
                   &error, &count))
        return -1;
    return count.toInt();
}

int loadDemo(const QString &databaseUrl, const QString &dataDir, QString *output,
             const QStringList &extraArgs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(serverProgram(), QStringList{QStringLiteral("load-demo"), QStringLiteral("--database"),
                                               databaseUrl, QStringLiteral("--data"), dataDir} +
                                       extraArgs);
    // A load that hangs is killed after 60 seconds; the abnormal exit then makes the function
    // return -1.
    if (!process.waitForFinished(60000))
        process.kill();
    if (output)
        *output = QString::fromUtf8(process.readAll());
    // A crash or kill returns -1, apart from any exit code the program itself chose.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

ServerProcess::ServerProcess(const QString &databaseUrl, const QStringList &extraArgs, Access access)
    : m_databaseUrl(databaseUrl), m_extraArgs(extraArgs)
{
    // When the caller passes --token or --config, those arguments decide access, so --open-access
    // is not added even for Access::Open.
    const bool decides =
        extraArgs.contains(QStringLiteral("--token")) || extraArgs.contains(QStringLiteral("--config"));
    if (access == Access::Open && !decides)
        m_extraArgs.append(QStringLiteral("--open-access"));
}

ServerProcess::~ServerProcess()
{
    terminate();
}

bool ServerProcess::start(QString *error)
{
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // Output goes to a file rather than a pipe, so no one has to drain it while the test runs, and
    // output() can reread all of it at any time.
    m_process->setStandardOutputFile(m_outputDir.filePath(QStringLiteral("server.log")));
    // Port 0 lets the system pick a free port, which the server then reports in its log.
    m_process->start(serverProgram(),
                     QStringList{QStringLiteral("serve"), QStringLiteral("--database"), m_databaseUrl,
                                 QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} +
                         m_extraArgs);
    if (!m_process->waitForStarted(10000)) {
        *error = QStringLiteral("o servidor não iniciou: ") + m_process->errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    QElapsedTimer timer;
    timer.start();
    // Polls about every 50 ms for up to 20 seconds; waitForFinished serves as the pause and also
    // notices an early exit. The whole log is searched each round.
    while (timer.elapsed() < 20000) {
        m_process->waitForFinished(50);
        const QRegularExpressionMatch match = listening.match(output());
        if (match.hasMatch()) {
            m_port = match.captured(1).toInt();
            return true;
        }
        // A server that exited without reporting a port ends the wait at once, with its log in the
        // error.
        if (m_process->state() == QProcess::NotRunning)
            break;
    }
    *error = QStringLiteral("o servidor não informou a porta: ") + output();
    return false;
}

void ServerProcess::kill()
{
    if (running()) {
        ::kill(pid_t(m_process->processId()), SIGKILL);
        m_process->waitForFinished(10000);
    }
}

void ServerProcess::terminate()
{
    if (running()) {
        m_process->terminate();
        // After 10 seconds without exiting the server is killed, and a further 5 seconds are
        // allowed for that.
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
}

bool ServerProcess::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

qint64 ServerProcess::pid() const
{
    return running() ? m_process->processId() : -1;
}

QString ServerProcess::output() const
{
    QFile file(m_outputDir.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

qint64 ServerProcess::residentKb() const
{
    // Reads the resident set size from the Linux /proc file; -1 when the server is not running,
    // the file cannot be opened or it has no VmRSS line.
    QFile status(QStringLiteral("/proc/%1/status").arg(pid()));
    if (!running() || !status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression vmRss(QStringLiteral("VmRSS:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = vmRss.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

struct RpcClient::Impl
{
    httplib::Client client;
    httplib::Headers headers;
    explicit Impl(int port) : client("127.0.0.1", port) {}
};

RpcClient::RpcClient(int port, QByteArray token) : d(std::make_unique<Impl>(port))
{
    d->client.set_read_timeout(60, 0);
    d->client.set_write_timeout(60, 0);
    // Keep-alive lets successive calls of one client reuse a TCP connection; no-delay sends small
    // requests without waiting to batch them.
    d->client.set_keep_alive(true);
    d->client.set_tcp_nodelay(true);
    // An empty token sends no Authorization header at all.
    if (!token.isEmpty())
        d->headers.emplace("Authorization", "Bearer " + token.toStdString());
}

RpcClient::~RpcClient() = default;

RpcReply RpcClient::post(const QByteArray &body, const QString &path)
{
    RpcReply reply;
    const auto answer = d->client.Post(path.toStdString(), d->headers, body.constData(), size_t(body.size()),
                                       "application/json");
    // A transport failure returns the reply as default-constructed, with no status or body filled
    // in.
    if (!answer)
        return reply;
    reply.httpStatus = answer->status;
    // A body that is not a JSON object gives an empty object; httpStatus still shows what the
    // server answered.
    reply.body = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body)).object();
    return reply;
}

RpcReply RpcClient::call(const QString &method, const QJsonArray &params)
{
    // Ids count up per client from m_nextId, so each request of one client carries a distinct id.
    const QJsonObject request{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                              {QStringLiteral("id"), m_nextId++},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    return post(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

QJsonObject configPacket(const QString &kind, const QJsonArray &rows)
{
    // Any kind other than "O" gets the group layout; both layouts hold the same kinds of field in
    // the same order, and only the names and the width of the owner code differ (12 against 2).
    const bool oper = kind == QLatin1String("O");
    auto text = [](const char *name, int size) {
        return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                           {QStringLiteral("type"), QStringLiteral("string")},
                           {QStringLiteral("size"), size}};
    };
    auto field = [](const char *name, const char *type) {
        return QJsonObject{{QStringLiteral("name"), QLatin1String(name)},
                           {QStringLiteral("type"), QLatin1String(type)}};
    };
    const QJsonArray fields = oper ? QJsonArray{text("CDOPERADOR", 12),
                                                text("CDSISTOPER", 10),
                                                text("CDMENUITOPER", 20),
                                                text("DSCAPTIONOPE", 80),
                                                text("DSBPLOPER", 10),
                                                field("NRTPMENUOPER", "integer"),
                                                field("NRATALHOOPER", "integer"),
                                                field("NRNIVELOPER", "integer"),
                                                field("NRPOSBOTOPER", "integer"),
                                                field("NRMENUGROPER", "integer"),
                                                field("FGIMAGEMOPER", "graphic")}
                                   : QJsonArray{text("CDGRUPOPER", 2),
                                                text("CDSISTGRUP", 10),
                                                text("CDMENUITGRUP", 20),
                                                text("DSCAPTIONGRU", 80),
                                                text("DSBPLGRUP", 10),
                                                field("NRTPMENUGRUP", "integer"),
                                                field("NRATALHOGRUP", "integer"),
                                                field("NRNIVELGRUP", "integer"),
                                                field("NRPOSBOTGRUP", "integer"),
                                                field("NRMENUGRGRUP", "integer"),
                                                field("FGIMAGEMGRUP", "graphic")};
    return QJsonObject{{QStringLiteral("fields"), fields}, {QStringLiteral("rows"), rows}};
}

QByteArray RawAnswer::header(const QByteArray &name) const
{
    // Header names are compared ignoring case and the first match wins; trimming drops the CR of
    // each line, and the status line has no colon past its start, so it never matches.
    for (const QByteArray &line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QJsonObject RawAnswer::json() const
{
    return QJsonDocument::fromJson(body).object();
}

RawConnection::RawConnection(int port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On failure the descriptor is closed and m_fd set to -1, which send, shutdownWrite, fill and
    // the destructor check.
    if (m_fd >= 0 && ::connect(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

RawConnection::~RawConnection()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool RawConnection::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE
        // in the test process; the loop covers sends that write only part of the bytes.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return m_fd >= 0;
}

void RawConnection::shutdownWrite()
{
    // A half-close: the server sees the end of input while its answers can still be read.
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_WR);
}

bool RawConnection::fill(int timeoutMs)
{
    pollfd poller{m_fd, POLLIN, 0};
    // Waits at most timeoutMs; a timeout, a poll error, a closed peer or a recv error all give
    // false.
    if (m_fd < 0 || ::poll(&poller, 1, timeoutMs) <= 0)
        return false;
    char chunk[65536];
    const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0)
        return false;
    m_pending.append(chunk, qsizetype(n));
    return true;
}

RawAnswer RawConnection::readAnswer(int timeoutMs)
{
    RawAnswer answer;
    QElapsedTimer timer;
    timer.start();
    // One deadline covers the whole answer: each wait gets only the time that remains, never below
    // zero.
    auto left = [&] { return int(std::max<qint64>(0, timeoutMs - timer.elapsed())); };
    qsizetype end = -1;
    // Bytes beyond one answer stay in m_pending for the next call, so answers to pipelined
    // requests are read one by one in order.
    while ((end = m_pending.indexOf("\r\n\r\n")) < 0) {
        if (!fill(left()))
            return answer;
    }
    answer.headers = m_pending.left(end);
    const QList<QByteArray> statusLine = answer.headers.left(answer.headers.indexOf("\r\n")).split(' ');
    // An answer without Content-Length counts as having an empty body.
    const qsizetype length = answer.header("Content-Length").toLongLong();
    // With headers ending at offset 100, the body starts at 104, and a length of 20 needs 124
    // bytes pending.
    while (m_pending.size() < end + 4 + length) {
        // A timeout here returns with headers filled but status and body still unset.
        if (!fill(left()))
            return answer;
    }
    answer.status = statusLine.value(1).toInt();
    answer.body = m_pending.mid(end + 4, length);
    m_pending.remove(0, end + 4 + length);
    return answer;
}

bool RawConnection::closedWithin(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        pollfd poller{m_fd, POLLIN, 0};
        // A poll timeout or error means the connection is still open as far as this test can tell.
        if (::poll(&poller, 1, int(timeoutMs - timer.elapsed())) <= 0)
            return false;
        char chunk[4096];
        // recv returning 0 (an orderly close) or an error counts as closed; any data that does
        // arrive is discarded and the wait goes on.
        if (::recv(m_fd, chunk, sizeof chunk, 0) <= 0)
            return true;
    }
    return false;
}

QByteArray rawPost(const QByteArray &body, const QByteArray &extraHeaders)
{
    // The request is built by hand, so tests can add any headers (each line of extraHeaders must
    // end with CR LF), while Content-Length always matches the body's real size.
    return "POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
           extraHeaders + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// What the server tests need around a real menucfg-server process: a database of each kind,
// the process itself on an ephemeral loopback port, and a plain JSON-RPC client.

enum class DatabaseKind
{
    Sqlite,
    Postgres
};

std::string databaseKindName(DatabaseKind kind);

// A fresh, empty database for one test: an SQLite file in a temporary folder, or a database
// created in the PostgreSQL cluster named by MENUCFG_TEST_PG_URL (dropped afterwards).
class TestDatabase
{
public:
    explicit TestDatabase(DatabaseKind kind);
    ~TestDatabase();

    // Empty when the database could not be made; skipReason() then says why.
    const QString &url() const { return m_url; }
    const QString &skipReason() const { return m_skipReason; }
    // PostgreSQL: the connections open on this database now (pg_stat_activity); -1 otherwise.
    int openConnections() const;

private:
    DatabaseKind m_kind;
    QTemporaryDir m_dir;
    QString m_url;
    QString m_adminUrl;
    QString m_pgName;
    QString m_skipReason;
};

QString serverProgram();
QString fixtureDataDir();

// Runs "menucfg-server load-demo"; returns its exit code, with its output in *output.
int loadDemo(const QString &databaseUrl, const QString &dataDir, QString *output = nullptr,
             const QStringList &extraArgs = {});

class ServerProcess
{
public:
    enum class Access
    {
        Open,  // calls without credentials are served in full (--open-access), unless the
               // arguments bring a token or a configuration file, which then decide
        SignIn // as in production: a session or the shared token
    };

    ServerProcess(const QString &databaseUrl, const QStringList &extraArgs = {},
                  Access access = Access::Open);
    ~ServerProcess();

    // Starts "serve" on 127.0.0.1:0 and waits for the port it prints; false with a reason.
    bool start(QString *error);
    void kill();      // SIGKILL, as a crash would
    void terminate(); // SIGTERM and wait
    bool running() const;
    int port() const { return m_port; }
    qint64 pid() const;
    // What the server wrote (stdout and stderr); kept in a file, so that a busy server never
    // waits for the test to read a pipe.
    QString output() const;
    // Resident memory of the server process in kB (VmRSS), -1 when unknown.
    qint64 residentKb() const;

private:
    QString m_databaseUrl;
    QStringList m_extraArgs;
    QTemporaryDir m_outputDir;
    std::unique_ptr<QProcess> m_process;
    int m_port = -1;
};

struct RpcReply
{
    int httpStatus = 0; // 0 when no answer came
    QJsonObject body;

    bool isError() const { return body.contains(QStringLiteral("error")); }
    int errorCode() const
    {
        return body.value(QStringLiteral("error")).toObject().value(QStringLiteral("code")).toInt();
    }
    QString errorMessage() const
    {
        return body.value(QStringLiteral("error")).toObject().value(QStringLiteral("message")).toString();
    }
    QJsonValue result() const { return body.value(QStringLiteral("result")); }
    QString text() const { return result().toString(); }
    QJsonArray rows() const { return result().toObject().value(QStringLiteral("rows")).toArray(); }
    QJsonArray fields() const { return result().toObject().value(QStringLiteral("fields")).toArray(); }
};

class RpcClient
{
public:
    explicit RpcClient(int port, QByteArray token = {});
    ~RpcClient();

    RpcReply call(const QString &method, const QJsonArray &params);
    RpcReply post(const QByteArray &body, const QString &path = QStringLiteral("/rpc/Bib.rdmDBGeral"));

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    int m_nextId = 1;
};

// The data packet of a configuration in the operator ("O") or group ("G") layout.
QJsonObject configPacket(const QString &kind, const QJsonArray &rows);

// One HTTP answer as read from a raw socket.
struct RawAnswer
{
    int status = 0; // 0 when none came
    QByteArray headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    QJsonObject json() const;
};

// A plain TCP connection to the server for what no well-behaved client does: trickling bytes,
// half-closing, pipelining, malformed headers. Every wait is bounded.
class RawConnection
{
public:
    explicit RawConnection(int port);
    ~RawConnection();
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_fd >= 0; }
    // False when the server closed or reset the connection.
    bool send(const QByteArray &bytes);
    void shutdownWrite();
    // Reads one whole answer (by Content-Length) within the time given.
    RawAnswer readAnswer(int timeoutMs = 10000);
    // True when the server closed the connection within the time given.
    bool closedWithin(int timeoutMs);

private:
    bool fill(int timeoutMs);

    int m_fd = -1;
    QByteArray m_pending;
};

// A POST of a body to the server object, as raw bytes, with extra header lines ("Name: value\r\n").
QByteArray rawPost(const QByteArray &body, const QByteArray &extraHeaders = {});

// A test on each database with the demo data loaded; the server process starts on demand.
class DemoServerTest : public ::testing::TestWithParam<DatabaseKind>
{
protected:
    void SetUp() override
    {
        m_database = std::make_unique<TestDatabase>(GetParam());
        if (m_database->url().isEmpty())
            GTEST_SKIP() << m_database->skipReason().toStdString();
        QString output;
        ASSERT_EQ(loadDemo(m_database->url(), dataDir(), &output), 0) << output.toStdString();
    }

    // The test's data; the demo's own (with its operators' passwords) for tests that sign in.
    virtual QString dataDir() const { return fixtureDataDir(); }

    void startServer(const QStringList &extraArgs = {},
                     ServerProcess::Access access = ServerProcess::Access::Open)
    {
        m_server = std::make_unique<ServerProcess>(m_database->url(), extraArgs, access);
        QString error;
        ASSERT_TRUE(m_server->start(&error)) << error.toStdString();
    }

    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<ServerProcess> m_server;
};

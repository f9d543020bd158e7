// Signing in and the access rule, against the real server on the demo data (which carries the
// demo passwords): each role against each remote method, expiry, sign-out, slowed failures,
// the passwd command and two servers sharing one database.

#include "DatabaseConfig.h"
#include "QueryCatalog.h"
#include "ServerHarness.h"
#include "storage/SqlConnection.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace menucfg::server;

// The codes below are demo operators; each role in EachRoleAgainstEachMethod is tied to one of
// them, and the trailing notes give the grant that decides whether that role may touch menus other
// than his own.
const QString Admin = QStringLiteral("000000000001");   // own GER configuration grants GER50000
const QString Support = QStringLiteral("000000000999"); // only group 01 grants it
const QString Cashier = QStringLiteral("000000000003"); // group 02: no grant
const QString OtherOperator = QStringLiteral("000000000005");

// Sign-in passwords of the demo data, keyed by operator code. Only these work against
// AuthorizationTest's data. A range-for over this QHash visits the values, which the log checks
// rely on.
const QHash<QString, QString> Passwords{{Admin, QStringLiteral("admin123")},
                                        {Support, QStringLiteral("suporte123")},
                                        {Cashier, QStringLiteral("ana123")},
                                        {QStringLiteral("000000000012"), QStringLiteral("thiago123")}};

// Both a wrong password and an unknown code must produce exactly this text.
const QString InvalidCredentials = QStringLiteral("ERRO: Operador ou senha inválidos.");

QString paramText(const QString &system, const QString &operatorCode)
{
    // Two CRLF-ended NAME=value lines, each value carrying the 0256 prefix. For example,
    // paramText("GER", "000000000003") gives
    // "P_SISTEMA=0256GER\r\nP_CDOPERADOR=0256000000000003\r\n".
    return QStringLiteral("P_SISTEMA=0256%1\r\nP_CDOPERADOR=0256%2\r\n").arg(system, operatorCode);
}

// What a call must come to; expectOutcome turns each value into status, error-code and message
// checks.
enum class Outcome
{
    Allowed,
    NoSession, // 401
    Forbidden  // 403
};

// One remote call of the matrix: a label for failure messages, the method name and how to build
// its arguments.
struct Call
{
    const char *what;
    QString method;
    // The arguments, given the operator who calls (his own code where a call names it).
    std::function<QJsonArray(const QString &self)> args;
    // Picks which of a role's two outcomes applies: Role::own when true, Role::others when false.
    bool ownMenu; // what any signed-in operator may do
};

// Built once, on first use, as a function-local static and returned by reference, so every role
// runs the same calls in the same order. The first four entries are own-menu calls and the other
// eight are not.
const std::vector<Call> &calls()
{
    static const std::vector<Call> table{
        {"list of systems", QStringLiteral("GetSistemasMenu"), [](const QString &) { return QJsonArray{""}; },
         true},
        {"default menu", QStringLiteral("GetMenu"),
         [](const QString &) {
             // The default menu does not depend on the caller, so it ignores self.
             return QJsonArray{"9999", "", "", "ESP_GER", "S"};
         },
         true},
        {"own configuration", QStringLiteral("GetMenu"),
         [](const QString &self) {
             // Names the caller himself with the "O" kind, which makes it his own configuration.
             return QJsonArray{"9999", "O", self, "GER", "S"};
         },
         true},
        {"own group screens", QStringLiteral("GetQueryData"),
         [](const QString &self) {
             // Same query as the foreign case below, but with the caller's code in its parameters.
             return QJsonArray{QueryCatalog::groupGrantsSql(), paramText("GER", self)};
         },
         true},
        {"another operator's configuration", QStringLiteral("GetMenu"),
         [](const QString &) {
             // Names OtherOperator rather than the caller, so only a granted role may read it.
             return QJsonArray{"9999", "O", OtherOperator, "EST", "S"};
         },
         false},
        {"a group's configuration", QStringLiteral("GetMenu"),
         [](const QString &) {
             return QJsonArray{"9999", "G", "02", "FIN", "S"};
         },
         false},
        {"another operator's group screens", QStringLiteral("GetQueryData"),
         [](const QString &) {
             // The same query as "own group screens", pointed at OtherOperator instead of the
             // caller.
             return QJsonArray{QueryCatalog::groupGrantsSql(), paramText("FIN", OtherOperator)};
         },
         false},
        {"operator lookup", QStringLiteral("GetQueryData"),
         [](const QString &) {
             // Lookups need the grant even though they only read.
             return QJsonArray{QueryCatalog::operatorLookupSql(),
                               QStringLiteral("P_CDOPERADOR=0001\r\nP_TCDOPERADOR=0256T\r\n")};
         },
         false},
        {"group lookup", QStringLiteral("GetQueryData"),
         [](const QString &) {
             return QJsonArray{QueryCatalog::groupLookupSql(),
                               QStringLiteral("P_CDGRUPOPER=0001\r\nP_TCDGRUPOPER=0256T\r\n")};
         },
         false},
        {"group screens for the composite product", QStringLiteral("getMenuGrupOper"),
         [](const QString &) { return QJsonArray{"06"}; }, false},
        {"drift of a system's configurations", QStringLiteral("GetDivergenciasMenu"),
         [](const QString &) { return QJsonArray{"FIN"}; }, false},
        {"store a configuration", QStringLiteral("SetMenu"),
         [](const QString &) {
             // Stores an empty operator-layout packet for an operator who is none of the roles, so
             // this always counts as someone else's menu.
             return QJsonArray{"9999", "O", "000000000010", "COM", configPacket("O", {})};
         },
         false},
    };
    return table;
}

// where labels every failed expectation with role and call, so one broken cell of the matrix is
// identifiable.
void expectOutcome(const RpcReply &reply, Outcome expected, const std::string &where)
{
    switch (expected) {
    case Outcome::Allowed:
        EXPECT_EQ(reply.httpStatus, 200) << where << ": " << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.isError()) << where << ": " << reply.errorMessage().toStdString();
        // Some refusals come back as a string result starting with "ERRO" rather than as a
        // JSON-RPC error, so a clean status and a missing error alone do not prove the call was
        // allowed.
        EXPECT_FALSE(reply.result().isString() && reply.text().startsWith(QLatin1String("ERRO")))
            << where << ": " << reply.text().toStdString();
        return;
    case Outcome::NoSession:
        EXPECT_EQ(reply.httpStatus, 401) << where;
        // A missing or expired session pairs HTTP 401 with code -32001.
        EXPECT_EQ(reply.errorCode(), -32001) << where;
        EXPECT_TRUE(reply.errorMessage().startsWith(QLatin1String("Acesso negado"))) << where;
        return;
    case Outcome::Forbidden:
        EXPECT_EQ(reply.httpStatus, 403) << where;
        // Refused for lack of the grant pairs HTTP 403 with code -32003.
        EXPECT_EQ(reply.errorCode(), -32003) << where;
        EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("configuração de menus"))) << where;
        return;
    }
}

// The demo's own data: its operators have passwords.
class AuthorizationTest : public DemoServerTest
{
protected:
    // Makes DemoServerTest::SetUp load MENUCFG_DEMO_DATA instead of the fixture data, since only
    // that data has passwords to sign in with.
    QString dataDir() const override { return QStringLiteral(MENUCFG_DEMO_DATA); }

    // A server of the test's own, where calls need a session.
    std::unique_ptr<ServerProcess> startSignInServer(const QStringList &extraArgs = {})
    {
        // SignIn access keeps the harness from adding --open-access, so every call needs a session
        // or the shared token.
        auto server =
            std::make_unique<ServerProcess>(m_database->url(), extraArgs, ServerProcess::Access::SignIn);
        QString error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros only work in functions returning
        // void. On failure the test goes on with a server that never started.
        EXPECT_TRUE(server->start(&error)) << error.toStdString();
        return server;
    }

    // The session token; empty when the sign-in was refused (its text in *refusal).
    static QByteArray signIn(int port, const QString &code, const QString &password,
                             QString *refusal = nullptr)
    {
        // A client without any bearer: signing in needs no session.
        RpcClient client(port);
        const RpcReply reply = client.call(QStringLiteral("AbreSessao"), {code, password});
        if (refusal)
            *refusal = reply.text();
        // A refused sign-in answers text and no rows. A granted one answers one row whose first
        // cell is the token.
        if (reply.rows().isEmpty())
            return {};
        return reply.rows().at(0).toArray().at(0).toString().toLatin1();
    }

    // Runs a statement on the server's database, as an administrator would.
    void execute(const char *sql)
    {
        QString error;
        // Opens a connection of its own to the same database, beside the server's, so the test can
        // change data behind the server and check that the server's next answer follows.
        const std::optional<DatabaseConfig> config = parseDatabaseUrl(m_database->url(), &error);
        ASSERT_TRUE(config) << error.toStdString();
        openConnection(*config)->execute(sql);
    }
};

TEST_P(AuthorizationTest, EachRoleAgainstEachMethod)
{
    // The shared token given here is what the "shared token" role carries.
    const std::unique_ptr<ServerProcess> server = startSignInServer({"--token", "segredo-do-servidor"});
    const int port = server->port();

    struct Role
    {
        const char *what;
        QString self;      // the operator the calls name as their own
        QByteArray bearer; // what the calls carry
        Outcome own;       // for the operator's own menus
        Outcome others;    // for everything else
    };
    QString refusal;
    // Stays empty, so the "wrong password" role below actually sends no bearer at all.
    const QByteArray wrongPassword = signIn(port, Admin, QStringLiteral("admin1234"), &refusal);
    EXPECT_TRUE(wrongPassword.isEmpty());
    EXPECT_EQ(refusal, InvalidCredentials);
    const QByteArray unknown =
        signIn(port, QStringLiteral("000000000404"), QStringLiteral("admin123"), &refusal);
    EXPECT_TRUE(unknown.isEmpty());
    EXPECT_EQ(refusal, InvalidCredentials); // the same text: which of the two was wrong is not told
    // The only session in existence at this point; the next statement moves every session's two
    // time columns back by 90000 and makes it the expired one.
    const QByteArray expired = signIn(port, Cashier, Passwords[Cashier]);
    // Must run before the roles are built, because their sign-ins would otherwise be aged by the
    // same UPDATE.
    execute("UPDATE SESSAOOPER SET NRINICIO = NRINICIO - 90000, NRULTIMOUSO = NRULTIMOUSO - 90000");

    const std::vector<Role> roles{
        {"administrator", Admin, signIn(port, Admin, Passwords[Admin]), Outcome::Allowed, Outcome::Allowed},
        {"operator of a granting group", Support, signIn(port, Support, Passwords[Support]), Outcome::Allowed,
         Outcome::Allowed},
        {"operator without the grant", Cashier, signIn(port, Cashier, Passwords[Cashier]), Outcome::Allowed,
         Outcome::Forbidden},
        {"shared token", Admin, "segredo-do-servidor", Outcome::Allowed, Outcome::Allowed},
        {"no session", Cashier, {}, Outcome::NoSession, Outcome::NoSession},
        {"expired session", Cashier, expired, Outcome::NoSession, Outcome::NoSession},
        {"wrong password", Admin, wrongPassword, Outcome::NoSession, Outcome::NoSession},
    };
    for (const Role &role : roles) {
        if (role.own == Outcome::Allowed) {
            // A role meant to be allowed with no token would fail every call as a 401 mismatch;
            // this stops the role early with a clear reason instead.
            ASSERT_FALSE(role.bearer.isEmpty()) << role.what;
        }
        RpcClient client(port, role.bearer);
        for (const Call &call : calls()) {
            const std::string where = std::string(role.what) + ", " + call.what;
            // Each call's arguments are built for the role's own operator, so own-menu calls
            // really name the caller.
            expectOutcome(client.call(call.method, call.args(role.self)),
                          call.ownMenu ? role.own : role.others, where);
        }
    }

    // Neither passwords, nor the wrong guess, nor any token may reach the server's output.
    const QString log = server->output();
    for (const QString &password : Passwords)
        EXPECT_FALSE(log.contains(password)) << password.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("admin1234")));
    for (const Role &role : roles) {
        if (!role.bearer.isEmpty()) {
            EXPECT_FALSE(log.contains(QString::fromLatin1(role.bearer))) << role.what;
        }
    }
    // Refusals are logged with who and what.
    EXPECT_TRUE(
        log.contains(QStringLiteral("acesso recusado 127.0.0.1 operador \"%1\": SetMenu").arg(Cashier)))
        << log.toStdString();
}

TEST_P(AuthorizationTest, SignInAnswersTheOperatorAndWhetherHeConfigures)
{
    const std::unique_ptr<ServerProcess> server = startSignInServer();
    struct Case
    {
        QString code;
        int configures;
    };
    // The fourth column is 1 only for operators whose effective menu grants configuring: the same
    // split as Outcome::Allowed against Outcome::Forbidden for others in the matrix.
    for (const Case &c : {Case{Admin, 1}, Case{Support, 1}, Case{Cashier, 0}, Case{"000000000012", 0}}) {
        RpcClient client(server->port());
        const RpcReply reply = client.call(QStringLiteral("AbreSessao"), {c.code, Passwords[c.code]});
        ASSERT_EQ(reply.rows().size(), 1) << reply.text().toStdString();
        const QJsonArray row = reply.rows().at(0).toArray();
        // The token is 64 characters long.
        EXPECT_EQ(row.at(0).toString().size(), 64); // 256 bits in hexadecimal
        EXPECT_EQ(row.at(1).toString(), c.code);
        EXPECT_FALSE(row.at(2).toString().isEmpty());
        EXPECT_EQ(row.at(3).toInt(), c.configures) << c.code.toStdString();
    }
    // Two sign-ins give two different sessions.
    EXPECT_NE(signIn(server->port(), Admin, Passwords[Admin]),
              signIn(server->port(), Admin, Passwords[Admin]));
}

TEST_P(AuthorizationTest, GrantFollowsTheEffectiveMenu)
{
    const std::unique_ptr<ServerProcess> server = startSignInServer();
    // A group's configuration, so every answer depends on the admin's grant and not on ownership.
    const QJsonArray groupMenu{"9999", "G", "02", "FIN", "S"};
    const QByteArray admin = signIn(server->port(), Admin, Passwords[Admin]);
    RpcClient client(server->port(), admin);
    ASSERT_FALSE(client.call(QStringLiteral("GetMenu"), groupMenu).isError());

    // The administrator's own item disabled: his group 01 still grants the screen.
    execute("UPDATE MENUOPER SET NRTPMENUOPER = -1 WHERE DSBPLOPER = 'GER50000'");
    // Still allowed: membership in group 01 grants the screen without the admin's own item.
    EXPECT_FALSE(client.call(QStringLiteral("GetMenu"), groupMenu).isError());
    // Out of the group as well: refused from the next call on, in the same session.
    execute("DELETE FROM OPERGRUPOP WHERE CDOPERADOR = '000000000001'");
    // The grant is checked again on each call, so the same session is refused as soon as both
    // sources are gone.
    EXPECT_EQ(client.call(QStringLiteral("GetMenu"), groupMenu).httpStatus, 403);
    // The item enabled again, but under a disabled menu: the menu does not show it, so no grant.
    execute("UPDATE MENUOPER SET NRTPMENUOPER = 0 WHERE DSBPLOPER = 'GER50000'");
    // Re-enabling the admin's own item alone restores the grant.
    EXPECT_FALSE(client.call(QStringLiteral("GetMenu"), groupMenu).isError());
    // Disables the admin's GER items at level 0, which is the menu the item sits under; the item
    // stays enabled but no longer grants anything.
    execute("UPDATE MENUOPER SET NRTPMENUOPER = -1 WHERE CDOPERADOR = '000000000001' AND CDSISTOPER = 'GER' "
            "AND NRNIVELOPER = 0");
    EXPECT_EQ(client.call(QStringLiteral("GetMenu"), groupMenu).httpStatus, 403);
}

TEST_P(AuthorizationTest, SessionsExpireAndEndOnSignOut)
{
    // The session idle limit is set to 1 so that the pause below can outlast it.
    const std::unique_ptr<ServerProcess> server = startSignInServer({"--session-idle", "1"});
    const QJsonArray ownMenu{"9999", "O", Cashier, "GER", "S"};
    {
        RpcClient client(server->port(), signIn(server->port(), Cashier, Passwords[Cashier]));
        EXPECT_FALSE(client.call(QStringLiteral("GetMenu"), ownMenu).isError());
        // 2.2 s, longer than the idle limit, so the same token must then be refused.
        QThread::msleep(2200);
        EXPECT_EQ(client.call(QStringLiteral("GetMenu"), ownMenu).httpStatus, 401);
    }
    RpcClient client(server->port(), signIn(server->port(), Cashier, Passwords[Cashier]));
    // Signing out answers true. After it the token serves nothing, not even a second sign-out.
    EXPECT_EQ(client.call(QStringLiteral("FechaSessao"), {}).result(), QJsonValue(true));
    EXPECT_EQ(client.call(QStringLiteral("GetMenu"), ownMenu).httpStatus, 401);
    EXPECT_EQ(client.call(QStringLiteral("FechaSessao"), {}).httpStatus, 401);
}

TEST_P(AuthorizationTest, AnOperatorChangesHisOwnPassword)
{
    const std::unique_ptr<ServerProcess> server = startSignInServer();
    const int port = server->port();
    const QString novaSenha = QStringLiteral("nova-senha-da-ana");
    RpcClient semSessao(port);
    // Changing a password needs a session.
    EXPECT_EQ(semSessao.call(QStringLiteral("AlteraSenha"), {Passwords[Cashier], novaSenha}).httpStatus, 401);

    RpcClient quemTroca(port, signIn(port, Cashier, Passwords[Cashier]));
    // A second session of the same operator, used to show that a password change ends it.
    RpcClient outraSessao(port, signIn(port, Cashier, Passwords[Cashier]));
    struct Recusa
    {
        QString atual;
        QString nova;
        const char *texto;
    };
    for (const Recusa &recusa :
         {Recusa{QStringLiteral("chute-1234"), novaSenha, "ERRO: A senha atual não confere."},
          Recusa{Passwords[Cashier], QString(), "ERRO: A nova senha não pode ser vazia."}}) {
        EXPECT_EQ(quemTroca.call(QStringLiteral("AlteraSenha"), {recusa.atual, recusa.nova}).text(),
                  QString::fromUtf8(recusa.texto));
    }
    // Wrong current passwords are slowed as failed sign-ins are: after five, even the right one waits.
    for (int i = 0; i < 4; ++i)
        quemTroca.call(QStringLiteral("AlteraSenha"), {QStringLiteral("chute-1234"), novaSenha});
    // The wrong guesses now total five (one from the table plus four); the sixth attempt is slowed
    // even with the right current password.
    EXPECT_TRUE(quemTroca.call(QStringLiteral("AlteraSenha"), {Passwords[Cashier], novaSenha})
                    .text()
                    .startsWith(QLatin1String("ERRO: Muitas tentativas")));
    // Outlasts the wait, which is at most 2 s according to the check in the next test.
    QThread::msleep(2100);

    EXPECT_EQ(quemTroca.call(QStringLiteral("AlteraSenha"), {Passwords[Cashier], novaSenha}).result(),
              QJsonValue(true));
    // The session that changed it goes on, any other one is over; only the new password signs in.
    EXPECT_FALSE(quemTroca.call(QStringLiteral("GetSistemasMenu"), {""}).isError());
    // Every session except the one that made the change is ended.
    EXPECT_EQ(outraSessao.call(QStringLiteral("GetSistemasMenu"), {""}).httpStatus, 401);
    EXPECT_TRUE(signIn(port, Cashier, Passwords[Cashier]).isEmpty());
    EXPECT_FALSE(signIn(port, Cashier, novaSenha).isEmpty());

    // Neither the old password, the new one, nor the guess may appear in the server's output.
    const QString log = server->output();
    EXPECT_FALSE(log.contains(novaSenha));
    EXPECT_FALSE(log.contains(Passwords[Cashier])) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("chute-1234")));
}

TEST_P(AuthorizationTest, FailuresForOneOperatorFromAnyAddressSlowHimForAtMostHalfAMinute)
{
    const std::unique_ptr<ServerProcess> server = startSignInServer();
    // Forty failures for the administrator's code from elsewhere, the last one 29 s ago.
    const qint64 agora = QDateTime::currentSecsSinceEpoch();
    // Seeds a failure row keyed by "operador <code>" instead of an address, so the count belongs
    // to the operator wherever the attempts came from.
    execute(QStringLiteral("INSERT INTO FALHAENTRADA (DSENDERECO, NRFALHAS, NRULTIMAFALHA) VALUES "
                           "('operador %1', 40, %2)")
                .arg(Admin)
                .arg(agora - 29)
                .toUtf8()
                .constData());
    QString refusal;
    // The right password is refused while the delay lasts.
    EXPECT_TRUE(signIn(server->port(), Admin, Passwords[Admin], &refusal).isEmpty());
    const QRegularExpressionMatch espera =
        QRegularExpression(QStringLiteral("Tente de novo em (\\d+) segundos")).match(refusal);
    ASSERT_TRUE(espera.hasMatch()) << refusal.toStdString();
    // Reads the number of seconds the refusal asks the client to wait.
    EXPECT_LE(espera.captured(1).toInt(), 2); // the delay is bounded, never a lock
    // Another operator from the same address is not held up.
    EXPECT_FALSE(signIn(server->port(), Cashier, Passwords[Cashier]).isEmpty());
    // Waits past that delay, after which the right password signs in.
    QThread::msleep(2100);
    EXPECT_FALSE(signIn(server->port(), Admin, Passwords[Admin], &refusal).isEmpty())
        << refusal.toStdString();
}

TEST_P(AuthorizationTest, TwoServersShareSessionsAndFailures)
{
    const std::unique_ptr<ServerProcess> first = startSignInServer();
    const std::unique_ptr<ServerProcess> second = startSignInServer();
    // A session opened on the first server, then used on the second: sessions live in the shared
    // database.
    const QByteArray token = signIn(first->port(), Support, Passwords[Support]);
    RpcClient onSecond(second->port(), token);
    EXPECT_FALSE(onSecond.call(QStringLiteral("getMenuGrupOper"), {"06"}).isError());
    // Signed out on the second, the session is gone on the first too.
    EXPECT_EQ(onSecond.call(QStringLiteral("FechaSessao"), {}).result(), QJsonValue(true));
    // A fresh client on the first server holding the token that was signed out on the second.
    EXPECT_EQ(RpcClient(first->port(), token).call(QStringLiteral("GetSistemasMenu"), {""}).httpStatus, 401);

    // Failures from one address count on both servers: after five, the next attempt waits, even
    // with the right password; after the wait it goes through.
    QString refusal;
    // Alternates servers: attempts 0, 2 and 4 go to the second, 1 and 3 to the first. Neither
    // server sees five failures alone, so the throttling below proves the count is shared.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(
            signIn(i % 2 ? first->port() : second->port(), Admin, QStringLiteral("x"), &refusal).isEmpty());
        EXPECT_EQ(refusal, InvalidCredentials);
    }
    // The sixth attempt, with the right password, is slowed.
    EXPECT_TRUE(signIn(first->port(), Admin, Passwords[Admin], &refusal).isEmpty());
    EXPECT_TRUE(refusal.startsWith(QLatin1String("ERRO: Muitas tentativas"))) << refusal.toStdString();
    QThread::msleep(2100);
    EXPECT_FALSE(signIn(second->port(), Admin, Passwords[Admin], &refusal).isEmpty())
        << refusal.toStdString();
}

TEST_P(AuthorizationTest, PasswdReadsStandardInput)
{
    struct Case
    {
        const char *what;
        QString code;
        QByteArray input;
        int exitCode;
    };
    const std::vector<Case> cases{
        {"new password", Cashier, "nova senha ç\n", 0},
        {"unknown operator", QStringLiteral("000000000404"), "qualquer\n", 1},
        {"empty password", Cashier, "\n", 1},
        {"too long", Cashier, QByteArray(300, 'x') + '\n', 1},
    };
    for (const Case &c : cases) {
        QProcess passwd;
        // Reads the new password from standard input.
        passwd.start(serverProgram(), {"passwd", "--database", m_database->url(), c.code});
        passwd.write(c.input);
        // Closing stdin gives the command its end of input; without it, a command waiting for more
        // input would run into the 30 s limit.
        passwd.closeWriteChannel();
        ASSERT_TRUE(passwd.waitForFinished(30000)) << c.what;
        EXPECT_EQ(passwd.exitCode(), c.exitCode)
            << c.what << ": " << passwd.readAllStandardError().constData();
    }
    // Only the first case exits 0, so only that one changed the cashier's password.
    const std::unique_ptr<ServerProcess> server = startSignInServer();
    EXPECT_TRUE(signIn(server->port(), Cashier, Passwords[Cashier]).isEmpty());
    EXPECT_FALSE(signIn(server->port(), Cashier, QStringLiteral("nova senha ç")).isEmpty());
}

TEST_P(AuthorizationTest, OpenAccessOnlyOnLoopback)
{
    // SignIn access keeps the harness from adding --open-access itself, so the two flags here
    // alone decide whether the server starts.
    ServerProcess server(m_database->url(), {"--open-access", "--listen", "0.0.0.0:0"},
                         ServerProcess::Access::SignIn);
    QString error;
    // Open access together with a non-loopback listen address must make the server refuse to
    // start.
    EXPECT_FALSE(server.start(&error));
}

// Runs every test on SQLite and PostgreSQL, naming each instance by databaseKindName; SetUp skips
// an instance whose database cannot be made.
INSTANTIATE_TEST_SUITE_P(Databases, AuthorizationTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres),
                         [](const auto &info) { return databaseKindName(info.param); });

} // namespace

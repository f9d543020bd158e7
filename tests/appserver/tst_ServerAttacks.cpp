// What clients no one here wrote do to the server: slow and idle sockets, oversized and chunked
// bodies, half-closed and pipelined connections, malformed protocol and text, a stop while clients
// trickle. Against the real server process through raw sockets.

#include "ServerHarness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Rows of operator 1's stored FIN menu: five items, a toolbar separator, the version row and two
// marks.
constexpr int StoredMenuRows = 9;

// The same token is given to the server with --token and sent by clients in the Authorization
// header.
const QByteArray Token = "segredo";

// An undefined id leaves the id member out, which makes the call a notification; a null id is sent
// as null.
QByteArray callBody(const QString &method, const QJsonArray &params, const QJsonValue &id = 1)
{
    QJsonObject call{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
    if (!id.isUndefined())
        call.insert("id", id);
    return QJsonDocument(call).toJson(QJsonDocument::Compact);
}

QByteArray getMenuBody(const QString &code, const QString &system = QStringLiteral("FIN"), int id = 1)
{
    return callBody(QStringLiteral("GetMenu"), {"9999", "O", code, system, "S"}, id);
}

// A row of eleven cells for operator 000000000001's FIN menu with the given item code and caption.
QJsonArray operatorRow(const QString &code, const QJsonValue &caption)
{
    return QJsonArray{"000000000001",  "FIN", code, caption, QJsonValue::Null, 0, 0, 0, QJsonValue::Null, 0,
                      QJsonValue::Null};
}

QByteArray setMenuBody(std::initializer_list<QJsonArray> list, const QString &system = QStringLiteral("FIN"))
{
    QJsonArray rows; // appended one by one: a list of one list would otherwise be that list
    for (const QJsonArray &row : list)
        rows.append(row);
    return callBody(QStringLiteral("SetMenu"),
                    {"9999", "O", "000000000001", system, configPacket("O", rows)});
}

// Sends a chunked body in pieces until the server stops taking it or the total is sent; the
// number of bytes it took.
qsizetype sendChunked(RawConnection &connection, qsizetype total)
{
    // Each chunk is a 16 KiB piece headed by its size in hex, and sent counts whole pieces, so 64
    // KiB goes out as four chunks; on the first failed send the count so far is returned and no
    // closing chunk follows.
    const QByteArray piece(16 * 1024, 'a');
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    qsizetype sent = 0;
    for (; sent < total; sent += piece.size()) {
        if (!connection.send(chunk))
            return sent;
    }
    // The zero-length chunk ends the body only after every piece went through.
    connection.send("0\r\n\r\n");
    return sent;
}

class ServerAttackTest : public DemoServerTest
{
protected:
    // Every request gets a fresh connection, so nothing carries over between calls.
    RawAnswer roundTrip(const QByteArray &request)
    {
        RawConnection connection(m_server->port());
        connection.send(request);
        return connection.readAnswer();
    }

    QJsonArray storedMenu()
    {
        // Uses m_token, which stays empty unless a test that starts the server with a token sets
        // it first.
        RpcClient client(m_server->port(), m_token);
        return client.call(QStringLiteral("GetMenu"), {"9999", "O", "000000000001", "FIN", "S"}).rows();
    }

    QByteArray m_token;
};

TEST_P(ServerAttackTest, SlowAndIdleConnectionsDoNotStallALiveClient)
{
    startServer({"--request-timeout", "3", "--idle-timeout", "3"});
    std::vector<std::unique_ptr<RawConnection>> slow;
    std::vector<std::unique_ptr<RawConnection>> idle;
    // Sixty-four connections that send one byte and sixty-four that send nothing are held open
    // against three-second request and idle deadlines.
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_server->port()));
        slow.back()->send("P"); // the first byte of a request whose rest never comes
        idle.push_back(std::make_unique<RawConnection>(m_server->port()));
    }
    RpcClient live(m_server->port());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(live.call(QStringLiteral("GetSistemasMenu"), {""}).text().count('='), 3) << i;
    EXPECT_LT(timer.elapsed(), 2500); // well inside the slow clients' deadline: nobody waited for them

    // Their deadlines end them: the whole request's for the slow ones, the idle one for the rest.
    EXPECT_TRUE(slow.front()->closedWithin(8000));
    EXPECT_TRUE(idle.back()->closedWithin(8000));
    EXPECT_EQ(live.call(QStringLiteral("GetSistemasMenu"), {""}).text().count('='), 3);
}

TEST_P(ServerAttackTest, ConnectionsBeyondAClientsShareAreRefusedCleanly)
{
    // With three connections allowed per client, a fourth is answered 503 with a JSON error and
    // then closed.
    startServer({"--max-client-connections", "3"});
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(std::make_unique<RawConnection>(m_server->port()));
    RawConnection extra(m_server->port());
    const RawAnswer refused = extra.readAnswer();
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.json().contains("error"));
    EXPECT_TRUE(extra.closedWithin(5000));

    // Dropping one held connection frees a place; requests are retried for up to five seconds
    // until one is answered 200.
    held.pop_back();
    QElapsedTimer timer;
    timer.start();
    RawAnswer answer;
    while (answer.status != 200 && timer.elapsed() < 5000) // the freed place is counted back shortly
        answer = roundTrip(rawPost(callBody("GetSistemasMenu", {""})));
    EXPECT_EQ(answer.status, 200);
}

TEST_P(ServerAttackTest, ChunkedBodyOverTheLimitIsRefusedWithOrWithoutToken)
{
    startServer({"--max-body", "65536", "--token", QString::fromLatin1(Token)});
    m_token = Token;
    // Resident memory is sampled first so that the growth after the large bodies below can be held
    // under 32 MiB.
    const qint64 before = m_server->residentKb();
    const QByteArray head = "POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n";
    const QByteArray authorization = "Authorization: Bearer " + Token + "\r\n";
    const qsizetype huge = qsizetype(256) * 1024 * 1024;
    {
        RawConnection authorised(m_server->port());
        authorised.send(head + authorization + "\r\n");
        // An authorised body of 512 KiB is over the 65536-byte limit, and the refusal names that
        // limit.
        sendChunked(authorised, 512 * 1024);
        const RawAnswer answer = authorised.readAnswer();
        EXPECT_EQ(answer.status, 413);
        EXPECT_TRUE(answer.json().value("error").toObject().value("message").toString().contains("65536"))
            << answer.body.constData();
    }
    for (const QByteArray &headers : QList<QByteArray>{head + authorization + "\r\n", head + "\r\n"}) {
        // The server stops reading soon after the limit (or after the headers without token).
        RawConnection flood(m_server->port());
        flood.send(headers);
        // The server must stop taking bytes before 32 MiB of the 256 MiB have been sent, with the
        // token or without it.
        EXPECT_LT(sendChunked(flood, huge), huge / 8);
    }
    {
        RawConnection anonymous(m_server->port());
        anonymous.send(head + "\r\n");
        // Without credentials only signing in is possible: the body may not pass a few kB.
        sendChunked(anonymous, 64 * 1024);
        const RawAnswer answer = anonymous.readAnswer();
        EXPECT_EQ(answer.status, 413);
        // The anonymous limit is 16384 bytes, below --max-body, and the refusal names it.
        EXPECT_TRUE(answer.json().value("error").toObject().value("message").toString().contains("16384"))
            << answer.body.constData();
    }
    {
        // A declared length over that limit is refused on the headers alone.
        RawConnection anonymous(m_server->port());
        anonymous.send("POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n");
        EXPECT_EQ(anonymous.readAnswer().status, 413);
    }
    EXPECT_LT(m_server->residentKb() - before, 32 * 1024);
    // None of the refused bodies changed the stored menu.
    EXPECT_EQ(storedMenu().size(), StoredMenuRows);
}

TEST_P(ServerAttackTest, CredentialsThatCannotBeValidAreRefusedBeforeTheBody)
{
    // A case marked readsBody sends its body after the headers; the others send none, so their
    // answer must come from the headers alone within the five-second read.
    startServer({"--token", QString::fromLatin1(Token)});
    struct Case
    {
        const char *what;
        QByteArray authorization;
        int status;
        bool readsBody; // the call may be a sign-in, or the token a session: the body decides
    };
    const QByteArray sessionLike(64, 'a');
    // The scheme name is accepted in any case; only the token itself must match.
    const std::vector<Case> cases{
        {"no token", "", 401, true},
        {"wrong token", "Authorization: Bearer errado\r\n", 401, false},
        {"other scheme", "Authorization: Basic c2VncmVkbw==\r\n", 401, false},
        {"unknown session", "Authorization: Bearer " + sessionLike + "\r\n", 401, true},
        {"scheme in lower case", "Authorization: bearer segredo\r\n", 200, true},
        {"scheme in upper case", "Authorization: BEARER segredo\r\n", 200, true},
    };
    const QByteArray body = callBody("GetSistemasMenu", {""});
    for (const Case &c : cases) {
        RawConnection connection(m_server->port());
        // The headers promise a body that is sent only after the answer to them.
        connection.send("POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\n" + c.authorization +
                        "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        if (c.readsBody)
            connection.send(body);
        const RawAnswer answer = connection.readAnswer(5000);
        if (c.status == 200) {
            EXPECT_EQ(answer.status, 200) << c.what;
            continue;
        }
        // Every refusal carries code -32001 and a WWW-Authenticate challenge of Bearer.
        EXPECT_EQ(answer.status, 401) << c.what;
        EXPECT_EQ(answer.json().value("error").toObject().value("code").toInt(), -32001) << c.what;
        EXPECT_EQ(answer.header("WWW-Authenticate"), "Bearer") << c.what;
    }
}

TEST_P(ServerAttackTest, HalfClosedClientIsStillAnswered)
{
    startServer();
    RawConnection reader(m_server->port());
    reader.send(rawPost(getMenuBody("000000000001")));
    // Closing the write side after the request must not stop the answer, and the server then
    // closes its own side.
    reader.shutdownWrite();
    const RawAnswer read = reader.readAnswer();
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.json().value("result").toObject().value("rows").toArray().size(), StoredMenuRows);
    EXPECT_TRUE(reader.closedWithin(5000));

    RawConnection writer(m_server->port());
    writer.send(rawPost(setMenuBody({operatorRow("01", "Meio fechado")})));
    writer.shutdownWrite();
    const RawAnswer stored = writer.readAnswer();
    ASSERT_EQ(stored.status, 200);
    ASSERT_EQ(stored.json().value("result"), QJsonValue(true)) << stored.body.constData();
    // The stored caption is read back behind a leading U+00A4.
    EXPECT_EQ(storedMenu().at(0).toArray().at(1).toString(), QStringLiteral("\u00A4Meio fechado"));
}

TEST_P(ServerAttackTest, PipelinedRequestsAreAnsweredInOrder)
{
    startServer();
    RawConnection connection(m_server->port());
    // Four requests go out in one send; the last body is only an opening brace.
    connection.send(rawPost(getMenuBody("000000000001", "FIN", 1)) +
                    rawPost(callBody("GetSistemasMenu", {""}, 2)) +
                    rawPost(getMenuBody("000000000003", "FIN", 3)) + rawPost("{", {}));
    for (int id = 1; id <= 3; ++id) {
        const RawAnswer answer = connection.readAnswer();
        ASSERT_EQ(answer.status, 200) << id;
        EXPECT_EQ(answer.json().value("id").toInt(), id);
    }
    // After the three answers in id order, the fourth answer is a parse error, -32700.
    EXPECT_EQ(connection.readAnswer().json().value("error").toObject().value("code").toInt(), -32700);
}

TEST_P(ServerAttackTest, HttpAndJsonRpcConformance)
{
    startServer({"--max-body", "4096"});
    struct Case
    {
        const char *what;
        QByteArray request;
        int status;
        int code; // 0: no JSON-RPC error expected
    };
    const QByteArray sistemas = callBody("GetSistemasMenu", {""});
    // Notifications get 204 with no body even when the method fails, and a null id is an invalid
    // request. Doubled or conflicting lengths, a wrong verb, an unknown path and non-HTTP text are
    // refused at the HTTP level and also carry a JSON-RPC code.
    const std::vector<Case> cases{
        {"notification", rawPost(callBody("GetSistemasMenu", {""}, QJsonValue::Undefined)), 204, 0},
        {"failing notification", rawPost(callBody("Nada", {}, QJsonValue::Undefined)), 204, 0},
        {"null id", rawPost(callBody("GetSistemasMenu", {""}, QJsonValue::Null)), 200, -32600},
        {"two different lengths",
         "POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nContent-Length: " +
             QByteArray::number(sistemas.size()) + "\r\nContent-Length: 3\r\n\r\n" + sistemas,
         400, -32600},
        {"length and chunked",
         "POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nContent-Length: 3\r\nTransfer-Encoding: "
         "chunked\r\n\r\n0\r\n\r\n",
         400, -32600},
        {"GET on the method path", "GET /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\n\r\n", 405, -32601},
        {"unknown path", "POST /rpc/Outro HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}", 404, -32601},
        {"declared length over the limit",
         "POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n", 413, -32002},
        {"garbage", "NOT HTTP AT ALL\r\n\r\n", 400, -32600},
    };
    for (const Case &c : cases) {
        const RawAnswer answer = roundTrip(c.request);
        EXPECT_EQ(answer.status, c.status) << c.what << ": " << answer.body.constData();
        if (c.code == 0) {
            EXPECT_TRUE(answer.body.isEmpty()) << c.what;
            continue;
        }
        EXPECT_EQ(answer.json().value("error").toObject().value("code").toInt(), c.code) << c.what;
    }
    // The 405 answer must name POST as the allowed method, and the 413 answer must name the
    // 4096-byte limit.
    const RawAnswer get = roundTrip("GET /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(get.header("Allow"), "POST");
    const RawAnswer tooLarge =
        roundTrip("POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n");
    EXPECT_TRUE(tooLarge.json().value("error").toObject().value("message").toString().contains("4096"));
}

TEST_P(ServerAttackTest, UnsoundArgumentsAreRefusedBeforeAnyWork)
{
    startServer();
    struct Case
    {
        const char *what;
        QByteArray body;
        int code;
        const char *messagePart;
    };
    // An eight-million-character code must get the same -32602 refusal from the argument check as
    // a 13-character one.
    const QString longCode(8'000'000, u'9');
    // Codes may have at most twelve characters, and U+0000 or a lone surrogate in any text is an
    // invalid argument. Bytes that are not UTF-8 already fail the JSON parse with -32700.
    const std::vector<Case> cases{
        {"operator code of 8,000,000 characters", getMenuBody(longCode), -32602, "código"},
        {"operator code of 13 characters", getMenuBody(QStringLiteral("0000000000011")), -32602,
         "máximo é 12"},
        {"system code too long", getMenuBody("000000000001", QString(15, u'F')), -32602, "sistema"},
        {"U+0000 in a code",
         R"({"jsonrpc":"2.0","id":1,"method":"GetMenu","params":["9999","O","0000\u00001","FIN","S"]})",
         -32602, "U+0000"},
        {"lone high surrogate in a code",
         R"({"jsonrpc":"2.0","id":1,"method":"GetMenu","params":["9999","O","x\ud800y","FIN","S"]})", -32602,
         "código"},
        {"lone low surrogate in a group",
         R"({"jsonrpc":"2.0","id":1,"method":"getMenuGrupOper","params":["\udc00"]})", -32602, "grupo"},
        {"lone surrogate in a caption",
         R"({"jsonrpc":"2.0","id":1,"method":"SetMenu","params":["9999","O","000000000001","FIN",{"fields":[],"rows":[["x\ud800y"]]}]})",
         -32602, "configuração"},
        {"invalid UTF-8 in a text",
         "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"GetMenu\",\"params\":[\"9999\",\"O\",\"\xff\xfe\","
         "\"FIN\",\"S\"]}",
         -32700, "UTF"},
    };
    for (const Case &c : cases) {
        const RawAnswer answer = roundTrip(rawPost(c.body));
        // Argument errors still travel in an HTTP 200 answer.
        ASSERT_EQ(answer.status, 200) << c.what;
        const QJsonObject error = answer.json().value("error").toObject();
        EXPECT_EQ(error.value("code").toInt(), c.code) << c.what;
        EXPECT_TRUE(error.value("message").toString().contains(QString::fromUtf8(c.messagePart)))
            << c.what << ": " << error.value("message").toString().toStdString();
    }
    // A caption that is sound beside one that is not: nothing of the packet is stored.
    QByteArray mixed = setMenuBody({operatorRow("01", "Bom"), operatorRow("02", "x@y")});
    mixed.replace("x@y", "x\\ud800y");
    EXPECT_EQ(roundTrip(rawPost(mixed)).json().value("error").toObject().value("code").toInt(), -32602);
    // The sound first row was not stored either: the menu keeps its nine rows and its first
    // caption.
    EXPECT_EQ(storedMenu().size(), StoredMenuRows);
    EXPECT_EQ(storedMenu().at(0).toArray().at(1).toString(), QStringLiteral("\u00A4&Cadastros"));
}

TEST_P(ServerAttackTest, HealthAndMetrics)
{
    startServer({"--db-connections", "3"});
    const RawAnswer health = roundTrip("GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.json().value("status").toString(), "ok");

    RpcClient client(m_server->port());
    ASSERT_EQ(client.call(QStringLiteral("GetMenu"), {"9999", "O", "000000000001", "FIN", "S"}).rows().size(),
              StoredMenuRows);
    // The 20-character operator code makes the one failing GetMenu, and the GET on the method path
    // makes the one method_not_allowed refusal counted below.
    client.call(QStringLiteral("GetMenu"), {"9999", "O", QString(20, u'1'), "FIN", "S"});
    roundTrip("GET /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\n\r\n");

    const RawAnswer metrics = roundTrip("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
    ASSERT_EQ(metrics.status, 200);
    EXPECT_TRUE(metrics.header("Content-Type").startsWith("text/plain"));
    const QByteArray text = metrics.body;
    // The expected counts follow from the calls above: one successful and one failed GetMenu, both
    // timed, workers and the connection cap at the configured 3, and one answer built and saved.
    for (const char *line :
         {"menucfg_rpc_calls_total{method=\"GetMenu\",outcome=\"ok\"} 1\n",
          "menucfg_rpc_calls_total{method=\"GetMenu\",outcome=\"error\"} 1\n",
          "menucfg_rpc_duration_seconds_count{method=\"GetMenu\"} 2\n",
          "menucfg_refusals_total{reason=\"method_not_allowed\"} 1\n", "menucfg_workers 3\n",
          "menucfg_database_connections_max 3\n", "menucfg_stored_answers_total{outcome=\"built\"} 1\n",
          "menucfg_stored_answers_total{outcome=\"saved\"} 1\n"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.constData();
    EXPECT_EQ(roundTrip("POST /health HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n").status, 405);

    // One line per request, without the body or any secret.
    const QString log = m_server->output();
    // The request log must name the path, method and status but never the operator code sent in
    // the body.
    EXPECT_TRUE(log.contains(QStringLiteral("\"POST /rpc/Bib.rdmDBGeral\" GetMenu 200")))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("000000000001")));
}

TEST_P(ServerAttackTest, StopsWithinSecondsWhileClientsTrickle)
{
    startServer();
    std::atomic<bool> done{false};
    RawConnection trickling(m_server->port());
    RawConnection idle(m_server->port());
    // One byte every 100 ms keeps a request in progress while the server stops.
    std::thread trickle([&] {
        const QByteArray request = rawPost(callBody("GetSistemasMenu", {""}));
        for (qsizetype i = 0; i < request.size() && !done; ++i) {
            trickling.send(request.mid(i, 1));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    RpcClient client(m_server->port());
    ASSERT_EQ(client.call(QStringLiteral("GetSistemasMenu"), {""}).httpStatus, 200);

    QElapsedTimer timer;
    timer.start();
    // done is set only after terminate, so the trickle is still going while the server stops; the
    // join then waits for the thread's current send.
    m_server->terminate();
    done = true;
    trickle.join();
    EXPECT_FALSE(m_server->running());
    EXPECT_LT(timer.elapsed(), 8000);
    // The server's own output must report the shutdown.
    EXPECT_TRUE(m_server->output().contains(QStringLiteral("encerrado"))) << m_server->output().toStdString();
}

TEST_P(ServerAttackTest, ConfigurationFileAndFlags)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("menucfg-server.conf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file sets a 2048-byte limit, a token and no request log; the --max-body flag then
    // overrides only the limit.
    file.write("# limites\nmax-body = 2048\ntoken = segredo\nno-request-log = true\n");
    file.close();

    startServer({"--config", path, "--max-body", "3072"}); // the flag wins over the file
    const RawAnswer tooLarge = roundTrip("POST /rpc/Bib.rdmDBGeral HTTP/1.1\r\nHost: x\r\nAuthorization: "
                                         "Bearer segredo\r\nContent-Length: 4000\r\n\r\n");
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_TRUE(tooLarge.json().value("error").toObject().value("message").toString().contains("3072"));
    // The token from the file is enforced.
    EXPECT_EQ(roundTrip(rawPost(callBody("GetSistemasMenu", {""}))).status, 401);
    EXPECT_EQ(
        roundTrip(rawPost(callBody("GetSistemasMenu", {""}), "Authorization: Bearer segredo\r\n")).status,
        200);
    // No line per request; the refusal of the call without token is logged all the same.
    EXPECT_FALSE(m_server->output().contains(QStringLiteral("\"POST ")));
    EXPECT_TRUE(m_server->output().contains(QStringLiteral("acesso recusado")));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // An unknown key makes startup fail with an error naming the line.
    file.write("max-bodi = 2048\n");
    file.close();
    ServerProcess wrong(m_database->url(), {"--config", path});
    QString error;
    EXPECT_FALSE(wrong.start(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("linha 1"))) << error.toStdString();
}

TEST_P(ServerAttackTest, TwoServersStayWithinTheirDatabaseConnections)
{
    // Open connections are counted only on Postgres.
    if (GetParam() != DatabaseKind::Postgres)
        GTEST_SKIP() << "conexões contadas em pg_stat_activity";
    // Without the cache each GetMenu reaches the database, so both pools are actually used.
    startServer({"--db-connections", "2", "--no-cache"});
    ServerProcess other(m_database->url(), {"--db-connections", "3", "--no-cache"});
    QString error;
    ASSERT_TRUE(other.start(&error)) << error.toStdString();

    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 12; ++c) {
        // Twelve threads alternate between the two servers, ten calls each.
        clients.emplace_back([&, c] {
            RpcClient client(c % 2 ? other.port() : m_server->port());
            for (int i = 0; i < 10; ++i) {
                if (client.call(QStringLiteral("GetMenu"), {"9999", "O", "000000000001", "FIN", "S"})
                        .rows()
                        .size() != StoredMenuRows)
                    ++failures;
            }
        });
    }
    int most = 0;
    // The connection count is sampled for half a second while the clients run and once after they
    // finish, and it must never exceed the two pools' sum of 5.
    for (int i = 0; i < 10; ++i) {
        most = std::max(most, m_database->openConnections());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (std::thread &client : clients)
        client.join();
    most = std::max(most, m_database->openConnections());
    EXPECT_EQ(failures.load(), 0);
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 2 + 3);
}

// Instances are named by database kind.
auto databaseName = [](const ::testing::TestParamInfo<DatabaseKind> &info) {
    return databaseKindName(info.param);
};

INSTANTIATE_TEST_SUITE_P(Databases, ServerAttackTest,
                         ::testing::Values(DatabaseKind::Sqlite, DatabaseKind::Postgres), databaseName);

} // namespace

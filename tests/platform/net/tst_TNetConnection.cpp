#include "TCannedHttpServer.h"
#include "TNetConnection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

class TNetConnectionTest : public ::testing::Test
{
protected:
    TNetConnectionTest()
    {
        // The server name becomes the request path after /rpc/, as the first test checks.
        connection.setServerName(QStringLiteral("Bib.rdmDBGeral"));
        // Host and port are set at each connect rather than once, so a test can set portToUse
        // first; the closed-port test relies on this.
        QObject::connect(&connection, &TNetConnection::beforeConnect, &connection, [this] {
            ++beforeConnectCount;
            connection.setHost(QStringLiteral("127.0.0.1"));
            connection.setPort(portToUse ? *portToUse : server.port());
        });
    }

    QJsonObject lastCall() const
    {
        // An empty object comes back when nothing was received or the body is not a JSON object.
        return QJsonDocument::fromJson(QByteArray::fromStdString(server.lastReceived().body)).object();
    }

    // The error a call raises; fails the test when it raises none.
    ENetError callError(const QString &method = QStringLiteral("GetMenu"))
    {
        try {
            connection.call(method, QJsonArray{});
        } catch (const ENetError &error) {
            return error;
        }
        // ADD_FAILURE records the failure but does not return, so a placeholder error is returned
        // and the caller's later checks still run.
        ADD_FAILURE() << "no error for " << method.toStdString();
        return ENetError(ENetError::Kind::BadAnswer, QString());
    }

    TCannedHttpServer server;
    TNetConnection connection;
    int beforeConnectCount = 0;
    std::optional<int> portToUse;
};

TEST_F(TNetConnectionTest, CallsAMethodByNameWithPositionalArgumentsAndReadsEachKindOfResult)
{
    connection.setConnected(true);
    ASSERT_TRUE(connection.connected());
    // Exactly one connect happened before any call.
    EXPECT_EQ(beforeConnectCount, 1);

    // The quotes are part of the raw result, making it a JSON string; the accented text checks
    // that UTF-8 survives both directions.
    server.answerResult(R"("Configuração não encontrada")");
    const TRemoteValue text = connection.call(
        QStringLiteral("GetMenu"), QVariantList{QStringLiteral("9999"), QString(), QStringLiteral("O"),
                                                QStringLiteral("Operação ção"), QStringLiteral("S")});
    EXPECT_TRUE(text.isText());
    EXPECT_EQ(text.text(), QStringLiteral("Configuração não encontrada"));

    const TCannedHttpServer::Received received = server.lastReceived();
    EXPECT_EQ(received.path, "/rpc/Bib.rdmDBGeral");
    // The header map compares keys without regard to case; the find is dereferenced on the
    // assumption that the header was sent.
    EXPECT_EQ(received.headers.find("Content-Type")->second, "application/json");
    // No token was set, so no Authorization header may appear.
    EXPECT_EQ(received.headers.count("Authorization"), 0u);
    const QJsonObject call = lastCall();
    EXPECT_EQ(call.value(QLatin1String("jsonrpc")).toString(), QLatin1String("2.0"));
    EXPECT_EQ(call.value(QLatin1String("method")).toString(), QLatin1String("GetMenu"));
    // Only the id's type is checked here; its uniqueness is checked in a later test.
    EXPECT_TRUE(call.value(QLatin1String("id")).isDouble());
    EXPECT_EQ(call.value(QLatin1String("params")).toArray(),
              (QJsonArray{QStringLiteral("9999"), QString(), QStringLiteral("O"),
                          QStringLiteral("Operação ção"), QStringLiteral("S")}));

    // An object with array "fields" and array "rows" comes back as a data packet; rows[0][0] is
    // "01".
    server.answerResult(R"({"fields":[{"name":"CDMENUITEM","type":"string","size":20}],"rows":[["01"]]})");
    const TRemoteValue packet = connection.call(QStringLiteral("GetMenu"), QJsonArray{});
    EXPECT_TRUE(packet.isDataPacket());
    EXPECT_EQ(packet.packet().value(QLatin1String("rows")).toArray().first().toArray().first().toString(),
              QLatin1String("01"));

    // The raw result true is neither a string nor a packet, so it reads as a plain value.
    server.answerResult("true");
    const TRemoteValue stored = connection.call(QStringLiteral("SetMenu"), QJsonArray{QJsonObject{}});
    EXPECT_TRUE(stored.isValue());
    EXPECT_EQ(stored.value(), QVariant(true));
    // An empty object as a parameter is sent unchanged.
    EXPECT_EQ(lastCall().value(QLatin1String("params")).toArray(), QJsonArray{QJsonObject{}});
}

TEST_F(TNetConnectionTest, SendsTheTokenAsBearerAuthorization)
{
    // The token is set before connecting, and a call's request carries it.
    connection.setToken(QStringLiteral("s3gredo"));
    connection.setConnected(true);
    server.answerResult("1");
    connection.call(QStringLiteral("GetSistemasMenu"), QJsonArray{QString()});
    const auto headers = server.lastReceived().headers;
    ASSERT_EQ(headers.count("Authorization"), 1u);
    EXPECT_EQ(headers.find("Authorization")->second, "Bearer s3gredo");
}

TEST_F(TNetConnectionTest, CallsOfOneSequenceShareOneKeepAliveConnectionAndDisconnectClosesIt)
{
    server.answerResult("1");
    connection.setConnected(true);
    for (int i = 0; i < 3; ++i)
        connection.call(QStringLiteral("GetSistemasMenu"), QJsonArray{QString()});
    connection.setConnected(false);
    EXPECT_FALSE(connection.connected());
    connection.setConnected(true);
    connection.call(QStringLiteral("GetSistemasMenu"), QJsonArray{QString()});

    const auto received = server.received();
    ASSERT_EQ(received.size(), 4u);
    // The remote port identifies the client's TCP connection: the first three calls share one, and
    // the call after reconnecting uses another, so disconnecting closed the first.
    EXPECT_EQ(received[0].remotePort, received[1].remotePort);
    EXPECT_EQ(received[0].remotePort, received[2].remotePort);
    EXPECT_NE(received[0].remotePort, received[3].remotePort);

    std::vector<int> ids;
    for (const auto &r : received)
        ids.push_back(
            QJsonDocument::fromJson(QByteArray::fromStdString(r.body)).object()[QLatin1String("id")].toInt());
    // The set is as large as the list only if no two ids repeat.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "every call has its own id";
}

TEST_F(TNetConnectionTest, ConnectRaisesBeforeConnectOnceAndIsIdempotent)
{
    connection.setConnected(true);
    // Connecting while already connected does not raise beforeConnect again; two disconnects in a
    // row are allowed, and the next connect raises it a second time.
    connection.setConnected(true);
    EXPECT_EQ(beforeConnectCount, 1);
    connection.setConnected(false);
    connection.setConnected(false);
    connection.setConnected(true);
    EXPECT_EQ(beforeConnectCount, 2);
}

TEST_F(TNetConnectionTest, AnUnreachableServerIsAClearErrorAndLeavesTheConnectionClosed)
{
    const int port = closedPort();
    // beforeConnect now points the connection at the closed port.
    portToUse = port;
    try {
        connection.setConnected(true);
        // FAIL returns from the test, and it is reached only when no exception was thrown.
        FAIL() << "connected to a closed port";
    } catch (const ENetError &error) {
        EXPECT_EQ(error.kind(), ENetError::Kind::Unreachable);
        // The message names host and port; %1 is filled with the closed port.
        EXPECT_EQ(error.message(),
                  QStringLiteral(
                      "Não foi possível conectar ao servidor de aplicação em 127.0.0.1:%1: Conexão recusada")
                      .arg(port));
    }
    EXPECT_FALSE(connection.connected());

    // With the override cleared, beforeConnect targets the live server again.
    portToUse.reset();
    connection.setConnected(true);
    EXPECT_TRUE(connection.connected()) << "a later connect to a live server works";
}

TEST_F(TNetConnectionTest, MissingConfigurationAndCallsOutsideASequenceAreErrors)
{
    // Calling before any connect is refused locally, and nothing reaches the server.
    EXPECT_EQ(callError().kind(), ENetError::Kind::NotConnected);
    EXPECT_TRUE(server.received().empty());

    // Each case spoils one setting: an empty host, port 0, port 70000 (above 65535), or an empty
    // server name.
    const struct
    {
        QString host;
        int port;
        QString serverName;
    } cases[] = {
        {QString(), 8211, QStringLiteral("Bib.rdmDBGeral")},
        {QStringLiteral("127.0.0.1"), 0, QStringLiteral("Bib.rdmDBGeral")},
        {QStringLiteral("127.0.0.1"), 70000, QStringLiteral("Bib.rdmDBGeral")},
        {QStringLiteral("127.0.0.1"), 8211, QString()},
    };
    for (const auto &c : cases) {
        // A bare connection has no beforeConnect handler, so only the values set here are used.
        TNetConnection bare;
        bare.setHost(c.host);
        bare.setPort(c.port);
        bare.setServerName(c.serverName);
        try {
            bare.setConnected(true);
            ADD_FAILURE() << "connected with host '" << c.host.toStdString() << "' port " << c.port;
        } catch (const ENetError &error) {
            EXPECT_EQ(error.kind(), ENetError::Kind::NotConfigured);
        }
        EXPECT_FALSE(bare.connected());
    }
}

TEST_F(TNetConnectionTest, BrokenAnswersAreOneClearErrorAndTheSessionStaysUsable)
{
    // Each case gives the HTTP status and body to answer with, plus the expected error kind, a
    // substring of its message and its code. "ID" in a body is replaced by the request's id.
    const struct
    {
        const char *name;
        int status;
        std::string body;
        ENetError::Kind kind;
        QString inMessage;
        int code;
    } cases[] = {
        {"not JSON", 200, "<html>oops</html>", ENetError::Kind::BadAnswer, QStringLiteral("não é JSON"), 0},
        {"empty body", 200, "", ENetError::Kind::BadAnswer, QStringLiteral("não é JSON"), 0},
        {"array", 200, "[1,2]", ENetError::Kind::BadAnswer, QStringLiteral("não é um objeto JSON"), 0},
        {"no version", 200, R"({"id":ID,"result":1})", ENetError::Kind::BadAnswer, QStringLiteral("jsonrpc"),
         0},
        {"wrong id", 200, R"({"jsonrpc":"2.0","id":987654,"result":1})", ENetError::Kind::BadAnswer,
         QStringLiteral("identificação 987654 em vez de"), 0},
        {"id as text", 200, R"({"jsonrpc":"2.0","id":"ID","result":1})", ENetError::Kind::BadAnswer,
         QStringLiteral("identificação"), 0},
        {"missing id", 200, R"({"jsonrpc":"2.0","result":1})", ENetError::Kind::BadAnswer,
         QStringLiteral("identificação ausente"), 0},
        {"neither", 200, R"({"jsonrpc":"2.0","id":ID})", ENetError::Kind::BadAnswer,
         QStringLiteral("nem \"error\""), 0},
        {"both", 200, R"({"jsonrpc":"2.0","id":ID,"result":1,"error":{"code":1,"message":"x"}})",
         ENetError::Kind::BadAnswer, QStringLiteral("ao mesmo tempo"), 0},
        {"error not object", 200, R"({"jsonrpc":"2.0","id":ID,"error":"x"})", ENetError::Kind::BadAnswer,
         QStringLiteral("não é um objeto"), 0},
        {"rpc error", 200,
         R"({"jsonrpc":"2.0","id":ID,"error":{"code":-32601,"message":"Método desconhecido: Foo"}})",
         ENetError::Kind::Rpc, QStringLiteral("Método desconhecido: Foo (código -32601)"), -32601},
        {"rpc error, null id", 200,
         R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"JSON inválido"}})",
         ENetError::Kind::Rpc, QStringLiteral("JSON inválido"), -32700},
        {"rpc error, wrong id", 200, R"({"jsonrpc":"2.0","id":987654,"error":{"code":-32603,"message":"x"}})",
         ENetError::Kind::BadAnswer, QStringLiteral("identificação 987654"), 0},
        {"wrong token", 401,
         R"({"jsonrpc":"2.0","id":ID,"error":{"code":-32001,"message":"Token inválido"}})",
         ENetError::Kind::Rpc, QStringLiteral("Token inválido"), -32001},
        {"HTTP 500", 500, "boom", ENetError::Kind::Http, QStringLiteral("erro HTTP 500"), 500},
        {"HTTP 404", 404, "", ENetError::Kind::Http, QStringLiteral("erro HTTP 404"), 404},
    };

    connection.setConnected(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // c is captured by reference, which holds because the call below finishes before the loop
        // moves on.
        server.answerWith([&c](const httplib::Request &request, httplib::Response &response) {
            const QJsonObject call =
                QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
            std::string body = c.body;
            const std::string id = std::to_string(call.value(QLatin1String("id")).toInt());
            // The search restarts from the front after each replacement; the loop ends because the
            // digits put in contain no "ID". For id 12, "id":"ID" becomes "id":"12", a text id.
            for (auto at = body.find("ID"); at != std::string::npos; at = body.find("ID"))
                body.replace(at, 2, id);
            // For "wrong token", the 401 still yields an Rpc error, taken from the body, while 500
            // and 404 yield Http errors whose code is the status.
            response.status = c.status;
            response.set_content(body, "application/json");
        });
        const ENetError error = callError(QStringLiteral("GetQueryData"));
        EXPECT_EQ(error.kind(), c.kind);
        EXPECT_TRUE(error.message().contains(c.inMessage)) << error.message().toStdString();
        // Every error names the method it came from; BadAnswer errors carry code 0.
        EXPECT_TRUE(error.message().contains(QLatin1String("GetQueryData"))) << error.message().toStdString();
        EXPECT_EQ(error.code(), c.code);

        // After each broken answer the same session must still serve a good call.
        server.answerResult(R"("ok")");
        EXPECT_EQ(connection.call(QStringLiteral("GetMenu"), QJsonArray{}).text(), QLatin1String("ok"));
    }
}

TEST_F(TNetConnectionTest, ASlowAnswerTimesOutAndTheNextCallWorks)
{
    connection.setCallTimeout(200);
    connection.setConnected(true);
    server.answerWith([](const httplib::Request &, httplib::Response &response) {
        // The answer comes at 1000 ms, well past the 200 ms timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        response.set_content(R"({"jsonrpc":"2.0","id":1,"result":1})", "application/json");
    });
    const ENetError error = callError();
    EXPECT_EQ(error.kind(), ENetError::Kind::Timeout);
    // The timeout is shown in seconds with a decimal comma: 200 ms becomes 0,2 s.
    EXPECT_EQ(error.message(),
              QStringLiteral("O servidor de aplicação em 127.0.0.1:%1 não respondeu a GetMenu em 0,2 s.")
                  .arg(server.port()));
    // A timeout leaves the connection open.
    EXPECT_TRUE(connection.connected());

    server.answerResult("2");
    connection.setCallTimeout(TNetConnection::DefaultCallTimeoutMs);
    EXPECT_EQ(connection.call(QStringLiteral("GetMenu"), QJsonArray{}).value(), QVariant(2));
}

TEST_F(TNetConnectionTest, AServerThatGoesAwayDuringASessionIsAClearError)
{
    connection.setConnected(true);
    // Stopping the server mid-session makes the next call fail as Unreachable, with the endpoint
    // in the message.
    server.stop();
    const ENetError error = callError();
    EXPECT_EQ(error.kind(), ENetError::Kind::Unreachable);
    EXPECT_TRUE(error.message().contains(QStringLiteral("127.0.0.1:%1").arg(server.port())))
        << error.message().toStdString();
    connection.setConnected(false);
}

// The window stays live while a call waits, so a timer may fire in the middle of it.
TEST_F(TNetConnectionTest, ACallMadeWhileAnotherWaitsIsRefusedAndADisconnectEndsTheWaitingCall)
{
    // Each answer is delayed by 500 ms, so the timers below fire while a call is waiting.
    server.answerWith([](const httplib::Request &request, httplib::Response &response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const QJsonObject call = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        response.set_content(R"({"jsonrpc":"2.0","id":)" +
                                 std::to_string(call.value(QLatin1String("id")).toInt()) +
                                 R"(,"result":"lento"})",
                             "application/json");
    });
    connection.setConnected(true);

    std::optional<ENetError::Kind> nestedKind;
    // At 50 ms this nested call finds the outer call still waiting and is refused as Busy, while
    // the outer call still gets its answer.
    QTimer::singleShot(50, &connection, [&] {
        try {
            connection.call(QStringLiteral("GetMenu"), QJsonArray{});
        } catch (const ENetError &error) {
            nestedKind = error.kind();
        }
    });
    EXPECT_EQ(connection.call(QStringLiteral("GetMenu"), QJsonArray{}).text(), QLatin1String("lento"));
    EXPECT_EQ(nestedKind, ENetError::Kind::Busy);

    // A disconnect at 50 ms ends the waiting call with NotConnected instead of its answer.
    QTimer::singleShot(50, &connection, [&] { connection.setConnected(false); });
    EXPECT_EQ(callError().kind(), ENetError::Kind::NotConnected);
    EXPECT_FALSE(connection.connected());

    // Reconnecting after that gives a working session.
    connection.setConnected(true);
    EXPECT_EQ(connection.call(QStringLiteral("GetMenu"), QJsonArray{}).text(), QLatin1String("lento"));
}

} // namespace

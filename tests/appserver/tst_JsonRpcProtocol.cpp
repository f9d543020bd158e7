// The envelope and the dispatcher, without a socket.

#include "JsonRpcProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace menucfg::server;

namespace {

// Fixture that registers four methods on a dispatcher and reads replies back as objects, so each
// test drives the protocol with raw request bytes only.
class JsonRpcProtocolTest : public ::testing::Test
{
protected:
    // Eco echoes its one text argument, Guarda takes one packet and answers true, Pacote answers
    // the fixture's stored packet, and Falha throws, so the internal-error path has a method that
    // reaches it.
    JsonRpcProtocolTest()
    {
        using Arg = RpcDispatcher::Arg;
        m_dispatcher.add(QStringLiteral("Eco"), {Arg{QStringLiteral("texto"), RpcDispatcher::ArgType::Text}},
                         [](const QJsonArray &args) { return RemoteResult::text(args[0].toString()); });
        m_dispatcher.add(QStringLiteral("Guarda"),
                         {Arg{QStringLiteral("pacote"), RpcDispatcher::ArgType::Packet}},
                         [](const QJsonArray &) { return RemoteResult::value(true); });
        // Captures this and returns m_stored itself, which lets StoredPacketIsAnsweredWithoutACopy
        // compare the reply's buffer with this member's by pointer.
        m_dispatcher.add(QStringLiteral("Pacote"), {}, [this](const QJsonArray &) { return m_stored; });
        m_dispatcher.add(QStringLiteral("Falha"), {},
                         [](const QJsonArray &) -> RemoteResult { throw std::runtime_error("disco cheio"); });
    }

    // A reply that is not a JSON object parses to an empty QJsonObject, so every lookup on it then
    // reads as undefined rather than failing.
    QJsonObject call(const QByteArray &body) const
    {
        return QJsonDocument::fromJson(m_protocol.handle(body)).object();
    }

    RemoteResult m_stored = RemoteResult::packet(R"({"fields":[],"rows":[]})");
    RpcDispatcher m_dispatcher;
    // Members are built in declaration order, so m_dispatcher must stay above this line; the
    // protocol is handed the dispatcher while the fixture is being constructed.
    JsonRpcProtocol m_protocol{m_dispatcher};
};

TEST_F(JsonRpcProtocolTest, AnswersWithTheCallersIdAndTheResultAsIs)
{
    // The escaped quotes and the accented letter must come back unchanged, so the text passes
    // through the reply with its JSON escaping intact.
    const QJsonObject text = call(R"({"jsonrpc":"2.0","id":7,"method":"Eco","params":["olá \"aspas\""]})");
    EXPECT_EQ(text.value("jsonrpc").toString(), "2.0");
    EXPECT_EQ(text.value("id").toInt(), 7);
    EXPECT_EQ(text.value("result").toString(), QStringLiteral("olá \"aspas\""));

    // A string id is echoed back as a string, not converted to a number.
    const QJsonObject named = call(R"({"jsonrpc":"2.0","id":"a-1","method":"eco","params":["x"]})");
    EXPECT_EQ(named.value("id").toString(), "a-1");

    // With no params at all, a method that declares no arguments is still called; the stored
    // packet arrives as a JSON object, not as quoted text, so its rows read as an array.
    const QJsonObject packet = call(R"({"jsonrpc":"2.0","id":1,"method":"Pacote"})");
    EXPECT_TRUE(packet.value("result").toObject().value("rows").isArray());
    const QJsonObject stored =
        call(R"({"jsonrpc":"2.0","id":2,"method":"Guarda","params":[{"fields":[],"rows":[]}]})");
    EXPECT_EQ(stored.value("result"), QJsonValue(true));
}

TEST_F(JsonRpcProtocolTest, FaultsBecomeJsonRpcErrors)
{
    struct Case
    {
        QByteArray body;
        int code;
        QJsonValue id;
    };
    // Case by case, "{" cannot be parsed, so no id is known and null is echoed. "42" parses but is
    // not an object. A boolean id is refused, and null is echoed. A string where the params array
    // belongs is an invalid request, yet the readable id 3 is kept. Nada has no handler. Eco gets
    // too few arguments, then a null for text. Guarda gets a packet without fields. Falha's
    // exception becomes an internal error.
    const std::vector<Case> cases{
        {"{", RpcCode::ParseError, QJsonValue::Null},
        {"42", RpcCode::InvalidRequest, QJsonValue::Null},
        {R"({"jsonrpc":"2.0","id":true,"method":"Eco","params":["x"]})", RpcCode::InvalidRequest,
         QJsonValue::Null},
        {R"({"jsonrpc":"2.0","id":3,"method":"Eco","params":"x"})", RpcCode::InvalidRequest, 3},
        {R"({"jsonrpc":"2.0","id":4,"method":"Nada","params":[]})", RpcCode::MethodNotFound, 4},
        {R"({"jsonrpc":"2.0","id":5,"method":"Eco","params":[]})", RpcCode::InvalidParams, 5},
        {R"({"jsonrpc":"2.0","id":6,"method":"Eco","params":[null]})", RpcCode::InvalidParams, 6},
        {R"({"jsonrpc":"2.0","id":7,"method":"Guarda","params":[{"rows":[]}]})", RpcCode::InvalidParams, 7},
        {R"({"jsonrpc":"2.0","id":8,"method":"Falha","params":[]})", RpcCode::InternalError, 8},
    };
    for (const Case &c : cases) {
        const QJsonObject answer = call(c.body);
        // Within these cases, no error reply also carries a result, and each one has a non-empty
        // message.
        EXPECT_FALSE(answer.contains("result")) << c.body.constData();
        EXPECT_EQ(answer.value("error").toObject().value("code").toInt(), c.code) << c.body.constData();
        EXPECT_FALSE(answer.value("error").toObject().value("message").toString().isEmpty());
        EXPECT_EQ(answer.value("id"), c.id) << c.body.constData();
    }
    // The message names the method, the argument's position counted from 1, its declared name, and
    // what arrived instead.
    EXPECT_EQ(call(R"({"jsonrpc":"2.0","id":6,"method":"Eco","params":[null]})")
                  .value("error")
                  .toObject()
                  .value("message")
                  .toString(),
              QStringLiteral("Eco: o argumento 1 (texto) deve ser um texto, recebido nulo"));
    // The text of the thrown exception is carried into the error message, here without params
    // being sent.
    EXPECT_TRUE(call(R"({"jsonrpc":"2.0","id":8,"method":"Falha"})")
                    .value("error")
                    .toObject()
                    .value("message")
                    .toString()
                    .contains("disco cheio"));
}

// answer keeps the reply in parts. parts[1] is compared by data pointer, so the stored packet's
// own bytes are shared, not copied. joined still yields a whole reply that parses with the
// caller's id.
TEST_F(JsonRpcProtocolTest, StoredPacketIsAnsweredWithoutACopy)
{
    const RpcAnswer answer = m_protocol.answer(R"({"jsonrpc":"2.0","id":9,"method":"Pacote"})");
    EXPECT_EQ(answer.parts[1].constData(), m_stored.json().constData()); // the same bytes, shared
    EXPECT_EQ(QJsonDocument::fromJson(answer.joined()).object().value("id").toInt(), 9);
    EXPECT_EQ(answer.method, "Pacote");
}

// Requests without an id run when valid, but no bytes are written back, even for an unknown method
// or a bad argument.
TEST_F(JsonRpcProtocolTest, NotificationsRunAndAreNotAnswered)
{
    int runs = 0;
    // Added after the protocol was built, and still reached by it, as runs shows.
    m_dispatcher.add(QStringLiteral("Conta"), {}, [&runs](const QJsonArray &) {
        ++runs;
        return RemoteResult::value(true);
    });
    // Only the first body runs Conta. Nada has no handler, and Eco gets a number where text is
    // required, yet neither of them produces any reply bytes.
    for (const QByteArray &body : {QByteArray(R"({"jsonrpc":"2.0","method":"Conta"})"),
                                   QByteArray(R"({"jsonrpc":"2.0","method":"Nada"})"),
                                   QByteArray(R"({"jsonrpc":"2.0","method":"Eco","params":[1]})")}) {
        const RpcAnswer answer = m_protocol.answer(body);
        EXPECT_TRUE(answer.notification) << body.constData();
        EXPECT_TRUE(answer.joined().isEmpty()) << body.constData();
    }
    EXPECT_EQ(runs, 1);
    // An explicit null id is not a notification. It is refused as an invalid request before
    // dispatch, so runs stays at 1.
    const RpcAnswer nullId = m_protocol.answer(R"({"jsonrpc":"2.0","id":null,"method":"Conta"})");
    EXPECT_FALSE(nullId.notification);
    EXPECT_EQ(nullId.errorCode, RpcCode::InvalidRequest);
    EXPECT_EQ(runs, 1);
}

TEST_F(JsonRpcProtocolTest, UnsoundTextsAreInvalidParamsNamingTheArgument)
{
    struct Case
    {
        const char *what;
        QByteArray body;
        const char *messagePart;
    };
    // Each case names the fragment its message must contain: U+0000 is named as such, and a lone
    // high surrogate followed by a letter shows its escape. The three cases between them expect
    // the word "isolado". For a packet, the check also reaches object keys, and the message names
    // argument 1 and its declared name.
    const std::vector<Case> cases{
        {"U+0000", R"({"jsonrpc":"2.0","id":1,"method":"Eco","params":["a\u0000b"]})", "U+0000"},
        {"lone high surrogate", R"({"jsonrpc":"2.0","id":1,"method":"Eco","params":["a\ud800b"]})",
         "\\ud800"},
        {"high surrogate at the end", R"({"jsonrpc":"2.0","id":1,"method":"Eco","params":["a\udbff"]})",
         "isolado"},
        {"lone low surrogate", R"({"jsonrpc":"2.0","id":1,"method":"Eco","params":["\udc00"]})", "isolado"},
        {"two high surrogates", R"({"jsonrpc":"2.0","id":1,"method":"Eco","params":["\ud800\ud800"]})",
         "isolado"},
        {"surrogate in a packet key",
         R"({"jsonrpc":"2.0","id":1,"method":"Guarda","params":[{"fields":[],"rows":[],"\ud800":1}]})",
         "argumento 1 (pacote)"},
    };
    for (const Case &c : cases) {
        const QJsonObject error = call(c.body).value("error").toObject();
        EXPECT_EQ(error.value("code").toInt(), RpcCode::InvalidParams) << c.what;
        EXPECT_TRUE(error.value("message").toString().contains(QString::fromUtf8(c.messagePart)))
            << c.what << ": " << error.value("message").toString().toStdString();
    }
    // A pair is one character beyond the basic plane, and welcome.
    EXPECT_EQ(call(R"({"jsonrpc":"2.0","id":1,"method":"Eco","params":["a\ud83d\ude00b"]})")
                  .value("result")
                  .toString(),
              QStringLiteral("a\U0001F600b"));
    // A lead byte followed by a byte that cannot continue it is not valid UTF-8. It fails while
    // the body is parsed, so the reply is a parse error, not invalid params.
    EXPECT_EQ(call("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"Eco\",\"params\":[\"\xc3\x28\"]}")
                  .value("error")
                  .toObject()
                  .value("code")
                  .toInt(),
              RpcCode::ParseError);
}

} // namespace

// The envelope and the dispatcher, without a socket.

#include "JsonRpcProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace menucfg::server;

namespace {

class JsonRpcProtocolTest : public ::testing::Test
{
protected:
    JsonRpcProtocolTest()
    {
        using Arg = RpcDispatcher::Arg;
        m_dispatcher.add(QStringLiteral("Eco"), {Arg{QStringLiteral("texto"), RpcDispatcher::ArgType::Text}},
                         [](const QJsonArray &args) { return RemoteResult::text(args[0].toString()); });
        m_dispatcher.add(QStringLiteral("Guarda"),
                         {Arg{QStringLiteral("pacote"), RpcDispatcher::ArgType::Packet}},
                         [](const QJsonArray &) { return RemoteResult::value(true); });
        m_dispatcher.add(QStringLiteral("Pacote"), {}, [](const QJsonArray &) {
            return RemoteResult::packet(R"({"fields":[],"rows":[]})");
        });
        m_dispatcher.add(QStringLiteral("Falha"), {},
                         [](const QJsonArray &) -> RemoteResult { throw std::runtime_error("disco cheio"); });
    }

    QJsonObject call(const QByteArray &body) const
    {
        return QJsonDocument::fromJson(m_protocol.handle(body)).object();
    }

    RpcDispatcher m_dispatcher;
    JsonRpcProtocol m_protocol{m_dispatcher};
};

TEST_F(JsonRpcProtocolTest, AnswersWithTheCallersIdAndTheResultAsIs)
{
    const QJsonObject text = call(R"({"jsonrpc":"2.0","id":7,"method":"Eco","params":["olá \"aspas\""]})");
    EXPECT_EQ(text.value("jsonrpc").toString(), "2.0");
    EXPECT_EQ(text.value("id").toInt(), 7);
    EXPECT_EQ(text.value("result").toString(), QStringLiteral("olá \"aspas\""));

    const QJsonObject named = call(R"({"jsonrpc":"2.0","id":"a-1","method":"eco","params":["x"]})");
    EXPECT_EQ(named.value("id").toString(), "a-1");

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
        EXPECT_FALSE(answer.contains("result")) << c.body.constData();
        EXPECT_EQ(answer.value("error").toObject().value("code").toInt(), c.code) << c.body.constData();
        EXPECT_FALSE(answer.value("error").toObject().value("message").toString().isEmpty());
        EXPECT_EQ(answer.value("id"), c.id) << c.body.constData();
    }
    EXPECT_EQ(call(R"({"jsonrpc":"2.0","id":6,"method":"Eco","params":[null]})")
                  .value("error")
                  .toObject()
                  .value("message")
                  .toString(),
              QStringLiteral("Eco: o argumento 1 (texto) deve ser um texto, recebido nulo"));
    EXPECT_TRUE(call(R"({"jsonrpc":"2.0","id":8,"method":"Falha"})")
                    .value("error")
                    .toObject()
                    .value("message")
                    .toString()
                    .contains("disco cheio"));
}

} // namespace

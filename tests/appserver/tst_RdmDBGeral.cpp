// The server object's methods through the protocol and the service, in this process and without
// a socket: the layers below the transport on their own.

#include "AnswerCache.h"
#include "DemoLoader.h"
#include "JsonRpcProtocol.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "RawArgument.h"
#include "RdmDBGeral.h"
#include "ServerHarness.h"
#include "ThreadConnections.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace menucfg::server;

namespace {

// Each test gets a fresh SQLite file in its own temporary directory, filled from the demo
// fixtures, with the methods registered on the dispatcher that the protocol reads from.
class RdmDBGeralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The schema is created before the loader stores into it.
        DemoLoader loader(fixtureDataDir());
        loader.read();
        MenuRepository repo(m_connections.current());
        repo.createSchema();
        loader.store(repo);
        registerRdmDBGeral(m_dispatcher, m_service);
    }

    QJsonObject call(const QString &method, const QJsonArray &params)
    {
        const QJsonObject request{{"jsonrpc", "2.0"}, {"id", 1}, {"method", method}, {"params", params}};
        // The request bytes go straight into the protocol's handle and the reply bytes are parsed
        // back, so dispatch, argument checks and the service run without any transport.
        return QJsonDocument::fromJson(m_protocol.handle(QJsonDocument(request).toJson())).object();
    }

    QJsonArray menuRows(const QString &code)
    {
        // An error answer has no result, so this gives an empty array rather than failing.
        return call("GetMenu", {"9999", "O", code, "FIN", "S"})
            .value("result")
            .toObject()
            .value("rows")
            .toArray();
    }

    // Members are built in declaration order: the directory before the database path taken from
    // it, the cache before the service given it, and the dispatcher before the protocol built on
    // it.
    QTemporaryDir m_dir;
    ThreadConnections m_connections{*parseDatabaseUrl("sqlite:" + m_dir.filePath("menucfg.db"), nullptr)};
    AnswerCache m_cache;
    MenuService m_service{m_connections, &m_cache};
    RpcDispatcher m_dispatcher;
    JsonRpcProtocol m_protocol{m_dispatcher};
};

TEST_F(RdmDBGeralTest, AStoreReplacesTheCachedAnswer)
{
    const QString op = QStringLiteral("000000000003");
    EXPECT_TRUE(menuRows(op).isEmpty());
    EXPECT_TRUE(menuRows(op).isEmpty()); // now from the cache

    QJsonArray rows;
    // One row of eleven cells for operator 3's FIN menu with code 01; its fourth cell is null, yet
    // the first row read back shows the text '&Clientes'.
    rows.append(QJsonArray{op, "FIN", "01", QJsonValue::Null, "FIN10100", 0, 0, 0, QJsonValue::Null, 0,
                           QJsonValue::Null});
    ASSERT_EQ(call("SetMenu", {"9999", "O", op, "FIN", configPacket("O", rows)}).value("result"),
              QJsonValue(true));
    // The read after the store must see the new rows, so the store has to replace the empty answer
    // cached by the two reads above; the repeated read must then give the same rows.
    const QJsonArray after = menuRows(op);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.at(0).toArray().at(1).toString(), "&Clientes");
    EXPECT_EQ(menuRows(op), after);
}

TEST_F(RdmDBGeralTest, MethodsAnswerWithoutASocket)
{
    // The systems come back as CODE=name lines joined by CRLF.
    EXPECT_EQ(call("GetSistemasMenu", {"ING_"}).value("result").toString(),
              "FIN=Financeiro\r\nGER=Gerenciador\r\nPLS=Pallas Suite");
    EXPECT_EQ(call("GetMenu", {"9999", "", "", "ING_GER", "S"})
                  .value("result")
                  .toObject()
                  .value("rows")
                  .toArray()
                  .at(1)
                  .toArray()
                  .at(1)
                  .toString(),
              "&Menu Setup");
    // A SQL text outside the catalog is refused inside the result string, not as a JSON-RPC error,
    // whereas a SetMenu short of arguments is a JSON-RPC invalid-params error.
    EXPECT_EQ(call("GetQueryData", {"DELETE FROM MENUOPER", ""}).value("result").toString(),
              "ERRO: consulta não permitida");
    EXPECT_EQ(call("getMenuGrupOper", {"02"}).value("result").toObject().value("rows").toArray().size(), 2);
    EXPECT_EQ(call("SetMenu", {"9999", "O"}).value("error").toObject().value("code").toInt(),
              RpcCode::InvalidParams);
}

} // namespace

namespace {

// A large store is read from the request's bytes where the packet lies: it stores what the
// same packet parsed whole stores, and refuses what that refuses.
TEST_F(RdmDBGeralTest, ALargeStoreReadFromTheBytesStoresWhatTheParsedOneDoes)
{
    const QString op = QStringLiteral("000000000003");
    QJsonArray rows;
    // Twelve thousand rows with accented letters, the currency sign and an emoji push the body
    // past RawBodyBytes, so the protocol takes the path that reads the packet from the request's
    // bytes.
    const int quantos = 12000; // enough for a body over the size read from the bytes
    // Codes are zero-padded to five digits: row 42 gets 00042.
    for (int i = 1; i <= quantos; ++i)
        rows.append(QJsonArray{op, "FIN", QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                               QStringLiteral("Item número %1 ¤ ação 😀").arg(i), QJsonValue::Null, 15, 0, 0,
                               QJsonValue::Null, 0, QJsonValue::Null});
    // The method name in lower case still reaches SetMenu.
    const QJsonObject request{{"jsonrpc", "2.0"},
                              {"id", 7},
                              {"method", "setmenu"},
                              {"params", QJsonArray{"9999", "O", op, "FIN", configPacket("O", rows)}}};
    const QByteArray body = QJsonDocument(request).toJson(QJsonDocument::Indented);
    ASSERT_GE(body.size(), JsonRpcProtocol::RawBodyBytes);
    EXPECT_EQ(QJsonDocument::fromJson(m_protocol.handle(body)).object().value("result"), QJsonValue(true));
    // The configuration's items, without the marks of the default screens it lacks and the version.
    const auto itens = [&] {
        QStringList linhas;
        for (const QJsonValue &linha : menuRows(op))
            if (!linha.toArray().at(0).toString().startsWith(QStringLiteral("XXX")) &&
                linha.toArray().at(0).toString() != QStringLiteral("VERSAO"))
                linhas << linha.toArray().at(1).toString();
        return linhas;
    };
    const QStringList lidos = itens();
    ASSERT_EQ(lidos.size(), quantos);
    // Captions read back start with U+00A4; the last row's caption must come back with every
    // multibyte character intact.
    EXPECT_EQ(lidos.last(), QString(QChar(0x00A4)) + QStringLiteral("Item número %1 ¤ ação 😀").arg(quantos));

    // A cell too long for its column is refused, and nothing of the packet is stored.
    QJsonArray longa = rows;
    QJsonArray ultima = longa.last().toArray();
    ultima[3] = QString(81, u'x');
    longa[longa.size() - 1] = ultima;
    QJsonObject recusada = request;
    recusada["params"] = QJsonArray{"9999", "O", op, "FIN", configPacket("O", longa)};
    // Compact encoding gives the same request a different byte layout, and the refusal comes as a
    // result string starting with ERRO.
    const QJsonObject resposta =
        QJsonDocument::fromJson(m_protocol.handle(QJsonDocument(recusada).toJson(QJsonDocument::Compact)))
            .object();
    EXPECT_TRUE(resposta.value("result").toString().startsWith(QStringLiteral("ERRO")))
        << resposta.value("result").toString().toStdString();
    // The stored items are unchanged: the packet is stored whole or not at all.
    EXPECT_EQ(itens(), lidos);
}

// findRawArgument(body, 4) returns the method and the byte range of params element 4 when that
// element is an object and the body is unambiguous; otherwise it returns nothing, leaving the body
// to the ordinary JSON reader.
TEST(RawArgument, FindsThePacketWhereItLiesOrLeavesTheBodyToTheOrdinaryReader)
{
    struct Caso
    {
        const char *body;
        const char *metodo; // null: not found
        const char *argumento;
    };
    // Brackets inside a string do not end the object, and neither key order nor white space around
    // tokens matters.
    const Caso casos[] = {
        {R"({"jsonrpc":"2.0","id":1,"method":"SetMenu","params":["9","O","1","FIN",{"rows":[[1,"a}]"]]}]})",
         "SetMenu", R"({"rows":[[1,"a}]"]]})"},
        {R"( { "params" : [ "9", "O" , "1", "FIN" , { "a" : { "b" : [ ] } } ] , "method" : "SetMenu" } )",
         "SetMenu", R"({ "a" : { "b" : [ ] } })"},
        {R"({"method":"SetMenu","params":["9","O","1","FIN","texto"]})", nullptr, nullptr},
        {R"({"method":"SetMenu","params":["9","O","1","FIN",{"a":1}],"params":[]})", nullptr, nullptr},
        {R"({"method":"Set\u004denu","params":["9","O","1","FIN",{}]})", nullptr, nullptr},
        {R"({"method":"SetMenu","params":["9","O","1","FIN",{"a":[1,2}]})", nullptr, nullptr},
        {R"({"method":"SetMenu","params":["9","O","1","FIN",{"a":"sem fim}]})", nullptr, nullptr},
        {R"([{"method":"SetMenu"}])", nullptr, nullptr},
    };
    // The cases with no method check that a non-object argument, a repeated params key, an escaped
    // method name, unbalanced brackets, an unterminated string and a top-level array are all
    // passed over.
    for (const Caso &c : casos) {
        const QByteArray body(c.body);
        const std::optional<RawArgument> achado = findRawArgument(body, 4);
        ASSERT_EQ(achado.has_value(), c.metodo != nullptr) << c.body;
        if (!achado)
            continue;
        EXPECT_EQ(achado->method, QString::fromUtf8(c.metodo));
        EXPECT_EQ(body.mid(achado->begin, achado->end - achado->begin), QByteArray(c.argumento)) << c.body;
    }
    // Deep nesting is stepped over without recursion.
    const QByteArray fundo =
        "{\"method\":\"SetMenu\",\"params\":[\"9\",\"O\",\"1\",\"FIN\",{\"a\":" + QByteArray(200000, '[') +
        QByteArray(200000, ']') + "}]}";
    // Nesting 200000 levels deep must still be stepped over and the argument found.
    EXPECT_TRUE(findRawArgument(fundo, 4).has_value());
}

} // namespace

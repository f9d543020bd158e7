// The server object's methods through the protocol and the service, in this process and without
// a socket: the layers below the transport on their own.

#include "AnswerCache.h"
#include "DemoLoader.h"
#include "JsonRpcProtocol.h"
#include "MenuRepository.h"
#include "MenuService.h"
#include "RdmDBGeral.h"
#include "ServerHarness.h"
#include "ThreadConnections.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace menucfg::server;

namespace {

class RdmDBGeralTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
        return QJsonDocument::fromJson(m_protocol.handle(QJsonDocument(request).toJson())).object();
    }

    QJsonArray menuRows(const QString &code)
    {
        return call("GetMenu", {"9999", "O", code, "FIN", "S"})
            .value("result")
            .toObject()
            .value("rows")
            .toArray();
    }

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
    rows.append(QJsonArray{op, "FIN", "01", QJsonValue::Null, "FIN10100", 0, 0, 0, QJsonValue::Null, 0,
                           QJsonValue::Null});
    ASSERT_EQ(call("SetMenu", {"9999", "O", op, "FIN", configPacket("O", rows)}).value("result"),
              QJsonValue(true));
    const QJsonArray after = menuRows(op);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.at(0).toArray().at(1).toString(), "&Clientes");
    EXPECT_EQ(menuRows(op), after);
}

TEST_F(RdmDBGeralTest, MethodsAnswerWithoutASocket)
{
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
    EXPECT_EQ(call("GetQueryData", {"DELETE FROM MENUOPER", ""}).value("result").toString(),
              "ERRO: consulta não permitida");
    EXPECT_EQ(call("getMenuGrupOper", {"02"}).value("result").toObject().value("rows").toArray().size(), 2);
    EXPECT_EQ(call("SetMenu", {"9999", "O"}).value("error").toObject().value("code").toInt(),
              RpcCode::InvalidParams);
}

} // namespace

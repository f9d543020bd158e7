/*
 * Checks the remote-call wrappers against a canned local HTTP server: each wrapper must send the
 * expected method name and parameter array. TSequenciaChamadas must connect on construction and
 * disconnect on every way out. The fixture points the connection at the canned server's port and
 * answers every call with an empty data packet unless a test sets another reply. ultimaChamada
 * parses the last request body as JSON so its method and params can be compared.
 */
#include "MetodosRemotos.h"
#include "TCannedHttpServer.h"
#include "TClientDataSet.h"
#include "TSequenciaChamadas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <gtest/gtest.h>

namespace {

class MetodosRemotosTest : public ::testing::Test
{
protected:
    MetodosRemotosTest()
    {
        conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
        conexao.setHost(QStringLiteral("127.0.0.1"));
        conexao.setPort(servidor.port());
        // The default reply is an empty data packet, so every wrapper's result counts as a data
        // packet.
        servidor.answerResult(R"({"fields":[],"rows":[]})");
    }

    QJsonObject ultimaChamada() const
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(servidor.lastReceived().body)).object();
    }

    TCannedHttpServer servidor;
    TNetConnection conexao;
};

TEST_F(MetodosRemotosTest, CadaChamadaPassaOsArgumentosDoSeuUso)
{
    TClientDataSet configuracao;
    configuracao.createDataSet({TFieldDef{QStringLiteral("CDMENUITOPER"), TFieldType::String, 20, false},
                                TFieldDef{QStringLiteral("NRNIVELOPER"), TFieldType::Integer, 0, false}});
    // One record, so configuracao.data() in the expected SetMenu params carries real content.
    configuracao.appendRecord({QStringLiteral("01"), 0});

    const QString sql = QStringLiteral(
        "SELECT\r\n   A.DSBPLGRUP AS DSBPL, MAX(NRTPMENUGRUP) AS NRTIPOMENU\r\nFROM\r\n   MENUGRUPOP A, "
        "OPERGRUPOP "
        "B\r\nWHERE A.CDGRUPOPER = B.CDGRUPOPER\r\n  AND A.CDSISTGRUP = :P_SISTEMA\r\n  AND B.CDOPERADOR = "
        ":P_CDOPERADOR\r\n  AND DSBPLGRUP IS NOT NULL\r\n  AND NRTPMENUGRUP >= 0\r\nGROUP BY\r\n  "
        "A.DSBPLGRUP");
    // Compared literally, CRLF line breaks included, because the same text must arrive as the
    // first GetQueryData parameter below.
    EXPECT_EQ(SqlGruposOperador(), sql);

    const struct
    {
        const char *uso;
        std::function<TRemoteValue()> chama;
        QString metodo;
        QJsonArray argumentos;
    } casos[] = {
        {"menu padrão", [&] { return GetMenuPadrao(conexao, QStringLiteral("ESP_FIN")); },
         QStringLiteral("GetMenu"), QJsonArray{"9999", "", "", "ESP_FIN", "S"}},
        {"menu do operador",
         [&] {
             // Type, code and system sit between the fixed "9999" and "S" that every GetMenu case
             // here sends.
             return GetMenuConfigurado(conexao, QStringLiteral("O"), QStringLiteral("000000000999"),
                                       QStringLiteral("FIN"));
         },
         QStringLiteral("GetMenu"), QJsonArray{"9999", "O", "000000000999", "FIN", "S"}},
        {"menu do grupo",
         [&] {
             return GetMenuConfigurado(conexao, QStringLiteral("G"), QStringLiteral("01"),
                                       QStringLiteral("GER"));
         },
         QStringLiteral("GetMenu"), QJsonArray{"9999", "G", "01", "GER", "S"}},
        {"telas dos grupos",
         [&] {
             // The query parameters travel as one text in the MontaParamQuery format, with 0256
             // before each string value.
             return GetGruposOperador(conexao, QStringLiteral("ESP_PLS"), QStringLiteral("000000000999"));
         },
         QStringLiteral("GetQueryData"),
         QJsonArray{sql, "P_SISTEMA=0256ESP_PLS\r\nP_CDOPERADOR=0256000000000999\r\n"}},
        {"gravação",
         [&] {
             return SetMenu(conexao, QStringLiteral("O"), QStringLiteral("000000000999"),
                            QStringLiteral("FIN"), configuracao);
         },
         QStringLiteral("SetMenu"), QJsonArray{"9999", "O", "000000000999", "FIN", configuracao.data()}},
        {"menu do grupo para o PLS", [&] { return getMenuGrupOper(conexao, QStringLiteral("03")); },
         QStringLiteral("getMenuGrupOper"), QJsonArray{"03"}},
        {"menu padrão do PLS", [&] { return GetMenuPLS(conexao); }, QStringLiteral("GetMenu"),
         QJsonArray{"9999", "", "", "PLS", "S"}},
    };

    // One sequence spans all cases, so the connection stays open across the calls.
    const TSequenciaChamadas sequencia(conexao);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.uso);
        EXPECT_TRUE(caso.chama().isDataPacket());
        EXPECT_EQ(ultimaChamada().value(QLatin1String("method")).toString(), caso.metodo);
        EXPECT_EQ(ultimaChamada().value(QLatin1String("params")).toArray(), caso.argumentos);
    }
}

TEST_F(MetodosRemotosTest, AListaDeSistemasEOTextoRecebidoEOutroValorEUmaListaVazia)
{
    const TSequenciaChamadas sequencia(conexao);
    // A text reply is returned as the list of systems, unchanged.
    servidor.answerResult(R"("FIN=Financeiro\r\nGER=Gerenciador")");
    EXPECT_EQ(GetSistemasMenu(conexao, QStringLiteral("ING_")),
              QStringLiteral("FIN=Financeiro\r\nGER=Gerenciador"));
    EXPECT_EQ(ultimaChamada().value(QLatin1String("params")).toArray(), QJsonArray{"ING_"});

    servidor.answerResult(R"({"fields":[],"rows":[]})");
    // Any reply that is not text, here a data packet, gives an empty list.
    EXPECT_EQ(GetSistemasMenu(conexao, QString()), QString());
}

TEST_F(MetodosRemotosTest, ASequenciaDesconectaEmTodoCaminho)
{
    {
        TSequenciaChamadas sequencia(conexao);
        EXPECT_TRUE(conexao.connected());
        // encerra disconnects before the scope ends; the destructor afterwards must not reconnect
        // or fail.
        sequencia.encerra();
        EXPECT_FALSE(conexao.connected());
    }
    EXPECT_FALSE(conexao.connected());

    // An HTTP 500 must raise an ENetError of kind Http; the sequence's destructor runs during
    // unwinding and still closes the connection.
    servidor.answerWith([](const httplib::Request &, httplib::Response &response) { response.status = 500; });
    try {
        const TSequenciaChamadas sequencia(conexao);
        GetMenuPLS(conexao);
        FAIL() << "an HTTP 500 gave no error";
    } catch (const ENetError &erro) {
        EXPECT_EQ(erro.kind(), ENetError::Kind::Http);
    }
    EXPECT_FALSE(conexao.connected());

    // Already connected: the sequence does not connect again and still disconnects at its end.
    int conexoes = 0;
    QObject::connect(&conexao, &TNetConnection::beforeConnect, [&] { ++conexoes; });
    // Connecting here fires beforeConnect once, so a count of 1 below shows the sequence itself
    // did not connect again.
    conexao.setConnected(true);
    {
        const TSequenciaChamadas sequencia(conexao);
    }
    EXPECT_EQ(conexoes, 1);
    EXPECT_FALSE(conexao.connected());

    conexao.setPort(closedPort());
    // When the connection cannot be opened, the constructor throws and the connection is left
    // closed.
    EXPECT_THROW(TSequenciaChamadas{conexao}, ENetError);
    EXPECT_FALSE(conexao.connected());
}

} // namespace

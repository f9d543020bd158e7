// The client's wire road for menus of 1,000 to 100,000 items, each beside the toolkit's floor for
// the same bytes or the same document in the same run:
//   Decode_AnswerToDataSet   the bytes of a GetMenu answer read as the editor reads them (the
//                            envelope, the packet, the filled dataset);
//     floor Floor_ParseAnswer: QJsonDocument::fromJson of the same bytes.
//   Encode_DataSetToRequest  a configuration dataset written as the body of its SetMenu request;
//     floor Floor_WriteRequest: Qt's JSON writer (QJsonDocument::toJson) of the same request.
// The ratios are printed at the end, on both clocks.

#include "MenusDeBancada.h"
#include "TClientDataSet.h"
#include "TNetConnection.h"
#include "TRelatorioRazoes.h"
#include "TRpcAnswerReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

const QString EndPoint = QStringLiteral("127.0.0.1:8080");
const QJsonArray SetMenuArgs{QStringLiteral("9999"), QStringLiteral("O"), QStringLiteral("000000000001"),
                             QStringLiteral("FIN")};

struct Dados
{
    TClientDataSet configuracao;
    QByteArray resposta; // the GetMenu answer of the configuration, as the server writes it
    QJsonObject pedido;  // the SetMenu request of the configuration, as a document
};

Dados &dados(int items)
{
    static std::map<int, std::unique_ptr<Dados>> cache;
    auto &slot = cache[items];
    if (!slot) {
        slot = std::make_unique<Dados>();
        buildConfig(slot->configuracao, menuItems(items));
        slot->resposta = R"({"jsonrpc":"2.0","id":1,"result":)" + slot->configuracao.dataBytes() + "}";
        QJsonArray params = SetMenuArgs;
        params.append(slot->configuracao.data());
        slot->pedido = QJsonObject{{QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                                   {QStringLiteral("id"), 1},
                                   {QStringLiteral("method"), QStringLiteral("SetMenu")},
                                   {QStringLiteral("params"), params}};
    }
    return *slot;
}

void Floor_ParseAnswer(benchmark::State &state)
{
    const QByteArray &bytes = dados(int(state.range(0))).resposta;
    for (auto _ : state) {
        // The same copy as the decode makes, so that both pay for it.
        const QByteArray recebida(bytes.constData(), bytes.size());
        QJsonDocument document = QJsonDocument::fromJson(recebida);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Decode_AnswerToDataSet(benchmark::State &state)
{
    const QByteArray &bytes = dados(int(state.range(0))).resposta;
    for (auto _ : state) {
        // The answer arrives in a buffer of its own, which the reader may cut in place.
        QByteArray recebida(bytes.constData(), bytes.size());
        const TRemoteValue valor =
            TRpcAnswerReader(EndPoint, QStringLiteral("GetMenu"), 1).read(std::move(recebida));
        TClientDataSet ds;
        valor.assignTo(ds);
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Floor_WriteRequest(benchmark::State &state)
{
    const QJsonObject &pedido = dados(int(state.range(0))).pedido;
    for (auto _ : state) {
        QByteArray bytes = QJsonDocument(pedido).toJson(QJsonDocument::Compact);
        benchmark::DoNotOptimize(bytes);
    }
}

void Encode_DataSetToRequest(benchmark::State &state)
{
    const TClientDataSet &configuracao = dados(int(state.range(0))).configuracao;
    for (auto _ : state) {
        QByteArray bytes =
            TNetConnection::requestBody(1, QStringLiteral("SetMenu"), SetMenuArgs, configuracao.dataBytes());
        benchmark::DoNotOptimize(bytes);
    }
}

#define MENU_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Floor_ParseAnswer) MENU_SIZES;
BENCHMARK(Decode_AnswerToDataSet) MENU_SIZES;
BENCHMARK(Floor_WriteRequest) MENU_SIZES;
BENCHMARK(Encode_DataSetToRequest) MENU_SIZES;

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRelatorioRazoes reporter(
        {{"Decode_AnswerToDataSet", "Floor_ParseAnswer"}, {"Encode_DataSetToRequest", "Floor_WriteRequest"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Data packet encode and decode of menus of 1,000 to 100,000 rows, each beside the floor of
// parsing the same bytes with QJsonDocument::fromJson alone. The ratios are printed at the end.

#include "TClientDataSet.h"
#include "TDataPacket.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

const std::array<const char *, 16> Words{
    "Cadastro de Clientes",
    "Emissão de Notas Fiscais",
    "Relatório de Vendas por Período",
    "Configuração de Menu",
    "Contas a Pagar",
    "Contas a Receber",
    "Movimentação de Estoque",
    "Inventário",
    "Pedidos de Compra",
    "Lançamentos Contábeis",
    "Balancete",
    "Folha de Pagamento",
    "Parâmetros do Sistema",
    "Trocar Operador",
    "Conciliação Bancária",
    "Orçamentos",
};

const std::array<const char *, 6> Systems{"GER", "FIN", "EST", "FAT", "COM", "CTB"};

QByteArray sampleBitmap()
{
    // A 16x16 bitmap of 8 bits per pixel with its palette: the usual size of a menu image.
    QByteArray bitmap(1078, '\0');
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    for (int i = 54; i < bitmap.size(); ++i)
        bitmap[i] = char((i * 37) & 0xFF);
    return addGraphicHeader(bitmap);
}

QList<TFieldDef> menuFields()
{
    return {{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
            {QStringLiteral("DSCAPTION"), TFieldType::String, 80},
            {QStringLiteral("DSBPL"), TFieldType::String, 10},
            {QStringLiteral("NRTIPOMENU"), TFieldType::Integer},
            {QStringLiteral("NRATALHO"), TFieldType::Integer},
            {QStringLiteral("NRGRUPO"), TFieldType::Integer},
            {QStringLiteral("NRNIVEL"), TFieldType::Integer},
            {QStringLiteral("FGIMAGEM"), TFieldType::Graphic},
            {QStringLiteral("NRBUTTONLEFT"), TFieldType::Integer}};
}

// A menu as the server sends it: ten submenus per top item, nine screens in each, captions with
// accents and accelerators, a few shortcuts, toolbar buttons and images.
void buildMenu(TClientDataSet &ds, int rowCount)
{
    ds.createDataSet(menuFields());
    const QByteArray image = sampleBitmap();
    int top = 0, sub = 0, leaf = 0;
    for (int i = 0; i < rowCount; ++i) {
        const int slot = i % 101;
        int level = 0;
        QString code;
        if (slot == 0) {
            ++top;
            sub = 0;
            code = QStringLiteral("%1").arg(top, 2, 10, QLatin1Char('0'));
        } else if ((slot - 1) % 10 == 0) {
            ++sub;
            leaf = 0;
            level = 1;
            code =
                QStringLiteral("%1.%2").arg(top, 2, 10, QLatin1Char('0')).arg(sub, 2, 10, QLatin1Char('0'));
        } else {
            ++leaf;
            level = 2;
            code = QStringLiteral("%1.%2.%3")
                       .arg(top, 2, 10, QLatin1Char('0'))
                       .arg(sub, 2, 10, QLatin1Char('0'))
                       .arg(leaf, 2, 10, QLatin1Char('0'));
        }
        QString caption = u'&' + QString::fromUtf8(Words[size_t(i) % Words.size()]);
        if (i % 7 == 0)
            caption.prepend(QChar(0x00A4));
        const QVariant bpl = level == 2 ? QVariant(QString::fromLatin1(Systems[size_t(i) % Systems.size()]) +
                                                   QString::number(10000 + i % 90000))
                                        : QVariant();
        const int kind = i % 13 == 0 ? -1 : (i % 97 == 0 ? 2 + i % 13 : 0);
        const int shortCut = i % 11 == 0 ? 0x4041 + i % 26 : 0;
        ds.appendRecord({code, caption, bpl, kind, shortCut, i % 50 == 0 ? 9 : 0, level,
                         i % 200 == 0 ? QVariant(image) : QVariant(),
                         i % 40 == 0 ? QVariant(i / 40) : QVariant()});
    }
}

const QByteArray &packetBytes(int rows)
{
    static std::map<int, QByteArray> cache;
    auto it = cache.find(rows);
    if (it == cache.end()) {
        TClientDataSet ds;
        buildMenu(ds, rows);
        it = cache.emplace(rows, ds.dataBytes()).first;
    }
    return it->second;
}

void Floor_FromJson(benchmark::State &state)
{
    const QByteArray &bytes = packetBytes(int(state.range(0)));
    for (auto _ : state) {
        QJsonDocument document = QJsonDocument::fromJson(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Decode_Bytes(benchmark::State &state)
{
    const QByteArray &bytes = packetBytes(int(state.range(0)));
    for (auto _ : state) {
        TClientDataSet ds;
        ds.setData(bytes);
        benchmark::DoNotOptimize(ds.recordCount());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void Encode_Bytes(benchmark::State &state)
{
    TClientDataSet ds;
    ds.setData(packetBytes(int(state.range(0))));
    for (auto _ : state) {
        QByteArray bytes = ds.dataBytes();
        benchmark::DoNotOptimize(bytes);
    }
}

void Decode_Object(benchmark::State &state)
{
    const QJsonObject object = QJsonDocument::fromJson(packetBytes(int(state.range(0)))).object();
    for (auto _ : state) {
        TClientDataSet ds;
        ds.setData(object);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

void Encode_Object(benchmark::State &state)
{
    TClientDataSet ds;
    ds.setData(packetBytes(int(state.range(0))));
    for (auto _ : state) {
        QJsonObject object = ds.data();
        benchmark::DoNotOptimize(object);
    }
}

#define MENU_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Floor_FromJson) MENU_SIZES;
BENCHMARK(Decode_Bytes) MENU_SIZES;
BENCHMARK(Encode_Bytes) MENU_SIZES;
BENCHMARK(Decode_Object) MENU_SIZES;
BENCHMARK(Encode_Object) MENU_SIZES;

// Prints, after the usual table, each operation's time divided by the floor of the same size.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median) {
                const std::string name = run.run_name.function_name + "/" + run.run_name.args;
                if (median || !m_medians.count(name))
                    m_times[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                if (median)
                    m_medians[name] = true;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // Both clocks: on a machine shared with other work the CPU time is the steadier one.
        std::printf("\nRatio to the floor (QJsonDocument::fromJson of the same bytes):  real    cpu\n");
        for (const auto &[name, time] : m_times) {
            const auto slash = name.find('/');
            const std::string floorName = "Floor_FromJson" + name.substr(slash);
            if (name.rfind("Floor_", 0) == 0 || !m_times.count(floorName))
                continue;
            const auto &floor = m_times.at(floorName);
            std::printf("  %-24s %6.2f %6.2f\n", name.c_str(), time.first / floor.first,
                        time.second / floor.second);
        }
    }

private:
    std::map<std::string, std::pair<double, double>> m_times; // real, cpu
    std::map<std::string, bool> m_medians;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The editor's whole load of a system, without widgets, at 1,000 to 100,000 items: the answers'
// bytes of the default menu, of the operator's configuration and of his groups' grants read as
// the editor reads them into its datasets, then both trees loaded, the configured one with its
// preview entries and toolbar. Beside it, in the same run, the floor of parsing the same bytes
// with QJsonDocument::fromJson.
//
// Memory_EditorLoad loads 100,000 items once in a fresh process state and reports, from
// /proc/self/status, how much the resident memory grew by what the editor keeps (both trees,
// the preview and toolbar, the default menu and grants datasets) and its peak during the load;
// beside them the growth of the heap in use, which leaves out freed memory not yet given back.
// Run it on its own (--benchmark_filter=Memory) so that no other benchmark's heap blurs it.

#include "LayoutsMenu.h"
#include "MenusDeBancada.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TPreviewMenu.h"
#include "TRelatorioRazoes.h"
#include "TRpcAnswerReader.h"
#include "TToolBarModel.h"

#include <QJsonDocument>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const QString EndPoint = QStringLiteral("127.0.0.1:8080");

QByteArray resposta(int id, const TClientDataSet &ds)
{
    return R"({"jsonrpc":"2.0","id":)" + QByteArray::number(id) + R"(,"result":)" + ds.dataBytes() + "}";
}

// The three answers of choosing a system, as the server writes them.
struct Respostas
{
    explicit Respostas(int count)
    {
        const std::vector<Item> items = menuItems(count);
        TClientDataSet ds;
        buildDefault(ds, items);
        padrao = resposta(1, ds);
        buildConfig(ds, items);
        configuracao = resposta(2, ds);
        buildGrants(ds, items);
        grupo = resposta(3, ds);
    }
    qint64 bytes() const { return padrao.size() + configuracao.size() + grupo.size(); }
    QByteArray padrao, configuracao, grupo;
};

const Respostas &respostas(int count)
{
    static std::map<int, std::unique_ptr<Respostas>> cache;
    auto &slot = cache[count];
    if (!slot)
        slot = std::make_unique<Respostas>(count);
    return *slot;
}

// What the editor holds of a load, and the load itself as the editor runs it.
class TEditorSemTela
{
public:
    TEditorSemTela() : m_model(m_preview, m_toolbar)
    {
        m_model.Contexto().FTipoOperGrup = QStringLiteral("O");
        m_model.Contexto().FCodOperGrup = QStringLiteral("000000000001");
    }

    // Each answer arrives in a buffer of its own, handed over to the reader.
    void Carrega(QByteArray padrao, QByteArray configuracao, QByteArray grupo)
    {
        const TRemoteValue valorPadrao = Le(std::move(padrao), 1);
        const TRemoteValue valorConfiguracao = Le(std::move(configuracao), 2);
        const TRemoteValue valorGrupo = Le(std::move(grupo), 3);
        auto novoPadrao = std::make_unique<TClientDataSet>();
        auto novaConfiguracao = std::make_unique<TClientDataSet>();
        auto novoGrupo = std::make_unique<TClientDataSet>();
        valorPadrao.assignTo(*novoPadrao);
        valorConfiguracao.assignTo(*novaConfiguracao);
        valorGrupo.assignTo(*novoGrupo);

        std::swap(m_padrao, novoPadrao);
        std::swap(m_grupo, novoGrupo);
        m_model.Contexto().cdsConfigGrupo = m_grupo.get();
        m_model.ClearTree(m_model.tvwConfigMenu(), true);
        m_model.imlImagens().Clear();
        m_model.LoadTree(m_model.tvwPadrao(), *m_padrao, false, false);
        novaConfiguracao->setLogChanges(false);
        m_model.LoadTree(m_model.tvwConfigMenu(), *novaConfiguracao, true, false);
    }

    TConfigMenuModel &Modelo() { return m_model; }
    int Botoes() const { return m_toolbar.ControlCount(); }
    int Entradas() const { return m_preview.EntryCount(); }

private:
    static TRemoteValue Le(QByteArray resposta, int id)
    {
        return TRpcAnswerReader(EndPoint, QStringLiteral("GetMenu"), id).read(std::move(resposta));
    }

    TPreviewMenu m_preview;
    TToolBarModel m_toolbar;
    TConfigMenuModel m_model;
    std::unique_ptr<TClientDataSet> m_padrao = std::make_unique<TClientDataSet>();
    std::unique_ptr<TClientDataSet> m_grupo = std::make_unique<TClientDataSet>();
};

QByteArray copia(const QByteArray &bytes)
{
    return QByteArray(bytes.constData(), bytes.size());
}

void Floor_ParseAnswers(benchmark::State &state)
{
    const Respostas &r = respostas(int(state.range(0)));
    for (auto _ : state) {
        // The same copies as the load makes, so that both pay for them.
        for (const QByteArray *bytes : {&r.padrao, &r.configuracao, &r.grupo}) {
            QJsonDocument document = QJsonDocument::fromJson(copia(*bytes));
            benchmark::DoNotOptimize(document);
        }
    }
    state.SetBytesProcessed(state.iterations() * r.bytes());
}

void EditorLoad_AnswersToTrees(benchmark::State &state)
{
    const Respostas &r = respostas(int(state.range(0)));
    TEditorSemTela editor;
    for (auto _ : state) {
        QByteArray padrao = copia(r.padrao), configuracao = copia(r.configuracao), grupo = copia(r.grupo);
        editor.Carrega(std::move(padrao), std::move(configuracao), std::move(grupo));
        benchmark::DoNotOptimize(editor.Modelo().tvwConfigMenu().Count());
    }
    state.counters["nodes"] = editor.Modelo().tvwConfigMenu().Count() + editor.Modelo().tvwPadrao().Count();
    state.counters["entries"] = editor.Entradas();
    state.counters["buttons"] = editor.Botoes();
}

void Memory_EditorLoad(benchmark::State &state)
{
    const Respostas &r = respostas(int(state.range(0)));
    for (auto _ : state) {
        QByteArray padrao = copia(r.padrao), configuracao = copia(r.configuracao), grupo = copia(r.grupo);
        const qint64 kept = configuracao.size(); // what keeping the configuration's answer would cost
        resetPeakResident();
        const qint64 antes = residentBytes();
        const qint64 heapAntes = heapInUseBytes();
        auto editor = std::make_unique<TEditorSemTela>();
        editor->Carrega(std::move(padrao), std::move(configuracao), std::move(grupo));
        const qint64 depois = residentBytes();
        state.counters["heap_growth_MB"] = double(heapInUseBytes() - heapAntes) / (1024.0 * 1024.0);
        const qint64 pico = peakResidentBytes();
        constexpr double MB = 1024.0 * 1024.0;
        state.counters["resident_growth_MB"] = double(depois - antes) / MB;
        state.counters["peak_growth_MB"] = double(pico - antes) / MB;
        state.counters["answer_bytes_MB"] = double(r.bytes()) / MB;
        state.counters["config_answer_MB"] = double(kept) / MB;
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(Memory_EditorLoad)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#define MENU_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Floor_ParseAnswers) MENU_SIZES;
BENCHMARK(EditorLoad_AnswersToTrees) MENU_SIZES;

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRelatorioRazoes reporter(
        std::map<std::string, std::string>{{"EditorLoad_AnswersToTrees", "Floor_ParseAnswers"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

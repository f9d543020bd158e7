// Loading a configured menu into its tree (with the preview entries, the toolbar rows, the marks
// on the default tree and the group rule) and writing it back, at 1,000 to 100,000 items, and the
// editing commands on a 10,000-item menu inside menus of 10,000 and 100,000 items, each beside
// the floor of building a QStandardItemModel with the same texts in the same run. The ratios to
// the floor and the growth from 10,000 to 100,000 items are printed at the end.
// Also: a search typed into a tree, keystroke by keystroke, beside a QSortFilterProxyModel over a
// QStandardItemModel of the same texts filtered by the same keystrokes; and the memory that 1,000
// undoable steps keep on a 10,000-item menu.

#include "LayoutsMenu.h"
#include "MenusDeBancada.h"
#include "TClientDataSet.h"
#include "TComandosEdicao.h"
#include "TConfigMenuModel.h"
#include "TEdicaoMenu.h"
#include "TMenuTreeModel.h"
#include "TPesquisaMenu.h"
#include "TPreviewMenu.h"
#include "TRelatorioRazoes.h"
#include "TToolBarModel.h"

#include <QBuffer>
#include <QImage>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QUndoStack>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

struct Fixture
{
    explicit Fixture(int count) : items(menuItems(count)), model(preview, toolbar)
    {
        buildConfig(config, items);
        buildDefault(padrao, items);
        buildGrants(grants, items);
        model.Contexto().FTipoOperGrup = QStringLiteral("O");
        model.Contexto().FCodOperGrup = QStringLiteral("000000000001");
        model.Contexto().Sistema = QStringLiteral("FIN");
        model.Contexto().cdsConfigGrupo = &grants;
        model.LoadTree(model.tvwPadrao(), padrao, false, false);
        model.LoadTree(model.tvwConfigMenu(), config, true, false);
    }
    std::vector<Item> items;
    TPreviewMenu preview;
    TToolBarModel toolbar;
    TConfigMenuModel model;
    TClientDataSet config, padrao, grants;
};

Fixture &fixture(int count)
{
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto &slot = fixtures[count];
    if (!slot)
        slot = std::make_unique<Fixture>(count);
    return *slot;
}

// The floor: the same texts nested in a QStandardItemModel, built and torn down.
void Floor_StandardItemModel(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    QStringList texts;
    std::vector<int> levels;
    for (TMenuNode *node : f.model.tvwConfigMenu().Nodes()) {
        texts << node->Text();
        levels.push_back(node->Level());
    }
    for (auto _ : state) {
        QStandardItemModel itemModel;
        std::vector<QStandardItem *> parents{itemModel.invisibleRootItem()};
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const auto level = std::size_t(levels[std::size_t(i)]);
            parents.resize(level + 1);
            auto *item = new QStandardItem(texts.at(i));
            parents[level]->appendRow(item);
            parents.push_back(item);
        }
        benchmark::DoNotOptimize(itemModel.rowCount());
    }
}

void LoadTree_Config(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        // As the editor does when a system is chosen: the images of the last load go first.
        f.model.imlImagens().Clear();
        f.model.LoadTree(f.model.tvwConfigMenu(), f.config, true, false);
        benchmark::DoNotOptimize(f.model.tvwConfigMenu().Count());
    }
    state.counters["nodes"] = f.model.tvwConfigMenu().Count();
    state.counters["buttons"] = f.toolbar.ControlCount();
}

void SaveToCDS_Config(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    for (auto _ : state) {
        TClientDataSet ds;
        ds.createDataSet(LayoutsMenu::CamposMenuOper());
        f.model.SaveToCDS(ds);
        benchmark::DoNotOptimize(ds.recordCount());
    }
}

// ---------------------------------------------------------------------------------------------
// The editing commands on a menu whose first top-level item holds 10,000 items (its first
// submenu 1,000 screens), the rest of the menu growing with the size: each command touches the
// same items at every size, so none of them should grow with the menu.

constexpr int GrandeSubmenus = 10;
constexpr int GrandeFolhas = 999; // per submenu; the first one has one more

std::vector<Item> menuComUmGrande(int count)
{
    std::vector<Item> items;
    items.reserve(std::size_t(count) + 16);
    const auto codigo = [](std::initializer_list<int> partes) {
        QStringList texto;
        for (int parte : partes)
            texto << QStringLiteral("%1").arg(parte, 4, 10, QLatin1Char('0'));
        return texto.join(u'.');
    };
    int tela = 0;
    const auto folha = [&](QString code) {
        ++tela;
        return Item{code, captionOf(tela), QStringLiteral("G%1").arg(tela, 7, 10, QLatin1Char('0')), 2};
    };
    items.push_back({codigo({1}), QStringLiteral("Grande"), {}, 0});
    for (int s = 1; s <= GrandeSubmenus; ++s) {
        items.push_back({codigo({1, s}), QStringLiteral("Sub %1").arg(s), {}, 1});
        for (int f = 1; f <= GrandeFolhas + (s == 1 ? 1 : 0); ++f)
            items.push_back(folha(codigo({1, s, f})));
    }
    for (int top = 2; int(items.size()) < count; ++top) {
        items.push_back({codigo({top}), QStringLiteral("Menu %1").arg(top), {}, 0});
        for (int s = 1; s <= 10; ++s) {
            items.push_back({codigo({top, s}), QStringLiteral("Sub %1").arg(s), {}, 1});
            for (int f = 1; f <= 9; ++f)
                items.push_back(folha(codigo({top, s, f})));
        }
    }
    return items;
}

// The configured menu with every item, and a default menu with the same items none of which
// the configuration holds yet (all red, all can be dragged).
struct FixtureEdicao
{
    explicit FixtureEdicao(int count) : items(menuComUmGrande(count)), model(preview, toolbar), edicao(model)
    {
        buildConfig(config, items);
        padrao.createDataSet(LayoutsMenu::CamposMenu());
        for (const Item &item : items)
            padrao.appendRecord({item.code, item.caption,
                                 item.bpl.isEmpty() ? QVariant() : QVariant(item.bpl), -1, 0, 0, item.level,
                                 QVariant(), QVariant()});
        buildGrants(grants, items);
        model.Contexto().FTipoOperGrup = QStringLiteral("O");
        model.Contexto().cdsConfigGrupo = &grants;
        Recarrega();
    }
    void Recarrega()
    {
        model.LoadTree(model.tvwPadrao(), padrao, false, false);
        model.LoadTree(model.tvwConfigMenu(), config, true, false);
    }
    TMenuNode *Grande() { return model.tvwConfigMenu().TopLevel(0); }
    std::vector<Item> items;
    TPreviewMenu preview;
    TToolBarModel toolbar;
    TConfigMenuModel model;
    TEdicaoMenu edicao;
    TClientDataSet config, padrao, grants;
};

FixtureEdicao &fixtureEdicao(int count)
{
    static std::map<int, std::unique_ptr<FixtureEdicao>> fixtures;
    auto &slot = fixtures[count];
    if (!slot)
        slot = std::make_unique<FixtureEdicao>(count);
    return *slot;
}

void DisableEnable_TopMenu10k(benchmark::State &state)
{
    FixtureEdicao &f = fixtureEdicao(int(state.range(0)));
    for (auto _ : state) {
        f.edicao.Desabilita(f.Grande());
        f.edicao.Habilita(f.Grande());
    }
    state.counters["touched"] = 10011;
}

void Delete_TopMenu10k(benchmark::State &state)
{
    FixtureEdicao &f = fixtureEdicao(int(state.range(0)));
    for (auto _ : state) {
        f.edicao.Exclui(f.Grande());
        state.PauseTiming();
        f.Recarrega();
        state.ResumeTiming();
    }
}

// A submenu of 1,000 screens rebuilt from the default menu as the user does it: the submenu
// dropped with Shift on the big menu, then each of its screens with Shift on the copy.
void CopyFromDefault_Submenu1k(benchmark::State &state)
{
    FixtureEdicao &f = fixtureEdicao(int(state.range(0)));
    for (auto _ : state) {
        TMenuNode *origem = f.model.tvwPadrao().TopLevel(0)->Item(0);
        const TCopia copia = f.edicao.CopiaItemPadrao(origem, f.Grande(), true);
        for (int i = 0; i < origem->Count(); ++i)
            f.edicao.CopiaItemPadrao(origem->Item(i), copia.No, true);
        state.PauseTiming();
        f.Recarrega();
        state.ResumeTiming();
    }
}

// What the administrator types, one keystroke at a time: about one item in twelve matches at
// the end, most at the start.
const QStringList &Digitado()
{
    static const QStringList prefixos = [] {
        const QString palavra = QStringLiteral("relatório");
        QStringList lista;
        for (qsizetype n = 1; n <= palavra.size(); ++n)
            lista << palavra.left(n);
        return lista;
    }();
    return prefixos;
}

// The editor's path for each keystroke: the search over the tree's folded texts, then the marks
// the view draws (matches and the items that hold them). The texts are indexed before the
// timing, as after the first keystroke.
void Search_Keystrokes(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    TMenuTreeModel itens(f.model.tvwConfigMenu(), f.model.imlImagens(), TTipoArvore::Configurada, QString());
    TPesquisaMenu pesquisa(f.model.tvwConfigMenu());
    pesquisa.Pesquisa(QStringLiteral("x"));
    std::size_t achados = 0;
    for (auto _ : state) {
        for (const QString &consulta : Digitado()) {
            itens.SetPesquisa(pesquisa.Pesquisa(consulta), true);
            achados = pesquisa.Resultado().size();
        }
        pesquisa.Limpa();
    }
    state.counters["matches"] = double(achados);
    state.counters["per_keystroke_ms"] =
        benchmark::Counter(double(Digitado().size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The first keystroke after an edit: the folded texts are built again.
void Search_FirstKeystrokeAfterEdit(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    TMenuTreeModel itens(f.model.tvwConfigMenu(), f.model.imlImagens(), TTipoArvore::Configurada, QString());
    TPesquisaMenu pesquisa(f.model.tvwConfigMenu());
    TMenuNode *editado = f.model.tvwConfigMenu().GetFirstNode();
    const QString texto = editado->Text();
    int n = 0;
    for (auto _ : state) {
        editado->SetText(texto + QString::number(n++ % 2));
        pesquisa.Limpa();
        itens.SetPesquisa(pesquisa.Pesquisa(QStringLiteral("r")), true);
    }
    editado->SetText(texto);
}

// The floor: the same texts in a QStandardItemModel under a QSortFilterProxyModel that keeps the
// ancestors of matches, filtered by the same keystrokes (letter case ignored, accents not), then
// walked as a view walks what it shows, so that the proxy settles which rows stay.
void Floor_ProxyFilterKeystrokes(benchmark::State &state)
{
    Fixture &f = fixture(int(state.range(0)));
    QStandardItemModel itemModel;
    std::vector<QStandardItem *> parents{itemModel.invisibleRootItem()};
    for (TMenuNode *node : f.model.tvwConfigMenu().Nodes()) {
        const auto level = std::size_t(node->Level());
        parents.resize(level + 1);
        auto *item = new QStandardItem(node->Text());
        parents[level]->appendRow(item);
        parents.push_back(item);
    }
    QSortFilterProxyModel proxy;
    proxy.setRecursiveFilteringEnabled(true);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(&itemModel);
    std::size_t vistos = 0;
    const std::function<void(const QModelIndex &)> percorre = [&](const QModelIndex &pai) {
        const int linhas = proxy.rowCount(pai);
        vistos += std::size_t(linhas);
        for (int linha = 0; linha < linhas; ++linha)
            percorre(proxy.index(linha, 0, pai));
    };
    for (auto _ : state) {
        for (const QString &consulta : Digitado()) {
            proxy.setFilterFixedString(consulta);
            vistos = 0;
            percorre(QModelIndex());
        }
        proxy.setFilterFixedString(QString());
    }
    state.counters["rows_shown"] = double(vistos);
    state.counters["per_keystroke_ms"] =
        benchmark::Counter(double(Digitado().size()), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}

// 1,000 steps of the kinds an administrator makes most (disable, move, delete, copy from the
// default tree) pushed on a stack over a 10,000-item menu; the heap they keep is reported, then
// all are undone.
void UndoStack_1000Steps(benchmark::State &state)
{
    FixtureEdicao &f = fixtureEdicao(int(state.range(0)));
    double bytes = 0;
    for (auto _ : state) {
        QUndoStack pilha;
        const qint64 antes = heapInUseBytes();
        for (int passo = 0; passo < 1000; ++passo) {
            TMenuNode *sub = f.Grande()->Item(passo % f.Grande()->Count());
            if (sub->Count() < 2)
                continue;
            TMenuNode *folha = sub->Item(1 + passo % (sub->Count() - 1));
            switch (passo % 4) {
            case 0:
                pilha.push(new TComandoHabilitacao(f.edicao, folha));
                break;
            case 1:
                pilha.push(new TComandoMovimento(f.edicao, folha, sub->GetFirstChild(), false));
                break;
            case 2:
                pilha.push(new TComandoExclusao(f.edicao, folha));
                break;
            default:
                pilha.push(new TComandoCopia(f.edicao, f.model.tvwPadrao().Item(2 + passo % 5000), sub, true));
                break;
            }
        }
        bytes = double(heapInUseBytes() - antes);
        state.PauseTiming();
        pilha.setIndex(0);
        state.ResumeTiming();
    }
    state.counters["heap_MB_for_1000_steps"] = bytes / 1e6;
}

#define MENU_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
#define EDIT_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Floor_StandardItemModel) MENU_SIZES;
BENCHMARK(LoadTree_Config) MENU_SIZES;
BENCHMARK(SaveToCDS_Config) MENU_SIZES;
BENCHMARK(DisableEnable_TopMenu10k) EDIT_SIZES;
BENCHMARK(Delete_TopMenu10k) EDIT_SIZES;
BENCHMARK(CopyFromDefault_Submenu1k) EDIT_SIZES;
BENCHMARK(Floor_ProxyFilterKeystrokes) MENU_SIZES;
BENCHMARK(Search_Keystrokes) MENU_SIZES;
BENCHMARK(Search_FirstKeystrokeAfterEdit) MENU_SIZES;
BENCHMARK(UndoStack_1000Steps)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TRelatorioRazoes reporter({{"LoadTree_Config", "Floor_StandardItemModel"},
                               {"SaveToCDS_Config", "Floor_StandardItemModel"},
                               {"DisableEnable_TopMenu10k", "Floor_StandardItemModel"},
                               {"Delete_TopMenu10k", "Floor_StandardItemModel"},
                               {"CopyFromDefault_Submenu1k", "Floor_StandardItemModel"},
                               {"Search_Keystrokes", "Floor_ProxyFilterKeystrokes"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Loading a configured menu into its tree (with the preview entries, the toolbar rows, the marks
// on the default tree and the group rule) and writing it back, at 1,000 to 100,000 items, and the
// editing commands on a 10,000-item menu inside menus of 10,000 and 100,000 items, each beside
// the floor of building a QStandardItemModel with the same texts in the same run. The ratios to
// the floor and the growth from 10,000 to 100,000 items are printed at the end.

#include "LayoutsMenu.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TEdicaoMenu.h"
#include "TPreviewMenu.h"
#include "TToolBarModel.h"

#include <QBuffer>
#include <QImage>
#include <QStandardItemModel>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

const std::array<const char *, 12> Words{
    "Cadastro de Clientes",
    "Emissão de Notas Fiscais",
    "Relatório de Vendas",
    "Configuração de Menu",
    "Contas a Pagar",
    "Contas a Receber",
    "Movimentação de Estoque",
    "Inventário",
    "Pedidos de Compra",
    "Lançamentos Contábeis",
    "Balancete",
    "Orçamentos",
};

QByteArray sampleImage(int i)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 255));
    for (int y = 3; y < 13; ++y)
        for (int x = 3; x < 13; ++x)
            image.setPixel(x, y, qRgb(i * 40 % 256, 80, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return addGraphicHeader(bytes);
}

struct Item
{
    QString code;
    QString caption;
    QString bpl;
    int level;
};

// A system's menu: top items holding ten submenus of nine screens each.
std::vector<Item> menuItems(int count)
{
    std::vector<Item> items;
    items.reserve(std::size_t(count));
    int top = 0, sub = 0, leaf = 0;
    for (int i = 0; i < count; ++i) {
        const int slot = i % 101;
        Item item;
        if (slot == 0) {
            ++top;
            sub = 0;
            item = {QStringLiteral("%1").arg(top, 4, 10, QLatin1Char('0')), {}, {}, 0};
        } else if ((slot - 1) % 10 == 0) {
            ++sub;
            leaf = 0;
            item = {
                QStringLiteral("%1.%2").arg(top, 4, 10, QLatin1Char('0')).arg(sub, 2, 10, QLatin1Char('0')),
                {},
                {},
                1};
        } else {
            ++leaf;
            item = {QStringLiteral("%1.%2.%3")
                        .arg(top, 4, 10, QLatin1Char('0'))
                        .arg(sub, 2, 10, QLatin1Char('0'))
                        .arg(leaf, 2, 10, QLatin1Char('0')),
                    {},
                    QStringLiteral("FIN%1").arg(i, 5, 10, QLatin1Char('0')),
                    2};
        }
        item.caption = u'&' + QString::fromUtf8(Words[std::size_t(i) % Words.size()]);
        items.push_back(item);
    }
    return items;
}

// The configured menu as the server delivers it: every item, own captions, disabled items,
// shortcuts, images, a toolbar row for one item in 40 and its separators, and a mark for the
// default tree for one screen in ten, all in the text order of their codes, as the server
// sorts them.
void buildConfig(TClientDataSet &ds, const std::vector<Item> &items)
{
    ds.createDataSet(LayoutsMenu::CamposMenu());
    std::array<QByteArray, 4> images;
    for (int i = 0; i < 4; ++i)
        images[std::size_t(i)] = sampleImage(i);
    std::vector<QVariantList> rows;
    rows.reserve(items.size() + items.size() / 8);
    for (std::size_t n = 0; n < items.size(); ++n) {
        const int i = int(n);
        const Item &item = items[n];
        const QString caption = i % 7 == 0 ? QString(QChar(0x00A4) + item.caption) : item.caption;
        const int kind = i % 13 == 0 ? -1 : (item.bpl.isEmpty() || i % 97 != 0 ? 0 : 15);
        rows.push_back({item.code, caption, item.bpl.isEmpty() ? QVariant() : QVariant(item.bpl), kind,
                        i % 11 == 0 ? 0x4041 + i % 26 : 0, i % 50 == 0 ? 9 : 0, item.level,
                        i % 200 == 0 ? QVariant(images[std::size_t(i / 200) % 4]) : QVariant(),
                        i % 40 == 0 ? QVariant(i) : QVariant()});
        if (i % 400 == 0)
            rows.push_back(
                {QStringLiteral("SEP%1").arg(i), QVariant(), QVariant(), 0, 0, 0, 0, QVariant(), i + 1});
        if (!item.bpl.isEmpty() && i % 10 == 0)
            rows.push_back({QString(QStringLiteral("XXX.") + item.bpl), QVariant(), QVariant(), 0, 0, 0, 0,
                            QVariant(), QVariant()});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const QVariantList &a, const QVariantList &b) {
        return a.first().toString() < b.first().toString();
    });
    for (const QVariantList &row : rows)
        ds.appendRecord(row);
}

void buildDefault(TClientDataSet &ds, const std::vector<Item> &items)
{
    ds.createDataSet(LayoutsMenu::CamposMenu());
    for (const Item &item : items)
        ds.appendRecord({item.code, item.caption, item.bpl.isEmpty() ? QVariant() : QVariant(item.bpl), 0, 0,
                         0, item.level, QVariant(), QVariant()});
}

// What the operator's groups grant: one screen in twenty.
void buildGrants(TClientDataSet &ds, const std::vector<Item> &items)
{
    ds.createDataSet({{QStringLiteral("DSBPL"), TFieldType::String, 10},
                      {QStringLiteral("NRTIPOMENU"), TFieldType::Integer}});
    for (std::size_t n = 0; n < items.size(); n += 20)
        if (!items[n].bpl.isEmpty())
            ds.appendRecord({items[n].bpl.toLower(), 0});
}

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
        return Item{code, u'&' + QString::fromUtf8(Words[std::size_t(tela) % Words.size()]),
                    QStringLiteral("G%1").arg(tela, 7, 10, QLatin1Char('0')), 2};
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

#define MENU_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
#define EDIT_SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(Floor_StandardItemModel) MENU_SIZES;
BENCHMARK(LoadTree_Config) MENU_SIZES;
BENCHMARK(SaveToCDS_Config) MENU_SIZES;
BENCHMARK(DisableEnable_TopMenu10k) EDIT_SIZES;
BENCHMARK(Delete_TopMenu10k) EDIT_SIZES;
BENCHMARK(CopyFromDefault_Submenu1k) EDIT_SIZES;

// Prints, after the usual table, each operation's time divided by the floor of the same size,
// and how each grows from 10,000 to 100,000 items (10 is linear).
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = run.run_name.function_name;
            const int size = std::stoi(run.run_name.args);
            if (median || !m_medians.count({name, size}))
                m_times[name][size] = run.GetAdjustedRealTime();
            if (median)
                m_medians[{name, size}] = true;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto floor = m_times.find("Floor_StandardItemModel");
        if (floor == m_times.end())
            return;
        std::printf(
            "\nRatio to the floor (QStandardItemModel with the same texts), growth 10,000 -> 100,000:\n");
        for (const auto &[name, times] : m_times) {
            if (name == floor->first)
                continue;
            std::printf("  %-18s", name.c_str());
            for (const auto &[size, time] : times)
                if (floor->second.count(size))
                    std::printf("  %6d: %6.2f", size, time / floor->second.at(size));
            if (times.count(10000) && times.count(100000))
                std::printf("   growth %5.1f", times.at(100000) / times.at(10000));
            std::printf("\n");
        }
        if (floor->second.count(10000) && floor->second.count(100000))
            std::printf("  %-18s growth %5.1f\n", "floor",
                        floor->second.at(100000) / floor->second.at(10000));
    }

private:
    std::map<std::string, std::map<int, double>> m_times;
    std::map<std::pair<std::string, int>, bool> m_medians;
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

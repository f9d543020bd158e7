/*
 * Tests TConfigMenuModel through the TModeloTeste fixture, which owns the model, a toolbar, a
 * preview menu and the config dataset. Rows from a menu dataset are loaded into the configured
 * tree or the default tree. Loading the configured tree also builds a preview entry per node and
 * toolbar buttons, prunes items with no content and applies marks and group grants. Enabling and
 * disabling then change the kinds and visibility of nodes and their mirrors. Writing walks the
 * tree back into dataset rows with renumbered codes. Round trips through a simulated server check
 * that loading again gives the same tree, toolbar and bytes.
 */
#include "EMenuError.h"
#include "MenuTestUtil.h"
#include "TClientDataSet.h"
#include "TConfigMenuModel.h"
#include "TMenuTree.h"
#include "TPreviewMenu.h"
#include "TToolBarModel.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace menutest;

namespace {

// The own-caption marker as a string, placed in front of a caption in the test rows.
const QString marca = QString(MarcaCaptionPropria);

class ConfigMenuModel : public ::testing::Test, protected TModeloTeste
{
protected:
    // Gives the dataset the operator menu layout with a code column tamanhoCodigo characters wide,
    // then lets the model write its configured tree into it.
    void salva(TClientDataSet &ds, int tamanhoCodigo = 20)
    {
        ds.createDataSet(LayoutsMenu::CamposMenuOper(tamanhoCodigo));
        model.SaveToCDS(ds);
    }
    // The record of the node at the given preorder position; the node must exist, because the
    // result is dereferenced.
    TDadosMenu &dados(TMenuTree &tree, int absoluto) { return *tree.Item(absoluto)->Data(); }
};

// ---------------------------------------------------------------------------------------------
// Loading

TEST_F(ConfigMenuModel, EmptyDatasetGivesEmptyTreeAndAnEmptyShownToolbar)
{
    // The toolbar starts with a button and hidden, so the load must be seen to clear it and show
    // it again.
    toolbar.AddButton(0, 0);
    toolbar.SetVisible(false);
    carregaConfig({});
    EXPECT_TRUE(model.tvwConfigMenu().IsEmpty());
    EXPECT_EQ(toolbar.ControlCount(), 0);
    EXPECT_TRUE(toolbar.Visible());
    EXPECT_EQ(model.tvwConfigMenu().Selected(), nullptr);
    EXPECT_EQ(preview.Count(), 0);
}

TEST_F(ConfigMenuModel, RowsAreTakenInTheTextOrderOfTheirCodes)
{
    // Codes sort as text, so "01" < "01.01" < "01.02" < "02" and every parent comes before its
    // children whatever the dataset order.
    carregaConfig({{"02", "B", "GER00002"},
                   {"01.02", "A2", "GER00012", 0, 1},
                   {"01", "A", ""},
                   {"01.01", "A1", "GER00011", 0, 1}});
    EXPECT_EQ(captions(model.tvwConfigMenu()), QStringList({"A", "  A1", "  A2", "B"}));
    EXPECT_EQ(model.tvwConfigMenu().Selected(), model.tvwConfigMenu().GetFirstNode());
}

// Each level list becomes rows with the codes 00, 01, … and captions a, b, …; the expected
// outlines show that a row never goes more than one level deeper than the row before it.
TEST_F(ConfigMenuModel, NestsByLevelOneStepAtATime)
{
    struct Caso
    {
        std::vector<int> niveis;
        QStringList esperado;
    };
    const std::vector<Caso> casos = {
        {{0, 2, 2}, {"a", "  b", "    c"}},
        {{0, 1, 2, 0}, {"a", "  b", "    c", "d"}},
        {{5, 5, 6}, {"a", "  b", "    c"}}, // the first row is top-level whatever its level
        {{0, 1, -1}, {"a", "  b", "c"}},    // above the top counts as the top
        {{0, 1, 2, 3, 1}, {"a", "  b", "    c", "      d", "  e"}},
    };
    for (const Caso &caso : casos) {
        std::vector<Linha> linhas;
        for (std::size_t i = 0; i < caso.niveis.size(); ++i)
            linhas.push_back({QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')),
                              QString(QChar('a' + int(i))), QStringLiteral("GER%1").arg(i), 0,
                              caso.niveis[i]});
        carregaConfig(linhas);
        EXPECT_EQ(captions(model.tvwConfigMenu()), caso.esperado) << caso.niveis.size();
    }
}

TEST_F(ConfigMenuModel, SpecialRowsMakeNoNode)
{
    // Toolbar separator rows, mark rows, the VERSAO row and rows whose caption has the shape of
    // "1.02.003" or "a.bc.def" must add no node next to the ordinary item.
    const std::vector<Linha> especiais = {
        {"SEP1", "x", "", 0, 0, 0, 0, 3},
        {"XXX.FIN99999", "x"},
        {"VERSAO", "x"},
        {"05", "1.02.003"},
        {"06", "a.bc.def"},
    };
    for (const Linha &especial : especiais) {
        carregaConfig({{"01", "Item", "GER00001"}, especial});
        EXPECT_EQ(model.tvwConfigMenu().Count(), 1) << especial.codigo.toStdString();
    }
    // A caption one character longer than that shape is an ordinary item again.
    carregaConfig({{"01", "Item", "GER00001"}, {"06", "1.02.0034", "GER00002"}});
    EXPECT_EQ(model.tvwConfigMenu().Count(), 2) << "nine characters are no version";
}

TEST_F(ConfigMenuModel, CaptionsWithAndWithoutTheOwnMarker)
{
    // The caption field is cut to 80 characters; the marker does not count toward the 80, so
    // marker plus 80 characters keeps all 80.
    const QString longa = QString(80, QLatin1Char('x'));
    carregaConfig({{"01", "&Padrão", "GER00001"},
                   {"02", marca + "&Própria", "GER00002"},
                   {"03", marca, "GER00003"},
                   {"04", marca + longa, "GER00004"},
                   {"05", longa + "y", "GER00005"}});
    TMenuTree &t = model.tvwConfigMenu();
    // Without the marker, the caption is also the default caption; with it, the marker is removed
    // and there is no default caption.
    EXPECT_EQ(dados(t, 0).Caption.text(), "&Padrão");
    EXPECT_EQ(dados(t, 0).CaptionPadrao.text(), "&Padrão");
    EXPECT_EQ(dados(t, 1).Caption.text(), "&Própria");
    EXPECT_TRUE(dados(t, 1).CaptionPadrao.isEmpty());
    // The tree text drops the '&' and adds the screen code in parentheses.
    EXPECT_EQ(t.Item(1)->Text(), "Própria (GER00002)");
    EXPECT_TRUE(dados(t, 2).Caption.isEmpty());
    EXPECT_TRUE(dados(t, 2).CaptionPadrao.isEmpty());
    EXPECT_EQ(dados(t, 3).Caption.text(), longa) << "the marker does not cost the last character";
    EXPECT_EQ(dados(t, 4).Caption.text(), longa);
    EXPECT_EQ(dados(t, 4).CaptionPadrao.text(), longa);
}

TEST_F(ConfigMenuModel, RecordTakesTheRowsValues)
{
    // Fields after the screen: kind, level, shortcut and group. Kind 8 and kind -10 give checked
    // preview items, and kind -10 is hidden as well.
    carregaConfig({{"01", "&Arquivo", ""},
                   {"01.01", "&Abrir", "GER10000", 0, 1, 0x4000 | 'O', 265},
                   {"01.02", "Barra", "", 8, 1},
                   {"01.03", "Status", "GER10001", -10, 1}});
    TMenuTree &t = model.tvwConfigMenu();
    const TDadosMenu &abrir = dados(t, 1);
    EXPECT_EQ(abrir.Codigo.text(), "01.01");
    EXPECT_EQ(abrir.Atalho, 0x4000 | 'O');
    EXPECT_EQ(abrir.Grupo, 265);
    EXPECT_TRUE(abrir.Proprio);
    EXPECT_EQ(abrir.Botao, nullptr);
    ASSERT_NE(abrir.MenuItem, nullptr);
    EXPECT_EQ(abrir.MenuItem->Caption(), "&Abrir");
    EXPECT_EQ(abrir.MenuItem->ShortCut(), 0x4000 | 'O');
    // The record keeps the group as read (265), while the preview item holds 9.
    EXPECT_EQ(abrir.MenuItem->GroupIndex(), 9);
    EXPECT_EQ(abrir.MenuItem->Hint(), "GER10000");
    EXPECT_FALSE(abrir.MenuItem->Checked());
    EXPECT_TRUE(dados(t, 2).MenuItem->Checked());
    EXPECT_TRUE(dados(t, 3).MenuItem->Checked());
    EXPECT_FALSE(dados(t, 3).MenuItem->Visible());
    // A negative kind shows state image 1; other nodes show -1.
    EXPECT_EQ(t.Item(3)->StateIndex(), 1);
    EXPECT_EQ(t.Item(2)->StateIndex(), -1);
    // The top-level preview item owns the three child entries, and each child's MenuIndex is its
    // position among them.
    EXPECT_EQ(t.Item(0)->Data()->MenuItem->Count(), 3);
    EXPECT_EQ(dados(t, 2).MenuItem->Parent(), dados(t, 0).MenuItem);
    EXPECT_EQ(dados(t, 2).MenuItem->MenuIndex(), 1);
}

TEST_F(ConfigMenuModel, TextsAreCutToTheirFieldLengths)
{
    TClientDataSet ds;
    QList<TFieldDef> campos = LayoutsMenu::CamposMenu();
    // The columns are made wider than the record's fields so that the record's own limits show: a
    // code of 20, a caption of 80 and a screen code of 10 characters.
    campos[0].size = 30;
    campos[1].size = 100;
    campos[2].size = 20;
    ds.createDataSet(campos);
    const QString codigo = QStringLiteral("01") + QString(28, QLatin1Char('9'));
    ds.appendRecord({codigo, QString(90, QLatin1Char('c')), QStringLiteral("GER500001234"), 0, 0, 0, 0,
                     QVariant(), QVariant()});
    model.LoadTree(model.tvwConfigMenu(), ds, true, false);
    const TDadosMenu &d = dados(model.tvwConfigMenu(), 0);
    EXPECT_EQ(d.Codigo.size(), 20);
    EXPECT_EQ(d.Caption.size(), 80);
    EXPECT_EQ(d.CaptionPadrao.size(), 80);
    EXPECT_EQ(d.Bpl.text(), "GER5000012");
}

TEST_F(ConfigMenuModel, MarksComplementTheFirstDefaultItemWithTheScreen)
{
    // The default tree holds GER10100 twice, under two different submenus.
    carregaPadrao({{"01", "Cadastros", ""},
                   {"01.01", "Clientes", "GER10100", 0, 1},
                   {"01.02", "Fornecedores", "GER10200", 0, 1},
                   {"02", "Outro", ""},
                   {"02.01", "Clientes de novo", "GER10100", 0, 1},
                   {"02.02", "Caixa", "GER20000", 0, 1}});
    TMenuTree &p = model.tvwPadrao();
    EXPECT_FALSE(p.Item(0)->Expanded());

    // Mark rows, "XXX." followed by a screen code, disable the first default item with that
    // screen. Two marks for the same screen leave it unchanged, a mark in lower case matches
    // nothing, and an unknown screen is ignored.
    carregaConfig({{"01", "Caixa", "GER20000"},
                   {"XXX.GER10100", ""},
                   {"XXX.GER10200", ""},
                   {"XXX.GER10200", ""},
                   {"XXX.ger20000", ""},
                   {"XXX.GER99999", ""}});
    EXPECT_EQ(dados(p, 1).TipoMenu, -1);
    EXPECT_EQ(dados(p, 4).TipoMenu, 0) << "only the first item with the screen";
    EXPECT_EQ(dados(p, 2).TipoMenu, 0) << "two marks leave the item as it was";
    EXPECT_EQ(dados(p, 5).TipoMenu, 0) << "marks compare letter case";
    EXPECT_TRUE(p.Item(0)->Expanded()) << "the marked item is made visible";
    EXPECT_FALSE(p.Item(3)->Expanded());
    // The marks make no configured node, so only Caixa is in the configured tree.
    EXPECT_EQ(model.tvwConfigMenu().Count(), 1);
}

TEST_F(ConfigMenuModel, MarksOfTheDefaultMenuItselfApplyAfterItsItems)
{
    // The mark row sorts before the items, yet still disables Clientes, so marks are applied after
    // all items are loaded.
    carregaPadrao({{"XXX.GER10100", ""}, {"01", "Clientes", "GER10100"}, {"02", "Caixa", "GER20000"}});
    EXPECT_EQ(dados(model.tvwPadrao(), 0).TipoMenu, -1);
    EXPECT_EQ(dados(model.tvwPadrao(), 1).TipoMenu, 0);
}

// A loaded node makes its text when first asked. Whatever happens to its record first, the text
// must be the one that the node had when it was loaded: each case runs once with every text read
// right after the loads and once without, and both must end with the same texts.
TEST_F(ConfigMenuModel, TextsMadeWhenFirstAskedAreTheTextsOfTheLoad)
{
    struct Caso
    {
        const char *nome;
        std::function<void(TConfigMenuModel &)> depois;
    };
    // The actions that run after the loads: nothing, disabling and enabling nodes, or changing
    // records directly.
    const std::vector<Caso> casos{
        {"marks only", [](TConfigMenuModel &) {}},
        {"disable and enable",
         [](TConfigMenuModel &m) {
             m.DesabilitaNo(m.tvwConfigMenu().Item(0));
             m.HabilitaNo(m.tvwConfigMenu().Item(2));
         }},
        {"record changed in place",
         [](TConfigMenuModel &m) {
             m.tvwConfigMenu().Item(2)->Data()->Caption = QStringLiteral("Outra");
             m.tvwPadrao().Item(3)->Data()->TipoMenu = -1;
         }},
    };
    // Reading every node's text forces any text not yet made to be made.
    const auto textos = [](const TMenuTree &tree) {
        QStringList lista;
        for (const TMenuNode *node : tree.Nodes())
            lista << node->Text();
        return lista;
    };
    for (const Caso &caso : casos) {
        std::array<std::string, 2> resultados;
        std::array<quint64, 2> geracoes{};
        // The first pass reads all texts right after each load, and the second pass does not.
        for (const bool lidosNaCarga : {true, false}) {
            TModeloTeste modelo;
            modelo.carregaPadrao({{"XXX.GER30000", ""},
                                  {"01", "&Cadastros", ""},
                                  {"01.01", "&Clientes", "GER10100", 0, 1, 0x4043},
                                  {"01.02", "Caixa", "GER20000", 0, 1},
                                  {"01.03", "Bancos", "GER30000", 0, 1}});
            if (lidosNaCarga)
                textos(modelo.model.tvwPadrao());
            modelo.carregaConfig({{"01", "&Cadastros", ""},
                                  {"01.01", "&Clientes", "GER10100", 0, 1, 0x4043},
                                  {"01.02", "Caixa", "GER20000", -1, 1},
                                  {"XXX.GER10100", ""}});
            if (lidosNaCarga)
                textos(modelo.model.tvwConfigMenu());
            caso.depois(modelo.model);
            // The default texts, a "|" divider and the configured texts, joined into one string
            // per pass.
            resultados[lidosNaCarga] =
                (textos(modelo.model.tvwPadrao()) + QStringList{"|"} + textos(modelo.model.tvwConfigMenu()))
                    .join(u'\n')
                    .toStdString();
            // Both passes must also end at the same text generation counter.
            geracoes[lidosNaCarga] = modelo.model.tvwConfigMenu().TextGeneration();
        }
        EXPECT_EQ(resultados[0], resultados[1]) << caso.nome;
        EXPECT_EQ(geracoes[0], geracoes[1]) << caso.nome;
    }
}

TEST_F(ConfigMenuModel, PruningRemovesEmptyItemsAndRedundantSeparators)
{
    struct Caso
    {
        const char *nome;
        std::vector<Linha> linhas;
        QStringList esperado;
    };
    // Each case holds the rows to load, with their code, caption, screen, kind and level, and the
    // captions expected after pruning, indented two spaces per level.
    const std::vector<Caso> casos = {
        {"disabled calculator goes, enabled stays",
         {{"01", "M", ""},
          {"01.01", "Calc", "", -3, 1},
          {"01.02", "Tela", "A0000001", 0, 1},
          {"02", "N", ""},
          {"02.01", "Calc", "", 2, 1}},
         {"M", "  Tela", "N", "  Calc"}},
        {"submenu without screens goes with its items",
         {{"01", "Vazio", ""},
          {"01.01", "a", "", 0, 1},
          {"01.02", "-", "", 1, 1},
          {"01.03", "b", "", 1, 1},
          {"02", "Cheio", ""},
          {"02.01", "Tela", "A0000001", 0, 1}},
         {"Cheio", "  Tela"}},
        {"a separator submenu stays",
         {{"01", "-", ""}, {"01.01", "a", "", 0, 1}, {"02", "T", "A0000001"}},
         {"-", "T"}},
        {"top-level separators stay, also first and last",
         {{"01", "-", ""}, {"02", "T", "A0000001"}, {"03", "-", ""}, {"04", "-", ""}},
         {"-", "T", "-", "-"}},
        {"leading, trailing and doubled separators inside a submenu",
         {{"01", "M", ""},
          {"01.01", "-", "", 0, 1},
          {"01.02", "a", "A0000001", 0, 1},
          {"01.03", "-", "", 0, 1},
          {"01.04", "-", "", 0, 1},
          {"01.05", "-", "", 0, 1},
          {"01.06", "b", "A0000002", 0, 1},
          {"01.07", "-", "", 0, 1},
          {"01.08", "-", "", 0, 1}},
         {"M", "  a", "  -", "  b"}},
        {"a separator left alone by an emptied neighbour goes",
         {{"01", "M", ""},
          {"01.01", "a", "A0000001", 0, 1},
          {"01.02", "-", "", 0, 1},
          {"01.03", "Vazio", "", 0, 1}},
         {"M", "  a"}},
        {"a submenu of empty submenus goes",
         {{"01", "M", ""}, {"01.01", "N", "", 0, 1}, {"01.01.01", "O", "", 0, 2}, {"02", "T", "A0000001"}},
         {"T"}},
        {"top-level commands and their subtrees are left alone",
         {{"01", "Janelas", "", 14}, {"01.01", "x", "", 0, 1}, {"02", "Vazio", "", -1}},
         {"Janelas", "  x"}},
        {"a disabled top-level menu with a screen below stays",
         {{"01", "M", "", -1}, {"01.01", "a", "A0000001", -1, 1}},
         {"M", "  a"}},
        // Each reason alone in an otherwise clean menu: the load must see that there is work.
        {"only a doubled separator",
         {{"01", "M", ""},
          {"01.01", "a", "A0000001", 0, 1},
          {"01.02", "-", "", 0, 1},
          {"01.03", "-", "", 0, 1},
          {"01.04", "b", "A0000002", 0, 1}},
         {"M", "  a", "  -", "  b"}},
        {"only a leading separator",
         {{"01", "M", ""}, {"01.01", "-", "", 0, 1}, {"01.02", "a", "A0000001", 0, 1}},
         {"M", "  a"}},
        {"only a trailing separator deep down",
         {{"01", "M", ""},
          {"01.01", "N", "", 0, 1},
          {"01.01.01", "a", "A0000001", 0, 2},
          {"01.01.02", "-", "", 0, 2}},
         {"M", "  N", "    a"}},
        {"only an empty leaf at the end",
         {{"01", "M", ""}, {"01.01", "a", "A0000001", 0, 1}, {"02", "Vazio", ""}},
         {"M", "  a"}},
    };
    // Each load replaces the previous tree, and the preview must keep exactly one entry per
    // surviving node.
    for (const Caso &caso : casos) {
        carregaConfig(caso.linhas);
        EXPECT_EQ(captions(model.tvwConfigMenu()), caso.esperado) << caso.nome;
        EXPECT_EQ(preview.EntryCount(), model.tvwConfigMenu().Count()) << caso.nome;
    }
}

// The pruning stated plainly and checked on random menus: a node stays when its subtree holds a
// screen or an enabled command; among a submenu's children that stay, separators at either end
// go and a run of separators keeps its first; top-level commands keep their whole subtrees and
// top-level separators stay.
TEST_F(ConfigMenuModel, PruningFollowsItsRuleOnRandomMenus)
{
    // A random menu node: a caption, a screen code, a kind and its children.
    struct No
    {
        QString caption;
        QString bpl;
        int tipo = 0;
        std::vector<No> filhos;
    };
    // A fixed seed makes every run build the same 300 menus, so a failing case number can be
    // repeated.
    std::mt19937 sorteio(20261213);
    const auto sorteia = [&sorteio](int n) { return int(sorteio() % unsigned(n)); };
    int telas = 0;
    std::function<No(int)> gera = [&](int nivel) {
        No no;
        // From level 3 on, only choices 0 to 3 are drawn, so no more submenus are made and the
        // depth stays bounded.
        switch (sorteia(nivel < 3 ? 6 : 4)) {
        case 0:
            no = {QStringLiteral("-"), {}, 0, {}};
            break;
        case 1:
            // A screen whose kind is -1, 0 or 1; its caption and screen share the running counter.
            no = {QStringLiteral("t%1").arg(++telas), QStringLiteral("T%1").arg(telas), sorteia(3) - 1, {}};
            break;
        case 2:
            // A command of kind 14, or ~14 (-15), a disabled one.
            no = {QStringLiteral("c%1").arg(++telas), {}, sorteia(2) ? 14 : ~14, {}};
            break;
        case 3:
            no = {QStringLiteral("v%1").arg(++telas), {}, 0, {}};
            break;
        default:
            // A submenu of kind 0 or 14 with 0 to 5 children.
            no = {QStringLiteral("m%1").arg(++telas), {}, sorteia(2) ? 0 : 14, {}};
            for (int n = sorteia(6); n > 0; --n)
                no.filhos.push_back(gera(nivel + 1));
        }
        return no;
    };
    // A leaf has content when it has a screen, even a disabled one, or an enabled command (kind 2
    // or more); a parent has content when any child has.
    std::function<bool(const No &)> temConteudo = [&](const No &no) {
        if (no.filhos.empty())
            return !no.bpl.isEmpty() || no.tipo >= 2;
        return std::any_of(no.filhos.begin(), no.filhos.end(), temConteudo);
    };
    const auto ehSeparador = [](const No &no) { return no.caption == QLatin1String("-"); };
    // Writes the expected outline of a kept submenu: it keeps the children with content and the
    // separators, trims separators at both ends, and writes only the first of each run of
    // separators.
    std::function<void(const No &, int, QStringList &)> escreve = [&](const No &no, int nivel,
                                                                      QStringList &saida) {
        saida << QString(nivel * 2, QLatin1Char(' ')) + no.caption;
        std::vector<const No *> ficam;
        for (const No &filho : no.filhos)
            if (temConteudo(filho) || ehSeparador(filho))
                ficam.push_back(&filho);
        while (!ficam.empty() && ehSeparador(*ficam.front()))
            ficam.erase(ficam.begin());
        while (!ficam.empty() && ehSeparador(*ficam.back()))
            ficam.pop_back();
        for (std::size_t i = 0; i < ficam.size(); ++i)
            if (!(i > 0 && ehSeparador(*ficam[i]) && ehSeparador(*ficam[i - 1])))
                escreve(*ficam[i], nivel + 1, saida);
    };
    // Top-level commands are expected exactly as generated, children included.
    std::function<void(const No &, int, QStringList &)> escreveIntacto = [&](const No &no, int nivel,
                                                                             QStringList &saida) {
        saida << QString(nivel * 2, QLatin1Char(' ')) + no.caption;
        for (const No &filho : no.filhos)
            escreveIntacto(filho, nivel + 1, saida);
    };
    // Turns the random tree into dataset rows; a child's code adds a two-digit "." suffix to its
    // parent's, so the third child of "02" is "02.03".
    std::function<void(const No &, const QString &, int, std::vector<Linha> &)> linhas =
        [&](const No &no, const QString &codigo, int nivel, std::vector<Linha> &saida) {
            saida.push_back({codigo, no.caption, no.bpl, no.tipo, nivel});
            for (std::size_t i = 0; i < no.filhos.size(); ++i)
                linhas(no.filhos[i], codigo + QStringLiteral(".%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                       nivel + 1, saida);
        };

    for (int caso = 0; caso < 300; ++caso) {
        std::vector<No> topo;
        for (int n = 1 + sorteia(6); n > 0; --n)
            topo.push_back(gera(0));
        std::vector<Linha> dataset;
        QStringList esperado;
        for (std::size_t i = 0; i < topo.size(); ++i) {
            linhas(topo[i], QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), 0, dataset);
            // At the top, commands keep their whole subtree, and separators stay without trimming.
            if (topo[i].tipo >= 2)
                escreveIntacto(topo[i], 0, esperado);
            else if (temConteudo(topo[i]) || ehSeparador(topo[i]))
                escreve(topo[i], 0, esperado);
        }
        carregaConfig(dataset);
        ASSERT_EQ(captions(model.tvwConfigMenu()), esperado) << "case " << caso;
        ASSERT_EQ(preview.EntryCount(), model.tvwConfigMenu().Count()) << "case " << caso;
        // The load shows the entries as a full walk over the menu would.
        const auto visiveis = [this] {
            std::vector<bool> lista;
            for (TMenuNode *node : model.tvwConfigMenu().Nodes())
                lista.push_back(node->Data()->MenuItem->Visible());
            return lista;
        };
        const std::vector<bool> daCarga = visiveis();
        // A full visibility pass after the load must not change anything the load already set.
        model.AjustaMenuVisivel();
        ASSERT_EQ(visiveis(), daCarga) << "case " << caso;
    }
}

TEST_F(ConfigMenuModel, PruningAnAlreadyMirroredTreeReleasesItsMirrors)
{
    carregaConfig(
        {{"01", "M", ""}, {"01.01", "a", "A0000001", 0, 1, 0, 0, 1}, {"01.02", "b", "A0000002", 0, 1}});
    TMenuTree &t = model.tvwConfigMenu();
    // Removing the screens leaves the records without content, so pruning must take the whole
    // tree, its preview entries and its toolbar button.
    dados(t, 1).Bpl = QString();
    dados(t, 2).Bpl = QString();
    model.RemoveItensVazios(t);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(preview.EntryCount(), 0);
    EXPECT_EQ(toolbar.ControlCount(), 0);
}

TEST_F(ConfigMenuModel, PreviewVisibilityFollowsContentAndState)
{
    // The operator is granted B0000001, so the disabled item b stays visible.
    operadorCom({"B0000001"});
    carregaConfig({{"01", "Desab", "", -1},
                   {"01.01", "a", "A0000001", -1, 1},
                   {"02", "M", ""},
                   {"02.01", "-", "", 1, 1},
                   {"02.02", "b", "B0000001", -1, 1},
                   {"02.03", "-", "", 0, 1},
                   {"02.04", "c", "A0000002", 0, 1},
                   {"03", "-", ""}});
    TMenuTree &t = model.tvwConfigMenu();
    EXPECT_EQ(captions(t), QStringList({"Desab", "  a", "M", "  b", "  -", "  c", "-"}));
    std::vector<bool> visiveis;
    for (TMenuNode *node : t.Nodes())
        visiveis.push_back(node->Data()->MenuItem->Visible());
    // Desab and its disabled child are hidden, while the separators and the granted item b are
    // shown.
    EXPECT_EQ(visiveis, std::vector<bool>({false, false, true, true, true, true, true}));
    EXPECT_EQ(preview.Count(), 3);
    EXPECT_EQ(preview.Images(), &model.imlImagens());
}

TEST_F(ConfigMenuModel, DefaultTreeGetsNoMirrorsAndLeavesTheImagesDetached)
{
    // Loading the configured tree first gives a button that the default load must leave alone.
    carregaConfig({{"01", "T", "A0000001", 0, 0, 0, 0, 1}});
    ASSERT_EQ(toolbar.ControlCount(), 1);
    carregaPadrao({{"01", "T", "A0000001", 0, 0, 0, 0, 1}});
    // Default nodes get no preview item and no button.
    EXPECT_EQ(dados(model.tvwPadrao(), 0).MenuItem, nullptr);
    EXPECT_EQ(dados(model.tvwPadrao(), 0).Botao, nullptr);
    EXPECT_EQ(toolbar.ControlCount(), 1) << "the toolbar belongs to the configured tree";
    EXPECT_EQ(preview.Images(), nullptr);
}

TEST_F(ConfigMenuModel, ToolbarRowsBuildButtonsInPositionOrder)
{
    // Button positions: b 10, SEP7 15, c 20, a 30. Vazio (5) and row 99 are pruned, so they get no
    // button, and SEP9 has no position.
    carregaConfig({{"01", "M", ""},
                   {"01.01", "a", "A0000001", 0, 1, 0, 0, 30},
                   {"01.02", "b", "A0000002", -1, 1, 0, 0, 10},
                   {"01.03", "Vazio", "", 0, 1, 0, 0, 5},
                   {"02", "c", "A0000003", 0, 0, 0, 0, 20},
                   {"SEP7", "", "", 0, 0, 0, 0, 15},
                   {"SEP9", "", "", 0, 0, 0, 0},
                   {"99", "nada", "", 0, 0, 0, 0, 1}});
    TMenuTree &t = model.tvwConfigMenu();
    EXPECT_EQ(captions(t), QStringList({"M", "  a", "  b", "c"}));
    EXPECT_EQ(barra(toolbar), QStringList({"b2", "|", "b3", "b1"}));
    // Buttons follow position order, so a is the fourth control and b the first.
    EXPECT_EQ(dados(t, 1).Botao, toolbar.Controls(3));
    EXPECT_EQ(dados(t, 2).Botao, toolbar.Controls(0));
    // b's button exists but is hidden, because b is disabled.
    EXPECT_FALSE(toolbar.Controls(0)->Visible()) << "disabled own item";
    EXPECT_TRUE(toolbar.Controls(2)->Visible());
    EXPECT_EQ(dados(t, 0).Botao, nullptr);
    EXPECT_TRUE(toolbar.Visible());
    // The toolbar is refreshed once for the whole load.
    EXPECT_EQ(toolbar.RefreshCount(), 1);
}

TEST_F(ConfigMenuModel, ToolbarRowsWithEqualPositionsFollowTheirCodes)
{
    // Both rows have position 1, so the button order comes from the codes, 01 before 02.
    carregaConfig({{"02", "b", "A0000002", 0, 0, 0, 0, 1}, {"01", "a", "A0000001", 0, 0, 0, 0, 1}});
    EXPECT_EQ(barra(toolbar), QStringList({"b0", "b1"}));
}

TEST_F(ConfigMenuModel, ImagesWithAndWithoutTheGraphicHeaderLoadMasked)
{
    const QRgb fundo = qRgb(255, 0, 255);
    const QRgb frente = qRgb(10, 120, 200);
    const QByteArray plano = bmp(quadrado(fundo, frente));
    // The same picture stored as a plain bitmap, behind the graphic header and as a 32-bit bitmap,
    // plus a row with no image.
    carregaConfig({{"01", "a", "A0000001", 0, 0, 0, 0, {}, plano},
                   {"02", "b", "A0000002", 0, 0, 0, 0, {}, addGraphicHeader(plano)},
                   {"03", "c", "A0000003", 0, 0, 0, 0, {}, bmp(quadrado(fundo, frente, 32))},
                   {"04", "d", "A0000004"}});
    TMenuTree &t = model.tvwConfigMenu();
    ASSERT_EQ(model.imlImagens().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.Item(i)->ImageIndex(), i);
        EXPECT_EQ(t.Item(i)->SelectedIndex(), i);
        EXPECT_EQ(dados(t, i).MenuItem->ImageIndex(), i);
        const QImage &img = model.imlImagens().Image(i);
        EXPECT_EQ(img.size(), QSize(16, 16));
        // The background colour becomes transparent in every form, and the foreground stays
        // opaque.
        EXPECT_EQ(qAlpha(img.pixel(0, 15)), 0) << i;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << i;
        EXPECT_EQ(img.pixel(8, 8), frente | 0xff000000u) << i;
    }
    // The same image data still gets its own list entry, so the count is 3, not 2.
    EXPECT_EQ(model.imlImagens().Image(0), model.imlImagens().Image(1));
    // A row without an image has no image index.
    EXPECT_EQ(t.Item(3)->ImageIndex(), -1);
}

TEST_F(ConfigMenuModel, ImagesAccumulateOverLoads)
{
    const QByteArray imagem = bmp(quadrado(qRgb(0, 0, 0), qRgb(1, 2, 3)));
    carregaConfig({{"01", "a", "A0000001", 0, 0, 0, 0, {}, imagem}});
    carregaConfig({{"01", "a", "A0000001", 0, 0, 0, 0, {}, imagem}});
    // Images are not cleared between loads, so the second load's image gets index 1.
    EXPECT_EQ(model.imlImagens().Count(), 2);
    EXPECT_EQ(model.tvwConfigMenu().Item(0)->ImageIndex(), 1);
}

TEST_F(ConfigMenuModel, AnImageThatIsNoBitmapIsAClearError)
{
    // The second row's image bytes are no bitmap.
    criaMenu(config, {{"01", "a", "A0000001"}, {"02", "b", "A0000002", 0, 0, 0, 0, {}, QByteArray("lixo")}});
    try {
        model.LoadTree(model.tvwConfigMenu(), config, true, false);
        FAIL() << "no error";
    } catch (const EMenuError &e) {
        // The error message names the code of the failing row.
        EXPECT_TRUE(e.message().contains("02")) << e.message().toStdString();
    }
    // The load stops with the tree still usable: no longer updating, and the first two nodes kept
    // with their preview entries.
    EXPECT_EQ(model.tvwConfigMenu().Count(), 2) << "the nodes made so far stay";
    EXPECT_EQ(preview.EntryCount(), 2) << "each with its preview entry";
    EXPECT_FALSE(model.tvwConfigMenu().Updating());
}

TEST_F(ConfigMenuModel, AMissingColumnStopsTheLoadWithTheDatasetsError)
{
    // The dataset holds only the code column, so the first read of another column fails.
    config.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20}});
    config.appendRecord({QStringLiteral("01")});
    // The dataset's own error passes through, and no node is left behind.
    EXPECT_THROW(model.LoadTree(model.tvwConfigMenu(), config, true, false), EDatabaseError);
    EXPECT_TRUE(model.tvwConfigMenu().IsEmpty());
}

TEST_F(ConfigMenuModel, ValidaGrupoDisablesScreensThatNoGroupGrants)
{
    const std::vector<Linha> linhas = {{"01", "M", ""},
                                       {"01.01", "Dada", "GER10000", 0, 1},
                                       {"01.02", "Negada", "GER20000", 0, 1},
                                       {"01.03", "Negada já desabilitada", "GER30000", -1, 1},
                                       {"01.04", "Calc", "", 2, 1}};
    // The second argument turns ValidaGrupo on; with no grants, every kind stays as it was loaded.
    carregaConfig(linhas, true);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dados(model.tvwConfigMenu(), i).TipoMenu, linhas[std::size_t(i)].tipo)
            << "no grants: " << i;

    // The grant is lower case, so grants match the screen code regardless of letter case.
    operadorCom({"ger10000"});
    carregaConfig(linhas, true);
    TMenuTree &t = model.tvwConfigMenu();
    EXPECT_EQ(dados(t, 1).TipoMenu, 0);
    // The screen not granted is disabled with kind -1; the command without a screen is left at
    // kind 2.
    EXPECT_EQ(dados(t, 2).TipoMenu, -1);
    EXPECT_EQ(dados(t, 3).TipoMenu, 0);
    EXPECT_EQ(dados(t, 4).TipoMenu, 2);
    EXPECT_EQ(t.Item(2)->Text(), "Negada") << "a disabled item shows no screen code";

    // Even with the group type "G", turning ValidaGrupo off disables nothing.
    model.Contexto().FTipoOperGrup = QStringLiteral("G");
    carregaConfig(linhas, false);
    EXPECT_EQ(dados(model.tvwConfigMenu(), 2).TipoMenu, 0) << "without ValidaGrupo nothing is disabled";
}

TEST_F(ConfigMenuModel, GroupRuleMarksTheGrantedItemAndItsAncestors)
{
    // Only GER50000 is granted, and it is held both deep under Sistema and at the top as Fora.
    operadorCom({"ger50000"});
    carregaConfig({{"01", "Sistema", "", -1},
                   {"01.01", "Config", "", -1, 1},
                   {"01.01.01", "Menu", "GER50000", -1, 2},
                   {"01.01.02", "Outra", "GER50100", -1, 2},
                   {"01.02", "Irmã", "GER50200", 0, 1},
                   {"02", "Fora", "GER50000", 0, 0}});
    TMenuTree &t = model.tvwConfigMenu();
    // The granted item and its ancestors lose Proprio; Outra, Irmã and the top-level Fora keep it.
    const std::vector<bool> proprio = {false, false, false, true, true, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dados(t, i).Proprio, proprio[std::size_t(i)]) << i;
    // Those three show as enabled and visible, although their negative kinds are kept.
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(t.Item(i)->StateIndex(), -1) << i;
        EXPECT_TRUE(dados(t, i).MenuItem->Visible()) << i;
        EXPECT_LT(dados(t, i).TipoMenu, 0) << "the kind is never changed";
    }
    EXPECT_EQ(t.Item(3)->StateIndex(), 1);
    EXPECT_FALSE(dados(t, 3).MenuItem->Visible());
}

TEST_F(ConfigMenuModel, GroupRuleChangesNothingForAGroupOrWithoutGrants)
{
    const std::vector<Linha> linhas = {{"01", "M", "", -1}, {"01.01", "Menu", "GER50000", -1, 1}};
    // With no grants, the load leaves Proprio on.
    operadorCom({});
    carregaConfig(linhas);
    EXPECT_TRUE(dados(model.tvwConfigMenu(), 1).Proprio);

    operadorCom({"GER50000"});
    model.Contexto().FTipoOperGrup = QStringLiteral("G");
    carregaConfig(linhas);
    EXPECT_TRUE(dados(model.tvwConfigMenu(), 1).Proprio) << "the load applies the rule for an operator only";
    // Called directly on the granted item, CanBeChanged applies the grant and clears Proprio on
    // the ancestor.
    model.CanBeChanged(model.tvwConfigMenu().Item(1));
    EXPECT_FALSE(dados(model.tvwConfigMenu(), 0).Proprio) << "called directly it looks at the grants only";
}

TEST_F(ConfigMenuModel, GrantsIgnoreLetterCaseBeyondAscii)
{
    const QString comSurrogate = QStringLiteral("\U0001D400x"); // a letter outside the 16-bit range
    // The grants include a letter written as a surrogate pair, and accented capitals.
    operadorCom({QStringLiteral("ÇÃO1"), comSurrogate, QStringLiteral("ger50000")});
    const std::vector<std::pair<QString, bool>> casos{
        {QStringLiteral("ção1"), true},
        {QStringLiteral("ÇÃO1"), true},
        {QStringLiteral("CAO1"), false},
        {QStringLiteral("GER50000"), true},
        {QStringLiteral("\U0001D400X"), true},
        {QStringLiteral("GER5000"), false},
        {QString(), false},
    };
    for (const auto &[bpl, concede] : casos)
        EXPECT_EQ(model.GrupoConcede(bpl), concede) << bpl.toStdString();
}

TEST_F(ConfigMenuModel, GroupRuleStartsOnlyFromAnItemWithAScreen)
{
    operadorCom({"GER50000"});
    // Calc has no screen, so CanBeChanged must not start the grant rule from it.
    carregaConfig({{"01", "M", ""}, {"01.01", "Calc", "", 2, 1}});
    model.CanBeChanged(model.tvwConfigMenu().Item(1));
    EXPECT_TRUE(dados(model.tvwConfigMenu(), 1).Proprio);
    // A null node must also be accepted.
    model.CanBeChanged(nullptr);
}

TEST_F(ConfigMenuModel, ClearTreeReleasesEveryMirror)
{
    carregaConfig(
        {{"01", "M", ""}, {"01.01", "a", "A0000001", 0, 1, 0, 0, 1}, {"SEP1", "", "", 0, 0, 0, 0, 2}});
    // One item button and one separator.
    ASSERT_EQ(toolbar.ControlCount(), 2);
    model.ClearTree(model.tvwConfigMenu(), false);
    EXPECT_TRUE(model.tvwConfigMenu().IsEmpty());
    EXPECT_EQ(preview.EntryCount(), 0);
    // Without LimpaBotoes, the toolbar separator stays and the toolbar stays visible.
    EXPECT_EQ(barra(toolbar), QStringList({"|"})) << "without LimpaBotoes only the item buttons go";
    EXPECT_TRUE(toolbar.Visible());

    carregaConfig({{"01", "a", "A0000001", 0, 0, 0, 0, 1}});
    // With LimpaBotoes, everything goes and the toolbar is hidden.
    model.ClearTree(model.tvwConfigMenu(), true);
    EXPECT_EQ(toolbar.ControlCount(), 0);
    EXPECT_FALSE(toolbar.Visible());
}

TEST_F(ConfigMenuModel, LiberaNoDeletesASubtreeWithItsMirrors)
{
    // Kind 15 on M and N keeps them through pruning, so LiberaNo is what removes them.
    carregaConfig({{"01", "M", "", 15},
                   {"01.01", "N", "", 15, 1},
                   {"01.01.01", "a", "A0000001", 0, 2, 0, 0, 1},
                   {"02", "b", "A0000002", 0, 0, 0, 0, 2}});
    // Freeing M removes N and a, their preview entries and a's button; b and its button stay.
    model.LiberaNo(model.tvwConfigMenu().Item(0));
    EXPECT_EQ(captions(model.tvwConfigMenu()), QStringList({"b"}));
    EXPECT_EQ(preview.EntryCount(), 1);
    EXPECT_EQ(barra(toolbar), QStringList({"b3"}));
}

// ---------------------------------------------------------------------------------------------
// Enabling and disabling

QString estados(TMenuTree &tree)
{
    // Per node: kind, state image, preview entry shown, button shown (or -).
    QStringList partes;
    // Each part reads kind/state image/preview visible/button, with "v" for shown, "o" for hidden
    // and "-" when there is no button.
    for (TMenuNode *node : tree.Nodes()) {
        const TDadosMenu &d = *node->Data();
        partes << QStringLiteral("%1/%2/%3/%4")
                      .arg(d.TipoMenu)
                      .arg(node->StateIndex())
                      .arg(d.MenuItem->Visible() ? "v" : "o")
                      .arg(d.Botao ? (d.Botao->Visible() ? "v" : "o") : "-");
    }
    return partes.join(' ');
}

TEST_F(ConfigMenuModel, DisablingTakesTheSubtreeAndEnablingTakesItBackWithTheOwnAncestors)
{
    carregaConfig({{"01", "Topo", ""},
                   {"01.01", "Sub", "", 0, 1},
                   {"01.01.01", "Folha", "A0000001", 0, 2, 0, 0, 1},
                   {"01.01.02", "Já desabilitada", "A0000002", -16, 2},
                   {"01.02", "Irmã", "A0000003", 0, 1}});
    TMenuTree &t = model.tvwConfigMenu();
    model.DesabilitaNo(t.Item(1));
    // Disabling Sub sets kind -1 on Sub and Folha and hides them; the child already at -16 keeps
    // its kind.
    EXPECT_EQ(estados(t), "0/-1/v/- -1/1/o/- -1/1/o/o -16/1/o/- 0/-1/v/-");

    model.HabilitaNo(t.Item(1));
    // The expectations fit the disabled kind being the bitwise complement of the enabled one: -1
    // comes back as 0, and -16 as 15.
    EXPECT_EQ(estados(t), "0/-1/v/- 0/-1/v/- 0/-1/v/v 15/-1/v/- 0/-1/v/-")
        << "enabling a parent enables also what was disabled before";

    model.DesabilitaNo(t.Item(0));
    // Disabling Topo complements the kinds again (15 becomes -16); enabling Folha then enables
    // only the path Topo > Sub > Folha, and Irmã is left at -1.
    model.HabilitaNo(t.Item(2));
    EXPECT_EQ(estados(t), "0/-1/v/- 0/-1/v/- 0/-1/v/v -16/1/o/- -1/1/o/-")
        << "the path to the leaf shows again, its siblings stay disabled";
}

TEST_F(ConfigMenuModel, EnablingPassesOverAGroupEnabledAncestor)
{
    // Granting B0000001 makes Sub and Topo enabled by group through Dada, so they are not Proprio.
    operadorCom({"B0000001"});
    carregaConfig({{"01", "Topo", "", -1},
                   {"01.01", "Sub", "", -1, 1},
                   {"01.01.01", "Folha", "A0000001", -1, 2},
                   {"01.01.02", "Dada", "B0000001", -1, 2}});
    TMenuTree &t = model.tvwConfigMenu();
    ASSERT_FALSE(dados(t, 1).Proprio);
    model.HabilitaNo(t.Item(2));
    EXPECT_EQ(dados(t, 2).TipoMenu, 0);
    // Enabling Folha passes over those group-enabled ancestors instead of changing their kinds.
    EXPECT_EQ(dados(t, 1).TipoMenu, -1) << "a group-enabled parent keeps its kind";
    EXPECT_EQ(dados(t, 0).TipoMenu, -1) << "group-enabled as well, by its grandchild";

    model.DesabilitaNo(t.Item(1));
    EXPECT_EQ(t.Item(3)->StateIndex(), 1) << "disabling reaches group-enabled items too";
    EXPECT_FALSE(dados(t, 3).MenuItem->Visible());
}

// ---------------------------------------------------------------------------------------------
// Writing

struct Escrita
{
    // Code, caption and level as written; a null caption means none was written.
    QString codigo;
    QVariant caption;
    int nivel;
};

// Reads column 2 (code), column 3 (caption) and column 7 (level) of every row.
std::vector<Escrita> escritas(TClientDataSet &ds)
{
    std::vector<Escrita> linhas;
    for (ds.first(); !ds.eof(); ds.next())
        linhas.push_back({ds.fields(2).asString(), ds.fields(3).value(), ds.fields(7).asInteger()});
    return linhas;
}

// The code column of every row, in dataset order.
QStringList codigos(TClientDataSet &ds)
{
    QStringList lista;
    for (ds.first(); !ds.eof(); ds.next())
        lista << ds.fields(2).asString();
    return lista;
}

TEST_F(ConfigMenuModel, EmptyTreeWritesNothingEvenWithToolbarSeparators)
{
    // A toolbar separator alone does not make the empty tree write a row.
    toolbar.AddSeparator();
    TClientDataSet ds;
    salva(ds);
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(ConfigMenuModel, WritesCodesAndLevelsInPreOrder)
{
    carregaConfig({{"07", "M", ""},
                   {"07.01", "a", "A0000001", 0, 1},
                   {"07.05", "N", "", 0, 1},
                   {"07.05.01", "b", "A0000002", 0, 2},
                   {"07.06", "c", "A0000003", 0, 1},
                   {"08", "d", "A0000004"}});
    TClientDataSet ds;
    salva(ds);
    // Codes are remade from the tree positions in preorder, so "07.05" becomes "01.02" and "08"
    // becomes "02".
    EXPECT_EQ(codigos(ds), QStringList({"01", "01.01", "01.02", "01.02.01", "01.03", "02"}));
    std::vector<int> niveis;
    for (const Escrita &e : escritas(ds))
        niveis.push_back(e.nivel);
    EXPECT_EQ(niveis, std::vector<int>({0, 1, 1, 2, 1, 0}));
}

TEST_F(ConfigMenuModel, CaptionIsWrittenOnlyWhenItDiffersOrThereIsNoScreen)
{
    // Items 1 and 3 keep their loaded captions, item 2 is changed to "&Mudada", and Caixa is
    // changed only in letter case.
    carregaConfig({{"01", "&Padrão", "A0000001"},
                   {"02", "&Padrão", "A0000002"},
                   {"03", marca + "&Própria", "A0000003"},
                   {"04", "&Comando", "", 3},
                   {"05", "-", ""},
                   {"06", "Caixa", "A0000006"}});
    TMenuTree &t = model.tvwConfigMenu();
    dados(t, 1).Caption = QStringLiteral("&Mudada");
    dados(t, 5).Caption = QStringLiteral("caixa");
    TClientDataSet ds;
    salva(ds);
    // A screen item whose caption equals its default writes null; a changed caption, even one that
    // differs only in case, an own caption without its marker, a command and a separator are all
    // written.
    const std::vector<QVariant> esperado = {QVariant(),           QVariant("&Mudada"), QVariant("&Própria"),
                                            QVariant("&Comando"), QVariant("-"),       QVariant("caixa")};
    const auto linhas = escritas(ds);
    ASSERT_EQ(linhas.size(), esperado.size());
    for (std::size_t i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(linhas[i].caption, esperado[i]) << i;
}

TEST_F(ConfigMenuModel, WritesEveryColumnByPosition)
{
    const QByteArray imagem = bmp(quadrado(qRgb(0, 255, 0), qRgb(200, 10, 10)));
    carregaConfig({{"01", "M", "", -1},
                   {"01.01", "a", "A0000001", -16, 1, 0x8000 | 0x4000 | 'X', 9, 0, imagem},
                   {"01.02", "b", "A0000002", 0, 1}});
    // The operator or group code and the system are written into columns 0 and 1 of every row.
    model.Contexto().FCodOperGrup = QStringLiteral("000000000001");
    model.Contexto().Sistema = QStringLiteral("GER");
    toolbar.AddSeparator();
    TClientDataSet ds;
    salva(ds);
    ASSERT_EQ(ds.recordCount(), 4);
    // Record 2 is "01.01": shortcut in 6, button position in 8, group in 9 and image in 10.
    ds.setRecNo(2);
    EXPECT_EQ(ds.fields(0).asString(), "000000000001");
    EXPECT_EQ(ds.fields(1).asString(), "GER");
    EXPECT_EQ(ds.fields(4).asString(), "A0000001");
    EXPECT_EQ(ds.fields(5).asInteger(), -16);
    EXPECT_EQ(ds.fields(6).asInteger(), 0xC000 | 'X') << "Alt is written above 32767, not negative";
    EXPECT_EQ(ds.fields(8).asInteger(), 0);
    EXPECT_EQ(ds.fields(9).asInteger(), 9);
    // The image column's raw bytes carry the graphic header, and asBitmap gives the bitmap behind
    // it.
    EXPECT_EQ(stripGraphicHeader(ds.fields(10).asBytes()), ds.fields(10).asBitmap());
    EXPECT_NE(ds.fields(10).asBytes(), ds.fields(10).asBitmap()) << "stored behind the graphic header";
    const QImage gravada = TImageList::LoadBitmap(ds.fields(10).asBitmap());
    EXPECT_EQ(gravada.size(), QSize(16, 16));
    // Transparent pixels are written in the image's mask colour, here green.
    EXPECT_EQ(gravada.pixel(0, 15), qRgb(0, 255, 0)) << "masked pixels painted in the mask colour";
    EXPECT_EQ(gravada.pixel(8, 8), qRgb(200, 10, 10));
    ds.setRecNo(3);
    // Record 3 (b) has no button and no image, so both columns are null.
    EXPECT_TRUE(ds.fields(8).isNull());
    EXPECT_TRUE(ds.fields(10).isNull());
    // The toolbar separator from the load is record 4, written as SEP1 with only the common
    // columns and its position.
    ds.setRecNo(4);
    EXPECT_EQ(ds.fields(2).asString(), "SEP1");
    EXPECT_EQ(ds.fields(8).asInteger(), 1);
    EXPECT_EQ(ds.fields(0).asString(), "000000000001");
    for (int c : {3, 4, 5, 6, 7, 9, 10})
        EXPECT_TRUE(ds.fields(c).isNull()) << c;
}

TEST_F(ConfigMenuModel, SeparatorRowsAreNumberedByTheirPlaceAmongAllControls)
{
    // By position the toolbar holds a, the separator and b, so the separator is written as SEP1.
    carregaConfig({{"01", "a", "A0000001", 0, 0, 0, 0, 1},
                   {"02", "b", "A0000002", 0, 0, 0, 0, 3},
                   {"SEP1", "", "", 0, 0, 0, 0, 2}});
    TClientDataSet ds;
    salva(ds);
    EXPECT_EQ(codigos(ds), QStringList({"01", "02", "SEP1"}));
}

TEST_F(ConfigMenuModel, KeepsTwoDigitCodesUpTo99Children)
{
    std::vector<Linha> linhas = {{"01", "M", ""}};
    // 99 children under M, with codes 01.01 to 01.99.
    for (int i = 1; i <= 99; ++i)
        linhas.push_back({QStringLiteral("01.%1").arg(i, 2, 10, QLatin1Char('0')), QString::number(i),
                          QStringLiteral("A%1").arg(i), 0, 1});
    carregaConfig(linhas);
    TClientDataSet ds;
    salva(ds);
    const QStringList c = codigos(ds);
    EXPECT_EQ(c.at(1), "01.01");
    EXPECT_EQ(c.last(), "01.99");
}

TEST_F(ConfigMenuModel, MoreThan99ChildrenKeepTheirOrderOverAReload)
{
    for (int filhos : {100, 150, 1000}) {
        std::vector<Linha> linhas = {{"01", "M", ""}};
        // The loaded codes use four digits, so more than 99 children sort in the right order.
        for (int i = 1; i <= filhos; ++i)
            linhas.push_back({QStringLiteral("01.%1").arg(i, 4, 10, QLatin1Char('0')), QString::number(i),
                              QStringLiteral("A%1").arg(i), 0, 1});
        linhas.push_back({"02", "Depois", "B0000001"});
        carregaConfig(linhas);
        const QStringList antes = captions(model.tvwConfigMenu());
        TClientDataSet ds;
        salva(ds);
        const QStringList c = codigos(ds);
        // The child part widens to 3 digits beyond 99 children, and to 4 at 1000.
        const int largura = filhos >= 1000 ? 4 : 3;
        EXPECT_EQ(c.at(1), "01." + QString(largura - 1, QLatin1Char('0')) + "1") << filhos;
        EXPECT_EQ(c.at(filhos), QStringLiteral("01.%1").arg(filhos, largura, 10, QLatin1Char('0')));
        EXPECT_EQ(c.last(), "02") << "the top level keeps two digits";
        // Screen to default caption, so the simulated server can fill in the captions that were
        // written as null.
        QHash<QString, QString> captionsPadrao;
        for (const Linha &l : linhas)
            captionsPadrao.insert(l.bpl, l.caption);
        TClientDataSet volta;
        // Passes the written rows through comoServidor and loads them again; the tree must come
        // back in the same order.
        comoServidor(ds, volta, captionsPadrao);
        model.LoadTree(model.tvwConfigMenu(), volta, true, false);
        EXPECT_EQ(captions(model.tvwConfigMenu()), antes) << filhos;
    }
}

// A chain of nodes, each one level under the previous, with codes "01", "01.01", and so on; the
// last node gets a screen so pruning keeps the whole chain.
std::vector<Linha> cadeia(int profundidade)
{
    std::vector<Linha> linhas;
    QString codigo;
    for (int nivel = 0; nivel < profundidade; ++nivel) {
        codigo += (codigo.isEmpty() ? "" : ".") + QStringLiteral("01");
        linhas.push_back({codigo, QStringLiteral("N%1").arg(nivel), "", 0, nivel});
    }
    linhas.back().bpl = QStringLiteral("A0000001");
    return linhas;
}

TEST_F(ConfigMenuModel, DeepestLevelThatFitsTheCodeColumnIsWritten)
{
    carregaConfig(cadeia(7));
    TClientDataSet ds;
    salva(ds);
    // Seven levels give "01.01.01.01.01.01.01", exactly 20 characters, the default code width.
    EXPECT_EQ(codigos(ds).last(), "01.01.01.01.01.01.01");
}

TEST_F(ConfigMenuModel, TooDeepATreeIsRefusedBeforeAnythingIsWritten)
{
    // Loaded with a 40-character code so that eight levels fit the load; writing into the default
    // 20-character column needs 23 characters.
    carregaConfig(cadeia(8), false, 40);
    TClientDataSet ds;
    try {
        salva(ds);
        FAIL() << "no error";
    } catch (const EMenuError &e) {
        // The error names the deepest node, N7, and the column width, 20.
        EXPECT_TRUE(e.message().contains("N7")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("20")) << e.message().toStdString();
    }
    // The depth is checked before the first row, so the dataset stays empty.
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST_F(ConfigMenuModel, AWiderCodeColumnTakesDeeperTreesBackInTheSameShape)
{
    // Twelve levels need 12 × 2 + 11 = 35 characters, which fit a 40-character column.
    carregaConfig(cadeia(12), false, 40);
    const QStringList antes = captions(model.tvwConfigMenu());
    TClientDataSet ds;
    salva(ds, 40);
    TClientDataSet volta;
    comoServidor(ds, volta, {{"A0000001", "N11"}}, 40);
    model.LoadTree(model.tvwConfigMenu(), volta, true, false);
    EXPECT_EQ(captions(model.tvwConfigMenu()), antes);
}

// ---------------------------------------------------------------------------------------------
// Round trips

TEST_F(ConfigMenuModel, LoadWriteLoadComesBackIdentical)
{
    const QByteArray abrir = bmp(quadrado(qRgb(255, 255, 255), qRgb(0, 0, 128)));
    const QByteArray salvar = addGraphicHeader(bmp(quadrado(qRgb(192, 192, 192), qRgb(255, 255, 255))));
    // Covers own captions, shortcuts, buttons, images with and without the header, a separator,
    // several commands, a disabled screen, a granted deep screen and two toolbar separators.
    const std::vector<Linha> linhas = {
        {"01", "&Arquivo", ""},
        {"01.01", "&Abrir", "GER10100", 0, 1, 0x4000 | 'O', 0, 3, abrir},
        {"01.02", marca + "&Gravar tudo", "GER10200", 0, 1, 0x4000 | 0x2000 | 'S', 0, 1, salvar},
        {"01.03", "-", "", 1, 1},
        {"01.04", "&Imprimir", "GER10300", -1, 1, 0x8000 | 'P', 0, 7},
        {"01.05", "&Sair", "", 13, 1, 0, 9},
        {"02", "&Cadastros", "", 0},
        {"02.01", "&Clientes", "GER20100", 0, 1, 0, 0, {}, abrir},
        {"02.02", "&Fornecedores", "GER20200", 0, 1},
        {"02.02.01", "Detalhe", "GER20210", 0, 2},
        {"03", "Fe&rramentas", "", 0},
        {"03.01", "Barra de ferramentas", "", 8, 1},
        {"03.02", "Barra de status", "", -10, 1},
        {"03.03", "Calculadora", "", 2, 1, 0x70},
        {"04", "-", ""},
        {"05", "&Janelas", "", 14},
        {"SEP3", "", "", 0, 0, 0, 0, 2},
        {"SEP9", "", "", 0, 0, 0, 0, 5},
    };
    // The grant on GER20210 makes its ancestors group-enabled.
    operadorCom({"GER20210"});
    carregaConfig(linhas);
    const QStringList primeiro = retrato(model, model.tvwConfigMenu());
    const QStringList barraPrimeira = barra(toolbar);

    // Default captions only for screen items without the marker, as the server would supply them.
    QHash<QString, QString> captionsPadrao;
    for (const Linha &l : linhas)
        if (!l.bpl.isEmpty() && !l.caption.startsWith(marca))
            captionsPadrao.insert(l.bpl, l.caption);

    TClientDataSet gravado;
    salva(gravado);
    TClientDataSet volta;
    comoServidor(gravado, volta, captionsPadrao);
    model.LoadTree(model.tvwConfigMenu(), volta, true, false);
    EXPECT_EQ(retrato(model, model.tvwConfigMenu()), primeiro);
    EXPECT_EQ(barra(toolbar), barraPrimeira);

    TClientDataSet regravado;
    salva(regravado);
    // Writing the reloaded tree must give the same dataset bytes as the first write.
    EXPECT_EQ(regravado.dataBytes(), gravado.dataBytes()) << "a second write is the same as the first";
}

TEST_F(ConfigMenuModel, AfterOpenSwitchesTheDefaultMenusChangeLogOff)
{
    TClientDataSet cdsConfigPadrao;
    cdsConfigPadrao.setLogChanges(true);
    TClientDataSet cdsMenuOper;
    // The dataset starts with change logging on, and the after-open handler must turn it off.
    cdsConfigPadraoAfterOpen(cdsConfigPadrao, &cdsMenuOper);
    EXPECT_FALSE(cdsConfigPadrao.logChanges());
}

} // namespace

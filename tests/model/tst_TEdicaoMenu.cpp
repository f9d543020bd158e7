/*
 * Checks TEdicaoMenu, which edits the configured menu tree and keeps its mirrors in step: the
 * preview menu entries, the toolbar buttons and the shared image list. Each operation returns a
 * result with the node's path and the values it replaced. These operations are include, alter,
 * move, copy from the default tree, delete and toggle enabled, and the tests check each result
 * beside the tree. The fixture loads trees from rows through TModeloTeste and reaches nodes by
 * absolute index, so after a move or insert the indices of later nodes shift.
 */
#include "MenuTestUtil.h"
#include "ShortCut.h"
#include "TEdicaoMenu.h"
#include "TMenuTree.h"
#include "TipoMenu.h"

#include <gtest/gtest.h>

using namespace menutest;

// Lets gtest print QString values in failure messages as quoted text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Shortcut codes made of 0x4000 and the key's letter, shown as Ctrl+A and Ctrl+K in node texts.
const quint16 CtrlA = 0x4041;
const quint16 CtrlK = 0x404B;

class EdicaoMenu : public ::testing::Test, protected TModeloTeste
{
protected:
    // The editor is built over the fixture's model, so it works on the same trees, preview and
    // image list that the tests inspect.
    EdicaoMenu() : edicao(model) {}
    TMenuTree &config_() { return model.tvwConfigMenu(); }
    // Absolute indices count nodes in tree order, a parent before its children, as the indices
    // listed in tresMenus show.
    TMenuNode *no(int absoluto) { return config_().Item(absoluto); }
    TDadosMenu &dados(int absoluto) { return *no(absoluto)->Data(); }

    // Captions of the preview entries below an entry (null: the top level), in order.
    static QStringList entradas(const std::vector<TPreviewEntry *> &lista)
    {
        QStringList captions;
        for (const TPreviewEntry *e : lista)
            captions << e->Caption();
        return captions;
    }
    // Captions come back as stored, ampersands included, so the first top-level entry reads
    // '&Cadastros'.
    QStringList topo() const { return entradas(preview.Entries()); }

    // Three top-level submenus with a screen each below them, the first with two.
    void tresMenus()
    {
        // Rows are code, caption, screen, kind and level, then shortcut, group and an eighth value
        // given here to Bancos and Vendas. Absolute indices: 0 Cadastros, 1 Clientes, 2 Bancos, 3
        // Movimentos, 4 Caixa, 5 Relatórios, 6 Vendas.
        carregaConfig({{"01", "&Cadastros", ""},
                       {"01.01", "Clientes", "GER00001", 0, 1},
                       {"01.02", "Bancos", "GER00002", 0, 1, 0, 0, 1},
                       {"02", "Movimentos", ""},
                       {"02.01", "Caixa", "GER00003", 0, 1},
                       {"03", "Relatórios", ""},
                       {"03.01", "Vendas", "GER00004", 0, 1, 0, 0, 2}});
    }

    TEdicaoMenu edicao;
};

// ---------------------------------------------------------------------------------------------
// Include

TEST_F(EdicaoMenu, IncludeAsSiblingLandsJustAfterTheSelectionWithItsPreviewEntry)
{
    tresMenus();
    // As a sibling of Movimentos (index 3) the item lands at path {2}, right after it. The third
    // value true gives group 9, and the item has the user-created kind, no screen, no code, no
    // image and no button.
    const TInclusao r = edicao.Inclui(no(3), false, {QStringLiteral("&Novo"), CtrlA, true, {}});
    EXPECT_EQ(r.Caminho, TCaminhoNo({2}));
    EXPECT_EQ(config_().TopLevel(2), r.No);
    EXPECT_EQ(topo(), QStringList({"&Cadastros", "Movimentos", "&Novo", "Relatórios"}));
    const TDadosMenu &d = *r.No->Data();
    EXPECT_EQ(d.TipoMenu, TipoMenu::CriadoPeloUsuario);
    EXPECT_EQ(d.Grupo, 9);
    EXPECT_TRUE(d.Proprio);
    EXPECT_TRUE(d.Bpl.isEmpty());
    EXPECT_TRUE(d.Codigo.isEmpty());
    // The node text drops the ampersand and puts seven spaces before the shortcut, with no screen
    // suffix since there is no screen.
    EXPECT_EQ(r.No->Text(), QStringLiteral("Novo       Ctrl+A"));
    EXPECT_EQ(d.MenuItem->ShortCut(), CtrlA);
    EXPECT_EQ(d.MenuItem->GroupIndex(), 9);
    EXPECT_TRUE(d.MenuItem->Visible());
    EXPECT_EQ(r.No->ImageIndex(), -1);
    EXPECT_EQ(d.Botao, nullptr);
    EXPECT_EQ(config_().Selected(), r.No);
}

TEST_F(EdicaoMenu, IncludeAsChildIsTheLastChildAndTheParentStaysSelectedAndOpens)
{
    tresMenus();
    TMenuNode *cadastros = no(0);
    ASSERT_FALSE(cadastros->Expanded());
    // As a child the item follows Clientes and Bancos, so its path is {0, 2}; the parent is
    // expanded and keeps the selection.
    const TInclusao r = edicao.Inclui(cadastros, true, {QStringLiteral("Outro"), 0, false, {}});
    EXPECT_EQ(r.Caminho, TCaminhoNo({0, 2}));
    EXPECT_TRUE(cadastros->Expanded());
    EXPECT_EQ(config_().Selected(), cadastros);
    EXPECT_EQ(entradas(dados(0).MenuItem->Entries()), QStringList({"Clientes", "Bancos", "Outro"}));
}

TEST_F(EdicaoMenu, IncludeWithoutSelectionOrIntoAnEmptyTreeIsTheLastTopLevelItem)
{
    // A null target appends at the top level in both modes; tresMenus reloads the tree, so the
    // path is {3} on both passes.
    for (bool comoFilho : {false, true}) {
        tresMenus();
        const TInclusao r = edicao.Inclui(nullptr, comoFilho, {QStringLiteral("Fim"), 0, false, {}});
        EXPECT_EQ(r.Caminho, TCaminhoNo({3}));
        EXPECT_EQ(topo().last(), QStringLiteral("Fim"));
    }
    // After the tree is cleared, the new item is its only node and becomes selected.
    model.ClearTree(config_(), true);
    const TInclusao r = edicao.Inclui(nullptr, false, {QStringLiteral("Primeiro"), 0, false, {}});
    EXPECT_EQ(config_().Count(), 1);
    EXPECT_EQ(topo(), QStringList({"Primeiro"}));
    EXPECT_EQ(config_().Selected(), r.No);
}

TEST_F(EdicaoMenu, NodeTextRulesOfIncludeAndAlter)
{
    struct Caso
    {
        const char *caption;
        quint16 atalho;
        const char *inclusao;
        const char *alteracaoNormal; // alter of a kind 0 item with screen GER50000
    };
    // Inclusion text turns a dash into 18 dashes and drops its shortcut. Alteration text keeps the
    // dash, puts seven spaces before a shortcut and adds the screen after one space, even after a
    // caption of blanks.
    const Caso casos[] = {
        {"&Cadastro", CtrlA, "Cadastro       Ctrl+A", "Cadastro       Ctrl+A (GER50000)"},
        {"-", 0, "------------------", "- (GER50000)"},
        {"-", CtrlA, "------------------", "-       Ctrl+A (GER50000)"},
        {"A&&B", 0, "AB", "AB (GER50000)"},
        {"   ", 0, "   ", "    (GER50000)"},
    };
    for (const Caso &c : casos) {
        const TValoresItem v{QString::fromUtf8(c.caption), c.atalho, false, {}};
        EXPECT_EQ(TEdicaoMenu::TextoInclusao(v), QString::fromUtf8(c.inclusao)) << c.caption;
        EXPECT_EQ(TEdicaoMenu::TextoAlteracao(v, QStringLiteral("GER50000"), 0),
                  QString::fromUtf8(c.alteracaoNormal))
            << c.caption;
        // Only kind 0 gets the screen suffix: kind 3 with a screen gives the same text as no
        // screen at all.
        EXPECT_EQ(TEdicaoMenu::TextoAlteracao(v, QStringLiteral("GER50000"), 3),
                  TEdicaoMenu::TextoAlteracao(v, QString(), 0))
            << "no screen suffix for another kind";
    }
}

TEST_F(EdicaoMenu, IncludeScalesAPictureToTheImageListAndTheSeparatorKeepsItsCaption)
{
    tresMenus();
    // The 32-pixel square is stored as 16 by 16 in a new slot at the end of the list; its corner
    // reads transparent and its centre keeps the second colour.
    const QImage grande = quadrado(qRgb(255, 0, 255), qRgb(0, 0, 255), 32);
    const int antes = model.imlImagens().Count();
    // A separator inserted after Cadastros: its menu item keeps the caption '-' while the node
    // shows the dashed line.
    const TInclusao r = edicao.Inclui(no(0), false, {QStringLiteral("-"), 0, false, grande});
    EXPECT_EQ(r.ImagemNova, antes);
    EXPECT_EQ(r.No->ImageIndex(), antes);
    EXPECT_EQ(r.No->Data()->MenuItem->ImageIndex(), antes);
    EXPECT_EQ(r.No->Data()->MenuItem->Caption(), QStringLiteral("-"));
    const QImage &guardada = model.imlImagens().Image(antes);
    EXPECT_EQ(guardada.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(guardada.pixel(0, 0)), 0) << "the transparent colour is masked";
    EXPECT_EQ(guardada.pixel(8, 8), qRgb(0, 0, 255));
}

// ---------------------------------------------------------------------------------------------
// Alter

TEST_F(EdicaoMenu, AlterChangesCaptionShortcutFlagAndAnswersTheFormerValues)
{
    // Cadastro has kind 0, screen GER50000 and group 5; Barra has kind 8, which carries a mark.
    carregaConfig({{"01", "Menu", ""},
                   {"01.01", "&Cadastro", "GER50000", 0, 1, 0, 5, 0},
                   {"01.02", "Barra", "", 8, 1}});
    TMenuNode *item = no(1);
    const QString textoAntes = item->Text();
    // Altering returns the former caption, group and node text together with the path, and the
    // checks below compare them with the loaded values.
    const TAlteracao r = edicao.Altera(item, {QStringLiteral("&Clientes"), CtrlK, false, {}});
    const TDadosMenu &d = dados(1);
    EXPECT_EQ(item->Text(), QStringLiteral("Clientes       Ctrl+K (GER50000)"));
    EXPECT_EQ(d.Caption.text(), QStringLiteral("&Clientes"));
    EXPECT_EQ(d.Atalho, CtrlK);
    EXPECT_EQ(d.Grupo, 0) << "unchecked makes 0 whatever it was";
    EXPECT_EQ(d.Bpl.text(), QStringLiteral("GER50000"));
    EXPECT_EQ(d.TipoMenu, 0);
    EXPECT_EQ(d.MenuItem->Caption(), QStringLiteral("&Clientes"));
    EXPECT_EQ(d.MenuItem->ShortCut(), CtrlK);
    EXPECT_EQ(r.CaptionAntes, QStringLiteral("&Cadastro"));
    EXPECT_EQ(r.GrupoAntes, 5);
    EXPECT_EQ(r.TextoAntes, textoAntes);
    EXPECT_EQ(r.Caminho, TCaminhoNo({0, 0}));

    // Checked gives group 9 and, for a kind with a mark, a checked menu item.
    edicao.Altera(no(2), {QStringLiteral("Barra"), 0, true, {}});
    EXPECT_TRUE(dados(2).MenuItem->Checked()) << "kind 8 keeps its check mark";
    EXPECT_EQ(dados(2).Grupo, 9);
    EXPECT_EQ(dados(2).MenuItem->GroupIndex(), 9);
}

TEST_F(EdicaoMenu, AlterOverwritesTheSharedImageSlotOrDropsTheImage)
{
    const QByteArray verde = bmp(quadrado(qRgb(255, 255, 255), qRgb(0, 255, 0)));
    carregaPadrao({{"01", "Menu", ""}, {"01.01", "Caixa", "GER00003", -1, 1, 0, 0, std::nullopt, verde}});
    carregaConfig({{"01", "Menu", ""}, {"01.01", "Caixa", "GER00003", 0, 1, 0, 0, 1, verde}});
    // The configured node shares the default node's slot, as a dragged item does.
    TMenuNode *padraoNo = model.tvwPadrao().Item(1);
    // Copying the default node's index makes both nodes use one slot of the shared list.
    no(1)->SetImageIndex(padraoNo->ImageIndex());
    const int slot = padraoNo->ImageIndex();
    const int quantidade = model.imlImagens().Count();
    const QImage vermelho = quadrado(qRgb(255, 255, 255), qRgb(255, 0, 0));

    // The node already has a slot, so the new picture replaces it in place: the count stays the
    // same, the default node shows it too, and SlotAntes keeps the former picture.
    const TAlteracao r = edicao.Altera(no(1), {QStringLiteral("Caixa"), 0, false, vermelho});
    EXPECT_EQ(no(1)->ImageIndex(), slot);
    EXPECT_EQ(model.imlImagens().Count(), quantidade) << "overwritten in place";
    EXPECT_EQ(model.imlImagens().Image(slot).pixel(8, 8), qRgb(255, 0, 0)) << "the default node shows it too";
    ASSERT_TRUE(r.SlotAntes.has_value());
    EXPECT_EQ(r.SlotAntes->first.pixel(8, 8), qRgb(0, 255, 0));
    EXPECT_EQ(dados(1).Botao->ImageIndex(), slot);

    // An empty picture sets the index of node, menu item and button to -1, but the slot stays in
    // the list.
    edicao.Altera(no(1), {QStringLiteral("Caixa"), 0, false, {}});
    EXPECT_EQ(no(1)->ImageIndex(), -1);
    EXPECT_EQ(dados(1).MenuItem->ImageIndex(), -1);
    EXPECT_EQ(dados(1).Botao->ImageIndex(), -1);
    EXPECT_EQ(model.imlImagens().Count(), quantidade) << "the slot stays in the list";

    // Now the node has no slot, so the picture is appended at the former count.
    const TAlteracao outra = edicao.Altera(no(1), {QStringLiteral("Caixa"), 0, false, vermelho});
    EXPECT_EQ(outra.ImagemNova, quantidade) << "a node without an image takes a new slot";
    EXPECT_EQ(no(1)->ImageIndex(), quantidade);
}

// ---------------------------------------------------------------------------------------------
// Move and copy

TEST_F(EdicaoMenu, MoveBeforeTheTargetOrAsItsLastChildWithThePreviewAndTheButtonFollowing)
{
    tresMenus();
    TMenuNode *bancos = no(2);
    // Without Shift the node goes just before the target. Bancos lands at {1}, before Movimentos,
    // and Cadastros is left with Clientes alone. The moved node is selected, and its button's tag
    // follows its new absolute index.
    const TMovimento r = edicao.Move(bancos, no(3), false);
    EXPECT_TRUE(r.Moveu);
    EXPECT_EQ(r.De, TCaminhoNo({0, 1}));
    EXPECT_EQ(r.Para, TCaminhoNo({1}));
    EXPECT_EQ(topo(), QStringList({"&Cadastros", "Bancos", "Movimentos", "Relatórios"}));
    EXPECT_EQ(entradas(dados(0).MenuItem->Entries()), QStringList({"Clientes"}));
    EXPECT_EQ(config_().Selected(), bancos);
    EXPECT_EQ(bancos->Data()->Botao->Tag(), bancos->AbsoluteIndex());

    // After the first move Relatórios is index 5; as its last child Bancos follows Vendas at {2,
    // 1}, and Relatórios becomes index 4.
    edicao.Move(bancos, no(5), true); // Relatórios, with Shift
    EXPECT_EQ(CaminhoDoNo(bancos), TCaminhoNo({2, 1}));
    EXPECT_EQ(entradas(no(4)->Data()->MenuItem->Entries()), QStringList({"Vendas", "Bancos"}));
    EXPECT_EQ(bancos->Data()->Botao->Tag(), bancos->AbsoluteIndex());
}

TEST_F(EdicaoMenu, MoveOntoItselfOrIntoItsOwnSubtreeChangesNothing)
{
    tresMenus();
    const QStringList antes = retrato(model, config_());
    // The targets are Cadastros itself and its child Clientes, each as sibling and as child;
    // retrato takes a snapshot of the whole tree, which must stay the same.
    for (const auto &[alvo, comoFilho] : {std::pair{0, false}, {0, true}, {1, false}, {1, true}}) {
        const TMovimento r = edicao.Move(no(0), no(alvo), comoFilho);
        EXPECT_FALSE(r.Moveu);
        EXPECT_EQ(retrato(model, config_()), antes);
    }
}

TEST_F(EdicaoMenu, CopyFromTheDefaultTreeLandsAfterTheTargetOrAsItsLastChild)
{
    tresMenus();
    // Default rows: Clientes disabled (-1) with Ctrl+K, Barra stored as -9, the complement of kind
    // 8, and Vendas enabled.
    carregaPadrao({{"01", "&Clientes", "GER50000", -1, 0, CtrlK},
                   {"02", "Barra", "GER00009", -9},
                   {"03", "Vendas", "GER00004", 0}});
    TMenuNode *clientes = model.tvwPadrao().Item(0);
    // Unlike a move, a copy goes after the target, here after Movimentos at {2}. It arrives as
    // kind 0, and the default source is set to 0 as well.
    const TCopia r = edicao.CopiaItemPadrao(clientes, no(3), false);
    EXPECT_EQ(r.Caminho, TCaminhoNo({2}));
    EXPECT_EQ(topo(), QStringList({"&Cadastros", "Movimentos", "&Clientes", "Relatórios"}));
    EXPECT_EQ(r.No->Text(), QStringLiteral("Clientes       Ctrl+K (GER50000)"));
    const TDadosMenu &d = *r.No->Data();
    EXPECT_EQ(d.TipoMenu, 0);
    EXPECT_EQ(d.Caption.text(), QStringLiteral("&Clientes"));
    EXPECT_TRUE(d.CaptionPadrao.isEmpty());
    EXPECT_TRUE(d.MenuItem->Visible());
    EXPECT_EQ(clientes->Data()->TipoMenu, 0) << "the default item counts as configured now";
    EXPECT_EQ(config_().Selected(), r.No);

    TMenuNode *cadastros = no(0);
    // Copying Barra as a child of Cadastros turns -9 into kind 8 with a checked menu item, and the
    // parent expands and stays selected.
    const TCopia barra = edicao.CopiaItemPadrao(model.tvwPadrao().Item(1), cadastros, true);
    EXPECT_EQ(barra.Caminho, TCaminhoNo({0, 2}));
    EXPECT_EQ(barra.No->Data()->TipoMenu, 8);
    EXPECT_TRUE(barra.No->Data()->MenuItem->Checked());
    EXPECT_TRUE(cadastros->Expanded());
    EXPECT_EQ(config_().Selected(), cadastros);
}

TEST_F(EdicaoMenu, CopyOfAScreenThatAGroupGrantsMakesTheNodeAndItsAncestorsGroupEnabled)
{
    // The operator's group grants the screen in lower case, yet it matches the upper-case GER50000
    // below.
    operadorCom({QStringLiteral("ger50000")});
    tresMenus();
    carregaPadrao({{"01", "Config", "GER50000", -1}});
    // The copy lands in Cadastros at {0, 2}, which shifts Movimentos to index 4. The copy and
    // Cadastros lose Proprio, while Movimentos keeps it.
    const TCopia r = edicao.CopiaItemPadrao(model.tvwPadrao().Item(0), no(0), true);
    EXPECT_FALSE(r.No->Data()->Proprio);
    EXPECT_FALSE(dados(0).Proprio);
    EXPECT_TRUE(dados(4).Proprio) << "other menus stay the operator's own";
}

// ---------------------------------------------------------------------------------------------
// Delete and enable

TEST_F(EdicaoMenu, DeleteTakesTheSubtreeWithItsMirrorsAndDescribesIt)
{
    // Indices: 0 Meu menu, 1 Sub, 2 Folha, 3 Outra, 4 Fica. Deleting index 0 removes four nodes,
    // and the default tree, which also holds a Folha with the same screen, must not change.
    carregaConfig({{"01", "Meu menu", "", 15},
                   {"01.01", "Sub", "", 15, 1},
                   {"01.01.01", "Folha", "GER00001", 0, 2, 0, 0, 1},
                   {"01.02", "Outra", "GER00002", 0, 1},
                   {"02", "Fica", "GER00003", 0, 0, 0, 0, 2}});
    carregaPadrao({{"01", "Folha", "GER00001", 0}});
    const int entradasAntes = preview.EntryCount();
    const QStringList padraoAntes = retrato(model, model.tvwPadrao());

    const TExclusao r = edicao.Exclui(no(0));
    EXPECT_EQ(config_().Count(), 1);
    EXPECT_EQ(preview.EntryCount(), entradasAntes - 4);
    EXPECT_EQ(topo(), QStringList({"Fica"}));
    EXPECT_EQ(barra(toolbar), QStringList({"b4"})) << "only the button of the node that stays";
    EXPECT_EQ(retrato(model, model.tvwPadrao()), padraoAntes);

    // Itens lists the removed records in tree order with their level. Folha's copied record no
    // longer points to a menu item and its button was first on the bar, while Outra had no button
    // and gets -1.
    ASSERT_EQ(r.Itens.size(), 4u);
    EXPECT_EQ(r.Caminho, TCaminhoNo({0}));
    EXPECT_EQ(r.Itens[2].Nivel, 2);
    EXPECT_EQ(r.Itens[2].Dados.Caption.text(), QStringLiteral("Folha"));
    EXPECT_EQ(r.Itens[2].PosicaoBotao, 0);
    EXPECT_EQ(r.Itens[2].Dados.MenuItem, nullptr);
    EXPECT_EQ(r.Itens[3].PosicaoBotao, -1);
}

TEST_F(EdicaoMenu, ToggleAnswersTheStatesItChanged)
{
    // All nodes but Irmã start disabled (-1).
    carregaConfig({{"01", "Topo", "", -1},
                   {"01.01", "Sub", "", -1, 1},
                   {"01.01.01", "Folha", "A0000001", -1, 2},
                   {"01.02", "Irmã", "A0000002", 0, 1}});
    // Enabling Folha records its own former kind and state and two ancestor entries, and Topo ends
    // up as kind 0.
    const THabilitacao habilita = edicao.AlternaHabilitacao(no(2));
    EXPECT_TRUE(habilita.Alterou);
    EXPECT_TRUE(habilita.Habilitou);
    EXPECT_EQ(habilita.Caminho, TCaminhoNo({0, 0, 0}));
    ASSERT_EQ(habilita.Subarvore.size(), 1u);
    EXPECT_EQ(habilita.Subarvore[0].TipoMenu, -1);
    EXPECT_EQ(habilita.Subarvore[0].StateIndex, 1);
    ASSERT_EQ(habilita.Ancestrais.size(), 2u);
    EXPECT_EQ(habilita.Ancestrais[0].first, 1);
    EXPECT_EQ(habilita.Ancestrais[1].first, 2);
    EXPECT_EQ(dados(0).TipoMenu, 0);

    // Disabling Topo covers its whole subtree of four nodes, hides Irmã's menu item and touches no
    // ancestor.
    const THabilitacao desabilita = edicao.AlternaHabilitacao(no(0));
    EXPECT_FALSE(desabilita.Habilitou);
    EXPECT_EQ(desabilita.Subarvore.size(), 4u);
    EXPECT_TRUE(desabilita.Ancestrais.empty());
    EXPECT_EQ(dados(3).TipoMenu, -1);
    EXPECT_FALSE(dados(3).MenuItem->Visible());

    // A null node changes nothing and reports that it did not.
    EXPECT_FALSE(edicao.AlternaHabilitacao(nullptr).Alterou);
}

} // namespace

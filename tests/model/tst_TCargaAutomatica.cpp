/*
 * Tests of TCargaAutomatica, the loads that fill the configuration tree in one go: every option of
 * a default menu enabled or disabled, one screen enabled on top of a fetched configuration, a
 * configuration imported, and a composite product menu filtered by groups' grants. Each test
 * builds its datasets with the MenuTestUtil builders and runs one load through the fixture's
 * carga, which works on the fixture's model. It then reads the trees back with estados or
 * captions, both in pre-order. The default tree tvwPadrao is checked for entries with a negative
 * TipoMenu, since a load that changes the configuration also changes which default entries are
 * marked.
 */
#include "MenuTestUtil.h"
#include "TCargaAutomatica.h"
#include "TEdicaoMenu.h"
#include "TMenuTree.h"

#include <gtest/gtest.h>

using namespace menutest;

// gtest picks this overload up when it prints a QString in a failed expectation, so the message
// shows the quoted text instead of raw bytes.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class CargaAutomatica : public ::testing::Test, protected TModeloTeste
{
protected:
    // TModeloTeste is a base class, so its model is fully built before the member carga, which
    // takes it, is initialised.
    CargaAutomatica() : carga(model) {}

    // Each node: its caption, its kind and whether the operator sees it (state image, red).
    QStringList estados(TMenuTree &tree)
    {
        QStringList linhas;
        for (TMenuNode *node : tree.Nodes()) {
            const TDadosMenu &d = *node->Data();
            // A level 1 node Clientes with TipoMenu -1, state image 1 and Proprio true gives "
            // Clientes -1 estado1"; a node that is not Proprio gets " grupo" at the end.
            linhas << QStringLiteral("%1%2 %3%4%5")
                          .arg(QString(node->Level() * 2, u' '), d.Caption.text())
                          .arg(d.TipoMenu)
                          .arg(node->StateIndex() == 1 ? QStringLiteral(" estado1") : QString())
                          .arg(d.Proprio ? QString() : QStringLiteral(" grupo"));
        }
        return linhas;
    }
    // Stops at the first default node with a negative TipoMenu; tests use it to check that a load
    // leaves no default entry marked.
    bool algumVermelhoNoPadrao()
    {
        for (TMenuNode *node : model.tvwPadrao().Nodes())
            if (node->Data()->TipoMenu < 0)
                return true;
        return false;
    }

    TCargaAutomatica carga;
};

// The Linha fields go codigo, caption, bpl, tipo, nivel, so {"01.01", "Clientes", "GER10100", 0,
// 1} is an enabled screen at level 1; submenu heads have level 0 and no screen, and Calculadora
// has type 2 and no screen.
const std::vector<Linha> Padrao = {{"01", "Cadastros", ""},
                                   {"01.01", "Clientes", "GER10100", 0, 1},
                                   {"01.02", "Bancos", "GER10200", 0, 1},
                                   {"02", "Administração", ""},
                                   {"02.01", "Configuração de Menu", "GER50000", 0, 1},
                                   {"02.02", "Calculadora", "", 2, 1}};

TEST_F(CargaAutomatica, EnabledOptionsForAGroupAreTheDefaultMenuAsItIs)
{
    // The default tree starts with disabled entries; padrao is then rebuilt from Padrao for the
    // load, and the final expectation shows that the load leaves none of them marked.
    carregaPadrao({{"01", "Cadastros", "", -1}, {"01.01", "Clientes", "GER10100", -1, 1}});
    criaMenu(padrao, Padrao);
    carga.OpcoesHabilitadas(padrao);
    EXPECT_EQ(estados(model.tvwConfigMenu()),
              QStringList({"Cadastros 0", "  Clientes 0", "  Bancos 0", "Administração 0",
                           "  Configuração de Menu 0", "  Calculadora 2"}));
    EXPECT_FALSE(algumVermelhoNoPadrao());
    EXPECT_TRUE(model.tvwConfigMenu().TopLevel(0)->Data()->MenuItem->Visible());
}

TEST_F(CargaAutomatica, EnabledOptionsForAnOperatorFollowHisGroupsGrants)
{
    // The grant is written in lower case while the menu has GER50000, and the expected result
    // still enables that screen.
    operadorCom({QStringLiteral("ger50000")});
    criaMenu(padrao, Padrao);
    carga.OpcoesHabilitadas(padrao);
    // Clientes and Bancos have no grant, so they come out at -1 with state image 1. Configuração
    // de Menu is granted, so it and its submenu Administração come out enabled and from the group.
    // Cadastros keeps 0 although both of its screens are off. Calculadora has no screen and keeps
    // type 2 as its own.
    EXPECT_EQ(estados(model.tvwConfigMenu()),
              QStringList({"Cadastros 0", "  Clientes -1 estado1", "  Bancos -1 estado1",
                           "Administração 0 grupo", "  Configuração de Menu 0 grupo", "  Calculadora 2"}));
}

TEST_F(CargaAutomatica, DisabledOptionsDisableEverythingAndHideThePreview)
{
    // The operator set up in the second pass stays on the fixture, so that pass runs the same load
    // for an operator.
    for (bool operador : {false, true}) {
        if (operador)
            operadorCom({QStringLiteral("GER50000")});
        criaMenu(padrao, Padrao);
        carga.OpcoesDesabilitadas(padrao);
        for (TMenuNode *node : model.tvwConfigMenu().Nodes()) {
            EXPECT_LT(node->Data()->TipoMenu, 0) << node->Data()->Caption.text().toStdString();
            EXPECT_EQ(node->StateIndex(), 1);
        }
        for (const TPreviewEntry *e : preview.Entries())
            EXPECT_FALSE(e->Visible());
        EXPECT_EQ(model.tvwConfigMenu().Selected(), model.tvwConfigMenu().TopLevel(1))
            << "the last one toggled";
        // What the operator's editor would store: nothing enabled.
        TClientDataSet gravado;
        // Saved in the operator layout; column 5 is the same column comoServidor reads as the
        // type, and every saved row must be negative.
        gravado.createDataSet(LayoutsMenu::CamposMenuOper());
        model.SaveToCDS(gravado);
        for (gravado.first(); !gravado.eof(); gravado.next())
            EXPECT_LT(gravado.fields(5).asInteger(), 0);
    }
}

TEST_F(CargaAutomatica, EnableAScreenAddsItToTheFetchedConfigurationKeepingDisabledStates)
{
    criaMenu(padrao, Padrao);
    model.LoadTree(model.tvwPadrao(), padrao, false, false);
    // The fetched configuration: Cadastros with Clientes; Bancos and the rest are missing.
    TClientDataSet buscada;
    // The row "XXX.GER10200" with an empty caption marks Bancos as left out of the fetch; Extra
    // holds a screen that the default menu does not have.
    criaMenu(buscada, {{"01", "Cadastros", ""},
                       {"01.01", "Clientes", "GER10100", 0, 1},
                       {"01.03", "Extra", "GER10300", 0, 1},
                       {"XXX.GER10200", "", ""}});
    // HabilitaTela takes the fetched configuration as JSON and returns the JSON that the next call
    // starts from.
    QJsonObject configuracao = buscada.data();
    carregaConfig({{"01", "Cadastros", ""},
                   {"01.01", "Clientes", "GER10100", 0, 1},
                   {"01.03", "Extra", "GER10300", 0, 1}});
    // The user disabled Extra and moved Clientes out since the fetch: only the state carries over.
    TEdicaoMenu edicao(model);
    // Item(2) is Extra and Item(1) is Clientes; after these two edits the expectation shows
    // Clientes back under Cadastros as fetched, while Extra stays disabled.
    edicao.Desabilita(model.tvwConfigMenu().Item(2));
    edicao.Move(model.tvwConfigMenu().Item(1), model.tvwConfigMenu().Item(0), false);

    TClientDataSet resultado;
    TMenuNode *bancos = model.tvwPadrao().Item(2);
    configuracao = carga.HabilitaTela(resultado, configuracao, padrao, bancos);
    EXPECT_EQ(estados(model.tvwConfigMenu()),
              QStringList({"Cadastros 0", "  Clientes 0", "  Bancos 0", "  Extra -1 estado1"}));
    // With Bancos now in the configuration, no default entry is left marked.
    EXPECT_FALSE(algumVermelhoNoPadrao());

    // Twice: the first result is where the second starts.
    TMenuNode *config = model.tvwPadrao().Item(4);
    carga.HabilitaTela(resultado, configuracao, padrao, config);
    EXPECT_EQ(captions(model.tvwConfigMenu()), QStringList({"Cadastros", "  Clientes", "  Bancos", "  Extra",
                                                            "Administração", "  Configuração de Menu"}));
    EXPECT_GE(model.tvwConfigMenu().Item(5)->Data()->TipoMenu, 0) << "the chosen screen is enabled";
}

TEST_F(CargaAutomatica, EnableAScreenOnAnEmptyTreeOrFromAnEmptyFetchTakesTheStoredStates)
{
    criaMenu(padrao, Padrao);
    model.LoadTree(model.tvwPadrao(), padrao, false, false);
    TClientDataSet buscada;
    criaMenu(buscada, {{"01", "Cadastros", ""},
                       {"01.01", "Clientes", "GER10100", -1, 1},
                       {"01.02", "Bancos", "GER10200", 0, 1}});
    TClientDataSet resultado;
    // The configuration tree is empty, so the fetched types come through as stored: Clientes stays
    // at -1 and the chosen screen is added with its submenu.
    carga.HabilitaTela(resultado, buscada.data(), padrao, model.tvwPadrao().Item(4));
    EXPECT_EQ(estados(model.tvwConfigMenu()),
              QStringList({"Cadastros 0", "  Clientes -1 estado1", "  Bancos 0", "Administração 0",
                           "  Configuração de Menu 0"}));

    model.ClearTree(model.tvwConfigMenu(), true);
    // With nothing fetched, Item(1), Clientes, comes in under its submenu Cadastros; with no node
    // at all the tree stays empty.
    carga.HabilitaTela(resultado, QJsonObject(), padrao, model.tvwPadrao().Item(1));
    EXPECT_EQ(captions(model.tvwConfigMenu()), QStringList({"Cadastros", "  Clientes"})) << "with its menu";
    carga.HabilitaTela(resultado, QJsonObject(), padrao, nullptr);
    EXPECT_TRUE(model.tvwConfigMenu().IsEmpty());
}

TEST_F(CargaAutomatica, ImportReplacesTheTreeAndTheDefaultMarksFollowTheImportedConfiguration)
{
    criaMenu(padrao, Padrao);
    model.LoadTree(model.tvwPadrao(), padrao, false, false);
    carregaConfig(
        {{"01", "Cadastros", ""}, {"01.01", "Clientes", "GER10100", 0, 1}, {"XXX.GER10200", "", ""}});
    // Bancos is left out of the loaded configuration, so its default entry is marked before the
    // import.
    ASSERT_LT(model.tvwPadrao().Item(2)->Data()->TipoMenu, 0);

    TClientDataSet importada;
    // The imported configuration holds Bancos under a renamed submenu and leaves Clientes out, so
    // the marks in the default tree swap.
    criaMenu(importada, {{"01", "Adm", ""}, {"01.01", "Bancos", "GER10200", 0, 1}, {"XXX.GER10100", "", ""}});
    carga.ImportaConfiguracao(importada);
    EXPECT_EQ(captions(model.tvwConfigMenu()), QStringList({"Adm", "  Bancos"}));
    EXPECT_LT(model.tvwPadrao().Item(1)->Data()->TipoMenu, 0) << "Clientes is missing now: red";
    EXPECT_GE(model.tvwPadrao().Item(2)->Data()->TipoMenu, 0) << "Bancos is held now";
}

TEST_F(CargaAutomatica, CompositeProductFilterEnablesWhatTheGroupsMenusHoldWithItsPath)
{
    TClientDataSet composto;
    // A nested submenu Contas with level 2 screens, a separator of type 1, Inventário already at
    // -1, and Janelas of type 14 with no screen.
    criaMenu(composto, {{"01", "Financeiro", ""},
                        {"01.01", "Contas", "", 0, 1},
                        {"01.01.01", "Títulos", "FIN20100", 0, 2},
                        {"01.01.02", "-", "", 1, 2},
                        {"01.01.03", "Baixas", "FIN20200", 0, 2},
                        {"01.02", "Bancos", "FIN10400", 0, 1},
                        {"02", "Estoque", ""},
                        {"02.01", "Produtos", "EST10100", 0, 1},
                        {"02.02", "Inventário", "EST10200", -1, 1},
                        {"03", "Janelas", "", 14}});
    TClientDataSet grupo;
    grupo.createDataSet({{QStringLiteral("DSBPLGRUP"), TFieldType::String, 10},
                         {QStringLiteral("DSCAPTIONGRU"), TFieldType::String, 80}});
    // The granted code is in lower case, as in the operator test.
    grupo.appendRecord({QStringLiteral("fin20100"), QStringLiteral("Títulos")});
    grupo.appendRecord({QStringLiteral("EST10200"), QStringLiteral("Inventário")});
    carga.CarregaMenuComposto(composto);
    carga.FiltraPorGrupos(grupo);
    // Only Títulos is found, so it and its path Financeiro and Contas keep 0. Every other entry is
    // disabled, and a disabled type t shows as -(t+1): 0 becomes -1, the separator's 1 becomes -2
    // and Janelas' 14 becomes -15. Inventário was already at -1, and it stays there although the
    // group grants EST10200.
    EXPECT_EQ(estados(model.tvwConfigMenu()),
              QStringList({"Financeiro 0", "  Contas 0", "    Títulos 0", "    - -2 estado1",
                           "    Baixas -1 estado1", "  Bancos -1 estado1", "Estoque -1 estado1",
                           "  Produtos -1 estado1", "  Inventário -1 estado1", "Janelas -15 estado1"}))
        << "a found leaf enables its whole path; a disabled leaf keeps no screen code in its text";
}

} // namespace

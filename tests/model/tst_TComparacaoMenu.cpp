/*
 * Tests the comparison of two flat menus (TComparacaoMenu) and the adoption of its differences.
 * Menu turns indented text lines into a TMenuPlano, and Diferencas turns each differing comparison
 * node into a line of the form "kind path [changes]". The parameterized cases check the
 * differences found, that Iguais agrees with them, that adopting every node makes the first menu
 * equal to the second and adopting none gives the first back, and that comparing the other way
 * round agrees. The remaining tests cover adoption by difference kind and aspect, moves that
 * cannot be made, the text and JSON reports, and a stored menu compared with the tree loaded from
 * it.
 */
#include "MenuTestUtil.h"
#include "ShortCut.h"
#include "TComparacaoMenu.h"
#include "TipoMenu.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace menutest;

// Lets gtest show QString values in failure messages as quoted text, so mismatched lists of
// difference lines can be read.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace {

// A menu written one item a line, two spaces per level:
//   caption|screen|kind|shortcut|button|group    (everything after the caption may be left out)
TMenuPlano Menu(const QStringList &linhas)
{
    // Each line becomes one item in the order given, so a child must follow its parent line.
    TMenuPlano plano;
    for (const QString &linha : linhas) {
        // Counts the whitespace that trimming removes, so "    Compras|COM001" gives 4 and thus
        // level 2; the level is int(4 / 2).
        const qsizetype recuo = linha.size() - linha.trimmed().size();
        // QStringList::value returns an empty string past the end, so missing trailing fields take
        // the defaults below.
        const QStringList campos = linha.trimmed().split(QLatin1Char('|'));
        TItemPlano item;
        item.Nivel = int(recuo / 2);
        item.Caption = campos.value(0);
        item.Bpl = campos.value(1);
        // An empty kind means 0; "Calculadora||2" gives kind 2 with no screen, and negative kinds
        // such as -1 and -3 appear in the cases whose expected change is "estado".
        item.TipoMenu = campos.value(2).isEmpty() ? 0 : campos.value(2).toInt();
        item.Atalho = TextToShortCut(campos.value(3));
        // An empty button field means -1, no toolbar button; "A|A01||Ctrl+A|0" puts A at button
        // position 0.
        item.PosicaoBotao = campos.value(4).isEmpty() ? -1 : campos.value(4).toInt();
        // toInt of an empty or missing group field gives 0.
        item.Grupo = campos.value(5).toInt();
        // Items without a screen code have no default caption to fall back on, so their caption is
        // marked as their own.
        item.CaptionPropria = item.Bpl.isEmpty();
        plano.Itens.push_back(item);
    }
    return plano;
}

// Each difference as "kind path [changes]", in the output order.
QStringList Diferencas(const TComparacaoMenu &comparacao)
{
    // Maps each Alteracao bit to the word used in the expected lines; the order of this table is
    // the order of the names inside the brackets.
    static const std::pair<unsigned, const char *> nomes[] = {
        {Alteracao::Caption, "caption"}, {Alteracao::Atalho, "atalho"}, {Alteracao::Imagem, "imagem"},
        {Alteracao::Tipo, "tipo"},       {Alteracao::Estado, "estado"}, {Alteracao::Grupo, "grupo"},
        {Alteracao::Botao, "botao"}};
    QStringList linhas;
    for (int i = 0; i < int(comparacao.Nos().size()); ++i) {
        const TNoComparacao &no = comparacao.Nos()[std::size_t(i)];
        // Nodes equal on both sides produce no line, so identical menus give an empty list.
        if (!no.Difere())
            continue;
        // The line starts with the difference kind's text and the node's path, such as "Alterado
        // Cadastros > Produtos".
        QString linha = TextoDiferenca(no.Diferenca()) + QLatin1Char(' ') + comparacao.Caminho(i);
        QStringList mudou;
        for (const auto &[bit, nome] : nomes)
            if (no.Alteracoes & bit)
                mudou << QLatin1String(nome);
        // Differences with no changed property, such as a plain move or an item on one side only,
        // get no bracket part.
        if (!mudou.isEmpty())
            linha += QStringLiteral(" [") + mudou.join(QLatin1Char(',')) + QLatin1Char(']');
        linhas << linha;
    }
    return linhas;
}

// One comparison case: a name that gtest uses as the test suffix, the two menus in Menu's line
// format, and the expected difference lines in output order.
struct CasoComparacao
{
    const char *nome;
    QStringList aqui;
    QStringList la;
    QStringList diferencas;
};

// Two submenus with screens, one holding a separator, and a top-level command of kind 2 with no
// screen; most cases change it in a single place.
const QStringList MenuBase = {
    "Cadastros",       "  Clientes|CAD001", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003", "Relatórios",
    "  Vendas|REL001", "  Estoque|REL002",  "Calculadora||2",
};

std::vector<CasoComparacao> Casos()
{
    // The expectations show how items are matched: a screen code matches regardless of letter case
    // ("cad002" matches CAD002), a renamed submenu is found by the screens it holds, swapping two
    // siblings reports one move rather than two, a separator is tied to the item before it, and a
    // screen held twice is matched in order, first with first.
    return {
        {"IdenticalMenus", MenuBase, MenuBase, {}},
        {"BothEmpty", {}, {}, {}},
        {"ScreenOnlyThereStandsAfterItsSiblingThere",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001", "  Transportadoras|CAD009", "  Produtos|CAD002", "  -",
          "  Fornecedores|CAD003", "Relatórios", "  Vendas|REL001", "  Estoque|REL002", "Calculadora||2"},
         {"Só na outra Cadastros > Transportadoras"}},
        {"ScreenOnlyHere",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003", "Relatórios",
          "  Vendas|REL001", "Calculadora||2"},
         {"Só aqui Relatórios > Estoque"}},
        {"RenamedScreenIsTheSameScreen",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001", "  Produtos e Serviços|cad002", "  -", "  Fornecedores|CAD003",
          "Relatórios", "  Vendas|REL001", "  Estoque|REL002", "Calculadora||2"},
         {"Alterado Cadastros > Produtos [caption]"}},
        {"ScreenMovedToAnotherSubmenu",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003", "Relatórios",
          "  Vendas|REL001", "Calculadora||2", "Estoque|REL002"},
         {"Movido Relatórios > Estoque"}},
        {"SwappedSiblingsMarkOneMove",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003", "Relatórios",
          "  Estoque|REL002", "  Vendas|REL001", "Calculadora||2"},
         {"Movido Relatórios > Vendas"}},
        {"DisabledScreenAndCommand",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001|-1", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003",
          "Relatórios", "  Vendas|REL001", "  Estoque|REL002", "Calculadora||-3"},
         {"Alterado Cadastros > Clientes [estado]", "Alterado Calculadora [estado]"}},
        {"CommandOfAnotherKindWithTheSameCaption",
         {"Ajuda", "  Sobre||13"},
         {"Ajuda", "  Sobre||10"},
         {"Alterado Ajuda > Sobre [tipo]"}},
        {"RenamedSubmenuFoundByItsScreens",
         MenuBase,
         {"Cadastros Gerais", "  Clientes|CAD001", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003",
          "Relatórios", "  Vendas|REL001", "  Estoque|REL002", "Calculadora||2"},
         {"Alterado Cadastros [caption]"}},
        {"SubmenuNestedDeeperMovesAlone",
         MenuBase,
         {"Cadastros", "  Clientes|CAD001", "  Produtos|CAD002", "  -", "  Fornecedores|CAD003",
          "  Relatórios", "    Vendas|REL001", "    Estoque|REL002", "Calculadora||2"},
         {"Movido Relatórios"}},
        {"SubmenuMovedAndRenamed",
         {"A", "  Gestão", "    X|X01", "    Y|Y01", "B"},
         {"A", "B", "  Gerência", "    X|X01", "    Y|Y01"},
         {"Movido A > Gestão [caption]"}},
        {"CaptionsCompareWithoutAcceleratorsCaseAndAccents",
         {"&Relatorios", "  Vendas|REL001"},
         {"RELATÓRIOS", "  Vendas|REL001"},
         {"Alterado Relatorios [caption]"}},
        {"ShortcutGroupAndKind",
         {"Menu", "  Vendas|REL001|0|Ctrl+V", "  Sair|SAI001|0||", "  Item||15"},
         {"Menu", "  Vendas|REL001|0|Ctrl+Shift+V", "  Sair|SAI001|0|||9", "  Item||0"},
         {"Alterado Menu > Vendas [atalho]", "Alterado Menu > Sair [grupo]", "Alterado Menu > Item [tipo]"}},
        {"ToolbarButtonAddedAndReordered",
         {"Menu", "  A|A01||Ctrl+A|0", "  B|B01|||1", "  C|C01|||2", "  D|D01"},
         {"Menu", "  A|A01||Ctrl+A|1", "  B|B01|||0", "  C|C01|||2", "  D|D01|||3"},
         {"Alterado Menu > A [botao]", "Alterado Menu > D [botao]"}},
        {"SeparatorsFollowTheItemBeforeThem",
         {"Menu", "  A|A01", "  -", "  B|B01", "  C|C01"},
         {"Menu", "  A|A01", "  B|B01", "  -", "  C|C01"},
         {"Só aqui Menu > -", "Só na outra Menu > -"}},
        {"ScreenHeldTwiceMatchesInOrder",
         {"M", "  Vendas|REL001", "N", "  Vendas|REL001"},
         {"M", "  Vendas|REL001", "N"},
         {"Só aqui N > Vendas"}},
    };
}

// Fixture with no members; each instance receives one CasoComparacao as its parameter.
class Comparacao : public ::testing::TestWithParam<CasoComparacao>
{
};

TEST_P(Comparacao, FindsTheDifferencesAndAdoptingAllOfThemGivesTheOtherMenu)
{
    const CasoComparacao &caso = GetParam();
    const TMenuPlano aqui = Menu(caso.aqui);
    const TMenuPlano la = Menu(caso.la);
    // The left argument is the menu that adoption starts from, and the right one is the menu it is
    // compared against.
    const TComparacaoMenu comparacao(aqui, la);
    EXPECT_EQ(Diferencas(comparacao), caso.diferencas);
    EXPECT_EQ(comparacao.Iguais(), caso.diferencas.isEmpty());

    std::vector<int> todos(comparacao.Nos().size());
    for (std::size_t i = 0; i < todos.size(); ++i)
        todos[i] = int(i);
    // Adopting every node must turn aqui into exactly la, and the new comparison then reports
    // nothing.
    EXPECT_EQ(Diferencas(TComparacaoMenu(comparacao.Adota(todos), la)), QStringList());
    // Adopting no node must give aqui back unchanged.
    EXPECT_EQ(Diferencas(TComparacaoMenu(comparacao.Adota({}), aqui)), QStringList());
    // The other way round, the same differences are found from the other side.
    EXPECT_EQ(TComparacaoMenu(la, aqui).Iguais(), caso.diferencas.isEmpty());
}

// Names each instance after the case's nome, so a failure shows, for example,
// Menus/Comparacao.FindsThe…/IdenticalMenus.
INSTANTIATE_TEST_SUITE_P(Menus, Comparacao, ::testing::ValuesIn(Casos()),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(ComparacaoAdocao, OneKindAtATime)
{
    // Velho exists only here, Vendas sits under Relatórios here but under Cadastros there, and
    // Estoque is disabled here; la adds Novo.
    const TMenuPlano aqui = Menu({"Cadastros", "  Clientes|CAD001", "  Velho|CAD008", "Relatórios",
                                  "  Vendas|REL001", "  Estoque|REL002|-1"});
    const TMenuPlano la = Menu({"Cadastros", "  Clientes|CAD001", "  Vendas|REL001", "  Novo|CAD009",
                                "Relatórios", "  Estoque|REL002"});
    const TComparacaoMenu comparacao(aqui, la);

    // Adopts only the nodes of one difference kind, for one aspect, and lists what still differs
    // from la; the other three differences must remain.
    const auto adotado = [&](TDiferenca tipo, unsigned aspecto) {
        return Diferencas(TComparacaoMenu(comparacao.Adota(comparacao.DoTipo(tipo), aspecto), la));
    };
    // Taking the items only there brings Novo in, so every line except its own is left.
    EXPECT_EQ(adotado(TDiferenca::SoLa, Aspecto::Presenca),
              QStringList({"Só aqui Cadastros > Velho", "Movido Relatórios > Vendas",
                           "Alterado Relatórios > Estoque [estado]"}));
    EXPECT_EQ(adotado(TDiferenca::SoAqui, Aspecto::Presenca),
              QStringList({"Só na outra Cadastros > Novo", "Movido Relatórios > Vendas",
                           "Alterado Relatórios > Estoque [estado]"}));
    EXPECT_EQ(adotado(TDiferenca::Movido, Aspecto::Lugar),
              QStringList({"Só na outra Cadastros > Novo", "Só aqui Cadastros > Velho",
                           "Alterado Relatórios > Estoque [estado]"}));
    EXPECT_EQ(adotado(TDiferenca::Alterado, Aspecto::Propriedades),
              QStringList({"Só na outra Cadastros > Novo", "Só aqui Cadastros > Velho",
                           "Movido Relatórios > Vendas"}));
}

TEST(ComparacaoAdocao, AnItemOnlyThereBringsItsSubmenuAndDroppingASubmenuKeepsWhatBothHold)
{
    const TMenuPlano aqui = Menu({"Velho", "  Vendas|REL001", "  Antiga|OLD001"});
    const TMenuPlano la = Menu({"Novo", "  Sub", "    Compras|COM001", "    Vendas|REL001"});
    const TComparacaoMenu comparacao(aqui, la);
    // Looks up node indices by screen code and by caption, because the order of the nodes is up to
    // the comparison.
    int compras = -1;
    int velho = -1;
    for (int i = 0; i < int(comparacao.Nos().size()); ++i) {
        if (comparacao.Item(i).Bpl == QLatin1String("COM001"))
            compras = i;
        if (comparacao.Item(i).Caption == QLatin1String("Velho"))
            velho = i;
    }
    // At the top, as the first item there, before what only this menu holds.
    const TMenuPlano comCompras = comparacao.Adota({compras});
    // Six items: Novo, Sub and Compras, brought in with the ancestors Compras needs, followed by
    // the three items aqui already had, starting with Velho.
    ASSERT_EQ(comCompras.Quantidade(), 6);
    EXPECT_EQ(comCompras.Itens[0].Caption, QStringLiteral("Novo"));
    EXPECT_EQ(comCompras.Itens[1].Caption, QStringLiteral("Sub"));
    EXPECT_EQ(comCompras.Itens[2].Caption, QStringLiteral("Compras"));
    EXPECT_EQ(comCompras.Itens[2].Nivel, 2);
    EXPECT_EQ(comCompras.Itens[3].Caption, QStringLiteral("Velho"));

    // Vendas, which the other menu holds too, takes the dropped submenu's place.
    const TMenuPlano semVelho = comparacao.Adota({velho});
    // Dropping Velho also drops Antiga, which only this menu holds; Vendas survives and is lifted
    // to level 0.
    ASSERT_EQ(semVelho.Quantidade(), 1);
    EXPECT_EQ(semVelho.Itens[0].Bpl, QStringLiteral("REL001"));
    EXPECT_EQ(semVelho.Itens[0].Nivel, 0);
}

TEST(ComparacaoAdocao, AMoveIntoItsOwnSubtreeIsLeftOut)
{
    // Here Y is inside X, but there X is inside Y, so putting X under Y would place X inside its
    // own subtree.
    const TMenuPlano aqui = Menu({"X", "  Y", "    T|T01", "  U|U01"});
    const TMenuPlano la = Menu({"Y", "  X", "    U|U01", "  T|T01"});
    const TComparacaoMenu comparacao(aqui, la);
    int x = -1;
    for (int i = 0; i < int(comparacao.Nos().size()); ++i)
        if (comparacao.Item(i).Caption == QLatin1String("X"))
            x = i;
    ASSERT_TRUE(comparacao.Nos()[std::size_t(x)].Movido);
    // Only the place is adopted; the move is skipped, so the menu keeps its item count and X stays
    // first.
    const TMenuPlano resultado = comparacao.Adota({x}, Aspecto::Lugar);
    EXPECT_EQ(resultado.Quantidade(), aqui.Quantidade());
    EXPECT_EQ(resultado.Itens[0].Caption, QStringLiteral("X"));
}

TEST(ComparacaoSaida, TextAndJsonNameEveryDifferenceInTreeOrder)
{
    // Going from the first menu to the second, Clientes loses Ctrl+C and is disabled, Produtos is
    // dropped, Vendas moves into Cadastros, and Estoque is added.
    const TComparacaoMenu comparacao(
        Menu({"Cadastros", "  Clientes|CAD001|0|Ctrl+C", "  Produtos|CAD002", "Relatórios",
              "  Vendas|REL001"}),
        Menu({"Cadastros", "  Clientes|CAD001|-1", "  Vendas|REL001", "Relatórios", "  Estoque|REL002"}));
    // A header names the two sides, a count line follows, and then one line per difference in tree
    // order, marked ~ for changed, - for only in A, + for only in B and > for moved.
    EXPECT_EQ(comparacao.ComoTexto(QStringLiteral("operador 1"), QStringLiteral("grupo 02")),
              QStringLiteral(
                  "A: operador 1\nB: grupo 02\n"
                  "Diferenças: 1 só em A, 1 só em B, 1 movidos, 1 alterados.\n"
                  "~ Cadastros > Clientes (CAD001): atalho Ctrl+C -> nenhum; habilitado -> desabilitado\n"
                  "- Cadastros > Produtos (CAD002): só em A\n"
                  "+ Relatórios > Estoque (REL002): só em B\n"
                  "> Relatórios > Vendas (REL001): movido de \"Relatórios\", posição 1, para "
                  "\"Cadastros\", posição 2\n"));
    const QJsonObject json = comparacao.ComoJson(QStringLiteral("a"), QStringLiteral("b"));
    EXPECT_FALSE(json.value(QStringLiteral("identical")).toBool());
    const QJsonArray diferencas = json.value(QStringLiteral("differences")).toArray();
    ASSERT_EQ(diferencas.size(), 4);
    const QJsonObject clientes = diferencas.at(0).toObject();
    EXPECT_EQ(clientes.value(QStringLiteral("difference")).toString(), QStringLiteral("changed"));
    // An item with a screen is identified by "tela:" followed by its screen code.
    EXPECT_EQ(clientes.value(QStringLiteral("identity")).toString(), QStringLiteral("tela:CAD001"));
    EXPECT_EQ(clientes.value(QStringLiteral("changes")).toArray(),
              QJsonArray({QStringLiteral("shortcut"), QStringLiteral("state")}));
    EXPECT_FALSE(clientes.value(QStringLiteral("b")).toObject().value(QStringLiteral("enabled")).toBool());
    const QJsonObject vendas = diferencas.at(3).toObject();
    EXPECT_EQ(vendas.value(QStringLiteral("to")).toObject().value(QStringLiteral("parent")).toString(),
              QStringLiteral("Cadastros"));
    // The side that lacks the item is null: Produtos (index 1) has no b, and Estoque (index 2) has
    // no a.
    EXPECT_TRUE(diferencas.at(1).toObject().value(QStringLiteral("b")).isNull());
    EXPECT_TRUE(diferencas.at(2).toObject().value(QStringLiteral("a")).isNull());
    // Two empty menus give only the header and "Sem diferenças.".
    EXPECT_EQ(TComparacaoMenu(TMenuPlano(), TMenuPlano()).ComoTexto(QStringLiteral("x"), QStringLiteral("y")),
              QStringLiteral("A: x\nB: y\nSem diferenças.\n"));
}

// Combines gtest's fixture with TModeloTeste, which supplies model, config and carregaConfig.
class ComparacaoDeArvore : public ::testing::Test, protected TModeloTeste
{
};

TEST_F(ComparacaoDeArvore, AStoredMenuAndTheTreeLoadedFromItAreEqualAndWriteBackTheSame)
{
    // A 16×16 two-colour bitmap, used as the image of the first screen item.
    const QByteArray azul = bmp(quadrado(qRgb(255, 0, 255), qRgb(0, 0, 255)));
    // The same picture stored in another bitmap form is the same image.
    const QByteArray azul24 = TImageList::EncodeBitmap(
        quadrado(qRgb(255, 0, 255), qRgb(0, 0, 255)).convertToFormat(QImage::Format_RGB888));
    // Fields in order: code, caption, screen, kind, level, shortcut, group, button position and
    // image. The marker prefix makes Meus Clientes an own caption, and the SEP1 row is a toolbar
    // separator, not a menu item.
    carregaConfig(
        {{"01", "Cadastros", "", 0, 0},
         {"01.01", QString(MarcaCaptionPropria) + "Meus Clientes", "CAD001", 0, 1, 0x4043, 0, 2, azul},
         {"01.02", "Produtos", "CAD002", -1, 1, 0, 9, std::nullopt, azul24},
         {"02", "Calculadora", "", 2, 0, 0, 0, 0},
         {"SEP1", "", "", 0, 0, 0, 0, 1}});
    // The flat menu read straight from the dataset rows, to be compared with the one rebuilt from
    // the loaded tree, image list and toolbar.
    TMenuPlano doDataset = TMenuPlano::DoDataset(config);
    const TMenuPlano daArvore =
        TMenuPlano::DaArvore(model.tvwConfigMenu(), model.imlImagens(), model.tobMenus());
    // Four items, because SEP1 becomes a toolbar separator rather than an item.
    ASSERT_EQ(daArvore.Quantidade(), 4);
    EXPECT_TRUE(daArvore.Itens[1].CaptionPropria);
    EXPECT_FALSE(daArvore.Itens[2].CaptionPropria);
    EXPECT_EQ(daArvore.SeparadoresBarra.size(), 1u);
    // The dataset and tree forms must agree, including images stored in different bitmap forms.
    EXPECT_EQ(Diferencas(TComparacaoMenu(daArvore, doDataset)), QStringList());

    TClientDataSet gravado;
    // Writes the tree's menu into a new dataset, together with the screen code list given as the
    // second argument.
    daArvore.GravaMenu(gravado, {QStringLiteral("CAD777")});
    EXPECT_EQ(Diferencas(TComparacaoMenu(TMenuPlano::DoDataset(gravado), daArvore)), QStringList());
    // The dataset holds a row whose CDMENUITEM is XXX_CAD777.
    ASSERT_TRUE(gravado.locate(QStringLiteral("CDMENUITEM"), QStringLiteral("XXX_CAD777"), false));
    // The own caption is read back without its marker.
    EXPECT_EQ(TMenuPlano::DoDataset(gravado).Itens[1].Caption, QStringLiteral("Meus Clientes"));
}

} // namespace

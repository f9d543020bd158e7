// The operator's effective menu: what he gets of a system's menu and the reason of each item.

#include "MenuTestUtil.h"
#include "TMenuEfetivo.h"

#include <gtest/gtest.h>

namespace {

using menutest::Linha;

// An empty row list gives an empty object, which MenuEfetivo reads as having no configuration.
QJsonObject pacote(const std::vector<Linha> &linhas)
{
    if (linhas.empty())
        return {};
    TClientDataSet menu;
    menutest::criaMenu(menu, linhas);
    return menu.data();
}

// One line per listed item: indentation, caption, reason, and "(fora)" when not in the menu.
QStringList linhas(const std::vector<TItemEfetivo> &itens, int nivel = 0)
{
    QStringList texto;
    for (const TItemEfetivo &item : itens) {
        texto << QString(nivel * 2, u' ') % item.caption % QStringLiteral(" | ") % TextoRazao(item) %
                     (item.noMenu() ? QString() : QStringLiteral(" (fora)"));
        // Children follow their parent, indented two spaces per level, so a whole tree compares as
        // one flat list.
        texto += linhas(item.filhos, nivel + 1);
    }
    return texto;
}

// Grantor groups are a code and a name; the reason text shows one as '01 (Administradores)'.
const TGrupoConcedente Adm{QStringLiteral("01"), QStringLiteral("Administradores")};
const TGrupoConcedente Fin{QStringLiteral("02"), QStringLiteral("Financeiro")};

// The default menu has a separator (kind 1) under Cadastros, and Calculadora of kind 2 with no
// screen, which the reasons call a command item.
const std::vector<Linha> Padrao = {
    {"01", "&Cadastros", "", 0, 0},   {"01.01", "Clientes", "FIN10100", 0, 1},
    {"01.02", "-", "", 1, 1},         {"01.03", "Fornecedores", "FIN10200", 0, 1},
    {"02", "&Utilitários", "", 0, 0}, {"02.01", "Calculadora", "", 2, 1},
    {"03", "&Relatórios", "", 0, 0},  {"03.01", "Contas", "FIN20100", 0, 1},
};

struct TCaso
{
    const char *nome;
    std::vector<Linha> configuracao;
    TConcessoes concessoes;
    QStringList esperado;
};

TEST(MenuEfetivo, EveryItemWithItsReason)
{
    // ~0 is -1, the disabled form of kind 0. With a configuration the default menu is not used. A
    // granted disabled item is shown with its groups ordered by code, though given as Fin then
    // Adm, and it brings its submenu in. A submenu whose children are all hidden is itself hidden.
    // The upper-case grant matches the stored 'fin20200'. Without a configuration only granted
    // screens and command items of the default menu remain, so Cadastros and its separator go.
    const TCaso casos[] = {
        {"own configuration, with a disabled item granted by two groups (and so the submenu above it) and "
         "hidden ones listed",
         {{"01", "&Cadastros", "", 0, 0},
          {"01.01", "Clientes", "FIN10100", ~0, 1},
          {"01.02", "Fornecedores", "FIN10200", 0, 1},
          {"02", "&Relatórios", "", ~0, 0},
          {"02.01", "Contas", "FIN20100", 0, 1},
          {"03", "&Vazio", "", 0, 0},
          {"03.01", "Desligado", "FIN30100", ~0, 1}},
         {{QStringLiteral("FIN10100"), {Fin, Adm}}},
         {"&Cadastros | concedido por: 01 (Administradores), 02 (Financeiro)",
          "  Clientes | concedido por: 01 (Administradores), 02 (Financeiro)",
          "  Fornecedores | configuração própria",
          "&Relatórios | oculto: desabilitado na configuração (fora)",
          "  Contas | oculto: dentro de um item desabilitado (fora)",
          "&Vazio | oculto: nenhum item visível dentro (fora)",
          "  Desligado | oculto: desabilitado na configuração (fora)"}},
        {"a grant under a disabled submenu brings the submenu in, the rest of it stays hidden",
         {{"01", "&Relatórios", "", ~0, 0},
          {"01.01", "Contas", "FIN20100", 0, 1},
          {"01.02", "Saldos", "fin20200", 0, 1}},
         {{QStringLiteral("FIN20200"), {Adm}}},
         {"&Relatórios | concedido por: 01 (Administradores)",
          "  Contas | oculto: dentro de um item desabilitado (fora)",
          "  Saldos | concedido por: 01 (Administradores)"}},
        {"no configuration: the default menu limited to the grants, and the commands kept",
         {},
         {{QStringLiteral("FIN20100"), {Adm}}},
         {"&Utilitários | item de comando mantido", "  Calculadora | item de comando mantido",
          "&Relatórios | menu padrão limitado aos grupos: 01 (Administradores)",
          "  Contas | menu padrão limitado aos grupos: 01 (Administradores)"}},
        {"no configuration and no grant: the commands alone, no separator left behind",
         {},
         {},
         {"&Utilitários | item de comando mantido", "  Calculadora | item de comando mantido"}},
        {"grants without group names, as the host knows them",
         {{"01", "Clientes", "FIN10100", ~0, 0}},
         {{QStringLiteral("FIN10100"), {}}},
         {"Clientes | concedido por grupo"}},
    };
    // Every case runs against the same default menu, and a failure prints the whole listing.
    for (const TCaso &caso : casos) {
        const auto itens = MenuEfetivo(pacote(caso.configuracao), pacote(Padrao), caso.concessoes);
        EXPECT_EQ(linhas(itens), caso.esperado) << caso.nome << "\n"
                                                << linhas(itens).join(u'\n').toStdString();
    }
}

TEST(MenuEfetivo, TheMenuIsWhatIsShownAndAHiddenItemGivesBackItsKind)
{
    const auto itens = MenuEfetivo(pacote({{"01", "&Cadastros", "", 0, 0},
                                           {"01.01", "Clientes", "FIN10100", ~0, 1},
                                           {"01.02", "-", "", 1, 1},
                                           {"01.03", "Fornecedores", "FIN10200", ~0, 1},
                                           {"01.04", "Bancos", "FIN10300", 0, 1}}),
                                   QJsonObject(), {{QStringLiteral("FIN10100"), {Adm}}});
    // Hidden items stay in the list, so Cadastros has all four children, the hidden Fornecedores
    // among them.
    ASSERT_EQ(itens.size(), 1u);
    ASSERT_EQ(itens.at(0).filhos.size(), 4u);
    EXPECT_EQ(itens.at(0).filhos.at(0).tipo, 0);         // granted: shown enabled
    EXPECT_EQ(itens.at(0).filhos.at(2).tipoGravado, ~0); // hidden: as stored
    // The separator stays between two shown items even with a hidden one beside it.
    const auto menu = SoOsDoMenu(itens);
    EXPECT_EQ(linhas(menu), (QStringList{"&Cadastros | concedido por: 01 (Administradores)",
                                         "  Clientes | concedido por: 01 (Administradores)",
                                         "  - | configuração própria", "  Bancos | configuração própria"}));
}

TEST(MenuEfetivo, GrantsReadWithAndWithoutTheirGroups)
{
    TClientDataSet linhas;
    // Grant rows with group columns: screens are trimmed and upper-cased, rows for one screen
    // merge into one list of groups, and a row with no screen is skipped.
    linhas.createDataSet({{QStringLiteral("DSBPL"), TFieldType::String, 10},
                          {QStringLiteral("CDGRUPOPER"), TFieldType::String, 2},
                          {QStringLiteral("DSGRUPOPER"), TFieldType::String, 30}});
    linhas.appendRecord(
        {QStringLiteral("fin10100 "), QStringLiteral("01"), QStringLiteral("Administradores")});
    linhas.appendRecord({QStringLiteral("FIN10100"), QStringLiteral("02"), QStringLiteral("Financeiro")});
    linhas.appendRecord({QString(), QStringLiteral("02"), QStringLiteral("Financeiro")});
    // 'fin10100 ' and 'FIN10100' give one key holding both groups, compared by code and name.
    const TConcessoes concessoes = LeConcessoes(linhas.data());
    ASSERT_EQ(concessoes.size(), 1);
    EXPECT_EQ(concessoes.value(QStringLiteral("FIN10100")), (QList<TGrupoConcedente>{Adm, Fin}));

    TClientDataSet telas;
    // Rows with no group columns read as grants with no groups. The kind 0 row is kept, and
    // FIN10200, stored as -1, is left out.
    telas.createDataSet({{QStringLiteral("DSBPL"), TFieldType::String, 10},
                         {QStringLiteral("NRTIPOMENU"), TFieldType::Integer}});
    telas.appendRecord({QStringLiteral("FIN10100"), 0});
    telas.appendRecord({QStringLiteral("FIN10200"), -1});
    EXPECT_EQ(LeConcessoes(telas.data()).keys(), QStringList{QStringLiteral("FIN10100")});
}

} // namespace

/*
 * Tests the host's menu building and its configuration reader without a server. Rows are written
 * into a TClientDataSet with the menu table's columns, and its JSON packet is handed to
 * MontaMenuHost or LeMenu. The resulting tree is flattened to indented captions for comparison.
 * The cases cover an operator's own configuration filtered by enabled state and group grants, and
 * the default menu used when no configuration is stored. They also cover commands kept from the
 * default, nesting by item code, and THostConfig defaults, file values, command-line overrides and
 * rejected arguments.
 */
#include "TClientDataSet.h"
#include "THostConfig.h"
#include "TMenuHost.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One menu row: item code, caption, screen name, menu type and nesting level, with the group
// defaulting to 0.
struct TLinha
{
    const char *codigo;
    const char *caption;
    const char *bpl;
    int tipo;
    int nivel;
    int grupo = 0;
};

QJsonObject pacote(const std::vector<TLinha> &linhas)
{
    TClientDataSet menu;
    // The column order here must match the value order in appendRecord below; shortcut, image and
    // button position are written as 0 or null for every row.
    menu.createDataSet({{QStringLiteral("CDMENUITEM"), TFieldType::String, 20},
                        {QStringLiteral("DSCAPTION"), TFieldType::String, 80},
                        {QStringLiteral("DSBPL"), TFieldType::String, 10},
                        {QStringLiteral("NRTIPOMENU"), TFieldType::Integer},
                        {QStringLiteral("NRATALHO"), TFieldType::Integer},
                        {QStringLiteral("NRGRUPO"), TFieldType::Integer},
                        {QStringLiteral("NRNIVEL"), TFieldType::Integer},
                        {QStringLiteral("FGIMAGEM"), TFieldType::Graphic},
                        {QStringLiteral("NRBUTTONLEFT"), TFieldType::Integer}});
    for (const TLinha &linha : linhas)
        menu.appendRecord({QString::fromUtf8(linha.codigo), QString::fromUtf8(linha.caption),
                           QString::fromUtf8(linha.bpl), linha.tipo, 0, linha.grupo, linha.nivel, QVariant(),
                           QVariant()});
    // The whole data set as a JSON packet, the form the functions under test take.
    return menu.data();
}

// The menu as text: one line per item, indented by level.
QStringList texto(const std::vector<TItemMenuHost> &itens, int nivel = 0)
{
    QStringList linhas;
    for (const TItemMenuHost &item : itens) {
        // Two spaces per level, so a child of a top-level item reads as "  Clientes".
        linhas << QString(nivel * 2, u' ') + item.caption;
        linhas += texto(item.filhos, nivel + 1);
    }
    return linhas;
}

// Default menu shared by the fallback test: two submenus, a separator inside the first, and a
// top-level item of type 13.
const std::vector<TLinha> Padrao = {
    {"01", "&Cadastros", "", 0, 0},  {"01.01", "Clientes", "FIN10100", 0, 1},
    {"01.02", "-", "", 0, 1},        {"01.03", "Fornecedores", "FIN10200", 0, 1},
    {"02", "&Relatórios", "", 0, 0}, {"02.01", "Contas", "FIN20100", 0, 1},
    {"03", "Sobre", "", 13, 0},
};

TEST(MenuHost, OwnEnabledItemsPlusWhatTheGroupsGrant)
{
    // Type ~0 marks a row disabled in these cases; the last two rows are not item codes and must
    // produce no item.
    const std::vector<TLinha> configuracao = {
        {"01", "&Cadastros", "", 0, 0},
        {"01.01", "Clientes", "FIN10100", ~0, 1}, // disabled, but a group grants it
        {"01.02", "-", "", 0, 1},
        {"01.03", "Fornecedores", "FIN10200", ~0, 1}, // disabled
        {"02", "&Relatórios", "", ~0, 0},             // disabled submenu
        {"02.01", "Contas", "FIN20100", 0, 1},        // enabled under a disabled parent
        {"03", "¤Meu Sobre", "", 13, 0, 9},           // own caption, fixed at the end
        {"04", "&Ajuda", "", 0, 0},                   // empty submenu
        {"XXXXFIN30100", "", "FIN30100", 0, 0},       // mark row
        {"SEP0", "", "", 0, 0},                       // toolbar separator row
    };
    const auto itens = MontaMenuHost(pacote(configuracao), QJsonObject(), {QStringLiteral("FIN10100")});
    // Clientes survives because FIN10100 is granted; Fornecedores and the disabled Relatórios
    // subtree go; the separator left last and the empty &Ajuda vanish; the ¤ prefix is stripped.
    EXPECT_EQ(texto(itens), (QStringList{"&Cadastros", "  Clientes", "Meu Sobre"}));
    ASSERT_EQ(itens.size(), 2u);
    // The granted row had type ~0 but comes out as 0.
    EXPECT_EQ(itens.at(0).filhos.at(0).tipo, 0); // shown enabled
}

TEST(MenuHost, WithoutAConfigurationWhatTheGroupsGrantFromTheDefaultMenuAndItsCommands)
{
    const QSet<QString> telas = {QStringLiteral("FIN20100"), QStringLiteral("FIN10200")};
    // A configuration holding only a mark row falls back to the default menu, where Clientes is
    // absent because FIN10100 is not among the granted screens; only granted screens and the
    // type-13 item remain.
    const auto itens = MontaMenuHost(pacote({{"XXXXFIN10100", "", "FIN10100", 0, 0}}), pacote(Padrao), telas);
    EXPECT_EQ(texto(itens),
              (QStringList{"&Cadastros", "  Fornecedores", "&Relatórios", "  Contas", "Sobre"}));
    // With no configuration and no grants, only the type-13 item, which has no screen, is left.
    EXPECT_EQ(texto(MontaMenuHost(QJsonObject(), pacote(Padrao), {})), QStringList{"Sobre"});
}

TEST(MenuHost, AMenuFromTheGroupsKeepsTheCommandsAndTheSubmenusThatHoldThem)
{
    const std::vector<TLinha> padrao = {
        {"01", "&Arquivo", "", 0, 0},       {"01.01", "Operadores", "GER10100", 0, 1},
        {"01.02", "-", "", 0, 1},           {"01.03", "Trocar Operador", "", 2, 1},
        {"01.04", "Calculadora", "", 3, 1}, {"02", "&Janela", "", 0, 0},
        {"02.01", "Cascata", "", 5, 1},     {"02.02", "Lado a Lado", "", 6, 1},
        {"03", "A&juda", "", 0, 0},         {"03.01", "Sobre", "", 13, 1},
        {"04", "&Relatórios", "", 0, 0},    {"04.01", "Contas", "GER20100", 0, 1},
    };
    // Rows with no screen and a nonzero type stay as commands; &Relatórios goes because GER20100
    // is not granted.
    EXPECT_EQ(texto(MontaMenuHost(QJsonObject(), pacote(padrao), {QStringLiteral("GER10100")})),
              (QStringList{"&Arquivo", "  Operadores", "  -", "  Trocar Operador", "  Calculadora", "&Janela",
                           "  Cascata", "  Lado a Lado", "A&juda", "  Sobre"}));
    // Without a granted screen, the commands alone; no separator is left leading a menu.
    EXPECT_EQ(texto(MontaMenuHost(QJsonObject(), pacote(padrao), {})),
              (QStringList{"&Arquivo", "  Trocar Operador", "  Calculadora", "&Janela", "  Cascata",
                           "  Lado a Lado", "A&juda", "  Sobre"}));
}

TEST(MenuHost, LevelsNestInItemCodeOrder)
{
    // Rows arrive in any order; a level that jumps hangs under the deepest item so far.
    const auto itens = LeMenu(pacote({{"02", "B", "", 0, 0},
                                      {"01.01", "A1", "X0000001", 0, 1},
                                      {"01", "A", "", 0, 0},
                                      {"02.01", "B1", "", 0, 3},
                                      {"VERSAO", "1.02.003", "", 0, 0}}));
    // B1's level 3 is read as one below B, and the VERSAO row yields no item.
    EXPECT_EQ(texto(itens), (QStringList{"A", "  A1", "B", "  B1"}));
}

TEST(HostConfig, DefaultsFileAndCommandLine)
{
    // An empty argument list yields the built-in defaults: local server, module GER, numbered 0.
    const THostConfigResultado padrao = LeHostConfig({});
    ASSERT_TRUE(padrao.config.has_value());
    EXPECT_EQ(padrao.config->servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(padrao.config->modulo, QStringLiteral("GER"));
    EXPECT_EQ(padrao.config->numeroModulo(), 0);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("host.ini"));
    QFile ini(arquivo);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The values are written in lower case and come back upper-cased, as the checks below show.
    ini.write("[host]\nport=9100\nmodule=fin\noperator=000000000003\nlanguage=esp\n");
    ini.close();
    // --port 9200 on the command line overrides port=9100 from the file.
    const THostConfigResultado lido = LeHostConfig({"menucfg-host", "--config", arquivo, "--port", "9200"});
    ASSERT_TRUE(lido.config.has_value()) << lido.erro.toStdString();
    EXPECT_EQ(lido.config->porta, 9200); // the command line wins over the file
    EXPECT_EQ(lido.config->modulo, QStringLiteral("FIN"));
    EXPECT_EQ(lido.config->idioma, QStringLiteral("ESP"));
    EXPECT_EQ(lido.config->operador, QStringLiteral("000000000003"));

    const std::pair<QStringList, const char *> ruins[] = {
        {{"--port", "0"}, "Porta inválida"},
        {{"--port", "abc"}, "Porta inválida"},
        {{"--module", "XYZ"}, "Módulo desconhecido"},
        {{"--language", "FRA"}, "Idioma inválido"},
        {{"--operator", " "}, "operador"},
        {{"--config", pasta.filePath(QStringLiteral("falta.ini"))}, "não encontrado"},
        {{"sobra"}, "não reconhecido"},
    };
    // Each bad argument set must yield no config and an error containing the given fragment;
    // "menucfg-host" is prepended to stand for the program name.
    for (const auto &[argumentos, trecho] : ruins) {
        const THostConfigResultado resultado = LeHostConfig(QStringList{"menucfg-host"} + argumentos);
        EXPECT_FALSE(resultado.config.has_value()) << trecho;
        EXPECT_TRUE(resultado.erro.contains(QString::fromUtf8(trecho))) << resultado.erro.toStdString();
    }
}

} // namespace

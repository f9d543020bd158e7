/*
 * Tests TPesquisaMenu, which searches a TMenuTree's node texts and returns matching nodes in
 * pre-order. The fixture builds each node text with TextoDoNo, and achados reduces a result to
 * captions for comparison. One test checks matching rules case by case; the other types a query
 * one keystroke at a time and changes the tree between searches, expecting each result to equal a
 * fresh search.
 */
#include "TDadosMenu.h"
#include "TMenuTree.h"
#include "TPesquisaMenu.h"

#include <QStringList>
#include <gtest/gtest.h>

// gtest uses this to print QString values as quoted text in failure messages.
void PrintTo(const QString &texto, std::ostream *saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// A small menu whose node texts are made as the trees make them: caption without "&", the
// shortcut text and the screen code.
class PesquisaMenu : public ::testing::Test
{
protected:
    PesquisaMenu()
    {
        TMenuNode *financeiro = item(nullptr, QStringLiteral("&Financeiro"));
        TMenuNode *relatorios = item(financeiro, QStringLiteral("Relatórios"));
        item(relatorios, QStringLiteral("Relatórios de Caixa"), QStringLiteral("FIN30010"), 0x4052);
        item(relatorios, QStringLiteral("Extrato Bancário"), QStringLiteral("FIN30020"));
        item(financeiro, QStringLiteral("CONTAS A PAGAR"), QStringLiteral("FIN10000"));
        item(nullptr, QStringLiteral("Ação ǕLTIMA"), QStringLiteral("GER00001"));
        // The caption is spelled with a plain e followed by a combining accent, so the precomposed
        // query "café" must still match it.
        item(nullptr, QStringLiteral("Cafe\u0301 decomposto"));
    }

    TMenuNode *item(TMenuNode *pai, const QString &caption, const QString &bpl = {}, quint16 atalho = 0)
    {
        TDadosMenu dados;
        dados.Caption = caption;
        dados.Bpl = bpl;
        dados.Atalho = atalho;
        // The text is made from the record before the record is moved into the tree.
        const QString texto = TextoDoNo(dados);
        return tree.AddChild(pai, std::move(dados), texto);
    }

    QStringList achados(const QString &consulta)
    {
        QStringList nomes;
        for (const TMenuNode *node : pesquisa.Pesquisa(consulta))
            nomes << node->Data()->Caption.text();
        return nomes;
    }

    TMenuTree tree;
    TPesquisaMenu pesquisa{tree};
};

TEST_F(PesquisaMenu, MatchesCaptionCodeAndShortcutWithoutAccentsOrCase)
{
    struct Caso
    {
        QString consulta;
        QStringList esperado;
    };
    // "relatorio" also matches inside "Relatórios de Caixa"; "fin300" matches both codes that
    // begin that way; "ctrl+r" reaches the one node given a shortcut; blank queries, and words
    // split across two items, find nothing.
    const Caso casos[] = {
        {QStringLiteral("relatorio"), {QStringLiteral("Relatórios"), QStringLiteral("Relatórios de Caixa")}},
        {QStringLiteral("RELATÓRIOS DE"), {QStringLiteral("Relatórios de Caixa")}},
        {QStringLiteral("caixa relat"), {QStringLiteral("Relatórios de Caixa")}}, // every word, any order
        {QStringLiteral("&financeiro"), {QStringLiteral("&Financeiro")}},         // the accelerator ignored
        {QStringLiteral("fin300"),
         {QStringLiteral("Relatórios de Caixa"), QStringLiteral("Extrato Bancário")}},
        {QStringLiteral("ctrl+r"), {QStringLiteral("Relatórios de Caixa")}},
        {QStringLiteral("acao ultima"), {QStringLiteral("Ação ǕLTIMA")}},
        {QStringLiteral("café"), {QStringLiteral("Cafe\u0301 decomposto")}},
        {QStringLiteral("bancario"), {QStringLiteral("Extrato Bancário")}},
        {QStringLiteral("   "), {}},
        {QStringLiteral("inexistente"), {}},
        {QStringLiteral("caixa extrato"), {}}, // both words in one item, not across two
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(achados(caso.consulta), caso.esperado) << caso.consulta.toStdString();
}

TEST_F(PesquisaMenu, TypingOnAndChangingTheTreeGiveTheSameAsAFreshSearch)
{
    // Each keystroke narrows the last result; a change of the tree in between is seen.
    EXPECT_EQ(achados(QStringLiteral("r")).size(), 6);
    // "r" matches six nodes, all but the "Cafe" one, since codes count too. Only "Extrato
    // Bancário" contains "ra", and it has no shortcut, so "ra ctrl" finds nothing.
    EXPECT_EQ(achados(QStringLiteral("ra")), QStringList({QStringLiteral("Extrato Bancário")}));
    EXPECT_EQ(achados(QStringLiteral("ra ")).size(), 1);
    EXPECT_EQ(achados(QStringLiteral("ra ctrl")), QStringList());
    EXPECT_EQ(achados(QStringLiteral("r")).size(), 6);
    // Nodes() is in pre-order, so index 3 is "Extrato Bancário".
    TMenuNode *extrato = tree.Nodes()[3];
    // The search reads the node text, so SetText is what lets "rel" find this node; the caption is
    // changed only for the names achados returns.
    extrato->SetText(QStringLiteral("Relação (FIN30020)"));
    extrato->Data()->Caption = QStringLiteral("Relação");
    EXPECT_EQ(achados(QStringLiteral("rel")),
              QStringList({QStringLiteral("Relatórios"), QStringLiteral("Relatórios de Caixa"),
                           QStringLiteral("Relação")}));
    // Deleting "Relatórios" takes its two items along, "Relação" among them.
    tree.Delete(tree.Nodes()[1]); // "Relatórios" with its items
    EXPECT_EQ(achados(QStringLiteral("rela")), QStringList());
    item(nullptr, QStringLiteral("Relação de Bancos"));
    EXPECT_EQ(achados(QStringLiteral("rela")), QStringList({QStringLiteral("Relação de Bancos")}));
    // An empty query finds nothing and leaves the search inactive.
    EXPECT_EQ(achados(QString()), QStringList());
    EXPECT_FALSE(pesquisa.Ativa());
}

} // namespace

// Search over the editor's trees, driven from the keyboard as a user does: highlighting,
// ancestors opened, the others dimmed or hidden, the keys of the field, Ctrl+F, and the search
// following the tree through edits and undo. The menus are loaded straight into the model.

#include "EditorSemServidor.h"
#include "MenuTestUtil.h"
#include "TBarraPesquisa.h"
#include "THostServices.h"
#include "TMenuTreeModel.h"
#include "TScriptedHostServices.h"
#include "TfrmConfigMenu.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace menutest;

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class PesquisaEditor : public EditorSemServidor
{
protected:
    void SetUp() override
    {
        EditorSemServidor::SetUp();
        if (HasFatalFailure())
            return;
        const std::vector<Linha> menu = {
            {QStringLiteral("01"), QStringLiteral("&Financeiro")},
            {QStringLiteral("01.01"), QStringLiteral("&Bancos"), QStringLiteral("FIN10100"), 0, 1},
            {QStringLiteral("01.02"), QStringLiteral("&Relatórios"), QString(), 0, 1},
            {QStringLiteral("01.02.01"), QStringLiteral("Relatórios de &Caixa"), QStringLiteral("FIN20100"),
             0, 2},
            {QStringLiteral("01.02.02"), QStringLiteral("&Títulos"), QStringLiteral("FIN20200"), 0, 2,
             0x4054},
            {QStringLiteral("02"), QStringLiteral("&Estoque")},
            {QStringLiteral("02.01"), QStringLiteral("Relação de Produtos"), QStringLiteral("EST10000"), 0,
             1},
            {QStringLiteral("02.02"), QStringLiteral("Relatórios de Estoque"), QString(), 15, 1},
            {QStringLiteral("02.02.01"), QStringLiteral("Inventário"), QStringLiteral("EST20000"), 0, 2}};
        criaMenu(m_config, menu);
        std::vector<Linha> padrao = menu;
        padrao.push_back({QStringLiteral("03"), QStringLiteral("&Compras"), QString(), -1});
        padrao.push_back(
            {QStringLiteral("03.01"), QStringLiteral("&Pedidos"), QStringLiteral("COM10000"), -1, 1});
        criaMenu(m_padrao, padrao);
        form->Modelo().LoadTree(form->Modelo().tvwPadrao(), m_padrao, false, false);
        form->Modelo().LoadTree(form->Modelo().tvwConfigMenu(), m_config, true, false);
        escolheSistema();
        // The first press after leaving the filter area starts nothing: it is spent here.
        QTest::mouseClick(form->tvwConfigMenu->viewport(), Qt::LeftButton, {},
                          QPoint(2, form->tvwConfigMenu->viewport()->height() - 2));
    }

    TBarraPesquisa &barra() { return *form->panPesquisaConfig; }
    TMenuNode *no(int absoluto) { return config().Item(absoluto); }
    QString selecionado()
    {
        return config().Selected() ? config().Selected()->Data()->Caption.text() : QString();
    }
    void digita(const QString &texto)
    {
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QCoreApplication::processEvents();
    }
    void tecla(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), mods);
        QCoreApplication::processEvents();
    }
    QString contagem() { return barra().findChild<QLabel *>(QStringLiteral("lblContagem"))->text(); }
    bool destacado(int absoluto)
    {
        return form->ModeloConfig().Indice(no(absoluto)).data(Qt::BackgroundRole).isValid();
    }
    bool oculto(int absoluto)
    {
        const QModelIndex indice = form->ModeloConfig().Indice(no(absoluto));
        return form->tvwConfigMenu->isRowHidden(indice.row(), indice.parent());
    }

    // A drag from the default tree as the handlers see it (the real drag cannot run without a
    // display): press, a move past the threshold, then over and drop on the target.
    void arrastaDoPadrao(TMenuNode *origem, TMenuNode *alvo)
    {
        QTreeView *iniciada = nullptr;
        form->SetIniciaArrasto([&](QTreeView *view) { iniciada = view; });
        QTreeView *padrao = form->tvwPadrao;
        const QPoint de = padrao->visualRect(form->ModeloPadrao().Indice(origem)).center();
        QTest::mousePress(padrao->viewport(), Qt::LeftButton, {}, de);
        QTest::mouseMove(padrao->viewport(), de + QPoint(0, QApplication::startDragDistance() + 4));
        QTest::mouseRelease(padrao->viewport(), Qt::LeftButton, {}, de);
        ASSERT_EQ(iniciada, padrao);
        const QPoint para = form->tvwConfigMenu->visualRect(form->ModeloConfig().Indice(alvo)).center();
        ASSERT_TRUE(form->tvwConfigMenuDragOver(iniciada, para));
        form->tvwConfigMenuDragDrop(iniciada, para);
        QCoreApplication::processEvents();
    }

    TClientDataSet m_config;
    TClientDataSet m_padrao;
};

TEST_F(PesquisaEditor, TypingMarksTheMatchesAndTheKeysOfTheFieldMoveBetweenThem)
{
    // Everything closed: the search opens what hides its matches.
    form->tvwConfigMenu->collapseAll();
    for (TMenuNode *node : config().Nodes())
        node->Collapse();
    digita(QStringLiteral("relacao"));
    EXPECT_EQ(contagem(), QStringLiteral("1 de 1"));
    EXPECT_EQ(selecionado(), QStringLiteral("Relação de Produtos"));
    EXPECT_TRUE(no(5)->Expanded());

    QLineEdit *campo = barra().Campo();
    campo->clear();
    QTest::keyClicks(campo, QStringLiteral("RELAT"));
    QCoreApplication::processEvents();
    EXPECT_EQ(contagem(), QStringLiteral("1 de 3"));
    EXPECT_EQ(selecionado(), QStringLiteral("&Relatórios"));
    EXPECT_TRUE(no(0)->Expanded() && no(2)->Expanded());
    EXPECT_TRUE(destacado(2) && destacado(3));
    EXPECT_FALSE(destacado(0) || destacado(1));
    // The others step back but keep their colour's meaning.
    EXPECT_LT(form->ModeloConfig().Indice(no(1)).data(Qt::ForegroundRole).value<QBrush>().color().alpha(),
              255);

    struct Passo
    {
        int key;
        Qt::KeyboardModifiers mods;
        QString depois;
        QString contagem;
    };
    const Passo passos[] = {
        {Qt::Key_Return, {}, QStringLiteral("Relatórios de &Caixa"), QStringLiteral("2 de 3")},
        {Qt::Key_Down, {}, QStringLiteral("Relatórios de Estoque"), QStringLiteral("3 de 3")},
        {Qt::Key_Down, {}, QStringLiteral("&Relatórios"), QStringLiteral("1 de 3")}, // round the end
        {Qt::Key_Up, {}, QStringLiteral("Relatórios de Estoque"), QStringLiteral("3 de 3")},
        {Qt::Key_Return, Qt::ShiftModifier, QStringLiteral("Relatórios de &Caixa"), QStringLiteral("2 de 3")},
    };
    for (const Passo &passo : passos) {
        tecla(passo.key, passo.mods);
        EXPECT_EQ(selecionado(), passo.depois) << passo.key;
        EXPECT_EQ(contagem(), passo.contagem) << passo.key;
        EXPECT_TRUE(campo->hasFocus());
    }

    // Esc clears and hands the focus back to the tree, on the item the search reached.
    tecla(Qt::Key_Escape);
    EXPECT_TRUE(campo->text().isEmpty());
    EXPECT_TRUE(form->tvwConfigMenu->hasFocus());
    EXPECT_FALSE(destacado(2));
    EXPECT_FALSE(form->ModeloConfig().Indice(no(1)).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(selecionado(), QStringLiteral("Relatórios de &Caixa"));

    digita(QStringLiteral("nada disso"));
    EXPECT_EQ(contagem(), QStringLiteral("nenhum item"));
}

TEST_F(PesquisaEditor, CtrlFGoesToTheFieldOfTheFocusedTreeAndTheCodeAndShortcutAreFound)
{
    form->tvwPadrao->setFocus();
    digita(QStringLiteral("est10000"));
    EXPECT_TRUE(form->panPesquisaPadrao->Campo()->hasFocus());
    EXPECT_EQ(form->panPesquisaPadrao->Quantidade(), 1);
    EXPECT_EQ(barra().Quantidade(), 0);

    form->tvwConfigMenu->setFocus();
    digita(QStringLiteral("ctrl+t"));
    EXPECT_TRUE(barra().Campo()->hasFocus());
    EXPECT_EQ(selecionado(), QStringLiteral("&Títulos"));
}

TEST_F(PesquisaEditor, HidingTheOthersKeepsTheMatchesAndTheirAncestorsInSight)
{
    barra().SetOcultaDemais(true);
    digita(QStringLiteral("caixa"));
    EXPECT_FALSE(oculto(0) || oculto(2) || oculto(3));
    EXPECT_TRUE(oculto(1) && oculto(4) && oculto(5));
    barra().SetOcultaDemais(false);
    EXPECT_FALSE(oculto(1) || oculto(5));
    barra().SetOcultaDemais(true);
    tecla(Qt::Key_Escape);
    for (int i = 0; i < config().Count(); ++i)
        EXPECT_FALSE(oculto(i)) << i;
}

TEST_F(PesquisaEditor, TheSearchFollowsEditsAndUndoOnAFilteredTree)
{
    barra().SetOcultaDemais(true);
    digita(QStringLiteral("relat"));
    ASSERT_EQ(barra().Quantidade(), 3);

    // Delete the user's item from the filtered tree, with the key of the editor.
    config().Select(no(7));
    m_servicos.answer(TResposta::Sim, QStringLiteral("exclus"));
    form->tvwConfigMenu->setFocus();
    tecla(Qt::Key_F4);
    ASSERT_EQ(config().Count(), 7);
    EXPECT_EQ(barra().Quantidade(), 2);
    EXPECT_EQ(contagem(), QStringLiteral("2 itens"));

    // Disable from the popup on a filtered tree: the item stays found.
    config().Select(no(2));
    form->mnuHabilitadoClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(barra().Quantidade(), 2);
    EXPECT_LT(no(2)->Data()->TipoMenu, 0);
    EXPECT_TRUE(destacado(2));

    // Undo both: the deleted item is back, found, highlighted and shown again.
    tecla(Qt::Key_Z, Qt::ControlModifier);
    tecla(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(config().Count(), 9);
    EXPECT_GE(no(2)->Data()->TipoMenu, 0);
    EXPECT_EQ(barra().Quantidade(), 3);
    EXPECT_TRUE(destacado(7));
    EXPECT_FALSE(oculto(7) || oculto(5));
    EXPECT_TRUE(oculto(6) && oculto(1));
}

TEST_F(PesquisaEditor, DraggingOntoAFilteredTreeLandsWhereTheMouseIs)
{
    barra().SetOcultaDemais(true);
    digita(QStringLiteral("estoque"));
    ASSERT_TRUE(oculto(0)); // "Financeiro" out of sight: the rows below moved up
    TMenuTree &padrao = form->Modelo().tvwPadrao();
    form->tvwPadrao->expandAll();
    // "Pedidos", which the configuration lacks, dropped on the visible "Relatórios de Estoque".
    arrastaDoPadrao(padrao.Item(padrao.Count() - 1), no(7));
    ASSERT_EQ(config().Count(), 10);
    // Right after the item under the mouse, not after a row that hides above it.
    EXPECT_EQ(config().Item(9)->Data()->Caption.text(), QStringLiteral("&Pedidos"));
    EXPECT_EQ(config().Item(9)->Parent(), no(5));
}

} // namespace

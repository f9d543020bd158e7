// Undo and redo in the editor: the keys and buttons, the modification mark and the questions
// around the clean point, and no undo while the properties panel is open. The menus are loaded
// straight into the editor's model, without a server.

#include "EditorSemServidor.h"
#include "MenuTestUtil.h"
#include "THostServices.h"
#include "TScriptedHostServices.h"
#include "TfrmConfigMenu.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace menutest;

namespace {

class DesfazerEditor : public EditorSemServidor
{
protected:
    void SetUp() override
    {
        EditorSemServidor::SetUp();
        if (HasFatalFailure())
            return;
        criaMenu(
            m_config,
            {{QStringLiteral("01"), QStringLiteral("&Financeiro")},
             {QStringLiteral("01.01"), QStringLiteral("&Bancos"), QStringLiteral("FIN10100"), 0, 1},
             {QStringLiteral("01.02"), QStringLiteral("&Relatórios"), QString(), 0, 1},
             {QStringLiteral("01.02.01"), QStringLiteral("&Caixa"), QStringLiteral("FIN20100"), 0, 2},
             {QStringLiteral("01.02.02"), QStringLiteral("&Títulos"), QStringLiteral("FIN20200"), 0, 2}});
        form->Modelo().LoadTree(form->Modelo().tvwConfigMenu(), m_config, true, false);
        escolheSistema();
        m_inicio = retrato(form->Modelo(), form->Modelo().tvwConfigMenu());
    }

    void tecla(int key, Qt::KeyboardModifiers mods)
    {
        QTest::keyClick(form->tvwConfigMenu, Qt::Key(key), mods);
    }
    // Deletes "Relatórios" with its two items, as the user does.
    void excluiRelatorios()
    {
        config().Select(config().Item(2));
        m_servicos.answer(TResposta::Sim, QStringLiteral("exclus"));
        form->tbtExcluirClick();
    }

    TClientDataSet m_config;
    QStringList m_inicio;
};

TEST_F(DesfazerEditor, TheMarkFollowsTheCleanPointAndTheButtonsNameTheStep)
{
    EXPECT_FALSE(form->tbtDesfazer->isEnabled());
    excluiRelatorios();
    ASSERT_EQ(config().Count(), 2);
    EXPECT_TRUE(form->Modificado());
    EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
    EXPECT_EQ(form->tbtDesfazer->toolTip(), QStringLiteral("Desfazer: Excluir 'Relatórios'"));

    // Back to the loaded state: nothing is modified, nothing to save, closing asks nothing.
    form->tbtDesfazer->trigger();
    EXPECT_EQ(retrato(form->Modelo(), config()), m_inicio);
    EXPECT_FALSE(form->Modificado());
    EXPECT_TRUE(form->PainelStatus(0).isEmpty());
    EXPECT_FALSE(form->tbtSalvar->isEnabled());
    EXPECT_EQ(form->tbtRefazer->toolTip(), QStringLiteral("Refazer: Excluir 'Relatórios'"));
    m_servicos.clearRecords();
    TCloseAction acao = TCloseAction::caHide;
    form->FormClose(acao);
    EXPECT_EQ(acao, TCloseAction::caHide);
    EXPECT_TRUE(m_servicos.shown().isEmpty());

    // Away from it again: the close asks, and Cancel keeps the editor open.
    form->tbtRefazer->trigger();
    EXPECT_EQ(config().Count(), 2);
    EXPECT_TRUE(form->Modificado());
    m_servicos.answer(TResposta::Cancelar);
    acao = TCloseAction::caHide;
    form->FormClose(acao);
    EXPECT_EQ(acao, TCloseAction::caNone);
    EXPECT_EQ(m_servicos.pendingAnswers(), 0);
}

TEST_F(DesfazerEditor, KeysUndoAndRedo)
{
    struct Caso
    {
        int key;
        Qt::KeyboardModifiers mods;
        int itens; // after the key, from the state with Relatórios deleted and undone
    };
    excluiRelatorios();
    form->tbtDesfazer->trigger();
    for (const Caso &caso : {Caso{Qt::Key_Y, Qt::ControlModifier, 2}, Caso{Qt::Key_Z, Qt::ControlModifier, 5},
                             Caso{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 2}}) {
        tecla(caso.key, caso.mods);
        EXPECT_EQ(config().Count(), caso.itens) << caso.key << " " << int(caso.mods);
    }
}

TEST_F(DesfazerEditor, NoUndoWhileThePropertiesPanelIsOpen)
{
    excluiRelatorios();
    config().Select(config().Item(1));
    form->tbtAlterarClick();
    ASSERT_TRUE(form->panItemProp->isVisible());
    EXPECT_FALSE(form->tbtDesfazer->isEnabled());
    tecla(Qt::Key_Z, Qt::ControlModifier);
    form->tbtDesfazerClick();
    EXPECT_EQ(config().Count(), 2);

    m_servicos.answer(TResposta::Sim);
    form->btnCancela->click();
    ASSERT_FALSE(form->panItemProp->isVisible());
    EXPECT_TRUE(form->tbtDesfazer->isEnabled());
}

} // namespace

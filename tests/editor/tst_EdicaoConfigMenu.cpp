// The editing commands of the editor driven as a user drives them: the popup, the properties
// panel with its keys, the mouse on both trees (the drag handlers where a real drag cannot run
// without a display), delete. The menus are loaded straight into the editor's model.

#include "MenuTestUtil.h"
#include "THostServices.h"
#include "THotKey.h"
#include "TMenuTreeModel.h"
#include "TNewToolBar.h"
#include "TScriptedHostServices.h"
#include "TfrmConfigMenu.h"
#include "TipoMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace menutest;

// Google Test uses a PrintTo overload to show values in failure messages; this one prints a
// QString as quoted text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The tests below expect red for items that the operator's groups grant and for default items the
// configuration lacks, and silver for disabled items.
const QColor Vermelho(255, 0, 0);
const QColor Prata(192, 192, 192);

// SetUp only installs the scripted services; each test calls abre with its own menus and editor
// type.
class EdicaoEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The scope is made from m_servicos. form is declared after it, so the editor is destroyed
        // while the scope still exists.
        m_escopo = std::make_unique<THostServices::Scope>(m_servicos);
        // No server: the list of systems is not needed to edit a loaded menu.
        m_servicos.setEndereco(QStringLiteral("127.0.0.1"), 1);
    }

    // The editor shown and active, with a default and a configured menu loaded.
    void abre(QChar tipo, const std::vector<Linha> &padrao, const std::vector<Linha> &config,
              const QStringList &concessoes = {})
    {
        form = TfrmConfigMenu::Cria(tipo, QStringLiteral("000000000001"), QStringLiteral("Teste"));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Records from opening the editor are cleared, so tests that count shown messages see only
        // their own.
        m_servicos.clearRecords();
        // Concessions are set before the trees load, so the colours computed while loading already
        // see them.
        if (!concessoes.isEmpty())
            criaConcessoes(*form->cdsConfigGrupo, concessoes);
        criaMenu(m_padrao, padrao);
        criaMenu(m_config, config);
        form->Modelo().LoadTree(form->Modelo().tvwPadrao(), m_padrao, false, false);
        form->Modelo().LoadTree(form->Modelo().tvwConfigMenu(), m_config, true, false);
        form->tbtResetPadrao->setEnabled(true);
        // Everything is expanded so that every node has a non-empty visual rectangle for ponto; a
        // hidden child's rectangle is empty.
        form->tvwConfigMenu->expandAll();
        form->tvwPadrao->expandAll();
        // A system chosen, and the focus out of the filter area, as after a load.
        form->cbbSistema->addItem(QStringLiteral("GER - Gerencial"), 0);
        form->cbbSistema->setCurrentIndex(0);
        form->cbbSistema->setFocus();
        // The system is chosen while the focus is in the filter area. Moving the focus to the tree
        // afterwards is the "leaving the filter" that arms the one-press guard cleared below.
        form->panFiltroEnter(); // the system held is the one shown
        form->tvwConfigMenu->setFocus();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->tvwConfigMenu->hasFocus());
        // The first press after leaving the filter area starts nothing: it is spent here.
        QTest::mouseClick(form->tvwConfigMenu->viewport(), Qt::LeftButton, {},
                          QPoint(2, form->tvwConfigMenu->viewport()->height() - 2));
        // The press near the bottom-left of the viewport falls below the rows, and it only uses up
        // the guard; SaiuFiltro being false proves that.
        ASSERT_FALSE(form->SaiuFiltro());
    }

    TMenuTree &config() { return form->Modelo().tvwConfigMenu(); }
    TMenuTree &padrao() { return form->Modelo().tvwPadrao(); }
    // The index counts every node in tree order, as the rows of Config are listed: 0 Cadastros, 3
    // Movimentos, 4 Caixa, 5 Sangria, 6 Meus, 8 Extrato.
    TMenuNode *no(int absoluto) { return config().Item(absoluto); }

    // The view and the model are chosen by the node's owning tree. The centre of the row rectangle
    // is in viewport coordinates, which is what the QTest mouse calls on viewport() expect.
    QPoint ponto(TMenuNode *node)
    {
        const bool configurada = node->Owner() == &config();
        TMenuTreeModel &modelo = configurada ? form->ModeloConfig() : form->ModeloPadrao();
        QTreeView *view = configurada ? form->tvwConfigMenu : form->tvwPadrao;
        return view->visualRect(modelo.Indice(node)).center();
    }
    // An invalid QColor comes back when the model sets no foreground, so EXPECT_NE against
    // Vermelho holds for the default colour.
    QColor cor(TMenuNode *node)
    {
        const bool configurada = node->Owner() == &config();
        TMenuTreeModel &modelo = configurada ? form->ModeloConfig() : form->ModeloPadrao();
        const QVariant brush = modelo.Indice(node).data(Qt::ForegroundRole);
        return brush.isValid() ? brush.value<QBrush>().color() : QColor();
    }
    // The first press and release of a double-click select the node, as a click does.
    void duploClique(TMenuNode *node)
    {
        seleciona(node);
        QTest::mouseDClick(form->tvwConfigMenu->viewport(), Qt::LeftButton, {}, ponto(node));
    }
    TMenuNode *porCaption(const QString &caption)
    {
        for (TMenuNode *node : config().Nodes())
            if (node->Data()->Caption == caption)
                return node;
        return nullptr;
    }
    void seleciona(TMenuNode *node)
    {
        QTest::mouseClick(form->tvwConfigMenu->viewport(), Qt::LeftButton, {}, ponto(node));
    }
    void tecla(int key, Qt::KeyboardModifiers mods = {})
    {
        // Keys go to the focused widget, falling back to the form, so they reach the editor the
        // way a real keyboard does.
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(foco, Qt::Key(key), mods);
    }

    // A drag as the handlers see it: press, a move past the threshold, then over and drop on the
    // target; the start of the real drag is recorded instead of run.
    QTreeView *arrasta(TMenuNode *origem, TMenuNode *alvo, bool shift)
    {
        QTreeView *iniciada = nullptr;
        // The hook records which view would start the real drag. It stays null when the press is
        // refused, and arrasta returns that null.
        form->SetIniciaArrasto([&](QTreeView *view) { iniciada = view; });
        const bool daPadrao = origem->Owner() == &padrao();
        QTreeView *view = daPadrao ? form->tvwPadrao : form->tvwConfigMenu;
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::mousePress(view->viewport(), Qt::LeftButton, mods, ponto(origem));
        // The move goes startDragDistance() plus 4 pixels down, past the threshold, so the handler
        // decides to start a drag before the release.
        QTest::mouseMove(view->viewport(), ponto(origem) + QPoint(0, QApplication::startDragDistance() + 4));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, mods, ponto(origem));
        // DragOver must accept before DragDrop is called, as in a real drop. A null alvo checks
        // only whether the drag starts.
        if (iniciada && alvo && form->tvwConfigMenuDragOver(iniciada, ponto(alvo)))
            form->tvwConfigMenuDragDrop(iniciada, ponto(alvo));
        // The end handler runs only for drags that started in the configured tree.
        if (iniciada == form->tvwConfigMenu)
            form->tvwConfigMenuEndDrag();
        return iniciada;
    }

    // The captions are those of the preview's top-level entries, with the accelerator '&' kept, as
    // in "&Novo".
    QStringList topo() const
    {
        QStringList captions;
        for (const TPreviewEntry *e : form->Previa().Entries())
            captions << e->Caption();
        return captions;
    }

    // Declared first, the scripted services outlive both the scope and the editor that use them.
    TScriptedHostServices m_servicos;
    std::unique_ptr<THostServices::Scope> m_escopo;
    std::unique_ptr<TfrmConfigMenu> form;
    TClientDataSet m_padrao;
    TClientDataSet m_config;
};

// The fields shown are code, caption, screen code, type, level and shortcut. 0x404B appears as
// "Ctrl+K" once the item is copied, and Barra's type -9 becomes 8 in the configuration.
const std::vector<Linha> Padrao = {{"01", "Cadastros", "", -1},
                                   {"01.01", "&Clientes", "GER50000", -1, 1, 0x404B},
                                   {"01.02", "Bancos", "GER00002", 0, 1},
                                   {"02", "Barra", "GER00009", -9}};

// Type 15 marks user-created menus, the only ones that can be deleted. The last field is set only
// on Bancos and Extrato; Extrato's button is the one that the disable and move tests check.
const std::vector<Linha> Config = {{"01", "Cadastros", "", 0},
                                   {"01.01", "Bancos", "GER00002", 0, 1, 0, 0, 1},
                                   {"01.02", "Fornecedores", "GER00003", 0, 1},
                                   {"02", "Movimentos", "", 0},
                                   {"02.01", "Caixa", "GER00004", 0, 1},
                                   {"02.01.01", "Sangria", "GER00005", 0, 2},
                                   {"03", "Meus", "", 15},
                                   {"03.01", "Atalhos", "", 15, 1},
                                   {"03.01.01", "Extrato", "GER00006", 0, 2, 0, 0, 2}};

// ---------------------------------------------------------------------------------------------
// Enabling and disabling

TEST_F(EdicaoEditor, PopupTogglesTheSubtreeAndTheTreesColoursStateImagesAndMirrorsFollow)
{
    abre(u'G', Padrao, Config);
    // Movimentos has Caixa (4) as its child and Sangria (5) as Caixa's child.
    TMenuNode *movimentos = no(3);
    QTest::mouseClick(form->tvwConfigMenu->viewport(), Qt::RightButton, {}, ponto(movimentos));
    EXPECT_EQ(config().Selected(), movimentos) << "the right press selects the item under it";
    // The popup handler is called directly to refresh the check and enabled state of
    // mnuHabilitado, as opening the menu would.
    form->ppmHabilitaPopup();
    EXPECT_TRUE(form->mnuHabilitado->isEnabled());
    EXPECT_TRUE(form->mnuHabilitado->isChecked());

    form->mnuHabilitadoClick();
    // Disabling reaches the whole subtree, indices 3 to 5: negative type, state image 1, hidden
    // menu item, silver text.
    for (int i : {3, 4, 5}) {
        EXPECT_LT(no(i)->Data()->TipoMenu, 0);
        EXPECT_EQ(no(i)->StateIndex(), 1);
        EXPECT_FALSE(no(i)->Data()->MenuItem->Visible());
        EXPECT_EQ(cor(no(i)), Prata);
    }
    // Caixa loses its "(GER00004)" suffix while disabled, and it comes back at the re-enable check
    // below.
    EXPECT_EQ(no(4)->Text(), QStringLiteral("Caixa")) << "a disabled item shows no screen code";
    EXPECT_TRUE(form->Modificado());
    EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
    EXPECT_FALSE(form->tbtAlterar->isEnabled()) << "a disabled item cannot be altered";
    EXPECT_FALSE(form->tbtIncluir->isEnabled());
    form->ppmHabilitaPopup();
    EXPECT_FALSE(form->mnuHabilitado->isChecked());

    // Enabling the leaf takes its disabled ancestors along.
    QTest::mouseClick(form->tvwConfigMenu->viewport(), Qt::RightButton, {}, ponto(no(5)));
    // The right click selected Sangria (5); enabling it enables Caixa and Movimentos above it.
    form->mnuHabilitadoClick();
    for (int i : {3, 4, 5}) {
        EXPECT_GE(no(i)->Data()->TipoMenu, 0);
        EXPECT_EQ(no(i)->StateIndex(), -1);
        EXPECT_TRUE(no(i)->Data()->MenuItem->Visible());
    }
    EXPECT_EQ(no(4)->Text(), QStringLiteral("Caixa (GER00004)"));

    // The button of a disabled item leaves the toolbar with it.
    form->Modelo().tvwConfigMenu().Select(no(6));
    // Disabling Meus (6) reaches Extrato (8), whose toolbar button is hidden with it.
    form->mnuHabilitadoClick();
    EXPECT_FALSE(no(8)->Data()->Botao->Visible());
}

TEST_F(EdicaoEditor, WhatTheOperatorsGroupsGrantIsRedAndCannotBeToggledFromThePopup)
{
    // The grant "ger00004" in lower case matches Caixa's GER00004. Movimentos above it turns red
    // too, Sangria below does not, and Cadastros (0) stays uncoloured.
    abre(u'O', Padrao, Config, {QStringLiteral("ger00004")});
    for (int i : {3, 4})
        EXPECT_EQ(cor(no(i)), Vermelho);
    EXPECT_FALSE(no(5)->Data()->Proprio == false) << "a sub-item is not granted with its parent";
    EXPECT_NE(cor(no(0)), Vermelho);
    config().Select(no(4));
    form->ppmHabilitaPopup();
    EXPECT_FALSE(form->mnuHabilitado->isEnabled());
    // A disabled item that a group grants stays red.
    no(4)->Data()->TipoMenu = -1;
    EXPECT_EQ(cor(no(4)), Vermelho);
    // The default tree draws in red what the configuration lacks.
    EXPECT_EQ(cor(padrao().Item(1)), Vermelho);
    EXPECT_NE(cor(padrao().Item(2)), Vermelho);
}

// ---------------------------------------------------------------------------------------------
// Include and alter

TEST_F(EdicaoEditor, IncludeAsSiblingOrChildFromTheKeysAndTheChildBoxKeepsItsState)
{
    abre(u'G', Padrao, Config);
    // F2 on Movimentos opens the include panel. The tree and every toolbar command stay disabled
    // until the panel closes.
    seleciona(no(3));
    tecla(Qt::Key_F2);
    ASSERT_TRUE(form->panItemProp->isVisible());
    EXPECT_TRUE(form->Incluindo());
    EXPECT_FALSE(form->tvwConfigMenu->isEnabled());
    for (QAction *a : {form->tbtIncluir, form->tbtAlterar, form->tbtExcluir, form->tbtSalvar,
                       form->tbtResetPadrao, form->tbtImportar, form->tbtLimpaMenu})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_EQ(form->edtTipoMenu->text(), QStringLiteral("Menu Criado pelo Usuário"));
    // The label shows the text of the selected node, the parent the new item would get if the box
    // were checked.
    EXPECT_EQ(form->lblCreateChild->text(), no(3)->Text());
    EXPECT_TRUE(form->ckbCreateChild->isEnabled());
    EXPECT_TRUE(form->edtDescricao->hasFocus());

    QTest::keyClicks(form->edtDescricao, QStringLiteral("&Novo"));
    QTest::keyClick(form->htkAtalho, Qt::Key_N, Qt::ControlModifier);
    // Return confirms. The new item goes right after Movimentos as its sibling, so it becomes top
    // level 2 before Meus.
    tecla(Qt::Key_Return);
    EXPECT_FALSE(form->panItemProp->isVisible());
    EXPECT_TRUE(form->tvwConfigMenu->isEnabled());
    TMenuNode *novo = config().TopLevel(2);
    // The '&' is dropped from the text and the shortcut follows after spaces; with no screen code
    // there is no parenthesis.
    EXPECT_EQ(novo->Text(), QStringLiteral("Novo       Ctrl+N"));
    EXPECT_EQ(novo->Data()->TipoMenu, 15);
    EXPECT_EQ(topo(), QStringList({"Cadastros", "Movimentos", "&Novo", "Meus"}));
    EXPECT_EQ(config().Selected(), novo);
    EXPECT_TRUE(form->Modificado());

    // As a child: the last child of the selection, which stays selected and opens.
    seleciona(no(0));
    // The node is collapsed first so the test can show that the include reopens it. Cadastros had
    // two children, so Filho lands at index 2.
    form->tvwConfigMenu->collapse(form->ModeloConfig().Indice(no(0)));
    tecla(Qt::Key_F2);
    form->ckbCreateChild->setChecked(true);
    QTest::keyClicks(form->edtDescricao, QStringLiteral("Filho"));
    tecla(Qt::Key_Enter);
    EXPECT_EQ(no(0)->Item(2)->Data()->Caption.text(), QStringLiteral("Filho"));
    EXPECT_EQ(config().Selected(), no(0));
    EXPECT_TRUE(form->tvwConfigMenu->isExpanded(form->ModeloConfig().Indice(no(0))));
    EXPECT_EQ(form->PainelStatus(1), no(0)->Text());

    tecla(Qt::Key_F2);
    // The box is checked because the previous include checked it.
    EXPECT_TRUE(form->ckbCreateChild->isChecked()) << "kept from the last include";
    m_servicos.answer(TResposta::Nao);
    form->btnCancela->click();
    EXPECT_TRUE(form->panItemProp->isVisible());
    // The first question answered No keeps the panel open. Escape asks the same question again,
    // and the answer Yes closes it; no pending answers means both questions were asked.
    m_servicos.answer(TResposta::Sim, QStringLiteral("Cancela inclusão/alteração de dados?"));
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(form->panItemProp->isVisible());
    EXPECT_EQ(m_servicos.pendingAnswers(), 0);
}

TEST_F(EdicaoEditor, ConfirmRefusesAnEmptyCaptionAndCancelLeavesEverythingUntouched)
{
    abre(u'G', Padrao, Config);
    seleciona(no(1));
    const QStringList antes = retrato(form->Modelo(), config());
    // The image count is kept as well, so the test can show that deleting the picture inside a
    // cancelled edit changes nothing.
    const int imagens = form->Modelo().imlImagens().Count();
    tecla(Qt::Key_F3);
    ASSERT_TRUE(form->Alterando());
    form->edtDescricao->clear();
    tecla(Qt::Key_Return);
    // An empty caption gives exactly this one message, and the panel stays open with the focus
    // back on the description.
    ASSERT_EQ(m_servicos.shownTexts(), QStringList({"Descrição do item deve ser informada."}));
    EXPECT_TRUE(form->panItemProp->isVisible());
    EXPECT_TRUE(form->edtDescricao->hasFocus());

    QTest::keyClicks(form->edtDescricao, QStringLiteral("Outro"));
    form->ckbGrupo->setChecked(true);
    form->htkAtalho->SetHotKey(0x4042);
    form->sbtDelImageClick();
    m_servicos.answer(TResposta::Sim);
    form->btnCancelaClick();
    EXPECT_EQ(retrato(form->Modelo(), config()), antes);
    EXPECT_EQ(form->Modelo().imlImagens().Count(), imagens);
    EXPECT_FALSE(form->Modificado());
}

TEST_F(EdicaoEditor, AlterFromADoubleClickChangesEveryFieldAndTheShortcutFieldRefusesBareKeys)
{
    abre(u'G', Padrao, Config);
    TMenuNode *bancos = no(1);
    duploClique(bancos);
    ASSERT_TRUE(form->Alterando());
    EXPECT_EQ(form->edtDescricao->text(), QStringLiteral("Bancos"));
    EXPECT_EQ(form->edtCodBPL->text(), QStringLiteral("GER00002"));
    EXPECT_EQ(form->edtTipoMenu->text(), QStringLiteral("Normal"));
    EXPECT_FALSE(form->ckbCreateChild->isEnabled());

    // The shortcut field takes a key only with Ctrl: a bare A and Shift+A both leave 0.
    QTest::keyClick(form->htkAtalho, Qt::Key_A);
    EXPECT_EQ(form->htkAtalho->HotKey(), 0) << "a key without modifier";
    QTest::keyClick(form->htkAtalho, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(form->htkAtalho->HotKey(), 0) << "a key with Shift alone";
    QTest::keyClick(form->htkAtalho, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    // 0x6042 is 0x4000 for Ctrl, plus 0x2000 for Shift, plus 0x42 for 'B', shown as "Shift+Ctrl+B"
    // after confirming.
    EXPECT_EQ(form->htkAtalho->HotKey(), 0x6042);

    // A strip of three pictures gives its left square; a file that is no bitmap changes nothing.
    QTemporaryDir pasta;
    // The whole strip is blue except the first 16×16 square, which is red for x below 8 and white
    // from 8 to 15. A red pixel at (2,2) in a 16×16 result shows that the left square was taken.
    QImage tira(48, 16, QImage::Format_RGB32);
    tira.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            tira.setPixel(x, y, x < 8 ? qRgb(255, 0, 0) : qRgb(255, 255, 255));
    const QString arquivo = pasta.filePath(QStringLiteral("tira.bmp"));
    ASSERT_TRUE(tira.save(arquivo, "BMP"));
    // The hook replaces the file dialog with a fixed path.
    form->SetEscolheImagem([&] { return arquivo; });
    form->sbtPesqImageClick();
    EXPECT_EQ(form->ImagemItem().size(), QSize(16, 16));
    EXPECT_EQ(form->ImagemItem().pixel(2, 2), qRgb(255, 0, 0));

    // A text file named .bmp raises one error message naming the file, and the picture loaded
    // before it stays.
    const QString falso = pasta.filePath(QStringLiteral("falso.bmp"));
    QFile texto(falso);
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("isto não é um bitmap");
    texto.close();
    form->SetEscolheImagem([&] { return falso; });
    form->sbtPesqImageClick();
    ASSERT_EQ(m_servicos.shown().size(), 1);
    EXPECT_EQ(m_servicos.shown().first().tipo, TMsgDlgType::Error);
    EXPECT_TRUE(m_servicos.shownTexts().first().contains(QStringLiteral("falso.bmp")));
    EXPECT_EQ(form->ImagemItem().pixel(2, 2), qRgb(255, 0, 0)) << "the picture stays";

    form->edtDescricao->setText(QStringLiteral("&Bancos e contas"));
    form->ckbGrupo->setChecked(true);
    form->btnConfirmaClick();
    const TDadosMenu &d = *bancos->Data();
    EXPECT_EQ(d.Caption.text(), QStringLiteral("&Bancos e contas"));
    EXPECT_EQ(d.Atalho, 0x6042);
    // Checking ckbGrupo stores 9 in Grupo.
    EXPECT_EQ(d.Grupo, 9);
    EXPECT_EQ(bancos->Text(), QStringLiteral("Bancos e contas       Shift+Ctrl+B (GER00002)"));
    // The node, its menu item and its button share one image index after confirming.
    ASSERT_GE(bancos->ImageIndex(), 0);
    EXPECT_EQ(d.MenuItem->ImageIndex(), bancos->ImageIndex());
    EXPECT_EQ(d.Botao->ImageIndex(), bancos->ImageIndex());
    EXPECT_EQ(d.MenuItem->Caption(), QStringLiteral("&Bancos e contas"));

    // Altering another item right after shows that item's own (empty) image.
    seleciona(no(2));
    // Shift+F3 also opens Alter. Fornecedores (2) has no picture, and the picture just set on
    // Bancos is not carried over to it.
    tecla(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_TRUE(form->ImagemItem().isNull());
    EXPECT_TRUE(form->Alterando());
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

TEST_F(EdicaoEditor, CopyFromTheDefaultTreeAfterTheTargetOrAsItsLastChildWithShift)
{
    abre(u'G', Padrao, Config);
    TMenuNode *clientes = padrao().Item(1);
    // Clientes is red because the configuration lacks it. Copied without Shift, it goes after
    // Cadastros at top level 1, and it stops being red.
    ASSERT_EQ(cor(clientes), Vermelho);
    EXPECT_EQ(arrasta(clientes, no(0), false), form->tvwPadrao);
    EXPECT_EQ(config().TopLevel(1)->Data()->Caption.text(), QStringLiteral("&Clientes"));
    EXPECT_EQ(config().TopLevel(1)->Text(), QStringLiteral("Clientes       Ctrl+K (GER50000)"));
    EXPECT_EQ(topo(), QStringList({"Cadastros", "&Clientes", "Movimentos", "Meus"}));
    EXPECT_NE(cor(clientes), Vermelho);
    EXPECT_TRUE(form->Modificado());
    // A default item that the configuration already holds no longer starts a drag.
    EXPECT_EQ(arrasta(clientes, no(0), false), nullptr)
        << "a configured default item cannot be dragged again";

    // With Shift onto a collapsed node with two children: its third child; the node opens.
    TMenuNode *barra = padrao().Item(3);
    TMenuNode *cadastros = no(0);
    form->tvwConfigMenu->collapse(form->ModeloConfig().Indice(cadastros));
    // With Shift, Barra goes in as Cadastros' third child, and the copy has type 8 and a checked
    // menu item.
    arrasta(barra, cadastros, true);
    EXPECT_EQ(form->CursorArrasto(), Qt::CrossCursor);
    ASSERT_EQ(cadastros->Count(), 3);
    EXPECT_EQ(cadastros->Item(2)->Data()->TipoMenu, 8);
    EXPECT_TRUE(cadastros->Item(2)->Data()->MenuItem->Checked());
    EXPECT_EQ(config().Selected(), cadastros);
    EXPECT_TRUE(form->tvwConfigMenu->isExpanded(form->ModeloConfig().Indice(cadastros)));
}

TEST_F(EdicaoEditor, MoveBeforeTheTargetOrAsItsLastChildAndTheButtonTakesTheNewIndex)
{
    abre(u'G', Padrao, Config);
    TMenuNode *extrato = no(8);
    // A move without Shift goes before the target, so Extrato becomes top level 0 and its button's
    // Tag follows as 0.
    EXPECT_EQ(arrasta(extrato, no(0), false), form->tvwConfigMenu);
    EXPECT_EQ(config().TopLevel(0), extrato);
    EXPECT_EQ(topo().first(), QStringLiteral("Extrato"));
    EXPECT_EQ(extrato->Data()->Botao->Tag(), 0);
    EXPECT_EQ(config().Selected(), extrato);

    TMenuNode *caixa = no(5);
    // With Shift, Caixa becomes Extrato's last child, and Extrato's menu item gains one direct
    // sub-item.
    arrasta(caixa, config().TopLevel(0), true);
    EXPECT_EQ(caixa->Parent(), extrato);
    EXPECT_EQ(extrato->Data()->MenuItem->Count(), 1);

    // Onto its own sub-item: nothing moves.
    const QStringList antes = captions(config());
    // Caixa is now below Extrato, so the drop is refused and the captions keep their order.
    arrasta(extrato, caixa, false);
    EXPECT_EQ(captions(config()), antes);
}

TEST_F(EdicaoEditor, NoDragFromADisabledItemFromTheFirstPressAfterTheFilterOrOntoEmptySpace)
{
    abre(u'G', Padrao, Config);
    config().Select(no(3));
    // Disabling Movimentos makes Caixa (4) refuse to start a drag.
    form->mnuHabilitadoClick();
    EXPECT_EQ(arrasta(no(4), no(0), false), nullptr) << "a disabled item";

    // After leaving the filter, the next press is used up without arming a drag, and the guard is
    // cleared.
    form->panFiltroExit(); // no system chosen: refused, and the first press after it arms nothing
    ASSERT_TRUE(form->SaiuFiltro());
    EXPECT_EQ(arrasta(no(1), no(0), false), nullptr);
    EXPECT_FALSE(form->SaiuFiltro());
    EXPECT_EQ(arrasta(no(1), no(0), false), form->tvwConfigMenu) << "the next press arms";

    // Empty space and the default tree accept nothing.
    const int quantos = config().Count();
    // A point below the rows of the configured tree and any point of the default tree are both
    // refused, and a drop below the rows adds nothing.
    EXPECT_FALSE(form->tvwConfigMenuDragOver(form->tvwPadrao,
                                             QPoint(5, form->tvwConfigMenu->viewport()->height() - 2)));
    EXPECT_FALSE(form->tvwPadraoDragOver(form->tvwPadrao, ponto(padrao().Item(0))));
    form->tvwConfigMenuDragDrop(form->tvwPadrao, QPoint(5, form->tvwConfigMenu->viewport()->height() - 2));
    EXPECT_EQ(config().Count(), quantos);
}

TEST_F(EdicaoEditor, HoverOpensANodeAfterHalfASecondOfRest)
{
    abre(u'G', Padrao, Config);
    double agora = 1000.0;
    // The clock counts in days, so one second is 1/86400. Each DragOver restarts the wait: 0.3 s
    // is too short, 0.4 s after the second DragOver is still too short, and 0.2 s more makes 0.6
    // s, past the half second.
    const double segundo = 1.0 / 86400.0;
    form->SetRelogio([&] { return agora; });
    TMenuNode *movimentos = no(3);
    form->tvwConfigMenu->collapse(form->ModeloConfig().Indice(movimentos));
    ASSERT_TRUE(form->tvwConfigMenuDragOver(form->tvwPadrao, ponto(movimentos)));
    agora += 0.3 * segundo;
    form->timExpandTimer();
    EXPECT_FALSE(movimentos->Expanded()) << "0.3 s is not enough";
    // The second DragOver on the same node restarts the wait counted from here.
    ASSERT_TRUE(form->tvwConfigMenuDragOver(form->tvwPadrao, ponto(movimentos)));
    agora += 0.4 * segundo;
    form->timExpandTimer();
    EXPECT_FALSE(movimentos->Expanded()) << "a moving pointer renews the wait";
    agora += 0.2 * segundo;
    form->timExpandTimer();
    // Once the node opens, the hover time and node are cleared.
    EXPECT_TRUE(movimentos->Expanded());
    EXPECT_TRUE(form->tvwConfigMenu->isExpanded(form->ModeloConfig().Indice(movimentos)));
    EXPECT_EQ(form->HoraSobre(), 0);
    EXPECT_EQ(form->NoSobre(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Delete and keys

TEST_F(EdicaoEditor, DeleteTakesAUserMenuWithItsSubtreePreviewAndButtons)
{
    abre(u'G', Padrao, Config);
    seleciona(no(1));
    // Bancos has type 0 and cannot be deleted; Meus has type 15 and can.
    EXPECT_FALSE(form->tbtExcluir->isEnabled()) << "only user-created items";
    seleciona(no(6));
    ASSERT_TRUE(form->tbtExcluir->isEnabled());
    const QStringList padraoAntes = retrato(form->Modelo(), padrao());
    m_servicos.answer(TResposta::Nao, QStringLiteral("Confirma exclusão?"));
    tecla(Qt::Key_F4);
    // The answer No leaves all 9 nodes and no modification mark.
    EXPECT_EQ(config().Count(), 9);
    EXPECT_FALSE(form->Modificado());

    m_servicos.answer(TResposta::Sim, QStringLiteral("Confirma exclusão?"));
    tecla(Qt::Key_F4);
    // The answer Yes removes Meus, Atalhos and Extrato: 9 − 3 leaves 6. The default tree stays
    // unchanged, and only button b1 remains.
    EXPECT_EQ(config().Count(), 6);
    EXPECT_EQ(topo(), QStringList({"Cadastros", "Movimentos"}));
    EXPECT_EQ(barra(*form->tobMenus), QStringList({"b1"}));
    EXPECT_EQ(retrato(form->Modelo(), padrao()), padraoAntes);
    EXPECT_EQ(form->PainelStatus(0), QStringLiteral("Modificado"));
    EXPECT_TRUE(form->tbtSalvar->isEnabled());
}

TEST_F(EdicaoEditor, DeletingTheLastNodeLeavesOnlyIncludeAndTheNextIncludeIsARootNode)
{
    abre(u'G', Padrao, {{"01", "Único", "", 15}});
    seleciona(no(0));
    m_servicos.answer(TResposta::Sim);
    form->tbtExcluirClick();
    // With no nodes left, only Include stays enabled.
    EXPECT_TRUE(config().IsEmpty());
    EXPECT_FALSE(form->tbtAlterar->isEnabled());
    EXPECT_FALSE(form->tbtExcluir->isEnabled());
    EXPECT_TRUE(form->tbtIncluir->isEnabled());
    form->tbtIncluirClick();
    // With nothing selected there is no parent, so the child box is disabled and unchecked, and
    // the new item becomes the only root.
    EXPECT_FALSE(form->ckbCreateChild->isEnabled());
    EXPECT_FALSE(form->ckbCreateChild->isChecked());
    form->edtDescricao->setText(QStringLiteral("Raiz"));
    form->btnConfirmaClick();
    EXPECT_EQ(config().TopLevelCount(), 1);
    EXPECT_EQ(topo(), QStringList({"Raiz"}));
}

TEST_F(EdicaoEditor, KeysReachTheCommandsOnlyWhenTheyMayRun)
{
    abre(u'G', Padrao, Config);
    seleciona(no(1));
    form->edtDescricao->setFocus();
    // While the panel is hidden, Return on the description field confirms nothing.
    tecla(Qt::Key_Return); // panel hidden: the key goes on to the focused control
    EXPECT_FALSE(form->panItemProp->isVisible());

    tecla(Qt::Key_F2);
    ASSERT_TRUE(form->Incluindo());
    // F2, F3 and F4 while the panel is open neither start commands nor show messages.
    for (int key : {Qt::Key_F2, Qt::Key_F3, Qt::Key_F4})
        tecla(key);
    EXPECT_TRUE(form->Incluindo()) << "the commands are disabled while the panel is open";
    EXPECT_TRUE(m_servicos.shown().isEmpty());

    // Enter confirms whichever panel control has the focus.
    form->edtDescricao->setText(QStringLiteral("Via Enter"));
    form->htkAtalho->setFocus();
    // Return in the shortcut field confirms the panel. The new item goes after Bancos, so it sits
    // at absolute index 2, with no shortcut.
    tecla(Qt::Key_Return);
    EXPECT_FALSE(form->panItemProp->isVisible());
    EXPECT_EQ(no(2)->Data()->Caption.text(), QStringLiteral("Via Enter"));
    EXPECT_EQ(no(2)->Data()->Atalho, 0) << "Enter is not taken as the shortcut";

    // F3 on a disabled item does nothing; the double-click neither.
    config().Select(porCaption(QStringLiteral("Movimentos")));
    form->mnuHabilitadoClick();
    TMenuNode *caixa = porCaption(QStringLiteral("Caixa"));
    seleciona(caixa);
    tecla(Qt::Key_F3);
    EXPECT_FALSE(form->panItemProp->isVisible());
    duploClique(caixa);
    EXPECT_FALSE(form->panItemProp->isVisible());
    // The double-click on a disabled item also starts no drag.
    EXPECT_FALSE(form->Arrastando());
}

} // namespace

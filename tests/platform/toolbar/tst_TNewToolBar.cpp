#include "MenuTestUtil.h"
#include "TNewToolBar.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace menutest;

namespace {

const QByteArray Imagem = bmp(quadrado(qRgb(255, 0, 255), qRgb(0, 0, 255)));

// Abrir, a separator, Salvar and the hidden button of the disabled Fechar are on the toolbar.
const std::vector<Linha> Menu = {
    {"01", "&Arquivo", ""},
    {"01.01", "&Abrir", "GER10100", 0, 1, 0, 0, 1, Imagem},
    {"01.02", "&Salvar", "GER10200", 0, 1, 0, 0, 3},
    {"01.03", "&Imprimir", "GER10300", 0, 1},
    {"01.04", "-", "", 1, 1},
    {"01.05", "&Fechar", "GER10400", -1, 1, 0, 0, 4},
    {"01.06", "&Sair", "GER10500", 0, 1},
    {"SEP1", "", "", 0, 0, 0, 0, 2},
};

class NewToolBar : public ::testing::Test
{
protected:
    NewToolBar() : model(preview, tobMenus)
    {
        tobMenus.SetArvore(&model.tvwConfigMenu());
        tobMenus.SetImagens(&model.imlImagens());
        model.Contexto().FCodOperGrup = QStringLiteral("000000000001");
        model.Contexto().Sistema = QStringLiteral("GER");
        criaMenu(ds, Menu);
        model.LoadTree(model.tvwConfigMenu(), ds, true, false);
    }

    TMenuNode *no(const QString &caption)
    {
        for (TMenuNode *node : model.tvwConfigMenu().Nodes())
            if (node->Data()->Caption.text() == caption)
                return node;
        return nullptr;
    }
    TToolControl *botao(const QString &caption) { return no(caption)->Data()->Botao; }

    // The toolbar as the user sees it: the items' captions, "|" for a separator.
    QStringList vista() const
    {
        QStringList controles;
        for (const QAction *acao : tobMenus.actions())
            if (acao->isVisible())
                controles << (acao->isSeparator() ? QStringLiteral("|") : acao->text());
        return controles;
    }

    // Every node's Botao is a control of the toolbar, and every button there is one node's Botao.
    void confereBotoes()
    {
        QHash<const TToolControl *, int> donos;
        for (TMenuNode *node : model.tvwConfigMenu().Nodes())
            if (const TToolControl *b = node->Data()->Botao) {
                EXPECT_GE(tobMenus.GetPosIndex(b), 0) << node->Data()->Caption.text().toStdString();
                ++donos[b];
            }
        for (int i = 0; i < tobMenus.ControlCount(); ++i) {
            const TToolControl *c = tobMenus.Controls(i);
            EXPECT_EQ(donos.value(c), c->IsSeparator() ? 0 : 1) << i;
        }
    }

    // What the writer stores, in button order: each button's screen, "|" for a separator.
    QStringList gravado()
    {
        TClientDataSet saida;
        saida.createDataSet(LayoutsMenu::CamposMenuOper());
        model.SaveToCDS(saida);
        QStringList linhas;
        saida.setIndexFieldNames(QStringLiteral("NRPOSBOTOPER"));
        for (saida.first(); !saida.eof(); saida.next())
            if (!saida.fields(8).isNull())
                linhas << (saida.fields(2).asString().startsWith(QLatin1String("SEP"))
                               ? QStringLiteral("|")
                               : saida.fields(4).asString());
        return linhas;
    }

    TPreviewMenu preview;
    TNewToolBar tobMenus;
    TConfigMenuModel model;
    TClientDataSet ds;
};

TEST_F(NewToolBar, ShowsTheLoadedButtonsInTheirOrder)
{
    tobMenus.RefreshButtons();
    EXPECT_EQ(vista(), QStringList({"Abrir", "|", "Salvar"}));
    EXPECT_EQ(tobMenus.actions().size(), 4); // Fechar's button is there, hidden
    EXPECT_FALSE(tobMenus.Acao(botao(QStringLiteral("&Abrir")))->icon().isNull());
    EXPECT_EQ(tobMenus.Acao(botao(QStringLiteral("&Salvar")))->toolTip(),
              QStringLiteral("Salvar (GER10200)"));
    EXPECT_TRUE(tobMenus.Visible());
    confereBotoes();

    // A click on a button shows its item in the bound tree.
    tobMenus.Acao(botao(QStringLiteral("&Salvar")))->trigger();
    EXPECT_EQ(model.tvwConfigMenu().Selected(), no(QStringLiteral("&Salvar")));
}

TEST_F(NewToolBar, EditsFromThePopupKeepEveryNodesButtonInStepAndTheWriterStoresWhatIsShown)
{
    QSignalSpy modificado(&tobMenus, &TNewToolBar::Modified);
    TMenuTree &tree = model.tvwConfigMenu();

    // A button for the selected Imprimir, placed after Abrir.
    tree.Select(no(QStringLiteral("&Imprimir")));
    tobMenus.PreparaPopup(botao(QStringLiteral("&Abrir")));
    ASSERT_TRUE(tobMenus.mnuAdicionarBotao->isEnabled());
    tobMenus.mnuAdicionarBotao->trigger();
    ASSERT_NE(botao(QStringLiteral("&Imprimir")), nullptr);
    EXPECT_EQ(vista(), QStringList({"Abrir", "Imprimir", "|", "Salvar"}));
    EXPECT_EQ(botao(QStringLiteral("&Imprimir"))->Tag(), no(QStringLiteral("&Imprimir"))->AbsoluteIndex());

    // Salvar one step left, past the separator; it cannot go right: only a hidden button is there.
    tobMenus.PreparaPopup(botao(QStringLiteral("&Salvar")));
    EXPECT_TRUE(tobMenus.mnuMoverEsquerda->isEnabled());
    EXPECT_FALSE(tobMenus.mnuMoverDireita->isEnabled());
    tobMenus.mnuMoverEsquerda->trigger();
    EXPECT_EQ(vista(), QStringList({"Abrir", "Imprimir", "Salvar", "|"}));

    // Abrir's button goes; a separator comes at the end.
    tobMenus.PreparaPopup(botao(QStringLiteral("&Abrir")));
    tobMenus.mnuRemover->trigger();
    EXPECT_EQ(botao(QStringLiteral("&Abrir")), nullptr);
    tobMenus.PreparaPopup(nullptr);
    EXPECT_FALSE(tobMenus.mnuRemover->isEnabled());
    EXPECT_FALSE(tobMenus.mnuMoverEsquerda->isEnabled());
    tobMenus.mnuAdicionarSeparador->trigger();
    EXPECT_EQ(vista(), QStringList({"Imprimir", "Salvar", "|", "|"}));
    EXPECT_EQ(modificado.size(), 4);
    confereBotoes();

    // The writer stores exactly these buttons, the hidden one of the disabled item included, and
    // a reload through the server's form shows the same toolbar.
    EXPECT_EQ(gravado(), QStringList({"GER10300", "GER10200", "|", "GER10400", "|"}));
    const QStringList antes = barra(tobMenus);
    TClientDataSet saida;
    saida.createDataSet(LayoutsMenu::CamposMenuOper());
    model.SaveToCDS(saida);
    QHash<QString, QString> captionsPadrao;
    for (const Linha &linha : Menu)
        captionsPadrao.insert(linha.bpl, linha.caption);
    TClientDataSet volta;
    comoServidor(saida, volta, captionsPadrao);
    model.LoadTree(tree, volta, true, false);
    tobMenus.RefreshButtons();
    EXPECT_EQ(barra(tobMenus), antes);
    EXPECT_EQ(vista(), QStringList({"Imprimir", "Salvar", "|", "|"}));
    confereBotoes();

    // Clearing releases each button once: what the user removed is no node's any more.
    model.ClearTree(tree, false);
    EXPECT_EQ(tobMenus.ControlCount(), 2);
    model.ClearTree(tree, true);
    EXPECT_EQ(tobMenus.ControlCount(), 0);
    tobMenus.RefreshButtons();
    EXPECT_TRUE(tobMenus.actions().isEmpty());
}

TEST_F(NewToolBar, RefusesAButtonForAnItemThatHasNothingToOpenOrIsNotShown)
{
    QSignalSpy modificado(&tobMenus, &TNewToolBar::Modified);
    TMenuTree &tree = model.tvwConfigMenu();
    const struct
    {
        const char *caption;
        const char *porque;
    } casos[] = {
        {"&Arquivo", "submenu"},
        {"-", "separator"},
        {"&Fechar", "disabled, already has one"},
        {"&Abrir", "already has one"},
    };
    for (const auto &caso : casos) {
        tree.Select(no(QString::fromUtf8(caso.caption)));
        EXPECT_FALSE(tobMenus.PodeAdicionarBotao()) << caso.porque;
        EXPECT_FALSE(tobMenus.AdicionaBotao()) << caso.porque;
    }
    // A disabled item that lost its button is still refused.
    model.DesabilitaNo(no(QStringLiteral("&Sair")));
    tree.Select(no(QStringLiteral("&Sair")));
    EXPECT_FALSE(tobMenus.AdicionaBotao());
    tree.Select(nullptr);
    EXPECT_FALSE(tobMenus.AdicionaBotao());
    EXPECT_TRUE(modificado.isEmpty());
    EXPECT_EQ(tobMenus.ControlCount(), 4);
}

TEST_F(NewToolBar, PopupOpensOverTheControlUnderTheMouse)
{
    tobMenus.resize(300, 30);
    tobMenus.show();
    tobMenus.RefreshButtons();
    QApplication::processEvents();

    QAction *salvar = tobMenus.Acao(botao(QStringLiteral("&Salvar")));
    const QPoint ponto = tobMenus.actionGeometry(salvar).center();
    ASSERT_EQ(tobMenus.ControleEm(ponto), botao(QStringLiteral("&Salvar")));
    QContextMenuEvent evento(QContextMenuEvent::Mouse, ponto, tobMenus.mapToGlobal(ponto));
    QApplication::sendEvent(&tobMenus, &evento);
    EXPECT_TRUE(evento.isAccepted());
    EXPECT_TRUE(tobMenus.ppmBarra->isVisible());
    EXPECT_TRUE(tobMenus.mnuRemover->isEnabled());
    EXPECT_TRUE(tobMenus.mnuMoverEsquerda->isEnabled());
    tobMenus.mnuRemover->trigger();
    tobMenus.ppmBarra->hide();
    EXPECT_EQ(botao(QStringLiteral("&Salvar")), nullptr);
    EXPECT_EQ(vista(), QStringList({"Abrir", "|"}));
}

} // namespace

/*
 * Checks that TPreviewMenuBar mirrors the preview entries of a loaded configuration into a
 * QMenuBar, with each text matching what TPreviewMenuBar::TextoAcao gives for the same entry.
 * carrega fills a dataset, loads it into the configured tree, which fills the preview, and then
 * calls Sincroniza so the bar takes up the result. Only top-level menus with sub-entries exist at
 * first and none holds actions; a menu's actions and its empty submenus appear when abre shows it.
 * The tests then disable an item, reload and clear, and load eleven thousand entries to confirm
 * widgets are created per opened menu, not per item.
 */
#include "MenuTestUtil.h"
#include "TPreviewMenuBar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace menutest;

namespace {

// An image whose centre colour is green, used only to give Abrir a non-null icon.
const QByteArray Imagem = bmp(quadrado(qRgb(255, 0, 255), qRgb(0, 128, 0)));

// Sair has TipoMenu -1 and is hidden in the bar; Barra de Ferramentas has type 8 and shows as a
// checked action; Janelas has no sub-entries and becomes a plain action.
const std::vector<Linha> Menu = {
    {"01", "&Arquivo", ""},
    {"01.01", "&Abrir", "GER10100", 0, 1, 0x4000 | 'O', 0, std::nullopt, Imagem},
    {"01.02", "-", "", 1, 1},
    {"01.03", "&Relatórios", "", 0, 1},
    {"01.03.01", "&Vendas", "GER10300", 0, 2},
    {"01.04", "&Sair", "GER10200", -1, 1},
    {"02", "&Exibir", ""},
    {"02.01", "Barra de &Ferramentas", "", 8, 1},
    {"02.02", "Barra de &Status", "GER90000", -10, 1}, // a screen keeps it from the pruning
    {"03", "&Janelas", "", 14},
};

// Texts of a menu's actions as a user sees them: separators as "-", hidden actions left out.
QStringList vistos(const QList<QAction *> &actions)
{
    QStringList textos;
    for (const QAction *action : actions)
        if (action->isVisible())
            textos << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return textos;
}

// The same view built from the preview entries through TextoAcao, so the two lists compare
// directly, for example "&Abrir\tCtrl+O".
QStringList vistos(const TPreviewEntry &pai)
{
    QStringList textos;
    for (const TPreviewEntry *entry : pai.Entries())
        if (entry->Visible())
            textos << (entry->Caption() == QLatin1String("-") ? QStringLiteral("-")
                                                              : TPreviewMenuBar::TextoAcao(*entry));
    return textos;
}

// Matches on a prefix so an action is found without its tab and shortcut suffix; nullptr when none
// matches.
QAction *acao(QMenu &menu, const QString &texto)
{
    for (QAction *action : menu.actions())
        if (action->text().startsWith(texto))
            return action;
    return nullptr;
}

class PreviewMenuBar : public ::testing::Test
{
protected:
    // Declaration order makes preview, toolbar and model exist before bar and barra are built over
    // them.
    PreviewMenuBar() : model(preview, toolbar), barra(bar, preview) {}

    void carrega(const std::vector<Linha> &linhas)
    {
        criaMenu(ds, linhas);
        model.LoadTree(model.tvwConfigMenu(), ds, true, false);
        // Called after every load, before the bar is inspected.
        barra.Sincroniza();
    }

    // Opens a menu as the user does, and closes it again.
    static void abre(QMenu &menu)
    {
        // Processing events while the menu is up lets it build its actions; hiding it leaves the
        // bar ready for the next open.
        menu.popup(QPoint(10, 10));
        QApplication::processEvents();
        menu.hide();
    }

    TPreviewMenu preview;
    TToolBarModel toolbar;
    TConfigMenuModel model;
    QMenuBar bar;
    TPreviewMenuBar barra;
    TClientDataSet ds;
};

TEST_F(PreviewMenuBar, ShowsThePreviewAndBuildsAMenuOnlyWhenItOpens)
{
    carrega(Menu);
    EXPECT_EQ(vistos(bar.actions()), QStringList({"&Arquivo", "&Exibir", "&Janelas"}));
    EXPECT_EQ(vistos(bar.actions()).size(), preview.Count());

    // Only the top-level menus exist, and none has its actions yet.
    QMenu *arquivo = barra.Menu(preview.Items(0));
    ASSERT_NE(arquivo, nullptr);
    EXPECT_EQ(bar.actions().at(0)->menu(), arquivo);
    // Two menus: Arquivo and Exibir; Janelas has no sub-entries, so no QMenu is made for it.
    EXPECT_EQ(barra.MenusCriados(), 2);
    EXPECT_TRUE(arquivo->actions().isEmpty());
    EXPECT_EQ(bar.actions().at(2)->menu(), nullptr); // Janelas has no sub-entries: a plain action

    abre(*arquivo);
    EXPECT_TRUE(barra.Montado(arquivo));
    EXPECT_EQ(vistos(arquivo->actions()), vistos(*preview.Items(0)));
    // Sair is present but hidden, so vistos leaves it out.
    EXPECT_EQ(vistos(arquivo->actions()), QStringList({"&Abrir\tCtrl+O", "-", "&Relatórios"}));
    QAction *abrir = acao(*arquivo, QStringLiteral("&Abrir"));
    ASSERT_NE(abrir, nullptr);
    EXPECT_FALSE(abrir->icon().isNull()); // the image list was attached at the end of the load
    EXPECT_EQ(abrir->toolTip(), QStringLiteral("GER10100"));
    EXPECT_TRUE(abrir->shortcut().isEmpty()); // shown, never taken from the editor's keys
    EXPECT_FALSE(acao(*arquivo, QStringLiteral("&Sair"))->isVisible());

    // The submenu exists once its parent opened, but stays empty until it opens itself.
    QMenu *relatorios = acao(*arquivo, QStringLiteral("&Relatórios"))->menu();
    ASSERT_NE(relatorios, nullptr);
    EXPECT_TRUE(relatorios->actions().isEmpty());
    abre(*relatorios);
    EXPECT_EQ(vistos(relatorios->actions()), QStringList({"&Vendas"}));

    QMenu *exibir = barra.Menu(preview.Items(1));
    abre(*exibir);
    const QAction *ferramentas = acao(*exibir, QStringLiteral("Barra de &Ferramentas"));
    const QAction *status = acao(*exibir, QStringLiteral("Barra de &Status"));
    // Barra de Status is checked like Ferramentas but not visible.
    EXPECT_TRUE(ferramentas->isCheckable() && ferramentas->isChecked());
    EXPECT_TRUE(status->isChecked());
    EXPECT_FALSE(status->isVisible()); // disabled and the operator's own
}

TEST_F(PreviewMenuBar, FollowsEditsAndANewLoad)
{
    carrega(Menu);
    QMenu *arquivo = barra.Menu(preview.Items(0));
    abre(*arquivo);

    // Disabling an item changes its entry: the open-once menu is built again when it shows next.
    model.DesabilitaNo(model.tvwConfigMenu().TopLevel(0)->Item(0));
    QApplication::processEvents();
    // Fetched again rather than reusing the old pointer, since the open-once menu is rebuilt after
    // the edit.
    arquivo = barra.Menu(preview.Items(0));
    abre(*arquivo);
    EXPECT_EQ(vistos(arquivo->actions()), vistos(*preview.Items(0)));
    EXPECT_FALSE(vistos(arquivo->actions()).contains(QStringLiteral("&Abrir\tCtrl+O")));

    carrega({{"01", "&Cadastros", ""}, {"01.01", "&Clientes", "FIN10100", 0, 1}});
    EXPECT_EQ(vistos(bar.actions()), QStringList({"&Cadastros"}));
    QMenu *cadastros = barra.Menu(preview.Items(0));
    abre(*cadastros);
    EXPECT_EQ(vistos(cadastros->actions()), QStringList({"&Clientes"}));
    // After the reload only Cadastros's menu remains under the bar: the menus of the old load are
    // gone.
    EXPECT_EQ(bar.findChildren<QMenu *>().size(), 1);

    // Clearing the configured tree and letting events run leaves the bar with no actions.
    model.ClearTree(model.tvwConfigMenu(), true);
    QApplication::processEvents();
    EXPECT_TRUE(bar.actions().isEmpty());
}

TEST_F(PreviewMenuBar, ALargeLoadCreatesNoWidgetPerItem)
{
    std::vector<Linha> linhas;
    for (int m = 1; m <= 10; ++m) {
        const QString menu = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        linhas.push_back({menu, QStringLiteral("Menu %1").arg(m), ""});
        for (int i = 1; i <= 100; ++i) {
            const QString sub = menu + QStringLiteral(".%1").arg(i, 3, 10, QLatin1Char('0'));
            linhas.push_back({sub, QStringLiteral("Sub %1").arg(i), "", 0, 1});
            for (int k = 1; k <= 10; ++k)
                linhas.push_back({sub + QStringLiteral(".%1").arg(k, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("Tela %1").arg(k),
                                  QStringLiteral("GER%1").arg(k, 5, 10, QLatin1Char('0')), 0, 2});
        }
    }
    carrega(linhas);
    // Ten menus of 100 submenus, each with ten screens: 10 × (1 + 100 × 11) = 11010 entries.
    EXPECT_EQ(preview.EntryCount(), 10 * (1 + 100 * 11));
    // Only the ten top-level QMenus exist after the load.
    EXPECT_EQ(bar.findChildren<QMenu *>().size(), 10);

    QMenu *primeiro = barra.Menu(preview.Items(0));
    abre(*primeiro);
    EXPECT_EQ(primeiro->actions().size(), 100);
    // Opening the first menu adds its 100 submenus, still with no actions.
    EXPECT_EQ(bar.findChildren<QMenu *>().size(), 10 + 100); // its submenus, still empty
}

} // namespace

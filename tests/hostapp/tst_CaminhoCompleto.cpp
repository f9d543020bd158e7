// The whole road of configuring an operator, through the real host, the module it loads at run
// time and the real server: the host opens the editor for an operator, a system is chosen, a
// default item is dragged in, an item is disabled, another included, the configuration is saved
// and the editor closed; the host's own menu, rebuilt from the server, shows exactly the change.

#include "../editor/TServidorTeste.h"
#include "TCarregadorModulo.h"
#include "TClienteServidor.h"
#include "THostConfig.h"
#include "THostServices.h"
#include "TModulo.h"
#include "TNetConnection.h"
#include "TScriptedHostServices.h"
#include "TfrmHostPrincipal.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

const QString Operador = QStringLiteral("000000000012");

// Every caption of a menu bar, submenus indented.
QStringList captions(const QList<QAction *> &acoes, int nivel = 0)
{
    QStringList linhas;
    for (QAction *acao : acoes) {
        if (acao->isSeparator() || !acao->isVisible())
            continue;
        // The caption, without the shortcut's text after the tab.
        linhas << QString(nivel * 2, u' ') + acao->text().section(u'\t', 0, 0);
        if (acao->menu())
            linhas += captions(acao->menu()->actions(), nivel + 1);
    }
    return linhas;
}

QWidget *editorAberto()
{
    for (QWidget *janela : QApplication::topLevelWidgets())
        if (janela->objectName() == QLatin1String("frmConfigMenu") && janela->isVisible())
            return janela;
    return nullptr;
}

// The first index of a view's model, in pre-order, whose item is drawn red.
QModelIndex primeiroVermelho(QAbstractItemModel *modelo, const QModelIndex &pai = {})
{
    for (int linha = 0; linha < modelo->rowCount(pai); ++linha) {
        const QModelIndex indice = modelo->index(linha, 0, pai);
        const QVariant cor = indice.data(Qt::ForegroundRole);
        if (cor.isValid() && cor.value<QBrush>().color() == QColor(255, 0, 0))
            return indice;
        if (const QModelIndex abaixo = primeiroVermelho(modelo, indice); abaixo.isValid())
            return abaixo;
    }
    return {};
}

bool invoca(QObject *editor, const char *metodo)
{
    return QMetaObject::invokeMethod(editor, metodo, Qt::DirectConnection);
}

TEST(CaminhoCompleto, WhatTheEditorStoresForAnOperatorIsTheMenuTheHostGivesHim)
{
    // One screen of the operator's configuration is missing, so that the default tree offers it.
    TServidorTeste servidor({}, {QStringLiteral("DELETE FROM MENUOPER WHERE CDOPERADOR = '000000000012' AND "
                                                "CDSISTOPER = 'GER' AND DSBPLOPER = 'GER10300'")});
    TScriptedHostServices servicos;
    ASSERT_TRUE(servicos.setEndereco(QStringLiteral("127.0.0.1"), servidor.porta()));
    THostConfig config;
    config.operador = Operador;
    config.modulo = QStringLiteral("GER");
    servicos.setModuloAtiv(config.numeroModulo());
    const THostServices::Scope escopo(servicos);

    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    QObject::connect(&conexao, &TNetConnection::beforeConnect, &conexao, [&] {
        conexao.setHost(servicos.WebURL());
        conexao.setPort(servicos.WebPort());
    });
    TClienteServidor cliente(conexao);
    TCarregadorModulo carregador(QStringLiteral(MENUCFG_MODULE_DIR));
    TfrmHostPrincipal principal(config, cliente, carregador);
    servicos.setHostMainForm(&principal);
    principal.LoadMenus();
    principal.show();
    const QStringList antes = captions(principal.menuBar()->actions());
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_FALSE(antes.join(u'\n').contains(QStringLiteral("Meu atalho")));
    const int cargas = principal.VezesMenusCarregados();

    QString copiado, desabilitado;
    bool conduzido = false;
    // The editor is modal: it is driven from inside its own loop, once it has its systems.
    QTimer espera;
    espera.setInterval(20);
    // The steps of the user; a failed step returns early and the editor is then hidden, which ends
    // its modal loop, so that a failure never leaves the test waiting.
    const auto dirige = [&](QWidget *editor, QComboBox *sistema) {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
        sistema->setFocus();
        sistema->setCurrentIndex(sistema->findText(QStringLiteral("GER - "), Qt::MatchStartsWith));
        auto *padrao = editor->findChild<QTreeView *>(QStringLiteral("tvwPadrao"));
        auto *configurada = editor->findChild<QTreeView *>(QStringLiteral("tvwConfigMenu"));
        // Leaving the filter area with the system chosen loads it.
        servicos.answer(TResposta::Sim, QStringLiteral("Confirma o carregamento"));
        configurada->setFocus();
        ASSERT_EQ(servicos.pendingAnswers(), 0);
        // The first press after leaving the filter area starts nothing.
        QTest::mouseClick(configurada->viewport(), Qt::LeftButton, {},
                          QPoint(2, configurada->viewport()->height() - 2));
        padrao->expandAll();
        configurada->expandAll();
        // Drag the red default item onto the first submenu, Shift held: its last child.
        const QModelIndex vermelho = primeiroVermelho(padrao->model());
        ASSERT_TRUE(vermelho.isValid());
        copiado = vermelho.data()
                      .toString()
                      .section(QStringLiteral("       "), 0, 0)
                      .section(QStringLiteral(" ("), 0, 0);
        const QPoint origem = padrao->visualRect(vermelho).center();
        QTest::mousePress(padrao->viewport(), Qt::LeftButton, Qt::ShiftModifier, origem);
        QTest::mouseRelease(padrao->viewport(), Qt::LeftButton, Qt::ShiftModifier, origem);
        const QPoint alvo = configurada->visualRect(configurada->model()->index(0, 0)).center();
        ASSERT_TRUE(QMetaObject::invokeMethod(editor, "tvwConfigMenuDragDrop", Qt::DirectConnection,
                                              Q_ARG(QObject *, padrao), Q_ARG(QPoint, alvo)));

        // Disable the last top-level item with its sub-items.
        const QModelIndex ultimo = configurada->model()->index(configurada->model()->rowCount() - 1, 0);
        desabilitado = ultimo.data().toString();
        configurada->scrollTo(ultimo);
        QTest::mouseClick(configurada->viewport(), Qt::RightButton, {},
                          configurada->visualRect(ultimo).center());
        ASSERT_TRUE(invoca(editor, "mnuHabilitadoClick"));

        // Include an item after the first top-level one.
        configurada->scrollTo(configurada->model()->index(0, 0));
        QTest::mouseClick(configurada->viewport(), Qt::LeftButton, {},
                          configurada->visualRect(configurada->model()->index(0, 0)).center());
        ASSERT_TRUE(invoca(editor, "tbtIncluirClick"));
        editor->findChild<QLineEdit *>(QStringLiteral("edtDescricao"))->setText(QStringLiteral("Meu atalho"));
        ASSERT_TRUE(invoca(editor, "btnConfirmaClick"));

        ASSERT_TRUE(invoca(editor, "tbtSalvarClick"));
        conduzido = true;
    };
    const auto conduz = [&] {
        QWidget *editor = editorAberto();
        auto *sistema = editor ? editor->findChild<QComboBox *>(QStringLiteral("cbbSistema")) : nullptr;
        if (!sistema || sistema->count() == 0 || !espera.isActive())
            return;
        espera.stop();
        dirige(editor, sistema);
        if (conduzido)
            editor->close();
        else
            editor->hide();
    };
    QObject::connect(&espera, &QTimer::timeout, &principal, conduz);
    espera.start();
    // Whatever happens, the editor does not stay open for ever.
    QTimer::singleShot(120000, &principal, [] {
        if (QWidget *editor = editorAberto()) {
            ADD_FAILURE() << "o editor não foi conduzido a tempo";
            editor->hide();
        }
    });
    principal.AbreConfiguracaoMenu(QStringLiteral("O"), Operador, QStringLiteral("Thiago Rocha Cavalcanti"));
    ASSERT_TRUE(conduzido);
    EXPECT_TRUE(servicos.failures().isEmpty()) << servicos.failures().join(u'\n').toStdString();
    EXPECT_EQ(servicos.pendingAnswers(), 0);

    // The editor saved the host's own module: closing it rebuilt the host's menus.
    EXPECT_GT(principal.VezesMenusCarregados(), cargas);
    const QStringList depois = captions(principal.menuBar()->actions());
    EXPECT_TRUE(depois.contains(QStringLiteral("Meu atalho"))) << depois.join(u'\n').toStdString();
    const auto semAceleradores = [](QString texto) { return texto.remove(u'&'); };
    QStringList limpos;
    for (const QString &linha : depois)
        limpos << semAceleradores(linha);
    EXPECT_TRUE(limpos.contains(QStringLiteral("  ") + copiado)) << copiado.toStdString();
    EXPECT_FALSE(limpos.contains(semAceleradores(desabilitado))) << desabilitado.toStdString();

    // The same menu comes from the server on a fresh start of the host.
    TfrmHostPrincipal outra(config, cliente, carregador);
    outra.LoadMenus();
    EXPECT_EQ(captions(outra.menuBar()->actions()), depois);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

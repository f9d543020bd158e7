// The drift report of the administration against a real server: the configurations of a system
// that lack screens of its default menu or hold screens it no longer has, and the editor opened
// for the one chosen.

#include "../editor/TServidorTeste.h"
#include "TClienteServidor.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TScriptedHostServices.h"
#include "TfrmDivergencias.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Each configuration's row with its counts, and its screens' rows below it.
QStringList linhas(const QTreeWidget &arvore)
{
    QStringList texto;
    for (int i = 0; i < arvore.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = arvore.topLevelItem(i);
        texto << QStringLiteral("%1 | %2 | %3").arg(item->text(0), item->text(1), item->text(2));
        for (int j = 0; j < item->childCount(); ++j)
            texto << QStringLiteral("  %1 | %2 | %3")
                         .arg(item->child(j)->text(0), item->child(j)->text(1), item->child(j)->text(2));
    }
    return texto;
}

TEST(Divergencias, ListsEachConfigurationWithItsScreensAndOpensTheChosenOne)
{
    // Group 02 also holds a screen that the default menu of FIN does not have (any more).
    TServidorTeste servidor{
        {},
        {QStringLiteral("INSERT INTO MENUGRUPOP (CDGRUPOPER, CDSISTGRUP, CDMENUITGRUP, "
                        "DSCAPTIONGRU, DSBPLGRUP, NRTPMENUGRUP, NRATALHOGRUP, NRNIVELGRUP, "
                        "NRMENUGRGRUP) VALUES ('02', 'FIN', '99', 'Antiga', 'FIN99999', 0, 0, "
                        "0, 0)")}};
    TScriptedHostServices servicos;
    const THostServices::Scope escopo(servicos);
    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    conexao.setHost(QStringLiteral("127.0.0.1"));
    conexao.setPort(servidor.porta());
    TClienteServidor cliente(conexao);
    QStringList aberta;
    TfrmDivergencias tela(cliente,
                          [&aberta](const QString &tipo, const QString &codigo, const QString &nome) {
                              aberta = {tipo, codigo, nome};
                          });

    tela.CarregaSistemas();
    const int fin = tela.cbbSistema->findData(QStringLiteral("FIN"));
    ASSERT_GE(fin, 0);
    tela.cbbSistema->setCurrentIndex(fin);
    EXPECT_FALSE(tela.btnAbrir->isEnabled());
    tela.btnVerificar->click();
    const QStringList lista = linhas(*tela.tvwDivergencias);
    ASSERT_EQ(tela.tvwDivergencias->topLevelItemCount(), 2) << lista.join(u'\n').toStdString();
    EXPECT_TRUE(lista.at(0).startsWith(QStringLiteral("Grupo 02 — "))) << lista.at(0).toStdString();
    EXPECT_TRUE(lista.at(0).endsWith(QStringLiteral("| 1 | 1"))) << lista.at(0).toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("  FIN99999  Antiga |  | +")))
        << lista.join(u'\n').toStdString();
    EXPECT_TRUE(tela.lblResumo->text().contains(QStringLiteral("2 configurações")))
        << tela.lblResumo->text().toStdString();

    // A screen's row opens its configuration.
    tela.tvwDivergencias->setCurrentItem(tela.tvwDivergencias->topLevelItem(1)->child(0));
    ASSERT_TRUE(tela.btnAbrir->isEnabled());
    tela.btnAbrir->click();
    ASSERT_EQ(aberta.size(), 3);
    EXPECT_EQ(aberta.at(0), QStringLiteral("G"));
    EXPECT_EQ(aberta.at(1), QStringLiteral("06"));

    // A system without a default menu is told, not listed.
    tela.cbbSistema->addItem(QStringLiteral("XYZ - Nenhum"), QStringLiteral("XYZ"));
    tela.cbbSistema->setCurrentIndex(tela.cbbSistema->count() - 1);
    tela.Verifica();
    EXPECT_EQ(tela.tvwDivergencias->topLevelItemCount(), 0);
    EXPECT_EQ(tela.lblResumo->text(), QStringLiteral("O sistema XYZ não tem menu padrão."));
    EXPECT_FALSE(tela.btnAbrir->isEnabled());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Tests the search button: Pesquisa fires BeforePesq, lists the dataset's rows in a dialog titled
 * by setTitulo with the captions from setColunas, and on a pick leaves the dataset on the chosen
 * row before AfterPesq fires. The fixture's handlers count BeforePesq calls in antes and record
 * the picked row's CODIGO in depois. TNaLista lets a test act on the list dialog while it is open.
 * The second test covers the three endings without a pick: stopped by the handler, no rows (the
 * TextoVazio message), and Esc.
 */
#include "TBtnPesquisa.h"
#include "TClientDataSet.h"
#include "THostServices.h"
#include "TNaLista.h"
#include "TScriptedHostServices.h"

#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

class BtnPesquisaTest : public ::testing::Test
{
protected:
    BtnPesquisaTest()
    {
        botao.setTitulo(QStringLiteral("Operador"));
        botao.setTextoVazio(QStringLiteral("Não há operador cadastrado."));
        botao.setCampo(&campo);
        botao.setDataSet(&linhas);
        botao.setColunas({{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                          {QStringLiteral("NOME"), QStringLiteral("Nome")}});
        // The handler rebuilds the dataset on every search from preenchidas, so a case can change
        // preenchidas before calling Pesquisa; copying pararAntes into parar lets a case stop the
        // search before any list opens.
        QObject::connect(&botao, &TBtnPesquisa::BeforePesq, [this](bool &parar) {
            ++antes;
            linhas.createDataSet({TFieldDef{QStringLiteral("CODIGO"), TFieldType::String, 12, false},
                                  TFieldDef{QStringLiteral("NOME"), TFieldType::String, 40, false}});
            for (const QVariantList &linha : preenchidas)
                linhas.appendRecord(linha);
            parar = pararAntes;
        });
        // AfterPesq reads CODIGO from the dataset's current record, so depois shows where the pick
        // left the cursor.
        QObject::connect(&botao, &TBtnPesquisa::AfterPesq,
                         [this] { depois << linhas.fieldByName(QStringLiteral("CODIGO")).asString(); });
    }

    TScriptedHostServices servicos;
    // Declared right after servicos, so the scripted services are installed before the widgets are
    // built and stay installed until after they are destroyed.
    THostServices::Scope escopo{servicos};
    QLineEdit campo;
    TBtnPesquisa botao;
    TClientDataSet linhas;
    // The default rows; with "B" in the field, the list opens on row 1.
    QList<QVariantList> preenchidas = {
        {QStringLiteral("A"), QStringLiteral("Ana")},
        {QStringLiteral("B"), QStringLiteral("Bruno")},
        {QStringLiteral("C"), QStringLiteral("Célia")},
    };
    bool pararAntes = false;
    int antes = 0;
    QStringList depois;
};

TEST_F(BtnPesquisaTest, ListsTheRowsUnderItsTitleAndPositionsTheQueryOnThePick)
{
    EXPECT_EQ(botao.toolTip(), QStringLiteral("Pesquisar"));
    campo.setText(QStringLiteral("B"));
    QString titulo;
    QStringList rotulos;
    int linhasListadas = 0;
    int inicio = -1;
    // Runs while the list is open: it records what the dialog shows, then selects row 2 (code C)
    // and presses Return to pick it.
    const TNaLista primeira([&](QDialog &lista, QTreeView &vista) {
        titulo = lista.windowTitle();
        for (int c = 0; c < vista.model()->columnCount(); ++c)
            rotulos << vista.model()->headerData(c, Qt::Horizontal).toString();
        linhasListadas = vista.model()->rowCount();
        inicio = vista.currentIndex().row();
        // The cell is in the Nome column, yet depois must get C, so a pick takes the row's CODIGO
        // whichever column is current.
        vista.setCurrentIndex(vista.model()->index(2, 1));
        QTest::keyClick(&vista, Qt::Key_Return);
    });

    EXPECT_TRUE(botao.Pesquisa());
    EXPECT_EQ(titulo, QStringLiteral("Operador"));
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Código"), QStringLiteral("Nome")}));
    EXPECT_EQ(linhasListadas, 3);
    // Row 1 because the field text "B" equals the CODIGO of the second row.
    EXPECT_EQ(inicio, 1) << "the list starts on the code the field holds";
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, QStringList{QStringLiteral("C")});
    // A normal pick shows no message through the host services.
    EXPECT_TRUE(servicos.shown().isEmpty());

    // A double-click picks as well.
    const TNaLista segunda([](QDialog &, QTreeView &vista) {
        // The view's own double-click signal: synthetic double-clicks do not reach it offscreen.
        Q_EMIT vista.doubleClicked(vista.model()->index(0, 1));
    });
    // The double-click on row 0 appends code A after the earlier C.
    EXPECT_TRUE(botao.Pesquisa());
    EXPECT_EQ(depois, (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
}

TEST_F(BtnPesquisaTest, EndsWithoutAPickWhenStoppedEmptyOrCancelled)
{
    // How each case ends: Parado stops in BeforePesq, Vazio has no rows, Cancelado closes the list
    // with Esc.
    enum class Fim
    {
        Parado,
        Vazio,
        Cancelado,
    };
    const struct
    {
        const char *caso;
        Fim fim;
        QStringList mensagens;
    } casos[] = {
        {"stopped before the list", Fim::Parado, {}},
        {"no rows", Fim::Vazio, {QStringLiteral("Não há operador cadastrado.")}},
        {"list closed with Esc", Fim::Cancelado, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Clears earlier records so shownTexts holds only this case's messages.
        servicos.clearRecords();
        pararAntes = caso.fim == Fim::Parado;
        // Vazio leaves the dataset empty, so the TextoVazio message is the only one shown; the
        // other cases get one row.
        preenchidas = caso.fim == Fim::Vazio
                          ? QList<QVariantList>{}
                          : QList<QVariantList>{{QStringLiteral("A"), QStringLiteral("Ana")}};
        bool listou = false;
        // Only the Cancelado case reaches the list; the callback notes that it opened and closes
        // it with Esc.
        const TNaLista naLista([&](QDialog &, QTreeView &vista) {
            listou = true;
            QTest::keyClick(&vista, Qt::Key_Escape);
        });

        EXPECT_FALSE(botao.Pesquisa());
        EXPECT_EQ(listou, caso.fim == Fim::Cancelado);
        EXPECT_EQ(servicos.shownTexts(), caso.mensagens);
        // depois stays empty through every case, since AfterPesq fires only after a pick.
        EXPECT_TRUE(depois.isEmpty());
    }
}

} // namespace

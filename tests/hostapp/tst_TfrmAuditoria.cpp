// The audit list of the administration against a real server: the stores of configurations that
// each filter lets through, and the list exported as CSV.

#include "../editor/TServidorTeste.h"
#include "MetodosRemotos.h"
#include "TClientDataSet.h"
#include "TClienteServidor.h"
#include "THostServices.h"
#include "TNetConnection.h"
#include "TScriptedHostServices.h"
#include "TSequenciaChamadas.h"
#include "TTabelaRevisoes.h"
#include "TfrmAuditoria.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One item, stored as an operator's ("O") or a group's ("G") configuration of a system.
void grava(TNetConnection &conexao, const QString &tipo, const QString &codigo, const QString &sistema)
{
    // "O" selects the operator's column names and a 12-character code; any other type selects the
    // group's, with a 2-character code.
    const bool operador = tipo == QLatin1String("O");
    TClientDataSet configuracao;
    const auto texto = [](const char *nome, int tamanho) {
        return TFieldDef{QString::fromLatin1(nome), TFieldType::String, tamanho, false};
    };
    const auto inteiro = [](const char *nome) {
        return TFieldDef{QString::fromLatin1(nome), TFieldType::Integer, 0, false};
    };
    // Both kinds have the same eleven columns, differing only in name suffix; the eleven values
    // appended below follow this order.
    configuracao.createDataSet({texto(operador ? "CDOPERADOR" : "CDGRUPOPER", operador ? 12 : 2),
                                texto(operador ? "CDSISTOPER" : "CDSISTGRUP", 10),
                                texto(operador ? "CDMENUITOPER" : "CDMENUITGRUP", 20),
                                texto(operador ? "DSCAPTIONOPE" : "DSCAPTIONGRU", 80),
                                texto(operador ? "DSBPLOPER" : "DSBPLGRUP", 10),
                                inteiro(operador ? "NRTPMENUOPER" : "NRTPMENUGRUP"),
                                inteiro(operador ? "NRATALHOOPER" : "NRATALHOGRUP"),
                                inteiro(operador ? "NRNIVELOPER" : "NRNIVELGRUP"),
                                inteiro(operador ? "NRPOSBOTOPER" : "NRPOSBOTGRUP"),
                                inteiro(operador ? "NRMENUGROPER" : "NRMENUGRGRUP"),
                                TFieldDef{QString::fromLatin1(operador ? "FGIMAGEMOPER" : "FGIMAGEMGRUP"),
                                          TFieldType::Graphic, 0, false}});
    // A single top-level item "01" of type 15 with no screen name.
    configuracao.appendRecord({codigo, sistema, QStringLiteral("01"), QStringLiteral("Único"), QVariant(), 15,
                               0, 0, QVariant(), 0, QVariant()});
    // SetMenu runs while a TSequenciaChamadas on the connection is alive; a text result fails the
    // test.
    const TSequenciaChamadas sequencia(conexao);
    ASSERT_FALSE(SetMenu(conexao, tipo, codigo, sistema, configuracao).isText());
}

TEST(Auditoria, EachFilterListsTheStoresItLetsThroughAndTheListExportsAsCsv)
{
    TServidorTeste servidor{{}};
    TScriptedHostServices servicos;
    const THostServices::Scope escopo(servicos);
    ASSERT_TRUE(servicos.setEndereco(QStringLiteral("127.0.0.1"), servidor.porta()));
    TNetConnection conexao;
    conexao.setServerName(QStringLiteral("Bib.rdmDBGeral"));
    conexao.setHost(QStringLiteral("127.0.0.1"));
    conexao.setPort(servidor.porta());
    // Each replaces a configuration of the demo, which is kept as the first revision.
    grava(conexao, QStringLiteral("O"), QStringLiteral("000000000003"), QStringLiteral("FIN"));
    // Three stores, each leaving two revisions (the demo's and this one), give the six rows
    // expected below.
    grava(conexao, QStringLiteral("G"), QStringLiteral("02"), QStringLiteral("FIN"));
    grava(conexao, QStringLiteral("O"), QStringLiteral("000000000005"), QStringLiteral("EST"));

    TClienteServidor cliente(conexao);
    TfrmAuditoria tela(cliente);
    // Each case sets one filter field, with the others cleared, and gives the number of rows the
    // list must then hold.
    struct TCaso
    {
        const char *nome;
        QLineEdit *campo;
        QString valor;
        int linhas;
    } casos[] = {
        {"everything", tela.edtOperador, QString(), 6},
        {"an operator", tela.edtOperador, QStringLiteral("000000000003"), 2},
        {"a group", tela.edtGrupo, QStringLiteral("02"), 2},
        {"a system, typed in lower case", tela.edtSistema, QStringLiteral("est"), 2},
        {"an author: nobody signed in here", tela.edtAutor, QStringLiteral("000000000001"), 0},
    };
    for (const TCaso &caso : casos) {
        // Clearing every field first keeps a previous case's filter from narrowing the next.
        for (QLineEdit *campo : {tela.edtOperador, tela.edtGrupo, tela.edtSistema, tela.edtAutor})
            campo->clear();
        caso.campo->setText(caso.valor);
        tela.Pesquisa();
        // Operator 000000000003 and group 02 each match their two revisions, "est" matches the EST
        // store despite its case, and no revision has author 000000000001.
        EXPECT_EQ(tela.tvwAuditoria->rowCount(), caso.linhas) << caso.nome;
    }

    tela.edtAutor->clear();
    tela.ckbPeriodo->setChecked(true);
    // A period lying wholly after today excludes every revision, all of which were stored today.
    tela.edtDesde->setDate(QDate::currentDate().addDays(1));
    tela.edtAte->setDate(QDate::currentDate().addDays(2));
    tela.Pesquisa();
    EXPECT_EQ(tela.tvwAuditoria->rowCount(), 0);
    tela.edtDesde->setDate(QDate::currentDate());
    // A period from today to today brings all six back, so a single day is a valid range.
    tela.edtAte->setDate(QDate::currentDate());
    tela.Pesquisa();
    ASSERT_EQ(tela.tvwAuditoria->rowCount(), 6);

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("auditoria.csv"));
    ASSERT_TRUE(tela.Exporta(arquivo));
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QStringList linhas =
        QString::fromUtf8(lido.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // One header row plus the six revisions; the text is split on CRLF and empty pieces are
    // dropped.
    ASSERT_EQ(linhas.size(), 1 + 6);
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("Tipo,Código,Sistema,Revisão,")))
        << linhas.at(0).toStdString();
    // The first data row is operator 000000000005's EST store at revision 2, the last one written
    // above.
    EXPECT_TRUE(linhas.at(1).startsWith(QStringLiteral("Operador,000000000005,EST,2,")))
        << linhas.at(1).toStdString();
    // A summary with commas in it stays one cell.
    EXPECT_TRUE(linhas.at(1).contains(QStringLiteral(",\"1 incluído(s), ")) && linhas.at(1).endsWith(u'"'))
        << linhas.at(1).toStdString();
    // Export to a path under a folder that does not exist returns false.
    EXPECT_FALSE(tela.Exporta(pasta.filePath(QStringLiteral("nao/existe.csv"))));
}

TEST(Auditoria, ACsvCellThatASpreadsheetWouldRunIsKeptAsText)
{
    // The table is built and filled by hand, so no server is needed.
    TTabelaRevisoes tabela(false);
    tabela.setRowCount(1);
    tabela.setItem(0, 0, new QTableWidgetItem(QStringLiteral("=HYPERLINK(\"x\")")));
    // A cell starting with "=" gains a leading quote, and since it holds quotes it is wrapped in
    // quotes with the inner ones doubled.
    EXPECT_TRUE(tabela.Csv().contains(QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")))
        << tabela.Csv().toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

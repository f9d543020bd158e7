/*
 * Builds a read-only table of revisions from a server data set, with one row selectable at a time
 * and an optional three configuration columns in front, and turns the table into CSV. Cabecalhos
 * sets the titles once from m_comConfiguracao. Preenche fills the rows and selects the first one.
 * RevisaoEscolhida and Csv read back what is shown. Each revision column sits at its Coluna value,
 * plus three when the configuration columns are present, so Preenche and RevisaoEscolhida must use
 * the same offset.
 */
#include "TTabelaRevisoes.h"

#include "HostServices.h"
#include "TClientDataSet.h"

#include <QDateTime>
#include <QHeaderView>

namespace {

// Positions of the revision columns, counted from the first revision column rather than from
// column 0.
enum Coluna
{
    Revisao,
    Quando,
    Autor,
    Endereco,
    ResumoTexto,
    ColunasRevisao
};

constexpr int ColunasConfiguracao = 3;

// A CSV cell; one that a spreadsheet would take as a formula is kept as text.
QString celulaCsv(QString texto)
{
    // A leading =, +, - or @ gets an apostrophe in front, so "-3" is written as "'-3".
    if (!texto.isEmpty() && QStringLiteral("=+-@").contains(texto.front()))
        texto.prepend(u'\'');
    // A cell with a comma, quote or line break is wrapped in quotes with each inner quote doubled:
    // a"b becomes "a""b".
    if (texto.contains(u',') || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r'))
        return u'"' + texto.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return texto;
}

QString quandoLocal(const QString &iso)
{
    // A value that does not parse as an ISO date and time is shown as it was received.
    const QDateTime momento = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return momento.isValid() ? momento.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : iso;
}

} // namespace

TTabelaRevisoes::TTabelaRevisoes(bool comConfiguracao, QWidget *parent)
    : QTableWidget(parent), m_comConfiguracao(comConfiguracao)
{
    setObjectName(QStringLiteral("tvwRevisoes"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    Cabecalhos();
}

void TTabelaRevisoes::Cabecalhos()
{
    QStringList titulos;
    // With the configuration columns there are eight titles, otherwise five; the column count
    // follows the list.
    if (m_comConfiguracao)
        titulos << TradTexto(QStringLiteral("Tipo")) << TradTexto(QStringLiteral("Código"))
                << TradTexto(QStringLiteral("Sistema"));
    titulos << TradTexto(QStringLiteral("Revisão")) << TradTexto(QStringLiteral("Gravada em"))
            << TradTexto(QStringLiteral("Gravada por")) << TradTexto(QStringLiteral("Endereço"))
            << TradTexto(QStringLiteral("Alterações"));
    setColumnCount(int(titulos.size()));
    setHorizontalHeaderLabels(titulos);
}

QString TTabelaRevisoes::Resumo(int incluidos, int excluidos, int movidos, int alterados, int habilitados,
                                int desabilitados, int barra)
{
    QStringList partes;
    // A count of zero or below adds nothing, so Resumo(2, 0, 1, 0, 0, 0, 0) yields "2 incluído(s),
    // 1 movido(s)" before translation, and all zeros yield the no-change text.
    const auto parte = [&partes](int quantos, const char *modelo) {
        if (quantos > 0)
            partes << TradTexto(QString::fromUtf8(modelo)).arg(quantos);
    };
    parte(incluidos, "%1 incluído(s)");
    parte(excluidos, "%1 excluído(s)");
    parte(movidos, "%1 movido(s)");
    parte(alterados, "%1 alterado(s)");
    parte(habilitados, "%1 habilitado(s)");
    parte(desabilitados, "%1 desabilitado(s)");
    parte(barra, "%1 na barra de ferramentas");
    return partes.isEmpty() ? TradTexto(QStringLiteral("sem alterações")) : partes.join(QStringLiteral(", "));
}

void TTabelaRevisoes::Preenche(TClientDataSet &linhas)
{
    // Emptying the table first drops the items of an earlier fill before the new row count is set.
    setRowCount(0);
    setRowCount(linhas.recordCount());
    const int primeira = m_comConfiguracao ? ColunasConfiguracao : 0;
    const auto numero = [&linhas](const char *campo) {
        return linhas.fieldByName(QString::fromLatin1(campo)).asInteger();
    };
    // linha advances together with the data set's cursor, and poe captures it by reference, so
    // each call writes to the current row.
    int linha = 0;
    for (linhas.first(); !linhas.eof(); linhas.next(), ++linha) {
        const auto poe = [&](int coluna, const QString &texto) {
            setItem(linha, coluna, new QTableWidgetItem(texto));
        };
        if (m_comConfiguracao) {
            // Only a TPCONFIG of exactly "O" counts as an operator; any other value is shown as a
            // group.
            const bool operador = linhas.fieldByName(QStringLiteral("TPCONFIG")).asString() == u'O';
            poe(0, TradTexto(operador ? QStringLiteral("Operador") : QStringLiteral("Grupo")));
            poe(1, linhas.fieldByName(QStringLiteral("CDDONO")).asString());
            poe(2, linhas.fieldByName(QStringLiteral("CDSISTEMA")).asString());
        }
        const QString autor = linhas.fieldByName(QStringLiteral("CDAUTOR")).asString();
        const QString nome = linhas.fieldByName(QStringLiteral("NMAUTOR")).asString();
        // With the configuration columns, the revision number lands in column 3 and the summary in
        // column 7.
        poe(primeira + Revisao, QString::number(numero("NRREVISAO")));
        poe(primeira + Quando, quandoLocal(linhas.fieldByName(QStringLiteral("DTREVISAO")).asString()));
        // An empty author code gives a placeholder text, a code without a name gives the code
        // alone, and otherwise the cell reads "code - name".
        poe(primeira + Autor, autor.isEmpty()  ? TradTexto(QStringLiteral("(sem operador identificado)"))
                              : nome.isEmpty() ? autor
                                               : autor + QStringLiteral(" - ") + nome);
        poe(primeira + Endereco, linhas.fieldByName(QStringLiteral("DSENDERECO")).asString());
        poe(primeira + ResumoTexto,
            Resumo(numero("NRINCLUIDOS"), numero("NREXCLUIDOS"), numero("NRMOVIDOS"), numero("NRALTERADOS"),
                   numero("NRHABILITADOS"), numero("NRDESABILITADOS"), numero("NRBARRA")));
    }
    resizeColumnsToContents();
    // Selecting the first row gives RevisaoEscolhida a value before any click.
    if (rowCount() > 0)
        selectRow(0);
}

qint64 TTabelaRevisoes::RevisaoEscolhida() const
{
    const int linha = currentRow();
    // No current row, a missing cell or text that is not a number all give 0.
    const QTableWidgetItem *celula =
        linha < 0 ? nullptr : item(linha, (m_comConfiguracao ? ColunasConfiguracao : 0) + Revisao);
    return celula ? celula->text().toLongLong() : 0;
}

QString TTabelaRevisoes::Csv() const
{
    QStringList linhas;
    QStringList titulos;
    for (int c = 0; c < columnCount(); ++c)
        titulos << celulaCsv(horizontalHeaderItem(c)->text());
    linhas << titulos.join(u',');
    for (int l = 0; l < rowCount(); ++l) {
        QStringList celulas;
        for (int c = 0; c < columnCount(); ++c)
            celulas << celulaCsv(item(l, c) ? item(l, c)->text() : QString());
        linhas << celulas.join(u',');
    }
    // Every line, the last one included, ends in CR LF.
    return linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

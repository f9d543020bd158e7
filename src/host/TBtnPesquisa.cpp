/*
 * Implements the lookup button. A click runs Pesquisa, which lets BeforePesq stop the lookup,
 * requires an active data set, and shows the empty text when the data set has no rows. Otherwise
 * it fills a modal TListaPesquisa with the data set's rows under the configured columns, or under
 * every field when none are configured. The list starts on the row whose first column matches the
 * bound field. On acceptance, the chosen zero-based row becomes the data set's one-based record
 * number and AfterPesq is emitted; this relies on the list keeping the data set's first-to-eof
 * order.
 */
#include "TBtnPesquisa.h"

#include "HostServices.h"
#include "TClientDataSet.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Passed through TradTexto at the point of use, like a text set by the screen.
const QString TextoVazioPadrao = QStringLiteral("Nenhum registro encontrado.");

// The modal list of a lookup: one line per row of the query, picked with a double-click, Enter
// or the confirm button.
class TListaPesquisa final : public QDialog
{
public:
    TListaPesquisa(const QString &titulo, QWidget *parent)
        : QDialog(parent), m_modelo(new QStandardItemModel(this)), m_lista(new QTreeView(this))
    {
        setObjectName(QStringLiteral("lstPesquisa"));
        setWindowTitle(TradTexto(titulo));
        m_lista->setObjectName(QStringLiteral("tvwPesquisa"));
        m_lista->setModel(m_modelo);
        m_lista->setRootIsDecorated(false);
        m_lista->setUniformRowHeights(true);
        m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lista->setSelectionMode(QAbstractItemView::SingleSelection);

        auto *botoes = new QDialogButtonBox(this);
        botoes->addButton(TradTexto(QStringLiteral("Confirmar")), QDialogButtonBox::AcceptRole)
            ->setDefault(true);
        botoes->addButton(TradTexto(QStringLiteral("Cancelar")), QDialogButtonBox::RejectRole);

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(m_lista);
        layout->addWidget(botoes);
        resize(480, 320);

        // When both signals fire for one double-click, the first accept hides the dialog, and
        // escolhe's isVisible check turns the second call into nothing.
        connect(m_lista, &QTreeView::activated, this, &TListaPesquisa::escolhe);
        connect(m_lista, &QTreeView::doubleClicked, this, &TListaPesquisa::escolhe);
        // The confirm button uses the current index. With no valid current index the dialog stays
        // open.
        connect(botoes, &QDialogButtonBox::accepted, this, [this] { escolhe(m_lista->currentIndex()); });
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    void preenche(TClientDataSet &dataSet, const QList<TBtnPesquisa::TColuna> &colunas)
    {
        QStringList rotulos;
        for (const TBtnPesquisa::TColuna &coluna : colunas)
            rotulos << TradTexto(coluna.rotulo);
        m_modelo->setHorizontalHeaderLabels(rotulos);
        // Rows are appended in cursor order, so model row i is the data set's record i + 1. The
        // loop moves the data set's cursor, which stays where the loop ended unless a row is later
        // picked.
        for (dataSet.first(); !dataSet.eof(); dataSet.next()) {
            QList<QStandardItem *> linha;
            for (const TBtnPesquisa::TColuna &coluna : colunas)
                linha << new QStandardItem(dataSet.fieldByName(coluna.campo).asString());
            m_modelo->appendRow(linha);
        }
        m_lista->header()->resizeSections(QHeaderView::ResizeToContents);
    }

    // Starts on the line whose first column holds the code, or on the first line.
    void posiciona(const QString &codigo)
    {
        // Row 0 is the default. An empty code skips the search, and the first exact match on the
        // first column wins.
        int linha = 0;
        for (int i = 0; i < m_modelo->rowCount() && !codigo.isEmpty(); ++i) {
            if (m_modelo->item(i, 0)->text() == codigo) {
                linha = i;
                break;
            }
        }
        // The model always has at least one row here, because Pesquisa shows the empty text
        // instead of the list when the data set is empty.
        m_lista->setCurrentIndex(m_modelo->index(linha, 0));
        m_lista->setFocus();
    }

    int linhaEscolhida() const { return m_escolhida; }

private:
    void escolhe(const QModelIndex &indice)
    {
        if (!indice.isValid() || !isVisible())
            return;
        m_escolhida = indice.row();
        accept();
    }

    QStandardItemModel *m_modelo;
    QTreeView *m_lista;
    // Stays -1 until escolhe records a row.
    int m_escolhida = -1;
};

} // namespace

TBtnPesquisa::TBtnPesquisa(QWidget *parent) : QToolButton(parent)
{
    setText(QStringLiteral("..."));
    setToolTip(TradTexto(QStringLiteral("Pesquisar")));
    // The click ignores Pesquisa's result. Screens react through AfterPesq.
    connect(this, &QToolButton::clicked, this, [this] { Pesquisa(); });
}

TBtnPesquisa::~TBtnPesquisa() = default;

bool TBtnPesquisa::Pesquisa()
{
    bool parar = false;
    // Slots can set parar through the reference, and the screen may open the query here. That is
    // why the data set is checked only afterwards.
    Q_EMIT BeforePesq(parar);
    if (parar || !m_dataSet || !m_dataSet->active())
        return false;
    if (m_dataSet->isEmpty()) {
        // A custom empty text is translated as well.
        MostraMensagem(TradTexto(m_textoVazio.isEmpty() ? TextoVazioPadrao : m_textoVazio),
                       TMsgDlgType::Information, window());
        return false;
    }

    TListaPesquisa lista(m_titulo, window());
    lista.preenche(*m_dataSet, colunasListadas());
    lista.posiciona(m_campo ? m_campo->text() : QString());
    // Both conditions are needed, since an accepted dialog has always recorded its row through
    // escolhe.
    const bool escolheu = lista.exec() == QDialog::Accepted && lista.linhaEscolhida() >= 0;
    // The field gets the focus back whether or not a row was picked.
    if (m_campo)
        m_campo->setFocus();
    if (!escolheu)
        return false;
    // The model row is zero-based and the record number one-based: the third row (row 2) becomes
    // record 3.
    m_dataSet->setRecNo(lista.linhaEscolhida() + 1);
    Q_EMIT AfterPesq();
    return true;
}

QList<TBtnPesquisa::TColuna> TBtnPesquisa::colunasListadas() const
{
    // Without configured columns, every field def is listed, with its name serving as both field
    // and label.
    if (!m_colunas.isEmpty())
        return m_colunas;
    QList<TColuna> todas;
    for (const TFieldDef &campo : m_dataSet->fieldDefs())
        todas.append({campo.name, campo.name});
    return todas;
}

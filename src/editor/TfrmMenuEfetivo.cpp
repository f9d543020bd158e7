/*
 * Shows one operator's effective menu for a system as a read-only tree. The constructor picks the
 * notice from alterado. Preenche then walks the TItemEfetivo vector recursively, one row per item
 * with caption, screen and reason, and colours every column with corDaRazao. Items whose noMenu()
 * is false are set in italics. After filling, the tree is expanded, a label is added when the
 * vector is empty, and CriaLegenda builds a legend coloured by the same corDaRazao, so legend and
 * rows keep the same colours.
 */
#include "TfrmMenuEfetivo.h"

#include "HostServices.h"
#include "ItemLegenda.h"
#include "ShortCut.h"
#include "TDadosMenu.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column indices of the tree. Preenche loops from ColItem to ColRazao to set tooltip and colour,
// so a column placed after ColRazao would fall outside that loop.
enum Coluna
{
    ColItem,
    ColTela,
    ColRazao,
};

// The colours follow the editor's trees: red for what a group gives, grey for what is not shown.
QColor corDaRazao(TRazaoItem razao, const QPalette &paleta)
{
    switch (razao) {
    case TRazaoItem::Grupo:
        return QColor(255, 0, 0);
    case TRazaoItem::PadraoGrupos:
        return QColor(0x2b, 0x6c, 0xb0);
    case TRazaoItem::Comando:
        return QColor(0x2e, 0x8b, 0x57);
    // Both hidden kinds share one grey, which is why the legend has a single entry for them.
    case TRazaoItem::Desabilitado:
    case TRazaoItem::SubmenuVazio:
        return QColor(160, 160, 160);
    // Own items get no colour of their own and fall through to the current palette's text colour.
    case TRazaoItem::Propria:
        break;
    }
    return paleta.color(QPalette::Text);
}

// Separators use the shared separator text. Other captions lose every '&', so "&Arquivo" shows as
// "Arquivo". When a shortcut is set, its text is appended after seven spaces.
QString textoDoItem(const TItemEfetivo &item)
{
    if (item.separador())
        return TextoSeparador();
    // The caption is copied first because item is const and remove() changes the string in place.
    QString texto = QString(item.caption).remove(u'&');
    if (item.atalho != 0)
        texto += QStringLiteral("       ") % ShortCutToText(item.atalho);
    return texto;
}

} // namespace

TfrmMenuEfetivo::TfrmMenuEfetivo(const QString &operador, const QString &sistema,
                                 const std::vector<TItemEfetivo> &itens, bool alterado, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMenuEfetivo"));
    setWindowTitle(TradTexto(QStringLiteral("Menu Efetivo - %1 - %2")).arg(operador, sistema));
    auto *layout = new QVBoxLayout(this);

    lblAviso = new QLabel(this);
    lblAviso->setObjectName(QStringLiteral("lblAviso"));
    lblAviso->setWordWrap(true);
    // With unsaved changes the notice warns that the tree reflects only the stored configuration.
    lblAviso->setText(
        alterado
            ? TradTexto(QStringLiteral("O que o operador recebe hoje no menu do sistema, pela configuração "
                                       "gravada: as alterações ainda não gravadas não entram."))
            : TradTexto(QStringLiteral("O que o operador recebe hoje no menu do sistema, e por quê.")));
    layout->addWidget(lblAviso);

    tvwMenuEfetivo = new QTreeWidget(this);
    tvwMenuEfetivo->setObjectName(QStringLiteral("tvwMenuEfetivo"));
    tvwMenuEfetivo->setHeaderLabels({TradTexto(QStringLiteral("Item")), TradTexto(QStringLiteral("Tela")),
                                     TradTexto(QStringLiteral("Razão"))});
    tvwMenuEfetivo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwMenuEfetivo->setSelectionMode(QAbstractItemView::SingleSelection);
    tvwMenuEfetivo->setUniformRowHeights(true);
    // A null parent puts the first level at the tree's root. expandAll then runs only after every
    // nested row exists.
    Preenche(itens, nullptr);
    tvwMenuEfetivo->expandAll();
    // The item and screen columns size to their contents. The reason column takes the remaining
    // width.
    tvwMenuEfetivo->header()->setSectionResizeMode(ColItem, QHeaderView::ResizeToContents);
    tvwMenuEfetivo->header()->setSectionResizeMode(ColTela, QHeaderView::ResizeToContents);
    tvwMenuEfetivo->header()->setStretchLastSection(true);
    layout->addWidget(tvwMenuEfetivo, 1);
    // An empty vector leaves the tree with no rows, so a label says so explicitly.
    if (itens.empty()) {
        auto *vazio =
            new QLabel(TradTexto(QStringLiteral("O operador não recebe nenhum item deste sistema.")), this);
        vazio->setObjectName(QStringLiteral("lblVazio"));
        layout->addWidget(vazio);
    }
    layout->addWidget(CriaLegenda());

    auto *botoes = new QDialogButtonBox(this);
    botoes->addButton(TradTexto(QStringLiteral("Fechar")), QDialogButtonBox::RejectRole);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(760, 520);
}

void TfrmMenuEfetivo::Preenche(const std::vector<TItemEfetivo> &itens, QTreeWidgetItem *pai)
{
    for (const TItemEfetivo &item : itens) {
        const QString razao = TextoRazao(item, TradTexto);
        // With no parent the row becomes top-level. Otherwise it is appended under pai, keeping
        // the items' order.
        auto *linha = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tvwMenuEfetivo);
        linha->setText(ColItem, textoDoItem(item));
        linha->setText(ColTela, item.bpl);
        linha->setText(ColRazao, razao);
        // The colour is computed from the dialog's palette, so Propria rows follow that palette's
        // text colour.
        const QBrush cor(corDaRazao(item.razao, palette()));
        for (int coluna = ColItem; coluna <= ColRazao; ++coluna) {
            linha->setToolTip(coluna, razao);
            linha->setForeground(coluna, cor);
        }
        // Items that do not appear in the menu keep their row but are italicised in the item
        // column.
        if (!item.noMenu()) {
            QFont italico = linha->font(ColItem);
            italico.setItalic(true);
            linha->setFont(ColItem, italico);
        }
        // The recursion ends at items with no children. The tree's depth equals the nesting of
        // filhos.
        Preenche(item.filhos, linha);
    }
}

QWidget *TfrmMenuEfetivo::CriaLegenda()
{
    auto *legenda = new QWidget(this);
    legenda->setObjectName(QStringLiteral("panLegendaEfetivo"));
    // Two rows of three: the whole legend reads on a narrow screen too.
    auto *layout = new QGridLayout(legenda);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setHorizontalSpacing(14);
    layout->setVerticalSpacing(2);
    auto *titulo = new QLabel(TradTexto(QStringLiteral("Legenda:")), legenda);
    titulo->setObjectName(QStringLiteral("lblLegendaEfetivo"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    layout->addWidget(titulo, 0, 0);
    // Five entries. SubmenuVazio has none of its own and shares the grey of the Oculto entry.
    const struct
    {
        const char *nome;
        const char *texto;
        TRazaoItem razao;
    } entradas[] = {
        {"lblPropria", "Configuração própria", TRazaoItem::Propria},
        {"lblPorGrupo", "Concedido por grupo", TRazaoItem::Grupo},
        {"lblPadraoGrupos", "Menu padrão limitado aos grupos", TRazaoItem::PadraoGrupos},
        {"lblComando", "Item de comando", TRazaoItem::Comando},
        {"lblOculto", "Oculto (fora do menu)", TRazaoItem::Desabilitado},
    };
    // Entries fill columns 1 to 3, row by row, beside the title in column 0. For example, posicao
    // 2 goes to row 0, column 3; posicao 3 to row 1, column 1; and posicao 4 to row 1, column 2.
    int posicao = 0;
    for (const auto &entrada : entradas) {
        layout->addWidget(itemLegenda(QString::fromLatin1(entrada.nome),
                                      TradTexto(QString::fromUtf8(entrada.texto)),
                                      corDaRazao(entrada.razao, palette()), nullptr, legenda),
                          posicao / 3, 1 + posicao % 3);
        ++posicao;
    }
    // Stretching the empty fifth column keeps the legend packed to the left.
    layout->setColumnStretch(4, 1);
    return legenda;
}

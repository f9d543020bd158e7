/*
 * Shows a TComparacaoMenu as a three-column tree model, with the node number itself stored as each
 * index's internal id. SetComparacao takes ownership of the comparison and builds, in one pass,
 * the child list of every node plus one extra list for the top level. It also records each node's
 * row among its siblings, and index, parent and rowCount read only these tables. Each differing
 * node gets a check box whose state is kept by the node's Identidade, so checks outlive a new
 * comparison that has the same identities. Marcados returns the checked nodes of the current
 * comparison.
 */
#include "TModeloComparacao.h"

#include "HostServices.h"
#include "ShortCut.h"
#include "TipoMenu.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

// An empty list returned by reference when no comparison is set, so Filhos can always hand out a
// reference.
const std::vector<int> Nenhum;

} // namespace

TModeloComparacao::TModeloComparacao(QObject *parent) : QAbstractItemModel(parent) {}

void TModeloComparacao::SetComparacao(std::unique_ptr<TComparacaoMenu> comparacao)
{
    beginResetModel();
    m_comparacao = std::move(comparacao);
    m_filhos.clear();
    m_linha.clear();
    if (m_comparacao) {
        const auto &nos = m_comparacao->Nos();
        m_filhos.resize(nos.size() + 1);
        m_linha.resize(nos.size());
        for (std::size_t i = 0; i < nos.size(); ++i) {
            // Top-level nodes (Pai below 0) go into the extra list at position nos.size(). Rows
            // follow the order of Nos: for nodes 0, 1, 2 with Pai -1, 0, -1, the top list is {0,
            // 2}, node 0's list is {1} and m_linha is {0, 0, 1}.
            auto &irmaos = m_filhos[nos[i].Pai < 0 ? nos.size() : std::size_t(nos[i].Pai)];
            m_linha[i] = int(irmaos.size());
            irmaos.push_back(int(i));
        }
    }
    endResetModel();
}

const std::vector<int> &TModeloComparacao::Filhos(int pai) const
{
    if (!m_comparacao)
        return Nenhum;
    return m_filhos[pai < 0 ? m_comparacao->Nos().size() : std::size_t(pai)];
}

int TModeloComparacao::NoDe(const QModelIndex &index) const
{
    // The root maps to -1, which Filhos turns into the top-level list.
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex TModeloComparacao::IndiceDe(int no, int coluna) const
{
    // Pai -1 and any out-of-range number give the invalid index, which is how parent reports the
    // root for top-level nodes.
    if (!m_comparacao || no < 0 || no >= int(m_linha.size()))
        return {};
    return createIndex(m_linha[std::size_t(no)], coluna, quintptr(no));
}

QModelIndex TModeloComparacao::index(int row, int column, const QModelIndex &parent) const
{
    const std::vector<int> &filhos = Filhos(NoDe(parent));
    if (row < 0 || row >= int(filhos.size()) || column < 0 || column >= QuantidadeColunas)
        return {};
    return createIndex(row, column, quintptr(filhos[std::size_t(row)]));
}

QModelIndex TModeloComparacao::parent(const QModelIndex &child) const
{
    const int no = NoDe(child);
    if (no < 0)
        return {};
    return IndiceDe(m_comparacao->Nos()[std::size_t(no)].Pai);
}

int TModeloComparacao::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(Filhos(NoDe(parent)).size());
}

int TModeloComparacao::columnCount(const QModelIndex &) const
{
    return QuantidadeColunas;
}

// Igual falls through to an empty string.
QString TModeloComparacao::Marca(TDiferenca diferenca)
{
    switch (diferenca) {
    case TDiferenca::SoAqui:
        return QStringLiteral("−");
    case TDiferenca::SoLa:
        return QStringLiteral("+");
    case TDiferenca::Movido:
        return QStringLiteral("↔");
    case TDiferenca::Alterado:
        return QStringLiteral("≠");
    case TDiferenca::Igual:
        break;
    }
    return QString();
}

QColor TModeloComparacao::Cor(TDiferenca diferenca)
{
    switch (diferenca) {
    case TDiferenca::SoAqui:
        return QColor(0xc6, 0x28, 0x28);
    case TDiferenca::SoLa:
        return QColor(0x1b, 0x7f, 0x3b);
    case TDiferenca::Movido:
        return QColor(0x15, 0x65, 0xc0);
    case TDiferenca::Alterado:
        return QColor(0xa8, 0x5d, 0x00);
    case TDiferenca::Igual:
        break;
    }
    return QColor(Qt::black);
}

QPixmap TModeloComparacao::Icone(TDiferenca diferenca)
{
    // The mark drawn in its colour, so that the text beside it stays a word of its own.
    static QHash<int, QPixmap> icones;
    // The cache is static: it is shared by every instance and kept for the program's life, with
    // one pixmap per kind of difference.
    auto it = icones.find(int(diferenca));
    if (it != icones.end())
        return *it;
    QPixmap icone(16, 16);
    icone.fill(Qt::transparent);
    QPainter pintor(&icone);
    QFont fonte = pintor.font();
    fonte.setBold(true);
    fonte.setPixelSize(14);
    pintor.setFont(fonte);
    pintor.setPen(Cor(diferenca));
    pintor.drawText(icone.rect(), Qt::AlignCenter, Marca(diferenca));
    pintor.end();
    // insert returns an iterator to the stored pixmap, so the new icon is cached and returned in
    // one step.
    return *icones.insert(int(diferenca), icone);
}

QString TModeloComparacao::Texto(TDiferenca diferenca)
{
    return TradTexto(TextoDiferenca(diferenca));
}

QString TModeloComparacao::TextoItem(int no) const
{
    const TItemPlano &item = m_comparacao->Item(no);
    QString texto = item.Caption;
    // Accelerator ampersands are dropped, so "&Abrir" reads "Abrir". The shortcut text follows
    // after three spaces and the Bpl follows in parentheses.
    texto.remove(QLatin1Char('&'));
    if (item.Atalho)
        texto += QStringLiteral("   ") + ShortCutToText(item.Atalho);
    if (!item.Bpl.isEmpty())
        texto += QStringLiteral(" (") + item.Bpl + QLatin1Char(')');
    return texto;
}

QString TModeloComparacao::Detalhe(int no) const
{
    const TNoComparacao &c = m_comparacao->Nos()[std::size_t(no)];
    QStringList partes;
    // A move names each side's parent caption (or the translated word for the top level) and
    // position. Any further changes follow it, and all the parts are joined with "; ".
    if (c.Movido) {
        const auto lugar = [](const QString &pai) {
            return pai.isEmpty() ? TradTexto(QStringLiteral("topo")) : pai;
        };
        partes << TradTexto(QStringLiteral("de \"%1\" (%2) para \"%3\" (%4)"))
                      .arg(lugar(m_comparacao->PaiAqui(no)))
                      .arg(m_comparacao->PosicaoAqui(no))
                      .arg(lugar(m_comparacao->PaiLa(no)))
                      .arg(m_comparacao->PosicaoLa(no));
    }
    // Both sides' item records are read only when some change bit is set.
    if (!c.Alteracoes)
        return partes.join(QStringLiteral("; "));
    const TItemPlano &aqui = m_comparacao->Aqui().Itens[std::size_t(c.Aqui)];
    const TItemPlano &la = m_comparacao->La().Itens[std::size_t(c.La)];
    const auto nenhum = [](const QString &texto) {
        return texto.isEmpty() ? TradTexto(QStringLiteral("nenhum")) : texto;
    };
    if (c.Alteracoes & Alteracao::Caption)
        partes << TradTexto(QStringLiteral("título")) +
                      QStringLiteral(": \"%1\" → \"%2\"").arg(aqui.Caption, la.Caption);
    if (c.Alteracoes & Alteracao::Atalho)
        partes << TradTexto(QStringLiteral("atalho")) +
                      QStringLiteral(": %1 → %2")
                          .arg(nenhum(ShortCutToText(aqui.Atalho)), nenhum(ShortCutToText(la.Atalho)));
    if (c.Alteracoes & Alteracao::Imagem)
        partes << TradTexto(QStringLiteral("imagem"));
    if (c.Alteracoes & Alteracao::Tipo)
        partes << TradTexto(QStringLiteral("tipo")) + QStringLiteral(": %1 → %2")
                                                          .arg(TradTexto(TipoMenu::Texto(aqui.TipoMenu)),
                                                               TradTexto(TipoMenu::Texto(la.TipoMenu)));
    if (c.Alteracoes & Alteracao::Estado)
        partes << (TipoMenu::Desabilitado(la.TipoMenu) ? TradTexto(QStringLiteral("desabilitado na outra"))
                                                       : TradTexto(QStringLiteral("habilitado na outra")));
    if (c.Alteracoes & Alteracao::Grupo)
        partes << (la.Grupo == 9 ? TradTexto(QStringLiteral("fixado no fim na outra"))
                                 : TradTexto(QStringLiteral("grupo do menu")));
    if (c.Alteracoes & Alteracao::Botao)
        partes << (la.PosicaoBotao < 0     ? TradTexto(QStringLiteral("sem botão na outra"))
                   : aqui.PosicaoBotao < 0 ? TradTexto(QStringLiteral("com botão na outra"))
                                           : TradTexto(QStringLiteral("botão em outra ordem")));
    return partes.join(QStringLiteral("; "));
}

QVariant TModeloComparacao::data(const QModelIndex &index, int role) const
{
    const int no = NoDe(index);
    if (no < 0 || !m_comparacao)
        return {};
    const TNoComparacao &c = m_comparacao->Nos()[std::size_t(no)];
    const TDiferenca diferenca = c.Diferenca();
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the display text, so a long detail that the column cuts off can be read
    // whole.
    case Qt::ToolTipRole:
        if (index.column() == ColItem)
            return TextoItem(no);
        if (index.column() == ColDiferenca)
            return c.Difere() ? Texto(diferenca) : QString();
        return Detalhe(no);
    case Qt::DecorationRole:
        return index.column() == ColDiferenca && c.Difere() ? Icone(diferenca) : QVariant();
    case Qt::ForegroundRole:
        return c.Difere() ? QBrush(Cor(diferenca)) : QVariant();
    case Qt::FontRole:
        if (c.Difere() && index.column() == ColDiferenca) {
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return {};
    case Qt::CheckStateRole:
        if (index.column() != ColItem || !c.Difere())
            return {};
        // Checks are looked up by Identidade rather than by node number, so they carry over to
        // nodes of a new comparison that share an identity.
        return m_marcados.contains(c.Identidade) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool TModeloComparacao::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int no = NoDe(index);
    if (role != Qt::CheckStateRole || no < 0 || index.column() != ColItem)
        return false;
    // Any value other than Qt::Checked unchecks, PartiallyChecked included. A node that does not
    // differ is accepted here too, but Marcados leaves it out.
    Marca(no, value.toInt() == Qt::Checked);
    return true;
}

void TModeloComparacao::Marca(int no, bool marcado)
{
    if (!m_comparacao || no < 0 || no >= int(m_comparacao->Nos().size()))
        return;
    const QString &identidade = m_comparacao->Nos()[std::size_t(no)].Identidade;
    if (marcado)
        m_marcados.insert(identidade);
    else
        m_marcados.remove(identidade);
    const QModelIndex indice = IndiceDe(no);
    // Only the check-state role of the item cell is announced, since that is the one cell whose
    // look depends on it.
    Q_EMIT dataChanged(indice, indice, {Qt::CheckStateRole});
}

std::vector<int> TModeloComparacao::Marcados() const
{
    std::vector<int> nos;
    if (!m_comparacao)
        return nos;
    for (std::size_t i = 0; i < m_comparacao->Nos().size(); ++i) {
        const TNoComparacao &c = m_comparacao->Nos()[i];
        // Identities checked in an earlier comparison but absent now are never reached, and nodes
        // that no longer differ are skipped.
        if (c.Difere() && m_marcados.contains(c.Identidade))
            nos.push_back(int(i));
    }
    return nos;
}

Qt::ItemFlags TModeloComparacao::flags(const QModelIndex &index) const
{
    const int no = NoDe(index);
    if (no < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only differing nodes get a check box, and only in the item column, the same cells where data
    // reports a check state.
    if (index.column() == ColItem && m_comparacao->Nos()[std::size_t(no)].Difere())
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TModeloComparacao::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColItem:
        return TradTexto(QStringLiteral("Item"));
    case ColDiferenca:
        return TradTexto(QStringLiteral("Diferença"));
    case ColDetalhe:
        return TradTexto(QStringLiteral("O que difere"));
    default:
        return {};
    }
}

/*
 * Exposes a TMenuTree as a one-column Qt item model whose indexes carry the TMenuNode pointer
 * itself. It mirrors every change to the tree by turning the observer callbacks into the matching
 * begin and end calls for inserts, removals, moves and resets, so those callbacks must come in
 * about-to and done pairs. data supplies the text, a cached composite icon made of the image and
 * the state mark, and colours. The colours depend on the tree kind, the operator flag and the
 * search marks. Search marks are stored by pre-order position and count only while the tree's text
 * generation still equals the one recorded with them.
 */
#include "TMenuTreeModel.h"

#include "TImageList.h"
#include "TMenuNode.h"
#include "TMenuTree.h"

#include <QBrush>
#include <QPainter>

namespace {

// Every item gets a decoration of the same size, blank where there is no image, so that texts
// stay aligned. The configured tree's state mark goes into that same square: alone it fills it,
// over an image it is a smaller badge in the corner, so that no second slot widens the gap in
// front of every caption.
constexpr int LadoImagem = 16;
// With sides of 16 and 10, the badge fills the lower-right square from (6, 6) to (16, 16).
constexpr int LadoSelo = 10;

} // namespace

TMenuTreeModel::TMenuTreeModel(TMenuTree &tree, const TImageList &imagens, TTipoArvore tipo,
                               const QString &titulo, QObject *parent)
    : QAbstractItemModel(parent), m_tree(tree), m_imagens(imagens), m_tipo(tipo), m_titulo(titulo)
{
    // The model makes itself the tree's observer. The destructor clears it only if no other
    // observer has taken its place since.
    m_tree.SetObserver(this);
}

TMenuTreeModel::~TMenuTreeModel()
{
    if (m_tree.Observer() == this)
        m_tree.SetObserver(nullptr);
}

TMenuNode *TMenuTreeModel::No(const QModelIndex &index) const
{
    // Rejecting indexes of other models keeps a foreign internal pointer from being read as a
    // node.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TMenuNode *>(index.internalPointer());
}

QModelIndex TMenuTreeModel::Indice(const TMenuNode *node) const
{
    // A null node gives the invalid root index, which is how parent reports top-level nodes; a
    // node of another tree also gives an invalid index.
    if (!node || node->Owner() != &m_tree)
        return QModelIndex();
    return createIndex(node->Index(), 0, const_cast<TMenuNode *>(node));
}

void TMenuTreeModel::SetImagensEstado(const QList<QPixmap> &imagens)
{
    m_imagensEstado = imagens;
    ImagensAlteradas();
}

void TMenuTreeModel::SetOperador(bool operador)
{
    if (m_operador == operador)
        return;
    m_operador = operador;
    RepintaTudo();
}

void TMenuTreeModel::ImagensAlteradas()
{
    m_icones.clear();
}

QSize TMenuTreeModel::TamanhoIcone() const
{
    return QSize(LadoImagem, LadoImagem);
}

QModelIndex TMenuTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // While a reset is under way the tree may be half built, so no index is handed out; rowCount
    // reports 0 for the same reason.
    if (row < 0 || column != 0 || m_reiniciando)
        return QModelIndex();
    if (!parent.isValid()) {
        if (row >= m_tree.TopLevelCount())
            return QModelIndex();
        return createIndex(row, 0, m_tree.TopLevel(row));
    }
    if (parent.column() != 0)
        return QModelIndex();
    const TMenuNode *pai = No(parent);
    if (!pai || row >= pai->Count())
        return QModelIndex();
    return createIndex(row, 0, pai->Item(row));
}

QModelIndex TMenuTreeModel::parent(const QModelIndex &child) const
{
    const TMenuNode *node = No(child);
    return node ? Indice(node->Parent()) : QModelIndex();
}

int TMenuTreeModel::rowCount(const QModelIndex &parent) const
{
    if (m_reiniciando)
        return 0;
    if (!parent.isValid())
        return m_tree.TopLevelCount();
    if (parent.column() != 0)
        return 0;
    const TMenuNode *node = No(parent);
    return node ? node->Count() : 0;
}

int TMenuTreeModel::columnCount(const QModelIndex &parent) const
{
    // Children of a cell outside column 0 get no columns, matching rowCount, which gives them no
    // rows.
    return parent.isValid() && parent.column() != 0 ? 0 : 1;
}

bool TMenuTreeModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant TMenuTreeModel::data(const QModelIndex &index, int role) const
{
    const TMenuNode *node = No(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return node->Text();
    case Qt::DecorationRole:
        return Icone(node);
    case Qt::ForegroundRole:
        // Outdated marks fall back to the plain colour instead of reading positions of a tree that
        // has since changed.
        if (PesquisaValida())
            return CorPesquisa(node, role);
        return Cor(node);
    case Qt::BackgroundRole:
        return PesquisaValida() ? CorPesquisa(node, role) : QVariant();
    case PapelIndiceImagem:
        return node->ImageIndex();
    case PapelIndiceEstado:
        return node->StateIndex();
    default:
        return QVariant();
    }
}

QVariant TMenuTreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titulo;
    return QVariant();
}

Qt::ItemFlags TMenuTreeModel::flags(const QModelIndex &index) const
{
    if (!No(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TMenuTreeModel::Cor(const TMenuNode *node) const
{
    const TDadosMenu *dados = node->Data();
    if (!dados)
        return QVariant();
    if (m_tipo == TTipoArvore::Padrao)
        return dados->TipoMenu < 0 ? QVariant(QBrush(QColor(CorVermelha))) : QVariant();
    // Red wins over silver: a group-enabled item stays red whatever its own state.
    if (m_operador && !dados->Proprio)
        return QBrush(QColor(CorVermelha));
    if (dados->TipoMenu < 0)
        return QBrush(QColor(CorDesabilitado));
    return QVariant();
}

void TMenuTreeModel::SetPesquisa(const std::vector<TMenuNode *> &achados, bool esmaece)
{
    // The marks are rebuilt from scratch, sized to the whole tree, so every node's AbsoluteIndex
    // must be below m_tree.Count().
    m_marcas.assign(std::size_t(m_tree.Count()), SemMarca);
    for (const TMenuNode *node : achados) {
        m_marcas[std::size_t(node->AbsoluteIndex())] = MarcaAchado;
        // Up to the first ancestor already known to hold a match.
        for (const TMenuNode *pai = node->Parent(); pai; pai = pai->Parent()) {
            char &marca = m_marcas[std::size_t(pai->AbsoluteIndex())];
            // Stopping here keeps the work close to linear: for matches A/B/C and then A/B/D, the
            // second walk stops at B at once. It also never demotes an ancestor that is itself a
            // match to a mere ancestor.
            if (marca != SemMarca)
                break;
            marca = MarcaAncestral;
        }
    }
    // Recording the generation ties the marks to this state of the tree; PesquisaValida ignores
    // them once the generation moves on.
    m_geracaoPesquisa = m_tree.TextGeneration();
    m_esmaece = esmaece;
    RepintaTudo();
}

void TMenuTreeModel::LimpaPesquisa()
{
    if (m_marcas.empty())
        return;
    m_marcas.clear();
    RepintaTudo();
}

bool TMenuTreeModel::PesquisaValida() const
{
    return !m_marcas.empty() && m_geracaoPesquisa == m_tree.TextGeneration();
}

char TMenuTreeModel::Marca(const TMenuNode *node) const
{
    if (!node || !PesquisaValida())
        return SemMarca;
    return m_marcas[std::size_t(node->AbsoluteIndex())];
}

QVariant TMenuTreeModel::CorPesquisa(const TMenuNode *node, int role) const
{
    // Called only after PesquisaValida has passed, so the position lies inside the marks.
    const char marca = m_marcas[std::size_t(node->AbsoluteIndex())];
    if (role == Qt::BackgroundRole)
        return marca == MarcaAchado ? QVariant(QBrush(QColor(CorAchado))) : QVariant();
    const QVariant cor = Cor(node);
    if (marca == MarcaAchado || !m_esmaece)
        return cor;
    // The others keep their meaning (silver, red) but step back.
    QColor esmaecida = cor.isValid() ? cor.value<QBrush>().color() : QColor(Qt::black);
    // Alpha 90 out of 255 keeps about a third of the colour. An item with no colour of its own is
    // faded from black.
    esmaecida.setAlpha(90);
    return QBrush(esmaecida);
}

// Covers rows 0 to last of the top level, with only the foreground and background roles, the two
// that search marks and the operator flag change.
void TMenuTreeModel::RepintaTudo()
{
    // Views repaint what they show when told of a range that covers the top level.
    if (!m_reiniciando && rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ForegroundRole, Qt::BackgroundRole});
}

QIcon TMenuTreeModel::Icone(const TMenuNode *node) const
{
    // An image index outside the list and a state index outside the state images both become -1,
    // so such nodes share the blank cache entries.
    const int imagem = m_imagens.IsValidIndex(node->ImageIndex()) ? node->ImageIndex() : -1;
    const bool comEstado = m_tipo == TTipoArvore::Configurada;
    const int estado = comEstado && node->StateIndex() >= 0 && node->StateIndex() < m_imagensEstado.size()
                           ? node->StateIndex()
                           : -1;
    // The image goes in the high 32 bits and the state in the low 32. Casting through quint32
    // keeps a state of -1 from spilling into the high half: image 3 with no state gives
    // 0x00000003FFFFFFFF.
    const qint64 chave = (qint64(imagem) << 32) | quint32(estado);
    const auto achado = m_icones.constFind(chave);
    if (achado != m_icones.constEnd())
        return *achado;

    QPixmap pixmap(TamanhoIcone());
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (imagem >= 0)
            painter.drawImage(QRect(0, 0, LadoImagem, LadoImagem), m_imagens.Image(imagem));
        if (estado >= 0) {
            const QRect selo = imagem >= 0
                                   ? QRect(LadoImagem - LadoSelo, LadoImagem - LadoSelo, LadoSelo, LadoSelo)
                                   : QRect(0, 0, LadoImagem, LadoImagem);
            painter.drawPixmap(selo, m_imagensEstado.at(estado));
        }
    }
    const QIcon icone(pixmap);
    m_icones.insert(chave, icone);
    return icone;
}

void TMenuTreeModel::nodeAboutToBeInserted(TMenuNode *parent, int row)
{
    // The tree calls this before it links the node in, and nodeInserted afterwards; row is the
    // position the new node will take under parent.
    beginInsertRows(Indice(parent), row, row);
}

void TMenuTreeModel::nodeInserted(TMenuNode *)
{
    endInsertRows();
}

void TMenuTreeModel::nodeAboutToBeRemoved(TMenuNode *node)
{
    const int row = node->Index();
    // The row and parent are read now, while the node still sits at its old place; after removal
    // they could no longer be found.
    beginRemoveRows(Indice(node->Parent()), row, row);
}

void TMenuTreeModel::nodeRemoved(TMenuNode *, int)
{
    endRemoveRows();
}

void TMenuTreeModel::nodeAboutToBeMoved(TMenuNode *node, TMenuNode *newParent, int destinationRow)
{
    const int row = node->Index();
    beginMoveRows(Indice(node->Parent()), row, row, Indice(newParent), destinationRow);
}

void TMenuTreeModel::nodeMoved(TMenuNode *)
{
    endMoveRows();
}

void TMenuTreeModel::nodeChanged(TMenuNode *node)
{
    const QModelIndex indice = Indice(node);
    Q_EMIT dataChanged(indice, indice);
}

void TMenuTreeModel::treeAboutToBeReset()
{
    beginResetModel();
    // The flag is raised only after beginResetModel. From then until treeReset, index and rowCount
    // present an empty model.
    m_reiniciando = true;
}

void TMenuTreeModel::treeReset()
{
    m_reiniciando = false;
    endResetModel();
    // Emitted after endResetModel, so views reopen nodes using indexes of the rebuilt tree.
    Q_EMIT ArvoreRecarregada();
}

void TMenuTreeModel::selectionChanged(TMenuNode *selected)
{
    Q_EMIT SelecaoAlterada(Indice(selected));
}

void TMenuTreeModel::expansionChanged(TMenuNode *node)
{
    Q_EMIT ExpansaoAlterada(Indice(node), node->Expanded());
}

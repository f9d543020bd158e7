#pragma once

#include "IMenuTreeObserver.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <vector>

class TImageList;
class TMenuNode;
class TMenuTree;

// Which of the editor's trees a model shows: they differ in colours and state images.
enum class TTipoArvore
{
    Configurada, // tvwConfigMenu: state images, silver for disabled, red for group-enabled items
    Padrao,      // tvwPadrao: red for the items that the configuration lacks
};

// The one item model over a menu tree that the editor's tree views see. It follows every change
// of the tree through the tree's observer, so views, selections and persistent indexes stay
// right; text, images and colours come from the nodes and their records. Read-only.
class TMenuTreeModel final : public QAbstractItemModel, private IMenuTreeObserver
{
    Q_OBJECT

public:
    enum Papel
    {
        PapelIndiceImagem = Qt::UserRole + 1, // the node's ImageIndex
        PapelIndiceEstado,                    // the node's StateIndex
    };

    static constexpr QRgb CorDesabilitado = 0xffc0c0c0; // silver
    static constexpr QRgb CorVermelha = 0xffff0000;     // group-enabled / not yet configured
    static constexpr QRgb CorAchado = 0xffffe680;       // behind a search's matches

    TMenuTreeModel(TMenuTree &tree, const TImageList &imagens, TTipoArvore tipo, const QString &titulo,
                   QObject *parent = nullptr);
    ~TMenuTreeModel() override;

    TMenuTree &Arvore() const { return m_tree; }
    TMenuNode *No(const QModelIndex &index) const;
    QModelIndex Indice(const TMenuNode *node) const;

    // The state images of the configured tree (index 1 marks a disabled item).
    void SetImagensEstado(const QList<QPixmap> &imagens);
    // Group-enabled items are drawn red only while an operator is edited.
    void SetOperador(bool operador);
    // The shared image list changed: icons are made afresh when next drawn.
    void ImagensAlteradas();
    // The size of the decoration the views should reserve.
    QSize TamanhoIcone() const;

    // A search's matches (in the tree's pre-order) are drawn highlighted; with esmaece, every
    // other item paler. The marks hold only until the tree changes: the search is then run again.
    void SetPesquisa(const std::vector<TMenuNode *> &achados, bool esmaece);
    void LimpaPesquisa();
    // What a search marked: the item matches, or it holds a match among its descendants.
    bool Achado(const TMenuNode *node) const { return Marca(node) == MarcaAchado; }
    bool ContemAchado(const TMenuNode *node) const { return Marca(node) != SemMarca; }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The tree's selected node changed; an invalid index when none is selected.
    void SelecaoAlterada(const QModelIndex &current);
    void ExpansaoAlterada(const QModelIndex &index, bool expanded);
    // The tree was rebuilt at once: views open again the nodes that the tree holds open.
    void ArvoreRecarregada();

private:
    void nodeAboutToBeInserted(TMenuNode *parent, int row) override;
    void nodeInserted(TMenuNode *node) override;
    void nodeAboutToBeRemoved(TMenuNode *node) override;
    void nodeRemoved(TMenuNode *parent, int row) override;
    void nodeAboutToBeMoved(TMenuNode *node, TMenuNode *newParent, int destinationRow) override;
    void nodeMoved(TMenuNode *node) override;
    void nodeChanged(TMenuNode *node) override;
    void treeAboutToBeReset() override;
    void treeReset() override;
    void selectionChanged(TMenuNode *selected) override;
    void expansionChanged(TMenuNode *node) override;

    QIcon Icone(const TMenuNode *node) const;
    QVariant Cor(const TMenuNode *node) const;
    QVariant CorPesquisa(const TMenuNode *node, int role) const;
    enum : char
    {
        SemMarca,
        MarcaAncestral,
        MarcaAchado
    };
    char Marca(const TMenuNode *node) const;
    bool PesquisaValida() const;
    void RepintaTudo();

    TMenuTree &m_tree;
    const TImageList &m_imagens;
    TTipoArvore m_tipo;
    QString m_titulo;
    QList<QPixmap> m_imagensEstado;
    bool m_operador = false;
    bool m_reiniciando = false;
    mutable QHash<qint64, QIcon> m_icones; // by image index and state index
    std::vector<char> m_marcas;            // by pre-order position; empty without a search
    quint64 m_geracaoPesquisa = 0;         // the tree's text generation the marks belong to
    bool m_esmaece = false;
};

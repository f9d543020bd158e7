#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class IToolBarMirror;
class TClientDataSet;
class TImageList;
class TMenuTree;

// One item of a menu as it is stored: what a comparison looks at and what a load needs.
struct TItemPlano
{
    int Nivel = 0; // level in the tree: 0 at the top, one more for each step down
    QString Codigo;
    QString Caption;             // with its "&" accelerators, without the own-caption marker
    bool CaptionPropria = false; // stored behind the marker: it does not follow the default menu
    QString Bpl;
    qint32 TipoMenu = 0; // kind, or its complement when disabled
    qint32 Grupo = 0;
    quint16 Atalho = 0;
    QByteArray Imagem;     // the Windows bitmap; empty for none
    int PosicaoBotao = -1; // position of the item's toolbar button; -1 for none
};

// A menu flattened in tree order, each item with its level, whatever it was read from: a menu
// dataset (a stored configuration, a revision, the default menu) or the editor's configured tree.
// Nothing is pruned: what was stored is what is compared.
class TMenuPlano final
{
public:
    std::vector<TItemPlano> Itens;     // pre-order
    std::vector<int> SeparadoresBarra; // toolbar positions of the toolbar's separators

    int Quantidade() const { return int(Itens.size()); }
    // The parent of every item (-1 at the top level), in the order of Itens.
    std::vector<int> Pais() const;

    // A menu dataset read as the loader reads it: rows in the text order of their item codes,
    // nested by level one step at a time, the special rows left out.
    static TMenuPlano DoDataset(TClientDataSet &dataset);
    // The configured tree as it stands, with the images of the list and the toolbar's positions.
    static TMenuPlano DaArvore(const TMenuTree &tree, const TImageList &imagens, const IToolBarMirror &barra);

    // Written in the menu dataset form, item codes numbered afresh in tree order, own captions
    // behind the marker; marcas become the default tree's marking rows of those screens.
    void GravaMenu(TClientDataSet &dataset, const QStringList &marcas = {}) const;
};

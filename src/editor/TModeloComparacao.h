#pragma once

#include "TComparacaoMenu.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QPixmap>
#include <QSet>
#include <memory>
#include <vector>

// The merged tree of a comparison for a tree view: the item, its kind of difference with its mark
// and colour, and what differs. Differing items can be checked, to take a chosen set over; the
// checks follow the items (by identity) when the comparison is made again.
class TModeloComparacao final : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Coluna
    {
        ColItem,
        ColDiferenca,
        ColDetalhe,
        QuantidadeColunas
    };

    explicit TModeloComparacao(QObject *parent = nullptr);

    void SetComparacao(std::unique_ptr<TComparacaoMenu> comparacao);
    const TComparacaoMenu *Comparacao() const { return m_comparacao.get(); }

    int NoDe(const QModelIndex &index) const; // -1 for the root
    QModelIndex IndiceDe(int no, int coluna = 0) const;
    std::vector<int> Marcados() const;
    void Marca(int no, bool marcado);

    // The mark and the colour of each kind of difference, as the tree and the legend show them.
    static QString Marca(TDiferenca diferenca);
    static QColor Cor(TDiferenca diferenca);
    static QString Texto(TDiferenca diferenca); // in the user's language
    static QPixmap Icone(TDiferenca diferenca);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString TextoItem(int no) const;
    QString Detalhe(int no) const;
    const std::vector<int> &Filhos(int pai) const;

    std::unique_ptr<TComparacaoMenu> m_comparacao;
    std::vector<std::vector<int>> m_filhos; // the last slot holds the top level
    std::vector<int> m_linha;               // each node's row under its parent
    QSet<QString> m_marcados;               // identities of the checked items
};

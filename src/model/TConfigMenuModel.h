#pragma once

#include "IMenuMirror.h"
#include "IToolBarMirror.h"
#include "TConcessoesGrupo.h"
#include "TImageList.h"
#include "TMenuTree.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <optional>
#include <unordered_set>
#include <vector>

class TClientDataSet;

// The editor's state that the model reads: who is configured, the system being written, and
// the screens that the operator's groups grant.
struct TContextoMenu
{
    QString FTipoOperGrup;                    // "O" while an operator is edited, "G" for a group
    QString FCodOperGrup;                     // written in the first column of every row
    QString Sistema;                          // system code written in the second column
    TClientDataSet *cdsConfigGrupo = nullptr; // group grants (column DSBPL); null or empty: none
};

// The model side of the menu configuration editor: the default and configured trees, the
// image list, and the routines that move menus between datasets, trees and their mirrors
// (the preview menu and the menu toolbar).
class TConfigMenuModel final
{
public:
    TConfigMenuModel(IMenuMirror &mnuMenus, IToolBarMirror &tobMenus);
    TConfigMenuModel(const TConfigMenuModel &) = delete;
    TConfigMenuModel &operator=(const TConfigMenuModel &) = delete;

    TMenuTree &tvwPadrao() { return m_tvwPadrao; }
    TMenuTree &tvwConfigMenu() { return m_tvwConfigMenu; }
    TImageList &imlImagens() { return m_imlImagens; }
    IMenuMirror &mnuMenus() { return m_mnuMenus; }
    IToolBarMirror &tobMenus() { return m_tobMenus; }
    TContextoMenu &Contexto() { return m_contexto; }

    // Dataset to tree. MontaMenu (the configured tree) also rebuilds the preview entries and
    // the toolbar; ValidaGrupo loads disabled the screens that no group of the operator grants.
    void LoadTree(TMenuTree &tree, TClientDataSet &dataset, bool MontaMenu, bool ValidaGrupo);
    void ClearTree(TMenuTree &tree, bool LimpaBotoes);
    void MarcaItemPadrao(const QString &bpl);
    void RemoveItensVazios(TMenuTree &tree);
    void AjustaMenuVisivel();

    // Configured tree to a dataset laid out like cdsMenuOper / cdsMenuGrupOp. Refuses, before
    // writing anything, a tree whose item codes would not fit the dataset's code column.
    void SaveToCDS(TClientDataSet &dataset);

    // The group rule: a node whose screen a group of the operator grants, and its ancestors,
    // are no longer the operator's own.
    void CanBeChanged(TMenuNode *node);
    bool TemConcessoesGrupo() const;
    bool GrupoConcede(const QString &bpl);

    // Disabling takes the whole subtree along; enabling takes the subtree and every disabled own
    // ancestor, so that the path to the item shows again.
    void DesabilitaNo(TMenuNode *node);
    void HabilitaNo(TMenuNode *node);
    // The state image, the preview entry and the button of one node as its record's state says.
    void MostraEstado(TMenuNode *node);

    // Mirrors of single nodes, for the editing commands.
    void CriaItemMenu(TMenuNode *node);      // creates (or reuses) the entry and places it
    void AtualizaItemMenu(TMenuNode *node);  // entry's look and visibility from the record
    void PosicionaItemMenu(TMenuNode *node); // entry below its parent's, at the node's index
    // Deletes a node with its subtree, destroying their preview entries and buttons.
    void LiberaNo(TMenuNode *node);

    // An item hidden from the operator: disabled and not granted by a group.
    static bool Oculto(const TDadosMenu &dados) { return dados.TipoMenu < 0 && dados.Proprio; }
    static int IndiceEstado(const TDadosMenu &dados) { return Oculto(dados) ? 1 : -1; }
    // Rows that make no node: toolbar separators, default-tree marks, version rows.
    static bool EhLinhaEspecial(const QString &codigo, const QString &caption);
    // Width of the number of each of a parent's children in their item codes.
    static int LarguraCodigo(int quantidadeFilhos);

private:
    class TConcessoesDaCarga;
    struct TCamposGravacao;
    // A toolbar row of the dataset being loaded, with the node its item made (none for the
    // special rows).
    struct TLinhaBotao
    {
        int posicao;
        QString codigo;
        TMenuNode *node;
    };
    struct TCargaBotoes
    {
        std::vector<TLinhaBotao> linhas;
        bool codigosRepetidos = false;
        bool podaPossivel = true;                      // until the rows are all read
        std::unordered_set<const TMenuNode *> podados; // nodes the pruning took
        std::vector<QString> marcas;                   // screens marked on the default tree
    };
    void CarregaItens(TMenuTree &tree, TClientDataSet &dataset, bool ValidaGrupo, bool MontaMenu,
                      TCargaBotoes &botoes);
    void ColocaItemMenu(TMenuNode *node);
    void MontaBarraBotoes(TMenuTree &tree, TCargaBotoes &botoes);
    void MarcaItensPadrao(const std::vector<QString> &marcas);
    void AjustaMenuVisivel(TMenuTree &tree);
    void AjustaMenuVisivel(TMenuTree &tree, std::size_t inicio, std::size_t fim);
    void AjustaMenuVisivelDaCarga(TMenuTree &tree);
    void MostraNo(TMenuNode *node, bool visivel);
    void RemoveFilhos(TMenuTree &tree, TMenuNode *parent, const std::vector<bool> &remover);
    void LiberaEspelhos(TMenuTree &tree, TMenuNode *node);
    int AdicionaImagem(const QByteArray &bitmap, const QString &codigo);
    void ValidaCodigos(TClientDataSet &dataset);
    void GravaNo(TCamposGravacao &campos, TMenuNode *node, const QString &codigoPai);
    void GravaSeparadores(TCamposGravacao &campos);
    TConcessoesGrupo LeConcessoes() const;
    const TConcessoesGrupo *Concessoes();
    void MarcaConcedido(TMenuNode *node, bool carga);

    IMenuMirror &m_mnuMenus;
    IToolBarMirror &m_tobMenus;
    TMenuTree m_tvwPadrao;
    TMenuTree m_tvwConfigMenu;
    TImageList m_imlImagens;
    TContextoMenu m_contexto;

    // The grants are looked up in an index read from the dataset; a load reads it afresh.
    std::optional<TConcessoesGrupo> m_concessoes;
    const TClientDataSet *m_concessoesDe = nullptr;
    int m_concessoesLinhas = -1;
    QHash<QByteArray, int> m_imagensLidas; // bitmap read in this load, and its first image
    std::unordered_set<const TMenuNode *> *m_podados = nullptr; // while a load prunes
};

// Left-pads a number's text with zeros to the width.
QString CompletaZeros(const QString &texto, int largura);

// Whichever menu dataset opened, the default menu keeps no change log.
void cdsConfigPadraoAfterOpen(TClientDataSet &cdsConfigPadrao, TClientDataSet *sender);

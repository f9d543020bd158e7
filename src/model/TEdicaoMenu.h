#pragma once

#include "TDadosMenu.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TConfigMenuModel;
class TMenuNode;
class TMenuTree;

// Where a node stands in its tree: its index among its siblings at each level, from the top
// level down. Unlike a node pointer it stays meaningful after the node is gone, so that a
// change can be described and later taken back.
using TCaminhoNo = QList<int>;
TCaminhoNo CaminhoDoNo(const TMenuNode *node);
TMenuNode *NoDoCaminho(const TMenuTree &tree, const TCaminhoNo &caminho);

// What the properties panel gives an item.
struct TValoresItem
{
    QString Caption;         // with its "&" accelerators
    quint16 Atalho = 0;      // shortcut value; 0 for none
    bool FixarNoFim = false; // "Fixar no fim do menu": Grupo 9
    QImage Imagem;           // the picture in the panel; null for none
};

// How a node looked before a command changed its state.
struct TEstadoNo
{
    qint32 TipoMenu = 0;
    int StateIndex = -1;
    bool EntradaVisivel = false;
    bool BotaoVisivel = false;
};

struct THabilitacao
{
    bool Alterou = false;             // false: no node or no record, nothing was done
    bool Habilitou = false;           // true: enabled; false: disabled
    TCaminhoNo Caminho;               // the toggled node
    std::vector<TEstadoNo> Subarvore; // the node and its sub-items in pre-order, before
    // The ancestors that the enabling took along: how many levels up, and how they were.
    std::vector<std::pair<int, TEstadoNo>> Ancestrais;
};

struct TInclusao
{
    TMenuNode *No = nullptr; // the new node
    TCaminhoNo Caminho;
    int ImagemNova = -1; // the image slot the include added, or -1
};

struct TAlteracao
{
    TCaminhoNo Caminho;
    QString CaptionAntes;
    quint16 AtalhoAntes = 0;
    qint32 GrupoAntes = 0;
    QString TextoAntes;
    int ImagemAntes = -1;
    // The slot's picture and mask colour before the alter overwrote it in place.
    std::optional<std::pair<QImage, QRgb>> SlotAntes;
    int ImagemNova = -1; // a slot the alter added, or -1
};

struct TMovimento
{
    bool Moveu = false; // false: a move onto the node itself or into its own subtree
    TCaminhoNo De;
    TCaminhoNo Para;
};

struct TCopia
{
    TMenuNode *No = nullptr; // the new node of the configured tree
    TCaminhoNo Caminho;
    TCaminhoNo Origem; // the default item that now counts as configured
};

// A node of a deleted subtree as it was, in pre-order, mirrors left out.
struct TItemExcluido
{
    int Nivel = 0; // below the deleted node: 0 for the node itself
    TDadosMenu Dados;
    QString Texto;
    int ImageIndex = -1;
    int StateIndex = -1;
    bool Expandido = false;
    int PosicaoBotao = -1; // the toolbar position of its button, or -1
};

struct TExclusao
{
    TCaminhoNo Caminho;
    std::vector<TItemExcluido> Itens;
};

// The editing commands of the configured tree, each one operation with its arguments given,
// keeping the records, the node texts, the preview entries, the toolbar buttons and the image
// list in step, and answering what it changed so that the change can be shown and reversed.
class TEdicaoMenu final
{
public:
    explicit TEdicaoMenu(TConfigMenuModel &model) : m_model(model) {}

    // The toggle of "Habilitado": disables an enabled item with its subtree, or enables a
    // disabled one with its subtree and its disabled own ancestors.
    THabilitacao AlternaHabilitacao(TMenuNode *node);
    THabilitacao Desabilita(TMenuNode *node);
    THabilitacao Habilita(TMenuNode *node);

    // A new user-created item (kind 15) as the last child of the selection, or just after it
    // under the same parent; without a selection, as the last top-level item.
    TInclusao Inclui(TMenuNode *selecionado, bool comoFilho, const TValoresItem &valores);
    // New caption, shortcut, end-of-menu flag and image of an item; kind, screen code and
    // state stay.
    TAlteracao Altera(TMenuNode *node, const TValoresItem &valores);

    // Moves a configured node with its subtree: as the last child of the target, or just
    // before it.
    TMovimento Move(TMenuNode *node, TMenuNode *alvo, bool comoFilho);
    // Copies one default item (not its sub-items) as the last child of the target, or just
    // after it; the default item then counts as configured.
    TCopia CopiaItemPadrao(TMenuNode *origem, TMenuNode *alvo, bool comoFilho);

    // Deletes a node with its subtree, their preview entries and toolbar buttons.
    TExclusao Exclui(TMenuNode *node);

    // The texts a node gets from the panel: on include a caption "-" shows as a separator;
    // on alter it does not.
    static QString TextoInclusao(const TValoresItem &valores);
    static QString TextoAlteracao(const TValoresItem &valores, const QString &bpl, qint32 tipoMenu);

private:
    THabilitacao Antes(TMenuNode *node, bool habilitar) const;
    TEstadoNo EstadoDe(const TMenuNode *node) const;
    TMenuNode *NovoNo(TMenuNode *alvo, bool comoFilho, std::unique_ptr<TDadosMenu> dados);
    void MostraCaminho(TMenuNode *node);
    int AdicionaImagem(const QImage &imagem);

    TConfigMenuModel &m_model;
};

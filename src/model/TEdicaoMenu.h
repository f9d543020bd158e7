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
class TToolControl;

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
    bool Proprio = true;
    QString Texto;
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
    // The new node's ancestors as they were, from its parent up: showing it may show them.
    std::vector<TEstadoNo> Ancestrais;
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
    bool EntradaVisivelAntes = false;
    int ImagemBotaoAntes = -1;
};

struct TMovimento
{
    bool Moveu = false; // false: a move onto the node itself or into its own subtree
    TCaminhoNo De;
    TCaminhoNo Para;
    int TagAntes = -1;   // the tag of the node's button before the move; -1 without a button
    TCaminhoNo PaiAntes; // where the node's old parent stands after the move; empty: top level
};

struct TCopia
{
    TMenuNode *No = nullptr; // the new node of the configured tree
    TCaminhoNo Caminho;
    TCaminhoNo Origem; // the default item that now counts as configured
    qint32 TipoOrigemAntes = 0;
    std::vector<TEstadoNo> Ancestrais; // from the new node's parent up, as they were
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
    int TagBotao = -1;
    int ImagemBotao = -1;
    bool BotaoVisivel = false;
    bool EntradaVisivel = false;
};

struct TExclusao
{
    TCaminhoNo Caminho;
    std::vector<TItemExcluido> Itens;
};

// A control of the menu toolbar as it stands, told by the place of its node.
struct TControleBarra
{
    bool Separador = false;
    TCaminhoNo Caminho; // the node whose button it is; empty for a separator
    int Tag = -1;
    int Imagem = -1;
    bool Visivel = true;

    friend bool operator==(const TControleBarra &, const TControleBarra &) = default;
};
using TLayoutBarra = std::vector<TControleBarra>;

// The whole configuration that a load replaces: the configured tree (every node in pre-order,
// Nivel its level), the toolbar, the image list's size and the default tree's marks.
struct TRetratoConfiguracao
{
    std::vector<TItemExcluido> Itens;
    std::vector<int> Separadores; // toolbar positions of the separators
    bool BarraVisivel = false;
    int QuantidadeImagens = 0;
    std::vector<int> MarcasPadrao; // pre-order indexes of the default items still missing
};

// The editing commands of the configured tree, each one operation with its arguments given,
// keeping the records, the node texts, the preview entries, the toolbar buttons and the image
// list in step, and answering what it changed so that the change can be shown and reversed.
class TEdicaoMenu final
{
public:
    explicit TEdicaoMenu(TConfigMenuModel &model) : m_model(model) {}
    TConfigMenuModel &Modelo() const { return m_model; }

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

    // Each change taken back from what its command answered. The tree must stand as the
    // command left it: the changes made after it have been taken back first.
    void Desfaz(const THabilitacao &mudanca);
    void Desfaz(const TInclusao &inclusao);
    void Desfaz(const TAlteracao &alteracao);
    void Desfaz(const TMovimento &movimento);
    void Desfaz(const TCopia &copia);
    void Desfaz(const TExclusao &exclusao);

    // The whole configuration, for the loads that replace it.
    TRetratoConfiguracao Retrato() const;
    void Restaura(const TRetratoConfiguracao &retrato);

    // The toolbar as it stands, and made to stand as described.
    TLayoutBarra DescreveBarra() const;
    void AplicaBarra(const TLayoutBarra &layout);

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
    std::vector<TEstadoNo> EstadosAcima(const TMenuNode *node) const;
    void AplicaEstado(TMenuNode *node, const TEstadoNo &estado);
    void AplicaEstadosAcima(TMenuNode *pai, const std::vector<TEstadoNo> &estados);
    TItemExcluido ItemDe(const TMenuNode *node, int nivelBase) const;
    // Nodes made again from their descriptions, the first one (level 0) below pai at indice
    // (-1: as the last); answers them in pre-order.
    std::vector<TMenuNode *> Reinsere(TMenuNode *pai, int indice, const std::vector<TItemExcluido> &itens);
    void ColocaEm(TMenuNode *node, TMenuNode *pai, int indice);
    TMenuNode *NoDoBotao(const TToolControl *botao) const;

    TConfigMenuModel &m_model;
};

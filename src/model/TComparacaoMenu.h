#pragma once

#include "TMenuPlano.h"

#include <QJsonObject>
#include <QString>
#include <vector>

// The kind of difference a node of a comparison shows, in the order a node with more than one
// is classed: present on one side only, then moved, then changed.
enum class TDiferenca
{
    Igual,
    SoAqui,   // only in the menu compared (here: the one being edited, or A)
    SoLa,     // only in the other menu (there, or B)
    Movido,   // the same item under another parent, or in another order among its siblings
    Alterado, // the same item with another caption, shortcut, image, kind, state, group or button
};

// What changed in an item that both menus hold.
namespace Alteracao {
constexpr unsigned Caption = 1;
constexpr unsigned Atalho = 2;
constexpr unsigned Imagem = 4;
constexpr unsigned Tipo = 8;    // the kind, whatever the state
constexpr unsigned Estado = 16; // enabled or disabled
constexpr unsigned Botao = 32;  // the toolbar button: there or not, or in another order
constexpr unsigned Grupo = 64;  // "Fixar no fim do menu"
} // namespace Alteracao

// What an adoption takes over of the chosen differences.
namespace Aspecto {
constexpr unsigned Presenca = 1;     // items only there come in, items only here go
constexpr unsigned Lugar = 2;        // moved items go where the other menu has them
constexpr unsigned Propriedades = 4; // changed items take the other menu's values
constexpr unsigned Todos = 7;
} // namespace Aspecto

// A node of the merged tree: an item of one menu, of the other, or of both.
struct TNoComparacao
{
    int Pai = -1; // in the merged tree; -1 at the top level
    int Nivel = 0;
    int Aqui = -1; // the item in the menu compared; -1 when it has none
    int La = -1;   // the item in the other menu; -1 when it has none
    bool Movido = false;
    unsigned Alteracoes = 0;
    QString Identidade;

    TDiferenca Diferenca() const;
    bool Difere() const { return Diferenca() != TDiferenca::Igual; }
};

// Two menus compared item by item, merged into one tree of differences.
//
// The identity of an item, by which the two menus are matched:
//  1. an item that opens a screen is its screen code (letter case ignored); a screen held twice
//     is matched occurrence by occurrence in tree order;
//  2. a command of the host's menu without a screen (calculator, help, windows ...) is its kind,
//     occurrence by occurrence;
//  3. any other item (a submenu, an item the user created) is matched, in this order, to an
//     unmatched item: of the same caption under the matched parent; of the same caption
//     anywhere when that caption is unique on both sides; holding mostly the same screens
//     (a renamed and perhaps moved submenu); of the same item code;
//     captions compare without "&", letter case and accents;
//  4. a separator is the separator after the same item (or at the start) of the same parent.
// Everything else is present on one side only. The merged tree follows the menu compared; an
// item only in the other menu stands under its parent there, after its previous sibling there.
// The output order is that tree's pre-order, the same for the same two menus.
class TComparacaoMenu final
{
public:
    TComparacaoMenu(TMenuPlano aqui, TMenuPlano la);

    const TMenuPlano &Aqui() const { return m_aqui; }
    const TMenuPlano &La() const { return m_la; }
    const std::vector<TNoComparacao> &Nos() const { return m_nos; }
    int NoDeAqui(int item) const { return m_noDeAqui.at(std::size_t(item)); }
    int NoDeLa(int item) const { return m_noDeLa.at(std::size_t(item)); }

    bool Iguais() const;
    int Quantidade(TDiferenca diferenca) const;
    // The nodes of one kind of difference, in tree order.
    std::vector<int> DoTipo(TDiferenca diferenca) const;
    // What the node shows: the item here when it is here, the one there otherwise.
    const TItemPlano &Item(int no) const;
    // The captions from the top down to the node, without their "&".
    QString Caminho(int no) const;

    // The menu compared with the chosen differences taken over from the other one. Taking an
    // item only there brings its sub-items only there and the menus it needs above it; dropping
    // an item only here drops its sub-items only here and keeps, in its place, those that the
    // other menu holds too. A move that would put an item inside itself is left out.
    TMenuPlano Adota(const std::vector<int> &nos, unsigned aspectos = Aspecto::Todos) const;

    // One line per difference, for people; and the whole result for programs.
    QString ComoTexto(const QString &nomeAqui, const QString &nomeLa) const;
    QJsonObject ComoJson(const QString &nomeAqui, const QString &nomeLa) const;

    // The texts of one node's difference, as the text rendering and the editor show them.
    QString DescreveAlteracoes(int no) const;
    QString DescreveMovimento(int no) const;

private:
    struct TLado;
    void Casa(TLado &aqui, TLado &la);
    void MarcaMovidos(const TLado &aqui, const TLado &la);
    void MarcaAlteracoes();
    void MontaArvore(const TLado &aqui, const TLado &la);
    QString CaminhoDoPai(const TMenuPlano &plano, const std::vector<int> &pais, int item) const;
    int PosicaoEntreIrmaos(const std::vector<int> &pais, int item) const;

    TMenuPlano m_aqui;
    TMenuPlano m_la;
    std::vector<int> m_paisAqui;
    std::vector<int> m_paisLa;
    std::vector<int> m_parDeAqui; // the matching item there, or -1
    std::vector<int> m_parDeLa;   // the matching item here, or -1
    std::vector<QString> m_identidadeAqui;
    std::vector<QString> m_identidadeLa;
    std::vector<bool> m_movidoAqui;
    std::vector<unsigned> m_alteracoesAqui;
    std::vector<TNoComparacao> m_nos; // pre-order
    std::vector<int> m_noDeAqui;
    std::vector<int> m_noDeLa;
};

// The text of a kind of difference, as the legend shows it.
QString TextoDiferenca(TDiferenca diferenca);

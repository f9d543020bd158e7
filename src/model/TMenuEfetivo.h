#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Why an item is in an operator's menu, or why it is listed without being in it.
enum class TRazaoItem
{
    Propria,      // enabled in his own configuration, with everything above it, and granted by no group
    Grupo,        // one of his groups grants it (or a screen below it): his configuration cannot take it away
    PadraoGrupos, // no configuration of his own: the default menu limited to his groups' grants
    Comando,      // no configuration of his own: a command of the host, which needs no grant
    Desabilitado, // listed, not in the menu: disabled in his configuration, or under a disabled item
    SubmenuVazio, // listed, not in the menu: a submenu of his configuration left with nothing shown
};

// A group that grants a screen to the operator.
struct TGrupoConcedente
{
    QString codigo;
    QString nome;

    bool operator==(const TGrupoConcedente &) const = default;
};

// The screens that the operator's groups grant for one system: upper-case screen code to the
// groups that grant it (an empty list when the groups are not known by name).
using TConcessoes = QHash<QString, QList<TGrupoConcedente>>;

// One item of an operator's menu as he gets it, with its reason.
struct TItemEfetivo
{
    QString codigo;
    QString caption;     // with its "&" accelerators, without the own-caption marker
    QString bpl;         // screen code; empty for submenus, separators and commands
    int tipo = 0;        // kind 0..15 as the menu uses it (a disabled item's kind made positive)
    int tipoGravado = 0; // the kind as stored: negative when disabled
    quint16 atalho = 0;
    int grupo = 0;
    QByteArray imagem;        // the stored bitmap, header removed; empty for none
    std::optional<int> botao; // toolbar position
    TRazaoItem razao = TRazaoItem::Propria;
    // The groups that grant its screen or a screen below it, by code.
    QList<TGrupoConcedente> grupos;
    std::vector<TItemEfetivo> filhos;

    bool separador() const { return caption == QLatin1String("-"); }
    bool noMenu() const { return razao != TRazaoItem::Desabilitado && razao != TRazaoItem::SubmenuVazio; }
};

// The items of a menu dataset as a tree, in item-code order, without the special rows.
std::vector<TItemEfetivo> LeMenu(const QJsonObject &pacote);

// The grants of the operator's groups from rows with the columns DSBPL and, when known, CDGRUPOPER
// and DSGRUPOPER; rows of a negative NRTIPOMENU, when the column is there, grant nothing.
TConcessoes LeConcessoes(const QJsonObject &pacote);

// The operator's menu of one system with the reason of every item: the items of his own
// configuration that are enabled (with everything above them), plus every item whose screen one
// of his groups grants (with the submenus that lead to it); without a configuration of his own,
// the default menu limited to what his groups grant and to the host's commands (kind 2 and above
// without a screen). Empty submenus and superfluous separators are left out; items fixed at the
// end of their menu go last. The items of his configuration that the menu hides are listed too,
// marked as not in the menu.
std::vector<TItemEfetivo> MenuEfetivo(const QJsonObject &configuracao, const QJsonObject &padrao,
                                      const TConcessoes &concessoes);

// Only what the menu shows: the items that noMenu() and their shown sub-items.
std::vector<TItemEfetivo> SoOsDoMenu(std::vector<TItemEfetivo> itens);

// The reason of an item in words ("configuração própria", "concedido pelo grupo 01
// (Administradores)" ...). traduz turns each Portuguese text into the user's language before
// its arguments are put in.
QString TextoRazao(const TItemEfetivo &item, const std::function<QString(const QString &)> &traduz = {});

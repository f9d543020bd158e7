#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

// One item of the host's own menu, as the logged-in operator gets it.
struct TItemMenuHost
{
    QString codigo;
    QString caption; // with its "&" accelerators
    QString bpl;     // screen code; empty for submenus, separators and commands
    int tipo = 0;    // kind 0..15 (only enabled items reach the menu)
    quint16 atalho = 0;
    int grupo = 0;
    QByteArray imagem;        // the stored bitmap, header removed; empty for none
    std::optional<int> botao; // toolbar position
    std::vector<TItemMenuHost> filhos;

    bool separador() const { return caption == QLatin1String("-"); }
};

// The operator's menu for the host's module: the items of his configuration that are enabled,
// plus every item whose screen one of his groups grants (with the submenus that lead to it).
// Without a configuration of his own, the default menu limited to what his groups grant and to
// the host's commands (kind 2 and above without a screen), which need no grant.
// Empty submenus and superfluous separators are left out.
std::vector<TItemMenuHost> MontaMenuHost(const QJsonObject &configuracao, const QJsonObject &padrao,
                                         const QSet<QString> &telasDosGrupos);

// The items of a menu dataset as a tree, in item-code order, without the special rows.
std::vector<TItemMenuHost> LeMenu(const QJsonObject &pacote);

#pragma once

#include "TDataPacket.h"

#include <QList>
#include <QString>

namespace menucfg::server {

// Columns of the menu dataset that every menu loader reads by name.
enum MenuColumn
{
    ColCodigo,
    ColCaption,
    ColBpl,
    ColTipoMenu,
    ColAtalho,
    ColGrupo,
    ColNivel,
    ColImagem,
    ColButtonLeft,
    MenuColumnCount
};

// Positions of the operator and group configuration layouts (cdsMenuOper / cdsMenuGrupOp).
enum ConfigColumn
{
    CfgOwner,
    CfgSistema,
    CfgCodigo,
    CfgCaption,
    CfgBpl,
    CfgTipoMenu,
    CfgAtalho,
    CfgNivel,
    CfgPosBotao,
    CfgGrupo,
    CfgImagem,
    ConfigColumnCount
};

// The own-caption marker put in front of a caption that a configuration stores itself.
inline constexpr char16_t OwnCaptionMarker = u'\u00A4';

// The composite product, made of screens of other systems.
inline const QString CompositeProduct = QStringLiteral("PLS");

const QList<TFieldDef> &menuDataSetFields();

enum class OwnerKind
{
    Operator,
    Group
};

// Where and how one kind of configuration is stored: the table, its columns in the order of
// the editor's dataset, and the table that holds its owners.
struct ConfigLayout
{
    OwnerKind kind;
    QString dataSetName; // cdsMenuOper / cdsMenuGrupOp, for error texts
    QString table;
    QStringList columns; // ConfigColumnCount names, in dataset order
    QList<TFieldDef> fields;
    QString ownerTable;
    QString ownerKey;
    QString ownerName;        // a column of the owner table, used to lock its row
    QString ownerDescription; // "operador" / "grupo de operadores"
};

const ConfigLayout &configLayout(OwnerKind kind);

// Largest number of characters that each text column of a configuration table holds.
int configColumnCapacity(const ConfigLayout &layout, int column);

} // namespace menucfg::server

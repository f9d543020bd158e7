/*
 * Defines the fixed field lists for the menu dataset and for the two configuration layouts,
 * operator and group. The two layouts differ only in dataset name, table, column names, owner
 * table and owner code width. Each list is built once, on first use, in a function-local static
 * and returned by reference, so references stay valid for the life of the program. Field order
 * follows the ConfigColumn and MenuColumn enums, so fields.at(CfgX) and columns[CfgX] describe the
 * same column.
 */
#include "MenuLayouts.h"

namespace menucfg::server {

namespace {

// Size is a character capacity. The integer and graphic helpers below give size 0 and are never
// required.
TFieldDef text(const QString &name, int size, bool required = false)
{
    return TFieldDef{name, TFieldType::String, size, required};
}

TFieldDef integer(const QString &name)
{
    return TFieldDef{name, TFieldType::Integer, 0, false};
}

TFieldDef graphic(const QString &name)
{
    return TFieldDef{name, TFieldType::Graphic, 0, false};
}

ConfigLayout makeLayout(OwnerKind kind)
{
    const bool oper = kind == OwnerKind::Operator;
    ConfigLayout layout;
    layout.kind = kind;
    layout.dataSetName = oper ? QStringLiteral("cdsMenuOper") : QStringLiteral("cdsMenuGrupOp");
    layout.table = oper ? QStringLiteral("MENUOPER") : QStringLiteral("MENUGRUPOP");
    // The names are listed in ConfigColumn order. The column for CfgAtalho precedes those for
    // CfgNivel, CfgPosBotao and CfgGrupo, and every index lookup below relies on this order.
    layout.columns = oper ? QStringList{QStringLiteral("CDOPERADOR"),   QStringLiteral("CDSISTOPER"),
                                        QStringLiteral("CDMENUITOPER"), QStringLiteral("DSCAPTIONOPE"),
                                        QStringLiteral("DSBPLOPER"),    QStringLiteral("NRTPMENUOPER"),
                                        QStringLiteral("NRATALHOOPER"), QStringLiteral("NRNIVELOPER"),
                                        QStringLiteral("NRPOSBOTOPER"), QStringLiteral("NRMENUGROPER"),
                                        QStringLiteral("FGIMAGEMOPER")}
                          : QStringList{QStringLiteral("CDGRUPOPER"),   QStringLiteral("CDSISTGRUP"),
                                        QStringLiteral("CDMENUITGRUP"), QStringLiteral("DSCAPTIONGRU"),
                                        QStringLiteral("DSBPLGRUP"),    QStringLiteral("NRTPMENUGRUP"),
                                        QStringLiteral("NRATALHOGRUP"), QStringLiteral("NRNIVELGRUP"),
                                        QStringLiteral("NRPOSBOTGRUP"), QStringLiteral("NRMENUGRGRUP"),
                                        QStringLiteral("FGIMAGEMGRUP")};
    const QStringList &c = layout.columns;
    // The owner code holds 12 characters for operators and 2 for groups, the widths of CDOPERADOR
    // and CDGRUPOPER in the schema.
    layout.fields = {text(c[CfgOwner], oper ? 12 : 2),
                     text(c[CfgSistema], 10),
                     text(c[CfgCodigo], 20),
                     text(c[CfgCaption], 80),
                     text(c[CfgBpl], 10),
                     integer(c[CfgTipoMenu]),
                     integer(c[CfgAtalho]),
                     integer(c[CfgNivel]),
                     integer(c[CfgPosBotao]),
                     integer(c[CfgGrupo]),
                     graphic(c[CfgImagem])};
    layout.ownerTable = oper ? QStringLiteral("OPERADOR") : QStringLiteral("GRUPOPER");
    layout.ownerKey = oper ? QStringLiteral("CDOPERADOR") : QStringLiteral("CDGRUPOPER");
    layout.ownerName = oper ? QStringLiteral("NMOPERADOR") : QStringLiteral("DSGRUPOPER");
    layout.ownerDescription = oper ? QStringLiteral("operador") : QStringLiteral("grupo de operadores");
    return layout;
}

} // namespace

// Only CDMENUITEM is required. NRGRUPO comes before NRNIVEL here, following MenuColumn and the
// column order of the default-menu query, unlike the configuration layouts.
const QList<TFieldDef> &menuDataSetFields()
{
    // DSCAPTION holds up to 80 characters of caption plus the own-caption marker: an own caption of
    // full length must come back whole.
    static const QList<TFieldDef> fields{text(QStringLiteral("CDMENUITEM"), 20, true),
                                         text(QStringLiteral("DSCAPTION"), 81),
                                         text(QStringLiteral("DSBPL"), 10),
                                         integer(QStringLiteral("NRTIPOMENU")),
                                         integer(QStringLiteral("NRATALHO")),
                                         integer(QStringLiteral("NRGRUPO")),
                                         integer(QStringLiteral("NRNIVEL")),
                                         graphic(QStringLiteral("FGIMAGEM")),
                                         integer(QStringLiteral("NRBUTTONLEFT"))};
    return fields;
}

const ConfigLayout &configLayout(OwnerKind kind)
{
    // Both layouts are built on the first call, whichever kind is asked for. Function-local static
    // initialization runs once, even with concurrent callers.
    static const ConfigLayout operatorLayout = makeLayout(OwnerKind::Operator);
    static const ConfigLayout groupLayout = makeLayout(OwnerKind::Group);
    return kind == OwnerKind::Operator ? operatorLayout : groupLayout;
}

// Returns 0 for integer and graphic columns, since only text fields are given a size.
int configColumnCapacity(const ConfigLayout &layout, int column)
{
    return layout.fields.at(column).size;
}

} // namespace menucfg::server

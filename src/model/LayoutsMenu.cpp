/*
 * Builds the field layouts for the three menu dataset forms and returns a fresh list on each call.
 * The menu form names its columns directly. The operator and group forms share one column sequence
 * from camposConfiguracao and differ only in column names and in the width of the owner's code.
 * The name lists are static, so they are built only on the first call.
 */
#include "LayoutsMenu.h"

namespace LayoutsMenu {

namespace {

// Both configuration forms have the same columns at the same positions; only the names and the
// width of the owner's code differ.
QList<TFieldDef> camposConfiguracao(const QStringList &nomes, int tamanhoDono, int tamanhoCodigo)
{
    // nomes must hold at least 11 names, since every index up to 10 is read. Index 0 is the
    // owner's code, index 2 is the item code of width tamanhoCodigo, and index 10 is the image.
    // Integer and Graphic columns take no size.
    return {{nomes[0], TFieldType::String, tamanhoDono},
            {nomes[1], TFieldType::String, 10},
            {nomes[2], TFieldType::String, tamanhoCodigo},
            {nomes[3], TFieldType::String, 80},
            {nomes[4], TFieldType::String, 10},
            {nomes[5], TFieldType::Integer},
            {nomes[6], TFieldType::Integer},
            {nomes[7], TFieldType::Integer},
            {nomes[8], TFieldType::Integer},
            {nomes[9], TFieldType::Integer},
            {nomes[10], TFieldType::Graphic}};
}

} // namespace

QList<TFieldDef> CamposMenu(int tamanhoCodigo)
{
    return {{QStringLiteral("CDMENUITEM"), TFieldType::String, tamanhoCodigo},
            {QStringLiteral("DSCAPTION"), TFieldType::String, 81},
            {QStringLiteral("DSBPL"), TFieldType::String, 10},
            {QStringLiteral("NRTIPOMENU"), TFieldType::Integer},
            {QStringLiteral("NRATALHO"), TFieldType::Integer},
            {QStringLiteral("NRGRUPO"), TFieldType::Integer},
            {QStringLiteral("NRNIVEL"), TFieldType::Integer},
            {QStringLiteral("FGIMAGEM"), TFieldType::Graphic},
            {QStringLiteral("NRBUTTONLEFT"), TFieldType::Integer}};
}

QList<TFieldDef> CamposMenuOper(int tamanhoCodigo)
{
    static const QStringList nomes = {
        QStringLiteral("CDOPERADOR"),   QStringLiteral("CDSISTOPER"),  QStringLiteral("CDMENUITOPER"),
        QStringLiteral("DSCAPTIONOPE"), QStringLiteral("DSBPLOPER"),   QStringLiteral("NRTPMENUOPER"),
        QStringLiteral("NRATALHOOPER"), QStringLiteral("NRNIVELOPER"), QStringLiteral("NRPOSBOTOPER"),
        QStringLiteral("NRMENUGROPER"), QStringLiteral("FGIMAGEMOPER")};
    // An operator's code is 12 characters wide, the same as the import dialog's LarguraOperador.
    return camposConfiguracao(nomes, 12, tamanhoCodigo);
}

QList<TFieldDef> CamposMenuGrupOp(int tamanhoCodigo)
{
    static const QStringList nomes = {
        QStringLiteral("CDGRUPOPER"),   QStringLiteral("CDSISTGRUP"),  QStringLiteral("CDMENUITGRUP"),
        QStringLiteral("DSCAPTIONGRU"), QStringLiteral("DSBPLGRUP"),   QStringLiteral("NRTPMENUGRUP"),
        QStringLiteral("NRATALHOGRUP"), QStringLiteral("NRNIVELGRUP"), QStringLiteral("NRPOSBOTGRUP"),
        QStringLiteral("NRMENUGRGRUP"), QStringLiteral("FGIMAGEMGRUP")};
    // A group's code is 2 characters wide, matching LarguraGrupo. So with the default width of 20,
    // CDGRUPOPER is 2 wide and CDMENUITGRUP is 20.
    return camposConfiguracao(nomes, 2, tamanhoCodigo);
}

} // namespace LayoutsMenu

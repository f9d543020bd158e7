#pragma once

#include "TClientDataSet.h"

#include <QList>

// The field layouts in which menus travel: the menu dataset form that the loader reads by name,
// and the operator and group forms (cdsMenuOper, cdsMenuGrupOp) that the writer fills by position.
namespace LayoutsMenu {

// The item code column holds 20 characters; the caption 81, one more than a caption, because an
// own caption arrives behind the "¤" marker.
QList<TFieldDef> CamposMenu(int tamanhoCodigo = 20);
QList<TFieldDef> CamposMenuOper(int tamanhoCodigo = 20);
QList<TFieldDef> CamposMenuGrupOp(int tamanhoCodigo = 20);

} // namespace LayoutsMenu

// The properties panel: include and alter an item.
#include "TfrmConfigMenu.h"

#include <QLabel>

void TfrmConfigMenu::tbtIncluirClick() {}

void TfrmConfigMenu::tbtAlterarClick() {}

void TfrmConfigMenu::btnConfirmaClick() {}

void TfrmConfigMenu::btnCancelaClick() {}

void TfrmConfigMenu::sbtPesqImageClick() {}

void TfrmConfigMenu::sbtDelImageClick()
{
    imgItem->clear();
}

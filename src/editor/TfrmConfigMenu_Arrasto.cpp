// Dragging between the trees and the hover expansion.
#include "TfrmConfigMenu.h"

void TfrmConfigMenu::timExpandTimer() {}

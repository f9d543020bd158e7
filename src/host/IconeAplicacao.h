#pragma once

#include "MenucfgHostExport.h"

#include <QIcon>

// The application's own icon (a menu list on a blue tile), drawn at every size a window needs,
// so that no window shows the toolkit's icon.
MENUCFG_HOST_EXPORT QIcon IconeAplicacao();

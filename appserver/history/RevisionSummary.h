#pragma once

#include "history/RevisionContent.h"

namespace menucfg::server {

// What one store changed in a configuration, counted by item. An item is known by its screen
// code; one without a screen (a submenu, a separator, a command) by its caption under its
// parent, so renaming such an item counts as one removed and one added.
struct RevisionSummary
{
    int items = 0; // items of the new configuration
    int added = 0;
    int removed = 0;
    int moved = 0;   // another parent, or another place among the siblings both have
    int changed = 0; // caption, shortcut, image, group or kind
    int enabled = 0;
    int disabled = 0;
    int toolbar = 0; // buttons and separators added, removed or moved on the toolbar

    static RevisionSummary between(const RevisionContent &before, const RevisionContent &after);
};

} // namespace menucfg::server

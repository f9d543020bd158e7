/*
 * Answers an entry's position among its parent's children (-1 when detached), renumbering every
 * sibling in one pass only after a removal or move left them stale.
 */
#include "TPreviewEntry.h"

int TPreviewEntry::MenuIndex() const
{
    if (!m_parent)
        return -1;
    if (!m_parent->m_entriesNumbered)
        m_parent->NumberEntries();
    return m_menuIndex;
}

void TPreviewEntry::NumberEntries() const
{
    int index = 0;
    for (TPreviewEntry *entry : m_entries)
        entry->m_menuIndex = index++;
    m_entriesNumbered = true;
}

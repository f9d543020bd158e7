/*
 * Keeps the preview menu as a tree of pooled entries under a hidden root and reports changes to
 * the listener. Setters call Changed on the parent only when something actually differs;
 * DestroyEntry detaches an entry, then releases its whole subtree. Each entry caches its position,
 * renumbered lazily after an erase or move.
 */
#include "TPreviewMenu.h"

#include <algorithm>
#include <memory>

TPreviewMenu::TPreviewMenu()
{
    // Parent() hides this marked root, so top-level entries answer null there while still counting
    // as attached.
    m_root.m_isRoot = true;
}

TPreviewMenu::~TPreviewMenu()
{
    m_listener = nullptr;
}

TPreviewEntry *TPreviewMenu::CreateEntry()
{
    auto *entry = new (m_entries.Toma()) TPreviewEntry();
    entry->m_menu = this;
    ++m_entryCount;
    return entry;
}

void TPreviewMenu::Release(TPreviewEntry *entry)
{
    // The listener hears of the entry before its destructor runs, while its fields can still be
    // read.
    if (m_listener)
        m_listener->entryDestroyed(entry);
    entry->~TPreviewEntry();
    // Once no entry remains, the slot goes through Solta and Recomeca instead of Devolve.
    if (--m_entryCount > 0) {
        m_entries.Devolve(entry);
        return;
    }
    m_entries.Solta(entry);
    m_entries.Recomeca();
}

void TPreviewMenu::DestroyEntry(TPreviewEntry *entry)
{
    if (!entry || entry->m_menu != this)
        return;
    RemoveEntry(entry);
    if (entry->m_entries.empty()) {
        Release(entry);
        return;
    }
    // Collected breadth-first by index, since the vector grows while walked; reversed, every child
    // goes before its parent: A with children B and C, B with child D, gives A,B,C,D and releases
    // D,C,B,A.
    std::vector<TPreviewEntry *> doomed{entry};
    for (std::size_t i = 0; i < doomed.size(); ++i)
        doomed.insert(doomed.end(), doomed[i]->m_entries.begin(), doomed[i]->m_entries.end());
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it)
        Release(*it);
}

void TPreviewMenu::AddEntry(TPreviewEntry *parent, TPreviewEntry *entry)
{
    if (!entry)
        return;
    if (entry->m_parent)
        RemoveEntry(entry);
    TPreviewEntry *owner = Owner(parent);
    entry->m_parent = owner;
    // Appending at Count keeps this index right without renumbering the siblings.
    entry->m_menuIndex = owner->Count();
    owner->m_entries.push_back(entry);
    Changed(owner);
}

void TPreviewMenu::RemoveEntry(TPreviewEntry *entry)
{
    TPreviewEntry *owner = entry ? entry->m_parent : nullptr;
    if (!owner)
        return;
    auto &entries = owner->m_entries;
    // Popping the last entry leaves the other numbers valid; an erase anywhere else marks them
    // stale.
    if (entries.back() == entry) {
        entries.pop_back();
    } else {
        entries.erase(entries.begin() + entry->MenuIndex());
        owner->m_entriesNumbered = false;
    }
    entry->m_parent = nullptr;
    Changed(owner);
}

void TPreviewMenu::SetMenuIndex(TPreviewEntry *entry, int position)
{
    TPreviewEntry *owner = entry ? entry->m_parent : nullptr;
    if (!owner)
        return;
    auto &entries = owner->m_entries;
    // Clamped to the existing slots: with 4 entries, 9 becomes 3 and -2 becomes 0. Moving A from 0
    // to 2 in A,B,C,D gives B,C,A,D.
    position = std::clamp(position, 0, int(entries.size()) - 1);
    const int current = entry->MenuIndex();
    if (current == position)
        return;
    entries.erase(entries.begin() + current);
    entries.insert(entries.begin() + position, entry);
    owner->m_entriesNumbered = false;
    Changed(owner);
}

void TPreviewMenu::SetAttributes(TPreviewEntry *entry, TPreviewAttributes attributes)
{
    if (!entry || entry->m_attributes == attributes)
        return;
    entry->m_attributes = std::move(attributes);
    if (entry->m_parent)
        Changed(entry->m_parent);
}

void TPreviewMenu::SetVisible(TPreviewEntry *entry, bool visible)
{
    if (!entry || entry->m_visible == visible)
        return;
    entry->m_visible = visible;
    if (entry->m_parent)
        Changed(entry->m_parent);
}

void TPreviewMenu::SetImages(const TImageList *images)
{
    if (m_images == images)
        return;
    m_images = images;
    if (m_listener)
        m_listener->imagesChanged();
}

void TPreviewMenu::Changed(TPreviewEntry *owner)
{
    if (m_listener)
        m_listener->entriesChanged(owner == &m_root ? nullptr : owner);
}

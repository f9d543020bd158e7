#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

// What a preview menu entry shows.
struct TPreviewAttributes
{
    QString caption; // with its "&" accelerators
    quint16 shortcut = 0;
    int groupIndex = 0;
    int imageIndex = -1;
    QString hint;
    bool checked = false;

    friend bool operator==(const TPreviewAttributes &, const TPreviewAttributes &) = default;
};

// An entry of the preview menu: a light object that a menu bar builds its actions from when a
// menu is about to show. Entries are created and changed only through the menu that owns them.
class TPreviewEntry final
{
public:
    const TPreviewAttributes &Attributes() const { return m_attributes; }
    const QString &Caption() const { return m_attributes.caption; }
    quint16 ShortCut() const { return m_attributes.shortcut; }
    int GroupIndex() const { return m_attributes.groupIndex; }
    int ImageIndex() const { return m_attributes.imageIndex; }
    const QString &Hint() const { return m_attributes.hint; }
    bool Checked() const { return m_attributes.checked; }
    bool Visible() const { return m_visible; }

    TPreviewEntry *Parent() const { return m_parent && !m_parent->m_isRoot ? m_parent : nullptr; }
    bool Attached() const { return m_parent != nullptr; } // hangs in the menu (or under an entry)
    int MenuIndex() const;                                // position among the entries of its parent
    int Count() const { return int(m_entries.size()); }
    TPreviewEntry *Items(int index) const { return m_entries.at(std::size_t(index)); }
    const std::vector<TPreviewEntry *> &Entries() const { return m_entries; }

private:
    friend class TPreviewMenu;
    void NumberEntries() const;

    TPreviewAttributes m_attributes;
    const void *m_menu = nullptr; // the menu that made it, while it lives
    bool m_visible = true;
    bool m_isRoot = false;
    TPreviewEntry *m_parent = nullptr; // null while detached
    std::vector<TPreviewEntry *> m_entries;
    mutable int m_menuIndex = 0;
    mutable bool m_entriesNumbered = true;
};

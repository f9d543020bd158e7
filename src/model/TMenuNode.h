#pragma once

#include "TDadosMenu.h"

#include <QString>
#include <memory>
#include <vector>

class TMenuTree;

// A node of a menu tree: its record, its display attributes and its children. Structure
// changes go through TMenuTree, which keeps counts, levels and indexes right, tells its observer
// and owns the nodes.
class TMenuNode final
{
public:
    TMenuNode(const TMenuNode &) = delete;
    TMenuNode &operator=(const TMenuNode &) = delete;
    ~TMenuNode();

    TMenuTree *Owner() const { return m_tree; }
    // The record, to read or to change. A text still owed is made first, from the record as it
    // came: a change to it in place must not show in a text the node already had.
    TDadosMenu *Data() const
    {
        if (m_textOwed) [[unlikely]]
            MakeText();
        return PeekData();
    }
    // The record without making a text still owed: to read it, or to change only what a text is
    // not made of (its mirrors, whether a group grants it).
    TDadosMenu *PeekData() const { return m_hasData ? &m_data : nullptr; }

    TMenuNode *Parent() const { return m_parent && !m_parent->m_isRoot ? m_parent : nullptr; }
    int Index() const; // among its siblings
    int Level() const { return m_level; }
    int AbsoluteIndex() const; // position in the pre-order list of the whole tree
    int Count() const { return int(m_children.size()); }
    bool HasChildren() const { return !m_children.empty(); }
    TMenuNode *Item(int index) const { return m_children.at(std::size_t(index)); }
    TMenuNode *GetFirstChild() const { return m_children.empty() ? nullptr : m_children.front(); }
    TMenuNode *GetLastChild() const { return m_children.empty() ? nullptr : m_children.back(); }
    TMenuNode *GetNextSibling() const;
    TMenuNode *GetPrevSibling() const;
    bool HasAsParent(const TMenuNode *ancestor) const; // ancestor at any distance

    const QString &Text() const
    {
        if (m_textOwed) [[unlikely]]
            MakeText();
        return m_text;
    }
    void SetText(const QString &text);
    int ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index); // the selected image always follows
    int SelectedIndex() const { return m_imageIndex; }
    int StateIndex() const { return m_stateIndex; }
    void SetStateIndex(int index);
    bool Expanded() const { return m_expanded; }
    void Expand();
    void Collapse();
    void MakeVisible(); // expands every ancestor
    bool Selected() const;

    // Tells the tree's observer that the record or the attributes changed in place.
    void Changed();

private:
    friend class TMenuTree;
    TMenuNode(TMenuTree *tree, TMenuNode *parent, TDadosMenu *data, int level);
    void SetExpanded(bool expanded);
    void NumberChildren() const;
    void MakeText() const;

    // What the walks over the whole tree read comes first, in one cache line with the start of
    // the record (the screen code's digest); the rest of the record and the text after it.
    TMenuNode *m_parent;
    std::vector<TMenuNode *> m_children; // owned by the tree, which makes nodes in bulk
    int m_level = 0;
    mutable int m_row = 0;
    mutable int m_absoluteIndex = -1;
    bool m_hasData = false;
    mutable bool m_childRowsValid = true;
    bool m_expanded = false;
    bool m_isRoot = false;
    // A loaded node's text is made from its record when first asked: most are never shown.
    mutable bool m_textOwed = false;
    mutable TDadosMenu m_data; // the record lives in its node: one allocation less
    TMenuTree *m_tree;
    int m_imageIndex = -1;
    int m_stateIndex = -1;
    mutable QString m_text;
};

/*
 * Implements a node's own behaviour: sibling and index lookups, a text made lazily from the
 * record, and attribute setters that report to the owning tree. Rows among siblings are cached,
 * and the tree renumbers a whole parent at once after it marks them stale. The absolute index
 * comes from the tree's pre-order list, which is rebuilt on demand. Every setter returns early
 * when the value is unchanged; otherwise it tells the tree, which passes the news to its observer
 * only while announcing.
 */
#include "TMenuNode.h"

#include "IMenuTreeObserver.h"
#include "TMenuTree.h"

// A null record makes a node without data, as the root is. A given record has its contents moved
// into the node.
TMenuNode::TMenuNode(TMenuTree *tree, TMenuNode *parent, TDadosMenu *data, int level)
    : m_parent(parent), m_level(level), m_hasData(data != nullptr),
      m_data(data ? std::move(*data) : TDadosMenu()), m_tree(tree)
{
}

TMenuNode::~TMenuNode() = default;

void TMenuNode::NumberChildren() const
{
    // Numbers every child in one pass. Index then reads each sibling's cached row until the tree
    // marks the rows stale again.
    int row = 0;
    for (const auto &child : m_children)
        child->m_row = row++;
    m_childRowsValid = true;
}

int TMenuNode::Index() const
{
    // Only the root lacks m_parent. Top-level nodes are numbered among the root's children, even
    // though Parent hides the root.
    if (!m_parent)
        return 0;
    if (!m_parent->m_childRowsValid)
        m_parent->NumberChildren();
    return m_row;
}

int TMenuNode::AbsoluteIndex() const
{
    m_tree->BuildPreorder();
    return m_absoluteIndex;
}

TMenuNode *TMenuNode::GetNextSibling() const
{
    if (!m_parent)
        return nullptr;
    const int next = Index() + 1;
    return next < m_parent->Count() ? m_parent->Item(next) : nullptr;
}

TMenuNode *TMenuNode::GetPrevSibling() const
{
    if (!m_parent)
        return nullptr;
    const int prev = Index() - 1;
    return prev >= 0 ? m_parent->Item(prev) : nullptr;
}

bool TMenuNode::HasAsParent(const TMenuNode *ancestor) const
{
    for (const TMenuNode *node = Parent(); node; node = node->Parent())
        if (node == ancestor)
            return true;
    return false;
}

void TMenuNode::MakeText() const
{
    m_textOwed = false;
    m_text = TextoDoNo(m_data);
}

void TMenuNode::SetText(const QString &text)
{
    if (m_textOwed)
        MakeText(); // the text it replaces, to tell whether anything changed
    if (m_text == text)
        return;
    m_text = text;
    // A new text counts as a change of the tree's texts, just as a structure change does.
    ++m_tree->m_textGeneration;
    m_tree->NotifyChanged(this);
}

void TMenuNode::SetImageIndex(int index)
{
    if (m_imageIndex == index)
        return;
    m_imageIndex = index;
    m_tree->NotifyChanged(this);
}

void TMenuNode::SetStateIndex(int index)
{
    if (m_stateIndex == index)
        return;
    m_stateIndex = index;
    m_tree->NotifyChanged(this);
}

void TMenuNode::SetExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // Expansion is reported on its own, not through nodeChanged. Nothing is sent during an update,
    // and no flag keeps it for EndUpdate.
    if (m_tree->Announcing())
        m_tree->Observer()->expansionChanged(this);
}

void TMenuNode::Expand()
{
    SetExpanded(true);
}

void TMenuNode::Collapse()
{
    SetExpanded(false);
}

void TMenuNode::MakeVisible()
{
    // Starts at the parent, so the node itself is left as it is, and the root, which Parent hides,
    // is never touched.
    for (TMenuNode *node = Parent(); node; node = node->Parent())
        node->SetExpanded(true);
}

bool TMenuNode::Selected() const
{
    return m_tree->Selected() == this;
}

void TMenuNode::Changed()
{
    m_tree->NotifyChanged(this);
}

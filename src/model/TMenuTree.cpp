/*
 * Owns every node of a menu tree, places them in pooled storage, and performs all structural
 * edits: insert, move, delete and clear. Each edit calls StructureChanged, which marks the
 * pre-order list, the screen and code lookups and the screen digests stale. These are rebuilt on
 * their next read, except that appending after the last pre-order node extends the list and the
 * digests in place. While announcing, each edit is bracketed by a pair of observer calls. Between
 * BeginUpdate and EndUpdate those calls give way to a single reset, followed by any pending
 * selection notice.
 */
#include "TMenuTree.h"

#include "IMenuTreeObserver.h"
#include "TPedeMemoria.h"

#include <algorithm>
#include <utility>

// The root has no record. It sits at level -1, so top-level nodes get level 0, and it is always
// expanded.
TMenuTree::TMenuTree() : m_root(new TMenuNode(this, nullptr, nullptr, -1))
{
    m_root->m_isRoot = true;
    m_root->m_expanded = true;
}

TMenuTree::~TMenuTree()
{
    m_observer = nullptr;
    // Top-level subtrees are released with reuse off.
    for (TMenuNode *child : m_root->m_children)
        Destroy(child, false);
}

TMenuNode *TMenuTree::NewNode(TMenuNode *parent, TDadosMenu *data, int level)
{
    // Placement-new into pool storage, so a node is never freed with delete, only through
    // ReleaseNode.
    return new (m_nodes.Toma()) TMenuNode(this, parent, data, level);
}

void TMenuTree::ReleaseNode(TMenuNode *node, bool reuse)
{
    // Runs the node's destructor, then hands its storage back to the pool: Devolve when reuse is
    // asked for, Solta otherwise.
    node->~TMenuNode();
    if (reuse)
        m_nodes.Devolve(node);
    else
        m_nodes.Solta(node);
}

TMenuNode *TMenuTree::Item(int absoluteIndex) const
{
    const auto &nodes = Nodes();
    // An index out of range gives null. The call may rebuild the pre-order list first.
    if (absoluteIndex < 0 || absoluteIndex >= int(nodes.size()))
        return nullptr;
    return nodes[std::size_t(absoluteIndex)];
}

const std::vector<TMenuNode *> &TMenuTree::Nodes() const
{
    BuildPreorder();
    return m_preorder;
}

TMenuNode *TMenuTree::AddChild(TMenuNode *parent, std::unique_ptr<TDadosMenu> data, const QString &text)
{
    // The unique_ptr keeps ownership: Insert moves the record's contents into the node, and the
    // emptied record is freed when data goes out of scope.
    return Insert(parent, data.get(), text);
}

TMenuNode *TMenuTree::Add(TMenuNode *sibling, std::unique_ptr<TDadosMenu> data, const QString &text)
{
    // The node goes last among the sibling's siblings, not right after the sibling. A null sibling
    // means the top level.
    return Insert(sibling ? sibling->Parent() : nullptr, data.get(), text);
}

TMenuNode *TMenuTree::AddChild(TMenuNode *parent, TDadosMenu &&data, QString text)
{
    return Insert(parent, &data, std::move(text));
}

TMenuNode *TMenuTree::Add(TMenuNode *sibling, TDadosMenu &&data, QString text)
{
    return Insert(sibling ? sibling->Parent() : nullptr, &data, std::move(text));
}

TMenuNode *TMenuTree::AddChildFromRecord(TMenuNode *parent, TDadosMenu &&data)
{
    // The text is left owed and is made from the record the first time it is asked for.
    return Insert(parent, &data, {}, true);
}

TMenuNode *TMenuTree::AddFromRecord(TMenuNode *sibling, TDadosMenu &&data)
{
    return Insert(sibling ? sibling->Parent() : nullptr, &data, {}, true);
}

TMenuNode *TMenuTree::Insert(TMenuNode *parent, TDadosMenu *data, QString text, bool textOwed)
{
    // A null parent means the top level.
    TMenuNode *owner = ParentOrRoot(parent);
    // A new node always goes last among its parent's children.
    const int row = owner->Count();
    if (Announcing())
        m_observer->nodeAboutToBeInserted(parent, row);
    // A node added after the last one in pre-order (as every loader adds them) extends the list
    // instead of leaving it to be made again.
    const bool extendsPreorder = m_preorderValid && EndsPreorder(owner);
    // The digests can be extended only if they were already complete for the list being extended.
    const bool extendsDigests = extendsPreorder && m_bplDigestsValid;
    TMenuNode *added = NewNode(owner, data, owner->m_level + 1);
    added->m_text = std::move(text);
    // A node without a record owes no text.
    added->m_textOwed = textOwed && data;
    // Appending at the end keeps the parent's cached rows right, so they are not marked stale.
    added->m_row = row;
    owner->m_children.push_back(added);
    ++m_count;
    StructureChanged();
    // StructureChanged has just marked the list stale. When the node was appended at the end, the
    // list and the digests are extended and marked valid again, while the lookups stay stale in
    // both cases.
    if (extendsPreorder) {
        added->m_absoluteIndex = int(m_preorder.size());
        m_preorder.push_back(added);
        m_preorderValid = true;
    }
    if (extendsDigests) {
        m_bplDigests.push_back(BplDigest(*added));
        m_bplDigestsValid = true;
    }
    if (Announcing())
        m_observer->nodeInserted(added);
    return added;
}

bool TMenuTree::MoveTo(TMenuNode *node, TMenuNode *target, TNodeAttachMode mode)
{
    // A node cannot be moved onto itself or under one of its own descendants.
    if (!node || !target || node == target || target->HasAsParent(node))
        return false;
    if (node->Owner() != this || target->Owner() != this)
        return false;
    // With naAddChild the node becomes target's last child. Any other mode puts it before target
    // among target's siblings.
    TMenuNode *newOwner = mode == TNodeAttachMode::naAddChild ? target : target->m_parent;
    const int destinationRow = mode == TNodeAttachMode::naAddChild ? target->Count() : target->Index();
    const int sourceRow = node->Index();
    // Dropping a node at its own row, or just after it, changes nothing, so nothing is announced
    // and the call still returns true.
    if (node->m_parent == newOwner && (destinationRow == sourceRow || destinationRow == sourceRow + 1))
        return true; // already there

    if (Announcing())
        m_observer->nodeAboutToBeMoved(node, newOwner->m_isRoot ? nullptr : newOwner, destinationRow);
    const bool sameOwner = node->m_parent == newOwner;
    Detach(node);
    // Detaching first shifts the later rows down by one. For example, moving row 1 to before row 4
    // of the same parent inserts it at 3.
    const int insertRow = sameOwner && sourceRow < destinationRow ? destinationRow - 1 : destinationRow;
    newOwner->m_children.insert(newOwner->m_children.begin() + insertRow, node);
    // An insert in the middle makes the new parent's rows stale, so they are all renumbered on
    // next use.
    newOwner->m_childRowsValid = false;
    node->m_parent = newOwner;
    // The levels of the whole moved subtree are reset only when its depth changed.
    if (node->m_level != newOwner->m_level + 1)
        SetLevels(node, newOwner->m_level + 1);
    StructureChanged();
    if (Announcing())
        m_observer->nodeMoved(node);
    return true;
}

void TMenuTree::Delete(TMenuNode *node)
{
    if (!node || node->Owner() != this)
        return;
    TMenuNode *parent = node->Parent();
    // The parent and row are taken before removal, since nodeRemoved reports them afterwards.
    const int row = node->Index();
    // If the selection lies in the removed subtree, it is cleared before the observer hears of the
    // removal.
    ForgetSelectionIn(node);
    if (Announcing())
        m_observer->nodeAboutToBeRemoved(node);
    m_count -= SubtreeSize(node);
    Destroy(Detach(node));
    StructureChanged();
    if (Announcing())
        m_observer->nodeRemoved(parent, row);
}

void TMenuTree::DeleteChildren(TMenuNode *parent, const std::vector<bool> &remove)
{
    TMenuNode *owner = ParentOrRoot(parent);
    BeginUpdate();
    std::vector<TMenuNode *> removed;
    auto &children = owner->m_children;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        TMenuNode *child = children[i];
        // remove is indexed by child row; children past its end are kept.
        if (i < remove.size() && remove[i]) {
            ForgetSelectionIn(child);
            m_count -= SubtreeSize(child);
            removed.push_back(child);
        } else {
            // Kept children are compacted in their original order in one pass.
            children[kept++] = child;
        }
    }
    children.resize(kept);
    owner->m_childRowsValid = false;
    // The nodes are destroyed inside one update, so the observer gets a single reset instead of
    // one removal per child.
    for (TMenuNode *node : removed)
        Destroy(node);
    StructureChanged();
    EndUpdate();
}

void TMenuTree::Clear(const std::function<void(TMenuNode *)> &beforeRelease)
{
    BeginUpdate();
    // The selection is dropped with no notice for now; EndUpdate sends it after the reset.
    if (m_selected) {
        m_selected = nullptr;
        m_selectionChangedWhileUpdating = true;
    }
    BuildPreorder();
    // Each release drops its texts' counts with locked writes, which wait for their cache lines
    // one at a time: the lines of the nodes a few steps ahead are asked for meanwhile.
    constexpr std::size_t LinhasAdiante = 8;
    const std::size_t total = m_preorder.size();
    // Walks the pre-order list backwards, so each node is released after all of its descendants.
    // beforeRelease therefore sees children before their parents.
    for (std::size_t i = total; i-- > 0;) {
        // With LinhasAdiante of 8, the node sixteen places ahead is asked for first, and the
        // strings and menu item of the node eight places ahead are asked for later.
        if (i >= 2 * LinhasAdiante)
            PedeLinhas(m_preorder[i - 2 * LinhasAdiante]);
        if (i >= LinhasAdiante)
            PedeLinhasDaLiberacao(*m_preorder[i - LinhasAdiante]);
        TMenuNode *node = m_preorder[i];
        if (beforeRelease)
            beforeRelease(node);
        ReleaseNode(node, false);
    }
    m_preorder.clear();
    m_root->m_children.clear();
    m_root->m_childRowsValid = true;
    m_count = 0;
    m_nodes.Recomeca();
    StructureChanged();
    m_preorderValid = true; // empty, as the tree
    m_bplDigests.clear();
    // An empty digest list matches the empty pre-order list, so the next append can extend both.
    m_bplDigestsValid = true;
    EndUpdate();
}

void TMenuTree::PedeLinhasDaLiberacao(const TMenuNode &node)
{
    // Asks for the counts of every string the release will drop, then for the menu item's lines.
    PedeContagem(node.m_text);
    if (!node.m_hasData)
        return;
    const TDadosMenu &dados = node.m_data;
    PedeContagem(dados.Codigo);
    PedeContagem(dados.Caption);
    PedeContagem(dados.CaptionPadrao);
    PedeContagem(dados.Bpl);
    PedeLinhas(dados.MenuItem);
}

void TMenuTree::Select(TMenuNode *node)
{
    // A node of another tree is ignored; null clears the selection.
    if (node && node->Owner() != this)
        return;
    if (m_selected == node)
        return;
    m_selected = node;
    if (Announcing())
        m_observer->selectionChanged(node);
    else
        m_selectionChangedWhileUpdating = true;
}

void TMenuTree::BeginUpdate()
{
    // Only the outermost BeginUpdate tells the observer.
    if (m_updateCount++ == 0 && m_observer)
        m_observer->treeAboutToBeReset();
}

void TMenuTree::EndUpdate()
{
    // An unbalanced EndUpdate does nothing, and only the outermost one resets the observer.
    if (m_updateCount == 0 || --m_updateCount > 0)
        return;
    if (!m_observer) {
        // Without an observer, the pending selection notice is dropped.
        m_selectionChangedWhileUpdating = false;
        return;
    }
    m_observer->treeReset();
    // The notice follows the reset and carries the selection as it stands at the end.
    if (std::exchange(m_selectionChangedWhileUpdating, false))
        m_observer->selectionChanged(m_selected);
}

TMenuNode *TMenuTree::FindByBpl(const QString &bpl) const
{
    // The lookup is built on first use after any structure change; when a key repeats, the node
    // first in pre-order wins.
    BuildLookup(m_byBpl, m_byBplValid, [](const TDadosMenu &data) -> const QString & { return data.Bpl; });
    // An unknown or empty screen code gives null.
    return m_byBpl.value(bpl, nullptr);
}

TMenuNode *TMenuTree::FindByCodigo(const QString &codigo) const
{
    BuildLookup(m_byCodigo, m_byCodigoValid,
                [](const TDadosMenu &data) -> const QString & { return data.Codigo; });
    return m_byCodigo.value(codigo, nullptr);
}

void TMenuTree::InvalidateIndexes() const
{
    // Marks the screen and code lookups and the screen digests stale; the pre-order list is left
    // as it is.
    m_byBplValid = false;
    m_byCodigoValid = false;
    m_bplDigestsValid = false;
}

quint32 TMenuTree::BplDigest(const TMenuNode &node)
{
    // A node without a record gets the digest of an empty text, so every node has a digest.
    return node.m_hasData ? node.m_data.Bpl.resumo() : ResumoTextoVazio;
}

const std::vector<quint32> &TMenuTree::BplDigests() const
{
    if (m_bplDigestsValid)
        return m_bplDigests;
    // One digest per node, index for index with Nodes().
    const auto &nodes = Nodes();
    m_bplDigests.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        m_bplDigests[i] = BplDigest(*nodes[i]);
    m_bplDigestsValid = true;
    return m_bplDigests;
}

void TMenuTree::ForEachPreOrder(TMenuNode *node, const std::function<void(TMenuNode *)> &visit) const
{
    // A null node walks the whole tree, without visiting the root itself. Children are pushed in
    // reverse so that they come off the stack in order.
    std::vector<TMenuNode *> stack{ParentOrRoot(node)};
    while (!stack.empty()) {
        TMenuNode *current = stack.back();
        stack.pop_back();
        if (!current->m_isRoot)
            visit(current);
        for (auto it = current->m_children.rbegin(); it != current->m_children.rend(); ++it)
            stack.push_back(*it);
    }
}

void TMenuTree::ForEachPostOrderReverse(TMenuNode *node, const std::function<void(TMenuNode *)> &visit) const
{
    // Collects the pre-order list and then visits it backwards, so every node comes after all of
    // its descendants and the last sibling comes first.
    std::vector<TMenuNode *> preorder;
    std::vector<TMenuNode *> stack{ParentOrRoot(node)};
    while (!stack.empty()) {
        TMenuNode *current = stack.back();
        stack.pop_back();
        if (!current->m_isRoot)
            preorder.push_back(current);
        for (auto it = current->m_children.rbegin(); it != current->m_children.rend(); ++it)
            stack.push_back(*it);
    }
    for (auto it = preorder.rbegin(); it != preorder.rend(); ++it)
        visit(*it);
}

TMenuNode *TMenuTree::Detach(TMenuNode *node)
{
    // m_parent is left pointing at the old owner; MoveTo resets it, and Delete destroys the node.
    TMenuNode *owner = node->m_parent;
    auto &siblings = owner->m_children;
    const std::size_t row = std::size_t(node->Index());
    siblings.erase(siblings.begin() + std::ptrdiff_t(row));
    // Removing the last child leaves the other rows right; any other removal marks them stale.
    if (row != siblings.size())
        owner->m_childRowsValid = false;
    return node;
}

// Whether a new last child of owner comes last in pre-order: owner's subtree ends the list.
bool TMenuTree::EndsPreorder(const TMenuNode *owner) const
{
    // The root always ends pre-order. Any other owner ends it only if the list's last node is that
    // owner or lies inside its subtree, and an empty list gives false.
    if (owner->m_isRoot || m_preorder.empty())
        return owner->m_isRoot;
    const TMenuNode *last = m_preorder.back();
    return last == owner || last->HasAsParent(owner);
}

void TMenuTree::StructureChanged()
{
    // Every structure change also counts as a change of the tree's texts.
    ++m_textGeneration;
    m_preorderValid = false;
    InvalidateIndexes();
}

void TMenuTree::BuildPreorder() const
{
    if (m_preorderValid)
        return;
    m_preorder.clear();
    m_preorder.reserve(std::size_t(m_count));
    std::vector<TMenuNode *> stack;
    for (auto it = m_root->m_children.rbegin(); it != m_root->m_children.rend(); ++it)
        stack.push_back(*it);
    while (!stack.empty()) {
        TMenuNode *node = stack.back();
        stack.pop_back();
        // Absolute indexes are written during the same walk.
        node->m_absoluteIndex = int(m_preorder.size());
        m_preorder.push_back(node);
        for (auto it = node->m_children.rbegin(); it != node->m_children.rend(); ++it)
            stack.push_back(*it);
    }
    m_preorderValid = true;
}

void TMenuTree::BuildLookup(QHash<QString, TMenuNode *> &lookup, bool &valid,
                            const QString &(*key)(const TDadosMenu &)) const
{
    if (valid)
        return;
    lookup.clear();
    lookup.reserve(m_count);
    // Backwards, so that the node first in pre-order is the one that stays.
    const auto &nodes = Nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        const TDadosMenu *data = (*it)->PeekData();
        if (!data)
            continue;
        const QString &value = key(*data);
        // Nodes with an empty key are left out.
        if (!value.isEmpty())
            lookup.insert(value, *it);
    }
    valid = true;
}

void TMenuTree::ForgetSelectionIn(TMenuNode *node)
{
    // Nothing to do unless the selection is the node or one of its descendants.
    if (!m_selected || (m_selected != node && !m_selected->HasAsParent(node)))
        return;
    m_selected = nullptr;
    if (Announcing())
        m_observer->selectionChanged(nullptr);
    else
        m_selectionChangedWhileUpdating = true;
}

int TMenuTree::SubtreeSize(const TMenuNode *node)
{
    // Counts the node itself, so a node with two leaf children gives 3.
    int size = 0;
    std::vector<const TMenuNode *> stack{node};
    while (!stack.empty()) {
        const TMenuNode *current = stack.back();
        stack.pop_back();
        ++size;
        for (const TMenuNode *child : current->m_children)
            stack.push_back(child);
    }
    return size;
}

void TMenuTree::SetLevels(TMenuNode *node, int level)
{
    // Works without recursion; each descendant gets level plus its depth below node.
    std::vector<std::pair<TMenuNode *, int>> stack{{node, level}};
    while (!stack.empty()) {
        auto [current, currentLevel] = stack.back();
        stack.pop_back();
        current->m_level = currentLevel;
        for (TMenuNode *child : current->m_children)
            stack.emplace_back(child, currentLevel + 1);
    }
}

void TMenuTree::Destroy(TMenuNode *node, bool reuse)
{
    // Without recursion, so that a very deep menu cannot exhaust the stack.
    std::vector<TMenuNode *> stack{node};
    while (!stack.empty()) {
        TMenuNode *current = stack.back();
        stack.pop_back();
        // The children are taken before the node is released, since the release destroys its child
        // list.
        stack.insert(stack.end(), current->m_children.begin(), current->m_children.end());
        ReleaseNode(current, reuse);
    }
}

void TMenuTree::NotifyChanged(TMenuNode *node)
{
    // Nothing is sent while the tree is not announcing, and no flag keeps the change for later;
    // during an update, the reset EndUpdate sends covers it.
    if (Announcing())
        m_observer->nodeChanged(node);
}

#pragma once

#include "TBlocosMemoria.h"
#include "TMenuNode.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class IMenuTreeObserver;

enum class TNodeAttachMode
{
    naAddChild, // as the last child of the target
    naInsert,   // immediately before the target, under the target's parent
};

// A menu tree: the nodes, their records, the selection and the indexes that keep lookups cheap
// on large menus (absolute index, first node by screen code, first node by item code).
class TMenuTree final
{
public:
    TMenuTree();
    ~TMenuTree();
    TMenuTree(const TMenuTree &) = delete;
    TMenuTree &operator=(const TMenuTree &) = delete;

    int Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int TopLevelCount() const { return m_root->Count(); }
    TMenuNode *TopLevel(int index) const { return m_root->Item(index); }
    TMenuNode *GetFirstNode() const { return m_root->GetFirstChild(); }
    TMenuNode *Item(int absoluteIndex) const;      // null out of range
    const std::vector<TMenuNode *> &Nodes() const; // every node in pre-order

    // New nodes own their record (which may be null).
    TMenuNode *AddChild(TMenuNode *parent, std::unique_ptr<TDadosMenu> data, const QString &text = {});
    TMenuNode *Add(TMenuNode *sibling, std::unique_ptr<TDadosMenu> data, const QString &text = {});
    // The same with the record moved into the node, for loaders that make many.
    TMenuNode *AddChild(TMenuNode *parent, TDadosMenu &&data, QString text);
    TMenuNode *Add(TMenuNode *sibling, TDadosMenu &&data, QString text);
    // The same with the text that the record gives (TextoDoNo), made when first asked.
    TMenuNode *AddChildFromRecord(TMenuNode *parent, TDadosMenu &&data);
    TMenuNode *AddFromRecord(TMenuNode *sibling, TDadosMenu &&data);

    // Moves a node with its subtree. A move onto the node itself or into its own subtree is
    // refused and answers false; the tree stays as it was.
    bool MoveTo(TMenuNode *node, TMenuNode *target, TNodeAttachMode mode);

    // Deletes a node with its subtree and releases their records.
    void Delete(TMenuNode *node);
    // Deletes the children of a parent (null: top level) whose flag is set, in one pass.
    void DeleteChildren(TMenuNode *parent, const std::vector<bool> &remove);
    // Deletes every node, last first and children before their parents; beforeRelease sees
    // each node just before it goes, so that what it holds goes together with it.
    void Clear(const std::function<void(TMenuNode *)> &beforeRelease = {});

    TMenuNode *Selected() const { return m_selected; }
    void Select(TMenuNode *node);

    // Between BeginUpdate and EndUpdate (nestable) the observer hears one reset instead of
    // every change.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return m_updateCount > 0; }
    void SetObserver(IMenuTreeObserver *observer) { m_observer = observer; }
    IMenuTreeObserver *Observer() const { return m_observer; }

    // First node in pre-order whose record holds exactly this screen code / item code. The
    // indexes follow structural changes; call InvalidateIndexes after changing a record's Bpl
    // or Codigo in place.
    TMenuNode *FindByBpl(const QString &bpl) const;
    TMenuNode *FindByCodigo(const QString &codigo) const;
    void InvalidateIndexes() const;
    // The digest (ResumoDobrado) of each node's screen code, in pre-order; that of an empty text
    // for a node without a record. A walk looking for a few screens reads these instead of every
    // node. They follow the indexes above.
    const std::vector<quint32> &BplDigests() const;

    // Grows with every change of the structure or of a node's text: what is derived from the
    // texts (a search index) is rebuilt when it differs from the one it was built at.
    quint64 TextGeneration() const { return m_textGeneration; }

    // Visits the subtree of a node (null: the whole tree) in pre-order, without recursion.
    void ForEachPreOrder(TMenuNode *node, const std::function<void(TMenuNode *)> &visit) const;
    // Visits the subtree of a node (null: the whole tree) children first, each child list
    // from the last to the first, without recursion.
    void ForEachPostOrderReverse(TMenuNode *node, const std::function<void(TMenuNode *)> &visit) const;

private:
    friend class TMenuNode;
    TMenuNode *Insert(TMenuNode *parent, TDadosMenu *data, QString text, bool textOwed = false);
    TMenuNode *ParentOrRoot(TMenuNode *node) const { return node ? node : m_root.get(); }
    TMenuNode *Detach(TMenuNode *node);
    void StructureChanged();
    bool EndsPreorder(const TMenuNode *owner) const;
    void BuildPreorder() const;
    void BuildLookup(QHash<QString, TMenuNode *> &lookup, bool &valid,
                     const QString &(*key)(const TDadosMenu &)) const;
    void ForgetSelectionIn(TMenuNode *node);
    static int SubtreeSize(const TMenuNode *node);
    static void SetLevels(TMenuNode *node, int level);
    // The node and its subtree go; their slots are reused unless the whole pool starts over.
    void Destroy(TMenuNode *node, bool reuse = true);
    TMenuNode *NewNode(TMenuNode *parent, TDadosMenu *data, int level);
    void ReleaseNode(TMenuNode *node, bool reuse);
    static void PedeLinhasDaLiberacao(const TMenuNode &node);
    static quint32 BplDigest(const TMenuNode &node);
    bool Announcing() const { return m_observer && m_updateCount == 0; }
    void NotifyChanged(TMenuNode *node);

    TBlocosMemoria<TMenuNode> m_nodes;
    std::unique_ptr<TMenuNode> m_root;
    int m_count = 0;
    TMenuNode *m_selected = nullptr;
    IMenuTreeObserver *m_observer = nullptr;
    int m_updateCount = 0;
    quint64 m_textGeneration = 0;
    bool m_selectionChangedWhileUpdating = false;

    mutable std::vector<TMenuNode *> m_preorder;
    mutable bool m_preorderValid = true;
    mutable QHash<QString, TMenuNode *> m_byBpl;
    mutable QHash<QString, TMenuNode *> m_byCodigo;
    mutable bool m_byBplValid = false;
    mutable std::vector<quint32> m_bplDigests;
    mutable bool m_bplDigestsValid = true;
    mutable bool m_byCodigoValid = false;
};

#pragma once

class TMenuNode;

// What a view of a menu tree needs to hear to stay in step with it (an item model calls its
// begin/end row functions from here). A null parent stands for the top level. Between
// treeAboutToBeReset and treeReset the tree announces nothing else: it may change at will.
class IMenuTreeObserver
{
public:
    virtual ~IMenuTreeObserver() = default;

    virtual void nodeAboutToBeInserted(TMenuNode *parent, int row) = 0;
    virtual void nodeInserted(TMenuNode *node) = 0;
    virtual void nodeAboutToBeRemoved(TMenuNode *node) = 0;
    virtual void nodeRemoved(TMenuNode *parent, int row) = 0;
    // destinationRow counts the new parent's children before the node leaves its old place.
    virtual void nodeAboutToBeMoved(TMenuNode *node, TMenuNode *newParent, int destinationRow) = 0;
    virtual void nodeMoved(TMenuNode *node) = 0;
    virtual void nodeChanged(TMenuNode *node) = 0;
    virtual void treeAboutToBeReset() = 0;
    virtual void treeReset() = 0;
    virtual void selectionChanged(TMenuNode *selected) = 0;
    virtual void expansionChanged(TMenuNode *node) = 0;
};

#pragma once

#include "TPreviewEntry.h"

class TImageList;

// The preview menu as the model drives it: entries created, hung below each other, placed,
// described, shown or hidden, and destroyed together with their nodes.
class IMenuMirror
{
public:
    virtual ~IMenuMirror() = default;

    virtual TPreviewEntry *CreateEntry() = 0; // detached, visible, empty
    // Takes the entry out of its parent and destroys it with any entries still below it.
    virtual void DestroyEntry(TPreviewEntry *entry) = 0;
    // Appends a detached entry below a parent entry (null: the top level of the menu).
    virtual void AddEntry(TPreviewEntry *parent, TPreviewEntry *entry) = 0;
    virtual void RemoveEntry(TPreviewEntry *entry) = 0; // detaches it from its parent
    virtual void SetMenuIndex(TPreviewEntry *entry, int position) = 0;
    virtual void SetAttributes(TPreviewEntry *entry, TPreviewAttributes attributes) = 0;
    virtual void SetVisible(TPreviewEntry *entry, bool visible) = 0;
    // The image list the entries' image indexes refer to; null removes it.
    virtual void SetImages(const TImageList *images) = 0;
    virtual const TImageList *Images() const = 0;
};

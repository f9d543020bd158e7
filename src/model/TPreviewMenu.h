#pragma once

#include "IMenuMirror.h"
#include "TBlocosMemoria.h"

#include <memory>

// Receives what changed in a preview menu, so that a menu bar can rebuild a menu lazily.
class IPreviewMenuListener
{
public:
    virtual ~IPreviewMenuListener() = default;
    // The entries below a parent (null: the top level) changed in number, order or look.
    virtual void entriesChanged(TPreviewEntry *parent) = 0;
    virtual void entryDestroyed(TPreviewEntry *entry) = 0;
    virtual void imagesChanged() = 0;
};

// The preview menu held in memory: the source that the editor's menu bar follows and what
// the tests look at.
class TPreviewMenu final : public IMenuMirror
{
public:
    TPreviewMenu();
    ~TPreviewMenu() override;
    TPreviewMenu(const TPreviewMenu &) = delete;
    TPreviewMenu &operator=(const TPreviewMenu &) = delete;

    TPreviewEntry *CreateEntry() override;
    void DestroyEntry(TPreviewEntry *entry) override;
    void AddEntry(TPreviewEntry *parent, TPreviewEntry *entry) override;
    void RemoveEntry(TPreviewEntry *entry) override;
    void SetMenuIndex(TPreviewEntry *entry, int position) override;
    void SetAttributes(TPreviewEntry *entry, TPreviewAttributes attributes) override;
    void SetVisible(TPreviewEntry *entry, bool visible) override;
    void SetImages(const TImageList *images) override;
    const TImageList *Images() const override { return m_images; }

    // The top-level entries, in order.
    int Count() const { return m_root.Count(); }
    TPreviewEntry *Items(int index) const { return m_root.Items(index); }
    const std::vector<TPreviewEntry *> &Entries() const { return m_root.Entries(); }
    int EntryCount() const { return m_entryCount; } // attached or not

    void SetListener(IPreviewMenuListener *listener) { m_listener = listener; }

private:
    TPreviewEntry *Owner(TPreviewEntry *parent) { return parent ? parent : &m_root; }
    void Changed(TPreviewEntry *owner);
    void Release(TPreviewEntry *entry);

    TPreviewEntry m_root;
    TBlocosMemoria<TPreviewEntry> m_entries;
    int m_entryCount = 0;
    const TImageList *m_images = nullptr;
    IPreviewMenuListener *m_listener = nullptr;
};

/*
 * Declares the listener interface and the toolbar model. The model implements the mirror interface
 * over a vector of owned controls, with a lazily rebuilt map of their places. The model holds the
 * listener only as a raw, unowned pointer. Every visible change reaches it through toolBarChanged,
 * and each removal also reaches it through controlDestroyed.
 */
#pragma once

#include "IToolBarMirror.h"
#include "TToolControl.h"

#include <memory>
#include <unordered_map>
#include <vector>

// Receives every change of an in-memory toolbar.
class IToolBarListener
{
public:
    virtual ~IToolBarListener() = default;
    virtual void toolBarChanged() = 0;
    // Called before the control is freed, so the pointer may still be read but must not be kept.
    virtual void controlDestroyed(TToolControl *control) = 0;
};

// The menu toolbar held in memory: controls in order, numbered by their place.
class TToolBarModel final : public IToolBarMirror
{
public:
    TToolBarModel() = default;
    // Drops the listener pointer without notifying it.
    ~TToolBarModel() override;
    TToolBarModel(const TToolBarModel &) = delete;
    TToolBarModel &operator=(const TToolBarModel &) = delete;

    void Clear() override;
    TToolControl *AddSeparator() override;
    TToolControl *AddButton(int imageIndex, int absoluteIndex) override;
    void DestroyButton(TToolControl *control) override;
    void RefreshButtons() override;
    void SetButtonVisible(TToolControl *control, bool visible) override;
    void SetButtonTag(TToolControl *control, int tag) override;
    void SetButtonImage(TToolControl *control, int imageIndex) override;
    int GetPosIndex(const TToolControl *control) const override;
    int ControlCount() const override { return int(m_controls.size()); }
    // at() throws std::out_of_range for an index outside 0..ControlCount()-1.
    TToolControl *Controls(int index) const override { return m_controls.at(std::size_t(index)).get(); }
    void SetVisible(bool visible) override;
    bool Visible() const override { return m_visible; }

    // Moves a control to another place, as the user does on the toolbar.
    void MoveControl(int from, int to);
    int RefreshCount() const { return m_refreshCount; }
    // Not owned; pass nullptr to stop notifications. The listener must outlive the model or be
    // detached first.
    void SetListener(IToolBarListener *listener) { m_listener = listener; }

private:
    TToolControl *Append(std::unique_ptr<TToolControl> control);
    void Changed();

    std::vector<std::unique_ptr<TToolControl>> m_controls;
    // Cache of each control's index, valid only while m_positionsValid is true.
    mutable std::unordered_map<const TToolControl *, int> m_positions;
    mutable bool m_positionsValid = true;
    bool m_visible = false;
    int m_refreshCount = 0;
    IToolBarListener *m_listener = nullptr;
};

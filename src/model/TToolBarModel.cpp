/*
 * Keeps the toolbar's controls as an owned, ordered list and tells an optional listener of every
 * change. Each control's place is cached in a map from control to index. Appends keep that map
 * current. Removals and moves only mark it stale, and GetPosIndex rebuilds it the next time a
 * place is asked for. Each mutator that changes what is shown ends with Changed, which forwards to
 * the listener. Clear and DestroyButton also report each destroyed control while it is still
 * alive.
 */
#include "TToolBarModel.h"

#include <algorithm>

TToolBarModel::~TToolBarModel()
{
    m_listener = nullptr;
}

void TToolBarModel::Clear()
{
    // The controls are moved out so the listener sees an already empty model, yet each pointer it
    // receives still points to a live control; they are destroyed when this local goes out of
    // scope after Changed.
    auto controls = std::move(m_controls);
    // A moved-from vector is only valid but unspecified, so it is cleared explicitly.
    m_controls.clear();
    m_positions.clear();
    // An empty map is exact for an empty list, so no rebuild is needed.
    m_positionsValid = true;
    if (m_listener)
        for (const auto &control : controls)
            m_listener->controlDestroyed(control.get());
    Changed();
}

TToolControl *TToolBarModel::AddSeparator()
{
    return Append(std::make_unique<TToolControl>(true, -1, -1));
}

TToolControl *TToolBarModel::AddButton(int imageIndex, int absoluteIndex)
{
    return Append(std::make_unique<TToolControl>(false, imageIndex, absoluteIndex));
}

TToolControl *TToolBarModel::Append(std::unique_ptr<TToolControl> control)
{
    TToolControl *added = control.get();
    // An appended control's place is the count before the push; with 3 controls the new one gets
    // 3. When the map is already stale, it is left for GetPosIndex to rebuild.
    if (m_positionsValid)
        m_positions.emplace(added, ControlCount());
    m_controls.push_back(std::move(control));
    Changed();
    return added;
}

void TToolBarModel::DestroyButton(TToolControl *control)
{
    // Controls are usually released from the last to the first.
    const auto it = std::find_if(m_controls.rbegin(), m_controls.rend(),
                                 [control](const auto &owned) { return owned.get() == control; });
    if (it == m_controls.rend())
        return;
    // The control is moved out first so it stays alive until the listener has been told.
    std::unique_ptr<TToolControl> doomed = std::move(*it);
    // std::next(it).base() turns the reverse iterator into the forward iterator of the same
    // element.
    m_controls.erase(std::next(it).base());
    // The erase shifts every later control down one place, so the cached places are stale.
    m_positionsValid = false;
    if (m_listener)
        m_listener->controlDestroyed(doomed.get());
    Changed();
}

void TToolBarModel::RefreshButtons()
{
    // Only counts and notifies; the controls themselves are not touched.
    ++m_refreshCount;
    Changed();
}

void TToolBarModel::SetButtonVisible(TToolControl *control, bool visible)
{
    if (!control || control->m_visible == visible)
        return;
    control->m_visible = visible;
    Changed();
}

void TToolBarModel::SetButtonTag(TToolControl *control, int tag)
{
    // A tag change is not reported to the listener.
    if (control)
        control->m_tag = tag;
}

void TToolBarModel::SetButtonImage(TToolControl *control, int imageIndex)
{
    if (!control || control->m_imageIndex == imageIndex)
        return;
    control->m_imageIndex = imageIndex;
    Changed();
}

int TToolBarModel::GetPosIndex(const TToolControl *control) const
{
    // Rebuilds the whole map after a removal or move; the map and flag are mutable so this const
    // query can do it.
    if (!m_positionsValid) {
        m_positions.clear();
        for (std::size_t i = 0; i < m_controls.size(); ++i)
            m_positions.emplace(m_controls[i].get(), int(i));
        m_positionsValid = true;
    }
    const auto it = m_positions.find(control);
    // A null or foreign control gives -1.
    return it == m_positions.end() ? -1 : it->second;
}

void TToolBarModel::SetVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Changed();
}

void TToolBarModel::MoveControl(int from, int to)
{
    const int count = ControlCount();
    // Out-of-range or equal indices are ignored. With [A,B,C], from 0 to 2: the erase gives [B,C]
    // and the insert at 2 gives [B,C,A].
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    auto control = std::move(m_controls[std::size_t(from)]);
    m_controls.erase(m_controls.begin() + from);
    m_controls.insert(m_controls.begin() + to, std::move(control));
    m_positionsValid = false;
    Changed();
}

void TToolBarModel::Changed()
{
    if (m_listener)
        m_listener->toolBarChanged();
}

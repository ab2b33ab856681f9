#include "ui/actions/ActionList.h"

#include <algorithm>
#include <vector>

#include "core/OwnedList.h"

CActionList::~CActionList()
{
    std::list<std::unique_ptr<CVxlAction>> actions;
    actions.swap(m_actions);
    for (auto& action : actions) {
        action->SetOwner(nullptr);
        action.reset();
    }
    DestroyAcceleratorTable();
}

CVxlAction* CActionList::AddAction(int commandId, int bitmapId, BYTE style)
{
    return Add(std::make_unique<CVxlAction>(commandId, commandId, bitmapId, style));
}

CVxlAction* CActionList::Add(std::unique_ptr<CVxlAction> added)
{
    if (!added) return nullptr;
    m_actions.push_back(std::move(added));
    CVxlAction* action = m_actions.back().get();
    action->SetOwner(this);
    DestroyAcceleratorTable();
    return action;
}

std::unique_ptr<CVxlAction> CActionList::Remove(CVxlAction* action)
{
    if (!action) return nullptr;
    if (action->GetOwner() == this) action->SetOwner(nullptr);
    std::unique_ptr<CVxlAction> removed = TakeOwned(m_actions, action);
    DestroyAcceleratorTable();
    return removed;
}

void CActionList::Forget(CVxlAction* action)
{
    if (std::unique_ptr<CVxlAction> removed = Remove(action)) (void)removed.release();
}

CVxlAction* CActionList::FindAction(int commandId)
{
    for (const auto& action : m_actions) {
        if (action->GetId() == commandId) return action.get();
    }
    return nullptr;
}

CVxlAction* CActionList::FindKeyAction(const MSG& message) const
{
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return nullptr;
    int pressed = 0;
    if (::GetKeyState(VK_CONTROL) < 0) pressed |= FCONTROL;
    if (::GetKeyState(VK_SHIFT) < 0) pressed |= FSHIFT;
    if (::GetKeyState(VK_MENU) < 0) pressed |= FALT;
    for (const auto& action : m_actions) {
        int key = action->GetKey();
        if (key < 1) continue;
        int modifiers = action->GetModifiers();
        CVxlAction::ToVirtualKey(key, modifiers);
        if (static_cast<WPARAM>(key) == message.wParam && (modifiers & (FCONTROL | FSHIFT | FALT)) == pressed)
            return action.get();
    }
    return nullptr;
}

HACCEL CActionList::GetAcceleratorTable()
{
    if (m_table) return m_table;
    std::vector<ACCEL> entries;
    for (const auto& action : m_actions) {
        int key = action->GetKey();
        if (key < 1) continue;
        int modifiers = action->GetModifiers();
        CVxlAction::ToVirtualKey(key, modifiers);
        entries.push_back(ACCEL{static_cast<BYTE>(modifiers), static_cast<WORD>(key), static_cast<WORD>(action->GetId())});
    }
    if (!entries.empty()) m_table = CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
    return m_table;
}

void CActionList::DestroyAcceleratorTable()
{
    if (!m_table) return;
    ::DestroyAcceleratorTable(m_table);
    m_table = nullptr;
}

#include "ui/actions/ActionList.h"

#include <vector>

CActionList::~CActionList()
{
    std::list<CVxlAction*> actions;
    actions.swap(m_actions);
    for (CVxlAction* action : actions) {
        action->SetOwner(nullptr);
        delete action;
    }
    DestroyAcceleratorTable();
}

CVxlAction* CActionList::AddAction(int commandId, int bitmapId, BYTE style)
{
    auto* action = new CVxlAction(commandId, commandId, bitmapId, style);
    Add(action);
    return action;
}

void CActionList::Add(CVxlAction* action)
{
    if (!action) return;
    m_actions.push_back(action);
    action->SetOwner(this);
    DestroyAcceleratorTable();
}

void CActionList::Remove(CVxlAction* action)
{
    if (!action) return;
    if (action->GetOwner() == this) action->SetOwner(nullptr);
    m_actions.remove(action);
    DestroyAcceleratorTable();
}

CVxlAction* CActionList::FindAction(int commandId)
{
    for (CVxlAction* action : m_actions) {
        if (action->GetId() == commandId) return action;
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
    for (CVxlAction* action : m_actions) {
        int key = action->GetKey();
        if (key < 1) continue;
        int modifiers = action->GetModifiers();
        CVxlAction::ToVirtualKey(key, modifiers);
        if (static_cast<WPARAM>(key) == message.wParam && (modifiers & (FCONTROL | FSHIFT | FALT)) == pressed)
            return action;
    }
    return nullptr;
}

HACCEL CActionList::GetAcceleratorTable()
{
    if (m_table) return m_table;
    std::vector<ACCEL> entries;
    for (CVxlAction* action : m_actions) {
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

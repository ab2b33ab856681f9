#pragma once
// The actions of one action handler, in the order added, and the
// accelerator table built from their keys.

#include <windows.h>

#include <list>
#include <memory>
#include <ranges>

#include "interfaces/window/WindowInterfaces.h"
#include "ui/actions/VxlAction.h"

class CActionList : public IVxlActionList {
public:
    CActionList() = default;
    // Deletes every action, then the accelerator table.
    virtual ~CActionList();
    CActionList(const CActionList&) = delete;
    CActionList& operator=(const CActionList&) = delete;

    // A new action whose label is the string of the command id.
    CVxlAction* AddAction(int commandId, int bitmapId, BYTE style);
    // Takes the action and answers it; null for none.
    CVxlAction* Add(std::unique_ptr<CVxlAction> action);
    // Takes the action out and hands it over; null when it is not listed.
    std::unique_ptr<CVxlAction> Remove(CVxlAction* action);
    // The first action with the id.
    CVxlAction* FindAction(int commandId) override;
    // The actions in the order added, as plain pointers.
    auto GetActions() const
    {
        return m_actions | std::views::transform([](const std::unique_ptr<CVxlAction>& action) { return action.get(); });
    }

    // The first action whose key and modifiers the key-down message and the
    // keyboard's Ctrl, Shift and Alt state match, as the accelerator table
    // matches them; none for other messages.
    CVxlAction* FindKeyAction(const MSG& message) const;

    // Built from the actions' keys on first use and kept until an action or
    // a key changes; none when no action has a key.
    HACCEL GetAcceleratorTable();
    void DestroyAcceleratorTable();

private:
    friend class CVxlAction;
    // An action deleted directly leaves the list, which must not delete it
    // again.
    void Forget(CVxlAction* action);

    std::list<std::unique_ptr<CVxlAction>> m_actions;
    HACCEL m_table = nullptr;           // owned
};

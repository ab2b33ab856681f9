#pragma once
// The actions of one action handler, in the order added, and the
// accelerator table built from their keys.

#include <windows.h>
#include <list>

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
    void Add(CVxlAction* action);
    // The action is not deleted and no longer belongs to the list.
    void Remove(CVxlAction* action);
    // The first action with the id.
    CVxlAction* FindAction(int commandId) override;
    const std::list<CVxlAction*>& GetActions() const { return m_actions; }

    // The first action whose key and modifiers the key-down message and the
    // keyboard's Ctrl, Shift and Alt state match, as the accelerator table
    // matches them; none for other messages.
    CVxlAction* FindKeyAction(const MSG& message) const;

    // Built from the actions' keys on first use and kept until an action or
    // a key changes; none when no action has a key.
    HACCEL GetAcceleratorTable();
    void DestroyAcceleratorTable();

private:
    std::list<CVxlAction*> m_actions;   // owned
    HACCEL m_table = nullptr;           // owned
};

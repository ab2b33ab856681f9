#pragma once
// A window that another party created, hooked so that its messages go to an
// alternate map of an owning object (the map id given here); what that map
// leaves goes on to the window's own procedure.
//
//   m_editHook(this, 10) ... m_editHook.SubclassWindow(edit);   // map 10 of this
//
// A handler in the alternate map reaches the hooked window's default
// processing through the hook's DefWindowProc, not the owner's.

#include "platform/window/WindowImpl.h"

namespace platform {

class ContainedWindow : public WindowImplBase<Window> {
public:
    ContainedWindow(MessageMap* owner, DWORD mapId) noexcept : m_owner(owner), m_mapId(mapId) {}
    ~ContainedWindow() = default;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        return m_owner && m_owner->ProcessWindowMessage(hwnd, message, wParam, lParam, result, m_mapId);
    }

private:
    MessageMap* m_owner;   // not owned
    DWORD m_mapId;
};

} // namespace platform

#pragma once
// The window of an object that holds a window rather than being one: every
// message goes to the owner's ProcessHeldWindowMessage, and what that leaves
// gets the default processing. The window's class is Owner::HeldWindowClass(),
// one class per kind of owner and module; the window binds to its object as
// every window of ours does, from WM_NCCREATE on.
//
//   class CPanel {
//       static platform::WindowClassInfo HeldWindowClass() { return {L"Panel"}; }
//       bool ProcessHeldWindowMessage(UINT message, WPARAM, LPARAM, LRESULT& result);
//       friend class platform::HeldWindow<CPanel>;
//       platform::HeldWindow<CPanel> m_window{this};
//   };

#include <windows.h>

#include "platform/window/WindowImpl.h"

namespace platform {

template <class Owner>
class HeldWindow : public WindowImpl<HeldWindow<Owner>> {
public:
    explicit HeldWindow(Owner* owner) noexcept : m_owner(owner) {}

    static WindowClassInfo GetWndClassInfo() { return Owner::HeldWindowClass(); }

    Owner* GetOwner() const noexcept { return m_owner; }
    // The owner of a window of this kind made by this module, or none.
    static Owner* OwnerOf(HWND hwnd) noexcept
    {
        HeldWindow* window = HeldWindow::FromHandle(hwnd);
        return window ? window->m_owner : nullptr;
    }
    // The owner hears nothing more: for an owner that is going while its
    // window still lives.
    void ForgetOwner() noexcept { m_owner = nullptr; }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        return mapId == 0 && m_owner && m_owner->ProcessHeldWindowMessage(message, wParam, lParam, result);
    }

private:
    Owner* m_owner;   // not owned: it holds this window
};

} // namespace platform

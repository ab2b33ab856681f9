#pragma once
// The window of an object that is not a window class itself: its messages go
// to the owner's HandleMessage until the owner lets go (as it starts to go
// itself), and the owner hears through OnWindowGone when the window was
// destroyed without it (with its parent). The owner provides
//
//   static platform::WindowClassInfo GetWndClassInfo();
//   bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
//   void OnWindowGone();
//
// Each owner type has a window class of its own.

#include <windows.h>

#include "platform/window/WindowImpl.h"

namespace platform {

template <class Owner>
class OwnerWindow : public WindowImpl<OwnerWindow<Owner>> {
public:
    explicit OwnerWindow(Owner& owner) noexcept : m_owner(&owner) {}
    ~OwnerWindow()
    {
        LetGo();
        if (this->m_hWnd) this->DestroyWindow();
    }

    static WindowClassInfo GetWndClassInfo() { return Owner::GetWndClassInfo(); }

    // Messages from now on get the default processing only.
    void LetGo() noexcept { m_owner = nullptr; }

private:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        return m_owner && m_owner->HandleMessage(message, wParam, lParam, result);
    }
    void OnFinalMessage(HWND) override
    {
        if (m_owner) m_owner->OnWindowGone();
    }

    Owner* m_owner;
};

} // namespace platform

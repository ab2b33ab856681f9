#pragma once
// Typed wrapper over the common controls' tool-tip control.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ToolTipCtrlT : public TBase {
public:
    ToolTipCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return TOOLTIPS_CLASSW; }

    void Activate(bool active) { SendAs<void>(this->m_hWnd, TTM_ACTIVATE, active); }
    bool AddTool(const TTTOOLINFOW* tool) { return SendAs<bool>(this->m_hWnd, TTM_ADDTOOLW, 0, tool); }
    void DelTool(const TTTOOLINFOW* tool) { SendAs<void>(this->m_hWnd, TTM_DELTOOLW, 0, tool); }
    int GetToolCount() const { return SendAs<int>(this->m_hWnd, TTM_GETTOOLCOUNT); }
    void UpdateTipText(const TTTOOLINFOW* tool) { SendAs<void>(this->m_hWnd, TTM_UPDATETIPTEXTW, 0, tool); }
    void NewToolRect(const TTTOOLINFOW* tool) { SendAs<void>(this->m_hWnd, TTM_NEWTOOLRECTW, 0, tool); }
    // icon: TTI_NONE, TTI_INFO, TTI_WARNING or TTI_ERROR.
    bool SetTitle(UINT_PTR icon, const wchar_t* title) { return SendAs<bool>(this->m_hWnd, TTM_SETTITLEW, icon, title); }
    // For a tracking tool tip: where it shows (in screen coordinates), and
    // whether it does.
    void TrackPosition(POINT screen)
    {
        SendAs<void>(this->m_hWnd, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    }
    void TrackActivate(bool active, const TTTOOLINFOW* tool)
    {
        SendAs<void>(this->m_hWnd, TTM_TRACKACTIVATE, active, tool);
    }
    void RelayEvent(const MSG* message) { SendAs<void>(this->m_hWnd, TTM_RELAYEVENT, 0, message); }
    void SetDelayTime(DWORD which, int milliseconds)
    {
        SendAs<void>(this->m_hWnd, TTM_SETDELAYTIME, which, MAKELPARAM(milliseconds, 0));
    }
    int SetMaxTipWidth(int width) { return SendAs<int>(this->m_hWnd, TTM_SETMAXTIPWIDTH, 0, width); }
    void Pop() { SendAs<void>(this->m_hWnd, TTM_POP); }
};

using ToolTipCtrl = ToolTipCtrlT<Window>;

// A tool tip names the framework window that answers its text requests in a
// window property of ours, never in its user data, which belongs to whoever
// made the tool tip and may hold anything.
constexpr const wchar_t* kToolTipOwnerProperty = L"Vexlo.ToolTipOwner";
inline void SetToolTipOwner(HWND tip, HWND owner) { ::SetPropW(tip, kToolTipOwnerProperty, owner); }
inline HWND GetToolTipOwner(HWND tip) { return static_cast<HWND>(::GetPropW(tip, kToolTipOwnerProperty)); }

} // namespace platform

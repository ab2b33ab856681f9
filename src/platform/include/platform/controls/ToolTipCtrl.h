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
    void RelayEvent(const MSG* message) { SendAs<void>(this->m_hWnd, TTM_RELAYEVENT, 0, message); }
    void SetDelayTime(DWORD which, int milliseconds)
    {
        SendAs<void>(this->m_hWnd, TTM_SETDELAYTIME, which, MAKELPARAM(milliseconds, 0));
    }
    int SetMaxTipWidth(int width) { return SendAs<int>(this->m_hWnd, TTM_SETMAXTIPWIDTH, 0, width); }
    void Pop() { SendAs<void>(this->m_hWnd, TTM_POP); }
};

using ToolTipCtrl = ToolTipCtrlT<Window>;

} // namespace platform

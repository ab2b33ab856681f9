/*
 * Wraps the system track bar as a control and passes its horizontal scroll messages, reflected
 * back by the parent, to ScrollEvent.
 */
#include "ui/controls/VxlTrackBar.h"

#include "platform/window/Reflection.h"

platform::WindowClassInfo CVxlTrackBar::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlTrackBar";
    info.superclassOf = TRACKBAR_CLASSW;
    return info;
}

CVxlTrackBar::CVxlTrackBar()
{
    m_alignX.SetFromInt(0);
    m_alignY.SetFromInt(2);
    m_defaultCX.SetFromInt(120);
    m_defaultCY.SetFromInt(16);
    m_tabStop.SetFromInt(1);
}

CVxlTrackBar::~CVxlTrackBar()
{
    // The window goes while this object is still whole, since it may send messages here as it
    // closes.
    DestroyWindow();
}

void CVxlTrackBar::CreateHwnd()
{
    CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0);
}

bool CVxlTrackBar::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    if (mapId == 0 && message == OCM_HSCROLL) {
        ScrollEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam);
        // The message goes under its plain number to the system's default procedure, not to the
        // track bar's own.
        result = ::DefWindowProcW(hwnd, WM_HSCROLL, wParam, lParam);
        return true;
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

/*
 * Wraps the system push button so that its size, default look and clicks follow the control's
 * properties. State set before the window exists is kept in members, which GetWndStyle and
 * CreateHwnd read when the window is made. Button notifications that the parent sends back go
 * through HandleButtonReflections, which is given ClickEvent, while Click fires the same event
 * from code.
 */
#include "ui/controls/VxlButton.h"

#include <algorithm>

#include "ButtonMessages.h"
#include "TextMeasureDC.h"

platform::WindowClassInfo CVxlButton::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlButton";
    info.superclassOf = L"BUTTON";
    return info;
}

CVxlButton::CVxlButton()
    : m_shrinkToFitX("ShrinkToFitX", false, &m_properties),
      m_shrinkToFitY("ShrinkToFitY", false, &m_properties),
      m_buttonID("ButtonID", 0, &m_properties),
      m_marginX(::GetSystemMetrics(SM_CXEDGE) + 4),
      m_marginY(::GetSystemMetrics(SM_CYEDGE) + 2)
{
    m_defaultCX.SetFromInt(75);
    m_defaultCY.SetFromInt(23);
    m_tabStop.SetFromInt(1);
}

void CVxlButton::SetDefault(bool on)
{
    m_default = on;
    if (m_hWnd) SetButtonStyle(on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, true);
}

int CVxlButton::Click(INT_PTR a, INT_PTR b)
{
    // A disabled button fires nothing and returns 0.
    if (!m_enabled.GetValue()) return 0;
    return ClickEvent.Fire(reinterpret_cast<INT_PTR>(this), a, b);
}

void CVxlButton::CreateHwnd()
{
    CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), m_buttonID.GetValue());
}

DWORD CVxlButton::GetWndStyle()
{
    return CVxlWindow::GetWndStyle() | (m_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void CVxlButton::CalcDefaultSize()
{
    // The size is worked out once and kept until m_defaultSizeStale is set again.
    if (!m_defaultSizeStale) return;
    // With a system edge of 2 pixels the margins are 6 and 4. A label measured as 100 by 13 gives
    // 112 by 21, and the default height then raises this to 112 by 23 unless ShrinkToFitY is on.
    // An icon gives 22 by 20, with one margin in each direction instead of two.
    SIZE size{2 * m_marginX, 2 * m_marginY};
    if (GetIcon()) {
        size = SIZE{m_marginX + 16, m_marginY + 16};
    } else if (const tstring& label = m_label.GetText(); !label.empty()) {
        // Until there is a window to measure with, the label counts as 50 by 13.
        SIZE extent{50, 13};
        if (m_hWnd) {
            CTextMeasureDC dc(m_hWnd, m_font.GetHandle());
            if (!dc.GetExtent(label.c_str(), static_cast<int>(label.size()), &extent)) extent = SIZE{};
        }
        size.cx += extent.cx;
        size.cy += extent.cy;
    }
    if (!m_shrinkToFitX.GetValue()) size.cx = std::max<LONG>(size.cx, m_defaultCX.GetValue());
    if (!m_shrinkToFitY.GetValue()) size.cy = std::max<LONG>(size.cy, m_defaultCY.GetValue());
    m_defaultSize = size;
    m_defaultSizeStale = false;
}

bool CVxlButton::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    if (mapId == 0 && HandleButtonReflections(GetParentHwnd(), reinterpret_cast<INT_PTR>(this), ClickEvent, message,
                                              wParam, lParam, result))
        return true;
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

#include "ui/controls/VxlCheckableButton.h"

#include <algorithm>

#include "ButtonMessages.h"
#include "TextMeasureDC.h"

namespace {

// Room for the check mark or radio circle beside the label.
constexpr int kMarkWidth = 22;

} // namespace

platform::WindowClassInfo CVxlCheckableButton::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlCheckableButton";
    info.superclassOf = L"BUTTON";
    return info;
}

CVxlCheckableButton::CVxlCheckableButton()
{
    m_alignY.SetFromInt(2);
    m_tabStop.SetFromInt(1);
}

bool CVxlCheckableButton::GetCheck()
{
    if (m_hWnd) m_checked = ButtonT::GetCheck() == BST_CHECKED;
    return m_checked;
}

void CVxlCheckableButton::SetCheck(bool checked)
{
    m_checked = checked;
    if (m_hWnd) ButtonT::SetCheck(checked ? BST_CHECKED : BST_UNCHECKED);
}

void CVxlCheckableButton::CreateHwnd()
{
    CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0);
    if (m_hWnd) ButtonT::SetCheck(m_checked ? BST_CHECKED : BST_UNCHECKED);
}

void CVxlCheckableButton::MeasureLabel()
{
    if (!m_defaultSizeStale) return;
    const tstring& label = m_label.GetText();
    CTextMeasureDC dc(m_hWnd, m_font.GetHandle());
    SIZE size{};
    if (dc.GetExtent(label.c_str(), static_cast<int>(label.size()), &size)) {
        size.cx += kMarkWidth;
        size.cy = std::max<LONG>(size.cy, m_defaultCY.GetValue());
    } else {
        size = SIZE{m_defaultCX.GetValue(), m_defaultCY.GetValue()};
    }
    m_defaultSize = size;
    m_defaultSizeStale = false;
}

bool CVxlCheckableButton::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                               LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && HandleButtonReflections(GetParentHwnd(), reinterpret_cast<INT_PTR>(this), ClickEvent, message,
                                              wParam, lParam, result))
        return true;
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

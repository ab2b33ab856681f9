/*
 * Wraps the system STATIC control to show a label, a bitmap or an icon, and works out how much
 * room it needs. A bitmap goes before an icon and an icon before the label, for the style as well
 * as the size. Changes of the image mark the default size stale, and CalcDefaultSize measures
 * again only then.
 */
#include "ui/controls/VxlStatic.h"

#include <algorithm>

#include "ControlColors.h"
#include "TextMeasureDC.h"

platform::WindowClassInfo CVxlStatic::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlStatic";
    info.superclassOf = L"STATIC";
    return info;
}

CVxlStatic::CVxlStatic()
    : m_maxChars("MaxChars", 0, &m_properties),
      m_bitmap("Bitmap", -1, &m_properties),
      m_bitmapStyle("BitmapStyle", SS_CENTERIMAGE, &m_properties),
      m_textColor("TextColor", ::GetSysColor(COLOR_BTNTEXT), &m_properties)
{
    m_alignX.SetFromInt(0);
    m_alignY.SetFromInt(2);
    m_defaultCX.SetFromInt(10);
    m_defaultCY.SetFromInt(13);
    m_bitmap.SetChangeCallback(MakeNotifyEvent(this, &CVxlStatic::OnBitmapChanged));
    m_textColor.SetChangeCallback(MakeNotifyEvent(this, &CVxlStatic::OnTextColorChanged));
}

void CVxlStatic::CreateHwnd()
{
    if (!CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0)) return;
    // An image set before the window existed could not be sent to it, so it is sent now.
    if (m_bitmap.GetBitmap()) OnBitmapChanged();
    if (GetIcon()) OnIconChanged();
}

DWORD CVxlStatic::TextAlignment()
{
    // Alignment and image type share the same style bits: SS_CENTER (1) joined to SS_BITMAP (0xE)
    // would give 0xF, another type.
    if (ShowsImage()) return 0;
    // The property counts 1 as right and 2 as centred while the styles have it the other way
    // round, so the value cannot be used directly.
    switch (m_alignX.GetValue()) {
    case 2:
        return SS_CENTER;
    case 1:
        return SS_RIGHT;
    default:
        return SS_LEFT;
    }
}

DWORD CVxlStatic::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle() | TextAlignment();
    // One image type only: the bitmap wins, as it does for the size.
    if (m_bitmap.GetBitmap()) {
        style |= m_bitmapStyle.GetValue() | SS_BITMAP;
    } else if (GetIcon()) {
        style |= SS_ICON;
    }
    return style;
}

void CVxlStatic::OnBitmapChanged()
{
    m_defaultSizeStale = true;
    // The property keeps its bitmap; the one the control gives back is not ours.
    if (m_hWnd) SetBitmap(m_bitmap.GetBitmap());
}

void CVxlStatic::OnIconChanged()
{
    m_defaultSizeStale = true;
    if (m_hWnd) SetIcon(GetIcon());
}

void CVxlStatic::OnAlignXChanged()
{
    // The mask below is 3; on an image control it would cut into the type and turn 0xE into 0xC.
    if (!m_hWnd || ShowsImage()) return;
    ModifyStyle(SS_LEFT | SS_CENTER | SS_RIGHT, TextAlignment());
    Invalidate();
}

void CVxlStatic::CalcDefaultSize()
{
    if (!m_defaultSizeStale) return;
    SIZE size{};
    if (m_bitmap.GetBitmap()) {
        m_bitmap.GetSize(&size);
    } else if (GetIcon()) {
        m_icon.GetSize(&size);
    } else {
        const tstring& label = m_label.GetText();
        // The line with the most characters (the first of equals) gives the width.
        size_t longestStart = 0, longestLength = 0;
        // Running up to and including the size makes an empty label pass once and then end. For
        // lines of 2, 4 and 4 characters the result is start 3, length 4.
        for (size_t start = 0; start <= label.size();) {
            size_t end = label.find(L'\n', start);
            if (end == tstring::npos) end = label.size();
            if (end - start > longestLength || start == 0) {
                longestStart = start;
                longestLength = end - start;
            }
            start = end + 1;
        }
        bool cut = false;
        // MaxChars limits only the measured width: with 40 characters and a limit of 20, the first
        // 20 give the width, and the whole label is then wrapped to it for the height.
        if (const int maxChars = m_maxChars.GetValue(); maxChars > 0 && static_cast<size_t>(maxChars) < longestLength) {
            longestLength = static_cast<size_t>(maxChars);
            cut = true;
        }
        CTextMeasureDC dc(m_hWnd, m_font.GetHandle());
        if (!dc.GetExtent(label.c_str() + longestStart, static_cast<int>(longestLength), &size)) {
            size = SIZE{m_defaultCX.GetValue(), m_defaultCY.GetValue()};
        } else if (!label.empty() || cut) {
            size.cy = dc.WrappedHeight(label.c_str(), static_cast<int>(label.size()), size.cx);
        }
    }
    // The default width and height act as a minimum.
    m_defaultSize.cx = std::max<LONG>(size.cx, m_defaultCX.GetValue());
    m_defaultSize.cy = std::max<LONG>(size.cy, m_defaultCY.GetValue());
    m_defaultSizeStale = false;
}

bool CVxlStatic::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId)
{
    if (mapId == 0 && message == OCM_CTLCOLORSTATIC) {
        // The result of this message is the brush for the background, so it has to be handed back
        // with true to reach the control.
        result = ParentDefaultColors(GetParentHwnd(), message, wParam, lParam);
        return true;
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

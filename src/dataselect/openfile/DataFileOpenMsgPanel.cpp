/*
 * Shows a one-line message with a warning icon in a tinted box inside a sunken client area. A
 * label change only marks the geometry stale and asks for a repaint; the next WM_PAINT measures
 * the text in Layout and keeps the result in m_box and m_text, and Paint draws from those
 * rectangles. Measuring waits for painting because it needs a device context with the right font
 * selected.
 */
#include "dataselect/openfile/DataFileOpenMsgPanel.h"
#include "platform/gdi/Brush.h"

#include <algorithm>

namespace {

// A light tint of the button face.
COLORREF LightTint(COLORREF colour)
{
    // Moves a channel two thirds of the way to 255, so the result cannot overflow: 240 becomes 240
    // + 15 * 2 / 3 = 250, and 255 stays 255.
    auto lighter = [](int part) { return part + (255 - part) * 2 / 3; };
    return RGB(lighter(GetRValue(colour)), lighter(GetGValue(colour)), lighter(GetBValue(colour)));
}

} // namespace

CDataFileOpenMsgPanel::CDataFileOpenMsgPanel()
    : m_icon(LoadIconW(nullptr, IDI_WARNING)), m_boxColour(LightTint(GetSysColor(COLOR_BTNFACE)))
{
}

DWORD CDataFileOpenMsgPanel::GetWndStyle()
{
    return CVxlCustom::GetWndStyle() | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void CDataFileOpenMsgPanel::OnLabelChanged()
{
    CVxlCustom::OnLabelChanged();
    // The flag outlives a label set before the window exists, so the first paint still measures
    // the new text.
    m_layoutDirty = true;
    if (m_hWnd) Invalidate();
}

bool CDataFileOpenMsgPanel::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                 LRESULT& result, DWORD mapId)
{
    switch (message) {
    case WM_ERASEBKGND:
        // A nonzero result tells Windows the background is done. Paint fills the whole client area
        // itself, so erasing first would only add flicker.
        result = 1;
        return true;
    case WM_PAINT:
        Paint();
        result = 0;
        return true;
    default:
        return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }
}

void CDataFileOpenMsgPanel::Layout(HDC dc)
{
    RECT measured{0, 0, 300, 0};
    // With DT_CALCRECT a single line sets the right edge to the end of the text, so the 300 is a
    // starting value and not a limit.
    DrawTextW(dc, GetLabel(), -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    const int textWidth = measured.right - measured.left;
    const int textHeight = measured.bottom - measured.top;
    const int iconSize = m_icon ? GetSystemMetrics(SM_CXICON) : 0;
    const int left = kBoxOffset, top = kBoxOffset;
    if (m_icon) {
        const int height = std::max(iconSize, textHeight) + 2 * kPadding;
        m_box = RECT{left, top, left + textWidth + iconSize + 3 * kPadding, top + height};
        // Text lower than the icon is centred against it: a 32 pixel icon and 16 pixel text give
        // an offset of 8. Taller text starts right at the padding.
        const int textTop = top + kPadding + (textHeight < iconSize ? (iconSize - textHeight) / 2 : 0);
        const int textLeft = left + kPadding + iconSize + kPadding;
        m_text = RECT{textLeft, textTop, textLeft + textWidth, textTop + textHeight};
    } else {
        m_box = RECT{left, top, left + textWidth + 2 * kPadding, top + textHeight + 2 * kPadding};
        m_text = RECT{left + kPadding, top + kPadding, left + kPadding + textWidth, top + kPadding + textHeight};
    }
    m_layoutDirty = false;
}

void CDataFileOpenMsgPanel::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)) ? reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))
                                                                                         : GetStockObject(DEFAULT_GUI_FONT));
    // Has to follow the font selection above, since Layout measures with whatever font the device
    // context holds.
    if (m_layoutDirty) Layout(dc);
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    FillRect(dc, &m_box, platform::Brush::Solid(m_boxColour));
    RECT frame = m_box;
    DrawEdge(dc, &frame, BDR_RAISEDOUTER, BF_FLAT | BF_RECT);
    if (m_icon) DrawIcon(dc, m_box.left + kPadding, m_box.top + kPadding, m_icon);
    SetBkMode(dc, TRANSPARENT);
    RECT text = m_text;
    DrawTextW(dc, GetLabel(), -1, &text, DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    EndPaint(m_hWnd, &paint);
}

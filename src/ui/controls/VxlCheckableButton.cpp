#include "ui/controls/VxlCheckableButton.h"

#include <algorithm>
#include <string>

#include "ButtonMessages.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "TextMeasureDC.h"

namespace {

// Room for the check mark or radio circle beside the label.
constexpr int kMarkWidth = 22;

// The system draws a disabled label embossed through a bitmap exactly as
// wide as the text's advance, so a last glyph that inks past its advance
// (the "n" of "min" in the dialog font) loses its last column. The label is
// drawn over once more the same way, in a bitmap with room to its right, in
// the same paint: drawn after it, the label showed cut in between.
void RedrawDisabledLabel(HWND hwnd, HDC dc)
{
    const int length = ::GetWindowTextLengthW(hwnd);
    if (length <= 0 || !dc) return;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(hwnd, text.data(), length + 1)));
    const platform::ScopedSelectObject font(dc, reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    RECT client{};
    ::GetClientRect(hwnd, &client);
    // Where the system puts the label: past the box and half a digit's
    // width, one pixel in for the focus frame, centred upright.
    INT digit = 0;
    ::GetCharWidth32W(dc, L'0', L'0', &digit);
    const int box = ::MulDiv(12, ::GetDeviceCaps(dc, LOGPIXELSX), 96) + 1;
    RECT label{0, 0, 0, 0};
    ::DrawTextW(dc, text.c_str(), -1, &label, DT_CALCRECT | DT_SINGLELINE);
    const int left = client.left + box + digit / 2 + 1;
    const int top = client.top + (client.bottom - client.top - (label.bottom - label.top)) / 2;
    // Two pixels more than the advance: the ink of a last glyph fits.
    const int width = std::min<int>(label.right - label.left + 2, client.right - left);
    ::DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), static_cast<WPARAM>(text.size()), left,
                 top, width, label.bottom - label.top, DST_PREFIXTEXT | DSS_DISABLED);
}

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
    // Only the plain label, left of nothing, on one line, centred upright.
    constexpr DWORD kOtherLabels = BS_LEFTTEXT | BS_MULTILINE | BS_PUSHLIKE | BS_CENTER | BS_VCENTER | BS_ICON | BS_BITMAP;
    if (mapId == 0 && (message == WM_PAINT || message == WM_PRINTCLIENT) && !::IsWindowEnabled(hwnd) &&
        !(GetStyle() & kOtherLabels) && !(GetExStyle() & WS_EX_RIGHT)) {
        // The button paints into the DC it is given, as for WM_PRINTCLIENT.
        if (message == WM_PAINT && !wParam) {
            const platform::PaintDC paint(hwnd);
            result = DefWindowProc(message, reinterpret_cast<WPARAM>(static_cast<HDC>(paint)), lParam);
            RedrawDisabledLabel(hwnd, paint);
        } else {
            result = DefWindowProc(message, wParam, lParam);
            RedrawDisabledLabel(hwnd, reinterpret_cast<HDC>(wParam));
        }
        return true;
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

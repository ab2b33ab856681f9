/*
 * Paints a menu bar and its popup items in flat colours derived from the system palette. The bar
 * is a superclassed common toolbar, whose buttons are painted through custom draw in
 * OnMenuBarCustomDraw. Popup items are painted by DrawItem in layers: background first, then
 * separator or text, then the check box, and last the icon or check mark. Both paths share the
 * small helpers for tinted colours and framed boxes, and both leave mnemonic text to the platform
 * layer.
 */
#include "frame/commandbar/VxlCommandBarImpl.h"

#include <algorithm>
#include <string>

#include "ui/gdi/BoldFontSelector.h"
#include "ui/gdi/BrushSelector.h"
#include "ui/gdi/GdiUtilities.h"
#include "ui/gdi/PenSelector.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/MnemonicText.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace {

// OBM_CHECK, which <windows.h> shows only with OEMRESOURCE defined first.
constexpr int kSystemCheckMark = 32760;

// The system colour is read on each call and not cached, so a changed colour scheme shows at the
// next paint.
COLORREF Tint(int systemColor, int lightness, int saturation = 0)
{
    return AdjustColor(::GetSysColor(systemColor), lightness, saturation);
}

// Rectangle outlines with the pen and fills with the brush in one call. It leaves out the right
// and bottom coordinates, so the frame stays inside the rectangle.
void FrameRect(HDC dc, const RECT& rect, COLORREF pen, COLORREF brush)
{
    CPenSelector penSelected(dc, pen);
    CBrushSelector brushSelected(dc, brush);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

// Opaque text output of no characters paints just the background, so no brush is needed. The
// context keeps the new background colour afterwards.
void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    ::SetBkColor(dc, color);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

} // namespace

platform::WindowClassInfo CVxlCommandBarImpl::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlCommandBar";
    info.superclassOf = TOOLBARCLASSNAMEW;
    return info;
}

LRESULT CVxlCommandBarImpl::OnMenuBarCustomDraw(NMCUSTOMDRAW* draw)
{
    switch (draw->dwDrawStage) {
    case CDDS_PREPAINT:
        // Without this answer the toolbar would send no item stage, and the case below would not
        // run.
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
        const std::wstring text = GetButtonText(static_cast<UINT>(draw->dwItemSpec));
        COLORREF textColor;
        if (draw->uItemState & CDIS_HOT) {
            FrameRect(draw->hdc, draw->rc, ::GetSysColor(COLOR_HIGHLIGHT), Tint(COLOR_HIGHLIGHT, 72));
            textColor = ::GetSysColor(COLOR_MENUTEXT);
        } else {
            // The bar's text turns grey while another top-level window is active.
            const bool active = ::GetActiveWindow() == GetTopLevelParent();
            textColor = ::GetSysColor(active ? COLOR_BTNTEXT : COLOR_BTNSHADOW);
        }
        ::SetTextColor(draw->hdc, textColor);
        ::SetBkMode(draw->hdc, TRANSPARENT);
        // The context belongs to the toolbar, so the font it came with is put back after drawing.
        HGDIOBJ font = ::SelectObject(draw->hdc, ::GetStockObject(DEFAULT_GUI_FONT));
        platform::DrawMnemonicText(draw->hdc, text.c_str(), -1, draw->rc, DT_VCENTER | DT_CENTER);
        ::SelectObject(draw->hdc, font);
        // Keeps the toolbar from painting its own button over this one.
        return CDRF_SKIPDEFAULT;
    }
    }
    return CDRF_DODEFAULT;
}

void CVxlCommandBarImpl::DrawItem(const DRAWITEMSTRUCT* draw, const platform::CommandBarItem& item)
{
    HDC dc = draw->hDC;
    const RECT& rect = draw->rcItem;
    // The image width sets the columns. With 16 pixel images the icon column is 22 wide and text
    // and separator start 30 pixels from the left edge.
    const int bx = GetImageSize().cx;
    const int bw = GetItemButtonWidth();
    const bool separator = (item.type & MFT_SEPARATOR) != 0;
    // A leading @ marks a title: it is drawn bold without the @ and doesn't show a selection.
    const bool title = !separator && !item.text.empty() && item.text[0] == L'@';
    const bool selected = (draw->itemState & ODS_SELECTED) && !title;
    const bool disabled = (draw->itemState & ODS_GRAYED) != 0;
    const bool checked = (draw->itemState & ODS_CHECKED) != 0;
    const bool isDefault = (draw->itemState & ODS_DEFAULT) != 0;

    if (selected) {
        // A disabled item still gets the selection frame, but filled with a shade of the button
        // face and not of the highlight.
        FrameRect(dc, rect, ::GetSysColor(COLOR_HIGHLIGHT),
                  disabled ? Tint(COLOR_BTNFACE, 73) : Tint(COLOR_HIGHLIGHT, 72));
    } else {
        // Text, icon column and separator all start from the item's left
        // edge, so they line up wherever the menu puts its items.
        Fill(dc, RECT{rect.left, rect.top, rect.left + bx + 6, rect.bottom}, Tint(COLOR_BTNFACE, 20));
        Fill(dc, RECT{rect.left + bx + 6, rect.top, rect.right, rect.bottom}, ::GetSysColor(COLOR_MENU));
    }

    if (separator) {
        // The line is one pixel high at half height: an item from 0 to 7 gets it at 3. A separator
        // has no text, check or icon, so drawing ends here.
        const int y = (rect.top + rect.bottom) / 2;
        Fill(dc, RECT{rect.left + bx + 14, y, rect.right - 1, y + 1}, Tint(COLOR_BTNFACE, -18));
        return;
    }

    {
        const std::wstring text = title ? item.text.substr(1) : item.text;
        // A tab splits the label from its shortcut. In "Open\tCtrl+O" it is at 4, so four
        // characters are drawn on the left and the rest goes right-aligned, 12 pixels from the
        // edge.
        const size_t tab = text.find(L'\t');
        // The selector lives to the end of this block, so it covers both the label and the
        // shortcut.
        CBoldFontSelector weight(dc, isDefault || title);
        ::SetTextColor(dc, disabled ? Tint(COLOR_BTNFACE, -18) : ::GetSysColor(COLOR_MENUTEXT));
        ::SetBkMode(dc, TRANSPARENT);
        const RECT textRect{rect.left + bx + 14, rect.top, rect.right, rect.bottom};
        platform::DrawMnemonicText(dc, text.c_str(), static_cast<int>(tab == std::wstring::npos ? text.size() : tab),
                                   textRect, DT_VCENTER | DT_LEFT);
        if (tab != std::wstring::npos) {
            RECT keyRect{rect.left + bx + 14, rect.top, rect.right - 12, rect.bottom};
            ::DrawTextW(dc, text.c_str() + tab + 1, -1, &keyRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
    }

    // Kept outside the check box branch because the check mark below needs the same colour as its
    // background.
    COLORREF checkColor = 0;
    if (checked) {
        checkColor = disabled ? Tint(COLOR_BTNFACE, 73)
                              : selected ? Tint(COLOR_HIGHLIGHT, 50, -50) : Tint(COLOR_HIGHLIGHT, 70, -57);
        FrameRect(dc, RECT{rect.left + 1, rect.top + 1, rect.left + bw - 2, rect.bottom - 1},
                  ::GetSysColor(COLOR_HIGHLIGHT), checkColor);
    }

    HIMAGELIST images = GetImages();
    if (images && item.image >= 0) {
        // A disabled item's icon is its own, greyed, where it would stand.
        if (disabled) {
            ImageList_Draw(GetDisabledImages(), item.image, dc, rect.left + 3, rect.top + 4, ILD_TRANSPARENT);
        } else if (selected && !checked) {
            // ImageList_GetIcon makes a new icon, which must be destroyed here or each repaint
            // would leak one. Its one-colour shape is the shadow, drawn 2 pixels right of and
            // below the real image, so the selected icon looks raised.
            HICON icon = ImageList_GetIcon(images, item.image, ILD_NORMAL);
            platform::Brush shadow;
            shadow.CreateSolidBrush(Tint(COLOR_HIGHLIGHT, 50, -66));
            ::DrawStateW(dc, shadow, nullptr, reinterpret_cast<LPARAM>(icon), 0, rect.left + 4, rect.top + 5, bx, bx,
                         DST_ICON | DSS_MONO);
            ::DestroyIcon(icon);
            ImageList_Draw(images, item.image, dc, rect.left + 2, rect.top + 3, ILD_TRANSPARENT);
        } else {
            ImageList_Draw(images, item.image, dc, rect.left + 3, rect.top + 4, ILD_TRANSPARENT);
        }
    } else if (checked) {
        // Items that are checked but have no image get the system check mark. Copying a monochrome
        // bitmap to a colour context paints its 0 bits in the text colour and its 1 bits in the
        // background colour, so both are set before the copy.
        platform::Bitmap mark;
        platform::DC source;
        if (mark.LoadBitmap(nullptr, kSystemCheckMark) && source.CreateCompatibleDC(dc)) {
            const platform::ScopedSelectObject selected(source, mark);
            const SIZE size = mark.GetSize();
            ::SetBkColor(dc, checkColor);
            ::SetTextColor(dc, ::GetSysColor(COLOR_MENUTEXT));
            // The mark is cut to two pixels less than the image width, 14 for 16 pixel images, to
            // stay within the icon column.
            const int width = std::min<int>(size.cx, bx - 2);
            ::BitBlt(dc, rect.left + 5, rect.top + 3, width, size.cy, source, 0, 0, SRCCOPY);
        }
    }
}

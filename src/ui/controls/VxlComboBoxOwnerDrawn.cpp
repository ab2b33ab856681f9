/*
 * Draws the entries of an owner-drawn combo box when its owner has not. ProcessWindowMessage takes
 * the reflected draw request and gives it to DrawEntry, which paints background, text and focus
 * frame in that order, so that the later ones lie on top. The text comes from m_items, matched by
 * the index that CVxlComboBox keeps in step with the control.
 */
#include "ui/controls/VxlComboBoxOwnerDrawn.h"

#include "platform/gdi/ScopedSelectObject.h"
#include "platform/window/MessageMap.h"

bool CVxlComboBoxOwnerDrawn::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                  LRESULT& result, DWORD mapId)
{
    // Reflected back only when the owner left the entry undrawn.
    if (mapId == 0 && message == OCM_DRAWITEM) {
        DrawEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    return CVxlComboBox::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CVxlComboBoxOwnerDrawn::DrawEntry(const DRAWITEMSTRUCT& item)
{
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    RECT rect = item.rcItem;
    ::FillRect(item.hDC, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // An item number of -1 stands for no entry, as in an empty box: just the background and, if
    // asked for, the focus frame are drawn.
    if (item.itemID != static_cast<UINT>(-1)) {
        // Without CBS_HASSTRINGS the control keeps no texts: the item list has them.
        tstring text;
        for (const auto& entry : m_items) {
            if (entry->index == static_cast<int>(item.itemID)) text = entry->text;
        }
        // The context comes with no font of the control's own selected.
        platform::ScopedSelectObject font(item.hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        // The old mode and colour are put back below, as the context is the control's.
        const int oldMode = ::SetBkMode(item.hDC, TRANSPARENT);
        const COLORREF oldColour = ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT textRect = rect;
        textRect.left += 2;
        ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        ::SetTextColor(item.hDC, oldColour);
        ::SetBkMode(item.hDC, oldMode);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) ::DrawFocusRect(item.hDC, &rect);
}

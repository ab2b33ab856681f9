#include "dataselect/DSCtrlListHeader.h"

#include <commctrl.h>
#include <uxtheme.h>

#include "dataselect/DSCtrlRangePanel.h"
#include "display/rangekey/RangeKey.h"
#include "ui/theme/VxlTheme.h"

namespace {

constexpr UINT_PTR kSubclassId = 0x4453;   // "DS"
constexpr int kHeaderItemPart = 1;         // HP_HEADERITEM
constexpr int kHeaderItemNormal = 1;       // HIS_NORMAL

} // namespace

CDSCtrlListHeader::CDSCtrlListHeader(CDSCtrlRangePanel* panel, HWND list)
    : m_panel(panel), m_list(list), m_theme(std::make_unique<CVxlTheme>())
{
    if (m_list) SetWindowSubclass(m_list, &CDSCtrlListHeader::ListProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

CDSCtrlListHeader::~CDSCtrlListHeader()
{
    if (m_list && IsWindow(m_list)) RemoveWindowSubclass(m_list, &CDSCtrlListHeader::ListProc, kSubclassId);
    CloseTheme();
}

void CDSCtrlListHeader::CloseTheme()
{
    if (m_headerTheme) m_theme->CloseThemeData(static_cast<HTHEME>(m_headerTheme));
    m_headerTheme = nullptr;
}

void CDSCtrlListHeader::SetOwnerDrawn(int first, int count)
{
    m_first = first;
    m_count = count;
    HWND header = reinterpret_cast<HWND>(SendMessageW(m_list, LVM_GETHEADER, 0, 0));
    for (int i = first; header && i < first + count; ++i) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        item.fmt |= HDF_OWNERDRAW;
        SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

LRESULT CALLBACK CDSCtrlListHeader::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* self = reinterpret_cast<CDSCtrlListHeader*>(data);
    switch (message) {
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        if (item && item->hwndItem == header && self->DrawItem(item)) return TRUE;
        break;
    }
    case WM_THEMECHANGED:
        // Reopened at the next header drawing.
        self->CloseTheme();
        break;
    default:
        break;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

// The port columns' items show the swatch of their kind; without a range key
// their title is drawn instead.
bool CDSCtrlListHeader::DrawItem(const DRAWITEMSTRUCT* item)
{
    const int kind = static_cast<int>(item->itemID) - m_first;
    if (kind < 0 || kind >= m_count) return false;
    RECT rect = item->rcItem;
    if (m_theme->IsThemed()) {
        if (!m_headerTheme) m_headerTheme = m_theme->OpenThemeData(item->hwndItem, L"Header");
        if (m_headerTheme)
            m_theme->DrawThemeBackground(static_cast<HTHEME>(m_headerTheme), item->hDC, kHeaderItemPart, kHeaderItemNormal,
                                         &rect, nullptr);
    }
    CRangeKeyItem* keyItem = m_panel->FindRangeKeyItem(kind, nullptr);
    if (!keyItem) {
        const CDSCtrlDataPort* port = m_panel->GetDataPort(kind);
        const tstring title = port ? port->GetTitle() : tstring();
        const int mode = SetBkMode(item->hDC, TRANSPARENT);
        DrawTextW(item->hDC, title.c_str(), -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        SetBkMode(item->hDC, mode);
        return true;
    }
    InflateRect(&rect, -4, -3);
    rect.bottom -= 1;
    const int width = CRangeKeyItem::GetSwatchWidth();
    rect.left = (rect.left + rect.right) / 2 - (width + 1) / 2;
    rect.right = rect.left + width;
    keyItem->DrawSwatch(item->hDC, rect, 0);
    return true;
}

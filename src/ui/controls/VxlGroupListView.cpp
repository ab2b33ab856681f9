/*
 * Adds group header rows to a list view by filtering its messages. m_groups is attached to the
 * window once the base has created it, and from then on it may refuse item changes and paint the
 * header rows.
 */
#include "ui/controls/VxlGroupListView.h"
#include <olectl.h>

CVxlGroupListView::CVxlGroupListView()
{
    m_ownerData.Assign(false);
}

void CVxlGroupListView::CreateHwnd()
{
    CVxlListView::CreateHwnd();
    m_groups.Attach(m_hWnd);
}

bool CVxlGroupListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId == 0 && message == OCM_NOTIFY) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (change->hdr.code == LVN_ITEMCHANGING && m_groups.RefusesChange(change)) {
            // TRUE in answer to LVN_ITEMCHANGING makes the list view drop the change.
            result = TRUE;
            return true;
        }
        if (change->hdr.code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            // Without CDRF_NOTIFYITEMDRAW at the first stage the list view would send no per-item
            // stage, and DrawHeaderRow would never run. That call may replace the result set here.
            result = draw->nmcd.dwDrawStage == CDDS_PREPAINT ? CDRF_NOTIFYITEMDRAW : CDRF_DODEFAULT;
            if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) m_groups.DrawHeaderRow(draw, result);
            return true;
        }
    }
    if (mapId == 0 && message == WM_DESTROY) {
        // The rows go with the window, and the header rows with them.
        DeleteAllItems();
        m_groups.Clear();
    }
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

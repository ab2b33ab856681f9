/*
 * Shows the functions of the registry in a one-column list, with the short description of the row
 * under the mouse as a tooltip. Rows carry the function pointer as item data, which the lookups
 * cast back. A mouse move makes the row's rectangle the tooltip's tool and stores the text; the
 * tooltip control later asks for that text by a notification, which is answered ahead of the base
 * class.
 */
#include "analysis/maths/FuncListView.h"

#include <windowsx.h>

#include <algorithm>
#include <set>
#include <vector>

#include "../res/MathsStrings.h"
#include "core/ResourceModules.h"
#include "core/TextConversion.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"

namespace {

// Kinds of the function table that are no functions a user calls: the
// operators and the conversion and resampling entries.
bool IsListedKind(int flags)
{
    // Bits 8 to 11 hold the kind: flags of 0x300 give 3 and are left out, 0x500 gives 5 and is
    // listed.
    const int kind = (flags >> 8) & 0xF;
    return kind < 1 || kind > 4;
}

} // namespace

CFuncListView::CFuncListView()
{
    // A list in owner-data mode stores no item data, and the rows need it for their function
    // pointers.
    m_ownerData.Assign(false);
}

void CFuncListView::FillFunctions()
{
    if (!m_hWnd) return;
    SetRedraw(false);
    if (GetColumns()->GetCount() == 0) {
        GetColumns()->AddColumn(
            std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_MATHS_COLUMN_FUNCTIONS), CVxlListViewColumn::kFitContents, 0));
        UpdateColumns();
    }
    DeleteAllItems();
    struct Row {
        tstring name;
        CMathFunctionDesc* function;
    };
    std::vector<Row> rows;
    std::set<std::string> listed;
    for (const auto& function : GetMathFunctionRegistry()->GetFunctions()) {
        // A name with several entries gets one row, for the first listed entry in registry order.
        // The kind is tested first, so an entry left out does not use up its name.
        if (!IsListedKind(function->GetFlags()) || !listed.insert(function->GetName()).second) continue;
        rows.push_back({FromUtf8(function->GetName()), function.get()});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return ::_wcsicmp(a.name.c_str(), b.name.c_str()) < 0; });
    // The rows borrow these pointers, so the registry's functions have to outlive them.
    for (const Row& row : rows) InsertItem(GetItemCount(), row.name.c_str(), reinterpret_cast<LPARAM>(row.function));
    GetColumns()->FitColumns();
    SetRedraw(true);
    Invalidate();
}

CMathFunctionDesc* CFuncListView::GetFunction(int row) const
{
    return row >= 0 && m_hWnd ? reinterpret_cast<CMathFunctionDesc*>(GetItemData(row)) : nullptr;
}

CMathFunctionDesc* CFuncListView::GetSelectedFunction() const
{
    return m_hWnd ? GetFunction(GetNextItem(-1, LVNI_SELECTED)) : nullptr;
}

void CFuncListView::OnMouseMove(POINT point)
{
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = HitTest(&hit);
    if (row < 0 || row == m_tipRow) return;
    if (!m_tip.IsWindow()) {
        m_tip.Create(platform::ToolTipCtrl::GetWndClassName(), m_hWnd, nullptr, nullptr, WS_POPUP | TTS_NOPREFIX);
        if (!m_tip.IsWindow()) return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    tool.uId = 1;
    // The tool is found by window and id, so both are set before the old one is deleted; there is
    // one tool, moved from row to row.
    m_tip.DelTool(&tool);
    m_tipRow = row;
    CMathFunctionDesc* function = GetFunction(row);
    m_tipText = function ? function->GetShortDescription() : tstring();
    tool.uFlags = TTF_SUBCLASS;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    GetItemRect(row, &tool.rect, LVIR_BOUNDS);
    m_tip.AddTool(&tool);
}

bool CFuncListView::OnTipText(NMHDR* header)
{
    if (!m_tip.IsWindow() || header->hwndFrom != m_tip.m_hWnd) return false;
    m_tip.SetMaxTipWidth(kTipWidth);
    // The control reads the text through this pointer after the call, so it has to be a member and
    // not a local string.
    reinterpret_cast<NMTTDISPINFOW*>(header)->lpszText = m_tipText.data();
    return true;
}

bool CFuncListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    if (mapId == 0) {
        if (message == WM_MOUSEMOVE) {
            OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        } else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOW &&
                   OnTipText(reinterpret_cast<NMHDR*>(lParam))) {
            result = 0;
            return true;
        }
    }
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

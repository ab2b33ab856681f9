/*
 * Draws and drives a report list whose items carry a pointer to a CRow in their item data.
 * Custom-draw notices reflected by the parent reach OnCustomDraw, which lets the row paint the
 * cell, as a heading in CAxisRow or as check box, swatch and text in CTraceRow. Painting also
 * records where the check box lies, and a click is tested against that place, so a row must be
 * painted before its box can be hit. CRangeCells writes the range texts and sets the flags that
 * decide which of them are painted grey.
 */
#include "display/pages/GraphChannelsListView.h"

#include <cmath>

#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/window/Reflection.h"
#include "platform/window/MessageMap.h"
#include "ui/controls/VxlButton.h"

namespace {

constexpr COLORREF kHeadingBackground = RGB(248, 248, 248);

struct CellColors {
    COLORREF background;
    COLORREF text;
};

// The colours of a cell by the item's selection and the list's focus.
CellColors ColorsOf(CGraphChannelsListView* list, int item, COLORREF background, UINT* imageStyle = nullptr)
{
    const bool selected = (list->GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    if (imageStyle) *imageStyle = ILD_NORMAL;
    if (!selected) return {background, ::GetSysColor(COLOR_WINDOWTEXT)};
    if (list->HasFocus()) {
        if (imageStyle) *imageStyle = ILD_FOCUS;
        return {::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHTTEXT)};
    }
    // A selected row keeps a visible, paler mark while another window has the focus.
    if (imageStyle) *imageStyle = ILD_SELECTED;
    return {::GetSysColor(COLOR_BTNFACE), ::GetSysColor(COLOR_BTNTEXT)};
}

void Fill(HDC dc, const RECT& rect, COLORREF color)
{
    platform::Brush brush = platform::Brush::Solid(color);
    ::FillRect(dc, &rect, brush);
}

// The cell's text, single line and vertically centred, with an ellipsis.
void DrawCellText(CGraphChannelsListView* list, HDC dc, int item, int subItem, RECT rect, UINT align,
                  COLORREF color)
{
    tstring text;
    list->GetItemText(item, subItem, text);
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF old = ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), -1, &rect, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SetTextColor(dc, old);
    ::SetBkMode(dc, mode);
}

// Right-aligned cells keep 4 pixels from the right edge.
constexpr int kRightPadding = 4;

} // namespace

CGraphChannelsListView::CGraphChannelsListView()
{
    m_ownerData.Assign(false);
}

bool CGraphChannelsListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                  LRESULT& result, DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_LBUTTONDOWN:
            // True means that the click hit no item and ends here. False passes it on, so the
            // normal click handling still follows, even after a check box was toggled.
            if (OnLButtonDown(platform::PointFromLParam(lParam))) {
                result = 0;
                return true;
            }
            break;
        case WM_SIZE:
            GetColumns()->FitColumns();
            result = 0;
            return true;
        case platform::kReflectedBase + WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (header->code != NM_CUSTOMDRAW) break;
            result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
            return true;
        }
        default:
            break;
        }
    }
    return CVxlCustomListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// An index outside the list gives null, so callers may pass on the -1 of a search without a match.
CGraphChannelsListView::CRow* CGraphChannelsListView::GetRow(int item)
{
    if (item < 0 || item >= GetItemCount()) return nullptr;
    return reinterpret_cast<CRow*>(GetItemData(item));
}

// The bold font is derived from the list's own font at the first call and kept in m_boldFont;
// callers get the shared handle and must not delete it.
HFONT CGraphChannelsListView::GetBoldFont()
{
    if (m_boldFont.IsNull()) {
        LOGFONTW font{};
        HFONT listFont = GetFont();
        if (!listFont) listFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        ::GetObjectW(listFont, sizeof(font), &font);
        font.lfWeight = FW_BOLD;
        m_boldFont.CreateFontIndirect(font);
    }
    return m_boldFont;
}

LRESULT CGraphChannelsListView::OnCustomDraw(NMLVCUSTOMDRAW* record)
{
    switch (record->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        // The control asks in stages: this answer brings one notice per item at the list stage and
        // one per cell at the item stage. CDRF_NOTIFYITEMDRAW and CDRF_NOTIFYSUBITEMDRAW have the
        // same value, so one answer fits both.
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_SUBITEM | CDDS_ITEMPREPAINT: {
        CRow* row = reinterpret_cast<CRow*>(record->nmcd.lItemlParam);
        return row ? row->Draw(this, record) : CDRF_DODEFAULT;
    }
    default:
        return 0;
    }
}

bool CGraphChannelsListView::OnLButtonDown(POINT point)
{
    // A row's check box is placed as the row is drawn: a click that comes
    // before a pending paint would miss it.
    ::UpdateWindow(m_hWnd);
    int item = -1;
    int subItem = 0;
    HitTest(point, &item, &subItem);
    // The list control would clear the selection on a click into empty space; swallowing the click
    // keeps the selected row.
    if (item < 0) return true;
    CRow* row = GetRow(item);
    if (subItem == 0 && row && row->OnClick(0, point)) Invalidate();
    return false;
}

LRESULT CGraphChannelsListView::CAxisRow::Draw(CGraphChannelsListView* list, NMLVCUSTOMDRAW* record)
{
    const int item = static_cast<int>(record->nmcd.dwItemSpec);
    const int subItem = record->iSubItem;
    HDC dc = record->nmcd.hdc;
    const CellColors colors = ColorsOf(list, item, kHeadingBackground);
    RECT cell{};
    list->GetSubItemRect(item, subItem, &cell, LVIR_BOUNDS);
    // The fill comes before the right edge moves in, so the padding strip gets the cell's colour
    // too.
    Fill(dc, cell, colors.background);
    platform::ScopedSelectObject font(dc, subItem == 0 ? list->GetBoldFont() : list->GetFont());
    UINT align = DT_LEFT;
    if (subItem == 1) {
        align = DT_CENTER;
    } else if (subItem > 1) {
        align = DT_RIGHT;
        cell.right -= kRightPadding;
    }
    DrawCellText(list, dc, item, subItem, cell, align, colors.text);
    return CDRF_SKIPDEFAULT;
}

// Columns from 1 up are filled, written as text and left early. Column 0 is built from left to
// right with x as the running edge: indent, check box if shown, gap, swatch, gap, text.
LRESULT CGraphChannelsListView::CTraceRow::Draw(CGraphChannelsListView* list, NMLVCUSTOMDRAW* record)
{
    const int item = static_cast<int>(record->nmcd.dwItemSpec);
    const int subItem = record->iSubItem;
    HDC dc = record->nmcd.hdc;
    UINT imageStyle = ILD_NORMAL;
    const CellColors colors = ColorsOf(list, item, ::GetSysColor(COLOR_WINDOW), &imageStyle);
    RECT cell{};
    list->GetSubItemRect(item, subItem, &cell, LVIR_BOUNDS);
    platform::ScopedSelectObject font(dc, list->GetFont());
    UINT align = DT_LEFT;
    COLORREF textColor = colors.text;
    if (subItem != 0) {
        Fill(dc, cell, colors.background);
        if (subItem == 1) {
            align = DT_CENTER;
        } else {
            align = DT_RIGHT;
            if (subItem <= 3) {
                cell.right -= kRightPadding;
                // Column 2 holds the minimum and looks at flag 1, column 3 the maximum and flag 2.
                // Without its flag a value is grey, so the rows that supply the overall limits
                // stand out.
                const int enabling = subItem == 2 ? 1 : 2;
                if (!(m_flags & enabling)) textColor = ::GetSysColor(COLOR_GRAYTEXT);
            } else {
                cell.left -= kRightPadding;
            }
        }
        DrawCellText(list, dc, item, subItem, cell, align, textColor);
        return CDRF_SKIPDEFAULT;
    }
    const bool checkBoxes = list->m_checkBoxes.GetValue();
    // The strip up to here keeps the window colour even in a selected row, so the highlight begins
    // to the right of the check box.
    const int indent = kIndent + (checkBoxes ? kCheckSize + kGap : 0);
    Fill(dc, RECT{cell.left, cell.top, cell.left + indent, cell.bottom}, ::GetSysColor(COLOR_WINDOW));
    Fill(dc, RECT{cell.left + indent, cell.top, cell.right, cell.bottom}, colors.background);
    int x = cell.left + kIndent;
    if (checkBoxes) {
        if (HIMAGELIST states = list->GetImageList(LVSIL_STATE))
            ::ImageList_Draw(states, IsChecked() ? 1 : 0, dc, x, cell.top, imageStyle);
        // Kept in client coordinates for OnClick; it has to match the place where the image was
        // just drawn.
        m_checkRect = RECT{x, cell.top, x + kCheckSize, cell.top + kCheckSize};
        x += kCheckSize;
    }
    x += kGap;
    const int top = cell.top + (cell.bottom - cell.top - kSwatchSize) / 2;
    RECT swatch{x, top, x + kSwatchSize, top + kSwatchSize};
    ::DrawEdge(dc, &swatch, BDR_SUNKENOUTER, BF_RECT | BF_FLAT);
    Fill(dc, RECT{swatch.left + 2, swatch.top + 2, swatch.right - 2, swatch.bottom - 2}, GetColor());
    cell.left = swatch.right + kGap;
    DrawCellText(list, dc, item, 0, cell, DT_LEFT, colors.text);
    return CDRF_SKIPDEFAULT;
}

bool CGraphChannelsListView::CTraceRow::OnClick(int subItem, POINT point)
{
    if (subItem != 0 || !::PtInRect(&m_checkRect, point)) return false;
    SetChecked(!IsChecked());
    return true;
}

CGraphChannelsListView::CRangeCells::CRangeCells(CGraphChannelsListView* list, int decimals, bool overall,
                                                 float minimum, float maximum)
    : m_list(list), m_decimals(decimals), m_overall(overall), m_minimum(minimum), m_maximum(maximum)
{
}

// The value 1 in fromData brackets the minimum, the value 2 the maximum. With 2 decimals, a range
// of 1.5 to 8 and fromData 1, column 2 reads (1.50) and column 3 reads 8.00.
void CGraphChannelsListView::CRangeCells::Show(int item, float minimum, float maximum, int fromData)
{
    tstring text;
    text.Format((fromData & 1) ? L"(%.*f)" : L"%.*f", m_decimals, static_cast<double>(minimum));
    m_list->SetItemText(item, 2, text.c_str());
    text.Format((fromData & 2) ? L"(%.*f)" : L"%.*f", m_decimals, static_cast<double>(maximum));
    m_list->SetItemText(item, 3, text.c_str());
}

void CGraphChannelsListView::CRangeCells::ShowOverall(int item)
{
    if (m_overall) Show(item, m_minimum, m_maximum, 0);
}

// Flags the first row that reaches an overall limit within 0.00001. With an overall range of 0 to
// 10 and channels of 0 to 5, 0 to 10 and 2 to 10 in that order, the first row gets flag 1, the
// second flag 2 and the third none. The marks are not reset here, so the order of the calls
// decides which row is flagged.
void CGraphChannelsListView::CRangeCells::ShowChannel(int item, CTraceRow* row, float minimum, float maximum,
                                                      int fromData)
{
    Show(item, minimum, maximum, fromData);
    if (m_overall && !m_minimumMarked && std::fabs(minimum - m_minimum) < 1e-5f) {
        row->SetFlags(1);
        m_minimumMarked = true;
    }
    if (m_overall && !m_maximumMarked && std::fabs(maximum - m_maximum) < 1e-5f) {
        row->SetFlags(2);
        m_maximumMarked = true;
    }
}

// CanDo is asked again here, so a refused command has no effect even if it does not come from a
// button. Whatever is not one of the three named commands ends in the edit case, which selects the
// row first.
bool CGraphChannelsListView::RunCommand(CRow* row, int command, HWND owner)
{
    if (!row || !row->CanDo(command)) return false;
    switch (command) {
    case kRemove: return row->Remove();
    case kMoveUp: return row->MoveUp();
    case kMoveDown: return row->MoveDown();
    default:
        row->Select();
        return row->Edit(owner);
    }
}

// Uses the same CanDo test as RunCommand. A null row disables the buttons given, and a null button
// is skipped.
void CGraphChannelsListView::EnableRowButtons(CRow* row, const RowButtons& buttons)
{
    const struct {
        CVxlButton* button;
        int command;
    } commands[] = {{buttons.remove, kRemove}, {buttons.edit, kEdit}, {buttons.moveUp, kMoveUp}, {buttons.moveDown, kMoveDown}};
    for (const auto& [button, command] : commands)
        if (button) button->SetEnabled(row && row->CanDo(command));
}

void CGraphChannelsListView::SetPageStyle()
{
    m_style.Assign(kReportView);
    m_checkBoxes.Assign(true);
    m_fullRowSelect.Assign(true);
    m_singleSelection.Assign(true);
    m_showSelectionAlways.Assign(true);
}

CGraphChannelsListView::CRow* CGraphChannelsListView::GetSelectedRow()
{
    if (!m_hWnd) return nullptr;
    return GetRow(GetNextItem(-1, LVNI_SELECTED));
}

bool CGraphChannelsListView::ToggleChecked(int item)
{
    // The cast gives null for an axis row as well as for a missing row, so only trace rows can be
    // toggled.
    auto* row = dynamic_cast<CTraceRow*>(GetRow(item));
    if (!row) return false;
    row->SetChecked(!row->IsChecked());
    Invalidate();
    return true;
}

// Disabling a window does not move the focus off it, and key strokes would then be lost. The list
// takes the focus in that case or when no window of the thread has it; a focus on an enabled
// window is left alone.
void CGraphChannelsListView::TakeFocusFromDisabled()
{
    HWND focus = ::GetFocus();
    if (m_hWnd && (!focus || !::IsWindowEnabled(focus))) ::SetFocus(m_hWnd);
}

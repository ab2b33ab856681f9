// The scatter plot's cursor layer, mouse, keys, menus and property pages.
#include <algorithm>

#include "data/Channel.h"
#include "data/markers/RangeList.h"
#include "display/bands/BandAxisLegend.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "display/rangekey/RangeKey.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedClip.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/window/MessageMap.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"
#include "tdgraph/control/ChannelCommands.h"
#include "tdgraph/control/GraphFonts.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/BackBuffer.h"

using namespace scatter;
using namespace tdgraph;

namespace {

// Alpha handed to the back buffer in BlendBox. It affects only the box behind the values; the
// swatches and text are drawn later, straight onto the target.
constexpr int kValueAlpha = 132;
constexpr UINT kValueFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
constexpr int kSwatch = 11;
// After the tiling base's items.
constexpr int kPlotMenuOrder = 120;
constexpr wchar_t kNoTraceTitle[] = L"@";

// Fills a box with one colour through an alpha buffer, so the plot underneath stays visible. An
// empty or inverted box, or a buffer without a DC, draws nothing. The blit is shifted by one pixel
// each way: a box from x 10 to 50 covers pixels 11 to 50, which leaves its left and top edge lines
// uncovered.
void BlendBox(HDC dc, const RECT& box, COLORREF color)
{
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0) return;
    CAlphaBackBuffer back(kValueAlpha);
    back.Resize(dc, width, height);
    HDC backDC = back.GetDC();
    if (!backDC) return;
    platform::Brush fill = platform::Brush::Solid(color);
    const RECT all{0, 0, width, height};
    ::FillRect(backDC, &all, fill);
    back.Blit(dc, box.left + 1, box.top + 1);
}

// Formats the trace's value at a time with a fixed number of decimals, so 3.14159 with two
// decimals gives 3.14. A null trace, or one that has no value at that time, gives N/A, so callers
// may pass either.
tstring ValueText(CPlotTrace* trace, int decimals, double time)
{
    float value = 0;
    if (!trace || !trace->GetYValue(time, value)) return L"N/A";
    tstring text;
    text.Format(L"%.*f", decimals, static_cast<double>(value));
    return text;
}

} // namespace

// ---- cursor layer ----

void CPlotControl::RedrawCursor(bool force)
{
    if (!m_cursor) return;
    // With the style at none there is no cursor to move, so the layer is left alone. A change of
    // style has to pass force, or switching to none would return here and leave the old cursor on
    // screen.
    if (!force && m_cursor->GetStyle() == kCursorNone) return;
    InvalidateLayer(m_cursorLayer);
}

// Draws the cursor for each trace visible in the current tile mode. The second argument of Draw is
// the tile, which later selects the key that the values are placed beside.
void CPlotControl::DrawCursors(HDC dc, int output)
{
    if (!m_cursor) return;
    switch (GetTileMode()) {
    case kTileTiled:
        // The trace index doubles as the tile index, matching DrawTiled, which puts m_traces[i]
        // into tile i.
        for (size_t i = 0; i < m_traces.size(); ++i) m_cursor->Draw(dc, static_cast<int>(i), m_traces[i].get(), output);
        break;
    case kTileAverage:
        m_cursor->Draw(dc, 0, m_average.get(), output);
        break;
    default: {
        CPlotMainTrace* active = GetActiveTraceObject();
        // The other traces are drawn first and the active one last, so its marks end up on top.
        // When only the active channel is shown, the others get no marks either.
        if (!GetTileActiveChannel()) {
            for (const auto& trace : m_traces) {
                if (trace.get() != active) m_cursor->Draw(dc, 0, trace.get(), output);
            }
        }
        m_cursor->Draw(dc, 0, active, output);
        break;
    }
    }
}

// Draws the values at the cursor in a box attached to the right edge of the tile's key, one row
// per key line. With a comparison range and overlays shown, each row holds a swatch and value for
// the main range, then a swatch and value for the comparison. CPlotCursor::Draw calls this with
// the clip set to the plot, so a box that runs past the plot is cut off.
void CPlotControl::DrawCursorValues(HDC dc, int tile, int output)
{
    if (m_traces.empty()) return;
    const RECT key = CalcTileKeyRect(dc, tile);
    // The font is selected before the metrics are read, because the column width below depends on
    // it.
    platform::ScopedSelectObject font(dc, GetGraphFont(kGraphKeyFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    const int column = 9 * metrics.tmAveCharWidth;
    CRangeList compared;
    GetOverlayAndReferenceRanges(compared);
    // Only the first overlay or reference range is compared; further ranges get no column.
    CRange* comparison = compared.empty() ? nullptr : compared.front();
    const bool withComparison = comparison && ShowsOverlays();
    // With an average character width of 7, a column is 63 pixels. The single box is then 63 + 23
    // = 86 wide, and the double one 2 * 63 + 38 = 164. The 23 pixels hold the swatch at offset 8
    // to 19 and a gap before the text.
    RECT box{key.right, key.top, key.right + column + 23, key.bottom};
    if (comparison) box.right = key.right + 2 * column + 38;
    const int mode = GetTileMode();
    // Only the overlapped mode lists several traces in one key. A key 60 pixels high with three
    // traces gives rows of 20; the maximum with 1 below guards the division.
    const int lines = mode == kTileOverlapped ? GetTraceCount() : 1;
    const int height = (box.bottom - box.top) / std::max(lines, 1);
    BlendBox(dc, box, GetKindColor(kChnlegBackground, output));
    // The text state is saved here and put back after the loop. Rows are skipped with continue,
    // never with return, so that the restoring calls are reached.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const COLORREF oldColor = ::GetTextColor(dc);
    const double time = m_cursor->GetCursorTime();
    // The comparison needs its own time: the cursor's position is re-read relative to the start of
    // the compared range.
    const double comparedTime = m_cursor->GetCursorTimeIn(comparison);
    for (int i = 0; i < lines; ++i) {
        // In tiled mode the single row belongs to the tile's own trace; in overlapped mode the row
        // number is the trace index. A tile beyond the last trace yields null and its row stays
        // blank.
        const int line = mode == kTileTiled ? tile : i;
        CPlotMainTrace* trace = mode == kTileAverage ? m_average.get() : line < GetTraceCount() ? m_traces[line].get() : nullptr;
        if (!trace) continue;
        const int top = box.top + i * height;
        if (withComparison) {
            if (CRangeKeyItem* item = GetRangeKeyItem(GetMainPortRef(), GetMainRange())) {
                // Centres the swatch in the row. A row of 20 gives (20 - 11) / 2 + 1 = 5 pixels
                // from the top; the extra pixel matches the text rectangles, which are also moved
                // down by one.
                const int y = top + (height - kSwatch) / 2 + 1;
                item->DrawSwatch(dc, RECT{box.left + 8, y, box.left + 8 + kSwatch, y + kSwatch}, output);
            }
        }
        const int decimals = trace->GetDecimalPlaces();
        ::SetTextColor(dc, trace->GetColor(output));
        tstring text = ValueText(trace, decimals, time);
        RECT place{box.left + 23, top + 1, box.right - 4, top + height + 1};
        ::DrawTextW(dc, text.c_str(), -1, &place, kValueFormat);
        if (!withComparison) continue;
        // The comparison range may come from either port, so the overlay port's key is searched
        // first and the reference port's key second.
        CRangeKeyItem* item = GetRangeKeyItem(GetOverlayPortRef(), comparison);
        if (!item) item = GetRangeKeyItem(GetReferencePortRef(), comparison);
        if (item) {
            const int y = top + (height - kSwatch) / 2 + 1;
            item->DrawSwatch(dc, RECT{box.left + column + 23, y, box.left + column + 23 + kSwatch, y + kSwatch}, output);
        }
        // The overlay value uses the main trace's decimals, so both numbers in a row have the same
        // precision. A trace without an overlay for this range leaves the second column empty.
        if (CPlotOverlayTrace* overlay = trace->FindOverlay(comparison)) {
            ::SetTextColor(dc, overlay->GetColor(output));
            text = ValueText(overlay, decimals, comparedTime);
            RECT right{box.left + column + 38, top + 1, box.left + 2 * column + 38, top + height + 1};
            ::DrawTextW(dc, text.c_str(), -1, &right, kValueFormat);
        }
    }
    ::SetTextColor(dc, oldColor);
    ::SetTextAlign(dc, oldAlign);
    ::SetBkMode(dc, oldMode);
}

// ---- hit tests ----

int CPlotControl::HitTestKey(int x, int y)
{
    // The average has no individual trace to activate, so its key never counts as hit;
    // OnLButtonDown would otherwise use the result as a trace index.
    if (m_traces.empty() || GetTileMode() == kTileAverage) return -1;
    return CTiledGraphCtrl::HitTestKey(x, y);
}

int CPlotControl::HitTestTile(int x, int y)
{
    const POINT point{x, y};
    // Outside tiled mode there is one plot area, reported as tile 0. A point on no tile gives -1
    // in every mode.
    if (GetTileMode() != kTileTiled) {
        const RECT r = GetTileRect(0);
        return ::PtInRect(&r, point) ? 0 : -1;
    }
    const int tiles = GetTileCount();
    for (int tile = 0; tile < tiles; ++tile) {
        const RECT r = GetTileRect(tile);
        if (::PtInRect(&r, point)) return tile;
    }
    return -1;
}

// Finds the colour legend under a point, or null. Only legends that the current mode draws are
// candidates: every trace's when tiled, the average's, or just the active trace's when overlapped,
// as DrawOverlapped draws no other.
CBandAxisLegend* CPlotControl::HitTestBandLegend(int x, int y)
{
    if (!m_settings.GetShowGradient() || !GetShowColorLegend()) return nullptr;
    std::vector<CPlotMainTrace*> candidates;
    switch (GetTileMode()) {
    case kTileTiled:
        for (const auto& trace : m_traces) candidates.push_back(trace.get());
        break;
    case kTileAverage:
        candidates.push_back(m_average.get());
        break;
    default:
        candidates.push_back(GetActiveTraceObject());
        break;
    }
    const POINT point{x, y};
    for (CPlotMainTrace* trace : candidates) {
        // The average or the active trace can be null, and is pushed without a check above.
        if (!trace) continue;
        CBandAxisLegend* legend = trace->GetColorLegend();
        if (::PtInRect(&legend->Rect(), point)) return legend;
    }
    return nullptr;
}

void CPlotControl::BeginCursorTracking(int tile, int x, int y)
{
    CPlotMainTrace* trace = GetTileTrace(tile);
    // A hidden trace has no visible points to snap to, so a click on its tile starts no drag.
    if (trace && trace->IsVisible()) m_cursor->BeginTracking(trace, x, y);
}

// ---- mouse ----

bool CPlotControl::OnLButtonDown(POINT* position, UINT)
{
    SetFocus();
    // The order decides who gets the click: legend first, then key, then plot. Legends and keys
    // can lie over the plot area, and testing the tile first would turn clicks on them into cursor
    // drags.
    if (CBandAxisLegend* legend = HitTestBandLegend(position->x, position->y)) {
        if (legend->ToggleBandAt(position->x, position->y)) Invalidate();
        return true;
    }
    const int key = HitTestKey(position->x, position->y);
    if (key >= 0) {
        SetActiveTrace(key);
        Invalidate();
        return true;
    }
    const int tile = HitTestTile(position->x, position->y);
    if (tile >= 0) BeginCursorTracking(tile, position->x, position->y);
    return true;
}

bool CPlotControl::OnLButtonUp(POINT*, UINT)
{
    if (m_cursor) m_cursor->EndTracking();
    return true;
}

bool CPlotControl::OnMouseMove(POINT* position, UINT)
{
    const int tile = HitTestTile(position->x, position->y);
    CPlotMainTrace* trace = tile >= 0 ? GetTileTrace(tile) : nullptr;
    // Every move is forwarded; Track ignores it unless a drag was begun. Moving off all tiles only
    // pauses the drag, which lasts until the button is released.
    if (trace && m_cursor) m_cursor->Track(trace, position->x, position->y);
    return true;
}

bool CPlotControl::OnSetCursor(POINT* position)
{
    if (!HitTestBandLegend(position->x, position->y)) return CTiledGraphCtrl::OnSetCursor(position);
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

bool CPlotControl::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CONTEXTMENU && GetWindow()) {
        POINT point = platform::PointFromLParam(lParam);
        // Coordinates of -1, -1 mean the menu was opened from the keyboard, so the mouse position
        // stands in for them. Both are screen coordinates and must be converted before the hit
        // test.
        if (point.x == -1 && point.y == -1) ::GetCursorPos(&point);
        ::ScreenToClient(GetWindow(), &point);
        // A band legend shows only its own menu.
        if (CBandAxisLegend* legend = HitTestBandLegend(point.x, point.y)) {
            if (legend->TrackContextMenu(GetWindow(), point.x, point.y)) Invalidate();
            result = 0;
            return true;
        }
    }
    return CTiledGraphCtrl::OnControlMessage(message, wParam, lParam, result);
}

bool CPlotControl::TranslateAccelerator(MSG* message)
{
    // Alt as it was when the key went down, not as it is now.
    if (message && message->message == WM_SYSKEYDOWN && (HIWORD(message->lParam) & KF_ALTDOWN) && m_bandAxis) {
        const int index = BandIndexFromKey(static_cast<UINT>(message->wParam));
        if (index >= 0) {
            // A key that maps to a band index is consumed even if the axis has no band there;
            // other keys go on to the base class.
            if (CColorBand* band = m_bandAxis->GetBand(index)) band->SetVisible(!band->GetVisible());
            Invalidate();
            return true;
        }
    }
    return CTiledGraphCtrl::TranslateAccelerator(message);
}

void CPlotControl::ShowAllColorBands()
{
    if (m_bandAxis) m_bandAxis->SetAllBandsVisible(true);
    Invalidate();
}

void CPlotControl::HideAllColorBands()
{
    if (m_bandAxis) m_bandAxis->SetAllBandsVisible(false);
    Invalidate();
}

// ---- menus ----

void CPlotControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    // The base fills the menu first, and the rows added here sort after its items by their order
    // numbers.
    CTiledGraphCtrl::BuildControlMenu(menu);
    AddMenuRows(menu, {{kCmdCycleStyle, false}, {kCmdCycleCursorStyle, true}, {kCmdShowDataLegend, false},
                       {kCmdShowColorLegend, true}});
}

// Adds one item per row whose action exists. Orders start at 121 and rise only for rows actually
// added, so a missing action leaves no gap. The flag in a row asks for a separator after that
// item.
void CPlotControl::AddMenuRows(CVxlPopupMenu* menu, std::initializer_list<MenuRow> rows)
{
    CActionList* actions = GetActions();
    int order = kPlotMenuOrder;
    for (const MenuRow& row : rows) {
        CVxlAction* action = actions->FindAction(row.id);
        if (!action) continue;
        auto item = std::make_unique<CVxlMenuItem>(action);
        item->SetOrder(++order);
        item->SetSeparatorAfter(row.separatorAfter);
        menu->AddChild(std::move(item));
    }
}

void CPlotControl::UpdateTraceMenu(CVxlPopupMenu* menu)
{
    if (!menu) return;
    CTiledGraphCtrl::UpdateTraceMenu(menu);
    if (GetTileMode() == kTileAverage) {
        // The first item is expected to be the menu's title. It is relabelled only if it is a
        // plain menu item with an action, because the average stands for no single trace.
        CVxlMenu* first = menu->GetItem(0);
        if (IVxlAction* title = first && first->AsMenuItem() ? first->AsMenuItem()->GetAction() : nullptr)
            title->SetLabel(kNoTraceTitle);
    }
    UpdateTraceActions();
}

// Brings the channel commands in line with the active trace. In average mode there is no such
// trace, so the lambda disables every one of them whatever its own condition says.
void CPlotControl::UpdateTraceActions()
{
    CActionList* actions = GetActions();
    const bool average = GetTileMode() == kTileAverage;
    CPlotMainTrace* trace = average ? nullptr : GetActiveTraceObject();
    CChannel* channel = trace ? trace->GetYData()->GetChannel() : nullptr;
    auto set = [&](int id, bool enabled) {
        if (CVxlAction* action = actions->FindAction(id)) action->SetEnabled(!average && enabled);
    };
    set(kCmdRemoveChannel, true);
    set(kCmdPreviousChannel, true);
    set(kCmdNextChannel, true);
    set(kCmdHideChannel, true);
    set(kCmdEditMaths, channel && channel->CanEditItem());
    set(kCmdChannelStatus, HasChannelStatus(channel));
    set(kCmdChannelProperties, channel != nullptr);
    // Checked means the active trace is currently hidden. Without a trace the check mark is
    // cleared.
    if (CVxlAction* hide = actions->FindAction(kCmdHideChannel)) hide->SetChecked(trace && !trace->IsVisible());
}

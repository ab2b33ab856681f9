/*
 * Keeps two strips of a graph control: one holds the marker items with their tool tips, the other
 * shows the ranges of a named group as coloured bands. The marker strip draws each item on itself
 * and then hands it to the marked containers, so one marker can run through several strips. The
 * band strip works lazily: its setters and incoming flags set a bit in m_rebuild, UpdateGraphs
 * turns that bit into a new m_bands list, and drawing and double clicks read that list.
 */
#include "tdgraph/panes/MarkerContainers.h"

#include <algorithm>

#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/items/XYRange.h"
#include "tdgraph/panes/XYGraph.h"

using namespace tdgraph;

namespace {
// Ranges are compared with the Main range in whole milliseconds: inside it,
// or across one of its ends.
constexpr int kInsideOrAcross = 3;
} // namespace

// ---- marker strip ----

CXYMarkerContainer::CXYMarkerContainer(CXYControl* control, int firstTipId)
    : CXYGraphContainer(control, -1), m_firstTipId(firstTipId)
{
}

CXYMarkerContainer::~CXYMarkerContainer() = default;

bool CXYMarkerContainer::ToolsPossible() const
{
    return IsShown() && m_control->GetWindow();
}

bool CXYMarkerContainer::TipIdInUse(int id) const
{
    return std::any_of(m_markers.begin(), m_markers.end(), [id](const auto& m) { return m->GetTipId() == id; });
}

// The strip keeps the marker in m_markers while the control's root gets only the plain pointer,
// which is why RemoveMarker and Clear take it off the root before erasing it here.
void CXYMarkerContainer::AddMarker(CXYMarker* marker)
{
    m_markers.emplace_back(marker);
    m_control->GetRoot().AddChild(marker);
    // Hidden or without a window, the marker gets no tool tip now; RegisterTools can number it
    // later.
    if (!ToolsPossible()) return;
    // After removals the next number may still be held: take the next free.
    int id = m_firstTipId + static_cast<int>(m_markers.size());
    while (TipIdInUse(id)) ++id;
    // With m_firstTipId at 100 and three markers holding 101, 102 and 104, the new one makes four:
    // 100 + 4 is 104, which is held, so it gets 105.
    marker->SetTipId(id);
    m_control->AddToolTip(static_cast<UINT>(id));
}

void CXYMarkerContainer::RemoveMarker(CXYMarker* marker)
{
    auto found = std::find_if(m_markers.begin(), m_markers.end(), [marker](const auto& m) { return m.get() == marker; });
    if (found == m_markers.end()) return;
    // The tool is removed by the marker's own number, so this has to come before that number is
    // reset to -1, the value for no tool tip.
    if (ToolsPossible() && marker->GetTipId() >= 0) m_control->RemoveToolTip(static_cast<UINT>(marker->GetTipId()));
    marker->SetTipId(-1);
    m_control->GetRoot().RemoveChild(marker);
    m_markers.erase(found);
}

void CXYMarkerContainer::RegisterTools()
{
    if (!m_control->GetWindow()) return;
    // Numbers are handed out afresh in list order and old ones are overwritten without removing
    // their tools, so UnregisterTools has to run first when tips are already registered.
    int id = m_firstTipId;
    for (auto& marker : m_markers) {
        marker->SetTipId(id);
        m_control->AddToolTip(static_cast<UINT>(id++));
    }
}

void CXYMarkerContainer::UnregisterTools()
{
    for (auto& marker : m_markers) {
        if (m_control->GetWindow() && marker->GetTipId() >= 0)
            m_control->RemoveToolTip(static_cast<UINT>(marker->GetTipId()));
        // Reset even when there is no window, so that a later RemoveMarker does not ask for a tool
        // by a stale number.
        marker->SetTipId(-1);
    }
}

void CXYMarkerContainer::Clear()
{
    UnregisterTools();
    for (auto& marker : m_markers) m_control->GetRoot().RemoveChild(marker.get());
    m_markers.clear();
    CXYGraphContainer::Clear();
}

void CXYMarkerContainer::DrawMarkerSpan(HDC dc, CXYMarker* marker, bool print)
{
    if (IsShown()) marker->DrawMarker(dc, GetPlotRect(), 0, print, nullptr);
}

void CXYMarkerContainer::DrawRangeBands(HDC dc, const RECT& rect, bool print)
{
    if (!IsShown()) return;
    if (CRange* main = m_control->GetCurrentMainRange()) {
        // A temporary item fills the Main range first. The range items drawn after it add only
        // labels, so the fill cannot cover their text.
        CXYRange item(m_control, kCptDataForeground, kCptDataBackground, main, false);
        item.DrawRange(dc, rect, kRangeFill | kRangeLabel, print);
    }
    for (auto& range : m_control->GetStrips().GetRangeItems()) range->DrawRange(dc, rect, kRangeLabel, print);
}

void CXYMarkerContainer::DrawBackground(HDC dc, bool print)
{
    CXYGraphContainer::DrawBackground(dc, print);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const bool largeOffset = m_control->GetNavigator().HasLargeOffset();
    CRange* main = m_control->GetCurrentMainRange();
    // Hiding this strip stops only its own labels and lines; the marked containers are still
    // handed each marker. With a large offset and no Main range, no marker is drawn at all.
    for (auto& item : m_markers) {
        // With a large offset the other markers would stand in the wrong place.
        if (largeOffset && !(main && (item->GetMarker() == main->GetStartMarker() ||
                                      item->GetMarker() == main->GetEndMarker())))
            continue;
        if (IsShown()) item->DrawMarker(dc, GetPlotRect(), kMarkerLabel | kMarkerLine, print, nullptr);
        for (CXYGraphContainer* other : m_control->GetStrips().GetMarkedContainers()) other->DrawMarker(dc, item.get(), print);
    }
    ::SetBkMode(dc, oldMode);
}

void CXYMarkerContainer::AddGraphFlags(DWORD flags, DWORD high)
{
    for (auto& marker : m_markers) marker->SetFlags(kMarkerPixelStale);
    CXYGraphContainer::AddGraphFlags(flags, high);
}

// ---- band strip ----

CXYBandContainer::CXYBandContainer(CXYControl* control) : CXYGraphContainer(control, -1) {}

CXYBandContainer::~CXYBandContainer() = default;

void CXYBandContainer::MarkRebuild()
{
    // Only notes the work: the bands themselves stay as they are until UpdateGraphs runs with the
    // strip shown.
    m_rebuild |= kRebuildBands;
    m_control->SetPendingBits(kUpdateStatic);
    m_control->Invalidate();
}

void CXYBandContainer::SetBandGroupName(const tstring& name)
{
    if (name == m_groupName) return;
    m_groupName = name;
    MarkRebuild();
}

void CXYBandContainer::SetBandColourMode(int mode)
{
    if (mode == m_colourMode) return;
    m_colourMode = mode;
    MarkRebuild();
}

void CXYBandContainer::DrawMarker(HDC dc, CXYMarker* marker, bool print)
{
    if (IsShown()) marker->DrawMarker(dc, GetPlotRect(), kMarkerLine, print, nullptr);
}

void CXYBandContainer::DrawMarkerSpan(HDC dc, CXYMarker* marker, bool print)
{
    if (IsShown()) marker->DrawMarker(dc, GetPlotRect(), 0, print, nullptr);
}

void CXYBandContainer::AddGraphFlags(DWORD flags, DWORD high)
{
    m_rebuild |= flags & kRebuildBands;
    CXYGraphContainer::AddGraphFlags(flags, high);
}

// Gives null when the data layer, its range block or the named group is absent; RebuildBands then
// ends with an empty band list.
const std::vector<CRange*>* CXYBandContainer::GetBandRanges() const
{
    CDataLayer* layer = m_control->GetMainDataLayer();
    CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
    CRangeGroup* group = block ? block->FindRangeGroup(m_groupName) : nullptr;
    return group ? &group->GetRanges() : nullptr;
}

void CXYBandContainer::UpdateGraphs()
{
    // A hidden strip keeps the bit set, so the rebuild happens at the first update after it is
    // shown.
    if (IsShown() && (m_rebuild & kRebuildBands)) RebuildBands();
    CXYGraphContainer::UpdateGraphs();
}

void CXYBandContainer::RebuildBands()
{
    std::vector<CRange*> selected;
    const std::vector<CRange*>* ranges = GetBandRanges();
    CRange* main = m_control->GetCurrentMainRange();
    if (ranges && main) {
        // Bands are chosen by where the ranges lie in the log, whatever
        // offset the Main range is shown at.
        COriginMarker* origin = nullptr;
        if (CMarker* start = main->GetStartMarker()) origin = start->GetOriginMarker();
        // The earlier state is kept and put back right after the search, because the origin marker
        // is shared with the Main range and not owned here.
        const bool wasOn = origin ? origin->EnableOffsets(false) : false;
        main->FindOverlappingRanges(*ranges, kInsideOrAcross, &selected, nullptr, nullptr);
        if (origin) origin->EnableOffsets(wasOn);
    }
    m_bands.clear();
    for (CRange* range : selected)
        m_bands.push_back(
            std::make_unique<CXYRange>(m_control, kCptDataHeadingForeground, kCptDataHeadingBackground, range));
    if (m_colourMode != kBandsPlain) {
        // Sorting by start time makes the colours alternate between neighbours in time. In
        // kBandsAlternate the bands at index 1, 3, 5 swap their two colours; in the other modes
        // that are not plain, those at 0, 2, 4 do.
        std::stable_sort(m_bands.begin(), m_bands.end(),
                         [](const auto& a, const auto& b) { return a->GetRange()->GetStartTime() < b->GetRange()->GetStartTime(); });
        for (size_t i = 0; i < m_bands.size(); ++i) {
            const bool swapped = (i % 2 == 1) == (m_colourMode == kBandsAlternate);
            if (swapped)
                m_bands[i]->SetColorKinds(kCptDataHeadingBackground, kCptDataHeadingForeground);
        }
    }
    m_rebuild &= ~kRebuildBands;
}

void CXYBandContainer::DrawBackground(HDC dc, bool print)
{
    if (!IsShown()) return;
    CXYGraphContainer::DrawBackground(dc, print);
    const RECT plot = GetPlotRect();
    platform::ScopedSelectObject font(dc, GetGraphFont(kAxisFont));
    // The clip set next holds the bands inside the plot and is undone by RestoreDC. The font is
    // selected before the save, so the restore leaves it in place until its own scope ends.
    const int saved = ::SaveDC(dc);
    ::IntersectClipRect(dc, plot.left, plot.top, plot.right, plot.bottom);
    for (auto& band : m_bands) band->DrawRange(dc, plot, kRangeFill | kRangeLabel, print);
    ::RestoreDC(dc, saved);
}

void CXYBandContainer::OnBandDblClk(POINT point)
{
    if (!IsShown() || !::PtInRect(&GetRect(), point)) return;
    auto hit = std::find_if(m_bands.begin(), m_bands.end(), [point](const auto& band) {
        // The end pixel is left out, so where one band ends on the pixel at which the next begins,
        // only the later one is hit.
        return point.x >= band->GetStartPixel() && point.x < band->GetEndPixel();
    });
    if (hit == m_bands.end()) return;
    CRange* range = (*hit)->GetRange();
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!axis || !range || !(axis->GetRangeLength(range) > 0)) return;
    const RECT& r = GetRect();
    m_control->GetCursor()->GetSnapper()->SnapToPixel((r.left + r.right) / 2);
    axis->ShowRange(range);
    m_control->SetPendingBits(kUpdateStatic | kUpdateView);
    m_control->Invalidate();
}

/*
 * Keeps an ordered list of panes that it owns, shares the strip's height among them and passes
 * drawing, flags and saving on to each one. Bound pair 0 holds a pane's top and bottom on a scale
 * from 0 to kFullScale, and adding, removing, moving and loading panes all rewrite those numbers.
 * The control's root also lists the panes as children, so each one is linked there when added and
 * unlinked before it leaves. Most changes end by telling the control, through observers or pending
 * bits, what has to be refreshed. At most one pane is active, and it is drawn last.
 */
#include "tdgraph/panes/GraphContainer.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/OwnedList.h"
#include "data/ChannelDescriptor.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/GraphFonts.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/items/XYMarker.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "platform/gdi/Brush.h"

using namespace tdgraph;

namespace {

// "Group n" names for panes without one: the smallest n whose name no pane
// has. While panes are only added that n never falls, so a list read whole
// is named in one pass instead of a search of every pane for every n.
class CGroupNames {
public:
    explicit CGroupNames(const std::vector<std::unique_ptr<CXYGraph>>& panes)
    {
        for (const auto& pane : panes) Take(pane->GetName());
    }
    void Take(const tstring& name) { m_taken.insert(name); }
    tstring Next()
    {
        tstring name;
        // A free number is returned without being used up, so the caller must Take the name before
        // asking again. With "Group 1" and "Group 3" taken, Next gives "Group 2". Once that is
        // taken too, the next call passes 2 and 3 and gives "Group 4".
        for (;; ++m_next) {
            name.Format(L"Group %i", m_next);
            if (!m_taken.count(name)) return name;
        }
    }

private:
    std::unordered_set<std::wstring> m_taken;
    int m_next = 1;
};

} // namespace

CXYGraphContainer::CXYGraphContainer(CXYControl* control, int traceLimit)
    : m_control(control), m_traceLimit(traceLimit)
{
}

CXYGraphContainer::~CXYGraphContainer() = default;

void CXYGraphContainer::Clear()
{
    // The root holds plain pointers to the panes, so they are unlinked before clear() destroys
    // them.
    for (CXYGraph* pane : GetGraphs()) m_control->GetRoot().RemoveChild(pane);
    m_panes.clear();
    m_active = nullptr;
}

int CXYGraphContainer::IndexOfGraph(const CXYGraph* pane) const
{
    const auto it = std::ranges::find_if(m_panes, [pane](const auto& listed) { return listed.get() == pane; });
    return it == m_panes.end() ? -1 : static_cast<int>(it - m_panes.begin());
}

CXYGraph* CXYGraphContainer::GetNextGraph(const CXYGraph* pane) const
{
    const int i = IndexOfGraph(pane);
    // The test for i >= 0 matters: an unknown pane gives -1, and -1 + 1 would otherwise pick the
    // first pane.
    return i >= 0 && i + 1 < GetGraphCount() ? m_panes[i + 1].get() : nullptr;
}

CXYGraph* CXYGraphContainer::GetPreviousGraph(const CXYGraph* pane) const
{
    const int i = IndexOfGraph(pane);
    return i > 0 ? m_panes[i - 1].get() : nullptr;
}

int CXYGraphContainer::GetTotalTraceCount() const
{
    int count = 0;
    for (CXYGraph* pane : GetGraphs()) count += pane->GetTraceCount();
    return count;
}

CXYGraph* CXYGraphContainer::FindGraphByName(const tstring& name) const
{
    for (CXYGraph* pane : GetGraphs()) {
        if (pane->GetName() == name) return pane;
    }
    return nullptr;
}

CXYGraph* CXYGraphContainer::FindGraphByTraceName(const tstring& channelName) const
{
    const CQualifiedName name(channelName.c_str());
    for (CXYGraph* pane : GetGraphs()) {
        if (pane->FindTraceByName(name)) return pane;
    }
    return nullptr;
}

CXYTrace* CXYGraphContainer::FindTraceByName(const tstring& channelName) const
{
    const CQualifiedName name(channelName.c_str());
    for (CXYGraph* pane : GetGraphs()) {
        if (CXYTrace* trace = pane->FindTraceByName(name)) return trace;
    }
    return nullptr;
}

CXYGraph* CXYGraphContainer::FindGraphForUnit(const tstring& unit) const
{
    // Chooses a pane for a channel with this unit, looking only at panes that accept channels. The
    // active pane wins if it is empty or already shows the unit. Next comes the first pane in list
    // order that shows the unit, then the first empty one. Null means that no pane fits.
    auto qualifies = [](CXYGraph* pane) { return pane && (pane->GetDrawFlags() & kDrawAcceptsChannels); };
    if (qualifies(m_active) && (m_active->GetTraceCount() == 0 || m_active->FindTraceByUnit(unit))) return m_active;
    for (CXYGraph* pane : GetGraphs()) {
        if (qualifies(pane) && pane->FindTraceByUnit(unit)) return pane;
    }
    for (CXYGraph* pane : GetGraphs()) {
        if (qualifies(pane) && pane->GetTraceCount() == 0) return pane;
    }
    return nullptr;
}

CXYGraph* CXYGraphContainer::GraphAt(POINT point) const
{
    if (!m_layout) return nullptr;
    for (CXYGraph* pane : GetGraphs()) {
        RECT r = m_layout->GetPaneRect(pane);
        // PtInRect leaves out the right and bottom edges, so a point on an edge shared by two
        // panes belongs to the lower or right one.
        if (::PtInRect(&r, point)) return pane;
    }
    return nullptr;
}

tstring CXYGraphContainer::MakeUniqueGraphName() const
{
    return CGroupNames(m_panes).Next();
}

CXYGraph* CXYGraphContainer::AddGraph(std::unique_ptr<CXYGraph> owned, bool resize, bool atFront)
{
    if (!owned) return nullptr;
    // A negative limit means no limit. When the limit refuses a pane, it is destroyed here,
    // because the caller has already given up ownership.
    if (m_traceLimit >= 0 && GetTotalTraceCount() + owned->GetTraceCount() > m_traceLimit) return nullptr;
    CXYGraph* pane = owned.get();
    if (resize) {
        // The n present panes shrink to n/(n+1) of their size, which frees one equal share. Two
        // panes of half the height each become a third, largest ends at two thirds, and the new
        // pane takes the last third. With no panes, largest stays 0 and the new pane gets the full
        // scale.
        const int n = GetGraphCount();
        int largest = 0;
        for (CXYGraph* p : GetGraphs()) {
            p->GetBoundStart(0).Scale(n, n + 1);
            p->GetBoundEnd(0).Scale(n, n + 1);
            largest = std::max(largest, p->GetBoundEnd(0).GetPosition());
        }
        if (atFront) {
            // The free share lies at the bottom, so the others are pushed down by its size and the
            // new pane starts at 0.
            const int shift = kFullScale - largest;
            for (CXYGraph* p : GetGraphs()) {
                p->GetBoundStart(0).Move(shift);
                p->GetBoundEnd(0).Move(shift);
            }
            pane->GetBoundStart(0).SetPosition(0);
            pane->GetBoundEnd(0).SetPosition(shift);
        } else {
            pane->GetBoundStart(0).SetPosition(largest);
            pane->GetBoundEnd(0).SetPosition(kFullScale);
        }
    }
    m_panes.insert(atFront ? m_panes.begin() : m_panes.end(), std::move(owned));
    pane->SetContainer(this);
    pane->AddFlags(kPaneRectsStale);
    m_control->GetRoot().AddChild(pane);
    // Sent last, so observers find the pane already in the list and linked to its container and
    // root.
    m_control->NotifyObservers(kEventChannels);
    return pane;
}

std::unique_ptr<CXYGraph> CXYGraphContainer::RemoveGraph(CXYGraph* pane, bool resize)
{
    if (IndexOfGraph(pane) < 0) return nullptr;
    pane->SetContainer(nullptr);
    m_control->GetRoot().RemoveChild(pane);
    // taken keeps the pane alive, so its bounds can still be read below although it has left the
    // list.
    std::unique_ptr<CXYGraph> taken = TakeOwned(m_panes, pane);
    if (m_active == pane) m_active = nullptr;
    if (resize && !m_panes.empty()) {
        // Finds the part of the removed pane's span, t to b, that no neighbour overlaps: e is the
        // nearest top inside it and s the lowest bottom inside it. If the pane held 30 to 60 and
        // the one above reaches down to 40, s becomes 40 and only 40 to 60 is closed up.
        const int t = pane->GetBoundStart(0).GetPosition();
        const int b = pane->GetBoundEnd(0).GetPosition();
        int e = b, s = t;
        for (CXYGraph* p : GetGraphs()) {
            const int top = p->GetBoundStart(0).GetPosition();
            const int bottom = p->GetBoundEnd(0).GetPosition();
            if (top > t && top < e) e = top;
            if (bottom > s && bottom < b) s = bottom;
        }
        const int gapStart = std::min(s, e);
        const int gap = std::abs(e - s);
        // Panes that start below the gap move up by its size. With a full scale of 100 and panes
        // at 0-30, 30-60 and 60-100, removing the middle one moves the last to 30-70.
        for (CXYGraph* p : GetGraphs()) {
            if (p->GetBoundStart(0).GetPosition() > gapStart) {
                p->GetBoundStart(0).Move(-gap);
                p->GetBoundEnd(0).Move(-gap);
            }
        }
        // Stretches the remaining panes until the lowest bottom reaches kFullScale, so 0-30 and
        // 30-70 become about 0-43 and 43-100. Starting at 1 keeps the divisor above zero when the
        // bounds are all 0.
        int largest = 1;
        for (CXYGraph* p : GetGraphs()) largest = std::max(largest, p->GetBoundEnd(0).GetPosition());
        for (CXYGraph* p : GetGraphs()) {
            p->GetBoundStart(0).Scale(kFullScale, largest);
            p->GetBoundEnd(0).Scale(kFullScale, largest);
        }
    }
    m_control->NotifyObservers(kEventChannels);
    return taken;
}

void CXYGraphContainer::MoveGraphUp(CXYGraph* pane)
{
    CXYGraph* previous = GetPreviousGraph(pane);
    if (!previous) return;
    // The two panes trade places inside their joint span and keep their own heights, so the other
    // panes are not touched. With 0-30 above 30-100, the lower pane goes to 0-70 and the upper one
    // to 70-100. The values are read first because the writes below overwrite them.
    const int start = previous->GetBoundStart(0).GetPosition();
    const int end = pane->GetBoundEnd(0).GetPosition();
    const int paneHeight = end - pane->GetBoundStart(0).GetPosition();
    const int previousHeight = previous->GetBoundEnd(0).GetPosition() - start;
    pane->GetBoundStart(0).SetPosition(start);
    pane->GetBoundEnd(0).SetPosition(start + paneHeight);
    previous->GetBoundStart(0).SetPosition(end - previousHeight);
    previous->GetBoundEnd(0).SetPosition(end);
    const int i = IndexOfGraph(pane);
    // The list order follows the positions, since GetNextGraph and GetPreviousGraph work by index.
    std::swap(m_panes[i], m_panes[i - 1]);
    m_control->SetPendingBits(kUpdatePaneList);
}

void CXYGraphContainer::MoveGraphDown(CXYGraph* pane)
{
    // Moving a pane down is the same exchange as moving its successor up. The last pane has no
    // successor and stays put.
    if (CXYGraph* next = GetNextGraph(pane)) MoveGraphUp(next);
}

void CXYGraphContainer::SetActiveGraph(CXYGraph* pane)
{
    if (pane == m_active) return;
    // Both layers must be set before SortChildren runs, so that the root is sorted by the new
    // values. Passing null leaves no pane active.
    if (m_active) m_active->SetLayer(kLayerPane);
    m_active = pane;
    if (m_active) m_active->SetLayer(kLayerActivePane);
    m_control->GetRoot().SortChildren();
    m_control->NotifyObservers(kEventActivePane);
    m_control->SetPendingBits(kUpdateStatic);
    m_control->Invalidate();
}

void CXYGraphContainer::SetEqualExtents()
{
    const int n = GetGraphCount();
    for (int i = 0; i < n; ++i) {
        // The bottom of one pane and the top of the next come from the same division, so rounding
        // opens no gap between them. With three panes on a scale of 100 the tops are 0, 33 and 66,
        // and the last bottom is set to 100 to take up the remainder.
        m_panes[i]->GetBoundStart(0).SetPosition(i * kFullScale / n);
        m_panes[i]->GetBoundEnd(0).SetPosition(i + 1 == n ? kFullScale : (i + 1) * kFullScale / n);
    }
}

void CXYGraphContainer::NormaliseExtents()
{
    // Lays the panes end to end in list order and keeps their relative heights, which removes gaps
    // and overlaps. Heights of 20 and 30 on a scale of 100 give 0-40 and 40-100. The last pane
    // runs to kFullScale whatever the rounding lost.
    int sum = 0;
    for (CXYGraph* p : GetGraphs()) sum += p->GetBoundEnd(0).GetPosition() - p->GetBoundStart(0).GetPosition();
    // Guards the division below when the heights add up to zero.
    if (sum == 0) sum = kFullScale;
    int top = 0;
    for (size_t i = 0; i < m_panes.size(); ++i) {
        CXYGraph* p = m_panes[i].get();
        const int height = p->GetBoundEnd(0).GetPosition() - p->GetBoundStart(0).GetPosition();
        p->GetBoundStart(0).SetPosition(top);
        top = i + 1 == m_panes.size() ? kFullScale : top + height * kFullScale / sum;
        p->GetBoundEnd(0).SetPosition(top);
    }
}

bool CXYGraphContainer::SortGraphs(int arrangement)
{
    // A negative arrangement means the current one: bound pair 1 in overlap mode, pair 0
    // otherwise. The result tells the caller whether the order changed.
    if (arrangement < 0) arrangement = m_control->GetSettings().GetOverlapMode() ? 1 : 0;
    const auto byTop = [arrangement](const std::unique_ptr<CXYGraph>& a, const std::unique_ptr<CXYGraph>& b) {
        return a->GetBoundStart(arrangement).GetPosition() < b->GetBoundStart(arrangement).GetPosition();
    };
    // A stable sort leaves a sorted list as it is.
    if (std::ranges::is_sorted(m_panes, byTop)) return false;
    std::ranges::stable_sort(m_panes, byTop);
    m_control->SetPendingBits(kUpdatePaneList);
    return true;
}

void CXYGraphContainer::SetLayout(CXYLayout* layout)
{
    if (layout == m_layout) return;
    m_layout = layout;
    // Without a layout the panes go back to bound pair 0.
    for (CXYGraph* pane : GetGraphs()) pane->SwitchSizer(layout ? layout->GetEdgePair() : 0);
    AddGraphFlags(kPaneRectsStale);
    m_control->SetPendingBits(kUpdateStatic | kUpdateArrangement);
    m_control->Invalidate();
}

RECT CXYGraphContainer::GetPlotRect() const
{
    RECT r = m_rect;
    if (m_control->GetSettings().GetShowYAxis()) r.left += kPlotLeftMargin;
    if (m_control->GetSettings().GetShowYAxisScrollBar()) r.right -= kPlotRightMargin;
    return r;
}

void CXYGraphContainer::DrawHorizontalLine(HDC dc, int y) const
{
    if (!m_shown || m_panes.empty()) return;
    // The plot rectangle differs from m_rect only at the left and right, so the horizontal line
    // needs it while the vertical line can use m_rect.
    const RECT r = GetPlotRect();
    ::MoveToEx(dc, r.left, y, nullptr);
    ::LineTo(dc, r.right, y);
}

void CXYGraphContainer::DrawVerticalLine(HDC dc, int x) const
{
    if (!m_shown || m_panes.empty()) return;
    ::MoveToEx(dc, x, m_rect.top, nullptr);
    ::LineTo(dc, x, m_rect.bottom);
}

void CXYGraphContainer::DrawBackground(HDC dc, bool print)
{
    if (!m_shown) return;
    RECT r = GetPlotRect();
    if (r.right <= r.left || r.bottom <= r.top) return;
    const int fill = m_control->GetCurrentMainRange() ? kCptDataRangeBackground : kCptDataBackground;
    const platform::Brush background = platform::Brush::Solid(m_control->GetKindColor(fill, print));
    ::FillRect(dc, &r, background);
    ::InflateRect(&r, 1, 1);
    // The rectangle is grown by one pixel so that the frame lies just outside the plot, then
    // shrunk again because the clipping below needs the plot itself.
    const platform::Brush frame = platform::Brush::Solid(m_control->GetKindColor(kCptForeground, print));
    ::FrameRect(dc, &r, frame);
    ::InflateRect(&r, -1, -1);
    {
        platform::ScopedSelectObject font(dc, GetGraphFont(kAxisFont));
        // Restoring the saved state lifts the clip region, which would otherwise still limit the
        // grid lines drawn afterwards.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
        DrawRangeBands(dc, r, print);
        ::RestoreDC(dc, saved);
    }
    if (CXYRangeAxis* axis = m_control->GetRangeAxis()) {
        if (m_control->GetSettings().GetShowGridLines()) axis->DrawGridLines(dc, print, this);
    }
    for (CXYGraph* pane : GetGraphs()) pane->DrawGrid(dc, print);
}

void CXYGraphContainer::DrawMarker(HDC dc, CXYMarker* marker, bool print)
{
    if (!m_shown) return;
    for (CXYGraph* pane : GetGraphs()) marker->DrawMarker(dc, pane->GetPlotRect(), kMarkerLine, print, nullptr);
}

void CXYGraphContainer::DrawMarkerSpan(HDC dc, CXYMarker* marker, bool print)
{
    if (!m_shown) return;
    for (CXYGraph* pane : GetGraphs()) {
        RECT r = pane->GetPlotRect();
        // The left and right edges come from the pane, but the marker runs the full height of the
        // strip, across any space between panes.
        r.top = m_rect.top;
        r.bottom = m_rect.bottom;
        marker->DrawMarker(dc, r, 0, print, pane);
    }
}

void CXYGraphContainer::AddGraphFlags(DWORD flags, DWORD)
{
    for (CXYGraph* pane : GetGraphs()) pane->AddFlags(flags);
}

void CXYGraphContainer::UpdateGraphs()
{
    for (CXYGraph* pane : GetGraphs()) pane->Update();
}

void CXYGraphContainer::DrawGraphs(int pass, HDC dc, bool print)
{
    for (CXYGraph* pane : GetGraphs()) {
        // The active pane comes last in each pass, so it ends up on top where panes overlap.
        if (pane != m_active) pane->Draw(pass, dc, print);
    }
    if (m_active) m_active->Draw(pass, dc, print);
}

void CXYGraphContainer::ShowDatumInKeys(bool shown)
{
    for (CXYGraph* pane : GetGraphs()) pane->GetKey().SetDatumShown(shown);
}

void CXYGraphContainer::InvalidateKeys()
{
    for (CXYGraph* pane : GetGraphs()) pane->AddFlags(kPaneTracesChanged);
}

void CXYGraphContainer::UpdateKeyStatistics()
{
    for (CXYGraph* pane : GetGraphs()) {
        for (CXYTrace* trace : pane->GetTraces()) {
            if (auto* main = dynamic_cast<CXYMainTrace*>(trace)) main->UpdateKeyStatistics();
        }
    }
}

void CXYGraphContainer::Save(IChunkWriter* writer)
{
    for (CXYGraph* pane : GetGraphs()) {
        // Panes without kDrawSaved are left out of the file.
        if (!(pane->GetDrawFlags() & kDrawSaved)) continue;
        IChunkWriter* child = writer->CreateChildById(kChunkGraph);
        if (!child) continue;
        pane->Save(child);
    }
    if (m_active) writer->WriteTString("ActivateChild", m_active->GetName());
}

bool CXYGraphContainer::Load(IChunkReader* reader)
{
    // Built once from the panes already present and extended in the loop, so a generated name
    // cannot repeat one taken so far.
    CGroupNames names(m_panes);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->GetId() != kChunkGraph) continue;
        auto loaded = std::make_unique<CXYGraph>(m_control);
        if (!loaded->Load(child)) continue;
        if (loaded->GetName().empty()) loaded->SetName(names.Next());
        // No resizing here: the stored bounds must survive until NormaliseExtents has seen the
        // whole list.
        CXYGraph* pane = AddGraph(std::move(loaded), false, false);
        if (!pane) continue;
        // Only accepted panes use up a name, so one refused by the trace limit leaves its number
        // free.
        names.Take(pane->GetName());
        // Both bounds at 0 mean the pane came without a usable height, so the control is asked to
        // reset the spacing.
        if (pane->GetBoundStart(0).GetPosition() == 0 && pane->GetBoundEnd(0).GetPosition() == 0)
            m_control->SetPendingBits(kUpdateResetSpacing);
        m_control->SetPendingBits(kUpdatePaneList);
    }
    // Normalising writes bound pair 0 in list order. The sort then follows the pair of the current
    // mode, which in overlap mode is pair 1 and may give another order.
    NormaliseExtents();
    SortGraphs(-1);
    tstring active;
    if (reader->ReadTString("ActivateChild", active, true)) {
        if (CXYGraph* pane = FindGraphByName(active)) SetActiveGraph(pane);
    }
    // If the stored name matches no pane and none was active before, the first pane becomes
    // active. An empty list leaves it unset.
    if (!m_active && !m_panes.empty()) SetActiveGraph(m_panes.front().get());
    return true;
}

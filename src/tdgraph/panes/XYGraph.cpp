/*
 * Implements one pane of the graph: it owns the traces, the vertical axis, three scale lines and
 * two edge pairs with their sizers, and keeps a key row for each trace. Changes do little at once;
 * they set bits in m_flags, and Update works these off in a fixed order: layout, traces, value
 * range, axis. Drawing and mouse handling then use the rectangles left by CalcLayout. A press is
 * given to the sizer or the axis, which keeps the mouse through m_captured until release. Save and
 * Load carry the scale, edges, lines and traces through chunks.
 */
#include "tdgraph/panes/XYGraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/OwnedList.h"
#include "data/Channel.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/VerticalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/PaneSizers.h"
#include "tdgraph/traces/XYTrace.h"
#include "platform/gdi/Pen.h"

using namespace tdgraph;

// ---- scale lines ----

void CXYScaleLine::Draw(HDC dc, CXYGraph* pane)
{
    CXYVerticalAxis* axis = pane->GetVerticalAxis();
    // An axis without a positive view span cannot place a value, so the line is left out, as it is
    // when its value falls outside the plot.
    if (!enabled || !applicable || !axis || axis->GetViewSpan() <= 0) return;
    const int y = axis->ValueToY(value);
    const RECT& plot = pane->GetPlotRect();
    if (y < plot.top || y >= plot.bottom) return;
    LOGBRUSH brush{BS_SOLID, color, 0};
    // Cosmetic pens are one device pixel wide, and PS_ALTERNATE sets every other pixel, which
    // gives a dotted line.
    const platform::Pen pen = platform::Pen::MakeExtended(PS_COSMETIC | PS_ALTERNATE, 1, brush);
    const platform::ScopedSelectObject select(dc, pen);
    ::MoveToEx(dc, plot.left, y, nullptr);
    ::LineTo(dc, plot.right, y);
}

void CXYScaleLine::Load(IChunkReader* reader)
{
    reader->ReadBool("Enabled", enabled);
    reader->ReadFloat("Value", value);
    reader->ReadColor("Color", color);
}

void CXYScaleLine::Save(IChunkWriter* writer) const
{
    writer->WriteBool("Enabled", enabled);
    writer->WriteFloat("Value", value);
    writer->WriteColor("Color", color);
}

// ---- pane ----

CXYGraph::CXYGraph(CXYControl* control) : CXYItemGroup(control, kLayerPane), m_key(this)
{
    // The edges and the axis come before the sizers, whose constructors take pointers to both.
    for (int pair = 0; pair < 2; ++pair) {
        m_edges[pair].top = std::make_unique<CXYSizerPosition>(this, CXYSizerPosition::kTop);
        m_edges[pair].bottom = std::make_unique<CXYSizerPosition>(this, CXYSizerPosition::kBottom);
    }
    m_edges[1].bottom->SetPosition(kFullScale);
    m_axis = std::make_unique<CXYVerticalAxis>(control, this);
    AddChild(m_axis.get());
    for (int pair = 0; pair < 2; ++pair) m_sizers[pair] = std::make_unique<CXYGraphSizer>(control, this, pair);
    // Pair 1 serves the overlapped arrangement and pair 0 the tiled one. Both keep their own
    // positions, so switching back and forth loses neither.
    SwitchSizer(control->GetSettings().GetOverlapMode() ? 1 : 0);
    m_lines[0].enabled = true;
    m_lines[1].color = RGB(0, 0, 248);
    m_lines[2].color = RGB(248, 0, 0);
    m_key.SetDatumShown(control->GetShowDatum());
    // The calls above may have raised flags, SwitchSizer among them; a new pane starts with none.
    m_flags = 0;
}

CXYGraph::~CXYGraph()
{
    // Key rows point at traces, so they go before the traces do.
    m_key.RemoveAllRows();
    m_traces.clear();
    for (auto& edges : m_edges) {
        // Splitters hold plain pointers to these edges and would otherwise keep them after the
        // pane is gone.
        edges.top->Detach();
        edges.bottom->Detach();
    }
    RemoveChild(m_axis.get());
    RemoveChild(m_currentSizer);
    m_currentSizer = nullptr;
    // Each handle writes to its edge position when destroyed, so the sizers are released here,
    // while m_edges still exists, and not left to the order of the members.
    for (auto& sizer : m_sizers) sizer.reset();
}

CXYVerticalAxisSizer* CXYGraph::GetAxisSizer() const
{
    return m_currentSizer->GetAxisSizer();
}

// Only the current pair's sizer is a child of the pane, so the other one gets no drawing or mouse
// calls. The rectangles go stale because the other pair has its own positions.
void CXYGraph::SwitchSizer(int pair)
{
    CXYGraphSizer* next = m_sizers[pair].get();
    if (next == m_currentSizer) return;
    RemoveChild(m_currentSizer);
    m_currentSizer = next;
    AddChild(next);
    m_flags |= kPaneRectsStale;
}

DWORD CXYGraph::GetDrawFlags()
{
    CXYLayout* layout = m_container ? m_container->GetLayout() : nullptr;
    // Without a container or layout only kDrawSaved remains, so the axis, grid and handles stay
    // off.
    return (layout ? layout->GetLayoutFlags(this) : 0) | kDrawSaved;
}

bool CXYGraph::IsActivePane()
{
    // Being the container's active pane is not enough: the control must be the active one too.
    return m_container && m_container->GetActiveGraph() == this && m_control->IsActiveControl();
}

void CXYGraph::Activate()
{
    if (m_container) m_container->SetActiveGraph(this);
}

void CXYGraph::InvalidateControl()
{
    m_control->SetPendingBits(kUpdateStatic);
    m_control->Invalidate();
}

CXYMainTrace* CXYGraph::AddChannel(const CQualifiedName& name)
{
    auto trace = std::make_unique<CXYMainTrace>(this);
    trace->SetChannelName(name);
    // The pointer is taken before the move because AddTrace returns the base type, and it is given
    // out only if the trace was accepted.
    CXYMainTrace* added = trace.get();
    return AddTrace(std::move(trace)) ? added : nullptr;
}

CXYTrace* CXYGraph::AddTrace(std::unique_ptr<CXYTrace> owned)
{
    if (!owned) return nullptr;
    // A negative limit means no limit. With a limit of 8 and 8 traces in the container the new
    // trace is refused, and since this call owns it, it is destroyed.
    if (m_container && m_container->GetTraceLimit() >= 0 &&
        m_container->GetTotalTraceCount() >= m_container->GetTraceLimit())
        return nullptr;
    CXYTrace* trace = m_traces.emplace_back(std::move(owned)).get();
    trace->SetKeyRow(m_key.AddRow(trace));
    m_flags |= kPaneTracesChanged;
    if (m_scaleMode != kScaleManual) m_flags |= kPaneRescale;
    // An added trace becomes the active one, which also makes this pane the container's active
    // pane.
    SetActiveTrace(trace);
    InvalidateControl();
    return trace;
}

std::unique_ptr<CXYTrace> CXYGraph::RemoveTrace(CXYTrace* trace)
{
    if (IndexOfTrace(trace) < 0) return nullptr;
    if (m_activeTrace == trace) {
        // The successor is looked up while the trace is still in the list, since its neighbours
        // are found from its place there. The next trace is preferred, then the previous one.
        CXYTrace* next = GetNextTrace(trace);
        SetActiveTrace(next ? next : GetPreviousTrace(trace));
    }
    // Ownership passes to the caller; a caller that drops the result destroys the trace.
    std::unique_ptr<CXYTrace> taken = TakeOwned(m_traces, trace);
    m_key.RemoveRow(trace);
    trace->SetKeyRow(nullptr);
    m_flags |= kPaneTracesChanged;
    if (m_scaleMode != kScaleManual) m_flags |= kPaneRescale;
    InvalidateControl();
    return taken;
}

void CXYGraph::RemoveAllTraces()
{
    m_key.RemoveAllRows();
    m_traces.clear();
    SetActiveTrace(nullptr);
    m_flags |= kPaneTracesChanged;
    InvalidateControl();
}

void CXYGraph::SetActiveTrace(CXYTrace* trace)
{
    bool changed = false;
    if (trace != m_activeTrace) {
        m_activeTrace = trace;
        m_flags |= kPaneActiveTraceChanged;
        m_control->SetPendingBits(kUpdateStatic);
        // Observers are told after m_activeTrace is set, so they read the new trace.
        m_control->NotifyObservers(kEventActiveTrace);
        changed = true;
    }
    // Runs even if the trace was active already: choosing it again still brings its pane to the
    // front of the container. A null trace leaves the active pane alone.
    if (m_activeTrace && m_container) {
        m_container->SetActiveGraph(this);
        changed = true;
    }
    if (changed) m_control->Invalidate();
}

CXYTrace* CXYGraph::FindTraceByName(const CQualifiedName& name) const
{
    for (CXYTrace* trace : GetTraces()) {
        if (IsSameName(trace->GetChannelName().GetNameA(), name.GetNameA())) return trace;
    }
    return nullptr;
}

// Prefers a trace with the same name and qualifier, but falls back to the first with the same
// name, so the result may carry another qualifier.
CXYTrace* CXYGraph::FindTraceByIdentity(const CQualifiedName& name) const
{
    for (CXYTrace* trace : GetTraces()) {
        const CQualifiedName& own = trace->GetChannelName();
        if (IsSameName(own.GetNameA(), name.GetNameA()) && IsSameName(own.GetQualifier(), name.GetQualifier()))
            return trace;
    }
    return FindTraceByName(name);
}

CXYTrace* CXYGraph::FindTraceByUnit(const tstring& unit) const
{
    for (CXYTrace* trace : GetTraces()) {
        CChannel* channel = trace->GetChannel();
        if (channel && channel->GetUnitDisplay() == unit) return trace;
    }
    return nullptr;
}

void CXYGraph::SetScaleMode(int mode)
{
    if (mode == m_scaleMode) return;
    m_scaleMode = mode;
    // Takes effect at the next Update; no redraw is asked for here.
    m_flags |= kPaneRescale;
}

void CXYGraph::SetScaleRange(float min, float max)
{
    if (min == m_scaleMin && max == m_scaleMax) return;
    m_scaleMin = min;
    m_scaleMax = max;
    m_flags |= kPaneRescale;
}

bool CXYGraph::GetValueRange(double& min, double& max)
{
    // The manual limits are returned without looking at the traces, so this succeeds even in an
    // empty pane.
    if (m_scaleMode == kScaleManual) {
        min = m_scaleMin;
        max = m_scaleMax;
        return true;
    }
    bool any = false;
    for (CXYTrace* trace : GetTraces()) {
        double lo = FLT_MAX, hi = -FLT_MAX;
        int flags = 0;
        if (!trace->CalcValueRange(lo, hi, flags)) continue;
        // The first trace with a range replaces what the caller passed in, and later ones widen
        // it: -5 to 10 and 0 to 40 give -5 to 40. If no trace has a range, min and max are left
        // untouched and the result is false.
        min = any ? std::min(min, lo) : lo;
        max = any ? std::max(max, hi) : hi;
        any = true;
    }
    return any;
}

RECT CXYGraph::GetPaneRect() const
{
    CXYLayout* layout = m_container ? m_container->GetLayout() : nullptr;
    return layout ? layout->GetPaneRect(const_cast<CXYGraph*>(this)) : RECT{0, 0, 0, 0};
}

void CXYGraph::CalcLayout()
{
    const RECT pane = GetPaneRect();
    m_plotRect = pane;
    if (m_control->GetSettings().GetShowYAxis()) m_plotRect.left += kPlotLeftMargin;
    if (m_control->GetSettings().GetShowYAxisScrollBar()) m_plotRect.right -= kPlotRightMargin;
    if (m_container && dynamic_cast<CXYTiledLayout*>(m_container->GetLayout())) {
        // A splitter at 200 draws on rows 199 and 201. The plot above then ends before 199 and the
        // one below starts at 202, so neither paints over the lines.
        if (m_edges[0].top->GetSplitter()) m_plotRect.top += 2;
        if (m_edges[0].bottom->GetSplitter()) m_plotRect.bottom -= 1;
    }
    m_axisRect = RECT{pane.left, m_plotRect.top, m_plotRect.left, m_plotRect.bottom};
    // With the scroll bar hidden the strip is empty (its left past its
    // right) but keeps the pane's top and bottom, which the edge handles
    // are placed from.
    m_sizerStrip = RECT{m_plotRect.right + 1, pane.top, pane.right, pane.bottom};
    // Both sizers get the strip, not just the current one, so SwitchSizer never brings in a sizer
    // without a rectangle.
    for (auto& sizer : m_sizers) sizer->GetAxisSizer()->SetRect(m_sizerStrip);
}

void CXYGraph::Update()
{
    // Comes first because the bit it adds has to be part of the flags handed to the traces further
    // down.
    if (m_flags & kPaneActiveTraceChanged) {
        if (m_activeTrace) m_flags |= kTraceActiveChanged;
        m_axis->SetVisible(m_activeTrace != nullptr);
        m_flags &= ~kPaneActiveTraceChanged;
    }
    if (m_flags & kPaneMainDataChanged) {
        if (m_activeTrace) m_flags |= kPaneRescale;
    }
    if (m_flags & (kPaneRectsStale | kPanePositionChanged)) {
        // The rectangles are settled before the traces and the axis update.
        CalcLayout();
        m_axis->SetRect(m_axisRect);
        m_flags &= ~(kPaneRectsStale | kPanePositionChanged);
    }
    const DWORD handed = m_flags & kPaneToTraceMask;
    // All traces receive the flags before the first one updates.
    for (CXYTrace* trace : GetTraces()) trace->AddFlags(handed);
    for (CXYTrace* trace : GetTraces()) trace->Update();
    // The range is asked for after the traces have updated, so it rests on their current data. If
    // none has a range, the axis keeps its old one and the request is still dropped.
    if (m_flags & kPaneRescale) {
        double min = FLT_MAX, max = -FLT_MAX;
        if (GetValueRange(min, max)) {
            m_axis->SetDataRange(min, max);
            m_lines[0].applicable = min < 0 && max > 0;
        }
        m_flags &= ~kPaneRescale;
    }
    m_axis->Update();
    m_flags &= ~kPaneToTraceMask;
}

void CXYGraph::DrawGrid(HDC dc, bool print)
{
    if (!(GetDrawFlags() & kDrawAxis)) return;
    if (GetDrawFlags() & kDrawGridLines) m_axis->DrawGridLines(dc, print);
    m_lines[0].color = m_control->GetKindColor(kCptDataForeground, print);
    for (CXYScaleLine& line : m_lines) line.Draw(dc, this);
}

void CXYGraph::DrawTraces(int pass, HDC dc, bool print)
{
    for (CXYTrace* trace : GetTraces()) {
        if (trace != m_activeTrace) trace->Draw(pass, dc, print);
    }
    // The active trace is drawn last so that it lies on top of the others.
    if (m_activeTrace) m_activeTrace->Draw(pass, dc, print);
}

void CXYGraph::Draw(int pass, HDC dc, bool print)
{
    if (pass == 0 && m_control->GetSettings().GetShowYAxis() && (GetDrawFlags() & kDrawAxis) && m_axis->GetVisible())
        m_axis->DrawAxis(dc, 0, m_axisRect.bottom - m_axisRect.top, print);
    if (m_control->GetSettings().GetShowYAxisScrollBar()) m_currentSizer->Draw(pass, dc, print);
    DrawTraces(pass, dc, print);
    // The key waits for pass 1 and follows the traces, so they do not run over its text.
    if (pass == 1) m_key.Draw(dc, print);
}

bool CXYGraph::ContainsPoint(POINT point)
{
    if (m_key.HitTest(point)) return true;
    const bool tiled = m_container && dynamic_cast<CXYTiledLayout*>(m_container->GetLayout());
    // Overlapped panes cover one another, so apart from its key only the container's active pane
    // answers.
    if (!tiled && !(m_container && m_container->GetActiveGraph() == this)) return false;
    const RECT pane = GetPaneRect();
    // The sizer is asked separately because its edge handles lie outside the pane's rectangle.
    return ::PtInRect(&pane, point) != 0 || m_currentSizer->ContainsPoint(point);
}

bool CXYGraph::OnLButtonDown(POINT point, UINT keys)
{
    if (CXYKeyRow* row = m_key.RowAt(point)) {
        // The row may belong to a trace derived from another, so the press activates the main
        // trace behind it.
        row->GetTrace()->GetMainTrace()->Activate();
        InvalidateControl();
        return true;
    }
    for (CXYItem* child : {static_cast<CXYItem*>(m_currentSizer), static_cast<CXYItem*>(m_axis.get())}) {
        if (!child->ContainsPoint(point)) continue;
        // The pane is made active before the press is passed on, because the layout's flags, and
        // with them the live handles, can depend on which pane is active.
        Activate();
        m_captured = child;
        child->OnLButtonDown(point, keys);
        return true;
    }
    // A press on the plot itself makes the pane active but is reported as not taken.
    Activate();
    return false;
}

bool CXYGraph::OnSetCursor(POINT point)
{
    // Names and statistics of the key answer clicks.
    if (!m_key.HitTest(point)) return false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
    return true;
}

void CXYGraph::OnMouseLeave()
{
    m_key.ClearHover();
}

bool CXYGraph::OnMouseMove(POINT point, UINT keys)
{
    // A redraw follows only when the captured part says it used the move.
    if (m_captured && m_captured->OnMouseMove(point, keys)) m_control->RedrawFrame();
    return true;
}

bool CXYGraph::OnLButtonUp(POINT point, UINT keys)
{
    if (m_captured) m_captured->OnLButtonUp(point, keys);
    m_captured = nullptr;
    return true;
}

bool CXYGraph::OnLButtonDblClk(POINT point, UINT keys)
{
    CXYKeyRow* row = m_key.RowAt(point);
    if (!row && m_key.OnStatisticDoubleClick(point)) return true;
    // Double clicks off the key rows, or on a key that cannot be edited, do something only on the
    // axis, where they show the full value range.
    if (!row || !(GetDrawFlags() & kDrawKeyEditable)) return m_axis->ContainsPoint(point) ? (VerticalZoomFull(), true) : false;
    // The returned trace is dropped and so destroyed; its key row goes too, so row must not be
    // used after this.
    RemoveTrace(row->GetTrace()->GetMainTrace());
    // The control removes the empty pane later; it checks that it still has it.
    if (m_traces.empty() && m_control->GetWindow())
        ::PostMessageW(m_control->GetWindow(), kMsgRemoveEmptyPane, 0, reinterpret_cast<LPARAM>(this));
    (void)keys;
    return true;
}

void CXYGraph::VerticalZoomIn(double step)
{
    CXYTrace* trace = m_activeTrace;
    CMarker* cursor = m_control->GetCursor()->GetMarker();
    double value = 0.0;
    POINT point{0, 0};
    // Without a value at the cursor there is nothing to keep in place: the
    // view stays as it is.
    if (!trace || !trace->GetValueAtMarker(cursor, value) || !trace->GetCursorPoint(cursor, point)) return;
    const double min = m_axis->GetViewMin();
    // The new span is the full span times the zoom fraction, shortened by step: with 100, 0.5 and
    // 0.2 it is 40 where it was 50. The cursor's value and point were read before this, as the new
    // view moves them.
    m_axis->SetViewRange(min, min + m_axis->GetFullSpan() * m_axis->GetZoomFraction() * (1.0 - step));
    // The height counts from the axis bottom: for a bottom at 500 and a point at 350 it is 150.
    // Handing it to ShowValueAtPixel puts the value back under the cursor.
    const int height = std::clamp(static_cast<int>(m_axis->GetRect().bottom - point.y), 0, std::max(0, m_axis->GetPixelLength()));
    m_axis->ShowValueAtPixel(value, height);
    InvalidateControl();
}

void CXYGraph::VerticalZoomOut(double step)
{
    // Both ends are read before the view changes, because their middle has to return to half the
    // axis height. Zooming out does not exactly undo zooming in: with a step of 0.2 a span of 50
    // shrinks to 40, then grows to 48.
    const double a = m_axis->GetViewMin(), b = m_axis->GetViewMax();
    m_axis->SetViewRange(a, a + m_axis->GetFullSpan() * m_axis->GetZoomFraction() * (1.0 + step));
    const RECT& r = m_axis->GetRect();
    m_axis->ShowValueAtPixel((a + b) / 2, (r.bottom - r.top) / 2);
    InvalidateControl();
}

void CXYGraph::VerticalZoomFull()
{
    m_axis->ShowAll();
    InvalidateControl();
}

void CXYGraph::PanUp()
{
    // The distance is a share of the axis height: 400 pixels and a step of 0.1 give 40. PanDown
    // passes the same negative count, so the direction comes from which scroll method is called.
    m_axis->ScrollByPixels(-static_cast<int>(std::lround((m_axisRect.bottom - m_axisRect.top) * m_panStep)));
    InvalidateControl();
}

void CXYGraph::PanDown()
{
    m_axis->ScrollByPixelsBack(-static_cast<int>(std::lround((m_axisRect.bottom - m_axisRect.top) * m_panStep)));
    InvalidateControl();
}

void CXYGraph::Save(IChunkWriter* writer)
{
    writer->WriteTString("Name", m_name);
    writer->WriteInt("ScaleMode", m_scaleMode);
    writer->WriteFloat("ScaleMin", m_scaleMin);
    writer->WriteFloat("ScaleMax", m_scaleMax);
    // Both pairs are stored, whichever arrangement is in use, with the pair's number as the mode
    // that Load sorts them by.
    for (int pair = 0; pair < 2; ++pair) {
        IChunkWriter* edges = writer->CreateChild("Edges");
        edges->WriteInt("Mode", pair);
        edges->WriteInt("TopEdge", m_edges[pair].top->GetPosition());
        edges->WriteInt("BottomEdge", m_edges[pair].bottom->GetPosition());
    }
    IChunkWriter* lines = writer->CreateChild("Lines");
    for (int i = 0; i < 3; ++i) {
        IChunkWriter* line = lines->CreateChild("Line");
        line->WriteInt("Index", i);
        m_lines[i].Save(line);
    }
    IChunkWriter* traces = writer->CreateChild("Traces");
    for (CXYTrace* trace : GetTraces()) {
        IChunkWriter* child = traces->CreateChild("Trace");
        trace->Save(child);
    }
    // The active trace is stored by channel name and not by index; Load finds it again through
    // FindTraceByIdentity.
    if (m_activeTrace) traces->WriteTString("ActiveTrace", StoredChannelName(m_activeTrace->GetChannelName()));
}

bool CXYGraph::Load(IChunkReader* reader)
{
    tstring name;
    if (reader->ReadTString("Name", name, true)) m_name = name;
    int mode = 0;
    // Any stored mode other than manual comes back as kScaleChannelAuto.
    if (reader->ReadInt("ScaleMode", mode)) SetScaleMode(mode == kScaleManual ? kScaleManual : kScaleChannelAuto);
    reader->ReadFloat("ScaleMin", m_scaleMin);
    reader->ReadFloat("ScaleMax", m_scaleMax);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->IsNamed("Edges")) {
            int pair = -1;
            // Chunks without a usable pair number are skipped, since the number is used as an
            // index into m_edges.
            if (!child->ReadInt("Mode", pair) || pair < 0 || pair > 1) continue;
            int position = 0;
            if (child->ReadInt("TopEdge", position)) m_edges[pair].top->SetPosition(position);
            if (child->ReadInt("BottomEdge", position)) m_edges[pair].bottom->SetPosition(position);
        } else if (child->IsNamed("Lines")) {
            for (IChunkReader* line = child->GetFirstChild(); line; line = child->GetNextChild()) {
                int index = -1;
                if (line->IsNamed("Line") && line->ReadInt("Index", index) && index >= 0 && index <= 2)
                    m_lines[index].Load(line);
            }
        } else if (child->IsNamed("Traces")) {
            for (IChunkReader* item = child->GetFirstChild(); item; item = child->GetNextChild()) {
                if (!item->IsNamed("Trace")) continue;
                if (m_container && m_container->GetTraceLimit() >= 0 &&
                    m_container->GetTotalTraceCount() >= m_container->GetTraceLimit())
                    break;
                auto loaded = std::make_unique<CXYMainTrace>(this);
                if (!loaded->Load(item)) continue;
                // Appended directly and not through AddTrace, which would make each loaded trace
                // active in turn and notify the observers every time.
                CXYTrace* trace = m_traces.emplace_back(std::move(loaded)).get();
                trace->SetKeyRow(m_key.AddRow(trace));
                m_flags |= kPaneTracesChanged;
            }
            tstring active;
            CQualifiedName activeName;
            // Read after the trace chunks, because the name can only be matched against traces
            // already in the list.
            if (child->ReadTString("ActiveTrace", active, true) && activeName.SetW(active)) {
                if (CXYTrace* trace = FindTraceByIdentity(activeName)) {
                    m_activeTrace = trace;
                    m_flags |= kPaneActiveTraceChanged;
                }
            }
        }
    }
    if (!m_activeTrace && !m_traces.empty()) m_activeTrace = m_traces.front().get();
    // The scale limits and edge positions may have changed, so the next Update works out both the
    // layout and the value range again.
    m_flags |= kPaneRescale | kPaneRectsStale;
    return true;
}

/*
 * Moves, publishes and draws the graph's cursors. A cursor's position lives in its marker, and the
 * pixel is worked out again from it once marked stale. A drag goes to the current snapper, which
 * sets the marker from a pixel or from a sample of the active trace and ends in OnMoved. That
 * writes the cursor's own port and, while the control has focus, passes the position on to a
 * linked port or to the session's status display. Writes to the port from elsewhere come in
 * through OnPortChanged; m_inHook tells them from the cursor's own.
 */
#include "tdgraph/control/XYCursor.h"

#include <algorithm>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/ResourceModules.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

using namespace tdgraph;

namespace {

// Copies a marker's position relative to its parent: a time when it holds
// one, else a distance (0 when it cannot give it).
void CopyRelativePosition(CMarker* from, CMarker* to)
{
    if (from->HasTime()) {
        double time = 0.0;
        from->GetTime(time);
        to->SetTime(time);
    } else {
        float distance = 0.0f;
        from->GetDistance(distance);
        to->SetDistance(distance);
    }
}

// Places the cursor on any pixel of the axis. The moves all end in CXYCursor::SetPixel, which
// converts the pixel to an axis value for the marker.
class CSnapPixel : public ISnapper {
public:
    explicit CSnapPixel(CXYCursor* cursor) : m_cursor(cursor) {}
    void SnapToPixel(int x) override { m_cursor->SetPixel(x); }
    void SetFromMarker(CMarker* marker) override
    {
        if (!marker) return;
        CopyRelativePosition(marker, m_cursor->GetMarker());
        m_cursor->TakeMarkerQuietly();
    }
    void MoveToStart() override
    {
        if (CXYRangeAxis* axis = m_cursor->GetAxis()) SnapToPixel(axis->GetRect().left);
    }
    void MoveToEnd() override
    {
        // The right edge of a RECT is exclusive, so the last pixel of the axis is one less: with
        // left 50 and right 850 the cursor goes to 849.
        if (CXYRangeAxis* axis = m_cursor->GetAxis()) SnapToPixel(axis->GetRect().right - 1);
    }
    void MoveRight(int n) override { SnapToPixel(m_cursor->GetPixel() + n); }
    void MoveLeft(int n) override { SnapToPixel(m_cursor->GetPixel() - n); }

private:
    CXYCursor* m_cursor;   // not owned
};

// Lands on the samples of the active trace of the active pane.
class CSnapSample : public ISnapper {
public:
    // Keeps a pixel snapper of its own, to which the moves fall back when the active pane has no
    // trace with data.
    explicit CSnapSample(CXYCursor* cursor) : m_cursor(cursor), m_pixel(cursor) {}
    void SnapToPixel(int x) override
    {
        IDataArray* data = Source();
        if (!data) return m_pixel.SnapToPixel(x);
        CXYRangeAxis* axis = m_cursor->GetAxis();
        double time = 0.0;
        if (!axis || !axis->PixelToTime(x - axis->GetRect().left, time)) return;
        // Sample times do not include the trace's time shift, so it is taken off for the search
        // and added again in SetToSample. With a shift of 2.0, a pixel at 12.0 searches for 10.0;
        // if the nearest sample lies at 10.1, the cursor lands on 12.1.
        SetToSample(data->GetNearestSampleIndex(time - Shift()));
    }
    void SetFromMarker(CMarker* marker) override
    {
        if (!marker) return;
        double time = 0.0;
        float distance = 0.0f;
        // The position is tested before it is copied, so a marker that can give neither time nor
        // distance leaves the cursor where it is instead of sending it to 0. The marker given is
        // taken as it stands, without snapping to a sample.
        if (marker->HasTime() ? marker->GetTime(time) : marker->GetDistance(distance))
            CopyRelativePosition(marker, m_cursor->GetMarker());
        m_cursor->TakeMarkerQuietly();
    }
    void MoveToStart() override
    {
        IDataArray* data = Source();
        double min = 0.0, max = 0.0;
        if (!data || !m_cursor->GetAxis() || !m_cursor->GetAxis()->GetViewTimeExtent(min, max, false))
            return m_pixel.MoveToStart();
        // The sample found need not lie inside the view; SetToSample brings the index into it.
        SetToSample(data->GetSampleIndex(min - Shift()));
    }
    void MoveToEnd() override
    {
        IDataArray* data = Source();
        double min = 0.0, max = 0.0;
        if (!data || !m_cursor->GetAxis() || !m_cursor->GetAxis()->GetViewTimeExtent(min, max, false))
            return m_pixel.MoveToEnd();
        SetToSample(data->GetSampleIndex(max - Shift()));
    }
    void MoveRight(int n) override
    {
        int current = 0;
        if (!CurrentSample(current)) return m_pixel.MoveRight(n);
        // May run past the last sample; SetToSample limits the index.
        SetToSample(current + n);
    }
    void MoveLeft(int n) override
    {
        int current = 0;
        if (!CurrentSample(current)) return m_pixel.MoveLeft(n);
        // Stops at the first sample: from sample 3, five to the left gives 0, and from sample 5,
        // three to the left gives 2.
        SetToSample(current > n ? current - n : 0);
    }

private:
    CXYTrace* Trace() const
    {
        CXYGraph* pane = m_cursor->GetControl()->GetActiveGraph();
        return pane ? pane->GetActiveTrace() : nullptr;
    }
    IDataArray* Source() const
    {
        CXYTrace* trace = Trace();
        return trace ? trace->GetData() : nullptr;
    }
    double Shift() const
    {
        CXYTrace* trace = Trace();
        return trace ? trace->GetTimeShift() : 0.0;
    }
    // Fails only without data. A cursor whose marker has no absolute time counts as standing on
    // sample 0, so the arrow moves still work from there.
    bool CurrentSample(int& index) const
    {
        IDataArray* data = Source();
        if (!data) return false;
        index = 0;
        double time = 0.0;
        if (m_cursor->GetMarker()->GetAbsoluteTime(time)) index = data->GetNearestSampleIndex(time - Shift());
        return true;
    }
    void SetToSample(int index)
    {
        IDataArray* data = Source();
        CXYRangeAxis* axis = m_cursor->GetAxis();
        // An empty array must end here: the upper limit of the clamp below would be -1, under its
        // lower limit of 0, which std::clamp does not allow.
        if (!data || !axis || data->GetCount() == 0) return;
        axis->ClampSampleIndexToView(data, index);
        // Applied after the limit to the view, so the index is valid for GetSampleTime whatever
        // that step produced.
        index = std::clamp(index, 0, static_cast<int>(data->GetCount()) - 1);
        axis->SetMarkerTime(m_cursor->GetMarker(), data->GetSampleTime(static_cast<uint32_t>(index)) + Shift());
        m_cursor->MarkPixelStale();
        m_cursor->OnMoved();
    }

    CXYCursor* m_cursor;   // not owned
    CSnapPixel m_pixel;
};

} // namespace

// The base class gets a null marker because m_ownMarker is built only after it; the body then
// points m_marker at the cursor's own marker. The port is given that same marker and not a copy
// made here, so marker and port must live equally long.
CXYCursor::CXYCursor(CXYControl* control, int colorKind, const char* portName, int linkBit)
    : CXYMarker(control, colorKind, nullptr),
      m_ownMarker(std::make_unique<CMarker>(nullptr, 0.0, 0.0f)),
      m_port(std::make_unique<CMarkerDataPort>(portName)),
      m_linkBit(linkBit)
{
    m_marker = m_ownMarker.get();
    m_marker->SetTime(0.0);
    m_marker->SetName(FromUtf8(portName));
    m_port->SetWriteHook([this] { OnPortChanged(); });
    SetSnapMode(kSnapPixel);
    control->AsDataPortSource()->AddPort(m_port.get());
    m_port->SetValue(nullptr, m_marker);
}

CXYCursor::~CXYCursor()
{
    // The port is taken out of the source while it still exists; members are destroyed only after
    // this body, so the source is not left with a dangling pointer.
    m_control->AsDataPortSource()->RemovePort(m_port.get());
}

void CXYCursor::SetSnapMode(int mode)
{
    // The test of m_snapper lets the constructor's call through when the mode already matches but
    // no snapper has been made yet.
    if (mode == m_snapMode && m_snapper) return;
    m_snapMode = mode;
    // Any mode other than kSnapPixel gets the sample snapper. The assignment destroys the old
    // snapper, so this must not be called from inside one of its methods.
    if (mode == kSnapPixel)
        m_snapper = std::make_unique<CSnapPixel>(this);
    else
        m_snapper = std::make_unique<CSnapSample>(this);
}

void CXYCursor::SetPixel(int x)
{
    CXYRangeAxis* axis = GetAxis();
    if (!axis || x == GetPixel()) return;
    // The base class stores the pixel first, because the next line reads m_pixel. The axis counts
    // from its own left edge: pixel 300 with the edge at 50 is converted as 250.
    CXYMarker::SetPixel(x);
    axis->SetMarkerValue(axis->PixelToValue(m_pixel - axis->GetRect().left), m_marker);
    OnMoved();
}

// The positions are exchanged as values through a temporary marker; the marker objects stay with
// their cursors, since the ports refer to them. Both cursors are announced only after both hold
// their new positions.
void CXYCursor::SwapPositionWith(CXYCursor* other)
{
    CMarker saved(nullptr, 0.0, 0.0f);
    CopyRelativePosition(m_marker, &saved);
    CopyRelativePosition(other->m_marker, m_marker);
    CopyRelativePosition(&saved, other->m_marker);
    for (CXYCursor* cursor : {this, other}) {
        cursor->MarkPixelStale();
        cursor->OnMoved();
    }
}

// Takes over a marker position without writing it to the linked port. With m_linked null,
// PublishPosition stops before the shared marker, while the cursor's own port is still written;
// the link is put back at the end.
void CXYCursor::TakeMarkerQuietly()
{
    CMarkerDataPort* linked = m_linked;
    m_linked = nullptr;
    MarkPixelStale();
    OnMoved();
    m_linked = linked;
}

void CXYCursor::OnMoved()
{
    // The flag covers the cursor's own write, so that the write hook does not treat it as a change
    // from outside and publish it again.
    m_inHook = true;
    m_port->SetValue(m_control->AsDataPortSource(), m_marker);
    m_inHook = false;
    // Only the graph with the focus passes a move on; one that merely follows updates its own port
    // and stops there.
    if (m_control->HasFocus()) PublishPosition();
}

void CXYCursor::PublishPosition()
{
    if (m_control->GetGraphFlags() & static_cast<DWORD>(m_linkBit)) {
        CMarker* shared = nullptr;
        // The linked port has a marker of its own. It is changed in place and then set again, with
        // this control given as the source of the change.
        if (!m_linked || !m_linked->GetValue(&shared) || !shared) return;
        CopyRelativePosition(m_marker, shared);
        m_linked->SetValue(m_control->AsDataPortSource(), shared);
        return;
    }
    // An unlinked graph tells the status bar itself; the main cursor shows
    // its distance to the datum only while the datum is shown.
    IControlSession* session = m_control->GetWorksheetSession();
    if (!session) return;
    CXYCursor* datum = m_control->GetDatum();
    const bool withDatum = m_linkBit != tdgraph::kLinkCursor || m_control->GetShowDatum();
    // The main cursor's marker is passed first whichever of the two cursors has moved.
    session->UpdateCursorStatus(m_control->GetCursor()->GetMarker(), withDatum ? datum->GetMarker() : nullptr);
}

void CXYCursor::OnPortChanged()
{
    // Reached for the write made in OnMoved too, which is skipped. Other writes are published
    // without the focus test that OnMoved makes.
    if (m_inHook) return;
    PublishPosition();
    MarkPixelStale();
    m_control->RedrawFrame();
}

bool CXYCursor::IsInView()
{
    CXYRangeAxis* axis = GetAxis();
    double value = 0.0;
    // Both ends of the view count as inside.
    return axis && axis->GetMarkerValue(m_marker, value) && value >= axis->GetViewMin() &&
           value <= axis->GetViewMax();
}

bool CXYCursor::ContainsPoint(POINT point)
{
    const int x = GetPixel();
    const RECT& r = m_control->GetMainContainer()->GetRect();
    // The cursor is caught within 8 pixels, over the full height of the main container: at pixel
    // 100 it takes 92 to 107.
    return point.x >= x - 8 && point.x < x + 8 && point.y >= r.top && point.y < r.bottom;
}

bool CXYCursor::OnLButtonDown(POINT point, UINT keys)
{
    if (!(keys & MK_LBUTTON)) return true;
    // With tiled panes, a press first activates the pane below the pointer. The sample snapper
    // reads the active pane's active trace, so the drag then follows that pane.
    if (!m_control->GetSettings().GetOverlapMode()) {
        if (CXYGraph* pane = m_control->GraphAt(point)) pane->Activate();
    }
    m_dragging = true;
    return true;
}

bool CXYCursor::OnMouseMove(POINT point, UINT)
{
    if (!m_dragging) return false;
    const RECT& r = m_control->GetMainContainer()->GetRect();
    // Outside the main container the cursor stays at its last position and the event is reported
    // as not handled, but the drag goes on when the pointer returns.
    if (!::PtInRect(&r, point)) return false;
    m_snapper->SnapToPixel(point.x);
    m_control->RedrawFrame();
    return true;
}

bool CXYCursor::OnLButtonUp(POINT, UINT)
{
    m_dragging = false;
    return true;
}

HCURSOR CXYCursor::GetDragPointer()
{
    // Loaded once and shared by every cursor for the life of the process.
    static const HCURSOR pointer = [] {
        HCURSOR own = ::LoadCursorW(GetCodeModule(), MAKEINTRESOURCEW(tdgraph::kCursorDragPointer));
        // The system's sizing pointer stands in when the module's own cannot be loaded.
        return own ? own : ::LoadCursorW(nullptr, IDC_SIZEWE);
    }();
    return pointer;
}

bool CXYCursor::OnSetCursor(POINT)
{
    ::SetCursor(GetDragPointer());
    return true;
}

void CXYCursor::Draw(int pass, HDC dc, bool print)
{
    if (pass != 1 || !GetAxis()) return;
    CXYGraphContainer* container = m_control->GetMainContainer();
    const RECT& c = container->GetRect();
    for (CXYGraph* pane : container->GetGraphs()) {
        // Each pane gives the horizontal limits and the container the vertical ones, so the line
        // also runs through the gaps between the panes.
        RECT r = pane->GetPlotRect();
        r.top = c.top;
        r.bottom = c.bottom;
        DrawInRect(dc, r, pane, print);
    }
}

// Without a pane the style is ignored: a plain vertical line is drawn and no trace is marked.
void CXYCursor::DrawInRect(HDC dc, const RECT& rect, CXYGraph* pane, bool print)
{
    const int style = pane ? m_style : kStyleLine;
    const COLORREF color = m_control->GetKindColor(m_colorKind, print);
    const int x = GetPixel();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    {
        platform::Pen pen(::CreatePen(style == kStyleCrossHairs ? PS_DOT : PS_SOLID, 1, color));
        // Declared after the pen so that it is destroyed first: GDI needs the old pen back in the
        // device context before this one is deleted. The block ends both before the second pen is
        // made.
        platform::ScopedSelectObject select(dc, pen);
        if ((style == kStyleTickLine || style == kStyleCrossHairs || style == kStyleLine || style == kStyleTickLineActive) &&
            x >= rect.left && x < rect.right) {
            ::MoveToEx(dc, x, rect.top, nullptr);
            ::LineTo(dc, x, rect.bottom);
        }
    }
    if (pane && style != kStyleNone && style != kStyleLine) {
        const bool thick = style == kStyleTickLine || style == kStyleCross || style == kStyleTickLineActive;
        // A dotted pen from CreatePen works only at width 1, so the 3 pixel marks are solid.
        platform::Pen pen(::CreatePen(thick ? PS_SOLID : PS_DOT, thick ? 3 : 1, color));
        platform::ScopedSelectObject select(dc, pen);
        const RECT& plot = pane->GetPlotRect();
        for (CXYTrace* trace : pane->GetTraces()) {
            POINT p{0, 0};
            if (!trace->IsVisible() || !trace->GetCursorPoint(m_marker, p)) continue;
            // The test is for the centre of the mark only; a point just inside the plot may have
            // arms reaching past its edge.
            if (p.x < plot.left || p.x >= plot.right || p.y < plot.top || p.y >= plot.bottom) continue;
            // This style marks just one trace, the active one of the active pane.
            if (style == kStyleTickLineActive && !(pane->IsActivePane() && pane->GetActiveTrace() == trace)) continue;
            // Cross-hairs get a line across the whole plot at the trace's height, in place of the
            // short mark.
            if (style == kStyleCrossHairs) {
                ::MoveToEx(dc, rect.left, p.y, nullptr);
                ::LineTo(dc, rect.right, p.y);
                continue;
            }
            // Only the cross has the upright arm; the level one below is shared with the tick
            // styles and runs from 194 towards 206 for a point at 200.
            if (style == kStyleCross) {
                ::MoveToEx(dc, p.x, p.y - 6, nullptr);
                ::LineTo(dc, p.x, p.y + 6);
            }
            ::MoveToEx(dc, p.x - 6, p.y, nullptr);
            ::LineTo(dc, p.x + 6, p.y);
        }
    }
    ::SetBkMode(dc, oldMode);
}

// Entries that are absent leave the present values alone. The style is taken only when a version
// above 0 was read, the snap mode with or without one.
bool CXYCursor::Load(IChunkReader* reader)
{
    int version = 0, value = 0;
    reader->ReadInt("Version", version);
    if (version > 0 && reader->ReadInt("Type", value)) m_style = value;
    // Goes through SetSnapMode, since the mode alone would leave the old snapper working.
    if (reader->ReadInt("Snap", value)) SetSnapMode(value);
    return true;
}

void CXYCursor::Save(IChunkWriter* writer) const
{
    // Must stay above 0, or Load passes over the style.
    writer->WriteInt("Version", 1);
    writer->WriteInt("Type", m_style);
    writer->WriteInt("Snap", m_snapMode);
}

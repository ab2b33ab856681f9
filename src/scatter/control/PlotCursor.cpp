/*
 * Keeps the plot's cursor tied to a marker held by the control's cursor port. Dragging snaps to
 * the nearest point of a trace, and a new time is written into the marker and sent through the
 * port. Drawing goes the other way: the time is read back from the marker, and the control adds
 * the values while the trace adds the marks. Without a marker port or marker, reads give 0 and
 * writes do nothing.
 */
#include "scatter/control/PlotCursor.h"

#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/ports/DataPort.h"
#include "platform/gdi/ScopedClip.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PlotMainTrace.h"

using namespace scatter;

namespace {

CMarkerDataPort* CursorPort(CPlotControl* control)
{
    CDataPort* port = control->GetCursorPortRef() ? control->GetCursorPortRef()->GetPort() : nullptr;
    // The port type is checked first because the static cast itself verifies nothing.
    return port && port->GetPortType() == kMarkerPort ? static_cast<CMarkerDataPort*>(port) : nullptr;
}

} // namespace

void CPlotCursor::SetStyle(int style)
{
    m_style = style;
    m_control->RedrawCursor(true);
}

void CPlotCursor::CycleStyle()
{
    SetStyle(m_style == kCursorNone            ? kCursorCrossHairs
             : m_style == kCursorCrossHairs    ? kCursorDashedCrossHairs
             : m_style == kCursorDashedCrossHairs ? kCursorCross
                                               : kCursorNone);
}

CMarker* CPlotCursor::GetCursorMarker()
{
    CMarkerDataPort* port = CursorPort(m_control);
    CMarker* marker = nullptr;
    if (!port || !port->GetValue(&marker)) return nullptr;
    return marker;
}

double CPlotCursor::GetCursorTime()
{
    CMarker* marker = GetCursorMarker();
    double time = 0;
    if (!marker || !marker->GetAbsoluteTime(time)) return 0;
    return time;
}

double CPlotCursor::GetCursorTimeIn(CRange* range)
{
    CMarker* marker = GetCursorMarker();
    if (!range || !marker) return 0;
    CMarker* parent = marker->GetParent();
    // Moves the marker under the range's start for a moment, so the same offset is resolved
    // against that range. The old parent must be restored on every path, which is why nothing
    // returns in between.
    marker->SetParent(range->GetStartMarker());
    double time = 0;
    marker->GetAbsoluteTime(time);
    marker->SetParent(parent);
    return time;
}

void CPlotCursor::SetCursorTime(double time)
{
    CMarkerDataPort* port = CursorPort(m_control);
    CMarker* marker = GetCursorMarker();
    if (!port || !marker) return;
    marker->SetAbsoluteTime(time);
    // The control passes itself as the source of the change, along with the marker already moved.
    port->SetValue(m_control->AsDataPortSource(), marker);
}

void CPlotCursor::Draw(HDC dc, int tile, CPlotMainTrace* trace, int output)
{
    if (m_style == kCursorNone || !trace) return;
    const RECT& r = trace->GetRect();
    // Keeps both values and marks inside the frame lines.
    platform::ScopedRectClip clip(dc, RECT{r.left + 1, r.top + 1, r.right, r.bottom});
    m_control->DrawCursorValues(dc, tile, output);
    trace->DrawAllCursorMarks(dc, this, output);
}

void CPlotCursor::BeginTracking(CPlotMainTrace* trace, int x, int y)
{
    if (m_style == kCursorNone) return;
    // The cursor jumps to the click at once, without waiting for a move.
    trace->MoveCursorToNearestPoint(this, x, y);
    m_tracking = true;
}

void CPlotCursor::Track(CPlotMainTrace* trace, int x, int y)
{
    if (m_tracking) trace->MoveCursorToNearestPoint(this, x, y);
}

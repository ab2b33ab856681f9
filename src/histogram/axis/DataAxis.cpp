/*
 * Draws a time strip with a name label, the ranges of the Main range's group, the cursor and the
 * zoom box, and lets the mouse drag the zoom or choose another Main range. Three port references
 * bring in the cursor, Main and Zoom values through OnDataPortChanged, and the setters keep plain
 * pointers and ask for a repaint. Paint computes the data area, the range rectangles and the zoom
 * box, and the mouse handlers work with the results of the last paint. Changes by the user go back
 * out through the ports.
 */
#include "histogram/axis/DataAxis.h"

#include <algorithm>

#include "core/GlobalNames.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/RangeList.h"
#include "display/colors/ColorScheme.h"
#include "display/ports/DataPort.h"
#include "histogram/PlotFonts.h"
#include "interfaces/notify/SubjectTypes.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/window/BackBuffer.h"

namespace {

constexpr DWORD kSchemeChanged = 0x100;
constexpr int kEdgeReach = 4;

// The strip's colours, in the order of its colour references.
enum Colors { kRangeFill, kRangeText, kFramePen, kStripFill, kLabelFill, kLabelText, kRangeMarkPen, kZoomPen, kCursorPen };
// The order must match the Colors enum: the constructor turns this table into m_colors entry by
// entry, and Color uses the enum value as the index.
constexpr int kColorKinds[] = {kCptDataBackground,        kCptDataForeground,        kCptDataForeground2,
                               kCptDataRangeBackground,   kCptDataHeadingBackground, kCptDataHeadingForeground,
                               kRangeMark,                kCursorZoom,               kCursorMain};

template <class Port>
Port* TypedPort(const std::unique_ptr<CDataPortRef>& reference)
{
    // Gives null for a missing reference, an unconnected one and a port of another type alike.
    return reference ? dynamic_cast<Port*>(reference->GetPort()) : nullptr;
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color)
{
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, color);
    // Declared after the pen, so it is destroyed first and the pen is no longer selected when it
    // goes.
    platform::ScopedSelectObject use(dc, pen.Handle());
    ::MoveToEx(dc, x1, y1, nullptr);
    ::LineTo(dc, x2, y2);
}

} // namespace

CDataAxis::CDataAxis(IControlSession* session)
    : m_session(session), m_cursorRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort)),
      m_mainRef(std::make_unique<CDataPortRef>(tstring(), "Main", kRangeListPort)),
      m_zoomRef(std::make_unique<CDataPortRef>(tstring(), "Zoom", kRangePort)), m_buffer(std::make_unique<CBackBuffer>())
{
    for (int kind : kColorKinds) m_colors.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
    m_defaultCY.Assign(kHeight);
    m_scheme = m_session ? m_session->GetComponentColorScheme() : nullptr;
    if (m_scheme) {
        m_scheme->Subscribe(this, kSchemeChanged);
        BindColors();
    }
}

CDataAxis::~CDataAxis()
{
    if (m_scheme) m_scheme->Unsubscribe(this, 0);
    for (auto* reference : {m_cursorRef.get(), m_mainRef.get(), m_zoomRef.get()}) reference->Disconnect(this);
}

void CDataAxis::BindColors()
{
    for (auto& color : m_colors) color->Bind(m_scheme);
}

COLORREF CDataAxis::Color(int which) const
{
    return m_colors[which]->GetColor(0);
}

void CDataAxis::OnNotify(ISubject* subject, DWORD)
{
    if (subject->GetTypeId() != kColorSchemeTypeId) return;
    m_scheme = m_session ? m_session->GetComponentColorScheme() : nullptr;
    if (m_scheme) BindColors();
    // No background erase is asked for, because Paint covers the whole strip.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDataAxis::Connect(IControl* control)
{
    // A null control leaves an existing connection as it is; Disconnect is the way to end one.
    if (!control) return;
    m_name = control->GetName();
    for (auto* reference : {m_cursorRef.get(), m_mainRef.get(), m_zoomRef.get()}) {
        // The reference needs the control's name before it connects, as the name says whose port
        // is meant. The same name is painted as the label.
        reference->SetSourceName(m_name);
        reference->Connect(control->GetContainer(), this);
    }
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDataAxis::Disconnect()
{
    m_name.clear();
    for (auto* reference : {m_cursorRef.get(), m_mainRef.get(), m_zoomRef.get()}) reference->Disconnect(nullptr);
    // Ends a drag in progress. The setters that follow drop the pointers, which no port would keep
    // up to date any more.
    m_dragMode = 0;
    SetCursorMarker(nullptr);
    SetZoomRange(nullptr);
    SetMainRange(nullptr);
}

void CDataAxis::SetCursorMarker(CMarker* marker)
{
    m_cursor = marker;
    if (m_hWnd) {
        // Playback moves the cursor often: the repaint waits for the queue.
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CDataAxis::SetMainRange(CRange* range)
{
    m_main = range;
    // The time scale comes from the Main range's group, so it is worked out anew before the
    // repaint.
    UpdateExtent();
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDataAxis::SetZoomRange(CRange* range)
{
    m_zoom = range;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDataAxis::OnDataPortChanged(void*, CDataPort* port, int flags)
{
    if (!port) return;
    // The range or marker may vanish with its port, so the plain pointer is dropped together with
    // the reference.
    if (flags & kPortDestroyed) {
        if (m_cursorRef->GetPort() == port) {
            m_cursorRef->Disconnect(nullptr);
            SetCursorMarker(nullptr);
        }
        if (m_mainRef->GetPort() == port) {
            m_mainRef->Disconnect(nullptr);
            SetMainRange(nullptr);
        }
        if (m_zoomRef->GetPort() == port) {
            m_zoomRef->Disconnect(nullptr);
            SetZoomRange(nullptr);
        }
    }
    if (!(flags & kPortValueChanged)) return;
    if (m_cursorRef->GetPort() == port) {
        if (auto* markers = dynamic_cast<CMarkerDataPort*>(port)) {
            CMarker* marker = nullptr;
            // A failed read counts as no value, here and for the other two ports.
            if (!markers->GetValue(&marker)) marker = nullptr;
            SetCursorMarker(marker);
        }
    }
    if (m_mainRef->GetPort() == port) {
        if (auto* lists = dynamic_cast<CRLDataPort*>(port)) {
            CRangeList* list = nullptr;
            if (!lists->GetValue(&list)) list = nullptr;
            // The first entry of the list is the Main range; an empty list means there is none.
            SetMainRange(list && !list->empty() ? list->front() : nullptr);
        }
    }
    if (m_zoomRef->GetPort() == port) {
        if (auto* ranges = dynamic_cast<CRangeDataPort*>(port)) {
            CRange* range = nullptr;
            if (!ranges->GetValue(&range)) range = nullptr;
            SetZoomRange(range);
        }
    }
}

void CDataAxis::UpdateExtent()
{
    // Stays at 1 without a Main range or a group, so the pixel conversions have something to
    // divide by.
    m_extent = 1.0;
    CRangeGroup* group = m_main ? m_main->GetRangeGroup() : nullptr;
    if (!group) return;
    // The latest end of the group, not the end of its last listed range.
    bool any = false;
    for (CRange* range : group->GetRanges()) {
        if (!range) continue;
        const double end = range->GetEndTime();
        // The first range replaces the starting 1.0 and does not compete with it: ends at 0.4 and
        // 0.7 give 0.7, not 1.0. Ends at 120, 300 and 250 give 300.
        m_extent = any ? std::max(m_extent, end) : end;
        any = true;
    }
    // Written as a negation so that an end time that is not a number also falls back to 1.
    if (!(m_extent > 0)) m_extent = 1.0;
}

// Times stay in double: a multi-hour log's microseconds do not fit a float.
double CDataAxis::MarkerTime(CMarker* marker) const
{
    double time = 0;
    // A missing marker, or one without an absolute time, counts as time 0 and lands on the left
    // edge of the data area.
    return marker && marker->GetAbsoluteTime(time) ? time : 0.0;
}

int CDataAxis::TimeToPixel(double time) const
{
    // With 600 pixels for an extent of 300, time 75 lies at pixel 150. The result is an offset
    // from the left edge of the data area, which MarkerToPixel adds.
    return static_cast<int>(m_dataWidth * time / m_extent);
}

double CDataAxis::PixelToTime(int offset) const
{
    // The reverse of TimeToPixel: offset 150 of 600 pixels over an extent of 300 is time 75. With
    // no width yet, it gives 0.
    return m_dataWidth > 0 ? offset * m_extent / m_dataWidth : 0.0;
}

int CDataAxis::MarkerToPixel(CMarker* marker) const
{
    return m_dataArea.left + TimeToPixel(MarkerTime(marker));
}

DWORD CDataAxis::GetWndExStyle()
{
    return CVxlCustom::GetWndExStyle() | WS_EX_COMPOSITED;
}

void CDataAxis::Paint(HDC dc, const RECT& client)
{
    // The rectangles of the last paint go first, so a double click cannot find a range that is no
    // longer drawn.
    m_hits.clear();
    RECT outer = client;
    // Moves the frame's top line out of the client area, so the strip shows a frame on the other
    // three sides only.
    outer.top -= 1;
    {
        platform::Pen frame = platform::Pen::Make(PS_SOLID, 1, Color(kFramePen));
        platform::Brush fill = platform::Brush::Solid(Color(kStripFill));
        platform::ScopedSelectObject pen(dc, frame.Handle());
        platform::ScopedSelectObject brush(dc, fill.Handle());
        ::Rectangle(dc, outer.left, outer.top, outer.right, outer.bottom);
    }
    RECT inner{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
    platform::ScopedSelectObject font(dc, GetPlotFont(kDataAxisFont));
    ::SetBkMode(dc, TRANSPARENT);
    // In a window narrower than the label, the label ends at the inner edge.
    RECT nameBox{inner.left, inner.top, std::min<LONG>(inner.left + kNameWidth, inner.right), inner.bottom};
    {
        platform::Brush fill = platform::Brush::Solid(Color(kLabelFill));
        ::FillRect(dc, &nameBox, fill.Handle());
        ::SetTextColor(dc, Color(kLabelText));
        ::DrawTextW(dc, m_name.c_str(), -1, &nameBox, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    }
    inner.left = nameBox.right;
    // At least 1, so a window with no room beside the label still gives a usable scale.
    m_dataWidth = std::max<LONG>(1, inner.right - inner.left);
    // Must be set before the ranges are drawn, since MarkerToPixel starts from its left edge.
    m_dataArea = inner;
    CRangeGroup* group = m_main ? m_main->GetRangeGroup() : nullptr;
    if (group) {
        ::SetTextColor(dc, Color(kRangeText));
        for (CRange* range : group->GetRanges()) {
            if (!range) continue;
            RECT rect{MarkerToPixel(range->GetStartMarker()), inner.top, MarkerToPixel(range->GetEndMarker()), inner.bottom};
            if (range == m_main) {
                platform::Brush fill = platform::Brush::Solid(Color(kRangeFill));
                ::FillRect(dc, &rect, fill.Handle());
            }
            Line(dc, rect.left, rect.top, rect.left, rect.bottom, Color(kRangeMarkPen));
            m_hits.push_back({rect, range});
            const tstring& name = range->GetName();
            SIZE size{0, 0};
            ::GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size);
            // A name is drawn only with more than 4 pixels to spare: one 50 pixels wide needs a
            // range of at least 55.
            if (size.cx + 4 < rect.right - rect.left)
                ::DrawTextW(dc, name.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
        }
    }
    // From here on, right and bottom name the last pixels inside the frame, so lines drawn at them
    // stay visible.
    inner.right -= 1;
    inner.bottom -= 1;
    if (m_cursor) {
        const int x = MarkerToPixel(m_cursor);
        Line(dc, x, inner.top, x, inner.bottom, Color(kCursorPen));
    }
    // Only right and bottom have shrunk, so the positions computed so far still hold.
    m_dataArea = inner;
    if (m_main && m_zoom) {
        // The box is cut to the data area, so a zoom reaching past the strip still shows edges
        // that can be gripped.
        const int x0 = std::max<int>(MarkerToPixel(m_zoom->GetStartMarker()), inner.left);
        const int x1 = std::min<int>(MarkerToPixel(m_zoom->GetEndMarker()), inner.right);
        const COLORREF zoom = Color(kZoomPen);
        Line(dc, x0, inner.top, x1, inner.top, zoom);
        Line(dc, x0, inner.bottom, x1, inner.bottom, zoom);
        Line(dc, x0, inner.top, x0, inner.bottom, zoom);
        // LineTo leaves out its last pixel, so the extra 1 closes the lower right corner.
        Line(dc, x1, inner.top, x1, inner.bottom + 1, zoom);
        // The full length is kept apart from the clipped box, because dragging the whole zoom must
        // not change it.
        m_zoomDuration = m_zoom->GetDuration();
        m_zoomBox = RECT{x0, inner.top, x1, inner.bottom};
    } else {
        // The all-zero box means that there is no zoom, and HitTestZoom tests for exactly that.
        m_zoomDuration = 0;
        m_zoomBox = RECT{0, 0, 0, 0};
    }
}

// Returns 0 for a miss, 1 for the left edge, 2 for the right edge and 3 for the middle; the drag
// mode uses the same numbers. A box from 100 to 200 gives 1 for x from 96 to 103, 3 from 104 to
// 196 and 2 from 197 to 203, if the window is wide enough. A box narrower than 8 pixels has no
// middle, and the left edge is tested first.
int CDataAxis::HitTestZoom(POINT point) const
{
    if (m_zoomBox.left == 0 && m_zoomBox.top == 0 && m_zoomBox.right == 0 && m_zoomBox.bottom == 0) return 0;
    RECT client{0, 0, 0, 0};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    RECT reach{std::max<LONG>(0, m_zoomBox.left - kEdgeReach), m_zoomBox.top - kEdgeReach,
               std::min<LONG>(client.right, m_zoomBox.right + kEdgeReach), m_zoomBox.bottom + kEdgeReach};
    if (!::PtInRect(&reach, point)) return 0;
    // Each edge takes the 4 pixels on either side of it.
    if (point.x < m_zoomBox.left + kEdgeReach) return 1;
    if (point.x > m_zoomBox.right - kEdgeReach) return 2;
    return 3;
}

CRange* CDataAxis::HeldZoomRange() const
{
    // Asks the port itself, not m_zoom, because the dragged range is written back through that
    // port.
    auto* port = TypedPort<CRangeDataPort>(m_zoomRef);
    CRange* range = nullptr;
    return port && port->GetValue(&range) ? range : nullptr;
}

void CDataAxis::OnLButtonDown(POINT point)
{
    m_dragMode = HitTestZoom(point);
    if (m_dragMode == 0) return;
    m_dragStart = point;
    // Fixed at the press. Moves are measured from here and not added up, so pixel rounding does
    // not gather during a drag.
    m_dragStartTime = PixelToTime(m_zoomBox.left - m_dataArea.left);
    ::SetCapture(m_hWnd);
}

void CDataAxis::OnMouseMove(POINT point)
{
    if (m_dragMode == 0) return;
    CRange* zoom = HeldZoomRange();
    if (!zoom) return;
    double v = PixelToTime(point.x - m_dataArea.left);
    CMarker* start = zoom->GetStartMarker();
    CMarker* end = zoom->GetEndMarker();
    switch (m_dragMode) {
    case 1:
        v = std::max(v, 0.0);
        // The start may not reach the end. Such a move is ignored, and the marker stays at its
        // last valid place.
        if (v < MarkerTime(end)) start->SetAbsoluteTime(v);
        break;
    case 2:
        v = std::min(v, m_extent);
        if (MarkerTime(start) < v) end->SetAbsoluteTime(v);
        break;
    default: {
        // Moves the whole box and holds it inside 0 to m_extent. With a start of 80, a length of
        // 50, an extent of 200 and a press at time 100, a pointer at time 190 gives d = 90, cut to
        // 70, so the zoom runs from 150 to 200. A pointer at time 10 gives -90, held at -80, so it
        // starts at 0.
        double d = v - PixelToTime(m_dragStart.x - m_dataArea.left);
        if (m_dragStartTime + d < 0) d = -m_dragStartTime;
        if (m_dragStartTime + d + m_zoomDuration > m_extent) d = m_extent - m_zoomDuration - m_dragStartTime;
        start->SetAbsoluteTime(m_dragStartTime + d);
        end->SetAbsoluteTime(m_dragStartTime + d + m_zoomDuration);
        break;
    }
    }
    // The markers were changed in place, so the port is handed the same range again. It cannot be
    // null here, since HeldZoomRange has just read the range from it.
    TypedPort<CRangeDataPort>(m_zoomRef)->SetValue(nullptr, zoom);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDataAxis::OnLButtonUp()
{
    // Capture may already have passed to another window, and is released only if it is still held
    // here.
    if (m_dragMode != 0 && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_dragMode = 0;
}

void CDataAxis::OnLButtonDblClk(POINT point)
{
    // Where ranges overlap, the one listed first in the group wins, because the hits keep the
    // order of painting.
    auto hit = std::find_if(m_hits.begin(), m_hits.end(), [&](const CRangeHit& h) { return ::PtInRect(&h.rect, point); });
    if (hit == m_hits.end()) return;
    CRange* wanted = hit->range;
    auto* main = TypedPort<CRLDataPort>(m_mainRef);
    if (!main) return;
    main->SelectRange(wanted);
    // Zoom only to a range the Main port took: the zoom markers are relative
    // to the Main range.
    CRangeList* list = nullptr;
    if (!main->GetValue(&list) || !list || list->empty() || list->front() != wanted) return;
    CRange* zoom = HeldZoomRange();
    if (!zoom) return;
    // Relative times, so 0 up to the duration spans the whole range: one from 120 to 150 gets a
    // zoom of 0 to 30.
    zoom->GetStartMarker()->SetTime(0.0);
    zoom->GetEndMarker()->SetTime(wanted->GetDuration());
    TypedPort<CRangeDataPort>(m_zoomRef)->SetValue(nullptr, zoom);
}

bool CDataAxis::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId == 0) {
        // The casts to short keep the sign: during a captured drag the pointer can be left of the
        // window, and 0xFFFB must read as -5, not 65531.
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        result = 0;
        switch (message) {
        case WM_ERASEBKGND:
            // Claims the erasing as done; Paint fills the whole client area, and a separate erase
            // would flicker.
            result = 1;
            return true;
        case WM_PAINT: {
            // Wine ignores WS_EX_COMPOSITED: the strip paints through a buffer.
            platform::PaintDC dc(hwnd);
            RECT client{};
            ::GetClientRect(hwnd, &client);
            m_buffer->Resize(dc, client.right, client.bottom);
            HDC memory = m_buffer->GetDC();
            // Without a memory context the strip is painted straight to the window, and there is
            // nothing to copy afterwards.
            Paint(memory ? memory : static_cast<HDC>(dc), client);
            if (memory) m_buffer->Blit(dc, 0, 0);
            return true;
        }
        case WM_SETCURSOR: {
            // The lParam of WM_SETCURSOR carries no position, so the point computed above is
            // useless here and the pointer is asked for directly.
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ::ScreenToClient(hwnd, &cursor);
            ::SetCursor(DataAxisCursor(HitTestZoom(cursor)));
            result = TRUE;
            return true;
        }
        case WM_LBUTTONDOWN:
            OnLButtonDown(point);
            return true;
        case WM_MOUSEMOVE:
            OnMouseMove(point);
            return true;
        case WM_LBUTTONUP:
            OnLButtonUp();
            return true;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(point);
            return true;
        default:
            break;
        }
    }
    return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

/*
 * Carries out the graph's zoom, pan and offset commands and holds its horizontal view. The view is
 * a range between two markers owned here and offered on the "Zoom" port. WriteViewRange writes it
 * there and to a linked zoom port, and FollowZoomPort brings changes from that port back to the
 * axis without echoing them. While the zoom is delegated, the zoom and pan commands for the outing
 * go to the session instead. Vertical commands act on the active pane. The offset axes lie in
 * bands below the horizontal axis and appear on command or when an offset is large.
 */
#include "tdgraph/control/XYNavigator.h"

#include <cmath>
#include <utility>

#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/dialogs/DialogStrings.h"
#include "tdgraph/dialogs/OffsetDialog.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "ui/actions/VxlAction.h"

using namespace tdgraph;

namespace {

constexpr double kZoomStep = 0.25;   // the cursor tool's
constexpr double kPanFraction = 0.05;

bool HasOffset(CRange* range)
{
    return range && (range->GetTimeOffset() != 0.0 || range->GetDistanceOffset() != 0.0f);
}

// A distance offset stays one, at 0; any other becomes a time offset of 0.
void ZeroOffset(CRange* range)
{
    if (!range) return;
    if (range->GetDistanceOffset() != 0.0f) range->SetDistanceOffset(0.0f);
    else range->SetTimeOffset(0.0);
}

// One pixel's worth of the axis's quantity, towards lower (-1) or higher (+1)
// values.
void MoveOffsetByPixel(CXYRangeAxis* axis, int direction)
{
    if (!axis) return;
    // The difference of two conversions leaves out the value at the axis's start. At 0.01 per
    // pixel, direction 1 gives a step of 0.01 and takes an offset of 0.50 to 0.49; direction -1
    // takes it to 0.51.
    const double step = axis->PixelToValue(direction) - axis->PixelToValue(0);
    axis->SetRangeOffset(axis->GetRangeOffset() - step);
}

} // namespace

// Built in order of dependence: the range refers to the two markers and the port to the range, so
// each must exist before the next. Both markers start at time 0, which makes the first view an
// empty range.
CXYNavigator::CXYNavigator(CXYControl* control) : m_control(control)
{
    m_viewStart = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_viewEnd = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_viewStart->SetTime(0.0);
    m_viewEnd->SetTime(0.0);
    m_viewRange = std::make_unique<CRange>(m_viewStart.get(), m_viewEnd.get(), tstring());
    m_zoomPort = std::make_unique<CRangeDataPort>("Zoom");
    m_control->AsDataPortSource()->AddPort(m_zoomPort.get());
    m_zoomPort->SetValue(nullptr, m_viewRange.get());
}

CXYNavigator::~CXYNavigator()
{
    // Unregistered here, while the port still exists; it is destroyed only after this body.
    m_control->AsDataPortSource()->RemovePort(m_zoomPort.get());
}

// ---- the view ----

CRange* CXYNavigator::GetViewRange()
{
    // Linking alone is not enough: until there is a zoom range to share, the graph shows its own.
    if (m_control->GetLinkZoom()) {
        if (CRange* zoom = m_control->GetZoomRange()) return zoom;
    }
    return m_viewRange.get();
}

void CXYNavigator::WriteViewRange(double min, double max)
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    if (!axis) return;
    // Each trace measures a view once; the update after this finds it done.
    if (m_control->GetSettings().GetShowKeyStats()) m_control->GetMainContainer()->UpdateKeyStatistics();
    CDataPortRef* zoom = m_control->GetZoomPortRef();
    CDataPort* port = zoom ? zoom->GetPort() : nullptr;
    // m_following blocks this write while a view is being taken from the linked port; otherwise
    // the graph would send the change back to where it came from. The port type is checked because
    // the cast itself does not check it.
    if (!m_following && (m_control->GetLinkZoom() || m_zoomDelegated) && port && port->GetPortType() == kRangePort)
        axis->WriteRangeToPort(static_cast<CRangeDataPort*>(port), min, max);
    // The graph's own port is written in each case, linked or not.
    axis->WriteRangeToPort(m_zoomPort.get(), min, max);
}

void CXYNavigator::ReparentViewRange(CRange* main)
{
    // The markers keep their positions relative to their parent: the same
    // stretch of the new main range is shown.
    for (CMarker* marker : {m_viewStart.get(), m_viewEnd.get()})
        marker->SetParent(main ? main->GetStartMarker() : nullptr);
}

void CXYNavigator::FollowZoomPort(CDataPort* port)
{
    CDataPortRef* zoom = m_control->GetZoomPortRef();
    // Only the port now referred to is followed, and only while the zoom is linked or delegated;
    // changes on others are ignored.
    if (!zoom || port != zoom->GetPort() || !(m_control->GetLinkZoom() || m_zoomDelegated)) return;
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    CRange* range = nullptr;
    // An axis whose range went shows the zoom once it is built again.
    if (!axis || !axis->GetRange() || !static_cast<CRangeDataPort*>(port)->GetValue(&range) || !range) return;
    // Lasts to the end of the method, so that views written by the axis calls below stay off the
    // linked port.
    const CFollowScope following(*this);
    axis->MarkZoomPending();
    axis->ShowRange(range);
    axis->ApplyPendingZoom();
    m_control->AddUpdateFlags(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
}

// Made on the first request; later calls return the same one, so the root gets it only once. The
// navigator owns it and the root has a plain pointer.
CXYHorizontalZoomSizer* CXYNavigator::AddZoomSizer()
{
    if (!m_zoomSizer) {
        m_zoomSizer = std::make_unique<CXYHorizontalZoomSizer>(m_control);
        m_control->GetRoot().AddChild(m_zoomSizer.get());
    }
    return m_zoomSizer.get();
}

// True tells the caller to do nothing more. That holds without a session too: the command then has
// no effect, and the graph does not zoom on its own.
bool CXYNavigator::DelegateView(OutingStep step)
{
    if (!m_zoomDelegated) return false;
    if (IControlSession* session = m_control->GetSession()) session->StepOutingView(step);
    return true;
}

// ---- horizontal zoom and pan ----

int CXYNavigator::CursorAxisPixel()
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    // Counted from the axis's left edge, as the axis methods expect: a cursor at 300 with the edge
    // at 50 gives 250. Without an axis it is 0.
    return axis ? m_control->GetCursor()->GetPixel() - axis->GetRect().left : 0;
}

int CXYNavigator::OnZoomIn(CVxlAction*)
{
    if (DelegateView(OutingStep::ZoomIn)) return 1;
    m_control->GetHorizontalAxis()->ZoomAt(CursorAxisPixel(), 1.0 - kZoomStep, true);
    m_control->Invalidate();
    return 1;
}

int CXYNavigator::OnZoomOut(CVxlAction*)
{
    if (DelegateView(OutingStep::ZoomOut)) return 1;
    // The factor is 1.25 here and 0.75 for zooming in. Their product is 0.9375 and not 1, so one
    // command does not exactly undo the other.
    m_control->GetHorizontalAxis()->ZoomAt(CursorAxisPixel(), 1.0 + kZoomStep, false);
    m_control->Invalidate();
    return 1;
}

int CXYNavigator::OnZoomFullOut(CVxlAction*)
{
    if (DelegateView(OutingStep::ZoomFull)) return 1;
    m_control->GetHorizontalAxis()->ShowDataExtent();
    m_control->Invalidate();
    return 1;
}

// The main range as the profile shows it by default; Main stays the range
// it is, wherever the cursor lies.
int CXYNavigator::OnZoomDefault(CVxlAction*)
{
    if (DelegateView(OutingStep::ZoomDefault)) return 1;
    if (CXYRangeAxis* axis = m_control->GetRangeAxis()) axis->ShowAll();
    m_control->AddUpdateFlags(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
    m_control->Invalidate();
    return 1;
}

int CXYNavigator::OnZoomToCursors(CVxlAction*)
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    // The datum has a marker even while hidden, but it bounds a zoom only when the user can see
    // it.
    if (!m_control->GetShowDatum() || !axis) return 1;
    CMarker* first = m_control->GetCursor()->GetMarker();
    CMarker* second = m_control->GetDatum()->GetMarker();
    double a = 0.0, b = 0.0;
    if (!first->GetAbsoluteTime(a) || !second->GetAbsoluteTime(b)) return 1;
    // Only the local pointers change places, so the cursors stay put while the range runs forward:
    // markers at 30 and 12 give a range from 12 to 30.
    if (b < a) std::swap(first, second);
    CRange between(first, second, tstring());
    // Two cursors at the same place would give a view without length. The negated test also turns
    // away a NaN.
    if (!(axis->GetRangeLength(&between) > 0)) return 1;
    axis->ShowRange(&between);
    m_control->AddUpdateFlags(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
    m_control->Invalidate();
    return 1;
}

int CXYNavigator::PanStep()
{
    CXYRangeAxis* axis = m_control->GetRangeAxis();
    // A twentieth of the axis per command: a pixel length of 799 gives 800 * 0.05 = 40 pixels. The
    // result is rounded, so an axis of fewer than ten pixels gives 0.
    return axis ? static_cast<int>(std::lround((axis->GetPixelLength() + 1) * kPanFraction)) : 0;
}

int CXYNavigator::OnPanLeft(CVxlAction*)
{
    if (DelegateView(OutingStep::PanLeft)) return 1;
    m_control->GetHorizontalAxis()->PanByPixels(-PanStep());
    m_control->RedrawFrame();
    return 1;
}

int CXYNavigator::OnPanRight(CVxlAction*)
{
    if (DelegateView(OutingStep::PanRight)) return 1;
    m_control->GetHorizontalAxis()->PanByPixels(PanStep());
    m_control->RedrawFrame();
    return 1;
}

int CXYNavigator::OnCentreOnCursor(CVxlAction*)
{
    // Unlike zooming and panning by steps, this is not offered to the session first; it acts on
    // this graph's axis even while the zoom is delegated.
    m_control->GetHorizontalAxis()->CentreAt(CursorAxisPixel());
    m_control->RedrawFrame();
    return 1;
}

// ---- vertical zoom and pan of the active pane ----

int CXYNavigator::VerticalStep(void (*step)(CXYGraph* pane), bool redrawNow)
{
    // Common frame of the vertical commands, which do nothing without an active pane. The step is
    // a plain function pointer, so the lambdas passed in cannot capture anything. Pans ask for the
    // redraw at once, zooms wait for the next paint.
    CXYGraph* pane = m_control->GetActiveGraph();
    if (!pane) return 1;
    step(pane);
    m_control->AddUpdateFlags(kUpdateStatic);
    if (redrawNow)
        m_control->RedrawFrame();
    else
        m_control->Invalidate();
    return 1;
}

int CXYNavigator::OnVerticalZoomIn(CVxlAction*)
{
    return VerticalStep([](CXYGraph* pane) { pane->VerticalZoomIn(kZoomStep); }, false);
}

int CXYNavigator::OnVerticalZoomOut(CVxlAction*)
{
    return VerticalStep([](CXYGraph* pane) { pane->VerticalZoomOut(kZoomStep); }, false);
}

int CXYNavigator::OnVerticalZoomFullOut(CVxlAction*)
{
    return VerticalStep([](CXYGraph* pane) { pane->VerticalZoomFull(); }, false);
}

int CXYNavigator::OnPanUp(CVxlAction*)
{
    return VerticalStep([](CXYGraph* pane) { pane->PanUp(); }, true);
}

int CXYNavigator::OnPanDown(CVxlAction*)
{
    return VerticalStep([](CXYGraph* pane) { pane->PanDown(); }, true);
}

// ---- offset axes ----

CRange* CXYNavigator::GetComparedRange()
{
    if (!m_control->ShowsOverlays()) return nullptr;
    CRange* reference = m_control->GetReferenceRange();
    // A reference that is also the main range is not a comparison and gives null;
    // GetOffsetBandCount and LayOutOffsetBands then both allow for one band.
    return reference && reference != m_control->GetCurrentMainRange() ? reference : nullptr;
}

bool CXYNavigator::HasLargeOffset()
{
    // The sign does not matter, and an offset of exactly kLargeOffset already counts as large.
    auto large = [](CRange* range) { return range && std::fabs(range->GetOffsetTime()) >= kLargeOffset; };
    if (large(m_control->GetCurrentMainRange())) return true;
    return m_control->ShowsOverlays() && large(m_control->GetReferenceRange());
}

void CXYNavigator::SetShowOffsetAxis(bool show)
{
    if (show == m_showOffsetAxis) return;
    m_showOffsetAxis = show;
    // Runs after the flag is changed, so that the axes are built for the new state. The strips are
    // laid out again because the number of bands changes with it.
    m_control->GetHorizontalAxis()->BuildOffsetAxes();
    m_control->AddUpdateFlags(kUpdateStatic | kUpdateStrips);
    m_control->Invalidate();
}

void CXYNavigator::ReDecideOffsetAxis()
{
    // Works both ways: the axis is also hidden when the control is not the active one or no large
    // offset is left.
    SetShowOffsetAxis(m_control->IsActiveControl() && HasLargeOffset());
}

// The ranges the offset axes belong to may be others now.
void CXYNavigator::RenewOffsetAxes()
{
    ReDecideOffsetAxis();
    m_control->GetHorizontalAxis()->AddFlags(kAxisOffsetAxes);
}

void CXYNavigator::DecideOffsetAxis()
{
    // Only ever shows the axis. One that the user has brought up for a small offset is left alone,
    // which ReDecideOffsetAxis would not do.
    if (!m_showOffsetAxis && m_control->IsActiveControl() && HasLargeOffset()) SetShowOffsetAxis(true);
}

void CXYNavigator::SetMainOffsetAxis(CXYRangeAxis* axis)
{
    AdoptOffsetAxis(m_mainOffsetAxis, axis);
}

void CXYNavigator::SetOverlayOffsetAxis(CXYRangeAxis* axis)
{
    AdoptOffsetAxis(m_overlayOffsetAxis, axis);
}

// The slot is one of the two member pointers, passed by reference so that both share this code.
// The old axis leaves the root before the new one enters. Placement follows even for an unchanged
// axis, so it gets the current band.
void CXYNavigator::AdoptOffsetAxis(CXYRangeAxis*& slot, CXYRangeAxis* axis)
{
    if (axis != slot) {
        m_control->GetRoot().RemoveChild(slot);
        slot = axis;
        if (axis) m_control->GetRoot().AddChild(axis);
    }
    PlaceOffsetAxes();
}

// The root and the slots hold plain pointers and nothing here deletes an axis, so the axes must be
// dropped before their owner destroys them.
void CXYNavigator::DropOffsetAxes()
{
    SetMainOffsetAxis(nullptr);
    SetOverlayOffsetAxis(nullptr);
}

int CXYNavigator::GetOffsetBandCount()
{
    // Must agree with LayOutOffsetBands, which tests the same flag and the same compared range;
    // the caller can then reserve the height that the bands will take.
    if (!m_showOffsetAxis) return 0;
    return GetComparedRange() ? 2 : 1;
}

// Below the horizontal axis, one band per offset axis shown; a band stays
// empty while its axis is absent or the offset axes are hidden.
void CXYNavigator::LayOutOffsetBands(int top, int left, int right, int axisHeight)
{
    m_mainOffsetBand = m_overlayOffsetBand = RECT{0, 0, 0, 0};
    if (m_showOffsetAxis) {
        m_mainOffsetBand = RECT{left, top, right, top + axisHeight};
        // The second band starts where the first ends: with top 400 and a height of 30 they cover
        // 400 to 430 and 430 to 460.
        if (GetComparedRange()) m_overlayOffsetBand = RECT{left, top + axisHeight, right, top + 2 * axisHeight};
    }
    PlaceOffsetAxes();
}

void CXYNavigator::PlaceOffsetAxes()
{
    if (m_mainOffsetAxis) m_mainOffsetAxis->SetRect(m_mainOffsetBand);
    if (m_overlayOffsetAxis) m_overlayOffsetAxis->SetRect(m_overlayOffsetBand);
}

// ---- offset commands ----

// Hiding the offset axis zeroes both offsets, so it asks first when one is set.
int CXYNavigator::OnShowOffsetAxis(CVxlAction*)
{
    if (m_showOffsetAxis) {
        const bool offset = (m_mainOffsetAxis && m_mainOffsetAxis->GetRangeOffset() != 0.0) ||
                            (m_overlayOffsetAxis && m_overlayOffsetAxis->GetRangeOffset() != 0.0);
        if (offset && ::MessageBoxW(m_control->GetWindow(), LoadResourceString(kIdsOffsetAxisZeroes).c_str(),
                                    LoadResourceString(kCmdShowOffsetAxis).c_str(),
                                    MB_YESNO | MB_ICONWARNING) != IDYES) {
            // On a refusal the offsets and the axis stay, and the action states are refreshed so
            // that the command still matches the axis shown.
            m_control->UpdateActionStates();
            return 1;
        }
        // Done before SetShowOffsetAxis, which has the offset axes built again and may change what
        // the two slots hold.
        for (CXYRangeAxis* axis : {m_mainOffsetAxis, m_overlayOffsetAxis}) {
            if (axis) axis->SetRangeOffset(0.0);
        }
    }
    SetShowOffsetAxis(!m_showOffsetAxis);
    m_control->UpdateActionStates();
    m_control->Invalidate();
    return 1;
}

int CXYNavigator::OnMainOffsetLeft(CVxlAction*)
{
    // The four one-pixel moves work only while the offset axis is shown; an absent axis is passed
    // over in MoveOffsetByPixel.
    if (m_showOffsetAxis) MoveOffsetByPixel(m_mainOffsetAxis, -1);
    return 1;
}

int CXYNavigator::OnMainOffsetRight(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_mainOffsetAxis, 1);
    return 1;
}

int CXYNavigator::OnOverlayOffsetLeft(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_overlayOffsetAxis, -1);
    return 1;
}

int CXYNavigator::OnOverlayOffsetRight(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_overlayOffsetAxis, 1);
    return 1;
}

// The offset dialog for a range while the graph has a range axis; a large
// offset set here brings the offset axis up by itself.
void CXYNavigator::EditOffset(CRange* range)
{
    if (!range || !m_control->GetRangeAxis()) return;
    COffsetDialog dialog;
    dialog.SetRange(range);
    // Any axis mode other than 0 makes the dialog work in distance.
    dialog.SetDistanceMode(m_control->GetHorizontalAxis()->GetMode() != 0);
    if (dialog.DoModal(m_control->GetWindow()) == 1) m_control->Invalidate();
}

int CXYNavigator::OnSetMainOffset(CVxlAction*)
{
    EditOffset(m_control->GetCurrentMainRange());
    return 1;
}

int CXYNavigator::OnSetOverlayOffset(CVxlAction*)
{
    EditOffset(m_control->GetReferenceRange());
    return 1;
}

void CXYNavigator::ZeroOffsetOf(CRange* range)
{
    // Like the dialog, this needs a range axis; OnZeroAllOffsets does without that condition.
    if (!range || !m_control->GetRangeAxis()) return;
    ZeroOffset(range);
    m_control->Invalidate();
}

int CXYNavigator::OnZeroMainOffset(CVxlAction*)
{
    ZeroOffsetOf(m_control->GetCurrentMainRange());
    return 1;
}

int CXYNavigator::OnZeroOverlayOffset(CVxlAction*)
{
    ZeroOffsetOf(m_control->GetReferenceRange());
    return 1;
}

int CXYNavigator::OnZeroAllOffsets(CVxlAction*)
{
    bool any = false;
    for (CRange* range : {m_control->GetCurrentMainRange(), m_control->GetReferenceRange()}) {
        if (!range) continue;
        any = true;
        // Ranges without an offset are not written. When main and reference are the same range,
        // the second pass normally finds the offset already gone.
        if (HasOffset(range)) ZeroOffset(range);
    }
    if (any) m_control->Invalidate();
    return 1;
}

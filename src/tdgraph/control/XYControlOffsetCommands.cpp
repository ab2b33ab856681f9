// The time/distance graph's offset commands (the offset axis, moving,
// setting and zeroing the main and reference ranges' offsets) and the
// default zoom, which may first make the range under the cursor the main one.
#include <cmath>

#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/dialogs/DialogStrings.h"
#include "tdgraph/dialogs/OffsetDialog.h"
#include "tdgraph/panes/GraphContainer.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

using namespace tdgraph;

namespace {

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
    const double step = axis->PixelToValue(direction) - axis->PixelToValue(0);
    axis->SetRangeOffset(axis->GetRangeOffset() - step);
}

} // namespace

// Hiding the offset axis zeroes both offsets, so it asks first when one is set.
int CXYControl::OnShowOffsetAxis(CVxlAction*)
{
    if (m_showOffsetAxis) {
        const bool offset = (m_mainOffsetAxis && m_mainOffsetAxis->GetRangeOffset() != 0.0) ||
                            (m_overlayOffsetAxis && m_overlayOffsetAxis->GetRangeOffset() != 0.0);
        if (offset && ::MessageBoxW(GetWindow(), LoadResourceString(kIdsOffsetAxisZeroes).c_str(),
                                    LoadResourceString(kCmdShowOffsetAxis).c_str(),
                                    MB_YESNO | MB_ICONWARNING) != IDYES) {
            UpdateActionStates();
            return 1;
        }
        for (CXYRangeAxis* axis : {m_mainOffsetAxis, m_overlayOffsetAxis}) {
            if (axis) axis->SetRangeOffset(0.0);
        }
    }
    SetShowOffsetAxis(!m_showOffsetAxis);
    UpdateActionStates();
    Invalidate();
    return 1;
}

int CXYControl::OnMainOffsetLeft(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_mainOffsetAxis, -1);
    return 1;
}

int CXYControl::OnMainOffsetRight(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_mainOffsetAxis, 1);
    return 1;
}

int CXYControl::OnOverlayOffsetLeft(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_overlayOffsetAxis, -1);
    return 1;
}

int CXYControl::OnOverlayOffsetRight(CVxlAction*)
{
    if (m_showOffsetAxis) MoveOffsetByPixel(m_overlayOffsetAxis, 1);
    return 1;
}

// The offset dialog for a range while the graph has a range axis; a large
// offset set here brings the offset axis up by itself.
void CXYControl::EditOffset(CRange* range)
{
    if (!range || !GetRangeAxis()) return;
    COffsetDialog dialog;
    dialog.SetRange(range);
    dialog.SetDistanceMode(m_axis->GetMode() != 0);
    if (dialog.DoModal(GetWindow()) == 1) Invalidate();
}

int CXYControl::OnSetMainOffset(CVxlAction*)
{
    EditOffset(GetCurrentMainRange());
    return 1;
}

int CXYControl::OnSetOverlayOffset(CVxlAction*)
{
    EditOffset(GetReferenceRange());
    return 1;
}

void CXYControl::ZeroOffsetOf(CRange* range)
{
    if (!range || !GetRangeAxis()) return;
    ZeroOffset(range);
    Invalidate();
}

int CXYControl::OnZeroMainOffset(CVxlAction*)
{
    ZeroOffsetOf(GetCurrentMainRange());
    return 1;
}

int CXYControl::OnZeroOverlayOffset(CVxlAction*)
{
    ZeroOffsetOf(GetReferenceRange());
    return 1;
}

int CXYControl::OnZeroAllOffsets(CVxlAction*)
{
    bool any = false;
    for (CRange* range : {GetCurrentMainRange(), GetReferenceRange()}) {
        if (!range) continue;
        any = true;
        if (HasOffset(range)) ZeroOffset(range);
    }
    if (any) Invalidate();
    return 1;
}

// The range under the cursor becomes the main one (the cursor keeping its
// time); then the main range is shown as the profile shows it by default.
int CXYControl::OnZoomDefault(CVxlAction*)
{
    SelectRangeAtCursor();
    if (DelegateView(OutingStep::ZoomDefault)) return 1;
    UpdateLayout();
    if (CXYRangeAxis* axis = GetRangeAxis()) axis->ShowAll();
    AddUpdateFlags(kUpdateStatic | kUpdateView | kUpdateMarkerPixels);
    Invalidate();
    return 1;
}

void CXYControl::SelectRangeAtCursor()
{
    CXYRangeAxis* axis = GetRangeAxis();
    CMarker* marker = m_cursor->GetMarker();
    double time = 0.0;
    if (!axis || !marker || !marker->GetAbsoluteTime(time)) return;
    CRange* range = axis->FindRangeAt(time);
    CDataPort* port = GetMainPortRef() ? GetMainPortRef()->GetPort() : nullptr;
    if (!range || !range->IsEnabled() || range == GetCurrentMainRange() || !port ||
        port->GetPortType() != kRangeListPort)
        return;
    marker->SetParent(range->GetStartMarker());
    marker->SetAbsoluteTime(time);
    m_cursor->MarkPixelStale();
    static_cast<CRLDataPort*>(port)->SelectRange(range);
}

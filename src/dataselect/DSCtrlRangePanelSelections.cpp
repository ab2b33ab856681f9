// The data-select panel's Main, Reference and Overlay selections: chosen in
// the list, stepped to the next or previous range, switched, published to
// the components through the ports, with the Main cursor, datum and zoom.
#include "dataselect/DSCtrlRangePanel.h"

#include <commctrl.h>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/tpath.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlCursor.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DSCtrlTreeRowNode.h"
#include "dataselect/DataSelectControl.h"
#include "interfaces/host/IVxlStatusBar.h"
#include "interfaces/host/IAppContext.h"

// Selections -----------------------------------------------------------------

void CDSCtrlRangePanel::SelectFromList(int kind)
{
    if (!ListHasFocus()) return;
    CTreeRowNode* node = GetSelectedNode();
    CDSCtrlSecondaryRow* row = node ? node->GetRow() : nullptr;
    CRange* range = row ? row->GetRowRange() : nullptr;
    CDSCtrlDataPort* port = GetDataPort(kind);
    // A heading has no row and a lap whose range was destroyed has no range; both end here with
    // the ports untouched. The range is tested first because row may be null when it is.
    if (!range || !row->IsEnabled() || !port) return;
    if (kind == kMainPort || ShowsOverlays()) {
        port->SelectRange(row->GetSelectionRow(), range, true);
        return;
    }
    // With the overlays hidden the selection is forced: a plain SelectRange toggles, so a port
    // still holding this very range from before would drop it just as the overlays come into view.
    SetShowOverlays(true);
    port->ForceSelectRange(row->GetSelectionRow(), range, true);
}

void CDSCtrlRangePanel::SelectMainRange(CRange* range)
{
    if (!range) return;
    // The row is found by data source. A range whose log has no row in this panel changes nothing.
    for (const auto& row : m_rows)
        if (row->GetDataSource() == range->GetDataSource()) {
            GetMainPort()->SelectRange(row.get(), range, true);
            return;
        }
}

// The Reference port is given the former Main range with force: when both
// held the same range, a toggle would leave the Reference empty.
void CDSCtrlRangePanel::SwitchMainAndReference()
{
    CRange* main = GetMainPort()->GetFirstRange();
    CRange* reference = GetReferencePort()->GetFirstRange();
    if (!main || !reference) return;
    // Both rows are found before either port changes, so a missing row leaves the pair as it was
    // instead of half switched.
    CDSCtrlSelectionRow* mainRow = FindSelectionRow(main->GetDataSource());
    CDSCtrlSelectionRow* referenceRow = FindSelectionRow(reference->GetDataSource());
    if (!mainRow || !referenceRow) return;
    GetMainPort()->SelectRange(referenceRow, reference, true);
    GetReferencePort()->ForceSelectRange(mainRow, main, true);
}

// Walks the rows in list order, or in reverse, sharing found between the calls: it turns true when
// a row meets the current range and false again when a row hands out the neighbour. Without a
// current range it stays false and nothing is selected. The last range does not wrap to the first.
void CDSCtrlRangePanel::SelectAdjacentRange(bool backward)
{
    CRange* current = GetMainPort()->GetFirstRange();
    bool found = false;
    const bool across = HasProfileFlag(kAcrossFilesFlag);
    auto visit = [&](CDSCtrlSelectionRow* row) -> CRange* {
        // found still true here means the current range was the last one of an earlier row. With
        // enabled laps 1 to 3 in one log and 4 to 6 in the next, going forward from 3 gives 4 if
        // stepping across files is on, else nothing.
        if (found) return across ? row->FirstEnabledRange(backward) : nullptr;
        return row->FindNextRange(current, backward, found);
    };
    CRange* next = nullptr;
    CDSCtrlSelectionRow* owner = nullptr;
    auto tryRow = [&](CDSCtrlSelectionRow* row) {
        if (next) return;
        bool wasFound = found;
        next = visit(row);
        if (next) owner = row;
        if (wasFound && !across) found = true;
    };
    if (backward)
        for (auto it = m_rows.rbegin(); it != m_rows.rend(); ++it) tryRow(it->get());
    else
        for (const auto& row : m_rows) tryRow(row.get());
    if (next && owner) GetMainPort()->SelectRange(owner, next, true);
}

void CDSCtrlRangePanel::Activate()
{
    if (m_control) m_control->ActivatePanel(this);
}

void CDSCtrlRangePanel::NotifyPortChanged(int kind)
{
    if (CDSCtrlDataPort* port = GetDataPort(kind)) port->NotifyChanged(0);
    RepaintList();
}

void CDSCtrlRangePanel::NotifyAllPorts()
{
    for (auto& port : m_ports) port->NotifyChanged(kEventDataChanged);
}

// The open logs recompute what depends on the selected ranges (maths
// channels over the main range, for example).
void CDSCtrlRangePanel::OnPortRangeChanged(CDSCtrlDataPortColumn* column)
{
    // A panel without a control counts as active. One in the background only repaints its list and
    // leaves the logs, the status bar and the actions alone.
    const bool active = !m_control || m_control->GetActivePanel() == this;
    if (active && m_control)
        for (CDataSource* source : m_control->GetDataSources()) source->Refresh(true);
    if (active && column && column->GetDataPort() == GetMainPort()) {
        // This ends with UpdateActions(true) itself, so only the other ports and a null column go
        // to the UpdateActions(false) below.
        UpdateMainRangeStatus();
        if (m_control) m_control->RefreshChannelsWindow();
    } else if (active && m_control) {
        m_control->UpdateActions(false);
    }
    RepaintList();
}

void CDSCtrlRangePanel::UpdateMainRangeStatus()
{
    CRange* main = GetMainPort()->GetFirstRange();
    CMarker* start = main ? main->GetStartMarker() : nullptr;
    // With no Main range the converter becomes null and the file pane below gets an empty text, so
    // neither keeps what belonged to the log selected before.
    m_cursorText->SetDistanceSource(start ? start->GetDistanceConverter() : nullptr);
    tstring file;
    if (CDataSource* source = main ? main->GetDataSource() : nullptr) file = tpath(source->GetPath()).GetFileName();
    IVxlStatusBar* bar = GetAppContext() ? GetAppContext()->GetStatusBar() : nullptr;
    if (IVxlStatusBarPane* pane = bar ? bar->FindPane("file") : nullptr) pane->SetText(file.c_str());
    if (m_control) m_control->UpdateActions(true);
}

// Cursor, datum and zoom ---------------------------------------------------

void CDSCtrlRangePanel::UpdateMainCursorMarkers()
{
    GetMainPort()->UpdateCursorMarkers();
}

void CDSCtrlRangePanel::UpdateCursorText(CMarker* cursor, CMarker* datum)
{
    m_cursorText->UpdateText(cursor, datum);
}

IVxlPaneDrawer* CDSCtrlRangePanel::GetCursorDraw() const
{
    return m_cursorText.get();
}

bool CDSCtrlRangePanel::GetZoomTimes(double& start, double& end) const
{
    CRange* zoom = GetMainPort()->GetZoomRange();
    if (!zoom || !zoom->GetStartMarker() || !zoom->GetEndMarker()) return false;
    // Both values count only when this returns true: if the end marker has no absolute time, start
    // may already have been written.
    return zoom->GetStartMarker()->GetAbsoluteTime(start) && zoom->GetEndMarker()->GetAbsoluteTime(end);
}

namespace {

// The zoom spans the range, its markers hanging off the range's start; the
// analysis profile says how far (a drag run is padded).
void ZoomToRange(CRange* zoom, CRange* range, CDelvarProfile* profile, bool inTime)
{
    CMarker* start = zoom ? zoom->GetStartMarker() : nullptr;
    CMarker* end = zoom ? zoom->GetEndMarker() : nullptr;
    if (!start || !end || !range) return;
    start->SetParent(range->GetStartMarker());
    // The end marker hangs off the range's start too, not its end, so it takes the whole length:
    // without a profile, a range of 90 s gives 0.0 and 90.0.
    end->SetParent(range->GetStartMarker());
    if (profile) {
        if (inTime) profile->SetTimeExtent(zoom, range);
        else profile->SetDistanceExtent(zoom, range);
    } else if (inTime) {
        start->SetTime(0.0);
        end->SetTime(range->GetDuration());
    } else {
        start->SetDistance(0.0f);
        end->SetDistance(range->GetLength());
    }
}

} // namespace

void CDSCtrlRangePanel::ZoomToRangeByTime(CRange* zoom, CRange* range)
{
    CDelvarSession* session = Session();
    ZoomToRange(zoom, range, session ? session->GetProfile() : nullptr, true);
}

void CDSCtrlRangePanel::ZoomToRangeByDistance(CRange* zoom, CRange* range)
{
    CDelvarSession* session = Session();
    ZoomToRange(zoom, range, session ? session->GetProfile() : nullptr, false);
}

void CDSCtrlRangePanel::OnTimeDistanceChanged(int mode)
{
    if (m_control && m_control->GetActivePanel() != this) return;
    if (mode != 0 && mode != 1) return;
    CDSCtrlDataPort* main = GetMainPort();
    CRange* zoom = main->GetZoomRange();
    // Cursor, datum and both zoom markers are read in the chosen unit, time for 0 and distance for
    // 1, and given the same position back through that unit's setter. A marker that cannot be read
    // in it is left as it was.
    for (CMarker* marker : {main->GetCursorMarker(), main->GetDatumMarker(), zoom ? zoom->GetStartMarker() : nullptr,
                            zoom ? zoom->GetEndMarker() : nullptr}) {
        if (!marker) continue;
        if (mode == 0) {
            double time = 0;
            if (marker->GetAbsoluteTime(time)) marker->SetAbsoluteTime(time);
        } else {
            float distance = 0;
            if (marker->GetAbsoluteDistance(distance)) marker->SetAbsoluteDistance(distance);
        }
    }
    main->Notify(true);
}

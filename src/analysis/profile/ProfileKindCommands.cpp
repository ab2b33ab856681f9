// The commands of each kind of analysis: inserting beacons, stages and runs
// at the cursor, the lap, stage and run editors, and the dialogs of the
// kind's built-in maths.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/editors/DragRuns.h"
#include "analysis/editors/LapEditorDialog.h"
#include "analysis/editors/LapEdits.h"
#include "analysis/editors/StageEditorDialog.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/symbols/EditMathContext.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/controls/ControlContainer.h"
#include "mathlang/constants/MathBlock.h"

namespace {

// A maths edit context in this mode lets the dialog browse channels.
constexpr int kBrowsingMode = 1;

} // namespace

// Null without the data-select control; the insertion commands reach this marker through
// CursorPlace.
CMarker* CDelvarProfile::GetCursorMarker() const
{
    return m_dataSelect ? m_dataSelect->GetCursorMarker() : nullptr;
}

// Null when there is no session or no window. The result is used as the parent of the modal
// dialogs below, and a null parent leaves a dialog without an owner from here.
HWND CDelvarProfile::GetSessionWindowHandle() const
{
    IVxlWindow* window = m_session ? m_session->GetWindow() : nullptr;
    return window ? window->GetHwnd() : nullptr;
}

void CDelvarProfile::FocusSessionWindow() const
{
    if (HWND window = GetSessionWindowHandle()) ::SetFocus(window);
}

// Brings the session up to date after beacons, stages or runs were added to a layer. With
// reprocess set, as the drag commands ask, the whole data source is refreshed. Without it, as for
// beacons and stages, only the range rules and lap details are redone.
void CDelvarProfile::OnMarkersInserted(CDataLayer* layer, bool reprocess)
{
    if (!layer) return;
    // The controls' root is notified before the layer is refreshed, and this happens for both
    // values of reprocess.
    if (CControlContainer* root = m_session ? m_session->GetControlRoot() : nullptr) root->NotifyContainerNotify();
    layer->Refresh(false);
    CDataSource* source = layer->GetDataSource();
    if (reprocess) {
        RefreshDataSource(source);
        // The full refresh takes the place of the two lighter steps below, so they are not run
        // after it.
        return;
    }
    // The data selection follows the range groups' own change reports.
    ApplyRangeRules(layer->GetRangeBlock());
    UpdateLapDetails(source);
}

// Follows an editor that may have changed ranges: the data selection is refreshed first, then its
// window is repainted with all its children, and the focus goes back to the session last.
void CDelvarProfile::AfterEditorClosed()
{
    RefreshDataSelection();
    if (IVxlWindow* view = m_dataSelect ? m_dataSelect->GetView() : nullptr)
        if (HWND window = view->GetHwnd()) ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    FocusSessionWindow();
}

// Collects what an insertion needs: the cursor marker, the layer of the first range, and the
// cursor's absolute time. The outputs are written even when the result is false, and either
// pointer may then be null, so callers must test the result before using them.
bool CDelvarProfile::CursorPlace(CMarker*& cursor, CDataLayer*& layer, double& time) const
{
    cursor = GetCursorMarker();
    CRange* range = GetFirstRange();
    layer = range ? range->GetDataLayer() : nullptr;
    // The order of the tests matters, since the time can only be asked of a cursor that exists.
    return cursor && layer && cursor->GetAbsoluteTime(time);
}

// The lap or stage editor on the first Main range's log, modal over the
// session window; nothing without that range.
template <class Dialog, class Profile>
void CDelvarProfile::RunLayerEditor(Profile* profile)
{
    CRange* range = GetFirstRange();
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    if (!layer) return;
    {
        // The inner block destroys the dialog before AfterEditorClosed refreshes the selection and
        // moves the focus.
        Dialog dialog(profile, layer);
        dialog.DoModal(GetSessionWindowHandle());
    }
    // The dialog's result is not looked at, so the refresh follows a cancelled editor as well.
    AfterEditorClosed();
}

// Finds the plugin by the same program id that AddBuiltinMaths registered it under and opens its
// dialog. A session whose internal maths lack that plugin gets no dialog and no message.
void CDelvarProfile::EditBuiltinMaths(const char* progId)
{
    CDataBlock* internal = m_session ? m_session->GetInternalMaths() : nullptr;
    CMathBlock* block = internal ? internal->GetMathBlock() : nullptr;
    CMathPlugin* plugin = block ? block->FindPlugin(progId) : nullptr;
    if (!plugin) return;
    // The context is a local object whose address goes to the plugin, so it must not be used once
    // this method has returned.
    CEditMathContext context(m_session);
    context.SetMode(kBrowsingMode);
    plugin->Edit(GetSessionWindowHandle(), &context);
    FocusSessionWindow();
}

int CDelvarCircuitProfile::OnInsertBeacon(CVxlAction*)
{
    CMarker* cursor = nullptr;
    CDataLayer* layer = nullptr;
    double time = 0.0;
    if (!CursorPlace(cursor, layer, time)) return 0;
    // When no beacon is inserted nothing has changed, and the refresh is skipped.
    if (!InsertManualBeacon(this, layer, time)) return 0;
    OnMarkersInserted(layer, false);
    return 0;
}

int CDelvarCircuitProfile::OnLapEditor(CVxlAction*)
{
    RunLayerEditor<CLapEditorDialog>(this);
    return 0;
}

int CDelvarCircuitProfile::OnCircuitMaths(CVxlAction*)
{
    EditBuiltinMaths(CCircuitMathsPlugin::kProgId);
    return 0;
}

int CDelvarRallyProfile::OnCreateStage(CVxlAction*)
{
    CMarker* cursor = nullptr;
    CDataLayer* layer = nullptr;
    double time = 0.0;
    if (!CursorPlace(cursor, layer, time)) return 0;
    // The dialog gets the cursor's absolute time together with the layer's origin marker, so it
    // has both the place and the point the log counts from.
    CStageInsertDialog dialog(this, layer, layer->GetOriginMarker(), time);
    if (dialog.DoModal(GetSessionWindowHandle()) == CVxlBaseDialog::kEndedByOK) OnMarkersInserted(layer, false);
    return 0;
}

int CDelvarRallyProfile::OnStageEditor(CVxlAction*)
{
    RunLayerEditor<CStageEditorDialog>(this);
    return 0;
}

int CDelvarRallyProfile::OnRallyMaths(CVxlAction*)
{
    EditBuiltinMaths(CRallyMathsPlugin::kProgId);
    return 0;
}

int CDelvarDragProfile::OnCreateRunAtCursor(CVxlAction*)
{
    CMarker* cursor = nullptr;
    CDataLayer* layer = nullptr;
    double time = 0.0;
    if (!CursorPlace(cursor, layer, time)) return 0;
    // The last argument is false for a new run; OnRunEditor opens the same dialog with true for an
    // existing one.
    CRunCursorInsertDialog dialog(this, layer, time, false);
    if (dialog.DoModal(GetSessionWindowHandle()) == CVxlBaseDialog::kEndedByOK) {
        // The cursor goes to the start of the new run.
        if (cursor->HasTime()) cursor->SetTime(0.0);
        else cursor->SetDistance(0.0f);
        // Runs after the cursor has been moved, so the refresh of the data source already finds
        // the cursor at the run's start.
        OnMarkersInserted(layer, true);
    }
    FocusSessionWindow();
    return 0;
}

int CDelvarDragProfile::OnCreateRunAuto(CVxlAction*)
{
    CRange* range = GetFirstRange();
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    if (!layer) return 0;
    // The insert settings are a member of the profile and are passed by address, so what the
    // dialog leaves in them is there the next time the command runs.
    CRunAutoInsertDialog dialog(this, layer, &m_runAutoInsert);
    if (dialog.DoModal(GetSessionWindowHandle()) == CVxlBaseDialog::kEndedByOK) OnMarkersInserted(layer, true);
    FocusSessionWindow();
    return 0;
}

// Edits the run of the first range, found through the absolute time of its start marker, so unlike
// creating a run it does not need the cursor.
int CDelvarDragProfile::OnRunEditor(CVxlAction*)
{
    CRange* range = GetFirstRange();
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    double start = 0.0;
    if (!layer || !range->GetStartMarker() || !range->GetStartMarker()->GetAbsoluteTime(start)) return 0;
    {
        CRunCursorInsertDialog dialog(this, layer, start, true);
        // On OK this applies the range rules and lap details as OnMarkersInserted does without
        // reprocessing, but refreshes the channel profile in place of notifying the controls and
        // refreshing the layer. AfterEditorClosed below runs after a cancel too.
        if (dialog.DoModal(GetSessionWindowHandle()) == CVxlBaseDialog::kEndedByOK) {
            ApplyRangeRules(layer->GetRangeBlock());
            UpdateLapDetails(layer->GetDataSource());
            RefreshChannelProfile();
        }
    }
    AfterEditorClosed();
    return 0;
}

int CDelvarDragProfile::OnDragMaths(CVxlAction*)
{
    EditBuiltinMaths(CDragMathsPlugin::kProgId);
    return 0;
}

int CDelvarDragProfile::OnClutchSlip(CVxlAction*)
{
    EditBuiltinMaths(CClutchSlipMathsPlugin::kProgId);
    return 0;
}

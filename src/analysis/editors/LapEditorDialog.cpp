/*
 * Supplies the lap editor: a page of laps and a page of beacons that share one set of lap edits.
 * The user's commands arrive in the OnInsert, OnRemove and similar methods, which ask or show a
 * dialog, change the data and then call RefreshAndNotify so that both lists agree. The laps page
 * calls ForgetRows before a change that can replace the ranges, because its rows point to them.
 */
#include "analysis/editors/LapEditorDialog.h"

#include <memory>

#include "../res/EditorStrings.h"
#include "analysis/editors/MarkerEditDialogs.h"
#include "analysis/profile/DelvarProfile.h"
#include "core/units/Units.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/TimeText.h"
#include "ui/controls/VxlStatic.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"

namespace {

constexpr int kDefaultWidth = 532;
constexpr int kDefaultHeight = 400;
constexpr int kLapEditorHelpId = 16;
// Entry n heads the nth cell that CRangeListPage::FillList puts in a row, so the two orders belong
// together. The page's constructor takes an array of exactly five, and another length would not
// compile.
constexpr int kLapColumns[5] = {IDS_LAP_COLUMN, IDS_LAP_TIME_COLUMN, IDS_LAP_OFFSET_TIME_COLUMN, IDS_LAP_START_COLUMN,
                                IDS_LAP_END_COLUMN};

}  // namespace

// ---------------------------------------------------------------- insert

CLapInsertDialog::CLapInsertDialog() : CVxlLayoutDialog(L"lapinsert.ui")
{
    SetLabel(LoadResourceString(IDS_INSERT_LAPS).c_str());
    m_relMarker = dynamic_cast<CVxlEdit*>(FindControl("RelMarker"));
    m_lapTimes = dynamic_cast<CVxlEdit*>(FindControl("LapTimes"));
}

bool CLapInsertDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // The field is left as it is when no reference marker was set.
    if (m_relMarker && m_reference) m_relMarker->SetText(m_reference->GetQualifiedName());
    if (!m_lapTimes) return false;
    FocusControl(m_lapTimes->GetHwnd());
    return true;
}

// Parsing here also fills m_times, which is where the caller finds the lap times after OK. Text
// that doesn't parse brings a message and puts the focus back in the field.
bool CLapInsertDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_lapTimes || ParseLapTimes(m_lapTimes->GetText(), m_times)) return true;
    ::MessageBoxW(m_hWnd, LoadResourceString(IDS_INVALID_LAP_TIME).c_str(), GetLabel(), MB_OK | MB_ICONERROR);
    FocusControl(m_lapTimes->GetHwnd());
    return false;
}

// ---------------------------------------------------------------- laps

CLapsPage::CLapsPage(CLapEdits* edits) : CRangeListPage(L"lapeditor.ui", "LapsList", IDS_LAPS_PAGE, edits, kLapColumns)
{
    // Insert, Remove and Edit are connected by the base page; these three buttons belong to this
    // page alone.
    if (CVxlButton* restore = GetButton("RestoreButton"))
        restore->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapsPage::OnRestoreClicked));
    if (CVxlButton* autoInsert = GetButton("AutoInsertButton"))
        autoInsert->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapsPage::OnAutoInsertClicked));
    if (CVxlButton* offset = GetButton("BeaconOffsetBTN"))
        offset->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapsPage::OnBeaconOffsetClicked));
}

void CLapsPage::OnInitPage()
{
    CRangeListPage::OnInitPage();
    UpdateBeaconOffset();
}

// The edits keep the offset in SI, so it is converted for display. Without a unit the plain number
// is shown and the unit label is blank.
void CLapsPage::UpdateBeaconOffset()
{
    IUnit* unit = m_edits->GetDistanceUnit();
    const float offset = m_edits->GetBeaconOffset();
    if (auto* edit = dynamic_cast<CVxlEdit*>(FindControl("BeaconOffsetEDT")))
        edit->SetText(FormatFloatValue(unit ? unit->FromSI(offset) : offset, m_edits->GetDistancePrecision(), false));
    if (auto* units = dynamic_cast<CVxlStatic*>(FindControl("BeaconOffsetUnitsLBL")))
        units->SetLabel(unit ? unit->GetDisplay().c_str() : L"");
}

// Needs at least one beacon to measure from, and says so instead of opening the dialog when the
// group is missing or empty.
int CLapsPage::OnAutoInsertClicked(INT_PTR, INT_PTR, INT_PTR)
{
    CMarkerGroup* beacons = m_edits->FindBeaconGroup();
    if (!beacons || beacons->GetMarkers().empty()) {
        Ask(IDS_REFERENCE_REQUIRED, MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // The choice is a member of the page, so the method and custom distance last from one opening
    // of the dialog to the next.
    CLapAutoInsertDialog dialog(m_edits, &m_autoInsert);
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return 0;
    // The dialog has already inserted the beacons. The row pointers go before RebuildLaps, which
    // may destroy the ranges they refer to.
    ForgetRows();
    m_edits->RebuildLaps();
    RefreshAndNotify();
    return 0;
}

int CLapsPage::OnBeaconOffsetClicked(INT_PTR, INT_PTR, INT_PTR)
{
    CLapOffsetDialog dialog(m_edits);
    // Both sides of this exchange are in SI; the dialog does the conversion to and from the unit
    // shown.
    dialog.SetOffset(m_edits->GetBeaconOffset());
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return 0;
    m_edits->SetBeaconOffset(dialog.GetOffset());
    UpdateBeaconOffset();
    // Just this list is refilled, and the beacons page gets no notice. FillList fetches the ranges
    // anew, so no old pointer survives.
    FillList();
    return 0;
}

// Adds laps by their times, counted from the start beacon of the selected lap. Without a selected
// lap there is no reference, and the user is told so.
void CLapsPage::OnInsert()
{
    CRange* lap = GetRange(GetSelectedRow());
    if (!lap) {
        Ask(IDS_REFERENCE_REQUIRED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Fetched while the lap is still at hand: after ForgetRows the row no longer leads to it.
    CMarker* reference = CLapEdits::StartBeaconOf(lap);
    CLapInsertDialog dialog;
    dialog.SetReferenceMarker(reference);
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return;
    ForgetRows();
    m_edits->InsertLapTimes(reference, dialog.GetLapTimes());
    RefreshAndNotify();
}

void CLapsPage::OnRemove()
{
    CRange* lap = GetRange(GetSelectedRow());
    CMarker* beacon = CLapEdits::StartBeaconOf(lap);
    if (!beacon) return;
    // The start of the log is a fixed limit and not a beacon to be removed, so it is refused
    // before the question is asked.
    if (beacon->GetClassName() == L"SOL") {
        Ask(IDS_START_OF_LOG_KEPT, MB_OK | MB_ICONERROR);
        return;
    }
    if (Ask(IDS_REMOVE_BEACON_QUESTION, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    // The lap pointer was read earlier and is still used on the next line, so ForgetRows must drop
    // the pointers without destroying the ranges.
    ForgetRows();
    m_edits->RemoveLap(lap);
    RefreshAndNotify();
}

void CLapsPage::OnEdit()
{
    EditRange(IDS_EDIT_LAP, true);
}

void CLapsPage::OnRestore()
{
    if (Ask(IDS_RESTORE_QUESTION, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    // Same order as for the other changes: pointers dropped, data restored, then both pages
    // refreshed.
    ForgetRows();
    m_edits->Restore();
    RefreshAndNotify();
}

int CLapsPage::OnRestoreClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnRestore();
    return 0;
}

// ---------------------------------------------------------------- beacons

CBeaconsPage::CBeaconsPage(CLapEdits* edits)
    : CMarkerListPage(L"beaconeditor.ui", "BeaconsList", IDS_BEACONS_PAGE, edits, IDS_BEACON_COLUMN, IDS_BEACON_TIME_COLUMN,
                      IDS_REMOVE_BEACON_QUESTION)
{
}

// Offers a new beacon at the cursor's time. Nothing happens without a beacon group, a cursor or an
// absolute time for it.
void CBeaconsPage::OnInsert()
{
    CMarkerGroup* group = m_edits->FindBeaconGroup();
    CDelvarTrackProfile* profile = m_edits->GetProfile();
    CMarker* cursor = profile ? profile->GetCursorMarker() : nullptr;
    double time = 0.0;
    if (!group || !cursor || !cursor->GetAbsoluteTime(time)) return;
    // The beacon is not in the group while the dialog is open. A cancel destroys it with the local
    // pointer and leaves the group as it was.
    std::unique_ptr<CMarker> beacon = MakeManualBeacon(group, m_edits->GetDataLayer(), time);
    if (!beacon) return;
    CMarkerEditDialog dialog(false, true);
    dialog.SetLabel(LoadResourceString(IDS_INSERT_LAPS).c_str());
    dialog.SetMarker(beacon.get());
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return;
    group->SetModified(true);
    // The number moves on only for an accepted beacon: from 4 to 5 after OK, still 4 after a
    // cancel.
    group->SetNextNumber(group->GetNextNumber() + 1);
    group->AddMarker(std::move(beacon), true);
    // On this notice the laps page rebuilds its ranges, so the new beacon comes into effect there
    // too.
    RefreshAndNotify();
}

// ---------------------------------------------------------------- dialog

CLapEditorDialog::CLapEditorDialog(CDelvarSession* session)
    : CLapEditorDialog(TrackProfileOf(session), FirstRangeLayer(TrackProfileOf(session)))
{
}

// Both pages get the address of the same m_edits, so a change made through one is what the other
// reads. Build takes over the two pages, and the base dialog's destructor deletes them.
CLapEditorDialog::CLapEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer)
    : CTrackEditorDialog(profile, layer), m_laps(new CLapsPage(&m_edits)), m_beacons(new CBeaconsPage(&m_edits))
{
    Build(IDS_LAP_EDITOR, "LapEditor", {kDefaultWidth, kDefaultHeight}, kLapEditorHelpId, m_laps, m_beacons);
}

#include "analysis/editors/LapEditorDialog.h"

#include "../res/EditorStrings.h"
#include "analysis/editors/MarkerEditDialogs.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"

namespace {

constexpr int kDefaultWidth = 532;
constexpr int kDefaultHeight = 400;
constexpr int kLapEditorHelpId = 16;
constexpr int kFirstColumnWidth = 120;
// "Cl&ose" of the framework's own strings.
constexpr int kCloseLabel = 14;
// The pages' notification that the beacons changed.
constexpr INT_PTR kBeaconsChanged = 1;

CDataLayer* FirstRangeLayer(CDelvarTrackProfile* profile)
{
    CRange* first = profile ? profile->GetFirstRange() : nullptr;
    return first ? first->GetDataLayer() : nullptr;
}

CDelvarTrackProfile* TrackProfileOf(CDelvarSession* session)
{
    return session ? dynamic_cast<CDelvarTrackProfile*>(session->GetProfile()) : nullptr;
}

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
    if (m_relMarker && m_reference) m_relMarker->SetText(m_reference->GetQualifiedName());
    if (m_lapTimes) FocusControl(m_lapTimes->GetHwnd());
    return false;
}

bool CLapInsertDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_lapTimes || ParseLapTimes(m_lapTimes->GetText(), m_times)) return true;
    ::MessageBoxW(m_hWnd, LoadResourceString(IDS_INVALID_LAP_TIME).c_str(), GetLabel(), MB_OK | MB_ICONERROR);
    FocusControl(m_lapTimes->GetHwnd());
    return false;
}

// ---------------------------------------------------------------- pages

CLapEditorPage::CLapEditorPage(const wchar_t* layoutName, int labelId, CLapEdits* edits, const char* listName)
    : CVxlPagedDialogLayoutPage(layoutName), m_edits(edits)
{
    SetLabel(LoadResourceString(labelId).c_str());
    m_list = dynamic_cast<CVxlListView*>(FindControl(listName));
    CVxlButton* insert = GetButton("InsertButton");
    CVxlButton* remove = GetButton("RemoveButton");
    CVxlButton* edit = GetButton("EditButton");
    if (insert) insert->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnInsertClicked));
    if (remove) remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnRemoveClicked));
    if (edit) edit->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnEditClicked));
    if (m_list) {
        m_list->SetDefaultButton(edit);
        m_list->SetDeleteButton(remove);
        m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnEditClicked));
        m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CLapEditorPage::OnSelectionChanged));
    }
}

CVxlButton* CLapEditorPage::GetButton(const char* name)
{
    return dynamic_cast<CVxlButton*>(FindControl(name));
}

void CLapEditorPage::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    FillList();
    if (m_list && m_list->GetHwnd()) ::SetFocus(m_list->GetHwnd());
}

void CLapEditorPage::OnDialogNotify(INT_PTR code, INT_PTR object)
{
    if (code == kBeaconsChanged) {
        OnOtherPageChanged();
        return;
    }
    CVxlPagedDialogLayoutPage::OnDialogNotify(code, object);
}

int CLapEditorPage::GetSelectedRow() const
{
    return m_list && m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

void CLapEditorPage::RefreshAndNotify()
{
    FillList();
    if (IVxlPagedDialog* dialog = GetDialog()) dialog->NotifyPages(this, kBeaconsChanged, 0);
}

void CLapEditorPage::UpdateButtons()
{
    const int row = GetSelectedRow();
    const bool selected = m_list && row >= 0 && row < m_list->GetItemCount();
    if (CVxlButton* remove = GetButton("RemoveButton")) remove->SetEnabled(selected);
    if (CVxlButton* edit = GetButton("EditButton")) edit->SetEnabled(selected);
}

bool CLapEditorPage::BeginFill(const std::vector<std::pair<int, int>>& columns)
{
    if (!m_list || !m_list->GetHwnd()) return false;
    CVxlListViewColumns* list = m_list->GetColumns();
    if (list->GetCount() == 0) {
        list->BeginUpdate();
        for (const auto& [titleId, width] : columns) {
            auto* column = new CVxlListViewColumn(LoadResourceString(titleId),
                                                  width > 0 ? CVxlListViewColumn::kFixed : CVxlListViewColumn::kFitHeader,
                                                  width);
            column->SetStretch(1);
            list->AddColumn(column);
        }
        list->EndUpdate();
        m_list->UpdateColumns();
    }
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    return true;
}

void CLapEditorPage::AddRow(const std::vector<tstring>& texts)
{
    const int row = m_list->InsertItem(m_list->GetItemCount(), texts.empty() ? L"" : texts[0].c_str());
    for (size_t i = 1; row >= 0 && i < texts.size(); ++i) m_list->SetItemText(row, static_cast<int>(i), texts[i].c_str());
}

void CLapEditorPage::EndFill()
{
    if (m_list->GetItemCount() > 0) m_list->SelectItem(0);
    m_list->SetRedraw(true);
    m_list->GetColumns()->FitColumns();
    ::InvalidateRect(m_list->GetHwnd(), nullptr, TRUE);
    UpdateButtons();
}

int CLapEditorPage::Ask(int textId, UINT flags)
{
    return ::MessageBoxW(m_hWnd, LoadResourceString(textId).c_str(), GetLabel(), flags);
}

int CLapEditorPage::OnInsertClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnInsert();
    return 0;
}

int CLapEditorPage::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnRemove();
    return 0;
}

int CLapEditorPage::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnEdit();
    return 0;
}

int CLapEditorPage::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

// ---------------------------------------------------------------- laps

CLapsPage::CLapsPage(CLapEdits* edits) : CLapEditorPage(L"lapeditor.ui", IDS_LAPS_PAGE, edits, "LapsList")
{
    if (CVxlButton* restore = GetButton("RestoreButton"))
        restore->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapsPage::OnRestoreClicked));
    // Automatic insertion and the beacon offset are not offered here.
    for (const char* name : {"AutoInsertButton", "BeaconOffsetBTN"})
        if (CVxlButton* button = GetButton(name)) button->SetEnabled(false);
}

CRange* CLapsPage::GetLap(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_laps.size() ? m_laps[static_cast<size_t>(row)] : nullptr;
}

void CLapsPage::FillList()
{
    m_laps.clear();
    if (!BeginFill({{IDS_LAP_COLUMN, kFirstColumnWidth},
                    {IDS_LAP_TIME_COLUMN, 0},
                    {IDS_LAP_OFFSET_TIME_COLUMN, 0},
                    {IDS_LAP_START_COLUMN, 0},
                    {IDS_LAP_END_COLUMN, 0}}))
        return;
    m_laps = m_edits->GetLaps();
    for (CRange* lap : m_laps) {
        CMarker* start = CLapEdits::StartBeaconOf(lap);
        CMarker* end = CLapEdits::EndBeaconOf(lap);
        AddRow({lap->GetName(), FormatTimeValue(CLapEdits::BeaconTimeOf(lap), TF_MMSSHH), lap->FormatDuration(),
                start ? start->GetQualifiedName() : tstring(), end ? end->GetQualifiedName() : tstring()});
    }
    EndFill();
}

void CLapsPage::OnOtherPageChanged()
{
    m_edits->RebuildLaps();
    FillList();
}

void CLapsPage::OnInsert()
{
    CRange* lap = GetLap(GetSelectedRow());
    if (!lap) {
        Ask(IDS_REFERENCE_REQUIRED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    CMarker* reference = CLapEdits::StartBeaconOf(lap);
    CLapInsertDialog dialog;
    dialog.SetReferenceMarker(reference);
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return;
    m_edits->InsertLapTimes(reference, dialog.GetLapTimes());
    RefreshAndNotify();
}

void CLapsPage::OnRemove()
{
    CRange* lap = GetLap(GetSelectedRow());
    CMarker* beacon = CLapEdits::StartBeaconOf(lap);
    if (!beacon) return;
    if (beacon->GetClassName() == L"SOL") {
        Ask(IDS_START_OF_LOG_KEPT, MB_OK | MB_ICONERROR);
        return;
    }
    if (Ask(IDS_REMOVE_BEACON_QUESTION, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    m_laps.clear();   // the rebuild deletes them
    m_edits->RemoveLap(lap);
    RefreshAndNotify();
}

void CLapsPage::OnEdit()
{
    const int row = GetSelectedRow();
    CRange* lap = GetLap(row);
    if (!lap) return;
    CMarker* end = CLapEdits::EndBeaconOf(lap);
    const CLapEdits::LapEdit edit = m_edits->BeginLapEdit(row);
    CRangeEditDialog dialog(false, end && end->IsAdjustable(), false);
    dialog.SetRange(lap);
    dialog.SetLabel(LoadResourceString(IDS_EDIT_LAP).c_str());
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return;
    m_laps.clear();
    m_edits->EndLapEdit(edit);
    RefreshAndNotify();
}

void CLapsPage::OnRestore()
{
    if (Ask(IDS_RESTORE_QUESTION, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    m_laps.clear();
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
    : CLapEditorPage(L"beaconeditor.ui", IDS_BEACONS_PAGE, edits, "BeaconsList")
{
    // A beacon at the cursor needs the session's cursor, not offered here.
    if (CVxlButton* insert = GetButton("InsertButton")) insert->SetEnabled(false);
}

CMarker* CBeaconsPage::GetBeacon(int row) const
{
    return row >= 0 && static_cast<size_t>(row) < m_beacons.size() ? m_beacons[static_cast<size_t>(row)] : nullptr;
}

void CBeaconsPage::FillList()
{
    m_beacons.clear();
    if (!BeginFill({{IDS_BEACON_COLUMN, kFirstColumnWidth}, {IDS_BEACON_TIME_COLUMN, 0}})) return;
    if (CMarkerGroup* group = m_edits->FindBeaconGroup()) m_beacons = group->GetMarkers();
    for (CMarker* beacon : m_beacons) AddRow({beacon->GetQualifiedName(), beacon->FormatPosition(TF_MMSSHH)});
    EndFill();
}

void CBeaconsPage::OnRemove()
{
    CMarker* beacon = GetBeacon(GetSelectedRow());
    CMarkerGroup* group = beacon ? beacon->GetMarkerGroup() : nullptr;
    if (!group) return;
    if (Ask(IDS_REMOVE_BEACON_QUESTION, MB_YESNO | MB_ICONWARNING) != IDYES) return;
    group->RemoveMarker(beacon);
    group->SetModified(true);
    m_beacons.clear();
    // The laps page rebuilds the laps on the notice; then no lap refers to
    // the beacon any more.
    RefreshAndNotify();
    delete beacon;
}

void CBeaconsPage::OnEdit()
{
    CMarker* beacon = GetBeacon(GetSelectedRow());
    if (!beacon) return;
    CMarkerEditDialog dialog(false, beacon->IsAdjustable());
    dialog.SetMarker(beacon);
    if (dialog.DoModal(m_hWnd) != CVxlBaseDialog::kEndedByOK) return;
    if (CMarkerGroup* group = beacon->GetMarkerGroup()) {
        group->SetModified(true);
        group->NotifyMarkerChanged(beacon, 0x400);   // a marker's position edited
    }
    RefreshAndNotify();
}

// ---------------------------------------------------------------- dialog

CLapEditorDialog::CLapEditorDialog(CDelvarSession* session)
    : CLapEditorDialog(TrackProfileOf(session), FirstRangeLayer(TrackProfileOf(session)))
{
}

CLapEditorDialog::CLapEditorDialog(CDelvarTrackProfile* profile, CDataLayer* layer)
    : m_edits(profile, layer), m_laps(new CLapsPage(&m_edits)), m_beacons(new CBeaconsPage(&m_edits))
{
    Build();
}

void CLapEditorDialog::Build()
{
    SetLabel(LoadResourceString(IDS_LAP_EDITOR).c_str());
    m_componentName.Assign(std::string("LapEditor"));
    m_allowResize.Assign(true);
    m_defaultCX.Assign(kDefaultWidth);
    m_defaultCY.Assign(kDefaultHeight);
    SetHelpId(kLapEditorHelpId);
    // One button: OK relabelled "Close"; closing keeps every change.
    if (CVxlButton* ok = GetOkButton()) ok->m_label = kCloseLabel;
    if (CVxlButton* cancel = GetCancelButton()) cancel->SetVisible(false);
    AddPage(m_laps);
    AddPage(m_beacons);
}

CLapEditorDialog::~CLapEditorDialog()
{
    RemovePage(m_beacons);
    RemovePage(m_laps);
    delete m_beacons;
    delete m_laps;
}

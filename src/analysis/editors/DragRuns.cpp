/*
 * Puts the start of a drag run into a log layer and shows the run's text details. A run is a
 * marker of class "SOR" in the run group named by the profile, and placing one first empties the
 * run and split groups. One dialog takes the time from its caller or from a typed value, the other
 * gets it from a detector; both end in InsertRun when their changes are applied. Both also show
 * the details through DescribeRunDetails and open the profile's own editor through EditRunDetails.
 */
#include "analysis/editors/DragRuns.h"

#include <algorithm>
#include <memory>

#include "../res/EditorStrings.h"
#include "analysis/details/DetailsEditorDlg.h"
#include "analysis/profile/DelvarProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/TimeText.h"
#include "channels/controls/ChannelEditText.h"
#include "core/TextConversion.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "markers/rules/LogDetails.h"
#include "markers/rules/StartOfRun.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr int kDialogWidth = 400;
constexpr int kDialogHeight = 300;
constexpr int kRunHelpId = 20;
// The two method numbers are also the positions of their texts in the method list, so the order of
// the AddItem calls in OnInitDialog must follow them.
constexpr int kAutoDetectMethod = 0;
constexpr int kEdgeDetectMethod = 1;
constexpr wchar_t kAutoDetectText[] = L"Auto Detect (RPM) Channel";
constexpr wchar_t kEdgeDetectText[] = L"Edge Detect Channel";
// Each text is both the label shown and the key looked up in the data source, so rewording one
// changes which detail is found.
const wchar_t* const kRunDetails[] = {L"Run Name",    L"Reaction Time", L"Time 60 ft",  L"Time 330 ft",
                                      L"Time 660 ft", L"Time 1000 ft",  L"Time 1320 ft"};

// The run and split marker groups emptied, with the run and split ranges
// that refer to them first. False without the group names.
bool ClearRuns(CDelvarDragProfile* profile, CDataLayer* layer, CMarkerGroup*& runs)
{
    // A missing profile gives empty names, so the one test below covers it as well.
    const tstring runName = profile ? profile->GetRunGroupName() : tstring();
    const tstring splitName = profile ? profile->GetSplitGroupName() : tstring();
    // The group without a name holds the log's own limits.
    if (!layer || runName.empty() || splitName.empty()) return false;
    CMarkerBlock* markers = layer->GetMarkerBlock();
    CRangeBlock* ranges = layer->GetRangeBlock();
    ranges->GetOrCreateRangeGroup(runName)->RemoveAllRanges();
    ranges->GetOrCreateRangeGroup(splitName)->RemoveAllRanges();
    // The caller's pointer is set on this path alone; when the function returns false it keeps the
    // value it had.
    runs = markers->GetOrCreateGroup(runName);
    runs->DeleteAllMarkers();
    markers->GetOrCreateGroup(splitName)->DeleteAllMarkers();
    return true;
}

}  // namespace

// Without a reader the settings stay as they are. With one, a missing "Id" clears the channel
// instead of keeping the earlier name.
void LoadRunAutoInsertSettings(IChunkReader* reader, RunAutoInsertSettings& settings)
{
    if (!reader) return;
    reader->ReadInt("Method", settings.method);
    std::string id;
    settings.channel = reader->ReadString("Id", id) ? FromUtf8(id) : tstring();
    reader->ReadBool("VisibleOnly", settings.visibleOnly);
}

// Writes no chunk when the settings are the plain ones: method 0, channel "Smooth Drive RPM" and
// the whole log searched. One difference is enough to write all three values, for example method 1
// with that same channel.
void SaveRunAutoInsertSettings(IChunkWriter* writer, const RunAutoInsertSettings& settings)
{
    CQualifiedName name;
    name.SetW(settings.channel);
    if (!writer ||
        (settings.method == 0 && !IsDifferentName(name.GetNameA(), "Smooth Drive RPM") && !settings.visibleOnly))
        return;
    IChunkWriter* chunk = writer->CreateChild("RunAutoInsert");
    if (!chunk) return;
    chunk->WriteInt("Method", settings.method);
    chunk->WriteStringA("Id", name.GetNameA());
    chunk->WriteBool("VisibleOnly", settings.visibleOnly);
}

// Replaces whatever runs and splits the layer has with one run start at the given time. Returns
// null, with nothing removed, when the layer or a group name is missing. The group owns the new
// marker, so the returned pointer is good only as long as the marker stays in it.
CMarker* InsertRun(CDelvarDragProfile* profile, CDataLayer* layer, double time)
{
    CMarkerGroup* runs = nullptr;
    if (!ClearRuns(profile, layer, runs)) return nullptr;
    std::unique_ptr<CMarker> start = layer->GetMarkerBlock()->GetOriginMarker()->CreateChild(time);
    // KeepFirstRun finds run starts by this class name, so the two must stay the same.
    start->SetClassName(L"SOR");
    start->SetChannelBlock(layer->GetChannelBlock());
    start->SetTrusted();
    start->SetAdjustable();
    CMarker* added = runs->AddMarker(std::move(start), false);
    runs->SetModified(true);
    return added;
}

// Reduces the run group to its first run start and empties the splits. "First" means the group's
// own order; the times are not compared. Returns null, with nothing removed, when there is no such
// marker.
CMarker* KeepFirstRun(CDelvarDragProfile* profile, CDataLayer* layer)
{
    const tstring runName = profile ? profile->GetRunGroupName() : tstring();
    CMarkerGroup* group = layer && !runName.empty() ? layer->GetMarkerBlock()->GetOrCreateGroup(runName) : nullptr;
    if (!group) return nullptr;
    const auto markers = group->GetMarkers();
    auto found = std::ranges::find_if(markers, [](CMarker* marker) { return marker->GetClassName() == L"SOR"; });
    if (found == markers.end()) return nullptr;
    // The marker must leave the group before ClearRuns, which deletes all the markers still in it.
    std::unique_ptr<CMarker> first = group->RemoveMarker(*found);
    CMarkerGroup* runs = nullptr;
    // ClearRuns also needs the split group's name, which has not been checked up to here. If it
    // refuses, the marker goes back to the group it came from; otherwise it would be destroyed
    // with the local pointer.
    if (!ClearRuns(profile, layer, runs)) return group->AddMarker(std::move(first), false);
    return runs->AddMarker(std::move(first), false);
}

// Builds one line for each name in kRunDetails, with the name padded to 20 characters: "Run Name"
// has 8, so 12 blanks follow before the tab. The lines end in CR LF, which a multi-line edit
// control needs to break them.
tstring DescribeRunDetails(CDataLayer* layer)
{
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    tstring text;
    for (const wchar_t* name : kRunDetails)
        text += FormatString(L"%-20s\t: %s\r\n", name, GetTextDetail(source, name).c_str());
    return text;
}

// Does nothing without a profile, a data source or an editor. The text in the shown control is
// built anew after OK and left alone after a cancel; the control may be null.
void EditRunDetails(CDelvarDragProfile* profile, CDataLayer* layer, HWND owner, CVxlEdit* shown)
{
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    CDetailsEditorDlg* editor = profile && source ? profile->GetDetailsEditor() : nullptr;
    if (!editor) return;
    // The editor comes from the profile and is not made for this call, so it is pointed at this
    // layer's source before each showing.
    editor->SetDataSource(source);
    if (editor->DoModal(owner) == CVxlBaseDialog::kEndedByOK && shown) shown->SetText(DescribeRunDetails(layer));
}

// Serves two uses. With edit set, the start time can be typed and the captions speak of an
// existing run; without it, the time field is disabled and the run goes in at the time passed.
CRunCursorInsertDialog::CRunCursorInsertDialog(CDelvarDragProfile* profile, CDataLayer* layer, double time, bool edit)
    : CVxlLayoutDialog(L"runcursorinsert.ui"), m_profile(profile), m_layer(layer), m_time(time), m_edit(edit)
{
    m_defaultCX.Assign(kDialogWidth);
    m_defaultCY.Assign(kDialogHeight);
    SetHelpId(kRunHelpId);
    // The casts give null when the layout lacks the control or has another kind there, which is
    // why later uses test the pointers.
    m_timeEdit = dynamic_cast<CVxlEdit*>(FindControl("TimeEDT"));
    m_details = dynamic_cast<CVxlEdit*>(FindControl("DetailsEDT"));
    SetLabel(LoadResourceString(edit ? IDS_EDIT_RUN : IDS_CREATE_RUN_AT_CURSOR).c_str());
    if (edit) {
        if (auto* panel = dynamic_cast<CVxlGroupBox*>(FindControl("CursorInsertPanel")))
            panel->SetLabel(LoadResourceString(IDS_RUN_TIME_GROUP).c_str());
        if (auto* label = dynamic_cast<CVxlStatic*>(FindControl("TimeLBL")))
            label->SetLabel(LoadResourceString(IDS_START_TIME_LABEL).c_str());
    } else if (CVxlButton* ok = GetOkButton()) {
        ok->m_label = IDS_CREATE_RUN_BUTTON;
    }
    if (m_timeEdit) m_timeEdit->SetEnabled(edit);
    if (auto* details = dynamic_cast<CVxlButton*>(FindControl("EditDetailsBTN")))
        details->ClickEvent.AppendHandler(MakeEventHandler(this, &CRunCursorInsertDialog::OnEditDetails));
}

bool CRunCursorInsertDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_timeEdit) m_timeEdit->SetText(FormatTimeValue(m_time, TF_SSHH));
    if (m_details) m_details->SetText(DescribeRunDetails(m_layer));
    return false;
}

int CRunCursorInsertDialog::OnEditDetails(INT_PTR, INT_PTR, INT_PTR)
{
    EditRunDetails(m_profile, m_layer, m_hWnd, m_details);
    return 0;
}

// Reads the typed time when editing. With the field disabled or absent the time given to the
// constructor stands.
bool CRunCursorInsertDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_edit || !m_timeEdit) return true;
    const tstring text = m_timeEdit->GetText();
    double time = 0;
    // An emptied field is accepted and keeps the time the dialog was opened with.
    if (text.empty()) return true;
    // The member changes only after the text has parsed, so a mistyped time does not disturb the
    // earlier one.
    if (ParseWholeTimeValue(text, TF_SSHH, time)) {
        m_time = time;
        return true;
    }
    const tstring message =
        FormatString(L"The time '%s' is not formatted correctly.\nPlease enter the time in 'sec.ms' format.", text.c_str());
    ::MessageBoxW(m_hWnd, message.c_str(), L"Time Validation Error", MB_OK | MB_ICONERROR);
    // Selects the whole text, so that typing replaces the rejected time.
    m_timeEdit->SetSel(0, -1, true);
    FocusControl(m_timeEdit->GetHwnd());
    return false;
}

// An edit is a replacement too: the old run is deleted and a new one inserted at m_time, and the
// splits are emptied with it.
void CRunCursorInsertDialog::ApplyChanges()
{
    InsertRun(m_profile, m_layer, m_time);
    CVxlLayoutDialog::ApplyChanges();
}

// The settings stay the caller's. They are read when the dialog opens and written when it is
// applied, so they must outlive it.
CRunAutoInsertDialog::CRunAutoInsertDialog(CDelvarDragProfile* profile, CDataLayer* layer, RunAutoInsertSettings* settings)
    : CVxlLayoutDialog(L"runautoinsert.ui"), m_profile(profile), m_layer(layer), m_settings(settings)
{
    SetLabel(LoadResourceString(IDS_CREATE_RUN_AUTOMATICALLY).c_str());
    if (CVxlButton* ok = GetOkButton()) ok->m_label = IDS_CREATE_RUN_BUTTON;
    m_defaultCX.Assign(kDialogWidth);
    m_defaultCY.Assign(kDialogHeight);
    SetHelpId(kRunHelpId);
    m_method = dynamic_cast<CVxlComboBox*>(FindControl("MethodCBX"));
    m_channel = dynamic_cast<CChannelEditText*>(FindControl("ChannelCHL"));
    m_visibleOnly = dynamic_cast<CVxlCheckBox*>(FindControl("VisibleOnlyBTN"));
    m_details = dynamic_cast<CVxlEdit*>(FindControl("DetailsEDT"));
    if (m_method) m_method->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CRunAutoInsertDialog::OnMethodChanged));
    if (auto* details = dynamic_cast<CVxlButton*>(FindControl("EditDetailsBTN")))
        details->ClickEvent.AppendHandler(MakeEventHandler(this, &CRunAutoInsertDialog::OnEditDetails));
}

bool CRunAutoInsertDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_method) {
        m_method->AddItem(kAutoDetectText, nullptr);
        m_method->AddItem(kEdgeDetectText, nullptr);
        // A stored method other than 1 selects the automatic detector; a 7, for instance, shows
        // item 0.
        m_method->SetCurSel(m_settings->method == kEdgeDetectMethod ? kEdgeDetectMethod : kAutoDetectMethod);
    }
    // Called directly so that the check box starts out enabled or disabled to suit the method just
    // selected.
    OnMethodChanged(0, 0, 0);
    if (m_visibleOnly) m_visibleOnly->SetCheck(m_settings->visibleOnly);
    if (m_channel) {
        m_channel->SetChannelProfile(m_layer ? m_layer->GetProfile() : nullptr);
        CQualifiedName name;
        name.SetW(m_settings->channel);
        m_channel->SetChannelName(name);
    }
    if (m_details) m_details->SetText(DescribeRunDetails(m_layer));
    return false;
}

int CRunAutoInsertDialog::OnEditDetails(INT_PTR, INT_PTR, INT_PTR)
{
    EditRunDetails(m_profile, m_layer, m_hWnd, m_details);
    return 0;
}

int CRunAutoInsertDialog::OnMethodChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // Only the automatic detector searches the visible span alone.
    if (m_visibleOnly) m_visibleOnly->SetEnabled(SelectedMethod() == kAutoDetectMethod);
    return 0;
}

// Compares the selected text, not its index. A missing list or no selection counts as the
// automatic detector.
int CRunAutoInsertDialog::SelectedMethod() const
{
    tstring text;
    return m_method && m_method->GetSelectedText(text) && text == kEdgeDetectText ? kEdgeDetectMethod : kAutoDetectMethod;
}

// Stores the choices first, so they are kept even when no run is found. Then it runs the chosen
// detector and hands its start time to InsertRun.
void CRunAutoInsertDialog::ApplyChanges()
{
    m_settings->method = SelectedMethod();
    if (m_channel) m_settings->channel = FromUtf8(m_channel->GetChannelName().GetNameA());
    if (m_visibleOnly) m_settings->visibleOnly = m_visibleOnly->GetCheck();
    const tstring runGroup = m_profile ? m_profile->GetRunGroupName() : tstring();
    CMarkerBlock* markers = m_layer ? m_layer->GetMarkerBlock() : nullptr;
    double start = 0;
    int found = 0;
    double shownStart = 0, shownEnd = 0;
    if (markers && m_settings->method == kAutoDetectMethod) {
        CAutoDetectSOR detector(runGroup);
        detector.SetChannelName(m_settings->channel);
        // If the profile can give no visible window, no limits are set, although the box is
        // checked.
        if (m_settings->visibleOnly && m_profile && m_profile->GetVisibleWindow(shownStart, shownEnd))
            detector.SetLimits(true, shownStart, shownEnd);
        found = detector.Apply(markers);
        start = detector.GetStartTime();
    } else if (markers) {
        CEdgeDetectSOR detector(runGroup);
        detector.SetChannelName(m_settings->channel);
        found = detector.Apply(markers);
        start = detector.GetStartTime();
    }
    // InsertRun is called only after a detection, so a failed search does not make it clear the
    // runs already there. The message below also appears when a start was found but InsertRun
    // returned null.
    m_inserted = found > 0 && InsertRun(m_profile, m_layer, start);
    if (!m_inserted) {
        CQualifiedName name;
        name.SetW(m_settings->channel);
        const tstring message =
            FormatString(LoadResourceString(IDS_NO_RUNS_GENERATED).c_str(), FromUtf8(name.GetNameA()).c_str());
        ::MessageBoxW(m_hWnd, message.c_str(), GetLabel(), MB_OK | MB_ICONINFORMATION);
    }
    CVxlLayoutDialog::ApplyChanges();
}

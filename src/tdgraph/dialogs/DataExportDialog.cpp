/*
 * Asks what to export, in which format and at what rate, then picks a file and runs the export.
 * The choices come from the worksheet session, fill the controls on opening, and are read back as
 * one DataExportChoices when the dialog is applied. The session is optional, and without it the
 * choices are not kept. The export itself is done by the graph control; this code only gathers its
 * arguments and reports success.
 */
#include "tdgraph/dialogs/DataExportDialog.h"

#include <commdlg.h>

#include <cstdint>
#include <vector>

#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "display/editors/LayoutControl.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/dialogs/DialogStrings.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/window/Callbacks.h"

using namespace tdgraph;

namespace {

constexpr int kDialogWidth = 300;
constexpr int kHelpId = 48;
constexpr int kExtentOuting = 0, kExtentRange = 1, kExtentVisible = 2;
constexpr int kFormatLog = 0, kFormatCsv = 1;
// The panel numbers run opposite to the format numbers: log is format 0 but panel 1. Convert
// between them as UpdateFormatPanel does, and do not pass a format as a panel.
constexpr int kPanelCsv = 0, kPanelLog = 1;
// Separate bits, joined with | into one number: time and distance stamps together give 0x3.
constexpr int kTimeStamp = 0x1, kDistanceStamp = 0x2, kRunDetails = 0x10, kVehicleDetails = 0x20;
// The profile bit that gives runs their details.
constexpr int kProfileRunDetails = 0x2;
// Room for the longest path the system hands out.
constexpr size_t kPathBuffer = 32768;

struct RateEntry {
    const wchar_t* text;
    int rate;
};
// Rate 0 stands for Auto. A list position is not a rate, so the rate travels as the item's data.
const RateEntry kRates[] = {{L"Auto", 0},       {L"1 Hz", 1},     {L"2 Hz", 2},     {L"5 Hz", 5},
                            {L"10 Hz", 10},     {L"20 Hz", 20},   {L"25 Hz", 25},   {L"50 Hz", 50},
                            {L"100 Hz", 100},   {L"200 Hz", 200}, {L"500 Hz", 500}, {L"1000 Hz", 1000}};

// Keeps a small number in a list item's data pointer, which is never dereferenced. FromData
// reverses it, and a null pointer reads as 0, the value of both the log format and the Auto rate.
void* AsData(int value)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(value));
}

int FromData(void* data)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(data));
}

template <class T>
T* Find(CXYDataExportDialog* dialog, const char* name)
{
    return LayoutControl<T>(dialog->FindControl(name), dialog->GetContentPanel());
}

} // namespace

namespace tdgraph {

// Swaps the extension only if the last dot comes after the last slash of either kind. With .ld,
// C:\a\lap.csv becomes C:\a\lap.ld, while C:\runs.v2\lap stays as it is because its dot belongs to
// a folder. A path without a dot, the empty one included, also comes back unchanged.
tstring ReplaceFileExtension(const tstring& path, const wchar_t* extension)
{
    const size_t name = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    if (dot == tstring::npos || (name != tstring::npos && dot < name)) return path;
    return path.substr(0, dot) + extension;
}

} // namespace tdgraph

CXYDataExportDialog::CXYDataExportDialog(CXYControl* control, CRange* main)
    : CVxlLayoutDialog(L"xydataexpdlg.ui"), m_control(control), m_session(control->GetWorksheetSession()), m_main(main),
      m_source(Find<CVxlStatic>(this, "DataSourceLabel")), m_outing(Find<CVxlRadioButton>(this, "Outing")),
      m_currentRange(Find<CVxlRadioButton>(this, "CurRange")), m_selection(Find<CVxlRadioButton>(this, "Selection")),
      m_format(Find<CVxlComboBox>(this, "FormatCombo")), m_switch(Find<CVxlSwitchPanel>(this, "SwitchPanel")),
      m_rate(Find<CVxlComboBox>(this, "RateCombo")), m_timeStamp(Find<CVxlCheckBox>(this, "TimeStamp")),
      m_distanceStamp(Find<CVxlCheckBox>(this, "DistStamp")), m_runDetails(Find<CVxlCheckBox>(this, "RunDetails")),
      m_vehicleDetails(Find<CVxlCheckBox>(this, "VehicleDetails"))
{
    m_defaultCX.Assign(kDialogWidth);
    SetHelpId(kHelpId);
    m_label.Assign(kIdsExportCaption);
    GetOkButton()->m_label.Assign(kIdsExportButton);
    // With no session, m_choices keeps its initial values.
    if (m_session) m_session->GetDataExportChoices(m_choices);
}

bool CXYDataExportDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    CChannelProfile* profile = m_control->GetChannelProfile();
    CDataSource* source = profile ? profile->GetActiveDataSource() : nullptr;
    // The main range's source is used when the profile has no active one; with neither, the label
    // stays blank.
    if (!source && m_main) source = m_main->GetDataSource();
    m_source->SetLabel(source ? source->GetName().c_str() : L"");
    tstring current;
    current.Format(LoadResourceString(kIdsExportCurrentRange).c_str(), m_main ? m_main->GetName().c_str() : L"");
    m_currentRange->SetLabel(current.c_str());
    m_outing->SetCheck(m_choices.extent == kExtentOuting);
    m_selection->SetCheck(m_choices.extent == kExtentVisible);
    // An extent that is neither of the other two counts as the current range, so exactly one
    // button starts out checked.
    m_currentRange->SetCheck(m_choices.extent != kExtentOuting && m_choices.extent != kExtentVisible);
    m_format->AddItem(L"Vexlo Log File", AsData(kFormatLog));
    m_format->AddItem(L"CSV File", AsData(kFormatCsv));
    // Positions follow the order of the AddItem calls above, and a stored format other than 0
    // selects CSV.
    m_format->SetCurSel(m_choices.format != 0 ? 1 : 0);
    for (const RateEntry& entry : kRates) m_rate->AddItem(entry.text, AsData(entry.rate));
    // Auto is the fallback for a stored rate that is not in the table. A stored 50 moves the
    // selection to position 7, while 30 matches nothing and leaves Auto.
    m_rate->SetCurSel(0);
    for (size_t i = 0; i < std::size(kRates); ++i) {
        if (kRates[i].rate == m_choices.rate) m_rate->SetCurSel(static_cast<int>(i));
    }
    m_timeStamp->SetCheck((m_choices.flags & kTimeStamp) != 0);
    m_distanceStamp->SetCheck((m_choices.flags & kDistanceStamp) != 0);
    m_runDetails->SetCheck((m_choices.flags & kRunDetails) != 0);
    m_vehicleDetails->SetCheck((m_choices.flags & kVehicleDetails) != 0);
    UpdateFormatPanel();
    // Attached after the list is filled and selected, so the set-up does not run the handler;
    // UpdateFormatPanel has been called directly instead.
    m_format->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CXYDataExportDialog::OnFormatChanged));
    FocusControl(GetOkButton()->GetHwnd());
    // Focus was just put on the OK button, and returning false keeps it there.
    return false;
}

void CXYDataExportDialog::UpdateFormatPanel()
{
    m_switch->SetActivePanel(FromData(m_format->GetSelectedData()) == kFormatCsv ? kPanelCsv : kPanelLog);
    const int profile = m_session ? m_session->GetProfileExportFlags() : 0;
    // These are the session's profile bits, not the bits of the export flags, although the numbers
    // overlap. Hiding the box does not uncheck it, so ReadChoices still reads its state.
    m_runDetails->SetVisible((profile & kProfileRunDetails) != 0);
}

int CXYDataExportDialog::OnFormatChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateFormatPanel();
    return 0;
}

DataExportChoices CXYDataExportDialog::ReadChoices() const
{
    DataExportChoices choices;
    // No control shows the path, so it is carried over from the stored choices.
    choices.path = m_choices.path;
    choices.format = FromData(m_format->GetSelectedData());
    choices.rate = FromData(m_rate->GetSelectedData());
    // The current range is the result when neither of the other buttons is checked, which mirrors
    // how OnInitDialog sets them.
    choices.extent = m_outing->GetCheck() ? kExtentOuting : m_selection->GetCheck() ? kExtentVisible : kExtentRange;
    choices.flags = (m_timeStamp->GetCheck() ? kTimeStamp : 0) | (m_distanceStamp->GetCheck() ? kDistanceStamp : 0) |
                    (m_runDetails->GetCheck() ? kRunDetails : 0) | (m_vehicleDetails->GetCheck() ? kVehicleDetails : 0);
    return choices;
}

bool CXYDataExportDialog::ChooseFile(bool csv, tstring& path)
{
    // The dialog expects pairs of description and pattern, each ended by a null, with one more
    // null to close the list. The terminator from c_str() supplies that last one.
    const tstring filter =
        LoadResourceString(csv ? kIdsExportCsvFilter : kIdsExportLdFilter) + L'\0' + (csv ? L"*.csv" : L"*.ld") + L'\0';
    std::vector<wchar_t> file(kPathBuffer, L'\0');
    tstring folder;
    // An existing folder becomes the starting directory with an empty file name; anything else is
    // offered as the file name itself.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (!path.empty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        folder = path;
    } else {
        // The buffer starts out zeroed and at most all but one of its characters are filled, so
        // the name stays terminated.
        path.copy(file.data(), std::min(path.size(), kPathBuffer - 1));
    }
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = m_hWnd;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrDefExt = csv ? L"csv" : L"ld";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    // Cancelling and failing both end here, with path left untouched.
    if (!::GetSaveFileNameW(&dialog)) return false;
    path = file.data();
    return true;
}

void CXYDataExportDialog::ApplyChanges()
{
    DataExportChoices choices = ReadChoices();
    // The options are kept even when no file is chosen.
    if (m_session) m_session->SetDataExportChoices(choices);
    const bool csv = choices.format == kFormatCsv;
    // The stored path may come from an export in the other format, so its extension is matched to
    // the current one before it is offered.
    tstring path = ReplaceFileExtension(choices.path, csv ? L".csv" : L".ld");
    if (ChooseFile(csv, path)) {
        choices.path = path;
        // Stored a second time, now with the chosen path, and before the export runs, so the path
        // is remembered even if the export fails.
        if (m_session) m_session->SetDataExportChoices(choices);
        // Success is the only result announced here.
        if (m_control->ExportData(path, choices.extent, choices.format, choices.rate, choices.flags)) {
            tstring done;
            done.Format(LoadResourceString(kIdsExportDone).c_str(), path.c_str());
            ::MessageBoxW(m_hWnd, done.c_str(), GetLabel(), MB_OK | MB_ICONINFORMATION);
        }
    }
    // Reached whether the file choice was cancelled, the export failed or it succeeded.
    CVxlLayoutDialog::ApplyChanges();
}

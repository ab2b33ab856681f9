/*
 * Runs a dialog that lists the channels of the setup sheet belonging to one logged data source and
 * lets the user create, edit or delete the sheet file. The source selected in the combo drives the
 * rest: Refresh fills the combo, subscribes to that source's setup sheet channel block and lists
 * its channels, and filling the list also updates the file buttons and the text on left-out rows.
 * A change event from the block runs the same path again. m_observed is the single subscription
 * held, so it is dropped before another is taken and when the dialog ends.
 */
#include "analysis/setupsheet/SetupSheetDialog.h"

#include <algorithm>
#include <vector>

#include "AnalysisStrings.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/setupsheet/ExcelScript.h"
#include "core/tpath.h"
#include "core/watcher/VxlFileObserver.h"
#include "data/ChannelBlock.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlPathEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"

namespace {

constexpr int kHelpId = 62;
// Asked for when subscribing to a channel block and tested again in OnNotify, so both places must
// use the same bit.
constexpr DWORD kChannelsChanged = 0x100;
// Beside the Close button in the bottom row.
constexpr int kPropertiesColumn = 1;

}  // namespace

// Controls are looked up by name and cast, so a pointer is null when the layout lacks the control
// or it has another type; later code tests for that. m_properties is different: it comes from the
// button panel and is used without a test.
CSetupSheetDialog::CSetupSheetDialog() : CVxlLayoutDialog(L"setupsheet.ui", nullptr)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("SetupSheetDialog"));
    m_defaultCX.Assign(400);
    m_defaultCY.Assign(480);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_SETUP_SHEETS_CAPTION).c_str());
    m_sources = dynamic_cast<CVxlComboBox*>(FindControl("DataSourceCombo"));
    m_path = dynamic_cast<CVxlPathEdit*>(FindControl("FilePathEdit"));
    m_edit = dynamic_cast<CVxlButton*>(FindControl("EditFileButton"));
    m_delete = dynamic_cast<CVxlButton*>(FindControl("DeleteFileButton"));
    m_list = dynamic_cast<CVxlListView*>(FindControl("ChannelsList"));
    m_rowsLeftOut = dynamic_cast<CVxlEdit*>(FindControl("RowsLeftOutText"));
    m_properties = GetButtonPanel().AddButton(kPropertiesButtonId, IDS_SETUP_SHEET_PROPERTIES, kPropertiesColumn);
    if (m_path) {
        m_path->m_readOnly.Assign(true);
        m_path->m_tabStop.Assign(false);
    }
    if (m_list) {
        // The list stores its own rows, which lets FillChannels insert text and keep a channel
        // pointer in each row.
        m_list->m_ownerData.Assign(false);
        m_list->m_showColumns.Assign(true);
        // Keeps the selected row marked when focus moves to a button, so the user still sees which
        // channel Properties will act on.
        m_list->m_showSelectionAlways.Assign(true);
        m_list->m_gridLines.Assign(true);
        m_list->SetDefaultButton(m_properties);
        m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CSetupSheetDialog::OnSelectionChanged));
        m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CSetupSheetDialog::OnPropertiesClicked));
    }
    if (m_sources) m_sources->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CSetupSheetDialog::OnDataSourceChanged));
    if (m_edit) m_edit->ClickEvent.AppendHandler(MakeEventHandler(this, &CSetupSheetDialog::OnEditClicked));
    if (m_delete) m_delete->ClickEvent.AppendHandler(MakeEventHandler(this, &CSetupSheetDialog::OnDeleteClicked));
    m_properties->ClickEvent.AppendHandler(MakeEventHandler(this, &CSetupSheetDialog::OnPropertiesClicked));
}

CSetupSheetDialog::~CSetupSheetDialog()
{
    // Ends the subscription so that the block keeps no pointer to a dialog that is gone.
    if (m_observed) m_observed->Unsubscribe(this, 0);
}

bool CSetupSheetDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_list) {
        CVxlListViewColumns* columns = m_list->GetColumns();
        columns->BeginUpdate();
        for (unsigned title : {IDS_SETUP_SHEET_CHANNEL, IDS_SETUP_SHEET_VALUE}) {
            auto column = std::make_unique<CVxlListViewColumn>(LoadResourceString(title), CVxlListViewColumn::kFixed, 64);
            column->SetStretch(1);
            columns->AddColumn(std::move(column));
        }
        columns->EndUpdate();
    }
    // Both creating and editing a sheet go through Excel. UpdateFileButtons later changes only
    // this button's label, so the state set here lasts.
    if (m_edit) m_edit->SetEnabled(CExcelScript::IsExcelInstalled());
    // Filling waits until now because FillDataSources and FillChannels return at once while their
    // controls have no window.
    Refresh();
    UpdatePropertiesButton();
    // The edit button takes the focus if there is a source to work on, otherwise the Close button.
    // m_edit may be null, which the next line allows for.
    CVxlWindow* focus = m_sources && m_sources->GetItemCount() > 0 ? static_cast<CVxlWindow*>(m_edit) : GetCloseButton();
    if (focus && focus->GetHwnd()) FocusControl(focus->GetHwnd());
    // By the Windows rule for dialog initialisation, false keeps the focus chosen above instead of
    // the default one.
    return false;
}

// Refresh deletes and rebuilds the rows, so the Properties button has to be set again afterwards
// from the new selection.
void CSetupSheetDialog::OnNotify(ISubject*, DWORD events)
{
    if (!(events & kChannelsChanged)) return;
    Refresh();
    UpdatePropertiesButton();
}

// The order matters: the block is found through the combo's selection, and the list is read from
// the block.
void CSetupSheetDialog::Refresh()
{
    FillDataSources();
    ObserveChannelBlock();
    FillChannels();
}

void CSetupSheetDialog::FillDataSources()
{
    // A combo that already has entries is left alone, so a refresh caused by a channel change
    // keeps the user's choice.
    if (!m_sources || !m_sources->GetHwnd() || !m_profile || m_sources->GetItemCount() > 0) return;
    for (CSessionChannelProfile::CLoggedItem* log : m_profile->GetAttachedLogs()) {
        CDataSource* source = log->GetDataSource();
        // The item data is stored as a CDataSource*, the type that GetSelectedSource casts it back
        // to.
        if (source) m_sources->AddItem(source->GetName(), source);
    }
    CSessionChannelProfile::CItem* active = m_profile->GetActiveItem();
    // The active item may hold another kind of block or none at all; the cast then gives null and
    // the first entry is taken below.
    CDataSource* selected = active ? dynamic_cast<CDataSource*>(active->GetDataBlock()) : nullptr;
    if (selected) m_sources->SelectItemData(selected);
    if (!m_sources->GetSelectedData() && m_sources->GetItemCount() > 0) m_sources->SetCurSel(0);
}

CDataSource* CSetupSheetDialog::GetSelectedSource() const
{
    return m_sources ? static_cast<CDataSource*>(m_sources->GetSelectedData()) : nullptr;
}

void CSetupSheetDialog::ObserveChannelBlock()
{
    // The pointer is cleared as soon as the old subscription ends. With no source selected it
    // therefore stays null, and FillChannels shows an empty list.
    if (m_observed) m_observed->Unsubscribe(this, 0);
    m_observed = nullptr;
    if (CDataSource* source = GetSelectedSource()) {
        m_observed = source->GetSetupSheetChannelBlock();
        m_observed->Subscribe(this, kChannelsChanged);
    }
}

void CSetupSheetDialog::FillChannels()
{
    if (!m_list || !m_list->GetHwnd()) return;
    // Redraw is off while rows are removed and added, to avoid flicker, and must be turned on
    // again before the method ends.
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    std::vector<CDetailChannel*> details;
    if (m_observed) {
        for (int i = 0; i < m_observed->GetChannelCount(); ++i) {
            CChannel* channel = nullptr;
            // Indexes for which the block delivers no channel, and channels of another type than
            // CDetailChannel, get no row.
            if (m_observed->GetChannel(i, &channel))
                if (auto* detail = dynamic_cast<CDetailChannel*>(channel)) details.push_back(detail);
        }
    }
    // Orders the rows by each channel's own index, not by its place in the block. Equal indexes
    // keep their block order: indexes 2, 1, 2 list the second channel, then the first, then the
    // third.
    std::stable_sort(details.begin(), details.end(),
                     [](CDetailChannel* a, CDetailChannel* b) { return a->GetIndex() < b->GetIndex(); });
    for (CDetailChannel* detail : details) {
        // LVITEMW takes a writable pointer, so the title is held in a local that lives until the
        // row is inserted.
        tstring title = detail->GetTitle(false);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_PARAM;
        item.iItem = m_list->GetItemCount();
        item.pszText = title.data();
        // Cast to CChannel* first, because GetSelectedChannel reads the value back as that type
        // and a base pointer can differ in address from the derived one.
        item.lParam = reinterpret_cast<LPARAM>(static_cast<CChannel*>(detail));
        const int row = m_list->InsertItem(&item);
        if (row < 0) continue;
        tstring value;
        detail->FormatValue(value);
        m_list->SetItemText(row, 1, value.c_str());
    }
    // Starts with the first row selected, so that Properties has a channel to act on whenever the
    // list is not empty.
    if (m_list->GetItemCount() > 0) m_list->SelectItem(0);
    m_list->SetRedraw(true);
    m_list->Invalidate();
    m_list->GetColumns()->FitColumns();
    UpdateFileButtons();
    ShowRowsLeftOut();
}

// What the sheet holds that gives the log nothing is said here, where the
// values are missed.
void CSetupSheetDialog::ShowRowsLeftOut()
{
    if (!m_rowsLeftOut) return;
    const tstring path = GetSheetPath();
    // Without a profile or a path the list of rows is empty, which clears and hides the text
    // below.
    const std::vector<tstring> rows =
        m_profile && !path.empty() ? m_profile->GetSetupSheetRowsLeftOut(path) : std::vector<tstring>{};
    tstring text = LoadResourceString(IDS_SETUP_SHEET_ROWS_LEFT_OUT);
    // Each row goes on a line of its own under the heading, so two rows give three lines.
    for (const tstring& row : rows) text += L"\r\n" + row;
    m_rowsLeftOut->SetText(rows.empty() ? tstring() : text);
    // The layout is redone only when the text appears or disappears, and only once the dialog has
    // a window.
    if (m_rowsLeftOut->IsVisible() != !rows.empty()) {
        m_rowsLeftOut->SetVisible(!rows.empty());
        if (m_hWnd) Layout();
    }
}

// An empty result means that no source is selected or no profile is set, or that the profile has
// no path to give. A path does not mean that the file exists; callers check the disk themselves.
tstring CSetupSheetDialog::GetSheetPath()
{
    CDataSource* source = GetSelectedSource();
    if (!source || !m_profile) return {};
    return m_profile->GetSetupSheetPath(source->GetDetailsChannelBlock());
}

// Looks at the disk on each call, so it has to run again after the dialog has created or deleted
// the sheet. The path is shown even when the file does not exist yet.
void CSetupSheetDialog::UpdateFileButtons()
{
    const tstring path = GetSheetPath();
    const bool exists = !path.empty() && tpath(path).Exists();
    if (m_edit) m_edit->SetLabel(LoadResourceString(exists ? IDS_SETUP_SHEET_EDIT : IDS_SETUP_SHEET_CREATE).c_str());
    if (m_delete) m_delete->SetEnabled(exists);
    if (m_path) m_path->SetPath(path);
}

CChannel* CSetupSheetDialog::GetSelectedChannel() const
{
    // Starting from -1 makes the search include row 0. The same value stands for no selection or
    // no list window.
    const int row = m_list && m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    return row >= 0 ? reinterpret_cast<CChannel*>(m_list->GetItemData(row)) : nullptr;
}

void CSetupSheetDialog::UpdatePropertiesButton()
{
    m_properties->SetEnabled(GetSelectedChannel() != nullptr);
}

// Creates the sheet from a template if it is missing, then hands it to CExcelScript. If no
// template is found or the copy fails, Excel is not started.
void CSetupSheetDialog::OnEditFile()
{
    const tstring path = GetSheetPath();
    if (path.empty()) return;
    tpath sheet(path);
    if (!sheet.Exists()) {
        // A "Template.xls" beside the sheets wins over the profile's own.
        tpath pattern(sheet.GetFolder().GetString(), L"Template.xls");
        if (!pattern.Exists() && !m_scriptPath.empty())
            pattern = tpath(tpath(m_scriptPath).GetFolder().GetString(), L"SetupSheet.xls");
        // TRUE makes the copy fail if the target exists, so a sheet that appeared since the check
        // above is not overwritten.
        if (!pattern.Exists() || !CopyFileW(pattern.GetString().c_str(), path.c_str(), TRUE)) return;
        UpdateFileButtons();
        // After a successful copy the folder is known to exist, so it can be watched for files
        // being created, renamed, deleted or written.
        if (m_profile)
            m_profile->GetSetupSheetObserver()->AddFolder(sheet.GetFolder().GetString().c_str(),
                                                          FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE);
    }
    platform::ComPtr<CExcelScript> script = platform::MakeComObject<CExcelScript>();
    if (!script) return;
    script->SetScriptFile(m_scriptPath);
    script->RunLaunch(path);
    CExcelScript::LogMessages(script->TakeMessages());
}

void CSetupSheetDialog::OnDeleteFile()
{
    const tstring path = GetSheetPath();
    if (path.empty() || !tpath(path).Exists()) return;
    // Any result but Yes leaves the file alone, including the 0 returned when the box could not be
    // shown.
    if (::MessageBoxW(m_hWnd, LoadResourceString(IDS_SETUP_SHEET_DELETE_QUESTION).c_str(),
                      LoadResourceString(IDS_SETUP_SHEET_DELETE_CAPTION).c_str(), MB_ICONWARNING | MB_YESNO) != IDYES)
        return;
    DeleteFileW(path.c_str());
    // Checks the disk again, so a file that could not be deleted keeps its Edit label and an
    // enabled Delete button.
    UpdateFileButtons();
}

void CSetupSheetDialog::OnProperties()
{
    // A double click can also lead here with no row selected, hence the test.
    if (CChannel* channel = GetSelectedChannel()) channel->EditDescriptor(m_hWnd);
}

// Takes the steps of Refresh without filling the combo. Observing comes first because FillChannels
// reads m_observed.
int CSetupSheetDialog::OnDataSourceChanged(INT_PTR, INT_PTR, INT_PTR)
{
    ObserveChannelBlock();
    FillChannels();
    UpdatePropertiesButton();
    return 0;
}

int CSetupSheetDialog::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnEditFile();
    return 0;
}

int CSetupSheetDialog::OnDeleteClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnDeleteFile();
    return 0;
}

int CSetupSheetDialog::OnPropertiesClicked(INT_PTR, INT_PTR, INT_PTR)
{
    OnProperties();
    return 0;
}

int CSetupSheetDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdatePropertiesButton();
    return 0;
}

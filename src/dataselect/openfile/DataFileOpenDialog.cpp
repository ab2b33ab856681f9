#include "dataselect/openfile/DataFileOpenDialog.h"

#include <windowsx.h>

#include <algorithm>

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/watcher/VxlFileObserver.h"
#include "dataselect/openfile/DSFilter.h"
#include "dataselect/openfile/DataFileOpenMsgPanel.h"
#include "dataselect/openfile/DataFileOpenOptionsDialog.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "dataselect/openfile/LogFileFolderObserver.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/host/IAppContext.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlExplorerTree.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

constexpr int kVenue = CLogFileColumn::kVenue;
constexpr int kDriver = CLogFileColumn::kDriver;
constexpr int kVehicle = CLogFileColumn::kVehicleId;
constexpr int kSwitchList = 0;
constexpr int kSwitchMessage = 1;

// Creates the layout's three program classes.
class CDSExplorerComponentFactory final : public IComponentFactory {
public:
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        if (className == "CDataFileOpenLogFilesLV") return new CDataFileOpenLogFilesLV;
        if (className == "CDataFileOpenMsgPanel") return new CDataFileOpenMsgPanel;
        if (className == "CDataFileOpenSelectedLV") return new CDataFileOpenSelectedLV;
        return nullptr;
    }
};

// A wait cursor for the scope.
class CWaitCursor {
public:
    CWaitCursor() : m_old(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { SetCursor(m_old); }

private:
    HCURSOR m_old;
};

template <class T>
T* Find(CDataFileOpenDialog* dialog, const char* name)
{
    return dynamic_cast<T*>(dialog->FindControl(name));
}

bool SameTextIgnoringAsciiCase(const tstring& a, const tstring& b)
{
    return a.ToUpper() == b.ToUpper();
}

} // namespace

tstring& CDataFileOpenDialog::FilterText(int columnId)
{
    static tstring venue, driver, vehicle;
    return columnId == kVenue ? venue : columnId == kDriver ? driver : vehicle;
}

CDataFileOpenDialog::CDataFileOpenDialog(CDelvarSession* session, const tstring& folder)
    : CVxlLayoutDialog(L"dataopendlg.ui", new CDSExplorerComponentFactory), m_session(session), m_folder(folder),
      m_changeTarget(std::make_shared<CLogFolderChangeTarget>(CLogFolderChangeTarget{this})),
      m_filters{{kVenue, IDS_OPENFILE_ALL_VENUES}, {kDriver, IDS_OPENFILE_ALL_DRIVERS}, {kVehicle, IDS_OPENFILE_ALL_VEHICLES}}
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("DataFileOpenDialog"));
    m_defaultCX.Assign(kDefaultWidth);
    m_defaultCY.Assign(kDefaultHeight);
    SetHelpId(3);
    SetLabel(OpenFileText(IDS_OPENFILE_CAPTION, L"Open Log File").c_str());
    GetOkButton()->SetLabel(OpenFileText(IDS_OPENFILE_OPEN, L"&Open").c_str());

    FindControls();
    SetUpSplitters();
    SetUpResetButtons();
    AddCommands();
    if (m_details) {
        m_details->m_ownerData.Assign(false);
        m_details->m_showColumns.Assign(true);
        m_details->m_tabStop.Assign(false);
    }
    m_options = new CVxlButton;
    m_options->m_x.Assign(4);
    m_options->m_defaultCX.Assign(84);
    m_options->SetLabel(OpenFileText(IDS_OPENFILE_OPTIONS_BUTTON, L"O&ptions...").c_str());
    GetButtonPanel().GetSpacer()->AddChild(m_options);
    ConnectEvents();
    SetActionHandler(this);
    ShowFolders(true);
    ShowSelected(true);
    ShowDetails(true);

    if (!LoadState()) m_columns.CreateDefault();
    AddColumnCommands();
}

CDataFileOpenDialog::~CDataFileOpenDialog()
{
    // The watcher's thread stops and its sink (with the hidden window) goes
    // before the dialog it refreshes. A thread that does not stop keeps its
    // sink, which finds no dialog once the change target has gone.
    m_watcher.reset();
    m_changeTarget.reset();
}

void CDataFileOpenDialog::SetUpSplitters()
{
    // The folder pane, the details pane on the right and the selection pane
    // at the bottom keep their sizes; the log-file list takes the change.
    if (m_treeSplitter) {
        m_treeSplitter->SetBarEdgeStyle(0);
        m_treeSplitter->SetSplitterExtendedStyle(0);
    }
    if (m_detailsSplitter) m_detailsSplitter->SetSplitterExtendedStyle(CVxlSplitterPanelBase::kSplitRightAligned);
    if (m_logFilesSplitter) {
        m_logFilesSplitter->SetSplitterExtendedStyle(CVxlSplitterPanelBase::kSplitRightAligned);
        m_logFilesSplitter->SetAnchoredPos(kSelectionPaneHeight);
    }
}

void CDataFileOpenDialog::KeepFolderPaneWidth()
{
    // Our splitter keeps its bar's proportion when it has no extended style;
    // pinning the bar where it is before the dialog lays out again keeps the
    // folder pane's width instead. Before the first layout there is no
    // position to keep.
    if (!m_treeSplitter || !m_treeSplitter->GetHwnd()) return;
    RECT client{};
    ::GetClientRect(m_treeSplitter->GetHwnd(), &client);
    if (client.right > 0) m_treeSplitter->SetPosition(m_treeSplitter->GetPosition());
}

void CDataFileOpenDialog::FindControls()
{
    m_logFiles = Find<CDataFileOpenLogFilesLV>(this, "LogfilesListView");
    m_selected = Find<CDataFileOpenSelectedLV>(this, "SelectedFilesListView");
    m_message = Find<CDataFileOpenMsgPanel>(this, "LogfilesMsgPanel");
    m_switch = Find<CVxlSwitchPanel>(this, "LogfilesSwitchPanel");
    m_logFilesSplitter = Find<CVxlHSplitterPanel>(this, "LogfilesSplitter");
    m_treeSplitter = Find<CVxlVSplitterPanel>(this, "TreeSplitter");
    m_detailsSplitter = Find<CVxlVSplitterPanel>(this, "DetailsSplitter");
    m_tree = Find<CVxlExplorerTree>(this, "ExplorerTree");
    m_details = Find<CVxlListView>(this, "DetailsListView");
    m_viewToolBar = Find<CVxlToolBar>(this, "ViewToolBar");
    m_add = Find<CVxlButton>(this, "AddToSelectionButton");
    m_remove = Find<CVxlButton>(this, "RemoveFromSelectionButton");
    const char* combos[] = {"VenueFilterComboBox", "DriverFilterComboBox", "VehicleFilterComboBox"};
    const char* resets[] = {"VenueFiltertResetButton", "DriverFiltertResetButton", "VehicleFiltertResetButton"};
    for (int i = 0; i < 3; ++i) {
        m_filters[i].combo = Find<CVxlComboBox>(this, combos[i]);
        m_filters[i].reset = Find<CVxlBitmapButton>(this, resets[i]);
    }
    if (m_logFiles) m_logFiles->SetOwner(this);
    if (m_selected) m_selected->SetOwner(this);
}

void CDataFileOpenDialog::ConnectEvents()
{
    for (Filter& filter : m_filters) {
        if (filter.combo) filter.combo->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnFilterChanged));
        if (filter.reset) filter.reset->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnResetClicked));
    }
    if (m_logFiles) {
        m_logFiles->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnLogFilesSelectionChanged));
        m_logFiles->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnLogFileActivated));
        m_logFiles->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnLogFilesContextMenu));
        m_logFiles->ColumnClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnColumnClick));
    }
    if (m_selected) {
        m_selected->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnSelectedSelectionChanged));
        m_selected->ItemActivateEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnSelectedActivated));
        m_selected->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnSelectedContextMenu));
    }
    if (m_add) m_add->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnAddClicked));
    if (m_remove) m_remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnRemoveClicked));
    m_options->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnOptionsClicked));
    if (m_details) m_details->SizeEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnDetailsResized));
}

CVxlComboBox* CDataFileOpenDialog::GetFilterCombo(int columnId) const
{
    for (const Filter& filter : m_filters)
        if (filter.columnId == columnId) return filter.combo;
    return nullptr;
}

CVxlBitmapButton* CDataFileOpenDialog::GetResetButton(int columnId) const
{
    for (const Filter& filter : m_filters)
        if (filter.columnId == columnId) return filter.reset;
    return nullptr;
}

CDataFileOpenDialog::Filter* CDataFileOpenDialog::FindFilter(INT_PTR control)
{
    for (Filter& filter : m_filters)
        if (reinterpret_cast<INT_PTR>(filter.combo) == control || reinterpret_cast<INT_PTR>(filter.reset) == control)
            return &filter;
    return nullptr;
}

bool CDataFileOpenDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_state.placement) ::SetWindowPlacement(m_hWnd, &*m_state.placement);
    if (m_logFiles) m_logFiles->BuildColumns(m_columns);
    if (m_selected) m_selected->BuildColumns(m_columns);
    if (m_details && m_details->GetColumns()->GetCount() == 0) {
        const tstring property = OpenFileText(IDS_OPENFILE_PROPERTY, L"Property");
        const tstring value = OpenFileText(IDS_OPENFILE_VALUE, L"Value");
        auto* name = new CVxlListViewColumn(property, 0, m_details->HeaderTextWidth(0) + 60);
        name->SetOrder(0);
        auto* text = new CVxlListViewColumn(value, 0, 80);
        text->SetOrder(1);
        text->SetStretch(1);
        m_details->GetColumns()->AddColumn(name);
        m_details->GetColumns()->AddColumn(text);
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    PostMessage(kShowMessage, kFirstShow, 0);
    if (m_logFiles && m_logFiles->GetHwnd()) ::SetFocus(m_logFiles->GetHwnd());
    return false;
}

bool CDataFileOpenDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                               DWORD mapId)
{
    if (message == WM_SIZE) KeepFolderPaneWidth();
    if (message == kShowMessage) {
        if (wParam == kFirstShow) OnFirstShow();
        else if (wParam == kFirstRefresh) OnFirstRefresh();
        result = 0;
        return true;
    }
    return CVxlLayoutDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CDataFileOpenDialog::OnFirstShow()
{
    CWaitCursor wait;
    if (m_tree && m_tree->GetHwnd()) {
        m_tree->SetPath(m_folder);
        m_tree->SetVisible(false);
        m_tree->Populate();
        m_tree->SetVisible(true);
        const tstring shown = m_tree->GetPath();
        if (!shown.empty()) m_folder = shown;
    }
    UpdateCaption();
    IAppContext* context = GetAppContext();
    auto* sink = new CVxlLogFileFolderObserver(m_changeTarget, context ? context->GetMainWindow() : nullptr);
    try {
        m_watcher = std::make_unique<CVxlFileObserver>(sink);
        m_watcher->SetSettleDelay(kSettleDelay);
        m_watcher->AddFolder(m_folder, kWatchedChanges);
    } catch (HRESULT) {
        m_watcher.reset();   // no watching; F5 still rescans
    }
    if (m_tree) m_tree->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnTreeSelectionChanged));
    m_firstShown = true;
    PostMessage(kShowMessage, kFirstRefresh, 0);
}

void CDataFileOpenDialog::OnFirstRefresh()
{
    Refresh();
}

void CDataFileOpenDialog::UpdateCaption()
{
    tstring canonical = m_folder;
    tpath path(m_folder);
    if (path.Canonicalize()) canonical = path.GetString();
    tstring format = OpenFileText(IDS_OPENFILE_CAPTION_FOLDER, L"Open Log File - %s");
    if (m_hWnd) SetWindowText(FormatString(format.c_str(), canonical.c_str()).c_str());
}

void CDataFileOpenDialog::ChangeFolder(const tstring& folder)
{
    if (folder == m_folder) return;
    m_folder = folder;
    if (m_watcher) {
        m_watcher->RemoveAll();
        m_watcher->AddFolder(m_folder, kWatchedChanges);
    }
    UpdateCaption();
    Refresh();
}

int CDataFileOpenDialog::OnTreeSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_tree || !m_firstShown) return 0;
    const tstring path = m_tree->GetPath();
    if (!path.empty()) ChangeFolder(path);
    return 0;
}

void CDataFileOpenDialog::Refresh()
{
    if (!m_logFiles || !m_logFiles->GetHwnd()) return;
    CWaitCursor wait;
    SaveFilterTexts();
    // The selection is taken before the items go, so a rescan keeps it.
    std::vector<tstring> selected;
    m_logFiles->GetSelectedPaths(selected);
    m_logFiles->GetEntries().clear();
    m_logFiles->Fill();
    m_shownEntry = nullptr;
    ScanFolder();
    for (Filter& filter : m_filters) FillFilterCombo(filter);
    ApplyFilters();
    if (!selected.empty() && m_logFiles->GetItemCount() > 0) {
        m_logFiles->SelectPaths(selected);
        if (m_logFiles->GetSelectedCount() == 0) m_logFiles->SelectAll();
    }
    RefillSelection();
    UpdateDetails();
    UpdateButtons();
}

void CDataFileOpenDialog::ScanFolder()
{
    m_entries.clear();
    for (CLogFileEntry* entry : ScanLogFolder(m_folder, CLogFileEntry::kListingOpenFlags))
        m_entries.emplace_back(entry);
}

void CDataFileOpenDialog::SaveFilterTexts()
{
    for (Filter& filter : m_filters) {
        if (!filter.combo || filter.combo->GetItemCount() == 0) continue;
        tstring text;
        if (filter.combo->GetCurSel() <= 0 || !filter.combo->GetSelectedText(text)) FilterText(filter.columnId).clear();
        else FilterText(filter.columnId) = text;
    }
}

void CDataFileOpenDialog::FillFilterCombo(Filter& filter)
{
    CVxlComboBox* combo = filter.combo;
    if (!combo) return;
    combo->SetRedraw(false);
    combo->ResetContent();
    combo->AddItem(OpenFileText(filter.allLabel, L"(All)"), nullptr);
    std::vector<tstring> values;
    for (const auto& entry : m_entries) {
        const tstring& text = entry->GetText(filter.columnId);
        if (text.empty()) continue;
        if (std::none_of(values.begin(), values.end(), [&](const tstring& v) { return SameTextIgnoringAsciiCase(v, text); }))
            values.push_back(text);
    }
    std::stable_sort(values.begin(), values.end(), [](const tstring& a, const tstring& b) { return a.ToUpper() < b.ToUpper(); });
    const tstring& current = FilterText(filter.columnId);
    int selected = -1;
    for (size_t i = 0; i < values.size(); ++i) {
        combo->AddItem(values[i], nullptr);
        if (selected < 0 && SameTextIgnoringAsciiCase(values[i], current)) selected = static_cast<int>(i) + 1;
    }
    if (selected < 0) {
        if (current.empty()) {
            selected = 0;
        } else {
            // A value chosen before stays chosen, even when no file has it.
            combo->AddItem(current, nullptr);
            selected = combo->GetItemCount() - 1;
        }
    }
    combo->SetCurSel(selected);
    combo->SetRedraw(true);
    combo->Invalidate();
    ShowResetButton(filter);
}

void CDataFileOpenDialog::ShowResetButton(Filter& filter)
{
    if (!filter.reset || !filter.combo) return;
    const bool filtering = filter.combo->GetCurSel() > 0;
    filter.reset->SetEnabled(filtering);
    filter.reset->SetVisible(filtering);
}

void CDataFileOpenDialog::ApplyFilters()
{
    if (!m_logFiles || !m_switch) return;
    CDSCompoundFilter compound;
    for (int columnId : {kVenue, kVehicle, kDriver}) {
        CVxlComboBox* combo = GetFilterCombo(columnId);
        tstring text;
        if (combo && combo->GetCurSel() > 0 && combo->GetSelectedText(text))
            compound.Add(new CUnloadDetailFilter(text, columnId, CUnloadDetailFilter::kEqual));
    }
    std::vector<tstring> selected;
    m_logFiles->GetSelectedPaths(selected);
    std::vector<CLogFileEntry*>& listed = m_logFiles->GetEntries();
    listed.clear();
    for (const auto& entry : m_entries)
        if (compound.Matches(entry.get())) listed.push_back(entry.get());
    m_logFiles->Fill();
    if (listed.empty()) {
        const tstring message = m_entries.empty()
                                    ? OpenFileText(IDS_OPENFILE_NO_FILES, L"There are no log files in this folder")
                                    : OpenFileText(IDS_OPENFILE_ALL_FILTERED,
                                           L"The current filter criteria excludes all log files in the this folder");
        if (m_message) m_message->SetLabel(message.c_str());
        m_switch->SetActivePanel(kSwitchMessage);
        return;
    }
    m_switch->SetActivePanel(kSwitchList);
    m_logFiles->Sort(m_columns);
    if (!selected.empty()) m_logFiles->SelectPaths(selected);
    if (m_logFiles->GetSelectedCount() == 0) m_logFiles->SelectAll();
    UpdateDetails();
}

int CDataFileOpenDialog::OnFilterChanged(INT_PTR combo, INT_PTR, INT_PTR)
{
    if (Filter* filter = FindFilter(combo)) ShowResetButton(*filter);
    ApplyFilters();
    UpdateButtons();
    return 0;
}

int CDataFileOpenDialog::OnResetClicked(INT_PTR button, INT_PTR, INT_PTR)
{
    Filter* filter = FindFilter(button);
    if (!filter || !filter->combo || filter->combo->GetCurSel() == 0) return 0;
    filter->reset->SetEnabled(false);
    filter->reset->SetVisible(false);
    filter->combo->SetCurSel(0);
    if (filter->combo->GetHwnd()) ::SetFocus(filter->combo->GetHwnd());
    Refresh();
    return 0;
}

void CDataFileOpenDialog::RefillSelection()
{
    if (!m_selected) return;
    std::vector<tstring> kept;
    m_selected->GetSelectedPaths(kept);
    m_selected->Fill();
    m_selected->SelectPaths(kept);
    m_logFiles->RefreshIcons();
}

bool CDataFileOpenDialog::IsFileOpen(const tstring& path)
{
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(false) : nullptr;
    return profile && profile->ContainsFile(path);
}

bool CDataFileOpenDialog::IsInSelection(const tstring& path)
{
    return m_showSelected && m_selected && m_selected->HasPath(path);
}

int CDataFileOpenDialog::GetEntryState(CLogFileEntry* entry)
{
    const tstring& path = entry->GetPath().GetString();
    if (IsFileOpen(path)) return CDataFileOpenLV::kAlreadyOpen;
    if (IsInSelection(path)) return CDataFileOpenLV::kInSelection;
    return CDataFileOpenLV::kCanBeAdded;
}

bool CDataFileOpenDialog::CanAddFile(CLogFileEntry* entry)
{
    if (!entry || !IsFileOpen(entry->GetPath().GetString())) return true;
    const tstring message = FormatString(OpenFileText(IDS_OPENFILE_ALREADY_OPEN, L"The file '%s' is already open.").c_str(),
                                         entry->GetPath().GetString().c_str());
    MessageBoxW(m_hWnd, message.c_str(), OpenFileText(IDS_OPENFILE_ADD_CAPTION, L"Add File").c_str(), MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CDataFileOpenDialog::AddToSelection(CLogFileEntry* entry)
{
    if (!entry || !m_selected || !CanAddFile(entry) || m_selected->HasPath(entry->GetPath().GetString())) return false;
    m_selected->AddEntry(new CLogFileEntry(*entry));
    return true;
}

void CDataFileOpenDialog::AddSelectedToSelection()
{
    std::vector<CLogFileEntry*> chosen;
    m_logFiles->GetSelectedEntries(chosen);
    bool added = false;
    for (CLogFileEntry* entry : chosen) added = AddToSelection(entry) || added;
    if (added) {
        m_selected->ClearSelection();
        m_selected->Fill();
        m_logFiles->RefreshIcons();
        UpdateButtons();
    }
    if (m_logFiles->GetHwnd()) ::SetFocus(m_logFiles->GetHwnd());
}

void CDataFileOpenDialog::RemoveSelectedFromSelection()
{
    int first = -1;
    if (m_selected->RemoveSelected(&first) == 0) return;
    m_selected->Fill();
    m_logFiles->RefreshIcons();
    const int count = m_selected->GetItemCount();
    if (count > 0) {
        const int item = std::min(std::max(first, 0), count - 1);
        m_selected->SelectPaths({m_selected->GetEntries()[static_cast<size_t>(item)]->GetPath().GetString()});
    }
    UpdateDetails();
    UpdateButtons();
}

void CDataFileOpenDialog::DropOnSelection(const std::vector<CLogFileEntry*>& entries)
{
    std::vector<tstring> added;
    for (CLogFileEntry* entry : entries)
        if (AddToSelection(entry)) added.push_back(entry->GetPath().GetString());
    if (added.empty()) return;
    m_selected->Fill();
    m_selected->SelectPaths(added);
    m_logFiles->ClearSelection();
    m_logFiles->RefreshIcons();
    UpdateDetails();
    UpdateButtons();
}

void CDataFileOpenDialog::DragOutOfSelection(const std::vector<tstring>& paths)
{
    if (m_selected->RemovePaths(paths) == 0) return;
    m_selected->Fill();
    m_logFiles->RefreshIcons();
    UpdateDetails();
    UpdateButtons();
}

bool CDataFileOpenDialog::ActivateFile(CLogFileEntry* entry)
{
    if (!m_showSelected) {
        OnOK();
        return true;
    }
    if (!AddToSelection(entry)) return false;
    m_selected->ClearSelection();
    m_selected->Fill();
    m_logFiles->RefreshIcons();
    UpdateButtons();
    return true;
}

int CDataFileOpenDialog::OnAddClicked(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_showSelected) AddSelectedToSelection();
    return 0;
}

int CDataFileOpenDialog::OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR)
{
    RemoveSelectedFromSelection();
    if (m_selected->GetHwnd()) ::SetFocus(m_selected->GetHwnd());
    return 0;
}

int CDataFileOpenDialog::OnOptionsClicked(INT_PTR, INT_PTR, INT_PTR)
{
    RunOptions();
    return 0;
}

int CDataFileOpenDialog::OnLogFileActivated(INT_PTR, INT_PTR, INT_PTR item)
{
    std::vector<CLogFileEntry*> chosen;
    m_logFiles->GetSelectedEntries(chosen);
    CLogFileEntry* entry = chosen.empty() ? m_logFiles->GetEntry(static_cast<int>(item)) : chosen.front();
    if (entry || !m_showSelected) ActivateFile(entry);
    return 0;
}

int CDataFileOpenDialog::OnSelectedActivated(INT_PTR, INT_PTR, INT_PTR)
{
    RemoveSelectedFromSelection();
    return 0;
}

int CDataFileOpenDialog::OnLogFilesSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_logFiles->IsUpdatingSelection() || m_selected->IsUpdatingSelection()) return 0;
    if (m_logFiles->GetSelectedCount() > 0) m_selected->ClearSelection();
    UpdateDetails();
    UpdateButtons();
    return 0;
}

int CDataFileOpenDialog::OnSelectedSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_logFiles->IsUpdatingSelection() || m_selected->IsUpdatingSelection()) return 0;
    if (m_selected->GetSelectedCount() > 0) m_logFiles->ClearSelection();
    UpdateDetails();
    UpdateButtons();
    return 0;
}

int CDataFileOpenDialog::OnColumnClick(INT_PTR, INT_PTR column, INT_PTR)
{
    m_logFiles->OnColumnClick(static_cast<int>(column), m_columns);
    return 0;
}

int CDataFileOpenDialog::OnDetailsResized(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_details) m_details->GetColumns()->FitColumns();
    return 0;
}

void CDataFileOpenDialog::UpdateDetails()
{
    if (!m_details || !m_details->GetHwnd() || !m_logFiles) return;
    std::vector<CLogFileEntry*> chosen;
    m_logFiles->GetSelectedEntries(chosen);
    if (chosen.empty() && m_selected) m_selected->GetSelectedEntries(chosen);
    CLogFileEntry* entry = chosen.size() == 1 ? chosen.front() : nullptr;
    if (entry == m_shownEntry && entry) return;
    m_shownEntry = entry;
    m_details->DeleteAllItems();
    if (entry) {
        m_columns.SortById();
        int row = 0;
        for (const auto& column : m_columns) {
            if (!column->IsDetailsRow()) continue;
            tstring name = column->GetName();
            tstring value = entry->GetText(column->GetId());
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = name.data();
            m_details->SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            item.iSubItem = 1;
            item.pszText = value.data();
            m_details->SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
            ++row;
        }
        m_columns.SortByOrder();
    }
    m_details->GetColumns()->FitColumns();
    m_details->Invalidate();
}

void CDataFileOpenDialog::UpdateButtons()
{
    if (!m_logFiles || !m_selected) return;
    const bool anyLogSelected = m_logFiles->GetSelectedCount() > 0;
    bool canAdd = false;
    if (m_hWnd) {
        for (int item = m_logFiles->GetNextItem(-1, LVNI_SELECTED); item >= 0 && !canAdd;
             item = m_logFiles->GetNextItem(item, LVNI_SELECTED))
            canAdd = m_logFiles->GetItemState(item) == CDataFileOpenLV::kCanBeAdded;
    }
    const bool selectionEmpty = m_selected->GetEntries().empty();
    if (m_add) m_add->SetEnabled(m_showSelected && canAdd);
    if (m_remove) m_remove->SetEnabled(m_selected->GetSelectedCount() > 0);
    const bool okEnabled = (!m_showSelected || selectionEmpty) ? anyLogSelected : !selectionEmpty;
    GetOkButton()->SetEnabled(okEnabled);
    if (CVxlAction* showSelected = GetActions()->FindAction(IDS_OPENFILE_CMD_SHOW_SELECTED))
        showSelected->SetEnabled(!(m_showSelected && !selectionEmpty));
}

bool CDataFileOpenDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (m_showSelected && m_selected && !m_selected->GetEntries().empty()) return true;
    std::vector<CLogFileEntry*> chosen;
    if (m_logFiles) m_logFiles->GetSelectedEntries(chosen);
    for (CLogFileEntry* entry : chosen)
        if (!CanAddFile(entry)) return false;
    return true;
}

void CDataFileOpenDialog::ApplyChanges()
{
    SaveFilterTexts();
    SaveState();
    m_result.clear();
    if (!m_showSelected || !m_selected || m_selected->GetEntries().empty()) {
        if (m_logFiles) m_logFiles->GetSelectedPaths(m_result);
    } else {
        for (CLogFileEntry* entry : m_selected->GetEntries()) m_result.push_back(entry->GetPath().GetString());
    }
}

void CDataFileOpenDialog::OnCancel()
{
    SaveFilterTexts();
    SaveState();
    m_result.clear();
    CVxlLayoutDialog::OnCancel();
}

bool CDataFileOpenDialog::PreTranslateMessage(MSG* message)
{
    if (message && message->message == WM_KEYDOWN && m_hWnd && ::IsChild(m_hWnd, message->hwnd)) {
        if (message->wParam == VK_F5) {
            if (m_tree) m_tree->Refresh();
            Refresh();
            return true;
        }
    }
    return CVxlLayoutDialog::PreTranslateMessage(message);
}

namespace {

// Shows both panes of a splitter, or without its bar only the pane that
// stays, filling the splitter.
void ShowPane(CVxlSplitterPanelBase* splitter, bool second, bool show)
{
    if (splitter) splitter->SetSinglePaneMode(show ? CVxlSplitterPanelBase::kBothPanes : (second ? 0 : 1));
}

void FocusOn(IVxlWindow* window)
{
    if (window && window->GetHwnd()) ::SetFocus(window->GetHwnd());
}

} // namespace

void CDataFileOpenDialog::ShowFolders(bool show)
{
    m_showFolders = show;
    ShowPane(m_treeSplitter, false, show);
    CheckCommand(IDS_OPENFILE_CMD_SHOW_FOLDERS, show);
    if (show) FocusOn(m_tree);
    else FocusOn(m_logFiles);
}

void CDataFileOpenDialog::ShowSelected(bool show)
{
    m_showSelected = show;
    ShowPane(m_logFilesSplitter, true, show);
    CheckCommand(IDS_OPENFILE_CMD_SHOW_SELECTED, show);
    if (show) FocusOn(m_selected);
    else FocusOn(m_logFiles);
    if (m_logFiles) m_logFiles->RefreshIcons();
}

void CDataFileOpenDialog::ShowDetails(bool show)
{
    m_showDetails = show;
    ShowPane(m_detailsSplitter, true, show);
    CheckCommand(IDS_OPENFILE_CMD_SHOW_DETAILS, show);
}

void CDataFileOpenDialog::SetColumnVisible(int id, bool visible)
{
    CLogFileColumn* column = m_columns.Find(id);
    if (!column || column->IsFixed()) return;
    column->SetVisible(visible);
    UpdateColumnCommands();
    m_logFiles->BuildColumns(m_columns);
    m_selected->BuildColumns(m_columns);
    Refresh();
}

void CDataFileOpenDialog::RunOptions()
{
    CDataFileOpenOptionsDialog options(m_columns);
    if (options.DoModal(m_hWnd) != kEndedByOK) return;
    m_logFiles->CaptureColumns(m_columns);
    const CLogFileColumn* sorted = m_columns.FindSorted();
    const int sortedId = sorted ? sorted->GetId() : -1;
    const int sortedWay = sorted ? sorted->GetSort() : 0;
    m_columns.CopyFrom(options.GetColumns());
    if (CLogFileColumn* again = m_columns.Find(sortedId)) again->SetSort(sortedWay);
    // The header's arrow would win over the new set: clear it first.
    m_logFiles->GetColumns()->ClearFormatBits(HDF_SORTUP | HDF_SORTDOWN);
    m_logFiles->BuildColumns(m_columns);
    if (CLogFileColumn* again = m_columns.Find(sortedId)) {
        if (again->GetHeaderIndex() >= 0 && again->GetSort() == 0) again->SetSort(sortedWay);
    }
    m_selected->BuildColumns(m_columns);
    UpdateColumnCommands();
    Refresh();
}

void CDataFileOpenDialog::OnColumnWidthsChanged(CDataFileOpenLV* source)
{
    CDataFileOpenLV* other = source == m_logFiles ? static_cast<CDataFileOpenLV*>(m_selected) : m_logFiles;
    if (other) other->CopyColumnWidths(source);
}

CVxlPopupMenu* CDataFileOpenDialog::GetColumnMenu()
{
    // Built once: the column commands by name, then Options. Each item
    // follows its command's check and enabled state and runs the command.
    if (m_columnMenu) return m_columnMenu.get();
    m_columnMenu = std::make_unique<CVxlPopupMenu>();
    CLogFileColumns byName(m_columns);
    byName.SortByName();
    CVxlMenuItem* last = nullptr;
    int order = 0;
    for (const auto& column : byName) {
        CVxlAction* command =
            column->IsChoosable() ? GetActions()->FindAction(CLogFileColumn::kCommandBase + column->GetId()) : nullptr;
        if (!command) continue;
        last = new CVxlMenuItem(command);
        last->SetOrder(order++);
        m_columnMenu->AddChild(last, false);
    }
    if (last) last->SetSeparatorAfter(true);
    if (CVxlAction* options = GetActions()->FindAction(IDS_OPENFILE_CMD_OPTIONS)) {
        auto* item = new CVxlMenuItem(options);
        item->SetOrder(order);
        m_columnMenu->AddChild(item, false);
    }
    m_columnMenu->UpdateSeparators();
    return m_columnMenu.get();
}

CVxlPopupMenu* CDataFileOpenDialog::GetSelectionMenu()
{
    if (m_selectionMenu) return m_selectionMenu.get();
    m_selectionMenu = std::make_unique<CVxlPopupMenu>();
    if (CVxlAction* remove = GetActions()->FindAction(IDS_OPENFILE_CMD_REMOVE))
        m_selectionMenu->AddChild(new CVxlMenuItem(remove));
    return m_selectionMenu.get();
}

void CDataFileOpenDialog::ShowColumnMenu(POINT screen)
{
    // The chosen item runs its command.
    GetColumnMenu()->TrackPopup(this, &screen, false, false);
}

int CDataFileOpenDialog::OnLogFilesContextMenu(INT_PTR, INT_PTR item, INT_PTR point)
{
    POINT screen{GET_X_LPARAM(static_cast<LPARAM>(point)), GET_Y_LPARAM(static_cast<LPARAM>(point))};
    RECT header{};
    POINT client = screen;
    ::ScreenToClient(m_logFiles->GetHwnd(), &client);
    if (m_logFiles->GetHeaderRect(&header) && PtInRect(&header, client)) {
        ShowColumnMenu(screen);
        return 0;
    }
    if (item >= 0) ShowShellMenu(static_cast<int>(item), screen);
    return 0;
}

int CDataFileOpenDialog::OnSelectedContextMenu(INT_PTR, INT_PTR, INT_PTR point)
{
    if (m_selected->GetSelectedCount() == 0) return 0;
    POINT screen{GET_X_LPARAM(static_cast<LPARAM>(point)), GET_Y_LPARAM(static_cast<LPARAM>(point))};
    GetSelectionMenu()->TrackPopup(this, &screen, false, false);
    return 0;
}

tstring CDataFileOpenDialog::GetStateFilePath() const
{
    return m_session ? CDataFileOpenState::GetPath(m_session->GetSessionFolder()) : tstring();
}

bool CDataFileOpenDialog::LoadState()
{
    const tstring path = GetStateFilePath();
    if (path.empty()) return false;
    m_stateError.clear();
    tstring error;
    const bool loaded = m_state.Load(path, &error);
    ApplyState(m_state);
    // A stored set without a shown column (no "Detail" at all, say) would
    // list no file and leave no header to bring a column back.
    const bool listable = std::any_of(m_state.columns.begin(), m_state.columns.end(),
                                      [](const auto& column) { return column->IsChoosable() && column->IsVisible(); });
    if (loaded && !listable) return false;
    if (loaded) {
        m_columns.CopyFrom(m_state.columns);
        // The copies lose the sort: the stored one comes back.
        for (size_t i = 0; i < m_columns.size(); ++i) m_columns[i]->SetSort(m_state.columns[i]->GetSort());
        // Columns the file leaves out stay choosable in the options dialog.
        m_columns.CompleteWithDefaults();
        return true;
    }
    // A missing file is the first use, not damage.
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    m_stateError = error;
    IAppContext* context = GetAppContext();
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) {
        const tstring text = FormatString(
            OpenFileText(IDS_OPENFILE_STATE_UNREADABLE,
                 L"The saved layout of the Open Log File dialog could not be read (%s); the default columns are used.")
                .c_str(),
            error.c_str());
        log->Log(0, L"%1!s!", text.c_str());
    }
    return false;
}

void CDataFileOpenDialog::ApplyState(const CDataFileOpenState& state)
{
    if (state.splitterPos[0] && m_treeSplitter) m_treeSplitter->SetPosition(*state.splitterPos[0]);
    if (state.splitterPos[1] && m_detailsSplitter) m_detailsSplitter->SetAnchoredPos(*state.splitterPos[1]);
    if (state.splitterPos[2] && m_logFilesSplitter) m_logFilesSplitter->SetAnchoredPos(*state.splitterPos[2]);
    if (state.showFolders) ShowFolders(*state.showFolders);
    if (state.showSelected) ShowSelected(*state.showSelected);
    if (state.showDetails) ShowDetails(*state.showDetails);
}

void CDataFileOpenDialog::SaveState()
{
    const tstring path = GetStateFilePath();
    if (path.empty()) return;
    if (m_logFiles) m_logFiles->CaptureColumns(m_columns);
    CDataFileOpenState state;
    WINDOWPLACEMENT placement{sizeof(WINDOWPLACEMENT)};
    if (m_hWnd && ::GetWindowPlacement(m_hWnd, &placement)) state.placement = placement;
    if (m_treeSplitter) state.splitterPos[0] = m_treeSplitter->GetPosition();
    if (m_detailsSplitter) state.splitterPos[1] = m_detailsSplitter->GetAnchoredPos();
    if (m_logFilesSplitter) state.splitterPos[2] = m_logFilesSplitter->GetAnchoredPos();
    state.showFolders = m_showFolders;
    state.showSelected = m_showSelected;
    state.showDetails = m_showDetails;
    state.columns.CopyFrom(m_columns);
    for (size_t i = 0; i < m_columns.size(); ++i) state.columns[i]->SetSort(m_columns[i]->GetSort());
    state.Save(path);
}

bool RunOpenLogFileDialog(CDelvarSession* session, HWND owner, tstring& folder, std::vector<tstring>& files)
{
    CDataFileOpenDialog dialog(session, folder);
    const bool confirmed = dialog.DoModal(owner) == CVxlBaseDialog::kEndedByOK;
    folder = dialog.GetFolder();
    files = confirmed ? dialog.GetSelectedFiles() : std::vector<tstring>();
    return confirmed && !files.empty();
}

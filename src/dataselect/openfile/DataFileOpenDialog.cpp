// The open-log-file dialog: its windows and events, the first showing, the
// folder shown and its rescans, the details pane, the buttons and the end
// of the dialog.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "core/AppContext.h"
#include "core/watcher/VxlFileObserver.h"
#include "dataselect/openfile/DataFileOpenMsgPanel.h"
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
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

constexpr int kVenue = CLogFileColumn::kVenue;
constexpr int kDriver = CLogFileColumn::kDriver;
constexpr int kVehicle = CLogFileColumn::kVehicleId;

// Creates the layout's three program classes.
class CDSExplorerComponentFactory final : public IComponentFactory {
public:
    // The constructor of the dialog makes the factory with new and hands it to the base class, so
    // the object frees itself when this is called.
    void Delete() override { delete this; }
    // A name other than these three gives null, so a further program class named in the layout
    // needs its own line here.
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
    // SetCursor returns the cursor it replaces, and the destructor puts that one back, so nested
    // scopes unwind in the right order.
    CWaitCursor() : m_old(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { SetCursor(m_old); }

private:
    HCURSOR m_old;
};

// A control of another type gives null, as does a null from FindControl, so code that uses the
// members set from this has to allow for null.
template <class T>
T* Find(CDataFileOpenDialog* dialog, const char* name)
{
    return dynamic_cast<T*>(dialog->FindControl(name));
}

} // namespace

// The order of the steps matters. FindControls fills the pointers that the splitters, reset
// buttons, tool bar and events use. The two extra buttons have to exist before ConnectEvents,
// which uses them without a null test.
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
    m_editDetails = new CVxlButton;
    m_editDetails->m_x.Assign(3);
    m_editDetails->SetLabel(OpenFileText(IDS_OPENFILE_EDIT_DETAILS, L"Edit Deta&ils...").c_str());
    GetButtonPanel().GetSpacer()->AddChild(m_editDetails);
    ConnectEvents();
    SetActionHandler(this);
    ShowFolders(true);
    ShowSelected(true);
    ShowDetails(true);

    // When LoadState returns false the default columns are created. Either way the columns have to
    // be there before AddColumnCommands, which walks them to make one command for each choosable
    // column.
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
    // These strings are lookup keys, the spelling Filtert included, so a name can only be changed
    // here together with the layout.
    const char* resets[] = {"VenueFiltertResetButton", "DriverFiltertResetButton", "VehicleFiltertResetButton"};
    // Both arrays follow the order the constructor gives m_filters: venue, driver, vehicle. Index
    // 0 thus joins the venue column with the venue combo box and its reset button, and a change of
    // order in one place has to be made in all three.
    for (int i = 0; i < 3; ++i) {
        m_filters[i].combo = Find<CVxlComboBox>(this, combos[i]);
        m_filters[i].reset = Find<CVxlBitmapButton>(this, resets[i]);
    }
    if (m_logFiles) m_logFiles->SetOwner(this);
    if (m_selected) m_selected->SetOwner(this);
}

// Handlers are appended, so this is meant to run once. The folder tree is left out on purpose:
// OnFirstShow connects it after the tree has been filled.
void CDataFileOpenDialog::ConnectEvents()
{
    // The three filters share their handlers, which find out through FindFilter which control sent
    // the event.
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
    m_editDetails->ClickEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnEditDetailsClicked));
    if (m_details) m_details->SizeEvent.AppendHandler(MakeEventHandler(this, &CDataFileOpenDialog::OnDetailsResized));
}

bool CDataFileOpenDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // The placement is optional; without one the window stays where the base class put it.
    if (m_state.placement) ::SetWindowPlacement(m_hWnd, &*m_state.placement);
    if (m_logFiles) m_logFiles->BuildColumns(m_columns);
    if (m_selected) m_selected->BuildColumns(m_columns);
    // Columns are added only to a list that has none, so they cannot appear twice. Column 0 takes
    // the property name and column 1 its value, which UpdateDetails relies on.
    if (m_details && m_details->GetColumns()->GetCount() == 0) {
        const tstring property = OpenFileText(IDS_OPENFILE_PROPERTY, L"Property");
        const tstring value = OpenFileText(IDS_OPENFILE_VALUE, L"Value");
        // Fitted to their texts whenever the list changes or is resized.
        auto name = std::make_unique<CVxlListViewColumn>(property, CVxlListViewColumn::kFitHeader, 0);
        name->SetOrder(0);
        auto text = std::make_unique<CVxlListViewColumn>(value, CVxlListViewColumn::kFitHeader, 0);
        text->SetOrder(1);
        m_details->GetColumns()->AddColumn(std::move(name));
        m_details->GetColumns()->AddColumn(std::move(text));
    }
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
    // The slow work is posted instead of done here, so that initialisation can finish first.
    // kFirstShow leads to OnFirstShow, which fills the tree and posts kFirstRefresh, and that
    // leads to OnFirstRefresh, which scans the folder.
    PostMessage(kShowMessage, kFirstShow, 0);
    if (m_logFiles && m_logFiles->GetHwnd()) ::SetFocus(m_logFiles->GetHwnd());
    // False follows the Win32 rule for a dialog that has set the focus itself; true would ask for
    // the default focus instead.
    return false;
}

bool CDataFileOpenDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                               DWORD mapId)
{
    // The bar is pinned before the base class sees the new size, and the message still goes on to
    // it below.
    if (message == WM_SIZE) KeepFolderPaneWidth();
    // The message is the dialog's own, so it is answered here for each wParam, even one that
    // matches neither stage.
    if (message == kShowMessage) {
        if (wParam == kFirstShow) OnFirstShow();
        else if (wParam == kFirstRefresh) OnFirstRefresh();
        result = 0;
        return true;
    }
    return CVxlLayoutDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Settles the folder first, then watches it, and listens to the tree last. Connecting the event
// and setting m_firstShown at the end keeps selection changes made while the tree fills from
// reaching ChangeFolder.
void CDataFileOpenDialog::OnFirstShow()
{
    CWaitCursor wait;
    if (m_tree && m_tree->GetHwnd()) {
        m_tree->SetPath(m_folder);
        m_tree->SetVisible(false);
        m_tree->Populate();
        m_tree->SetVisible(true);
        const tstring shown = m_tree->GetPath();
        // The tree may end on another folder than the one asked for. m_folder follows it, so that
        // caption, watcher and scan agree; an empty path keeps the folder passed in.
        if (!shown.empty()) m_folder = shown;
    }
    UpdateCaption();
    IAppContext* context = GetAppContext();
    auto* sink = new CVxlLogFileFolderObserver(m_changeTarget, context ? context->GetMainWindow() : nullptr);
    // A failure thrown as an HRESULT leaves m_watcher null, which ChangeFolder tests before it
    // uses the watcher.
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

// The list takes the focus once it is filled (with the newest log
// selected), so that the selection shows as the user's (not greyed) and the
// keys move in the files, whatever the folder tree and the panes did with
// the focus meanwhile.
void CDataFileOpenDialog::OnFirstRefresh()
{
    Refresh();
    if (m_logFiles && m_logFiles->GetHwnd()) ::SetFocus(m_logFiles->GetHwnd());
}

void CDataFileOpenDialog::UpdateCaption()
{
    // Only a copy is made canonical, and the folder is shown as it stands if that fails. m_folder
    // keeps its form because ChangeFolder compares it with the path from the tree.
    tstring canonical = m_folder;
    tpath path(m_folder);
    if (path.Canonicalize()) canonical = path.GetString();
    // The loaded text is used as a format, so a translation has to keep its one %s for the folder.
    tstring format = OpenFileText(IDS_OPENFILE_CAPTION_FOLDER, L"Open Log File - %s");
    if (m_hWnd) SetWindowText(FormatString(format.c_str(), canonical.c_str()).c_str());
}

// A path equal to the folder already shown is ignored, which saves a rescan. m_folder is set
// before the other steps because the watcher, the caption and the scan all read it.
void CDataFileOpenDialog::ChangeFolder(const tstring& folder)
{
    if (folder == m_folder) return;
    m_folder = folder;
    if (m_watcher) {
        // The old folder is dropped first, so that changes in a folder no longer shown do not
        // cause rescans.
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

// The whole cycle from disk to buttons. It serves the first showing, F5, a change of folder, a
// filter reset, a rename and confirmed edits of the details; a mere change of filter goes through
// ApplyFilters alone.
void CDataFileOpenDialog::Refresh()
{
    if (!m_logFiles || !m_logFiles->GetHwnd()) return;
    CWaitCursor wait;
    SaveFilterTexts();
    // The selection is taken before the items go, so a rescan keeps it.
    std::vector<tstring> selected;
    m_logFiles->GetSelectedPaths(selected);
    // The list holds plain pointers to the objects m_entries owns, so it is emptied and filled
    // with nothing before ScanFolder frees them.
    m_logFiles->GetEntries().clear();
    m_logFiles->Fill();
    // Cleared because a new entry may get the address of a freed one, and UpdateDetails would then
    // take it for the log already shown.
    m_shownEntry = nullptr;
    ScanFolder();
    // The combo boxes are filled before the filters are applied, since ApplyFilters reads the
    // choices from the controls and not from the saved texts.
    for (Filter& filter : m_filters) FillFilterCombo(filter);
    ApplyFilters();
    // ApplyFilters met an emptied list, so it selected the newest log. The remembered paths now
    // replace that choice, and if none of them is listed any more, as after a change of folder,
    // the newest log is selected again.
    if (!selected.empty() && m_logFiles->GetItemCount() > 0) {
        m_logFiles->SelectPaths(selected);
        if (m_logFiles->GetSelectedCount() == 0) SelectNewestOfProjectKind();
    }
    // The details and the buttons come last because they depend on the selections in both lists.
    RefillSelection();
    UpdateDetails();
    UpdateButtons();
}

// Without a profile, or with one of kind Engine, the newest log of any sort is taken. Otherwise
// HoldsDragRun has to agree with the profile: a Drag profile passes over a newer log that holds no
// drag run, and any other kind passes over a newer drag run. The callers have already checked
// m_logFiles.
void CDataFileOpenDialog::SelectNewestOfProjectKind()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    const bool engine = !profile || _wcsicmp(profile->GetKindName().c_str(), L"Engine") == 0;
    const bool drag = profile && _wcsicmp(profile->GetKindName().c_str(), L"Drag") == 0;
    if (engine) m_logFiles->SelectNewest();
    else m_logFiles->SelectNewest([drag](const CLogFileEntry& entry) { return entry.HoldsDragRun() == drag; });
}

// Takes ownership of the entries ScanLogFolder returns. Pointers to the earlier entries are
// invalid once m_entries is cleared.
void CDataFileOpenDialog::ScanFolder()
{
    m_entries.clear();
    for (CLogFileEntry* entry : ScanLogFolder(m_folder, CLogFileEntry::kListingOpenFlags))
        m_entries.emplace_back(entry);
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

// Shows one log at a time. The log-file list goes first, and the gathered files count only when
// nothing is selected there. Two logs selected in the first list therefore leave the pane empty,
// even with a single one selected in the other.
void CDataFileOpenDialog::UpdateDetails()
{
    if (!m_details || !m_details->GetHwnd() || !m_logFiles) return;
    std::vector<CLogFileEntry*> chosen;
    m_logFiles->GetSelectedEntries(chosen);
    if (chosen.empty() && m_selected) m_selected->GetSelectedEntries(chosen);
    CLogFileEntry* entry = chosen.size() == 1 ? chosen.front() : nullptr;
    // The same log again needs no new rows. Without a log the method goes on, so that old rows are
    // removed.
    if (entry == m_shownEntry && entry) return;
    m_shownEntry = entry;
    m_details->DeleteAllItems();
    if (entry) {
        // The rows come in the order of the column ids. The set is also used by the lists, so
        // SortByOrder puts it back when the rows are done.
        m_columns.SortById();
        int row = 0;
        for (const auto& column : m_columns) {
            // A skipped column does not advance the row: if the second of three is left out, the
            // other two get rows 0 and 1.
            if (!column->IsDetailsRow()) continue;
            tstring name = column->GetName();
            tstring value = entry->GetText(column->GetId());
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = name.data();
            m_details->InsertItem(&item);
            m_details->SetItemText(row, 1, value.c_str());
            ++row;
        }
        m_columns.SortByOrder();
    }
    m_details->GetColumns()->FitColumns();
    m_details->Invalidate();
}

// The enabled states are derived afresh from both lists, so this has to follow a change of
// selection, of the gathered files or of m_showSelected.
void CDataFileOpenDialog::UpdateButtons()
{
    if (!m_logFiles || !m_selected) return;
    const bool anyLogSelected = m_logFiles->GetSelectedCount() > 0;
    bool canAdd = false;
    if (m_hWnd) {
        // One selected log that can still be added is enough for Add, so the walk stops at the
        // first.
        for (int item = m_logFiles->GetNextItem(-1, LVNI_SELECTED); item >= 0 && !canAdd;
             item = m_logFiles->GetNextItem(item, LVNI_SELECTED))
            canAdd = m_logFiles->GetItemState(item) == CDataFileOpenLV::kCanBeAdded;
    }
    const bool selectionEmpty = m_selected->GetEntries().empty();
    if (m_add) m_add->SetEnabled(m_showSelected && canAdd);
    if (m_remove) m_remove->SetEnabled(m_selected->GetSelectedCount() > 0);
    if (m_editDetails) m_editDetails->SetEnabled(anyLogSelected);
    // With the selection pane shown and files in it, Open takes those and needs no selected log.
    // With two files gathered and nothing selected it is enabled; with none gathered and nothing
    // selected it is disabled. ApplyChanges makes the same choice, and the two have to stay in
    // step.
    const bool okEnabled = (!m_showSelected || selectionEmpty) ? anyLogSelected : !selectionEmpty;
    GetOkButton()->SetEnabled(okEnabled);
    // The pane cannot be switched off while it holds files, or Open would no longer take them.
    // OnShowSelectedCommand keeps the same rule.
    if (CVxlAction* showSelected = GetActions()->FindAction(IDS_OPENFILE_CMD_SHOW_SELECTED))
        showSelected->SetEnabled(!(m_showSelected && !selectionEmpty));
}

// Gathered files pass without a further check, while logs taken straight from the list each have
// to pass CanAddFile. An empty selection passes too; RunOpenLogFileDialog reports it as no files.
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

// The result is a list of paths and not of entries, so it does not depend on entries that a rescan
// may free.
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

// Filter texts and state are kept after a cancel too; only the result is dropped. They are saved
// before the base class ends the dialog, while the controls can still be read.
void CDataFileOpenDialog::OnCancel()
{
    SaveFilterTexts();
    SaveState();
    m_result.clear();
    CVxlLayoutDialog::OnCancel();
}

bool CDataFileOpenDialog::PreTranslateMessage(MSG* message)
{
    // F5 is caught before the focused control gets it, and only for windows inside this dialog, so
    // other windows of the thread keep their keys.
    if (message && message->message == WM_KEYDOWN && m_hWnd && ::IsChild(m_hWnd, message->hwnd)) {
        if (message->wParam == VK_F5) {
            if (m_tree) m_tree->Refresh();
            Refresh();
            return true;
        }
    }
    return CVxlLayoutDialog::PreTranslateMessage(message);
}

// The folder goes in as the starting point and comes back as the one last shown, even after a
// cancel. The files are replaced on each call and stay empty unless the dialog was confirmed; true
// means confirmed with at least one file.
bool RunOpenLogFileDialog(CDelvarSession* session, HWND owner, tstring& folder, std::vector<tstring>& files)
{
    CDataFileOpenDialog dialog(session, folder);
    const bool confirmed = dialog.DoModal(owner) == CVxlBaseDialog::kEndedByOK;
    folder = dialog.GetFolder();
    files = confirmed ? dialog.GetSelectedFiles() : std::vector<tstring>();
    return confirmed && !files.empty();
}

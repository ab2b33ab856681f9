#pragma once
// The open-log-file dialog: the log files of a folder (chosen in the folder
// tree) with their details in columns, narrowed by venue, driver and vehicle,
// sorted by a column, gathered into a selection and confirmed with "Open".
// The folder is watched while the dialog is open, so files that come, go or
// are renamed show at once. Its layout, panes and columns are kept in
// "FileOpen.xml" in the analysis session's folder.
//
// The caller (the data-select control) runs it and opens the chosen files:
//     CDataFileOpenDialog dialog(session, folder);
//     if (dialog.DoModal(mainWindow) == CVxlBaseDialog::kEndedByOK) {
//         folder = dialog.GetFolder();
//         open dialog.GetSelectedFiles() ...
//     }

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "dataselect/openfile/DataFileOpenLV.h"
#include "dataselect/openfile/DataFileOpenState.h"
#include "dataselect/openfile/LogFileColumn.h"
#include "dataselect/openfile/LogFileRename.h"
#include "interfaces/window/AppMessages.h"
#include "ui/controls/ActionHandler.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CDataFileOpenMsgPanel;
class CDelvarSession;
class CLogFileEntry;
class CVxlAction;
class CVxlBitmapButton;
class CVxlButton;
class CVxlComboBox;
class CVxlExplorerTree;
class CVxlFileObserver;
class CVxlHSplitterPanel;
class CVxlPopupMenu;
class CVxlListView;
class CVxlSwitchPanel;
class CVxlToolBar;
class CVxlVSplitterPanel;
struct CLogFolderChangeTarget;

// Its commands (options, remove, the three panes with Ctrl+F, Ctrl+S and
// Ctrl+D on "ViewToolBar", and one per column) are actions of its own.
class CDataFileOpenDialog : public CVxlLayoutDialog<CVxlOkCancelDialog>, public CActionHandler {
public:
    // Posted to the dialog: wParam kFirstShow, then kFirstRefresh.
    static constexpr UINT kShowMessage = kMsgOpenDialogShow;
    static constexpr WPARAM kFirstShow = 0;
    static constexpr WPARAM kFirstRefresh = 1;
    static constexpr int kDefaultWidth = 920;
    static constexpr int kDefaultHeight = 600;
    static constexpr DWORD kWatchedChanges = FILE_NOTIFY_CHANGE_FILE_NAME;
    static constexpr int kSettleDelay = 200;
    // The selection pane's height at the bottom until the user moves its bar.
    static constexpr int kSelectionPaneHeight = 200;

    // The analysis session (not owned) and the folder to show first. The
    // state file is read here.
    CDataFileOpenDialog(CDelvarSession* session, const tstring& folder);
    ~CDataFileOpenDialog() override;

    // After the dialog closed: the folder shown last, and after OK the chosen
    // files (empty otherwise).
    const tstring& GetFolder() const { return m_folder; }
    const std::vector<tstring>& GetSelectedFiles() const { return m_result; }

    bool OnInitDialog() override;
    void OnCancel() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;
    bool PreTranslateMessage(MSG* message) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Rescans the folder and refills the filters and lists.
    void Refresh();
    // The details editor over the first selected log, which must not be
    // open; the lists refresh after OK.
    void EditDetails();
    // Shows another folder (as a choice in the folder tree does).
    void ChangeFolder(const tstring& folder);
    void ApplyFilters();
    void UpdateButtons();
    void UpdateDetails();

    bool IsFileOpen(const tstring& path);
    bool IsInSelection(const tstring& path);
    bool IsSelectedShown() const { return m_showSelected; }
    // The icon state of an entry in the lists.
    int GetEntryState(CLogFileEntry* entry);
    // Refuses (with a message) a file already open in the session.
    bool CanAddFile(CLogFileEntry* entry);
    bool AddToSelection(CLogFileEntry* entry);
    // Double click or "openas": confirms the dialog while the selection pane
    // is hidden, else adds the file to the selection; whether something
    // changed.
    bool ActivateFile(CLogFileEntry* entry);
    void AddSelectedToSelection();
    void RemoveSelectedFromSelection();
    // Files dragged from the log-file list onto the selection list.
    void DropOnSelection(const std::vector<CLogFileEntry*>& entries);
    // Files dragged out of the selection list.
    void DragOutOfSelection(const std::vector<tstring>& paths);

    // Asks for a new name and moves the log with its side file; true when the
    // log (and its side file) now bear the new name.
    bool RenameFile(CLogFileEntry* entry);
    // The move itself, with the failure messages.
    bool RenameFileTo(CLogFileEntry* entry, const tstring& newPath);

    void ShowFolders(bool show);
    void ShowSelected(bool show);
    void ShowDetails(bool show);
    void SetColumnVisible(int id, bool visible);
    // Runs the options dialog over this one and takes its columns on OK.
    void RunOptions();
    // Header widths dragged in one list go to the other.
    void OnColumnWidthsChanged(CDataFileOpenLV* source);

    bool LoadState();
    void SaveState();
    tstring GetStateFilePath() const;
    // Why the state file was not used; empty when it was (or is missing).
    const tstring& GetStateError() const { return m_stateError; }

    CLogFileColumns& GetColumns() { return m_columns; }
    const std::vector<std::unique_ptr<CLogFileEntry>>& GetEntries() const { return m_entries; }
    CDataFileOpenLogFilesLV* GetLogFilesList() const { return m_logFiles; }
    CDataFileOpenSelectedLV* GetSelectedList() const { return m_selected; }
    CVxlListView* GetDetailsList() const { return m_details; }
    CDataFileOpenMsgPanel* GetMessagePanel() const { return m_message; }
    CVxlSwitchPanel* GetSwitchPanel() const { return m_switch; }
    CVxlExplorerTree* GetExplorerTree() const { return m_tree; }
    CVxlComboBox* GetFilterCombo(int columnId) const;
    CVxlBitmapButton* GetResetButton(int columnId) const;
    CVxlToolBar* GetViewToolBar() const { return m_viewToolBar; }
    // The header's menu (the column commands by name, then Options) and the
    // selection list's menu (Remove), each built on first use.
    CVxlPopupMenu* GetColumnMenu();
    CVxlPopupMenu* GetSelectionMenu();
    CVxlButton* GetAddButton() const { return m_add; }
    CVxlButton* GetRemoveButton() const { return m_remove; }

    // What the folder watcher's sink refreshes; it lapses with the dialog.
    std::weak_ptr<CLogFolderChangeTarget> GetChangeTarget() const { return m_changeTarget; }

    // The filter texts carried from one opening to the next in this run.
    static tstring& FilterText(int columnId);

    // CActionHandler
    HWND GetAcceleratorWindow() override { return m_hWnd; }

private:
    bool MoveLogFileWithMessages(const tstring& oldPath, const tstring& newPath);

    struct Filter {
        int columnId;
        unsigned allLabel;
        CVxlComboBox* combo = nullptr;
        CVxlBitmapButton* reset = nullptr;
    };

    void FindControls();
    void SetUpSplitters();
    void KeepFolderPaneWidth();
    void SetUpResetButtons();
    void AddCommands();
    void AddColumnCommands();
    // The column commands' checks follow the columns shown.
    void UpdateColumnCommands();
    void CheckCommand(int id, bool checked);
    int OnOptionsCommand(CVxlAction*);
    int OnRemoveCommand(CVxlAction*);
    int OnShowFoldersCommand(CVxlAction*);
    int OnShowSelectedCommand(CVxlAction*);
    int OnShowDetailsCommand(CVxlAction*);
    int OnColumnCommand(CVxlAction* action);
    void ConnectEvents();
    void OnFirstShow();
    void OnFirstRefresh();
    void ScanFolder();
    void SaveFilterTexts();
    void FillFilterCombo(Filter& filter);
    void ShowResetButton(Filter& filter);
    void RefillSelection();
    // The newest log selected alone, of the project's kind when some is:
    // a drag project's logs keep a run, the others' do not.
    void SelectNewestOfProjectKind();
    void ApplyState(const CDataFileOpenState& state);
    void UpdateCaption();
    void ShowColumnMenu(POINT screen);
    void ShowShellMenu(int item, POINT screen);
    Filter* FindFilter(INT_PTR control);

    int OnFilterChanged(INT_PTR combo, INT_PTR, INT_PTR);
    int OnResetClicked(INT_PTR button, INT_PTR, INT_PTR);
    int OnLogFilesSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnSelectedSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnLogFileActivated(INT_PTR, INT_PTR, INT_PTR item);
    int OnSelectedActivated(INT_PTR, INT_PTR, INT_PTR item);
    int OnLogFilesContextMenu(INT_PTR, INT_PTR item, INT_PTR point);
    int OnSelectedContextMenu(INT_PTR, INT_PTR item, INT_PTR point);
    int OnColumnClick(INT_PTR, INT_PTR column, INT_PTR);
    int OnAddClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnRemoveClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnOptionsClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnEditDetailsClicked(INT_PTR, INT_PTR, INT_PTR);
    int OnTreeSelectionChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnDetailsResized(INT_PTR, INT_PTR, INT_PTR);

    CDelvarSession* m_session;   // not owned
    tstring m_folder;
    std::shared_ptr<CLogFolderChangeTarget> m_changeTarget;
    std::unique_ptr<CVxlFileObserver> m_watcher;
    std::vector<tstring> m_result;
    std::unique_ptr<CVxlPopupMenu> m_columnMenu;
    std::unique_ptr<CVxlPopupMenu> m_selectionMenu;
    CLogFileColumns m_columns;
    Filter m_filters[3];   // venue, driver, vehicle
    std::vector<std::unique_ptr<CLogFileEntry>> m_entries;
    CDataFileOpenState m_state;
    tstring m_stateError;
    bool m_showFolders = true;
    bool m_showSelected = true;
    bool m_showDetails = true;
    bool m_firstShown = false;

    // Windows of the layout, owned by their panels.
    CDataFileOpenLogFilesLV* m_logFiles = nullptr;
    CDataFileOpenSelectedLV* m_selected = nullptr;
    CDataFileOpenMsgPanel* m_message = nullptr;
    CVxlSwitchPanel* m_switch = nullptr;
    CVxlHSplitterPanel* m_logFilesSplitter = nullptr;
    CVxlVSplitterPanel* m_treeSplitter = nullptr;
    CVxlVSplitterPanel* m_detailsSplitter = nullptr;
    CVxlExplorerTree* m_tree = nullptr;
    CVxlListView* m_details = nullptr;
    CVxlToolBar* m_viewToolBar = nullptr;
    CVxlButton* m_add = nullptr;
    CVxlButton* m_remove = nullptr;
    CVxlButton* m_options = nullptr;   // owned by the button row
    CVxlButton* m_editDetails = nullptr;   // owned by the button row
    CLogFileEntry* m_shownEntry = nullptr;   // not owned
};

// The Open Log File command's whole run: the dialog over the owner for the
// session, starting in the folder; true after OK, with the folder to start in
// next time and the files to open.
bool RunOpenLogFileDialog(CDelvarSession* session, HWND owner, tstring& folder, std::vector<tstring>& files);

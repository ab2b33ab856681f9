#pragma once
// The "Data" window of an analysis session: the open log files of the
// session with one range panel per data view of the analysis profile, on
// tabs. It opens log files into the session's channel profile (the opening
// runs from the message loop, after the dialog or caller returned) and
// closes them, and it is the command target of its panels, its menus and
// its keys.
#include <windows.h>

#include <deque>
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "data/RangeQualifier.h"
#include "data/ldfile/LogCutOff.h"
#include "display/rangekey/RangeKey.h"
#include "interfaces/window/AppMessages.h"
#include "platform/window/OwnerWindow.h"
#include "ui/controls/ActionHandler.h"

class CDataAxis;
class CDataSource;
class CDelvarSession;
class CDSCtrlFilter;
class CDSCtrlRangePanel;
class CDSCtrlRow;
class CMarker;
class CTreeRowNode;
class CProfileDataView;
class CRange;
class CRLDataPort;
class CVxlAction;
class CVxlMenuBar;
class CVxlPopupMenu;
class CVxlToolBar;
class IChunkReader;
class IChunkWriter;
class IControlContainer;
class ITrack;

// Posted to the control's window: wParam kOpenListedFiles opens the oldest
// list of paths the control has queued;
// kOpenPreviousFiles reopens the log files open when the state was saved.
constexpr UINT kOpenLogFilesMessage = kMsgOpenLogFiles;
constexpr WPARAM kOpenPreviousFiles = 0;
constexpr WPARAM kOpenListedFiles = 1;

class CDataSelectControl : public CActionHandler, public IRangeQualifier, public IRangeKeyEvents {
public:
    explicit CDataSelectControl(CDelvarSession* session);
    ~CDataSelectControl() override;

    // The window class the control registers for itself.
    static const wchar_t* GetWindowClassName();
    bool Create(HWND parent, const RECT& bounds);
    HWND GetWindow() const { return m_window; }
    HWND GetTabs() const { return m_tabs; }
    // The control's own tool bar above the tabs; null before Create.
    CVxlToolBar* GetToolBar() const { return m_toolBar.get(); }
    CDelvarSession* GetSession() const { return m_session; }

    // One panel per data view of the session's profile.
    void AddProfilePanels();
    CDSCtrlRangePanel* AddPanel(const CProfileDataView* view);
    void RemovePanel(const tstring& name);
    void RemoveAllPanels();
    CDSCtrlRangePanel* FindPanel(const tstring& name) const;
    CDSCtrlRangePanel* GetPanel(int index) const;
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CDSCtrlRangePanel* GetActivePanel() const;
    void ActivatePanel(CDSCtrlRangePanel* panel);
    void ActivatePanelByName(const tstring& name);

    CRLDataPort* GetRangeListPort(int kind) const;
    CRange* GetMainRange() const;
    CRange* GetReferenceRange() const;
    // The active panel's status-bar cursor text shows this cursor (and its
    // distance to the datum, when one is given).
    void SetCursorMarkers(CMarker* cursor, CMarker* datum);
    // IRangeQualifier of every log the control opens: the active panel's
    // answer; false without an active panel.
    bool Qualify(const char* name, CRange** range) override;
    // The session's Channels window follows the active panel's Main
    // selection.
    void RefreshChannelsWindow();

    // Queues the opening; the files open when the message loop delivers it.
    void OpenLogFile(const tstring& path);
    void OpenLogFiles(const std::vector<tstring>& paths);
    const std::vector<CDataSource*>& GetDataSources() const { return m_dataSources; }
    void AddDataSource(CDataSource* source);
    void RemoveDataSource(CDataSource* source);
    // An open log whose venue changed moves to the track of its new venue.
    void FollowVenue(CDataSource* source);
    // The track an open log was divided by, and how many open logs use a
    // track; none and 0 outside track sessions.
    ITrack* GetTrackOf(CDataSource* source) const;
    int GetTrackUses(ITrack* track) const;
    // Closes one open log file (removes it from the session).
    void CloseDataSource(CDataSource* source);
    void CloseAllDataSources();

    // The user picks a device program, which downloads a log; the log opens
    // when the session opens downloads.
    void GetLoggedData();
    // The device configuration stored in the log, shown in the program of
    // the log's device type and version; nothing for a type no program has.
    void ViewDeviceConfiguration(CDataSource* source);

    bool GetSelectFastestOnLoad() const { return m_selectFastestOnLoad; }
    void SetSelectFastestOnLoad(bool on) { m_selectFastestOnLoad = on; }
    bool GetDefaultShowDisabled() const { return m_defaultShowDisabled; }
    void SetDefaultShowDisabled(bool on) { m_defaultShowDisabled = on; }
    // The folder the open command starts in: the "LoggedDataFolder"
    // preference until a file was opened.
    const tstring& GetLogFolder();
    void SetLogFolder(const tstring& folder) { m_logFolder = folder; }
    // The saved log files this session has not opened, most recent first:
    // saved again after the open ones until they are opened here (and, when
    // the user closes them, gone with them).
    const std::vector<tstring>& GetPreviousFiles() const { return m_previousFiles; }

    // The range key shows the active panel's selections (bound again when
    // the panel changes); shown when the session shows overlays.
    CRangeKey* GetRangeKey() const { return m_rangeKey; }
    void SetRangeKey(CRangeKey* key);
    // The strip follows the active panel's control; null lets go of it.
    void SetDataAxis(CDataAxis* axis);
    // IRangeKeyEvents: a new colour of an entry repaints the panels' lists
    // and tells the components that read the selection.
    void OnMainColorChanged() override { OnKeyColorChanged(0); }
    void OnReferenceColorChanged() override { OnKeyColorChanged(1); }
    void OnOverlayColorChanged() override { OnKeyColorChanged(2); }

    // Commands follow the active panel's selection; with refresh the
    // profile's commands follow too.
    void UpdateActions(bool refresh);
    // A panel's list selection changed: closing needs a selected node, the
    // details a range row.
    void OnPanelSelectionChanged(CDSCtrlRangePanel* panel, CTreeRowNode* node);
    // The "Data Selection" menu of the panels, built on first use.
    CVxlPopupMenu* BuildContextMenu(bool hasRow);
    CVxlMenuBar* GetMenuBar();
    void MergeMenus();
    void UnmergeMenus();

    // The "DataSelect" chunk: options, the open log files and the folder.
    void Load(IChunkReader* reader);
    void Save(IChunkWriter* writer);
    void LoadState(IChunkReader* reader);
    void SaveState(IChunkWriter* writer);
    void ReloadPreviousData();

    // CActionHandler: keys are translated on the control's window; away
    // from the control only the Ctrl keys (open, close all, details,
    // fastest) are.
    HWND GetAcceleratorWindow() override { return m_window; }
    bool TranslateAccelerator(MSG* message) override;

    // Command handlers (the command table names them).
    int OnOpenLogFile(CVxlAction* action);
    int OnCloseAllLogFiles(CVxlAction* action);
    int OnCloseLogFiles(CVxlAction* action);
    int OnDetails(CVxlAction* action);
    int OnViewDeviceConfig(CVxlAction* action);
    int OnVideo(CVxlAction* action);
    int OnPrevious(CVxlAction* action);
    int OnNext(CVxlAction* action);
    int OnSelectFastest(CVxlAction* action);
    int OnZeroOffset(CVxlAction* action);
    int OnZeroAllOffsets(CVxlAction* action);
    int OnSetOffset(CVxlAction* action);
    int OnFilter(CVxlAction* action);
    int OnSwitchMainAndReference(CVxlAction* action);
    // Select Main, Overlay 0 and Overlay: the action's user value is the port.
    int OnSelectFromList(CVxlAction* action);

private:
    // Keeps the tracks of the open logs in step with them.
    class CTrackWatcher;
    // The host's main window: the owner of the control's questions.
    static HWND MainWindow();
    // The control's window.
    friend class platform::OwnerWindow<CDataSelectControl>;
    static platform::WindowClassInfo GetWndClassInfo();
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Destroyed with its parent: the control stays and forgets the window.
    void OnWindowGone();
    void CreateActions();
    // The row filters in the order the filter commands' user values index.
    void CreateFilters();
    void OnOpenLogFiles(WPARAM what);
    CDataSource* OpenOne(const tstring& path);
    // Why nothing of a log could be read: the cut it was found with, or
    // the first of the reader's messages.
    static tstring UnreadableReason(const LogCutOff& cutOff, const tstring& messages);
    static tstring ByteSizeText(uint64_t bytes);
    static void ShowOpenProblem(const tstring& text);
    // The list of open logs (their tracks watched) and the panels' rows
    // without the refreshes that follow; the close-all refreshes once for
    // all.
    void InsertDataSource(CDataSource* source);
    void DropDataSource(CDataSource* source);
    void DeleteItemOf(CDataSource* source);
    void CreateToolBar();
    int ToolBarHeight();
    void OnSize(int width, int height);
    // Asks before the worksheet's data link moves to another panel.
    bool ConfirmLinkChange(CDSCtrlRangePanel* panel);
    void OnTabChanged();
    void ShowActivePanel();
    void ShowStatus(CDSCtrlRangePanel* panel);
    // The "cursor" pane lets go of a panel's cursor text before it goes.
    void ReleaseCursorPane(CDSCtrlRangePanel* panel);
    void PostOpen(std::vector<tstring> paths);
    void EnableAction(int id, bool enabled);
    void BindRangeKey();
    void OnKeyColorChanged(int kind);
    bool ListHasFocus() const;
    // The row of the active panel's selected list item; null without one.
    CDSCtrlRow* GetSelectedRow() const;
    void RefreshProfileActions();
    void FocusSessionWindow();
    IControlContainer* Root() const;

    CDelvarSession* m_session;   // not owned; the owner
    platform::OwnerWindow<CDataSelectControl> m_windowImpl{*this};
    HWND m_window = nullptr;     // m_windowImpl's while it exists
    HWND m_tabs = nullptr;       // child of m_window
    std::vector<std::unique_ptr<CDSCtrlRangePanel>> m_panels;   // tab order
    std::vector<CDataSource*> m_dataSources;   // not owned; the channel profile's; most recent first
    std::unique_ptr<CTrackWatcher> m_trackWatcher;   // watches the tracks of m_dataSources
    std::deque<std::vector<tstring>> m_pendingOpens;   // lists posted to open, oldest first
    tstring m_logFolder;
    std::vector<tstring> m_previousFiles;   // never one of m_dataSources
    bool m_selectFastestOnLoad = true;
    bool m_defaultShowDisabled = false;
    std::vector<std::unique_ptr<CDSCtrlFilter>> m_filters;
    std::unique_ptr<CVxlPopupMenu> m_contextMenu;
    std::unique_ptr<CVxlMenuBar> m_menuBar;
    std::unique_ptr<CVxlToolBar> m_toolBar;   // its window a child of m_window
    bool m_merged = false;
    // Set while all logs close: the profile's commands are refreshed once,
    // after the last, not on every Main change on the way.
    bool m_profileRefreshHeld = false;
    int m_shownTab = 0;
    CRangeKey* m_rangeKey = nullptr;   // not owned; the session window's
    CDataAxis* m_dataAxis = nullptr;   // not owned; the session view's
};

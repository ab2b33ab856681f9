#pragma once
// The analysis profile of a session, chosen by the project's kind. It reads
// the kind's profile file (rules, data views, group names), owns the
// session's commands with the menus and tool bars it merges into the host's
// frame while the session is active, and the session's dock windows.

#include <list>
#include <map>
#include <memory>
#include <vector>

#include "analysis/profile/ChannelsTool.h"
#include "analysis/editors/DragRuns.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/profile/ValuesTool.h"
#include "analysis/workbooks/WorksheetProfileHooks.h"
#include "core/tstring.h"
#include "markers/profile/Profile.h"
#include "markers/rules/RangeRule.h"
#include "platform/com/ComPtr.h"
#include "ui/controls/ActionHandler.h"

class CDataLayer;
class CDataSource;
class CDelvarSession;
class CVxlAction;
class CDetailsEditorDlg;
class CDelvarReportProfile;
class IReportProfile;
class CPlaybackCtrl;
class CTimeAnimationControl;
class IAnimationController;
class CProfileDataView;
class CMarker;
struct PageHeaderValues;
class CRange;
class CDataAxis;
class CRangeKey;
class IDataSelectTool;
class CVxlMenuBar;
class CWorkbookSheet;
class CVxlPopupMenu;
class CVxlToolBar;
class IChunkReader;
class IChunkWriter;
class IVxlDockWindow;
class CTrackPosCtrl;
class ITrack;
class ITrackGenerate;
class IVivizOviPlugin;
class CTrackReportCtrl;
class CTrackRptMainChan;
class CTrackRptNoteChan;

class CDelvarProfile : public CProfile, public CActionHandler, public IWorksheetProfileHooks {
public:
    ~CDelvarProfile() override;

    // The profile of the kind named exactly ("Circuit", "Rally", "Drag",
    // "Engine"). Any other name gives the engine profile marked as a
    // fallback, so that a session always has a working profile.
    static std::unique_ptr<CDelvarProfile> Create(const tstring& kindName);

    // CProfile
    const wchar_t* GetTypeName() const override { return m_kindName.c_str(); }
    CRangeRuleSet* GetRangeRules() override { return &m_rangeRules; }
    MarkerRuleMap* GetMarkerRules() override { return &m_markerRules; }
    // Every range rule with the description "Log Date, Driver, Venue".
    void ApplyRangeRules(CRangeBlock* block) override;
    void ApplyMarkerRules(CMarkerBlock* block) override;
    // One rule found by name, run as the operations above run each; false
    // when there is no such rule.
    bool ApplyRangeRule(const tstring& name, CRangeBlock* block);
    bool ApplyMarkerRule(const tstring& name, CMarkerBlock* block);
    CProfileDataView* AddDataView(const tstring& title) override;
    void SetGroupName(ProfileGroup which, const tstring& name) override;
    // The range group whose ranges are the laps (or stages, runs, pulls)
    // the kind's editors and tools work on; empty when the kind has none.
    virtual tstring GetLapGroupName() const { return tstring(); }
    // The log's lap details ("Total Laps", "Fastest Lap", "Fastest Time"),
    // which its side file keeps, from its laps. Only a kind whose ranges
    // are laps derives them: a log opened in a project of another kind keeps
    // them as its logger or its last lap edits left them.
    void UpdateLapDetails(CDataSource* source) const;
    virtual bool DerivesLapDetails() const { return false; }
    // Adds the kind's built-in maths to the session's internal maths; run
    // once the session has made its channel profile.
    virtual void CreateMaths() {}
    // The lap-stretch (split-stretch) report of the session's logs, modal
    // over the parent.
    void ShowLapStretchReport(HWND parent);
    void ShowSplitStretchReport(HWND parent);
    // The profile file may name a group by its rule's own name ("Laps"); the
    // rules store a nested rule's ranges under its full name ("Outings:Laps").
    tstring GetRuleGroupName(const tstring& name) const
    {
        CRangeRule* rule = name.empty() ? nullptr : m_rangeRules.FindRule(name);
        return rule ? rule->GetFullName() : name;
    }

    const tstring& GetKindName() const { return m_kindName; }
    // The profile file's "Name"; the kind's name until one is read.
    const tstring& GetDisplayName() const { return GetName(); }
    // True when the project named a kind this program does not know.
    bool IsFallback() const { return m_fallback; }
    // Circuit and rally profiles work on tracks.
    virtual bool IsTrackProfile() const { return false; }
    // Include overlays is off for every profile; exclude untrusted is on
    // for the track profiles only.
    void GetOverlayDefaults(bool& includeOverlays, bool& excludeUntrusted) const
    {
        includeOverlays = false;
        excludeUntrusted = IsTrackProfile();
    }
    // The title of the first data view; empty without one.
    tstring GetDefaultDataSourceName() const;
    // The span (absolute microseconds) a graph shows of the range when it
    // shows all of it: the range's start and end.
    virtual void GetDefaultTimeExtent(double& start, double& end, CRange* range) const;
    // A zoom range (target, its markers relative to the range's start) set
    // to span the range by time: 0 to its duration; by distance: 0 to its
    // length.
    virtual void SetTimeExtent(CRange* target, CRange* range) const;
    void SetDistanceExtent(CRange* target, CRange* range) const;
    // Shows the cursor's place (and its distance to the datum) in the status
    // bar's "cursor" pane: the data-select control's active panel formats
    // it. Nothing without the control.
    virtual void UpdateCursorStatus(CMarker* cursor, CMarker* datum);
    // The cursor and datum readings, the first main and reference ranges
    // and the logos a printed worksheet's header shows.
    void FillPageHeader(PageHeaderValues& values);

    // Reads the profile file of the kind from the profiles folder and the
    // locale of the preferences, then makes the commands. False when the
    // file was missing or unreadable: the profile then has no rules and no
    // data views but every command (the reason is in GetLoadMessage).
    bool Initialise(CDelvarSession* session);
    // Reads the given file instead of the preferences' one.
    bool Initialise(CDelvarSession* session, const tstring& profileFile);
    const tstring& GetLoadMessage() const { return m_loadMessage; }
    // The setup-sheet script beside the profile file ("SetupSheet.vbs" of its
    // "Analysis" folder); empty before Initialise.
    tstring GetSetupSheetScriptPath() const;
    CDelvarSession* GetSession() const { return m_session; }
    virtual void LoadSettings(IChunkReader*) {}
    virtual void SaveSettings(IChunkWriter*) {}
    // Re-reads what the profile takes from the channel profile.
    virtual void RefreshChannelProfile()
    {
        ++m_refreshCount;
        RefreshDataSelection();
    }
    int GetRefreshCount() const { return m_refreshCount; }
    // The profile's details editor, made with its pages on first use: the
    // first page active and the session given; the caller gives it a log.
    CDetailsEditorDlg* GetDetailsEditor();
    // The details editor's pages of the kind, in tab order.
    virtual void AddDetailsPages(CDetailsEditorDlg* editor);
    // After the log's details changed: its display name, its ranges by the
    // rules again and its lap statistics; the data selection follows.
    void RefreshDataSource(CDataSource* source);
    bool HasFlag(DWORD mask) const { return (m_flags & mask) != 0; }
    // The report generators' view of this profile: its flags, the upgrades
    // of stored range-group names and the default summary generators.
    const IReportProfile* GetReportProfile();

    // Data views, in file order.
    void RemoveDataView(const tstring& title);
    CProfileDataView* FindDataView(const tstring& title) const;
    CProfileDataView* GetFirstDataView() const;
    const std::list<std::unique_ptr<CProfileDataView>>& GetDataViews() const { return m_dataViews; }
    // The group names the profile file set (empty until set).
    const tstring& GetGroupName(ProfileGroup which) const override;
    // Through the session's project.
    ITrack* OpenTrack(const tstring& name) override;

    // Menus, tool bars and dock windows in the host's frame.
    void MergeMenus();
    void UnmergeMenus();
    bool IsMerged() const { return m_merged; }
    CVxlMenuBar* GetMenuBar() const { return m_menuBar.get(); }
    CVxlToolBar* GetToolBar() const { return m_toolBar; }
    void SetSelectMenuText(const tstring& name);
    // The Data menu's select entry names the worksheet's data source, or
    // "Data" without a worksheet.
    void OnWorksheetActivated(CWorkbookSheet* worksheet);
    // The "&Values Window" check follows the worksheet's switch.
    void SetValuesWindowChecked(bool show);

    // IWorksheetProfileHooks: the session's worksheets report to the profile.
    bool KeepsTimeDistanceMode() override;
    void OnWorksheetActivated(CWorksheet* worksheet) override;
    void OnActiveControlChanging(CWorksheet* worksheet, IControl* control) override;
    void OnShowCursorValuesChanged(CWorksheet* worksheet, bool show) override;
    // The Add menu's entries, gauges in their submenu, for a worksheet's
    // context menu.
    void FillAddMenu(CWorksheet* worksheet, CVxlPopupMenu* menu) override;
    IActionHandler* GetProfileActionHandler() override { return this; }
    // The tool windows: the data-select control (made by the factory the
    // plug-in installs; none without one), hosted by the "Data" dock.
    void CreateToolWindows();
    void DestroyToolWindows();
    // Gives the data-select control one panel per data view (a title it
    // has is skipped) and the session window's range key (null lets go of
    // it).
    void AttachRangeKey(CRangeKey* rangeKey);
    void AttachDataAxis(CDataAxis* axis);
    void AttachDockWindows();
    void LoadToolWindows(IChunkReader* reader);
    void SaveToolWindows(IChunkWriter* writer);
    // The session's first activation: the data-select control's start-up
    // opening, run from the message loop.
    void PostFirstActivation();
    IDataSelectTool* GetDataSelectControl() const { return m_dataSelect.get(); }
    // The channels window in the "Channels" dock; none without its factory.
    IChannelsTool* GetChannelsWindow() const { return m_channels.get(); }
    // The cursor-values window ("Values"; none without its factory) and its
    // window made under the session window's values pane.
    IValuesTool* GetValuesWindow() const { return m_values.get(); }
    HWND CreateValuesWindow(HWND parent);
    // The width the cursor-values window opens with (0 without one).
    int GetValuesWindowWidth() const { return m_values ? m_values->GetPreferredWidth() : 0; }
    // Track profiles: the track window in the "Track" dock; none otherwise.
    CTrackPosCtrl* GetTrackWindow() const { return m_track.get(); }
    // Playback: the session's time animation (a component of the root
    // container) and the bar in the "delvarer.data" band; the active
    // animation controller is the time animation unless a component that
    // plays on its own clock took its place. Start &Animation is enabled
    // exactly while a controller is set.
    IAnimationController* GetAnimationController() const { return m_animation; }
    void SetAnimationController(IAnimationController* controller);
    IAnimationController* GetPlaybackAnimation() const;
    CTimeAnimationControl* GetTimeAnimation() const { return m_timeAnimation; }
    CPlaybackCtrl* GetPlaybackCtrl() const { return m_playback.get(); }
    // One step of a running animation (the host's idle loop asks); false
    // when none runs.
    bool StepAnimation();
    // The first range of the data-select control's Main (Reference)
    // selection; none without the control.
    CRange* GetFirstRange() const;
    CRange* GetFirstReferenceRange() const;
    // The absolute start and end times of the range the data-select control
    // shows as Main; false without one.
    bool GetVisibleWindow(double& start, double& end) const;
    // Every panel of the data-select control rebuilds its rows.
    void RefreshDataSelection();
    void CreateDockWindows();
    void DestroyDockWindows();
    void CaptureDockWindows();
    void RestoreDockWindows();
    void HideDockWindows();
    IVxlDockWindow* FindDockWindow(const char* name) const;
    void SaveDockWindows(IChunkWriter* writer);
    void LoadDockWindows(IChunkReader* reader);

    // The data-select control's active panel's Main zoom (nothing without
    // the control).
    void ZoomFullOut() { StepDataView(DataViewStep::ZoomFullOut); }
    void ZoomDefault() { StepDataView(DataViewStep::ZoomDefault); }
    void ZoomIn() { StepDataView(DataViewStep::ZoomIn); }
    void ZoomOut() { StepDataView(DataViewStep::ZoomOut); }
    void PanLeft() { StepDataView(DataViewStep::PanLeft); }
    void PanRight() { StepDataView(DataViewStep::PanRight); }
    // The outing graph's zoom and pan: the same steps of the panel's
    // selection.
    void ZoomOutingIn() { ZoomIn(); }
    void ZoomOutingOut() { ZoomOut(); }
    void ZoomOutingFull() { ZoomFullOut(); }
    void ZoomOutingDefault() { ZoomDefault(); }
    void PanOutingLeft() { PanLeft(); }
    void PanOutingRight() { PanRight(); }
    // The active worksheet's time/distance mode changed: the commands and
    // every component follow.
    void OnTimeDistanceModeChanged(int mode);

    // Enabled and checked states.
    void UpdateViewActions();
    void UpdateLayoutActions();
    void UpdateToolsActions();
    void UpdateAllActions();

    // CActionHandler: the session's accelerators are translated on the
    // host's main window; bare-letter keys are left to an edit or combo
    // box that has the focus. A command or key the profile does not take
    // goes to the data-select control.
    bool ExecuteAction(int commandId) override;
    bool TranslateAccelerator(MSG* message) override;
    HWND GetAcceleratorWindow() override;

    // Command handlers (the command table names them).
    int OnPrint(CVxlAction* action);
    int OnPrintPreview(CVxlAction* action);
    int OnGetLoggedData(CVxlAction* action);
    int OnShowDockWindow(CVxlAction* action);
    int OnValuesWindow(CVxlAction* action);
    int OnTrackWindow(CVxlAction* action);
    int OnTransparentTrackWindow(CVxlAction* action);
    int OnRangeCommand(CVxlAction* action);
    int OnTimeDistance(CVxlAction* action);
    int OnShowOverlays(CVxlAction* action);
    int OnSingleColorForMain(CVxlAction* action);
    int OnStartAnimation(CVxlAction* action);
    int OnCloseDockWindow(CVxlAction* action);
    int OnLayoutEditor(CVxlAction* action);
    int OnNewWorkbook(CVxlAction* action);
    int OnSelectWorkbook(CVxlAction* action);
    int OnNewWorksheet(CVxlAction* action);
    int OnSelectWorksheetDialog(CVxlAction* action);
    int OnSelectWorksheet(CVxlAction* action);
    int OnAddComponent(CVxlAction* action);
    int OnToolDialog(CVxlAction* action);

    // The data-select control's cursor; none without the control.
    CMarker* GetCursorMarker() const;

protected:
    CDelvarProfile(const wchar_t* kindName, DWORD flags);
    HWND GetSessionWindowHandle() const;
    void FocusSessionWindow() const;
    // The cursor, the first Main range's layer and the cursor's absolute
    // time; false when one of them is missing or unknown.
    bool CursorPlace(CMarker*& cursor, CDataLayer*& layer, double& time) const;
    // After markers were added to the layer: the components hear of it and
    // the ranges are built again (with the log's display name and the data
    // selection when reprocessing).
    void OnMarkersInserted(CDataLayer* layer, bool reprocess);
    // A lap, stage or run editor closed: the data selection follows and the
    // session window takes the focus.
    void AfterEditorClosed();
    template <class Dialog, class Profile>
    void RunLayerEditor(Profile* profile);
    // The settings dialog of the internal maths' plug-in of that type, when
    // the session has one.
    void EditBuiltinMaths(const char* progId);
    // Adds to the session's internal maths the plug-ins of those type names
    // it lacks, registers them and, when one was added, saves the maths and
    // refreshes.
    void AddBuiltinMaths(std::initializer_list<const char*> progIds);

private:
    void CreateActions();
    void StepDataView(DataViewStep step);
    void BuildMenuBar();
    void BuildToolBar();
    // The rebar orders its bands as they are first asked for: the session's
    // bands are asked for in one order before anything shows in them.
    static void ClaimBands();
    bool HasRange() const;
    void CreatePlayback();
    void DestroyPlayback();
    void CreateTrackWindow();
    void DestroyTrackWindow();
    void UpdateTrackWindowActions();
    IVxlDockWindow* TrackDock() const;
    int OnAnimationStateChanged(INT_PTR, INT_PTR, INT_PTR);
    bool FocusIsTextInput() const;

    CDelvarSession* m_session = nullptr;   // owner
    tstring m_kindName;
    DWORD m_flags;
    bool m_fallback = false;
    int m_refreshCount = 0;
    tstring m_loadMessage;
    tstring m_profileFile;
    CRangeRuleSet m_rangeRules;
    MarkerRuleMap m_markerRules;
    std::list<std::unique_ptr<CProfileDataView>> m_dataViews;
    std::map<ProfileGroup, tstring> m_groupNames;
    std::unique_ptr<CVxlMenuBar> m_menuBar;
    CVxlToolBar* m_toolBar = nullptr;      // owned; a window once merged
    bool m_merged = false;
    platform::ComPtr<IVxlDockWindow> m_dataDock;
    platform::ComPtr<IVxlDockWindow> m_channelsDock;
    std::unique_ptr<IDataSelectTool> m_dataSelect;
    std::unique_ptr<IChannelsTool> m_channels;
    std::unique_ptr<CDetailsEditorDlg> m_detailsEditor;
    std::unique_ptr<CDelvarReportProfile> m_reportProfile;   // made on first use
    CTimeAnimationControl* m_timeAnimation = nullptr;   // one reference held
    std::unique_ptr<CPlaybackCtrl> m_playback;
    std::unique_ptr<IValuesTool> m_values;
    std::unique_ptr<CTrackPosCtrl> m_track;
    IAnimationController* m_animation = nullptr;        // not owned
};

class CDelvarTrackProfile : public CDelvarProfile {
public:
    bool IsTrackProfile() const override { return true; }
    const tstring& GetMarkerGroupName() const { return GetGroupName(ProfileGroup::Markers); }
    const tstring& GetRangeGroupName() const { return GetGroupName(ProfileGroup::Ranges); }
    tstring GetLapGroupName() const override { return GetRuleGroupName(GetRangeGroupName()); }
    // The name of the track the source was logged on; false when unknown.
    virtual bool GetTrackName(CDataSource*, tstring&) const { return false; }
    // The track editor's generator for the log (the caller releases it);
    // none when the kind cannot generate from it.
    virtual ITrackGenerate* CreateTrackGenerate(CDataSource*) { return nullptr; }

    // The lateral acceleration track generation reads, kept with the
    // analysis ("LatGTrackGen").
    const tstring& GetLateralGChannel() const { return m_lateralGChannel; }
    void SetLateralGChannel(const tstring& name) { m_lateralGChannel = name; }
    bool IsLateralGInverted() const { return m_lateralGInverted; }
    void SetLateralGInverted(bool inverted) { m_lateralGInverted = inverted; }
    static tstring GetDefaultDistanceChannel() { return L"Corr Dist (Unstretched)"; }
    static tstring GetDefaultLateralGChannel() { return L"G Force Lat"; }
    void LoadSettings(IChunkReader* reader) override;
    void SaveSettings(IChunkWriter* writer) override;

    // The channels a new track report starts with (made for the report),
    // appended to the lists; the notes are each kind's own.
    void GetDefaultContourChannels(CTrackReportCtrl* report,
                                   std::vector<std::unique_ptr<CTrackRptMainChan>>& channels) const;
    virtual void GetDefaultNoteChannels(CTrackReportCtrl* report,
                                        std::vector<std::unique_ptr<CTrackRptNoteChan>>& channels) const;

    // Tools > Track Editor: the track of the first Main range's log in the
    // track manager's editor, with a generator for the log.
    int OnTrackEditor(CVxlAction* action);
    // After the user accepted the track editor on the track of that name:
    // the track saved when the kind keeps its tracks, and the open logs
    // recorded on it calculated again (the corrected distance takes its
    // length) and divided by the rules again (their laps take its sections).
    void TrackEdited(IVivizOviPlugin* manager, ITrack* track, const tstring& name);
    // File > Create Reference Lap: the first Main range as a reference lap,
    // once the lap has what the export needs.
    int OnCreateReferenceLap(CVxlAction* action);

protected:
    using CDelvarProfile::CDelvarProfile;

private:
    tstring m_lateralGChannel = GetDefaultLateralGChannel();
    bool m_lateralGInverted = false;
};

class CDelvarCircuitProfile : public CDelvarTrackProfile {
public:
    CDelvarCircuitProfile() : CDelvarTrackProfile(L"Circuit", 0x30 | 0x1CC) {}
    void CreateMaths() override;
    bool DerivesLapDetails() const override { return true; }
    // The log's "Venue".
    bool GetTrackName(CDataSource* source, tstring& name) const override;
    // From the fastest trusted lap.
    ITrackGenerate* CreateTrackGenerate(CDataSource* source) override;
    void GetDefaultNoteChannels(CTrackReportCtrl* report,
                                std::vector<std::unique_ptr<CTrackRptNoteChan>>& channels) const override;

    // A manual beacon at the cursor; the laps are built again.
    int OnInsertBeacon(CVxlAction* action);
    int OnLapEditor(CVxlAction* action);
    int OnCircuitMaths(CVxlAction* action);
};

class CDelvarRallyProfile : public CDelvarTrackProfile {
public:
    // Stages are not compared for the fastest, and tracks are open.
    CDelvarRallyProfile() : CDelvarTrackProfile(L"Rally", 0x30) {}
    void CreateMaths() override;
    // The log's own name.
    bool GetTrackName(CDataSource* source, tstring& name) const override;
    void AddDetailsPages(CDetailsEditorDlg* editor) override;
    // From the first stage; none without the stage group.
    ITrackGenerate* CreateTrackGenerate(CDataSource* source) override;
    void GetDefaultNoteChannels(CTrackReportCtrl* report,
                                std::vector<std::unique_ptr<CTrackRptNoteChan>>& channels) const override;

    // A stage from the cursor, through the stage insertion dialog.
    int OnCreateStage(CVxlAction* action);
    int OnStageEditor(CVxlAction* action);
    int OnRallyMaths(CVxlAction* action);
};

class CDelvarDragProfile : public CDelvarProfile {
public:
    CDelvarDragProfile() : CDelvarProfile(L"Drag", 0x12) {}
    void AddDetailsPages(CDetailsEditorDlg* editor) override;
    const tstring& GetRunGroupName() const { return GetGroupName(ProfileGroup::Runs); }
    const tstring& GetSplitGroupName() const { return GetGroupName(ProfileGroup::Splits); }
    tstring GetLapGroupName() const override { return GetRuleGroupName(GetRunGroupName()); }
    void CreateMaths() override;
    // A log keeps only its first start of run before the rules run.
    void ApplyRangeRules(CRangeBlock* block) override;
    // The automatic run dialog's choices, kept while the profile lives.
    RunAutoInsertSettings* GetRunAutoInsertSettings() { return &m_runAutoInsert; }
    // The automatic run dialog's choices go with the analysis.
    void LoadSettings(IChunkReader* reader) override;
    void SaveSettings(IChunkWriter* writer) override;
    // A run with the preference "TimePadding" (milliseconds) on both sides.
    void GetDefaultTimeExtent(double& start, double& end, CRange* range) const override;
    // The zoom over a run: the padding before and after it as well.
    void SetTimeExtent(CRange* target, CRange* range) const override;

    // A run at the cursor (the cursor then at its start), runs found
    // automatically, the first Main run's start edited.
    int OnCreateRunAtCursor(CVxlAction* action);
    int OnCreateRunAuto(CVxlAction* action);
    int OnRunEditor(CVxlAction* action);
    int OnDragMaths(CVxlAction* action);
    int OnClutchSlip(CVxlAction* action);

private:
    RunAutoInsertSettings m_runAutoInsert;
};

class CDelvarEngineProfile : public CDelvarProfile {
public:
    // Engine data have no distance: no time/distance switch.
    CDelvarEngineProfile() : CDelvarProfile(L"Engine", 0x3) {}
    void AddDetailsPages(CDetailsEditorDlg* editor) override;
    const tstring& GetRangeGroupName() const { return GetGroupName(ProfileGroup::Ranges); }
    tstring GetLapGroupName() const override { return GetRuleGroupName(GetRangeGroupName()); }
};

#pragma once
// One page of the data-select control: the rows of every open log file for
// one data view of the analysis profile, shown as a tree in a list whose
// columns draw their own cells, and the Main, Reference and Overlay
// selections with their data ports (and the Main cursor, datum and zoom).
#include <windows.h>

#include <array>
#include <map>
#include <memory>
#include <ranges>
#include <vector>

#include "core/tstring.h"
#include "data/RangeQualifier.h"
#include "dataselect/DSCtrlColumns.h"
#include "dataselect/DSCtrlDataPort.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/Control.h"
#include "display/ports/DataPort.h"
#include "platform/window/ClickFilter.h"
#include "platform/window/OwnerWindow.h"

class CDataSelectControl;
class CDelvarSession;
class CDataSource;
class CDSCtrlCursor;
class CDSCtrlFilter;
class CDSCtrlListHeader;
class CDSCtrlRow;
class CDSCtrlSelectionRow;
class CMarker;
class CProfileDataView;
class CRange;
class CRangeKey;
class CRangeKeyItem;
class CTreeRowNode;
class IVxlPaneDrawer;

// The fixed columns of the panel's list; the delta column (circuit and rally
// profiles) and the two offset columns follow (FindColumn).
enum DSCtrlListColumn : int {
    kNameColumn = 0,
    kTimeColumn = 1,
    kMainColumn = 2,
    kReferenceColumn = 3,
    kOverlayColumn = 4,
};

// The panel's colours, entries of the component colour scheme.
enum DSCtrlColorRole : int {
    kDataBackground = 0,
    kDataForeground,
    kRangeBackground,
    kHeadingsBackground,
    kHeadingsForeground,
    kSelectionBackground,
    kSelectionForeground,
    kDSCtrlColorCount
};

class CDSCtrlRangePanel : public IRangeQualifier {
public:
    CDSCtrlRangePanel(CDataSelectControl* control, const CProfileDataView* view);
    ~CDSCtrlRangePanel();
    CDSCtrlRangePanel(const CDSCtrlRangePanel&) = delete;
    CDSCtrlRangePanel& operator=(const CDSCtrlRangePanel&) = delete;

    bool Create(HWND parent);
    HWND GetWindow() const { return m_window; }
    HWND GetListView() const { return m_list; }
    const tstring& GetName() const { return m_name; }
    IDataPortSource* GetPortSource() { return &m_source; }
    // The component registered under the panel's name in the session's
    // control container, through which worksheet components bind to the
    // panel's ports.
    IControl* GetControl() const { return m_component; }
    CDataSelectControl* GetDataSelectControl() const { return m_control; }

    CDSCtrlDataPort* GetDataPort(int kind) const;
    std::vector<CDSCtrlDataPort*> GetDataPorts() const;
    CDSCtrlDataPort* GetMainPort() const { return GetDataPort(kMainPort); }
    CDSCtrlDataPort* GetReferencePort() const { return GetDataPort(kReferencePort); }
    CRLDataPort* GetPortRangeList(int kind) const;

    // Columns.
    const std::vector<std::unique_ptr<CDSCtrlColumn>>& GetColumns() const { return m_columns; }
    // The index of the column of that title, or -1.
    int FindColumn(const tstring& title) const;
    const std::vector<int>& GetColumnWidths() const { return m_widths; }
    void RebuildColumns();
    void BeginLoad() {}
    void EndLoad() { RebuildColumns(); }
    // Column widths and the selections, in a child chunk named by the
    // panel. Loaded selections wait for the logs that open with the session
    // (AddLogFiles).
    bool LoadFrom(IChunkReader* reader);
    void SaveTo(IChunkWriter* parent);

    // Log files. A batch brings back the selections loaded with the
    // session, or else selects as a single log does.
    void AddLogFiles(const std::vector<CDataSource*>& sources);
    void AddOrRemoveLogFile(CDataSource* source, bool add);
    // The logs' rows, the most recently added first, as plain pointers.
    auto GetSelectionRows() const
    {
        return m_rows | std::views::transform([](const std::unique_ptr<CDSCtrlSelectionRow>& row) { return row.get(); });
    }
    CDSCtrlSelectionRow* FindSelectionRowByPath(const tstring& path) const;
    CDSCtrlSelectionRow* FindSelectionRow(CDataSource* source) const;
    void RecalcAll();
    // A log-file row heard that the rules rebuilt its range group.
    void OnRangeGroupChanged(CDSCtrlSelectionRow* row);

    // The tree and the list.
    void RebuildTree();
    void RefreshList();
    void RepaintList();
    CTreeRowNode* GetRoot() const { return m_root.get(); }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CTreeRowNode* GetListNode(int item) const;
    // The range row of a list item; none for group items.
    CDSCtrlRow* GetListRow(int item) const;
    CTreeRowNode* GetSelectedNode() const;
    bool GetShowDisabled() const { return m_showDisabled; }
    void SetShowDisabled(bool show);
    // Applies the filter when the selected node's ranges are of one log file.
    void ApplyFilter(CDSCtrlFilter* filter);
    // Whether the filters apply to the selected node.
    bool CanApplyFilter() const;

    // Selections.
    void OnPortRangeChanged(CDSCtrlDataPortColumn* column);
    void SelectMainRange(CRange* range);
    void SelectNextRange() { SelectAdjacentRange(false); }
    void SelectPreviousRange() { SelectAdjacentRange(true); }
    // The fastest range of the row, or of the rows under the selected node
    // (all rows without one), becomes Main.
    void SelectFastest(CDSCtrlSelectionRow* row);
    // The fastest range of those logs' rows becomes Main, and is shown.
    void SelectFastestOf(const std::vector<CDataSource*>& sources);
    void RecomputeFastest();
    void RecomputeFastest(const std::vector<CDSCtrlSelectionRow*>& rows);
    CDSCtrlSelectionRow* GetFastestRow() const { return m_fastestRow; }
    void ShowFastest();
    void Activate();
    // The range of the list's selected item goes into one of the selections.
    void SelectFromList(int kind);
    void SelectMainFromList() { SelectFromList(kMainPort); }
    void SelectReferenceFromList() { SelectFromList(kReferencePort); }
    void SelectOverlayFromList() { SelectFromList(kOverlayPort); }
    void SelectFastestFromList();
    void SwitchMainAndReference();
    void NotifyPortChanged(int kind);
    void NotifyAllPorts();
    bool ShowsOverlays() const;
    void SetShowOverlays(bool show);
    // IRangeQualifier: the first range of the first column whose title
    // starts like the name (ignoring case) and that has a port; false when
    // there is none.
    bool Qualify(const char* name, CRange** range) override;

    // Cursor, datum and zoom of the Main port.
    void UpdateMainCursorMarkers();
    void UpdateCursorText(CMarker* cursor, CMarker* datum);
    void UpdateMainRangeStatus();
    void Refresh() { UpdateMainRangeStatus(); }
    CDSCtrlCursor* GetCursorText() const { return m_cursorText.get(); }
    IVxlPaneDrawer* GetCursorDraw() const;
    bool GetZoomTimes(double& start, double& end) const;
    void ZoomToRangeByTime(CRange* zoom, CRange* range);
    void ZoomToRangeByDistance(CRange* zoom, CRange* range);
    void ZoomFullOut() { GetMainPort()->ZoomFullOut(); }
    void ZoomDefault() { GetMainPort()->ZoomDefault(); }
    void ZoomIn() { GetMainPort()->ZoomIn(); }
    void ZoomOut() { GetMainPort()->ZoomOut(); }
    void PanLeft() { GetMainPort()->PanLeft(); }
    void PanRight() { GetMainPort()->PanRight(); }
    void MoveCursorLeft(int steps) { GetMainPort()->MoveCursorLeft(steps); }
    void MoveCursorRight(int steps) { GetMainPort()->MoveCursorRight(steps); }
    // The container switched between time (0) and distance (1).
    void OnTimeDistanceChanged(int mode);
    // The panel's worksheet shows distances rather than times.
    bool IsDistanceMode() const;

    // Colours and the range key.
    void OnColorSchemesChanged(const CColorScheme* scheme);
    // Rebinds the colours to the session's component colour scheme.
    void BindColors();
    void OnOverlaysChanged();
    const CColorSchemeEntryRef* GetColorRef(int role) const;
    COLORREF GetColor(int role) const;
    // The data-select control's range key (not owned; none without one).
    void SetRangeKey(CRangeKey* key) { m_rangeKey = key; }
    CRangeKey* GetRangeKey() const { return m_rangeKey; }
    // The key item of the kind for the range, or the kind's item without
    // range; none without a range key.
    CRangeKeyItem* FindRangeKeyItem(int kind, CRange* range) const;

private:
    class CPortSource : public CDataPortSource {
    public:
        IControl* GetOwner() override { return m_owner; }
        IControl* m_owner = nullptr;   // not owned
    };
    class CPanelComponent : public CControl {
    public:
        explicit CPanelComponent(CDSCtrlRangePanel* panel) : m_panel(panel) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
        const char* GetTypeName() override { return "Vexlo.DataSelect"; }
        tstring GetTypeDisplayName() override { return L"Data"; }
        tstring GetDefaultNameFormat() override { return L"Data [%i]"; }
        bool LoadFrom(IChunkReader* reader) override { return m_panel ? m_panel->LoadFrom(reader) : true; }
        void SaveTo(IChunkWriter* parent) override
        {
            if (m_panel) m_panel->SaveTo(parent);
        }
        void OnTimeDistanceChanged() override;
        void OnOverlaysChanged() override
        {
            if (m_panel) m_panel->OnOverlaysChanged();
        }
        void OnColorSchemesChanged(CComponentColorScheme* scheme) override
        {
            if (m_panel) m_panel->OnColorSchemesChanged(scheme);
        }
        CDSCtrlRangePanel* m_panel;   // not owned; cleared when the panel goes
    };

    // Profile flags the panel follows.
    static constexpr DWORD kFastestFlag = 0x4;       // the profile knows fastest laps
    static constexpr DWORD kAcrossFilesFlag = 0x2;   // next and previous cross into other log files

    // The panel's window.
    friend class platform::OwnerWindow<CDSCtrlRangePanel>;
    static platform::WindowClassInfo GetWndClassInfo();
    bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Destroyed with its parent: the panel stays and forgets the windows.
    void OnWindowGone();
    LRESULT OnNotify(NMHDR* header);
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW* draw);
    void OnKeyDown(WORD key);
    void OnClick(POINT point);
    void OnSelectionChanged();
    void OnSize(int width, int height);
    void CreateColumns();
    void UpdateItemTexts();
    void SelectListItem(int item);
    // The row's first enabled and trusted range, else its first enabled one,
    // as Main; false when it has neither.
    bool SelectFirstRange(CDSCtrlSelectionRow* row);
    void SelectAdjacentRange(bool backward);
    void AfterAdd(CDSCtrlSelectionRow* first, bool selectFastest);
    void SelectFastestIn(const std::vector<CDSCtrlSelectionRow*>& rows);
    void SaveColumnWidths(IChunkWriter* chunk);
    void LoadColumnWidths(IChunkReader* reader);
    // The loaded selections of the listed logs in the rows, published; true
    // when a Main range came back.
    bool RestoreLoadedSelections();
    // The loaded selections of the logs now listed, taken out of those kept:
    // the selections of logs the session has not opened stay and are saved
    // again.
    std::map<int, CDSCtrlDataPort::SavedNames> TakeLoadedSelectionsOfListedLogs();
    // What the port's selection is saved as: its own with the loaded ones
    // still kept; a Main or Reference chosen here replaces the loaded one.
    CDSCtrlDataPort::SavedNames SelectionToSave(const CDSCtrlDataPort& port) const;
    bool HasProfileFlag(DWORD flag) const;
    bool ListHasFocus() const;
    CDelvarSession* Session() const;

    CDataSelectControl* m_control;     // not owned; the owner
    const CProfileDataView* m_view;    // not owned; the profile's
    tstring m_name;
    platform::OwnerWindow<CDSCtrlRangePanel> m_windowImpl{*this};
    HWND m_window = nullptr;           // m_windowImpl's while it exists
    HWND m_list = nullptr;             // child of m_window
    std::unique_ptr<CDSCtrlListHeader> m_header;   // subclasses m_list
    platform::ClickFilter m_listClicks;            // subclasses m_list
    CPortSource m_source;
    CPanelComponent* m_component = nullptr;   // one reference held
    std::array<CColorSchemeEntryRef, kDSCtrlColorCount> m_colors;
    std::vector<std::unique_ptr<CDSCtrlDataPort>> m_ports;   // Main, Reference, Overlay
    std::vector<std::unique_ptr<CDSCtrlColumn>> m_columns;   // display order
    std::vector<int> m_widths;                               // one per column
    bool m_autoFit = true;                                   // no widths were loaded
    std::map<int, CDSCtrlDataPort::SavedNames> m_loadedSelections;   // by port kind, of logs not opened yet
    std::vector<std::unique_ptr<CDSCtrlSelectionRow>> m_rows;   // the most recently added first
    std::unique_ptr<CTreeRowNode> m_root;
    std::vector<CTreeRowNode*> m_items;                      // not owned; one per list item
    CTreeRowNode* m_remembered = nullptr;                    // not owned; cleared when pruned
    CDSCtrlSelectionRow* m_fastestRow = nullptr;             // not owned
    bool m_showDisabled = false;
    bool m_refreshing = false;                               // the list is being refilled
    std::unique_ptr<CDSCtrlCursor> m_cursorText;
    CRangeKey* m_rangeKey = nullptr;                         // not owned
};

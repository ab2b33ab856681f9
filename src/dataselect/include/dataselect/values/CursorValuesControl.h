#pragma once
// The session's cursor-values window ("CursorWindow", shown as "Values"): a
// table of the range names, the cursor's time and distance within each range
// and every channel's value at the cursor, with one column for the Main lap
// and one for each Reference and Overlay lap. A data column chosen as the
// reference (its header's delta box) turns the others into signed
// differences to it. Cursor moves only mark the values stale: they are read
// at the next paint, and a burst of moves gives one repaint.

#include <map>
#include <memory>
#include <vector>

#include "core/tstring.h"
#include "core/notifier/Notifier.h"
#include "display/controls/Control.h"
#include "platform/com/ComPtr.h"
#include "ui/window/Event.h"

class CChannel;
class CDataPortRef;
class CVxlAction;
class CDelvarSession;
class CMarker;
class CRange;
class CRangeKey;
class CRangeList;
class CCursorValuesView;
struct IDataArray;
class IUnit;
class CXYTrace;
class CChannelBlock;
class CChannelMenu;
class CTrackPosGraph;
class CVxlHSplitterPanel;
struct ChannelEvents;

// One column of the table: the label column, a padding column, or the
// values of one range.
struct CursorValuesColumn {
    enum Kind { kLabel = -2, kNull = -1, kMain = 0, kReference = 1, kOverlay = 2 };
    int kind = kNull;
    CRange* range = nullptr;   // not owned
    tstring title;
    double cursorTime = 0;     // the cursor at the same offset from this range's start
    bool cursorValid = false;
    double datumTime = 0;      // likewise the datum
    bool datumValid = false;
    // One array per channel row, fetched on first use.
    std::vector<platform::ComPtr<IDataArray>> arrays;
    std::vector<bool> fetched;
    // The datum channel's minimum, maximum and mean between the two
    // cursors, worked out once until a cursor moves.
    bool statisticsTried = false;
    bool statisticsValid = false;
    double minimum = 0, maximum = 0, mean = 0;
    bool IsData() const { return kind >= kMain; }
};

// One row of the table. Groups hold the rows that follow them at a greater
// depth; a collapsed group hides them.
struct CursorValuesRow {
    enum Kind { kRangeInfo, kGroup, kTime, kDistance, kChannel, kAtMarker, kMath, kRangeMath };
    // Math rows: what they make of the two cursor values.
    enum Math { kDifference = 0, kAverage = 1, kSlope = 2 };
    // Range-math rows: what they take of the values between the cursors.
    enum Interval { kMinimum = 0, kMaximum = 1, kSpread = 2, kMean = 3 };
    Kind kind = kGroup;
    tstring label;
    tstring channelName;   // channel rows
    int channelIndex = -1; // channel rows: index into each column's arrays
    int precision = 2;
    tstring description;   // the row's tip
    tstring key;           // its place in the tree: the group's key, ".", label
    int depth = 0;
    int parent = -1;           // the holding group's index among all rows
    bool headerShown = true;   // groups: a hidden header shows its rows one level up
    bool collapsed = false;    // groups
    // At-marker rows: 0 the main cursor, 1 the datum; math and range-math
    // rows: one of the enums above.
    int variant = 0;
    // Channel rows: what the main data's channel is, read when the rows are
    // built so that a paint need not look the channel up.
    bool shownInGraph = false;
    bool bitChannel = false;
    bool mathChannel = false;
    COLORREF color = 0;
    IUnit* unit = nullptr;     // the display unit; not owned
    // Rows of the graph's traces: the pane and trace indexes, the status
    // strip's panes after the main ones.
    int pane = -1;
    int trace = -1;
    bool statusTrace = false;
    bool IsChannel() const { return kind == kChannel || kind == kAtMarker; }
};

class CCursorValuesControl final : public CControl, public IObserver {
public:
    static constexpr int kDefaultSplitterPos = 8100;

    explicit CCursorValuesControl(CDelvarSession* session);
    ~CCursorValuesControl() override;

    // IControl
    const char* GetTypeName() override { return "CursorWindow"; }
    tstring GetTypeDisplayName() override { return tstring(); }
    tstring GetDefaultNameFormat() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    void OnOverlaysChanged() override { SetDirty(); }
    // The linked graph: its datum shown or hidden, or the graph gone.
    void OnNotify(ISubject* subject, DWORD event) override;
    HWND GetWindow() override;
    void Terminate() override;
    // The track graph shares this control's container and data source.
    void SetContainer(IControlContainer* container) override;
    bool SetDataSourceName(const tstring& name) override;
    bool ConnectDataPorts() override;
    bool DisconnectDataPorts() override;
    bool LoadFrom(IChunkReader* reader) override;
    void SaveTo(IChunkWriter* writer) override;

    HWND CreateWindowIn(HWND parent);
    CCursorValuesView* GetView() const { return m_view.get(); }
    CDelvarSession* GetDelvarSession() const { return m_session; }
    // The time/distance graph the window follows; none unlinks. The datum
    // measure is the graph's while it shows its datum cursor: kept in the
    // preference "ValuesDatumMeasure" when the graph goes or hides it.
    void SetLinkedGraph(IControl* graph);
    IControl* GetLinkedGraph() const { return m_linked; }
    void SetRangeKey(CRangeKey* key) { m_rangeKey = key; }

    CDataPortRef* GetCursorReference() const { return m_cursor; }
    CDataPortRef* GetDatumReference() const { return m_datum; }
    CMarker* GetCursorMarker() const;
    CMarker* GetDatumMarker() const;
    // What channel, time and distance cells show: 0 the value at the main
    // cursor, 1 at the datum cursor, 2 the first less the second. Only the
    // first while no linked graph shows its datum.
    enum DatumMeasure { kMainCursorValue = 0, kDatumCursorValue = 1, kDeltaValue = 2 };
    int GetDatumMeasure() const { return m_measure; }
    void SetDatumMeasure(int measure);
    // The linked graph's datum was shown or hidden.
    void OnDatumShownChanged();
    bool LinkedGraphShowsDatum() const;
    CRange* GetMainRange() const;

    // How the Channels group lists the main data's channels: under their
    // categories by title (0) or in logged order (1), or as one list by
    // title (2).
    enum ViewMode { kCategoryAlphabetic = 0, kCategoryLogged = 1, kListAlphabetic = 2 };
    int GetViewMode() const { return m_viewMode; }
    void SetViewMode(int mode);

    // Rows and columns, rebuilt (when stale) before each paint. GetRows
    // gives the rows shown: those of collapsed groups and hidden group
    // headers are left out.
    void Refresh();
    const std::vector<CursorValuesColumn>& GetColumns() const { return m_columns; }
    const std::vector<CursorValuesRow>& GetRows() const { return m_rows; }
    // A data column's index, or -1.
    int GetReferenceColumn() const { return m_reference; }
    // The reference moves to that data column; the same column again clears it.
    void ToggleReferenceColumn(int column);
    // What a cell shows: "N/A" where a value cannot be had.
    tstring GetCellText(int row, int column);
    // A group row's rows shown or hidden; its state is kept by its key
    // across rebuilds.
    void ToggleCollapsed(int row);
    // A bit channel's cell whose value is set (above 0.5) is shown on the
    // channel's colour.
    bool GetBitHighlight(int row, int column, COLORREF& color);
    // A colour of the session's component scheme (kCptDataBackground...).
    COLORREF GetSchemeColor(int kind) const;
    // The linked graph's trace of a trace row, none for other rows.
    CXYTrace* GetRowTrace(int row) const;
    // A trace row clicked: its trace becomes its pane's active trace.
    void ActivateTrace(int row);
    // The context menu of a channel row at a screen point (returns at once
    // for other rows); its commands act on that row's channel.
    void ShowChannelMenu(int row, POINT screen);

    // A channel row activated (double click): the channel is taken off the
    // session's active component when that shows it and can remove it,
    // otherwise added when it can take it. Other rows do nothing.
    void ActivateRow(int row);
    // The Main lap's channel of a channel row; none for other rows.
    CChannel* GetRowChannel(int row) const;
    // Fired (control, channel, 0): the query answers 0x1 shown, 0x2 can be
    // added, 0x4 can be removed; the others add and remove. Not fired
    // without handlers.
    CEvent QueryChannelEvent;
    CEvent AddChannelEvent;
    CEvent RemoveChannelEvent;

    // The rows and columns are built again at the next paint.
    void SetDirty();
    // The values are read again at the next paint; notices before it give
    // one repaint.
    void RedrawValues();
    // The posted redraw: the list is painted now.
    void OnRedrawPosted();

    // Widths in pixels while there are at most two columns, and while there
    // are more. Saved widths replace the defaults.
    // The columns keep widths of their own: none were read or set.
    bool IsAutoFit() const { return m_autoFit; }
    const std::vector<int>& GetWidths(size_t columnCount) const
    {
        return columnCount > 2 ? m_multiWidths : m_singleWidths;
    }
    void StoreColumnWidths(const std::vector<int>& widths);
    // The width the columns of one range take, with the list's scroll bar.
    int GetPreferredWidth() const;
    // The upper pane's share of the height, ten-thousandths.
    int GetSplitterPos() const;
    // The lower pane shown (with a track graph) or not.
    void ShowTrackPane(bool show);
    bool ShowsTrack() const;
    CTrackPosGraph* GetTrackGraph() const { return m_trackGraph; }
    CVxlHSplitterPanel* GetPanel() const { return m_panel; }

private:
    void BuildColumns();
    void BuildRows();
    void BuildGraphGroup(const tstring& label, int containerKind);
    void BuildDatumGroup();
    void BuildChannelsGroup(CRange* main);
    void AddChannelRows(CChannelBlock* block, int parent, bool list, std::vector<tstring>& names);
    void SortChannels(size_t first, size_t end);
    int AddRow(CursorValuesRow row, int parent);
    CursorValuesRow MakeChannelRow(CChannel* channel, const tstring& name);
    void Flatten();
    CChannel* MainChannel(const CursorValuesRow& row) const;
    bool GetIntervalStatistics(CursorValuesColumn& column);
    bool GetRowNumber(const CursorValuesRow& row, CursorValuesColumn& column, double& value);
    bool GetChannelAt(const CursorValuesRow& row, CursorValuesColumn& column, double time, double& value);
    bool GetTextAt(const CursorValuesRow& row, CursorValuesColumn& column, double time, tstring& text);
    int OnViewMode(CVxlAction* action);
    int OnAddRemoveChannel(CVxlAction* action);
    int OnChannelProperties(CVxlAction* action);
    int OnEditMaths(CVxlAction* action);
    int OnChannelStatus(CVxlAction* action);
    CChannel* ActionChannel(CVxlAction* action) const;
    void AddChannelActions();
    void CreateTrackGraph();
    void ReleaseTrackGraph();
    int OnShowTrack(CVxlAction* action);
    void DestroyPanes();
    void SaveTrack(IChunkWriter* chunk);
    void LoadTrack(IChunkReader* chunk);
    // Off the active component when it shows the channel and can remove
    // it, otherwise on when it can take it.
    void AddOrRemoveChannel(CChannel* channel);
    ChannelEvents Events();
    int QueryChannel(CChannel* channel);
    void UpdateCursor(CursorValuesColumn& column);
    void UpdateDatum(CursorValuesColumn& column);
    static bool MarkerTimeIn(CMarker* marker, const CRange* range, double& time);
    void UpdateActions();
    int OnDatumMeasure(CVxlAction* action);
    CRangeList* GetRangeList(CDataPortRef* reference) const;
    IDataArray* GetArray(const CursorValuesRow& row, CursorValuesColumn& column);
    tstring FormatNumber(const CursorValuesRow& row, double value, bool withSign) const;
    bool GetNumber(const CursorValuesRow& row, CursorValuesColumn& column, double& value);
    bool GetNumberAt(const CursorValuesRow& row, CursorValuesColumn& column, double time, double& value);

    CDelvarSession* m_session;          // not owned
    IControl* m_linked = nullptr;       // not owned
    CRangeKey* m_rangeKey = nullptr;    // not owned
    CDataPortRef* m_cursor;             // owned by the base's reference list
    CDataPortRef* m_datum;
    CDataPortRef* m_main;
    CDataPortRef* m_referenceRanges;
    CDataPortRef* m_overlayRanges;
    std::unique_ptr<CCursorValuesView> m_view;
    CVxlHSplitterPanel* m_panel = nullptr;   // owned (Delete); holds the view and the track pane
    CTrackPosGraph* m_trackGraph = nullptr;  // one reference; track-based profiles only
    std::vector<CursorValuesColumn> m_columns;
    std::vector<CursorValuesRow> m_allRows;   // the tree, groups before their rows
    std::vector<CursorValuesRow> m_rows;      // the rows shown
    std::map<tstring, bool> m_collapsedByKey;
    int m_viewMode = kListAlphabetic;
    int m_channelSlots = 0;                   // arrays each data column keeps
    tstring m_datumChannelName;               // the datum group's trace channel
    int m_datumChannelIndex = -1;
    std::unique_ptr<CChannelMenu> m_channelMenu;
    tstring m_menuChannelName;                // the channel the menu opened on
    int m_reference = -1;
    int m_measure = kMainCursorValue;
    bool m_dirty = true;
    bool m_redrawPosted = false;
    bool m_autoFit = true;
    bool m_widthsLoaded = false;
    int m_splitterPos = kDefaultSplitterPos;
    std::vector<int> m_singleWidths{156, 46};
    std::vector<int> m_multiWidths{110, 46, 46, 46};
};

// Parses "110:46:46" as saved; a damaged text gives what its numbers say,
// each held to 0..kMaxColumnWidth, at most kMaxSavedWidths of them.
constexpr int kMaxColumnWidth = 4000;
constexpr size_t kMaxSavedWidths = 64;
std::vector<int> ParseColumnWidths(const std::string& text);

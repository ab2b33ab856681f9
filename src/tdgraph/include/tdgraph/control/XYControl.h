#pragma once
// The time/distance graph: the worksheet component that draws channels of
// the Main range (and of its reference and overlay ranges) against time or
// distance in panes under one horizontal axis, with a cursor and a datum
// linked to the worksheet's ports. It owns an item tree through which
// drawing and the mouse are routed, and paints in two layers: a static
// layer (backgrounds, axes, traces) kept in a back buffer and redrawn only
// when asked for, and a dynamic layer (keys, cursors) drawn over a copy of
// it on every paint.
#include <memory>
#include <span>
#include <vector>

#include "core/notifier/Notifier.h"
#include "data/markers/Range.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/window/AppMessages.h"
#include "tdgraph/control/GraphControl.h"
#include "tdgraph/control/MainRangeWatch.h"
#include "tdgraph/control/XYNavigator.h"
#include "tdgraph/control/XYSettings.h"
#include "tdgraph/control/XYStrips.h"
#include "tdgraph/control/XYTools.h"
#include "tdgraph/items/XYItem.h"

class CBackBuffer;
class CColorSchemeEntryRef;
class CXYCursor;
class CXYGraph;
class CXYGraphContainer;
class CXYHorizontalAxis;
class CXYHorizontalAxisSizer;
class CXYLayout;
class CXYAnnotation;
class CXYRangeAxis;
class CXYSplitter;
class CXYTrace;
class CVxlPopupMenu;
class ISnapper;

namespace tdgraph {
constexpr char kTimeDistanceTypeName[] = "Vexlo.TimeDistance";
constexpr char kOutingTypeName[] = "Vexlo.Outing";
// Update bits of the control (low word).
constexpr DWORD kUpdateAxesShown = 0x1;
constexpr DWORD kUpdateStrips = 0x2;
constexpr DWORD kUpdateArrangement = 0x400;
constexpr DWORD kUpdatePaneList = 0x800;
constexpr DWORD kUpdateAttachCursors = 0x1000;
constexpr DWORD kUpdateSplitters = 0x2000;
constexpr DWORD kUpdateMarkerPixels = 0x4000;
constexpr DWORD kUpdateView = 0x20000;
constexpr DWORD kUpdateTool = 0x40000;
constexpr DWORD kUpdateVariance = 0x400000;
constexpr DWORD kUpdateStatic = 0x1000000;
constexpr DWORD kUpdateResetSpacing = 0x10000000;
// Graph flags beside link zoom.
constexpr DWORD kLinkCursor = 0x2;
constexpr DWORD kLinkDatum = 0x4;
// Events to the control's observers.
constexpr DWORD kEventStatusView = 0x20000;
constexpr DWORD kEventChannels = 0x100;
constexpr DWORD kEventDatumShown = 0x10000;
constexpr DWORD kEventActivePane = 0x80000;
constexpr DWORD kEventActiveTrace = 0x100000;

// Commands.
constexpr int kCmdOverlap = 13700;
constexpr int kCmdTile = 13701;
constexpr int kCmdOverlappedGroups = 13702;
constexpr int kCmdToggleTraceStyle = 13712;
constexpr int kCmdPreviousTrace = 13710;
constexpr int kCmdNextTrace = 13711;
constexpr int kCmdShowGridLines = 13716;
constexpr int kCmdZoomIn = 13718;
constexpr int kCmdZoomOut = 13719;
constexpr int kCmdCursorLeft = 13720;
constexpr int kCmdCursorRight = 13721;
constexpr int kCmdFastCursorLeft = 13722;
constexpr int kCmdFastCursorRight = 13723;
constexpr int kCmdCursorStart = 13724;
constexpr int kCmdCursorEnd = 13725;
constexpr int kCmdPanLeft = 13726;
constexpr int kCmdPanRight = 13727;
constexpr int kCmdPanUp = 13734;
constexpr int kCmdPanDown = 13735;
constexpr int kCmdShowDatum = 13740;
constexpr int kCmdCycleCursorStyle = 13745;
constexpr int kCmdZoomFullOut = 13752;
constexpr int kCmdVerticalZoomFullOut = 13753;
constexpr int kCmdCentreOnCursor = 13754;
constexpr int kCmdRemoveTrace = 13762;
constexpr int kCmdHideTrace = 13763;
constexpr int kCmdPanLeftKey = 13771;
constexpr int kCmdPanRightKey = 13772;
constexpr int kCmdShowMeasurements = 13774;
constexpr int kCmdResetGroupSpacing = 13751;
constexpr int kCmdTraceProperties = 13769;
constexpr int kCmdCloseDockWindow = 70;
constexpr int kCmdPlaceDatum = 13715;
constexpr int kCmdSwapCursors = 13741;
constexpr int kCmdZoomToCursors = 13717;
constexpr int kCmdShowOffsetAxis = 13743;
constexpr int kCmdZoomWindow = 13731;
constexpr int kCmdZoomDefault = 13728;
constexpr int kCmdVerticalZoomIn = 13732;
constexpr int kCmdVerticalZoomOut = 13733;
constexpr int kCmdMainOffsetLeft = 13755;
constexpr int kCmdMainOffsetRight = 13756;
constexpr int kCmdOverlayOffsetLeft = 13757;
constexpr int kCmdOverlayOffsetRight = 13758;
constexpr int kCmdShowStatus = 13776;
constexpr int kCmdShowVariance = 13736;
// The profile capability that offers the variance pane.
constexpr DWORD kVarianceCapability = 0x10;
constexpr int kVarianceOn = 2;
constexpr int kCmdSetMainOffset = 13746;
constexpr int kCmdSetOverlayOffset = 13747;
constexpr int kCmdZeroMainOffset = 13748;
constexpr int kCmdZeroOverlayOffset = 13749;
constexpr int kCmdZeroAllOffsets = 13760;
constexpr int kCmdOffsetAxisOff = 13759;
constexpr int kCmdFilter = 13764;
constexpr int kCmdScaleOffset = 13765;
constexpr int kCmdZeroAtCursor = 13766;
constexpr int kCmdExportData = 13773;
constexpr int kCmdAddAnnotation = 13777;
constexpr int kCmdEditAnnotation = 13778;
constexpr int kCmdRemoveAnnotation = 13779;
// The component menu's popups.
constexpr int kIdsCursorMenu = 11079;
constexpr int kIdsZoomMenu = 11080;
constexpr int kIdsPanMenu = 11081;
constexpr int kIdsDisplayMenu = 11088;
constexpr int kIdsOffsetMenu = 11089;
constexpr int kIdsToolsBar = 11950;
// An entry of a menu made from actions: a separator after it where asked.
struct MenuEntry {
    int id;
    bool separatorAfter;
};
// The component menu's popups and the tool bar, as tables of actions.
struct MenuLayout {
    std::span<const MenuEntry> display, cursor, zoom, pan, offset, toolBar;
    bool exportData;
};
// The mouse tools, by index.
constexpr int kCursorTool = 0;
constexpr int kZoomTool = 1;

void RegisterTimeDistanceGraph();
void UnregisterTimeDistanceGraph();
} // namespace tdgraph

class CXYControl : public CGraphControl, public CSubject {
public:
    CXYControl();
    ~CXYControl() override;

    // IUnknown: the port source and the subject share the component's count.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        return CGraphControl::QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return CGraphControl::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CGraphControl::Release(); }

    // ISubject
    int GetTypeId() override { return kGraphControlSubjectType; }
    INotifier* GetNotifier() override;
    void NotifyObservers(DWORD events);

    // IControl
    void Initialise() override;
    // The base's mode keys, then the axes, scroll strips and key statistics
    // (bands and markers come with their strips).
    bool ApplyModeSettings(IChunkReader* mode) override;
    void Terminate() override;
    const char* GetTypeName() override { return tdgraph::kTimeDistanceTypeName; }
    tstring GetTypeDisplayName() override { return L"Time/Distance Graph"; }
    tstring GetDefaultNameFormat() override { return L"Time/Distance [%i]"; }
    int GetImageIndex() override { return -1; }
    void SetContainer(IControlContainer* container) override;
    bool ConnectDataPorts() override;
    bool DisconnectDataPorts() override;
    void OnTimeDistanceChanged() override;
    void OnOverlaysChanged() override;
    void OnColorSchemesChanged(CComponentColorScheme* scheme) override;
    void OnAutoScaleOptionsChanged() override;
    void OnVisibilityChanged(bool shown) override;
    void OnContainerNotify() override;
    // The markers and annotations are loaded again with the range axis.
    void OnMarkersChanged() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    int CanDropChannel(CChannel* channel) override;
    void DropChannel(CChannel* channel) override;
    void DropChannelAt(CChannel* channel, POINT point) override;
    void SetChannel(CChannel* channel) override;
    std::pair<BYTE, BYTE> GetAutoScaleOptions() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    void DrawFrame(HDC dc) override;
    void PrintFrame(HDC dc) override;
    void UpdateLayout() override;
    void CalcCaptionLayout() override;
    bool OnLButtonDown(POINT* position, UINT keys) override;
    bool OnLButtonUp(POINT* position, UINT keys) override;
    bool OnRButtonDown(POINT* position, UINT keys) override;
    bool OnMouseMove(POINT* position, UINT keys) override;
    bool OnMouseWheel(WPARAM wParam, LPARAM lParam) override;
    bool OnSetCursor(POINT* position) override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Panes.
    CXYGraphContainer* GetMainContainer() const { return m_main.get(); }
    CXYGraph* GetActiveGraph() const;
    CXYTrace* GetActiveTrace() const;
    CXYGraph* AddGraph();
    CXYGraph* RemoveGraph(CXYGraph* pane);
    CXYGraph* FindGraphByUnit(const tstring& unit) const;
    void MoveGraphUp(CXYGraph* pane);
    void MoveGraphDown(CXYGraph* pane);
    // The panes in the order of their edges in the tiled (false) or the
    // overlapped (true) arrangement; true when the order changed.
    bool SortGraphs(bool overlapped);
    // The tiled edges scaled so that the panes fill the height again.
    void NormaliseGraphSizes();
    // The copy the properties pages edit: a new graph on the same ports and
    // container with copies of the panes and this graph's automatic-scale
    // options, holding one reference for the caller.
    CXYControl* CreateCopy();
    // The other graph's ports, then its panes.
    void CopySettingsFrom(CXYControl* other);
    // The panes replaced by copies of the other graph's (the status,
    // variance and band strips are this graph's own, built from its data).
    void CopyGraphsFrom(CXYControl* other);
    CXYGraph* GraphAt(POINT point) const;
    // The main, variance or status pane under a point.
    CXYGraph* AnyGraphAt(POINT point) const;
    CXYItemGroup& GetRoot() { return m_root; }

    // Items.
    CXYCursor* GetCursor() const { return m_cursor.get(); }
    CXYCursor* GetDatum() const { return m_datum.get(); }
    CXYHorizontalAxis* GetHorizontalAxis() const { return m_axis.get(); }
    CXYHorizontalAxisSizer* GetHorizontalAxisSizer() const { return m_axisSizer.get(); }
    CXYRangeAxis* GetRangeAxis() const;
    CXYSplitter* AddSplitter();
    void RemoveAllSplitters();
    const std::vector<std::unique_ptr<CXYSplitter>>& GetSplitters() const { return m_splitters; }

    // The mouse tools: 0 the cursor tool, 1 the zoom tool (none otherwise).
    CXYTool* GetTool(int index) const;
    CXYTool* GetCurrentTool() const { return m_currentTool; }
    void SetCurrentTool(int index);
    CXYZoomBand& GetZoomBand() { return m_band; }

    // The marker, band, status and variance strips.
    CXYStrips& GetStrips() { return m_strips; }
    const CXYStrips& GetStrips() const { return m_strips; }
    // The range the axis shows went before the Main port changed: nothing
    // may stand on its markers any more, and the axis is built again for
    // what Main holds by the next layout.
    void OnMainRangeDestroyed();

    // Zoom, pan, the view range and the offsets.
    CXYNavigator& GetNavigator() { return m_navigator; }
    const CXYNavigator& GetNavigator() const { return m_navigator; }

    void SetShowDatum(bool show);
    bool GetShowDatum() const { return m_showDatum; }

    // The stored display settings; the link flags are the base's graph flags.
    CXYSettings& GetSettings() { return m_settings; }
    const CXYSettings& GetSettings() const { return m_settings; }
    bool GetLinkCursor() const { return (GetGraphFlags() & tdgraph::kLinkCursor) != 0; }
    void SetLinkCursor(bool link) { SetGraphFlag(tdgraph::kLinkCursor, link); }
    bool GetLinkDatum() const { return (GetGraphFlags() & tdgraph::kLinkDatum) != 0; }
    void SetLinkDatum(bool link) { SetGraphFlag(tdgraph::kLinkDatum, link); }
    void SetPendingBits(DWORD bits) { AddUpdateFlags(bits); }
    // The colour of a component colour kind for the screen or the printer.
    COLORREF GetKindColor(int kind, bool print) const;
    // The channel colour of a colour index in the session's channel scheme.
    COLORREF GetChannelColor(int index, bool print) const;
    // Counts of static-layer redraws, for the drawing tests and benchmarks.
    int GetStaticRedrawCount() const { return m_staticRedraws; }

    // Checks the actions that show a setting.
    void UpdateActionStates();
    // The trace menu the keys show: made on first use, without label.
    CVxlPopupMenu* GetTraceMenu();
    // Names the trace (none: the active one's place) and enables what can
    // be done to it.
    void UpdateTraceMenu(CVxlPopupMenu* menu, CXYTrace* trace);
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    void UpdateControlMenu() override;
    // The base's bar with the datum, zoom and offset buttons.
    CVxlToolBar* GetControlBar() override;

    // The properties pages are the analysis plug-in's (they use its range
    // group chooser and the graphs' shared pages): it names the function
    // that adds them when it starts.
    using PagesProvider = void (*)(CXYControl* control, CVxlPagedDialog* dialog);
    static void SetPagesProvider(PagesProvider provider);
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    // Command handlers.
    int OnOverlap(CVxlAction*);
    int OnTile(CVxlAction*);
    int OnToggleOverlap(CVxlAction*);
    int OnToggleTraceStyle(CVxlAction*);
    int OnPreviousTrace(CVxlAction*);
    int OnNextTrace(CVxlAction*);
    int OnRemoveTrace(CVxlAction*);
    int OnHideTrace(CVxlAction*);
    int OnToggleDatum(CVxlAction*);
    int OnToggleGridLines(CVxlAction*);
    int OnToggleStatus(CVxlAction*);
    int OnToggleVariance(CVxlAction*);
    int OnZoomWindow(CVxlAction*);
    int OnScaleOffset(CVxlAction*);
    int OnFilter(CVxlAction*);
    int OnZeroAtCursor(CVxlAction*);
    int OnToggleMeasurements(CVxlAction*);
    int OnCursorLeft(CVxlAction*);
    int OnCursorRight(CVxlAction*);
    int OnFastCursorLeft(CVxlAction*);
    int OnFastCursorRight(CVxlAction*);
    int OnCursorStart(CVxlAction*);
    int OnCursorEnd(CVxlAction*);
    int OnCycleCursorStyle(CVxlAction*);
    int OnResetGroupSpacing(CVxlAction*);
    int OnPlaceDatum(CVxlAction*);
    int OnSwapCursors(CVxlAction*);
    int OnTraceProperties(CVxlAction*);
    int OnEditTraceMaths(CVxlAction*);
    int OnTraceStatus(CVxlAction*);
    int OnEscape(CVxlAction*);
    int OnExportData(CVxlAction*);
    int OnAddAnnotation(CVxlAction*);
    int OnEditAnnotation(CVxlAction*);
    int OnRemoveAnnotation(CVxlAction*);

    // The annotation menu (Edit, Remove), made on first use; shown for an
    // annotation, its commands act on that one.
    CVxlPopupMenu* GetAnnotationMenu();
    CVxlPopupMenu* ShowAnnotationMenu(CXYAnnotation* annotation);
    // The menu of the item under the mouse, else the component's.
    CVxlPopupMenu* GetPopupMenu() override;

    // Writes the channels the panes show (visible traces with data, in pane
    // and trace order) over the outing (0), the main range (1) or the
    // visible span (2) as a log file (0) or CSV (1); the rate and option
    // flags are the writers'. Nothing to export, or no such range, is told
    // the user; false then and when the writer fails.
    bool ExportData(const tstring& path, int extent, int format, int rate, int flags);

protected:
    // The menus and tool bar the graph offers.
    virtual const tdgraph::MenuLayout& GetMenuLayout() const;

private:
    class CRootGroup : public CXYItemGroup {
    public:
        explicit CRootGroup(CXYControl* control) : CXYItemGroup(control, tdgraph::kLayerSizerHandle) {}
        void Draw(int, HDC, bool) override {}
        void DrawItems(int pass, HDC dc, bool print) { CXYItemGroup::Draw(pass, dc, print); }
        bool AddChild(CXYItem* item) override;
        void RemoveChild(CXYItem* item) override;
        void SortChildren() override;

    private:
        // The hovered item is found again at the next cursor request.
        void ForgetHover();
    };
    friend class CRootGroup;

    void CreateActions();
    std::unique_ptr<CVxlPopupMenu> MakeMenu(int labelId, std::span<const tdgraph::MenuEntry> rows);
    std::unique_ptr<CVxlPopupMenu> CreateTraceMenu(int labelId);
    // The channel of the active trace's main trace.
    CChannel* GetActiveChannel();
    // The active pane's next or previous trace, else the neighbouring
    // pane's active one.
    void StepTrace(bool forward);
    int MoveCursor(void (ISnapper::*move)(int), int steps);
    void OnSettingChanged(CXYSettings::Effect effect);
    void DrawStaticLayer(HDC dc, bool print);
    void DrawDynamicLayer(HDC dc, bool print);
    void DrawBackgrounds(HDC dc, bool print);
    void DrawStripGraphs(HDC dc, bool print);
    void TellDatumPorts();
    void OnMainChanged();
    // The view range and the cursors hang from the start of the current
    // Main range, at their places relative to it, and let go of it when it
    // goes (they keep those places until the next Main range takes them).
    void StandOnMain();
    void LetGoOfMain();
    void BindColorRefs();
    bool RemoveEmptyPane(CXYGraph* pane);

    // Band keys: Esc or any key ends it; the others are swallowed meanwhile.
    bool OnBandKey(UINT message, WPARAM key);
    bool InPanePlot(POINT point) const;
    void TellMarkersChanged();
    std::vector<CChannel*> GetExportChannels() const;
    CRange* GetExportRange(int extent, tstring& description);
    void ReportExportFailure(unsigned int textId);
    // The session's scale/offset dialog for the active trace's channel.
    bool EditScaleOffset(const float* proposedOffset);

    CRootGroup m_root{this};
    std::unique_ptr<CXYCursorTool> m_cursorTool;
    std::unique_ptr<CXYZoomTool> m_zoomTool;
    CXYTool* m_currentTool = nullptr;   // one of the two
    CXYZoomBand m_band{this};
    std::unique_ptr<CXYGraphContainer> m_main;
    CXYStrips m_strips{this};
    std::unique_ptr<CXYLayout> m_tiled, m_overlapped;
    CDataPortRef* m_cursorRef;   // owned by the base's reference list
    CDataPortRef* m_datumRef;
    CBackBuffer* m_staticBuffer = nullptr;   // owned by the base, which re-sizes it with the window
    SIZE m_staticSize{0, 0};
    SIZE m_layoutSize{0, 0};
    std::unique_ptr<CBackBuffer> m_paintBuffer;
    std::vector<std::unique_ptr<CColorSchemeEntryRef>> m_colorRefs;
    std::unique_ptr<CXYCursor> m_cursor, m_datum;
    CXYNavigator m_navigator{this};
    CXYMainRangeWatch m_mainWatch{[this] { LetGoOfMain(); }};
    std::unique_ptr<CRLDataPortChain> m_mainChain, m_referenceChain, m_overlayChain;
    std::unique_ptr<CXYHorizontalAxis> m_axis;
    std::unique_ptr<CXYHorizontalAxisSizer> m_axisSizer;
    std::vector<std::unique_ptr<CXYSplitter>> m_splitters;
    CXYItem* m_captured = nullptr;   // not owned
    CXYItem* m_hover = nullptr;      // not owned
    INotifier* m_notifier = nullptr;   // owned
    CXYSettings m_settings{[this](CXYSettings::Effect effect) { OnSettingChanged(effect); }};
    bool m_showDatum = false;
    bool m_terminated = false;
    int m_staticRedraws = 0;
    RECT m_plotArea{0, 0, 0, 0};
    std::unique_ptr<CVxlPopupMenu> m_traceMenu;
    std::unique_ptr<CVxlPopupMenu> m_annotationMenu;
    CVxlPopupMenu* m_activeChannelMenu = nullptr;   // owned by the component menu
    // Taken from the original by a copy; used without a session.
    std::pair<BYTE, BYTE> m_ownAutoScale{0, 0};
};

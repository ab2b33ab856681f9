#pragma once
// The worksheet component "Vexlo.Scatter": the values of Y channels plotted
// against an X channel sample by sample over the worksheet's Main range,
// coloured by a colour channel's bands, gated by a gating channel, with
// overlay traces for the Reference and Overlay ranges and a trend line per
// trace; overlapped, tiled or averaged. Changes record pending bits; the
// next update rebuilds once before painting. The plot is drawn into a layer
// of its own, and the cursors over a copy of it in a second layer: a cursor
// move draws the second layer again, not the points.
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "scatter/axes/PlotTicks.h"
#include "scatter/control/PlotCursor.h"
#include "scatter/control/PlotSettings.h"
#include "scatter/data/PlotData.h"
#include "scatter/traces/PlotTrace.h"
#include "tdgraph/control/TiledGraphCtrl.h"

class CBandAxisLegend;
class CEvenWidthBandAxis;
class CPlotAvMainTrace;
class CPlotAxisPP;
class CPlotColorPP;
class CPlotDisplayPP;
class CPlotMainTrace;
class CPlotTrace;

namespace scatter {
constexpr char kScatterTypeName[] = "Vexlo.Scatter";
constexpr int kCmdCycleStyle = 14011;
constexpr int kCmdCycleCursorStyle = 14010;
// Update bits beside the graph base's.
constexpr DWORD kUpdateScales = 0x400;
// Tile modes.
constexpr int kTileOverlapped = 0;
constexpr int kTileTiled = 1;
constexpr int kTileAverage = 2;

void RegisterScatterPlot();
void UnregisterScatterPlot();
// The equation fonts, with the host's font manager.
void RegisterPlotFonts();
void UnregisterPlotFonts();
HFONT GetPlotFont(const char* name);
constexpr char kEquationFont[] = "plot.eqn_font";
constexpr char kEquationSuperscriptFont[] = "plot.eqn_superscript_font";
constexpr char kInfoLineFont[] = "histo.axis_font";
} // namespace scatter

// One entry of the axis page's channel list.
struct PlotTraceEntry {
    tstring channel;
    bool visible = true;
    double delay = 0.0;
};

class CPlotControl : public CTiledGraphCtrl, public CSubject {
public:
    CPlotControl();
    ~CPlotControl() override;

    // ISubject
    int GetTypeId() override;
    INotifier* GetNotifier() override;

    // IControl
    void Initialise() override;
    void Terminate() override;
    const char* GetTypeName() override { return scatter::kScatterTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    int GetImageIndex() override { return -1; }
    void OnOverlaysChanged() override;
    void OnAutoScaleOptionsChanged() override;
    int CanDropChannel(CChannel* channel) override;
    void DropChannel(CChannel* channel) override;
    void SetChannel(CChannel* channel) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;

    // CCustomControl
    void PrintFrame(HDC dc) override;
    void DrawFrame(HDC dc) override;
    void CalcCaptionLayout() override;
    void UpdateLayout() override;
    bool OnLButtonDown(POINT* position, UINT keys) override;
    bool OnLButtonUp(POINT* position, UINT keys) override;
    bool OnMouseMove(POINT* position, UINT keys) override;
    bool OnSetCursor(POINT* position) override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    // The axis, colour and display pages, linked to each other, and the
    // dialog's title and help.
    void AddPlotPages(CVxlPagedDialog* dialog, CPlotAxisPP* axis, CPlotColorPP* color, CPlotDisplayPP* display,
                      int helpId);
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    bool TranslateAccelerator(MSG* message) override;

    // CGraphControl
    void ShowAllColorBands() override;
    void HideAllColorBands() override;

    // CGraphCtrlActiveTrace
    int GetTraceCount() override { return static_cast<int>(m_traces.size()); }
    CChannel* GetTraceChannel(int index) override;
    tstring GetTraceName(int index) override;
    tstring GetTraceKeyText(int index) override;
    tstring GetTraceMenuTitle(int index) override;
    COLORREF GetTraceColor(int index, bool print) override;
    bool IsTraceVisible(int index) override;
    void SetTraceVisible(int index, bool visible) override;
    int HitTestKey(int x, int y) override;
    bool HasTraceForChannel(const tstring& name) override { return FindTrace(name) >= 0; }
    void AddTraceForChannel(const tstring& name) override;
    void RemoveTraceForChannel(const tstring& name) override;
    void UpdateTraceMenu(CVxlPopupMenu* menu) override;
    int GetLeftMargin() override;
    int GetBottomMargin() override;

    // CTiledGraphCtrl
    RECT CalcTileKeyRect(HDC dc, int tile) override;
    void DrawTileKey(HDC dc, int tile, bool print) override;
    void CycleLayout() override;

    virtual CPlotMainTrace* CreateMainTrace(const tstring& name);
    virtual CPlotAvMainTrace* CreateAverageTrace();
    virtual void SetPlotTileMode(int mode);
    virtual void SetRegression(int type, int parameter);
    virtual void GetRegression(int& type, int& parameter) const { m_settings.GetRegression(type, parameter); }
    virtual void DrawCursorValues(HDC dc, int tile, int output);
    // The cursor moved or changed style: its layer is drawn again at the
    // next paint, over the plot layer as it is. Without a cursor style only
    // a forced redraw does so.
    virtual void RedrawCursor(bool force);
    virtual bool IsPrinting() const { return m_printing; }
    virtual CBandAxisLegend* HitTestBandLegend(int x, int y);
    virtual int HitTestTile(int x, int y);
    virtual void BeginCursorTracking(int tile, int x, int y);
    virtual void BindGatingData();
    virtual void BindXData();
    virtual void BindZData();
    virtual void UpdateYRange();
    virtual void RecalculateTraces();
    virtual void UpdateAverageTrace();
    virtual void LayoutVertTicks();
    virtual void LayoutHorzTicks();
    virtual void DrawCursors(HDC dc, int output);
    virtual void DrawPlot(HDC dc, int output);
    virtual void DrawOverlapped(HDC dc, bool activeOnly, int output);
    virtual void DrawAverage(HDC dc, int output);
    virtual void DrawTiled(HDC dc, int output);
    virtual void DrawXAxis(HDC dc, const RECT& plot, int output);
    virtual void DrawYAxis(HDC dc, const RECT& plot, int output);
    virtual void DrawInfoLine(HDC dc, const RECT& plot, CPlotTrace* trace, int output);
    virtual tstring GetAverageKeyText();

    // The channels.
    const tstring& GetGatingChannel() const { return m_gating->GetChannelName(); }
    void SetGatingChannel(const tstring& name);
    void ClearGatingChannel();
    const tstring& GetXChannel() const { return m_x->GetChannelName(); }
    void SetXChannel(const tstring& name);
    const tstring& GetZChannel() const { return m_z->GetChannelName(); }
    void SetZChannel(const tstring& name);
    // The scales and the drawing; a change is shown as it needs.
    CPlotSettings& GetSettings() { return m_settings; }
    const CPlotSettings& GetSettings() const { return m_settings; }
    int GetCursorStyle() const { return m_cursor ? m_cursor->GetStyle() : scatter::kCursorCross; }
    void SetCursorStyle(int style);

    // Owned objects.
    CPlotData* GetGatingData() const { return m_gating.get(); }
    CPlotAxis* GetXAxis() const { return m_x.get(); }
    CPlotAxis* GetZAxis() const { return m_z.get(); }
    CPlotHorzTicks* GetHorzTicks() const { return m_horzTicks.get(); }
    CPlotVertTicks* GetVertTicks() const { return m_vertTicks.get(); }
    CEvenWidthBandAxis* GetBandAxis() const { return m_bandAxis.get(); }
    CPlotCursor* GetCursor() const { return m_cursor.get(); }
    const std::vector<std::unique_ptr<CPlotMainTrace>>& GetTraceList() const { return m_traces; }
    CPlotMainTrace* GetActiveTraceObject() const;
    CPlotAvMainTrace* GetAverageTrace() const { return m_average.get(); }
    CDataPortRef* GetCursorPortRef() const { return m_cursorPort; }
    CPlotData* FindGatingData(CRange* range) const;
    CPlotAxis* FindXData(CRange* range) const;
    CPlotAxis* FindZData(CRange* range) const;
    int FindTrace(const tstring& name) const;
    void SetTraces(const std::vector<PlotTraceEntry>& entries);
    void RemoveAllTraces();
    bool AcceptsChannel(CChannel* channel) const;
    // A channel's colour by its descriptor's colour index.
    COLORREF GetChannelColor(int index, int output);
    COLORREF GetKindColor(int kind, int output) const;
    // The trace a tile shows: the active one overlapped, the tile's own
    // tiled, the average trace averaged.
    CPlotMainTrace* GetTileTrace(int tile) const;

protected:
    struct MenuRow {
        int id;
        bool separatorAfter;
    };
    // The rows' actions that exist, in order, after the tiled graph's items.
    void AddMenuRows(CVxlPopupMenu* menu, std::initializer_list<MenuRow> rows);

private:
    // A comparison range's objects.
    template <class Data>
    struct Compared {
        CRange* range;
        std::unique_ptr<Data> data;
    };

    template <class Data>
    static Data* FindCompared(const std::vector<Compared<Data>>& list, CRange* range);
    void OnSettingChanged(CPlotSettings::Effect effect);
    void SetChannelOf(CPlotData* data, const tstring& name);
    void Rebuild() { AddUpdateFlags(tdgraph::kUpdateMainData); }
    std::vector<CRange*> ComparisonRanges();
    // Binds an axis and its comparison copies; false when none has data.
    bool BindAxis(CPlotAxis* axis, std::vector<Compared<CPlotAxis>>& compared, CPlotSettings::Axis scale,
                  bool scaleWithoutData, float& minimum, float& maximum);
    void UpdateTraceActions();
    void DrawTileFrame(HDC dc, const RECT& plot, int output);
    void DrawTrace(HDC dc, CPlotMainTrace* trace, int boxWidth, int output);
    bool LoadOldTraceChunk(IChunkReader* reader);
    bool LoadTraceChunk(IChunkReader* reader);
    int OnCycleStyle(CVxlAction*);
    int OnCycleCursorStyle(CVxlAction*);
    int OnContextMenuEvent(INT_PTR, INT_PTR, INT_PTR);
    int CurrentActive() const;

    std::unique_ptr<CPlotHorzTicks> m_horzTicks;
    std::unique_ptr<CPlotVertTicks> m_vertTicks;
    std::unique_ptr<CPlotCursor> m_cursor;
    std::unique_ptr<CPlotData> m_gating;
    std::unique_ptr<CPlotAxis> m_x;
    std::unique_ptr<CPlotAxis> m_z;
    std::vector<Compared<CPlotData>> m_comparedGating;
    std::vector<Compared<CPlotAxis>> m_comparedX;
    std::vector<Compared<CPlotAxis>> m_comparedZ;
    std::unique_ptr<CEvenWidthBandAxis> m_bandAxis;
    std::vector<std::unique_ptr<CPlotMainTrace>> m_traces;
    std::unique_ptr<CPlotAvMainTrace> m_average;
    CDataPortRef* m_cursorPort;   // owned by the base's reference list
    CBackBuffer* m_plotLayer;     // owned by the base's back-buffer list
    CBackBuffer* m_cursorLayer;   // owned by the base's back-buffer list
    INotifier* m_notifier = nullptr;
    bool m_printing = false;
    bool m_terminated = false;

    CPlotSettings m_settings{[this](CPlotSettings::Effect effect) { OnSettingChanged(effect); }};
};

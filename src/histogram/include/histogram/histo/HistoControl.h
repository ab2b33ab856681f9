#pragma once
// The worksheet component "Vexlo.Histogram": how the samples of channels
// over the current lap (and the compared laps) fall into the bins of a
// value axis, optionally split by the band of a colour channel and gated
// by a third channel, drawn as bars or lines in samples, percent or time.
// Changes only set update flags; one update pass before painting rebinds,
// recounts (only when data or bins changed), rescales and lays out.
#include <memory>
#include <vector>

#include "display/bands/ManagedBandAxis.h"
#include "histogram/ChannelPlotCtrl.h"
#include "histogram/histo/HistoScales.h"
#include "histogram/histo/HistoSettings.h"
#include "histogram/histo/HistoTrace.h"

class CBackBuffer;
class CBandAxisLegend;
class CHistoTextView;
class CRangeKeyItem;
class CRptTblHeaderCell;

constexpr char kHistoTypeName[] = "Vexlo.Histogram";
// Pending work of the histogram.
constexpr DWORD kHistoRecount = 0x100;
constexpr DWORD kHistoOverlays = 0x200;
constexpr DWORD kHistoSettings = 0x400;
// Commands.
constexpr int kCmdCycleHistoStyle = 14004;
constexpr int kCmdExportHistoData = 14002;

class CHistoControl : public CChannelPlotCtrl<CHistoTrace> {
public:
    using SecondList = std::vector<std::unique_ptr<CHistoSecondTrace>>;
    using enum CHistoSettings::Style;

    CHistoControl();
    ~CHistoControl() override;

    // IControl
    const char* GetTypeName() override { return kHistoTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void Initialise() override;
    void OnOverlaysChanged() override;
    // The session's "overlays count" and "trusted only" options move an
    // automatic bin range.
    void OnAutoScaleOptionsChanged() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    HWND CreateControlWindow(HWND parent) override;
    void DestroyControlWindow() override;
    void CalcCaptionLayout() override;
    void UpdateLayout() override;
    void DrawFrame(HDC dc) override;
    void PrintFrame(HDC dc) override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    // The table shows no keys: the Text style has the component menu.
    CVxlPopupMenu* GetPopupMenu() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;
    // In the Text style the tabs and the table follow.
    void SelectNextTrace() override;
    void SelectPreviousTrace() override;
    bool OnLButtonDown(POINT* position, UINT keys) override;
    bool OnSetCursor(POINT* position) override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    int GetBottomMargin() override { return 21; }
    void ShowAllColorBands() override;
    void HideAllColorBands() override;

    // The trace list of the active-trace graph.
    tstring GetTraceName(int index) override;
    tstring GetTraceKeyText(int index) override;

    int FindTrace(const tstring& name) override;
    bool AddChannel(const tstring& name) override;
    bool RemoveChannel(const tstring& name) override;
    void SetTraces(TraceList traces);
    void RemoveAllTraces();
    const SecondList& GetColorTraces() const { return m_seconds; }

    const CQualifiedName& GetColorChannelName() const { return m_colorChannel; }
    void SetColorChannelName(const CQualifiedName& name);
    const CQualifiedName& GetGatingChannelName() const { return m_gatingChannel; }
    void SetGatingChannelName(const CQualifiedName& name);
    void ClearGatingChannel();

    // The stored display settings; a change lays the histogram out again.
    CHistoSettings& GetSettings() { return m_settings; }
    const CHistoSettings& GetSettings() const { return m_settings; }
    CEvenWidthBandAxis* GetBinAxis() { return &m_binAxis; }
    CEvenWidthBandAxis* GetColorAxis() { return &m_colorAxis; }
    // The pages changed an axis: its bins may differ, so counts are redone.
    void OnAxisChanged() { Changed(kHistoRecount); }

    virtual void CycleStyle();
    // Bars, lines, then the table, each a step of "Cycle Style".
    int OnCycleStyle(CVxlAction* = nullptr);
    int OnExportData(CVxlAction* = nullptr);

    // The update cycle's steps.
    void BindTraces();
    void RebuildOverlayTraces();
    virtual void UpdateBinRange();
    void AccumulateAllBins();
    void UpdateValueScale();
    virtual double CalcNiceScale(int mode, double count, double percent, double time);
    void CalcValueTicks();
    virtual void LayoutBins();
    int GetAutoBinLabelStep();
    // The automatic step for other bins drawn in this component's plot.
    int GetAutoBinLabelStep(const CEvenWidthBandAxis& axis);
    HistoBinAxisShape GetBinAxisShape() const { return ShapeOf(m_binAxis); }
    static HistoBinAxisShape ShapeOf(const CEvenWidthBandAxis& axis);

    double ToDisplayValue(double count, int samples, double seconds) const;
    // 0 usable, 1 no colour bands, 2 colour channel not found, 3 no data.
    int GetColorChannelState();
    bool CanUseColorBands() { return m_settings.GetUseColors() && GetColorChannelState() == 0; }
    CRange* GetWorkingRange();
    int GetBinDecimals();
    const HistoValueTicks& GetValueTicks() const { return m_valueTicks; }
    const std::vector<std::pair<double, double>>& GetBinLabels() const { return m_binLabels; }
    // Where colour legend i is drawn; empty without it.
    RECT GetColorLegendRect(int index) const;
    // How many traces were counted since the component was made.
    int GetCountRuns() const { return m_countRuns; }

    // The Text style's table (HistoTable.cpp); null without a window.
    CHistoTextView* GetTextView() const { return m_textView.get(); }
    void FillTable();

    // The export's file contents (UTF-8 CSV); false when colour bands are
    // asked for and there is nothing to export.
    std::string FormatExport();
    bool ExportTo(const tstring& path);

    virtual COLORREF GetBarColor(CHistoTrace* trace, int bin, int output);

private:
    // The axes as a new component (and an old file) has them.
    void ResetBinAxis();
    void ResetColorAxis();
    void AddTrace(const CQualifiedName& name);
    std::vector<CHistoTrace*> SeriesOf(CHistoTrace* main);
    void FormatBinCells(std::vector<std::vector<std::string>>& rows, bool centred, int decimals);
    void FillTableRows(const std::vector<CRptTblHeaderCell*>& columns);
    void FillColorTableRows(const std::vector<CRptTblHeaderCell*>& columns);
    CRangeKeyItem* KeyItemOf(CHistoTrace* trace);
    void AddSeriesHeading(CRptTblHeaderCell* cell, CHistoTrace* trace);
    void UpdateTabs();
    bool OnTabNotify(const NMHDR* header);
    void ShowTextView(bool tableStale);

    // Drawing (HistoControlPaint.cpp).
    // A bin's count of the trace in the value unit shown.
    double BinValue(CHistoTrace* trace, int bin) const;
    // The Text style's area: the table's place under its heading.
    RECT GetPlotRect();
    void DrawTextHeading(HDC dc, int output);
    void DrawPlots(HDC dc, int output);
    void DrawPlot(HDC dc, int tile, CHistoTrace* main, CHistoSecondTrace* second, bool colors, int output);
    void DrawBackground(HDC dc, const RECT& rect, int output);

protected:
    // The colour traces and legends go with the traces.
    void ClearTraces() override;
    // Drawn behind the bars of a tile, and after them.
    virtual void DrawGrid(HDC dc, const RECT& rect, int output);
    virtual void DrawPlotExtras(HDC, const RECT&, int) {}

private:
    void DrawBarPlot(HDC dc, const RECT& rect, CHistoTrace* main, int output);
    void DrawLinePlot(HDC dc, const RECT& rect, CHistoTrace* main, bool tiled, int output);
    void DrawColorBarPlot(HDC dc, const RECT& rect, CHistoTrace* main, CHistoSecondTrace* second, int tile, int output);
    void DrawColorLinePlot(HDC dc, const RECT& rect, CHistoSecondTrace* second, int tile, int output);
    void DrawDecorations(HDC dc, int tile, const RECT& rect, CHistoTrace* annotated, bool plain, int output);
    void DrawValueAxis(HDC dc, const RECT& rect, int output);
    void DrawBinAxis(HDC dc, const RECT& rect, int output);
    void DrawAnnotation(HDC dc, const RECT& rect, CHistoTrace* trace, int output);
    void DrawColorChannelStatus(HDC dc, const RECT& rect, int output);
    void DrawColorLegend(HDC dc, const RECT& rect, int tile, int output);
    void BuildColorLegends();
    tstring ColorChannelTitle();
    int HitTestColorBand(POINT point);
    // True when the menu was a colour legend's.
    bool OnLegendContextMenu(LPARAM lParam);

    SecondList m_seconds;
    CQualifiedName m_colorChannel;
    CQualifiedName m_gatingChannel;
    CEvenWidthBandAxis m_binAxis;
    CEvenWidthBandAxis m_colorAxis;
    std::vector<std::unique_ptr<CBandAxisLegend>> m_legends;
    CHistoSettings m_settings;
    HistoValueTicks m_valueTicks;
    std::vector<std::pair<double, double>> m_binLabels;
    CBackBuffer* m_backBuffer; // owned by the base's buffer list
    int m_countRuns = 0;
    int m_countedBands = -1;
    std::unique_ptr<CHistoTextView> m_textView;
    int m_tableTrace = -2; // the active trace the table shows
};

namespace histo {
void RegisterHistogramControl();
void UnregisterHistogramControl();
} // namespace histo

#pragma once
// The worksheet component "Vexlo.FFT": power spectra of channels over the
// Main range (or its zoomed part), with the same channels over the
// reference and overlay ranges, on log or linear frequency and power axes,
// overlapped or one tile per channel. Spectra are computed for all traces
// at once when the channels, the ranges or the settings change (with a
// progress screen for long runs) and reused by every repaint and rescale.
#include "core/chunks/ChunkSettings.h"
#include "histogram/ChannelPlotCtrl.h"
#include "histogram/fft/FFTAxis.h"
#include "histogram/fft/FFTTrace.h"
#include "histogram/fft/FFTWorkspace.h"

class CBackBuffer;
class FFTProgressScreen;

constexpr char kFFTTypeName[] = "Vexlo.FFT";
// Pending work of the FFT plot.
constexpr DWORD kFFTRecompute = 0x100;
constexpr DWORD kFFTOverlays = 0x200;
constexpr DWORD kFFTRescale = 0x400;
// Above this many FFT steps a computation shows a progress screen.
constexpr unsigned kFFTQuietSteps = 10000;
// The smallest transform sizes the properties page offers.
constexpr int kFFTPointCounts[] = {64, 128, 256, 512, 1024, 2048};

class CFFTControl : public CChannelPlotCtrl<CFFTTrace> {
public:
    CFFTControl();
    ~CFFTControl() override;

    // IControl
    const char* GetTypeName() override { return kFFTTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void OnOverlaysChanged() override;
    void OnDataPortChanged(void* sender, CDataPort* port, int flags) override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // CCustomControl
    void UpdateLayout() override;
    void DrawFrame(HDC dc) override;
    void PrintFrame(HDC dc) override;
    void BuildControlMenu(CVxlPopupMenu* menu) override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    // The trace list of the active-trace graph.
    tstring GetTraceName(int index) override;
    tstring GetTraceKeyText(int index) override;

    int FindTrace(const tstring& name) override;
    bool AddChannel(const tstring& name) override;
    bool RemoveChannel(const tstring& name) override;
    // The control takes the traces over.
    void SetTraces(TraceList traces);

    CFFTAxis* GetXAxis() { return &m_xAxis; }
    CFFTAxis* GetYAxis() { return &m_yAxis; }
    bool GetXLogScale() const { return m_xAxis.IsLog(); }
    void SetXLogScale(bool log) { SetLogScale(m_xAxis, log); }
    bool GetYLogScale() const { return m_yAxis.IsLog(); }
    void SetYLogScale(bool log) { SetLogScale(m_yAxis, log); }
    bool GetXAutoScale() const { return m_xAutoScale; }
    void SetXAutoScale(bool on) { SetRescaling(m_xAutoScale, on); }
    bool GetYAutoScale() const { return m_yAutoScale; }
    void SetYAutoScale(bool on) { SetRescaling(m_yAutoScale, on); }
    float GetXScaleMin() const { return m_xAxis.GetMin(); }
    void SetXScaleMin(float value) { SetLimit(m_xAxis, false, value); }
    float GetXScaleMax() const { return m_xAxis.GetMax(); }
    void SetXScaleMax(float value) { SetLimit(m_xAxis, true, value); }
    float GetYScaleMin() const { return m_yAxis.GetMin(); }
    void SetYScaleMin(float value) { SetLimit(m_yAxis, false, value); }
    float GetYScaleMax() const { return m_yAxis.GetMax(); }
    void SetYScaleMax(float value) { SetLimit(m_yAxis, true, value); }
    int GetWindowMode() const { return m_windowMode; }
    void SetWindowMode(int mode) { SetSpectrumSetting(m_windowMode, mode); }
    int GetWindowType() const { return m_windowType; }
    void SetWindowType(int type) { SetSpectrumSetting(m_windowType, type); }
    int GetMinSamplePts() const { return m_minSamplePts; }
    void SetMinSamplePts(int points) { SetSpectrumSetting(m_minSamplePts, points); }
    // The offered size a point count stands for: the index of its binary
    // exponent in kFFTPointCounts, clamped to the list.
    static int PointCountIndex(int points);
    float GetSmoothFactor() const { return m_smoothFactor; }
    void SetSmoothFactor(float factor);

    // The power axis's top for a peak: the peak rounded up to two figures,
    // coarser steps above 12 and 25 of them.
    static double NicePowerMaximum(float peak);
    static void CalcAutoScaleX(const TraceList& traces, bool log, float* min, float* max);
    void CalcAutoScaleY(const TraceList& traces, bool log, float xMin, float xMax, float* min, float* max);

    // The line above a plot: zoom link, window and, with a trace, its point
    // count and resolution.
    tstring FormatInfoLine(CFFTTrace* trace);
    // How many spectra were computed since the control was made.
    int GetComputeCount() const { return m_computeCount; }

private:
    // The stored keys, in the order files have them.
    static const ChunkSetting<CFFTControl> s_keys[];

    // The offered size a stored point count is held to; the log says so when
    // it differs.
    int OfferedPointCount(int stored);
    void SetLogScale(CFFTAxis& axis, bool log);
    void SetRescaling(bool& flag, bool on);
    void SetLimit(CFFTAxis& axis, bool max, float value);
    void SetSpectrumSetting(int& setting, int value);
    void UpdateTraceRanges();
    void RebuildOverlayTraces();
    void RecalculateTraces();
    void AutoScaleX();
    void AutoScaleY();
    // A progress screen for more than the quiet number of steps; none below.
    std::unique_ptr<FFTProgressScreen, void (*)(FFTProgressScreen*)> ShowProgress(unsigned steps);

    // Drawing (FFTControlPaint.cpp).
    void DrawPlot(HDC dc, int output);
    void DrawOverlapped(HDC dc, bool activeOnly, int output);
    void DrawTiled(HDC dc, int output);
    void DrawPlotBackground(HDC dc, const RECT& rect, int output);
    void DrawGrid(HDC dc, const RECT& rect, int output);
    void DrawYAxis(HDC dc, const RECT& rect, int output);
    void DrawXAxis(HDC dc, const RECT& rect, int output);
    void DrawInfoLine(HDC dc, const RECT& rect, CFFTTrace* trace, int output);

    CFFTAxis m_xAxis;
    CFFTAxis m_yAxis;
    bool m_xAutoScale = true;
    bool m_yAutoScale = true;
    int m_windowMode = 1;
    int m_windowType = 1;
    int m_minSamplePts = 1024;
    float m_smoothFactor = 0.01f;
    CBackBuffer* m_backBuffer; // owned by the base's buffer list
    int m_computeCount = 0;
    // Spectra keep their work memory while a plot exists.
    CFFTKeptMemoryUse m_keptMemory;
};

namespace fft {
void RegisterFFTControl();
void UnregisterFFTControl();
} // namespace fft

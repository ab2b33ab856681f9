#pragma once
// The worksheet component "Vexlo.MixtureMap": lambda against engine speed,
// split by a load channel, with a trend line of lambda averaged in
// engine-speed bins for each load band. Lean readings below a threshold
// and the points during and shortly after a gear change (an engine-speed
// rate beyond its limits) are left out of the averages; lambda is read a
// sensor delay after engine speed.
#include <utility>
#include <vector>

#include "scatter/control/PlotControl.h"
#include "scatter/mixture/MixtureBins.h"
#include "scatter/traces/PlotMainTrace.h"

constexpr char kMixtureMapTypeName[] = "Vexlo.MixtureMap";

class CMixtureMapCtrl;

// The bins of one mixture trace (a lap's or an overlay's) and the trend
// line drawn from them.
class CMMTraceExtra {
public:
    explicit CMMTraceExtra(CMixtureMapCtrl* map) : m_map(map) {}

    const MixtureRows& GetBins() const { return m_bins; }
    // After the trace collected its points: lean readings and gear changes
    // dropped, then the bins filled.
    void Process(CPlotTrace* trace, PlotPointSet& points);
    // Per load band in the band's colour (an overlay in its trace's).
    void DrawTrendLine(CPlotTrace* trace, HDC dc, int output);

private:
    void FilterPoints(CPlotTrace* trace, PlotPointSet& points);

    CMixtureMapCtrl* m_map;   // not owned
    MixtureRows m_bins;
    float m_binMinimum = 0;   // the X of bin 0's centre
};

// A plot trace of the mixture map: its points filtered and binned once
// collected, its trend line drawn in place of a regression.
template <class Trace>
class CMMTrace : public Trace, public CMMTraceExtra {
public:
    template <class... Args>
    explicit CMMTrace(CMixtureMapCtrl* map, Args&&... args) : Trace(std::forward<Args>(args)...), CMMTraceExtra(map)
    {}

    void OnPointsCollected() override
    {
        Trace::OnPointsCollected();
        Process(this, this->MutablePoints());
    }
    // The points are cleaned before they are drawn.
    bool CollectsWhileDrawing() override { return false; }
    void DrawRegression(HDC dc, int, int output) override { DrawTrendLine(this, dc, output); }
};

// A lambda trace.
class CMMMainTrace : public CMMTrace<CPlotMainTrace> {
public:
    CMMMainTrace(CMixtureMapCtrl* control, const tstring& channel);

    CPlotOverlayTrace* CreateOverlayTrace(CRange* range) override;
};

// A lambda trace of a compared lap.
class CMMOverlayTrace : public CMMTrace<CPlotOverlayTrace> {
public:
    CMMOverlayTrace(CMMMainTrace* main, CMixtureMapCtrl* map, CRange* range);
};

// The average of the lambda traces ("Average" tiling).
class CMMAvMainTrace : public CMMTrace<CPlotAvMainTrace> {
public:
    explicit CMMAvMainTrace(CMixtureMapCtrl* map);

    CPlotOverlayTrace* CreateOverlayTrace(CRange* range) override;
};

// The average of a compared lap's lambda traces.
class CMMAvOverlayTrace : public CMMTrace<CPlotAvOverlayTrace> {
public:
    CMMAvOverlayTrace(CMMAvMainTrace* main, CMixtureMapCtrl* map, CRange* range);
};

class CMixtureMapCtrl : public CPlotControl {
public:
    CMixtureMapCtrl() = default;

    // IControl
    const char* GetTypeName() override { return kMixtureMapTypeName; }
    tstring GetTypeDisplayName() override;
    tstring GetDefaultNameFormat() override;
    void Initialise() override;
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;
    void UpdateLayout() override;
    // No cursor style item: layout and style, then the legends.
    void BuildControlMenu(CVxlPopupMenu* menu) override;

    // A paged dialog with "Defaults", holding the axis, load channel and
    // display pages.
    CVxlPagedDialog* CreatePropertiesDialog() override;
    void AddPropertyPages(CVxlPagedDialog* dialog) override;

    CPlotMainTrace* CreateMainTrace(const tstring& name) override;
    CPlotAvMainTrace* CreateAverageTrace() override;
    // A mixture map has no regression: its trend line takes that place.
    void SetRegression(int, int) override {}

    float GetTrendInterval() const { return m_trendInterval; }
    // An interval not above 0 is refused: it would give no bins.
    void SetTrendInterval(float interval);
    int GetTrendLineWidth() const { return m_trendLineWidth; }
    void SetTrendLineWidth(int width);
    float GetLambdaThreshold() const { return m_lambdaThreshold; }
    void SetLambdaThreshold(float threshold);
    bool GetGearChangeFilter() const { return m_gearChangeFilter; }
    void SetGearChangeFilter(bool on);
    float GetMinRPMRateThreshold() const { return m_minRpmRate; }
    void SetMinRPMRateThreshold(float rate);
    float GetMaxRPMRateThreshold() const { return m_maxRpmRate; }
    void SetMaxRPMRateThreshold(float rate);
    double GetGearChangeDelay() const { return m_gearChangeDelay; }
    void SetGearChangeDelay(double delay);
    double GetRPMFilterTime() const { return m_rpmFilterTime; }
    void SetRPMFilterTime(double time);
    double GetLambdaDelay() const { return m_lambdaDelay; }
    void SetLambdaDelay(double delay);
    bool GetDefaultTracesCreated() const { return m_defaultTracesCreated; }

    // Of "Lambda", "Lambda Left", "Lambda Right", "Lambda 1", "Lambda 2",
    // those the main range has data of, in that order.
    std::vector<tstring> FindDefaultLambdaChannels();
    void CreateDefaultTraces();

private:
    void Recalculate();
    void ResetLoadSettings();

    bool m_defaultTracesCreated = false;
    float m_trendInterval = 100;
    int m_trendLineWidth = 2;
    float m_lambdaThreshold = 0.5f;
    bool m_gearChangeFilter = true;
    float m_minRpmRate = -2500;
    float m_maxRpmRate = 2500;
    double m_gearChangeDelay = 500000;
    double m_rpmFilterTime = 250000;
    double m_lambdaDelay = 150000;
};

namespace scatter {
void RegisterMixtureMap();
void UnregisterMixtureMap();
} // namespace scatter

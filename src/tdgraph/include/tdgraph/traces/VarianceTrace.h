#pragma once
// The variance pane's traces: for each compared lap, the time it gained or
// lost against the Main lap at the same distance travelled ("Corr Dist"),
// drawn on the Main lap's axis. The main trace draws no curve of its own.
#include "tdgraph/traces/XYTrace.h"

namespace tdgraph {
constexpr char kVarianceDistanceChannel[] = "Corr Dist";
} // namespace tdgraph

// Each compared lap has a row in the pane's key; without any, the main
// trace's own row says so.
class CXYMainVarianceTrace : public CXYMainTrace {
public:
    explicit CXYMainVarianceTrace(CXYGraph* pane);
    ~CXYMainVarianceTrace() override;

    // The compared laps' curves, last to first; their key rows in pass 1.
    void Draw(int pass, HDC dc, bool print) override;
    // The overlays again, then the "No overlays" row when there are none.
    void Update() override;
    // The span of the compared laps' variances.
    bool CalcValueRange(double& min, double& max, int& flags) override;

protected:
    std::unique_ptr<CXYOverlayTrace> CreateOverlay(CRange* range) override;
};

class CXYOverlayVarianceTrace : public CXYOverlayTrace {
public:
    CXYOverlayVarianceTrace(CXYMainTrace* main, CRange* range);
    ~CXYOverlayVarianceTrace() override;
    // Its row: the lap's swatch, the variance at the cursor and at the datum
    // (seconds, three decimals) and its statistics over the view.
    void UpdateKeyValues();
    void UpdateKeyStatistics();

    // The curve lies on the Main lap's axis.
    CRange* GetOwnRange() override { return GetMainTrace()->GetOwnRange(); }
    double GetTimeShift() override { return 0.0; }
    void Draw(int pass, HDC dc, bool print) override;
    // Works the variance out when it is not at hand; false without both
    // laps' distances.
    bool Compute();
};

#pragma once
// A series of points of the scatter plot: for one Y channel over one range,
// the X value (and the colour channel's value) paired with every Y sample of
// the trace's time window, gated by the gating channel; its trend line and
// the drawing of its points and of the cursor mark. CPlotOverlayTrace shows
// the Reference range or an Overlay range beside the main trace that owns
// it.
#include <windows.h>
// wingdi's CMYK macro would take the traces' Y value reader.
#undef GetYValue

#include <functional>
#include <memory>
#include <vector>

#include "scatter/traces/PlotPoints.h"

class CPlotAxis;
class CPlotControl;
class CPlotCursor;
class CPlotData;
class CPlotMainTrace;
class CRange;

namespace scatter {
// Regression types.
constexpr int kRegressionLinear = 0;
constexpr int kRegressionPolynomial = 1;
} // namespace scatter

class CPlotTrace {
public:
    class CRegression;
    class CLinearRegression;
    class CPolynomialRegression;

    CPlotTrace(CPlotControl* control, CPlotAxis* x, CPlotAxis* y, CPlotAxis* z, CPlotData* gating);
    virtual ~CPlotTrace();
    CPlotTrace(const CPlotTrace&) = delete;
    CPlotTrace& operator=(const CPlotTrace&) = delete;

    // Type 0 a line, 1 a polynomial of the order; another type no trend line.
    virtual void CreateRegression(int type, int order);
    virtual void SetRect(const RECT& rect) { m_rect = rect; }
    virtual COLORREF GetColor(int output) = 0;
    virtual int GetOverlayIndex() = 0;
    virtual int GetOverlayCount() = 0;
    virtual CRange* GetActiveRange() = 0;
    virtual CRange* GetRange() = 0;
    virtual void Recalculate();
    virtual void SetRegression(int type, int order);
    virtual int GetEquationWidth(HDC dc);
    virtual void Draw(HDC dc, int output);
    virtual void DrawRegression(HDC dc, int boxWidth, int output);
    virtual void DrawCursorMark(HDC dc, CPlotCursor* cursor, int output);
    virtual bool IsOverlay() = 0;
    virtual double GetYDelay() = 0;
    virtual bool GetXValue(double time, float& value);
    virtual bool GetYValue(double time, float& value);
    virtual bool GetZValue(double time, float& value);
    virtual bool GetChannelValue(CPlotData* data, double time, float& value);
    virtual void CollectPointsFrom(const std::vector<CPlotTrace*>& traces);
    virtual void CollectPoints();
    virtual void OnPointsCollected() {}
    // Whether the points may wait to be collected until they are drawn, and
    // be drawn as they are read without being kept: true where collecting
    // them is all there is to do (no cleaning or counting afterwards that
    // drawing would have to wait for).
    virtual bool CollectsWhileDrawing() { return true; }

    CPlotControl* GetControl() const { return m_control; }
    CPlotAxis* GetXData() const { return m_x; }
    CPlotAxis* GetYData() const { return m_y; }
    CPlotAxis* GetZData() const { return m_z; }
    CPlotData* GetGatingData() const { return m_gating; }
    // The points, collected now if they were only drawn so far.
    const PlotPointSet& GetPoints()
    {
        HoldPoints();
        return m_points;
    }
    // Whether the points are kept; after a rebuild they are read and drawn
    // without being kept until something asks for them.
    bool KeepsPoints() const { return m_pointsHeld; }
    // The trend line, fitted to the points when first asked for after they
    // were collected.
    CRegression* GetRegression();
    const RECT& GetRect() const { return m_rect; }
    // Counted when the points are collected or drawn; recounted only after a
    // derived trace cleaned them.
    int GetValidPointCount()
    {
        if (m_validCount < 0) HoldPoints();
        if (m_validCount < 0) m_validCount = static_cast<int>(m_points.GetValidCount());
        return m_validCount;
    }
    void GetTimeWindow(double& start, double& end);
    // The client pixel of a point, by the plot's axes.
    POINT PixelOf(float x, float y) const;

protected:
    void SetYData(CPlotAxis* y) { m_y = y; }
    // For derived traces that clean the points after their collection.
    PlotPointSet& MutablePoints()
    {
        HoldPoints();
        m_validCount = -1;
        m_fitStale = true;
        return m_points;
    }

private:
    // Collects the points into the set, where a rebuild left them to be
    // drawn as they are read.
    void HoldPoints();
    // The collection of the points from the traces' samples into out, which
    // keeps or draws them.
    template <class Out>
    void CollectInto(const std::vector<CPlotTrace*>& traces, Out& out);
    // This trace's points handed to paint a run at a time, in order, none
    // kept; the number of points.
    size_t CollectPainting(const std::function<void(const float* xs, const float* ys, size_t count)>& paint);

    CPlotControl* m_control;   // not owned
    CPlotAxis* m_x;            // not owned; the control's
    CPlotAxis* m_y;            // not owned by the base
    CPlotAxis* m_z;            // not owned; the control's
    CPlotData* m_gating;       // not owned; the control's
    PlotPointSet m_points;
    bool m_pointsHeld = true;   // false: the set is empty, the points are read as they are drawn
    int m_validCount = 0;       // -1: to be counted
    RECT m_rect{0, 0, 0, 0};
    std::unique_ptr<CRegression> m_regression;
    bool m_fitStale = false;   // the points changed since the fit
};

class CPlotOverlayTrace : public CPlotTrace {
public:
    CPlotOverlayTrace(CPlotMainTrace* main, CRange* range, CPlotAxis* x, CPlotAxis* y, CPlotAxis* z,
                      CPlotData* gating);

    COLORREF GetColor(int output) override;
    int GetOverlayIndex() override;
    int GetOverlayCount() override;
    CRange* GetActiveRange() override { return m_range; }
    CRange* GetRange() override { return m_range; }
    bool IsOverlay() override { return true; }
    double GetYDelay() override;

    CPlotMainTrace* GetMainTrace() const { return m_main; }

private:
    CPlotMainTrace* m_main;   // not owned; owns this trace
    CRange* m_range;          // not owned
};

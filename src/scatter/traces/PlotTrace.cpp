/*
 * Holds what main and overlay traces share: reading channel values at a time, choosing the time
 * window, and collecting points and fitting the trend line as late as possible. Recalculate marks
 * the fit as out of date and either collects at once or leaves the points to be read while
 * drawing. HoldPoints collects them later when they are needed in store, and GetRegression fits
 * when the line is asked for. Overlays take their rectangle, colour and Y delay from their main
 * trace.
 */
#include "scatter/traces/PlotTrace.h"

#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "scatter/control/PlotControl.h"
#include "scatter/regression/PlotRegression.h"
#include "scatter/traces/PlotMainTrace.h"

using namespace scatter;

CPlotTrace::CPlotTrace(CPlotControl* control, CPlotAxis* x, CPlotAxis* y, CPlotAxis* z, CPlotData* gating)
    : m_control(control), m_x(x), m_y(y), m_z(z), m_gating(gating)
{}

CPlotTrace::~CPlotTrace() = default;

// Other types create nothing and leave a present regression in place, which is why SetRegression
// resets it first.
void CPlotTrace::CreateRegression(int type, int order)
{
    if (type == kRegressionLinear)
        m_regression = std::make_unique<CLinearRegression>(this);
    else if (type == kRegressionPolynomial)
        m_regression = std::make_unique<CPolynomialRegression>(this, order);
}

// The trend line is fitted when it is first shown or asked for: a plot of
// points alone never pays for it. Points that may be drawn as they are read
// are collected only when something asks for them kept (the trend line, a
// click looking for the nearest point, the count before a draw).
void CPlotTrace::Recalculate()
{
    m_fitStale = true;
    if (CollectsWhileDrawing()) {
        m_points.Clear();
        m_pointsHeld = false;
        // Marks the count as unknown until points are collected.
        m_validCount = -1;
        // Called with the points cleared, so that figures derived from them are reset as well.
        OnPointsCollected();
        return;
    }
    CollectPoints();
    m_pointsHeld = true;
    OnPointsCollected();
}

void CPlotTrace::HoldPoints()
{
    if (m_pointsHeld) return;
    // Set before collecting, so that a nested call returns at once instead of collecting again.
    m_pointsHeld = true;
    CollectPoints();
    OnPointsCollected();
    m_fitStale = true;
}

void CPlotTrace::SetRegression(int type, int order)
{
    m_regression.reset();
    CreateRegression(type, order);
    m_fitStale = true;
}

CPlotTrace::CRegression* CPlotTrace::GetRegression()
{
    if (m_regression && m_fitStale) m_regression->Fit(GetPoints());
    // Cleared after the fit, because HoldPoints sets the flag again if it runs in between.
    m_fitStale = false;
    return m_regression.get();
}

int CPlotTrace::GetEquationWidth(HDC dc)
{
    CRegression* regression = GetRegression();
    return regression ? regression->GetEquationWidth(dc) : 0;
}

void CPlotTrace::DrawRegression(HDC dc, int boxWidth, int output)
{
    CRegression* regression = GetRegression();
    if (!regression) return;
    regression->DrawCurve(dc, output);
    regression->DrawEquation(dc, boxWidth, output);
}

bool CPlotTrace::GetXValue(double time, float& value)
{
    return GetChannelValue(m_x, time, value);
}

bool CPlotTrace::GetYValue(double time, float& value)
{
    // The delay is added to the time asked for, so Y is read later than X by that amount;
    // collection applies the same rule.
    return GetChannelValue(m_y, time + GetYDelay(), value);
}

bool CPlotTrace::GetZValue(double time, float& value)
{
    return GetChannelValue(m_z, time, value);
}

// Gives the value in the data's display unit, or false when there is no data, no array or no
// sample at that time.
bool CPlotTrace::GetChannelValue(CPlotData* data, double time, float& value)
{
    IFloatDataArray* array = data ? data->GetDataArray() : nullptr;
    if (!array || !array->GetValueAtTime(time, value)) return false;
    value = ConvertUnit(value, array->GetUnit(), data->GetUnit());
    return true;
}

// With linked zoom the zoom window is moved by the distance between this range and the main one:
// main starting at 100, own at 300 and zoom 120 to 150 give 320 to 350. Without a range both ends
// are 0.
void CPlotTrace::GetTimeWindow(double& start, double& end)
{
    start = end = 0;
    CRange* own = GetRange();
    CRange* zoom = m_control->GetZoomRange();
    CRange* main = m_control->GetMainRange();
    if (m_control->GetLinkZoom() && own && zoom && main) {
        const double shift = own->GetStartTime() - main->GetStartTime();
        start = zoom->GetStartTime() + shift;
        end = zoom->GetEndTime() + shift;
    } else if (own) {
        start = own->GetStartTime();
        end = own->GetEndTime();
    }
}

// Y grows upwards from the bottom edge: with left 50 and bottom 400, tick pixels 10 and 30 land at
// (61, 369).
POINT CPlotTrace::PixelOf(float x, float y) const
{
    return POINT{m_rect.left + m_control->GetHorzTicks()->ValueToPixel(x) + 1,
                 m_rect.bottom - m_control->GetVertTicks()->ValueToPixel(y) - 1};
}

void CPlotTrace::CollectPoints()
{
    CollectPointsFrom({this});
}

// ---- overlay ----

CPlotOverlayTrace::CPlotOverlayTrace(CPlotMainTrace* main, CRange* range, CPlotAxis* x, CPlotAxis* y, CPlotAxis* z,
                                     CPlotData* gating)
    : CPlotTrace(main->GetControl(), x, y, z, gating), m_main(main), m_range(range)
{
    // Overlays are rebuilt on recalculation without a new SetRect, so they copy the rectangle
    // here.
    CPlotTrace::SetRect(main->GetRect());
}

COLORREF CPlotOverlayTrace::GetColor(int output)
{
    return m_main->GetOverlayColor(this, output);
}

int CPlotOverlayTrace::GetOverlayIndex()
{
    return m_main->GetOverlayPosition(this);
}

int CPlotOverlayTrace::GetOverlayCount()
{
    return m_main->GetOverlayCount();
}

double CPlotOverlayTrace::GetYDelay()
{
    return m_main->GetYDelay();
}

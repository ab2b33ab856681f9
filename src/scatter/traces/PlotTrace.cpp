#include "scatter/traces/PlotTrace.h"

#include <algorithm>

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

void CPlotTrace::CreateRegression(int type, int order)
{
    if (type == kRegressionLinear)
        m_regression = std::make_unique<CLinearRegression>(this);
    else if (type == kRegressionPolynomial)
        m_regression = std::make_unique<CPolynomialRegression>(this, order);
}

void CPlotTrace::Recalculate()
{
    CollectPoints();
    OnPointsCollected();
    if (m_regression) m_regression->Fit(m_points);
}

void CPlotTrace::SetRegression(int type, int order)
{
    m_regression.reset();
    CreateRegression(type, order);
    if (m_regression) m_regression->Fit(m_points);
}

int CPlotTrace::GetEquationWidth(HDC dc)
{
    return m_regression ? m_regression->GetEquationWidth(dc) : 0;
}

void CPlotTrace::DrawRegression(HDC dc, int boxWidth, int output)
{
    if (!m_regression) return;
    m_regression->DrawCurve(dc, output);
    m_regression->DrawEquation(dc, boxWidth, output);
}

bool CPlotTrace::GetXValue(double time, float& value)
{
    return GetChannelValue(m_x, time, value);
}

bool CPlotTrace::GetYValue(double time, float& value)
{
    return GetChannelValue(m_y, time + GetYDelay(), value);
}

bool CPlotTrace::GetZValue(double time, float& value)
{
    return GetChannelValue(m_z, time, value);
}

bool CPlotTrace::GetChannelValue(CPlotData* data, double time, float& value)
{
    IFloatDataArray* array = data ? data->GetDataArray() : nullptr;
    if (!array || !array->GetValueAtTime(time, value)) return false;
    value = ConvertUnit(value, array->GetUnit(), data->GetUnit());
    return true;
}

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

POINT CPlotTrace::PixelOf(float x, float y) const
{
    return POINT{m_rect.left + m_control->GetHorzTicks()->ValueToPixel(x) + 1,
                 m_rect.bottom - m_control->GetVertTicks()->ValueToPixel(y) - 1};
}

void CPlotTrace::CollectPoints()
{
    CollectPointsFrom({this});
}

void CPlotTrace::CollectPointsFrom(const std::vector<CPlotTrace*>& traces)
{
    m_points.points.clear();
    IFloatDataArray* xArray = m_x ? m_x->GetDataArray() : nullptr;
    IFloatDataArray* zArray = m_z ? m_z->GetDataArray() : nullptr;
    IFloatDataArray* gateArray = m_gating ? m_gating->GetDataArray() : nullptr;
    struct Source {
        CPlotTrace* trace;
        IFloatDataArray* array;
        IUnit* unit;
    };
    std::vector<Source> sources;
    const Source* base = nullptr;
    for (CPlotTrace* trace : traces) {
        IFloatDataArray* y = trace->GetYData() ? trace->GetYData()->GetDataArray() : nullptr;
        if (y) sources.push_back({trace, y, trace->GetYData()->GetUnit()});
    }
    for (const Source& source : sources) {
        const double rate = source.array->GetRate();
        if (rate > 0 && (!base || rate > base->array->GetRate())) base = &source;
    }
    if (!xArray || sources.empty() || !GetActiveRange() || !base) return;
    double start = 0, end = 0;
    GetTimeWindow(start, end);
    const int count = static_cast<int>(base->array->GetCount());
    if (count <= 0) return;
    const int first = std::clamp(base->array->GetSampleIndexAfter(start), 0, count - 1);
    const int last = std::clamp(base->array->GetSampleIndex(end), 0, count - 1);
    if (last < first) return;
    m_points.xUnit = m_x->GetUnit();
    m_points.yUnit = sources.front().unit;
    m_points.zUnit = m_z ? m_z->GetUnit() : nullptr;
    IUnit* xFrom = xArray->GetUnit();
    IUnit* zFrom = zArray ? zArray->GetUnit() : nullptr;
    const CPlotTicks* horizontal = m_control->GetHorzTicks();
    const CPlotTicks* vertical = m_control->GetVertTicks();
    const double baseDelay = base->trace->GetYDelay();
    m_points.points.reserve(static_cast<size_t>(last - first) + 1);
    for (int j = first; j <= last; ++j) {
        const double t = base->array->GetSampleTime(static_cast<uint32_t>(j)) - baseDelay;
        float gate = 0;
        if (gateArray && !(gateArray->GetValueAtTime(t, gate) && gate > 0)) continue;
        float z = 0;
        if (zArray) zArray->GetValueAtTime(t, z);
        float x = 0;
        const bool hasX = xArray->GetValueAtTime(t, x);
        float sum = 0;
        int k = 0;
        for (const Source& source : sources) {
            float y = 0;
            if (!source.array->GetValueAtTime(t + source.trace->GetYDelay(), y)) continue;
            sum += ConvertUnit(y, source.array->GetUnit(), source.unit);
            ++k;
        }
        if (!hasX || k == 0) continue;
        PlotPoint point;
        point.x = ConvertUnit(x, xFrom, m_points.xUnit);
        point.y = sum / k;
        point.z = zArray ? ConvertUnit(z, zFrom, m_points.zUnit) : 0.0f;
        point.valid = 1;
        point.time = t;
        point.xCell = horizontal->GetCell(point.x);
        point.yCell = vertical->GetCell(point.y);
        m_points.points.push_back(point);
    }
}

// ---- overlay ----

CPlotOverlayTrace::CPlotOverlayTrace(CPlotMainTrace* main, CRange* range, CPlotAxis* x, CPlotAxis* y, CPlotAxis* z,
                                     CPlotData* gating)
    : CPlotTrace(main->GetControl(), x, y, z, gating), m_main(main), m_range(range)
{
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

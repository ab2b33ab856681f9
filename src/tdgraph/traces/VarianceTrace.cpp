#include "tdgraph/traces/VarianceTrace.h"

#include <algorithm>

#include "data/DataTypes.h"
#include "data/markers/Range.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/LapVariance.h"

using namespace tdgraph;

namespace {
// A lap's "Corr Dist" over the lap; null without it.
platform::ComPtr<IFloatDataArray> LapDistances(CRange* range)
{
    platform::ComPtr<IFloatDataArray> floats;
    IDataArray* raw = nullptr;
    if (!range || range->GetChannelData(FromUtf8(kVarianceDistanceChannel), &raw) < 0 || !raw) return floats;
    raw->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    raw->Release();
    return floats;
}
} // namespace

CXYMainVarianceTrace::CXYMainVarianceTrace(CXYGraph* pane) : CXYMainTrace(pane)
{
    SetChannelName(CQualifiedName("Variance"));
}

std::unique_ptr<CXYOverlayTrace> CXYMainVarianceTrace::CreateOverlay(CRange* range)
{
    return std::make_unique<CXYOverlayVarianceTrace>(this, range);
}

void CXYMainVarianceTrace::Draw(int pass, HDC dc, bool print)
{
    if (pass != 0) return;
    const auto& overlays = GetOverlays();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) (*it)->Draw(pass, dc, print);
}

bool CXYMainVarianceTrace::CalcValueRange(double& min, double& max, int& flags)
{
    bool found = false;
    for (const auto& overlay : GetOverlays()) {
        double lo = 0.0, hi = 0.0;
        int overlayFlags = 0;
        if (!overlay->CalcDataRange(lo, hi, overlayFlags)) continue;
        min = found ? std::min(min, lo) : lo;
        max = found ? std::max(max, hi) : hi;
        found = true;
    }
    if (found) flags |= kRangeMinFromData | kRangeMaxFromData;
    return found;
}

CXYOverlayVarianceTrace::CXYOverlayVarianceTrace(CXYMainTrace* main, CRange* range) : CXYOverlayTrace(main, range)
{
    Compute();
}

bool CXYOverlayVarianceTrace::Compute()
{
    if (m_data) return true;
    CRange* main = GetOwnRange();
    CRange* compared = GetComparedRange();
    platform::ComPtr<IFloatDataArray> mainDistance = LapDistances(main);
    platform::ComPtr<IFloatDataArray> comparedDistance = LapDistances(compared);
    if (!mainDistance || !comparedDistance) return false;
    DataArrayDesc description;
    description.rate = mainDistance->GetRate();
    description.count = static_cast<int32_t>(mainDistance->GetCount());
    description.startTime = mainDistance->GetStartTime();
    description.endTime = mainDistance->GetEndTime();
    IDataArray* raw = nullptr;
    platform::MakeComObject<CFloatDataType>()->CreateArray(&description, &raw);
    if (!raw) return false;
    platform::ComPtr<IFloatDataArray> result;
    raw->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&result));
    if (!result) {
        raw->Release();
        return false;
    }
    ComputeLapVariance(mainDistance.Get(), main->GetStartTime(), comparedDistance.Get(), compared->GetStartTime(),
                       result.Get());
    m_data.Attach(raw);
    return true;
}

void CXYOverlayVarianceTrace::Draw(int pass, HDC dc, bool print)
{
    if (Compute()) CXYTrace::Draw(pass, dc, print);
}

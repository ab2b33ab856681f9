/*
 * Shows how much time one lap gains or loses against others along the lap. The main trace has no
 * curve of its own: it hands drawing to the overlays made by CreateOverlay and merges their value
 * ranges. An overlay computes its array from the "Corr Dist" distances of both laps and stores it
 * in m_data, where the CXYTrace methods for drawing, scaling and cursor values pick it up. Pass 0
 * draws the curves and pass 1 refreshes the key rows.
 */
#include "tdgraph/traces/VarianceTrace.h"

#include <algorithm>

#include "data/DataTypes.h"
#include "data/markers/Range.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphKey.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/LapVariance.h"

using namespace tdgraph;

namespace {
// Seconds gained or lost, to the millisecond.
constexpr int kVarianceDecimals = 3;
constexpr unsigned int kIdsNoOverlays = 12800;

// A lap's "Corr Dist" over the lap; null without it.
platform::ComPtr<IFloatDataArray> LapDistances(CRange* range)
{
    platform::ComPtr<IFloatDataArray> floats;
    IDataArray* raw = nullptr;
    if (!range || range->GetChannelData(FromUtf8(kVarianceDistanceChannel), &raw) < 0 || !raw) return floats;
    raw->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&floats));
    // raw carries its own reference beside the one QueryInterface put in floats; if the array has
    // no float interface, floats stays null and the array is let go here.
    raw->Release();
    return floats;
}
} // namespace

CXYMainVarianceTrace::CXYMainVarianceTrace(CXYGraph* pane) : CXYMainTrace(pane)
{
    SetChannelName(CQualifiedName("Variance"));
}

CXYMainVarianceTrace::~CXYMainVarianceTrace()
{
    m_pane->GetKey().RemoveRow(this);
}

// Keeps a placeholder row in the key while there are no overlays. GetKeyRow tells whether the row
// is there, so repeated calls neither add it twice nor remove it twice.
void CXYMainVarianceTrace::Update()
{
    CXYMainTrace::Update();
    CXYGraphKey& key = m_pane->GetKey();
    const bool none = GetOverlays().empty();
    if (none && !GetKeyRow()) {
        CXYKeyRow* row = key.AddRow(this);
        SetKeyRow(row);
        row->a.text = LoadResourceString(kIdsNoOverlays);
        row->atDatum.text = row->a.text;
    } else if (!none && GetKeyRow()) {
        key.RemoveRow(this);
        SetKeyRow(nullptr);
    }
}

std::unique_ptr<CXYOverlayTrace> CXYMainVarianceTrace::CreateOverlay(CRange* range)
{
    return std::make_unique<CXYOverlayVarianceTrace>(this, range);
}

void CXYMainVarianceTrace::Draw(int pass, HDC dc, bool print)
{
    const auto& overlays = GetOverlays();
    if (pass == 1) {
        for (const auto& overlay : overlays) static_cast<CXYOverlayVarianceTrace*>(overlay.get())->UpdateKeyValues();
        return;
    }
    if (pass != 0) return;
    // Backwards, so that the first overlay is painted last and lies on top.
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) (*it)->Draw(pass, dc, print);
}

// Union over the overlays that have data: -0.2 to 0.5 and -0.4 to 0.1 give -0.4 to 0.5. Without
// any, min, max and flags stay untouched.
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
    SetKeyRow(m_pane->GetKey().AddRow(this));
    Compute();
}

CXYOverlayVarianceTrace::~CXYOverlayVarianceTrace()
{
    m_pane->GetKey().RemoveRow(this);
}

void CXYOverlayVarianceTrace::UpdateKeyValues()
{
    CXYKeyRow* row = GetKeyRow();
    CXYControl* control = m_pane->GetControl();
    if (!row) return;
    CRange* compared = GetComparedRange();
    row->a.swatch = control->GetComparedRangeKeyItem(compared);
    double value = 0.0;
    if (GetValueAtMarker(control->GetCursor()->GetMarker(), value)) {
        row->a.SetValue(kVarianceDecimals, value);
    } else {
        row->a.SetNotAvailable();
        // The message is written after SetNotAvailable so that it is the text that stays.
        row->a.text = LoadResourceString(kIdsNoOverlays);
    }
    if (control->GetShowDatum() && GetValueAtMarker(control->GetDatum()->GetMarker(), value))
        row->atDatum.SetValue(kVarianceDecimals, value);
    else
        row->atDatum.SetNotAvailable();
    UpdateKeyStatistics();
}

void CXYOverlayVarianceTrace::UpdateKeyStatistics()
{
    CXYKeyRow* row = GetKeyRow();
    CXYRangeAxis* axis = GetTimeAxis();
    if (!row || !m_pane->GetControl()->GetSettings().GetShowKeyStats()) return;
    IFloatDataArray* data = GetFloatData();
    double from = 0.0, to = 0.0;
    FloatArrayStatistics stats;
    if (data && axis && axis->GetViewTimeExtent(from, to, false) && data->GetStatistics(from, to, &stats))
        row->SetStats(kVarianceDecimals, stats.minimum, stats.minimumTime, stats.maximum, stats.maximumTime, stats.mean);
    else
        row->ClearStats();
}

// Returns at once when m_data is filled. DropData empties it, and the next Draw then computes it
// anew; a lap without distances leaves it empty and gives false.
bool CXYOverlayVarianceTrace::Compute()
{
    if (m_data) return true;
    CRange* main = GetOwnRange();
    CRange* compared = GetComparedRange();
    platform::ComPtr<IFloatDataArray> mainDistance = LapDistances(main);
    platform::ComPtr<IFloatDataArray> comparedDistance = LapDistances(compared);
    // LapDistances gives null for a null range, so past this check main and compared can be
    // dereferenced.
    if (!mainDistance || !comparedDistance) return false;
    DataArrayDesc description;
    // The result is sampled like the main lap's distance, one value for each of its samples.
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
    // m_data takes over raw's reference, so no Release follows; result drops the one it got from
    // QueryInterface.
    m_data.Attach(raw);
    return true;
}

void CXYOverlayVarianceTrace::Draw(int pass, HDC dc, bool print)
{
    if (Compute()) CXYTrace::Draw(pass, dc, print);
}

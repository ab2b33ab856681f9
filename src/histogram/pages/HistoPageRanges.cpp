/*
 * Works out scale ranges for the histogram pages, from a channel's display range, from its data,
 * or from one end of each. The calculations build temporary traces on the wanted range instead of
 * changing the ones on show. Flags tell the caller where each end came from: 1 and 2 for a minimum
 * and maximum from data, 4 and 8 for the same ends from the channel.
 */
#include "histogram/pages/HistoPageRanges.h"

#include <algorithm>

#include "data/markers/Range.h"
#include "display/window/CustomControl.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/histo/HistoTrace.h"

namespace histo {

bool TraceDataRange(CHistoTrace* trace, bool trustedOnly, const CQualifiedName& gating, double& minimum,
                    double& maximum)
{
    double low = 0, high = 0;
    // A channel without valid samples scans to an empty range.
    if (!trace->CalcDataRange(&low, &high, trustedOnly, gating) || low > high) return false;
    // Written only on success, so the caller's values survive a failed scan.
    minimum = low;
    maximum = high;
    return true;
}

bool ChannelScaleRange(CHistoControl* control, const CQualifiedName& channel, int scaleMode, bool trustedOnly,
                       const CQualifiedName& gating, double& minimum, double& maximum, int& flags)
{
    CHistoTrace trace(control, channel);
    trace.SetRange(control->GetMainRange(), true);
    int found = 0;
    float low = 0, high = 0;
    // Other modes skip the channel lookup, so found stays 0 and both ends come from the data.
    if (scaleMode == 0 && GetChannelDisplayRange(trace.GetChannel(), &low, &high, &found)) {
        minimum = low;
        maximum = high;
        flags |= 12;
        return true;
    }
    double dataLow = 0, dataHigh = 0;
    const bool data = TraceDataRange(&trace, trustedOnly, gating, dataLow, dataHigh);
    // Neither source gave anything, so the flags and limits are left as they were.
    if (!data && !(found & 12)) return false;
    flags |= found;
    // Each end prefers the channel. With a channel minimum of 0, no channel maximum and data from
    // 2 to 9, the result is 0 to 9 with flags 4 + 2 = 6.
    if (found & 4) {
        minimum = low;
    } else if (data) {
        minimum = dataLow;
        flags |= 1;
    }
    if (found & 8) {
        maximum = high;
    } else if (data) {
        maximum = dataHigh;
        flags |= 2;
    }
    // One display end without data gives no range.
    return data;
}

// Takes the largest scale over the traces, so that the tallest one fits. No traces gives 0.
double AutoValueScale(CHistoControl* control, const std::vector<std::unique_ptr<CHistoTrace>>& traces,
                      const CEvenWidthBandAxis& axis, int unitMode, bool allowOverlays, bool excludeUntrusted,
                      const CQualifiedName& gating)
{
    double scale = 0;
    auto consider = [&](CHistoTrace* trace) {
        double count = 0, percent = 0, time = 0;
        trace->CalcPeakValues(axis, &count, &percent, &time, excludeUntrusted, gating);
        scale = std::max(scale, control->CalcNiceScale(unitMode, count, percent, time));
    };
    for (const auto& trace : traces) {
        // Only the channel name is taken from the listed trace; the range is set anew to the main
        // range.
        CHistoTrace main(control, trace->GetChannelName());
        main.SetRange(control->GetMainRange(), true);
        consider(&main);
        // This skips the reference range as well as the overlays.
        if (!allowOverlays) continue;
        if (CRange* reference = control->GetReferenceRange()) {
            CHistoRefTrace other(control, trace.get());
            other.SetRange(reference, true);
            consider(&other);
        }
        if (CRangeList* overlays = control->GetOverlayRanges()) {
            for (CRange* range : *overlays) {
                CHistoOverlayTrace other(control, trace.get());
                other.SetRange(range, true);
                consider(&other);
            }
        }
    }
    return scale;
}

} // namespace histo

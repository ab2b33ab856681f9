#pragma once
// The value ranges the histogram's pages show and fill in: a channel's range
// over the component's main range (and its group), by scale mode.
#include <memory>
#include <vector>

#include "core/TextConversion.h"

class CEvenWidthBandAxis;

class CHistoControl;
class CHistoTrace;

namespace histo {

// The range of a channel on a scale in mode 0 (the channel's display range,
// ends it lacks from the data) or any other automatic mode (the data). The
// channel is taken on the main range with link-zoom. Flags gather 4 and 8
// for display ends, 1 and 2 for ends from the data. False without a range.
bool ChannelScaleRange(CHistoControl* control, const CQualifiedName& channel, int scaleMode, bool trustedOnly,
                       const CQualifiedName& gating, double& minimum, double& maximum, int& flags);

// The data range of a trace as it stands; false without data.
bool TraceDataRange(CHistoTrace* trace, bool trustedOnly, const CQualifiedName& gating, double& minimum,
                    double& maximum);

// The value axis's automatic maximum for the traces' channels counted on
// the main range into the axis's bins, in the unit mode; with overlays
// allowed to modify it, the reference and overlay laps count too.
double AutoValueScale(CHistoControl* control, const std::vector<std::unique_ptr<CHistoTrace>>& traces,
                      const CEvenWidthBandAxis& axis, int unitMode, bool allowOverlays, bool excludeUntrusted,
                      const CQualifiedName& gating);

} // namespace histo

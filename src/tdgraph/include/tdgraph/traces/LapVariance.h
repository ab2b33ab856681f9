#pragma once
// The time a compared lap gains or loses against the Main lap at the same
// distance travelled since each lap's start.
#include "data/IDataArray.h"

namespace tdgraph {
// For each sample of the Main lap's distance: when the compared lap reached
// the same distance from its start, later (positive) or earlier than the
// Main lap, in seconds. Samples where the Main distance is invalid or the
// compared lap never reaches it are left invalid. The result array has the
// layout of the Main distance array.
void ComputeLapVariance(IFloatDataArray* mainDistance, double mainStart, IFloatDataArray* comparedDistance,
                        double comparedStart, IFloatDataArray* result);
} // namespace tdgraph

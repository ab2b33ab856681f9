#pragma once
// The variance of three laps of 3 s at 10 Hz against the first: the second
// as fast as the first (10 m/s), the third at 8 m/s, which never reaches
// the Main lap's last 6 m.
#include <gtest/gtest.h>

#include "tdgraph/panes/VarianceGraph.h"
#include "tdgraph/traces/VarianceTrace.h"

// Samples 0..29 of the Main lap: the same pace gives 0; 8 m/s against
// 10 m/s loses k/40 s at sample k, up to the slower lap's last metre.
inline void ExpectEvenAndSlowerLapVariance(CXYVarianceGraph* pane)
{
    const auto& overlays = pane->GetVarianceTrace()->GetOverlays();
    ASSERT_EQ(2u, overlays.size());
    IFloatDataArray* even = overlays[0]->GetFloatData();
    IFloatDataArray* late = overlays[1]->GetFloatData();
    ASSERT_NE(nullptr, even);
    ASSERT_NE(nullptr, late);
    for (uint32_t k = 0; k < 29; ++k) {
        SCOPED_TRACE(k);
        float value = 1.0f;
        ASSERT_TRUE(even->GetValue(k, value));
        EXPECT_NEAR(0.0, value, 1e-4);
        if (k > 23) {
            EXPECT_FALSE(late->GetValue(k, value));
            continue;
        }
        ASSERT_TRUE(late->GetValue(k, value));
        EXPECT_NEAR(k / 40.0, value, 1e-4);
    }
}

/*
 * Checks GetChannelDisplayRange on a channel built over a descriptor: each end of the range comes
 * from its own float property and is reported by its own flag bit, 4 for the minimum and 8 for the
 * maximum.
 */
#include <gtest/gtest.h>

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/window/CustomControl.h"

TEST(ChannelDisplayRangeTest, BothEndsComeFromTheDescriptor)
{
    struct Case {
        bool hasMin, hasMax;
        bool result;
        int flags;
    };
    for (const Case c : {Case{true, true, true, 12}, Case{true, false, false, 4}, Case{false, true, false, 8},
                         Case{false, false, false, 0}}) {
        CChannelDescriptor descriptor;
        if (c.hasMin) descriptor.SetFloatProperty("DisplayMin", -2.5f);
        if (c.hasMax) descriptor.SetFloatProperty("DisplayMax", 7.0f);
        CChannel channel(&descriptor);
        // 100 matches neither property, so an end without a property shows that its output was
        // left alone.
        float min = 100, max = 100;
        int flags = 0;
        EXPECT_EQ(c.result, GetChannelDisplayRange(&channel, &min, &max, &flags));
        EXPECT_EQ(c.flags, flags);
        EXPECT_FLOAT_EQ(c.hasMin ? -2.5f : 100.0f, min);
        EXPECT_FLOAT_EQ(c.hasMax ? 7.0f : 100.0f, max);
    }
    float min = 0, max = 0;
    int flags = 0;
    EXPECT_FALSE(GetChannelDisplayRange(nullptr, &min, &max, &flags));
}

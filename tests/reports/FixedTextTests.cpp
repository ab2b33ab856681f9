// Fixed-point text of floats written without the runtime's formatter comes
// out as the runtime writes it: plain values, ties, values rounding to zero,
// negative zero, large and special values, 0 to 10 decimals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "reports/FixedText.h"

namespace {

tstring Runtime(float value, int decimals)
{
    tstring text;
    text.Format(L"%.*f", decimals, static_cast<double>(value));
    return text;
}

} // namespace

TEST(FixedTextTest, WritesWhatTheRuntimeWrites)
{
    const float chosen[] = {57.23f, -57.23f, 0.125f, -0.125f, 2.5f, -2.5f, 0.5f, 1.5f, 12.345f, 0.005f, -0.004f,
                            -0.0f, 0.0f, 99.995f, 999999.9f, 1e-7f, 1e10f, 3.4e38f, 16777215.0f, 0.1f,
                            INFINITY, -INFINITY, NAN};
    for (int decimals = 0; decimals <= 10; ++decimals) {
        for (float value : chosen) {
            tstring text;
            FormatFixed(text, value, decimals);
            EXPECT_EQ(text, Runtime(value, decimals)) << value << " " << decimals;
        }
    }
    // Floats of every size and sign, from their bits.
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        const uint32_t bits = (state & 0x807FFFFFu) | (((state >> 23) % 40 + 107) << 23);   // about 2^-20 to 2^20
        float value;
        std::memcpy(&value, &bits, sizeof value);
        const int decimals = static_cast<int>(state % 7);
        tstring text;
        FormatFixed(text, value, decimals);
        ASSERT_EQ(text, Runtime(value, decimals)) << value << " " << decimals;
    }
}

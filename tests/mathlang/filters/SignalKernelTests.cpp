// Derivative, smoothing, integration and the recursive filters against rows
// computed independently by make_reference_table.py (numpy/scipy), and
// against worked design figures.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "mathlang/filters/IirFilters.h"
#include "mathlang/filters/WindowKernels.h"

namespace {

// One operation with its expected output, holding one entry of values and valid per input sample.
// Where valid is 0 the value is not compared. The table included below uses both row types, so
// they must be declared before it.
struct KernelReferenceRow {
    const char* operation;
    bool withGaps;
    int order;  // window length for the window kernels
    double cutoff;
    std::vector<double> values;
    std::vector<int> valid;
};

// fc is the cutoff as a fraction of the sample rate, not in Hz. a holds the feed-forward and b the
// feedback coefficients, equally long.
struct ButterworthReferenceRow {
    int kind;
    int poles;
    double fc;
    std::vector<double> a;
    std::vector<double> b;
};

#include "FilterReferenceTable.inc"

// Owns the buffers a span points into.
struct SampleBuffer {
    std::vector<float> values;
    std::vector<BYTE> flags;
    // Holds plain pointers into the two vectors above. Moving a buffer keeps them good, since a
    // moved vector keeps its storage, but a copy's span would still point at the source.
    SampleSpan span;

    SampleBuffer(size_t count, double rate) : values(count, 0.0f), flags(count, 0)
    {
        // All flags start at 0, so a sample that an operation never writes counts as invalid. The
        // last member is the time between samples in seconds.
        span = {values.data(), flags.data(), static_cast<uint32_t>(count), 1.0 / rate};
    }
};

// The reference input; gap samples hold a wild value that must never reach
// a valid output.
SampleBuffer MakeInput(bool withGaps)
{
    SampleBuffer input(kReferenceInput.size(), kReferenceRate);
    input.values = kReferenceInput;
    // Assigning a vector may give it new storage, so the span is pointed at it again. The count
    // stays right because the buffer was created with the same size.
    input.span.values = input.values.data();
    std::fill(input.flags.begin(), input.flags.end(), 1);
    if (withGaps) {
        for (int gap : kReferenceGaps) {
            input.flags[gap] = 0;
            input.values[gap] = 1.0e6f;
        }
    }
    return input;
}

// Runs the operation named in the row. It returns void because ASSERT_TRUE and FAIL may only be
// used in functions that do; an unknown name fails the test instead of comparing an untouched
// buffer.
void RunOperation(const KernelReferenceRow& row, const SampleSpan& in, SampleSpan& out)
{
    const std::string operation = row.operation;
    const double rate = in.Rate();
    if (operation == "derivative") {
        DerivativeOverPoints(in, out, row.order);
    } else if (operation == "smooth") {
        SmoothOverPoints(in, out, row.order);
    } else if (operation == "integrate") {
        IntegrateOverTime(in, out);
    } else if (operation == "rc_lp" || operation == "rc_hp") {
        const IirCoefficients filter =
            operation == "rc_lp" ? RcLowPass(row.cutoff, rate) : RcHighPass(row.cutoff, rate);
        // The RC filter needs working space as long as the input, and the caller supplies it.
        SampleBuffer scratch(in.count, rate);
        RunRcFilter(in, out, filter, RcPassCode(row.order), scratch.span);
    } else if (operation == "cheby_lp" || operation == "cheby_hp") {
        // A positive order is the number of poles. A negative one is halved, so -8 gives 4 poles,
        // and it also sets the last argument of RunIirFilter.
        const int poles = row.order > 0 ? row.order : -row.order / 2;
        const int kind = operation == "cheby_lp" ? kChebyshevLowPass : kChebyshevHighPass;
        // The design takes the cutoff relative to the sample rate, hence the division.
        const IirCoefficients filter = DesignChebyshevFilter(row.cutoff / rate, kind, 0.0, poles);
        ASSERT_TRUE(RunIirFilter(in, out, filter, row.order < 0));
    } else {
        FAIL() << "unknown operation " << operation;
    }
}

TEST(SignalKernelTest, MatchesIndependentlyComputedRows)
{
    // With an empty table the loop would check nothing and the test would still pass.
    ASSERT_FALSE(kKernelReferenceRows.empty());
    for (const KernelReferenceRow& row : kKernelReferenceRows) {
        SCOPED_TRACE(std::string(row.operation) + " order " + std::to_string(row.order) +
                     (row.withGaps ? " with gaps" : ""));
        const SampleBuffer input = MakeInput(row.withGaps);
        SampleBuffer output(input.values.size(), kReferenceRate);
        RunOperation(row, input.span, output.span);
        ASSERT_EQ(row.values.size(), output.values.size());
        for (size_t i = 0; i < row.values.size(); ++i) {
            // Validity comes first and stops the test on a mismatch; the value of an invalid
            // sample means nothing and is skipped.
            ASSERT_EQ(row.valid[i], output.flags[i] != 0 ? 1 : 0) << "validity of sample " << i;
            if (row.valid[i] == 0)
                continue;
            // Absolute up to a magnitude of 1 and relative above it: an expected value of 50 may
            // be off by 0.001. Samples are floats, so a fixed small limit would fail on large
            // values.
            const double tolerance = 2e-5 * std::max(1.0, std::fabs(row.values[i]));
            EXPECT_NEAR(row.values[i], output.values[i], tolerance) << "sample " << i;
        }
    }
}

TEST(SignalKernelTest, ButterworthDesignsMatchReferenceCoefficients)
{
    for (const ButterworthReferenceRow& row : kButterworthReferenceRows) {
        SCOPED_TRACE("kind " + std::to_string(row.kind) + " poles " + std::to_string(row.poles) + " fc " +
                     std::to_string(row.fc));
        // A ripple of 0 makes the Chebyshev design a Butterworth one, so both share the same code.
        const IirCoefficients filter = DesignChebyshevFilter(row.fc, row.kind, 0.0, row.poles);
        // The loop uses one index for all four vectors, so the sizes must agree before it starts.
        ASSERT_EQ(row.a.size(), filter.a.size());
        ASSERT_EQ(row.b.size(), filter.b.size());
        for (size_t i = 0; i < row.a.size(); ++i) {
            EXPECT_NEAR(row.a[i], filter.a[i], 1e-9 * std::max(1.0, std::fabs(row.a[i]))) << "a" << i;
            EXPECT_NEAR(row.b[i], filter.b[i], 1e-9 * std::max(1.0, std::fabs(row.b[i]))) << "b" << i;
        }
    }
}

// Worked figures of the design, to seven significant digits.
TEST(SignalKernelTest, ChebyshevDesignWorkedExamples)
{
    struct Case {
        int kind;
        double ripple;
        int poles;
        std::vector<double> a;
        std::vector<double> b;
    };
    // A quick check for new rows: a low pass must let a constant through unchanged. For two poles
    // the a values add up to 0.2698211, and 1 minus the sum of b is also 0.2698211, which gives a
    // gain of 1.
    const Case cases[] = {
        {kChebyshevLowPass, 0.5, 4, {0.0027808, 0.0111230, 0.0166845, 0.0111230, 0.0027808},
         {0.0, 2.7640305, -3.1228527, 1.6645530, -0.3502230}},
        {kChebyshevLowPass, 0.0, 2, {0.0674553, 0.1349105, 0.0674553}, {0.0, 1.1429805, -0.4128016}},
        {kChebyshevHighPass, 0.0, 2, {0.6389455, -1.2778911, 0.6389455}, {0.0, 1.1429805, -0.4128016}},
    };
    for (const Case& c : cases) {
        const IirCoefficients filter = DesignChebyshevFilter(0.1, c.kind, c.ripple, c.poles);
        ASSERT_EQ(c.a.size(), filter.a.size());
        for (size_t i = 0; i < c.a.size(); ++i) {
            // The figures are rounded to seven decimals, which can be off by 5e-8; the limit is
            // just above that.
            EXPECT_NEAR(c.a[i], filter.a[i], 6e-8) << "a" << i;
            EXPECT_NEAR(c.b[i], filter.b[i], 6e-8) << "b" << i;
        }
    }
}

TEST(SignalKernelTest, PointsForTimeIntervalRoundsHalvesToEven)
{
    struct Case {
        float interval;
        float rate;
        int points;
    };
    // The cases fit twice the rounded half width plus one, and at least 3. 0.5 s at 10 spans 5
    // samples: half is 2.5, rounded to 2, giving 5 points. At 14 the half is 3.5, rounded to 4,
    // giving 9.
    const Case cases[] = {{1.0f, 100.0f, 101}, {0.5f, 10.0f, 5}, {0.5f, 14.0f, 9},
                          {0.05f, 10.0f, 3}, {0.0f, 50.0f, 3},   {0.1f, 20.0f, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(c.points, PointsForTimeInterval(c.interval, c.rate)) << c.interval << " s at " << c.rate;
}

TEST(SignalKernelTest, FilterOrdersAndPassCodes)
{
    // Runs past both ends of the two lists and over the gaps, including 0, so an order accepted by
    // mistake shows up as well as one wrongly refused.
    for (int order = -14; order <= 8; ++order) {
        const bool rc = order == -2 || order == -1 || order == 1 || order == 2 || order == 3;
        const bool cheby = order == -12 || order == -8 || order == -4 || order == 2 || order == 4 || order == 6;
        EXPECT_EQ(rc, IsRcFilterOrder(order)) << order;
        EXPECT_EQ(cheby, IsChebyshevFilterOrder(order)) << order;
    }
    // Negative orders move up by one and the positive one stays as it is.
    EXPECT_EQ(-1, RcPassCode(-2));
    EXPECT_EQ(0, RcPassCode(-1));
    EXPECT_EQ(3, RcPassCode(3));
    EXPECT_TRUE(IsCutoffInRange(4.9, 10.0));
    // Half the rate and 0 are both outside: the limits themselves do not belong to the range.
    EXPECT_FALSE(IsCutoffInRange(5.0, 10.0));
    EXPECT_FALSE(IsCutoffInRange(0.0, 10.0));
    EXPECT_FALSE(IsCutoffInRange(-1.0, 10.0));
    EXPECT_TRUE(IsRippleInRange(99.9));
    EXPECT_FALSE(IsRippleInRange(100.0));
}

// A zero cutoff makes every feed-forward coefficient not a number: the run
// reports it and nothing past that point is offered as valid.
TEST(SignalKernelTest, UnstableChebyshevRunIsReported)
{
    const SampleBuffer input = MakeInput(false);
    SampleBuffer output(input.values.size(), kReferenceRate);
    // Calls the design directly with a cutoff of 0, which IsCutoffInRange would refuse.
    const IirCoefficients filter = DesignChebyshevFilter(0.0, kChebyshevLowPass, 0.0, 2);
    EXPECT_FALSE(RunIirFilter(input.span, output.span, filter, false));
    // The first sample is passed through from the input and stays valid even though the run fails.
    // The loop below starts at 2, the number of poles, and makes no statement about sample 1.
    EXPECT_EQ(1, output.flags[0]);
    EXPECT_EQ(input.values[0], output.values[0]);
    for (size_t i = 2; i < output.flags.size(); ++i)
        EXPECT_EQ(0, output.flags[i]) << i;
}

TEST(SignalKernelTest, WindowLongerThanDataLeavesEverySampleInvalid)
{
    const SampleBuffer input = MakeInput(false);
    SampleBuffer derivative(input.values.size(), kReferenceRate);
    SampleBuffer smooth(input.values.size(), kReferenceRate);
    // The test depends on the reference input being shorter than 200 samples; a longer table would
    // need a longer window here.
    DerivativeOverPoints(input.span, derivative.span, 200);
    SmoothOverPoints(input.span, smooth.span, 200);
    for (size_t i = 0; i < input.values.size(); ++i) {
        EXPECT_EQ(0, derivative.flags[i]);
        EXPECT_EQ(0, smooth.flags[i]);
    }
}

}  // namespace

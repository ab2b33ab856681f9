// The bulk reductions and the whole-number decode against plain loops over
// the same samples, in both instruction sets, over lengths that leave every
// kind of tail and span several blocks, with the values that test the rules:
// not-a-number, infinities, signed zeros and equal extremes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "data/RawSampleView.h"
#include "data/SampleReductions.h"

using dataarray::InstructionSet;
using dataarray::RunStatistics;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// These are neighbours of 16 and of 4096, and no samples at all; 9000 is two runs of 4096 with 808
// left over. MakeSamples plants its extremes only above 20 samples, so the lengths up to 17 carry
// random values alone.
constexpr size_t kLengths[] = {0, 1, 15, 16, 17, 33, 4095, 4096, 4097, 9000};

// SSE2 is taken for granted and AVX2 is asked for at run time. On a processor without AVX2 the
// tests still pass, but they have then compared only the SSE2 code.
std::vector<InstructionSet> SetsHere()
{
    std::vector<InstructionSet> sets = {InstructionSet::Sse2};
    if (dataarray::HasInstructionSet(InstructionSet::Avx2)) sets.push_back(InstructionSet::Avx2);
    return sets;
}

std::string Label(InstructionSet set, size_t length, const char* what)
{
    return std::string(set == InstructionSet::Avx2 ? "AVX2" : "SSE2") + ", " + std::to_string(length) + " samples, " +
           what;
}

// Values that sum exactly in double in any order (multiples of 1/8 below
// 2^12), with rare repeated extremes, zeros of both signs and gaps.
struct Samples {
    std::vector<float> values;
    // Zero marks an invalid sample; every other value marks a valid one.
    std::vector<BYTE> flags;
};

// The seed makes the data the same on each run, so a failure can be repeated. Random values lie
// within -4000 to 4000 (32000 / 8), which leaves 5000 and 9000 free for planted samples that no
// random one can reach.
Samples MakeSamples(size_t length, unsigned seed, bool specials)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> eighths(-32000, 32000);
    Samples s;
    s.values.resize(length);
    s.flags.resize(length);
    for (size_t i = 0; i < length; ++i) {
        s.values[i] = static_cast<float>(eighths(random)) / 8.0f;
        // About one sample in seven is invalid. Valid flags run from 1 to 200, so some have their
        // top bit set: code that tests for exactly 1, or for a positive signed byte, would
        // disagree with the plain loop.
        s.flags[i] = static_cast<BYTE>(random() % 7 == 0 ? 0 : 1 + random() % 200);
    }
    if (length > 20) {
        // Equal extremes (the first must win), and zeros of both signs.
        s.values[length / 3] = s.values[length / 2] = 5000.0f;
        // The later of the two lowest values is the very last sample. At length 4097 that is index
        // 4096, one past a run of 4096, while the minimum's index must still be 4097 / 5 = 819.
        s.values[length / 5] = s.values[length - 1] = -5000.0f;
        // The random flags may have made these samples invalid, which would leave the extremes out
        // of the reduction, so they are made valid here.
        s.flags[length / 3] = s.flags[length / 2] = s.flags[length / 5] = s.flags[length - 1] = 1;
        s.values[length / 7] = -0.0f;
        s.values[length / 4] = 0.0f;
        // An invalid sample beyond every valid one counts for nothing.
        s.values[length / 6] = 9000.0f;
        // 9000 would become the maximum if a reduction looked at the value before the flag. In the
        // runs without flags the same sample does count, and the maximum is then 9000 unless an
        // infinity is present.
        s.flags[length / 6] = 0;
    }
    // The places are set apart by integer division, so short arrays share some. At length 33 both
    // 33 / 9 and 33 / 10 give 3, where the negative infinity replaces the positive one, and the
    // not-a-number at 4 replaces the negative zero. From 4095 samples on the places are all
    // different.
    if (specials && length > 20) {
        s.values[length / 8] = kNaN;
        s.values[length / 9] = kInfinity;
        s.values[length / 10] = -kInfinity;
        s.flags[length / 8] = s.flags[length / 9] = s.flags[length / 10] = 1;
    }
    return s;
}

// The reference the bulk code is measured against: it goes on from the state it is given and
// passes valid samples in order to Take, with their index counted from first. Null flags mean that
// every sample is valid. As it uses Take itself, it shows that the bulk code follows Take's rules,
// not that those rules are right.
template <class Value>
RunStatistics<Value> PlainStatistics(RunStatistics<Value> s, const Value* values, const BYTE* flags, size_t count,
                                     int64_t first)
{
    for (size_t i = 0; i < count; ++i) {
        if (!flags || flags[i]) s.Take(first + static_cast<int64_t>(i), values[i]);
    }
    return s;
}

// Comparing the bits tells -0.0 from 0.0, which == would not, so the fold has to keep the same
// zero as the plain loop. Two not-a-numbers count as equal whatever their bits.
bool SameFloat(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

}  // namespace

TEST(SampleReductions, StatisticsAreThoseOfThePlainLoopBitForBit)
{
    for (InstructionSet set : SetsHere()) {
        for (size_t length : kLengths) {
            for (bool specials : {false, true}) {
                // The length is the seed, so both instruction sets, with and without flags, see
                // the same samples.
                const Samples s = MakeSamples(length, static_cast<unsigned>(length), specials);
                for (bool withFlags : {true, false}) {
                    const BYTE* flags = withFlags ? s.flags.data() : nullptr;
                    const std::string label =
                        Label(set, length, specials ? "with specials" : "plain") + (withFlags ? ", flags" : ", no flags");
                    // Started from the array's bounds, and from a state that
                    // earlier samples left.
                    for (const RunStatistics<float>& start :
                         {RunStatistics<float>(3.4028235e38f, -3.4028235e38f, 7), [] {
                              // The state left by earlier samples: the minimum -10 at index 3 and
                              // the maximum 10 at index 4. With length 0 nothing is folded in and
                              // these must come back unchanged.
                              RunStatistics<float> taken(3.4028235e38f, -3.4028235e38f, 0);
                              taken.Take(3, -10.0f);
                              taken.Take(4, 10.0f);
                              return taken;
                          }()}) {
                        RunStatistics<float> folded = start;
                        // The first sample counts as index 100, so an index reported without that
                        // base, or one kept from the earlier samples at 3 and 4, shows at once.
                        dataarray::FoldStatistics(folded, s.values.data(), flags, length, 100, set);
                        const RunStatistics<float> plain = PlainStatistics(start, s.values.data(), flags, length, 100);
                        EXPECT_TRUE(SameFloat(folded.minimum, plain.minimum)) << label << ": " << folded.minimum;
                        EXPECT_TRUE(SameFloat(folded.maximum, plain.maximum)) << label << ": " << folded.maximum;
                        EXPECT_EQ(folded.minimumIndex, plain.minimumIndex) << label;
                        EXPECT_EQ(folded.maximumIndex, plain.maximumIndex) << label;
                        // A not-a-number never equals itself, so EXPECT_EQ would fail even where
                        // both sums agree. Such a sum comes from a not-a-number sample, or from
                        // adding infinities of both signs. Other sums are compared exactly, which
                        // the multiples of 1/8 allow whatever the order of adding.
                        if (std::isnan(plain.sum)) EXPECT_TRUE(std::isnan(folded.sum)) << label;
                        else EXPECT_EQ(folded.sum, plain.sum) << label;
                        EXPECT_EQ(folded.count, plain.count) << label;
                    }

                    float low = 3.4028235e38f, high = -3.4028235e38f;
                    dataarray::FoldMinMax(low, high, s.values.data(), flags, length, set);
                    const RunStatistics<float> plain =
                        PlainStatistics(RunStatistics<float>(3.4028235e38f, -3.4028235e38f, 0), s.values.data(), flags,
                                        length, 0);
                    EXPECT_TRUE(SameFloat(low, plain.minimum)) << label;
                    EXPECT_TRUE(SameFloat(high, plain.maximum)) << label;

                    // The sum and the count start away from zero to show that FoldSum adds to what
                    // it is given. If it overwrote them, the results would be 0.5 and 2 too small.
                    // 0.5 is itself a multiple of 1/8, so the comparison stays exact.
                    double sum = 0.5;
                    int64_t taken = 2;
                    dataarray::FoldSum(sum, taken, s.values.data(), flags, length, set);
                    EXPECT_TRUE(std::isnan(plain.sum) ? std::isnan(sum) : sum == plain.sum + 0.5) << label;
                    EXPECT_EQ(taken, plain.count + 2) << label;
                }
            }
        }
    }
}

// Random values cover the whole 32-bit range. Even 9000 of them, each at most 2^31 in size, add up
// to less than 2^45, so the sum is exact in a double as well as in a 64-bit integer and can be
// compared with ==.
TEST(SampleReductions, IntegerStatisticsAreExact)
{
    for (InstructionSet set : SetsHere()) {
        for (size_t length : kLengths) {
            std::mt19937 random(static_cast<unsigned>(length));
            std::vector<int32_t> values(length);
            std::vector<BYTE> flags(length);
            for (size_t i = 0; i < length; ++i) {
                values[i] = static_cast<int32_t>(random());
                flags[i] = random() % 5 != 0;
            }
            // The planted extremes are the limits of the type. A comparison that took the words as
            // unsigned would rank INT32_MIN above INT32_MAX and swap the two. Each stands twice,
            // so the index must be that of the first.
            if (length > 20) {
                values[length / 3] = values[length / 2] = INT32_MAX;
                values[length / 5] = values[length - 1] = INT32_MIN;
                flags[length / 3] = flags[length / 2] = flags[length / 5] = flags[length - 1] = 1;
            }
            const std::string label = Label(set, length, "integers");
            const RunStatistics<int32_t> start(INT32_MAX, INT32_MIN, 0);
            RunStatistics<int32_t> folded = start;
            dataarray::FoldStatistics(folded, values.data(), flags.data(), length, 0, set);
            const RunStatistics<int32_t> plain = PlainStatistics(start, values.data(), flags.data(), length, 0);
            EXPECT_EQ(folded.minimum, plain.minimum) << label;
            EXPECT_EQ(folded.maximum, plain.maximum) << label;
            EXPECT_EQ(folded.minimumIndex, plain.minimumIndex) << label;
            EXPECT_EQ(folded.maximumIndex, plain.maximumIndex) << label;
            EXPECT_EQ(folded.sum, plain.sum) << label;
            EXPECT_EQ(folded.count, plain.count) << label;

            int32_t low = INT32_MAX, high = INT32_MIN;
            dataarray::FoldMinMax(low, high, values.data(), flags.data(), length, set);
            EXPECT_EQ(low, plain.minimum) << label;
            EXPECT_EQ(high, plain.maximum) << label;
        }
    }
}

TEST(SampleReductions, SearchesAndGroupExtremesMatchPlainLoops)
{
    for (InstructionSet set : SetsHere()) {
        for (size_t length : kLengths) {
            const Samples s = MakeSamples(length, static_cast<unsigned>(length) + 1, true);
            const std::string label = Label(set, length, "search");
            // 5000 stands at two places and the first must be found. The two zeros compare equal,
            // so either target finds the first valid zero of either sign. 1e9 lies beyond every
            // planted finite value and is never found.
            for (float target : {5000.0f, -0.0f, 0.0f, 1e9f}) {
                // The length stands for "not found" and also keeps the loop running; the first
                // match changes expected and ends it.
                size_t expected = length;
                for (size_t i = 0; i < length && expected == length; ++i) {
                    if (s.flags[i] && s.values[i] == target) expected = i;
                }
                EXPECT_EQ(dataarray::FindFirstEqual(s.values.data(), s.flags.data(), length, target, set), expected)
                    << label << " for " << target;
            }
            for (size_t size : {16u, 64u}) {
                // Rounded up, so a part group at the end counts: 33 samples in groups of 16 give
                // (33 + 15) / 16 = 3 groups, the last with a single sample. No samples give no
                // groups.
                const size_t groups = (length + size - 1) / size;
                std::vector<float> minima(groups), maxima(groups);
                dataarray::GroupExtremes(s.values.data(), s.flags.data(), length, size, minima.data(), maxima.data(),
                                         set);
                for (size_t g = 0; g < groups; ++g) {
                    // A group without a valid finite sample keeps these, a minimum above its
                    // maximum, and GroupExtremes must return the same pair. Unlike the statistics,
                    // the group extremes leave infinities out.
                    float low = kInfinity, high = -kInfinity;
                    for (size_t i = g * size; i < std::min(length, (g + 1) * size); ++i) {
                        if (!s.flags[i] || !std::isfinite(s.values[i])) continue;
                        low = std::min(low, s.values[i]);
                        high = std::max(high, s.values[i]);
                    }
                    // Signed zeros draw alike: compare values.
                    EXPECT_EQ(minima[g], low) << label << ", groups of " << size << ", group " << g;
                    EXPECT_EQ(maxima[g], high) << label << ", groups of " << size << ", group " << g;
                }
            }
        }
    }
    // The first valid flag among invalid ones, and the first invalid one
    // among valid flags of any value.
    for (const bool valid : {true, false}) {
        const auto find = valid ? dataarray::FindFirstValid : dataarray::FindFirstInvalid;
        // The array starts without a match, so the search must return its size. 0x80 is a valid
        // flag with only the top bit set.
        std::vector<BYTE> flags(100, valid ? 0 : 0x80);
        EXPECT_EQ(find(flags.data(), flags.size()), 100u) << valid;
        for (size_t at : {0u, 15u, 16u, 40u, 99u}) {
            std::fill(flags.begin(), flags.end(), valid ? 0 : 1);
            flags[at] = valid ? 3 : 0;
            // A second match at the end, so that a search returning the last match would fail.
            // When at is 99 this overwrites the flag just set, but with another match, and 99
            // stays the right answer.
            flags[99] = valid ? 1 : 0;
            EXPECT_EQ(find(flags.data(), flags.size()), at) << valid;
        }
    }
}

// Whole numbers from raw words in bulk, for runs long enough for a table,
// short runs and slopes: every raw value gives the number worked out here
// in 128-bit arithmetic, truncated towards zero and saturated to 32 bits.
TEST(SampleReductions, WholeNumberDecodeGivesEveryRawValuesNumber)
{
    // A raw word becomes raw * multiplier / divisor * 10^-exponent, cut to a whole number, plus
    // the offset. With {7, 3, 2, 1} raw 1000 gives 7000 / 300 = 23.3, cut to 23, plus 1 = 24. With
    // {-3, 7, 0, -5} raw 5 gives -15 / 7, cut to -2 and not -3, minus 5 = -7.
    struct Scaling {
        int16_t multiplier, divisor, exponent, offset;
    } scalings[] = {
        {3, 7, 0, 12},   {-3, 7, 0, -5}, {3, -7, 0, 0},  {1, 1, 0, 0},    {10, 5, 0, 3},    {7, 3, 2, 1},
        {1, 3, -1, 0},   {-9, 4, -3, 7}, {32767, 1, -9, 0}, {10000, 1, -14, 0}, {-10000, 3, -14, 5}, {13, 1024, 4, -32768},
        {32767, -32768, 14, 32767}, {0, 5, 0, 9},
    };
    std::vector<int16_t> every(65536);
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int16_t>(INT16_MIN + static_cast<int>(i));
    std::vector<int32_t> values(every.size());
    std::vector<BYTE> flags(every.size());
    for (const Scaling& c : scalings) {
        RawSampleBlock block;
        // The limits are in raw words and decide the flag alone: raw -1001 gets flag 0, but its
        // number is still decoded and checked.
        block.minimum = -1000;
        block.maximum = 2000;
        block.decimalExponent = c.exponent;
        block.multiplier = c.multiplier;
        block.divisor = c.divisor;
        block.offset = c.offset;
        const dataarray::CRawIntScaler scaler(block);
        __int128 multiplier = c.multiplier, divisor = c.divisor;
        // The power of ten goes to one side of the fraction, so nothing is rounded before the one
        // division. For {10000, 1, -14, 0} the multiplier becomes 10^18; times a raw 32767 that is
        // past 64 bits, hence the 128-bit type.
        for (int e = 0; e < std::abs(c.exponent); ++e) (c.exponent < 0 ? multiplier : divisor) *= 10;
        for (size_t run : {every.size(), size_t{100}}) {
            // The short run starts at raw -32768 + 30000 = -2768 and ends at -2669. That is wholly
            // below the minimum, so its flags are all 0.
            const size_t first = run == every.size() ? 0 : 30000;
            scaler.Decode(every.data() + first, run, values.data(), flags.data());
            for (size_t i = 0; i < run; ++i) {
                const int raw = every[first + i];
                const __int128 whole = multiplier * raw / divisor + c.offset;
                // The limit is applied after the offset, while the number is still 128 bits wide;
                // narrowing first would wrap instead of saturating.
                const int32_t expected =
                    static_cast<int32_t>(whole < INT32_MIN ? INT32_MIN : (whole > INT32_MAX ? INT32_MAX : whole));
                ASSERT_EQ(values[i], expected) << "scaling " << (&c - scalings) << ", run " << run << ", raw " << raw;
                ASSERT_EQ(flags[i], raw >= -1000 && raw <= 2000 ? 1 : 0) << "raw " << raw;
            }
        }
    }
}

// The extremes of the words within a range, over lengths around both vector
// widths and ranges that take all, some, one or none of the words: those a
// plain loop finds, and false where no word lies within.
TEST(SampleReductions, WordExtremesWithinARangeMatchAPlainLoop)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> spread(INT16_MIN, INT16_MAX);
    // {10, -10} is upside down and takes no word. {-100000, 100000} takes them all, but only if
    // the bounds stay wider than 16 bits: cut to int16_t they would be 31072 and -31072, and no
    // word would lie within.
    const std::pair<int, int> ranges[] = {{INT16_MIN, INT16_MAX}, {-1800, 1900}, {5, 5}, {10, -10},
                                          {INT16_MAX, INT16_MAX}, {-100000, 100000}};
    for (size_t length : {0u, 1u, 15u, 16u, 31u, 32u, 33u, 100u, 1000u}) {
        std::vector<int16_t> words(length);
        for (int16_t& word : words) word = static_cast<int16_t>(spread(random));
        if (length > 20) {
            words[length - 1] = INT16_MAX;   // the last word, past the vectors' runs
            // Gives the range {5, 5} a word to find, which random words alone would seldom do.
            words[length / 2] = 5;
        }
        for (const auto& [low, high] : ranges) {
            SCOPED_TRACE(testing::Message() << length << " words within " << low << ".." << high);
            bool any = false;
            int16_t lowest = INT16_MAX, highest = INT16_MIN;
            for (int16_t word : words) {
                if (word < low || word > high) continue;
                lowest = std::min(lowest, word);
                highest = std::max(highest, word);
                any = true;
            }
            int16_t foundLowest = 0, foundHighest = 0;
            ASSERT_EQ(dataarray::RawMinMax(words.data(), length, foundLowest, foundHighest, low, high), any);
            // Without a word in range only the false return is checked; what the two outputs hold
            // then is left open.
            if (!any) continue;
            EXPECT_EQ(foundLowest, lowest);
            EXPECT_EQ(foundHighest, highest);
        }
    }
}

// The formulas over logged 16-bit words read in place: a run longer than
// the blocks they are read in, and the words never decoded into a copy.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ReportLog.h"
#include "reports/ChannelRangeFigures.h"
#include "reports/RangeFormula.h"

namespace {

// 5,000 words at 100 Hz scaled 1:1: a saw of -100..100 with -300 at sample
// 3000 and 300 at 4000.
platform::ComPtr<IFloatDataArray> LoggedWords(CFloatDataArray*& logged)
{
    auto words = std::make_shared<std::vector<int16_t>>(5000);
    for (int i = 0; i < 5000; ++i) (*words)[i] = static_cast<int16_t>((i * 37) % 201 - 100);
    (*words)[3000] = -300;
    (*words)[4000] = 300;
    DataArrayDesc description;
    description.rate = 100.0;
    description.endTime = 50e6;
    IDataArray* raw = nullptr;
    platform::MakeComObject<CFloatDataType>()->CreateArray(&description, &raw);
    platform::ComPtr<IDataArray> array;
    array.Attach(raw);
    RawSampleBlock block;
    block.samples = words->data();
    block.count = static_cast<uint32_t>(words->size());
    block.minimum = -1000;
    block.maximum = 1000;
    logged = dynamic_cast<CFloatDataArray*>(raw);
    EXPECT_TRUE(logged && logged->ViewRawSamples(block, words));
    platform::ComPtr<IFloatDataArray> floats;
    array.As(floats);
    return floats;
}

} // namespace

TEST(ChannelFiguresTest, ScansLoggedWordsInPlaceAcrossBlocks)
{
    CFloatDataArray* logged = nullptr;
    platform::ComPtr<IFloatDataArray> floats = LoggedWords(logged);
    ASSERT_TRUE(floats && logged);
    // 0 to 49.995 s: samples 0 to 4998 scanned (the end's index excluded).
    struct Row {
        const char* key;
        float value;
        double time;   // seconds; -1 for none
    };
    // The deviation from a float running mean, by a script doing each float
    // operation in turn: 58.34275817871094.
    const Row rows[] = {
        {"rngmaths.float.absmax", 300.0f, 30.0},
        {"rngmaths.float.stddev", 58.34275817871094f, -1.0},
        {"rngmaths.float.min", -300.0f, 30.0},
        {"rngmaths.float.max", 300.0f, 40.0},
    };
    for (const Row& row : rows) {
        auto formula = CreateRangeFormula(row.key);
        auto* floatFormula = dynamic_cast<CRangeFloatFormula*>(formula.get());
        ASSERT_TRUE(floatFormula) << row.key;
        float value = 0.0f;
        double time = 0.0;
        bool hasTime = false;
        ASSERT_TRUE(floatFormula->ComputeOrdered(floats.Get(), nullptr, 0.0, 49.995e6, value, time, hasTime)) << row.key;
        EXPECT_FLOAT_EQ(value, row.value) << row.key;
        EXPECT_EQ(hasTime, row.time >= 0) << row.key;
        if (row.time >= 0) {
            EXPECT_NEAR(time, row.time * 1e6, 1.0) << row.key;
        }
    }
    // The words were read where they lie.
    EXPECT_TRUE(logged->GetRawView());
}

TEST(ChannelFiguresTest, RangesScannedTogetherComeOutAsAlone)
{
    // Invalid samples (NaN) here and there, and ranges of different lengths,
    // one of a single index, one too short for a spread, one past the end,
    // some clear of the invalid samples, with a negative largest magnitude
    // or one shared by both signs.
    std::vector<float> samples(300);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(std::sin(0.37 * i) * 50.0 + (i % 7));
    samples[5] = samples[140] = NAN;
    samples[60] = -99.0f;
    samples[61] = 99.0f;
    samples[230] = -120.0f;
    auto array = SampledFloats(10.0, samples);
    const double ranges[][2] = {{0.0, 9.95}, {3.0, 17.2},  {6.1, 6.1},   {12.0, 12.1}, {20.0, 35.0},
                                {0.5, 29.9}, {15.0, 19.9}, {21.3, 27.7}, {5.5, 6.5}};
    constexpr int kRanges = static_cast<int>(std::size(ranges));
    const unsigned both = CChannelRangeFigures::kScanAbsMax | CChannelRangeFigures::kScanStdDev;
    // The samples in memory, and logged words that each lane's reader
    // decodes into storage of its own.
    CFloatDataArray* logged = nullptr;
    platform::ComPtr<IFloatDataArray> words = LoggedWords(logged);
    ASSERT_TRUE(words);
    // Two to sixteen ranges at once, picked by a first range and a step
    // through the list; the scans all alike, or the last lane's different;
    // in vector lanes and without.
    for (auto set : {dataarray::InstructionSet::Avx2, dataarray::InstructionSet::Sse2})
        for (IFloatDataArray* data : {array.Get(), words.Get()})
            for (unsigned lastScans :
                 {both, unsigned(CChannelRangeFigures::kScanAbsMax), unsigned(CChannelRangeFigures::kScanStdDev)})
                for (size_t count = 2; count <= CChannelRangeFigures::kMaxTogether; ++count)
                    for (int first = 0; first < kRanges; ++first)
                        for (int step = 1; step < kRanges; ++step) {
                            std::vector<CChannelRangeFigures> alone, together;
                            for (size_t k = 0; k < count; ++k) {
                                const auto& r = ranges[(first + k * step) % kRanges];
                                const unsigned scans = k + 1 == count ? lastScans : both;
                                alone.emplace_back(data, r[0] * 1e6, r[1] * 1e6, scans);
                                together.emplace_back(data, r[0] * 1e6, r[1] * 1e6, scans);
                            }
                            std::vector<CChannelRangeFigures*> lanes;
                            for (auto& figures : together) lanes.push_back(&figures);
                            CChannelRangeFigures::ScanTogether(lanes.data(), lanes.size(), set);
                            for (size_t k = 0; k < count; ++k) {
                                const auto where = ::testing::Message()
                                                   << (set == dataarray::InstructionSet::Avx2 ? "AVX2, " : "SSE2, ")
                                                   << (data == words.Get() ? "words: " : "memory: ") << count << " from "
                                                   << first << " by " << step << ", lane " << k;
                                // Left alone where there is no figure.
                                float v1 = -1, v2 = -1;
                                double t1 = -1, t2 = -1;
                                EXPECT_EQ(alone[k].GetAbsMax(v1, t1), together[k].GetAbsMax(v2, t2)) << where;
                                EXPECT_EQ(v1, v2) << where;
                                EXPECT_EQ(t1, t2) << where;
                                EXPECT_EQ(alone[k].GetStdDev(v1), together[k].GetStdDev(v2)) << where;
                                EXPECT_EQ(v1, v2) << where;
                            }
                        }
}

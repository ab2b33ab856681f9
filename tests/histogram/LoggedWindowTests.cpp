// The histogram, the FFT and the suspension histogram over one lap of
// logged channels: their samples
// are read where they lie, nothing decoded into the channels' arrays, and
// the plots come out as they do over the same values held in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../tdgraph/GraphFixture.h"
#include "histogram/fft/FFTControl.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/suspension/SuspensionHistoControl.h"

namespace {

constexpr double kRate = 1000;
constexpr size_t kSamples = 10000;   // ten seconds, five blocks of reading and a part

// A lap between sample times.
constexpr double kLapStart = 2.5004e6, kLapEnd = 7.2504e6;

class LoggedWindow : public GraphSheet {
protected:
    // A logged channel and, under "<name> Copy", its values in memory.
    CTestChannel* AddWithCopy(const char* name, const std::vector<int16_t>& words)
    {
        log.Add((std::string(name) + " Copy").c_str(), kRate, std::vector<float>(words.begin(), words.end()));
        return log.AddWords(name, kRate, words);
    }
    CChannel* Copy(const wchar_t* name) { return log.All()->FindChannel(tstring(name) + L" Copy"); }
    void ShowLap()
    {
        data->SetMain({log.Lap(kLapStart, kLapEnd, L"Lap")});
        SetSource();
        Pump();
    }
    template <class Make>
    static std::vector<int16_t> Words(Make make)
    {
        std::vector<int16_t> words(kSamples);
        for (size_t i = 0; i < kSamples; ++i) words[i] = static_cast<int16_t>(make(i));
        return words;
    }

    CTestLog log{kSamples * 1e6 / kRate};
};

} // namespace

TEST_F(LoggedWindow, TheHistogramCountsALapOfLoggedChannelsWhereTheyLie)
{
    auto* plot = AddPlot<CHistoControl>(kHistoTypeName, L"Histogram");
    ASSERT_NE(nullptr, plot);
    CTestChannel* speed = AddWithCopy("Speed", Words([](size_t i) { return (i * 7) % 600 / 10 - 5; }));
    CTestChannel* gate = AddWithCopy("Gate", Words([](size_t i) { return (i / 300) % 3 ? 1 : 0; }));
    CTestChannel* phase = AddWithCopy("Phase", Words([](size_t i) { return (i / 500) % 2; }));
    ShowLap();
    plot->GetSettings().SetUseColors(true);
    plot->GetSettings().SetXSecondScaleMode(1);
    CEvenWidthBandAxis* colors = plot->GetColorAxis();
    colors->SetLessMinBand(false);
    colors->SetGreaterMaxBand(false);
    colors->SetBandMode(1);
    colors->SetBandCount(2);
    colors->SetDataRange(0, 1);
    plot->OnAxisChanged();

    // The bins spread over the lap's gated values; each bin split by colour.
    struct Drawn {
        std::vector<int> bins;
        std::vector<std::vector<int>> colorBins;
        float low = 0, high = 0;
    };
    auto draw = [&](CChannel* main, const char* gating, const char* coloring) {
        plot->DropChannel(main);
        plot->SetGatingChannelName(CQualifiedName(gating));
        plot->SetColorChannelName(CQualifiedName(coloring));
        { CGraphPicture picture(plot); }
        Drawn drawn;
        drawn.bins = plot->GetActiveTraceObject()->GetBins();
        if (!plot->GetColorTraces().empty()) drawn.colorBins = plot->GetColorTraces().front()->GetColorBins();
        drawn.low = plot->GetBinAxis()->GetDataMin();
        drawn.high = plot->GetBinAxis()->GetDataMax();
        plot->RemoveChannel(main->GetTitle(false));
        return drawn;
    };
    const Drawn logged = draw(speed, "Gate", "Phase");
    for (CTestChannel* channel : {speed, gate, phase}) EXPECT_TRUE(StillReadInPlace(channel)) << channel->GetId().GetNameA();
    const Drawn held = draw(Copy(L"Speed"), "Gate Copy", "Phase Copy");
    ASSERT_FALSE(held.colorBins.empty());
    EXPECT_EQ(held.bins, logged.bins);
    EXPECT_EQ(held.colorBins, logged.colorBins);
    EXPECT_EQ(held.low, logged.low);
    EXPECT_EQ(held.high, logged.high);
    EXPECT_EQ(-5.0f, held.low);
    EXPECT_EQ(54.0f, held.high);
}

TEST_F(LoggedWindow, TheFFTTransformsALapOfALoggedChannelWhereItLies)
{
    auto* plot = AddPlot<CFFTControl>(kFFTTypeName, L"FFT");
    ASSERT_NE(nullptr, plot);
    // 12.5 Hz, 1000 words high.
    CTestChannel* wave = AddWithCopy("Wave", Words([](size_t i) { return std::lround(1000 * std::sin(0.078539816 * i)); }));
    ShowLap();
    plot->SetSmoothFactor(0);
    auto spectrum = [&](CChannel* channel) {
        plot->DropChannel(channel);
        { CGraphPicture picture(plot); }
        std::vector<FFTPoint> points = plot->GetActiveTraceObject()->GetSpectrum();
        plot->RemoveChannel(channel->GetTitle(false));
        return points;
    };
    const std::vector<FFTPoint> logged = spectrum(wave);
    EXPECT_TRUE(StillReadInPlace(wave));
    const std::vector<FFTPoint> held = spectrum(Copy(L"Wave"));
    // The lap's 4750 samples padded to 8192 points.
    ASSERT_EQ(4097u, held.size());
    ASSERT_EQ(held.size(), logged.size());
    size_t peak = 0;
    for (size_t k = 0; k < held.size(); ++k) {
        ASSERT_EQ(held[k].frequency, logged[k].frequency) << k;
        ASSERT_EQ(held[k].power, logged[k].power) << k;
        if (held[k].power > held[peak].power) peak = k;
    }
    EXPECT_NEAR(12.5, held[peak].frequency, 1000.0 / 8192);
}

// The damper's five velocities -30, -10, 0, 10 and 30 mm/s over and over:
// the lap's 4750 samples hold each 950 times, so against the 25 mm/s
// boundary a fifth of them moves fast each way, two fifths slowly outwards
// and one fifth slowly inwards; the averages are -20 and 40 / 3.
TEST_F(LoggedWindow, TheSuspensionStatisticsOfALapOfALoggedDamperAreReadWhereItLies)
{
    CTestChannel* damper = log.AddWords("Damper Vel FL", kRate, Words([](size_t i) {
        const int velocities[] = {-30, -10, 0, 10, 30};
        return velocities[i % 5];
    }));
    auto* plot = AddPlot<CSuspensionHistoControl>(kSuspensionHistoTypeName, L"Suspension");
    ASSERT_NE(nullptr, plot);
    ShowLap();
    { CGraphPicture picture(plot); }
    ASSERT_EQ(1, plot->GetTraceCount());
    ASSERT_EQ(1u, plot->GetStatistics().size());
    const SuspensionStats& stats = plot->GetStatistics()[0];
    EXPECT_NEAR(-20.0f, stats.negativeAverage, 1e-4);
    EXPECT_NEAR(20.0f, stats.negativeHigh, 1e-4);
    EXPECT_NEAR(20.0f, stats.negativeLow, 1e-4);
    EXPECT_NEAR(40.0f / 3, stats.positiveAverage, 1e-4);
    EXPECT_NEAR(20.0f, stats.positiveHigh, 1e-4);
    EXPECT_NEAR(40.0f, stats.positiveLow, 1e-4);
    EXPECT_TRUE(StillReadInPlace(damper));
}

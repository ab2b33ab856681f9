// The FFT plot: its axes' ticks, its scale rules and stored settings, and
// the component on a worksheet in a real window: channel drops, spectra
// computed once and reused by repaints and rescales, the info line, and the
// spectrum's peak where the axes put it.
#include <gtest/gtest.h>

#include <cmath>
#include <atomic>
#include <functional>
#include <thread>

#include "../tdgraph/GraphFixture.h"
#include "ChunkLoad.h"
#include "Installation.h"
#include "KeptLog.h"
#include "ModalDialogs.h"
#include "core/AppContext.h"
#include "histogram/fft/FFTControl.h"

namespace {

// One scale's major ticks as CFFTAxis worked them out. The two vectors run in parallel: offsets[i]
// is the pixel at which values[i] is labelled. Both stay empty when the axis has no usable scale.
struct Ticks {
    std::vector<int> offsets;
    std::vector<float> values;
    int decimals;
};

// Sets the scale type and both limits on a fresh axis before CalcTicks, whose results depend on
// them together with the length in pixels.
Ticks TicksOf(bool log, float min, float max, int length)
{
    CFFTAxis axis;
    axis.SetLog(log);
    axis.SetMin(min);
    axis.SetMax(max);
    axis.CalcTicks(length);
    Ticks ticks{{}, {}, axis.GetDecimalPlaces()};
    for (const FFTMajorTick& tick : axis.GetMajorTicks()) {
        ticks.offsets.push_back(tick.offset);
        ticks.values.push_back(tick.value);
    }
    return ticks;
}

} // namespace

TEST(FFTAxis, LinearTicks)
{
    // A span of 100 over 320 pixels is 3.2 pixels a unit, so a step of 10 puts a label every 32
    // pixels. The maximum itself gets no label: the list ends at 90.
    const Ticks hundred = TicksOf(false, 0, 100, 320);
    EXPECT_EQ(std::vector<float>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90}), hundred.values);
    EXPECT_EQ(std::vector<int>({0, 32, 64, 96, 128, 160, 192, 224, 256, 288}), hundred.offsets);
    EXPECT_EQ(0, hundred.decimals);
    // With only 100 pixels the step is half the span, and 0.5 needs one decimal place where the
    // step of 10 needed none.
    const Ticks unit = TicksOf(false, 0, 1, 100);
    EXPECT_EQ(std::vector<float>({0, 0.5f}), unit.values);
    EXPECT_EQ(1, unit.decimals);
    CFFTAxis axis;
    axis.SetLog(false);
    axis.SetMin(0);
    axis.SetMax(100);
    // At 3.2 pixels a unit the first minor tick, value 2, falls at 6.4 and is rounded to 6.
    axis.CalcTicks(320);
    // Minor ticks every 2: four between majors, none at 0.
    EXPECT_EQ(6, axis.GetMinorTicks()[0]);
    EXPECT_EQ(40u, axis.GetMinorTicks().size()); // 4 after each of the 10 majors
}

TEST(FFTAxis, LogTicksLabelEveryDecadeFromTheMinimum)
{
    // From 0.1 to 1000 is four decades, so 300 pixels give 75 to each. The label for 1000 would
    // fall on the end and is left out.
    const Ticks thousand = TicksOf(true, 0.1f, 1000, 300);
    EXPECT_EQ(std::vector<float>({0.1f, 1, 10, 100}), thousand.values);
    EXPECT_EQ(std::vector<int>({0, 75, 150, 225}), thousand.offsets);
    EXPECT_EQ(1, thousand.decimals);
    EXPECT_FLOAT_EQ(0.01f, TicksOf(true, 0.01f, 1000, 300).values.front());
    // An exact decade as minimum is labelled too.
    EXPECT_EQ(std::vector<float>({10, 100, 1000}), TicksOf(true, 10, 10000, 300).values);
    // SetLog is not called here: a new axis is already logarithmic.
    CFFTAxis axis;
    axis.SetMin(0.1f);
    axis.SetMax(1000);
    axis.CalcTicks(300);
    // 2..9 times each of the four decades, none on the ends.
    EXPECT_EQ(32u, axis.GetMinorTicks().size());
    // The first minor tick is 0.2, twice the minimum: log10(2) of a 75 pixel decade is 22.6,
    // rounded to 23.
    EXPECT_EQ(static_cast<int>(std::rint(std::log10(2.0) * 75)), axis.GetMinorTicks()[0]);
}

TEST(FFTAxis, AxisWithoutScaleHasNoTicksAndNoPositions)
{
    // Four scales that cannot be divided: a logarithmic one starting at 0, an empty one, a
    // reversed one and an endless one. CalcTicks has to return from each with no ticks.
    EXPECT_TRUE(TicksOf(true, 0, 100, 300).values.empty());
    EXPECT_TRUE(TicksOf(false, 5, 5, 300).values.empty());
    EXPECT_TRUE(TicksOf(false, 10, 1, 300).values.empty());
    EXPECT_TRUE(TicksOf(false, 0, INFINITY, 300).values.empty());
    // The limits are the axis's own defaults. Over their five decades 500 pixels give 100 to a
    // decade, and the value 1 lies two decades above 0.01, hence 200.
    CFFTAxis axis;
    int offset = 0;
    EXPECT_FALSE(axis.ValueToPixel(0, 100, &offset)); // log: 0 has no place
    EXPECT_FALSE(axis.ValueToPixel(-1, 100, &offset));
    ASSERT_TRUE(axis.ValueToPixel(1, 500, &offset)); // 0.01 .. 1000: 5 decades
    EXPECT_EQ(200, offset);
    EXPECT_FLOAT_EQ(1.0f, axis.PixelToValue(200, 500));
}

TEST(FFTScales, PowerMaximumRoundsThePeakUp)
{
    // A peak already on a round value, such as 1.0 or 120, is kept and not pushed up a step, while
    // 130 goes on to 150.
    const struct {
        float peak;
        double maximum;
    } cases[] = {{0.0347f, 0.04}, {130, 150}, {1.0f, 1.0}, {120, 120}, {26, 30}, {13, 15}, {9.99f, 10}};
    // The tolerance scales with the expected value, so 0.04 and 150 are held to the same relative
    // precision.
    for (const auto& c : cases) EXPECT_NEAR(c.maximum, CFFTControl::NicePowerMaximum(c.peak), c.maximum * 1e-6) << c.peak;
}

namespace {

// At this rate 2048 points lie 100 / 2048 = 0.0488 Hz apart, the resolution the info line is
// expected to show.
constexpr double kRate = 100;
constexpr double kSineHz = 12.5; // bin 256 of 2048 points at 100 Hz

// A sine starting at phase zero. At 12.5 Hz and 100 samples a second one period is 8 samples, so
// 2000 samples hold exactly 250 periods.
std::vector<float> Sine(size_t count, double amplitude)
{
    std::vector<float> values(count);
    for (size_t i = 0; i < count; ++i)
        values[i] = static_cast<float>(amplitude * std::sin(6.283185307179586 * kSineHz * i / kRate));
    return values;
}

// A worksheet with one FFT plot whose main range is the whole log. The 2000 samples of Speed at
// 100 Hz fill its 20 s, which is why the tests below expect 2048 points after padding.
class FFTPlot : public GraphSheet {
protected:
    void SetUp() override
    {
        GraphSheet::SetUp();
        plot = AddPlot<CFFTControl>(kFFTTypeName, L"FFT");
        // A fatal failure in SetUp keeps the test body from running, so the tests use plot without
        // checking it again.
        ASSERT_NE(nullptr, plot);
        ASSERT_NE(nullptr, plot->GetWindow());
        speed = log.Add("Speed", kRate, Sine(2000, 2.0), 3);
        data->SetMain({log.All()});
        SetSource();
    }
    // As a member of the fixture the log is destroyed only after TearDown, so its channels and
    // ranges still exist while the worksheet is taken down.
    CTestLog log{20e6};
    CFFTControl* plot = nullptr;
    CTestChannel* speed = nullptr;
};

} // namespace

// Whether the progress screen showed while the plot computed its spectra,
// and the furthest its bar got.
struct ProgressSeen {
    bool shown = false;
    int position = 0;
};

// Runs compute on the calling thread, which it keeps busy, while a second thread looks for the
// progress window about every millisecond.
ProgressSeen WatchProgress(const std::function<void()>& compute)
{
    // Not atomic: only the watcher writes it, and it is read after the join.
    ProgressSeen seen;
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            if (HWND screen = modal::FindWindowOf(nullptr, L"VxlProgressScreen")) {
                seen.shown = true;
                // The maximum is kept, so a bar that is reset or starts over does not lower the
                // result. SendMessageW to a window of another thread returns only once that thread
                // handles messages.
                if (HWND bar = ::FindWindowExW(screen, nullptr, PROGRESS_CLASSW, nullptr))
                    seen.position = std::max(seen.position, static_cast<int>(::SendMessageW(bar, PBM_GETPOS, 0, 0)));
            }
            ::Sleep(1);
        }
    });
    compute();
    // Must come before the join, as the watcher's loop ends on nothing else.
    done = true;
    watcher.join();
    return seen;
}

TEST_F(FFTPlot, ALongComputationShowsTheProgressScreenAndAShortOneDoesNot)
{
    // 2048 points: 4095 steps, below the 10000 that need a screen.
    const ProgressSeen quiet = WatchProgress([&] {
        plot->DropChannel(speed);
        CGraphPicture picture(plot);
    });
    EXPECT_FALSE(quiet.shown);
    // Two million samples: 2^21 points, millions of steps.
    std::vector<float> values(2000000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(std::sin(0.001 * i));
    // Two million samples at 100000 Hz last 20 s, the length of the log and of the main range.
    CTestChannel* fast = log.Add("Fast", 100000, values);
    // The drop and the painting are both inside the watched call, so a screen raised by either one
    // is noticed.
    const ProgressSeen busy = WatchProgress([&] {
        plot->DropChannel(fast);
        CGraphPicture picture(plot);
    });
    EXPECT_TRUE(busy.shown);
    // A position above zero shows that the bar moved and was not merely displayed.
    EXPECT_GT(busy.position, 0);
    EXPECT_EQ(nullptr, modal::FindWindowOf(nullptr, L"VxlProgressScreen")); // closed after
}

TEST_F(FFTPlot, IsMadeByTheWorksheetFactoryWithItsNames)
{
    EXPECT_STREQ("Vexlo.FFT", plot->GetTypeName());
    EXPECT_EQ(L"FFT", plot->GetTypeDisplayName());
    EXPECT_EQ(L"FFT [%i]", plot->GetDefaultNameFormat());
    // Linking is on from the start, so the storage test below can tell a saved "off" from the
    // default.
    EXPECT_TRUE(plot->GetLinkZoom());
}

TEST_F(FFTPlot, TakesRealChannelsOnce)
{
    // CanDropChannel answers 0 for no channel and for a text channel, 2 for a channel that can be
    // added and 5 for one the plot already shows.
    CChannel* driver = log.AddText("Driver");
    EXPECT_EQ(0, plot->CanDropChannel(nullptr));
    EXPECT_EQ(0, plot->CanDropChannel(driver));
    EXPECT_EQ(2, plot->CanDropChannel(speed));
    // Dropped in spite of the 0 above: DropChannel refuses it by itself and adds no trace.
    plot->DropChannel(driver);
    EXPECT_EQ(0, plot->GetTraceCount());
    plot->DropChannel(speed);
    EXPECT_EQ(5, plot->CanDropChannel(speed));
    plot->DropChannel(speed);
    ASSERT_EQ(1, plot->GetTraceCount());
    EXPECT_EQ(0, plot->GetActiveTrace());
    EXPECT_EQ(L"Speed", plot->GetTraceName(0));
    EXPECT_EQ(L"@Speed", plot->GetTraceMenuTitle(0));
    log.Add("Throttle", kRate, Sine(100, 1.0));
    EXPECT_TRUE(plot->AddChannel(L"Throttle"));
    EXPECT_EQ(1, plot->GetActiveTrace());
    // Trace names are found regardless of case.
    EXPECT_EQ(1, plot->FindTrace(L"THROTTLE"));
    // Removing a channel makes the first trace active.
    plot->SetChannel(speed);
    // Speed was already shown, so SetChannel took it out instead of adding it. The trace left is
    // Throttle, which moved from index 1 to 0; the two removals below confirm it.
    EXPECT_EQ(1, plot->GetTraceCount());
    EXPECT_EQ(0, plot->GetActiveTrace());
    EXPECT_FALSE(plot->RemoveChannel(L"Speed"));
    EXPECT_TRUE(plot->RemoveChannel(L"Throttle"));
    EXPECT_EQ(-1, plot->GetActiveTrace());
}

TEST_F(FFTPlot, SpectrumIsComputedOnceAndReusedByRepaintsAndRescales)
{
    // The peak is to be read from the raw bins. The default factor of 0.01 would spread it over 11
    // of them.
    plot->SetSmoothFactor(0);
    plot->DropChannel(speed);
    { CGraphPicture picture(plot); }
    ASSERT_EQ(1, plot->GetComputeCount());
    EXPECT_GE(GetKeptFFTWorkspaceBytes(), 2048 / 2 * sizeof(aflibFFT::Complex)) << "a plot keeps its spectra's memory";
    CFFTTrace* trace = plot->GetActiveTraceObject();
    ASSERT_NE(nullptr, trace);
    const std::vector<FFTPoint>& spectrum = trace->GetSpectrum();
    // 2048 / 2 + 1 bins, from 0 Hz up to and including half the sampling rate, 50 Hz.
    ASSERT_EQ(1025u, spectrum.size()); // 2000 samples padded to 2048 points
    size_t peak = 0;
    for (size_t k = 0; k < spectrum.size(); ++k) {
        if (spectrum[k].power > spectrum[peak].power) peak = k;
    }
    EXPECT_EQ(256u, peak);
    EXPECT_FLOAT_EQ(static_cast<float>(kSineHz), spectrum[peak].frequency);
    // The amplitude is 2, so the power is 4 / 2 = 2. Neither the window nor the 48 zeros of
    // padding may pull it down by more than the tolerance.
    EXPECT_NEAR(2.0, spectrum[peak].power, 0.02); // a²/2
    // The points named are the 2000 samples used, but the resolution is that of the padded length.
    EXPECT_EQ(L"Zoom Linked, Single, Hanning, 2000 Points, Resolution 0.0488 Hz", plot->FormatInfoLine(trace));

    // Auto scales: Nyquist frequency, and the peak rounded up over 4 decades.
    EXPECT_FLOAT_EQ(0.1f, plot->GetXScaleMin());
    EXPECT_FLOAT_EQ(50.0f, plot->GetXScaleMax());
    EXPECT_FLOAT_EQ(static_cast<float>(CFFTControl::NicePowerMaximum(spectrum[peak].power)), plot->GetYScaleMax());
    EXPECT_FLOAT_EQ(plot->GetYScaleMax() / 10000, plot->GetYScaleMin());

    plot->SetYLogScale(false);
    // The automatic maximum was 50 Hz, so automatic scaling is turned off before a limit of 25 is
    // set by hand.
    plot->SetXAutoScale(false);
    plot->SetXScaleMax(25);
    { CGraphPicture picture(plot); }
    { CGraphPicture picture(plot); }
    EXPECT_EQ(1, plot->GetComputeCount());
    EXPECT_FLOAT_EQ(0.0f, plot->GetYScaleMin());
    EXPECT_FLOAT_EQ(25.0f, plot->GetXScaleMax());

    // Another window weights the samples differently, so this time the kept spectrum cannot be
    // reused and the count goes up to 2.
    plot->SetWindowType(2);
    { CGraphPicture picture(plot); }
    EXPECT_EQ(2, plot->GetComputeCount());
    // Smoothed over W = rint(0.01 · 1024) = 10, made odd: the 11 bins about
    // the peak hold its whole power between them.
    const std::vector<FFTPoint> raw = plot->GetActiveTraceObject()->GetSpectrum();
    // The raw spectrum above is held as a copy, not a reference: the same trace gives the smoothed
    // values from the next picture on.
    plot->SetSmoothFactor(0.01f);
    { CGraphPicture picture(plot); }
    const std::vector<FFTPoint>& smoothed = plot->GetActiveTraceObject()->GetSpectrum();
    double sum = 0;
    for (size_t k = 251; k <= 261; ++k) sum += raw[k].power;
    EXPECT_NEAR(sum / 11, smoothed[256].power, 1e-6);
    // An average needs five bins on either side. Bins 0 to 4 and the last five lack them and are
    // set to 0; bin 5, averaged over 0 to 10, is the first with a value.
    EXPECT_EQ(0.0f, smoothed[4].power);
    EXPECT_NE(0.0f, smoothed[5].power);
    EXPECT_EQ(0.0f, smoothed[1024 - 4].power);
    EXPECT_EQ(L"Zoom Linked, Single, Hamming, 2000 Points, Resolution 0.0488 Hz",
              plot->FormatInfoLine(plot->GetActiveTraceObject()));
}

// Two plots' spectra: the memory stays while either is on the sheet and is
// given back when the last one is removed.
TEST_F(FFTPlot, TheLastPlotRemovedGivesTheSpectraMemoryBack)
{
    auto* other = AddPlot<CFFTControl>(kFFTTypeName, L"FFT 2");
    ASSERT_NE(nullptr, other);
    for (CFFTControl* fft : {plot, other}) {
        fft->DropChannel(speed);
        CGraphPicture picture(fft);
        ASSERT_EQ(1, fft->GetComputeCount());
    }
    // A lower bound, one complex value for every two points; the memory kept may be larger.
    const size_t workspace = 2048 / 2 * sizeof(aflibFFT::Complex);
    EXPECT_GE(GetKeptFFTWorkspaceBytes(), workspace);
    ASSERT_TRUE(sheet->RemoveControl(plot));
    EXPECT_GE(GetKeptFFTWorkspaceBytes(), workspace) << "a plot is left";
    ASSERT_TRUE(sheet->RemoveControl(other));
    EXPECT_EQ(0u, GetKeptFFTWorkspaceBytes()) << "no plot is left";
}

TEST_F(FFTPlot, ThePeakIsDrawnWhereTheLogAxesPutIt)
{
    plot->SetSmoothFactor(0);
    plot->DropChannel(speed);
    CGraphPicture picture(plot);
    const RECT rect = plot->GetTileRect(0);
    const COLORREF color = plot->GetTraceColor(0, false);
    // If the trace had the background's colour, the scan below would stop at the first empty
    // pixel.
    ASSERT_NE(color, plot->GetKindColor(kCptDataBackground, 0));
    // The highest pixel of the trace's colour inside the plot.
    int top = rect.bottom + 1, column = -1;
    // Rows are scanned from the top down, so the first match belongs to the peak. The inner break
    // leaves only the row; the test of column ends the outer loop.
    for (int y = rect.top + 1; y < rect.bottom && column < 0; ++y) {
        for (int x = rect.left + 1; x < rect.right; ++x) {
            if (picture.At(x, y) == color) {
                top = y;
                column = x;
                break;
            }
        }
    }
    ASSERT_GE(column, 0) << "no trace pixel";
    // Log X 0.1 .. 50 Hz over the plot width less 2; log Y over 4 decades.
    const int width = rect.right - rect.left - 2;
    // The scale spans a factor of 50 / 0.1 = 500, and the sine lies a factor of 125 above the
    // minimum: 2.10 of 2.70 decades, or 78 percent of the width.
    const int expectedX = rect.left + 1 + static_cast<int>(std::rint(std::log10(kSineHz / 0.1) * width / std::log10(500.0)));
    EXPECT_NEAR(expectedX, column, 1);
    const double peak = plot->GetActiveTraceObject()->GetSpectrum()[256].power;
    const int height = rect.bottom - rect.top;
    // Power grows upwards while pixel rows count downwards, so the height is taken off the bottom
    // edge.
    const int expectedY = rect.bottom - static_cast<int>(std::rint(std::log10(peak / plot->GetYScaleMin()) * height / 4.0));
    EXPECT_NEAR(expectedY, top, 1);
}

TEST_F(FFTPlot, SettingsComeBackFromStorage)
{
    plot->DropChannel(speed);
    log.Add("Throttle", kRate, Sine(100, 1.0));
    plot->AddChannel(L"Throttle");
    plot->SetTraceVisible(0, false);
    plot->SetXLogScale(false);
    plot->SetYAutoScale(false);
    plot->SetYScaleMax(7.5f);
    plot->SetWindowMode(0);
    plot->SetMinSamplePts(512);
    // Values above 0.1 are cut to 0.1, and a negative one, as in the next call, loses its sign.
    plot->SetSmoothFactor(0.5f);
    EXPECT_FLOAT_EQ(0.1f, plot->GetSmoothFactor());
    plot->SetSmoothFactor(-0.02f);
    EXPECT_FLOAT_EQ(0.02f, plot->GetSmoothFactor());
    plot->SetLinkZoom(false);

    auto copy = std::make_unique<CFFTControl>();
    EXPECT_TRUE(LoadSavedCopy(*copy, *plot));
    EXPECT_FALSE(copy->GetXLogScale());
    // No minimum was set by hand: switching the X scale to linear moved it to 0, and that has to
    // survive the reload as well.
    EXPECT_FLOAT_EQ(0.0f, copy->GetXScaleMin());
    EXPECT_TRUE(copy->GetYLogScale());
    EXPECT_FALSE(copy->GetYAutoScale());
    EXPECT_FLOAT_EQ(7.5f, copy->GetYScaleMax());
    EXPECT_EQ(0, copy->GetWindowMode());
    EXPECT_EQ(512, copy->GetMinSamplePts());
    EXPECT_FLOAT_EQ(0.02f, copy->GetSmoothFactor());
    EXPECT_FALSE(copy->GetLinkZoom()); // a saved "off" stays off
    ASSERT_EQ(2, copy->GetTraceCount());
    EXPECT_EQ(L"Speed", copy->GetTraceName(0));
    EXPECT_FALSE(copy->IsTraceVisible(0));
    EXPECT_TRUE(copy->IsTraceVisible(1));
    // Throttle was added last and so was the active trace when the plot was saved.
    EXPECT_EQ(1, copy->GetActiveTrace());
    // The copy was never put on a worksheet, so the test ends it itself before the pointer deletes
    // it.
    copy->Terminate();
}

TEST_F(FFTPlot, MissingPointsAndSmoothingTakeTheirDefaults)
{
    // Both values are moved off their defaults first; a load that simply left missing entries
    // alone would keep 4096 and 0.05 and fail.
    plot->SetMinSamplePts(4096);
    plot->SetSmoothFactor(0.05f);
    EXPECT_TRUE(LoadFromChunk(*plot, [](IChunkWriter* writer) { writer->WriteBool("XLogScale", true); }));
    EXPECT_EQ(1024, plot->GetMinSamplePts());
    EXPECT_FLOAT_EQ(0.01f, plot->GetSmoothFactor());
}

// A point count from an edited file is held to the sizes the page offers,
// and the log says so: any other size may be prime, and a transform of a
// prime length N takes N² steps (7919 points over the 2000 samples would
// give 3960 spectrum points instead of 2048 points' 1025).
TEST_F(FFTPlot, AStoredPointCountIsHeldToTheOfferedSizes)
{
    const platform::ComPtr<KeptLog> kept = platform::MakeComObject<KeptLog>();
    GetAppContext()->SetLogMgr(kept.Get());
    // Sizes past the list become 2048, its largest; 1000 goes down to 512, and 3 is raised to 64.
    // Zero and negative counts get the default of 1024, and offered sizes pass unchanged.
    const struct {
        int stored;
        int used;
    } cases[] = {{7919, 2048}, {1000003, 2048}, {4096, 2048}, {1000, 512}, {3, 64},
                 {0, 1024},    {-2048, 1024},   {64, 64},     {1024, 1024}, {2048, 2048}};
    plot->DropChannel(speed);
    for (const auto& c : cases) {
        // Emptied for each case, so that the comparison below sees only what this one load wrote.
        kept->all.clear();
        EXPECT_TRUE(LoadFromChunk(*plot, [&](IChunkWriter* writer) { writer->WriteInt("MinSamplePts", c.stored); }));
        EXPECT_EQ(c.used, plot->GetMinSamplePts()) << c.stored;
        { CGraphPicture picture(plot); }
        ASSERT_NE(nullptr, plot->GetActiveTraceObject());
        // Every offered size pads the 2000 samples to 2048 points.
        ASSERT_EQ(1025u, plot->GetActiveTraceObject()->GetSpectrum().size()) << c.stored;
        if (c.used == c.stored) {
            EXPECT_EQ(L"", kept->all) << c.stored;
        } else {
            EXPECT_EQ(L"FFT: the FFT point count " + std::to_wstring(c.stored) + L" read from the file is not one offered; " +
                          std::to_wstring(c.used) + L" is used instead.\n",
                      kept->all);
        }
    }
    // The application context outlives this test, so the log is taken out again before the local
    // pointer lets go of it.
    GetAppContext()->SetLogMgr(nullptr);
}

TEST_F(FFTPlot, LogScaleSwitchesMoveAZeroMinimum)
{
    // Zero has no place on a logarithmic scale, so switching to one replaces it with 0.1, and
    // switching back restores 0.
    plot->SetXLogScale(false);
    EXPECT_FLOAT_EQ(0.0f, plot->GetXScaleMin());
    plot->SetXLogScale(true);
    EXPECT_FLOAT_EQ(0.1f, plot->GetXScaleMin());
    plot->SetXLogScale(false);
    EXPECT_FLOAT_EQ(0.0f, plot->GetXScaleMin());
}

TEST_F(FFTPlot, WithoutTracesTheScalesFallBack)
{
    { CGraphPicture picture(plot); }
    // With no spectrum to scale to, fixed limits are used: two decades of frequency and four of
    // power. Linear scales, further down, change only the minimums, to 0.
    EXPECT_FLOAT_EQ(0.1f, plot->GetXScaleMin());
    EXPECT_FLOAT_EQ(10.0f, plot->GetXScaleMax());
    EXPECT_FLOAT_EQ(0.01f, plot->GetYScaleMin());
    EXPECT_FLOAT_EQ(100.0f, plot->GetYScaleMax());
    plot->SetXLogScale(false);
    plot->SetYLogScale(false);
    { CGraphPicture picture(plot); }
    EXPECT_FLOAT_EQ(0.0f, plot->GetXScaleMin());
    EXPECT_FLOAT_EQ(0.0f, plot->GetYScaleMin());
    EXPECT_FLOAT_EQ(100.0f, plot->GetYScaleMax());
}

TEST_F(FFTPlot, LogLogCaptureWithAnOverlay)
{
    // Each lap is 10 s, or 1000 samples and 125 whole periods. Padded to 1024 points that gives
    // 513 bins, with the sine at bin 12.5 * 1024 / 100 = 128.
    CRangeGroup* laps = log.Group({{0, 10e6}, {10e6, 20e6}});
    data->SetMain({laps->GetRanges()[0]});
    data->SetOverlay({laps->GetRanges()[1]});
    SetSource();
    plot->SetSmoothFactor(0);
    plot->DropChannel(speed);
    CGraphPicture picture(plot);
    ASSERT_EQ(1u, plot->GetOverlayTraces().size());
    const CFFTTrace* overlay = plot->GetOverlayTraces()[0].get();
    // The second lap holds the same sine: the same spectrum over its 1000 samples.
    ASSERT_EQ(513u, overlay->GetSpectrum().size());
    EXPECT_FLOAT_EQ(static_cast<float>(kSineHz), overlay->GetSpectrum()[128].frequency);
    EXPECT_NEAR(2.0, overlay->GetSpectrum()[128].power, 0.05);
    // One computation for the main lap's trace and one for the overlay's.
    EXPECT_EQ(2, plot->GetComputeCount());
    EXPECT_TRUE(plot->GetXLogScale() && plot->GetYLogScale());
    EXPECT_TRUE(picture.Save((TestProgramFolder() + L"\\fft-log-log-overlay.bmp").c_str()));
}

namespace {

// The plot's properties dialog, answered on another thread.
class FFTPages : public FFTPlot {
protected:
    // Runs the dialog while another thread answers it with the page's number
    // edits (X min, X max, Y min, Y max, smoothing) and the dialog.
    void RunProperties(const std::function<void(HWND, const std::vector<HWND>&)>& answer)
    {
        // ShowProperties does not return until its dialog is closed, so the answers have to come
        // from a second thread started beforehand.
        modal::Answerer user([&] {
            // Declared first and so destroyed last, after answer has returned or been skipped. A
            // dialog still open at that point would hold up the test thread.
            modal::CancelLeftOver guard(L"FFT Properties");
            HWND dialog = modal::WaitForDialog(L"FFT Properties");
            std::vector<HWND> edits = dialog ? modal::ChildrenOfClass(dialog, L"VxlEdit") : std::vector<HWND>();
            // The callers index up to edits[4], so they are not called at all with fewer edits.
            if (edits.size() >= 5) answer(dialog, edits);
        });
        plot->ShowProperties(host);
        // A failed ASSERT here ends only this helper, not the test that called it, so callers
        // still have to check what their answer collected.
        ASSERT_TRUE(user.Finish());
    }
};

} // namespace

TEST_F(FFTPages, ALogScaleWithAZeroMinimumIsRefusedWithAWarning)
{
    plot->DropChannel(speed);
    plot->SetXAutoScale(false);
    std::wstring warning;
    RunProperties([&](HWND dialog, const std::vector<HWND>& edits) {
        modal::ReplaceText(edits[0], L"0");
        // A plain click that does not wait for the dialog to close: the refused OK leaves it open
        // behind the message box, and the Cancel below closes it.
        modal::Click(::GetDlgItem(dialog, IDOK));
        warning = modal::AnswerMessageBox(L"Warning", IDOK);
        modal::ClickAndClose(dialog, IDCANCEL);
    });
    EXPECT_EQ(L"The X scale is logarithmic, the minimum value must be greater than zero.", warning);
    // The refused 0 was not stored. No picture was taken, so the minimum is still 0.01 and not the
    // automatic 0.1.
    EXPECT_FLOAT_EQ(0.01f, plot->GetXScaleMin());
}

TEST_F(FFTPages, SmoothingAndPointsAreAppliedOnOK)
{
    plot->DropChannel(speed);
    plot->SetMinSamplePts(4096);
    std::vector<std::wstring> shown;
    RunProperties([&](HWND dialog, const std::vector<HWND>& edits) {
        std::vector<HWND> combos = modal::ChildrenOfClass(dialog, L"VxlComboBox");
        // Leaves shown empty, which the size check after the dialog reports.
        if (combos.size() < 2) return;
        HWND points = combos[1]; // after the window type
        // The dialog can be found before its lists are filled, so the text is awaited before it is
        // read.
        modal::WaitUntil([&] { return !modal::TextOf(points).empty(); });
        shown = {modal::TextOf(points), modal::TextOf(edits[4])};
        // The edit shows percent while the plot keeps a fraction: 0.01 appears as 1.0, and 2.5 is
        // stored as 0.025.
        modal::ReplaceText(edits[4], L"2.5");
        modal::ClickAndClose(dialog, IDOK);
    });
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(L"2048", shown[0]); // 4096 is past the list
    EXPECT_EQ(L"1.0", shown[1]);
    // The list was not touched, yet OK replaces 4096 with the 2048 it displayed.
    EXPECT_EQ(2048, plot->GetMinSamplePts());
    EXPECT_FLOAT_EQ(0.025f, plot->GetSmoothFactor());
    ASSERT_EQ(1, plot->GetTraceCount());
    EXPECT_EQ(L"Speed", plot->GetTraceName(0));
}

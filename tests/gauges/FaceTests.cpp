// The bar, numeric and status-light faces on a real canvas: where the bar's
// fill ends, the numeric box's band colour with its contrasting text, when
// the light is on, and a cursor move shown by the paint that follows it.
#include <gtest/gtest.h>

#include "GaugeFixture.h"
#include "WindowPicture.h"
#include "display/bands/ColorBand.h"
#include "gauges/BarGauge.h"
#include "gauges/NumericGauge.h"
#include "gauges/StatusLightGauge.h"

namespace {

// The tests that colour a gauge with this magenta treat an exact match as a lit or filled pixel
// and any other colour as not filled.
constexpr COLORREF kMarked = RGB(255, 0, 255);

// Ten values, one a second.
std::vector<float> Steps(std::initializer_list<float> values)
{
    std::vector<float> out;
    // A hundred copies match the 100 samples a second that ShowGauge gives the channel, so the
    // value at index 2 fills samples 200 to 299, the third second.
    for (float v : values) out.insert(out.end(), 100, v);
    // Zeros fill the rest of the ten-second log; an eleventh value would be cut off.
    out.resize(1000, 0.0f);
    return out;
}

class Faces : public GaugeSheet {
protected:
    // Gives null when the worksheet refuses the gauge, so each test asserts the pointer before
    // using it. The whole log is the main range, which makes cursor offsets equal to log times.
    template <class T>
    T* ShowGauge(const char* typeName, const std::vector<float>& values, RECT grid = RECT{0, 0, 40, 20})
    {
        CTestChannel* channel = log.Add("Value", 100, values);
        T* gauge = AddGauge<T>(typeName, grid);
        if (!gauge) return nullptr;
        Show({log.All()});
        gauge->DropChannel(channel);
        return gauge;
    }
    // Seconds into the log.
    void At(double seconds) { MoveCursor(seconds * 1e6 + 5e5); }
};

// Checks the pixels just inside and just outside both ends of the fill, so an end that is off by
// one column fails.
TEST_F(Faces, TheBarFillEndsAtTheTruncatedShareOfItsWidth)
{
    CBarGauge* bar = ShowGauge<CBarGauge>("Vexlo.Bar", Steps({37.3f, -5.0f, 140.0f}));
    ASSERT_NE(nullptr, bar);
    bar->SetOverrideColor(true);
    bar->SetBarColor(kMarked);
    struct Row {
        int origin;
        float lo, hi;
        double second;
        float value;
    };
    const Row rows[] = {
        {CBarGauge::kOriginMin, 0, 100, 0, 37.3f},
        {CBarGauge::kOriginMax, 0, 100, 0, 37.3f},
        {CBarGauge::kOriginMiddle, -10, 10, 1, -5.0f},
        {CBarGauge::kOriginMin, 0, 100, 2, 140.0f},   // beyond the scale: up to the inner edge
    };
    for (const Row& row : rows) {
        bar->SetScaleMode(1);
        bar->SetMinimumValue(row.lo);
        bar->SetMaximumValue(row.hi);
        bar->SetOriginStyle(row.origin);
        // At adds half a second, so second 2 reads the log at 2.5 s, in the middle of a step and
        // away from the jumps between values.
        At(row.second);
        // The constructor lays out and draws the gauge, so the settings and the cursor must be in
        // place before it.
        GaugePicture picture(bar);
        const RECT r = *bar->GetMainBar();
        const int width = r.right - r.left;
        // RECT holds LONGs; int copies let std::min and std::max below deduce a single type.
        const int left = r.left, right = r.right;
        auto x = [&](double v) {
            const double share = std::clamp((v - row.lo) / (row.hi - row.lo), -1.0, 2.0);
            // The cast drops the fraction: 37.3 on 0 to 100 over a 200 pixel bar is 74.6, giving
            // column 74. For -5 on -10 to 10 the share is 0.25, with the origin at 0.5.
            return left + static_cast<int>(width * share);
        };
        const double origin = row.origin == CBarGauge::kOriginMin   ? row.lo
                              : row.origin == CBarGauge::kOriginMax ? row.hi
                                                                    : (row.lo + row.hi) / 2;
        // With the origin at the maximum the fill runs from the value up to the origin, so the two
        // ends are sorted first. They are then held inside the one-pixel frame; the to column is
        // exclusive.
        const int from = std::max(std::min(x(origin), x(row.value)), left + 1);
        const int to = std::min(std::max(x(origin), x(row.value)), right - 1);
        const int y = (r.top + r.bottom) / 2;
        EXPECT_EQ(kMarked, picture.At(from, y)) << row.value;
        EXPECT_EQ(kMarked, picture.At(to - 1, y)) << row.value;
        // A fill that reaches the inner edge has only the frame beyond it, so there is no empty
        // column to test.
        if (to < right - 1) {
            EXPECT_NE(kMarked, picture.At(to, y)) << row.value;
        }
        if (from > left + 1) {
            EXPECT_NE(kMarked, picture.At(from - 1, y)) << row.value;
        }
        EXPECT_NE(kMarked, picture.At(r.left, y)) << "the frame stays";
    }
}

// A cursor move only marks the gauge for painting; the screen shows the new
// fill once WM_PAINT has drawn it.
TEST_F(Faces, ACursorMoveShowsAtThePaint)
{
    CBarGauge* bar = ShowGauge<CBarGauge>("Vexlo.Bar", Steps({20.0f, 80.0f}));
    ASSERT_NE(nullptr, bar);
    bar->SetOverrideColor(true);
    bar->SetBarColor(kMarked);
    bar->SetScaleMode(1);
    bar->SetMinimumValue(0);
    bar->SetMaximumValue(100);
    bar->SetOriginStyle(CBarGauge::kOriginMin);
    HWND window = bar->GetWindow();
    // Painting this first position empties the update region, so the region found after the next
    // move comes from that move alone.
    At(0);
    ::UpdateWindow(window);
    At(1);
    EXPECT_TRUE(::GetUpdateRect(window, nullptr, FALSE));
    ::UpdateWindow(window);
    EXPECT_FALSE(::GetUpdateRect(window, nullptr, FALSE));
    // Reads the window's own pixels. GaugePicture would lay out and draw the gauge again, and so
    // could not tell whether WM_PAINT had done it.
    const WindowPicture picture = WindowPicture::OfClient(window);
    ASSERT_FALSE(picture.pixels.empty());
    const RECT r = *bar->GetMainBar();
    const int y = (r.top + r.bottom) / 2;
    // 80 % of the width filled, 20 % not.
    const int end = r.left + (r.right - r.left) * 80 / 100;
    EXPECT_EQ(kMarked, picture.At(end - 1, y));
    EXPECT_NE(kMarked, picture.At(end + 1, y));
}

TEST_F(Faces, TheNumericBoxTakesTheBandColourWithContrastingText)
{
    // A COLORREF keeps red in its low byte, so 0x00FFFF is yellow and 0x800000 a dark blue.
    EXPECT_EQ(RGB(0, 0, 0), ContrastTextColor(0x00FFFF));
    EXPECT_EQ(RGB(255, 255, 255), ContrastTextColor(0x800000));

    CNumericGauge* numeric = ShowGauge<CNumericGauge>("Vexlo.NumericGauge", Steps({50.0f, 150.0f, 250.0f}));
    ASSERT_NE(nullptr, numeric);
    CColorBandGroup* bands = numeric->GetColorBands();
    constexpr int kClosed = CColorBand::kUseMin | CColorBand::kUseMax | CColorBand::kMinInclusive;
    bands->AddBand(0, std::make_unique<CColorBand>(bands, kClosed, 0, 100, true, 0x00FFFF));
    bands->AddBand(0, std::make_unique<CColorBand>(bands, kClosed, 100, 200, true, 0x800000));
    struct Row {
        double second;
        COLORREF box, text, absent;
    };
    // Outside the bands the box and its text are expected to fall back to these two colours.
    const COLORREF fill = numeric->GetFillColor(0);
    const COLORREF fore = numeric->GetForeColor(0);
    const Row rows[] = {
        {0, 0x00FFFF, RGB(0, 0, 0), RGB(255, 255, 255)},
        {1, 0x800000, RGB(255, 255, 255), RGB(0, 0, 0)},
        {2, fill, fore, 0x800000},   // outside every band
    };
    for (const Row& row : rows) {
        At(row.second);
        GaugePicture picture(numeric);
        RECT client{};
        ::GetClientRect(numeric->GetWindow(), &client);
        const RECT box{client.left + 5, client.top + 5, client.right - 4, client.bottom - 4};
        EXPECT_EQ(row.box, picture.At(box.left, box.top)) << row.second;
        // GDI draws a rectangle one pixel narrower and lower with a null pen, so the last column
        // and row keep what was there before.
        EXPECT_NE(row.box, picture.At(box.right - 1, box.bottom - 1)) << "null pen leaves the edge";
        int text = 0, absent = 0;
        for (int yy = box.top; yy < box.bottom; ++yy)
            for (int xx = box.left; xx < box.right - 1; ++xx) {
                const COLORREF c = picture.At(xx, yy);
                // Only exact matches count. The absent colour is the opposite text colour, or for
                // the last row the blue of the band just left, which must not linger.
                text += c == row.text;
                absent += c == row.absent;
            }
        EXPECT_GT(text, 10) << row.second;
        EXPECT_EQ(0, absent) << row.second;
    }
}

// The comparison is strict both ways: exactly 100 leaves the light off whether it is active high
// or active low, while 100.5 lights the first and 99 the second.
TEST_F(Faces, TheLightIsOnOnlyBeyondItsThreshold)
{
    CStatusLightGauge* light = ShowGauge<CStatusLightGauge>("Vexlo.Light", Steps({100.0f, 100.5f, 99.0f}));
    ASSERT_NE(nullptr, light);
    // With no status text set by the test, the light shows the name of the dropped channel.
    EXPECT_EQ(L"Value", light->GetStatusText());
    light->SetThreshold(100.0f);
    light->SetOverrideColor(true);
    light->SetBackgroundColor(kMarked);
    struct Row {
        bool activeLow;
        double second;
        bool on;
    };
    const Row rows[] = {{false, 0, false}, {false, 1, true}, {false, 2, false}, {true, 2, true}, {true, 0, false}};
    for (const Row& row : rows) {
        light->SetActiveLow(row.activeLow);
        At(row.second);
        GaugePicture picture(light);
        RECT r = light->GetDataRect();
        ::InflateRect(&r, -2, -2);
        // Comparing the match with the expected state also makes the unlit rows prove that the
        // colour is missing; the opposite corner is tested next.
        EXPECT_EQ(row.on, picture.At(r.left, r.top) == kMarked) << row.second << " " << row.activeLow;
        EXPECT_EQ(row.on, picture.At(r.right - 1, r.bottom - 1) == kMarked) << row.second << " " << row.activeLow;
    }
}

} // namespace

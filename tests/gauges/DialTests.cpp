// The dial on a real canvas: its ticks and pointer where the angles worked
// out by hand put them, following the cursor.
#include <gtest/gtest.h>

#include "GaugeFixture.h"
#include "gauges/DialGauge.h"

namespace {

constexpr COLORREF kPointer = RGB(255, 0, 255);

struct DialFrame {
    POINT centre;
    int radius;
};

// The dial's centre and radius from its body rectangle: the dial is the body
// less 2 pixels each side, the radius half the smaller side less 20.
DialFrame FrameOf(CDialGauge* dial)
{
    RECT r = dial->GetDataRect();
    ::InflateRect(&r, -2, -2);
    const int w = r.right - r.left, h = r.bottom - r.top;
    return {{r.left + w / 2, r.top + h / 2}, std::min(w, h) / 2 - 20};
}

POINT At(const DialFrame& f, double radius, double degrees)
{
    const double a = degrees * kPi / 180.0;
    return {static_cast<LONG>(f.centre.x + radius * std::cos(a)), static_cast<LONG>(f.centre.y - radius * std::sin(a))};
}

class Dial : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        // -10 for the first five seconds, then 50.
        std::vector<float> values(1000, -10.0f);
        std::fill(values.begin() + 500, values.end(), 50.0f);
        throttle = log.Add("Throttle", 100, values);
        throttle->GetDescriptor()->SetDisplayMin(0.0f);
        throttle->GetDescriptor()->SetDisplayMax(100.0f);
        dial = AddGauge<CDialGauge>("Vexlo.Dial", RECT{0, 0, 40, 40});
        ASSERT_NE(nullptr, dial);
        Show({log.All()});
        dial->DropChannel(throttle);
        dial->SetOverrideColor(true);
        dial->SetIndicatorColor(kPointer);
    }
    CTestChannel* throttle = nullptr;
    CDialGauge* dial = nullptr;
};

TEST_F(Dial, TicksAndPointerLieOnTheHandComputedAngles)
{
    MoveCursor(2e6);   // -10: ten percent below the minimum
    GaugePicture picture(dial);
    const DialFrame f = FrameOf(dial);
    ASSERT_GT(f.radius, 40);
    const COLORREF fore = dial->GetForeColor(0);
    const COLORREF fill = dial->GetFillColor(0);
    ASSERT_NE(fore, fill);

    // Major ticks of 0, 25, 50, 75, 100 run from R + 5 to R + 15.
    for (double degrees : {225.0, 157.5, 90.0, 22.5, -45.0}) {
        EXPECT_TRUE(picture.Near(At(f, f.radius + 7, degrees), fore)) << degrees;
        EXPECT_TRUE(picture.Near(At(f, f.radius + 13, degrees), fore)) << degrees;
    }
    // Four minor ticks a division, 13.5 degrees apart, from R + 10 only.
    for (double degrees : {211.5, 198.0, 184.5, 171.0}) {
        EXPECT_TRUE(picture.Near(At(f, f.radius + 12, degrees), fore)) << degrees;
        EXPECT_EQ(fill, picture.At(At(f, f.radius + 7, degrees))) << degrees;
    }
    // Halfway between two minor ticks the ring is empty.
    EXPECT_EQ(fill, picture.At(At(f, f.radius + 12, 218.25)));

    // The pointer stops 5 degrees past the minimum: 230, not 252.
    EXPECT_EQ(kPointer, picture.At(At(f, f.radius * 0.6, 230.0)));
    EXPECT_NE(kPointer, picture.At(At(f, f.radius * 0.6, 252.0)));

    MoveCursor(6e6);   // 50: straight up
    GaugePicture later(dial);
    EXPECT_EQ(kPointer, later.At(At(f, f.radius * 0.6, 90.0)));
    EXPECT_NE(kPointer, later.At(At(f, f.radius * 0.6, 230.0)));
}

TEST_F(Dial, NoPointerWithoutAValueAtTheCursor)
{
    MoveCursor(20e6);   // past the log's end
    GaugePicture picture(dial);
    const DialFrame f = FrameOf(dial);
    for (double degrees : {230.0, 225.0, 90.0, -45.0, -50.0})
        EXPECT_NE(kPointer, picture.At(At(f, f.radius * 0.6, degrees))) << degrees;
    // The ticks are still drawn.
    EXPECT_TRUE(picture.Near(At(f, f.radius + 13, 90.0), dial->GetForeColor(0)));
}

TEST_F(Dial, ScaleFactorLabelsDivideByTheExponent)
{
    dial->SetScaleExponent(3);
    dial->UpdateLayout();
    CDialGeometry* geometry = dial->GetGeometry();
    ASSERT_NE(nullptr, geometry);
    EXPECT_EQ(L"x 1000", geometry->GetScaleFactorText());
    dial->SetScaleExponent(-2);
    dial->UpdateLayout();
    geometry = dial->GetGeometry();
    ASSERT_NE(nullptr, geometry);
    EXPECT_EQ(L"x 0.01", geometry->GetScaleFactorText());
    // Labels of 0..100 at 10^-2: 0 to 10000 with the channel's two places.
    ASSERT_EQ(5u, geometry->GetLabels().size());
    EXPECT_EQ(L"0.00", geometry->GetLabels().front().text);
    EXPECT_EQ(L"10000.00", geometry->GetLabels().back().text);
}

} // namespace

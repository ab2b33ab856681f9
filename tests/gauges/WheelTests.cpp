// The steering wheel on a real canvas: its spokes turned where the angles
// worked out by hand put them, by the value at the cursor, either way round;
// open-ended scales; its saved keys.
#include <gtest/gtest.h>

#include <limits>

#include "GaugeFixture.h"
#include "display/bands/ColorBand.h"
#include "gauges/WheelGauge.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"

namespace {

constexpr COLORREF kWheel = RGB(255, 0, 255);
constexpr COLORREF kBand = RGB(0, 200, 0);

POINT Along(POINT centre, double distance, double degrees)
{
    const double a = degrees * kPi / 180.0;
    return {static_cast<LONG>(centre.x + distance * std::cos(a)), static_cast<LONG>(centre.y - distance * std::sin(a))};
}

class Wheel : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        // One value a second: 90, -90, 400, 50, 150, 0, then 0.
        std::vector<float> values;
        for (float v : {90.0f, -90.0f, 400.0f, 50.0f, 150.0f, 0.0f}) values.insert(values.end(), 100, v);
        values.resize(1000, 0.0f);
        steer = log.Add("Steer", 100, values);
        wheel = AddGauge<CWheelGauge>("Vexlo.Wheel", RECT{0, 0, 40, 40});
        ASSERT_NE(nullptr, wheel);
        Show({log.All()});
        wheel->DropChannel(steer);
        wheel->SetOverrideColor(true);
        wheel->SetWheelColor(kWheel);
    }
    void Scale(float lo, float hi)
    {
        wheel->SetScaleMode(1);
        wheel->SetMinimumValue(lo);
        wheel->SetMaximumValue(hi);
    }
    void At(double second) { MoveCursor(second * 1e6 + 5e5); }
    // Banding on, with one band of 80 to 100.
    void BandFrom80To100()
    {
        CColorBandGroup* bands = wheel->GetColorBands();
        bands->AddBand(0, std::make_unique<CColorBand>(
                              bands, CColorBand::kUseMin | CColorBand::kUseMax | CColorBand::kMinInclusive, 80, 100,
                              true, kBand));
        wheel->SetBandsEnabled(true);
    }

    // The wheel turned by that many degrees anticlockwise: spokes left, right
    // and down before the turn, none upwards.
    void ExpectTurned(const GaugePicture& picture, double degrees, const char* what)
    {
        ExpectTurned(picture, wheel->GetMainWheel(), kWheel, degrees, what);
    }
    void ExpectTurned(const GaugePicture& picture, CWheelGeometry* g, COLORREF kWheel, double degrees, const char* what)
    {
        ASSERT_NE(nullptr, g);
        const POINT c = g->GetCentre();
        const double along = g->GetInnerRadius() * 0.6;
        const COLORREF fill = wheel->GetFillColor(0);
        for (double spoke : {0.0, 180.0, 270.0})
            EXPECT_EQ(kWheel, picture.At(Along(c, along, spoke + degrees))) << what << ": spoke " << spoke;
        EXPECT_EQ(fill, picture.At(Along(c, along, 90.0 + degrees))) << what << ": the open side";
        EXPECT_EQ(kWheel, picture.At(c)) << what << ": the hub";
        EXPECT_EQ(kWheel, picture.At(Along(c, (g->GetRadius() + g->GetInnerRadius()) / 2.0, 90.0 + degrees))) << what << ": the rim";
    }

    CTestChannel* steer = nullptr;
    CWheelGauge* wheel = nullptr;
};

TEST_F(Wheel, RimAndSpokesSitWhereTheAreaPutsThem)
{
    Scale(-180, 180);
    At(5);   // 0: unturned
    GaugePicture picture(wheel);
    CWheelGeometry* g = wheel->GetMainWheel();
    ASSERT_NE(nullptr, g);
    // The area less 2 pixels, the value line (the height of "0" and 2) at
    // its foot, the centre midway across and midway above the line.
    RECT r = wheel->GetDataRect();
    ::InflateRect(&r, -2, -2);
    SIZE zero{};
    {
        platform::ClientDC dc(wheel->GetWindow());
        platform::ScopedSelectObject font(dc, wheel->GetGaugeFont(false));
        ::GetTextExtentPoint32W(dc, L"0", 1, &zero);
    }
    const int lineTop = r.bottom - zero.cy - 2;
    const POINT centre{r.left + (r.right - r.left) / 2, r.top + (lineTop - r.top) / 2};
    const int radius = std::min(centre.x - r.left, lineTop - centre.y) - 2;
    EXPECT_EQ(centre.x, g->GetCentre().x);
    EXPECT_EQ(centre.y, g->GetCentre().y);
    EXPECT_EQ(radius, g->GetRadius());
    EXPECT_EQ(radius * 9 / 10, g->GetInnerRadius());
    ASSERT_GE(g->GetInnerRadius(), 40) << "spokes too thin to read";
    // Outside the rim and inside it between the spokes lies the background.
    const COLORREF fill = wheel->GetFillColor(0);
    EXPECT_EQ(fill, picture.At(Along(centre, radius + 3, 45)));
    EXPECT_EQ(kWheel, picture.At(Along(centre, radius - 2, 45)));
    EXPECT_EQ(fill, picture.At(Along(centre, radius * 9 / 10 - 3, 45)));
}

TEST_F(Wheel, TheValueTurnsTheSpokesByAQuarterTurnAtTheScaleMinimum)
{
    Scale(-180, 180);
    struct Row {
        double second;
        bool inverse;
        double anticlockwise;
    };
    const Row rows[] = {
        {0, false, 45},    // 90 of 180: half a quarter turn
        {0, true, -45},    // the other way round
        {1, false, -45},   // -90
        {2, false, 90},    // 400 goes no further than 180
        {2, true, -90},
        {5, false, 0},
    };
    for (const Row& row : rows) {
        wheel->SetInversePolarity(row.inverse);
        At(row.second);
        GaugePicture picture(wheel);
        const std::string what = std::to_string(row.second) + (row.inverse ? " inverse" : "");
        ExpectTurned(picture, row.anticlockwise, what.c_str());
    }
}

TEST_F(Wheel, AScaleFromZeroTurnsByItsLargerLimitAndAnEmptyOneNotAtAll)
{
    // 0..100: the quarter turn lies at 100, as on a -100..100 scale.
    Scale(0, 100);
    struct Row {
        double second;
        double anticlockwise;
    };
    for (const Row& row : {Row{3, 45}, Row{4, 90}, Row{1, -90}}) {
        At(row.second);
        GaugePicture picture(wheel);
        ExpectTurned(picture, row.anticlockwise, std::to_string(row.second).c_str());
    }

    // A channel without one finite sample gives no scale at all: no wheel,
    // no turn, whatever the value.
    CTestChannel* blank = log.Add("Blank", 100, std::vector<float>(1000, std::numeric_limits<float>::quiet_NaN()));
    wheel->DropChannel(blank);
    wheel->SetScaleMode(2);
    At(0);
    GaugePicture picture(wheel);
    CWheelGeometry* g = wheel->GetMainWheel();
    ASSERT_NE(nullptr, g);
    for (float v : {90.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(0.0f, g->TurnFor(v)) << v;
    const COLORREF fill = wheel->GetFillColor(0);
    EXPECT_EQ(fill, picture.At(g->GetCentre()));
    EXPECT_EQ(fill, picture.At(Along(g->GetCentre(), g->GetRadius() - 2, 45)));
    // The outline stays where it was laid out: the spoke to the right ends
    // r2 to the right of the centre.
    const POINT c = g->GetCentre();
    const int r2 = g->GetInnerRadius(), e = r2 / 10;
    EXPECT_EQ(c.x + r2, g->GetRotated()[3].x);
    EXPECT_EQ(c.y + e, g->GetRotated()[3].y);
}

TEST_F(Wheel, ABandColoursTheWheelOrItsBackground)
{
    Scale(-180, 180);
    BandFrom80To100();
    At(0);   // 90: inside the band
    for (int style : {0, 1}) {
        wheel->SetColorBandStyle(style);
        GaugePicture picture(wheel);
        CWheelGeometry* g = wheel->GetMainWheel();
        ASSERT_NE(nullptr, g);
        const POINT c = g->GetCentre();
        EXPECT_EQ(style == 0 ? kBand : kWheel, picture.At(c)) << style;
        EXPECT_EQ(style == 0 ? wheel->GetFillColor(0) : kBand, picture.At(Along(c, g->GetRadius() + 3, 45))) << style;
    }
}

TEST_F(Wheel, TheOverlayWheelStandsToTheRightInItsOwnColourWithoutBands)
{
    // The reference lap from 0 s, the main lap from 3 s: half a second into
    // each reads 90 for the reference and 50 for the main lap.
    CRangeGroup* laps = log.Group({{0, 3e6}, {3e6, 6e6}});
    data->SetReference({laps->GetRanges()[0]});
    Show({laps->GetRanges()[1]});
    wheel->DropChannel(steer);
    wheel->SetOverrideColor(true);
    Scale(-180, 180);
    BandFrom80To100();
    wheel->SetColorBandStyle(1);
    MoveCursor(0.5e6);
    GaugePicture picture(wheel);
    CWheelGeometry* main = wheel->GetMainWheel();
    CWheelGeometry* overlay = wheel->GetOverlayWheel();
    ASSERT_NE(nullptr, main);
    ASSERT_NE(nullptr, overlay);
    // The body split at half its width, each half less 2 pixels a side.
    const RECT body = wheel->GetDataRect();
    const int half = (body.right - body.left) / 2;
    EXPECT_EQ(body.left + 2 + (half - 4) / 2, main->GetCentre().x);
    EXPECT_EQ(body.left + half + 2 + (half - 4) / 2, overlay->GetCentre().x);

    // The overlay's own colour, the foreground without one: never the
    // override.
    COLORREF overlayColor = wheel->GetForeColor(0);
    overlay->GetData()->GetColor(0, overlayColor);
    ASSERT_NE(kWheel, overlayColor);
    ASSERT_NE(wheel->GetFillColor(0), overlayColor);
    ExpectTurned(picture, main, kWheel, 25, "main at 50");
    ExpectTurned(picture, overlay, overlayColor, 45, "overlay at 90");
    // 90 lies in the band, but the overlay's background stays.
    EXPECT_EQ(wheel->GetFillColor(0), picture.At(Along(overlay->GetCentre(), overlay->GetRadius() + 3, 45)));
}

TEST_F(Wheel, SavedKeysReadBack)
{
    CWheelGauge* copy = AddGauge<CWheelGauge>("Vexlo.Wheel", RECT{40, 0, 60, 20}, L"Copy");
    ASSERT_NE(nullptr, copy);
    EXPECT_FALSE(copy->GetBandsEnabled());
    EXPECT_EQ(RGB(128, 128, 128), copy->GetWheelColor());
    Scale(-450, 450);
    wheel->SetWheelColor(RGB(10, 20, 30));
    wheel->SetInversePolarity(true);
    wheel->SetColorBandStyle(1);
    wheel->SetBandsEnabled(true);
    ASSERT_TRUE(SaveAndLoad(wheel, copy));
    EXPECT_EQ(1, copy->GetScaleMode());
    EXPECT_FLOAT_EQ(-450.0f, copy->GetMinimumValue());
    EXPECT_FLOAT_EQ(450.0f, copy->GetMaximumValue());
    EXPECT_EQ(RGB(10, 20, 30), copy->GetWheelColor());
    EXPECT_TRUE(copy->GetOverrideColor());
    EXPECT_TRUE(copy->GetInversePolarity());
    EXPECT_EQ(1, copy->GetColorBandStyle());
    EXPECT_TRUE(copy->GetBandsEnabled());
    tstring name;
    ASSERT_TRUE(copy->GetChannelName(name));
    EXPECT_EQ(L"Steer", name);

    // The other way, and a file's scale mode 2 read as automatic.
    wheel->SetOverrideColor(false);
    wheel->SetInversePolarity(false);
    wheel->SetColorBandStyle(0);
    wheel->SetBandsEnabled(false);
    ASSERT_TRUE(SaveAndLoad(wheel, copy));
    EXPECT_FALSE(copy->GetOverrideColor());
    EXPECT_FALSE(copy->GetInversePolarity());
    EXPECT_EQ(0, copy->GetColorBandStyle());
    EXPECT_FALSE(copy->GetBandsEnabled());
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    writer->WriteInt("ScaleMode", 2);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(copy->Load(reader));
    reader->Release();
    EXPECT_EQ(0, copy->GetScaleMode());
}

} // namespace

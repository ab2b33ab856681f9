// The six gauges together on one worksheet: a cursor move paints each of
// them once, a capture of all six at the cursor with an overlay, and the
// stored keys of the bar, the light and the numeric gauge.
#include <gtest/gtest.h>

#include <set>

#include "GaugeFixture.h"
#include "WindowPicture.h"
#include "display/bands/ColorBand.h"
#include "gauges/BarGauge.h"
#include "gauges/DialGauge.h"
#include "gauges/NumericGauge.h"
#include "gauges/NumericListGauge.h"
#include "gauges/StatusLightGauge.h"
#include "gauges/WheelGauge.h"

namespace {

// A gauge that counts the faces it draws.
template <class T>
class Counted : public T {
public:
    void DrawGauge(HDC dc, bool printing) override
    {
        ++draws;
        T::DrawGauge(dc, printing);
    }
    int draws = 0;
};

// A visible band of the gauge's group from min (inclusive) to max.
void AddBand(CGauge* gauge, float min, float max, COLORREF color)
{
    CColorBandGroup* bands = gauge->GetColorBands();
    bands->AddBand(0, new CColorBand(bands, CColorBand::kUseMin | CColorBand::kUseMax | CColorBand::kMinInclusive, min,
                                     max, true, color));
}

// A wave between -100 and 100 over ten seconds at 100 samples a second.
std::vector<float> Wave()
{
    std::vector<float> values(1000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(100.0 * std::sin(i * 2 * kPi / 500.0));
    return values;
}

class AllGauges : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        wave = log.Add("Wave", 100, Wave(), 3, 1);
        laps = log.Group({{0, 3e6}, {3e6, 6e6}, {6e6, 10e6}});
    }
    // A gauge of the type made here (so that it can count), initialised and
    // placed as the worksheet places the ones it makes.
    template <class T>
    T* Place(RECT grid, const wchar_t* name)
    {
        auto* gauge = new T();
        gauge->AddRef();
        gauge->Initialise();
        gauge->SetName(name);
        gauge->SetGridRect(grid);
        sheet->AddControl(gauge);
        gauge->Release();
        return gauge;
    }
    void Settle()
    {
        for (int round = 0; round < 10; ++round) {
            Pump();
            ::Sleep(10);
        }
    }

    CTestChannel* wave = nullptr;
    CRangeGroup* laps = nullptr;
};

TEST_F(AllGauges, ACursorMovePaintsEachGaugeOnce)
{
    auto* dial = Place<Counted<CDialGauge>>(RECT{0, 0, 30, 30}, L"Dial");
    auto* bar = Place<Counted<CBarGauge>>(RECT{30, 0, 60, 10}, L"Bar");
    auto* numeric = Place<Counted<CNumericGauge>>(RECT{30, 10, 60, 20}, L"Numeric");
    auto* list = Place<Counted<CNumericListGauge>>(RECT{60, 0, 120, 30}, L"List");
    auto* light = Place<Counted<CStatusLightGauge>>(RECT{30, 20, 40, 30}, L"Light");
    auto* wheel = Place<Counted<CWheelGauge>>(RECT{0, 30, 30, 60}, L"Wheel");
    data->SetReference({laps->GetRanges()[0]});
    Show({laps->GetRanges()[1]});
    const std::vector<CGauge*> gauges{dial, bar, numeric, list, light, wheel};
    for (CGauge* gauge : gauges) gauge->DropChannel(wave);
    Settle();
    const auto counts = [&] {
        return std::vector<int>{dial->draws, bar->draws, numeric->draws, list->draws, light->draws, wheel->draws};
    };
    for (int step = 1; step <= 3; ++step) {
        dial->draws = bar->draws = numeric->draws = list->draws = light->draws = wheel->draws = 0;
        MoveCursor(0.25e6 * step);
        Settle();
        EXPECT_EQ(std::vector<int>(6, 1), counts()) << "move " << step;
    }
}

TEST_F(AllGauges, TheSixGaugesAtTheCursorWithAnOverlayAreCaptured)
{
    auto* dial = Place<CDialGauge>(RECT{0, 0, 30, 30}, L"Dial");
    auto* bar = Place<CBarGauge>(RECT{30, 0, 60, 10}, L"Bar");
    auto* numeric = Place<CNumericGauge>(RECT{30, 10, 60, 20}, L"Numeric");
    auto* list = Place<CNumericListGauge>(RECT{60, 0, 120, 30}, L"List");
    auto* light = Place<CStatusLightGauge>(RECT{30, 20, 45, 30}, L"Light");
    auto* wheel = Place<CWheelGauge>(RECT{0, 30, 30, 60}, L"Wheel");
    data->SetReference({laps->GetRanges()[0]});
    Show({laps->GetRanges()[1]});
    const std::vector<CGauge*> gauges{dial, bar, numeric, list, light, wheel};
    for (CGauge* gauge : gauges) {
        gauge->DropChannel(wave);
        gauge->SetDisplayTitleBar(true);
    }
    list->SetColumnWidth(CNumericListGauge::kNameColumn, 110);
    list->SetColumnWidth(CNumericListGauge::kValueColumn, 60);
    light->SetThreshold(0.0f);
    AddBand(numeric, 0.0f, 100.0f, RGB(0, 255, 255));
    MoveCursor(0.6e6);
    ::RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();

    // Each gauge shows both its main and its overlay part.
    EXPECT_NE(nullptr, dial->GetMainData()->GetFirstOverlay());
    EXPECT_NE(nullptr, bar->GetOverlayBar());
    EXPECT_NE(nullptr, light->GetOverlayLight());
    EXPECT_NE(nullptr, wheel->GetOverlayWheel());
    EXPECT_EQ(2, static_cast<int>(::SendMessageW(list->GetListWindow(), LVM_GETITEMCOUNT, 0, 0)));

    const WindowPicture picture(canvas);
    ASSERT_FALSE(picture.pixels.empty());
    wchar_t folder[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, folder);
    EXPECT_TRUE(picture.Save(std::wstring(folder) + L"vexlo-gauges-six.bmp"));
    // Every gauge drew a face of several colours in its own area.
    RECT canvasRect{};
    ::GetWindowRect(canvas, &canvasRect);
    for (CGauge* gauge : gauges) {
        RECT r{};
        ::GetWindowRect(gauge->GetWindow(), &r);
        std::set<DWORD> colours;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                colours.insert(picture.pixels[static_cast<size_t>((y - canvasRect.top) * picture.width + (x - canvasRect.left))]);
        EXPECT_GE(colours.size(), 3u) << std::string(gauge->GetTypeName());
    }
}

TEST_F(AllGauges, TheBarLightAndNumericKeysReadBack)
{
    Show({log.All()});
    auto* bar = Place<CBarGauge>(RECT{0, 0, 30, 10}, L"Bar");
    bar->DropChannel(wave);
    bar->SetBarColor(RGB(1, 2, 3));
    bar->SetOverrideColor(true);
    bar->SetStyle(CBarGauge::kVertical);
    bar->SetOriginStyle(CBarGauge::kOriginMax);
    bar->SetCustomOrigin(12.5f);
    bar->SetBandsEnabled(true);
    bar->SetColorBandLines(true);
    auto* barCopy = Place<CBarGauge>(RECT{0, 10, 30, 20}, L"Bar2");
    ASSERT_TRUE(SaveAndLoad(bar, barCopy));
    EXPECT_EQ(RGB(1, 2, 3), barCopy->GetOwnBarColor());
    EXPECT_TRUE(barCopy->GetOverrideColor());
    EXPECT_EQ(CBarGauge::kVertical, barCopy->GetStyle());
    EXPECT_EQ(CBarGauge::kOriginMax, barCopy->GetOriginStyle());
    EXPECT_FLOAT_EQ(12.5f, barCopy->GetCustomOrigin());
    EXPECT_TRUE(barCopy->GetBandsEnabled());
    EXPECT_TRUE(barCopy->GetColorBandLines());

    // A "Style" of 0 in a file leaves the bar's direction as it was.
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    writer->WriteColor("Style", 0);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(barCopy->Load(reader));
    reader->Release();
    EXPECT_EQ(CBarGauge::kVertical, barCopy->GetStyle());

    auto* light = Place<CStatusLightGauge>(RECT{30, 0, 40, 10}, L"Light");
    light->DropChannel(wave);
    light->SetThreshold(42.5f);
    light->SetActiveLow(true);
    light->SetOverrideColor(true);
    light->SetForegroundColor(RGB(4, 5, 6));
    light->SetBackgroundColor(RGB(7, 8, 9));
    light->SetStatusText(L"Hot");
    auto* lightCopy = Place<CStatusLightGauge>(RECT{40, 0, 50, 10}, L"Light2");
    ASSERT_TRUE(SaveAndLoad(light, lightCopy));
    EXPECT_FLOAT_EQ(42.5f, lightCopy->GetThreshold());
    EXPECT_TRUE(lightCopy->GetActiveLow());
    EXPECT_TRUE(lightCopy->GetOverrideColor());
    EXPECT_EQ(RGB(4, 5, 6), lightCopy->GetForegroundColor());
    EXPECT_EQ(RGB(7, 8, 9), lightCopy->GetBackgroundColor());
    EXPECT_EQ(L"Hot", lightCopy->GetStatusText());

    auto* numeric = Place<CNumericGauge>(RECT{50, 0, 70, 10}, L"Numeric");
    numeric->DropChannel(wave);
    AddBand(numeric, 10.0f, 20.0f, RGB(0, 255, 255));
    numeric->SetCaption(L"Wave here");
    auto* numericCopy = Place<CNumericGauge>(RECT{70, 0, 90, 10}, L"Numeric2");
    ASSERT_TRUE(SaveAndLoad(numeric, numericCopy));
    ASSERT_EQ(1, numericCopy->GetColorBands()->GetBandCount());
    const CColorBand* band = numericCopy->GetColorBands()->FindBand(15.0f);
    ASSERT_NE(nullptr, band);
    EXPECT_EQ(RGB(0, 255, 255), band->GetColor());
    EXPECT_EQ(L"Wave here", numericCopy->GetCaption());
    tstring name;
    ASSERT_TRUE(numericCopy->GetChannelName(name));
    EXPECT_EQ(L"Wave", name);
}

} // namespace

// The six gauges together on one worksheet: a cursor move paints each of
// them once, a capture of all six at the cursor with an overlay, and the
// stored keys of the bar, the light and the numeric gauge.
#include <gtest/gtest.h>

#include <set>

#include "GaugeFixture.h"
#include "TempFolder.h"
#include "core/chunks/ChunkFile.h"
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
        // Counts the call and then passes it on, so the gauge still paints as its own type does.
        ++draws;
        T::DrawGauge(dc, printing);
    }
    int draws = 0;
};

// A visible band of the gauge's group from min (inclusive) to max.
void AddBand(CGauge* gauge, float min, float max, COLORREF color)
{
    CColorBandGroup* bands = gauge->GetColorBands();
    // The band is handed over as a unique_ptr, so the group owns it and the caller keeps nothing
    // to free.
    bands->AddBand(0, std::make_unique<CColorBand>(
                          bands, CColorBand::kUseMin | CColorBand::kUseMax | CColorBand::kMinInclusive, min, max, true,
                          color));
}

// A wave between -100 and 100 over ten seconds at 100 samples a second.
std::vector<float> Wave()
{
    std::vector<float> values(1000);
    // One period is 500 samples, or five seconds, so the ten seconds hold two full waves. Sample
    // 125 is the first peak at 100, sample 375 the first trough at -100.
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(100.0 * std::sin(i * 2 * kPi / 500.0));
    return values;
}

class AllGauges : public GaugeSheet {
protected:
    void SetUp() override
    {
        GaugeSheet::SetUp();
        wave = log.Add("Wave", 100, Wave(), 3, 1);
        // Times are in microseconds and cover the same ten seconds as the wave. Tests that need an
        // overlay take range 0 as the reference and show range 1.
        laps = log.Group({{0, 3e6}, {3e6, 6e6}, {6e6, 10e6}});
    }
    // A gauge of the type made here (so that it can count), initialised and
    // placed as the worksheet places the ones it makes.
    template <class T>
    T* Place(RECT grid, const wchar_t* name)
    {
        auto* gauge = new T();
        // This reference keeps the gauge alive until the sheet has it. After the Release below,
        // the returned pointer carries no count of its own and is good only while the sheet holds
        // the gauge.
        gauge->AddRef();
        gauge->Initialise();
        gauge->SetName(name);
        gauge->SetGridRect(grid);
        sheet->AddControl(gauge);
        gauge->Release();
        return gauge;
    }
    // One gauge of each kind, as the worksheet's factory makes them.
    struct SixGauges {
        // The order of the members matters: PlaceSix fills them by position, and the tests unpack
        // them by position with structured bindings.
        CDialGauge* dial;
        CBarGauge* bar;
        CNumericGauge* numeric;
        CNumericListGauge* list;
        CStatusLightGauge* light;
        CWheelGauge* wheel;
    };
    SixGauges PlaceSix()
    {
        // The grid rectangles do not overlap, so in a picture of the canvas each gauge's area
        // shows that gauge alone.
        return SixGauges{Place<CDialGauge>(RECT{0, 0, 30, 30}, L"Dial"),
                         Place<CBarGauge>(RECT{30, 0, 60, 10}, L"Bar"),
                         Place<CNumericGauge>(RECT{30, 10, 60, 20}, L"Numeric"),
                         Place<CNumericListGauge>(RECT{60, 0, 120, 30}, L"List"),
                         Place<CStatusLightGauge>(RECT{30, 20, 45, 30}, L"Light"),
                         Place<CWheelGauge>(RECT{0, 30, 30, 60}, L"Wheel")};
    }
    // Painting on Windows arrives through the message queue, so the queue has to run before draw
    // counts or pixels are looked at.
    void Settle() { PumpFor(100); }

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
    // With a reference range set beside the shown one, each gauge has main and overlay values to
    // follow, and one cursor move must still cost a single paint.
    data->SetReference({laps->GetRanges()[0]});
    Show({laps->GetRanges()[1]});
    const std::vector<CGauge*> gauges{dial, bar, numeric, list, light, wheel};
    for (CGauge* gauge : gauges) gauge->DropChannel(wave);
    // Uses up the paints caused by placing the gauges and dropping the channel, which would
    // otherwise fall into the first count.
    Settle();
    // Captures by reference, so every call reads the counters as they are at that moment.
    const auto counts = [&] {
        return std::vector<int>{dial->draws, bar->draws, numeric->draws, list->draws, light->draws, wheel->draws};
    };
    for (int step = 1; step <= 3; ++step) {
        // Reset before each move, so a gauge that paints twice in one step and not at all in the
        // next cannot even out.
        dial->draws = bar->draws = numeric->draws = list->draws = light->draws = wheel->draws = 0;
        // The cursor goes to 0.25, 0.5 and 0.75 seconds, a new place each time, so every gauge has
        // a reason to repaint.
        MoveCursor(0.25e6 * step);
        Settle();
        // Round brackets make six elements of value 1; braces would make the two elements 6 and 1.
        EXPECT_EQ(std::vector<int>(6, 1), counts()) << "move " << step;
    }
}

TEST_F(AllGauges, TheSixGaugesAtTheCursorWithAnOverlayAreCaptured)
{
    const SixGauges six = PlaceSix();
    auto [dial, bar, numeric, list, light, wheel] = six;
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
    // The redraw above paints at once; this lets messages that are still queued run before the
    // picture is taken.
    Settle();

    // Each gauge shows both its main and its overlay part.
    EXPECT_NE(nullptr, dial->GetMainData()->GetFirstOverlay());
    EXPECT_NE(nullptr, bar->GetOverlayBar());
    EXPECT_NE(nullptr, light->GetOverlayLight());
    EXPECT_NE(nullptr, wheel->GetOverlayWheel());
    // One channel was dropped on the list, so two rows mean one for the main range and one for the
    // overlay.
    EXPECT_EQ(2, static_cast<int>(::SendMessageW(list->GetListWindow(), LVM_GETITEMCOUNT, 0, 0)));

    const WindowPicture picture(canvas);
    // Stops the test here, because the loop below indexes into the pixels.
    ASSERT_FALSE(picture.pixels.empty());
    wchar_t folder[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends its result with a backslash, so the file name is simply appended. The
    // bitmap stays in the temp folder after the test, for looking at by eye.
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
        // An area with nothing but a flat fill would give a single colour.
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
    // The copy gets no settings and no channel of its own, so what the checks find changed in it
    // came through the stored keys.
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
    // barCopy is vertical from the load above, which makes it visible if the 0 were taken over.
    // Load still reports success.
    EXPECT_TRUE(barCopy->Load(reader));
    reader->Release();
    EXPECT_EQ(CBarGauge::kVertical, barCopy->GetStyle());

    auto* light = Place<CStatusLightGauge>(RECT{30, 0, 40, 10}, L"Light");
    light->DropChannel(wave);
    light->SetThreshold(42.5f);
    light->SetActiveLow(true);
    light->SetOverrideColor(true);
    // All six colour parts differ, so a swap of foreground and background, or of red and blue,
    // would show up.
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
    // 15 lies in the middle of the band from 10 to 20, so the lookup does not depend on how its
    // ends are treated.
    const CColorBand* band = numericCopy->GetColorBands()->FindBand(15.0f);
    ASSERT_NE(nullptr, band);
    EXPECT_EQ(RGB(0, 255, 255), band->GetColor());
    EXPECT_EQ(L"Wave here", numericCopy->GetCaption());
    tstring name;
    // No channel was dropped on numericCopy; the name can only have come with the saved gauge.
    ASSERT_TRUE(numericCopy->GetChannelName(name));
    EXPECT_EQ(L"Wave", name);
}

// The control of that name in the worksheet, of the type expected.
template <class T>
T* Named(CWorksheet* sheet, const wchar_t* name)
{
    IControl* control = nullptr;
    // Gives null both when no control has that name and when the control is of another type, so
    // callers need a single check.
    return sheet->FindControl(name, &control) ? dynamic_cast<T*>(control) : nullptr;
}

TEST_F(AllGauges, EveryGaugesSettingsRoundTripThroughAWorkbookFile)
{
    Show({log.All()});
    CTestChannel* other = log.Add("Other", 100, Wave());
    const SixGauges six = PlaceSix();
    auto [dial, bar, numeric, list, light, wheel] = six;
    for (CGauge* gauge : std::vector<CGauge*>{dial, bar, numeric, list, light, wheel}) gauge->DropChannel(wave);
    // Only the list gets a second channel. It was dropped after Wave, so it is expected at index 1
    // after loading.
    list->DropChannel(other);
    dial->SetMajorDivisions(7);
    dial->SetIndicatorStyle(1);
    bar->SetStyle(CBarGauge::kVertical);
    bar->SetOriginStyle(CBarGauge::kOriginMiddle);
    AddBand(numeric, 1.0f, 2.0f, RGB(9, 9, 9));
    list->SetShowDatum(true);
    light->SetThreshold(-12.5f);
    light->SetStatusText(L"Low");
    wheel->SetInversePolarity(true);
    wheel->SetScaleMode(1);
    wheel->SetMinimumValue(-90.0f);
    wheel->SetMaximumValue(90.0f);

    TempFolder folder;
    const tstring path = folder.File(L"Analysis\\Workbooks\\Book.vxlwkb");
    {
        IChunkWriter* root = nullptr;
        ASSERT_TRUE(CreateChunkFile(path, root));
        // The sheet is saved two levels below the root, inside child 8 of child 7, and reading has
        // to go down the same way.
        sheet->SaveTo(root->CreateChildById(7)->CreateChildById(8));
        // The root writer is released before the file is opened again, so that the reader finds it
        // complete.
        root->Release();
    }
    IChunkReader* root = nullptr;
    ASSERT_TRUE(OpenChunkFile(path, root));
    IChunkReader* book = root->GetFirstChild();
    // Steps from the root to child 7, then child 8, then the sheet's own chunk inside it. A
    // missing level gives null, which the assertion below catches before Load is called.
    IChunkReader* saved = book && book->GetFirstChild() ? book->GetFirstChild()->GetFirstChild() : nullptr;
    ASSERT_NE(nullptr, saved);
    // A second tree, apart from the fixture's sheet, so the lookups by name below can find only
    // loaded gauges.
    TestTree reread;
    CWorksheet* loaded = reread.sheets.Add(&reread.book);
    ASSERT_TRUE(loaded->Load(saved));
    // The reader goes once Load is done; the loaded sheet is used on without it.
    root->Release();

    auto* dial2 = Named<CDialGauge>(loaded, L"Dial");
    auto* bar2 = Named<CBarGauge>(loaded, L"Bar");
    auto* numeric2 = Named<CNumericGauge>(loaded, L"Numeric");
    auto* list2 = Named<CNumericListGauge>(loaded, L"List");
    auto* light2 = Named<CStatusLightGauge>(loaded, L"Light");
    auto* wheel2 = Named<CWheelGauge>(loaded, L"Wheel");
    // All six pointers are followed below, so one missing gauge ends the test here.
    ASSERT_TRUE(dial2 && bar2 && numeric2 && list2 && light2 && wheel2);
    EXPECT_EQ(7, dial2->GetMajorDivisions());
    EXPECT_EQ(1, dial2->GetIndicatorStyle());
    EXPECT_EQ(CBarGauge::kVertical, bar2->GetStyle());
    EXPECT_EQ(CBarGauge::kOriginMiddle, bar2->GetOriginStyle());
    ASSERT_EQ(1, numeric2->GetColorBands()->GetBandCount());
    EXPECT_TRUE(list2->GetShowDatum());
    ASSERT_EQ(2u, list2->GetGaugeDataList().size());
    EXPECT_EQ(L"Other", list2->GetGaugeDataList()[1]->GetChannelName());
    EXPECT_FLOAT_EQ(-12.5f, light2->GetThreshold());
    EXPECT_EQ(L"Low", light2->GetStatusText());
    EXPECT_TRUE(wheel2->GetInversePolarity());
    EXPECT_EQ(1, wheel2->GetScaleMode());
    EXPECT_FLOAT_EQ(-90.0f, wheel2->GetMinimumValue());
    EXPECT_FLOAT_EQ(90.0f, wheel2->GetMaximumValue());
    for (const wchar_t* name : {L"Dial", L"Bar", L"Numeric", L"List", L"Light", L"Wheel"}) {
        tstring channel;
        // Looked up as the common base class, so one loop serves all six types. For the list, the
        // name expected is that of its first channel.
        auto* gauge = Named<CGauge>(loaded, name);
        ASSERT_TRUE(gauge && gauge->GetChannelName(channel)) << std::wstring(name).size();
        EXPECT_EQ(L"Wave", channel);
    }
    // Lets go of the loaded sheet while the rest of reread still exists; loaded and the gauge
    // pointers taken from it must not be used after this.
    reread.sheets.sheets.clear();
}

} // namespace

// The track map in a real window: contour bands, markers, cursors and the
// zoom indicator read back from the screen, the layers and the render tree.
#include <gtest/gtest.h>

#include "Installation.h"
#include "TrackMapFixture.h"
#include "WindowPicture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "display/bands/ManagedBandAxis.h"
#include "tracks/SizesScheme.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"

namespace {

using namespace trackmap_test;

// Whole-track contours 0..n-1 of the default colour.
void Contours(CTrackMap& map, int count)
{
    // Each contour gets its index as its order, which puts it 10 map pixels beyond the one before.
    // A test must pass the same count to Fit, since the border grows by 10 pixels with each
    // contour.
    for (int k = 0; k < count; ++k) map.GetContour("contour." + std::to_string(k), k)->AddRange({0.0f, kLength});
}

// The rows (or columns) of a line of pixels across a point that have the colour.
std::vector<int> Hits(const ScreenPixels& pixels, POINT at, bool vertical, int reach, COLORREF colour)
{
    // Holds offsets from the point, not coordinates, in rising order: front() is the leftmost or
    // topmost hit and back() the opposite one. On the right side of the square negative offsets
    // are therefore inside the track. Positions outside the picture are skipped, so a point near
    // the edge is allowed.
    std::vector<int> hits;
    for (int d = -reach; d <= reach; ++d) {
        const int x = vertical ? at.x : at.x + d;
        const int y = vertical ? at.y + d : at.y;
        if (x >= 0 && y >= 0 && x < pixels.Width() && y < pixels.Height() && pixels.At(x, y) == colour) hits.push_back(d);
    }
    return hits;
}

// Each test gets its own window, track and map, so render counts and fillers never carry over from
// one test to the next.
class TrackMapTest : public testing::Test {
protected:
    MapWindow window;
};

// Five pixels can't be split evenly about the line, so the odd one goes outwards. The edges are
// checked in model units first, where they are exact, and then on the screen, where rounding
// allows only a range.
TEST_F(TrackMapTest, BandOfWidthFiveReachesThreeOutAndTwoIn)
{
    window.Show([](CTrackMap& map) {
        map.GetSizesScheme()->SetSize(kMaterialSize, 5);
        Contours(map, 1);
    });
    // The band's edges in model units: the map's pixel is 1e7 / 400 units.
    const double pixel = 1e7 / kHeight;
    std::vector<LONG> across;
    for (const POINT& p : window.map->GetMaterialsRoot()->GetDefaultMaterial()->GetPolygonPoints()) {
        // Model units are 1/10000 m with y downwards, so y = -5000000 is 500 m up. The left side
        // has points at that height too, and the test on x drops them.
        if (p.y == -5000000 && p.x > 5000000) across.push_back(p.x - 10000000);
    }
    ASSERT_EQ(across.size(), 2u) << "the right side at 1500 m, out and back";
    // One map pixel is 25000 units, so the edges lie 75000 units outside the line and 50000 inside
    // it.
    EXPECT_EQ(std::max(across[0], across[1]), std::lround(3 * pixel)) << "outwards";
    EXPECT_EQ(std::min(across[0], across[1]), -std::lround(2 * pixel)) << "inwards";
    // On the screen it is five pixels wide, less the fit's shrink.
    const POINT line = Fit(1).At(kSide, kSide / 2);
    const std::vector<int> hits = Hits(ScreenPixels(window.map->GetHwnd()), line, false, 8, kForeground);
    ASSERT_FALSE(hits.empty());
    // The fit shrinks a map pixel to 0.95 screen pixels, so the band is 4.75 wide and covers four
    // or five.
    EXPECT_GE(hits.back() - hits.front() + 1, 4);
    EXPECT_LE(hits.back() - hits.front() + 1, 5);
}

TEST_F(TrackMapTest, ContoursLieTenPixelsApartOutsideAnAnticlockwiseTrack)
{
    window.Show([](CTrackMap& map) { Contours(map, 3); });
    const Fit fit(3);
    const POINT line = fit.At(kSide, kSide / 2);
    const std::vector<int> hits = Hits(ScreenPixels(window.map->GetHwnd()), line, false, 30, kForeground);
    ASSERT_EQ(hits.size(), 3u) << "three one-pixel lines";
    // Three contours leave 400 - 40 = 360 pixels for the track, which makes a map pixel 0.9 screen
    // pixels. The lines are expected at offsets 0, 9 and 18.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(hits[k], k * 10 * fit.pixel, 1.0) << "contour " << k;

    // The same contours of a track said to be clockwise lie inside.
    window.track->SetClockwise(true);
    // Painting alone must be enough here: the direction changes where the contours lie but not
    // which items the map holds, so no rebuild is asked for.
    window.Paint();
    const std::vector<int> inside = Hits(ScreenPixels(window.map->GetHwnd()), line, false, 30, kForeground);
    ASSERT_EQ(inside.size(), 3u);
    // Hits come from left to right, so the first is now the outermost contour by order, at -18,
    // and the last is contour 0 on the track line.
    EXPECT_NEAR(inside[0], -20 * fit.pixel, 1.0);
    EXPECT_NEAR(inside[2], 0.0, 1.0);
}

TEST_F(TrackMapTest, StartMarkerTickCrossesTheContoursAndItsArrowPointsAlongTheTrack)
{
    window.Show([](CTrackMap& map) {
        Contours(map, 2);
        map.GetStartMarker()->SetDistance(1500.0f);
    });
    const Fit fit(2);
    const POINT line = fit.At(kSide, kSide / 2);
    const ScreenPixels pixels(window.map->GetHwnd());
    // The tick runs from 5 pixels inside to 15 outside, in the mark colour.
    const std::vector<int> tick = Hits(pixels, line, false, 22, kMark);
    ASSERT_FALSE(tick.empty());
    EXPECT_NEAR(tick.front(), -5 * fit.pixel, 1.0);
    EXPECT_NEAR(tick.back(), 15 * fit.pixel, 1.0) << "the tick ends where the arrow's outline is not";
    // The arrow's base lies 25 out; it points north, up the screen.
    const LONG baseX = line.x + std::lround(25 * fit.pixel);
    // 1500 m is halfway up the right side, driven northwards, so the shaft and head are looked for
    // at smaller y and the row below the base must be free of the mark colour.
    EXPECT_EQ(pixels.At(baseX, line.y - 5), kMark) << "the shaft";
    EXPECT_EQ(pixels.At(baseX, line.y - 12), kMark) << "the head";
    EXPECT_NE(pixels.At(baseX, line.y + 4), kMark) << "nothing behind the base";
}

// With a lap of 4000 m, 4030 shows at 30 m and 12500 at 500 m along the bottom. -30 shows at 3970
// m, which is 30 m up the left side. Only the drawing wraps: GetDistance must still return the
// value that was set.
TEST_F(TrackMapTest, CursorsPastEitherEndAreDrawnALapOn)
{
    const COLORREF green = RGB(0, 160, 0);
    struct Row {
        float distance;
        double x, y;   // where it shows, metres
    } rows[] = {{kLength + 30.0f, 30.0, 0.0}, {-30.0f, 0.0, 30.0}, {3.0f * kLength + 500.0f, 500.0, 0.0}};
    for (const Row& row : rows) {
        window.Show([&](CTrackMap& map) {
            Contours(map, 1);
            CTMCursor* cursor = map.GetCursor("cursor", 0);
            cursor->SetColor(green);
            cursor->SetDistance(row.distance);
        });
        const POINT at = Fit(1).At(row.x, row.y);
        EXPECT_EQ(ScreenPixels(window.map->GetHwnd()).At(at.x, at.y), green) << row.distance;
        EXPECT_EQ(window.map->FindCursor("cursor")->GetDistance(), row.distance) << "kept as set";
    }
}

// The range 3950 to 4020 m covers the last 50 m of the left side and the first 20 m of the bottom.
// So 10 m along the bottom is zoomed and 30 m is not, and 45 m up the left side is zoomed and 100
// m is not.
TEST_F(TrackMapTest, ZoomThroughTheStartLineShowsAsTwoRims)
{
    const COLORREF blue = RGB(0, 128, 255);
    window.Show([&](CTrackMap& map) {
        // The band is coloured blue so that the rims, drawn in the foreground colour, can be told
        // from it.
        map.GetContour("contour", 0)->AddColoredRange({0.0f, kLength, blue});
        map.GetZoomIndicator("zoom", 0)->SetRange(kLength - 50.0f, kLength + 20.0f);
    });
    const Fit fit(1);
    const ScreenPixels pixels(window.map->GetHwnd());
    struct Probe {
        double x, y;
        bool vertical;   // the track runs across a column
        bool zoomed;
    } probes[] = {{10, 0, true, true},   {500, 0, true, false},  {0, 25, false, true},
                  {0, 100, false, false}, {0, 45, false, true}, {30, 0, true, false}};
    for (const Probe& probe : probes) {
        const POINT at = fit.At(probe.x, probe.y);
        const std::vector<int> rim = Hits(pixels, at, probe.vertical, 5, kForeground);
        if (probe.zoomed) {
            ASSERT_FALSE(rim.empty()) << probe.x << ", " << probe.y;
            // The rim must show on both sides of the track line, with the blue band between.
            EXPECT_LT(rim.front(), 0);
            EXPECT_GT(rim.back(), 0);
            EXPECT_FALSE(Hits(pixels, at, probe.vertical, 1, blue).empty()) << "the band lies over it";
        } else {
            EXPECT_TRUE(rim.empty()) << probe.x << ", " << probe.y;
        }
    }
}

// The map keeps a drawing of everything that stays put and paints the cursors over it. Moving a
// cursor must leave the count of static renders alone, or each cursor move would cost a full
// redraw.
TEST_F(TrackMapTest, CursorMoveReusesTheStaticLayer)
{
    CTMCursor* cursor = nullptr;
    window.Show([&](CTrackMap& map) {
        Contours(map, 1);
        // The pointer is taken out of the filler and used after Show; it stays good because the
        // test does not rebuild the map again.
        cursor = map.GetCursor("cursor", 0);
        cursor->SetDistance(100.0f);
    });
    const int renders = window.map->GetStaticRenderCount();
    cursor->SetDistance(600.0f);
    window.Paint();
    EXPECT_EQ(window.map->GetStaticRenderCount(), renders);
    const POINT at = Fit(1).At(600.0, 0.0);
    EXPECT_EQ(ScreenPixels(window.map->GetHwnd()).At(at.x, at.y), RGB(255, 0, 0)) << "the disc moved";
    // A colour change renders it again.
    window.map->SetDirtyFlags(kTMDirtyRedraw);
    window.Paint();
    EXPECT_EQ(window.map->GetStaticRenderCount(), renders + 1);
}

TEST_F(TrackMapTest, RebuildKeepsOnlyTheSkeletonAndAsksOnce)
{
    int preRenders = 0;
    window.Show([&](CTrackMap& map) {
        ++preRenders;
        Contours(map, 2);
        map.GetNote("note", 0)->SetText(L"Note");
        map.GetLabel("label")->SetText(L"Label");
    });
    ASSERT_EQ(preRenders, 1);
    // Asking for an id that exists returns the same contour, so fillers can use the getters
    // without first checking what is there.
    EXPECT_EQ(window.map->GetContour("contour.0", 0), window.map->FindContour("contour.0")) << "found, not added";
    EXPECT_EQ(window.map->GetContourCount(), 2);
    window.fill = nullptr;
    // Two rebuilds before a paint must lead to one request for items. The filler is empty
    // meanwhile, so what is found afterwards is what the map itself keeps, such as the track name
    // label.
    window.map->Rebuild();
    window.map->Rebuild();
    EXPECT_EQ(window.map->GetContourCount(), 0);
    EXPECT_EQ(window.map->FindNote("note"), nullptr);
    EXPECT_EQ(window.map->FindLabel("label"), nullptr);
    EXPECT_EQ(window.map->FindLabel("CTrackMap.label.trackname"), window.map->GetTrackNameLabel());
    EXPECT_EQ(window.map->GetTrackNameLabel()->GetText(), L"Square");
    // Set after both rebuilds, so a count of 2 shows that the request comes from the paint and
    // comes once.
    window.fill = [&](CTrackMap&) { ++preRenders; };
    window.Paint();
    EXPECT_EQ(preRenders, 2);
}

TEST_F(TrackMapTest, TrackNameShowsAtTheTopLeftAndFollowsTheTrack)
{
    window.Show([](CTrackMap& map) { Contours(map, 1); });
    window.track->SetName(L"Renamed");
    // The new name is given a chance to reach the map through the message queue before the paint
    // that should show it.
    PumpUntilQuiet();
    window.Paint();
    CTMLabel* label = window.map->GetTrackNameLabel();
    EXPECT_EQ(label->GetText(), L"Renamed");
    EXPECT_EQ(label->GetPosition().x, 4);
    EXPECT_EQ(label->GetPosition().y, 4);
    const ScreenPixels pixels(window.map->GetHwnd(), RECT{4, 4, 4 + label->GetTextSize().cx, 4 + label->GetTextSize().cy});
    EXPECT_GT(pixels.CountOtherThan(kBackground), 0) << "the name is drawn";
}

TEST_F(TrackMapTest, PrintingDrawsTheMapIntoTheGivenContext)
{
    window.Show([](CTrackMap& map) { Contours(map, 1); });
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with that would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kWidth, kHeight);
    ::ReleaseDC(nullptr, screen);
    // The old bitmap is kept to be selected back at the end, since GDI can't delete a bitmap that
    // is still selected into a context.
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    ::SendMessageW(window.map->GetHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    // The bitmap has the size of the client area, so the fit for the window gives the right pixel
    // here too.
    const POINT line = Fit(1).At(kSide, kSide / 2);
    EXPECT_EQ(::GetPixel(dc, line.x, line.y), kForeground) << "the track";
    EXPECT_EQ(::GetPixel(dc, kWidth / 2, kHeight / 2), kBackground);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    EXPECT_TRUE(window.map->GetDirtyFlags() & kTMDirtyLayout) << "the next paint lays out for the screen";
}

TEST_F(TrackMapTest, AMapWithoutTrackPaintsTheBackgroundAndReportsClicks)
{
    // With no track there is no line to hit, so a click in the middle has to arrive as a plain
    // click, and not even a track name may be drawn.
    window.map->SetTrack(nullptr);
    window.Show(nullptr);
    EXPECT_EQ(ScreenPixels(window.map->GetHwnd()).CountOtherThan(kBackground), 0);
    int clicks = 0;
    window.map->ClickEvent.AppendHandler(
        std::make_unique<Handler>([&](INT_PTR, INT_PTR, INT_PTR) { return ++clicks; }));
    ClickAt(window.map->GetHwnd(), POINT{300, 200});
    PumpUntilQuiet();
    EXPECT_EQ(clicks, 1);
}

TEST_F(TrackMapTest, SizesSchemeSavesIntoTheWindowChunk)
{
    // Returns a rewound stream, ready for a reader. The writer is released before the rewind, so
    // the stream is no longer in use by it.
    const auto save = [&]() {
        CMemBlobStream stream;
        auto* writer = new CMemBlobChunkWriterRoot(stream);
        window.map->Save(writer);
        writer->Release();
        stream.Rewind();
        return stream;
    };
    // A map that never made its scheme writes the window chunk alone.
    CTrackMap fresh;
    {
        CMemBlobStream stream;
        auto* writer = new CMemBlobChunkWriterRoot(stream);
        fresh.Save(writer);
        writer->Release();
        stream.Rewind();
        auto* reader = new CMemBlobChunkReaderRoot(stream);
        IChunkReader* child = reader->GetFirstChild();
        // An ASSERT rather than an EXPECT, as the next lines call through the pointer.
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->IsNamed("TrackMapWindow"));
        EXPECT_EQ(child->GetFirstChild(), nullptr);
        reader->Release();
    }
    window.map->GetSizesScheme()->SetSize(kCursorSize, 9);
    CMemBlobStream stream = save();
    CTrackMap loaded;
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(loaded.Load(reader));
    reader->Release();
    // Only the cursor size was changed, yet the map compares as a whole: the other two entries
    // must be there with their value of 1 and nothing else may be added.
    EXPECT_EQ(loaded.GetSizesScheme()->GetSizes(), (CSizesScheme::SizeMap{{"Cursor", 9}, {"Detail", 1}, {"Material", 1}}));
}

// Taking off one lap at a time would never finish for these values: 1e30f - 4000 is still 1e30f,
// and infinity stays infinity. The test passes this part simply by returning from Show.
TEST_F(TrackMapTest, ZoomAndCursorDistancesThatAreNotFiniteDoNotHang)
{
    window.Show([](CTrackMap& map) {
        Contours(map, 1);
        map.GetCursor("inf", 0)->SetDistance(INFINITY);
        map.GetCursor("huge", 0)->SetDistance(1e30f);
        map.GetCursor("nan", 0)->SetDistance(NAN);
        map.GetZoomIndicator("zoom", 0)->SetRange(1e30f, 2e30f);
    });
    EXPECT_EQ(WrapDistanceClosed(1e30f, kLength), std::fmod(1e30f, kLength));
    EXPECT_EQ(WrapDistanceOpen(-50.0f, kLength), kLength - 50.0f);
    EXPECT_EQ(WrapDistanceOpen(kLength, kLength), kLength);
    // Two full laps give the end of the lap, 4000, and not 0, so a distance on the finish line
    // stays there.
    EXPECT_EQ(WrapDistanceClosed(2 * kLength, kLength), kLength);
}

// One picture with every kind of item, kept with the test program for a
// look by people.
TEST_F(TrackMapTest, CaptureShowsEveryKindOfItem)
{
    CTrackSectionCat* category = window.track->AddSectionCategory(std::make_unique<CTrackSectionCat>(L"Sections"));
    std::vector<CTrackMarker*> markers;
    for (float at : {200.0f, 1300.0f, 2600.0f, 3500.0f})
        markers.push_back(category->AddMarker(std::make_unique<CTrackMarker>(L"M" + std::to_wstring(static_cast<int>(at)), at)));
    for (int k = 0; k < 4; ++k) {
        // The modulo closes the ring: the fourth section runs from the marker at 3500 m across the
        // start line to the one at 200 m.
        category->AddSection(
            std::make_unique<CTrackSection>(L"Section " + std::to_wstring(k + 1), markers[k], markers[(k + 1) % 4]));
    }
    // The legend is given the address of this axis, so it must live for as long as the map is
    // painted.
    CArbitraryWidthBandAxis speeds;
    speeds.SetBorders({100.0f, 150.0f, 200.0f, 250.0f});
    window.Show([&](CTrackMap& map) {
        CTMColorAxisKey* legend = map.GetColorAxisKey("speeds");
        legend->SetTitle(L"Speed");
        legend->SetBandGroup(&speeds);
        map.GetSizesScheme()->SetSize(kMaterialSize, 3);
        map.GetContour("plain", 0)->AddRange({0.0f, kLength});
        CTMContour* speed = map.GetContour("speed", 1);
        speed->AddColoredRange({0.0f, 1000.0f, RGB(220, 40, 40)});
        speed->AddColoredRange({1000.0f, 2500.0f, RGB(40, 160, 40)});
        speed->AddColoredRange({2500.0f, kLength, RGB(40, 80, 220)});
        // Runs across the start line, so the picture shows 3800 to 4000 m and 0 to 300 m as
        // zoomed.
        map.GetZoomIndicator("zoom", 0)->SetRange(3800.0f, 4300.0f);
        map.ShowSectionCategory(category, true, true);
        map.GetEditSectMarker(markers[1]);
        map.GetCursor("main", 0)->SetDistance(700.0f);
        map.GetDataPortCursor("reference", 1, nullptr, false)->SetDistance(1800.0f);
        CTMCustomKey* key = map.GetCustomKey("key");
        key->SetTitle(L"Laps");
        key->SetEdge(3);
        auto* item = new CTMCustomKeyItem("lap1");
        key->AddChild(item);
        item->SetText(L"Lap 1");
        auto* other = new CTMCustomKeyItem("lap2");
        key->AddChild(other);
        other->SetText(L"Lap 2");
        CTMLabel* label = map.GetLabel("corner");
        label->SetText(L"Label at the top right");
        label->SetCorner(1);
        label->SetOffset(POINT{70, 4});
        CTMNote* note = map.GetNote("max", 0);
        note->SetDistance(2100.0f);
        note->SetText(L"Max 212 km/h");
        CTMNoteLine* line = note->AddLine();
        line->SetText(L"in red");
        line->hasColor = true;
        line->color = RGB(200, 0, 0);
    });
    // Keys: the custom key on the bottom edge 3 pixels in, the legend on
    // the right edge 3 pixels from the top.
    const RECT key = dynamic_cast<CTMKey*>(window.map->FindKey("key"))->GetRect();
    EXPECT_EQ(key.left, 3);
    EXPECT_EQ(key.bottom, kHeight - 3);
    const RECT legend = dynamic_cast<CTMKey*>(window.map->FindKey("speeds"))->GetRect();
    EXPECT_EQ(legend.right, kWidth - 3);
    EXPECT_EQ(legend.top, 3);
    // Two pixels in from the corner, because the right and bottom of a RECT are already outside
    // it.
    EXPECT_TRUE(window.map->HitTestColorKeys(POINT{legend.right - 2, legend.bottom - 2}));
    WindowPicture picture(window.map->GetHwnd());
    // The background, the plain contour and the three speed colours make five, so contours alone
    // can't pass.
    EXPECT_GT(picture.CountColours(), 6u);
    EXPECT_TRUE(picture.Save(TestProgramFolder() + L"\\track-map.bmp"));
}

} // namespace

namespace {

// The searches over rectangles look only where the map runs: every map
// point but the first is found, in every run of points.
TEST(TrackMapTrackTest, RectangleSearchFindsPointsInEveryRunOfTheMap)
{
    CTrack track(L"Square", nullptr);
    track.SetPoints(SquareTrackPoints(trackmap_test::kSide));
    const CTrackPointList& points = track.GetRotatedPoints();
    // The square has 400 points, so 399 is the last. The values 255 to 257 lie around a multiple
    // of 256, where a search that goes through the points in runs could miss one.
    for (size_t k : {1u, 255u, 256u, 257u, 300u, 399u}) {
        // The box is 10 units wide and neighbouring points are 100000 units apart, so only the
        // point itself can be found in it.
        const RECT around{points[k].x - 5, points[k].y - 5, points[k].x + 5, points[k].y + 5};
        EXPECT_TRUE(track.AnyPointInRect(around)) << k;
    }
    // Spans 200 to 800 m both ways. It lies within the bounds of the track as a whole but holds no
    // point, so a search that stopped at the bounds would wrongly find something.
    EXPECT_FALSE(track.AnyPointInRect({2000000, -8000000, 8000000, -2000000})) << "inside the square";
    // A rectangle's right and bottom edges are outside it.
    const CTrackPoint& p = points[300];
    // One box starts a unit to the right of the point and the other ends exactly on it. The
    // point's y is inside both, so x alone decides.
    EXPECT_FALSE(track.AnyPointInRect({p.x + 1, p.y - 5, p.x + 5, p.y + 5}));
    EXPECT_FALSE(track.AnyPointInRect({p.x - 5, p.y - 5, p.x, p.y + 5}));
}

} // namespace

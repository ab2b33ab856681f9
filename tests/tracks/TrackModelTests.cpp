/*
 * Exercises a CTrack from building its map to querying, observing, copying and saving it.
 * BuildPoints turns step lengths and headings into points at 10000 units to the metre, with y
 * growing downwards, and stretches the distances along them to the track's length. Settings live
 * in attribute maps keyed by name, which the typed setters and parameter readers share. Changes
 * are merged until messages are pumped, so the tests call PumpUntilQuiet before they read an
 * EventLog; destruction is heard without pumping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MessagePump.h"
#include "TempFolder.h"
#include "TrackTestSupport.h"
#include "core/notifier/ObserverEvents.h"
#include "core/tpath.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

constexpr float kPi = 3.14159265f;

// Eight 100 m steps around an octagon, turning a quarter of pi each; rows
// worked out by a script (round half to even), distances stretched to 900 m.
struct PointRow {
    // Units of 0.1 mm, so a 100 m step is 1000000. As y grows downwards, a positive heading gives
    // a negative y: the first step, at a quarter of pi, ends at 707107, -707107.
    LONG x, y;
    // The steps add up to 800 m, so at a length of 900 m each counts for 100 * 900 / 800 = 112.5
    // m.
    float distance;
};
const PointRow kOctagon[] = {{0, 0, 0.0f},
                             {707107, -707107, 112.5f},
                             {707107, -1707107, 225.0f},
                             {0, -2414214, 337.5f},
                             {-1000000, -2414214, 450.0f},
                             {-1707107, -1707107, 562.5f},
                             {-1707107, -707107, 675.0f},
                             {-1000000, 0, 787.5f},
                             {0, 0, 900.0f}};

// Gives absolute headings, from pi / 4 for the first step to 2 * pi for the last, not the turn
// between steps. Both lists are emptied first.
void OctagonSteps(std::vector<int>& steps, std::vector<float>& headings)
{
    steps.assign(8, 1000000);
    headings.clear();
    for (int k = 1; k <= 8; ++k) headings.push_back(static_cast<float>(k * 3.14159265358979 / 4));
}

TEST(TrackModelTest, BuildsMapFromStepsStretchedToLength)
{
    CTrack track(L"Octagon", nullptr);
    track.SetLength(900.0f);
    std::vector<int> steps;
    std::vector<float> headings;
    OctagonSteps(steps, headings);
    track.BuildPoints(0, 0, steps, headings);
    const CTrackPointList& points = track.GetPoints();
    ASSERT_EQ(points.size(), std::size(kOctagon));
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, kOctagon[i].x) << i;
        EXPECT_EQ(points[i].y, kOctagon[i].y) << i;
        EXPECT_NEAR(points[i].distance, kOctagon[i].distance, 1e-3f) << i;
    }
    // Closed: the start takes the last heading.
    EXPECT_FLOAT_EQ(points[0].GetHeading(), headings.back());
    // An open track has no step leading into its start, so the start heading is 0 and not 2 * pi.
    track.SetClosed(false);
    track.BuildPoints(0, 0, steps, headings);
    EXPECT_EQ(track.GetPoints()[0].GetHeading(), 0.0f);
}

TEST(TrackModelTest, StepsBackToPointsCloseTheLap)
{
    // A lap that ends 3.7 m and 1.2 m off its start.
    CTrack track(L"Loop", nullptr);
    track.SetLength(812.0f);
    std::vector<int> steps;
    std::vector<float> headings;
    OctagonSteps(steps, headings);
    // 37000 units make one step 3.7 m longer; 0.012 rad on a 100 m step moves its end sideways by
    // about 1.2 m.
    steps[2] += 37000;
    headings[5] += 0.012f;
    track.BuildPoints(0, 0, steps, headings);
    ASSERT_NE(track.GetPoints().back().x, 0);

    int dx = 0, dy = 0;
    std::vector<int> back;
    std::vector<float> backHeadings;
    // On a closed track dx and dy hold the correction that brings the lap's end back to its start,
    // so they must go to BuildPoints together with these steps and headings.
    ASSERT_TRUE(track.GetSteps(dx, dy, back, backHeadings));
    ASSERT_EQ(back.size(), 8u);
    EXPECT_NE(dx, 0);
    track.BuildPoints(dx, dy, back, backHeadings);
    const CTrackPoint& last = track.GetPoints().back();
    const LONG n = static_cast<LONG>(back.size());
    // Not exactly 0, as the map uses whole units: 8 steps may miss the start by 4 units, half a
    // unit for each step.
    EXPECT_LE(std::labs(last.x), n / 2);
    EXPECT_LE(std::labs(last.y), n / 2);
    EXPECT_FLOAT_EQ(last.distance, 812.0f);

    track.SetClosed(false);
    ASSERT_TRUE(track.GetSteps(dx, dy, back, backHeadings));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
}

TEST(TrackModelTest, RotationTurnsMapAnticlockwiseOnScreen)
{
    CTrack track(L"Turned", nullptr);
    track.SetPoints({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({10000, 0}, 1.0f, 0.0f)});
    track.SetZAxisRotation(kPi / 2);
    const CTrackPointList& rotated = track.GetRotatedPoints();
    ASSERT_EQ(rotated.size(), 2u);
    EXPECT_EQ(rotated[1].x, 0);
    // The point 1 m to the right ends 1 m above the origin, which is a negative y. Its heading
    // grows by the same angle.
    EXPECT_EQ(rotated[1].y, -10000);
    EXPECT_FLOAT_EQ(rotated[1].GetHeading(), kPi / 2);
    const RECT& bounds = track.GetBounds();
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, -10000);
    EXPECT_EQ(bounds.right, 0);
    EXPECT_EQ(bounds.bottom, 0);
}

class MapQueryTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Four points 100 m apart along x, 300 m official length.
        track.SetLength(300.0f);
        track.SetPoints({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({1000000, 0}, 100.0f, 0.0f),
                         CTrackPoint({2000000, 0}, 200.0f, 0.0f), CTrackPoint({3000000, 0}, 300.0f, 0.0f)});
    }
    CTrack track{L"Straight", nullptr};
};

TEST_F(MapQueryTest, FindSegmentBracketsDistances)
{
    struct Row {
        float distance;
        bool found;
        int i, j;
    };
    // A distance on a point belongs to the segment starting there, so 100 gives 1 and 2. No
    // segment starts at the last point, so 300 falls to the one before it, 2 and 3. Outside the
    // map both indices become -1.
    const Row rows[] = {{-1.0f, false, -1, -1}, {0.0f, true, 0, 1},   {50.0f, true, 0, 1},  {100.0f, true, 1, 2},
                        {150.0f, true, 1, 2},   {299.9f, true, 2, 3}, {300.0f, true, 2, 3}, {300.5f, false, -1, -1}};
    for (const Row& row : rows) {
        // Values that no row expects, so an index left unwritten shows up.
        int i = 7, j = 7;
        EXPECT_EQ(track.FindSegment(row.distance, i, j), row.found) << row.distance;
        EXPECT_EQ(i, row.i) << row.distance;
        EXPECT_EQ(j, row.j) << row.distance;
    }
}

TEST_F(MapQueryTest, PointAtDistanceInterpolatesAndUsesClosingSpan)
{
    CTrackPoint point;
    // 125 lies a quarter of the way from 100 to 200, so x is 1000000 + 0.25 * 1000000.
    ASSERT_TRUE(track.GetPointAtDistance(125.0f, point));
    EXPECT_EQ(point.x, 1250000);
    EXPECT_FLOAT_EQ(point.distance, 125.0f);
    float sideSin = 0, sideCos = 0;
    // The interpolated point already carries the sine and cosine of its sideways direction, which
    // is a quarter turn away from heading 0 and so has a sine of -1.
    EXPECT_TRUE(point.GetCachedSidePair(&sideSin, &sideCos));
    EXPECT_NEAR(sideSin, -1.0f, 1e-6f);
    // Past the last point on a closed track: the closing span is empty.
    ASSERT_TRUE(track.GetPointAtDistance(320.0f, point));
    // The last point already stands at the full 300 m, so there is nothing to interpolate over and
    // that point itself is the answer.
    EXPECT_EQ(point.x, 3000000);
    track.SetClosed(false);
    EXPECT_FALSE(track.GetPointAtDistance(320.0f, point));
    EXPECT_FALSE(track.GetPointAtDistance(-1.0f, point));
}

TEST_F(MapQueryTest, HitTestsOnRotatedPoints)
{
    CTrackPoint hit;
    // 40 units off the line is within the reach of 50, 60 is not. The hit comes back as the
    // segment's end point, not as the spot on the line.
    ASSERT_TRUE(track.HitTestSegments({1500000, 40}, 50, hit));
    EXPECT_EQ(hit.x, 2000000);
    EXPECT_FALSE(track.HitTestSegments({1500000, 60}, 50, hit));
    ASSERT_TRUE(track.FindNearestPoint({1900000, 500}, hit));
    EXPECT_EQ(hit.x, 2000000);
    // The first point is not tested, and right and bottom edges are outside.
    EXPECT_FALSE(track.AnyPointInRect({-10, -10, 10, 10}));
    // Left and right, top and bottom are swapped here; the point is found all the same, so the
    // order of the corners does not matter.
    EXPECT_TRUE(track.AnyPointInRect({1000010, 10, 999990, -10}));
    EXPECT_FALSE(track.AnyPointInRect({999990, -10, 1000000, 10}));
}

TEST(TrackModelTest, TrackWithoutMapAnswersNothing)
{
    CTrack track(L"Empty", nullptr);
    // One point makes no segment, so the track counts as having no map.
    track.SetPoints({CTrackPoint({5, 5}, 0.0f, 0.0f)});
    int i, j, dx = 1, dy = 1;
    CTrackPoint point;
    std::vector<int> steps{1};
    std::vector<float> headings{1.0f};
    EXPECT_FALSE(track.FindSegment(0.0f, i, j));
    EXPECT_FALSE(track.GetPointAtDistance(0.0f, point));
    EXPECT_FALSE(track.FindNearestPoint({0, 0}, point));
    EXPECT_FALSE(track.HitTestSegments({5, 5}, 10, point));
    // A failed GetSteps still resets its outputs: the seeded step and the 1 in dx must both be
    // gone.
    EXPECT_FALSE(track.GetSteps(dx, dy, steps, headings));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(dx, 0);
}

TEST(TrackModelTest, ChangesSendOneMergedEventAndEqualValuesNone)
{
    CTrack track(L"Events", nullptr);
    EventLog log;
    track.Subscribe(&log, kTrackChanged | kNotifyDestroyed);
    // The length is 0 from the start, so this is no change. TrackLength holds a float, so the
    // integer 12 on the next line is ignored and not converted.
    track.SetLength(0.0f);
    track.GetDetails().SetInt("TrackLength", 12);
    PumpUntilQuiet();
    EXPECT_TRUE(log.Events().empty());
    float length = -1;
    EXPECT_TRUE(track.GetDetails().GetFloat("TrackLength", length));
    EXPECT_EQ(length, 0.0f);

    track.SetLength(5000.0f);
    track.BuildPoints(0, 0, {}, {});
    PumpUntilQuiet();
    EXPECT_EQ(log.Count(kTrackChanged), 1);
    // The log was made after the track and dies first; if still subscribed, it would be called by
    // the dying track.
    track.Unsubscribe(&log, 0);
}

TEST(TrackModelTest, AttributeTexts)
{
    CTrack track(L"Texts", nullptr);
    track.SetLength(4.567f);
    EXPECT_EQ(track.GetDetails().Find("TrackLength")->GetValueText(), L"4.57");
    EXPECT_EQ(track.GetDetails().Find("Closed")->GetValueText(), L"True");
    EXPECT_EQ(track.GetDetails().Find("XOver")->GetValueText(), L"False");
    track.GetGenerateParams().SetInt("Count", 42);
    EXPECT_EQ(track.GetGenerateParams().Find("Count")->GetValueText(), L"42");
}

// Every track starts with these attributes, each in its map and of its kind;
// the generator's own parameters stay absent until set, and read as their
// defaults meanwhile.
TEST(TrackModelTest, StartsWithItsAttributesAndReadsAbsentParametersAsDefaults)
{
    CTrack track(L"Silverstone", nullptr);
    struct Row {
        CTrackAttributeMap& map;
        const char* name;
        const wchar_t* text;
    };
    const Row rows[] = {{track.GetDetails(), "TrackName", L"Silverstone"},
                        {track.GetDetails(), "TrackLength", L"0.00"},
                        {track.GetDetails(), "Closed", L"True"},
                        {track.GetDetails(), "XOver", L"False"},
                        {track.GetDetails(), "Clockwise", L"True"},
                        {track.GetModelAttrs(), "ZAxisRotation", L"0.00"},
                        {track.GetGenerateParams(), "Curvature", L"0.00"}};
    for (const Row& row : rows) {
        const CTrackAttribute* attribute = row.map.Find(row.name);
        ASSERT_NE(attribute, nullptr) << row.name;
        EXPECT_EQ(attribute->GetValueText(), row.text) << row.name;
    }
    EXPECT_EQ(track.GetDetails().GetAttributes().size(), 5u);
    EXPECT_EQ(track.GetModelAttrs().GetAttributes().size(), 1u);
    EXPECT_EQ(track.GetGenerateParams().GetAttributes().size(), 1u);
    bool flag = false;
    EXPECT_TRUE(track.GetDetails().GetBool("Clockwise", flag));
    float number = -1.0f;
    EXPECT_TRUE(track.GetModelAttrs().GetFloat("ZAxisRotation", number));

    CTrackGenParams params(&track);
    EXPECT_FALSE(params.GetCalculateLength());
    EXPECT_TRUE(params.GetUsePercentThreshold());
    EXPECT_FLOAT_EQ(params.GetCornerThreshold(), 7.84f);
    EXPECT_FLOAT_EQ(params.GetCornerPCThreshold(), 0.4f);
    // Reading the defaults above has not added the parameters to the map.
    EXPECT_EQ(track.GetGenerateParams().GetAttributes().size(), 1u);

    // Set once, a parameter is kept in the generation map under its name.
    params.SetCornerPCThreshold(0.7f);
    params.SetUsePercentThreshold(false);
    EXPECT_FLOAT_EQ(params.GetCornerPCThreshold(), 0.7f);
    EXPECT_FALSE(params.GetUsePercentThreshold());
    EXPECT_TRUE(track.GetGenerateParams().GetFloat("CornerPCThreshold", number));
    EXPECT_FLOAT_EQ(number, 0.7f);
    // A name keeps its first kind: another kind under it reads as the default.
    track.GetGenerateParams().SetFloat("CalculateLength", 1.0f);
    EXPECT_FALSE(params.GetCalculateLength());
}

TEST(TrackModelTest, CategoriesByNameWithDefault)
{
    CTrack track(L"Cats", nullptr);
    CTrackSectionCat* first = track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"A"));
    CTrackSectionCat* second = track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"B"));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_FALSE(track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"A")));
    EXPECT_EQ(track.GetDefaultSectionCategory(), first);
    tstring name;
    ASSERT_TRUE(track.MakeUniqueCategoryName(name));
    EXPECT_EQ(name, L"Section Category (1)");

    // Ownership passes to the caller, which keeps first valid for the checks below. The default
    // moves on to the category that remains.
    const std::unique_ptr<CTrackSectionCat> removed = track.RemoveSectionCategory(first);
    ASSERT_EQ(removed.get(), first);
    EXPECT_EQ(track.GetDefaultSectionCategory(), second);
    EXPECT_EQ(first->GetTrack(), nullptr);
    // A category that left the track no longer reaches its observers.
    EventLog log;
    track.Subscribe(&log, kTrackPartChangedReceived);
    first->AddSectionType(L"Corners");
    PumpUntilQuiet();
    EXPECT_TRUE(log.Events().empty());
    // A category still in the track passes its change up, and the track reports it to its own
    // observers as a changed part.
    second->AddSectionType(L"Corners");
    PumpUntilQuiet();
    EXPECT_EQ(log.Count(kTrackPartChangedReceived), 1);
    track.Unsubscribe(&log, 0);
}

TEST(TrackModelTest, CopyKeepsCategoriesAndDefault)
{
    CTrack source(L"Source", nullptr);
    source.SetLength(1234.0f);
    source.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"A"));
    CTrackSectionCat* b = source.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"B"));
    source.SetDefaultSectionCategory(b);
    // Close to 0, where a move by the editing tolerance would be refused.
    b->AddMarker(std::make_unique<CTrackMarker>(L"M1", 0.03f));
    CTrack copy(source);
    EXPECT_STREQ(copy.GetName(), L"Source");
    EXPECT_EQ(copy.GetLength(), 1234.0f);
    ASSERT_EQ(copy.GetSectionCategories().size(), 2u);
    ASSERT_NE(copy.GetDefaultSectionCategory(), nullptr);
    EXPECT_EQ(copy.GetDefaultSectionCategory()->GetName(), L"B");
    // The default has to be the copy's own B, as a pointer into the source would dangle once the
    // source is gone.
    EXPECT_NE(copy.GetDefaultSectionCategory(), b);
    EXPECT_EQ(copy.GetDefaultSectionCategory()->GetMarkers()[0]->GetPosition(), 0.03f);
}

TEST(TrackModelTest, FilePathStaysInsideTheTrackFolder)
{
    TempFolder temp;
    tpath folder(temp.Path());
    // The test never creates Maps itself, so the IsFolder check shows that the track did.
    folder.Append(L"Maps");
    CTrack track(L"Spa", nullptr);
    track.SetFolder(folder.GetString().c_str());
    tpath expected(folder);
    expected.Append(L"Spa");
    EXPECT_EQ(track.GetFilePath(), expected.GetString());
    EXPECT_TRUE(folder.IsFolder());
    // Names that cannot be a plain file in the folder: parent steps, a drive, a separator, and
    // device names, which Windows reserves even with an extension. An empty name would leave just
    // the folder.
    for (const wchar_t* name : {L"..\\Spa", L"C:Spa", L"a/b", L"..", L"CON", L"com1.vt2", L""}) {
        track.SetName(name);
        EXPECT_TRUE(track.GetFilePath().empty()) << name;
    }
}

}  // namespace

#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"

namespace {

TEST(TrackModelTest, AttributesSaveAndLoadUnderTheirNames)
{
    CTrack saved(L"Monza", nullptr);
    saved.SetLength(5793.0f);
    saved.SetXOver(true);
    saved.GetDetails().SetInt("Turns", 11);
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriterRoot(stream);
    for (const auto& [name, attribute] : saved.GetDetails().GetAttributes()) attribute->Save(name.c_str(), writer);
    writer->Release();
    stream.Rewind();

    CTrack loaded(L"", nullptr);
    // Loading walks the attributes that exist already, so Turns must be there first or the saved
    // 11 would not be asked for.
    loaded.GetDetails().SetInt("Turns", 0);
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    for (const auto& [name, attribute] : loaded.GetDetails().GetAttributes()) attribute->Load(name.c_str(), reader);
    reader->Release();
    EXPECT_STREQ(loaded.GetName(), L"Monza");
    EXPECT_EQ(loaded.GetLength(), 5793.0f);
    EXPECT_TRUE(loaded.IsXOver());
    int turns = 0;
    EXPECT_TRUE(loaded.GetDetails().GetInt("Turns", turns));
    EXPECT_EQ(turns, 11);
}

TEST(TrackModelTest, DestroyedTrackTellsItsObserversAtOnce)
{
    auto* track = new CTrack(L"Gone", nullptr);
    EventLog log;
    track->Subscribe(&log, kNotifyDestroyed);
    // The event is in the log as soon as Delete returns. The track is gone then, so there is
    // nothing to unsubscribe from.
    track->Delete();
    EXPECT_EQ(log.Events(), (std::vector<DWORD>{kNotifyDestroyed}));
}

}  // namespace

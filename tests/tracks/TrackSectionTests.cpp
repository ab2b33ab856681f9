/*
 * Checks the markers and sections that a category holds for its track. A section has no positions
 * of its own: it points at two markers and runs forward from start to end, across the start line
 * if the end lies lower. Moving, removing or merging a marker therefore changes the sections that
 * use it. The fixture hands each new object over to the category and works on with the raw pointer
 * it gets back, which is good only while the category keeps the object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MessagePump.h"
#include "TrackTestSupport.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

// A 5000 m track with one category; markers are added by name and position.
class SectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        track.SetLength(5000.0f);
        category = track.AddSectionCategory(std::make_unique<CTrackSectionCat>(L"Default"));
        ASSERT_TRUE(category);
    }
    // The marker belongs to the category, and the pointer returned is borrowed. EXPECT is used
    // because ASSERT does not compile in a function that returns a value.
    CTrackMarker* Marker(const wchar_t* name, float position)
    {
        CTrackMarker* marker = category->AddMarker(std::make_unique<CTrackMarker>(name, position));
        EXPECT_TRUE(marker);
        return marker;
    }
    CTrackSection* Section(const wchar_t* name, CTrackMarker* start, CTrackMarker* end)
    {
        CTrackSection* section = category->AddSection(std::make_unique<CTrackSection>(name, start, end));
        EXPECT_TRUE(section);
        return section;
    }

    CTrack track{L"Five", nullptr};
    CTrackSectionCat* category = nullptr;
};

TEST_F(SectionTest, WrappingSectionContainsBothEnds)
{
    CTrackSection* section = Section(L"Wrap", Marker(L"M1", 4500.0f), Marker(L"M2", 200.0f));
    struct Row {
        float position;
        bool inside;
    };
    // The start belongs to the section and the end does not: 4500 is inside, 200 is outside.
    for (const Row& row : {Row{4800.0f, true}, Row{100.0f, true}, Row{0.0f, true}, Row{300.0f, false},
                           Row{4500.0f, true}, Row{200.0f, false}, Row{4400.0f, false}}) {
        EXPECT_EQ(section->Contains(row.position), row.inside) << row.position;
    }
    // 500 m up to the start line and 200 m after it.
    EXPECT_FLOAT_EQ(section->GetLength(), 700.0f);
}

TEST_F(SectionTest, DeletedMarkerLeavesSectionEmpty)
{
    CTrackMarker* start = Marker(L"M1", 100.0f);
    CTrackSection* section = Section(L"S", start, Marker(L"M2", 300.0f));
    // Resetting the returned pointer destroys the marker, so the section must have let go of it by
    // then.
    category->RemoveMarker(start).reset();
    EXPECT_EQ(section->GetStartMarker(), nullptr);
    EXPECT_EQ(section->GetLength(), 0.0f);
    EXPECT_FALSE(section->Contains(150.0f));
}

TEST_F(SectionTest, SplitClampsToMinimumLength)
{
    CTrackSection* section = Section(L"S", Marker(L"M1", 100.0f), Marker(L"M2", 160.0f));
    // Each part keeps at least 25 m, so the cut at 105 moves to 100 + 25 = 125. The old section
    // keeps the front part and the new one runs on to M2.
    CTrackSection* added = category->SplitSection(105.0f, L"T");
    ASSERT_NE(added, nullptr);
    ASSERT_NE(section->GetEndMarker(), nullptr);
    EXPECT_FLOAT_EQ(section->GetEndMarker()->GetPosition(), 125.0f);
    EXPECT_EQ(added->GetStartMarker(), section->GetEndMarker());
    EXPECT_EQ(added->GetEndMarker()->GetName(), L"M2");
    EXPECT_EQ(section->GetEndMarker()->GetName(), L"Marker (1)");

    Section(L"Short", Marker(L"M3", 1000.0f), Marker(L"M4", 1049.9f));
    // 49.9 m cannot give two parts of 25 m, so nothing is split and S, T and Short remain.
    EXPECT_EQ(category->SplitSection(1020.0f, L"U"), nullptr);
    EXPECT_EQ(category->GetSections().size(), 3u);
}

TEST_F(SectionTest, ScaleMovesMarkersWithOneChange)
{
    CTrackMarker* marker = Marker(L"M1", 2400.0f);
    // Lets the changes from the setup go out first, so that the count covers the scaling alone.
    PumpUntilQuiet();
    EventLog log;
    category->Subscribe(&log, kTrackChanged);
    // 2400 * 5000 / 4800 = 2500.
    category->ScaleMarkers(4800.0f, 5000.0f);
    PumpUntilQuiet();
    EXPECT_FLOAT_EQ(marker->GetPosition(), 2500.0f);
    EXPECT_EQ(log.Count(kTrackChanged), 1);
    // A lap without distance gives nothing to scale from.
    category->ScaleMarkers(0.0f, 5000.0f);
    EXPECT_FLOAT_EQ(marker->GetPosition(), 2500.0f);
    category->Unsubscribe(&log, 0);
}

TEST_F(SectionTest, SmallMovesAreIgnoredAndRealOnesReportAtOnce)
{
    CTrackMarker* first = Marker(L"M1", 100.0f);
    CTrackMarker* second = Marker(L"M2", 300.0f);
    CTrackSection* a = Section(L"A", first, second);
    CTrackSection* b = Section(L"B", second, Marker(L"M3", 400.0f));
    PumpUntilQuiet();
    EventLog log;
    track.Subscribe(&log, kTrackPartChangedReceived);
    // A move of 0.04 m is too small to be taken up: the position stays and no event goes out.
    first->SetPosition(100.04f);
    PumpUntilQuiet();
    EXPECT_EQ(first->GetPosition(), 100.0f);
    EXPECT_TRUE(log.Events().empty());

    // M2 moves past M3: both sections re-sort and the track hears it.
    second->SetPosition(450.0f);
    PumpUntilQuiet();
    EXPECT_GE(log.Count(kTrackPartChangedReceived), 1);
    // B comes first although it now starts at 450 and A at 100; their ends lie at 400 and 450.
    EXPECT_EQ(category->GetSections()[0], b);
    EXPECT_EQ(category->GetSections()[1], a);
    EXPECT_EQ(category->GetMarkers().back(), second);
    track.Unsubscribe(&log, 0);
}

TEST_F(SectionTest, MergesAndNeighboursFollowTheTrackType)
{
    CTrackMarker* m1 = Marker(L"M1", 0.0f);
    CTrackMarker* m2 = Marker(L"M2", 100.0f);
    CTrackMarker* m3 = Marker(L"M3", 200.0f);
    CTrackSection* a = Section(L"A", m1, m2);
    CTrackSection* b = Section(L"B", m2, m3);
    track.SetClosed(false);
    EXPECT_EQ(category->MergeWithPrevious(a), nullptr);
    EXPECT_EQ(category->GetSections().size(), 2u);
    CTrackMarker *previous, *next;
    category->GetNeighbourMarkers(m1, previous, next);
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(next, m2);
    track.SetClosed(true);
    category->GetNeighbourMarkers(m1, previous, next);
    // On a closed track the last marker comes before the first.
    EXPECT_EQ(previous, m3);

    // The following section survives and takes over the start of a, so it covers 0 to 200 m. After
    // this a has left the category and must not be used.
    EXPECT_EQ(category->MergeWithNext(a), b);
    EXPECT_EQ(b->GetStartMarker(), m1);
    // The marker no section uses any more went with the merged section.
    EXPECT_EQ(category->FindMarker(L"M2"), nullptr);
    EXPECT_EQ(category->GetSections().size(), 1u);
}

TEST_F(SectionTest, NamesStayUniqueAndRenamedTypesMoveToTheEnd)
{
    Marker(L"M1", 10.0f);
    EXPECT_FALSE(category->AddMarker(std::make_unique<CTrackMarker>(L"M1", 20.0f)));
    EXPECT_EQ(category->GetMarkers().size(), 1u);

    CTrackSection* s = Section(L"S", Marker(L"M2", 30.0f), Marker(L"M3", 90.0f));
    category->AddSectionType(L"Corner");
    category->AddSectionType(L"Fast");
    s->AddType(L"Corner");
    s->AddType(L"Fast");
    EXPECT_TRUE(category->RenameSectionType(L"Corner", L"Turn"));
    // In the section the renamed type goes to the end, while the category's own list keeps it in
    // place.
    EXPECT_EQ(s->GetTypes(), (tstring_list{L"Fast", L"Turn"}));
    EXPECT_EQ(category->GetSectionTypes(), (tstring_list{L"Turn", L"Fast"}));
    EXPECT_FALSE(category->RenameSectionType(L"Fast", L"Turn"));
    Section(L"T", category->FindMarker(L"M3"), category->FindMarker(L"M1"));
    EXPECT_FALSE(s->SetName(L"T"));
}

TEST_F(SectionTest, CopyFromRebuildsSectionsOnOwnMarkers)
{
    Section(L"A", Marker(L"M1", 10.0f), Marker(L"M2", 110.0f));
    category->AddSectionType(L"Corners");
    category->GetSections()[0]->AddType(L"Corners");
    // This category belongs to no track, so copying has to work without one.
    CTrackSectionCat copy;
    copy.CopyFrom(*category);
    EXPECT_EQ(copy.GetName(), L"Default");
    ASSERT_EQ(copy.GetSections().size(), 1u);
    CTrackSection* section = copy.GetSections()[0];
    // Sections are tied to the copied marker of the same name, so the copy does not depend on the
    // source's markers.
    EXPECT_EQ(section->GetStartMarker(), copy.FindMarker(L"M1"));
    EXPECT_NE(section->GetStartMarker(), category->FindMarker(L"M1"));
    EXPECT_TRUE(section->HasType(L"Corners"));
}

TEST_F(SectionTest, MergeCloseMarkersJoinsSections)
{
    CTrackMarker* m1 = Marker(L"M1", 100.0f);
    CTrackMarker* m2 = Marker(L"M2", 100.03f);
    CTrackMarker* m3 = Marker(L"M3", 100.04f);
    // Both ends of S move to the surviving marker; m2 and m3 must not be used afterwards.
    CTrackSection* s = Section(L"S", m2, m3);
    category->MergeCloseMarkers();
    // All three lie within 0.05 m of the first: one marker is left.
    ASSERT_EQ(category->GetMarkers().size(), 1u);
    EXPECT_EQ(s->GetStartMarker(), m1);
    EXPECT_EQ(s->GetEndMarker(), m1);

    CTrackMarker* apart = Marker(L"M4", 100.06f);
    category->MergeCloseMarkers();
    EXPECT_EQ(category->GetMarkers().size(), 2u);
    EXPECT_EQ(category->GetMarkers().back(), apart);
}

TEST(SectionClampTest, PositionsKeepTheMinimumLength)
{
    struct Row {
        float position, first, second, expected;
    };
    // At least 25 m stay free at each end: 105 becomes 125, 150 becomes 160 - 25 = 135, and 200 is
    // far enough from both and stays.
    for (const Row& row : {Row{105, 100, 160, 125}, Row{150, 100, 160, 135}, Row{120, 100, 400, 125}, Row{200, 100, 400, 200},
                           // Wrapping from 4500 to 200: the nearer end decides.
                           Row{190, 4500, 200, 175}, Row{4510, 4500, 200, 4525}}) {
        EXPECT_FLOAT_EQ(ClampPositionBetweenMarkers(row.position, row.first, row.second), row.expected)
            << row.position;
    }
    struct AwayRow {
        float position, length, marker, expected;
    };
    // Pushes the position to 25 m from the marker on the side where it already lies, wrapping at
    // the length: 10 - 25 = -15 becomes 4985, and 4980 + 25 = 5005 becomes 5.
    for (const AwayRow& row : {AwayRow{90, 5000, 100, 75}, AwayRow{110, 5000, 100, 125}, AwayRow{5, 5000, 10, 4985},
                               AwayRow{4990, 5000, 4980, 5}, AwayRow{200, 5000, 100, 200}}) {
        EXPECT_FLOAT_EQ(ClampPositionAwayFromMarker(row.position, row.length, row.marker), row.expected)
            << row.position;
    }
}

}  // namespace

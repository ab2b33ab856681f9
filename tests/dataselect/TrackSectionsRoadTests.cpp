// The shipped circuit profile divides each lap into the sections of its
// log's track: with the square track "Spa" given a category before the log
// opens, the laps carry the range groups the section-times and track reports
// work on, and a section's range lies where its markers are on the lap (the
// test log's distance climbs 100 m a second).
#include <gtest/gtest.h>

#include <windows.h>

#include "SquareTrack.h"
#include "CircuitTestLog.h"
#include "analysis/profile/DelvarProfile.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "tracks/TrackSections.h"

namespace {

class TrackSectionsRoad : public SquareTrackRoad {};

// "Default": Turn 1 from 55 to 195 m (a corner), Back to 395 m and Rest
// round to 55 m again (straights).
void AddDefaultSections(CTrack& track)
{
    track.SetClosed(true);
    auto* category = new CTrackSectionCat(L"Default");
    ASSERT_TRUE(track.AddSectionCategory(category));
    auto* a = new CTrackMarker(L"A", 55.0f);
    auto* b = new CTrackMarker(L"B", 195.0f);
    auto* c = new CTrackMarker(L"C", 395.0f);
    for (CTrackMarker* marker : {a, b, c}) ASSERT_TRUE(category->AddMarker(marker));
    category->AddSectionType(L"Corners");
    category->AddSectionType(L"Straights");
    auto* turn = new CTrackSection(L"Turn 1", a, b);
    auto* back = new CTrackSection(L"Back", b, c);
    auto* rest = new CTrackSection(L"Rest", c, a);
    for (CTrackSection* section : {turn, back, rest}) ASSERT_TRUE(category->AddSection(section));
    turn->AddType(L"Corners");
    back->AddType(L"Straights");
    rest->AddType(L"Straights");
}

} // namespace

TEST_F(TrackSectionsRoad, EachLapIsDividedIntoItsTracksSections)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    track = MakeSquareTrack(session);
    ASSERT_NE(track, nullptr);
    AddDefaultSections(*track);
    ASSERT_TRUE(OpenLogThroughDialog());

    CRange* lap = session->GetProfile()->GetFirstRange();
    ASSERT_NE(lap, nullptr);
    CRangeBlock* block = lap->GetDataLayer()->GetRangeBlock();
    for (const wchar_t* name : {L"Outings:Laps:Track Sections:Default", L"Outings:Laps:Track Sections:Default:Corners",
                                L"Outings:Laps:Track Sections:Default:Straights"})
        EXPECT_NE(dynamic_cast<CRangeGroupComposite*>(block->FindRangeGroup(name)), nullptr) << name;
    CRangeGroup* turns = block->FindRangeGroup(L"Outings:Laps:Track Sections:Default:Turn 1");
    ASSERT_NE(turns, nullptr);
    ASSERT_FALSE(turns->GetRanges().empty());

    // The main lap's Turn 1: 0.55 s to 1.95 s into the lap (10 m samples).
    double lapStart = 0, lapEnd = 0;
    ASSERT_TRUE(lap->GetStartMarker()->GetAbsoluteTime(lapStart));
    ASSERT_TRUE(lap->GetEndMarker()->GetAbsoluteTime(lapEnd));
    ASSERT_GT(lapEnd - lapStart, 2.0e6);
    int found = 0;
    for (CRange* turn : turns->GetRanges()) {
        double start = 0, end = 0;
        ASSERT_TRUE(turn->GetStartMarker()->GetAbsoluteTime(start));
        ASSERT_TRUE(turn->GetEndMarker()->GetAbsoluteTime(end));
        if (start < lapStart || start >= lapEnd) continue;
        ++found;
        EXPECT_NEAR((start - lapStart) * 1e-6, 0.55, 0.1);
        EXPECT_NEAR((end - lapStart) * 1e-6, 1.95, 0.1);
    }
    EXPECT_EQ(found, 1);
}

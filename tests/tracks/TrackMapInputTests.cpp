// The track map under the user's mouse: marker, cursor and note drags by
// real input, clicks on the track, and notes placed around the track.
#include <gtest/gtest.h>

#include <numbers>

#include "TrackMapFixture.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"

namespace {

using namespace trackmap_test;

struct Item {
    int code;
    // Depends on the code: a distance in metres for a track click, the address of a node for a
    // moved marker. An address is of use only inside the event, since a rebuild makes new nodes.
    INT_PTR value;
};

// Records what the map reports while mouse input runs through it. gtest builds a new fixture for
// each test, so the window, the list and both counters start fresh. Where a test compares Codes()
// with a full list, a missing, extra or reordered event fails it.
class TrackMapInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The item is stored before onItem runs, so a hook finds its own event already in the
        // list. onItem is tested first because calling an empty std::function throws.
        window.map->ItemEvent.AppendHandler(std::make_unique<Handler>([this](INT_PTR, INT_PTR code, INT_PTR value) {
            items.push_back({static_cast<int>(code), value});
            if (onItem) onItem(static_cast<int>(code), value);
            return 0;
        }));
        window.map->ClickEvent.AppendHandler(
            std::make_unique<Handler>([this](INT_PTR, INT_PTR, INT_PTR) { return ++clicks; }));
        window.map->ButtonUpEvent.AppendHandler(
            std::make_unique<Handler>([this](INT_PTR, INT_PTR, INT_PTR) { return ++buttonUps; }));
    }
    // Leaves out the values, which can be addresses that differ from run to run, and keeps the
    // codes in the order they arrived.
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Item& item : items) codes.push_back(item.code);
        return codes;
    }

    MapWindow window;
    std::vector<Item> items;
    std::function<void(int, INT_PTR)> onItem;
    int clicks = 0;
    int buttonUps = 0;
};

// Pulls B from 300 m to 90 m, beyond its neighbour A at 100 m. B must stop at 100 + 25 = 125 m
// instead of following the mouse; C at 500 m is on the far side and sets no limit here.
TEST_F(TrackMapInputTest, DraggedMarkerStopsTwentyFiveMetresFromItsNeighbour)
{
    CTrackSectionCat* category = window.track->AddSectionCategory(std::make_unique<CTrackSectionCat>(L"Sections"));
    CTrackMarker* markers[3] = {category->AddMarker(std::make_unique<CTrackMarker>(L"A", 100.0f)),
                                category->AddMarker(std::make_unique<CTrackMarker>(L"B", 300.0f)),
                                category->AddMarker(std::make_unique<CTrackMarker>(L"C", 500.0f))};
    // The window keeps this filler and calls it again in the paint after a rebuild, so whatever it
    // captures by reference must live until the last paint of the test.
    window.Show([&](CTrackMap& map) {
        map.GetContour("contour", 0)->AddRange({0.0f, kLength});
        for (CTrackMarker* marker : markers) map.GetEditSectMarker(marker);
    });
    // The node reported with code 7 must still be whole when the event runs,
    // though moving its marker rebuilds the map.
    CTrackMarker* reported = nullptr;
    onItem = [&](int code, INT_PTR value) {
        if (code == kTMItemMarkerMoved) reported = reinterpret_cast<CTMEditSectMarker*>(value)->GetTrackMarker();
    };
    // Fit needs the number of contours the filler adds. With one, the border is 20 pixels and the
    // other 380 stand for 1000 m, so 300 m lies at x = 110 + 0.38 * 300 = 224 and 90 m at x = 144.
    const Fit fit(1);
    window.Drag(fit.At(300, 0), fit.At(90, 0));
    // The five mouse steps in between add no codes; the drag reports its start and then one move
    // as a whole.
    EXPECT_EQ(Codes(), (std::vector<int>{kTMItemMarkerDragBegun, kTMItemMarkerMoved}));
    EXPECT_EQ(reported, markers[1]);
    EXPECT_FLOAT_EQ(markers[1]->GetPosition(), 125.0f);
    // This paint runs the filler again, which asks for a node for each of the three markers.
    window.Paint();
    EXPECT_NE(window.map->FindEditSectMarker(markers[1]), nullptr) << "made again after the rebuild";
}

// The filler gives the cursor no distance, so the press at 600 m counts as a grab because it is on
// the track line, not because it hits a cursor set there.
TEST_F(TrackMapInputTest, PressNearTheTrackDragsTheDataPortCursor)
{
    window.Show([](CTrackMap& map) {
        map.GetContour("contour", 0)->AddRange({0.0f, kLength});
        map.GetDataPortCursor("cursor", 0, nullptr, false);
    });
    const Fit fit(1);
    window.Drag(fit.At(600, 0), fit.At(700, 0));
    EXPECT_EQ(Codes(), (std::vector<int>{kTMItemCursorDragBegun, kTMItemCursorDragEnded}));
    EXPECT_EQ(clicks, 0);
    // A press far from the track line reaches the click event instead.
    items.clear();
    // The middle of the square, pixel (300, 200), is 500 m or 190 pixels from each side, well out
    // of reach of the line.
    ClickAt(window.map->GetHwnd(), fit.At(500, 500));
    PumpUntilQuiet();
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(TrackMapInputTest, ClickOnTheTrackReportsItsDistance)
{
    window.Show([](CTrackMap& map) { map.GetContour("contour", 0)->AddRange({0.0f, kLength}); });
    // 403 m up the right side rounds to pixel row 237, which is about 1402.6 m on the way back.
    // The segment ending at 1370 m reaches only to 1395 m when widened; the one from 1370 to 1380
    // m reaches to 1405 m and so is the first to hold the press.
    ClickAt(window.map->GetHwnd(), Fit(1).At(kSide, 403.0));
    PumpUntilQuiet();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].code, kTMItemTrackClick);
    // The first segment whose box, widened by 10 of the map's pixels (25 m
    // here), holds the press at 1403 m is the one ending at 1380 m.
    EXPECT_EQ(items[0].value, 1380);
}

// The notes sit halfway up opposite sides of the square, at 1500 m and 3500 m. Dragging one turns
// on manual placement for the whole container, so the other must be pinned at its present place
// too and both must have a stored state.
TEST_F(TrackMapInputTest, DraggedNoteIsPinnedAndPinsTheOthers)
{
    window.Show([](CTrackMap& map) {
        map.GetContour("contour", 0)->AddRange({0.0f, kLength});
        CTMNote* first = map.GetNote("first", CTMNote::kStoredKind);
        first->SetDistance(1500.0f);
        first->SetText(L"First");
        CTMNote* second = map.GetNote("second", CTMNote::kStoredKind);
        second->SetDistance(3500.0f);
        second->SetText(L"Second");
    });
    // Both pointers are used to the end of the test, across two more paints. That works only
    // because nothing here rebuilds the map; a rebuild would drop the nodes.
    CTMNote* first = window.map->FindNote("first");
    CTMNote* second = window.map->FindNote("second");
    ASSERT_TRUE(first && second);
    const RECT before = first->GetRect();
    const RECT secondBefore = second->GetRect();
    const POINT grab{(before.left + before.right) / 2, (before.top + before.bottom) / 2};
    window.Drag(grab, POINT{grab.x - 40, grab.y + 30});
    EXPECT_EQ(Codes(), (std::vector<int>{kTMItemNoteDragBegun, kTMItemNoteDragEnded}));
    window.Paint();
    EXPECT_TRUE(first->IsPinned());
    EXPECT_TRUE(window.map->GetNoteContainer()->IsManualPlacement());
    EXPECT_EQ(first->GetRect().left, before.left - 40);
    EXPECT_EQ(first->GetRect().top, before.top + 30);
    EXPECT_TRUE(second->IsPinned());
    EXPECT_EQ(second->GetRect().left, secondBefore.left) << "pinned where it was";
    EXPECT_EQ(window.map->GetNoteContainer()->GetStates().size(), 2u);

    // Switching manual placement off forgets the pins.
    window.map->GetNoteContainer()->SetManualPlacement(false);
    window.Paint();
    EXPECT_FALSE(first->IsPinned());
    EXPECT_TRUE(window.map->GetNoteContainer()->GetStates().empty());
    // Without its pin the note is placed automatically again, and with the same notes and track
    // that gives the place it had before the drag.
    EXPECT_EQ(first->GetRect().left, before.left);
}

TEST_F(TrackMapInputTest, RebuildDuringADragForgetsTheDraggedNote)
{
    window.Show([](CTrackMap& map) {
        CTMNote* note = map.GetNote("note", 0);
        note->SetDistance(1500.0f);
        note->SetText(L"Note");
    });
    const RECT rect = window.map->FindNote("note")->GetRect();
    const POINT grab{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The rebuild runs after the press has been handled and before the first move, so the drag has
    // begun when its note disappears. The later moves and the release must not touch the old node:
    // no end of drag is reported, and the release arrives as a plain button-up.
    window.Drag(grab, POINT{grab.x + 30, grab.y}, [&] { window.map->Rebuild(); });
    EXPECT_EQ(Codes(), (std::vector<int>{kTMItemNoteDragBegun}));
    EXPECT_EQ(buttonUps, 1);
}

TEST_F(TrackMapInputTest, RightClickOpensOneContextMenu)
{
    // A null filler becomes an empty std::function, which the pre-render handler skips, so the map
    // holds no items of the test's own.
    window.Show(nullptr);
    int menus = 0;
    window.map->ContextMenuEvent.AppendHandler(
        std::make_unique<Handler>([&](INT_PTR, INT_PTR, INT_PTR) { return ++menus; }));
    const POINT at = window.Screen(POINT{300, 200});
    SendMouse(at);
    SendMouse(at, MOUSEEVENTF_RIGHTDOWN);
    SendMouse(at, MOUSEEVENTF_RIGHTUP);
    PumpUntilQuiet();
    // Exactly one: a map that opened its menu on the button message and again on the
    // WM_CONTEXTMENU that Windows derives from it would count two.
    EXPECT_EQ(menus, 1);
}

TEST_F(TrackMapInputTest, SingleNoteTakesTheFirstCandidateBesideTheTrack)
{
    window.Show([](CTrackMap& map) {
        map.GetContour("contour", 0)->AddRange({0.0f, kLength});
        CTMNote* note = map.GetNote("note", 0);
        note->SetDistance(1500.0f);
        note->SetText(L"Note");
    });
    CTMNote* note = window.map->FindNote("note");
    const SIZE size = note->GetSize();
    ASSERT_GT(size.cx, 0);
    EXPECT_EQ(note->candidate, 0);
    // On the right side heading north, anticlockwise: straight out east.
    const POINT a = note->GetTrackPoint();
    const RECT r = note->GetRect();
    // The note's near edge is 8 pixels from the track point. For a width of 41 the centre is at 8
    // + 20.5, rounded to 29, and the left edge at 29 - 21 = 8; both halves round up, so odd widths
    // keep the gap.
    const POINT centre{a.x + std::lround(8 + size.cx / 2.0f), a.y};
    EXPECT_EQ(note->GetLeaderEnd().x, centre.x);
    EXPECT_EQ(note->GetLeaderEnd().y, centre.y);
    EXPECT_EQ(r.left, centre.x - std::lround(size.cx / 2.0f));
    EXPECT_EQ(r.right - r.left, size.cx);
}

// Equal distance and equal text make the three notes want the same place, so the later ones must
// move on to other candidates.
TEST_F(TrackMapInputTest, NotesAtOneDistanceKeepClearOfEachOtherAndOfTheTrack)
{
    window.Show([](CTrackMap& map) {
        map.GetContour("contour", 0)->AddRange({0.0f, kLength});
        for (const char* id : {"one", "two", "three"}) {
            CTMNote* note = map.GetNote(id, 0);
            note->SetDistance(1500.0f);
            note->SetText(L"Note at 1500 m");
        }
    });
    std::vector<RECT> rects;
    for (const char* id : {"one", "two", "three"}) rects.push_back(window.map->FindNote(id)->GetRect());
    for (size_t i = 0; i < rects.size(); ++i) {
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const RECT& a = rects[i];
            const RECT& b = rects[j];
            // Two rectangles are apart when at least 3 pixels separate them in one direction;
            // overlap in the other direction is then allowed.
            const bool apart = b.left >= a.right + 3 || a.left >= b.right + 3 || b.top >= a.bottom + 3 ||
                               a.top >= b.bottom + 3;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    const LONG trackX = window.map->FindNote("one")->GetTrackPoint().x;
    // A note may lie on either side of the line but not across it, with 2 pixels to spare. One x
    // serves for all, as the three share a distance on the vertical right side.
    for (const RECT& r : rects) EXPECT_TRUE(r.left > trackX + 2 || r.right < trackX - 2) << "off the track";
}

TEST(TrackMapNotesTest, CandidateTableHasNinetyEntriesAndNeverASideways)
{
    const std::vector<CTMNoteCandidate>& table = GetNoteCandidates();
    ASSERT_EQ(table.size(), 90u);
    // One step is 11.25 degrees, so sideways is 8 steps. The last entry, pi - 7u, is 9 steps: one
    // past sideways.
    const double u = std::numbers::pi / 16;
    EXPECT_DOUBLE_EQ(table[0].angle, 0.0);
    EXPECT_DOUBLE_EQ(table[2].angle, -u);
    EXPECT_DOUBLE_EQ(table[5].angle, std::numbers::pi);
    EXPECT_FLOAT_EQ(table[10].factor, 1.75f);
    EXPECT_FLOAT_EQ(table[20].factor, 3.25f);
    EXPECT_DOUBLE_EQ(table[30].angle, 3 * u);
    EXPECT_DOUBLE_EQ(table[89].angle, std::numbers::pi - 7 * u);
    for (const CTMNoteCandidate& c : table) EXPECT_GT(std::fabs(std::fabs(c.angle) - std::numbers::pi / 2), 1e-6);
}

TEST(TrackMapNotesTest, IdsJoinTheTokensInNameOrder)
{
    struct Row {
        const char *track, *checksum, *noteClass, *range, *id;
    } rows[] = {{"Monza", "1A2B", "__sectname__", "Turn 1", "__sectname__.Turn 1.1A2B.Monza"},
                {"Monza", "1A2B", "", "", "1A2B.Monza"}};
    // The id runs class, range, checksum, track, unlike the order of the arguments. Empty tokens
    // are left out together with their dots.
    for (const Row& row : rows) EXPECT_EQ(CTMNote(row.track, row.checksum, row.noteClass, row.range, 1).GetId(), row.id);

    CTMNoteContainer container;
    CTMNoteState state;
    state.tokens.SetTokens("Monza", "1A2B", "c", "r");
    state.distance = 5.0f;
    container.AddState(state);
    // The same object is changed and added under the same id. Reading 5 afterwards shows both that
    // the second add is ignored and that the container holds its own copy.
    state.distance = 9.0f;
    container.AddState(state);
    EXPECT_FLOAT_EQ(container.GetStates().at("c.r.1A2B.Monza").distance, 5.0f) << "the first state stays";
}

} // namespace

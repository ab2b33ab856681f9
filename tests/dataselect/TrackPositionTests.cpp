// The track position graph in the real program: a Circuit project whose
// track "Spa" (the log's venue) is made through the track manager's plug-in,
// the log opened, a time/distance graph and Add > Track Position beside it.
// The log's distance climbs 100 m a second, so the cursor's lap distance is
// 100 m for every second past the lap's start.
// The track is a square of 250 m driven anticlockwise on screen from its
// bottom-left corner, so a lap of 1000 m goes once round it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "SquareTrack.h"
#include "analysis/trackdisplays/TrackPosGraph.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "core/chunks/MemBlobStream.h"
#include "data/markers/Marker.h"
#include "interfaces/plugin/IProject.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"

namespace {

// Checks the track position graph against the square track, where a lap distance can be turned
// into a pixel by plain geometry. The tests take the expected distance from the session's markers
// through LapDistance and compare it with what the map's disc, rim or pixels show, by keyboard,
// mouse and settings. Dialogs block the main thread, so a second thread answers them, and its
// findings are checked only after it has joined. Graphs from AddGraph are released at the end of a
// test; those from AddTrackPosition are borrowed from the worksheet and are not.
class TrackPosition : public SquareTrackRoad {
protected:
    // Add > Track Position; the graph or null.
    CTrackPosGraph* AddTrackPosition(CDelvarSession* session)
    {
        return dynamic_cast<CTrackPosGraph*>(AddTrackComponent(frame->GetHwnd(), session, profile_cmd::kAddTrackPosition,
                                                               L"Track Position [1]", L"Track Position Properties"));
    }

    // The lap distance of a marker of the graph's lap, from its time within the lap
    // (in microseconds) at the log's one speed.
    static bool LapDistance(CDelvarSession* session, CMarker* cursor, double& distance)
    {
        CRange* lap = session->GetProfile()->GetFirstRange();
        double time = 0, start = 0, end = 0;
        // A missing marker, or a lap whose end is not after its start, gives false and leaves the
        // caller's distance as it was; cursorAt in the drag test relies on that.
        if (!cursor || !lap || !cursor->GetAbsoluteTime(time) || !lap->GetStartMarker()->GetAbsoluteTime(start)
                || !lap->GetEndMarker()->GetAbsoluteTime(end) || !(end > start))
            return false;
        // Microseconds to seconds, then metres: a marker 1,200,000 past the lap's start is 1.2 s,
        // so 120 m.
        distance = (time - start) * 1e-6 * kMetresPerSecond;
        return true;
    }
};

POINT Centre(const RECT& r)
{
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// One project goes through four stages in turn: cursor steps, a zoom, the cursor link switched
// off, and a mode without track data. Each stage starts from the state the one before left, so
// their order matters.
TEST_F(TrackPosition, CursorKeysInTheGraphMoveTheDiscAlongTheTrack)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    IControl* control = AddGraph(session);
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    CTrackPosGraph* position = AddTrackPosition(session);
    ASSERT_NE(position, nullptr);
    CTrackMap* map = position->GetTrackMap();
    EXPECT_EQ(map->GetTrack(), track);
    CVxlAction* editor = position->GetActions()->FindAction(trackdisplays::kCmdTrackEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->IsEnabled()) << "a track is shown";

    HWND window = control->GetWindow();
    SetFocus(window);
    Pump(10);
    RECT client{};
    GetClientRect(map->GetHwnd(), &client);
    for (int press = 0; press < 3; ++press) {
        // Ctrl+Right goes through the frame's accelerators rather than straight to the graph, so
        // the key must be one the frame takes.
        ASSERT_TRUE(PressKey(*frame, window, VK_RIGHT, true));
        Pump(10);
        double lap = 0;
        ASSERT_TRUE(LapDistance(session, graph->GetCursor()->GetMarker(), lap));
        // Paints whatever is still pending, so that the disc's rectangle is read after the map has
        // caught up with the cursor.
        UpdateWindow(map->GetHwnd());
        CTMCursor* disc = map->FindCursor("defaultcursor.0");
        ASSERT_NE(disc, nullptr) << press;
        EXPECT_NEAR(disc->GetDistance(), lap, 0.05) << press;
        // In a client area of 520 by 520 the square takes 500 pixels, 2 for each metre, with its
        // bottom-left corner at (10, 510). A lap distance of 300 m lies 50 m up the right side, at
        // pixel (510, 410).
        const POINT expected = ExpectedPixel(lap, client);
        const POINT centre = Centre(disc->GetDiscRect());
        // One pixel of slack covers the rounding of the expected point and the whole-number
        // halving in Centre.
        EXPECT_NEAR(centre.x, expected.x, 1) << press << " at " << lap << " m";
        EXPECT_NEAR(centre.y, expected.y, 1) << press << " at " << lap << " m";
    }

    // The rim spans the zoom range's lap distances and follows a zoom in.
    ASSERT_TRUE(PressKey(*frame, window, VK_UP, false));
    Pump(10);
    UpdateWindow(map->GetHwnd());
    double from = 0, to = 0;
    ASSERT_TRUE(LapDistance(session, graph->GetZoomRange()->GetStartMarker(), from));
    ASSERT_TRUE(LapDistance(session, graph->GetZoomRange()->GetEndMarker(), to));
    CTMZoomInd* rim = map->FindZoomIndicator("defaultzoomind.0");
    ASSERT_NE(rim, nullptr);
    EXPECT_NEAR(rim->GetFrom(), from, 0.05);
    EXPECT_NEAR(rim->GetTo(), to, 0.05);
    // A range left as it was would span the whole lap, so a span under 399 m shows that the key
    // narrowed it and that the rim was not merely compared with an unchanged range.
    EXPECT_LT(to - from, 400.0 - 1) << "zoomed in on the 400 m lap";

    // LinkCursor off: the map is rebuilt without the disc.
    position->SetLinkCursor(false);
    Pump(20);
    UpdateWindow(map->GetHwnd());
    EXPECT_EQ(map->FindCursor("defaultcursor.0"), nullptr);
    // Linked again, so that the disc missing further down is due to the mode and not to this
    // setting.
    position->SetLinkCursor(true);

    // A display mode without track data: the notice names the data source,
    // and neither disc nor rim is drawn.
    CMemBlobStream modeStream;
    auto* modeWriter = new CMemBlobChunkWriter("Mode", modeStream);
    modeWriter->WriteBool("ModeValid", false);
    modeWriter->Release();
    // Back to the beginning, or the reader would start behind what was just written.
    modeStream.Rewind();
    auto* mode = new CMemBlobChunkReaderRoot(modeStream);
    position->ApplyModeSettings(mode);
    mode->Release();
    Pump(10);
    UpdateWindow(map->GetHwnd());
    CTMLabel* notice = map->FindLabel("InvalidMode");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetText(), L"Track data is not valid when linked to '" +
                                     position->GetContainer()->GetDataSourceName() + L"'.");
    EXPECT_EQ(map->FindCursor("defaultcursor.0"), nullptr);
    EXPECT_EQ(map->FindZoomIndicator("defaultzoomind.0"), nullptr);
    control->Release();
}

// Three note states go in with different checksums, and the graph is saved and loaded into a
// second one. The test sees the result of the round trip only, not whether saving or loading drops
// a state.
TEST_F(TrackPosition, NoteStatesAreKeptOnlyWhileTheTrackIsUnchanged)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    // Set before the graph is added and saved; the first row's text is this number in upper-case
    // hexadecimal.
    track->SetChecksum(0x1A2B3C);
    CTrackPosGraph* position = AddTrackPosition(session);
    ASSERT_NE(position, nullptr);
    CTMNoteContainer* notes = position->GetTrackMap()->GetNoteContainer();
    struct Row {
        const char* checksum;
        const char* range;
        // The third row has the same digits in lower case and is still expected to go, so the
        // checksums must match as text, letter case included, and not as numbers.
        bool kept;
    } rows[] = {{"1A2B3C", "Turn 1", true}, {"999", "Turn 2", false}, {"1a2b3c", "Turn 3", false}};
    for (const Row& row : rows) {
        CTMNoteState state;
        state.tokens.SetTokens("Spa", row.checksum, "__sectname__", row.range);
        state.distance = 125.0f;
        state.offset = POINT{7, -3};
        notes->AddState(state);
    }
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    position->Save(writer);
    writer->Release();
    stream.Rewind();

    // A graph on the stack that belongs to no worksheet; its notes can come only from the stream.
    CTrackPosGraph copy;
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    EXPECT_TRUE(copy.Load(reader));
    reader->Release();
    std::vector<std::string> kept;
    for (const auto& [id, state] : copy.GetTrackMap()->GetNoteContainer()->GetStates()) {
        kept.push_back(state.tokens.GetRange());
        EXPECT_EQ(state.distance, 125.0f);
        EXPECT_EQ(state.offset.x, 7);
        EXPECT_EQ(state.offset.y, -3);
        EXPECT_EQ(state.tokens.GetClass(), "__sectname__");
    }
    // Comparing the whole list also catches an empty result, for which the checks in the loop
    // above would never run.
    EXPECT_EQ(kept, std::vector<std::string>{"Turn 1"});
}

// Pressing on the track line takes the cursor there and dragging along it
// moves the session's cursor, which the graph and the disc then follow.
TEST_F(TrackPosition, DraggingAlongTheTrackMovesTheSessionsCursor)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    // The track is made square before the log opens, as in OpenSquareTrackProject. The result is
    // not stored, so the fixture's own track pointer stays null in this test.
    ASSERT_NE(MakeSquareTrack(session), nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    IControl* control = AddGraph(session);
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    CTrackPosGraph* position = AddTrackPosition(session);
    ASSERT_NE(position, nullptr);
    CTrackMap* map = position->GetTrackMap();
    HWND window = map->GetHwnd();
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    // ExpectedPixel answers in the map's client coordinates, while the mouse is sent to a place on
    // the screen.
    auto screen = [&](double lap) {
        POINT at = ExpectedPixel(lap, client);
        ClientToScreen(window, &at);
        return at;
    };
    auto cursorAt = [&] {
        // Stays at -1 when the marker gives no distance. That is far outside the 6 m allowed round
        // each target, so the waits below go on instead of passing by chance.
        double lap = -1;
        LapDistance(session, graph->GetCursor()->GetMarker(), lap);
        return lap;
    };
    // Points lie 10 m apart, so the nearest is within 5 m of the pixel's.
    SendMouse(screen(120));
    Pump(10);
    SendMouse(screen(120), MOUSEEVENTF_LEFTDOWN);
    // 5 m for the nearest track point and 1 m more for rounding to a pixel.
    ASSERT_TRUE(PumpUntil([&] { return std::abs(cursorAt() - 120) < 6; })) << cursorAt();
    // The first two targets are on the bottom side and the third is 60 m up the right side, so the
    // drag also has to follow the track round the corner at 250 m.
    for (double lap : {180.0, 240.0, 310.0}) {
        SendMouse(screen(lap));
        ASSERT_TRUE(PumpUntil([&] { return std::abs(cursorAt() - lap) < 6; })) << lap << ": " << cursorAt();
    }
    // Let go where the last move ended, so the release itself gives the cursor no new place to go.
    SendMouse(screen(310), MOUSEEVENTF_LEFTUP);
    Pump(10);
    UpdateWindow(window);
    CTMCursor* disc = map->FindCursor("defaultcursor.0");
    ASSERT_NE(disc, nullptr);
    // Compared with the session's cursor rather than the mouse, since the cursor may settle some
    // metres away from the pixel pressed.
    EXPECT_NEAR(disc->GetDistance(), cursorAt(), 0.05);
    // Released: moving the mouse no longer moves the cursor.
    const double left = cursorAt();
    // 60 m is about 250 m from where the drag ended, so a drag still going on would show clearly.
    SendMouse(screen(60));
    Pump(20);
    EXPECT_NEAR(cursorAt(), left, 0.05);
    control->Release();
}

// The display page by real input: the plain graph's disabled options, the
// track's categories, the size presets, Cancel that changes nothing and OK
// that stores.
TEST_F(TrackPosition, DisplayPageEditsTheGraphOnlyWhenConfirmed)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    // Two categories are added so that the list has another entry to change to, whatever the track
    // had already.
    for (const wchar_t* name : {L"Corners", L"Straights"}) ASSERT_TRUE(track->AddSectionCategory(std::make_unique<CTrackSectionCat>(name)));
    CTrackPosGraph* position = AddTrackPosition(session);
    ASSERT_NE(position, nullptr);
    CSizesScheme* sizes = position->GetTrackMap()->GetSizesScheme();
    ASSERT_NE(sizes, nullptr);
    // A copy, not a reference, so that it still holds the old sizes when the scheme is compared
    // after Cancel.
    const CSizesScheme::SizeMap before = sizes->GetSizes();
    ASSERT_NE(sizes->GetSize("Cursor"), 10) << "the large preset would change nothing";
    std::vector<std::wstring> names;
    for (CTrackSectionCat* category : track->GetSectionCategories()) names.push_back(category->GetName());
    ASSERT_GE(names.size(), 2u);

    // The size boxes, right of their labels.
    auto sizeTexts = [](HWND dialog) {
        // The order is track, cursor, markers, and the callers use it by index: [1] is the cursor
        // box. A box that is not found gives "?" so that the others keep their places.
        std::vector<std::wstring> texts;
        for (const wchar_t* label : {L"Trac&k :", L"Cu&rsor :", L"&Markers :"}) {
            HWND edit = modal::RightOf(dialog, modal::FindWindowOf(dialog, L"VxlStatic", label), L"VxlEdit");
            texts.push_back(edit ? modal::TextOf(edit) : L"?");
        }
        return texts;
    };
    // Each flag starts as the opposite of what is expected, so a dialog that never appears fails
    // the checks instead of passing them.
    struct Seen {
        bool overlays = true, dataLegend = true, colorLegend = true, markers = false;
        std::vector<std::wstring> listed, large, doubleMnemonics;
    } seen;
    int result = 0;
    std::thread user([&] {
        HWND dialog = modal::WaitForDialog(L"Track Position Properties");
        if (!dialog) return;
        seen.overlays = IsWindowEnabled(modal::Choice(dialog, L"Allow O&verlays"));
        seen.dataLegend = IsWindowEnabled(modal::Choice(dialog, L"Show C&hannel Legend"));
        seen.colorLegend = IsWindowEnabled(modal::Choice(dialog, L"Show Colo&ur Channel Legend"));
        seen.markers = modal::Checked(modal::Choice(dialog, L"Show &Section Markers"));
        ::EnumChildWindows(
            dialog,
            [](HWND child, LPARAM texts) -> BOOL {
                // The callback captures nothing, as a Windows callback must be a plain function,
                // so the list to fill arrives through the LPARAM.
                const std::wstring text = modal::TextOf(child);
                int mnemonics = 0;
                // "&&" is a plain ampersand.
                for (size_t i = 0; i + 1 < text.size(); ++i) {
                    if (text[i] != L'&') continue;
                    if (text[i + 1] != L'&') ++mnemonics;
                    // Steps over the character after the ampersand, so the second half of "&&" is
                    // not taken for a new one. In "A&&B &C" the pair counts nothing and "&C"
                    // counts one.
                    ++i;
                }
                if (mnemonics > 1) reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&seen.doubleMnemonics));
        HWND combo = modal::FindWindowOf(dialog, L"VxlComboBox");
        // Without a combo box the count is 0, the list stays empty and the comparison with the
        // track's categories fails.
        const int count = combo ? static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)) : 0;
        for (int i = 0; i < count; ++i) {
            wchar_t text[128] = {};
            SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            seen.listed.push_back(text);
        }
        modal::Click(modal::Button(dialog, L"Lar&ge Sizes"));
        // The cursor box is the sign that the preset has reached the page; the check above that
        // the size was not 10 already makes this wait mean something.
        modal::WaitUntil([&] { return sizeTexts(dialog)[1] == L"10"; }, 3000);
        seen.large = sizeTexts(dialog);
        modal::Click(modal::Button(dialog, L"Cancel"));
        // ShowProperties returns only when the dialog has gone, so a button that did nothing must
        // not leave the main thread waiting.
        if (!modal::WaitGone(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Blocks here while the other thread works the dialog; the join after it makes the findings
    // ready to read.
    result = position->ShowProperties(position->GetWindow());
    user.join();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(seen.overlays) << "the plain graph shows no overlays";
    EXPECT_FALSE(seen.dataLegend);
    EXPECT_FALSE(seen.colorLegend);
    EXPECT_TRUE(seen.markers);
    EXPECT_EQ(seen.doubleMnemonics, std::vector<std::wstring>{}) << "one underlined key a label";
    EXPECT_EQ(seen.listed, names);
    EXPECT_EQ(seen.large, (std::vector<std::wstring>{L"6", L"10", L"2"}));
    EXPECT_EQ(sizes->GetSizes(), before) << "Cancel keeps the map's sizes";
    EXPECT_TRUE(position->GetShowSectionMarkers());

    // Medium sizes, markers off, the second category chosen, then OK.
    std::wstring steps;
    std::thread confirm([&] {
        HWND dialog = modal::WaitForDialog(L"Track Position Properties");
        if (!dialog) return;
        modal::Click(modal::Button(dialog, L"Me&dium Sizes"));
        modal::WaitUntil([&] { return sizeTexts(dialog)[1] == L"8"; }, 3000);
        HWND markers = modal::Choice(dialog, L"Show &Section Markers");
        modal::Click(markers);
        modal::WaitUntil([&] { return !modal::Checked(markers); }, 3000);
        HWND combo = modal::FindWindowOf(dialog, L"VxlComboBox");
        // With entry 1 chosen the key goes up to entry 0, and with entry 0 it goes down to entry
        // 1, so the choice changes whichever of the two was current.
        const int current = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        modal::Click(combo);
        // The arrow and Return are meant for the open list, so they wait until it has dropped
        // down.
        modal::WaitUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 3000);
        modal::PressKey(current == 1 ? VK_UP : VK_DOWN);
        modal::PressKey(VK_RETURN);
        modal::WaitUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 3000);
        // Read before OK closes the dialog; it serves only to explain a failure of the result
        // check below.
        steps = modal::TextOf(combo) + L" " + std::to_wstring(modal::Checked(markers)) + L" " + sizeTexts(dialog)[0];
        modal::Click(modal::Button(dialog, L"&OK"));
        if (!modal::WaitGone(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    // Taken before ShowProperties runs. The other thread does nothing but wait for the dialog
    // until then, so this is still the old choice.
    const CTrackSectionCat* chosenBefore = position->GetSectionCategory();
    result = position->ShowProperties(position->GetWindow());
    confirm.join();
    EXPECT_EQ(result, IDOK) << steps;
    // The scheme is the one fetched before either dialog opened, so OK has to write into the map's
    // own sizes.
    EXPECT_EQ(sizes->GetSize("Material"), 3);
    EXPECT_EQ(sizes->GetSize("Cursor"), 8);
    EXPECT_EQ(sizes->GetSize("Detail"), 2);
    EXPECT_FALSE(position->GetShowSectionMarkers());
    ASSERT_NE(position->GetSectionCategory(), nullptr);
    EXPECT_NE(position->GetSectionCategory(), chosenBefore) << "the other category was chosen";
}

// A click on an empty part of the map selects the component, as a click on
// its frame does.
TEST_F(TrackPosition, AClickOnTheMapMakesTheGraphTheActiveComponent)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    CTrackPosGraph* position = AddTrackPosition(session);
    ASSERT_NE(position, nullptr);
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    CWorksheet* worksheet = sheet->GetComponentWorksheet();
    // Side by side: the graph left, the map right.
    RECT g{};
    ASSERT_TRUE(graph->GetGridRect(&g));
    // Both rectangles share the edge at left + half, so they neither overlap nor leave a gap; with
    // an odd width of 41 the graph gets 20 and the map 21.
    const int half = (g.right - g.left) / 2;
    graph->SetGridRect(RECT{g.left, g.top, g.left + half, g.bottom});
    position->SetGridRect(RECT{g.left + half, g.top, g.right, g.bottom});
    Pump(20);
    // The graph must be the active component first, or the click could pass without having changed
    // anything.
    SetFocus(graph->GetWindow());
    Pump(20);
    ASSERT_EQ(worksheet->GetActiveControl(), graph);
    // The middle of the square: no line, marker or label of the map.
    HWND map = position->GetTrackMap()->GetHwnd();
    RECT client{};
    GetClientRect(map, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    POINT screen = middle;
    ClientToScreen(map, &screen);
    // A real click goes to whatever window is on top at that point, so one covering the map would
    // take it. This check needs screen coordinates, while the click below is given the map's own.
    ASSERT_EQ(WindowFromPoint(screen), map) << "the map is in plain view";
    modal::ClickAt(map, middle);
    EXPECT_TRUE(PumpUntil([&] { return worksheet->GetActiveControl() == position; }, 3000));
    graph->Release();
}

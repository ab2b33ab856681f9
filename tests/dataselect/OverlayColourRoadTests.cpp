// The colours of compared laps in the real program: a time/distance graph
// of a circuit log draws each lap chosen in the Data dock as Reference or
// Overlay in the colour of that lap's entry in the session's range key, the
// colour its badge shows. With the default range-key colours the Reference
// is black and the overlays take the entries from the third on: green
// (0, 174, 0), then sky blue (0, 175, 255).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "MessagePump.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "display/rangekey/RangeKey.h"
#include "display/session/SessionWindow.h"
#include "analysis/session/DelvarSessionView.h"

namespace {

constexpr COLORREF kFirstOverlay = RGB(0, 174, 0);
constexpr COLORREF kSecondOverlay = RGB(0, 175, 255);

// The share of the picture's columns that hold a pixel of exactly that
// colour.
double ColumnShareOf(const Picture& picture, COLORREF colour)
{
    if (picture.width == 0) return 0;
    int found = 0;
    for (int x = 0; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            if (picture.At(x, y) == colour) {
                ++found;
                break;
            }
    return static_cast<double>(found) / picture.width;
}

struct Choice {
    const wchar_t* lap;
    WPARAM key;   // 'R' Reference, 'O' Overlay, as pressed in the Data dock
};

struct OverlayCase {
    const char* name;
    std::vector<Choice> choices;
    std::vector<COLORREF> drawn;     // colours the graph shows across
    std::vector<COLORREF> absent;    // colours it shows nowhere
};

const OverlayCase kCases[] = {
    {"one overlay, no reference", {{L"Lap 3", 'O'}}, {kFirstOverlay}, {kSecondOverlay}},
    {"two overlays, no reference", {{L"Lap 3", 'O'}, {L"Lap 1", 'O'}}, {kFirstOverlay, kSecondOverlay}, {}},
    {"a reference and an overlay", {{L"Lap 1", 'R'}, {L"Lap 3", 'O'}}, {kFirstOverlay}, {kSecondOverlay}},
};

class OverlayColourRoad : public ProgramRoad {};

} // namespace

TEST_F(OverlayColourRoad, EachComparedLapIsDrawnInItsRangeKeyColour)
{
    for (const OverlayCase& test : kCases) {
        SCOPED_TRACE(test.name);
        CloseProgram();
        CDelvarSession* session = NewCircuitProject(1200, 900);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(OpenLogThroughDialog());
        IControl* graph = AddGraph(session);
        ASSERT_NE(graph, nullptr);
        CRange* main = session->GetProfile()->GetFirstRange();
        ASSERT_NE(main, nullptr);
        CChannel* speed = main->FindChannel(L"Speed");
        ASSERT_NE(speed, nullptr);
        graph->DropChannel(speed);
        HWND window = graph->GetWindow();
        auto grab = [&] {
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return Grab(window);
        };
        ASSERT_TRUE(PumpUntil([&] { return ColouredColumnShare(grab()) > 0.6; })) << "the main lap is not drawn";
        for (COLORREF colour : {kFirstOverlay, kSecondOverlay})
            EXPECT_EQ(ColumnShareOf(grab(), colour), 0.0) << "before any lap is compared";

        HWND list = DataList();
        for (const Choice& choice : test.choices) {
            const int row = FindItem(list, choice.lap);
            ASSERT_GE(row, 0) << "no row for the lap";
            PressOnRow(list, row, choice.key);
        }
        // The key of the session window gives each compared lap its badge.
        CRangeKey* key = session->GetView()->GetSessionWindow()->GetRangeKey();
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(PumpUntil([&] {
            int compared = 0;
            for (int i = 1; i < key->GetItemCount(); ++i) compared += key->GetItem(i)->GetRange() ? 1 : 0;
            return compared == static_cast<int>(test.choices.size());
        })) << "the laps were not chosen";
        for (size_t i = 0; i < test.drawn.size(); ++i) {
            CRangeKeyItem* badge = key->GetItem(static_cast<int>(i) + 2);
            ASSERT_NE(badge, nullptr);
            ASSERT_NE(badge->GetRange(), nullptr);
            EXPECT_EQ(badge->GetColor(0), test.drawn[i]) << "the badge of overlay " << i + 1;
        }
        Picture picture;
        EXPECT_TRUE(PumpUntil([&] {
            picture = grab();
            for (COLORREF colour : test.drawn)
                if (ColumnShareOf(picture, colour) < 0.5) return false;
            return true;
        })) << "an overlay is not drawn in its badge's colour";
        for (COLORREF colour : test.absent) EXPECT_EQ(ColumnShareOf(picture, colour), 0.0);
        SavePng(window, TestProgramFolder() + L"\\overlay-" + std::to_wstring(&test - kCases) + L".png");
        graph->Release();
    }
}

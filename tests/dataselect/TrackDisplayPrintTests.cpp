// The track displays on paper and their colour keys under the mouse and
// the keyboard, in the program with the square track: a printed track
// position graph has its track in its plot area; over a rainbow map's
// colour key the mouse shows the hand, and Alt+Page Down hides every band
// of the key, Alt+Page Up shows them again.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "MemorySurface.h"
#include "ModalDialogs.h"
#include "RealInput.h"
#include "TrackReportRoad.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "display/bands/ColorBand.h"
#include "display/bands/ManagedBandAxis.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/RenderTree.h"
#include "tracks/map/TrackMap.h"

namespace {

class TrackDisplayPrint : public TrackComponentRoad {};

// The map's rectangle in its control's client area.
RECT MapPlace(CTrackPosGraph* graph)
{
    RECT place{};
    GetWindowRect(graph->GetTrackMap()->GetHwnd(), &place);
    MapWindowPoints(nullptr, graph->GetWindow(), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

} // namespace

TEST_F(TrackDisplayPrint, APrintedTrackPositionGraphHasItsTrackInItsPlotArea)
{
    auto* position = OpenComponent<CTrackPosGraph>(profile_cmd::kAddTrackPosition, L"Track Position [1]",
                                                   L"Track Position Properties");
    ASSERT_NE(position, nullptr);
    position->SetLinkCursor(false);
    position->SetLinkZoom(false);
    Pump(20);
    RECT client{};
    GetClientRect(position->GetWindow(), &client);
    const RECT place = MapPlace(position);
    ASSERT_GT(place.right - place.left, 100);
    const RECT mapClient{0, 0, place.right - place.left, place.bottom - place.top};

    const COLORREF fill = RGB(1, 2, 3);
    MemorySurface page(client.right, client.bottom, fill);
    position->PrintTo(page);
    GdiFlush();
    auto printed = [&](POINT at) { return page.Pixel(place.left + at.x, place.top + at.y); };
    // The middle of the square, away from the line.
    const POINT middle{mapClient.right / 2, mapClient.bottom / 2};
    const COLORREF paper = printed(middle);
    EXPECT_NE(paper, fill) << "the map prints its background";
    std::vector<COLORREF> line;
    for (double distance : {125.0, 375.0, 625.0, 875.0}) line.push_back(printed(ExpectedPixel(distance, mapClient)));
    for (COLORREF ink : line) {
        EXPECT_EQ(ink, line[0]);
        EXPECT_NE(ink, paper);
        EXPECT_NE(ink, fill);
    }
}

TEST_F(TrackDisplayPrint, OverAColourKeyTheMouseShowsTheHandAndAltPageKeysHideAndShowEveryBand)
{
    auto* rainbow = OpenComponent<CRainbowTrackPosGauge>(profile_cmd::kAddRainbowTrack, L"Rainbow Track Map [1]",
                                                         L"Rainbow Track Map Properties");
    ASSERT_NE(rainbow, nullptr);
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);
    rainbow->DropChannel(speed);
    rainbow->SetShowColorLegend(true);
    CTrackMap* map = rainbow->GetTrackMap();
    RedrawWindow(map->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Pump(20);
    CTMColorAxisKey* key = nullptr;
    for (CTMRenderTreeNode* child : map->GetKeys()->GetChildren())
        if (auto* found = dynamic_cast<CTMColorAxisKey*>(child)) key = found;
    ASSERT_NE(key, nullptr);
    const RECT legend = key->GetRect();
    ASSERT_GT(legend.right, legend.left);

    auto cursorAt = [&](POINT client) {
        ClientToScreen(map->GetHwnd(), &client);
        SendMouse(client);
        Pump(30);
        return GetCursor();
    };
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    EXPECT_EQ(cursorAt(POINT{(legend.left + legend.right) / 2, (legend.top + legend.bottom) / 2}), hand);
    RECT client{};
    GetClientRect(map->GetHwnd(), &client);
    EXPECT_NE(cursorAt(POINT{client.right / 2, client.bottom / 2}), hand) << "away from the key";

    CManagedBandAxis* axis = rainbow->GetMainContourChannel()->GetBandAxis();
    auto visibleBands = [&] {
        int visible = 0;
        for (const auto& band : axis->GetBands()) visible += band->GetVisible() ? 1 : 0;
        return visible;
    };
    const int bands = static_cast<int>(axis->GetBands().size());
    ASSERT_GT(bands, 2);
    ASSERT_EQ(visibleBands(), bands);
    // Alt with the key, through the frame's accelerators as the program's
    // message loop hands it on.
    auto altKey = [&](WORD key) {
        SetFocus(rainbow->GetWindow());
        Pump(10);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_MENU] = 0x80;
        SetKeyboardState(keys);
        MSG message{rainbow->GetWindow(), WM_SYSKEYDOWN, key, MAKELPARAM(1, KF_ALTDOWN), 0, {}};
        const bool taken = frame->PreTranslateMessage(&message);
        keys[VK_MENU] = 0;
        SetKeyboardState(keys);
        Pump(50);
        return taken;
    };
    EXPECT_TRUE(altKey(VK_NEXT));
    EXPECT_EQ(visibleBands(), 0);
    EXPECT_TRUE(altKey(VK_PRIOR));
    EXPECT_EQ(visibleBands(), bands);
}

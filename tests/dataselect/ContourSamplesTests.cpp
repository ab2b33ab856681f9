// The rainbow track map in the real program over the logged test log: the
// contour is coloured from the logged speed read where it lies, nothing
// decoded into the channel's array.
#include <gtest/gtest.h>

#include <windows.h>

#include "ProgramRoad.h"
#include "ReadInPlace.h"
#include "SquareTrack.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "tracks/map/Contours.h"
#include "tracks/map/TrackMap.h"

namespace {

class ContourSamples : public SquareTrackRoad {};

} // namespace

TEST_F(ContourSamples, TheRainbowTrackColoursTheLapFromTheLoggedSpeedWhereItLies)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(AddGraph(session), nullptr);
    auto* rainbow = dynamic_cast<CRainbowTrackPosGauge*>(AddTrackComponent(
        frame->GetHwnd(), session, profile_cmd::kAddRainbowTrack, L"Rainbow Track Map [1]",
        L"Rainbow Track Map Properties"));
    ASSERT_NE(rainbow, nullptr);
    const ChannelsParts parts = ChannelsWindowParts();
    ASSERT_NE(parts.list, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ChannelRow(parts.list, L"Speed") >= 0; }));
    PressEnterOnChannel(parts.list, ChannelRow(parts.list, L"Speed"));
    CTrackRptMainChan* speed = rainbow->GetMainContourChannel();
    ASSERT_NE(speed, nullptr);
    CTrackMap* map = rainbow->GetTrackMap();
    RedrawWindow(map->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The contour is built with stretches of the speed's bands.
    ASSERT_TRUE(PumpUntil([&] {
        CTMContour* contour = map->FindContour("MainContour");
        return contour && !contour->GetColoredRanges().empty();
    }));
    EXPECT_TRUE(StillReadInPlace(speed->GetChannel()));
}

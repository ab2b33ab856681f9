// The rainbow track map in the real program: a Circuit project with the
// square track "Spa", the log opened, Add > Rainbow Track Map, and "Speed"
// added from the Channels window. The log's speed is sample k =
// trunc(100 + 80 sin(0.1 k)) at 10 samples a second while the distance
// climbs 100 m a second, so the band at each lap distance is known.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "LabelFit.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "SquareTrack.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "data/markers/Marker.h"
#include "display/bands/ManagedBandAxis.h"
#include "interfaces/plugin/IProject.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr double kSampleMicroseconds = 1e5;
// Manual bands: 20 wide from 20 to 180, below-20 band first.
constexpr float kBandsFrom = 20.0f, kBandWidth = 20.0f;
constexpr int kBandCount = 8;

int SpeedSample(int k)
{
    return static_cast<int16_t>(100 + 80 * std::sin(k * 0.1));
}

int BandOf(int value)
{
    if (value < kBandsFrom) return 0;
    return 1 + std::min(kBandCount, static_cast<int>((value - kBandsFrom) / kBandWidth));
}

class RainbowTrack : public SquareTrackRoad {
protected:
    // Alt with the key, typed into the focused map.
    void AltKey(WORD key)
    {
        SetFocus(rainbow->GetWindow());
        Pump(10);
        modal::PressKey(key, VK_MENU);
        Pump(50);
    }

    CRainbowTrackPosGauge* rainbow = nullptr;
};

} // namespace

TEST_F(RainbowTrack, SpeedFromTheChannelsWindowColoursTheLapByBandAndAltWithADigitTogglesABand)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(AddGraph(session), nullptr);
    rainbow = dynamic_cast<CRainbowTrackPosGauge*>(AddTrackComponent(
        frame->GetHwnd(), session, profile_cmd::kAddRainbowTrack, L"Rainbow Track Map [1]",
        L"Rainbow Track Map Properties"));
    ASSERT_NE(rainbow, nullptr);
    CTrackMap* map = rainbow->GetTrackMap();
    ASSERT_EQ(map->GetTrack(), track);

    const ChannelsParts parts = ChannelsWindowParts();
    ASSERT_NE(parts.list, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return ChannelRow(parts.list, L"Speed") >= 0; }));
    PressEnterOnChannel(parts.list, ChannelRow(parts.list, L"Speed"));
    Pump(20);
    CTrackRptMainChan* speed = rainbow->GetMainContourChannel();
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetChannelName(), "Speed");

    auto* axis = dynamic_cast<CEvenWidthBandAxis*>(speed->GetBandAxis());
    ASSERT_NE(axis, nullptr);
    speed->SetScaleMode(1);
    axis->SetPaletteMode(CManagedBandAxis::kBlend);
    axis->SetBandMode(1);
    axis->SetDataRange(kBandsFrom, kBandsFrom + kBandWidth * kBandCount);
    axis->SetBandCount(kBandCount);
    ASSERT_EQ(axis->GetBandCount(), kBandCount + 2);
    rainbow->SetShowColorLegend(false);
    Pump(50);

    CRange* lap = rainbow->GetMainRange();
    ASSERT_NE(lap, nullptr);
    double start = 0, end = 0;
    ASSERT_TRUE(lap->GetStartMarker()->GetAbsoluteTime(start));
    ASSERT_TRUE(lap->GetEndMarker()->GetAbsoluteTime(end));
    const double lapLength = (end - start) * 1e-6 * kMetresPerSecond;
    ASSERT_GT(lapLength, 100.0);

    // Samples of the lap, away from the start marker and from where the
    // sample changes, with their expected band.
    struct Point {
        double distance;
        int band;
    };
    std::vector<Point> points;
    for (double d = 25; d < lapLength - 25; d += 10) {
        const double at = (start + d / kMetresPerSecond * 1e6) / kSampleMicroseconds;
        const double fraction = at - std::floor(at);
        const int value = SpeedSample(static_cast<int>(std::floor(at)));
        if (fraction < 0.2 || fraction > 0.8 || value % 20 == 0) continue;
        points.push_back({d, BandOf(value)});
    }
    ASSERT_GE(points.size(), 10u);
    // A band the lap passes through, with its digit key.
    const int toggled = points[points.size() / 2].band;
    ASSERT_TRUE(toggled >= 1 && toggled <= 9);
    const WORD digit = static_cast<WORD>('0' + toggled);

    auto check = [&](const char* when) {
        RedrawWindow(map->GetHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(20);
        RECT client{};
        GetClientRect(map->GetHwnd(), &client);
        const Picture picture = Grab(map->GetHwnd());
        for (const Point& point : points) {
            const POINT pixel = ExpectedPixel(point.distance, client);
            CColorBand* band = axis->GetBand(point.band);
            ASSERT_NE(band, nullptr);
            const COLORREF shown = picture.At(pixel.x, pixel.y);
            if (band->GetVisible()) {
                EXPECT_EQ(shown, band->GetColor()) << when << " at " << point.distance << " m, band " << point.band;
            } else {
                EXPECT_NE(shown, band->GetColor()) << when << ": hidden band " << point.band << " at " << point.distance;
            }
        }
    };
    check("shown");
    ASSERT_FALSE(HasFailure());

    // Alt with the band's digit hides it (the axis makes its bands anew on
    // each change); again shows it.
    ASSERT_TRUE(axis->GetBand(toggled)->GetVisible());
    AltKey(digit);
    EXPECT_FALSE(axis->GetBand(toggled)->GetVisible());
    check("band hidden");
    AltKey(digit);
    EXPECT_TRUE(axis->GetBand(toggled)->GetVisible());
}

// The Channel page by real input: the blend palette chosen and cancelled
// changes nothing; chosen and confirmed, the bands blend from 64,64,255 to
// 255,64,64.
TEST_F(RainbowTrack, TheChannelPageChangesTheBandsOnlyWhenConfirmed)
{
    CDelvarSession* session = OpenSquareTrackProject();
    ASSERT_NE(session, nullptr);
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    rainbow = dynamic_cast<CRainbowTrackPosGauge*>(AddTrackComponent(
        frame->GetHwnd(), session, profile_cmd::kAddRainbowTrack, L"Rainbow Track Map [1]",
        L"Rainbow Track Map Properties"));
    ASSERT_NE(rainbow, nullptr);
    // Without a channel the page's band settings are disabled, and shown whole.
    std::vector<std::wstring> cut;
    std::thread look([&] {
        HWND dialog = modal::WaitForDialog(L"Rainbow Track Map Properties");
        if (!dialog) return;
        modal::WaitUntil([&] { return modal::Choice(dialog, L"&Blend") != nullptr; });
        cut = label_fit::CutLabels(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(rainbow->ShowProperties(rainbow->GetWindow()), IDCANCEL);
    look.join();
    EXPECT_EQ(cut, std::vector<std::wstring>{}) << "labels of the channel page cut short";
    CChannel* speed = MainChannel("Speed");
    ASSERT_NE(speed, nullptr);
    rainbow->DropChannel(speed);
    CTrackRptMainChan* channel = rainbow->GetMainContourChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->GetBandAxis()->GetPaletteMode(), CManagedBandAxis::kGradient);
    const COLORREF before = channel->GetBandAxis()->GetColor1();

    auto answer = [](const wchar_t* finish, bool& blendEnabled) {
        return [finish, &blendEnabled] {
            HWND dialog = modal::WaitForDialog(L"Rainbow Track Map Properties");
            if (!dialog) return;
            HWND blend = nullptr;
            modal::WaitUntil([&] { return (blend = modal::Choice(dialog, L"&Blend")) != nullptr; });
            blendEnabled = blend && IsWindowEnabled(blend);
            if (blend) {
                modal::Click(blend);
                modal::WaitUntil([&] { return modal::Checked(blend); });
            }
            modal::Click(modal::Button(dialog, finish));
            if (!modal::WaitGone(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        };
    };
    bool enabled = false;
    std::thread cancel(answer(L"Cancel", enabled));
    EXPECT_EQ(rainbow->ShowProperties(rainbow->GetWindow()), IDCANCEL);
    cancel.join();
    EXPECT_TRUE(enabled) << "Speed resolves, so the palette can be chosen";
    EXPECT_EQ(rainbow->GetMainContourChannel(), channel);
    EXPECT_EQ(channel->GetBandAxis()->GetPaletteMode(), CManagedBandAxis::kGradient);
    EXPECT_EQ(channel->GetBandAxis()->GetColor1(), before);

    std::thread confirm(answer(L"&OK", enabled));
    EXPECT_EQ(rainbow->ShowProperties(rainbow->GetWindow()), IDOK);
    confirm.join();
    CManagedBandAxis* axis = channel->GetBandAxis();
    EXPECT_EQ(axis->GetPaletteMode(), CManagedBandAxis::kBlend);
    EXPECT_EQ(axis->GetColor1(), RGB(64, 64, 255));
    EXPECT_EQ(axis->GetColor2(), RGB(255, 64, 64));
    EXPECT_EQ(channel->GetChannelName(), "Speed");
    graph->Release();
}

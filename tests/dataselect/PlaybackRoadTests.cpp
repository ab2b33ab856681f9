// Playback through the real program: with a log open and a graph on the
// worksheet, A starts the session's time animation and Esc stops it (real
// keys through the frame's message filter); each idle step of the host then
// moves the cursor by the frame's real time scaled by the chosen rate,
// wrapping to the zoom's start. The animation's clock is the test's, so
// that the steps are exact; it starts past the 32-bit range of milliseconds
// (24.8 days of uptime).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "MessagePump.h"
#include "ProgramRoad.h"
#include "RealInput.h"
#include "analysis/playback/PlaybackCtrl.h"
#include "analysis/playback/TimeAnimationControl.h"
#include "analysis/profile/DataSelectTool.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSessionView.h"
#include "display/session/SessionWindow.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlComboBox.h"

namespace {

class TestClock final : public IAnimationClock {
public:
    bool Now(std::int64_t& milliseconds) override
    {
        milliseconds = now;
        return true;
    }
    void Sleep(int milliseconds) override { sleeps.push_back(milliseconds); }

    std::int64_t now = 3'000'000'000LL;
    std::vector<int> sleeps;
};

class PlaybackRoad : public ProgramRoad {
protected:
    bool KeysUntil(const std::function<bool()>& done)
    {
        return PumpUntil(done, 8000, [this](MSG& message) { return frame->PreTranslateMessage(&message) != 0; });
    }
};

double TimeOf(CMarker* marker)
{
    double time = -1;
    marker->GetAbsoluteTime(time);
    return time;
}

} // namespace

TEST_F(PlaybackRoad, AAndEscStartAndStopTheAnimationWhoseTicksFollowTheRateTable)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    CDelvarProfile* profile = session->GetProfile();
    CTimeAnimationControl* animation = profile->GetTimeAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(profile->GetAnimationController(), static_cast<IAnimationController*>(animation));
    EXPECT_FALSE(session->QueryProfileState(0)) << "nothing plays yet";

    ASSERT_TRUE(OpenLogThroughDialog());
    IControl* graph = AddGraph(session);
    ASSERT_NE(graph, nullptr);
    CMarker* cursor = profile->GetDataSelectControl()->GetCursorMarker();
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return animation->GetZoomRange() != nullptr; })) << "no zoom range reached the animation";
    const double start = animation->GetStartTime(), end = animation->GetEndTime();
    ASSERT_GT(end - start, 3'500'000.0) << "the zoom must hold a 100x frame";

    TestClock clock;
    animation->SetClock(&clock);
    CVxlAction* startAction = profile->GetActions()->FindAction(profile_cmd::kStartAnimation);
    ASSERT_NE(startAction, nullptr);
    EXPECT_TRUE(startAction->IsEnabled());
    SetFocus(graph->GetWindow());
    Pump(10);
    PressKeys({'A'});
    ASSERT_TRUE(KeysUntil([&] { return animation->IsPlaying(); })) << "A did not start the animation";
    EXPECT_EQ(startAction->GetLabelId(), profile_cmd::kStopAnimationLabel);

    // Rate, real milliseconds since the last tick, where the cursor starts
    // (from the zoom's end when negative), where it must be, and the sleep.
    struct Step {
        const char* what;
        int rate;
        int elapsed;
        double from;
        double moved;   // expected cursor time less the start point
        int sleep;      // -1: none
    };
    const Step steps[] = {
        {"1x, one frame", 3, 33, 0, 33'000, -1},
        {"0.1x, one frame", 0, 33, 0, 3'300, -1},
        {"100x, one frame", 9, 33, 0, 3'300'000, -1},
        {"2x, 100 ms late", 4, 100, 0, 200'000, -1},
        {"1x, 20 ms: sleeps 3", 3, 20, 0, 0, 3},
        {"1x, 30 ms: no sleep", 3, 30, 0, 0, -1},
    };
    for (const Step& step : steps) {
        animation->SetPlaying(false);
        animation->SetRate(step.rate);
        animation->SetPlaying(true);
        cursor->SetAbsoluteTime(start + step.from);
        const double before = TimeOf(cursor);
        clock.sleeps.clear();
        clock.now += step.elapsed;
        EXPECT_TRUE(session->QueryProfileState(0)) << step.what;
        EXPECT_NEAR(TimeOf(cursor) - before, step.moved, 1.0) << step.what;
        EXPECT_EQ(clock.sleeps, step.sleep < 0 ? std::vector<int>{} : std::vector<int>{step.sleep}) << step.what;
    }
    // 10 ms of scaled time before the end, one frame on: the zoom's start,
    // not 23 ms past it.
    animation->SetPlaying(false);
    animation->SetRate(3);
    animation->SetPlaying(true);
    cursor->SetAbsoluteTime(end - 10'000);
    clock.now += 33;
    session->QueryProfileState(0);
    EXPECT_NEAR(TimeOf(cursor), start, 1.0) << "no wrap to the zoom's start";

    // Rates outside the table are refused; the rate list and the rate menu
    // follow the rate, and either sets it.
    for (int bad : {-1, 10, 1 << 30}) {
        animation->SetRate(bad);
        EXPECT_EQ(animation->GetRate(), 3) << bad;
    }
    CPlaybackCtrl* bar = profile->GetPlaybackCtrl();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetRateMenu(), nullptr);
    HWND list = bar->GetRateList()->m_hWnd;
    ASSERT_NE(list, nullptr) << "the playback bar is not in the frame";
    EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 3);
    SendMessageW(list, CB_SETCURSEL, 5, 0);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Pump(5);
    EXPECT_EQ(animation->GetRate(), 5) << "choosing 5x in the list";
    auto rateAction = [&](int rate) { return bar->GetActions()->FindAction(kAnimationRateLabelFirst + rate); };
    EXPECT_TRUE(rateAction(5)->IsChecked());
    EXPECT_FALSE(rateAction(3)->IsChecked());
    SendMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(kAnimationRateLabelFirst + 7, 0), 0);
    Pump(5);
    EXPECT_EQ(animation->GetRate(), 7) << "choosing 20x in the menu";
    EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 7);
    EXPECT_TRUE(rateAction(7)->IsChecked());
    EXPECT_FALSE(rateAction(5)->IsChecked());

    // Esc stops; a second Esc is not the animation's.
    SetFocus(graph->GetWindow());
    Pump(10);
    PressKeys({VK_ESCAPE});
    EXPECT_TRUE(KeysUntil([&] { return !animation->IsPlaying(); })) << "Esc did not stop the animation";
    EXPECT_EQ(startAction->GetLabelId(), profile_cmd::kStartAnimation);
    EXPECT_FALSE(session->QueryProfileState(0));
    // Esc in the closed rate list hands the keys back to the session window.
    // (Sent to the list: through the message loop the profile's Esc
    // accelerator takes the key first.)
    SetFocus(list);
    Pump(5);
    ASSERT_EQ(GetFocus(), list);
    SendMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0);
    HWND sessionWindow = session->GetView()->GetSessionWindow()->m_hWnd;
    EXPECT_TRUE(KeysUntil([&] {
        HWND focus = GetFocus();
        return focus && (focus == sessionWindow || IsChild(sessionWindow, focus));
    })) << "Esc in the rate list left the focus there";
    animation->SetClock(nullptr);
    graph->Release();
}

// The video window over Wine's DirectShow with a clip the test writes: the
// probe without a window, playback, seeking by time and frame, the play
// control's slider and button, the end of the stream, and what the window
// paints without a video.

#include <gtest/gtest.h>

#include <cmath>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "VideoClip.h"
#include "ui/controls/VxlVideo.h"
#include "ui/controls/VxlVideoControl.h"
#include "ui/window/CtrlFactory.h"

namespace {

constexpr LONGLONG kSecond = 10000000;   // in 100 ns units

std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

TEST(VxlVideo, ProbesAFileWithoutAWindow)
{
    VideoClip clip(TempPath(L"vexlo-probe.avi"), 64, 48, 10, 20);
    ASSERT_TRUE(clip.IsWritten());
    CVxlVideo video;
    EventProbe changes;
    video.FileChangedEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
    video.SetFileName(clip.Path());
    EXPECT_EQ(changes.calls, 1);
    printf("duration %lld rate %f frames %lld\n", video.GetDuration(), video.GetFrameRate(), video.GetFrameCount());
    EXPECT_EQ(video.GetDuration(), 2 * kSecond);
    EXPECT_DOUBLE_EQ(video.GetFrameRate(), 10.0);
    EXPECT_EQ(video.GetFrameCount(), 20);
    video.SetFileName(clip.Path());
    EXPECT_EQ(changes.calls, 1);
}

} // namespace

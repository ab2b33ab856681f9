// "Trac&k Editor..." of a track position graph in the program hands the
// session's track to the track manager's editor: its dialog opens over the
// program for the square track "Spa", and cancelling it changes nothing.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "ModalDialogs.h"
#include "TrackReportRoad.h"
#include "tracks/map/TrackMap.h"

namespace {

class TrackEditorRoad : public TrackComponentRoad {};

} // namespace

TEST_F(TrackEditorRoad, TheTrackEditorCommandOpensTheTrackManagersEditorOnTheTrack)
{
    auto* position = OpenComponent<CTrackPosGraph>(profile_cmd::kAddTrackPosition, L"Track Position [1]",
                                                   L"Track Position Properties");
    ASSERT_NE(position, nullptr);
    const size_t points = track->GetPoints().size();
    std::wstring caption;
    std::thread user([&] {
        HWND editor = nullptr;
        modal::WaitUntil([&] { return (editor = modal::FindWindowOf(nullptr, L"#32770", L"Track Editor", true)) != nullptr; });
        if (!editor) return;
        caption = modal::TextOf(editor);
        PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        modal::WaitGone(editor);
    });
    PostMessageW(position->GetWindow(), WM_COMMAND, MAKEWPARAM(trackdisplays::kCmdTrackEditor, 0), 0);
    PumpUntil([&] { return !caption.empty(); }, 15000);
    user.join();
    Pump(20);
    EXPECT_EQ(caption.rfind(L"Track Editor", 0), 0u) << "the editor opened";
    EXPECT_NE(caption.find(L"Spa"), std::wstring::npos) << ToUtf8(caption);
    EXPECT_EQ(position->GetTrackMap()->GetTrack(), track);
    EXPECT_EQ(track->GetPoints().size(), points) << "cancelled: the track as it was";
}

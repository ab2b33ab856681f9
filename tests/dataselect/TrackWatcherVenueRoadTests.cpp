// Tools > Details in the real program gives the open log another Venue: the
// log leaves the track of its old venue (no longer used by any open log,
// so no longer watched) for the track of the new one, and closing the log
// lets that track go without looking any track up. A change of the log's
// track divides it anew and leaves a Main at once.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>

#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "core/notifier/ObserverEvents.h"
#include "data/markers/Range.h"
#include "host/projects/Project.h"
#include "interfaces/plugin/Track.h"
#include "tracks/Track.h"

namespace {

class TrackWatcherVenueRoad : public ProgramRoad {
protected:
    static CDataSelectControl* Control(CDelvarSession* of)
    {
        auto* tool = dynamic_cast<CDataSelectTool*>(of->GetProfile()->GetDataSelectControl());
        return tool ? tool->GetControl() : nullptr;
    }
    // A new Circuit project with the log opened through the dialog.
    void OpenTheLog()
    {
        session = NewCircuitProject(1200, 900);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(OpenLogThroughDialog());
        control = Control(session);
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->GetDataSources().size(), 1u);
        source = control->GetDataSources().front();
    }
    // The Venue of the log edited in Tools > Details as a user edits it.
    bool EditVenue(const std::wstring& venue)
    {
        std::atomic<bool> done{false};
        bool edited = false;
        std::thread user([&] {
            modal::CancelLeftOver leftOver(L"Details");
            HWND dialog = modal::WaitForDialog(L"Details");
            HWND list = dialog ? modal::FindWindowOf(dialog, L"VxlListView") : nullptr;
            int row = -1;
            modal::WaitUntil([&] {
                const int count = list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
                for (int i = 0; i < count && row < 0; ++i)
                    if (modal::ListText(list, i, 0) == L"Venue") row = i;
                return row >= 0;
            });
            if (row >= 0) {
                modal::ClickRow(list, row);
                modal::WaitUntil([&] { return modal::SelectedRow(list) == row; }, 3000);
                modal::PressKey(VK_RETURN);
                if (HWND editor = modal::WaitForDialog(L"Details Editor")) {
                    modal::CancelLeftOver editorLeftOver(L"Details Editor");
                    modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(editor)) == L"Spa"; }, 3000);
                    modal::TypeText(venue);
                    modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(editor)) == venue; }, 3000);
                    edited = modal::ClickAndClose(editor, IDOK);
                }
            }
            if (dialog) {
                modal::Click(modal::Button(dialog, L"Cl&ose"));
                modal::WaitGone(dialog);
            }
            done = true;
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kDetails, 0), 0);
        const bool answered = PumpUntil([&] { return done.load(); }, 60000);
        user.join();
        return answered && edited;
    }

    CDelvarSession* session = nullptr;
    CDataSelectControl* control = nullptr;
    CDataSource* source = nullptr;
};

} // namespace

TEST_F(TrackWatcherVenueRoad, AnotherVenueMovesTheLogToItsTrackAndClosingLetsThatTrackGo)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheLog());
    CProject* project = frame->GetProject();
    ITrack* spa = project->FindLoadedTrack(L"Spa");
    ASSERT_NE(spa, nullptr);
    ASSERT_EQ(control->GetTrackOf(source), spa);
    ASSERT_EQ(control->GetTrackUses(spa), 1);

    ASSERT_TRUE(EditVenue(L"Zolder"));
    ITrack* zolder = nullptr;
    EXPECT_TRUE(PumpUntil(
        [&] {
            zolder = project->FindLoadedTrack(L"Zolder");
            return zolder && control->GetTrackOf(source) == zolder;
        },
        30000))
        << "the log did not follow its venue";
    ASSERT_NE(zolder, nullptr);
    EXPECT_EQ(control->GetTrackUses(spa), 0) << "the old venue's track is still held";
    EXPECT_EQ(control->GetTrackUses(zolder), 1);

    // A venue set where nothing divides the log anew (a script, say) does
    // not move it; closed, the log lets go of the track it was divided by
    // and looks up no track of the name it now carries.
    ASSERT_TRUE(source->GetDetailsLayer()->SetStringDetail(L"Venue", L"Imola", false));
    control->CloseDataSource(source);
    EXPECT_EQ(control->GetTrackUses(zolder), 0);
    EXPECT_EQ(project->FindLoadedTrack(L"Imola"), nullptr) << "a track was made for the closing log";
    EXPECT_EQ(control->GetTrackUses(spa), 0);
}

// The track's change report, as the watcher receives it (delivered here at
// once rather than from the message loop): the log is divided anew and Main
// stands on its lap of the new division before another message is taken,
// such as a command that reads Main (Add > Time Report).
TEST_F(TrackWatcherVenueRoad, AChangedTrackDividesTheLogAnewAndLeavesAMainAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheLog());
    ITrack* track = control->GetTrackOf(source);
    ASSERT_NE(track, nullptr);
    CDelvarProfile* profile = session->GetProfile();
    ASSERT_TRUE(PumpUntil([&] { return profile->GetFirstRange() != nullptr; }, 30000)) << "no Main";
    const std::wstring lap = profile->GetFirstRange()->GetDisplayName();

    ASSERT_NE(track->GetNotifier(), nullptr);
    track->GetNotifier()->Notify(track, kTrackChanged | kNotifyImmediate);
    CRange* main = profile->GetFirstRange();
    ASSERT_NE(main, nullptr) << "Main waits for the groups' change reports";
    EXPECT_EQ(main->GetDisplayName(), lap);
}

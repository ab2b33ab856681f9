// Each kind's own commands in the real program: a beacon inserted at the
// cursor of a circuit log opened with File > Open Log File, and the kinds'
// editors and maths dialogs opening from their menus, and each kind's
// channel report finding the ranges its profile's mode names.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "SquareTrack.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "reports/ReportControl.h"
#include "reports/ReportGenerator.h"
#include "reports/table/ReportTable.h"
#include "ui/actions/VxlAction.h"

namespace {

class KindsRoad : public ProgramRoad {
protected:
    // The command chosen from its menu; true once a window of that caption
    // opened (it is then cancelled).
    bool OpensDialog(int commandId, const wchar_t* caption)
    {
        // The dialog runs modally inside the command: another thread, as a
        // user, looks for it and cancels it.
        std::atomic<bool> done = false, seen = false;
        const HWND frameWindow = frame->GetHwnd();
        std::thread user([&] {
            HWND dialog = nullptr;
            modal::WaitUntil([&] { return (dialog = FindWindowW(nullptr, caption)) && IsWindowVisible(dialog); });
            seen = dialog != nullptr;
            // Whatever opened instead is closed too, so the command ends.
            if (!dialog) dialog = GetLastActivePopup(frameWindow);
            if (dialog && dialog != frameWindow) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            done = true;
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
        PumpUntil([&] { return done.load(); }, 15000);
        user.join();
        PumpUntilQuiet(50, 3000);
        return seen && !FindWindowW(nullptr, caption);
    }
};

} // namespace

TEST_F(KindsRoad, InsertBeaconAddsAManualBeaconAtTheCursorAndSplitsTheLap)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    CDelvarProfile* profile = session->GetProfile();
    CRange* main = profile->GetFirstRange();
    ASSERT_NE(main, nullptr);
    CDataLayer* layer = main->GetDataLayer();
    CRangeGroup* laps = layer->GetRangeBlock()->FindRangeGroup(profile->GetLapGroupName());
    ASSERT_NE(laps, nullptr);
    const size_t before = laps->GetRanges().size();
    ASSERT_TRUE(profile->GetActions()->FindAction(profile_cmd::kInsertBeacon)->IsEnabled());

    // The cursor in the middle of the Main lap.
    CMarker* cursor = profile->GetCursorMarker();
    ASSERT_NE(cursor, nullptr);
    ASSERT_TRUE(cursor->HasTime());
    const double middle = std::round((main->GetStartTime() + main->GetEndTime()) / 2e3) * 1e3;
    double at = 0.0;
    ASSERT_TRUE(cursor->GetAbsoluteTime(at));
    cursor->SetTime(cursor->GetStoredPosition() + (middle - at));
    ASSERT_TRUE(cursor->GetAbsoluteTime(at));
    ASSERT_NEAR(at, middle, 1.0);

    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kInsertBeacon, 0), 0);
    ASSERT_TRUE(PumpUntil([&] {
        CRangeGroup* now = layer->GetRangeBlock()->FindRangeGroup(profile->GetLapGroupName());
        return now && now->GetRanges().size() == before + 1;
    }));
    CMarkerGroup* beacons = layer->GetMarkerBlock()->FindGroup(L"Beacons");
    ASSERT_NE(beacons, nullptr);
    CMarker* manual = nullptr;
    for (CMarker* marker : beacons->GetMarkers())
        if (marker->GetName() == L"Manual.1") manual = marker;
    ASSERT_NE(manual, nullptr);
    double beaconTime = 0.0;
    ASSERT_TRUE(manual->GetAbsoluteTime(beaconTime));
    EXPECT_NEAR(beaconTime, middle, 1.0);
    // A lap now ends and the next begins at the beacon.
    int endingThere = 0, startingThere = 0;
    for (CRange* lap : layer->GetRangeBlock()->FindRangeGroup(profile->GetLapGroupName())->GetRanges()) {
        endingThere += std::fabs(lap->GetEndTime() - middle) < 1.0;
        startingThere += std::fabs(lap->GetStartTime() - middle) < 1.0;
    }
    EXPECT_EQ(endingThere, 1);
    EXPECT_EQ(startingThere, 1);
}

TEST_F(KindsRoad, EditorsAndMathsDialogsOpenFromTheirMenus)
{
    struct Case {
        const wchar_t* kind;
        int command;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {L"Circuit", profile_cmd::kLapEditor, L"Lap Editor"},
        {L"Circuit", profile_cmd::kKindMaths, L"Corrected Speed and Distance"},
        {L"Drag", profile_cmd::kCreateRunAuto, L"Create Run Automatically"},
    };
    const wchar_t* open = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.command));
        if (!open || std::wstring(open) != c.kind) {
            CloseProgram();
            ASSERT_NE(NewProject(c.kind, 1200, 900), nullptr);
            ASSERT_TRUE(OpenLogThroughDialog(L""));
            open = c.kind;
        }
        EXPECT_TRUE(OpensDialog(c.command, c.caption));
    }
}

// Tools > Track Editor opens the log's track ("Venue") with the circuit's
// generation buttons; cancelled, nothing is saved into the project.
TEST_F(KindsRoad, TrackEditorOffersGenerationAndSavesNothingWhenCancelled)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    ASSERT_TRUE(session->GetProfile()->GetActions()->FindAction(profile_cmd::kTrackEditor)->IsEnabled());
    std::atomic<bool> done = false;
    bool generateTrack = false, generateSections = false;
    std::thread user([&] {
        HWND editor = nullptr;
        modal::WaitUntil([&] { return (editor = FindWindowW(nullptr, L"Track Editor - Spa")) && IsWindowVisible(editor); });
        if (editor) {
            const auto offered = [editor](const wchar_t* label) {
                return modal::Button(editor, label) || modal::FindWindowOf(editor, L"Button", label);
            };
            modal::WaitUntil([&] { return offered(L"Generate &Track..."); });
            generateTrack = offered(L"Generate &Track...");
            generateSections = offered(L"Generate S&ections...");
            PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        }
        done = true;
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kTrackEditor, 0), 0);
    PumpUntil([&] { return done.load(); }, 15000);
    user.join();
    PumpUntilQuiet(50, 2000);
    EXPECT_TRUE(generateTrack);
    EXPECT_TRUE(generateSections);
    const std::wstring trackMaps = frame->GetProject() ? std::wstring(frame->GetProject()->GetTrackMapsFolder()) : L"";
    EXPECT_EQ(GetFileAttributesW((trackMaps + L"\\Spa.vt2").c_str()), INVALID_FILE_ATTRIBUTES);
}

// Added from the menu, a channel report covers the kind's rows (in an
// engine analysis the user cannot choose them): with the ranges found, what
// it still lacks is its channels.
TEST_F(KindsRoad, EachKindsChannelReportFindsTheRangesOfItsMode)
{
    const struct {
        const wchar_t* kind;
        const wchar_t* group;
    } cases[] = {{L"Rally", L"Runs:Stages"}, {L"Drag", L"Runs"}, {L"Engine", L"Tests"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.kind));
        CloseProgram();
        CDelvarSession* session = NewProject(c.kind, 1200, 900);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(OpenLogThroughDialog(L""));
        auto* report = dynamic_cast<CReportControl*>(AddTrackComponent(frame->GetHwnd(), session, profile_cmd::kAddChannelReport,
                                                                       L"Report [1]", L"Channel Report Properties"));
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report->GetGenerator()->AsReportGenerator()->GetReportGroup(), c.group);
        EXPECT_TRUE(PumpUntil([&] { return report->GetTable().GetBody().IsMessageMode(); }));
        EXPECT_EQ(report->GetTable().GetBody().GetMessageText(), L"There are no Channels configured.");
    }
}

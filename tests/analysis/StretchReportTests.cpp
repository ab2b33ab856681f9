// The lap-stretch and split-stretch reports over logs whose distance was
// stretched or aligned: their rows, percentages, texts and units, and the
// log chosen in the combo. The lap report is saved as lap-stretch.bmp
// beside the test program.
#include <gtest/gtest.h>
#include <windows.h>

#include "BuiltinMathsTestSession.h"
#include "DialogTestWindows.h"
#include "Installation.h"
#include "ModalDialogs.h"
#include "WindowPicture.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/StretchReportDialogs.h"
#include "data/ChannelDescriptor.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlStatic.h"

#include "BuiltinMathsReference.inc"

namespace {

// Range times are given in microseconds, so 2.0 s becomes 2000000.
constexpr double kSecond = 1000000.0;
// Distances in metres at the ends of the two splits, 60 ft and 330 ft. They stand at namespace
// scope because the test hands their addresses to the end markers.
constexpr float kSplitEnds[] = {18.288f, 100.584f};

// Reads the whole list as text, one inner vector for each row. The number of columns is asked of
// the header control, which has a message for it.
std::vector<std::vector<std::wstring>> Rows(HWND list)
{
    std::vector<std::vector<std::wstring>> rows;
    const int count = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column) rows.back().push_back(modal::ListText(list, row, column));
    }
    return rows;
}

// Reads the column titles in index order. The buffer is cleared for each column, so a title that
// cannot be read comes out empty; one longer than 127 characters would be cut.
std::vector<std::wstring> Headers(HWND list)
{
    std::vector<std::wstring> titles;
    HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < columns; ++column) {
        wchar_t text[128] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        ::SendMessageW(header, HDM_GETITEMW, column, reinterpret_cast<LPARAM>(&item));
        titles.emplace_back(text);
    }
    return titles;
}

// Both logs of the lap test carry the same speed samples. They differ in their venue and in the
// laps that the test adds afterwards.
LdTestLog LapsLog(const char* venue)
{
    LdTestLog log;
    log.venue = venue;
    log.venueName = venue;
    log.channels = {LogChannel(1, "Ground Speed", "m/s", 20, 2, kLapGroundSpeed)};
    return log;
}

}  // namespace

TEST(LapStretchReport, ListsEachLapWithItsStretchOrWhyNot)
{
    TempFolder folder, logs;
    BuiltinMathsSession session(folder, L"Circuit");
    const tstring group = session.session->GetProfile()->GetLapGroupName();
    CDataLayer* layer = session.Attach(logs, L"laps.ld", LapsLog("Test Circuit"));
    // The laps follow each other without gaps from 2.0 s on. Lap 2 alone is untrusted, and Lap 4
    // lasts only 2 s.
    const struct {
        const wchar_t* name;
        double start, end;
        bool trusted;
    } laps[] = {{L"Lap 1", 2.0, 61.8, true}, {L"Lap 2", 61.8, 121.8, false}, {L"Lap 3", 121.8, 181.8, true},
                {L"Lap 4", 181.8, 183.8, true}};
    // Rounding keeps the times whole, since a product such as 61.8 * 1000000 can miss the whole
    // number by a fraction in floating point.
    for (const auto& lap : laps)
        BuiltinMathsSession::AddRange(layer, group, lap.name, std::round(lap.start * kSecond), std::round(lap.end * kSecond),
                                      lap.trusted);
    // A second log without laps: its distance carries no record.
    CDataLayer* bare = session.Attach(logs, L"bare.ld", LapsLog(""));
    // The log with the laps was attached first and becomes the active one. The calculation comes
    // after the laps are added, because the report shows its results for them.
    session.profile->SetActiveItem(session.profile->GetAttachedLogs().front());
    session.Recalculate();

    using Dialog = Scripted<CLapStretchDialog>;
    Dialog dialog(session.profile);
    std::wstring caption, track, units;
    std::vector<std::wstring> headers;
    std::vector<std::vector<std::wstring>> rows, bareRows, feetRows;
    int sources = 0;
    bool pictured = false;
    dialog.script = [&](Dialog& running) {
        caption = modal::TextOf(running.GetHwnd());
        // The log without laps is counted too: it can be chosen although it has nothing to list.
        sources = running.GetDataSourceCombo()->GetItemCount();
        track = modal::TextOf(running.GetLapDistanceEdit()->GetHwnd());
        units = running.GetUnitsLabel()->GetLabel();
        headers = Headers(running.GetList()->GetHwnd());
        rows = Rows(running.GetList()->GetHwnd());
    };
    dialog.stepDelay = 300;
    // CB_SETCURSEL changes the selection without telling the parent, so the step sends the
    // CBN_SELCHANGE itself, as a user's choice would. Index 1 is the second log.
    dialog.steps.push_back([&](Dialog& running) {
        WindowPicture picture(running.GetHwnd());
        pictured = picture.Save(TestProgramFolder() + L"\\lap-stretch.bmp") && picture.CountColours() > 8;
        // The other log, chosen in the combo.
        HWND combo = running.GetDataSourceCombo()->GetHwnd();
        ::SendMessageW(combo, CB_SETCURSEL, 1, 0);
        ::SendMessageW(running.GetHwnd(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(combo), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(combo));
    });
    // A step of its own, so the rows are read only after the change of log has been handled.
    dialog.steps.push_back([&](Dialog& running) {
        bareRows = Rows(running.GetList()->GetHwnd());
        running.PostMessage(WM_COMMAND, IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(caption, L"Lap Stretching");
    EXPECT_EQ(sources, 2);
    EXPECT_EQ(track, L"3000.0");
    EXPECT_EQ(units, L" (m)");
    EXPECT_EQ(headers, (std::vector<std::wstring>{L"Lap Name", L"Actual Length (m)", L"% Stretch"}));
    // Lap 1 is 10 m short of the track's 3000 m, about 0.33 %. Lap 2 has the full length, yet
    // being untrusted it gets that reason instead of a percentage. Lap 3 is 200 m too long, over 6
    // %, and Lap 4 has no length at all; both are reported as beyond the limit.
    EXPECT_EQ(rows, (std::vector<std::vector<std::wstring>>{{L"Lap 1", L"2990", L"0.33"},
                                                            {L"Lap 2", L"3000", L"Untrusted lap"},
                                                            {L"Lap 3", L"3200", L"Stretch exceeded percent limit"},
                                                            {L"Lap 4", L"0", L"Stretch exceeded percent limit"}}));
    EXPECT_TRUE(bareRows.empty());
    EXPECT_TRUE(pictured);
    ASSERT_NE(bare, nullptr);

    // Shown in feet when the distance displays in feet.
    BuiltinMathsSession::Output(layer, "Corr Dist")->GetDescriptor()->SetDisplayUnitName("ft");
    // A new dialog without another Recalculate: only the display unit has changed, so the lengths
    // must be converted when they are shown.
    Dialog feet(session.profile);
    feet.script = [&](Dialog& running) {
        headers = Headers(running.GetList()->GetHwnd());
        feetRows = Rows(running.GetList()->GetHwnd());
        track = modal::TextOf(running.GetLapDistanceEdit()->GetHwnd());
        running.PostMessage(WM_COMMAND, IDOK);
    };
    feet.DoModal();
    EXPECT_EQ(headers[1], L"Actual Length (ft)");
    // Stops here on a wrong row count, because the next check indexes the first row.
    ASSERT_EQ(feetRows.size(), 4u);
    // 2990 m / 0.3048 is 9809.7, shown without decimals as 9810. The track's 3000 m gives 9842.5
    // in the same way.
    EXPECT_EQ(feetRows[0][1], L"9810");
    EXPECT_EQ(track, L"9842.5");
}

TEST(SplitStretchReport, ListsEachSplitAlignedOrNot)
{
    TempFolder folder, logs;
    BuiltinMathsSession session(folder, L"Drag");
    auto* maths = session.Find<CDragMathsPlugin>(CDragMathsPlugin::kProgId);
    ASSERT_NE(maths, nullptr);
    LdTestLog log;
    log.channels = {LogChannel(1, "Ground Speed", "m/s", 20, 2, kDragGroundSpeed)};
    CDataLayer* layer = session.Attach(logs, L"run.ld", log);
    CDelvarProfile* profile = session.session->GetProfile();
    // The group name is taken from the profile, so the ranges land in the group the profile itself
    // uses for splits.
    const tstring group = profile->GetRuleGroupName(profile->GetGroupName(ProfileGroup::Splits));
    // Three times bound two adjoining splits, 1.0 to 2.0 s and 2.0 to 3.5 s.
    const double times[] = {1.0, 2.0, 3.5};
    // The end marker of each split carries the known distance at that point, which the report
    // shows as Split End.
    for (int split = 0; split < 2; ++split)
        BuiltinMathsSession::AddRange(layer, group, L"Split", times[split] * kSecond, times[split + 1] * kSecond, true)
            ->GetEndMarker()
            ->SetUserData(&kSplitEnds[split]);
    session.profile->SetActiveItem(session.profile->GetAttachedLogs().front());
    session.Recalculate();

    // Opens a fresh dialog on each call, so the second call shows the state after the
    // recalculation. The titles are put in front, so the splits start at index 1.
    auto report = [&] {
        using Dialog = Scripted<CSplitStretchDialog>;
        Dialog dialog(session.profile);
        std::vector<std::vector<std::wstring>> rows;
        dialog.script = [&](Dialog& running) {
            rows = Rows(running.GetList()->GetHwnd());
            rows.insert(rows.begin(), Headers(running.GetList()->GetHwnd()));
            running.PostMessage(WM_COMMAND, IDOK);
        };
        dialog.DoModal();
        return rows;
    };
    const std::wstring measured1 = FormatString(L"%.3f", kExpectedSplits[0].measured);
    const std::wstring measured2 = FormatString(L"%.3f", kExpectedSplits[1].measured);
    // Each split starts where the one before ended, the first at 0. The second is therefore
    // 100.584 - 18.288 = 82.296 m long, shown as 82.3, while Calc Len holds the measured length.
    // Without alignment the last column gives the reason instead of a percentage.
    EXPECT_EQ(report(), (std::vector<std::vector<std::wstring>>{
                            {L"Split Start (m)", L"Split End (m)", L"Split Len (m)", L"Calc Len (m)", L"% Stretch"},
                            {L"0.0", L"18.3", L"18.3", measured1, L"Split stretching disabled"},
                            {L"18.3", L"100.6", L"82.3", measured2, L"Split stretching disabled"}}));
    // The setting shows in the report only after the recalculation that follows.
    maths->SetAlignSplits(true);
    session.Recalculate();
    const std::vector<std::vector<std::wstring>> aligned = report();
    // The row of titles and the two splits.
    ASSERT_EQ(aligned.size(), 3u);
    // The stretch is relative to the measured length: a split measured at 18.0 m would need 0.288
    // / 18.0, or 1.6 %.
    EXPECT_EQ(aligned[1][4], FormatString(L"%.1f", (18.288 - kExpectedSplits[0].measured) * 100.0 / kExpectedSplits[0].measured));
    // Calc Len still shows the measured length after aligning.
    EXPECT_EQ(aligned[2][3], measured2);
}

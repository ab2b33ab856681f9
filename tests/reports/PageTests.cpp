// The reports' properties dialogs, driven by real clicks and typing from a
// second thread: the data extent, untrusted ranges and the deltas option
// that only selected data offers; a colour band typed as 2.5 %; formula
// cells switched in the channel grid and its last row removed; a colour
// reset to its default; Cancel keeping everything.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "ChannelTrees.h"
#include "ModalDialogs.h"
#include "ReportSheet.h"
#include "../display/TestProfileHost.h"

using namespace modal;

namespace {

// A child of the class and text, shown or not (pages not in front are
// hidden).
HWND ChildOf(HWND dialog, const wchar_t* className, const wchar_t* text)
{
    // The text must match exactly, with its & marks, and hidden children count too, so a control
    // on a page that is not in front is still found. Without a match the result is null.
    for (HWND child : ChildrenOfClass(dialog, className))
        if (TextOf(child) == text) return child;
    return nullptr;
}

// Controls of one class can sit on several pages. IsWindowVisible also looks at the parents, so a
// child of a hidden page is passed over and the one in front is returned.
HWND VisibleChildOf(HWND dialog, const wchar_t* className)
{
    for (HWND child : ChildrenOfClass(dialog, className))
        if (::IsWindowVisible(child)) return child;
    return nullptr;
}

// Clicks the middle of a cell of the list.
void ClickCell(HWND list, int row, int column)
{
    RECT cell{};
    // The list fills the rectangle on its own thread while the second thread waits, which works
    // because both share one address space.
    ListView_GetSubItemRect(list, row, column, LVIR_BOUNDS, &cell);
    ClickAt(list, POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
}

// The report's properties dialog with the answers of the function from a
// second thread. The answers read window texts, which this thread serves:
// it delivers its messages until they are done.
int RunProperties(CReportControl* report, const std::function<void()>& answer)
{
    std::atomic<bool> finished{false};
    // The second thread has to run before ShowProperties, which does not return until the dialog
    // is closed, and closing it is the answers' work.
    std::thread answering([&] {
        answer();
        finished = true;
    });
    const int result = report->ShowProperties(report->GetWindow());
    // The dialog can be gone while the answers still wait on or read windows of this thread.
    // Joining straight away could block both threads for good, so messages are served first, for
    // up to 30 seconds.
    PumpUntil([&] { return finished.load(); }, 30000);
    // After the join the caller can read the locals that the answers wrote by reference, without a
    // lock.
    answering.join();
    return result;
}

// The session's profile over the test's log: its channels found by name in
// the log's one layer.
class CReportLogProfile : public CLogProfile {
public:
    // The log is held by reference and its source by address, so the log has to outlive the
    // profile.
    explicit CReportLogProfile(CReportLog& log) : CLogProfile(&log.GetSource()), m_log(log) {}
    CChannel* FindChannel(const CQualifiedName& name, CChannelBlock*) override
    {
        CChannel* channel = nullptr;
        // The block argument is ignored. The found pointer is returned only when the lookup
        // reports success, otherwise null.
        return m_log.Layer()->GetLoggedChannelBlock()->FindChannel(name, &channel) ? channel : nullptr;
    }

private:
    CReportLog& m_log;
};

const std::string kAvg = "rngmaths.float.avg";
const std::string kMin = "rngmaths.float.min";
const std::string kMax = "rngmaths.float.max";
// Formula columns of the channel grid: Avg, Min, Max, ... from column 1.
constexpr int kMinColumn = 2;
constexpr int kMaxColumn = 3;

} // namespace

// The answers only record what they see, and the checks run here after the dialog has closed. The
// flags start as false and the text empty, so an early return from the answers fails the checks
// below.
TEST_F(ReportSheet, TimeReportPagesSetAllDataUntrustedRangesAndABandTypedAsTwoAndAHalf)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 40, 30});
    ASSERT_NE(times, nullptr);
    CSectionTimesReportGen* sections = times->GetGenerator()->AsSectionTimesReportGen();
    sections->SetReportGroup(kLaps);
    sections->SetRowGroupName(kSections);
    // Extent 0 is the selected data: it starts with the untrusted option off and the deltas option
    // on, the reverse of what All Data gives.
    times->SetDataExtent(0);
    bool deltasFirst = false, untrustedOffFirst = false, deltasOffAfter = false, untrustedOnAfter = false;
    std::wstring listed;
    const int result = RunProperties(times, [&] {
        // Declared before the wait, so that its destructor also runs on the early returns below,
        // when the dialog may still be open and ShowProperties waiting for it.
        CancelLeftOver guard(L"Time Report Properties");
        HWND dialog = WaitForDialog(L"Time Report Properties");
        if (!dialog) return;
        HWND all = ChildOf(dialog, L"VxlCheckableButton", L"A&ll Data");
        HWND untrusted = ChildOf(dialog, L"VxlCheckableButton", L"&Include untrusted ranges");
        // The double && is part of the caption as stored; it is drawn as a single &.
        HWND deltas = ChildOf(dialog, L"VxlCheckableButton", L"&Show deltas for Main && Overlay 0 data");
        if (!all || !untrusted || !deltas) return;
        untrustedOffFirst = !::IsWindowEnabled(untrusted);
        deltasFirst = ::IsWindowEnabled(deltas);
        Click(all);
        // The click is handled on the dialog's thread, so its effect is polled for; reading the
        // state at once could still see the old one.
        untrustedOnAfter = WaitUntil([&] { return Checked(all) && ::IsWindowEnabled(untrusted); });
        deltasOffAfter = WaitUntil([&] { return !::IsWindowEnabled(deltas); });
        Click(untrusted);
        WaitUntil([&] { return Checked(untrusted); });
        // Past the Display page to the Colour Bands page.
        PressKey(VK_TAB, VK_CONTROL);
        PressKey(VK_TAB, VK_CONTROL);
        HWND add = nullptr;
        WaitUntil([&] { return (add = FindWindowOf(dialog, L"VxlButton", L"&Add...")) != nullptr; });
        Click(add);
        {
            // The inner block ends this guard before the properties dialog is used again; on the
            // early return below it goes before the outer guard.
            CancelLeftOver bandGuard(L"Colour Band Properties");
            HWND band = WaitForDialog(L"Colour Band Properties");
            HWND edit = band ? VisibleChildOf(band, L"VxlEdit") : nullptr;
            if (!edit) return;
            ReplaceText(edit, L"2.5");
            // OK is clicked only once the edit holds the whole text, otherwise a half-typed number
            // could be taken.
            WaitUntil([&] { return TextOf(edit) == L"2.5"; });
            Click(FindWindowOf(band, L"VxlButton", L"&OK"));
            WaitGone(band);
        }
        HWND list = VisibleChildOf(dialog, L"VxlListView");
        // A new report has two bands, so three rows mean the list has taken up the new one, at
        // index 2.
        if (list && WaitUntil([&] { return ListView_GetItemCount(list) == 3; })) listed = ListText(list, 2, 0);
        Click(FindWindowOf(dialog, L"VxlButton", L"&OK"));
        WaitGone(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(untrustedOffFirst);
    EXPECT_TRUE(deltasFirst);
    EXPECT_TRUE(untrustedOnAfter);
    EXPECT_TRUE(deltasOffAfter);
    EXPECT_EQ(listed, L"<= 2.5");
    EXPECT_EQ(times->GetDataExtent(), -1);
    // Including untrusted ranges means that ranges are no longer filtered, hence false.
    EXPECT_FALSE(sections->GetFilterRanges());
    const auto& bands = sections->GetConsistencyGen()->GetBands();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].margin, 10);
    EXPECT_EQ(bands[1].margin, 20);
    // Margins are whole tenths of a percent: the typed 2.5 is stored as 25, next to the 1 % and 2
    // % bands stored as 10 and 20.
    EXPECT_EQ(bands[2].margin, 25);
    // The answers pick no colour, so this is the one a new band starts with.
    EXPECT_EQ(bands[2].color, RGB(0, 200, 0));
}

// No host with a profile is set here, so the report's channels cannot be found in a session; the
// grid still has to let their formulas be switched and rows be removed.
TEST_F(ReportSheet, ChannelReportPagesSwitchFormulaCellsAndResetAColour)
{
    CReportControl* channels = Add("Vexlo.ChannelReport", L"Channels", RECT{0, 0, 40, 30});
    ASSERT_NE(channels, nullptr);
    CChanReportGen* generator = channels->GetGenerator()->AsChannelReportGen();
    generator->SetReportGroup(kLaps);
    generator->AddChannelEntry(CQualifiedName("Speed"), kMax);
    generator->AddChannelEntry(CQualifiedName("Brake"), kAvg);
    generator->GetMinSummaryGen()->SetColor(RGB(185, 218, 255));
    // The minimum's colour above is its default and this one is not, so just one of the two reset
    // buttons should show.
    generator->GetMaxSummaryGen()->SetColor(RGB(1, 2, 3));
    std::wstring firstRow;
    bool editOff = false, lastRemoved = false, minResetHidden = false, maxResetShown = false, maxResetGone = false;
    const int result = RunProperties(channels, [&] {
        CancelLeftOver guard(L"Channel Report Properties");
        HWND dialog = WaitForDialog(L"Channel Report Properties");
        HWND list = dialog ? VisibleChildOf(dialog, L"VxlListView") : nullptr;
        if (!list || !WaitUntil([&] { return ListView_GetItemCount(list) == 2; })) return;
        firstRow = ListText(list, 0, 0);
        // The channel is not in the session: it cannot be edited.
        editOff = !::IsWindowEnabled(ChildOf(dialog, L"VxlButton", L"&Properties..."));
        // Longer than the double-click time, so that two clicks on the same cell count as two
        // single clicks and each switches it.
        const UINT pause = ::GetDoubleClickTime() + 100;
        ClickCell(list, 0, kMinColumn);   // on
        ::Sleep(pause);
        // Speed starts with Max alone. Min on, Max off and Max on again leave Min followed by Max,
        // the order checked at the end.
        ClickCell(list, 0, kMaxColumn);   // off
        ::Sleep(pause);
        ClickCell(list, 0, kMaxColumn);   // on again, after Min now
        ::Sleep(pause);
        // Removing the last row selects the new last row.
        ClickCell(list, 1, 0);
        // Remove works on the selected row, so the click on it has to have taken effect first.
        WaitUntil([&] { return ListView_GetNextItem(list, -1, LVNI_SELECTED) == 1; });
        Click(ChildOf(dialog, L"VxlButton", L"&Remove"));
        lastRemoved = WaitUntil([&] {
            return ListView_GetItemCount(list) == 1 && ListView_GetNextItem(list, -1, LVNI_SELECTED) == 0;
        });
        PressKey(VK_TAB, VK_CONTROL);
        HWND minimums = nullptr;
        WaitUntil([&] {
            return (minimums = FindWindowOf(dialog, L"VxlCheckableButton", L"Highlight Mi&nimums :")) != nullptr;
        });
        // Hidden buttons are listed too, which is why two are expected although one is not
        // showing: first the minimum's, then the maximum's.
        std::vector<HWND> resets = ChildrenOfClass(dialog, L"VxlBitmapButton");
        if (!minimums || resets.size() != 2) return;
        minResetHidden = !::IsWindowVisible(resets[0]);
        maxResetShown = ::IsWindowVisible(resets[1]) && ::IsWindowEnabled(resets[1]);
        Click(resets[1]);
        // A reset button shows only while its colour differs from the default, so its going
        // confirms the reset.
        maxResetGone = WaitUntil([&] { return !::IsWindowVisible(resets[1]); });
        Click(minimums);
        WaitUntil([&] { return !Checked(minimums); });
        Click(FindWindowOf(dialog, L"VxlButton", L"&OK"));
        WaitGone(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(firstRow, L"Speed (Unavailable)");
    EXPECT_TRUE(editOff);
    EXPECT_TRUE(lastRemoved);
    EXPECT_TRUE(minResetHidden);
    EXPECT_TRUE(maxResetShown);
    EXPECT_TRUE(maxResetGone);
    const auto& entries = generator->GetChannelEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].keys, (std::vector<std::string>{kMin, kMax}));
    EXPECT_FALSE(generator->GetMinSummaryGen()->IsEnabled());
    // The default is back in place of RGB(1, 2, 3), and OK has carried it into the report.
    EXPECT_EQ(generator->GetMaxSummaryGen()->GetColor(), RGB(255, 170, 170));
}

TEST_F(ReportSheet, CancelKeepsTheReportAsItWas)
{
    CReportControl* times = Add("Vexlo.TimeReport", L"Times", RECT{0, 0, 40, 30});
    ASSERT_NE(times, nullptr);
    CSectionTimesReportGen* sections = times->GetGenerator()->AsSectionTimesReportGen();
    times->SetDataExtent(0);
    const int result = RunProperties(times, [&] {
        CancelLeftOver guard(L"Time Report Properties");
        HWND dialog = WaitForDialog(L"Time Report Properties");
        HWND all = dialog ? ChildOf(dialog, L"VxlCheckableButton", L"A&ll Data") : nullptr;
        if (!all) return;
        Click(all);
        // Cancel must come after the change has registered in the dialog, or there would be
        // nothing to discard.
        WaitUntil([&] { return Checked(all); });
        Click(FindWindowOf(dialog, L"VxlButton", L"Cancel"));
        WaitGone(dialog);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(times->GetDataExtent(), 0);
    EXPECT_TRUE(sections->GetFilterRanges());
    // Two bands are what a new report has; the test above adds its third to these.
    EXPECT_EQ(sections->GetConsistencyGen()->GetBands().size(), 2u);
}

TEST_F(ReportSheet, ChannelsChosenInTheSelectDialogAreAddedOnceWhateverTheirCase)
{
    std::vector<float> throttle(4000, 50.0f);
    log.Add("Throttle", 10.0, throttle, 1);
    CReportLogProfile profile(log);
    CProfileHost host;
    host.root = &tree.root;
    host.profile = &profile;
    // The profile and host are locals that the tree only points to, so the host is taken off again
    // below before they go out of scope.
    tree.root.SetHost(&host);
    CReportControl* channels = Add("Vexlo.ChannelReport", L"Channels", RECT{0, 0, 40, 30});
    ASSERT_NE(channels, nullptr);
    CChanReportGen* generator = channels->GetGenerator()->AsChannelReportGen();
    // Spelt in capitals so that choosing Speed in the dialog names the same channel in another
    // case.
    generator->AddChannelEntry(CQualifiedName("SPEED"), kMax);
    bool sameAdded = false, newAdded = false, editOn = false;
    const int result = RunProperties(channels, [&] {
        CancelLeftOver guard(L"Channel Report Properties");
        HWND dialog = WaitForDialog(L"Channel Report Properties");
        HWND list = dialog ? VisibleChildOf(dialog, L"VxlListView") : nullptr;
        if (!list || !WaitUntil([&] { return RowCount(list) == 1; })) return;
        // The session knows the channel: it can be edited.
        editOn = ::IsWindowEnabled(ChildOf(dialog, L"VxlButton", L"&Properties..."));
        // True only if choosing Speed changed the row count; the expected result is false, with
        // the one row kept.
        sameAdded = AddThroughSelectDialog(dialog, L"Speed") && RowCount(list) != 1;
        newAdded = AddThroughSelectDialog(dialog, L"Throttle") &&
                   WaitUntil([&] { return RowCount(list) == 2 && SelectedRow(list) == 1; });
        Click(FindWindowOf(dialog, L"VxlButton", L"&OK"));
        WaitGone(dialog);
    });
    tree.root.SetHost(nullptr);
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(editOn);
    EXPECT_FALSE(sameAdded);
    EXPECT_TRUE(newAdded);
    const auto& entries = generator->GetChannelEntries();
    ASSERT_EQ(entries.size(), 2u);
    // The comparison is case-sensitive: the entry keeps its first spelling and does not take over
    // the one chosen later.
    EXPECT_STREQ(entries[0].channel.GetNameA(), "SPEED");
    EXPECT_STREQ(entries[1].channel.GetNameA(), "Throttle");
    // A channel added through the dialog starts without formulas.
    EXPECT_TRUE(entries[1].keys.empty());
}

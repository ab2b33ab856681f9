// The time report's "Report" page with the analysis's range-group selector,
// driven by real clicks from a second thread: the group chosen in the
// selector's dialog becomes the report's row group; a profile that fixes
// the data extent and the report group disables their controls and leaves
// both as they were.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "ModalDialogs.h"
#include "data/DataLayer.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "reports/ReportControl.h"
#include "reports/ReportProfile.h"
#include "reports/SectionTimesReportGen.h"
#include "ui/dialogs/VxlPagedDialog.h"

using namespace modal;

namespace {

// The circuit rules with the analysis's main range and flags of the test.
class CMainRangeProfile : public CReportProfileRules {
public:
    explicit CMainRangeProfile(unsigned flags) : CReportProfileRules(Kind::Circuit, flags) {}
    // Answers with the range the test chose, in place of the base's own choice. It is null until
    // MakeReport sets it, and the profile does not own it.
    CRange* GetFirstRange() const override { return first; }
    CRange* first = nullptr;
};

// Takes the first visible match, since a paged dialog can also hold hidden controls of the same
// class. Null when there is none, which the callers check.
HWND VisibleChildOf(HWND dialog, const wchar_t* className)
{
    for (HWND child : ChildrenOfClass(dialog, className))
        if (::IsWindowVisible(child)) return child;
    return nullptr;
}

// Searches depth first through the item, what lies below it and its later siblings. It compares a
// node's own label, not its path, so the group "Laps:Sections" is found as "Sections" under
// "Laps". The first match wins, and a null item ends the search.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const std::wstring& text)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        if (TreeItemText(tree, item) == text) return item;
        if (HTREEITEM found = FindTreeItem(tree, TreeView_GetChild(tree, item), text)) return found;
    }
    return nullptr;
}

class ReportDataPage : public LogFileTest {
protected:
    void SetUp() override
    {
        LogFileTest::SetUp();
        LdTestLog log;
        log.channels.resize(1);
        log.channels[0].name = "Speed";
        log.channels[0].samples.assign(2000, 50);
        CDataSource* source = Open(LdTestFile(log).Bytes());
        layer = source ? source->GetLayer(tstring()) : nullptr;
        ASSERT_NE(layer, nullptr);
        CRangeBlock* block = layer->GetRangeBlock();
        CMarkerBlock* markers = layer->GetMarkerBlock();
        // Two groups, the second nested below the first by the colon in its name, each with one
        // range over the whole log. The fixture's first range is thus the one in "Laps".
        for (const wchar_t* name : {L"Laps", L"Laps:Sections"}) {
            CRange* range = block->GetOrCreateRangeGroup(name)->AddRange(
                block->CreateRange(L"R", markers->GetStartMarker(), markers->GetEndMarker()));
            if (!first) first = range;
        }
    }
    void TearDown() override
    {
        // Gives back the reference MakeReport took; a test that made no report has nothing to
        // release.
        if (report) report->Release();
        LogFileTest::TearDown();
    }
    CSectionTimesReportGen* MakeReport(CMainRangeProfile& profile)
    {
        profile.first = first;
        report = new CReportControl();
        // The fixture takes its own reference before the generator is given the report. The
        // generator is handed to the report, and the pointer returned is only for the tests to
        // look at.
        report->AddRef();
        auto* generator = new CSectionTimesReportGen(report, &profile);
        report->SetGenerator(generator);
        return generator;
    }
    // The dialog with the answers of the function from a second thread; this
    // thread serves the window texts the answers read until they are done.
    int Run(const std::function<void()>& answer)
    {
        std::unique_ptr<CVxlPagedDialog> dialog(report->CreatePropertiesDialog());
        // -1 differs from IDOK, so a report without a dialog fails the test's check of the result.
        if (!dialog) return -1;
        std::atomic<bool> finished{false};
        std::thread answering([&] {
            answer();
            finished = true;
        });
        const int result = dialog->DoModal(nullptr);
        // The dialog may close while the other thread is still asking for a window's text or
        // waiting for it to go. Joining at once would stop this thread from serving messages, and
        // the two could wait for each other.
        PumpUntil([&] { return finished.load(); }, 30000);
        // The answer writes to locals of the test by reference, so the results may be read only
        // after this join.
        answering.join();
        return result;
    }

    CDataLayer* layer = nullptr;
    CRange* first = nullptr;
    CReportControl* report = nullptr;
};

} // namespace

TEST_F(ReportDataPage, TheGroupChosenInTheSelectorBecomesTheRowGroup)
{
    CMainRangeProfile profile(0);
    CSectionTimesReportGen* generator = MakeReport(profile);
    generator->SetRowGroupName(L"Laps");
    std::wstring shownFirst, shownAfter;
    const int result = Run([&] {
        // If the answer returns early, a dialog left open would keep DoModal from returning; the
        // guard is there for those paths.
        CancelLeftOver guard(L"Time Report Properties");
        HWND dialog = WaitForDialog(L"Time Report Properties");
        HWND browse = dialog ? VisibleChildOf(dialog, L"VxlBitmapButton") : nullptr;
        HWND edit = dialog ? VisibleChildOf(dialog, L"VxlEdit") : nullptr;
        if (!browse || !edit) return;
        shownFirst = TextOf(edit);
        Click(browse);
        {
            // The inner scope ends this guard before the steps on the outer dialog go on. On the
            // early return below it is destroyed before the outer guard, so the selector is dealt
            // with ahead of the dialog that opened it.
            CancelLeftOver groupGuard(L"Select a Range Group");
            HWND groups = WaitForDialog(L"Select a Range Group");
            HWND tree = groups ? VisibleChildOf(groups, L"VxlTree") : nullptr;
            if (!tree) return;
            // With no such item OK is still pressed, and the comparison of the shown group then
            // fails.
            if (HTREEITEM item = FindTreeItem(tree, TreeView_GetRoot(tree), L"Sections"))
                TreeView_SelectItem(tree, item);
            Click(FindWindowOf(groups, L"VxlButton", L"&OK"));
            WaitGone(groups);
        }
        // The selector's window can be gone before the page shows the new group, so the text is
        // read only after it has changed or the wait has run out.
        WaitUntil([&] { return TextOf(edit) != shownFirst; });
        shownAfter = TextOf(edit);
        Click(FindWindowOf(dialog, L"VxlButton", L"&OK"));
        WaitGone(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shownFirst, L"Laps");
    EXPECT_EQ(shownAfter, L"Laps:Sections");
    EXPECT_EQ(generator->GetRowGroupName(), L"Laps:Sections");
}

TEST_F(ReportDataPage, AProfileThatFixesExtentAndGroupDisablesTheirControls)
{
    CMainRangeProfile profile(reports::kProfileFixedDataExtent | reports::kProfileFixedReportGroup);
    CSectionTimesReportGen* generator = MakeReport(profile);
    generator->SetRowGroupName(L"Laps");
    const int extent = report->GetDataExtent();
    // Both start as false, so an answer that never reaches the controls fails the test. A control
    // that is not found counts as not disabled for the same reason.
    bool radiosOff = false, browseOff = false;
    const int result = Run([&] {
        CancelLeftOver guard(L"Time Report Properties");
        HWND dialog = WaitForDialog(L"Time Report Properties");
        if (!dialog) return;
        HWND all = FindWindowOf(dialog, L"VxlCheckableButton", L"A&ll Data");
        HWND selected = FindWindowOf(dialog, L"VxlCheckableButton", L"&Selected Data");
        HWND browse = VisibleChildOf(dialog, L"VxlBitmapButton");
        radiosOff = all && selected && !::IsWindowEnabled(all) && !::IsWindowEnabled(selected);
        browseOff = browse && !::IsWindowEnabled(browse);
        Click(FindWindowOf(dialog, L"VxlButton", L"&OK"));
        WaitGone(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(radiosOff);
    EXPECT_TRUE(browseOff);
    // OK was pressed, so the page had its chance to write its values back; the extent and the
    // group must still be those set before the dialog opened.
    EXPECT_EQ(report->GetDataExtent(), extent);
    EXPECT_EQ(generator->GetRowGroupName(), L"Laps");
}

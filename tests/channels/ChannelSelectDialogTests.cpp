// The channel select dialog: the remembered presentation and search, the
// filter line, the single and multiple selections, activation as OK.
#include <atomic>
#include <thread>

#include "ChannelTestLog.h"
#include "ModalDialogs.h"
#include "ViewTestSupport.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelTreeView.h"
#include "channels/views/ChannelView.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlEdit.h"

namespace {

using SelectDialog = Scripted<CChannelSelectDialog>;

constexpr int kListAlphabetic = 1817;

class ChannelSelectTest : public ChannelLogTest {
protected:
    void TearDown() override
    {
        // The search text is shared by the process: the next test starts
        // without one.
        SelectDialog reset(false);
        reset.script = [](SelectDialog& running) {
            running.SetSearchText(L"");
            running.PostMessage(WM_COMMAND, IDCANCEL);
        };
        reset.DoModal();
        ChannelLogTest::TearDown();
    }
};

void SelectRows(HWND list, std::initializer_list<int> rows)
{
    for (int row : rows) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
}

} // namespace

TEST_F(ChannelSelectTest, ThePresentationAndTheSearchAreRememberedAfterCancelToo)
{
    prefs->values[L"ChannelSelectView"] = 0;
    prefs->values[L"ChannelSelectSort"] = 1;
    SelectDialog first(false);
    first.SetChannelProfile(profile.get());
    int shownView = -1, shownSort = -1;
    std::wstring caption;
    first.script = [&](SelectDialog& running) {
        caption = WindowTextOf(running.GetHwnd());
        shownView = running.GetChannelView()->GetViewMode();
        shownSort = running.GetChannelView()->GetSortMode();
        running.GetChannelView()->ExecuteAction(kListAlphabetic);
        running.GetChannelView()->GetSearchBox()->SetText(L"eng spe");
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(first.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_EQ(caption, L"Select Channel");
    EXPECT_EQ(shownView, CChannelView::kTreeView);
    EXPECT_EQ(shownSort, CChannelView::kLoggedOrder);
    EXPECT_EQ(prefs->values[L"ChannelSelectView"], CChannelView::kListView);
    EXPECT_EQ(prefs->values[L"ChannelSelectSort"], CChannelView::kAlphabetic);
    EXPECT_EQ(prefs->saves[L"ChannelSelectView"], 1);

    // The next dialog of the process shows the list and the search again.
    SelectDialog second(false);
    second.SetChannelProfile(profile.get());
    second.SetSelectedChannel(Channel("Speed"));
    std::vector<std::wstring> rows;
    CChannel* preselected = reinterpret_cast<CChannel*>(1);
    second.script = [&](SelectDialog& running) {
        rows = ListColumnTexts(running.GetChannelView()->GetListView()->GetHwnd(), 0);
        preselected = running.GetChannelView()->GetSelectedChannel();
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(second.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(rows, std::vector<std::wstring>{L"Engine Speed"});
    // The search hides the channel to preselect: nothing is selected. OK
    // then takes the one channel the search leaves.
    EXPECT_EQ(preselected, nullptr);
    EXPECT_EQ(second.GetSelectedChannel(), Channel("Engine Speed"));
    EXPECT_EQ(CChannelSelectDialog::GetLastSearchText(), L"eng spe");
}

TEST_F(ChannelSelectTest, SeveralChannelsComeBackInRowOrderAndADoubleClickIsOK)
{
    prefs->values[L"ChannelSelectView"] = CChannelView::kListView;
    SelectDialog several(true);
    several.SetChannelProfile(profile.get());
    several.script = [&](SelectDialog& running) {
        HWND list = running.GetChannelView()->GetListView()->GetHwnd();
        SelectRows(list, {RowOf(list, L"Wspeed"), RowOf(list, L"Boil Probe"), RowOf(list, L"Speed")});
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(several.DoModal(), CVxlBaseDialog::kEndedByOK);
    std::vector<CChannel*> chosen;
    EXPECT_EQ(several.GetSelectedChannels(chosen), 3);
    EXPECT_EQ(chosen, (std::vector<CChannel*>{Channel("Boil Probe"), Channel("Speed"), Channel("Wspeed")}));
    EXPECT_EQ(several.GetSelectedChannel(), nullptr);

    // A filter names itself above the view; a double click chooses.
    CMeasuredChannelFilter logged;
    SelectDialog single(false);
    single.SetChannelProfile(profile.get());
    single.SetChannelFilter(&logged);
    std::wstring filterLine;
    bool listedMaths = true;
    single.script = [&](SelectDialog& running) {
        HWND list = running.GetChannelView()->GetListView()->GetHwnd();
        listedMaths = RowOf(list, L"Double Speed") >= 0;
        for (HWND child = ::GetWindow(running.GetHwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            std::wstring text = WindowTextOf(child);
            if (text == L"Logged Channels") filterLine = text;
        }
        EnumChildWindows(
            running.GetHwnd(),
            [](HWND child, LPARAM found) -> BOOL {
                if (WindowTextOf(child) == L"Logged Channels") *reinterpret_cast<std::wstring*>(found) = L"Logged Channels";
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&filterLine));
        RECT cell{};
        ListView_GetItemRect(list, RowOf(list, L"Gear Speed"), &cell, LVIR_LABEL);
        const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(list, WM_LBUTTONUP, 0, at);
        ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::SendMessageW(list, WM_LBUTTONUP, 0, at);
    };
    EXPECT_EQ(single.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(filterLine, L"Logged Channels");
    EXPECT_FALSE(listedMaths);
    EXPECT_EQ(single.GetSelectedChannel(), Channel("Gear Speed"));
}

namespace {

// What the dialog's search box shows when it opens.
struct ShownSearch {
    std::wstring text;
    int firstVisible = -1;
};

// Runs the dialog while a user types the search and presses Enter; what the
// search box showed before the typing. With refusal, Enter is expected to
// bring a box saying why instead of closing: its text is kept there, and the
// dialog, still open, is cancelled.
ShownSearch TypeSearchAndEnter(CChannelSelectDialog& dialog, const std::wstring& search, int& result,
                               std::wstring* refusal = nullptr)
{
    ShownSearch shown;
    std::thread user([&] {
        modal::CancelLeftOver leftOver(L"Select Channel");
        HWND window = modal::WaitForDialog(L"Select Channel");
        HWND box = window ? modal::FindWindowOf(window, L"VxlEdit") : nullptr;
        if (!box || !modal::WaitUntil([&] { return modal::FocusOf(window) == box; }, 3000)) return;
        shown.text = modal::TextOf(box);
        // For a one-line edit: the index of the first character in view.
        shown.firstVisible = static_cast<int>(::SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0));
        // The box's text is selected: typing replaces it.
        modal::TypeText(search);
        modal::WaitUntil([&] { return modal::TextOf(box) == search; }, 3000);
        modal::PressKey(VK_RETURN);
        if (refusal) {
            *refusal = modal::AnswerMessageBox(L"Select Channel", IDOK);
            if (!::IsWindowVisible(window)) return;
            modal::Click(modal::Button(window, L"Cancel"));
        }
        modal::WaitGone(window);
    });
    result = dialog.DoModal();
    user.join();
    return shown;
}

} // namespace

// A search that leaves one channel, confirmed with Enter in the search box,
// chooses that channel, in the list and in the tree, in the single and the
// multiple form; the next dialog shows the search it filters by from its
// first character. A search that leaves several chooses none: Enter says
// why, naming the search, and the dialog stays open.
TEST_F(ChannelSelectTest, EnterAfterASearchLeavingOneChannelChoosesIt)
{
    for (int view : {CChannelView::kListView, CChannelView::kTreeView}) {
        SCOPED_TRACE(view);
        prefs->values[L"ChannelSelectView"] = view;
        CChannelSelectDialog single(false);
        single.SetChannelProfile(profile.get());
        int result = 0;
        TypeSearchAndEnter(single, L"gear", result);
        EXPECT_EQ(result, CVxlBaseDialog::kEndedByOK);
        EXPECT_EQ(single.GetSelectedChannel(), Channel("Gear Speed"));

        CChannelSelectDialog several(true);
        several.SetChannelProfile(profile.get());
        const ShownSearch reopened = TypeSearchAndEnter(several, L"gear", result);
        EXPECT_EQ(reopened.text, L"gear");
        EXPECT_EQ(reopened.firstVisible, 0);
        std::vector<CChannel*> chosen;
        EXPECT_EQ(several.GetSelectedChannels(chosen), 1);
        EXPECT_EQ(chosen, std::vector<CChannel*>{Channel("Gear Speed")});

        CChannelSelectDialog none(false);
        none.SetChannelProfile(profile.get());
        std::wstring refusal;
        TypeSearchAndEnter(none, L"speed", result, &refusal);
        EXPECT_NE(refusal.find(L"none would be added"), std::wstring::npos) << refusal;
        EXPECT_NE(refusal.find(L"'speed'"), std::wstring::npos) << refusal;
        EXPECT_EQ(result, CVxlBaseDialog::kEndedByCancel);
        EXPECT_EQ(none.GetSelectedChannel(), nullptr);
    }
}

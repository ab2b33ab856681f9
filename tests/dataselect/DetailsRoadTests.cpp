// Tools > Details in the real program: a new Circuit project from the
// installed profile with a log open, the details grid from the profile's
// installed "Details.xml". A detail the user may edit opens the details
// editor on its page with its field focused, by Enter as by the Edit
// button, and what is typed there shows in the grid; what the logger and
// the file say cannot be edited.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <string>
#include <thread>

#include "ModalDialogs.h"
#include "ProgramRoad.h"

namespace {

class DetailsRoad : public ProgramRoad {
protected:
    std::string Log() const override { return CircuitTestLog(0, "Ann Lee"); }
};

int RowNamed(HWND list, const std::wstring& name)
{
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        if (modal::ListText(list, row, 0) == name) return row;
    return -1;
}

} // namespace

TEST_F(DetailsRoad, ADetailIsEditedOnItsPageFromTheGrid)
{
    ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());

    struct {
        bool shown = false, editOnDriver = false, editOnFileName = true;
        std::wstring focused, driverAfter;
    } seen;
    std::atomic<bool> done{false};
    std::thread user([&] {
        modal::CancelLeftOver leftOver(L"Details");
        HWND dialog = modal::WaitForDialog(L"Details");
        HWND list = dialog ? modal::FindWindowOf(dialog, L"VxlListView") : nullptr;
        HWND edit = dialog ? modal::Button(dialog, L"&Edit...") : nullptr;
        modal::WaitUntil([&] { return list && RowNamed(list, L"Driver") >= 0; });
        const int driver = list ? RowNamed(list, L"Driver") : -1;
        const int fileName = list ? RowNamed(list, L"File Name") : -1;
        if (edit && driver >= 0 && fileName >= 0) {
            seen.shown = true;
            modal::ClickRow(list, fileName);
            modal::WaitUntil([&] { return modal::SelectedRow(list) == fileName; }, 3000);
            seen.editOnFileName = IsWindowEnabled(edit) != FALSE;
            modal::ClickRow(list, driver);
            modal::WaitUntil([&] { return modal::SelectedRow(list) == driver && IsWindowEnabled(edit); }, 3000);
            seen.editOnDriver = IsWindowEnabled(edit) != FALSE;
            modal::PressKey(VK_RETURN);
            if (HWND editor = modal::WaitForDialog(L"Details Editor")) {
                modal::CancelLeftOver editorLeftOver(L"Details Editor");
                modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(editor)) == L"Ann Lee"; }, 3000);
                seen.focused = modal::TextOf(modal::FocusOf(editor));
                // The field's whole text is selected: typing replaces it.
                modal::TypeText(L"Bob Hart");
                modal::WaitUntil([&] { return modal::TextOf(modal::FocusOf(editor)) == L"Bob Hart"; }, 3000);
                modal::ClickAndClose(editor, IDOK);
                modal::WaitUntil([&] { return modal::ListText(list, driver, 1) == L"Bob Hart"; }, 3000);
                seen.driverAfter = modal::ListText(list, driver, 1);
            }
        }
        if (dialog) {
            modal::Click(modal::Button(dialog, L"Cl&ose"));
            modal::WaitGone(dialog);
        }
        done = true;
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(profile_cmd::kDetails, 0), 0);
    PumpUntil([&] { return done.load(); }, 60000);
    user.join();
    ASSERT_TRUE(seen.shown);
    EXPECT_FALSE(seen.editOnFileName);
    EXPECT_TRUE(seen.editOnDriver);
    EXPECT_EQ(seen.focused, L"Ann Lee");
    EXPECT_EQ(seen.driverAfter, L"Bob Hart");
}

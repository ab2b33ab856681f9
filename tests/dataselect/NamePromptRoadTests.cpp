// The name prompts of the real program (Layout > New Worksheet and New
// Workbook in a new Circuit project): the name offered shows in its box from
// its first character to its last, wholly selected, so that typing replaces
// it.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "ModalDialogs.h"
#include "ProgramRoad.h"

namespace {

class NamePromptRoad : public ProgramRoad {};

// What the box of a name prompt shows.
struct ShownName {
    std::wstring text;
    int firstVisible = -1;
    DWORD selectionStart = 1, selectionEnd = 0;
    bool lastCharacterInside = false;
};

ShownName ReadShownName(HWND edit)
{
    ShownName shown;
    shown.text = modal::TextOf(edit);
    // For a one-line edit: the index of the first character in view.
    shown.firstVisible = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&shown.selectionStart),
                 reinterpret_cast<LPARAM>(&shown.selectionEnd));
    RECT box{};
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&box));
    if (!shown.text.empty()) {
        const LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, shown.text.size() - 1, 0);
        const int x = static_cast<short>(LOWORD(at));
        shown.lastCharacterInside = at != -1 && x >= box.left && x < box.right;
    }
    return shown;
}

} // namespace

TEST_F(NamePromptRoad, TheOfferedNameShowsFromItsStartWhollySelected)
{
    ASSERT_NE(NewCircuitProject(1200, 900), nullptr);
    const struct Case {
        int command;
        const wchar_t* caption;
        const wchar_t* offered;
    } cases[] = {
        // The project's first worksheet and workbook hold the plain names.
        {profile_cmd::kNewWorksheet, L"Add New Worksheet", L"Worksheet (2)"},
        {profile_cmd::kNewWorkbook, L"Add New Workbook", L"Workbook (2)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(ToUtf8(test.caption));
        ShownName shown;
        std::atomic<bool> done{false};
        std::thread user([&] {
            modal::CancelLeftOver leftOver(test.caption);
            HWND dialog = modal::WaitForDialog(test.caption);
            HWND edit = dialog ? modal::FindWindowOf(dialog, L"VxlEdit") : nullptr;
            if (edit) {
                modal::WaitUntil([&] { return modal::FocusOf(dialog) == edit; }, 3000);
                shown = ReadShownName(edit);
                modal::ClickAndClose(dialog, IDCANCEL);
            }
            done = true;
        });
        PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(test.command, 0), 0);
        PumpUntil([&] { return done.load(); }, 30000);
        user.join();
        EXPECT_EQ(shown.text, test.offered);
        EXPECT_EQ(shown.firstVisible, 0);
        EXPECT_TRUE(shown.lastCharacterInside);
        EXPECT_EQ(shown.selectionStart, 0u);
        EXPECT_EQ(shown.selectionEnd, static_cast<DWORD>(shown.text.size()));
    }
}

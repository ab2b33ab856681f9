// Base dialogs driven through their own modal loop: result codes, owner
// disabling, refused validation, sizes from the content, stored placement
// in the registry, the minimum tracking size and key routing.

#include <gtest/gtest.h>

#include <string>

#include "DialogTestWindows.h"
#include "platform/RegKey.h"

namespace {

using TestDialog = Scripted<CVxlBaseDialog>;

// Reads a value that the dialog stored under its component name. A string is tried first, then a
// DWORD written out in decimal, so a stored number 3 comes back as "3". The two markers keep a
// missing key apart from a key that lacks this value.
std::wstring ReadValue(const wchar_t* name)
{
    platform::RegKey key;
    if (key.Open(HKEY_CURRENT_USER, (std::wstring(TestRegistryKey::kKey) + L"\\TestDialog").c_str()) != ERROR_SUCCESS)
        return L"<no key>";
    std::wstring text;
    if (key.QueryString(name, text)) return text;
    DWORD number = 0;
    if (key.QueryDWORD(name, number)) return std::to_wstring(number);
    return L"<none>";
}

// Joins the edges as left,top,right,bottom, the form in which the dialog stores Position, so the
// result can be compared with the registry text directly.
std::wstring RectText(const RECT& rect)
{
    return std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L"," + std::to_wstring(rect.right) + L"," +
           std::to_wstring(rect.bottom);
}

} // namespace

// Ends the same dialog in four ways and checks the result code, the owner's state and whether
// validation and apply ran.
TEST(VxlBaseDialog, DoModalReturnsOkCancelOrZeroWhenTheLoopEnds)
{
    TestRoot owner(100, 100);
    ASSERT_NE(owner.Create(), nullptr);
    struct Case {
        const char* name;
        // Runs inside the dialog's modal loop and only posts its message, so the loop handles it
        // after the script has returned.
        std::function<void(HWND)> end;
        int expected;
    };
    // The quit case has to stay last: its WM_QUIT is put back for the outer loop and would end the
    // modal loop of any case that followed.
    const Case cases[] = {
        {"OK", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); }, 1},
        {"Cancel", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }, 2},
        {"close box", [](HWND dialog) { PostMessageW(dialog, WM_CLOSE, 0, 0); }, 2},
        {"quit", [](HWND) { PostQuitMessage(7); }, 0},
    };
    // One object serves all four runs, so this also shows that DoModal can be called again after
    // the window is gone.
    TestDialog dialog;
    dialog.GetRootPanel()->AddChild(SizedControl(50, 20));
    for (const Case& c : cases) {
        bool ownerDisabled = false;
        dialog.script = [&](TestDialog& running) {
            // Has to be sampled while the dialog is up, because the owner is enabled again by the
            // time DoModal returns.
            ownerDisabled = !IsWindowEnabled(owner.GetHwnd());
            c.end(running.GetHwnd());
        };
        // Reset for each case, unlike applies, which adds up over all four runs and must end at 1
        // because only OK applies.
        dialog.validations = 0;
        EXPECT_EQ(dialog.DoModal(owner.GetHwnd()), c.expected) << c.name;
        EXPECT_TRUE(ownerDisabled) << c.name;
        EXPECT_TRUE(IsWindowEnabled(owner.GetHwnd())) << c.name;
        EXPECT_EQ(dialog.GetHwnd(), nullptr) << c.name;
        EXPECT_EQ(dialog.validations, c.expected == 1 ? 1 : 0) << c.name;
    }
    EXPECT_EQ(dialog.applies, 1);
    // The quit message is passed on to the outer loop.
    MSG quit;
    // Taking the message out with PM_REMOVE also keeps it from ending the modal loops of later
    // tests on this thread. Its wParam is the exit code given to PostQuitMessage.
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

// Sends OK twice in one run: first while validation refuses, then once it accepts.
TEST(VxlBaseDialog, RefusedValidationKeepsTheDialogOpenAndTheFocus)
{
    TestDialog dialog;
    TestControl* first = SizedControl(50, 20, 0, 0);
    TestControl* second = SizedControl(50, 20, 1, 0);
    dialog.GetRootPanel()->AddChild(first);
    dialog.GetRootPanel()->AddChild(second);
    dialog.refuse = true;
    bool stillRunning = false;
    HWND focusBefore = nullptr;
    HWND focusAfter = nullptr;
    dialog.script = [&](TestDialog& running) {
        focusBefore = first->GetHwnd();
        SetFocus(focusBefore);
        // Sent rather than posted, so validation is finished when the next line looks. The second
        // control is named as the command's source, yet the focus must stay on the first.
        SendMessageW(running.GetHwnd(), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(second->GetHwnd()));
        // An end code of 0 means that nothing has asked the loop to stop.
        stillRunning = running.GetEndCode() == 0;
        focusAfter = GetFocus();
        // Lifting the refusal lets the posted OK close the dialog; without it DoModal would not
        // return.
        running.refuse = false;
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_TRUE(stillRunning);
    EXPECT_EQ(focusAfter, focusBefore);
    // One refused and one accepted validation, but only the accepted one goes on to apply.
    EXPECT_EQ(dialog.validations, 2);
    EXPECT_EQ(dialog.applies, 1);
}

TEST(VxlBaseDialog, FixedDialogOpensCentredAtItsContentSizeAndStoresNothing)
{
    TestRegistryKey registry;
    struct Case {
        int contentCX, contentCY, defaultCX, defaultCY;
    };
    // Each side takes the larger of content and default. In the first case the 300 by 150 content
    // outgrows the 100 by 100 default; in the second the 160 by 120 default outgrows the 20 by 10
    // control.
    for (const Case& c : {Case{300, 150, 100, 100}, Case{20, 10, 160, 120}}) {
        TestDialog dialog;
        // The component name is also the name of the registry subkey that ReadValue opens.
        dialog.m_componentName.SetFromString("TestDialog");
        dialog.m_defaultCX.Assign(c.defaultCX);
        dialog.m_defaultCY.Assign(c.defaultCY);
        dialog.GetRootPanel()->AddChild(SizedControl(c.contentCX, c.contentCY));
        RECT window{};
        SIZE content{};
        dialog.script = [&](TestDialog& running) {
            window = WindowRectOf(running.GetHwnd());
            // Measured while the dialog runs. The panel may report more than the control asks for,
            // so the expected size is built from this measurement and not from contentCX and
            // contentCY.
            running.GetRootPanel()->GetDefaultSize(&content);
            PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
        };
        // A dialog that may not be resized uses template 7001; setting m_allowResize, as the next
        // test does, selects 7002.
        EXPECT_EQ(dialog.GetTemplateId(), 7001u);
        ASSERT_EQ(dialog.DoModal(), 1);
        EXPECT_GE(content.cx, c.contentCX);
        const SIZE expected = FramedSize(SIZE{std::max<LONG>(content.cx, c.defaultCX), std::max<LONG>(content.cy, c.defaultCY)});
        EXPECT_EQ(window.right - window.left, expected.cx);
        EXPECT_EQ(window.bottom - window.top, expected.cy);
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Centred in the work area, which leaves out the taskbar, and not on the full screen.
        // Halving an odd sum can shift the result by one pixel.
        EXPECT_NEAR((window.left + window.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((window.top + window.bottom) / 2, (work.top + work.bottom) / 2, 1);
    }
    // A fixed dialog does not even create its key, although it has a component name.
    EXPECT_EQ(ReadValue(L"Position"), L"<no key>");
}

// Closes a moved and resized dialog, reopens it from the stored place, then replaces that place
// with unusable ones.
TEST(VxlBaseDialog, ResizableDialogReopensWhereItWasClosed)
{
    TestRegistryKey registry;
    TestDialog dialog;
    dialog.m_componentName.SetFromString("TestDialog");
    dialog.m_allowResize.Assign(true);
    EXPECT_EQ(dialog.GetTemplateId(), 7002u);
    dialog.GetRootPanel()->AddChild(SizedControl(120, 60));

    RECT closedAt{};
    RECT grip{};
    RECT client{};
    dialog.script = [&](TestDialog& running) {
        SetWindowPos(running.GetHwnd(), nullptr, 50, 60, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        // Read back instead of computed from the SetWindowPos arguments, in case the system or the
        // dialog adjusts them.
        closedAt = WindowRectOf(running.GetHwnd());
        GetClientRect(running.GetHwnd(), &client);
        // Control 2055 has to follow the resize and end exactly in the client area's bottom right
        // corner.
        grip = PlacementOf(GetDlgItem(running.GetHwnd(), 2055));
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    // Cancel stores the placement as well; saving it does not depend on the changes being
    // accepted.
    ASSERT_EQ(dialog.DoModal(), 2);
    EXPECT_EQ(grip.right, client.right);
    EXPECT_EQ(grip.bottom, client.bottom);
    EXPECT_EQ(ReadValue(L"Position"), RectText(closedAt));
    // A window closed in its normal state writes only its position, so the show command and the
    // two points stay absent.
    EXPECT_EQ(ReadValue(L"ShowCmd"), L"<none>");
    EXPECT_EQ(ReadValue(L"MinPoint"), L"<none>");
    EXPECT_EQ(ReadValue(L"MaxPoint"), L"<none>");

    // A new dialog object of the same component opens there.
    TestDialog again;
    again.m_componentName.SetFromString("TestDialog");
    again.m_allowResize.Assign(true);
    again.GetRootPanel()->AddChild(SizedControl(120, 60));
    RECT openedAt{};
    again.script = [&](TestDialog& running) {
        openedAt = WindowRectOf(running.GetHwnd());
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
    };
    ASSERT_EQ(again.DoModal(), 1);
    EXPECT_EQ(RectText(openedAt), RectText(closedAt));

    // A stored place off every screen, or smaller than the content, gives
    // the content size, centred.
    for (const wchar_t* stored : {L"-9000,-9000,-8600,-8700", L"50,60,80,80"}) {
        {
            platform::RegKey key;
            // The key is there because the dialogs above stored their place in it; here it is
            // opened for writing so that the value can be replaced.
            ASSERT_EQ(key.Open(HKEY_CURRENT_USER, (std::wstring(TestRegistryKey::kKey) + L"\\TestDialog").c_str(),
                               KEY_WRITE),
                      ERROR_SUCCESS);
            // The first text describes a 400 by 300 window far off to the upper left, the second a
            // visible one of only 30 by 20, too small for the 120 by 60 control.
            key.SetString(L"Position", stored);
        }
        TestDialog replaced;
        replaced.m_componentName.SetFromString("TestDialog");
        replaced.m_allowResize.Assign(true);
        replaced.GetRootPanel()->AddChild(SizedControl(120, 60));
        SIZE content{};
        replaced.script = [&](TestDialog& running) {
            openedAt = WindowRectOf(running.GetHwnd());
            running.GetRootPanel()->GetDefaultSize(&content);
            PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
        };
        ASSERT_EQ(replaced.DoModal(), 1) << stored;
        // This dialog leaves its default size unset, and 100 by 100 is what then applies as the
        // lower limit.
        const SIZE expected = FramedSize(SIZE{std::max<LONG>(content.cx, 100), std::max<LONG>(content.cy, 100)});
        EXPECT_EQ(openedAt.right - openedAt.left, expected.cx) << stored;
        EXPECT_EQ(openedAt.bottom - openedAt.top, expected.cy) << stored;
        RECT work{};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // For example, a work area from 0 to 1920 and a width of 216 give a left edge of 852.
        EXPECT_NEAR(openedAt.left, (work.left + work.right - expected.cx) / 2, 1) << stored;
        EXPECT_NEAR(openedAt.top, (work.top + work.bottom - expected.cy) / 2, 1) << stored;
    }
}

TEST(VxlBaseDialog, MinimumTrackingSizeFollowsTheContentAndKeysReachTheActions)
{
    TestDialog dialog;
    dialog.m_defaultCX.Assign(600);   // not part of the minimum
    TestControl* control = SizedControl(80, 40);
    dialog.GetRootPanel()->AddChild(control);
    TestActionHandler actions;
    actions.translate = true;
    actions.accepted = {77};
    dialog.SetActionHandler(&actions);
    MINMAXINFO info{};
    SIZE content{};
    dialog.script = [&](TestDialog& running) {
        // The message is sent, so info is filled in when the call returns.
        SendMessageW(running.GetHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        running.GetRootPanel()->GetDefaultSize(&content);
        // Posted to the control and not to the dialog: the key has to pass through the modal loop,
        // where the action handler gets its chance to translate it. A sent message would bypass
        // the loop.
        PostMessageW(control->GetHwnd(), WM_KEYDOWN, 'K', 0);
        // The high word 1 marks a command that comes from an accelerator. Posted messages keep
        // their order, so this one is handled before the Cancel that follows.
        PostMessageW(running.GetHwnd(), WM_COMMAND, MAKEWPARAM(77, 1), 0);
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_EQ(dialog.DoModal(), 2);
    const SIZE expected = FramedSize(content);
    // Only the framed content size counts; the default width of 600 must not show up here.
    EXPECT_EQ(info.ptMinTrackSize.x, expected.cx);
    EXPECT_EQ(info.ptMinTrackSize.y, expected.cy);
    EXPECT_EQ(actions.translated, 1);
    EXPECT_EQ(actions.seen, std::vector<int>{77});
}

TEST(VxlBaseDialog, HelpGoesToTheMainFrameWhenThereIsOne)
{
    CVxlBaseDialog dialog;
    dialog.ShowHelp(12);   // no main frame: nothing happens
    FakeConsole console;
    GetAppContext()->SetMainFrame(&console);
    dialog.ShowHelp(53);
    // The context holds a plain pointer to a local object, so it is cleared before console goes
    // out of scope.
    GetAppContext()->SetMainFrame(nullptr);
    EXPECT_EQ(console.topics, std::vector<int>{53});
}

namespace {

// A resizable dialog with minimise and maximise boxes.
class BoxedDialog : public TestDialog {
public:
    bool OnInitDialog() override
    {
        const bool result = TestDialog::OnInitDialog();
        // The base class has only posted the script message by now, so the boxes are in place
        // before the script maximises the window.
        ModifyStyle(0, WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
        return result;
    }
};

} // namespace

// Maximises a dialog, closes it, and expects a second object of the same component to open
// maximised from what was stored.
TEST(VxlBaseDialog, MaximisedDialogStoresItsShowCommandAndPointsAndReopensMaximised)
{
    TestRegistryKey registry;
    BoxedDialog dialog;
    dialog.m_componentName.SetFromString("TestDialog");
    dialog.m_allowResize.Assign(true);
    dialog.GetRootPanel()->AddChild(SizedControl(120, 60));
    dialog.script = [](TestDialog& running) {
        ShowWindow(running.GetHwnd(), SW_MAXIMIZE);
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDCANCEL, 0);
    };
    ASSERT_EQ(dialog.DoModal(), 2);
    // 3 is the numeric value of SW_MAXIMIZE, stored as the show command.
    EXPECT_EQ(ReadValue(L"ShowCmd"), L"3");
    // The window no longer exists here; the dialog object still holds the placement it had on
    // closing.
    const POINT max = dialog.GetPlacement().ptMaxPosition;
    const POINT min = dialog.GetPlacement().ptMinPosition;
    EXPECT_EQ(ReadValue(L"MaxPoint"), std::to_wstring(max.x) + L"," + std::to_wstring(max.y));
    EXPECT_EQ(ReadValue(L"MinPoint"), std::to_wstring(min.x) + L"," + std::to_wstring(min.y));

    BoxedDialog again;
    again.m_componentName.SetFromString("TestDialog");
    again.m_allowResize.Assign(true);
    again.GetRootPanel()->AddChild(SizedControl(120, 60));
    bool zoomed = false;
    again.script = [&](TestDialog& running) {
        zoomed = IsZoomed(running.GetHwnd()) != FALSE;
        PostMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
    };
    ASSERT_EQ(again.DoModal(), 1);
    EXPECT_TRUE(zoomed);
    // Closing the reopened dialog while it is still maximised keeps the stored show command.
    EXPECT_EQ(ReadValue(L"ShowCmd"), L"3");
}

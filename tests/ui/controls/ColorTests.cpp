// The colour button and the colour swatch as real windows: made by name with
// their sizes, the button's press and release rules, the colour dialog
// opened by a click or by Enter inside a dialog, the click handler that
// replaces the dialog, and what a disabled button shows.

#include <gtest/gtest.h>

#include <string>

#include "ControlHost.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlColor.h"
#include "ui/window/CtrlFactory.h"

namespace {

// Edit fields of the system colour dialog: red, green, blue.
constexpr int kRedField = 706;
constexpr int kGreenField = 707;
constexpr int kBlueField = 708;

// What the scripted colour dialog saw and does.
struct ColorDialogScript {
    // Goes up once for each dialog answered, so 0 means that none appeared and 1 that it appeared
    // exactly once since the script was set.
    int opened = 0;
    std::wstring shownRed, shownGreen, shownBlue;
    COLORREF choose = RGB(0, 0, 0);
    bool cancel = false;
};
// Global because a timer callback gets no argument of its own; the tests set it through
// ScriptColorDialog and read it after the dialog has closed.
ColorDialogScript g_script;

// Walks the top-level windows of the standard dialog class, passing the last hit back to
// FindWindowExW to get the next. Boxes with another owner, or not yet visible, are passed over;
// null means there is nothing to answer yet.
HWND FindOwnedDialog(HWND owner)
{
    for (HWND box = FindWindowW(L"#32770", nullptr); box; box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
        if (GetWindow(box, GW_OWNER) == owner && IsWindowVisible(box)) return box;
    }
    return nullptr;
}

// The buffer starts zeroed, so a field that can't be read gives an empty string and fails the
// comparison in the test instead of yielding stray characters.
std::wstring FieldText(HWND box, int id)
{
    wchar_t text[16] = {};
    GetDlgItemTextW(box, id, text, 16);
    return text;
}

// Answers the colour dialog once it is up: notes the colour it shows, types
// the chosen one and confirms (or cancels).
void CALLBACK AnswerColorDialog(HWND hwnd, UINT, UINT_PTR id, DWORD)
{
    // The timer's window is also the owner searched for, so the script finds the colour dialog
    // just when it is owned by the window given to ScriptColorDialog.
    HWND box = FindOwnedDialog(hwnd);
    // The timer is left running here, so the search is repeated at the next tick, until the dialog
    // is visible.
    if (!box) return;
    // Stopped before anything else, so that a later tick can't answer the same dialog twice and
    // raise the count to 2.
    KillTimer(hwnd, id);
    ++g_script.opened;
    // Read before the fields are overwritten below: these are the values the dialog opened with.
    g_script.shownRed = FieldText(box, kRedField);
    g_script.shownGreen = FieldText(box, kGreenField);
    g_script.shownBlue = FieldText(box, kBlueField);
    if (!g_script.cancel) {
        SetDlgItemInt(box, kRedField, GetRValue(g_script.choose), FALSE);
        SetDlgItemInt(box, kGreenField, GetGValue(g_script.choose), FALSE);
        SetDlgItemInt(box, kBlueField, GetBValue(g_script.choose), FALSE);
    }
    // Posted, not sent, so this callback returns first and the dialog's own message loop then
    // handles the button.
    PostMessageW(box, WM_COMMAND, g_script.cancel ? IDCANCEL : IDOK, 0);
}

constexpr UINT_PTR kScriptTimer = 77;

// Call this before the action that opens the dialog. That action blocks until the dialog closes,
// and meanwhile the dialog's modal loop delivers the timer ticks that run AnswerColorDialog. A
// second call for the same owner reuses the timer id and so replaces a timer still pending.
void ScriptColorDialog(HWND owner, COLORREF choose, bool cancel = false)
{
    g_script = ColorDialogScript{};
    g_script.choose = choose;
    g_script.cancel = cancel;
    SetTimer(owner, kScriptTimer, 30, AnswerColorDialog);
}

TEST(VxlColor, AreMadeByNameWithTheirSizes)
{
    struct Case {
        const char* name;
        int cx, cy;
    };
    for (const Case& c : {Case{"CVxlColor", 38, 23}, Case{"CVxlColorSwatchCtrl", 16, 16}}) {
        IVxlWindow* made = GetCtrlFactory()->CreateWindow(c.name);
        ASSERT_NE(made, nullptr) << c.name;
        // A new host for each case, so one control's placement can't influence the other's.
        ControlHost host(200, 100);
        auto* window = dynamic_cast<CVxlWindow*>(made);
        ASSERT_NE(window, nullptr) << c.name;
        host.Add(window);
        host.Show();
        RECT place = PlacementOf(window->GetHwnd());
        EXPECT_EQ(place.right - place.left, c.cx) << c.name;
        EXPECT_EQ(place.bottom - place.top, c.cy) << c.name;
    }
    // This button never gets a window: the defaults and the property map have to work without one.
    CVxlColor button;
    EXPECT_EQ(button.m_color.GetValue(), RGB(0, 0, 0));
    EXPECT_TRUE(button.m_tabStop.GetValue());
    button.GetPropertyMap().Find("Color")->SetFromString("10,20,30");
    EXPECT_EQ(button.m_color.GetValue(), RGB(10, 20, 30));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CVxlColor::GetCustomColors()[i], RGB(255, 255, 255)) << i;
}

TEST(VxlColor, ClicksOnlyWhenReleasedInsideAfterAPressInside)
{
    ControlHost host(200, 100, true);
    auto* button = host.Add(new CVxlColor);
    host.Show();
    HWND hwnd = button->GetHwnd();
    EventProbe clicks;
    button->ClickEvent.SetHandler(MakeEventHandler(&clicks, &EventProbe::OnEvent));
    const LPARAM inside = MAKELPARAM(10, 10);
    // The button is 38 pixels wide, so x = 100 in its own coordinates is past its right edge.
    const LPARAM outside = MAKELPARAM(100, 10);

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    EXPECT_NE(button->GetDrawState() & CVxlColor::kPushed, 0u);
    // The capture lets real mouse moves outside the button still reach it, which the pop-up and
    // press-again behaviour depends on.
    EXPECT_EQ(GetCapture(), hwnd);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, outside);   // pops up
    EXPECT_EQ(button->GetDrawState() & CVxlColor::kPushed, 0u);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, inside);    // pressed again
    EXPECT_NE(button->GetDrawState() & CVxlColor::kPushed, 0u);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, inside);
    EXPECT_EQ(clicks.calls, 1);
    EXPECT_EQ(clicks.a, reinterpret_cast<INT_PTR>(button));
    EXPECT_EQ(clicks.b, 0);
    EXPECT_EQ(button->GetDrawState() & CVxlColor::kPushed, 0u);
    EXPECT_NE(GetCapture(), hwnd);

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, outside);
    SendMessageW(hwnd, WM_LBUTTONUP, 0, outside);
    // Pressed inside but released outside: the count stays at the 1 from the first round.
    EXPECT_EQ(clicks.calls, 1);

    // Hot while the mouse is over it, until it leaves.
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, inside);
    EXPECT_NE(button->GetDrawState() & CVxlColor::kHot, 0u);
    SendMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(button->GetDrawState() & CVxlColor::kHot, 0u);

    // A real click.
    ClickAt(hwnd, {19, 11});
    // Real input arrives through the message queue, so the count changes from 1 to 2 only while
    // messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return clicks.calls == 2; }));
}

TEST(VxlColor, ClickOpensTheColourDialogOnTheColour)
{
    ControlHost host(200, 100, true);
    auto* button = host.Add(new CVxlColor);
    host.Show();
    button->m_color = RGB(10, 20, 30);
    EventProbe changes;
    button->ColorChangedEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
    HWND hwnd = button->GetHwnd();

    struct Case {
        COLORREF choose;
        bool cancel;
        // The running total of change events, not the number for this case; it therefore stays at
        // 1 after the first.
        int changes;
        COLORREF color;
        // The red value on opening, which is the colour left by the previous case: 10 from the
        // set-up, then 200 twice.
        const wchar_t* shownRed;
    };
    const Case cases[] = {
        {RGB(200, 100, 50), false, 1, RGB(200, 100, 50), L"10"},
        {RGB(200, 100, 50), false, 1, RGB(200, 100, 50), L"200"},   // the same colour again: no event
        {RGB(1, 2, 3), true, 1, RGB(200, 100, 50), L"200"},         // cancelled
    };
    for (const Case& c : cases) {
        ScriptColorDialog(host.GetHwnd(), c.choose, c.cancel);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));   // returns when the dialog closed
        EXPECT_EQ(g_script.opened, 1) << c.choose;
        EXPECT_EQ(g_script.shownRed, c.shownRed) << c.choose;
        EXPECT_EQ(changes.calls, c.changes) << c.choose;
        EXPECT_EQ(button->m_color.GetValue(), c.color) << c.choose;
    }
    // The script's notes are now from the cancelled case, which opened on 200, 100, 50 and not on
    // its own choice of 1, 2, 3.
    EXPECT_EQ(g_script.shownGreen, L"100");
    EXPECT_EQ(g_script.shownBlue, L"50");
    EXPECT_EQ(changes.a, reinterpret_cast<INT_PTR>(button));
    // Needed if a dialog never came up, as the timer then still runs.
    KillTimer(host.GetHwnd(), kScriptTimer);
}

TEST(VxlColor, EnterInADialogOpensTheColourDialogAndNotTheDefaultButton)
{
    ControlHost host(200, 100, true);
    auto* button = host.Add(new CVxlColor);
    host.Show();
    SetForegroundWindow(host.GetHwnd());
    button->SetFocus();
    // The key press below goes to whichever window has the focus, so the test stops here if the
    // button didn't get it.
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == button->GetHwnd(); }));
    ScriptColorDialog(host.GetHwnd(), RGB(0, 128, 255));
    PressKeys({VK_RETURN});
    // The host's loop as a dialog's: the dialog manager sees each message.
    PumpUntil([&] { return button->m_color.GetValue() == RGB(0, 128, 255); }, 10000,
              [&](MSG& message) { return IsDialogMessageW(host.GetHwnd(), &message) != FALSE; });
    KillTimer(host.GetHwnd(), kScriptTimer);
    EXPECT_EQ(g_script.opened, 1);
    EXPECT_EQ(button->m_color.GetValue(), RGB(0, 128, 255));
    // The dialog manager ordinarily turns Enter into an IDOK command. The host records commands
    // that have no control window, so an IDOK here would mean the key had bypassed the button.
    for (int command : host.commands) EXPECT_NE(command, IDOK);
}

TEST(VxlColor, AClickHandlerReplacesTheDialog)
{
    ControlHost host(200, 100, true);
    auto* button = host.Add(new CVxlColor);
    host.Show();
    EventProbe clicks;
    button->ClickEvent.SetHandler(MakeEventHandler(&clicks, &EventProbe::OnEvent));
    // Should a dialog open all the same, the script closes it and counts it.
    ScriptColorDialog(host.GetHwnd(), RGB(9, 9, 9));
    SendMessageW(button->GetHwnd(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_NE(button->GetDrawState() & CVxlColor::kPushed, 0u);
    SendMessageW(button->GetHwnd(), WM_KEYUP, VK_SPACE, 0);
    // The messages above are sent directly, so without a dialog's loop no tick is dispatched; the
    // timer has to go before anything pumps messages again.
    KillTimer(host.GetHwnd(), kScriptTimer);
    EXPECT_EQ(clicks.calls, 1);
    EXPECT_EQ(g_script.opened, 0);
    EXPECT_EQ(button->m_color.GetValue(), RGB(0, 0, 0));
}

TEST(VxlColor, ShowsItsColourAndGreyWhenDisabled)
{
    ControlHost host(200, 100, true);
    auto* button = host.Add(new CVxlColor);
    auto* swatch = host.Add(new CVxlColorSwatchCtrl, 1);
    button->m_color = RGB(255, 0, 0);
    swatch->m_color = RGB(0, 200, 0);
    host.Show();
    EventProbe clicks;
    button->ClickEvent.SetHandler(MakeEventHandler(&clicks, &EventProbe::OnEvent));
    // Painting must be finished before pixels are read from the screen.
    PumpMessages();
    UpdateWindow(host.GetHwnd());

    // The colour box lies 4 pixels in, 13 wide.
    EXPECT_EQ(ScreenPixels(button->GetHwnd()).At(10, 11), RGB(255, 0, 0));
    ScreenPixels square(swatch->GetHwnd());
    EXPECT_EQ(square.At(8, 8), RGB(0, 200, 0));
    EXPECT_NE(square.At(0, 0), RGB(0, 200, 0));   // the raised edge
    swatch->m_color = RGB(0, 0, 200);
    // Setting the colour must cause a repaint by itself; the pixels are read afresh at each try
    // because the paint message arrives later.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(swatch->GetHwnd()).At(8, 8) == RGB(0, 0, 200); }));

    button->SetEnabled(false);
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(button->GetHwnd()).At(10, 11) == grey; }));
    SendMessageW(button->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(button->GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    SendMessageW(button->GetHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(button->GetHwnd(), WM_KEYUP, VK_RETURN, 0);
    // Neither the mouse nor Enter may click a disabled button, though the messages are sent
    // straight to its window.
    EXPECT_EQ(clicks.calls, 0);
}

} // namespace

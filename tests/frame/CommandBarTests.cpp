/*
 * Drives a command bar window with real Win32 messages inside a live frame window, then checks its
 * buttons, menus, images, drawing and focus. CommandBarFixture builds a menu bar of three popups,
 * gives it to the bar and makes the bar the frame's menu handler. Because an open menu runs its
 * own modal loop, a test fills RecordingFrame's script before opening one; each popup's
 * initialisation then runs the next step, which posts the input that moves on or closes the menu.
 * Commands that fire are noted by Recorder through the action's execute event. Rebuilds of the
 * buttons are posted, so tests call PumpMessages before looking at them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameTestWindows.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "platform/docking/ChevronMenu.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuBar.h"
#include "core/AppContext.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kInk = RGB(200, 30, 40);

// An action whose bitmap is made in memory: a square of ink on cyan.
class PaintedAction : public CVxlAction {
public:
    PaintedAction(int id, int size) : CVxlAction(id, -1, -1, 0), m_size(size) {}
    HBITMAP LoadBitmap() override
    {
        // Counted so that a test can tell an image taken from the bar's store from one loaded
        // again.
        ++loads;
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so row y starts at y * m_size; at 32 bits
        // per pixel the rows need no padding.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), m_size, -m_size, 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* pixels = static_cast<DWORD*>(bits);
        for (int y = 0; y < m_size; ++y)
            for (int x = 0; x < m_size; ++x) {
                // Ink covers 4 to 11 in both directions, so pixel (8, 8) is ink and (1, 1) is
                // cyan. The image test samples exactly these two.
                const bool ink = x >= 4 && x < 12 && y >= 4 && y < 12;
                const COLORREF c = ink ? kInk : kCyan;
                // A COLORREF holds red in its low byte, a 32-bit DIB pixel holds blue there, so
                // the channels are swapped: RGB(200, 30, 40) is 0x281EC8 as a COLORREF and is
                // stored as 0x00C81E28.
                pixels[y * m_size + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        return bitmap;
    }
    int loads = 0;

private:
    int m_size;
};

struct Recorder {
    std::vector<int> ran;
    int Run(CVxlAction* action)
    {
        ran.push_back(action->GetId());
        return 1;
    }
};

// No action is passed in, so the item must supply one for the id itself; the label is set on that
// action. The caller owns the returned pointer until it gives it to a popup.
CVxlMenuItem* Item(int id, const wchar_t* label)
{
    auto* item = new CVxlMenuItem(nullptr, id);
    item->GetAction()->SetLabel(label);
    return item;
}

// Takes ownership of the children, which must therefore be heap objects with no other owner. The
// popup itself comes back as a raw pointer for the caller to wrap or hand on.
CVxlPopupMenu* Popup(const wchar_t* label, std::vector<CVxlMenu*> children)
{
    auto* popup = new CVxlPopupMenu(-1);
    popup->m_label.AssignText(label);
    for (CVxlMenu* child : children) popup->AddChild(std::unique_ptr<CVxlMenu>(child));
    return popup;
}

// The frame that carries the bar: the bar's menu handler is its menu
// handler; it records every popup it is asked to initialise and runs a
// script step for it (keys the test sends into the menu loop).
class RecordingFrame : public FrameHost {
public:
    using FrameHost::FrameHost;
    LRESULT OnInitMenuPopup(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        const HMENU menu = reinterpret_cast<HMENU>(wParam);
        popups.push_back(menu);
        // The base class passes the popup to the bar first, so a script step sees the menu already
        // initialised. The menu is not on screen yet at this point, which is why steps post their
        // keys: the menu loop reads them once it runs.
        const LRESULT result = FrameHost::OnInitMenuPopup(message, wParam, lParam, handled);
        // The popup was pushed above, so size less one is its own index: the first popup runs
        // script[0]. Popups beyond the end of the script, and empty entries, run nothing.
        const size_t step = popups.size() - 1;
        if (step < script.size() && script[step]) script[step](menu);
        return result;
    }
    std::vector<HMENU> popups;
    std::vector<std::function<void(HMENU)>> script;
};

// The raw menu pointers stay usable because the bar owns the menu bar and that owns the popups.
// The buttons have fixed indices that the tests rely on: File 0, Edit 1, View 2.
struct CommandBarFixture {
    CommandBarFixture() : frame(500, 200, true)
    {
        frame.Create();
        menuBar = new CVxlMenuBar;
        file = Popup(L"&File", {Item(9101, L"&Open\tCtrl+O"), Item(9102, L"&Close")});
        edit = Popup(L"&Edit", {Item(9201, L"&Copy")});
        view = Popup(L"&View", {Item(9301, L"&Zoom")});
        for (CVxlPopupMenu* popup : {file, edit, view}) menuBar->AddChild(std::unique_ptr<CVxlMenu>(popup));
        bar.SetParent(&frame);
        // Ownership of the menu bar passes to the bar here; the member pointer is only a view of
        // it from now on.
        bar.SetMenuBar(std::unique_ptr<CVxlMenuBar>(menuBar));
        bar.Create();
        frame.SetMenuHandler(bar.GetMenuHandler());
        RECT place{0, 0, 500, 24};
        bar.SetBounds(&place);
        ::SetForegroundWindow(frame.m_hWnd);
        // Away from the bar: a mouse move over a button while a menu is open
        // switches menus.
        ::SetCursorPos(1000, 900);
        // Handles what creation, sizing and activation left in the queue, so that a test starts
        // with nothing pending.
        PumpMessages();
    }
    // Members are destroyed in reverse order, the bar before the frame, so without this the frame
    // would still point at a menu handler that is gone.
    ~CommandBarFixture() { frame.SetMenuHandler(nullptr); }

    int Buttons() { return static_cast<int>(::SendMessageW(bar.m_hWnd, TB_BUTTONCOUNT, 0, 0)); }
    std::wstring ButtonText(int index)
    {
        return bar.GetControl()->GetButtonText(static_cast<UINT>(index));
    }
    int Hot() { return static_cast<int>(::SendMessageW(bar.m_hWnd, TB_GETHOTITEM, 0, 0)); }
    void Track(int id, Recorder& recorder)
    {
        // The result of the lookup is used unchecked: the id must already be in the bar's menu
        // model. For an entry from a plug-in that means calling this after the merge.
        auto* action = static_cast<CVxlAction*>(menuBar->FindById(id)->AsMenuItem()->GetAction());
        action->OnExecute.SetOwned(MakeActionEvent(&recorder, &Recorder::Run));
    }
    POINT ButtonCentre(int index)
    {
        RECT rect{};
        ::SendMessageW(bar.m_hWnd, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    int CountPosted(UINT message)
    {
        int count = 0;
        MSG msg;
        std::vector<MSG> kept;
        // Messages can only be counted by taking them out, so they are put back below and a later
        // PumpMessages still handles them. They go to the end of the queue, behind whatever else
        // was waiting.
        while (::PeekMessageW(&msg, bar.m_hWnd, message, message, PM_REMOVE)) {
            ++count;
            kept.push_back(msg);
        }
        for (const MSG& m : kept) ::PostMessageW(m.hwnd, m.message, m.wParam, m.lParam);
        return count;
    }

    RecordingFrame frame;
    CVxlCommandBarWindow bar;
    CVxlMenuBar* menuBar;   // owned by the bar
    CVxlPopupMenu* file;
    CVxlPopupMenu* edit;
    CVxlPopupMenu* view;
};

void PostKey(HWND window, UINT key) { ::PostMessageW(window, WM_KEYDOWN, key, 1); }

// A timer procedure gets no context argument, so the menu, the result list and the bar's window
// reach it through these variables. The test sets them just before it starts the timer.
HMENU s_shownMenu = nullptr;
std::vector<bool>* s_seen = nullptr;
HWND s_bar = nullptr;

// Records whether the menu shown is drawn by the bar, then moves back left.
void CALLBACK LookAtShownMenu(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::KillTimer(nullptr, timer);
    MENUITEMINFOW info{sizeof(info), MIIM_FTYPE};
    ::GetMenuItemInfoW(s_shownMenu, 0, TRUE, &info);
    s_seen->push_back((info.fType & MFT_OWNERDRAW) != 0);
    // Moving on opens the neighbouring menu, whose script step ends the menu loop; without this
    // key the test would wait in the menu for ever.
    PostKey(s_bar, VK_LEFT);
}

} // namespace

TEST(VxlCommandBar, ShowsOneButtonPerTopLevelMenu)
{
    CommandBarFixture fixture;
    ASSERT_NE(fixture.bar.m_hWnd, nullptr);
    EXPECT_EQ(fixture.bar.m_hWnd, fixture.bar.GetControl()->m_hWnd);
    wchar_t className[32]{};
    ::GetClassNameW(fixture.bar.m_hWnd, className, 32);
    EXPECT_STREQ(className, L"VxlCommandBar");
    EXPECT_EQ(::GetDlgCtrlID(fixture.bar.m_hWnd), 0xEB00);
    ASSERT_EQ(fixture.Buttons(), 3);
    EXPECT_EQ(fixture.ButtonText(0), L"&File");
    EXPECT_EQ(fixture.ButtonText(1), L"&Edit");
    EXPECT_EQ(fixture.ButtonText(2), L"&View");
    EXPECT_EQ(fixture.bar.GetMenuBar(), fixture.menuBar);
    EXPECT_EQ(fixture.bar.GetMenuHandler(), static_cast<IMenuHandler*>(&fixture.bar));

    // Three buttons report three times the last one's width.
    RECT last{};
    ::SendMessageW(fixture.bar.m_hWnd, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&last));
    fixture.bar.CalcDefaultSize();
    SIZE preferred{};
    fixture.bar.GetDefaultSize(&preferred);
    // The menu height is the lower limit in both directions, so the expected value takes the
    // larger of the two.
    EXPECT_EQ(preferred.cx, std::max<LONG>(3 * (last.right - last.left), ::GetSystemMetrics(SM_CYMENU)));
    EXPECT_EQ(preferred.cy, std::max<LONG>(last.bottom - last.top, ::GetSystemMetrics(SM_CYMENU)));

    // Without a window or buttons the preferred size is DefaultCX x DefaultCY.
    CVxlCommandBarWindow unborn;
    unborn.CalcDefaultSize();
    unborn.GetDefaultSize(&preferred);
    EXPECT_EQ(preferred.cx, ::GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(preferred.cy, ::GetSystemMetrics(SM_CYMENU));
}

// What a merged menu's handlers see: the entry that fired.
struct EventRecorder {
    // Takes the second argument, or the third when the second is zero, so that one method can
    // serve both the item's command event and the popup's opening event.
    std::vector<INT_PTR> seen;
    int Record(INT_PTR, INT_PTR b, INT_PTR c)
    {
        seen.push_back(b ? b : c);
        return 1;
    }
};

// A long menu before a short last one: the bar asks for the width of all
// its buttons, and whoever sizes it hears of each rebuild.
TEST(VxlCommandBar, AMergeRebuildsTheButtonsAndTheBarAsksForAllOfThem)
{
    CommandBarFixture fixture;
    int refreshes = 0;
    fixture.bar.SetRefreshedHandler([&] { ++refreshes; });
    CVxlMenuBar plugin;
    CVxlPopupMenu* wide = Popup(L"&Component Settings And More", {Item(9501, L"&Run")});
    CVxlPopupMenu* narrow = Popup(L"&H", {Item(9502, L"&About")});
    // The orders place both popups behind the fixture's three, with the narrow one last. The test
    // depends on that, and the check of the last button's text confirms it.
    wide->SetOrder(2000);
    narrow->SetOrder(3000);
    for (CVxlPopupMenu* popup : {wide, narrow}) plugin.AddChild(std::unique_ptr<CVxlMenu>(popup));

    fixture.bar.MergeMenu(&plugin);
    // The merge only posts the rebuild, so the handler is called and the button count changes
    // while messages are pumped.
    PumpMessages();
    EXPECT_EQ(refreshes, 1);
    const int count = fixture.Buttons();
    ASSERT_EQ(count, 5);
    ASSERT_EQ(fixture.ButtonText(count - 1), L"&H");
    RECT first{}, last{};
    ::SendMessageW(fixture.bar.m_hWnd, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    ::SendMessageW(fixture.bar.m_hWnd, TB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
    // Guards the test's own premise. With widths of 40, 40, 40, 200 and 30, say, five times the
    // last is 150 while the buttons span 350; only when the two differ like this does the check
    // below show which one the bar reports.
    ASSERT_LT((last.right - last.left) * count, last.right - first.left) << "the last button is not the narrowest";
    fixture.bar.CalcDefaultSize();
    SIZE preferred{};
    fixture.bar.GetDefaultSize(&preferred);
    EXPECT_EQ(preferred.cx, last.right - first.left);

    fixture.bar.UnmergeMenu(&plugin);
    PumpMessages();
    EXPECT_EQ(refreshes, 2);
}

TEST(VxlCommandBar, MergedMenusJoinTheBarAndLeaveOnUnmerge)
{
    CommandBarFixture fixture;
    CVxlMenuBar plugin;
    CVxlMenuItem* own = Item(9402, L"&Own");
    CVxlPopupMenu* analysis = Popup(L"&Analysis", {Item(9401, L"&Run"), own});
    plugin.AddChild(std::unique_ptr<CVxlMenu>(analysis));
    EventRecorder events;
    own->CommandEvent.AppendHandler(MakeEventHandler(&events, &EventRecorder::Record));
    analysis->OpeningEvent.AppendHandler(MakeEventHandler(&events, &EventRecorder::Record));

    fixture.bar.MergeMenu(&plugin);
    // Counting puts the message back, so the rebuild is still pending here: the button count stays
    // at 3 until the queue is pumped.
    EXPECT_EQ(fixture.CountPosted(CVxlCommandBarWindow::kMsgRefresh), 1);
    EXPECT_EQ(fixture.Buttons(), 3);   // rebuilt after the current message
    PumpMessages();
    ASSERT_EQ(fixture.Buttons(), 4);
    EXPECT_EQ(fixture.ButtonText(3), L"&Analysis");
    Recorder recorder;
    // Only possible now, since 9401 enters the bar's model with the merge. The command is then
    // sent to the frame, which has to pass it to the bar as its menu handler.
    fixture.Track(9401, recorder);
    ::SendMessageW(fixture.frame.m_hWnd, WM_COMMAND, 9401, 0);
    EXPECT_EQ(recorder.ran, std::vector<int>{9401});
    // The bar shows copies, which call the plug-in's own entries back.
    CVxlPopupMenu* shown = fixture.menuBar->FindPopupByText(L"&Analysis");
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, analysis);
    int result = 0;
    EXPECT_TRUE(fixture.bar.ExecuteCommand(9402, &result, nullptr));
    EXPECT_TRUE(fixture.bar.OnInitMenuPopup(shown->GetHandle()));
    // Both pointers are the plug-in's own objects, not the bar's copies, in the order in which the
    // two calls above were made.
    EXPECT_EQ(events.seen, (std::vector<INT_PTR>{reinterpret_cast<INT_PTR>(own), reinterpret_cast<INT_PTR>(analysis)}));

    fixture.bar.UnmergeMenu(&plugin);
    // The second call finds nothing left to remove. It still posts a refresh, hence the count of
    // 2, and the rebuild leaves the three original buttons.
    fixture.bar.UnmergeMenu(&plugin);
    EXPECT_EQ(fixture.CountPosted(CVxlCommandBarWindow::kMsgRefresh), 2);
    PumpMessages();
    EXPECT_EQ(fixture.Buttons(), 3);
    EXPECT_EQ(fixture.ButtonText(2), L"&View");
}

TEST(VxlCommandBar, AComponentsPopupIsCarriedInAsATopLevelMenuAndStaysTheComponents)
{
    // A component's own popups: one of a new title, one whose title the bar
    // has; both ordered as components order them.
    CommandBarFixture fixture;
    std::unique_ptr<CVxlPopupMenu> component(Popup(L"&Component", {Item(9501, L"&Properties...\tF5")}));
    component->SetOrder(650);
    std::unique_ptr<CVxlPopupMenu> edit(Popup(L"&Edit", {Item(9502, L"C&ut\tCtrl+X")}));

    // The second round shows that unmerging leaves nothing behind: leftovers would change the
    // button count or the number of items in Edit.
    for (int round = 0; round < 2; ++round) {
        MergeTopLevelMenu(&fixture.bar, component.get());
        MergeTopLevelMenu(&fixture.bar, edit.get());
        PumpMessages();
        ASSERT_EQ(fixture.Buttons(), 4);
        EXPECT_EQ(fixture.ButtonText(0), L"&File");
        EXPECT_EQ(fixture.ButtonText(1), L"&Edit");
        EXPECT_EQ(fixture.ButtonText(2), L"&View");
        EXPECT_EQ(fixture.ButtonText(3), L"&Component");
        // The title is already on the bar, so the component's entry joins the existing Edit menu
        // instead of adding a button: Copy and Cut make 2 items, and the bar has 4 buttons, not 5.
        EXPECT_EQ(fixture.edit->GetItemCount(), 2);
        EXPECT_NE(fixture.edit->FindItemByCommand(9502), nullptr);
        // The component keeps its popups.
        EXPECT_EQ(component->GetParent(), nullptr);
        // The popups belong to unique_ptrs in this test. Had the bar adopted them, they would have
        // two owners and be deleted twice.
        EXPECT_EQ(edit->GetParent(), nullptr);
        EXPECT_EQ(component->GetItemCount(), 1);

        UnmergeTopLevelMenu(&fixture.bar, component.get());
        UnmergeTopLevelMenu(&fixture.bar, edit.get());
        PumpMessages();
        ASSERT_EQ(fixture.Buttons(), 3);
        EXPECT_EQ(fixture.ButtonText(2), L"&View");
        EXPECT_EQ(fixture.edit->GetItemCount(), 1);
        EXPECT_EQ(edit->GetItemCount(), 1);
    }
    // A null bar or a null popup is ignored, and the button count below stays at 3.
    MergeTopLevelMenu(nullptr, edit.get());
    MergeTopLevelMenu(&fixture.bar, nullptr);
    PumpMessages();
    EXPECT_EQ(fixture.Buttons(), 3);
}

TEST(VxlCommandBar, CommandsReachTheMenuModelOnlyWithAMenuBar)
{
    CVxlCommandBarWindow empty;
    int result = 0;
    EXPECT_FALSE(empty.ExecuteCommand(9101, &result, nullptr));
    // The result started at 0, so the failed call itself wrote -1.
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(empty.OnInitMenuPopup(nullptr));
    CVxlPopupMenu plugin;
    empty.MergeMenu(&plugin);
    empty.UnmergeMenu(&plugin);
    // The cast picks the overload: a bare nullptr would also convert to the unique_ptr parameter
    // that the fixture uses.
    empty.SetMenuBar(static_cast<IVxlMenu*>(nullptr));
    empty.AddMenu(nullptr);
    empty.LoadActionImage(nullptr, true);
    EXPECT_EQ(empty.GetMenuBar(), nullptr);

    CommandBarFixture fixture;
    Recorder recorder;
    fixture.Track(9102, recorder);
    EXPECT_TRUE(fixture.bar.ExecuteCommand(9102, &result, nullptr));
    EXPECT_FALSE(fixture.bar.ExecuteCommand(9999, &result, nullptr));
    EXPECT_TRUE(fixture.bar.OnInitMenuPopup(fixture.edit->GetHandle()));
    EXPECT_EQ(recorder.ran, std::vector<int>{9102});
    // The handle names no menu, so nothing is shown and 0 comes back, which with TPM_RETURNCMD
    // stands for no command chosen.
    EXPECT_EQ(fixture.bar.TrackPopupMenu(reinterpret_cast<HMENU>(0x1234), TPM_RETURNCMD, 0, 0, nullptr), 0);
}

TEST(VxlCommandBar, AClickOpensThatButtonsMenuAndTheMouseMovesToTheNext)
{
    CommandBarFixture fixture;
    HWND bar = fixture.bar.m_hWnd;
    std::vector<bool> ownerDrawn;
    // The button press below is sent, not posted, and returns only after the menus have closed.
    // All input for the menu loop must therefore be arranged here beforehand.
    fixture.frame.script = {
        [&](HMENU menu) {
            // Moving over the third button while the first menu is open opens
            // the third menu instead.
            POINT over = fixture.ButtonCentre(2);
            ::ClientToScreen(bar, &over);
            ::SetCursorPos(over.x, over.y);
            ::PostMessageW(bar, WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
        },
        [&](HMENU menu) { PostKey(bar, VK_ESCAPE); },
    };
    const POINT first = fixture.ButtonCentre(0);
    ::SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(first.x, first.y));
    // Exactly two popups: the mouse goes from File straight to View, and Edit in between is never
    // opened.
    ASSERT_EQ(fixture.frame.popups.size(), 2u);
    EXPECT_EQ(fixture.frame.popups[0], fixture.file->GetHandle());
    EXPECT_EQ(fixture.frame.popups[1], fixture.view->GetHandle());
    // Escape from a menu leaves the bar in keyboard mode on that menu.
    EXPECT_TRUE(fixture.bar.GetControl()->IsKeyboardMode());
    EXPECT_EQ(fixture.Hot(), 2);
    ::SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(fixture.bar.GetControl()->IsKeyboardMode());
}

TEST(VxlCommandBar, AltAndTheArrowKeysWalkTheMenusLikeANativeBar)
{
    CommandBarFixture fixture;
    HWND bar = fixture.bar.m_hWnd;
    HWND frame = fixture.frame.m_hWnd;
    ::SetFocus(frame);
    ::PostMessageW(frame, WM_SYSKEYDOWN, VK_MENU, 0x20000001);
    ::PostMessageW(frame, WM_SYSKEYUP, VK_MENU, static_cast<LPARAM>(0xE0000001u));
    // The keys were posted to the frame, yet it is the bar that goes into keyboard mode and takes
    // the focus while they are pumped. In their lParam, bit 29 says Alt is down, and bits 30 and
    // 31 mark the release.
    PumpMessages();
    ASSERT_TRUE(fixture.bar.GetControl()->IsKeyboardMode());
    EXPECT_EQ(fixture.Hot(), 0);
    EXPECT_EQ(::GetFocus(), bar);

    ::SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(fixture.Hot(), 1);
    ::SendMessageW(bar, WM_KEYDOWN, VK_LEFT, 1);
    ::SendMessageW(bar, WM_KEYDOWN, VK_LEFT, 1);
    // Two steps left from Edit: 1 to 0, then 0 to 2.
    EXPECT_EQ(fixture.Hot(), 2);   // wraps round

    std::vector<bool> drawnByTheBar;
    // The bar stands on View. Down opens it, Right wraps round to File, the timer looks at File
    // and posts Left, which wraps back to View, and Escape closes that. This gives the popups
    // View, File, View checked below.
    fixture.frame.script = {
        [&](HMENU) { PostKey(bar, VK_RIGHT); },   // from View on to File
        [&](HMENU menu) {
            // Looked at once the menu is up (the frame initialises it before
            // the bar takes its drawing over).
            s_shownMenu = menu;
            // Points at a local, which is fine because the timer fires inside the PumpMessages
            // call below and stops itself the first time.
            s_seen = &drawnByTheBar;
            s_bar = bar;
            ::SetTimer(nullptr, 0, 1, &LookAtShownMenu);
        },
        [&](HMENU) { PostKey(bar, VK_ESCAPE); },
    };
    ::PostMessageW(bar, WM_KEYDOWN, VK_DOWN, 1);
    PumpMessages();
    ASSERT_EQ(fixture.frame.popups.size(), 3u);
    EXPECT_EQ(fixture.frame.popups[0], fixture.view->GetHandle());
    EXPECT_EQ(fixture.frame.popups[1], fixture.file->GetHandle());
    EXPECT_EQ(fixture.frame.popups[2], fixture.view->GetHandle());
    EXPECT_EQ(drawnByTheBar, std::vector<bool>{true});
    // The popups are plain menus again once closed, with their texts.
    MENUITEMINFOW info{sizeof(info), MIIM_FTYPE};
    ::GetMenuItemInfoW(fixture.file->GetHandle(), 0, TRUE, &info);
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u);
    wchar_t text[32]{};
    ::GetMenuStringW(fixture.file->GetHandle(), 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Open\tCtrl+O");
    EXPECT_TRUE(fixture.bar.GetControl()->IsKeyboardMode());
    ::SendMessageW(bar, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(fixture.bar.GetControl()->IsKeyboardMode());
    // The bar took the focus on entering keyboard mode and has to give it back to the window that
    // had it.
    EXPECT_EQ(::GetFocus(), frame);
}

TEST(VxlCommandBar, AltAndAMnemonicOpenThatMenuAndEnterRunsTheItem)
{
    CommandBarFixture fixture;
    Recorder recorder;
    fixture.Track(9301, recorder);
    HWND bar = fixture.bar.m_hWnd;
    // Zoom is the only entry. In a menu opened from the keyboard Enter alone runs it; the context
    // menu test posts VK_DOWN first.
    fixture.frame.script = {[&](HMENU) { PostKey(bar, VK_RETURN); }};
    ::SetFocus(fixture.frame.m_hWnd);
    ::PostMessageW(fixture.frame.m_hWnd, WM_SYSCHAR, L'v', 0x20000001);
    PumpMessages();
    ASSERT_EQ(fixture.frame.popups.size(), 1u);
    EXPECT_EQ(fixture.frame.popups[0], fixture.view->GetHandle());
    EXPECT_EQ(recorder.ran, std::vector<int>{9301});
    // Running a command leaves keyboard mode, whereas Escape from a menu keeps it.
    EXPECT_FALSE(fixture.bar.GetControl()->IsKeyboardMode());

    // A letter no menu has goes on as usual.
    ::PostMessageW(fixture.frame.m_hWnd, WM_SYSCHAR, L'q', 0x20000001);
    PumpMessages();
    EXPECT_EQ(fixture.frame.popups.size(), 1u);
}

TEST(VxlCommandBar, ActionBitmapsBecomeOneImagePerCommandWithCyanTransparent)
{
    // The pointer stays valid for the checks on loads because the item keeps the action, and the
    // popup holding the item is declared before the fixture and so destroyed after it.
    auto* action = new PaintedAction(9501, 16);
    auto* item = new CVxlMenuItem(action, 0);
    auto* wrong = new CVxlMenuItem(new PaintedAction(9502, 20), 0);
    // The plug-in's menu, which outlives the bar's copy of it.
    std::unique_ptr<CVxlPopupMenu> tools(Popup(L"&Tools", {item, wrong}));
    CommandBarFixture fixture;
    // Puts command 9501 on the bar a second time, in Edit as well as in Tools, so that the image
    // count below proves there is one image per command and not one per entry.
    std::unique_ptr<CVxlMenuItem> copy = CVxlMenuItem::CopyOf(*item);
    fixture.bar.AddMenu(tools.get());
    fixture.edit->AddChild(std::move(copy));
    fixture.bar.LoadImages(fixture.menuBar, false);
    CVxlCommandBarImpl* control = fixture.bar.GetControl();
    ASSERT_NE(control->GetImages(), nullptr);
    EXPECT_EQ(ImageList_GetImageCount(control->GetImages()), 1);
    EXPECT_EQ(control->FindImage(9501), 0);
    EXPECT_EQ(control->FindImage(9502), -1);   // not 16 x 16
    // Taken as a baseline, as the number of loads during setup does not matter here. Without the
    // force flag the count must not move; with it the bitmap is loaded once more and replaces the
    // old image, so the list still holds 1.
    const int loads = action->loads;
    fixture.bar.LoadActionImage(action, false);
    EXPECT_EQ(action->loads, loads);
    fixture.bar.LoadActionImage(action, true);
    EXPECT_EQ(action->loads, loads + 1);
    EXPECT_EQ(ImageList_GetImageCount(control->GetImages()), 1);
    // This is not the colour that shows through in the picture: pixel (1, 1) is cyan in the
    // bitmap, and the drawing below proves that cyan is the transparent part.
    EXPECT_EQ(control->GetImageMaskColor(), RGB(192, 192, 192));

    // Drawn over green: the cyan shows the green, the ink stays.
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP target = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    // Kept so that the bitmap can be deselected at the end; DeleteObject fails for a bitmap still
    // selected into a device context.
    HGDIOBJ old = ::SelectObject(dc, target);
    RECT all{0, 0, 16, 16};
    HBRUSH green = ::CreateSolidBrush(RGB(0, 128, 0));
    ::FillRect(dc, &all, green);
    ImageList_Draw(control->GetImages(), 0, dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(::GetPixel(dc, 1, 1), RGB(0, 128, 0));
    EXPECT_EQ(::GetPixel(dc, 8, 8), kInk);
    // For a disabled item the same image greyed, its transparent part kept.
    ::FillRect(dc, &all, green);
    // The green was painted again first, since the ink of the previous drawing would otherwise
    // remain underneath.
    ImageList_Draw(control->GetDisabledImages(), 0, dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(::GetPixel(dc, 1, 1), RGB(0, 128, 0));
    const COLORREF grey = ::GetPixel(dc, 8, 8);
    EXPECT_TRUE(GetRValue(grey) == GetGValue(grey) && GetGValue(grey) == GetBValue(grey));
    EXPECT_NE(grey, RGB(0, 128, 0));
    ::SelectObject(dc, old);
    ::DeleteObject(green);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

TEST(VxlCommandBar, PopupItemsAreDrawnWithTheBarsGeometry)
{
    CommandBarFixture fixture;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP target = ::CreateCompatibleBitmap(screen, 200, 24);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, target);
    HFONT menuFont = reinterpret_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldFont = ::SelectObject(dc, menuFont);

    // Sends the bar the message it would get for one menu item, drawn into the 200 x 24 bitmap.
    // The item lives on the stack, which works because the call is synchronous. The bitmap is not
    // cleared between calls, so the measurements rely on the bar painting the item's background
    // each time.
    const auto draw = [&](const wchar_t* text, UINT type, UINT state) {
        platform::CommandBarItem item;
        item.text = text;
        item.type = type;
        DRAWITEMSTRUCT drawn{};
        drawn.CtlType = ODT_MENU;
        drawn.hDC = dc;
        drawn.rcItem = RECT{0, 0, 200, 24};
        drawn.itemState = state;
        drawn.itemData = reinterpret_cast<ULONG_PTR>(&item);
        ::SendMessageW(fixture.bar.m_hWnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&drawn));
    };
    const COLORREF menu = ::GetSysColor(COLOR_MENU);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);

    // A separator: a line from 30 pixels (16 + 14) to the right edge less one.
    draw(L"", MFT_SEPARATOR, 0);
    const COLORREF line = ::GetPixel(dc, 100, 12);
    EXPECT_NE(line, menu);
    // The line covers x from 30 to 198 in row 12, the middle of the 24 rows; 29, 199 and the row
    // above are checked to be outside it.
    EXPECT_EQ(::GetPixel(dc, 30, 12), line);
    EXPECT_NE(::GetPixel(dc, 29, 12), line);
    EXPECT_EQ(::GetPixel(dc, 199, 12), menu);
    EXPECT_EQ(::GetPixel(dc, 100, 11), menu);

    // Text starts at 30, the key text ends 12 pixels short of the right edge.
    draw(L"&Open\tCtrl+O", MFT_STRING, 0);
    int firstInk = -1, lastInk = -1;
    // Starts at 23 to skip the icon column and leaves out the two outer rows, where a selection
    // frame would count as ink.
    for (int x = 23; x < 200; ++x)
        for (int y = 2; y < 22; ++y)
            if (::GetPixel(dc, x, y) != menu) {
                if (firstInk < 0) firstInk = x;
                lastInk = x;
            }
    EXPECT_GE(firstInk, 30);
    EXPECT_LE(firstInk, 32);
    EXPECT_LE(lastInk, 188);
    // The key text should end at 200 - 12 = 188. The few pixels of tolerance here and at the start
    // allow for the blank margin inside the first and last glyph.
    EXPECT_GE(lastInk, 183);

    // Selected: framed in the highlight colour; a title never is, and shows
    // its name without the "@", in bold (wider ink than the plain name).
    draw(L"&Open", MFT_STRING, ODS_SELECTED);
    EXPECT_EQ(::GetPixel(dc, 0, 0), highlight);
    const auto inkWidth = [&] {
        int first = -1, last = -1;
        for (int x = 23; x < 200; ++x)
            for (int y = 2; y < 22; ++y)
                if (::GetPixel(dc, x, y) != menu) {
                    if (first < 0) first = x;
                    last = x;
                }
        return first < 0 ? 0 : last - first + 1;
    };
    draw(L"Speed", MFT_STRING, 0);
    const int plainWidth = inkWidth();
    draw(L"@Speed", MFT_STRING, ODS_SELECTED);
    EXPECT_NE(::GetPixel(dc, 0, 0), highlight);
    EXPECT_GT(inkWidth(), plainWidth);
    draw(L"@Speed", MFT_STRING, 0);
    const int titleWidth = inkWidth();
    // Drawn a second time to show that one title leaves no trace in the font used for the next.
    draw(L"@Speed", MFT_STRING, 0);
    EXPECT_EQ(inkWidth(), titleWidth);

    // The mnemonic's underline spans at least an average letter, also under
    // a narrow letter with a tail: "Pro&ject" underlines its "j".
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    SIZE before{};
    ::GetTextExtentPoint32W(dc, L"Pro", 3, &before);
    draw(L"Pro&ject", MFT_STRING, 0);
    // The text is centred on row 12: its top is 12 less half the height, the ascent leads to the
    // baseline, and the underline lies one row lower. With a height of 13 and an ascent of 11 that
    // is 12 - 6 + 11 + 1 = 18.
    const int underlineY = 12 - metrics.tmHeight / 2 + metrics.tmAscent + 1;
    int underline = 0;
    // Searches from one average letter before the "j" to two after its start. A column counts only
    // if it is blank three rows further down, so that the tail of the "j" is not taken for
    // underline.
    for (int x = 30 + before.cx - metrics.tmAveCharWidth; x < 30 + before.cx + 2 * metrics.tmAveCharWidth; ++x)
        if (::GetPixel(dc, x, underlineY) != menu && ::GetPixel(dc, x, underlineY + 3) == menu) ++underline;
    EXPECT_GE(underline, metrics.tmAveCharWidth);

    // Checked without an icon: a frame in the highlight colour from (1, 1)
    // to the button width less two, with the check mark inside.
    draw(L"&Grid", MFT_STRING, ODS_CHECKED);
    EXPECT_EQ(::GetPixel(dc, 1, 1), highlight);
    EXPECT_EQ(::GetPixel(dc, 19, 1), highlight);
    EXPECT_NE(::GetPixel(dc, 21, 1), highlight);
    // Row 22 is the item height of 24 less two, the bottom edge of the frame.
    EXPECT_EQ(::GetPixel(dc, 1, 22), highlight);

    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

TEST(VxlCommandBar, ContextMenusAreShownThroughTheBar)
{
    CommandBarFixture fixture;
    // Showing a context menu finds the bar through the application context, so it has to be
    // registered first.
    GetAppContext()->SetMenuBar(&fixture.bar);
    Recorder recorder;
    CVxlPopupMenu context;
    CVxlMenuItem* item = Item(9701, L"&Properties");
    static_cast<CVxlAction*>(item->GetAction())->OnExecute.SetOwned(MakeActionEvent(&recorder, &Recorder::Run));
    context.AddChild(std::unique_ptr<CVxlMenu>(item));
    HWND bar = fixture.bar.m_hWnd;
    fixture.frame.script = {[&](HMENU) {
        // Nothing is selected when this menu opens, so Down picks the first entry before Enter
        // runs it.
        PostKey(bar, VK_DOWN);
        PostKey(bar, VK_RETURN);
    }};
    POINT at{40, 60};
    EXPECT_EQ(context.TrackPopup(&fixture.frame, &at, true, false), 9701);
    // Cleared before the ASSERT below, which may leave the test early and would leave the context
    // pointing at a destroyed bar.
    GetAppContext()->SetMenuBar(nullptr);
    ASSERT_EQ(fixture.frame.popups.size(), 1u);
    EXPECT_EQ(fixture.frame.popups[0], context.GetHandle());
    EXPECT_EQ(recorder.ran, std::vector<int>{9701});
    EXPECT_FALSE(fixture.bar.GetControl()->IsKeyboardMode());
}

TEST(VxlCommandBar, InKeyboardModeALetterOpensItsMenuAndF10LeavesTheBar)
{
    CommandBarFixture fixture;
    HWND bar = fixture.bar.m_hWnd;
    HWND frame = fixture.frame.m_hWnd;
    ::SetFocus(frame);
    ::PostMessageW(frame, WM_SYSKEYDOWN, VK_F10, 1);
    ::PostMessageW(frame, WM_SYSKEYUP, VK_F10, static_cast<LPARAM>(0xC0000001u));
    PumpMessages();
    ASSERT_TRUE(fixture.bar.GetControl()->IsKeyboardMode());

    fixture.frame.script = {[&](HMENU) { PostKey(bar, VK_ESCAPE); }};
    ::PostMessageW(bar, WM_CHAR, L'E', 1);
    PumpMessages();
    ASSERT_EQ(fixture.frame.popups.size(), 1u);
    EXPECT_EQ(fixture.frame.popups[0], fixture.edit->GetHandle());
    EXPECT_TRUE(fixture.bar.GetControl()->IsKeyboardMode());
    // Escape closed the menu but the bar stays on Edit, the menu the letter opened.
    EXPECT_EQ(fixture.Hot(), 1);

    // A letter of no menu opens nothing; F10 again leaves the bar.
    ::SendMessageW(bar, WM_CHAR, L'q', 1);
    PumpMessages();
    EXPECT_EQ(fixture.frame.popups.size(), 1u);
    ::PostMessageW(bar, WM_SYSKEYDOWN, VK_F10, 1);
    ::PostMessageW(bar, WM_SYSKEYUP, VK_F10, static_cast<LPARAM>(0xC0000001u));
    // This time F10 goes to the bar, which holds the focus in keyboard mode.
    PumpMessages();
    EXPECT_FALSE(fixture.bar.GetControl()->IsKeyboardMode());
    EXPECT_EQ(::GetFocus(), frame);
}

TEST(VxlCommandBar, ARebarChevronOffersTheMenusOfTheButtonsItHides)
{
    CommandBarFixture fixture;
    HWND rebar = ::CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 0, 0, 500, 30,
                                   fixture.frame.m_hWnd, nullptr, nullptr, nullptr);
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    band.fStyle = RBBS_NOGRIPPER | RBBS_USECHEVRON;
    // Inserting the band makes the bar a child of the rebar. That is why the bar is given back to
    // the frame at the end, before the rebar is destroyed: destroying a window destroys its
    // children too.
    band.hwndChild = fixture.bar.m_hWnd;
    band.cyMinChild = 20;
    ASSERT_TRUE(::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band)));

    // A chevron over the Edit button: Edit and View are offered with the
    // bar's own menus, which outlive the chevron's menu.
    RECT edit{};
    ::SendMessageW(fixture.bar.m_hWnd, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&edit));
    // Begins two pixels inside the Edit button, so Edit is partly covered and counts as hidden
    // along with View, while File stays clear. The rectangle is then mapped to the rebar's
    // coordinates.
    RECT chevron{edit.left + 2, 0, edit.left + 16, 20};
    ::MapWindowPoints(fixture.bar.m_hWnd, rebar, reinterpret_cast<POINT*>(&chevron), 2);
    HMENU bar = fixture.bar.GetControl()->GetMenu();
    HMENU menu = platform::docking::BuildChevronMenu(rebar, 0, chevron);
    ASSERT_TRUE(menu);
    ASSERT_EQ(::GetMenuItemCount(menu), 2);
    wchar_t text[32] = L"";
    ::GetMenuStringW(menu, 0, text, 32, MF_BYPOSITION);
    EXPECT_STREQ(text, L"&Edit");
    EXPECT_EQ(::GetSubMenu(menu, 0), ::GetSubMenu(bar, 1));
    EXPECT_EQ(::GetSubMenu(menu, 1), ::GetSubMenu(bar, 2));
    // The submenus are shared with the bar, and DestroyMenu also destroys attached submenus. The
    // checks below make sure that the bar's Edit menu survives with its one item.
    platform::docking::DestroyChevronMenu(menu);
    EXPECT_TRUE(::IsMenu(::GetSubMenu(bar, 1)));
    EXPECT_EQ(::GetMenuItemCount(::GetSubMenu(bar, 1)), 1);

    ::SendMessageW(rebar, RB_DELETEBAND, 0, 0);
    ::SetParent(fixture.bar.m_hWnd, fixture.frame.m_hWnd);
    ::DestroyWindow(rebar);
}

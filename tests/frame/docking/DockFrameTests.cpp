// The docking frame and its dock windows for real: windows created for a
// plug-in, activated with their state, shown and hidden with notices,
// closed and escaped through the owner's sink, made transparent while
// floating, and a whole layout carried through chunks into a new frame.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FrameTestWindows.h"
#include "MenuItems.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "frame/docking/VxlAppDockFrame.h"
#include "frame/docking/VxlDockFrame.h"
#include "frame/rebar/VxlReBar.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "frame/docking/VxlDockWindow.h"
#include "platform/com/ComPtr.h"
#include "platform/docking/ChevronMenu.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/ActionHandler.h"
#include "ui/window/PrivateMessages.h"

namespace {

// Turns the Win32 BOOL into a bool, for use in EXPECT_TRUE.
bool Same(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

// Keeps each notice as a mask of event bits in order of arrival. The tests pump messages before
// reading it and then test single bits, since one notice may carry several.
class EventLog : public IObserver {
public:
    void OnNotify(ISubject*, DWORD events) override { received.push_back(events); }
    std::vector<DWORD> received;
};

// Stands in for the window's owner. Refusing a close leaves the window visible, and claiming
// Escape uses up the key without hiding the window.
class Sink : public IVxlDockWindowEvent {
public:
    bool OnClose() override
    {
        ++closes;
        return allowClose;
    }
    bool OnEscape() override { return ownsEscape; }
    bool allowClose = true;
    bool ownsEscape = false;
    int closes = 0;
};

struct FrameFixture {
    CVxlDockFrame frame;
    SizedChild client{10, 10};

    // The view is handed over before Create, and the frame gets a fixed size because later checks
    // compare exact positions.
    FrameFixture()
    {
        frame.SetView(&client);
        frame.Create();
        ::SetWindowPos(frame.m_hWnd, nullptr, 30, 30, 760, 560, SWP_NOZORDER | SWP_NOACTIVATE);
        frame.ShowWindow(SW_SHOWNOACTIVATE);
        PumpMessages();
    }
    // Members are destroyed in reverse order, so the client goes before the frame. Detaching it
    // here, ahead of both, leaves the frame without a pointer to a dead view.
    ~FrameFixture() { frame.SetView(nullptr); }

    // The caller receives a reference and must Release it. A failed creation is recorded as a test
    // failure without stopping the test, so the result can still be null.
    IVxlDockWindow* Make(const char* name)
    {
        IVxlDockWindow* window = nullptr;
        EXPECT_TRUE(frame.CreateDockWindow(name, &window));
        return window;
    }
    // Maps both corners from screen to frame client coordinates, so results can be compared with
    // edges such as 0 and 220 wherever the frame stands.
    RECT InFrame(HWND hwnd)
    {
        RECT rect{};
        ::GetWindowRect(hwnd, &rect);
        ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    // Lets a sliding auto-hide pane finish; false when it never did.
    bool WaitForSlide()
    {
        // Pumps instead of sleeping, because the timer steps that move the pane arrive as
        // messages.
        return PumpUntil([&] { return !frame.GetDockFrameImpl()->IsSliding(); });
    }
};

// Sends a key through the accelerator query, as the frame's message filter
// does, starting at the given window.
bool PressKey(HWND target, WPARAM key)
{
    MSG message{target, WM_KEYDOWN, key, 0, 0, {}};
    // Stops at the first window that reports the key as translated, so windows above it do not see
    // the key. False means that the whole chain declined.
    for (HWND hwnd = target; hwnd; hwnd = ::GetParent(hwnd))
        if (::SendMessageW(hwnd, kMsgAcceleratorQuery, reinterpret_cast<WPARAM>(&message), 0) ==
            kAcceleratorTranslated)
            return true;
    return false;
}

std::vector<CMemBlobStream> SaveAll(const std::vector<IVxlDockWindow*>& windows)
{
    // Sized in advance, so the streams are not moved in memory while writers work on them.
    std::vector<CMemBlobStream> chunks(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        // Brings the stored state up to date with the real window before it is saved; otherwise a
        // place reached since the last update could be missing from the chunk.
        windows[i]->UpdateState();
        auto* writer = new CMemBlobChunkWriterRoot(chunks[i]);
        windows[i]->Save(writer);
        // The writer is finished before the stream is rewound, and the rewind lets a reader start
        // from the beginning.
        writer->Release();
        chunks[i].Rewind();
    }
    return chunks;
}

} // namespace

TEST(DockFrame, ADockWindowHasNoWindowUntilActivatedAndThenFollowsItsState)
{
    FrameFixture f;
    ASSERT_TRUE(f.frame.m_hWnd);
    wchar_t className[64] = L"";
    ::GetClassNameW(f.frame.m_hWnd, className, 64);
    EXPECT_STREQ(className, L"VxlDockFrame");
    RECT frameClient{};
    ::GetClientRect(f.frame.m_hWnd, &frameClient);
    EXPECT_TRUE(Same(frameClient, f.InFrame(f.client.m_hWnd))) << "the client view fills the frame";

    IVxlDockWindow* window = f.Make("tools");
    ASSERT_TRUE(window);
    EXPECT_STREQ(window->GetName(), "tools");
    EXPECT_EQ(window->GetHwnd(), nullptr);
    EXPECT_EQ(window->GetSubject()->GetTypeId(), 115);
    EventLog log;
    // Subscribes to all event bits; the same mask is used again to unsubscribe.
    window->GetSubject()->Subscribe(&log, 0xFFFFFFFF);

    // A fresh window is docked at the left edge and, being hidden, taken
    // out again with its place remembered.
    window->Activate();
    ASSERT_TRUE(window->GetHwnd());
    ::GetClassNameW(window->GetHwnd(), className, 64);
    EXPECT_STREQ(className, L"VxlDockWindow");
    EXPECT_FALSE(window->IsDocking());
    EXPECT_FALSE(window->IsVisible());
    PumpMessages();
    ASSERT_FALSE(log.received.empty());
    // Only the bit in question is compared, so other bits in the same notice do no harm.
    EXPECT_EQ(log.received.back() & kDockWindowHidden, kDockWindowHidden);

    // Emptied so that the next check cannot be satisfied by a notice from before Show.
    log.received.clear();
    EXPECT_TRUE(window->Show(true));
    PumpMessages();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(window->IsDocking());
    ASSERT_FALSE(log.received.empty());
    EXPECT_EQ(log.received.back() & kDockWindowShown, kDockWindowShown);
    const RECT docked = f.InFrame(window->GetHwnd());
    EXPECT_EQ(docked.left, 0);
    EXPECT_EQ(docked.right, 220);
    // The view begins 5 pixels after the docked window, 220 + 5 = 225; the gap lies between the
    // two.
    EXPECT_EQ(f.InFrame(f.client.m_hWnd).left, 225);
    // Docking a docked window again moves nothing.
    EXPECT_TRUE(window->Dock(2, 0.5f));
    EXPECT_TRUE(Same(docked, f.InFrame(window->GetHwnd())));

    // The log is a local that is destroyed before the frame, so it must stop listening first.
    window->GetSubject()->Unsubscribe(&log, 0xFFFFFFFF);
    window->Release();

    // The frame's "Visible" property mirrors the window.
    EXPECT_TRUE(f.frame.IsVisible());
    // ShowWindow returns the state before the call, as its Win32 namesake does: hiding a visible
    // frame gives true, and showing the hidden one next gives false.
    EXPECT_TRUE(f.frame.ShowWindow(SW_HIDE)) << "it was visible";
    EXPECT_FALSE(f.frame.IsVisible());
    EXPECT_FALSE(::IsWindowVisible(f.frame.m_hWnd));
    EXPECT_FALSE(f.frame.ShowWindow(SW_SHOWNOACTIVATE));
    EXPECT_TRUE(f.frame.IsVisible());
}

TEST(DockFrame, CloseAndEscapeAskTheOwner)
{
    FrameFixture f;
    IVxlDockWindow* window = f.Make("track");
    Sink sink;
    window->SetEvents(&sink);
    window->Activate();
    window->Show(true);

    sink.allowClose = false;
    ::SendMessageW(window->GetHwnd(), WM_CLOSE, 0, 0);
    // The owner is asked once per WM_CLOSE, also when it refuses.
    EXPECT_EQ(sink.closes, 1);
    EXPECT_TRUE(window->IsVisible()) << "refused";
    sink.allowClose = true;
    ::SendMessageW(window->GetHwnd(), WM_CLOSE, 0, 0);
    // An accepted close only hides the window; the same object is shown again below.
    EXPECT_FALSE(window->IsVisible());
    window->UpdateState();

    // Escape: a docked window stays; a floating one hides; the owner may
    // take the key.
    window->Show(true);
    ASSERT_TRUE(window->IsDocking());
    // The key counts as handled although nothing visible happens, so a docked window does not pass
    // Escape on to its parents.
    EXPECT_TRUE(PressKey(window->GetHwnd(), VK_ESCAPE));
    EXPECT_TRUE(window->IsVisible());
    ASSERT_TRUE(window->Float());
    ::ShowWindow(window->GetHwnd(), SW_SHOWNOACTIVATE);
    ASSERT_TRUE(window->IsFloating());
    // With the owner claiming the key, the floating window stays; the same key hides it once the
    // claim is dropped.
    sink.ownsEscape = true;
    EXPECT_TRUE(PressKey(window->GetHwnd(), VK_ESCAPE));
    EXPECT_TRUE(window->IsVisible());
    sink.ownsEscape = false;
    EXPECT_TRUE(PressKey(window->GetHwnd(), VK_ESCAPE));
    EXPECT_FALSE(window->IsVisible());

    // The sink is destroyed before the frame, so the window must let go of it first.
    window->SetEvents(nullptr);
    window->Release();
}

TEST(DockFrame, FloatingWindowsTakeTheirTransparency)
{
    FrameFixture f;
    IVxlDockWindow* window = f.Make("map");
    EventLog log;
    window->GetSubject()->Subscribe(&log, 0xFFFFFFFF);
    // Takes a position and a size, not two corners: 100, 120, 300, 200 gives the rectangle 100,
    // 120, 400, 320 checked below.
    window->SetFloatingRect(100, 120, 300, 200);
    window->SetTransparency({1, 160});   // no window yet: stored, and told
    PumpMessages();
    ASSERT_FALSE(log.received.empty());
    EXPECT_EQ(log.received.back() & kDockWindowTransparencyApplied, kDockWindowTransparencyApplied);

    window->Activate();
    window->Show(true);
    HWND hwnd = window->GetHwnd();
    // A window that was given a floating rectangle comes up floating, where a fresh one docks at
    // the left edge.
    EXPECT_TRUE(window->IsFloating());
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    EXPECT_TRUE(Same(rect, RECT{100, 120, 400, 320}));
    EXPECT_TRUE(::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    BYTE alpha = 0;
    DWORD flags = 0;
    // The attributes are compared only when the system can report them; the layered style above is
    // checked in either case.
    if (::GetLayeredWindowAttributes(hwnd, nullptr, &alpha, &flags)) {
        EXPECT_EQ(alpha, 160);
        EXPECT_EQ(flags, static_cast<DWORD>(LWA_ALPHA));
    }
    // Mode 2 takes a colour where mode 1 took an alpha value, and it also removes the caption.
    window->SetTransparency({2, RGB(255, 0, 255)});
    EXPECT_FALSE(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    // Mode 0 undoes both effects: the layered style goes and the caption returns.
    window->SetTransparency({0, 0});
    EXPECT_FALSE(::GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_LAYERED);
    // WS_CAPTION is made of two style bits, so the comparison asks for both; a test for non-zero
    // would accept a mere border.
    EXPECT_EQ(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION, static_cast<LONG>(WS_CAPTION));

    // Docked, the styles are left alone.
    window->SetTransparency({1, 100});
    ASSERT_TRUE(window->Dock(1, 0.5f));
    EXPECT_TRUE(window->IsDocking());
    window->GetSubject()->Unsubscribe(&log, 0xFFFFFFFF);
    window->Release();
}

TEST(DockFrame, ALayoutCarriedThroughChunksComesBackInANewFrame)
{
    const char* names[] = {"left", "top", "right", "bottom", "floating"};
    // Declared outside both blocks, because the saved chunks and rectangles must outlive the first
    // frame.
    std::vector<CMemBlobStream> chunks;
    std::vector<RECT> before;
    {
        FrameFixture f;
        std::vector<IVxlDockWindow*> windows;
        for (const char* name : names) {
            windows.push_back(f.Make(name));
            // Captured sizes never fall below the minimum tracking size.
            windows.back()->SetMinTrackSize(40, 40);
        }
        // Sides are numbered 3 left, 2 top, 1 right and 0 bottom; the second argument says whether
        // the window is pinned.
        windows[0]->SetDockSide(3, false);
        // Windows at the left and right are given a width, those at the top and bottom a height:
        // the measure across their edge.
        windows[0]->SetWidth(180);
        windows[1]->SetDockSide(2, false);
        windows[1]->SetHeight(70);
        windows[2]->SetDockSide(1, false);
        windows[2]->SetWidth(150);
        windows[3]->SetDockSide(0, false);
        windows[3]->SetHeight(110);
        windows[4]->SetFloatingRect(200, 150, 260, 180);
        for (IVxlDockWindow* window : windows) {
            window->Activate();
            window->Show(true);
        }
        // The frame resizes: docked sizes stay.
        ::SetWindowPos(f.frame.m_hWnd, nullptr, 0, 0, 820, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
        EXPECT_EQ(f.InFrame(windows[0]->GetHwnd()).right - f.InFrame(windows[0]->GetHwnd()).left, 180);
        EXPECT_EQ(f.InFrame(windows[3]->GetHwnd()).bottom - f.InFrame(windows[3]->GetHwnd()).top, 110);
        // These are screen coordinates. They can be compared later only because both frames are
        // placed at 30, 30 and end up 820 x 600.
        for (IVxlDockWindow* window : windows) {
            RECT rect{};
            ::GetWindowRect(window->GetHwnd(), &rect);
            before.push_back(rect);
        }
        // Saved while the windows still exist and before the references are given up.
        chunks = SaveAll(windows);
        for (IVxlDockWindow* window : windows) window->Release();
    }
    {
        FrameFixture f;
        ::SetWindowPos(f.frame.m_hWnd, nullptr, 0, 0, 820, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        std::vector<IVxlDockWindow*> windows;
        // Names, chunks and rectangles share one index, so each window is loaded from its own
        // chunk.
        for (size_t i = 0; i < chunks.size(); ++i) {
            windows.push_back(f.Make(names[i]));
            CMemBlobChunkReader reader(chunks[i]);
            EXPECT_TRUE(windows.back()->Load(&reader));
        }
        // Edge by edge, as owners order them by their packed state.
        std::vector<size_t> order = {0, 1, 2, 3, 4};
        // Sorts indexes instead of the windows themselves, so that names[i] and before[i] still
        // match windows[i] in the comparison.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return windows[a]->GetPackedDockState() < windows[b]->GetPackedDockState();
        });
        // There is no call to Show here: the saved visibility alone has to bring the windows back
        // on screen.
        for (size_t i : order) windows[i]->Activate();
        PumpMessages();
        for (size_t i = 0; i < windows.size(); ++i) {
            RECT rect{};
            ::GetWindowRect(windows[i]->GetHwnd(), &rect);
            EXPECT_TRUE(windows[i]->IsVisible()) << names[i];
            EXPECT_TRUE(Same(rect, before[i]))
                << names[i] << ": " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom
                << " was " << before[i].left << "," << before[i].top << "," << before[i].right << ","
                << before[i].bottom;
        }
        for (IVxlDockWindow* window : windows) window->Release();
    }
}

TEST(DockFrame, ADamagedLayoutRestoresOnScreen)
{
    FrameFixture f;
    CMemBlobStream chunk;
    {
        auto* writer = new CMemBlobChunkWriterRoot(chunk);
        // The chunk is written by hand to get a state no real window would save: floating, 300
        // wide and 200 high, but far outside the screen.
        writer->WriteInt("Visible", 1);
        writer->WriteInt("IsDocked", 0);
        writer->WriteRect("Position", RECT{50000, -30000, 50300, -29800});
        writer->Release();
        chunk.Rewind();
    }
    IVxlDockWindow* window = f.Make("lost");
    CMemBlobChunkReader reader(chunk);
    window->Load(&reader);
    window->Activate();
    ASSERT_TRUE(window->IsFloating());
    RECT rect{}, screen{};
    ::GetWindowRect(window->GetHwnd(), &rect);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0);
    RECT overlap{};
    // Any overlap with the work area is enough; the exact corrected place is not laid down.
    EXPECT_TRUE(::IntersectRect(&overlap, &rect, &screen));
    // Only the position is corrected; the width is still 50300 - 50000 = 300.
    EXPECT_EQ(rect.right - rect.left, 300);
    window->Release();
}

TEST(AppDockFrame, BarsAboveAndBelowTheDockedWindowsAndKeysFromTheFocusUp)
{
    auto* frame = new CVxlAppDockFrame;
    SizedChild client{10, 10};
    // Both bars are handed over before Create, so they get their windows together with the frame.
    frame->SetReBar(new CVxlReBar);
    frame->SetStatusBar(new CVxlStatusBar);
    frame->SetView(&client);
    frame->Create();
    ASSERT_TRUE(frame->m_hWnd);
    ::SetWindowPos(frame->m_hWnd, nullptr, 30, 30, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    frame->ShowWindow(SW_SHOWNOACTIVATE);
    PumpMessages();
    HWND rebar = frame->GetReBar()->GetHwnd();
    HWND status = frame->GetStatusBar()->GetHwnd();
    ASSERT_TRUE(rebar);
    ASSERT_TRUE(status);

    IVxlDockWindow* window = nullptr;
    ASSERT_TRUE(frame->CreateDockWindow("tools", &window));
    window->Activate();
    window->Show(true);
    PumpMessages();
    // The same mapping as FrameFixture::InFrame, repeated because this test uses the other frame
    // class without the fixture.
    auto inFrame = [&](HWND hwnd) {
        RECT rect{};
        ::GetWindowRect(hwnd, &rect);
        ::MapWindowPoints(nullptr, frame->m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    RECT area{};
    ::GetClientRect(frame->m_hWnd, &area);
    const RECT top = inFrame(rebar);
    const RECT bottom = inFrame(status);
    const RECT docked = inFrame(window->GetHwnd());
    const RECT view = inFrame(client.m_hWnd);
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(bottom.bottom, area.bottom);
    EXPECT_GT(bottom.bottom - bottom.top, 0);
    EXPECT_EQ(docked.top, top.bottom) << "the docked row starts below the rebar";
    EXPECT_EQ(docked.bottom, bottom.top) << "and ends above the status bar";
    // The 5 pixel gap again separates the docked window from the view, while above and below the
    // view touches the bars directly.
    EXPECT_EQ(view.left, docked.right + 5);
    EXPECT_EQ(view.top, top.bottom);
    EXPECT_EQ(view.bottom, bottom.top);

    // Only key presses are filtered; Escape in a floating dock window is
    // translated by the dock window on the way up and hides it.
    MSG character{window->GetHwnd(), WM_CHAR, 'a', 0, 0, {}};
    EXPECT_FALSE(frame->PreTranslateMessage(&character));
    ASSERT_TRUE(window->Float());
    ::ShowWindow(window->GetHwnd(), SW_SHOWNOACTIVATE);
    MSG escape{window->GetHwnd(), WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    EXPECT_TRUE(frame->PreTranslateMessage(&escape));
    EXPECT_FALSE(window->IsVisible());
    // No handler takes this key, so the filter must return false and leave the message to normal
    // dispatch.
    MSG letter{client.m_hWnd, WM_KEYDOWN, 'Q', 0, 0, {}};
    EXPECT_FALSE(frame->PreTranslateMessage(&letter));

    window->Release();
    ::DestroyWindow(frame->m_hWnd);
    EXPECT_EQ(frame->GetReBar(), nullptr) << "the bars go with the window";
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    // The view is a local that the frame does not own, so it is detached before the frame is
    // deleted.
    frame->SetView(nullptr);
    delete frame;
}

TEST(DockFrame, APinnedStateComesBackAsAnAutoHidePane)
{
    FrameFixture f;
    IVxlDockWindow* window = f.Make("pinned");
    window->SetDockSide(2, true);   // top, pinned
    // At the top edge this width becomes the pane's height when it slides out, as the 150 measured
    // below shows.
    window->SetWidth(150);
    window->SetMinTrackSize(40, 40);
    CMemBlobStream chunk;
    {
        auto* writer = new CMemBlobChunkWriterRoot(chunk);
        // Saved before the window is activated, so the chunk holds the state as set, not one read
        // back from a real window.
        window->Save(writer);
        writer->Release();
        chunk.Rewind();
    }
    window->Activate();
    EXPECT_TRUE(window->IsPinned());
    EXPECT_TRUE(window->IsDocking());
    EXPECT_TRUE(window->IsVisible()) << "a pinned pane counts as shown";
    EXPECT_FALSE(::IsWindowVisible(window->GetHwnd())) << "but is not slid out";
    EXPECT_TRUE(window->Dock(1, 0.5f)) << "pinned counts as docked: nothing moves";
    EXPECT_TRUE(window->IsPinned());

    // Shown, it slides out from the top, 150 high; Escape slides it back.
    // The frame animates the slides on its timer.
    window->Show(true);
    ASSERT_TRUE(::IsWindowVisible(window->GetHwnd()));
    // Show only starts the slide; the position is not final until WaitForSlide returns, so
    // measuring earlier would give a partial height.
    EXPECT_TRUE(f.frame.GetDockFrameImpl()->IsSliding());
    ASSERT_TRUE(f.WaitForSlide());
    const RECT out = f.InFrame(window->GetHwnd());
    EXPECT_EQ(out.bottom - out.top, 150);
    EXPECT_TRUE(PressKey(window->GetHwnd(), VK_ESCAPE));
    ASSERT_TRUE(f.WaitForSlide());
    EXPECT_FALSE(::IsWindowVisible(window->GetHwnd()));
    // Sliding back hides the pane but does not unpin it.
    EXPECT_TRUE(window->IsPinned());

    window->UpdateState();
    EXPECT_EQ(window->GetDockSide(), 2);
    IVxlDockWindow* again = f.Make("again");
    CMemBlobChunkReader reader(chunk);
    again->Load(&reader);
    // The side is known right after Load, before any window exists; Activate then turns it into a
    // real pinned pane.
    EXPECT_EQ(again->GetDockSide(), 2);
    again->Activate();
    EXPECT_TRUE(again->IsPinned());
    again->Release();
    window->Release();
}

TEST(DockFrame, WideNamesFromPlugInsAreKeptAsUtf8)
{
    FrameFixture f;
    IVxlDockWindow* window = nullptr;
    // "Piste été": the accented letters are two bytes each in UTF-8.
    ASSERT_TRUE(f.frame.CreateDockWindow(L"Piste \u00E9t\u00E9", &window));
    ASSERT_TRUE(window);
    // The letter is C3 A9 in UTF-8. A \x escape takes as many hex digits as follow, but "t" is not
    // one, so both escapes end where intended.
    EXPECT_STREQ(window->GetName(), "Piste \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(window->GetHwnd(), nullptr) << "no window until it is given a view or activated";
    window->Release();

    // Starts as a non-null dummy, so that finding null afterwards proves the failed call cleared
    // it.
    IVxlDockWindow* none = reinterpret_cast<IVxlDockWindow*>(1);
    // The cast selects the overload for wide names, as a bare nullptr would not say which one is
    // meant.
    EXPECT_FALSE(f.frame.CreateDockWindow(static_cast<const wchar_t*>(nullptr), &none));
    EXPECT_EQ(none, nullptr);
}

TEST(DockFrame, ARebarChevronOffersTheHiddenButtonsAndTheChoiceComesToTheFrame)
{
    FrameFixture f;
    // Plain Win32 controls are used here, so the frame has to work from the notification and the
    // window handles alone.
    HWND rebar = ::CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 0, 0, 300, 30,
                                   f.frame.m_hWnd, nullptr, nullptr, nullptr);
    HWND tools = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_NORESIZE | CCS_NODIVIDER |
                                       CCS_NOPARENTALIGN,
                                   0, 0, 300, 22, rebar, nullptr, nullptr, nullptr);
    ::SendMessageW(tools, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(tools, TB_SETBUTTONWIDTH, 0, MAKELPARAM(60, 60));
    const wchar_t* names[] = {L"Open", L"Save", L"Print"};
    for (int i = 0; i < 3; ++i) {
        // The ids run from 7001 to 7003, which makes 7003 the command of "Print".
        TBBUTTON button{I_IMAGENONE, 7001 + i, TBSTATE_ENABLED, BTNS_BUTTON | BTNS_SHOWTEXT};
        button.iString = reinterpret_cast<INT_PTR>(names[i]);
        ::SendMessageW(tools, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    }
    REBARBANDINFOW band{};
    band.cbSize = sizeof(band);
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE;
    // RBBS_USECHEVRON marks a band whose hidden buttons are offered through a chevron.
    band.fStyle = RBBS_NOGRIPPER | RBBS_USECHEVRON;
    band.hwndChild = tools;
    band.cyMinChild = 22;
    ::SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    ::SetForegroundWindow(f.frame.m_hWnd);
    PumpMessages();

    // The chevron cuts the second button: Save and Print are offered; the
    // second item, chosen with the keyboard, comes to the frame.
    RECT second{};
    ::SendMessageW(tools, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    NMREBARCHEVRON chevron{};
    chevron.hdr = NMHDR{rebar, 0, static_cast<UINT>(RBN_CHEVRONPUSHED)};
    // Starts 10 pixels into "Save", so that button is only partly visible and counts as hidden,
    // while "Open" stays whole. The rectangle is then mapped from tool bar to rebar coordinates.
    chevron.rc = RECT{second.left + 10, 0, second.left + 24, 22};
    ::MapWindowPoints(tools, rebar, reinterpret_cast<POINT*>(&chevron.rc), 2);
    std::vector<int> commands;
    ASSERT_TRUE(::SetWindowSubclass(f.frame.m_hWnd, RecordCommands, 1, reinterpret_cast<DWORD_PTR>(&commands)));
    INPUT keys[4]{};
    // Fills Down pressed, Down released, Enter pressed, Enter released; odd entries are the
    // releases.
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = i < 2 ? VK_DOWN : VK_RETURN;
        keys[i].ki.dwFlags = i % 2 ? KEYEVENTF_KEYUP : 0;
    }
    // Down twice and then Enter: the first Down selects "Save", the second "Print". The keys are
    // queued before the notification because the menu runs its own message loop, and the call does
    // not return until it closes.
    INPUT sequence[6] = {keys[0], keys[1], keys[0], keys[1], keys[2], keys[3]};
    ::SendInput(6, sequence, sizeof(INPUT));
    ::SetTimer(nullptr, 0, 3000, EndMenuLate);
    ::SendMessageW(f.frame.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&chevron));
    // A menu choice can arrive as a posted message, so the queue is emptied before the recorded
    // commands are compared.
    PumpMessages();
    EXPECT_EQ(commands, std::vector<int>{7003});
    ::RemoveWindowSubclass(f.frame.m_hWnd, RecordCommands, 1);
    ::DestroyWindow(rebar);
}

namespace {

// The owner's handler: takes command 9001 and the key F5.
class OwnerHandler : public CActionHandler {
public:
    HWND GetAcceleratorWindow() override { return nullptr; }
    // Notes each command it is offered, including those it declines, so a test can see what
    // reached the owner.
    bool ExecuteAction(int commandId) override
    {
        commands.push_back(commandId);
        return commandId == 9001;
    }
    // Works the same way for keys: recorded first, then accepted only if it is F5.
    bool TranslateAccelerator(MSG* message) override
    {
        keys.push_back(static_cast<int>(message->wParam));
        return message->wParam == VK_F5;
    }
    std::vector<int> commands;
    std::vector<int> keys;
};

} // namespace

TEST(DockFrame, KeysAndCommandsTheDockWindowLeavesGoToItsOwnersHandler)
{
    FrameFixture f;
    OwnerHandler owner;
    IVxlDockWindow* window = f.Make("owned");
    // Keys and commands the dock window does not take itself go on to this handler.
    window->SetParentHandler(&owner);
    EXPECT_EQ(window->GetParentHandler(), &owner);
    window->Activate();
    window->Show(true);
    PumpMessages();

    EXPECT_TRUE(PressKey(window->GetHwnd(), VK_F5));
    EXPECT_TRUE(PressKey(window->GetHwnd(), VK_ESCAPE)) << "the dock window's own key";
    EXPECT_FALSE(PressKey(window->GetHwnd(), 'Q')) << "nobody takes it";
    // Escape is missing because the dock window used it before the owner was asked; Q is listed
    // although the owner declined it.
    EXPECT_EQ(owner.keys, (std::vector<int>{VK_F5, 'Q'}));

    ::SendMessageW(window->GetHwnd(), WM_COMMAND, MAKEWPARAM(9001, 0), 0);
    EXPECT_EQ(owner.commands, std::vector<int>{9001});

    // The handler is a local destroyed before the frame, so the window must drop it first.
    window->SetParentHandler(nullptr);
    window->Release();
}

TEST(DockFrame, TheFrameIsTheCommandTargetOfItsWindow)
{
    FrameFixture f;
    EXPECT_EQ(f.frame.GetActionHandler(), static_cast<IActionHandler*>(&f.frame));
    int runs = 0;
    // Counts through a pointer, so the test reads the number of runs from its own variable.
    struct Counter {
        int* runs;
        int Run(CVxlAction*) { return ++*runs; }
    } counter{&runs};
    CVxlAction* refresh = f.frame.GetActions()->AddAction(9300, -1, 0);
    refresh->SetKey(VK_F6);
    // Marks the key as a virtual key code with no further modifier, so F6 alone triggers the
    // action.
    refresh->SetModifiers(CVxlAction::kVirtualKey);
    refresh->OnExecute.SetOwned(MakeActionEvent(&counter, &Counter::Run));

    // A key in the client view that nothing below takes reaches the frame's
    // accelerators on the way up; so does a command sent to the window.
    EXPECT_TRUE(PressKey(f.client.m_hWnd, VK_F6));
    // The count is read only after pumping, in case the key's command was posted. The WM_COMMAND
    // below needs no pumping, because SendMessage returns after the handler has run.
    PumpMessages();
    EXPECT_EQ(runs, 1);
    ::SendMessageW(f.frame.m_hWnd, WM_COMMAND, MAKEWPARAM(9300, 0), 0);
    EXPECT_EQ(runs, 2);
    // No action is bound to F7, so the climb from the view through the frame ends without a taker.
    EXPECT_FALSE(PressKey(f.client.m_hWnd, VK_F7));
}

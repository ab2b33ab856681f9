// A message box over the window it disables keeps the activation and the
// front when the system hands that window the activation back, as it does
// when a window of another thread that the blocked window owns (a progress
// screen) closes; the user's click on the box then reaches it. A window that
// no box blocks still takes the activation handed to it.

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <thread>

#include "MessagePump.h"
#include "ModalDialogs.h"
#include "RealInput.h"
#include "WindowOrder.h"
#include "platform/window/ModalBoxesInFront.h"

namespace {

constexpr const wchar_t* kCaption = L"Modal box test";

// A plain window class of that background that asks nothing of its owner
// (a static control would, while the owner's thread serves no queue).
const wchar_t* PlainClass(const wchar_t* name, int stockBrush)
{
    WNDCLASSW plain{};
    plain.lpfnWndProc = ::DefWindowProcW;
    plain.hInstance = ::GetModuleHandleW(nullptr);
    plain.hbrBackground = static_cast<HBRUSH>(::GetStockObject(stockBrush));
    plain.lpszClassName = name;
    ::RegisterClassW(&plain);
    return name;
}

// The window a box blocks: black, so that the screen tells it from a box.
class BlockedWindow {
public:
    BlockedWindow()
        : m_hWnd(::CreateWindowExW(0, PlainClass(L"ModalBoxesInFront.Blocked", BLACK_BRUSH), L"Blocked window",
                                   WS_OVERLAPPEDWINDOW, 20, 20, 400, 300, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~BlockedWindow() { ::DestroyWindow(m_hWnd); }
    BlockedWindow(const BlockedWindow&) = delete;
    BlockedWindow& operator=(const BlockedWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }
    // Shown, and the foreground window.
    bool ShowActive() const
    {
        ::ShowWindow(m_hWnd, SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
        return PumpUntil([&] { return ::GetForegroundWindow() == m_hWnd; });
    }

private:
    HWND m_hWnd;
};

// The share of the window's client area that the screen shows in the colour.
double ShareShownIn(HWND window, COLORREF colour)
{
    const ScreenPixels shown(window);
    const int all = shown.Width() * shown.Height();
    return all ? static_cast<double>(all - shown.CountOtherThan(colour)) / all : 0;
}

// A window of a thread of its own over part of the host, owned by it, shown
// (so active) and closed while the host's thread serves no queue: the
// activation the system hands back to the host waits in that queue.
void CloseActiveWindowOfAnotherThread(HWND host)
{
    std::thread other([host] {
        HWND screen = ::CreateWindowExW(WS_EX_TOOLWINDOW, PlainClass(L"ModalBoxesInFront.Screen", WHITE_BRUSH),
                                        L"Working ...", WS_POPUP | WS_BORDER, 100, 120, 300, 120, host, nullptr,
                                        ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(screen, SW_SHOW);
        PumpUntil([&] { return ::GetForegroundWindow() == screen; });
        ::DestroyWindow(screen);
    });
    other.join();
}


// A dialog of the blocked window, as a modal one stands over its owner:
// shown, active, and the owner disabled while it lives.
class OwnedDialog {
public:
    explicit OwnedDialog(HWND owner)
        : m_owner(owner),
          m_hWnd(::CreateWindowExW(WS_EX_DLGMODALFRAME, PlainClass(L"ModalBoxesInFront.Dialog", GRAY_BRUSH),
                                   L"Owned dialog", WS_POPUP | WS_CAPTION, 60, 60, 300, 200, owner, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr))
    {
        ::EnableWindow(m_owner, FALSE);
        ::ShowWindow(m_hWnd, SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
        PumpUntil([&] { return ::GetForegroundWindow() == m_hWnd; });
    }
    ~OwnedDialog()
    {
        ::EnableWindow(m_owner, TRUE);
        ::DestroyWindow(m_hWnd);
    }
    OwnedDialog(const OwnedDialog&) = delete;
    OwnedDialog& operator=(const OwnedDialog&) = delete;

    HWND Hwnd() const { return m_hWnd; }

private:
    HWND m_owner;
    HWND m_hWnd;
};

// A message box over its window, or over a dialog over its window, while the
// window is handed the activation back: the box keeps the activation, stands
// in front of both, shows on the screen and takes the user's click, given
// without first making sure the point is the box's.
TEST(ModalBoxesInFront, AMessageBoxKeepsTheActivationHandedToTheWindowItBlocks)
{
    for (const bool overDialog : {false, true}) {
        SCOPED_TRACE(overDialog ? "box over a dialog over the window" : "box over the window");
        platform::ModalBoxesInFront guard;
        BlockedWindow host;
        ASSERT_TRUE(host.ShowActive());
        std::unique_ptr<OwnedDialog> dialog = overDialog ? std::make_unique<OwnedDialog>(host.Hwnd()) : nullptr;
        const HWND owner = dialog ? dialog->Hwnd() : host.Hwnd();
        CloseActiveWindowOfAnotherThread(host.Hwnd());

        HWND box = nullptr, foreground = nullptr;
        bool inFront = false, shown = false, closedByClick = false;
        std::thread user([&] {
            modal::WaitUntil([&] { return (box = modal::FindMessageBox(kCaption)) != nullptr; });
            if (!box) return;
            // The window itself is handed the activation too, as the box shows.
            ::SetForegroundWindow(host.Hwnd());
            modal::ServeWhatWaited(box);
            foreground = ::GetForegroundWindow();
            const auto frontmost = [&] { return modal::InFrontOf(box, host.Hwnd()) && modal::InFrontOf(box, owner); };
            inFront = frontmost();
            // The screen shows the box's face where the box is, and the order holds.
            shown = modal::WaitUntil([&] { return ShareShownIn(box, ::GetSysColor(COLOR_BTNFACE)) > 0.5; });
            inFront = inFront && frontmost();
            modal::ClickWherever(::GetDlgItem(box, IDOK));
            closedByClick = modal::WaitGone(box);
            if (!closedByClick) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
        const int answer = ::MessageBoxW(owner, L"The box over the window.", kCaption, MB_OK);
        user.join();

        ASSERT_NE(box, nullptr);
        EXPECT_EQ(foreground, box);
        EXPECT_TRUE(inFront);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(closedByClick);
        EXPECT_EQ(answer, IDOK);
    }
}

// A box over a dialog over the window, shown but not active yet (the last
// active popup of the window is still the dialog): the window handed the
// activation hands it to the box, which comes in front of both.
TEST(ModalBoxesInFront, ABoxNotYetActiveOverADialogTakesTheActivationHandedToTheWindow)
{
    platform::ModalBoxesInFront guard;
    BlockedWindow host;
    ASSERT_TRUE(host.ShowActive());
    OwnedDialog dialog(host.Hwnd());
    HWND box = ::CreateWindowExW(WS_EX_DLGMODALFRAME, WC_DIALOG, kCaption, WS_POPUP | WS_CAPTION, 120, 140, 200, 100,
                                 dialog.Hwnd(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(box, nullptr);
    ::EnableWindow(dialog.Hwnd(), FALSE);
    ::ShowWindow(box, SW_SHOWNOACTIVATE);
    EXPECT_EQ(platform::ModalBoxesInFront::BoxBlocking(host.Hwnd()), box);

    ::SetForegroundWindow(host.Hwnd());
    PumpUntil([&] { return ::GetForegroundWindow() == box; });
    EXPECT_EQ(::GetForegroundWindow(), box);
    EXPECT_TRUE(modal::InFrontOf(box, host.Hwnd()));
    EXPECT_TRUE(modal::InFrontOf(box, dialog.Hwnd()));
    ::EnableWindow(dialog.Hwnd(), TRUE);
    ::DestroyWindow(box);
}

TEST(ModalBoxesInFront, AWindowNoBoxBlocksTakesTheActivationHandedToIt)
{
    platform::ModalBoxesInFront guard;
    BlockedWindow host;
    ASSERT_TRUE(host.ShowActive());

    CloseActiveWindowOfAnotherThread(host.Hwnd());
    std::atomic<bool> served{false};
    std::thread sender([&] {
        modal::ServeWhatWaited(host.Hwnd());
        served = true;
    });
    PumpUntil([&] { return served.load(); });
    sender.join();
    EXPECT_EQ(::GetActiveWindow(), host.Hwnd());
}

} // namespace

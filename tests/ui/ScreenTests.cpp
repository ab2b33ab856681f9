// Splash and progress screens on their own UI thread: the windows they
// show, their controls, and a progress bar that keeps painting while the
// owner thread does not pump messages.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <thread>

#include "DialogTestWindows.h"
#include "core/AppContext.h"
#include "ui/screens/VxlProgressScreen.h"
#include "ui/screens/VxlSplashScreen.h"

namespace {

std::wstring ClassOf(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

HWND ChildOfClass(HWND parent, const wchar_t* className)
{
    return FindWindowExW(parent, nullptr, className, nullptr);
}

RECT ChildRect(HWND child)
{
    RECT rect{};
    GetWindowRect(child, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Paints part of a bitmap in one colour.
void PaintBitmap(HBITMAP bitmap, RECT part, COLORREF color)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(memory, &part, brush);
    DeleteObject(brush);
    SelectObject(memory, previous);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A bitmap of the given size in one colour.
HBITMAP SolidBitmap(int cx, int cy, COLORREF color)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
    ReleaseDC(nullptr, screen);
    PaintBitmap(bitmap, RECT{0, 0, cx, cy}, color);
    return bitmap;
}

struct MainWindowInContext {
    explicit MainWindowInContext(HWND window) { GetAppContext()->SetMainWindow(window); }
    ~MainWindowInContext() { GetAppContext()->SetMainWindow(nullptr); }
};

// Waits (for ten seconds at most) until the screen thread has painted what
// was invalidated: the update region is gone, and a message sent to the
// window returns only after the paint that took it.
void WaitRepainted(HWND window)
{
    for (int waited = 0; waited < 10000 && GetUpdateRect(window, nullptr, FALSE); waited += 20) Sleep(20);
    SendMessageW(window, WM_NULL, 0, 0);
}

// What another thread sees of the progress bar after it was covered in
// magenta and invalidated: the position and the share of the bar's middle
// row in the highlight colour (-1 when the bar still shows magenta, that is,
// was never repainted).
struct BarReading {
    int position = -1;
    double filled = -1;
};

BarReading ReadBarFromAnotherThread(HWND bar)
{
    BarReading reading;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        RECT client{};
        GetClientRect(bar, &client);
        HDC dc = GetDC(bar);
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &client, magenta);
        DeleteObject(magenta);
        InvalidateRect(bar, nullptr, TRUE);
        WaitRepainted(bar);
        reading.position = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
        const int y = client.bottom / 2;
        int highlight = 0;
        bool magentaLeft = false;
        for (int x = 0; x < client.right; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            if (pixel == GetSysColor(COLOR_HIGHLIGHT)) ++highlight;
            if (pixel == RGB(255, 0, 255)) magentaLeft = true;
        }
        ReleaseDC(bar, dc);
        reading.filled = magentaLeft ? -1 : static_cast<double>(highlight) / client.right;
        done = true;
    });
    // The owner thread is busy: it sleeps and pumps nothing.
    for (int i = 0; i < 250 && !done; ++i) Sleep(20);
    reader.join();
    return reading;
}

} // namespace

TEST(VxlProgressScreen, KeepsPaintingWhileTheOwnerThreadIsBusy)
{
    auto* screen = new CVxlProgressScreen(nullptr);
    screen->SetPos(3);   // before the window exists: nothing happens
    ASSERT_TRUE(screen->Start());
    HWND window = screen->GetScreenHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_NE(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
    EXPECT_EQ(ClassOf(window), L"VxlProgressScreen");
    EXPECT_EQ(WindowTextOf(window), L"Please Wait...");
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 280);
    EXPECT_EQ(outer.bottom - outer.top, 48 + GetSystemMetrics(SM_CYSMCAPTION) + GetSystemMetrics(SM_CYFRAME));

    HWND bar = screen->GetProgressHwnd();
    HWND text = ChildOfClass(window, L"Static");
    ASSERT_TRUE(bar && text);
    RECT client{};
    GetClientRect(window, &client);
    const RECT textRect = ChildRect(text);
    const RECT barRect = ChildRect(bar);
    EXPECT_EQ(textRect.top, client.bottom - 16);
    EXPECT_EQ(textRect.right, client.right);
    EXPECT_EQ(barRect.bottom, client.bottom - 16);
    EXPECT_EQ(barRect.right, client.right);

    screen->SetText(L"Generating ... ");
    EXPECT_EQ(WindowTextOf(text), L"Generating ... ");
    screen->SetRange(0, 20);
    for (int step : {5, 15}) {
        screen->SetPos(step);
        const BarReading reading = ReadBarFromAnotherThread(bar);
        EXPECT_EQ(reading.position, step);
        EXPECT_NEAR(reading.filled, step / 20.0, 0.12) << "step " << step;
    }

    screen->Close();
    EXPECT_FALSE(IsWindow(window));
}

TEST(VxlSplashScreen, ShowsTextAndBitmapAndGivesTheFocusBack)
{
    TestRoot main(200, 100, true);
    ASSERT_NE(main.Create(), nullptr);
    MainWindowInContext inContext(main.GetHwnd());

    auto* screen = new CVxlSplashScreen;
    ASSERT_TRUE(screen->Start());
    HWND window = screen->GetScreenHwnd();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(ClassOf(window), L"VxlSplashScreen");
    EXPECT_EQ(WindowTextOf(window), L"Loading ...");
    EXPECT_EQ(GetWindow(window, GW_OWNER), main.GetHwnd());

    HWND text = ChildOfClass(window, L"Static");
    ASSERT_NE(text, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    RECT textRect = ChildRect(text);
    EXPECT_EQ(textRect.left, 0);
    EXPECT_EQ(textRect.bottom - textRect.top, 22);
    EXPECT_EQ(textRect.top, (client.bottom - 22) / 2);
    screen->SetText(L"Opening project");
    EXPECT_EQ(WindowTextOf(text), L"Opening project");

    HBITMAP first = SolidBitmap(20, 30, RGB(200, 0, 0));
    screen->SetBitmap(first);
    EXPECT_EQ(ChildRect(text).left, 20);
    screen->SetBitmap(first);   // the same bitmap again stays alive
    EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));
    HBITMAP second = SolidBitmap(40, 30, RGB(0, 0, 200));
    screen->SetBitmap(second);
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(ChildRect(text).left, 40);

    // (Hidden before it closes: hiding a top-level window costs the X
    // server a round trip, so once is enough.)
    screen->Show(false);
    EXPECT_FALSE(IsWindowVisible(window));

    screen->Close();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(GetObjectType(second), 0u);
    EXPECT_EQ(GetFocus(), main.GetHwnd());
}

namespace {

// A screen whose window cannot be made: its thread ends before it is ready.
class FailingScreen : public CVxlUIThread {
public:
    ~FailingScreen() override { Stop(); }

protected:
    void CreateScreenWindow() override { throw E_FAIL; }
    void DestroyScreenWindow() override {}
};

} // namespace

TEST(VxlUIThread, StartReturnsWhenTheThreadEndsWithoutAWindow)
{
    FailingScreen screen;
    EXPECT_FALSE(screen.Start());
    EXPECT_FALSE(screen.IsRunning());
}

namespace {

// A screen whose window creation asks the starting thread something (as
// making a window owned by one of its windows does) before it is ready.
class AskingScreen : public CVxlUIThread {
public:
    explicit AskingScreen(HWND asked) : m_asked(asked) {}
    ~AskingScreen() override { Stop(); }
    LRESULT answer = 0;

protected:
    void CreateScreenWindow() override { answer = SendMessageW(m_asked, WM_GETTEXTLENGTH, 0, 0); }
    void DestroyScreenWindow() override {}

private:
    HWND m_asked;
};

} // namespace

// While it waits for the screen, the starting thread answers what the
// screen thread asks it, but runs nothing queued for it: a command posted
// before (a click, a menu choice) must not run in the middle of the work
// that shows the screen, only after it.
TEST(VxlUIThread, StartAnswersTheScreenThreadButLeavesQueuedCommandsForLater)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"four", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    const UINT kQueued = WM_APP + 7;
    PostMessageW(window, kQueued, 0, 0);
    AskingScreen screen(window);
    ASSERT_TRUE(screen.Start());
    EXPECT_EQ(4, screen.answer);
    MSG message{};
    EXPECT_TRUE(PeekMessageW(&message, window, kQueued, kQueued, PM_REMOVE)) << "the queued command ran during Start";
    screen.Stop();
    DestroyWindow(window);
}

namespace {

// A bitmap whose left half is red and right half cyan (the transparent
// colour).
HBITMAP HalfCyanBitmap(int cx, int cy)
{
    HBITMAP bitmap = SolidBitmap(cx, cy, RGB(200, 0, 0));
    PaintBitmap(bitmap, RECT{cx / 2, 0, cx, cy}, RGB(0, 255, 255));
    return bitmap;
}

// Pixels of the screen window read from the owner thread after the screen
// thread repainted it.
std::vector<COLORREF> PixelsAfterRepaint(HWND window, const std::vector<POINT>& points)
{
    InvalidateRect(window, nullptr, FALSE);
    WaitRepainted(window);
    HDC dc = GetDC(window);
    std::vector<COLORREF> pixels;
    for (const POINT& point : points) pixels.push_back(GetPixel(dc, point.x, point.y));
    ReleaseDC(window, dc);
    return pixels;
}

} // namespace

TEST(VxlSplashScreen, PaintsTheBitmapOnTheFaceColourCentredInTheWorkArea)
{
    auto* screen = new CVxlSplashScreen;
    ASSERT_TRUE(screen->Start());
    HWND window = screen->GetScreenHwnd();
    ASSERT_TRUE(IsWindow(window));

    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), L"VxlSplashScreen", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS));
    EXPECT_EQ(info.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    EXPECT_EQ(info.hCursor, LoadCursorW(nullptr, IDC_ARROW));

    // No owner: centred in the work area.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 295);
    EXPECT_EQ(outer.bottom - outer.top, 84 + GetSystemMetrics(SM_CYSMCAPTION) + GetSystemMetrics(SM_CYFRAME));
    EXPECT_NEAR(outer.left, (work.left + work.right - 295) / 2, 1);
    EXPECT_NEAR(outer.top, (work.top + work.bottom - (outer.bottom - outer.top)) / 2, 1);

    screen->SetBitmap(HalfCyanBitmap(20, 30));
    RECT client{};
    GetClientRect(window, &client);
    const int top = (client.bottom - 30) / 2;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Red half, cyan half (transparent), above the bitmap, right of it.
    const std::vector<POINT> points{{5, top + 15}, {15, top + 15}, {5, top - 3}, {30, 2}};
    EXPECT_EQ(PixelsAfterRepaint(window, points), (std::vector<COLORREF>{RGB(200, 0, 0), face, face, face}));

    screen->Close();
}

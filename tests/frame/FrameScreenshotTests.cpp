/*
 * Builds a 640 x 240 frame with a command bar, a logo band and a status bar, paints it and copies
 * its client area into a vector of pixels. The picture is saved to the temp folder and then judged
 * by its number of colours and by the rows where the colour changes often. Sizes must be settled
 * first: the rebar gets its height once its bands have their children, and the status bar is sent
 * WM_SIZE after its panes are set up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BmpFile.h"
#include "FrameTestWindows.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "frame/rebar/VxlReBar.h"
#include "frame/statusbar/VxlStatusBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

namespace {

// The window's client area as the screen shows it, top row first.
std::vector<DWORD> Capture(HWND window, int& width, int& height)
{
    RECT client{};
    ::GetClientRect(window, &client);
    width = client.right;
    height = client.bottom;
    BITMAPINFO info{};
    // The negative height makes the bitmap top-down, so pixel (x, y) is at y * width + x. At 32
    // bits a pixel the rows have no padding and can be copied as one run.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC windowDC = ::GetDC(window);
    HBITMAP shot = ::CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = ::CreateCompatibleDC(windowDC);
    HGDIOBJ old = ::SelectObject(memory, shot);
    ::BitBlt(memory, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    ::GdiFlush();
    // GDI may batch the BitBlt, so the flush has to come before the bits are read directly. The
    // copy has to come before DeleteObject, which frees them.
    std::vector<DWORD> pixels(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + width * height);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::ReleaseDC(window, windowDC);
    ::DeleteObject(shot);
    return pixels;
}

// Items get consecutive ids from firstId: two items from 9601 are 9601 and 9602. The popup is
// returned as a raw pointer, and the caller takes ownership.
CVxlPopupMenu* Popup(const wchar_t* label, std::vector<const wchar_t*> items, int firstId)
{
    auto* popup = new CVxlPopupMenu(-1);
    popup->m_label.AssignText(label);
    for (const wchar_t* text : items) {
        auto* item = new CVxlMenuItem(nullptr, firstId++);
        item->GetAction()->SetLabel(text);
        popup->AddChild(std::unique_ptr<CVxlMenu>(item));
    }
    return popup;
}

} // namespace

// The frame's bars together, as the host shows them: a command bar in the
// rebar's "menu" band, a logo band, and the status bar with the host's panes.
// The capture is saved for people to look at and checked for content.
TEST(FrameBars, AFrameShowsCommandBarRebarAndStatusBar)
{
    FrameHost frame(640, 240, true);
    frame.Create();
    CVxlReBar rebar;
    rebar.SetParent(&frame);
    rebar.Create();
    auto* commandBar = new CVxlCommandBarWindow;
    auto* menus = new CVxlMenuBar;
    menus->AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&File", {L"&Open...", L"E&xit"}, 9601)));
    menus->AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&Edit", {L"&Copy"}, 9611)));
    menus->AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&View", {L"&Status bar"}, 9621)));
    menus->AddChild(std::unique_ptr<CVxlMenu>(Popup(L"&Help", {L"&About"}, 9631)));
    commandBar->SetMenuBar(std::unique_ptr<CVxlMenuBar>(menus));
    IVxlReBarBand* menuBand = rebar.FindBand("menu");
    menuBand->SetChild(commandBar);
    SizedChild logo(200, 24);
    logo.SetBackgroundColor(RGB(30, 90, 160));
    rebar.FindBand("clogo")->SetChild(&logo);
    menuBand->Maximize();
    // The bottom stays 0 until the rebar has worked out its own height from the bands filled
    // above.
    RECT top{0, 0, 640, 0};
    rebar.CalcDefaultSize();
    SIZE rebarSize{};
    rebar.GetDefaultSize(&rebarSize);
    top.bottom = rebarSize.cy;
    rebar.SetBounds(&top);

    CVxlStatusBar status;
    status.SetParent(&frame);
    status.Create();
    const struct {
        const char* name;
        int width, stretch;
        const wchar_t* text;
    } panes[] = {{"info", 1, 5, L"Ready"}, {"file", 30, 2, L"Lap 7.ld"}, {"cursor", 80, 5, L"12.345 s"},
                 {"data", 10, 1, L"3 logs"}, {"ctrl", 90, 1, L"Playing"}};
    for (const auto& pane : panes) {
        IVxlStatusBarPane* made = status.FindPane(pane.name);
        made->SetWidth(pane.width);
        made->SetStretch(pane.stretch);
    }
    for (const auto& pane : panes) status.FindPane(pane.name)->SetText(pane.text);
    ::SendMessageW(status.m_hWnd, WM_SIZE, 0, 0);
    ::RedrawWindow(frame.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // RDW_UPDATENOW has made the windows paint before the call above returned; this handles what
    // is still queued, so that the capture comes last.
    PumpMessages();

    int width = 0, height = 0;
    const std::vector<DWORD> pixels = Capture(frame.m_hWnd, width, height);
    ASSERT_EQ(static_cast<int>(pixels.size()), 640 * 240);
    wchar_t folder[MAX_PATH]{};
    ::GetTempPathW(MAX_PATH, folder);
    EXPECT_TRUE(SaveBmp(std::wstring(folder) + L"vexlo-frame-bars.bmp", pixels, width, height));

    // The bar rows hold text: several colours and many edges; the middle of
    // the frame is plain.
    const auto rowsWithEdges = [&](int from, int to) {
        int rows = 0;
        for (int y = from; y < to; ++y) {
            int edges = 0;
            // Counts the pixels that differ from their left neighbour, so x starts at 1. A plain
            // row gives 0 and a single thin vertical line gives 2, both below the 6 that a row of
            // text is expected to reach.
            for (int x = 1; x < width; ++x) edges += pixels[y * width + x] != pixels[y * width + x - 1];
            rows += edges >= 6;
        }
        return rows;
    };
    std::set<DWORD> colours(pixels.begin(), pixels.end());
    EXPECT_GE(colours.size(), 4u);
    EXPECT_GE(rowsWithEdges(0, rebarSize.cy), 4);
    // Screen coordinates are mapped to the frame's client area, as two points, so that they can
    // serve as row numbers in the capture.
    RECT statusRect{};
    ::GetWindowRect(status.m_hWnd, &statusRect);
    ::MapWindowPoints(nullptr, frame.m_hWnd, reinterpret_cast<POINT*>(&statusRect), 2);
    EXPECT_EQ(statusRect.bottom, 240);
    EXPECT_GE(rowsWithEdges(statusRect.top, statusRect.bottom), 4);
    // Ten rows are left out at either end to keep the edges of the bars out of the plain area.
    EXPECT_EQ(rowsWithEdges(rebarSize.cy + 10, statusRect.top - 10), 0);

    // The test owns the command bar, so the band must let go of it before it is deleted.
    menuBand->SetChild(nullptr);
    delete commandBar;
}

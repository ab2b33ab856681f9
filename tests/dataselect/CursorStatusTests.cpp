// The cursor's place in the host's status bar, through the real program: a
// time/distance graph's cursor moved by the mouse and the keys shows its
// time and distance from the main lap's start in the status bar's "cursor"
// pane, linked through the Data dock's cursor port or, unlinked, through the
// session's profile; with the datum shown the differences to it follow.
// The pane is drawn by the program: its text is read back from the screen
// as the ink of the text a test draws in the pane's font.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MessagePump.h"
#include "RealInput.h"
#include "ProgramRoad.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "core/tstring.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "display/window/CustomControl.h"
#include "interfaces/host/IVxlStatusBar.h"
#include "platform/gdi/ScreenPixels.h"
#include "tdgraph/axes/RangeAxis.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/XYGraph.h"

namespace {

// The circuit log (laps 1-6, 6-10 and 10-20 s; Lap 2 the fastest) with a
// distance channel of 2 m a sample at 10 Hz: 20 m a second, sample i at
// i / 10 s.
constexpr double kMetresPerSecond = 20.0;

// The text of a picture: its dark pixels (the pane's edges and separators
// are lighter), cropped to their extent.
struct Ink {
    int width = 0, height = 0;
    std::vector<bool> dots;
    bool operator==(const Ink&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ink& ink)
{
    out << ink.width << "x" << ink.height << "\n";
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) out << (ink.dots[static_cast<size_t>(y) * ink.width + x] ? '#' : '.');
        out << "\n";
    }
    return out;
}

bool IsDark(DWORD pixel)
{
    return (pixel & 0xFF) < 100 && ((pixel >> 8) & 0xFF) < 100 && ((pixel >> 16) & 0xFF) < 100;
}

Ink InkOf(const std::vector<DWORD>& pixels, int width, int height)
{
    Ink ink;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (IsDark(pixels[static_cast<size_t>(y) * width + x])) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return ink;
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) ink.dots.push_back(IsDark(pixels[static_cast<size_t>(y) * width + x]));
    return ink;
}

// The "cursor" pane of the host's status bar: its part of the bar's
// window, a little wider (the text may start on the part's edge).
struct CursorPane {
    HWND bar = nullptr;
    RECT part{};
};

CursorPane FindCursorPane()
{
    CursorPane pane;
    IVxlStatusBar* bar = GetAppContext() ? GetAppContext()->GetStatusBar() : nullptr;
    IVxlStatusBarPane* cursor = bar ? bar->FindPane("cursor") : nullptr;
    if (!cursor || cursor->GetIndex() < 0) return pane;
    pane.bar = bar->GetHwnd();
    SendMessageW(pane.bar, SB_GETRECT, cursor->GetIndex(), reinterpret_cast<LPARAM>(&pane.part));
    InflateRect(&pane.part, 2, 0);
    return pane;
}

std::vector<DWORD> ShownPixels(const CursorPane& pane)
{
    RECT screen = pane.part;
    MapWindowPoints(pane.bar, HWND_DESKTOP, reinterpret_cast<POINT*>(&screen), 2);
    return platform::CopyScreenPixels(screen);
}

// What the pane shows.
Ink ShownInk(const CursorPane& pane)
{
    RedrawWindow(pane.bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump(2);
    return InkOf(ShownPixels(pane), pane.part.right - pane.part.left, pane.part.bottom - pane.part.top);
}

// The pane's background: its commonest colour.
COLORREF Background(const CursorPane& pane)
{
    std::map<DWORD, int> counts;
    for (DWORD pixel : ShownPixels(pane)) ++counts[pixel & 0xFFFFFF];
    const auto commonest = std::max_element(counts.begin(), counts.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    const DWORD pixel = commonest == counts.end() ? 0xFFFFFF : commonest->first;
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// The text as a status bar pane shows an owner-drawn text: the bar's font
// at weight 700, vertically centred in the part, black on the pane's
// background.
Ink TextInk(const CursorPane& pane, const std::wstring& text)
{
    const int width = 1000, height = pane.part.bottom - pane.part.top;
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(pane.bar, WM_GETFONT, 0, 0)), sizeof(font), &font);
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&font);
    // Drawn where the screen's drawing is done (a bitmap of the screen's
    // kind), so that the glyphs come out as the pane's do.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldBitmap = SelectObject(memory, picture);
    HGDIOBJ oldFont = SelectObject(memory, bold);
    RECT all{0, 0, width, height};
    // Anti-aliased edges take the background's colour into their own.
    HBRUSH background = CreateSolidBrush(Background(pane));
    FillRect(memory, &all, background);
    DeleteObject(background);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(0, 0, 0));
    DrawTextW(memory, text.c_str(), -1, &all, DT_SINGLELINE | DT_VCENTER);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    GetDIBits(memory, picture, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(picture);
    DeleteObject(bold);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return InkOf(pixels, width, height);
}

// The pane comes to show the text (the program's messages pumped
// meanwhile, keys through the components' accelerators as the main loop
// hands them).
testing::AssertionResult Shows(const CursorPane& pane, const std::wstring& text)
{
    const bool shown = PumpUntil([&] { return ShownInk(pane) == TextInk(pane, text); }, 8000,
                                 [](MSG& message) { return TranslateControlAccelerator(&message); });
    if (shown) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the pane does not show \"" << ToUtf8(text.c_str()) << "\"\nshown "
                                       << ShownInk(pane) << "expected " << TextInk(pane, text);
}

// Times as the status bar writes them: minutes, seconds and milliseconds.
std::wstring Clock(double seconds)
{
    const long milliseconds = std::lround(std::fabs(seconds) * 1000);
    tstring text;
    text.Format(L"%ld:%02ld.%03ld", milliseconds / 60000, milliseconds / 1000 % 60, milliseconds % 1000);
    return (seconds < 0 ? L"-" : L"") + std::wstring(text.c_str());
}

std::wstring Metres(double metres, int decimals)
{
    tstring text;
    text.Format(L"%.*f", decimals, metres);
    return text.c_str();
}

class CursorStatus : public ProgramRoad {
protected:
    std::string Log() const override { return CircuitTestLog(2); }
};

} // namespace

TEST_F(CursorStatus, TheGraphsCursorAndDatumShowInTheStatusBarsCursorPane)
{
    CDelvarSession* session = NewCircuitProject(1280, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    CDelvarProfile* profile = session->GetProfile();
    CRange* lap = profile->GetFirstRange();
    ASSERT_NE(lap, nullptr);
    ASSERT_EQ(lap->GetName(), L"Lap 2");
    IControl* control = AddGraph(session);
    ASSERT_NE(control, nullptr);
    auto* graph = dynamic_cast<CXYControl*>(control);
    ASSERT_NE(graph, nullptr);
    CChannel* speed = lap->GetDataSource()->GetLayer(tstring())->FindChannel(CQualifiedName("Speed"));
    CChannel* distance = lap->GetDataSource()->GetLayer(tstring())->FindChannel(CQualifiedName("Corr Dist"));
    ASSERT_NE(speed, nullptr);
    ASSERT_NE(distance, nullptr);
    graph->DropChannel(speed);
    Pump(20);
    // Distances show with the distance channel's display decimals and unit
    // (none without a unit of that symbol in the program's units).
    const int decimals = distance->GetDescriptor()->GetDisplayDPS();
    IUnit* unit = distance->GetDescriptor()->GetUnit();
    const std::wstring unitText = unit ? unit->GetDisplay().c_str() : L"";
    const CursorPane pane = FindCursorPane();
    ASSERT_NE(pane.bar, nullptr);

    // The cursor lands on the samples of the graph's trace.
    graph->GetCursor()->SetSnapMode(tdgraph::kSnapSample);
    graph->GetDatum()->SetSnapMode(tdgraph::kSnapSample);
    CXYRangeAxis* axis = graph->GetRangeAxis();
    const RECT r = axis->GetRect();
    const RECT plot = graph->GetActiveGraph()->GetPlotRect();
    const int y = (plot.top + plot.bottom) / 2;
    double viewStart = 0, viewEnd = 0;
    ASSERT_TRUE(axis->GetViewTimeExtent(viewStart, viewEnd, false));
    const double lapStart = lap->GetStartTime() / 1e6;
    // The lap's seconds from its start at the sample nearest to a pixel (the
    // band's last pixel shows the view's end).
    auto secondsAt = [&](int x) {
        const double at = (viewStart + (viewEnd - viewStart) * (x - r.left) / (r.right - r.left - 1)) / 1e6;
        return std::nearbyint(at * 10) / 10 - lapStart;
    };
    auto cursorText = [&](double seconds) {
        return L"Time  " + Clock(seconds) + L" [s]      Distance  " + Metres(seconds * kMetresPerSecond, decimals) +
               L" [" + unitText + L"]";
    };

    // Linked (as a new graph is), the mouse moves the Data dock's cursor,
    // whose text the pane shows.
    const int x1 = r.left + (r.right - r.left) * 3 / 10;
    const double t1 = secondsAt(x1);
    ClickAt(graph->GetWindow(), POINT{x1, y});
    ASSERT_TRUE(Shows(pane, cursorText(t1)));
    // The comparison tells texts apart: a millisecond more is not shown.
    EXPECT_FALSE(ShownInk(pane) == TextInk(pane, cursorText(t1 + 0.001)));

    // The keys step it by samples.
    PressKeys({VK_RIGHT});
    ASSERT_TRUE(Shows(pane, cursorText(t1 + 0.1)));
    PressKeys({VK_HOME});
    ASSERT_TRUE(Shows(pane, cursorText(0)));

    // Unlinked, the graph tells the session, whose profile hands the cursor
    // to the Data dock's text.
    graph->SetLinkCursor(false);
    graph->SetLinkDatum(false);
    const int x2 = r.left + (r.right - r.left) * 6 / 10;
    const double t2 = secondsAt(x2);
    ClickAt(graph->GetWindow(), POINT{x2, y});
    ASSERT_TRUE(Shows(pane, cursorText(t2)));

    // With the datum shown (placed on the sample nearest a fifth of the
    // way), the cursor clicked elsewhere shows the differences to it.
    graph->SetShowDatum(true);
    const int x3 = r.left + (r.right - r.left) * 2 / 10, x4 = r.left + (r.right - r.left) * 7 / 10;
    const double t3 = secondsAt(x3), t4 = secondsAt(x4);
    graph->GetDatum()->GetSnapper()->SnapToPixel(x3);
    ClickAt(graph->GetWindow(), POINT{x4, y});
    EXPECT_TRUE(Shows(pane, L"Time  " + Clock(t4) + L"  \x0394 " + Clock(t4 - t3) + L" [s]      Distance  " +
                                Metres(t4 * kMetresPerSecond, decimals) + L"  \x0394 " +
                                Metres((t4 - t3) * kMetresPerSecond, decimals) + L" [" + unitText + L"]"));
    control->Release();

    // The closed project's panels take their text out of the pane.
    IVxlStatusBarPane* cursorPane = GetAppContext()->GetStatusBar()->FindPane("cursor");
    EXPECT_NE(cursorPane->GetDrawData(), nullptr);
    ASSERT_TRUE(frame->CloseCurrentProject(false));
    EXPECT_EQ(cursorPane->GetDrawData(), nullptr);
}

// The status bar's "file" and "data" panes name the Main lap's log and the
// Data dock's panel while a project has them, and nothing once it is closed,
// nor in the next new project before a log is opened.
TEST_F(CursorStatus, TheLogsNameLeavesTheStatusBarWithItsProject)
{
    auto paneText = [](const char* name) {
        IVxlStatusBar* bar = GetAppContext() ? GetAppContext()->GetStatusBar() : nullptr;
        IVxlStatusBarPane* pane = bar ? bar->FindPane(name) : nullptr;
        if (!pane || pane->GetIndex() < 0) return std::wstring(L"<no pane>");
        wchar_t text[256] = {};
        SendMessageW(bar->GetHwnd(), SB_GETTEXTW, pane->GetIndex(), reinterpret_cast<LPARAM>(text));
        return std::wstring(text);
    };
    ASSERT_NE(NewCircuitProject(1280, 900), nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    EXPECT_EQ(paneText("file"), L"Spa 23-07.ld");
    EXPECT_NE(paneText("data"), L"");

    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump(5);
    EXPECT_EQ(paneText("file"), L"") << "after closing the project";
    EXPECT_EQ(paneText("data"), L"") << "after closing the project";

    ASSERT_TRUE(frame->CreateNewProject());
    Pump(30);
    EXPECT_EQ(paneText("file"), L"") << "in a new project";
}

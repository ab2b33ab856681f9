// A worksheet printed through a test printer into a memory page: the header
// frame and lines at the places the page's font metrics give, components
// placed below it, scaled down (never up) or fitted by resizing the canvas.
#include <gtest/gtest.h>

#include <windows.h>

#include "MessagePump.h"
#include "TestComponents.h"
#include "TestPagePrinter.h"
#include "TestHost.h"
#include "TestTree.h"
#include "core/AppContext.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/PageHeader.h"

namespace {

// Gives the header a main range with a red swatch, and a reference range
// only when asked.
class CHeaderSession : public CTestSession {
public:
    void FillPageHeader(PageHeaderValues& values) override
    {
        auto swatch = [](COLORREF color) {
            return [color](HDC dc, int x, int y) {
                HBRUSH brush = ::CreateSolidBrush(color);
                RECT r{x, y, x + 11, y + 11};
                ::FillRect(dc, &r, brush);
                ::DeleteObject(brush);
            };
        };
        values.cursorTime = L"Time  1:02.500 [s]";
        values.main = PageHeaderRange{L"[1:30.000] Lap 3, dry", swatch(RGB(255, 0, 0))};
        if (withReference) values.reference = PageHeaderRange{L"[1:31.000] Lap 4, dry", swatch(RGB(0, 0, 255))};
    }
    bool withReference = false;
};

// A white 32-bit page the size of the test printer's page.
class MemoryPage {
public:
    MemoryPage(int width, int height) : m_width(width), m_height(height)
    {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_previous = ::SelectObject(m_dc, m_bitmap);
        RECT all{0, 0, width, height};
        ::FillRect(m_dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    }
    ~MemoryPage()
    {
        ::SelectObject(m_dc, m_previous);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD p = m_bits[static_cast<size_t>(y) * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    bool Ink(int x, int y) const { return At(x, y) != RGB(255, 255, 255); }
    // The last row (from the top) of the column with dark ink, or -1.
    int LowestDark(int x) const
    {
        for (int y = m_height - 1; y >= 0; --y)
            if (At(x, y) == RGB(0, 0, 0)) return y;
        return -1;
    }
    int RightmostDark(int y) const
    {
        for (int x = m_width - 1; x >= 0; --x)
            if (At(x, y) == RGB(0, 0, 0)) return x;
        return -1;
    }

private:
    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    DWORD* m_bits = nullptr;
};

// L of a 10-point Tahoma on a page mapped to points at the given resolution,
// in points: the header's line height as the page's metrics give it.
int LineHeightInPoints(SIZE dpi)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, 72, 72, nullptr);
    ::SetViewportExtEx(dc, dpi.cx, dpi.cy, nullptr);
    LOGFONTW font{};
    font.lfHeight = -10;
    wcscpy_s(font.lfFaceName, L"Tahoma");
    HFONT tahoma = ::CreateFontIndirectW(&font);
    HGDIOBJ old = ::SelectObject(dc, tahoma);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::DeleteObject(tahoma);
    ::DeleteDC(dc);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

class WorksheetPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        tree.sheets.session = &session;
        sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(L"Lap");
        host = CreateHost(1000, 500);
        RECT area{0, 0, 400, 200};
        canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        ASSERT_NE(nullptr, canvas);
        ASSERT_EQ(nullptr, GetAppContext()->GetPrinter());
        GetAppContext()->SetPrinter(&printer);
    }
    void TearDown() override
    {
        GetAppContext()->SetPrinter(nullptr);
        tree.sheets.sheets.clear();
        ::DestroyWindow(host);
    }
    void SizeCanvas(int width, int height)
    {
        ::SetWindowPos(canvas, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
    }
    CTestDial* AddDial(RECT grid)
    {
        auto* dial = NewComponent<CTestDial>();
        dial->Initialise();
        dial->SetName(L"Dial [1]");
        dial->SetGridRect(grid);
        sheet->AddControl(dial);
        dial->Release();
        return dial;
    }

    TestTree tree;
    CHeaderSession session;
    CTestPagePrinter printer;
    CWorksheet* sheet = nullptr;
    HWND host = nullptr;
    HWND canvas = nullptr;
};

} // namespace

TEST_F(WorksheetPrint, TheHeaderIsFramedAndRuledAtTheLineHeightOfThePage)
{
    // 1600 x 1200 pixels at 144 dpi: 800 x 600 points, two pixels a point.
    const int L = LineHeightInPoints(printer.dpi);
    ASSERT_GT(L, 5);
    MemoryPage page(1600, 1200);
    ASSERT_TRUE(sheet->RenderPage(page.dc(), 0));

    // The frame from (0, 0) to (800, 6L) points, the rule at 3L from 96 to 704.
    EXPECT_TRUE(page.Ink(800, 0));
    EXPECT_EQ(2 * 6 * L - 1, page.LowestDark(20)) << "frame bottom at 6L";
    EXPECT_TRUE(page.Ink(0, 6 * L));
    EXPECT_GE(page.RightmostDark(3 * L), 1598);
    for (const int x : {193, 800, 1406}) EXPECT_TRUE(page.Ink(x, 2 * 3 * L)) << x;
    for (const int x : {150, 1450}) EXPECT_FALSE(page.Ink(x, 2 * 3 * L)) << x;

    // "Worksheet:" starts at x0 = 96 points on the first text line.
    int leftmost = -1;
    for (int x = 4; x < 600 && leftmost < 0; ++x)
        for (int y = L; y < 3 * L; ++y)
            if (page.At(x, y) == RGB(0, 0, 0)) {
                leftmost = x;
                break;
            }
    EXPECT_GE(leftmost, 192);
    EXPECT_LE(leftmost, 200);
}

TEST_F(WorksheetPrint, RangeLinesShowOnlyForTheRangesThereAre)
{
    const int L = LineHeightInPoints(printer.dpi);
    struct Case {
        bool reference;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        session.withReference = c.reference;
        MemoryPage page(1600, 1200);
        sheet->RenderPage(page.dc(), 0);
        // Swatches 11 points square at x0 = 96, y = 7L/2 and 9L/2.
        EXPECT_EQ(RGB(255, 0, 0), page.At(2 * 96 + 10, 2 * (7 * L / 2) + 10));
        EXPECT_EQ(c.reference ? RGB(0, 0, 255) : RGB(255, 255, 255), page.At(2 * 96 + 10, 2 * (9 * L / 2) + 10));
        bool referenceText = false;
        for (int x = 2 * 110; x < 1400 && !referenceText; ++x)
            referenceText = page.At(x, 2 * (9 * L / 2) + 8) == RGB(0, 0, 0) ||
                            page.At(x, 2 * (9 * L / 2) + 12) == RGB(0, 0, 0);
        EXPECT_EQ(c.reference, referenceText);
    }
}

TEST_F(WorksheetPrint, ComponentsSitBelowTheHeaderScaledDownNeverUp)
{
    const int L = LineHeightInPoints(printer.dpi);
    const int top = 2 * 7 * L;   // the header's height in pixels
    AddDial(RECT{0, 0, 100, 100});
    struct Case {
        SIZE canvas;
        int right, bottom;   // the frame's last pixels on the page
    };
    // 400 x 200 at full size is 800 x 400 pixels; 1600 x 200 is twice the
    // page's width and prints at half size: 1600 x 200 pixels.
    for (const Case c : {Case{{400, 200}, 799, top + 399}, Case{{1600, 200}, 1599, top + 199}}) {
        SizeCanvas(c.canvas.cx, c.canvas.cy);
        MemoryPage page(1600, 1200);
        ASSERT_TRUE(sheet->RenderPage(page.dc(), 0));
        EXPECT_NEAR(c.bottom, page.LowestDark(c.right / 2), 1) << c.canvas.cx;
        EXPECT_NEAR(c.right, page.RightmostDark(top + 50), 1) << c.canvas.cx;
    }
}

TEST_F(WorksheetPrint, FittingToThePageResizesTheCanvasAndGivesItBack)
{
    const int L = LineHeightInPoints(printer.dpi);
    auto* dial = AddDial(RECT{0, 0, 100, 100});
    printer.fit = true;
    RECT before{};
    ::GetClientRect(canvas, &before);
    MemoryPage page(1600, 1200);
    ASSERT_TRUE(sheet->RenderPage(page.dc(), 0));
    // The whole 800 x (600 - 7L) points below the header.
    EXPECT_NEAR(1199, page.LowestDark(800), 2);
    EXPECT_NEAR(1599, page.RightmostDark(2 * 7 * L + 50), 2);
    RECT after{};
    ::GetClientRect(canvas, &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    RECT pixels{};
    dial->GetRect(&pixels);
    EXPECT_EQ(400, pixels.right);
    EXPECT_EQ(200, pixels.bottom);
}

TEST_F(WorksheetPrint, WithoutComponentsOnlyTheHeaderPrintsAndAnEmptyLayoutDividesByNothing)
{
    const int L = LineHeightInPoints(printer.dpi);
    {
        MemoryPage page(1600, 1200);
        EXPECT_TRUE(sheet->RenderPage(page.dc(), 0));
        for (const int y : {2 * 7 * L + 10, 600, 1100}) EXPECT_FALSE(page.Ink(800, y)) << y;
    }
    // A canvas of no size: components of no size, nothing to scale by.
    AddDial(RECT{0, 0, 100, 100});
    SizeCanvas(0, 0);
    MemoryPage page(1600, 1200);
    EXPECT_TRUE(sheet->RenderPage(page.dc(), 0));
    EXPECT_TRUE(page.Ink(800, 0));
}

TEST_F(WorksheetPrint, PrintAsksTheHostsPrinterForOnePageOverTheCanvas)
{
    EXPECT_EQ(0, sheet->Print());
    EXPECT_EQ(canvas, printer.dialogOwner);
    EXPECT_EQ(static_cast<DWORD>(PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_NOCURRENTPAGE), printer.dialogFlags);
}

// The shared printer settings and the host's heap texts.
#include <gtest/gtest.h>

#include "host/print/VxlPrinter.h"
#include "host/print/VxlString.h"

namespace {

TEST(Printer, StartsLandscapeAndFittedToThePage)
{
    auto* printer = new CVxlPrinter;
    EXPECT_EQ(DMORIENT_LANDSCAPE, printer->GetOrientation());
    EXPECT_TRUE(printer->GetFitToPage());
    printer->SetFitToPage(false);
    EXPECT_FALSE(printer->GetFitToPage());
    printer->SetOrientation(DMORIENT_PORTRAIT);
    EXPECT_EQ(DMORIENT_PORTRAIT, printer->GetOrientation());
    printer->Delete();
}

// Without a printer every geometry answer is 0 with empty results; with
// one, the results describe it. Either way the orientation written goes into
// the DEVMODE.
TEST(Printer, GeometryAndOrientationFollowTheDefaultPrinter)
{
    auto* printer = new CVxlPrinter;
    RECT paper{1, 1, 1, 1};
    SIZE resolution{1, 1};
    const int havePaper = printer->GetPaperRect(&paper);
    const int haveResolution = printer->GetResolution(&resolution);
    EXPECT_EQ(havePaper, haveResolution);
    if (!havePaper) {
        EXPECT_TRUE(IsRectEmpty(&paper));
        EXPECT_EQ(0, resolution.cx);
        EXPECT_EQ(nullptr, printer->GetDevMode());
    } else {
        EXPECT_GT(resolution.cx, 0);
        EXPECT_GT(paper.right - paper.left, 0);
        printer->SetOrientation(DMORIENT_PORTRAIT);
        auto* mode = static_cast<DEVMODEW*>(GlobalLock(printer->GetDevMode()));
        ASSERT_TRUE(mode);
        EXPECT_EQ(DMORIENT_PORTRAIT, mode->dmOrientation);
        GlobalUnlock(printer->GetDevMode());
    }
    printer->Delete();
}

// 0.4 inch margins from the sheet edge, never outside the printable area.
TEST(Printer, MarginsAreFourTenthsOfAnInchClippedToThePrintableArea)
{
    struct Case {
        const char* what;
        CVxlPrinter::Geometry geometry;
        RECT expected;
    };
    // 600 dpi letter sheet (5100 x 6600) with the printable area 0.25 inch
    // in (150 pixels): the margin edge is 240 - 150 = 90 pixels in.
    const Case cases[] = {
        {"quarter-inch offsets", {{-150, -150, 4950, 6450}, {0, 0, 4800, 6300}, {600, 600}}, {90, 90, 4710, 6210}},
        {"half-inch offsets", {{-300, -300, 4800, 6300}, {0, 0, 4500, 6000}, {600, 600}}, {0, 0, 4500, 6000}},
        {"300 x 150 dpi", {{-10, -10, 2540, 1640}, {0, 0, 2530, 1630}, {300, 150}}, {110, 50, 2420, 1580}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RECT margin = CVxlPrinter::MarginRect(c.geometry);
        EXPECT_EQ(c.expected.left, margin.left);
        EXPECT_EQ(c.expected.top, margin.top);
        EXPECT_EQ(c.expected.right, margin.right);
        EXPECT_EQ(c.expected.bottom, margin.bottom);
    }
}

TEST(HostString, HoldsItsTextUntilDeleted)
{
    IVxlString* text = new CVxlString(tstring(L"Vexlo"));
    EXPECT_STREQ(L"Vexlo", text->GetText());
    text->Delete();
    IVxlString* empty = new CVxlString;
    EXPECT_STREQ(L"", empty->GetText());
    empty->Delete();
}

} // namespace

// Lines of numbers and times measured from their characters' widths during
// a layout pass, and numbers measured from their digits, signs and points
// before they are written, come out as DrawText measures them, in both
// table fonts;
// other text, and measuring outside a pass, go through DrawText; fonts
// selected for cells during a pass, nested or not, are the ones asked for.
#include <gtest/gtest.h>

#include "core/AppContext.h"
#include "frame/fonts/VxlFontMgr.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "reports/FixedText.h"
#include "reports/table/ReportTableCells.h"
#include "reports/table/TextMeasure.h"

namespace {

SIZE DrawTextSize(HDC dc, const wchar_t* text)
{
    RECT rect{0, 0, 0, 0};
    ::DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_CALCRECT);
    return {rect.right, rect.bottom};
}

} // namespace

TEST(TextMeasureTest, NumbersFromCharacterWidthsMatchDrawText)
{
    auto* fonts = new CVxlFontMgr;
    GetAppContext()->SetFontMgr(fonts);
    RegisterReportTableFonts();
    const wchar_t* lines[] = {L" -57.23 ", L" 1:23.456 ", L" 100 ", L" 0.00 ", L"+1,234.5", L" 11111 ", L" -0.1-- "};
    {
        const platform::ClientDC dc(nullptr);
        ASSERT_FALSE(dc.IsNull());
        for (bool bold : {false, true}) {
            const HFONT font = GetReportTableFont(bold);
            ASSERT_TRUE(font);
            platform::ScopedSelectObject selected(dc, font);
            CTextMeasurePass pass(dc);
            for (const wchar_t* line : lines) {
                SIZE fromWidths{};
                ASSERT_TRUE(pass.Measure(dc, font, line, static_cast<int>(wcslen(line)), fromWidths)) << bold;
                const SIZE drawn = DrawTextSize(dc, line);
                EXPECT_EQ(fromWidths.cx, drawn.cx) << bold;
                EXPECT_EQ(fromWidths.cy, drawn.cy) << bold;
                EXPECT_GT(drawn.cx, 0);
            }
            // Numbers not yet written measure, from what their text is
            // made of, as their written text with a blank each side.
            const struct {
                float value;
                int decimals;
            } numbers[] = {{-57.23f, 2}, {9.996f, 2}, {100.0f, 0}, {7233.4f, 0}, {0.06f, 1}, {-1234.5678f, 4}};
            for (const auto& number : numbers) {
                FixedTextShape shape{};
                ASSERT_TRUE(ShapeFixedChars(number.value, number.decimals, shape)) << number.value;
                SIZE fromShape{};
                ASSERT_TRUE(pass.MeasureSpacedFixed(dc, font, shape, fromShape)) << number.value;
                tstring text;
                FormatFixed(text, number.value, number.decimals);
                const tstring spaced = L" " + text + L" ";
                const SIZE drawn = DrawTextSize(dc, spaced.c_str());
                EXPECT_EQ(fromShape.cx, drawn.cx) << number.value;
                EXPECT_EQ(fromShape.cy, drawn.cy) << number.value;
            }
            // Letters, and the prefix sign DrawText treats specially, are
            // left to DrawText.
            SIZE size{};
            EXPECT_FALSE(pass.Measure(dc, font, L"Lap 1", 5, size));
            EXPECT_FALSE(pass.Measure(dc, font, L"1&2", 3, size));
            const SIZE letters = MeasureLine(dc, font, L"Lap 1", 5, DT_SINGLELINE);
            EXPECT_EQ(letters.cx, DrawTextSize(dc, L"Lap 1").cx);
        }
    }
    EXPECT_EQ(CTextMeasurePass::Current(), nullptr);
    UnregisterReportTableFonts();
    GetAppContext()->SetFontMgr(nullptr);
}

TEST(TextMeasureTest, CellFontsSelectedDuringAPassAreTheOnesAsked)
{
    auto* fonts = new CVxlFontMgr;
    GetAppContext()->SetFontMgr(fonts);
    RegisterReportTableFonts();
    {
        const platform::ClientDC dc(nullptr);
        const HFONT normal = GetReportTableFont(false);
        const HFONT bold = GetReportTableFont(true);
        ASSERT_TRUE(normal && bold && normal != bold);
        platform::ScopedSelectObject selected(dc, normal);
        CTextMeasurePass pass(dc);
        const auto current = [&] { return ::GetCurrentObject(dc, OBJ_FONT); };
        for (int round = 0; round < 2; ++round) {
            {
                CScopedCellFont outer(dc, bold);
                EXPECT_EQ(current(), bold);
                {
                    CScopedCellFont inner(dc, normal);
                    EXPECT_EQ(current(), normal);
                    CScopedCellFont same(dc, normal);
                    EXPECT_EQ(current(), normal);
                }
                EXPECT_EQ(current(), bold);
            }
            EXPECT_EQ(current(), normal) << round;
        }
    }
    UnregisterReportTableFonts();
    GetAppContext()->SetFontMgr(nullptr);
}

// Statics and rules as real windows: labels sized in the window's font
// (longest line, word-wrapped height, a character limit), pictures drawn
// and replaced while shown, alignment styles, and the rule across its cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ControlHost.h"
#include "TestResources.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlStatic.h"

namespace {

// Gives the unit that the label heights are counted in. The previous font goes back into the
// screen DC before it is released, since a DC must not be returned with a borrowed object still
// selected.
int LineHeight()
{
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return metrics.tmHeight;
}

// The size is calculated first and then read, so a label or picture changed since the last layout
// is measured afresh. It also works for a control that has no window.
SIZE DefaultSizeOf(CVxlWindow& window)
{
    window.CalcDefaultSize();
    SIZE size{};
    window.GetDefaultSize(&size);
    return size;
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
}

// The width comes from the line with the most characters, and the first such line wins a tie:
// "one", "two" and "six" all have three, so "one" decides. A row with 0 lines skips the height
// check, because the wide W line may wrap within the narrower width.
TEST(VxlStatic, LabelsAreMeasuredInTheWindowFont)
{
    const int line = LineHeight();
    struct Case {
        const wchar_t* label;
        const wchar_t* widest;   // the part that gives the width
        int lines;               // 0: as the font's widths wrap it
    };
    const Case cases[] = {
        {L"Lap distance", L"Lap distance", 1},
        {L"ab\nabcdef", L"abcdef", 2},
        // Fewer characters but wider in pixels: the width still comes from
        // the line with more characters.
        {L"WWWW\niiiiii", L"iiiiii", 0},
        {L"one\ntwo\nsix", L"one", 3},
    };
    ControlHost host;
    host.Show();
    for (const Case& c : cases) {
        auto* label = host.Add(new CVxlStatic);
        label->SetLabel(c.label);
        const SIZE size = DefaultSizeOf(*label);
        EXPECT_EQ(size.cx, ScreenTextExtent(c.widest).cx) << c.label;
        if (c.lines > 0) {
            // A label is never lower than 13 pixels, which matters only when the lines together
            // come to less than that.
            EXPECT_EQ(size.cy, std::max(c.lines * line, 13)) << c.label;
        }
        // Removing the label leaves it alive with the caller, so it must be deleted here.
        host.RemoveChild(label);
        label->Delete();
    }
}

// The width is that of the first 20 characters, "The data of every la", even though the cut falls
// inside a word. The 64 characters then need at least three lines, and the height must be a whole
// number of lines.
TEST(VxlStatic, ALongLabelWrapsWithinItsCharacterLimit)
{
    const std::wstring text = L"The data of every lap is kept in the project until it is removed";
    CVxlStatic label;
    label.SetLabel(text.c_str());
    label.m_maxChars.SetFromInt(20);
    const SIZE size = DefaultSizeOf(label);
    EXPECT_EQ(size.cx, ScreenTextExtent(text.substr(0, 20)).cx);
    const int line = LineHeight();
    EXPECT_EQ(size.cy % line, 0);
    EXPECT_GE(size.cy / line, 3);

    CVxlStatic empty;
    const SIZE least = DefaultSizeOf(empty);
    EXPECT_EQ(least.cx, 10);
    EXPECT_EQ(least.cy, 13);
}

// The second static shares the row and makes it 61 pixels high. The label keeps its own height and
// takes half of what is left as its top: with a height of 13 that is (61 - 13) / 2 = 24.
TEST(VxlStatic, AOneLineLabelSitsInTheMiddleOfATallCell)
{
    ControlHost host;
    auto* label = host.Add(new CVxlStatic, 0, 0);
    auto* tall = host.Add(new CVxlStatic, 1, 0);
    label->SetLabel(L"Gear");
    tall->m_defaultCY.SetFromInt(61);
    host.Show();
    const SIZE text = ScreenTextExtent(L"Gear");
    const RECT placed = PlacementOf(label->GetHwnd());
    EXPECT_EQ(placed.right - placed.left, std::max<LONG>(text.cx, 10));
    const LONG height = std::max<LONG>(text.cy, 13);
    EXPECT_EQ(placed.bottom - placed.top, height);
    EXPECT_EQ(placed.top, (61 - height) / 2);
    EXPECT_EQ(label->SetFocus(), nullptr);
}

TEST(VxlStatic, PicturesAreDrawnAndReplacedWhileShown)
{
    ControlHost host;
    auto* picture = host.Add(new CVxlStatic);
    picture->m_bitmap.SetFromInt(IDB_TEST_SQUARES);
    host.Show();
    HWND hwnd = picture->GetHwnd();
    EXPECT_EQ(StyleOf(hwnd) & SS_TYPEMASK, static_cast<DWORD>(SS_BITMAP));
    // SS_CENTERIMAGE lies outside SS_TYPEMASK, so it needs a check of its own.
    EXPECT_NE(StyleOf(hwnd) & SS_CENTERIMAGE, 0u);
    SIZE size = DefaultSizeOf(*picture);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 16);
    {
        const auto drawn = PrintClient(hwnd);
        // The picture is 32 by 16, so these two points are the middles of its left and right
        // halves.
        EXPECT_EQ(drawn->Pixel(8, 8), RGB(255, 0, 0));
        EXPECT_EQ(drawn->Pixel(24, 8), RGB(0, 0, 255));
        EXPECT_EQ(drawn->Pixel(1, 1), RGB(0, 255, 255));
    }

    // Another bitmap shows at once in the same window; the layout takes its
    // size at its next pass.
    picture->m_bitmap = IDB_TEST_5X3;
    {
        const auto drawn = PrintClient(hwnd);
        const auto count = [&](COLORREF colour) {
            int found = 0;
            // The window is still 32 by 16 here, so the scan covers all of it and the test need
            // not know where the small picture lands. A count of one shows that it is not
            // stretched, and no red shows that the old picture was wiped.
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 32; ++x) found += drawn->Pixel(x, y) == colour;
            }
            return found;
        };
        EXPECT_EQ(count(RGB(200, 0, 160)), 1);   // its bottom-right pixel
        EXPECT_EQ(count(RGB(200, 80, 80)), 1);   // its centre
        EXPECT_EQ(count(RGB(255, 0, 0)), 0);
    }
    host.UpdateLayout();
    const RECT placed = PlacementOf(hwnd);
    EXPECT_EQ(placed.right - placed.left, 10);   // 5 x 3, at least 10 x 13
    EXPECT_EQ(placed.bottom - placed.top, 13);
}

TEST(VxlStatic, AlignmentOfTextAndImages)
{
    ControlHost host;
    auto* text = host.Add(new CVxlStatic, 0, 0);
    auto* icon = host.Add(new CVxlStatic, 0, 1);
    auto* broken = host.Add(new CVxlStatic, 0, 2);
    text->SetLabel(L"Speed");
    icon->m_icon.SetFromInt(IDI_TEST_32);
    broken->m_bitmap.SetFromInt(9999);   // does not load: a text static
    broken->SetLabel(L"no picture");
    host.Show();
    EXPECT_EQ(StyleOf(text->GetHwnd()) & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
    // Left, centre, right and icon are values of one style field, not separate bits. A text static
    // therefore swaps its type when the alignment changes, while the icon below must keep SS_ICON
    // or it would turn into a text static.
    text->m_alignX = 2;
    EXPECT_EQ(StyleOf(text->GetHwnd()) & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
    text->m_alignX = 1;
    EXPECT_EQ(StyleOf(text->GetHwnd()) & SS_TYPEMASK, static_cast<DWORD>(SS_RIGHT));

    EXPECT_EQ(StyleOf(icon->GetHwnd()) & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
    icon->m_alignX = 2;
    EXPECT_EQ(StyleOf(icon->GetHwnd()) & SS_TYPEMASK, static_cast<DWORD>(SS_ICON));
    const SIZE iconSize = DefaultSizeOf(*icon);
    EXPECT_EQ(iconSize.cx, 16);
    EXPECT_EQ(iconSize.cy, 16);
    EXPECT_NE(SendMessageW(icon->GetHwnd(), STM_GETICON, 0, 0), 0);

    EXPECT_EQ(StyleOf(broken->GetHwnd()) & SS_TYPEMASK, static_cast<DWORD>(SS_LEFT));
    // The label gives the size, since the bitmap that failed to load has none to offer.
    EXPECT_EQ(DefaultSizeOf(*broken).cx, ScreenTextExtent(L"no picture").cx);
}

// The static above is in the same column and makes it 200 pixels wide, so the rule's width comes
// from its cell and not from a size of its own.
TEST(VxlHorizontalRule, SpansItsCellTwoPixelsHigh)
{
    ControlHost host;
    auto* wide = host.Add(new CVxlStatic, 0, 0);
    auto* rule = host.Add(new CVxlHorizontalRule, 0, 1);
    wide->m_defaultCX.SetFromInt(200);
    host.Show();
    const RECT placed = PlacementOf(rule->GetHwnd());
    EXPECT_EQ(placed.right - placed.left, 200);
    EXPECT_EQ(placed.bottom - placed.top, 2);
    EXPECT_EQ(StyleOf(rule->GetHwnd()) & (SS_TYPEMASK | SS_SUNKEN), static_cast<DWORD>(SS_BLACKFRAME | SS_SUNKEN));
    EXPECT_NE(GetWindowLongPtrW(rule->GetHwnd(), GWL_EXSTYLE) & WS_EX_STATICEDGE, 0);
}

} // namespace

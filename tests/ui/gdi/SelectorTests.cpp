// Scoped pen, brush and bold-font selection and the off-screen surface.

#include <gtest/gtest.h>

#include <windows.h>

#include "MemorySurface.h"
#include "platform/gdi/Font.h"
#include "ui/gdi/BoldFontSelector.h"
#include "ui/gdi/BrushSelector.h"
#include "ui/gdi/OffscreenDC.h"
#include "ui/gdi/PenSelector.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(PenSelector, DrawsWithItsColourAndPutsThePreviousPenBack)
{
    MemorySurface canvas(40, 40, kWhite);
    // The handle is kept to show at the end that exactly this pen is selected again.
    HGDIOBJ before = canvas.Dc().GetCurrentObject(OBJ_PEN);
    HGDIOBJ first = nullptr;
    HGDIOBJ second = nullptr;
    {
        CPenSelector pen(canvas, kRed);
        first = pen.Handle();
        EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_PEN), first);
        EXPECT_EQ(pen.GetColor(), kRed);
        // LineTo leaves out its end point, so the line covers x from 0 to 39. The second line uses
        // another row, so both colours can still be read after the scope ends.
        canvas.Dc().MoveTo(0, 5);
        canvas.Dc().LineTo(40, 5);

        pen.SetColor(kBlue);
        second = pen.Handle();
        // GetObjectType returns 0 for a handle that no longer names a GDI object, which is how
        // these tests observe a deletion.
        EXPECT_EQ(::GetObjectType(first), 0u);   // the first pen went
        EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_PEN), second);
        EXPECT_EQ(pen.GetColor(), kBlue);
        canvas.Dc().MoveTo(0, 9);
        canvas.Dc().LineTo(40, 9);
    }
    EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_PEN), before);
    EXPECT_EQ(::GetObjectType(second), 0u);
    EXPECT_EQ(canvas.Dc().GetPixel(20, 5), kRed);
    EXPECT_EQ(canvas.Dc().GetPixel(20, 9), kBlue);
}

TEST(BrushSelector, FillsWithItsColourOrNotAtAll)
{
    MemorySurface canvas(40, 40, kWhite);
    HGDIOBJ before = canvas.Dc().GetCurrentObject(OBJ_BRUSH);
    HGDIOBJ made = nullptr;
    {
        CBrushSelector brush(canvas, kRed);
        made = brush.Handle();
        EXPECT_EQ(brush.GetColor(), kRed);
        canvas.Dc().Rectangle(0, 0, 20, 20);
        // This value stands for no colour: the selector deletes its red brush and fills nothing,
        // while GetColor still reports the value it was given.
        brush.SetColor(0xFFFFFFFF);
        EXPECT_EQ(::GetObjectType(made), 0u);
        EXPECT_EQ(brush.GetColor(), 0xFFFFFFFF);
        // Rectangle leaves out the right and bottom edges, so this one covers 20 to 39. Its
        // outline comes from the pen, which is why pixel (20, 30) on the left edge is black.
        canvas.Dc().Rectangle(20, 20, 40, 40);
    }
    EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_BRUSH), before);
    // The stock brush is still a valid object after the selector has gone.
    EXPECT_EQ(::GetObjectType(::GetStockObject(NULL_BRUSH)), DWORD(OBJ_BRUSH));
    EXPECT_EQ(canvas.Dc().GetPixel(10, 10), kRed);
    EXPECT_EQ(canvas.Dc().GetPixel(30, 30), kWhite);   // outlined, not filled
    EXPECT_EQ(canvas.Dc().GetPixel(20, 30), RGB(0, 0, 0));
}

LONG CurrentWeight(HDC dc)
{
    // Reads the weight from the description of the selected font object, that is, the weight asked
    // for when it was created.
    LOGFONTW font{};
    ::GetObjectW(::GetCurrentObject(dc, OBJ_FONT), sizeof(font), &font);
    return font.lfWeight;
}

TEST(BoldFontSelector, SwitchesTheWeightOnlyWhenNeeded)
{
    MemorySurface canvas(40, 40, kWhite);
    platform::Font normal;
    normal.CreatePointFont(90, L"Tahoma");
    platform::Font bold;
    bold.CreatePointFont(90, L"Tahoma", nullptr, true);

    // The selector judges by the font that is current when it is constructed, so the normal font
    // has to be selected first.
    canvas.Dc().SelectObject(normal);
    {
        CBoldFontSelector select(canvas, true);
        EXPECT_EQ(CurrentWeight(canvas), FW_BOLD);
        EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_FONT), select.Handle());
        {
            CBoldFontSelector again(canvas, true);   // already bold: nothing made
            EXPECT_TRUE(again.IsNull());
            EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_FONT), select.Handle());
        }
        // The inner selector made no font, so its end must leave the outer selector's font in
        // place.
        EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_FONT), select.Handle());
    }
    EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_FONT), normal.Handle());

    canvas.Dc().SelectObject(bold);
    HGDIOBJ made = nullptr;
    {
        CBoldFontSelector select(canvas, false);
        made = select.Handle();
        EXPECT_EQ(CurrentWeight(canvas), FW_NORMAL);
    }
    EXPECT_EQ(canvas.Dc().GetCurrentObject(OBJ_FONT), bold.Handle());
    EXPECT_EQ(::GetObjectType(made), 0u);
    // Locals are destroyed in reverse order, the fonts before the canvas. Selecting a stock font
    // first keeps the device context from holding a font that is going away.
    canvas.Dc().SelectObject(::GetStockObject(SYSTEM_FONT));
}

TEST(OffscreenDC, CopiesItsRectangleToTheTargetWhenItGoes)
{
    MemorySurface canvas(40, 40, kWhite);
    {
        const RECT rect{10, 10, 30, 30};
        COffscreenDC offscreen(canvas, &rect);
        // Drawing uses the target's coordinates, not ones counted from the corner of the
        // rectangle. Of this fill only x and y from 10 to 29 remain.
        offscreen.FillSolidRect(RECT{0, 0, 40, 40}, kRed);   // clipped to the rectangle
        EXPECT_EQ(canvas.Dc().GetPixel(15, 15), kWhite);     // nothing shows before the copy
    }
    EXPECT_EQ(canvas.Dc().GetPixel(10, 10), kRed);
    EXPECT_EQ(canvas.Dc().GetPixel(29, 29), kRed);
    // These two points lie just outside: 9 is left of the rectangle, and 30 is its bottom, which
    // is exclusive.
    EXPECT_EQ(canvas.Dc().GetPixel(9, 15), kWhite);
    EXPECT_EQ(canvas.Dc().GetPixel(15, 30), kWhite);

    // Without a rectangle the target's clip box is used: the whole surface.
    {
        COffscreenDC offscreen(canvas, nullptr);
        offscreen.FillSolidRect(RECT{0, 0, 40, 40}, kBlue);
    }
    EXPECT_EQ(canvas.Dc().GetPixel(0, 0), kBlue);
    EXPECT_EQ(canvas.Dc().GetPixel(39, 39), kBlue);
}

TEST(OffscreenDC, ExcludesTheBandsOutsideTheRectangle)
{
    MemorySurface canvas(40, 40, kWhite);
    RECT rect{10, 10, 30, 30};
    // Declared after the canvas and so destroyed before it, which leaves the target alive for the
    // copy made at the end.
    COffscreenDC offscreen(canvas, &rect);
    RECT clip{};
    // The clip box starts at 10 and not at 0, so it too is given in the target's coordinates.
    offscreen.GetClipBox(&clip);
    EXPECT_EQ(clip.left, 10);
    EXPECT_EQ(clip.top, 10);
    EXPECT_EQ(clip.right, 30);
    EXPECT_EQ(clip.bottom, 30);
}

} // namespace

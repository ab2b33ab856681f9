// Owners of GDI objects, device contexts and image lists: what they create
// they free, what they borrow or hand over they leave alone.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "MemorySurface.h"
#include "platform/gdi/BackBuffer.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"
#include "platform/gdi/ScopedSelectObject.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The handle lives outside the inner scope so that it can be queried after the owner's destructor
// has run, when GetObjectType returns 0 for a deleted object. The function returns void because
// ASSERT_NE needs that; a failed assertion leaves only this function, and the calling test goes on
// with the next type.
template <class Owner, class Create>
void ExpectOwnerFrees(DWORD type, Create create)
{
    HGDIOBJ handle = nullptr;
    {
        Owner owner;
        handle = create(owner);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(owner.Handle(), handle);
        EXPECT_EQ(::GetObjectType(handle), type);
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);
}

TEST(GdiOwners, FreeWhatTheyCreate)
{
    ExpectOwnerFrees<platform::Pen>(OBJ_PEN, [](platform::Pen& p) { return p.CreatePen(PS_SOLID, 1, kRed); });
    ExpectOwnerFrees<platform::Brush>(OBJ_BRUSH, [](platform::Brush& b) { return b.CreateSolidBrush(kRed); });
    ExpectOwnerFrees<platform::Font>(OBJ_FONT, [](platform::Font& f) { return f.CreatePointFont(90, L"Tahoma"); });
    ExpectOwnerFrees<platform::Rgn>(OBJ_REGION, [](platform::Rgn& r) { return r.CreateRectRgn(0, 0, 4, 4); });
    // A bitmap needs a reference context for its colour format. The screen serves here, since a
    // new memory context would give a monochrome bitmap. The context can be released before the
    // bitmap is used, as the bitmap doesn't depend on it.
    ExpectOwnerFrees<platform::Bitmap>(OBJ_BITMAP, [](platform::Bitmap& b) {
        HDC screen = ::GetDC(nullptr);
        HBITMAP bitmap = b.CreateCompatibleBitmap(screen, 4, 4);
        ::ReleaseDC(nullptr, screen);
        return bitmap;
    });
}

TEST(GdiOwners, HandOverOnDetachMoveAndAttach)
{
    platform::Brush first;
    HBRUSH detached = first.CreateSolidBrush(kRed);
    // Detach returns the raw handle and leaves the wrapper null, so the destructor of first has
    // nothing to free and the same brush can be given to owner below.
    EXPECT_EQ(first.Detach(), detached);
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(::GetObjectType(detached), DWORD(OBJ_BRUSH));   // the caller owns it now

    platform::Brush owner(detached);
    // Exactly one wrapper holds the brush at any time: the move empties owner, otherwise both
    // destructors would delete the same handle.
    platform::Brush moved(std::move(owner));
    EXPECT_TRUE(owner.IsNull());
    EXPECT_EQ(moved.Handle(), detached);

    HBRUSH second = ::CreateSolidBrush(kCyan);
    moved.Attach(second);   // the brush held before goes
    EXPECT_EQ(::GetObjectType(detached), 0u);
    EXPECT_EQ(moved.Handle(), second);

    // Creating again frees the object held before instead of leaking it.
    HBRUSH third = moved.CreateSolidBrush(kWhite);
    EXPECT_EQ(::GetObjectType(second), 0u);
    EXPECT_EQ(moved.Handle(), third);
}

TEST(GdiOwners, NeverDeleteStockObjects)
{
    HGDIOBJ stock = ::GetStockObject(NULL_BRUSH);
    EXPECT_TRUE(platform::IsStockObject(stock));
    {
        platform::Brush owner(static_cast<HBRUSH>(stock));
        // The explicit call reports false for a stock object. The destructor at the end of the
        // scope is the second chance to delete it, and the type check after the scope covers both.
        EXPECT_FALSE(owner.DeleteObject());
    }
    EXPECT_EQ(::GetObjectType(stock), DWORD(OBJ_BRUSH));
    platform::Brush made;
    // The opposite case: a brush made by the program must not be taken for a stock object, or its
    // owner would never free it.
    EXPECT_FALSE(platform::IsStockObject(made.CreateSolidBrush(kRed)));
}

TEST(GdiOwners, OwnedDeviceContextIsDeleted)
{
    HDC handle = nullptr;
    {
        platform::DC dc;
        handle = dc.CreateCompatibleDC(nullptr);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(::GetObjectType(handle), DWORD(OBJ_MEMDC));
        platform::DCHandle borrowed(handle);   // goes first and leaves the context alone
    }
    EXPECT_EQ(::GetObjectType(handle), 0u);
}

TEST(GdiOwners, ScopedSelectionPutsThePreviousObjectBack)
{
    platform::DC dc;
    ASSERT_NE(dc.CreateCompatibleDC(nullptr), nullptr);
    // A new memory context already has a default pen selected; this is the one that has to be back
    // at the end.
    HGDIOBJ before = dc.GetCurrentObject(OBJ_PEN);
    platform::Pen pen;
    pen.CreatePen(PS_SOLID, 1, kRed);
    {
        // The inner scope ends the selection before pen is destroyed. That order matters because
        // pen is declared after dc and so goes first, and GDI objects must not be deleted while
        // selected into a context.
        platform::ScopedSelectObject select(dc, pen);
        EXPECT_EQ(select.Previous(), before);
        EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), pen.Handle());
        // With a null object there is nothing to select. This guard is destroyed before select,
        // and neither its start nor its end may disturb the restoring of the first pen.
        platform::ScopedSelectObject nothing(dc, nullptr);
    }
    EXPECT_EQ(dc.GetCurrentObject(OBJ_PEN), before);
}

TEST(GdiOwners, DrawingThroughTheContextWrapper)
{
    MemorySurface surface(16, 16, kWhite);
    platform::Brush red;
    red.CreateSolidBrush(kRed);
    // FillRect leaves out the right and bottom edges, so this rectangle covers pixels 0 to 3 both
    // ways: (3, 3) is the last red one and (4, 4) is still white.
    EXPECT_TRUE(surface.Dc().FillRect(RECT{0, 0, 4, 4}, red));
    EXPECT_EQ(surface.Pixel(3, 3), kRed);
    EXPECT_EQ(surface.Pixel(4, 4), kWhite);
}

TEST(BackBuffer, KeepsItsBitmapForTheSameSizeAndCopiesWhatWasDrawn)
{
    MemorySurface target(20, 20, kWhite);
    platform::BackBuffer buffer;
    EXPECT_TRUE(buffer.IsNull());
    // Before the first Resize there is no bitmap to copy from, and Blit reports that with false.
    EXPECT_FALSE(buffer.Blit(target, 0, 0));
    ASSERT_TRUE(buffer.Resize(target, 8, 6));
    const HBITMAP first = buffer.Bitmap();
    EXPECT_EQ(::GetCurrentObject(buffer.Dc(), OBJ_BITMAP), first);
    EXPECT_TRUE(buffer.Resize(target, 8, 6));
    // The unchanged handle shows that a Resize to the same 8 by 6 size made no new bitmap.
    EXPECT_EQ(buffer.Bitmap(), first);

    ASSERT_TRUE(buffer.Resize(target, 4, 3));
    EXPECT_EQ(::GetObjectType(first), 0u);   // the old size's bitmap went
    EXPECT_EQ(buffer.Size().cx, 4);
    EXPECT_EQ(buffer.Size().cy, 3);
    buffer.Context().FillSolidRect(RECT{0, 0, 4, 3}, kRed);
    EXPECT_TRUE(buffer.Blit(target, 10, 10));
    // The 4 by 3 buffer copied to (10, 10) covers x from 10 to 13 and y from 10 to 12. So (13, 12)
    // is its last pixel, while (14, 12) and (13, 13) lie just outside it.
    EXPECT_EQ(target.Pixel(10, 10), kRed);
    EXPECT_EQ(target.Pixel(13, 12), kRed);
    EXPECT_EQ(target.Pixel(14, 12), kWhite);
    EXPECT_EQ(target.Pixel(13, 13), kWhite);

    // The handle is saved first because Reset deletes the context, and the buffer can no longer
    // supply it for the check.
    const HDC memory = buffer.Dc();
    buffer.Reset();
    EXPECT_EQ(::GetObjectType(memory), 0u);
    EXPECT_TRUE(buffer.Resize(target, 0, -5));   // an empty size still gives a pixel
    EXPECT_EQ(buffer.Size().cx, 1);
    EXPECT_EQ(buffer.Size().cy, 1);
}

TEST(ImageList, MaskedImagesDrawTheirMaskColourTransparent)
{
    platform::ImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 10));
    MemorySurface image(16, 16, kCyan);
    // The left 8 columns become red and the right 8 stay cyan, the colour passed to AddMasked as
    // the mask.
    image.Dc().FillSolidRect(RECT{0, 0, 8, 16}, kRed);
    platform::Bitmap bitmap(image.ReleaseBitmap());
    EXPECT_EQ(bitmap.GetSize().cx, 16);
    // AddMasked returns the index of the new image, which is 0 in an empty list.
    EXPECT_EQ(list.AddMasked(bitmap, kCyan), 0);
    EXPECT_EQ(list.GetImageCount(), 1);
    int cx = 0, cy = 0;
    EXPECT_TRUE(list.GetIconSize(cx, cy));
    EXPECT_EQ(cx, 16);

    MemorySurface target(16, 16, kWhite);
    EXPECT_TRUE(list.Draw(target, 0, 0, 0));
    // x = 2 lies in the red half and is drawn. x = 12 lies in the cyan half, where the white of
    // the target shows through.
    EXPECT_EQ(target.Pixel(2, 2), kRed);
    EXPECT_EQ(target.Pixel(12, 2), kWhite);

    HIMAGELIST handed = list.Detach();
    EXPECT_TRUE(list.IsNull());
    EXPECT_EQ(::ImageList_GetImageCount(handed), 1);   // the new owner's now
    ::ImageList_Destroy(handed);
}

TEST(Font, PointSizeFollowsTheScreenResolution)
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);

    platform::Font font;
    // The size is in tenths of a point, so 120 means 12 points.
    ASSERT_NE(font.CreatePointFont(120, L"Tahoma", nullptr, true), nullptr);
    LOGFONTW description{};
    ASSERT_TRUE(font.GetLogFont(&description));
    // A point is 1/72 inch, and adding 36, half of 72, rounds to the nearest pixel. At 96 dpi this
    // is (1152 + 36) / 72 = 16, so lfHeight is -16; the negative sign asks for character height
    // instead of cell height.
    EXPECT_EQ(description.lfHeight, -(12 * dpi + 36) / 72);
    EXPECT_EQ(description.lfWeight, FW_BOLD);
    EXPECT_STREQ(description.lfFaceName, L"Tahoma");
}

} // namespace

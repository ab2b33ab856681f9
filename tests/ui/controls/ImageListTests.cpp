// The owned image list: sizes, bitmaps cut into images with cyan drawn
// transparent, icons, emptying on a new size and handing the list over.

#include <gtest/gtest.h>

#include "MemorySurface.h"
#include "TestResources.h"
#include "ui/controls/VxlImageList.h"

namespace {

TEST(VxlImageList, ReplacesSizesThatAreNotPositiveBy16)
{
    struct Case {
        int width, height;
        SIZE expected;
    };
    const Case cases[] = {{-1, -1, {16, 16}}, {0, 20, {16, 20}}, {24, 0, {24, 16}}, {32, 8, {32, 8}}};
    for (const Case& c : cases) {
        CVxlImageList list(c.width, c.height);
        ASSERT_NE(list.GetHandle(), nullptr);
        const SIZE size = list.GetIconSize();
        EXPECT_EQ(size.cx, c.expected.cx) << c.width << " x " << c.height;
        EXPECT_EQ(size.cy, c.expected.cy) << c.width << " x " << c.height;
        EXPECT_EQ(list.GetImageCount(), 0);
    }
}

TEST(VxlImageList, CutsABitmapIntoImagesWithCyanTransparent)
{
    CVxlImageList list(16, 16);
    // 32 x 16: a red square on cyan, then a blue one.
    EXPECT_EQ(list.AddBitmap(IDB_TEST_SQUARES), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    EXPECT_EQ(list.AddBitmap(IDB_TEST_SQUARES), 2);   // the first new image
    EXPECT_EQ(list.GetImageCount(), 4);
    EXPECT_EQ(list.AddBitmap(12345), -1);             // no such bitmap
    EXPECT_EQ(list.GetImageCount(), 4);

    const COLORREF green = RGB(0, 128, 0);
    struct Case {
        int image;
        COLORREF square;
    };
    for (const Case& c : {Case{0, RGB(255, 0, 0)}, Case{1, RGB(0, 0, 255)}, Case{3, RGB(0, 0, 255)}}) {
        MemorySurface surface(16, 16, green);
        ASSERT_TRUE(ImageList_Draw(list.GetHandle(), c.image, surface, 0, 0, ILD_TRANSPARENT)) << c.image;
        EXPECT_EQ(surface.Pixel(8, 8), c.square) << c.image;
        EXPECT_EQ(surface.Pixel(1, 1), green) << c.image;     // cyan lets the background through
        EXPECT_EQ(surface.Pixel(14, 13), green) << c.image;
    }
}

TEST(VxlImageList, AddsIconsAndEmptiesOnANewSize)
{
    CVxlImageList list(16, 16);
    ASSERT_EQ(list.AddBitmap(IDB_TEST_SQUARES), 0);
    EXPECT_EQ(list.AddIcon(IDI_TEST_32), 2);
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.AddIcon(999), -1);

    list.SetIconSize({24, 20});
    EXPECT_EQ(list.GetImageCount(), 0);
    const SIZE size = list.GetIconSize();
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(size.cy, 20);
    EXPECT_EQ(list.AddIcon(IDI_TEST_32), 0);
}

TEST(VxlImageList, HandsTheListOverOnDetach)
{
    HIMAGELIST handed = nullptr;
    {
        CVxlImageList list(16, 16);
        list.AddBitmap(IDB_TEST_SQUARES);
        handed = list.Detach();
        ASSERT_NE(handed, nullptr);
        EXPECT_EQ(list.GetHandle(), nullptr);
        EXPECT_EQ(list.AddBitmap(IDB_TEST_SQUARES), -1);
    }
    // Still alive after its former owner is gone.
    EXPECT_EQ(ImageList_GetImageCount(handed), 2);
    EXPECT_TRUE(ImageList_Destroy(handed));
}

} // namespace

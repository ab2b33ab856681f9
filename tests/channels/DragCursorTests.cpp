// The drag record: its picture by kind, count and answer, and the records a
// window may read.
#include <gtest/gtest.h>

#include "display/window/DragCursor.h"

TEST(DragCursor, ThePictureTellsKindCountAndAnswer)
{
    struct Case {
        int kind;
        int count;
        bool accepted;
        int image;
    };
    // The expected index is a sum: 4 for the two log kinds, 2 for a count other than 1, 1 for a
    // refusal. Five refused log selections give 4 + 2 + 1 = 7, and a count of 0 uses the picture
    // for several. The unknown kind 9 ignores the count: three accepted still give 0.
    const Case cases[] = {
        {CDragCursor::kChannels, 1, true, 0},     {CDragCursor::kChannels, 1, false, 1},
        {CDragCursor::kDescriptors, 3, true, 2},  {CDragCursor::kChannels, 0, false, 3},
        {CDragCursor::kLogFiles, 1, true, 4},     {CDragCursor::kLogSelection, 1, false, 5},
        {CDragCursor::kLogFiles, 2, true, 6},     {CDragCursor::kLogSelection, 5, false, 7},
        {9, 3, true, 0},                          {9, 1, false, 1},
    };
    CDragCursor drag;
    EXPECT_EQ(ImageList_GetImageCount(drag.GetImageList()), 8);
    for (const Case& c : cases) {
        drag.kind = c.kind;
        drag.count = c.count;
        drag.accepted = c.accepted;
        EXPECT_EQ(drag.GetImageIndex(), c.image) << c.kind << " " << c.count << " " << c.accepted;
    }
}

TEST(DragCursor, OnlyLiveRecordsAreRead)
{
    auto* drag = new CDragCursor;
    const auto param = reinterpret_cast<LPARAM>(drag);
    EXPECT_EQ(CDragCursor::FromParam(param), drag);
    int lookAlike[16] = {};
    EXPECT_EQ(CDragCursor::FromParam(reinterpret_cast<LPARAM>(lookAlike)), nullptr);
    delete drag;
    // The address is now stale, so a message that outlives its record must get null for it.
    EXPECT_EQ(CDragCursor::FromParam(param), nullptr);
}

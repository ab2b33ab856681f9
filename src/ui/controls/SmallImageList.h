#pragma once
// The 16 x 16 image lists that lists, trees and tab panels make when their
// first picture is added.

#include "platform/gdi/ImageList.h"

// False when the list is not there and cannot be made.
inline bool EnsureSmallImageList(platform::ImageList& images)
{
    return !images.IsNull() || images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 0, 4);
}

#pragma once
// An owned image list of the common controls, filled from this module's
// bitmap and icon resources. Bitmaps draw cyan (RGB 0,255,255) transparent.
// The list is destroyed with the object unless it was detached and handed
// to a control.

#include <windows.h>
#include <commctrl.h>

#include "platform/gdi/ImageList.h"

class CVxlImageList {
public:
    static constexpr COLORREF kMaskColor = RGB(0, 255, 255);

    // A size that is not positive becomes 16.
    CVxlImageList(int width, int height);
    CVxlImageList(const CVxlImageList&) = delete;
    CVxlImageList& operator=(const CVxlImageList&) = delete;

    // The index of the first image added; -1 on failure. A bitmap wider than
    // the image size adds one image per image width.
    int AddBitmap(int resourceId);
    int AddIcon(int resourceId);
    SIZE GetIconSize() const;
    // Changing the size removes every image.
    void SetIconSize(SIZE size);
    // The caller owns the list afterwards.
    HIMAGELIST Detach() { return m_list.Detach(); }

    HIMAGELIST GetHandle() const { return m_list.Handle(); }
    int GetImageCount() const { return m_list.IsNull() ? 0 : m_list.GetImageCount(); }

private:
    platform::ImageList m_list;
};

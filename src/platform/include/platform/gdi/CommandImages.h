#pragma once
// The images of commands as tool bar buttons and menu items show them:
// each image as it is and, at the same index in a second list, greyed, for
// the command disabled. A disabled command so looks like its enabled self,
// greyed, not like a silhouette of it.

#include <windows.h>
#include <commctrl.h>

#include "platform/gdi/ImageList.h"

namespace platform {

class CommandImages {
public:
    // Lists of images cx by cy; flags as ImageList_Create's, with a mask.
    bool Create(int cx, int cy, UINT flags);
    void Destroy();
    bool IsNull() const { return m_normal.IsNull(); }

    HIMAGELIST Normal() const { return m_normal; }
    HIMAGELIST Disabled() const { return m_disabled; }

    // The bitmap's image, its pixels of the transparent colour left out:
    // added at the end (its index, or -1), or put in place of the image at
    // the index.
    int Add(HBITMAP bitmap, COLORREF transparent);
    bool Replace(int index, HBITMAP bitmap, COLORREF transparent);
    bool Remove(int index);

private:
    ImageList m_normal;
    ImageList m_disabled;
};

} // namespace platform

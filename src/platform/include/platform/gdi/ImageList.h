/*
 * Holds a common-controls image list and passes its handle to the ImageList functions. A list must
 * be held before images can be added, drawn or dragged. Images are addressed by zero-based index,
 * and a drag runs from BeginDrag through DragMove to EndDrag.
 */
#pragma once
// An owned image list of the common controls: destroyed with the owner
// unless it was detached (handed to a control that destroys it).

#include <windows.h>
#include <commctrl.h>

#include "platform/OwnedHandle.h"

namespace platform {

struct ImageListTraits {
    static bool Free(HIMAGELIST list) noexcept { return ::ImageList_Destroy(list) != FALSE; }
};

class ImageList : public OwnedHandle<HIMAGELIST, ImageListTraits> {
public:
    using OwnedHandle::OwnedHandle;

    bool Destroy() noexcept { return Reset(); }
    bool Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        return Adopt(::ImageList_Create(cx, cy, flags, initial, grow)) != nullptr;
    }
    int GetImageCount() const { return ::ImageList_GetImageCount(Handle()); }
    bool GetIconSize(int& cx, int& cy) const { return ::ImageList_GetIconSize(Handle(), &cx, &cy) != FALSE; }
    // Changing the size also removes every image from the list, so the images have to be added
    // again afterwards.
    bool SetIconSize(int cx, int cy) { return ::ImageList_SetIconSize(Handle(), cx, cy) != FALSE; }
    COLORREF SetBkColor(COLORREF color) { return ::ImageList_SetBkColor(Handle(), color); }

    // Adding copies the bitmaps and icons; the caller keeps its own.
    int Add(HBITMAP bitmap, HBITMAP mask = nullptr) { return ::ImageList_Add(Handle(), bitmap, mask); }
    int AddMasked(HBITMAP bitmap, COLORREF mask) { return ::ImageList_AddMasked(Handle(), bitmap, mask); }
    // Index -1 makes ImageList_ReplaceIcon append; the result is the new image's index, or -1 on
    // failure.
    int AddIcon(HICON icon) { return ::ImageList_ReplaceIcon(Handle(), -1, icon); }
    int ReplaceIcon(int index, HICON icon) { return ::ImageList_ReplaceIcon(Handle(), index, icon); }
    bool Replace(int index, HBITMAP bitmap, HBITMAP mask)
    {
        return ::ImageList_Replace(Handle(), index, bitmap, mask) != FALSE;
    }
    // Later images move down by one: after Remove(2) the image that was at 3 is at 2, so indexes
    // stored elsewhere go stale. Index -1 empties the list.
    bool Remove(int index) { return ::ImageList_Remove(Handle(), index) != FALSE; }
    bool RemoveAll() { return Remove(-1); }

    bool Draw(HDC dc, int index, int x, int y, UINT style = ILD_NORMAL) const
    {
        return ::ImageList_Draw(Handle(), index, dc, x, y, style) != FALSE;
    }
    // A new icon that the caller destroys.
    HICON GetIcon(int index, UINT flags = ILD_NORMAL) const { return ::ImageList_GetIcon(Handle(), index, flags); }

    bool BeginDrag(int index, int hotX, int hotY)
    {
        return ::ImageList_BeginDrag(Handle(), index, hotX, hotY) != FALSE;
    }
    // Static because the drag image begun by BeginDrag is tracked by the common controls, not by a
    // list handle.
    static bool DragMove(int x, int y) { return ::ImageList_DragMove(x, y) != FALSE; }
    static bool DragShowNolock(bool show) { return ::ImageList_DragShowNolock(show) != FALSE; }
    static void EndDrag() { ::ImageList_EndDrag(); }
};

} // namespace platform

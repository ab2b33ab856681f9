/*
 * Fills a Win32 image list from bitmap and icon resources. The add methods return the new image's
 * index, or -1 when the list or the resource is not available.
 */
#include "ui/controls/VxlImageList.h"

#include "platform/ModuleInstance.h"
#include "platform/gdi/Bitmap.h"
#include "ui/controls/VxlIcon.h"

CVxlImageList::CVxlImageList(int width, int height)
{
    m_list.Create(width > 0 ? width : 16, height > 0 ? height : 16, ILC_COLOR32 | ILC_MASK, 0, 10);
}

int CVxlImageList::AddBitmap(int resourceId)
{
    if (m_list.IsNull()) return -1;
    platform::Bitmap bitmap;
    if (!bitmap.LoadImage(platform::ModuleInstance(), resourceId, 0)) return -1;
    // Pixels of kMaskColor become transparent in the list.
    return m_list.AddMasked(bitmap.Handle(), kMaskColor);
}

int CVxlImageList::AddIcon(int resourceId)
{
    if (m_list.IsNull()) return -1;
    // The list keeps its own copy, so this icon may be destroyed on return.
    CVxlIcon icon(resourceId);
    if (!icon.m_hIcon) return -1;
    return m_list.AddIcon(icon.m_hIcon);
}

SIZE CVxlImageList::GetIconSize() const
{
    int cx = 0;
    int cy = 0;
    if (!m_list.IsNull()) m_list.GetIconSize(cx, cy);
    return {cx, cy};
}

// Empties the list as well: indexes handed out earlier become invalid and the images must be added
// again.
void CVxlImageList::SetIconSize(SIZE size)
{
    if (m_list.IsNull()) return;
    m_list.RemoveAll();
    m_list.SetIconSize(size.cx, size.cy);
}

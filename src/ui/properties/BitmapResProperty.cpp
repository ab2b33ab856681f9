/*
 * Loads a bitmap from a resource id on first request, or takes one from a file or a caller.
 * m_bitmap caches the handle and m_owned tells whether this object must delete it: handles it
 * loads are owned, one passed to SetBitmap is borrowed. A negative m_value means there is no
 * resource to load.
 */
#include "ui/properties/BitmapResProperty.h"
#include "platform/gdi/Bitmap.h"

CBitmapResProperty::CBitmapResProperty(const char* name, int id, CNamedPropertyMap* map)
    : CResourceProperty(name, id, map)
{
}

CBitmapResProperty::CBitmapResProperty(const CBitmapResProperty& other, CNamedPropertyMap* map)
    : CResourceProperty(other, map)
{
}

CBitmapResProperty::~CBitmapResProperty()
{
    ReleaseBitmap();
}

HBITMAP CBitmapResProperty::GetBitmap()
{
    if (m_bitmap || m_value < 0) return m_bitmap;
    TakeLoaded(static_cast<HBITMAP>(
        LoadImageW(m_module, MAKEINTRESOURCEW(m_value), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return m_bitmap;
}

SIZE* CBitmapResProperty::GetSize(SIZE* size)
{
    // Loading comes first because TakeLoaded is what fills in the width and height.
    GetBitmap();
    size->cx = m_width;
    size->cy = m_height;
    return size;
}

void CBitmapResProperty::SetBitmap(HBITMAP bitmap)
{
    ReleaseBitmap();
    m_bitmap = bitmap;
}

void CBitmapResProperty::LoadFromFile(const tstring& path)
{
    ReleaseBitmap();
    // After a successful load, -1 detaches the property from its resource id; a failed load leaves
    // the id as it was.
    if (TakeLoaded(static_cast<HBITMAP>(
            LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE))))
        m_value = -1;
    InvokeChangeCallback();
}

bool CBitmapResProperty::TakeLoaded(HBITMAP bitmap)
{
    if (!bitmap) return false;
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    m_bitmap = bitmap;
    m_owned = true;
    m_width = info.bmWidth;
    m_height = info.bmHeight;
    return true;
}

void CBitmapResProperty::ReleaseBitmap()
{
    if (!m_bitmap || !m_owned) return;
    // The local wrapper deletes the handle at the end of the scope; borrowed handles have already
    // returned above.
    platform::Bitmap owned(m_bitmap);
    m_bitmap = nullptr;
    m_owned = false;
}

bool CBitmapResProperty::SetValue(const int& id)
{
    if (!CResourceProperty::SetValue(id)) return false;
    ReleaseBitmap();
    return true;
}

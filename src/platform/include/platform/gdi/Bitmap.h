#pragma once
// An owned bitmap.

#include "platform/gdi/GdiObject.h"

namespace platform {

class Bitmap : public GdiObject<HBITMAP> {
public:
    using GdiObject::GdiObject;

    HBITMAP LoadBitmap(HINSTANCE instance, UINT id) { return Adopt(::LoadBitmapW(instance, MAKEINTRESOURCEW(id))); }
    HBITMAP LoadImage(HINSTANCE instance, UINT id, UINT flags = LR_CREATEDIBSECTION)
    {
        return Adopt(static_cast<HBITMAP>(::LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, flags)));
    }
    HBITMAP CreateCompatibleBitmap(HDC dc, int cx, int cy) { return Adopt(::CreateCompatibleBitmap(dc, cx, cy)); }
    // A bitmap of the pixels given, rows of words.
    HBITMAP CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Adopt(::CreateBitmap(cx, cy, planes, bitsPerPixel, bits));
    }
    // A device-dependent bitmap of the DIB's pixels.
    HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFO* info, const void* bits)
    {
        return Adopt(::CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS));
    }
    HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, void** bits)
    {
        return Adopt(::CreateDIBSection(dc, info, DIB_RGB_COLORS, bits, nullptr, 0));
    }
    bool GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(*bitmap), bitmap) == sizeof(*bitmap); }
    // Width and height, or 0 x 0 without a bitmap.
    SIZE GetSize() const
    {
        BITMAP bitmap{};
        if (!GetBitmap(&bitmap)) return SIZE{0, 0};
        return SIZE{bitmap.bmWidth, bitmap.bmHeight};
    }
};

} // namespace platform

/*
 * Keeps two image lists in step, one with the normal pictures of commands and one with greyed
 * copies, so that one index finds both. Split turns a bitmap and its transparent colour into the
 * two pictures and a shared mask, and Add and Replace hand these to the lists.
 */
#include "platform/gdi/CommandImages.h"

#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/WindowDCs.h"

namespace platform {

namespace {

// A disabled command's grey: the pixel's brightness, lifted towards white
// so that the darkest pixel stays a light grey.
constexpr int kGreyFloor = 96;

struct MaskedImage {
    Bitmap colours;   // the transparent pixels black, as a masked image wants them
    Bitmap greyed;    // the same, greyed
    Bitmap mask;      // white where transparent
};

// Weighs the channels by how bright they look, then maps 0..255 onto 96..255. Black gives 96,
// white 255, and pure red has brightness 76 and gives 96 + 47 = 143.
BYTE Grey(DWORD pixel)
{
    const int red = (pixel >> 16) & 0xFF, green = (pixel >> 8) & 0xFF, blue = pixel & 0xFF;
    const int brightness = (red * 30 + green * 59 + blue * 11) / 100;
    return static_cast<BYTE>(kGreyFloor + brightness * (255 - kGreyFloor) / 255);
}

bool Split(HBITMAP bitmap, COLORREF transparent, MaskedImage& image)
{
    BITMAP described{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof(described), &described)) return false;
    const int cx = described.bmWidth, cy = described.bmHeight;
    BITMAPINFO info{};
    // The negative height asks for the top row first, so that row y starts at y * cx.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), cx, -cy, 1, 32, BI_RGB};
    std::vector<DWORD> pixels(static_cast<size_t>(cx) * cy);
    ClientDC screen(nullptr);
    if (::GetDIBits(screen, bitmap, 0, static_cast<UINT>(cy), pixels.data(), &info, DIB_RGB_COLORS) != cy) return false;

    // COLORREF holds red in its low byte, a 32-bit pixel holds blue there. RGB(255, 0, 0) is
    // 0x0000FF as a COLORREF and 0xFF0000 as the key.
    const DWORD key = (GetRValue(transparent) << 16) | (GetGValue(transparent) << 8) | GetBValue(transparent);
    // Mask rows are padded to whole words.
    const int maskStride = ((cx + 15) / 16) * 2;
    // A width of 16 takes 2 bytes a row, a width of 17 takes 4.
    std::vector<BYTE> mask(static_cast<size_t>(maskStride) * cy, 0);
    std::vector<DWORD> greyed(pixels.size());
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            DWORD& pixel = pixels[static_cast<size_t>(y) * cx + x];
            if ((pixel & 0xFFFFFF) == key) {
                pixel = 0;
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. The greyed
                // copy needs no write, as it starts out all black.
                mask[static_cast<size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                continue;
            }
            pixel &= 0xFFFFFF;
            const DWORD grey = Grey(pixel);
            greyed[static_cast<size_t>(y) * cx + x] = (grey << 16) | (grey << 8) | grey;
        }
    }
    return image.colours.CreateDIBitmap(screen, &info, pixels.data()) &&
           image.greyed.CreateDIBitmap(screen, &info, greyed.data()) &&
           image.mask.CreateBitmap(cx, cy, 1, 1, mask.data());
}

} // namespace

bool CommandImages::Create(int cx, int cy, UINT flags)
{
    Destroy();
    return m_normal.Create(cx, cy, flags | ILC_MASK, 0, 8) && m_disabled.Create(cx, cy, flags | ILC_MASK, 0, 8);
}

void CommandImages::Destroy()
{
    m_normal.Destroy();
    m_disabled.Destroy();
}

int CommandImages::Add(HBITMAP bitmap, COLORREF transparent)
{
    MaskedImage image;
    if (IsNull() || !Split(bitmap, transparent, image)) return -1;
    const int index = m_normal.Add(image.colours, image.mask);
    if (index < 0) return -1;
    // Both lists must give the same index. If the second does not, the normal picture is taken out
    // again and the caller gets -1.
    if (m_disabled.Add(image.greyed, image.mask) != index) {
        m_normal.Remove(index);
        return -1;
    }
    return index;
}

bool CommandImages::Replace(int index, HBITMAP bitmap, COLORREF transparent)
{
    MaskedImage image;
    // Split comes before either list is touched, so a bitmap that cannot be read leaves the
    // pictures as they were.
    if (IsNull() || !Split(bitmap, transparent, image)) return false;
    return m_normal.Replace(index, image.colours, image.mask) && m_disabled.Replace(index, image.greyed, image.mask);
}

bool CommandImages::Remove(int index)
{
    return !IsNull() && m_normal.Remove(index) && m_disabled.Remove(index);
}

} // namespace platform

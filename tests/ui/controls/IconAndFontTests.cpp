// Icons owned or borrowed and measured once, and the font description text.

#include <gtest/gtest.h>

#include "ui/controls/FontDescription.h"
#include "ui/controls/VxlIcon.h"

namespace {

// A colour icon of the size, made here so its size is known.
HICON MakeIcon(int width, int height)
{
    HDC screen = GetDC(nullptr);
    // Made from the screen's context because a fresh memory context holds a monochrome bitmap and
    // would give a monochrome one here.
    HBITMAP colour = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    // The mask's bits are left unset, since these tests look at the icon's size and lifetime and
    // not at its picture.
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals are still ours to delete.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// GetIconInfo fails for a destroyed handle, which makes it a test of life. On success it hands out
// two new bitmaps that the caller must delete.
bool IsLiveIcon(HICON icon)
{
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
}

TEST(VxlIcon, OwnsAttachedIconsBorrowsSharedOnesAndMeasuresOnce)
{
    CVxlIcon empty(-1, 0, 0);
    EXPECT_EQ(empty.m_hIcon, nullptr);
    EXPECT_EQ(empty.GetSize().cx, 0);
    EXPECT_EQ(empty.GetSize().cy, 0);

    HICON owned = MakeIcon(24, 20);
    {
        CVxlIcon icon;
        icon.Attach(owned);
        EXPECT_TRUE(icon.IsOwned());
        EXPECT_EQ(icon.GetSize().cx, 24);
        EXPECT_EQ(icon.GetSize().cy, 20);
        // Detach gives the duty to destroy the icon back to the caller, so the end of this block
        // must leave it alive.
        EXPECT_EQ(icon.Detach(), owned);
        EXPECT_EQ(icon.m_hIcon, owned);   // still shown, no longer owned
        EXPECT_EQ(icon.GetSize().cx, 24);
    }
    EXPECT_TRUE(IsLiveIcon(owned));

    HICON shared = MakeIcon(16, 16);
    {
        CVxlIcon icon;
        icon.AttachShared(shared);
        EXPECT_FALSE(icon.IsOwned());
        icon.Attach(owned);   // frees nothing it did not own
        EXPECT_TRUE(IsLiveIcon(shared));
        // The size is measured once per icon, not once per object: attaching another one must drop
        // the remembered 16.
        EXPECT_EQ(icon.GetSize().cx, 24);
    }
    EXPECT_FALSE(IsLiveIcon(owned));   // destroyed with its owner
    DestroyIcon(shared);

    CVxlIcon system;
    // IDI_WARNING is a small number dressed up as a string pointer, and the method wants the
    // number itself.
    system.LoadSystemIcon(static_cast<int>(reinterpret_cast<UINT_PTR>(IDI_WARNING)), 0, 0);
    ASSERT_NE(system.m_hIcon, nullptr);
    HICON handle = system.m_hIcon;
    EXPECT_FALSE(system.IsOwned());
    EXPECT_GT(system.GetSize().cx, 0);
    system.Destroy();
    EXPECT_TRUE(IsLiveIcon(handle));   // a shared system icon stays
}

TEST(FontDescription, NamesFaceSizeAndStyles)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    struct Case {
        LONG weight;
        BYTE italic, underline, strikeOut;
        const wchar_t* style;
    };
    // Only a weight of exactly 700 is called Bold; 600 and 800 both read Regular. The weight word
    // comes first, then Italic, Underline and Strikeout in that order.
    const Case cases[] = {
        {700, 1, 0, 0, L"Bold Italic"},
        {400, 0, 1, 0, L"Regular Underline"},
        {600, 0, 0, 0, L"Regular"},
        {800, 1, 1, 1, L"Regular Italic Underline Strikeout"},
        {700, 0, 0, 1, L"Bold Strikeout"},
    };
    for (const Case& c : cases) {
        LOGFONTW font{};
        lstrcpyW(font.lfFaceName, L"Arial");
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        font.lfUnderline = c.underline;
        font.lfStrikeOut = c.strikeOut;
        // A character height of 10 points (negative: without internal leading).
        font.lfHeight = -MulDiv(10, dpi, 72);
        tstring text;
        // The size has to be rounded on the way back. At 96 dpi the height is -13, and 13 * 72 /
        // 96 = 9.75 must read as 10.
        CFontDescription(font).Format(text);
        EXPECT_EQ(text, tstring((std::wstring(L"Arial, 10, ") + c.style).c_str())) << c.style;
    }
}

} // namespace

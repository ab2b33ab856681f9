// The image control: where a picture is drawn in windows of several sizes,
// what it paints (transparent cyan included), its preferred size, and the
// lightened button face.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlHost.h"
#include "TempFolder.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlImage.h"
#include "ui/window/CtrlFactory.h"

namespace {

// A 24-bit bottom-up BMP file of width x height, each pixel from the rule.
template <class Rule>
std::string BmpFile(int width, int height, Rule colourAt)
{
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    const int row = (width * 3 + 3) & ~3;
    // The headers take 14 + 40 = 54 bytes. Filling with zeros also settles the fields not written
    // below, among them the compression, where 0 means none.
    std::string bytes(54 + row * height, '\0');
    // Writes the low byte first, as the format demands, whatever the byte order in memory: 54 over
    // four bytes becomes 54, 0, 0, 0.
    const auto put = [&](size_t at, uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    // A positive height marks the rows as stored from the bottom up, which the pixel loop has to
    // match.
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = colourAt(x, y);
            // The top row goes last: with a height of 100, y = 0 lands in stored row 99.
            const size_t at = 54 + static_cast<size_t>(height - 1 - y) * row + x * 3;
            // Pixels are stored as blue, green, red, the reverse of the order in a COLORREF.
            bytes[at] = static_cast<char>(GetBValue(colour));
            bytes[at + 1] = static_cast<char>(GetGValue(colour));
            bytes[at + 2] = static_cast<char>(GetRValue(colour));
        }
    }
    return bytes;
}

// What the control paints on erasing, into a fresh bitmap of the size.
class ErasedPixels {
public:
    // Sends the erase message with a memory context, so the result does not depend on what covers
    // the control on screen. The size should match the control's client area for the positions to
    // agree.
    ErasedPixels(HWND control, int width, int height) : m_width(width)
    {
        BITMAPINFO info{};
        // The negative height puts the top row first, and 32 bits per pixel need no row padding,
        // so At can index with y * width + x.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP target = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, target);
        RECT all{0, 0, width, height};
        // Starting from black makes a pixel the control never touched differ from a painted one.
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        m_answer = SendMessageW(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
        // GDI may still hold drawing calls in a batch, and they must be carried out before the
        // bits are read directly.
        GdiFlush();
        // Copied out because the bits belong to the bitmap and go with it.
        m_pixels.assign(static_cast<DWORD*>(bits), static_cast<DWORD*>(bits) + width * height);
        // A bitmap cannot be deleted while it is selected into a context.
        SelectObject(memory, old);
        DeleteObject(target);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    COLORREF At(int x, int y) const
    {
        const DWORD p = m_pixels[static_cast<size_t>(y) * m_width + x];
        // The bitmap keeps red in the high byte and a COLORREF keeps it in the low one, so
        // 0x00FF0000 has to come out as 0x000000FF.
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    LRESULT Answer() const { return m_answer; }

private:
    int m_width;
    std::vector<DWORD> m_pixels;
    LRESULT m_answer = 0;
};

} // namespace

TEST(VxlImage, PlacesThePictureCentredAndShrunkToFit)
{
    struct Case {
        SIZE picture, client;
        RECT expected;
    };
    // The scale is the smallest of 1, client width / picture width and client height / picture
    // height. For 1000 x 100 in 500 x 10 these are 0.5 and 0.1, so the picture becomes 100 x 10
    // and starts at (500 - 100) / 2 = 200. Going by the larger loss in pixels would pick 0.5 and
    // overflow the height.
    const Case cases[] = {
        {{40, 20}, {100, 100}, {30, 40, 70, 60}},        // smaller: own size, never enlarged
        {{200, 100}, {100, 100}, {0, 25, 100, 75}},      // wider
        {{100, 200}, {100, 100}, {25, 0, 75, 100}},      // taller
        {{1000, 100}, {500, 10}, {200, 0, 300, 10}},     // fits both sides, not only the one with more to lose
        {{300, 300}, {300, 300}, {0, 0, 300, 300}},
    };
    for (const Case& c : cases) {
        const RECT placed = CVxlImage::PlacePicture(c.picture, c.client);
        EXPECT_TRUE(EqualRect(&placed, &c.expected))
            << c.picture.cx << "x" << c.picture.cy << " in " << c.client.cx << "x" << c.client.cy << ": " << placed.left
            << "," << placed.top << "," << placed.right << "," << placed.bottom;
    }
}

TEST(VxlImage, PaintsAFilePictureWithCyanSeenThroughAndSizesToIt)
{
    IVxlWindow* made = GetCtrlFactory()->CreateWindow("CVxlImage");
    auto* image = dynamic_cast<CVxlImage*>(made);
    ASSERT_NE(image, nullptr);
    ControlHost host(200, 200, false);
    host.Add(image);
    host.Show();
    ASSERT_TRUE(image->GetHwnd());
    wchar_t className[32] = {};
    GetClassNameW(image->GetHwnd(), className, 32);
    EXPECT_STREQ(L"VxlImage", className);

    // Without a picture: default handling, nothing drawn, no preferred size.
    image->CalcDefaultSize();
    // Starts at -1 so that the zeros below must have been written by the control.
    SIZE size{-1, -1};
    image->GetDefaultSize(&size);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    // The same 100 x 100 as the bitmaps below, so positions in them are positions in the control.
    SetWindowPos(image->GetHwnd(), nullptr, 0, 0, 100, 100, SWP_NOZORDER | SWP_NOMOVE);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(face, ErasedPixels(image->GetHwnd(), 100, 100).At(50, 50)) << "the class background";

    // 200 x 100: red on the left, cyan on the right.
    TempFolder folder;
    const std::wstring file = folder.WriteFile(
        L"picture.bmp", BmpFile(200, 100, [](int x, int) { return x < 100 ? RGB(255, 0, 0) : RGB(0, 255, 255); }));
    image->LoadFromFile(file.c_str());
    ASSERT_EQ(200, image->GetPicture().GetWidth());
    ASSERT_EQ(100, image->GetPicture().GetHeight());
    image->CalcDefaultSize();
    image->GetDefaultSize(&size);
    EXPECT_EQ(200, size.cx);
    EXPECT_EQ(100, size.cy);

    // The picture shrinks to 100 x 50 and covers rows 25 to 74. Column 20 comes from column 40 of
    // the file, which is red, and column 80 from column 160, which is cyan.
    const ErasedPixels painted(image->GetHwnd(), 100, 100);
    // A nonzero answer tells Windows that the background is done, so the control has to fill the
    // area around the picture too.
    EXPECT_EQ(1, painted.Answer());
    EXPECT_EQ(face, painted.At(50, 10)) << "above the picture";
    EXPECT_EQ(RGB(255, 0, 0), painted.At(20, 50)) << "the red half, shrunk into 100 x 50 at top 25";
    EXPECT_EQ(face, painted.At(80, 50)) << "cyan lets the background through";
    EXPECT_EQ(face, painted.At(50, 90)) << "below the picture";

    image->Clear();
    EXPECT_TRUE(image->GetPicture().IsEmpty());
    image->LoadFromFile(folder.File(L"missing.png").c_str());
    EXPECT_TRUE(image->GetPicture().IsEmpty()) << "an unreadable file leaves no picture";
}

TEST(VxlImage, LightFaceColourRaisesTheLargestComponentBy35)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF light = GetLightFaceColor();
    struct Case {
        COLORREF face, light;
    };
    // The largest component gains 35, capped at 255, and the others grow in proportion. From 212,
    // 208, 200 the largest becomes 247, and 208 * 247 / 212 gives 242 and 200 * 247 / 212 gives
    // 233. For 240 the sum of 275 is capped.
    const Case known[] = {{RGB(240, 240, 240), RGB(255, 255, 255)}, {RGB(212, 208, 200), RGB(247, 242, 233)}};
    bool checked = false;
    for (const Case& c : known) {
        if (c.face != face) continue;
        EXPECT_EQ(c.light, light);
        checked = true;
    }
    // The face colour comes from the user's theme, so a machine with another one reports a skip
    // and not a pass that checked nothing.
    if (!checked) GTEST_SKIP() << "a button face without a worked example";
}

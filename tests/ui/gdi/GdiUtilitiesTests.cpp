// Font texts, font sizes, the HLS colour model and the standard images.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "core/AppContext.h"
#include "platform/window/Window.h"
#include "ui/gdi/GdiUtilities.h"

namespace {

// The braces zero all the fields that are not set here, which the expected text in the first test
// relies on. The negative height asks for a character height of 11 pixels, without internal
// leading.
LOGFONTW Tahoma11()
{
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = 400;
    wcscpy(font.lfFaceName, L"Tahoma");
    return font;
}

// Goes field by field and compares the face name only up to its terminator. Comparing the raw
// bytes would also compare whatever lies in the name array after the terminator.
bool SameFont(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           wcscmp(a.lfFaceName, b.lfFaceName) == 0;
}

TEST(FontText, WritesFourteenFieldsAndReadsThemBack)
{
    // The text has thirteen numbers in the order LOGFONTW declares its members, then the face
    // name. The weight is the fifth, so 400 follows the height and three zeros.
    tstring text;
    LogFontToText(Tahoma11(), text);
    EXPECT_EQ(text, L"-11,0,0,0,400,0,0,0,0,0,0,0,0,Tahoma");
    LOGFONTW read{};
    ASSERT_TRUE(TextToLogFont(&read, text));
    EXPECT_TRUE(SameFont(read, Tahoma11()));

    // All fields are non-zero here, so one that is dropped while writing or reading shows up. The
    // second read goes into the font that still holds the Tahoma values and therefore has to
    // overwrite each of them.
    LOGFONTW full{};
    full.lfHeight = 24;
    full.lfWidth = -3;
    full.lfEscapement = 900;
    full.lfOrientation = 450;
    full.lfWeight = 700;
    full.lfItalic = 1;
    full.lfUnderline = 1;
    full.lfStrikeOut = 1;
    full.lfCharSet = 255;   // byte fields print as unsigned numbers
    full.lfOutPrecision = 3;
    full.lfClipPrecision = 2;
    full.lfQuality = 5;
    // Hexadecimal 22 is written as decimal 34 in the text below.
    full.lfPitchAndFamily = 0x22;
    wcscpy(full.lfFaceName, L"Courier New");
    LogFontToText(full, text);
    EXPECT_EQ(text, L"24,-3,900,450,700,1,1,1,255,3,2,5,34,Courier New");
    ASSERT_TRUE(TextToLogFont(&read, text));
    EXPECT_TRUE(SameFont(read, full));
}

TEST(FontText, ReadingRules)
{
    struct Case {
        const wchar_t* text;
        bool ok;
        const wchar_t* face;
        BYTE charSet;
    };
    // A row is accepted with thirteen comma-separated numbers and a non-empty name, and a double
    // quote ends the name. The character set 300 is 256 + 44, so a byte keeps 44. The row that
    // ends in ",0,Tahoma" has only twelve numbers before the name.
    const Case cases[] = {
        {L"-11,0,0,0,400,0,0,0,0,0,0,0,0,Tahoma", true, L"Tahoma", 0},
        {L"-11,0,0,0,400,0,0,0,300,0,0,0,0,Tahoma", true, L"Tahoma", 44},   // low 8 bits of 300
        {L"-11,0,0,0,400,0,0,0,0,0,0,0,0,Arial\",extra", true, L"Arial", 0},
        {L"-11,0,0,0,400,0,0,0,0,0,0,0,0,Lucida Console", true, L"Lucida Console", 0},
        {L"-11,0,0,0,400,0,0,0,0,0,0,0,0,", false, nullptr, 0},   // no face name
        {L"-11,0,0,0,400,0,0,0,0,0,0,0,0", false, nullptr, 0},
        {L"-11,0,0,0,400,0,0,0,0,0,0,0,Tahoma", false, nullptr, 0},
        {L"-11;0;0;0;400;0;0;0;0;0;0;0;0;Tahoma", false, nullptr, 0},
        {L"", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        LOGFONTW font = Tahoma11();
        // No row contains 77, so the value works as a marker: success replaces it with 0 or 44,
        // while a failed read that had already stored some fields would be caught by its loss.
        font.lfCharSet = 77;
        const bool ok = TextToLogFont(&font, c.text);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (c.ok) {
            EXPECT_STREQ(font.lfFaceName, c.face) << c.text;
            EXPECT_EQ(font.lfCharSet, c.charSet) << c.text;
        } else {
            EXPECT_EQ(font.lfCharSet, 77) << "a failed read leaves the font alone: " << c.text;
        }
    }
}

TEST(FontText, LongFaceNamesAreCutToWhatAFontHolds)
{
    // The name has 26 capitals and 10 small letters, 36 in all. lfFaceName has room for 32
    // characters including the terminator, so 31 stay: the capitals and "abcde".
    const tstring text = L"-11,0,0,0,400,0,0,0,0,0,0,0,0,ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
    LOGFONTW font{};
    ASSERT_TRUE(TextToLogFont(&font, text));
    EXPECT_STREQ(font.lfFaceName, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcde");
}

int ScreenDpi()
{
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return dpi;
}

// The character height of the font as the screen makes it, in pixels.
int CharacterHeight(const LOGFONTW& font)
{
    HDC screen = ::GetDC(nullptr);
    HFONT created = ::CreateFontIndirectW(&font);
    // The previous font is kept so that it can be selected back before the new one is deleted; a
    // font must not be deleted while a device context still has it selected.
    HGDIOBJ previous = ::SelectObject(screen, created);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(screen, &metrics);
    ::SelectObject(screen, previous);
    ::DeleteObject(created);
    ::ReleaseDC(nullptr, screen);
    // The cell height less the internal leading is the measure that a negative lfHeight asks for.
    // It comes from the font the system really chose, which can differ from the request.
    return metrics.tmHeight - metrics.tmInternalLeading;
}

TEST(FontSize, PointsAndDecipointsOnTheScreen)
{
    const int dpi = ScreenDpi();
    for (int points : {8, 9, 12, 20}) {
        LOGFONTW font = Tahoma11();
        // Adding 36, half of 72, rounds to the nearest pixel before the division truncates. At 96
        // dpi, 8 points give (768 + 36) / 72 = 11, so the height is -11.
        font.lfHeight = -(points * dpi + 36) / 72;
        const int height = CharacterHeight(font);
        ASSERT_GT(height, 0);
        // The expected size starts from the measured height, not from the requested one. At 96 dpi
        // a height of 11 gives (792 + 48) / 96 = 8. The looser check after it allows one point for
        // pixel rounding.
        EXPECT_EQ(GetFontPointSize(font), (height * 72 + dpi / 2) / dpi) << points;
        EXPECT_NEAR(GetFontPointSize(font), points, 1) << points;
    }
    EXPECT_EQ(PixelsToDecipoints(0), 0);
    // As many pixels as the dpi make one inch, which is 72 points or 720 decipoints. The sign is
    // dropped, so half an inch given as a negative height still yields 360.
    EXPECT_EQ(PixelsToDecipoints(dpi), 720);
    EXPECT_EQ(PixelsToDecipoints(-dpi / 2), 360);
}

// Packs hue into the low byte, lightness into the second and saturation into the third. Each
// argument has to stay within 0 to 255 or it spills into the next byte.
DWORD Hls(int hue, int lightness, int saturation) { return hue | lightness << 8 | saturation << 16; }

// Expected values worked out by hand from the conversion formulas, in
// double arithmetic with truncation.
TEST(HlsColor, ConvertsBothWays)
{
    struct Case {
        COLORREF color;
        DWORD hls;
        COLORREF back;
    };
    // For RGB(100, 150, 200) the lightness is (200 + 100) / 2 = 150. The saturation is 100 / (510
    // - 300) of 255, cut to 121, and the hue of 210 degrees scales to 148.75, cut to 148.
    const Case cases[] = {
        // Pure red is hue 360 degrees (360 is not over 360). Lightness
        // 127.5 truncates to 127, which converts back to 254: the primaries
        // do not survive the round trip.
        {RGB(255, 0, 0), Hls(255, 127, 255), RGB(254, 0, 0)},
        {RGB(0, 255, 0), Hls(85, 127, 255), RGB(0, 254, 0)},
        {RGB(0, 0, 255), Hls(170, 127, 255), RGB(0, 0, 254)},
        {RGB(255, 255, 255), Hls(0, 255, 0), RGB(255, 255, 255)},
        {RGB(0, 0, 0), Hls(0, 0, 0), RGB(0, 0, 0)},
        {RGB(128, 128, 128), Hls(0, 128, 0), RGB(128, 128, 128)},
        {RGB(100, 150, 200), Hls(148, 150, 121), RGB(100, 151, 199)},
        {RGB(12, 34, 56), Hls(148, 34, 165), RGB(12, 34, 56)},
        {RGB(200, 100, 50), Hls(14, 125, 153), RGB(200, 99, 49)},
        {RGB(255, 128, 0), Hls(21, 127, 255), RGB(254, 125, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RGBToHLS(c.color), c.hls) << std::hex << c.color;
        // The way back starts from the expected value and not from the result above, so an error
        // in one direction does not hide or cause a failure in the other.
        EXPECT_EQ(HLSToRGB(c.hls), c.back) << std::hex << c.color;
    }
}

TEST(HlsColor, HueToChannel)
{
    // Between the two levels the channel rises over 60 degrees: 0.2 + 0.6 * 30 / 60 = 0.5, and
    // 127.5 is cut to 127. It falls again from 180 to 240 degrees, so 200 gives 0.2 + 0.6 * 40 /
    // 60 = 0.6.
    EXPECT_EQ(HueToRGB(0.2, 0.8, 30), 127);    // rising: 0.5
    EXPECT_EQ(HueToRGB(0.2, 0.8, 120), 204);   // flat top: 0.8
    EXPECT_EQ(HueToRGB(0.2, 0.8, 200), 153);   // falling: 0.6
    EXPECT_EQ(HueToRGB(0.2, 0.8, 400), 153);   // 40 after wrapping: 0.6
    EXPECT_EQ(HueToRGB(0.2, 0.8, -30), 51);    // 330 after wrapping: 0.2
}

TEST(HlsColor, AdjustsLightnessAndSaturation)
{
    const COLORREF colour = RGB(100, 150, 200);
    // Even with nothing to adjust, the colour takes the round trip through HLS and comes back as
    // RGB(100, 151, 199), so comparing with the input itself would fail.
    EXPECT_EQ(AdjustColor(colour, 0, 0), HLSToRGB(RGBToHLS(colour)));
    EXPECT_EQ(AdjustColor(colour, 100, 0), RGB(255, 255, 255));
    EXPECT_EQ(AdjustColor(RGB(10, 200, 30), 100, 50), RGB(255, 255, 255));
    EXPECT_EQ(AdjustColor(colour, -100, 0), RGB(0, 0, 0));
    EXPECT_EQ(AdjustColor(colour, 0, -100), RGB(150, 150, 150));   // grey of the same lightness
    // A positive percentage covers that share of the way up to 255, a negative one takes that
    // share off. Lightness goes from 150 to 150 + 0.2 * 105 = 171 and saturation from 121 to 60.
    EXPECT_EQ(AdjustColor(colour, 20, -50), RGB(151, 171, 190));
    EXPECT_EQ(AdjustColor(RGB(200, 100, 50), -30, 40), RGB(152, 64, 21));
}

// A main window in the application context for the length of a test.
class MainWindow {
public:
    MainWindow()
    {
        RECT place{0, 0, 300, 200};
        m_window.Create(L"STATIC", nullptr, &place, nullptr, WS_POPUP);
        GetAppContext()->SetMainWindow(m_window);
    }
    ~MainWindow()
    {
        // The context is cleared before the window is destroyed, so it does not hold the handle of
        // a dead window and the next test starts without a main window.
        GetAppContext()->SetMainWindow(nullptr);
        m_window.DestroyWindow();
    }
    HWND Handle() const { return m_window; }

private:
    platform::Window m_window;
};

TEST(StandardImages, ComeFromOneToolBarPerImageSet)
{
    HICON none = GetStandardIcon(MAKELONG(STD_FILEOPEN, IDB_STD_SMALL_COLOR));
    EXPECT_EQ(none, nullptr);   // no main window yet

    MainWindow main;
    platform::ToolBarCtrl standard = GetStandardImageToolBar(MAKELONG(0, IDB_STD_SMALL_COLOR));
    ASSERT_TRUE(standard.IsWindow());
    EXPECT_EQ(standard.GetParent(), main.Handle());
    EXPECT_EQ(standard.GetStyle() & 0x5600094C, DWORD(0x5600094C));
    // The low word is the image index and the high word the image set. Only the set decides which
    // tool bar is returned, so index 5 gives the same window as index 0.
    EXPECT_EQ(GetStandardImageToolBar(MAKELONG(5, IDB_STD_SMALL_COLOR)).m_hWnd, standard.m_hWnd);
    platform::ToolBarCtrl view = GetStandardImageToolBar(MAKELONG(0, IDB_VIEW_SMALL_COLOR));
    EXPECT_NE(view.m_hWnd, standard.m_hWnd);

    HICON icon = GetStandardIcon(MAKELONG(STD_FILEOPEN, IDB_STD_SMALL_COLOR));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP mask{};
    ::GetObjectW(info.hbmMask, sizeof(mask), &mask);
    EXPECT_EQ(mask.bmWidth, 16);
    // GetIconInfo hands out bitmaps that the caller has to delete. A monochrome icon has no colour
    // bitmap, hence the check.
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
    EXPECT_EQ(GetStandardIcon(MAKELONG(999, IDB_STD_SMALL_COLOR)), nullptr);
}

TEST(StandardImages, AreMadeAgainForANewMainWindow)
{
    HWND first = nullptr;
    {
        MainWindow main;
        first = GetStandardImageToolBar(MAKELONG(0, IDB_HIST_SMALL_COLOR));
        ASSERT_NE(first, nullptr);
    }
    // Destroying the main window also destroys its child windows, the tool bar among them.
    EXPECT_FALSE(::IsWindow(first));
    MainWindow next;
    platform::ToolBarCtrl again = GetStandardImageToolBar(MAKELONG(0, IDB_HIST_SMALL_COLOR));
    ASSERT_TRUE(again.IsWindow());
    // The parent is compared instead of the old and new handles, because the system may give a new
    // window the value of a destroyed one.
    EXPECT_EQ(again.GetParent(), next.Handle());
}

} // namespace

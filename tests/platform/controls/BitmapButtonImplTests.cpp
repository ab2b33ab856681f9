// The image button: owner-drawn superclass of the system button with an
// image per state, pushed by mouse and keyboard, clicking through the system
// button, with a tool tip.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "MemorySurface.h"
#include "TestHost.h"
#include "platform/controls/BitmapButtonImpl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"

namespace {

constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kPushed = RGB(0, 0, 200);
constexpr COLORREF kFocus = RGB(0, 160, 0);
constexpr COLORREF kDisabled = RGB(90, 90, 90);
constexpr int kSize = 30;   // the image (16 x 16) lies at 7..22

// Paints through PaintClassic with two flags that a test can flip between one paint and the next,
// and opens up the tool tip handle for checking.
class ImageButton : public platform::BitmapButtonImpl<ImageButton> {
public:
    ImageButton() : BitmapButtonImpl(platform::kBitmapButtonAuto3DSingle) {}
    void DoPaint(HDC dc) { PaintClassic(dc, drawAsDefault, restingEdge); }
    HWND ToolTip() const { return m_toolTip; }

    bool drawAsDefault = false;
    bool restingEdge = true;
};

class ClickCounter : public platform::WindowImpl<ClickCounter> {
public:
    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&, DWORD mapId) override
    {
        // The click arrives as the notification code inside WM_COMMAND. Returning false afterwards
        // leaves the message unhandled, so counting does not swallow it.
        if (mapId == 0 && message == WM_COMMAND && platform::CommandCode(wParam) == BN_CLICKED) ++clicks;
        return false;
    }
    int clicks = 0;
};

// Four solid images in the order of the button's image slots.
platform::ImageList MakeImages()
{
    platform::ImageList list;
    list.Create(16, 16, ILC_COLOR32, 4, 0);
    // The place in this list becomes the image index: normal 0, pushed 1, focus 2 and disabled 3,
    // as SetUp passes them to SetImages.
    for (COLORREF color : {kNormal, kPushed, kFocus, kDisabled}) {
        platform::Bitmap image(MemorySurface(16, 16, color).ReleaseBitmap());
        list.Add(image);
    }
    return list;
}

// What the button draws.
COLORREF PixelOf(HWND button, int x, int y)
{
    // The backdrop is a colour that no test expects, so a pixel the button leaves unpainted cannot
    // pass. Drawing into memory also keeps the result free of whatever covers the window on
    // screen.
    MemorySurface surface(kSize, kSize, RGB(1, 2, 3));
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(surface)), PRF_CLIENT);
    return surface.Pixel(x, y);
}

class BitmapButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(parent.Create(host), nullptr);
        button.SetImageList(images);
        button.SetImages(0, 1, 2, 3);
        RECT place{0, 0, kSize, kSize};
        ASSERT_NE(button.Create(parent, &place, nullptr, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0, 9), nullptr);
    }
    COLORREF Centre() { return PixelOf(button, 15, 15); }

    // Members are destroyed in reverse order: the button goes first, then the images it draws
    // from, then its parent and the host window.
    TestHost host;
    ClickCounter parent;
    platform::ImageList images = MakeImages();
    ImageButton button;
};

TEST_F(BitmapButtonTest, BecomesOwnerDrawnWithAToolTip)
{
    // SetUp asked for BS_DEFPUSHBUTTON, yet the type bits have to read as owner-drawn.
    EXPECT_EQ(button.GetStyle() & BS_TYPEMASK, DWORD(BS_OWNERDRAW));
    EXPECT_TRUE(button.SetToolTipText(L"Zoom"));
    EXPECT_TRUE(button.SetToolTipText(L"Zoom in"));
    ASSERT_NE(button.ToolTip(), nullptr);
    // The second text replaced the first instead of adding another tool.
    EXPECT_EQ(::SendMessageW(button.ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_TRUE(button.SetToolTipText(nullptr));

    // A text set before the window exists is registered when it is made.
    ImageButton early;
    early.SetToolTipText(L"Early");
    ASSERT_NE(early.Create(parent, nullptr, nullptr, WS_CHILD), nullptr);
    HWND tip = early.ToolTip();
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    ::DestroyWindow(early);
    // The tip window goes down together with its button.
    EXPECT_FALSE(::IsWindow(tip));
}

TEST_F(BitmapButtonTest, DrawsTheImageOfItsState)
{
    EXPECT_EQ(Centre(), kNormal);
    // The image starts at (30 - 16) / 2 = 7, so x = 5 lies beside it and shows the button face.
    EXPECT_EQ(PixelOf(button, 5, 15), ::GetSysColor(COLOR_BTNFACE));

    ::SendMessageW(button, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(button.IsPushed());
    EXPECT_EQ(Centre(), kPushed);
    ::SendMessageW(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_FALSE(button.IsPushed());

    ::SendMessageW(button, WM_SETFOCUS, 0, 0);
    // The focus message is sent straight to the button, so the drawing is tested without the
    // window having to be in the foreground.
    EXPECT_EQ(Centre(), kFocus);
    ::SendMessageW(button, WM_KILLFOCUS, 0, 0);

    button.EnableWindow(false);
    EXPECT_EQ(Centre(), kDisabled);
    button.EnableWindow(true);

    // Without a pushed image the normal one moves by a pixel when pushed.
    button.SetImages(0);
    // Declared before the button that uses it, so that it is destroyed after it.
    platform::ImageList single = MakeImages();
    ImageButton plain;
    plain.SetImageList(single);
    plain.SetImages(0);
    RECT place{0, 0, kSize, kSize};
    ASSERT_NE(plain.Create(parent, &place, nullptr, WS_CHILD | WS_VISIBLE), nullptr);
    EXPECT_EQ(PixelOf(plain, 7, 7), kNormal);
    ::SendMessageW(plain, WM_KEYDOWN, VK_SPACE, 0);
    // At rest the image's corner is at 7,7. Pushed, it moves to 8,8 and uncovers the face at 7,7.
    EXPECT_EQ(PixelOf(plain, 7, 7), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(plain, 8, 8), kNormal);
}

TEST_F(BitmapButtonTest, EdgesFollowTheRestingAndDefaultFlags)
{
    // The corner pixel tells the three cases apart: highlight for the resting edge, black for the
    // default frame, and plain face when neither is drawn.
    EXPECT_EQ(PixelOf(button, 0, 0), ::GetSysColor(COLOR_3DHILIGHT));
    button.drawAsDefault = true;
    EXPECT_EQ(PixelOf(button, 0, 0), RGB(0, 0, 0));
    button.drawAsDefault = false;
    button.restingEdge = false;
    EXPECT_EQ(PixelOf(button, 0, 0), ::GetSysColor(COLOR_BTNFACE));
}

TEST_F(BitmapButtonTest, MouseClickGoesThroughTheSystemButton)
{
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 15));
    EXPECT_TRUE(button.IsPushed());
    EXPECT_TRUE(button.HasCapture());

    ::SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 100));
    // 100,100 is outside the 30 by 30 button: the push is let go there and comes back when the
    // mouse returns, all within one press.
    EXPECT_FALSE(button.IsPushed());
    ::SendMessageW(button, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 15));
    EXPECT_TRUE(button.IsPushed());

    ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(15, 15));
    // The release over the button gives exactly one click, after which both the push and the
    // capture have ended.
    EXPECT_EQ(parent.clicks, 1);
    EXPECT_FALSE(button.IsPushed());
    EXPECT_FALSE(button.HasCapture());
}

} // namespace

// Back buffers, and a self-painting window that draws through one.

#include <gtest/gtest.h>

#include "TestSurface.h"
#include "UiTestWindows.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/WindowDCs.h"
#include "ui/window/BackBuffer.h"
#include "ui/window/CtrlFactory.h"
#include "ui/controls/VxlCustom.h"
#include "ui/window/VxlPanel.h"

namespace {

// Draws through the buffer's own DC, so Resize must have run first; cx and cy should match that
// call, since the buffer's size is not queried here.
void FillBuffer(CBackBuffer& buffer, COLORREF color, int cx, int cy)
{
    platform::Brush brush;
    brush.CreateSolidBrush(color);
    RECT all{0, 0, cx, cy};
    FillRect(buffer.GetDC(), &all, brush);
}

// Follows one buffer through its states in order: never sized, sized, resized with arguments that
// must change nothing, copied out, and resized for real.
TEST(BackBuffer, KeepsItsBitmapUntilTheSizeChanges)
{
    CBackBuffer never;   // deleting it releases nothing and fails nothing
    int cx = -1;
    int cy = -1;
    // Before the first Resize there is no size to report, and the return value is how a caller
    // learns that.
    EXPECT_FALSE(never.GetSize(&cx, &cy));
    Surface target(20, 20);
    target.Fill(RGB(1, 2, 3), {0, 0, 20, 20});
    never.Blit(target.Dc(), 0, 0);   // nothing to copy
    EXPECT_EQ(target.Pixel(5, 5), RGB(1, 2, 3));

    CBackBuffer buffer;
    buffer.Resize(target.Dc(), 8, 6);
    HDC dc = buffer.GetDC();
    ASSERT_NE(dc, nullptr);
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    EXPECT_TRUE(buffer.GetSize(&cx, &cy));
    EXPECT_EQ(cx, 8);
    EXPECT_EQ(cy, 6);
    // Three calls that must leave the bitmap alone: the same size again, then a zero width and a
    // negative height. Comparing both the DC and the bitmap selected in it catches a buffer that
    // quietly rebuilds either one.
    buffer.Resize(target.Dc(), 8, 6);
    buffer.Resize(target.Dc(), 0, 10);
    buffer.Resize(target.Dc(), 10, -1);
    EXPECT_EQ(buffer.GetDC(), dc);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BITMAP), bitmap);

    FillBuffer(buffer, RGB(200, 10, 10), 8, 6);
    buffer.Blit(target.Dc(), 4, 4);
    // An 8 by 6 copy placed at (4, 4) covers x 4 to 11 and y 4 to 9. So (11, 9) is its last pixel,
    // while (12, 9) and (3, 4) lie just outside and keep the target's colour.
    EXPECT_EQ(target.Pixel(4, 4), RGB(200, 10, 10));
    EXPECT_EQ(target.Pixel(11, 9), RGB(200, 10, 10));
    EXPECT_EQ(target.Pixel(12, 9), RGB(1, 2, 3));
    EXPECT_EQ(target.Pixel(3, 4), RGB(1, 2, 3));

    // Shrinking counts as a size change too: the larger bitmap is not kept for reuse.
    buffer.Resize(target.Dc(), 3, 3);
    EXPECT_TRUE(buffer.GetSize(&cx, &cy));
    EXPECT_EQ(cx, 3);
    EXPECT_FALSE(GetObjectType(bitmap));   // the old bitmap is gone
}

TEST(BackBuffer, AlphaCopies)
{
    struct Case {
        int alpha;
        COLORREF expected;
    } cases[] = {{255, RGB(200, 100, 0)}, {0, RGB(0, 0, 200)}};
    for (const Case& c : cases) {
        Surface target(10, 10);
        target.Fill(RGB(0, 0, 200), {0, 0, 10, 10});
        CAlphaBackBuffer buffer(c.alpha);
        buffer.Resize(target.Dc(), 4, 4);
        FillBuffer(buffer, RGB(200, 100, 0), 4, 4);
        buffer.Blit(target.Dc(), 2, 2);
        // The copy covers 2 to 5 on both axes, so (3, 3) shows the blend result and (7, 7) must
        // keep the background at either alpha.
        EXPECT_EQ(target.Pixel(3, 3), c.expected) << c.alpha;
        EXPECT_EQ(target.Pixel(7, 7), RGB(0, 0, 200));
    }
    // Half way: each channel blends by the constant alpha.
    Surface target(4, 4);
    target.Fill(RGB(0, 0, 200), {0, 0, 4, 4});
    CAlphaBackBuffer half(128);
    half.Resize(target.Dc(), 4, 4);
    FillBuffer(half, RGB(200, 100, 0), 4, 4);
    half.Blit(target.Dc(), 0, 0);
    const COLORREF blended = target.Pixel(1, 1);
    // Red exists only in the source and blue only in the target, so each channel shows one side's
    // share: 200 * 128 / 255 = 100 and 200 * 127 / 255 = 99. The tolerance of 2 leaves room for
    // rounding in the blend.
    EXPECT_NEAR(GetRValue(blended), 200 * 128 / 255, 2);
    EXPECT_NEAR(GetBValue(blended), 200 * 127 / 255, 2);
}

// Draws two halves through a back buffer; erasing is left out, the copy
// covers everything.
class TestPainter : public CVxlCustom {
public:
    int paints = 0;
    int erases = 0;
    // Recorded at each paint so the test can tell whether the buffer was kept between paints.
    HDC bufferDc = nullptr;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId == 0) {
            switch (message) {
            case WM_ERASEBKGND:
                ++erases;
                // A nonzero result tells Windows the background is dealt with, so it does not fill
                // the window with the class brush before the copy arrives.
                result = 1;
                return true;
            case WM_PAINT:
                OnPaint();
                result = 0;
                return true;
            }
        }
        return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

private:
    void OnPaint()
    {
        platform::PaintDC dc(m_hWnd);
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        // Called on every paint so that the buffer follows the window's size; while the size stays
        // the same, this keeps the existing bitmap and DC.
        m_buffer.Resize(dc, client.right, client.bottom);
        bufferDc = m_buffer.GetDC();
        platform::Brush left;
        left.CreateSolidBrush(RGB(255, 0, 0));
        platform::Brush right;
        right.CreateSolidBrush(RGB(0, 0, 255));
        // FillRect leaves out the right and bottom edges, so the halves meet without overlap: at
        // width 200 red takes x 0 to 99 and blue 100 to 199. An odd width gives its extra column
        // to the right half.
        RECT half{0, 0, client.right / 2, client.bottom};
        FillRect(m_buffer.GetDC(), &half, left);
        half = RECT{client.right / 2, 0, client.right, client.bottom};
        FillRect(m_buffer.GetDC(), &half, right);
        m_buffer.Blit(dc, 0, 0);
        ++paints;
    }

    // A member rather than a local of OnPaint, so the bitmap outlives a single paint.
    CBackBuffer m_buffer;
};

TEST(VxlCustom, PaintsThroughItsBackBuffer)
{
    TestRoot root(200, 100, true);
    auto* painter = new TestPainter;
    // With these four settings the painter fills the root's whole 200 by 100 client area, which
    // the pixel positions below depend on.
    painter->m_alignX.SetFromInt(3);
    painter->m_alignY.SetFromInt(3);
    painter->m_stretchX.SetFromInt(1);
    painter->m_stretchY.SetFromInt(1);
    root.AddChild(painter);
    root.Create();
    root.UpdateLayout();
    HWND hwnd = painter->GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 100);

    // RDW_UPDATENOW has the window painted before the call returns, and RDW_ERASE makes the erase
    // message part of that repaint.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessages();
    ASSERT_GE(painter->paints, 1);
    HDC buffer = painter->bufferDc;
    {
        platform::ClientDC dc(hwnd);
        EXPECT_EQ(dc.GetPixel(10, 50), RGB(255, 0, 0));
        // 99 and 100 are the columns on either side of the seam, so a split that is off by one
        // fails here.
        EXPECT_EQ(dc.GetPixel(99, 99), RGB(255, 0, 0));
        EXPECT_EQ(dc.GetPixel(100, 0), RGB(0, 0, 255));
        EXPECT_EQ(dc.GetPixel(190, 50), RGB(0, 0, 255));
    }

    // Painting again draws into the same buffer; the background is never
    // filled by the class brush in between.
    const int paints = painter->paints;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PumpMessages();
    EXPECT_GT(painter->paints, paints);
    EXPECT_GT(painter->erases, 0);
    EXPECT_EQ(painter->bufferDc, buffer);
    platform::ClientDC dc(hwnd);
    EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 0, 0));
}

TEST(CtrlFactory, MakesPanelsByName)
{
    CVxlCtrlFactoryImpl registry;
    IVxlWindow* first = registry.CreateWindow("CVxlPanel");
    IVxlWindow* second = registry.CreateWindow("CVxlPanel");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<CVxlPanel*>(first), nullptr);
    // The registry only constructs the object; no window exists until it is created separately.
    EXPECT_EQ(first->GetHwnd(), nullptr);
    // Lookup is case-sensitive, and an unknown name gives null.
    EXPECT_EQ(registry.CreateWindow("cvxlpanel"), nullptr);
    first->Delete();
    second->Delete();
}

} // namespace

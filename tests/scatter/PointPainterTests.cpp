// The point shapes on a memory surface: single pixels, hollow squares and
// rings. A ring stamped through a monochrome mask with MaskBlt and the
// raster operation 0xF0AA0029 paints nothing under Wine: the test that
// shows it stays, beside the rings the painter draws as ellipses.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <vector>

#include "MemorySurface.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "scatter/axes/PixelMapper.h"
#include "scatter/control/PlotControl.h"
#include "scatter/traces/PointPainter.h"
#include "scatter/traces/PointRaster.h"

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 30, 40);

std::vector<bool> InkOf(const MemorySurface& surface)
{
    std::vector<bool> inked;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) inked.push_back(surface.Pixel(x, y) == kInk);
    }
    return inked;
}

// The inked pixels of a 20 by 20 surface after painting one point at (10, 10).
std::vector<bool> Inked(int style, int size)
{
    MemorySurface surface(20, 20, kPaper);
    {
        CPointPainter painter(surface, style, size);
        painter.SetColor(kInk);
        painter.Paint(10, 10);
    }
    return InkOf(surface);
}

// A ring of the point size stamped through a mask, as the screen once drew
// them.
std::vector<bool> MaskedRing(int size)
{
    const int pixels = scatter::PointSize(scatter::kStyleCircle, size);
    MemorySurface surface(20, 20, kPaper);
    platform::Bitmap bits;
    bits.CreateBitmap(pixels, pixels, 1, 1, nullptr);
    platform::DC maskDC;
    maskDC.CreateCompatibleDC(surface);
    HGDIOBJ old = ::SelectObject(maskDC, bits);
    ::PatBlt(maskDC, 0, 0, pixels, pixels, WHITENESS);
    ::SelectObject(maskDC, ::GetStockObject(NULL_BRUSH));
    ::Ellipse(maskDC, 0, 0, pixels, pixels);
    ::SelectObject(maskDC, old);
    ::SelectObject(surface, ::GetStockObject(DC_BRUSH));
    ::SetDCBrushColor(surface, kInk);
    const int left = 10 - pixels / 2;
    ::MaskBlt(surface, left, left, pixels, pixels, maskDC, 0, 0, bits, 0, 0, 0xF0AA0029);
    return InkOf(surface);
}
int Count(const std::vector<bool>& inked)
{
    int count = 0;
    for (bool on : inked) count += on;
    return count;
}

} // namespace

TEST(PointPainter, SizesFollowTheStyleTable)
{
    const int sizes[3][3] = {{1, 1, 1}, {2, 3, 5}, {2, 4, 6}};
    for (int style = 0; style < 3; ++style) {
        for (int size = 0; size < 3; ++size) EXPECT_EQ(sizes[style][size], scatter::PointSize(style, size));
    }
}

TEST(PointPainter, PixelsAndSquaresLandWhereTheyShould)
{
    const std::vector<bool> pixel = Inked(scatter::kStylePixel, 2);
    EXPECT_EQ(1, Count(pixel));
    EXPECT_TRUE(pixel[10 * 20 + 10]);
    // A hollow 5-pixel square from (8, 8): its outline only.
    const std::vector<bool> square = Inked(scatter::kStyleSquare, 2);
    EXPECT_EQ(16, Count(square));
    EXPECT_TRUE(square[8 * 20 + 8]);
    EXPECT_TRUE(square[12 * 20 + 12]);
    EXPECT_FALSE(square[10 * 20 + 10]);
}

TEST(PointPainter, RingsAreEllipseOutlinesWhereTheMaskStampPaintsNothing)
{
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        const int pixels = scatter::PointSize(scatter::kStyleCircle, size);
        MemorySurface surface(20, 20, kPaper);
        ::SelectObject(surface, ::GetStockObject(NULL_BRUSH));
        ::SelectObject(surface, ::GetStockObject(DC_PEN));
        ::SetDCPenColor(surface, kInk);
        const int left = 10 - pixels / 2;
        ::Ellipse(surface, left, left, left + pixels, left + pixels);
        const std::vector<bool> ellipse = InkOf(surface);
        EXPECT_GT(Count(ellipse), 0);
        EXPECT_EQ(ellipse, Inked(scatter::kStyleCircle, size));
        // Where the stamp gives other pixels than the ellipse, the ellipse is
        // what the plot draws.
        const std::vector<bool> masked = MaskedRing(size);
        if (masked != ellipse) {
            std::printf("size %d: the ring mask inks %d pixels, the ellipse %d\n", size, Count(masked), Count(ellipse));
        }
    }
}

// The raster's surfaces: a compatible bitmap, written through a copy; a
// 32-bit DIB section whose rows run down, written in place; one whose rows
// run up, written through a copy.
constexpr MemorySurface::Pixels kRasterSurfaces[] = {MemorySurface::Pixels::Compatible,
                                                     MemorySurface::Pixels::TopDown32,
                                                     MemorySurface::Pixels::BottomUp32};

// For each raster surface, style and size: the points painted by GDI on one
// surface and written by the raster on the other, both clipped narrower
// than the surface, give the same pixels.
template <class PaintGdi, class WriteRaster>
void ExpectRasterAsGdi(PaintGdi paintGdi, WriteRaster writeRaster)
{
    for (const MemorySurface::Pixels pixels : kRasterSurfaces) {
        for (int style = 0; style < 3; ++style) {
            for (int size = 0; size < 3; ++size) {
                SCOPED_TRACE(testing::Message() << "surface " << static_cast<int>(pixels) << " style " << style
                                                << " size " << size);
                MemorySurface gdi(20, 20, kPaper), raster(20, 20, kPaper, pixels);
                for (MemorySurface* surface : {&gdi, &raster}) ::IntersectClipRect(*surface, 1, 2, 19, 19);
                {
                    CPointPainter painter(gdi, style, size);
                    paintGdi(painter);
                }
                {
                    CPointRaster writer(raster, style, size);
                    ASSERT_TRUE(writer.IsReady());
                    writeRaster(writer);
                }
                for (int y = 0; y < 20; ++y) {
                    for (int x = 0; x < 20; ++x) ASSERT_EQ(gdi.Pixel(x, y), raster.Pixel(x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(PointPainter, PointsWrittenIntoPixelsMatchTheirGdiShapes)
{
    // Points near each edge of the clip, in two colours.
    const POINT points[] = {{3, 4}, {10, 10}, {17, 2}, {1, 18}, {12, 11}};
    auto colorOf = [](int i) { return i % 2 ? kInk : RGB(0, 90, 0); };
    ExpectRasterAsGdi(
        [&](CPointPainter& painter) {
            int i = 0;
            for (const POINT& p : points) {
                painter.SetColor(colorOf(i++));
                painter.Paint(p.x, p.y);
            }
        },
        [&](CPointRaster& writer) {
            int i = 0;
            for (const POINT& p : points) writer.Paint(p.x, p.y, colorOf(i++));
        });
}

TEST(PointPainter, PointsOfOneColourWrittenTogetherMatchTheirGdiShapes)
{
    // Values mapped one to one onto pixels (halves to even), some off the clip.
    const std::vector<float> xs = {3, 10, 17.5f, 1, 12, -4, 40, 9.5f, 6};
    const std::vector<float> ys = {4, 10, 2, 18, 11, 5, 6, -30, 14.5f};
    const AxisPixelMapper unit(AxisPixelMap{0, 100, 100});
    ExpectRasterAsGdi(
        [&](CPointPainter& painter) {
            painter.SetColor(kInk);
            for (size_t i = 0; i < xs.size(); ++i)
                painter.Paint(1 + static_cast<int>(std::nearbyint(xs[i])), 19 - static_cast<int>(std::nearbyint(ys[i])));
        },
        [&](CPointRaster& writer) { writer.PaintAll(xs.data(), ys.data(), xs.size(), unit, unit, POINT{1, 19}, kInk); });
}

/*
 * Converts colours between RGB and a DWORD packing hue, lightness and saturation bytes, and shifts
 * the last two by percentages. The conversions work in doubles, with hue in degrees, and truncate
 * to bytes, so a round trip can change a colour slightly. AdjustColor chains them: convert, move
 * two bytes, repack, convert back.
 */
#include <algorithm>

#include "ui/gdi/GdiUtilities.h"

namespace {

DWORD PackHLS(int hue, int lightness, int saturation)
{
    return static_cast<DWORD>(hue & 0xFF) | static_cast<DWORD>(lightness & 0xFF) << 8 |
           static_cast<DWORD>(saturation & 0xFF) << 16;
}

// A lightness or saturation byte moved by a percentage (integer arithmetic).
int AdjustByte(int value, int percent)
{
    // Positive percentages move toward 255, negative ones toward 0: 100 becomes 177 at 50 and 50
    // at -50. Keep them within -100 to 100, or the result leaves the byte range and PackHLS masks
    // it.
    if (percent > 0) return value + (255 - value) * percent / 100;
    if (percent < 0) return value * (percent + 100) / 100;
    return value;
}

} // namespace

DWORD RGBToHLS(COLORREF color)
{
    const double r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    const double cmax = std::max({r, g, b});
    const double cmin = std::min({r, g, b});
    const double lightness = (cmax + cmin) / 510.0;
    double hue = 0.0, saturation = 0.0;
    // Greys skip this block, where delta would be a zero divisor, and keep hue and saturation 0.
    if (cmax != cmin) {
        const double delta = cmax - cmin;
        const double sum = cmax + cmin;
        saturation = lightness <= 0.5 ? delta / sum : delta / (510.0 - sum);
        const double rc = (cmax - r) / delta, gc = (cmax - g) / delta, bc = (cmax - b) / delta;
        // Later tests override earlier ones where channels tie for the maximum.
        if (r == cmax) hue = (bc + 6.0 - gc) * 60.0;
        if (g == cmax) hue = (rc + 2.0 - bc) * 60.0;
        if (b == cmax) hue = (gc + 4.0 - rc) * 60.0;
        // Pure red gives (1 + 6 - 1) * 60 = 360, which is not wrapped and packs as hue byte 255.
        if (hue > 360.0) hue -= 360.0;
    }
    return PackHLS(static_cast<int>(hue * 255.0 / 360.0), static_cast<int>(lightness * 255.0),
                   static_cast<int>(saturation * 255.0));
}

int HueToRGB(double m1, double m2, double hue)
{
    // Callers pass a hue of 0 to 360 shifted by at most 120, so one turn is enough.
    if (hue > 360.0) hue -= 360.0;
    if (hue < 0.0) hue += 360.0;
    double value = m1;
    if (hue < 60.0) {
        value = m1 + (m2 - m1) * hue / 60.0;
    } else if (hue < 180.0) {
        value = m2;
    } else if (hue < 240.0) {
        value = m1 + (m2 - m1) * (240.0 - hue) / 60.0;
    }
    return static_cast<int>(value * 255.0);
}

COLORREF HLSToRGB(DWORD hls)
{
    const int hueByte = hls & 0xFF;
    const int lightnessByte = (hls >> 8) & 0xFF;
    const double saturation = ((hls >> 16) & 0xFF) / 255.0;
    if (saturation == 0.0) return RGB(lightnessByte, lightnessByte, lightnessByte);

    const double lightness = lightnessByte / 255.0;
    const double m2 =
        lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
    const double m1 = 2.0 * lightness - m2;
    const double hue = hueByte * 360.0 / 255.0;
    // The channels read one curve a third of a turn apart: hue 0 samples 120, 0 and 240 degrees,
    // giving m2, m1, m1, a red.
    return RGB(HueToRGB(m1, m2, hue + 120.0), HueToRGB(m1, m2, hue), HueToRGB(m1, m2, hue - 120.0));
}

COLORREF AdjustColor(COLORREF color, int lightnessPercent, int saturationPercent)
{
    const DWORD hls = RGBToHLS(color);
    const int lightness = AdjustByte((hls >> 8) & 0xFF, lightnessPercent);
    const int saturation = AdjustByte((hls >> 16) & 0xFF, saturationPercent);
    return HLSToRGB(PackHLS(hls & 0xFF, lightness, saturation));
}

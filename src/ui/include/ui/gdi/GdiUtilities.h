#pragma once
// Drawing helpers of the framework: the text form of fonts in preferences,
// font size conversions, the hue-lightness-saturation colour model and the
// common controls' standard images.

#include <windows.h>

#include "core/tstring.h"
#include "platform/controls/ToolBarCtrl.h"

// The fourteen fields of a font as text: height, width, escapement,
// orientation, weight, italic, underline, strike-out, character set, output
// precision, clip precision, quality, pitch and family, face name.
void LogFontToText(LOGFONTW font, tstring& text);
// Reads the fields back; the face name runs to a double quote or the end of
// the text and is cut to what a LOGFONT holds. False (the font unchanged)
// unless all fourteen fields are there.
bool TextToLogFont(LOGFONTW* font, const tstring& text);

// The font's character height in whole points on the screen; 0 without a
// screen.
int GetFontPointSize(LOGFONTW font);
// Screen pixels in tenths of a point (never negative); 0 without a screen.
int PixelsToDecipoints(int pixels);

// Packed HLS: hue (0-255 for 0-360 degrees) in bits 0-7, lightness in bits
// 8-15, saturation in bits 16-23.
DWORD RGBToHLS(COLORREF color);
COLORREF HLSToRGB(DWORD hls);
// One channel (0-255) of the colour with the given hue in degrees.
int HueToRGB(double m1, double m2, double hue);
// The colour with its lightness and saturation moved by percentages: up
// towards 255 for positive ones, down towards 0 for negative ones.
COLORREF AdjustColor(COLORREF color, int lightnessPercent, int saturationPercent);

// The toolbar that holds the common controls' standard image set named by
// the high word of id (IDB_STD_SMALL_COLOR ...), made once as a child of the
// main window; empty without a main window.
platform::ToolBarCtrl GetStandardImageToolBar(unsigned id);
// A new icon (the caller destroys it) of image (low word of id) of that set;
// none when there is no such image.
HICON GetStandardIcon(unsigned id);

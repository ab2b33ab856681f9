#include "ui/properties/FontProperty.h"

#include <cstdlib>

CFontProperty::~CFontProperty()
{
    if (m_ownFont) DeleteObject(m_ownFont);
}

void CFontProperty::TakeOwnFont(HFONT font)
{
    // A window may still have the previous font selected; it is deleted only
    // once the new one exists, so a failed creation keeps the old state.
    if (m_ownFont) DeleteObject(m_ownFont);
    m_ownFont = font;
    m_handle = font;
    m_stale = false;
}

bool CFontProperty::CreatePointFont(int pointSize, const wchar_t* faceName)
{
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    if (faceName) lstrcpynW(font.lfFaceName, faceName, LF_FACESIZE);
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    font.lfHeight = -std::abs(MulDiv(pointSize, pixelsPerInch, 720));
    HFONT created = CreateFontIndirectW(&font);
    if (!created) return false;
    TakeOwnFont(created);
    return true;
}

bool CFontProperty::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                               BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                               BYTE quality, BYTE pitchAndFamily, const wchar_t* faceName)
{
    HFONT created = ::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName);
    if (!created) return false;
    TakeOwnFont(created);
    return true;
}

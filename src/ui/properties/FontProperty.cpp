#include "ui/properties/FontProperty.h"

#include <cstdlib>

#include "platform/gdi/Font.h"

CFontProperty::~CFontProperty() = default;

void CFontProperty::TakeOwnFont(HFONT font)
{
    // A window may still have the previous font selected; it is deleted only
    // once the new one exists, so a failed creation keeps the old state.
    m_ownFont.Attach(font);
    m_handle = font;
    m_stale = false;
}

bool CFontProperty::CreatePointFont(int pointSize, const wchar_t* faceName)
{
    platform::Font font;
    if (!font.CreatePointFont(std::abs(pointSize), faceName)) return false;
    TakeOwnFont(font.Detach());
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

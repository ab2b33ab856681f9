#pragma once
// The one-line description of a font that the font buttons show: face name,
// point size and style names, e.g. "Arial, 10, Bold Italic".

#include <windows.h>

#include "core/tstring.h"

// The character height without internal leading in points on the screen; 0
// without a screen device context.
int GetLogFontPointSize(const LOGFONTW& font);

class CFontDescription {
public:
    explicit CFontDescription(const LOGFONTW& font) : m_font(font) {}

    void Format(tstring& text) const;

private:
    LOGFONTW m_font;
};

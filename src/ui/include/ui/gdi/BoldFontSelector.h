#pragma once
// The device context's current font made bold (weight 700) or normal (400)
// for the lifetime of a local object. Nothing is created or selected when the
// font already has the weight asked for.

#include <windows.h>

#include "platform/gdi/Font.h"
#include "platform/gdi/SelectedObject.h"

class CBoldFontSelector : public platform::SelectedObject<platform::Font> {
public:
    CBoldFontSelector(HDC dc, bool bold);
};

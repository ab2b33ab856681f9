#pragma once
// Helpers of the chunk storage and XML file tests.

#include <windows.h>

#include <cwchar>
#include <string>

#include "FileBytes.h"

// A font record with every kind of field set.
inline LOGFONTW ChunkTestFont()
{
    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfItalic = 1;
    font.lfOutPrecision = 3;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 34;
    wcscpy(font.lfFaceName, L"Arial");
    return font;
}

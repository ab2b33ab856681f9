#pragma once
// A channel's display colour: the entry of its colour index in the
// session's channel colour scheme, for the screen (output 0) or print.
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlInterfaces.h"

// False when the session or its scheme has no such entry.
inline bool GetChannelSchemeColor(IControlSession* session, int index, int output, COLORREF* color)
{
    CColorScheme* channels = session ? session->GetIndexedColorScheme(0) : nullptr;
    CColorSchemeEntry* entry = channels ? channels->GetEntry(index) : nullptr;
    if (!entry) return false;
    *color = output ? entry->GetPrintColor() : entry->GetScreenColor();
    return true;
}

/*
 * Fits the indexed colour scheme editor to range keys by giving it column captions, a test for the
 * scheme type and a text for each entry.
 */
#include "display/editors/RangeKeyColorSchemeCtrl.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"

CRangeKeyColorSchemeCtrl::CRangeKeyColorSchemeCtrl() : CIndexedColorSchemeCtrl(L"rangekeycolorschemectrl.ui")
{
    AddColumns(IDS_RANGE_KEY_COLUMN, IDS_CHANNEL_SCREEN_COLUMN, IDS_CHANNEL_PRINT_COLUMN);
}

bool CRangeKeyColorSchemeCtrl::Accepts(const CColorScheme* scheme) const
{
    // A null scheme is refused too, as the cast of null gives null.
    return dynamic_cast<const CRangeKeyColorScheme*>(scheme) != nullptr;
}

tstring CRangeKeyColorSchemeCtrl::GetEntryText(const CColorSchemeEntry& entry) const
{
    switch (entry.GetIndex()) {
    case 0: return LoadResourceString(IDS_RANGE_KEY_MAIN);
    case 1: return LoadResourceString(IDS_RANGE_KEY_OVERLAY_0);
    default: return LoadResourceString(IDS_RANGE_KEY_OVERLAYS);
    }
}

/*
 * Fits the indexed colour scheme editor to channel schemes, supplying its columns and showing each
 * entry by its index.
 */
#include "display/editors/ChannelColorSchemeCtrl.h"

#include "EditorResources.h"
#include "display/colors/ColorScheme.h"

CChannelColorSchemeCtrl::CChannelColorSchemeCtrl() : CIndexedColorSchemeCtrl(L"chancolorschemectrl.ui")
{
    AddColumns(IDS_CHANNEL_INDEX_COLUMN, IDS_CHANNEL_SCREEN_COLUMN, IDS_CHANNEL_PRINT_COLUMN);
}

// A null scheme is refused too, since the cast then gives null.
bool CChannelColorSchemeCtrl::Accepts(const CColorScheme* scheme) const
{
    return dynamic_cast<const CChannelColorScheme*>(scheme) != nullptr;
}

tstring CChannelColorSchemeCtrl::GetEntryText(const CColorSchemeEntry& entry) const
{
    return FormatString(L"%i", entry.GetIndex());
}

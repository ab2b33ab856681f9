/*
 * Finds the colour of a channel, taking the profile's own scheme if it supplies one and otherwise
 * a default scheme that is shared by all callers until FreeDefaultChannelColors destroys it.
 */
#include "channels/ChannelColors.h"

#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "display/colors/ColorScheme.h"
#include "platform/LibrarySingleton.h"

namespace {

class CDefaultChannelColors : public CChannelColorScheme {
public:
    CDefaultChannelColors() : CChannelColorScheme(nullptr) { SetDefaultChannelColors(*this); }
};

constinit platform::LibrarySingleton<CDefaultChannelColors> g_defaultColors;

} // namespace

CColorScheme* GetChannelColorScheme(CChannelProfile* profile)
{
    // A null profile casts to null and gets the default scheme, so callers can use the result
    // without a check.
    if (auto* source = dynamic_cast<IChannelColorSource*>(profile)) {
        if (CColorScheme* scheme = source->GetChannelColorScheme()) return scheme;
    }
    return &g_defaultColors.Get();
}

COLORREF GetDescriptorColor(CChannelDescriptor* descriptor, int output)
{
    if (!descriptor) return RGB(0, 0, 0);
    const CColorSchemeEntry* entry = GetChannelColorScheme(descriptor->GetProfile())->GetEntry(descriptor->GetDisplayColorIndex());
    if (!entry) return RGB(0, 0, 0);
    // A nonzero output picks the print colour.
    return output ? entry->GetPrintColor() : entry->GetScreenColor();
}

namespace channels_detail {
void FreeDefaultChannelColors()
{
    g_defaultColors.Destroy();
}
} // namespace channels_detail

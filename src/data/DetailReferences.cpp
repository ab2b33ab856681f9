/*
 * Replaces each name between single quotes with the formatted value of the detail channel it
 * finds, so "Fuel: 'Load'" can become "Fuel: 1.50 [kg]". The quotes themselves are never copied.
 */
#include "data/DetailReferences.h"

#include "core/TextConversion.h"
#include "data/ChannelBlock.h"
#include "data/DetailChannel.h"

tstring ExpandDetailReferences(const tstring& text, CChannelBlock* details)
{
    tstring result;
    tstring name;
    bool inside = false;
    for (wchar_t ch : text) {
        if (!inside) {
            if (ch == L'\'') {
                inside = true;
                name.clear();
            } else {
                result += ch;
            }
            continue;
        }
        if (ch != L'\'') {
            name += ch;
            continue;
        }
        inside = false;
        CChannel* channel = nullptr;
        CQualifiedName id;
        id.Set(ToUtf8(name).c_str());
        // A name that is not found, or that belongs to another kind of channel, adds nothing to
        // the result.
        if (details && details->FindChannel(id, &channel)) {
            if (auto* detail = dynamic_cast<CDetailChannel*>(channel)) {
                tstring value;
                detail->FormatValue(value);
                result += value;
            }
        }
    }
    return result;
}

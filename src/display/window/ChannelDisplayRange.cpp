/*
 * Reads a channel's display limits from its descriptor, converting them from SI when it has a
 * unit.
 */
#include "display/window/CustomControl.h"

#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"

bool GetChannelDisplayRange(CChannel* channel, float* min, float* max, int* flags)
{
    if (!channel || !channel->GetDescriptor()) return false;
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    IUnit* unit = descriptor->GetUnit();
    float value = 0;
    bool found = true;
    // Each limit stands alone: with only DisplayMin present, min is written and flag 4 added, yet
    // the result is false.
    if (descriptor->GetFloatProperty("DisplayMin", value)) {
        if (min) *min = unit ? unit->FromSI(value) : value;
        if (flags) *flags |= 4;
    } else {
        found = false;
    }
    if (descriptor->GetFloatProperty("DisplayMax", value)) {
        if (max) *max = unit ? unit->FromSI(value) : value;
        if (flags) *flags |= 8;
    } else {
        found = false;
    }
    return found;
}

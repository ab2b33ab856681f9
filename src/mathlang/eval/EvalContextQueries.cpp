/*
 * Answers questions about the context of an evaluation. The profile, block, layer, item and type
 * name are reached through the context's channel and come back null or empty where a link is
 * missing, so callers must test them. Range names are resolved through g_rangeLookup, which is the
 * layers' range groups unless SetMathRangeLookup installs another lookup.
 */
#include "mathlang/eval/EvalContextQueries.h"

#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathItem.h"

namespace {

// Ranges as the layers' range groups hold them: neighbours in the range's
// own group; a name is "All" or the first range of that name in the
// layer's groups, taken in name order.
class CRangeGroupLookup : public IMathRangeLookup {
public:
    // Only the sign of step counts: 2 still moves one range on, and 0 goes back one.
    CRange* GetNeighbour(CRange* range, int step) override
    {
        return step > 0 ? range->GetNextRange() : range->GetPreviousRange();
    }
    CRange* FindRange(CDataLayer* layer, const tstring& name) override
    {
        // Tested before the groups and without regard to case, so a group's own range called "all"
        // is not reached by name.
        if (_wcsicmp(name.c_str(), L"All") == 0) return layer->GetAllRange();
        CRangeBlock* block = layer->PeekRangeBlock();
        if (!block) return nullptr;
        for (const auto& [groupName, group] : block->GetRangeGroups()) {
            if (CRange* range = group->FindRange(name)) return range;
        }
        return nullptr;
    }
};

CRangeGroupLookup g_rangeGroups;
IMathRangeLookup* g_rangeLookup = &g_rangeGroups;

}  // namespace

CChannelProfile* GetEvalChannelProfile(const CMathEvalContext& context)
{
    CChannel* channel = context.GetChannel();
    return channel ? channel->GetProfile() : nullptr;
}

CChannelBlock* GetEvalChannelBlock(const CMathEvalContext& context)
{
    CChannel* channel = context.GetChannel();
    return channel ? channel->GetChannelBlock() : nullptr;
}

CDataLayer* GetEvalDataLayer(const CMathEvalContext& context)
{
    CChannel* channel = context.GetChannel();
    return channel ? channel->GetLayer() : nullptr;
}

// Null for a channel that is not a CMathChannel, and for no channel at all.
CMathItem* GetEvalMathItem(const CMathEvalContext& context)
{
    auto channel = dynamic_cast<CMathChannel*>(context.GetChannel());
    return channel ? channel->GetItem() : nullptr;
}

CMathBlock* GetEvalMathBlock(const CMathEvalContext& context)
{
    CMathItem* item = GetEvalMathItem(context);
    return item ? item->GetBlock() : nullptr;
}

std::string GetEvalDataTypeName(const CMathEvalContext& context)
{
    CChannel* channel = context.GetChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetDataTypeName() : std::string();
}

// Null brings back the range groups. The lookup is not owned and must stay alive while it is set.
void SetMathRangeLookup(IMathRangeLookup* lookup)
{
    g_rangeLookup = lookup ? lookup : &g_rangeGroups;
}

// An empty name means the current range and fails without one. On failure the output is null.
bool ResolveEvalRange(const CMathEvalContext& context, const std::string& name, CRange** range)
{
    if (!range) return false;
    CRange* current = context.GetRange();
    CRange* found = nullptr;
    if (name.empty()) {
        found = current;
    } else {
        if (IsSameName(name, "Default"))
            found = current;
        else if (current && g_rangeLookup && IsSameName(name, "Next"))
            found = g_rangeLookup->GetNeighbour(current, 1);
        else if (current && g_rangeLookup && IsSameName(name, "Previous"))
            found = g_rangeLookup->GetNeighbour(current, -1);
        // A keyword that led nowhere is tried as an ordinary name: "Next" on the last range can
        // still find a range called "Next".
        if (!found && g_rangeLookup) {
            // Without a current range, the layer of the context's channel is searched.
            CDataLayer* layer = current ? current->GetDataLayer() : GetEvalDataLayer(context);
            if (layer) found = g_rangeLookup->FindRange(layer, FromUtf8(name));
        }
    }
    *range = found;
    return found != nullptr;
}

#include "mathlang/eval/EvalContextQueries.h"

#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathItem.h"

namespace {

IMathRangeLookup* g_rangeLookup = nullptr;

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

void SetMathRangeLookup(IMathRangeLookup* lookup)
{
    g_rangeLookup = lookup;
}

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
        if (!found && g_rangeLookup) {
            CDataLayer* layer = current ? current->GetDataLayer() : GetEvalDataLayer(context);
            if (layer) found = g_rangeLookup->FindRange(layer, FromUtf8(name));
        }
    }
    *range = found;
    return found != nullptr;
}

#pragma once
// What a calculation asks of its evaluation context (output channel and
// range): the layer, blocks and profile around the output channel, its data
// type, and which range a range name in an expression means.

#include <string>

#include "core/tstring.h"
#include "mathlang/functions/MathCallContext.h"

class CChannelBlock;
class CChannelProfile;
class CDataLayer;
class CMathBlock;
class CMathItem;
class CRange;

CChannelProfile* GetEvalChannelProfile(const CMathEvalContext& context);
CChannelBlock* GetEvalChannelBlock(const CMathEvalContext& context);
CDataLayer* GetEvalDataLayer(const CMathEvalContext& context);
// The maths item whose output channel the context names; null when the
// channel is not a maths channel.
CMathItem* GetEvalMathItem(const CMathEvalContext& context);
CMathBlock* GetEvalMathBlock(const CMathEvalContext& context);
// The registered name of the output channel's data type; empty when none.
std::string GetEvalDataTypeName(const CMathEvalContext& context);

// Where ranges find their neighbours in their group and ranges are found by
// name. By default the layers' range groups answer; a lookup set here
// replaces them (null restores them).
class IMathRangeLookup {
public:
    // The range after (step 1) or before (step -1) the range in its group;
    // null at either end.
    virtual CRange* GetNeighbour(CRange* range, int step) = 0;
    // A range of that name in the layer's data source; null when none.
    virtual CRange* FindRange(CDataLayer* layer, const tstring& name) = 0;

protected:
    ~IMathRangeLookup() = default;
};
void SetMathRangeLookup(IMathRangeLookup* lookup);

// No name or "Default": the evaluation range; "Next" and "Previous" (any
// case): its neighbours; any other name, or a neighbour that is missing:
// the range of that name. False, and a null range, when none is found.
bool ResolveEvalRange(const CMathEvalContext& context, const std::string& name, CRange** range);

/*
 * Looks for a constant in the data block's maths first and then in the profile's, so the data
 * block's constant hides one of the same name in the profile.
 */
#include "mathlang/constants/MathConstantLookup.h"

#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"

CMathConstant* FindMathConstant(const std::string& name, CChannelProfile* profile, CDataBlock* dataBlock)
{
    if (dataBlock) {
        if (CMathBlock* maths = dataBlock->GetMathBlock()) {
            if (CMathConstant* constant = maths->FindConstant(name)) return constant;
        }
    }
    if (profile) {
        if (CMathBlock* maths = profile->GetMaths()) return maths->FindConstant(name);
    }
    return nullptr;
}

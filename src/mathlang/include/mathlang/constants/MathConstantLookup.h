#pragma once
// The one rule by which the parser, the checker and the evaluator find a
// constant named in a script: the data block's maths (the block, then its
// child blocks, depth first), then the profile's global maths. Letter case
// does not matter.

#include <string>

class CChannelProfile;
class CDataBlock;
class CMathConstant;

CMathConstant* FindMathConstant(const std::string& name, CChannelProfile* profile, CDataBlock* dataBlock);

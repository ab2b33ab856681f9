#include "analysis/workbooks/NamedList.h"

tstring MakeUniqueListName(const tstring& base, const std::function<bool(const tstring&)>& isFree)
{
    constexpr int kLastNumber = 999999;
    tstring candidate;
    for (int n = 1; n <= kLastNumber; ++n) {
        candidate.Format(L"%s (%i)", base.c_str(), n);
        if (isFree(candidate)) break;
    }
    return candidate;
}

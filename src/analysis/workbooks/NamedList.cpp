#include "analysis/workbooks/NamedList.h"

tstring MakeUniqueListName(const tstring& base, const std::function<bool(const tstring&)>& isFree, int first,
                           int* chosen)
{
    constexpr int kLastNumber = 999999;
    tstring candidate;
    int n = first < 1 ? 1 : first;
    for (; n <= kLastNumber; ++n) {
        candidate.Format(L"%s (%i)", base.c_str(), n);
        if (isFree(candidate)) break;
    }
    if (chosen) *chosen = n > kLastNumber ? kLastNumber : n;
    return candidate;
}

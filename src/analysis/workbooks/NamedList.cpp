#include "analysis/workbooks/NamedList.h"

#include <string>

tstring MakeUniqueListName(const tstring& base, const std::function<bool(const tstring&)>& isFree, int first,
                           int* chosen)
{
    constexpr int kLastNumber = 999999;
    tstring candidate;
    int n = first < 1 ? 1 : first;
    for (; n <= kLastNumber; ++n) {
        // Not formatted: formatting cuts a long name, and every number
        // would give the same candidate.
        candidate = base + L" (" + std::to_wstring(n) + L")";
        if (isFree(candidate)) break;
    }
    if (chosen) *chosen = n > kLastNumber ? kLastNumber : n;
    return candidate;
}

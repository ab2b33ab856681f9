#pragma once
// The list rules that workbooks and worksheets share: "%s (%i)" unique
// names, and which member becomes active when the active one is removed.

#include <functional>
#include <vector>

#include "core/tstring.h"

// The first of "base (first)", "base (first + 1)", ... up to 999999 that the
// predicate says is free; the last candidate when none is. chosen, when
// given, receives the number of the name returned.
tstring MakeUniqueListName(const tstring& base, const std::function<bool(const tstring&)>& isFree, int first = 1,
                           int* chosen = nullptr);

// The index that becomes active after the member at removedIndex was taken
// out of a list that now has newSize members; -1 for none.
inline int IndexActiveAfterRemoval(int removedIndex, int newSize)
{
    if (removedIndex < newSize) return removedIndex;
    if (removedIndex > 0) return removedIndex - 1;
    return -1;
}

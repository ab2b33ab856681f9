#pragma once
// For the tables of values that each have one meaning: whether no value of
// the list stands twice (checked at build time by the tables themselves).

template <class T, unsigned N>
constexpr bool AllDistinct(const T (&values)[N])
{
    for (unsigned i = 0; i < N; ++i) {
        for (unsigned j = i + 1; j < N; ++j) {
            if (values[i] == values[j]) return false;
        }
    }
    return true;
}

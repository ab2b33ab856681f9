#pragma once
// Hash-map keys for channel and descriptor ids: the name part, compared and
// hashed without regard to ASCII letter case, so that a look-up in another
// case finds the entry and two ids differing only in case cannot coexist.

#include <cstddef>
#include <string>

#include "core/TextConversion.h"

struct NameKeyHash {
    size_t operator()(const std::string& name) const
    {
        size_t hash = 14695981039346656037ull;
        for (unsigned char ch : name) {
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<unsigned char>(ch - 'A' + 'a');
            hash = (hash ^ ch) * 1099511628211ull;
        }
        return hash;
    }
};

struct NameKeyEqual {
    bool operator()(const std::string& a, const std::string& b) const { return IsSameName(a, b); }
};

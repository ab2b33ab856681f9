#pragma once
// Implementations listed by the names the built-in table asks for.

#include <cstring>

#include "mathlang/functions/MathFunctionDesc.h"

struct NamedCallback {
    const char* name;
    MathCallback callback;
};

// The callback listed under the name; null when none is.
template <size_t count>
MathCallback FindNamedCallback(const NamedCallback (&callbacks)[count], const char* name)
{
    for (const NamedCallback& entry : callbacks) {
        if (std::strcmp(entry.name, name) == 0) return entry.callback;
    }
    return nullptr;
}

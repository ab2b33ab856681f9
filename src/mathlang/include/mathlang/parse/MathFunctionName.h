#pragma once
// A dotted function name as the parser gathers it: the span of the first
// identifier, grown by each further ". identifier", and the full name.

#include <string>

#include "mathlang/syntax/MathToken.h"

struct MathFunctionName {
    MathToken token;
    std::string name;
    int parts = 1;   // help texts pushed for the name, one per identifier

    explicit MathFunctionName(const MathToken& first) : token(first), name(first.text) {}
    // The length counts the name's characters and points, not the blanks
    // between them.
    void Append(char separator, const MathToken& part)
    {
        if (!name.empty()) {
            name += separator;
            token.length += 1;
        }
        name += part.text;
        token.length += part.length;
        ++parts;
    }
};

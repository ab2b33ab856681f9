#pragma once
// The source span of a token of a maths script: its text and where it stands.
// Texts are narrow UTF-8 and never cut: a long channel name keeps every
// character so that it resolves as written.

#include <cstdint>
#include <string>

struct MathToken {
    std::string text;       // without quotes or brackets
    int32_t position = -1;  // offset of the first character; -1 when empty
    int32_t length = 0;     // characters covered, quotes and brackets included

    void Clear()
    {
        text.clear();
        position = -1;
        length = 0;
    }
    void Assign(const MathToken& other) { *this = other; }
    void SetText(const std::string& value) { text = value; }
};

// Operator codes of unary and binary operations; a descriptor of an operator
// carries 0x100 plus the code in its flags.
enum MathOperator : int {
    kMathNegate = 1,
    kMathNot = 2,
    kMathBitNot = 3,
    kMathAdd = 4,
    kMathSubtract = 5,
    kMathMultiply = 6,
    kMathDivide = 7,
    kMathAnd = 8,
    kMathOr = 9,
    kMathBitAnd = 10,
    kMathBitOr = 11,
    kMathBitXor = 12,
    kMathLess = 13,
    kMathGreater = 14,
    kMathLessEqual = 15,
    kMathGreaterEqual = 16,
    kMathEqual = 17,
    kMathNotEqual = 18,
    kMathPower = 19,
};

// The function-table name of an operator ("op_add"); null for an unknown code.
const char* GetMathOperatorName(int code);

// The type of a value: a data type registry key and a dimension (0 scalar,
// 1 array).
struct MathValueType {
    std::string typeName;
    int32_t dimension = 0;

    bool operator==(const MathValueType& other) const = default;
};

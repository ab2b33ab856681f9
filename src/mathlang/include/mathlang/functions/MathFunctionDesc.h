#pragma once
// A function descriptor: one callable entry of the maths language (a
// function, an operator, a conversion, an array promotion or a resampling
// rule) with its signature, flags, help texts and implementation.

#include <objbase.h>
#include <string>
#include <vector>

#include "core/tstring.h"
#include "mathlang/syntax/MathToken.h"

class CMathCallContext;
class COperand;
class IMathError;

using MathOperandList = std::vector<COperand*>;
// A built-in implementation: a new result operand, or null after reporting
// an error through the context.
using MathCallback = COperand* (*)(CMathCallContext& context, const MathOperandList& arguments);

// Categories (flags & 0xF00).
constexpr int kMathCategoryFunction = 0x000;
constexpr int kMathCategoryOperator = 0x100;
constexpr int kMathCategoryConversion = 0x200;
constexpr int kMathCategoryPromotion = 0x300;
constexpr int kMathCategoryResampling = 0x400;
// Low bits of functions.
constexpr int kMathListEveryCallForm = 0x01;
constexpr int kMathRangeDependent = 0x02;
// Low bit of conversions.
constexpr int kMathImplicitConversion = 0x01;

struct MathArgumentDesc {
    MathValueType type;
    tstring name;
};
using MathArgumentList = std::vector<MathArgumentDesc>;

class CMathFunctionDesc {
public:
    CMathFunctionDesc(const std::string& name, int flags, const MathArgumentList& arguments,
                      const MathValueType& resultType, const tstring& shortText, const tstring& longText);
    virtual ~CMathFunctionDesc() = default;
    CMathFunctionDesc(const CMathFunctionDesc&) = delete;
    CMathFunctionDesc& operator=(const CMathFunctionDesc&) = delete;

    // A new operand the caller owns, or null after an error was reported.
    virtual COperand* Call(CMathCallContext& context, const MathOperandList& arguments, IMathError* evaluator) = 0;

    const std::string& GetName() const { return m_name; }
    const MathValueType& GetResultType() const { return m_resultType; }
    int GetArgumentCount() const { return static_cast<int>(m_arguments.size()); }
    const MathValueType& GetArgumentType(int index) const { return m_arguments[index].type; }
    const tstring& GetArgumentName(int index) const { return m_arguments[index].name; }
    int GetFlags() const { return m_flags; }
    int GetCategory() const { return m_flags & 0xF00; }
    int GetLowFlags() const { return m_flags & 0xFF; }
    // name(arg, arg)
    tstring GetSignature() const;
    const tstring& GetShortDescription() const { return m_shortText; }
    const tstring& GetDescription() const { return m_longText.empty() ? m_shortText : m_longText; }

private:
    std::string m_name;
    tstring m_shortText;
    tstring m_longText;
    int m_flags;
    MathArgumentList m_arguments;
    MathValueType m_resultType;
};

class CMathInternalFuncDesc : public CMathFunctionDesc {
public:
    CMathInternalFuncDesc(const std::string& name, int flags, const MathArgumentList& arguments,
                          const MathValueType& resultType, MathCallback callback, const tstring& shortText,
                          const tstring& longText);

    COperand* Call(CMathCallContext& context, const MathOperandList& arguments, IMathError* evaluator) override;
    MathCallback GetCallback() const { return m_callback; }

private:
    MathCallback m_callback;
};

// The display name of the value type's data type ("Unknown" when not
// registered), followed by "Channel" for an array.
tstring GetValueTypeText(const MathValueType& type);

// Data type names compare without regard to ASCII case.
bool IsSameTypeName(const std::string& a, const std::string& b);

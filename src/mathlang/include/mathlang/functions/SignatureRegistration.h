#pragma once
// Registration of the built-in overloads: one descriptor per combination of
// scalar and array operands that a name accepts, in a fixed order, each
// served by its own kernel.

#include <string>

#include "core/tstring.h"
#include "mathlang/functions/MathFunctionRegistry.h"

const char* GetIntegerTypeName();
const char* GetFloatTypeName();
const char* GetStringTypeName();

constexpr int kMathScalar = 0;
constexpr int kMathArray = 1;

// Appends one built-in descriptor to the registry.
void RegisterBuiltinFunction(const std::string& name, int flags, const MathArgumentList& arguments,
                             const MathValueType& resultType, MathCallback callback, const tstring& shortText,
                             const tstring& longText);

// A family of one-operand kernels: Family::Scalar and Family::Array.
// Registers x: (T, scalar) -> (T, scalar), then x: (T, array) -> (T, array).
template <class Family>
void RegisterUnaryOverloads(const char* typeName, const std::string& name, int flags, const tstring& shortText,
                            const tstring& longText)
{
    const MathCallback kernels[] = {&Family::Scalar, &Family::Array};
    for (int dimension : {kMathScalar, kMathArray}) {
        const MathArgumentList arguments = {{{typeName, dimension}, L"x"}};
        RegisterBuiltinFunction(name, flags, arguments, {typeName, dimension}, kernels[dimension], shortText,
                                longText);
    }
}

// A family of two-operand kernels over operands of type T with results of
// type R: ScalarScalar, ArrayArray, ScalarArray and ArrayScalar, registered
// in that order. The result is an array whenever an operand is.
template <class Family>
void RegisterBinaryOverloads(const char* typeName, const char* resultTypeName, const std::string& name, int flags,
                             const tstring& shortText, const tstring& longText)
{
    struct Form {
        int x;
        int y;
        MathCallback kernel;
    };
    const Form forms[] = {
        {kMathScalar, kMathScalar, &Family::ScalarScalar},
        {kMathArray, kMathArray, &Family::ArrayArray},
        {kMathScalar, kMathArray, &Family::ScalarArray},
        {kMathArray, kMathScalar, &Family::ArrayScalar},
    };
    for (const Form& form : forms) {
        const MathArgumentList arguments = {{{typeName, form.x}, L"x"}, {{typeName, form.y}, L"y"}};
        const int resultDimension = (form.x == kMathArray || form.y == kMathArray) ? kMathArray : kMathScalar;
        RegisterBuiltinFunction(name, flags, arguments, {resultTypeName, resultDimension}, form.kernel, shortText,
                                longText);
    }
}

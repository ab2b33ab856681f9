/*
 * Hands out the built-in type names and adds built-in functions to the maths function registry,
 * wrapping each callback with its flags, types and texts in a newly allocated descriptor that the
 * registry receives as a raw pointer.
 */
#include "mathlang/functions/SignatureRegistration.h"

#include "data/IDataType.h"

const char* GetIntegerTypeName()
{
    return kIntegerTypeName;
}

const char* GetFloatTypeName()
{
    return kFloatTypeName;
}

const char* GetStringTypeName()
{
    return kStringTypeName;
}

void RegisterBuiltinFunction(const std::string& name, int flags, const MathArgumentList& arguments,
                             const MathValueType& resultType, MathCallback callback, const tstring& shortText,
                             const tstring& longText)
{
    GetMathFunctionRegistry()->AddFunction(
        new CMathInternalFuncDesc(name, flags, arguments, resultType, callback, shortText, longText));
}

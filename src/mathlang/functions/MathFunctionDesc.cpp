/*
 * Describes a callable maths function by name, flags, arguments and result type, and produces the
 * texts shown for it. The base class holds the description, while CMathInternalFuncDesc adds a
 * callback and forwards Call to it. The free functions compare type names and turn a value type
 * into display text.
 */
#include "mathlang/functions/MathFunctionDesc.h"

#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "data/DataTypeRegistry.h"

CMathFunctionDesc::CMathFunctionDesc(const std::string& name, int flags, const MathArgumentList& arguments,
                                     const MathValueType& resultType, const tstring& shortText,
                                     const tstring& longText)
    : m_name(name), m_shortText(shortText), m_longText(longText), m_flags(flags), m_arguments(arguments),
      m_resultType(resultType)
{
}

// Lists argument names without their types, as in "Name(a, b)"; with no arguments the result is
// "Name()".
tstring CMathFunctionDesc::GetSignature() const
{
    tstring signature = FromUtf8(m_name);
    signature += L"(";
    for (size_t i = 0; i < m_arguments.size(); ++i) {
        if (i) signature += L", ";
        signature += m_arguments[i].name;
    }
    signature += L")";
    return signature;
}

CMathInternalFuncDesc::CMathInternalFuncDesc(const std::string& name, int flags, const MathArgumentList& arguments,
                                             const MathValueType& resultType, MathCallback callback,
                                             const tstring& shortText, const tstring& longText)
    : CMathFunctionDesc(name, flags, arguments, resultType, shortText, longText), m_callback(callback)
{
}

// A descriptor without a callback returns null and reports nothing. The evaluator is not used
// here, since callbacks receive only the context.
COperand* CMathInternalFuncDesc::Call(CMathCallContext& context, const MathOperandList& arguments,
                                      IMathError* evaluator)
{
    return m_callback ? m_callback(context, arguments) : nullptr;
}

bool IsSameTypeName(const std::string& a, const std::string& b)
{
    return IsSameName(a, b);
}

// The text stays "Unknown" when the application context, the type registry or the type itself
// cannot be found.
tstring GetValueTypeText(const MathValueType& type)
{
    tstring text = L"Unknown";
    IAppContext* context = GetAppContext();
    IDataTypeRegistry* types = context ? context->GetDataTypeRegistry() : nullptr;
    IDataType* dataType = nullptr;
    // FindType hands over a reference along with the pointer, so it is released once the name has
    // been read.
    if (types && types->FindType(type.typeName.c_str(), &dataType)) {
        text = dataType->GetDisplayName();
        dataType->Release();
    }
    if (type.dimension == 1) text += L"Channel";
    return text;
}

/*
 * Turns the subkeys of a registry key into descriptors of outside maths functions. A subkey's name
 * is taken as a ProgId: its values give the description, name and flags, its Arguments and Returns
 * subkeys give the types, and the class id is looked up from the ProgId. A subkey that fails a
 * required step yields null and is left out, so one unusable entry does not stop those after it.
 * The descriptors keep the order of enumeration.
 */
#include "mathlang/functions/PluginFunctionReader.h"

#include "core/TextConversion.h"
#include "platform/RegKey.h"

using platform::RegKey;

namespace {

// String values are read into 256 bytes: 127 characters and the terminator.
constexpr DWORD kValueCapacity = 128;
constexpr DWORD kFunctionNameCapacity = 256;
// Argument subkeys have names of at most 15 characters.
constexpr DWORD kArgumentNameCapacity = 16;
// Outside functions are plain functions; of the low flags only the listing
// and range-dependence bits mean anything to them.
constexpr DWORD kAllowedPluginFlags = kMathListEveryCallForm | kMathRangeDependent;

bool ReadValueType(const RegKey& key, MathValueType& type)
{
    std::wstring typeName;
    DWORD dimension = 0;
    // Both values must be read before the type is touched, so a failure leaves the caller's type
    // as it was.
    if (!key.QueryString(L"DataType", typeName, kValueCapacity) || !key.QueryDWORD(L"Dimension", dimension))
        return false;
    type.typeName = ToUtf8(typeName);
    type.dimension = static_cast<int32_t>(dimension);
    return true;
}

// The arguments in the order the registry enumerates them; false when an
// argument lacks its type.
bool ReadArguments(const RegKey& functionKey, MathArgumentList& arguments)
{
    RegKey argumentsKey;
    // An Arguments key that cannot be opened counts as an empty list, so a function without
    // arguments needs no such key.
    if (argumentsKey.Open(functionKey.Handle(), L"Arguments", KEY_READ) != ERROR_SUCCESS) return true;
    for (DWORD index = 0;; ++index) {
        wchar_t name[kArgumentNameCapacity];
        // The call below overwrites this with the length of the name it read, so the full capacity
        // has to be set again on each pass.
        DWORD length = kArgumentNameCapacity;
        if (::RegEnumKeyExW(argumentsKey.Handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            return true;
        RegKey argumentKey;
        if (argumentKey.Open(argumentsKey.Handle(), name, KEY_READ) != ERROR_SUCCESS) continue;
        MathArgumentDesc argument;
        if (!ReadValueType(argumentKey, argument.type)) return false;
        std::wstring argumentName;
        // The key's default value names the argument; it is optional, unlike the type.
        if (argumentKey.QueryString(nullptr, argumentName, kValueCapacity)) argument.name = argumentName;
        arguments.push_back(std::move(argument));
    }
}

std::unique_ptr<CMathPluginFuncDesc> ReadFunction(HKEY parent, const wchar_t* progId)
{
    RegKey key;
    if (key.Open(parent, progId, KEY_READ) != ERROR_SUCCESS) return nullptr;
    std::wstring description;
    key.QueryString(L"Description", description, kValueCapacity);
    std::wstring name;
    key.QueryString(nullptr, name, kValueCapacity);
    DWORD flags = 0;
    key.QueryDWORD(L"Flags", flags);
    // A bit outside the mask rejects the whole function instead of being cleared. A missing Flags
    // value leaves 0, which passes.
    if (flags & ~kAllowedPluginFlags) return nullptr;

    MathArgumentList arguments;
    if (!ReadArguments(key, arguments)) return nullptr;
    RegKey returnsKey;
    if (returnsKey.Open(key.Handle(), L"Returns", KEY_READ) != ERROR_SUCCESS) return nullptr;
    MathValueType resultType;
    if (!ReadValueType(returnsKey, resultType)) return nullptr;

    CLSID classId;
    if (FAILED(::CLSIDFromProgID(progId, &classId))) return nullptr;
    // Without a default value the function goes by its ProgId.
    if (name.empty()) name = progId;
    return std::make_unique<CMathPluginFuncDesc>(ToUtf8(name), static_cast<int>(flags), arguments, resultType,
                                                 classId, tstring(description), tstring());
}

}  // namespace

std::vector<std::unique_ptr<CMathPluginFuncDesc>> ReadPluginFunctions(HKEY root, const wchar_t* keyPath)
{
    std::vector<std::unique_ptr<CMathPluginFuncDesc>> functions;
    RegKey key;
    if (!keyPath || key.Open(root, keyPath, KEY_READ) != ERROR_SUCCESS) return functions;
    for (DWORD index = 0;; ++index) {
        wchar_t progId[kFunctionNameCapacity];
        DWORD length = kFunctionNameCapacity;
        if (::RegEnumKeyExW(key.Handle(), index, progId, &length, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (auto function = ReadFunction(key.Handle(), progId)) functions.push_back(std::move(function));
    }
    return functions;
}

/*
 * Holds the callable maths functions in one list and answers lookups by name, category, operator
 * and argument types. Overload selection narrows the list to candidate positions, then takes the
 * first one whose arguments match at the requested level, looking for conversion functions in the
 * same list where types differ. The single registry is created on first use, filled from the
 * installed plugin functions and then with the built-in ones. Since the first match wins, the
 * order of registration matters.
 */
#include "mathlang/functions/MathFunctionRegistry.h"

#include <algorithm>

#include "core/TextConversion.h"
#include "mathlang/functions/MathPluginFuncDesc.h"
#include "mathlang/functions/MathsInstallKeys.h"
#include "mathlang/functions/PluginFunctionReader.h"

namespace {

// Owned through GetMathFunctionRegistry and DestroyMathFunctionRegistry. Neither takes a lock, so
// first use and destruction must not overlap with other calls.
CMathFunctionRegistry* g_registry = nullptr;

// Where the machine's installed maths functions are listed.
constexpr const wchar_t* kFunctionsPreference = L"Functions";

}  // namespace

// Each descriptor is released from its smart pointer because AddFunction takes ownership of the
// raw pointer.
void CMathFunctionRegistry::LoadPluginFunctions(HKEY root, const wchar_t* keyPath)
{
    for (auto& function : ReadPluginFunctions(root, keyPath)) AddFunction(function.release());
}

// Takes ownership of the descriptor and refuses only null. Equal names are accepted, as that is
// how overloads are stored.
bool CMathFunctionRegistry::AddFunction(CMathFunctionDesc* function)
{
    if (!function) return false;
    m_functions.emplace_back(function);
    return true;
}

// Erasing the entry also destroys the descriptor, so the caller's pointer is dead afterwards.
// Later entries move down by one, which makes position lists obtained earlier stale. An unknown
// pointer is ignored.
void CMathFunctionRegistry::RemoveFunction(CMathFunctionDesc* function)
{
    auto found = std::find_if(m_functions.begin(), m_functions.end(),
                              [function](const auto& entry) { return entry.get() == function; });
    if (found != m_functions.end()) m_functions.erase(found);
}

CMathFunctionDesc* CMathFunctionRegistry::GetFunction(int position) const
{
    if (position < 0 || position >= GetCount()) return nullptr;
    return m_functions[position].get();
}

std::string CMathFunctionRegistry::GetFunctionName(int position) const
{
    const CMathFunctionDesc* function = GetFunction(position);
    return function ? function->GetName() : std::string();
}

bool CMathFunctionRegistry::HasFunction(const std::string& name) const
{
    return std::any_of(m_functions.begin(), m_functions.end(),
                       [&name](const auto& entry) { return IsSameName(entry->GetName(), name); });
}

// Positions come back in ascending order, which is the order of registration, and SelectOverload
// depends on that.
MathPositionList CMathFunctionRegistry::FindByName(const std::string& name) const
{
    MathPositionList positions;
    for (int i = 0; i < GetCount(); ++i) {
        if (IsSameName(m_functions[i]->GetName(), name)) positions.push_back(i);
    }
    return positions;
}

MathPositionList CMathFunctionRegistry::FindByCategory(int category) const
{
    MathPositionList positions;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_functions[i]->GetCategory() == category) positions.push_back(i);
    }
    return positions;
}

// For operators the low flags hold the operator code, so they are compared as a whole and not
// tested bit by bit.
MathPositionList CMathFunctionRegistry::FindOperators(int op) const
{
    MathPositionList positions;
    for (int i = 0; i < GetCount(); ++i) {
        const CMathFunctionDesc& function = *m_functions[i];
        if (function.GetCategory() == kMathCategoryOperator && function.GetLowFlags() == op) positions.push_back(i);
    }
    return positions;
}

// Checks the count, then each argument's dimension and type. Dimensions must agree at every level,
// so an array is never accepted for a scalar, or the reverse.
bool CMathFunctionRegistry::MatchArguments(const MathValueTypeList& types, const CMathFunctionDesc* function,
                                           int level) const
{
    if (static_cast<int>(types.size()) != function->GetArgumentCount()) return false;
    for (size_t i = 0; i < types.size(); ++i) {
        const MathValueType& wanted = function->GetArgumentType(static_cast<int>(i));
        if (types[i].dimension != wanted.dimension) return false;
        if (IsSameTypeName(types[i].typeName, wanted.typeName)) continue;
        if (level == kMatchExact) return false;
        // At kMatchImplicit only conversions marked as implicit count; at a level other than exact
        // or implicit, any registered conversion will do. For example, an integer passed where a
        // float is wanted fails at kMatchExact but passes at kMatchImplicit if such a conversion
        // is registered and marked.
        if (!CanConvert(types[i].dimension, types[i].typeName, wanted.typeName, level == kMatchImplicit)) return false;
    }
    return true;
}

// Returns the first match and does not rank candidates. A caller that prefers an exact overload
// must therefore ask with kMatchExact before trying a looser level.
CMathFunctionDesc* CMathFunctionRegistry::SelectOverload(const MathPositionList& positions,
                                                         const MathValueTypeList& types, int level) const
{
    for (int position : positions) {
        CMathFunctionDesc* function = GetFunction(position);
        if (function && MatchArguments(types, function, level)) return function;
    }
    return nullptr;
}

CMathFunctionDesc* CMathFunctionRegistry::FindCategoryOverload(int category, const MathValueTypeList& types,
                                                               int level) const
{
    return SelectOverload(FindByCategory(category), types, level);
}

CMathFunctionDesc* CMathFunctionRegistry::FindOperatorOverload(int op, const MathValueTypeList& types,
                                                               int level) const
{
    return SelectOverload(FindOperators(op), types, level);
}

// Only functions with one argument qualify, and argument and result must both have the given
// dimension. A function that turns a scalar into an array is therefore not found here.
CMathFunctionDesc* CMathFunctionRegistry::FindConversion(int dimension, const std::string& from,
                                                         const std::string& to, bool implicitOnly) const
{
    for (const auto& entry : m_functions) {
        const CMathFunctionDesc& function = *entry;
        if (function.GetCategory() != kMathCategoryConversion) continue;
        if (implicitOnly && !(function.GetLowFlags() & kMathImplicitConversion)) continue;
        if (function.GetArgumentCount() != 1) continue;
        const MathValueType& argument = function.GetArgumentType(0);
        const MathValueType& result = function.GetResultType();
        if (argument.dimension == dimension && IsSameTypeName(argument.typeName, from) &&
            result.dimension == dimension && IsSameTypeName(result.typeName, to))
            return entry.get();
    }
    return nullptr;
}

bool CMathFunctionRegistry::CanConvert(int dimension, const std::string& from, const std::string& to,
                                       bool implicitOnly) const
{
    return FindConversion(dimension, from, to, implicitOnly) != nullptr;
}

// Only exact matches count, so an argument is not converted to make a resampling function fit.
CMathFunctionDesc* CMathFunctionRegistry::FindResamplingFunction(const std::string& name,
                                                                 const MathValueTypeList& types) const
{
    for (int position : FindByName(name)) {
        CMathFunctionDesc* function = GetFunction(position);
        if (function->GetCategory() == kMathCategoryResampling && MatchArguments(types, function, kMatchExact))
            return function;
    }
    return nullptr;
}

// Appends to text, one signature per line. Ordinary functions are listed once per argument count:
// overloads with 1, 1 and 2 arguments give two lines, the first of them from the earliest
// overload.
void CMathFunctionRegistry::GetCallForms(const std::string& name, tstring& text) const
{
    std::vector<int> listedCounts;
    for (int position : FindByName(name)) {
        const CMathFunctionDesc& function = *m_functions[position];
        const int count = function.GetArgumentCount();
        // Other categories, and functions flagged with kMathListEveryCallForm, show each overload
        // even when the counts repeat.
        const bool oneLinePerCount =
            function.GetCategory() == kMathCategoryFunction && !(function.GetLowFlags() & kMathListEveryCallForm);
        if (oneLinePerCount && std::find(listedCounts.begin(), listedCounts.end(), count) != listedCounts.end())
            continue;
        if (!text.empty()) text += L"\n";
        text += function.GetSignature();
        listedCounts.push_back(count);
    }
}

void CMathFunctionRegistry::GetDescription(const std::string& name, tstring& text) const
{
    const MathPositionList positions = FindByName(name);
    // The first overload speaks for all of them; text is left as it was when the name is unknown.
    if (!positions.empty()) text = m_functions[positions.front()]->GetDescription();
}

CMathFunctionRegistry* GetMathFunctionRegistry()
{
    if (g_registry) return g_registry;
    auto registry = std::make_unique<CMathFunctionRegistry>();
    const tstring keyPath = GetMathsInstallKeyPath(kFunctionsPreference);
    // Plugin functions are added first and so precede built-ins registered afterwards, which
    // decides between equal matches. An empty path skips this step.
    if (!keyPath.empty()) registry->LoadPluginFunctions(HKEY_LOCAL_MACHINE, keyPath.c_str());
    // The pointer is stored before the built-ins are registered, so a call back into this function
    // from there returns this registry and does not start building another.
    g_registry = registry.release();
    RegisterBuiltinFunctions();
    return g_registry;
}

void DestroyMathFunctionRegistry()
{
    delete g_registry;
    // Clearing the pointer lets a later GetMathFunctionRegistry build a new registry. Descriptor
    // pointers obtained earlier are no longer valid.
    g_registry = nullptr;
}

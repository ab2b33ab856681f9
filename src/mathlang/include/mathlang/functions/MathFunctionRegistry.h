#pragma once
// Every function, operator, conversion and resampling rule of the maths
// language, in registration order, which is the order of resolution: where
// several descriptors fit, the first one wins.

#include <windows.h>
#include <memory>
#include <string>
#include <vector>

#include "mathlang/functions/MathFunctionDesc.h"

// How far argument data types may differ from a signature: not at all, by
// an implicit conversion, by any conversion.
enum MathMatchLevel : int {
    kMatchExact = 0,
    kMatchImplicit = 1,
    kMatchAnyConversion = 2,
};

using MathValueTypeList = std::vector<MathValueType>;
using MathPositionList = std::vector<int>;

class CMathFunctionRegistry {
public:
    CMathFunctionRegistry() = default;
    ~CMathFunctionRegistry() = default;
    CMathFunctionRegistry(const CMathFunctionRegistry&) = delete;
    CMathFunctionRegistry& operator=(const CMathFunctionRegistry&) = delete;

    // Reads the outside functions installed under the key (read access).
    void LoadPluginFunctions(HKEY root, const wchar_t* keyPath);

    bool AddFunction(CMathFunctionDesc* function);
    void RemoveFunction(CMathFunctionDesc* function);
    int GetCount() const { return static_cast<int>(m_functions.size()); }
    CMathFunctionDesc* GetFunction(int position) const;
    std::string GetFunctionName(int position) const;
    const std::vector<std::unique_ptr<CMathFunctionDesc>>& GetFunctions() const { return m_functions; }

    bool HasFunction(const std::string& name) const;
    MathPositionList FindByName(const std::string& name) const;
    MathPositionList FindByCategory(int category) const;
    MathPositionList FindOperators(int op) const;

    bool MatchArguments(const MathValueTypeList& types, const CMathFunctionDesc* function, int level) const;
    CMathFunctionDesc* SelectOverload(const MathPositionList& positions, const MathValueTypeList& types,
                                      int level) const;
    CMathFunctionDesc* FindCategoryOverload(int category, const MathValueTypeList& types, int level) const;
    CMathFunctionDesc* FindOperatorOverload(int op, const MathValueTypeList& types, int level) const;
    CMathFunctionDesc* FindConversion(int dimension, const std::string& from, const std::string& to,
                                      bool implicitOnly) const;
    bool CanConvert(int dimension, const std::string& from, const std::string& to, bool implicitOnly) const;
    CMathFunctionDesc* FindResamplingFunction(const std::string& name, const MathValueTypeList& types) const;

    // Appends the usage text of the name: one line per call form.
    void GetCallForms(const std::string& name, tstring& text) const;
    // The description of the first descriptor of the name; unchanged when
    // there is none.
    void GetDescription(const std::string& name, tstring& text) const;

private:
    std::vector<std::unique_ptr<CMathFunctionDesc>> m_functions;
};

// The process-wide registry, built on first use: the outside functions
// installed on the machine, then the built-in table.
CMathFunctionRegistry* GetMathFunctionRegistry();
void DestroyMathFunctionRegistry();
// Appends the built-in table to the registry.
void RegisterBuiltinFunctions();

// The process-wide registry finds the installed outside functions where the
// preference manager says, on the local machine's key, and lists them before
// everything else.
#include <gtest/gtest.h>

#include "PrefsMgrStub.h"
#include "core/AppContext.h"
#include "mathlang/functions/MathFunctionRegistry.h"
#include "mathlang/functions/MathPluginFuncDesc.h"
#include "platform/RegKey.h"

using platform::RegKey;

namespace {

// Writes one function entry under the machine key, points the application's preference manager at
// it and has the shared registry rebuilt. The first request after a destroy builds the registry,
// so the manager must be set before that request. Position 0 must then hold the entry, and at the
// end the earlier manager and a fresh registry are put back.
constexpr const wchar_t* kFunctionsKey = L"SOFTWARE\\VexloTests\\Analysis\\1.0\\Maths\\Functions";

// Knows the registry path of one preference.
class FunctionsPrefs : public PrefsMgrStub {
public:
    void STDMETHODCALLTYPE GetRegistryPath(const wchar_t* id, wchar_t* buffer, int size) override
    {
        // Every other id yields an empty path. The copy is cut to size, which counts the
        // terminator.
        const std::wstring path = std::wstring(id) == L"Functions" ? kFunctionsKey : L"";
        lstrcpynW(buffer, path.c_str(), size);
    }
};

TEST(MathFunctionRegistryBuild, ReadsTheMachinesInstalledFunctionsFirst)
{
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VexloTests");
    {
        RegKey classKey;
        ASSERT_EQ(classKey.Create(HKEY_CLASSES_ROOT, L"VexloTest.Machine\\CLSID"), ERROR_SUCCESS);
        // An entry whose ProgID has no class id is passed over, so this must exist before the
        // build.
        classKey.SetString(nullptr, L"{6B0E4F6A-1D22-4C36-9B7E-0C5D2E7A1F42}");
        RegKey function;
        ASSERT_EQ(function.Create(HKEY_LOCAL_MACHINE, (std::wstring(kFunctionsKey) + L"\\VexloTest.Machine").c_str()),
                  ERROR_SUCCESS);
        function.SetString(nullptr, L"machine_fn");
        RegKey returns;
        ASSERT_EQ(returns.Create(function.Handle(), L"Returns"), ERROR_SUCCESS);
        returns.SetString(L"DataType", L"Vexlo.Integer");
        returns.SetDWORD(L"Dimension", 0);
    }
    // Holds a reference, so that the earlier manager can be put back below.
    platform::ComPtr<IPrefsMgr> previous = GetAppContext()->GetPrefsMgr();
    GetAppContext()->SetPrefsMgr(platform::MakeComObject<FunctionsPrefs>().Get());
    DestroyMathFunctionRegistry();

    CMathFunctionRegistry* registry = GetMathFunctionRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_GE(registry->GetCount(), 1);
    // The cast gives null for a built-in, so the kind is checked as well as the place.
    auto first = dynamic_cast<CMathPluginFuncDesc*>(registry->GetFunction(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), "machine_fn");
    EXPECT_EQ(GetMathFunctionRegistry(), registry);

    // A fresh registry for the tests that follow, as at plug-in start.
    GetAppContext()->SetPrefsMgr(previous.Get());
    DestroyMathFunctionRegistry();
    // The machine entry still exists at this point. It is gone from the registry because the path
    // now comes from the earlier manager.
    EXPECT_EQ(GetMathFunctionRegistry()->FindByName("machine_fn").size(), 0u);
    ::RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\VexloTests");
    ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"VexloTest.Machine");
}

}  // namespace

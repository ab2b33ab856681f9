// The plug-in manager inside this process, over the stub plug-ins.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"

namespace {

// A preferences manager in the context whose plug-ins folder is the given
// folder, and the manager built over it.
class PluginFolder : public testing::Test {
protected:
    // ASSERT_TRUE leaves only this helper, not the calling test. The tests that build the plug-in
    // manager call this first, so that it finds the folder in the context's preferences.
    void Use(const std::wstring& folder)
    {
        ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
        prefs->LoadAll();
        prefs->SetString(L"DirectoriesPluginsFolder", (folder).c_str());
        GetAppContext()->SetPrefsMgr(prefs.Get());
    }
    // Runs before the members are destroyed: the shared manager goes, so the next test builds one
    // from its own folder, and the context lets go of the preferences before prefs is released.
    void TearDown() override
    {
        CPluginMgr::Destroy();
        GetAppContext()->SetPrefsMgr(nullptr);
    }

    CleanPreferenceKeys clean;
    platform::ComPtr<IPrefsMgr> prefs;
};

TEST_F(PluginFolder, KeepsOnlyPluginsThatYieldAnObject)
{
    Use(TestProgramFolder() + L"\\stubs");
    CPluginMgr* plugins = CPluginMgr::Instance();
    EXPECT_EQ(plugins, CPluginMgr::Instance());
    // Two entries make 0 and 1 the valid indexes, so -1 and 2 below are the nearest ones outside.
    ASSERT_EQ(2, plugins->GetCount());
    EXPECT_EQ(nullptr, plugins->GetPlugin(-1));
    EXPECT_EQ(nullptr, plugins->GetPlugin(2));
    EXPECT_EQ(nullptr, plugins->GetEntry(2));
    IPlugin* a = plugins->FindPlugin(L"Vexlo.StubA");
    ASSERT_TRUE(a);
    EXPECT_STREQ(L"Vexlo.StubA", a->GetName());
    EXPECT_TRUE(plugins->FindPlugin(L"Vexlo.StubB"));
    EXPECT_EQ(nullptr, plugins->FindPlugin(L"vexlo.stuba"));  // names compare with case
    EXPECT_EQ(nullptr, plugins->FindPlugin(L"Vexlo.StubCreateFails"));
    for (int i = 0; i < plugins->GetCount(); ++i) EXPECT_NE(0, plugins->GetEntry(i)->GetInitResult());
}

TEST_F(PluginFolder, TheFirstLoadedOfTwoSameNamedPluginsIsFound)
{
    const std::wstring folder = TestProgramFolder() + L"\\stubs-same-name";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring stub = TestProgramFolder() + L"\\stubs\\Vexlo.StubA.dll";
    // FALSE overwrites a copy left by an earlier run, since nothing here removes the folder; for
    // the same reason the result of CreateDirectoryW is not checked.
    CopyFileW(stub.c_str(), (folder + L"\\Vexlo.StubA.dll").c_str(), FALSE);
    CopyFileW(stub.c_str(), (folder + L"\\Vexlo.StubACopy.dll").c_str(), FALSE);
    Use(folder);
    CPluginMgr* plugins = CPluginMgr::Instance();
    ASSERT_EQ(2, plugins->GetCount());
    EXPECT_EQ(plugins->GetEntry(0), plugins->FindEntry(L"Vexlo.StubA"));
}

TEST_F(PluginFolder, AFolderOutsideTheProgramsTreeIsReplacedByItsPluginsFolder)
{
    TempFolder elsewhere;
    Use(elsewhere.Path());
    EXPECT_EQ(TestProgramFolder() + L"\\Plugins", CPluginMgr::PluginsFolder());
    // Climbs from stubs to the program folder and two levels above it. The text still begins with
    // the program folder, so comparing prefixes without resolving the dots would accept it.
    Use(TestProgramFolder() + L"\\stubs\\..\\..\\..");
    EXPECT_EQ(TestProgramFolder() + L"\\Plugins", CPluginMgr::PluginsFolder());
    Use(TestProgramFolder() + L"\\stubs");
    EXPECT_EQ(TestProgramFolder() + L"\\stubs", CPluginMgr::PluginsFolder());
}

} // namespace

// What a project and its session entries tell their observers.
#include <gtest/gtest.h>

#include <vector>

#include "HostTestSupport.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/PrjSessionProxy.h"
#include "host/projects/Project.h"

namespace {

// Logs what a project and one of its session entries send their observers, as pairs of sender type
// id and event bits. Events from loading, activating and renaming reach the log once
// PumpUntilQuiet has run, while closing and destruction are logged without pumping. The
// preferences with the stub plug-in folder have to be in the app context before the entry loads
// its session.
struct Received : IObserver {
    void OnNotify(ISubject* subject, DWORD events) override { log.push_back({subject->GetTypeId(), events}); }
    std::vector<std::pair<int, DWORD>> log;
};

} // namespace

TEST(ProjectEvents, ProjectAndSessionEntriesTellTheirObservers)
{
    CleanPreferenceKeys clean;
    platform::ComPtr<IPrefsMgr> prefs;
    ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
    prefs->LoadAll();
    prefs->SetString(L"DirectoriesPluginsFolder", (TestProgramFolder() + L"\\stubs").c_str());
    GetAppContext()->SetPrefsMgr(prefs.Get());
    TempFolder folder;
    const std::wstring file = folder.WriteFile(
        L"Project.vxlprj", "<Project Version=\"101\" Name=\"Events\" Profile=\"Circuit\"><Sessions>"
                           "<Session Name=\"A\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/></Sessions></Project>");
    folder.WriteFile(L"Vexlo.StubA.session", "stub-session Vexlo.StubA");
    {
        // Declared before the project, so both observers outlive it even when an ASSERT leaves the
        // scope early; their last notification comes during its destruction.
        Received project, proxy;
        platform::ComPtr<CProject> opened = platform::MakeComObject<CProject>();
        ASSERT_TRUE(opened->Open(file.c_str()));
        opened->Subscribe(&project, 0xFFFFFFFF);
        CPrjSessionProxy* entry = opened->GetProxy(0);
        entry->Subscribe(&proxy, 0xFFFFFFFF);

        entry->Load();
        ASSERT_TRUE(entry->GetSession());
        EXPECT_TRUE(proxy.log.empty()) << "merged events arrive later";
        PumpUntilQuiet();
        EXPECT_EQ((std::vector<std::pair<int, DWORD>>{{105, 0x8000}}), proxy.log);

        opened->SetActiveSession(entry->GetSession());
        opened->Activate();
        opened->SetName(L"Renamed Events");
        PumpUntilQuiet();
        ASSERT_EQ(1u, project.log.size());
        EXPECT_EQ(101, project.log[0].first);
        // 0x808 is 0x800 and 0x8 in one entry, which is why the log size is checked first.
        EXPECT_EQ(0x808u, project.log[0].second) << "activation and the new name, merged";

        project.log.clear();
        opened->Close();
        EXPECT_EQ(1u, project.log.size()) << "closing is told at once";
        ASSERT_FALSE(project.log.empty());
        EXPECT_EQ(0x2000u, project.log[0].second & 0x2000u);

        project.log.clear();
        proxy.log.clear();
        // The project owns its entries, so entry dangles from here on; only the logs may be read.
        opened.Reset();
        ASSERT_FALSE(project.log.empty());
        EXPECT_EQ(static_cast<DWORD>(kNotifyDestroyed), project.log.back().second);
        ASSERT_FALSE(proxy.log.empty());
        EXPECT_EQ(static_cast<DWORD>(kNotifyDestroyed), proxy.log.back().second);
    }
    // Runs after the inner scope has released the project and its session, and before the
    // preferences are withdrawn.
    CPluginMgr::Destroy();
    GetAppContext()->SetPrefsMgr(nullptr);
}

// The real Vexlo.VivizOvi.dll: its exports and version block, and the host's
// own plug-in manager and project finding it by name and reaching real
// tracks and track files through it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileBytes.h"
#include "Installation.h"
#include "HostedPlugins.h"
#include "ModuleImage.h"
#include "TempFolder.h"
#include "TrackBuilders.h"
#include "core/AppContext.h"
#include "core/Crc32.h"
#include "core/tpath.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/Project.h"
#include "interfaces/plugin/IVivizOviPlugin.h"
#include "interfaces/plugin/PluginExports.h"
#include "trackmanager/TrackTrkV2File.h"

namespace {

// Checks the built plug-in at two levels. The first test loads the DLL directly and inspects its
// export table, COM entry points and embedded resources without a running host. The other tests
// use a fixture that brings up the hosted plug-ins, fetches the plug-in by name through the
// plug-in manager, and then drives it both directly and through a project. Their input files live
// in temporary folders, and results are judged by comparing file bytes and CRC-32 values with what
// the track objects report.
std::wstring PluginPath()
{
    return InstalledFile(L"Plugins\\Vexlo.VivizOvi.dll");
}

} // namespace

TEST(VivizOviLibrary, ExportsThePluginEntryPointsAndTwoOfACOMServer)
{
    HMODULE module = LoadLibraryW(PluginPath().c_str());
    ASSERT_NE(nullptr, module);
    // The whole list is compared, so an added or lost export fails as surely as a renamed one.
    // Names stand in alphabetical order, the order of a DLL's export name table.
    EXPECT_EQ((std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject", "VxlCreatePlugin", "VxlFinalisePlugin",
                                        "VxlInitialisePlugin"}),
              ExportedNames(module));
    // The calling conventions differ: the COM entry points are stdcall and the plug-in's own
    // creator is cdecl. On 32-bit x86 a mismatched cast would unbalance the stack.
    auto getClass = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(GetProcAddress(module, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module, "DllCanUnloadNow"));
    auto create = reinterpret_cast<int(__cdecl*)(void**)>(GetProcAddress(module, kVxlCreatePluginName));
    ASSERT_TRUE(getClass && canUnload && create);
    // {FF735FB6-85FF-4211-BDAE-6931730FE168}
    constexpr GUID kClass = {0xff735fb6, 0x85ff, 0x4211, {0xbd, 0xae, 0x69, 0x31, 0x73, 0x0f, 0xe1, 0x68}};
    // Starts as a non-null dummy that is never dereferenced, so the null check below proves that
    // the refused request cleared the out pointer.
    void* factory = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClass(kClass, IID_IClassFactory, &factory));
    EXPECT_EQ(nullptr, factory);
    EXPECT_EQ(S_FALSE, canUnload());
    EXPECT_EQ(0, create(nullptr));

    EXPECT_NE(nullptr, FindResourceW(module, MAKEINTRESOURCEW(6011), RT_GROUP_ICON));
    // ID 2 is the manifest resource ID conventionally used for DLLs, where an executable has 1.
    const std::string manifest = ResourceText(module, 2, RT_MANIFEST);
    EXPECT_NE(std::string::npos, manifest.find("name=\"Vexlo.VivizOvi.Plugin\" version=\"1.0.0.0\"")) << manifest;
    EXPECT_NE(std::string::npos, manifest.find("progid=\"Vexlo.VivizOvi\"")) << manifest;
    // Zeroed first, so a missing string resource compares as empty text instead of uninitialised
    // memory. The text is the unexpanded format, with %i still in place.
    wchar_t text[64] = {};
    LoadStringW(module, 11010, text, 64);
    EXPECT_STREQ(L"New Track (%i)", text);
    FreeLibrary(module);
}

class HostWithTrackManager : public HostedPlugins {
protected:
    void SetUp() override
    {
        // The base must come first because prefs is used right after it; a fatal failure there
        // leaves SetUp before that use.
        ASSERT_NO_FATAL_FAILURE(HostedPlugins::SetUp());
        // Both settings get known values, no shared map folder and no older-format map on save,
        // and a test that needs them turns them on itself.
        prefs->SetString(L"TrackMapFolder", L"");
        prefs->SetInt(L"TrackEditExportVP1", 0);
    }
    // Gives an empty pointer when the plug-in is not found or refuses the interface, so callers
    // assert on the result before using it. The reference from QueryInterface is owned by the
    // returned pointer.
    platform::ComPtr<IVivizOviPlugin> Manager()
    {
        platform::ComPtr<IVivizOviPlugin> manager;
        IPlugin* plugin = CPluginMgr::Instance()->FindPlugin(kTrackManagerPluginName);
        if (plugin) plugin->QueryInterface(__uuidof(IVivizOviPlugin), reinterpret_cast<void**>(manager.ReleaseAndGetAddressOf()));
        return manager;
    }

    TempFolder folder;
};

// The only test that makes new tracks in the plug-in: its counter is the
// process's.
TEST_F(HostWithTrackManager, TheHostFindsThePluginByNameAndItNumbersNewTracks)
{
    platform::ComPtr<IVivizOviPlugin> manager = Manager();
    ASSERT_TRUE(manager);
    EXPECT_STREQ(L"Vexlo.VivizOvi", manager->GetName());
    EXPECT_STREQ(L"Track Manager", manager->GetProductName());
    EXPECT_STREQ(L"1.0.1.082", manager->GetVersion());
    for (const wchar_t* expected : {L"New Track (1)", L"New Track (2)"}) {
        ITrack* track = manager->NewTrack();
        ASSERT_NE(nullptr, track);
        EXPECT_STREQ(expected, track->GetName());
        // Deleting the first track does not give its number back: the second pass still expects 2.
        track->Delete();
    }
    unsigned checksum = 0;
    EXPECT_TRUE(manager->GetFileChecksum(folder.WriteFile(L"abc.txt", "abc").c_str(), &checksum));
    // The standard CRC-32 of the three bytes "abc".
    EXPECT_EQ(0x352441C2u, checksum);
    // The checksum pointer is optional. An empty file, however, counts as a failure just like a
    // missing one.
    EXPECT_TRUE(manager->GetFileChecksum(folder.File(L"abc.txt").c_str(), nullptr));
    EXPECT_FALSE(manager->GetFileChecksum(folder.WriteFile(L"empty.txt", "").c_str(), &checksum));
    EXPECT_FALSE(manager->GetFileChecksum(folder.File(L"missing.txt").c_str(), &checksum));
    EXPECT_EQ(nullptr, manager->OpenTrack(folder.WriteFile(L"Spa", "no extension").c_str()));
    ISession* session = nullptr;
    // A session can be made without a project, but not without somewhere to return it. The caller
    // owns the returned reference, hence the Release below.
    ASSERT_TRUE(manager->CreateSession(nullptr, &session));
    ASSERT_NE(nullptr, session);
    EXPECT_STREQ(L"Track Manager", session->GetName());
    EXPECT_EQ(static_cast<IPlugin*>(manager.Get()), session->GetPlugin());
    session->Release();
    EXPECT_FALSE(manager->CreateSession(nullptr, nullptr));

    // A track the project has no file of: a new track of the plug-in, named
    // and saved into the project's track maps.
    auto project = platform::MakeComObject<CProject>();
    project->SetPath(tpath(folder.File(L"Zolder\\Project.vxlprj")));
    ITrack* fresh = project->GetTrack(L"Zolder");
    ASSERT_NE(nullptr, fresh);
    EXPECT_STREQ(L"Zolder", fresh->GetName());
    // The project hands back the same object on a second request, not another new track.
    EXPECT_EQ(fresh, project->OpenTrack(L"Zolder"));
    ASSERT_TRUE(manager->SaveTrack(fresh));
    const std::string saved = ReadFileBytes(folder.File(L"Zolder\\Track Maps\\Zolder.vt2"));
    // Crc32 is cast to the signed type of GetChecksum; values from 0x80000000 up become negative
    // on both sides.
    EXPECT_EQ(static_cast<int>(Crc32(saved.data(), saved.size())), fresh->GetChecksum());
}

// The project's own track file first, the shared track-map folder's older
// map second; saving writes the own file and, when asked, the older map.
TEST_F(HostWithTrackManager, AProjectReadsSavesAndChecksItsTracksThroughThePlugin)
{
    auto project = platform::MakeComObject<CProject>();
    project->SetPath(tpath(folder.File(L"Spa\\Project.vxlprj")));
    const std::wstring trackMaps = project->GetTrackMapsFolder();
    CTrack spa(L"Spa", nullptr);
    spa.SetLength(1000.0f);
    spa.SetPoints(Points({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({100000, 0}, 10.0f, 0.0f)}));
    // Section Two runs from B at 500 m back to A at 0, across the start line of the 1000 m lap.
    AddCategory(spa, L"Default", {{L"A", 0.0f}, {L"B", 500.0f}}, {}, {{L"One", L"A", L"B", {}}, {L"Two", L"B", L"A", {}}});
    CTrackTrkV2Exporter exporter;
    exporter.SetTrack(&spa);
    // These bytes are the reference for the rest of the test: the checksum after loading and the
    // file contents after saving are both compared with them.
    std::string written;
    ASSERT_TRUE(exporter.Write(written));
    const std::wstring own = folder.WriteFile(L"Spa\\Track Maps\\Spa.vt2", written);
    const TempFolder shared;
    folder.WriteFile(L"Spa\\Track Maps\\Other.vt2", "other bytes");
    shared.WriteFile(L"Hill.VP1", ReadFileBytes(L"data\\golden\\hill.vp1"));
    prefs->SetString(L"TrackMapFolder", shared.Path().c_str());

    ITrack* track = project->OpenTrack(L"Spa");
    ASSERT_NE(nullptr, track);
    EXPECT_STREQ(L"Spa", track->GetName());
    EXPECT_EQ(1000.0f, track->GetTrackLength());
    ASSERT_EQ(1, track->GetSectionCategoryCount());
    EXPECT_EQ(2, track->GetSectionCount(0));
    EXPECT_EQ(static_cast<int>(Crc32(written.data(), written.size())), track->GetChecksum());
    int checksum = 0;
    // The file holds no valid track, so this shows that a checksum needs only the bytes, 11 of
    // them here, and no parsing.
    ASSERT_TRUE(project->GetTrackChecksum(L"Other", &checksum));
    EXPECT_EQ(static_cast<int>(Crc32("other bytes", 11)), checksum);

    // The project's own folder has only Spa and Other, so Hill can come only from the shared
    // folder set above.
    ITrack* hill = project->OpenTrack(L"Hill");
    ASSERT_NE(nullptr, hill);
    EXPECT_STREQ(L"Hill", hill->GetName());
    ASSERT_EQ(1, hill->GetSectionCategoryCount());
    EXPECT_EQ(3, hill->GetSectionCount(0));

    platform::ComPtr<IVivizOviPlugin> manager = Manager();
    ASSERT_TRUE(manager);
    // Without this overwrite the file would already hold the expected bytes, and a save that wrote
    // nothing would pass.
    folder.WriteFile(L"Spa\\Track Maps\\Spa.vt2", "stale");
    prefs->SetInt(L"TrackEditExportVP1", 1);
    ASSERT_TRUE(manager->SaveTrack(track));
    EXPECT_EQ(written, ReadFileBytes(own));
    EXPECT_EQ(static_cast<int>(Crc32(written.data(), written.size())), track->GetChecksum());
    // The header compared is 18 characters long, including the trailing space.
    EXPECT_EQ("Vexlo Track Map 1 ", ReadFileBytes(shared.File(L"Spa.vp1")).substr(0, 18));
    // The log must be empty here, so that the message searched for below can come only from the
    // failed save.
    EXPECT_TRUE(log->all.empty()) << std::string(log->all.begin(), log->all.end());

    // A file that cannot be replaced keeps its bytes, and the failure is
    // told, not taken for a save.
    SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(manager->SaveTrack(track));
    // Cleared again before the folder is cleaned up, since Windows refuses to delete a read-only
    // file.
    SetFileAttributesW(own.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(written, ReadFileBytes(own));
    EXPECT_NE(std::wstring::npos, log->all.find(L"could not be written")) << std::string(log->all.begin(), log->all.end());

    const std::wstring exported = folder.File(L"Exported.VP1");
    EXPECT_TRUE(manager->ExportTrack(track, exported.c_str()));
    EXPECT_EQ("Vexlo Track Map 1 ", ReadFileBytes(exported).substr(0, 18));
    // The same track is refused under a .txt name, so the extension decides whether an export is
    // possible.
    EXPECT_FALSE(manager->ExportTrack(track, folder.File(L"Exported.txt").c_str()));
    EXPECT_FALSE(manager->EditTrack(nullptr, nullptr));
}

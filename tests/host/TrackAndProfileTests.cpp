// Tracks shared by name through the track manager plug-in (a stand-in DLL
// built by the tests), and the profiles offered to new projects.
#include <gtest/gtest.h>

#include <string>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/Profiles.h"
#include "host/projects/Project.h"
#include "host/wizard/NewPrjDialog.h"
#include "interfaces/plugin/Track.h"

namespace {

// Preferences whose only plug-in is the track manager stand-in, with a
// shared track map folder and a call log of its own.
class TrackTest : public testing::Test {
protected:
    // The preferences and the log's name are set before the project is made, so the first track a
    // test opens already meets them. The project's folder is "Spa", and its own tracks belong in
    // "Track Maps" below that.
    void SetUp() override
    {
        prefs->SetString(L"DirectoriesPluginsFolder", (TestProgramFolder() + L"\\trackstubs").c_str());
        prefs->SetString(L"TrackMapFolder", (shared.Path()).c_str());
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", log.File(L"calls.txt").c_str());
        CreateDirectoryW(projects.File(L"Spa").c_str(), nullptr);
        project = platform::MakeComObject<CProject>();
        project->SetPath(tpath(projects.File(L"Spa\\Project.vxlprj")));
    }
    void TearDown() override
    {
        // The project goes before the plug-in manager: tracks come from the plug-in's DLL, and
        // releasing one after the DLL is gone would call code no longer loaded.
        project = nullptr;
        CPluginMgr::Destroy();
        // The variable belongs to the whole process, so it is cleared to keep later tests from
        // inheriting this log.
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", nullptr);
    }
    std::string Calls() const { return ReadFileBytes(log.File(L"calls.txt")); }
    // Cuts each character to one byte, which is right for ASCII only. The paths compared with the
    // log must therefore be plain ASCII.
    std::string Narrow(const std::wstring& text) const { return std::string(text.begin(), text.end()); }

    ContextPrefs prefs;
    TempFolder shared;
    TempFolder projects;
    TempFolder log;
    platform::ComPtr<CProject> project;
};

// Comparing pointers shows that the spellings share one object, which keeps the name it was first
// opened with.
TEST_F(TrackTest, OneTrackObjectPerNameWhateverTheCase)
{
    ITrack* first = project->OpenTrack(L"Spa-Francorchamps");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, project->OpenTrack(L"SPA-francorchamps"));
    EXPECT_EQ(first, project->GetTrack(L"spa-Francorchamps"));
    EXPECT_EQ(first, project->FindLoadedTrack(L"SPA-FRANCORCHAMPS"));
    EXPECT_EQ(nullptr, project->FindLoadedTrack(L"Monza"));
    EXPECT_EQ(nullptr, project->GetTrack(nullptr));
    EXPECT_EQ(nullptr, project->OpenTrack(nullptr));
    // Neither file exists: a new empty track of that name, looked for in
    // the project first and then in the shared folder.
    EXPECT_STREQ(L"Spa-Francorchamps", first->GetName());
    const std::string own = Narrow(projects.File(L"Spa\\Track Maps\\Spa-Francorchamps.vt2"));
    const std::string common = Narrow(shared.File(L"Spa-Francorchamps.VP1"));
    // The match covers the whole log, so it also shows that the later calls in other spellings did
    // not reach the plug-in again.
    EXPECT_EQ("open " + own + "\nopen " + common + "\nnew\n", Calls());
}

TEST_F(TrackTest, OpensFromTheProjectThenFromTheSharedFolder)
{
    CreateDirectoryW(projects.File(L"Spa\\Track Maps").c_str(), nullptr);
    projects.WriteFile(L"Spa\\Track Maps\\Own.vt2", "track Own");
    shared.WriteFile(L"Shared.VP1", "track Shared");
    // "Own" exists in both places. This file carries another track name, so the name read back
    // tells which of the two was opened.
    shared.WriteFile(L"Own.VP1", "track Not this one");

    ITrack* own = project->OpenTrack(L"Own");
    ASSERT_NE(nullptr, own);
    EXPECT_STREQ(L"Own", own->GetName());
    ITrack* common = project->OpenTrack(L"Shared");
    ASSERT_NE(nullptr, common);
    EXPECT_STREQ(L"Shared", common->GetName());
    // A loaded track answers its own checksum: the project has no file of
    // that name to read one from.
    int checksum = 0;
    EXPECT_TRUE(project->GetTrackChecksum(L"shared", &checksum));
    EXPECT_EQ(common->GetChecksum(), checksum);
    // A name with an extension gets none added.
    projects.WriteFile(L"Spa\\Track Maps\\Lap 2.5", "track Lap 2.5");
    // The ".5" counts as an extension, so the file opened is "Lap 2.5" and not "Lap 2.5.vt2".
    ITrack* dotted = project->OpenTrack(L"Lap 2.5");
    ASSERT_NE(nullptr, dotted);
    EXPECT_STREQ(L"Lap 2.5", dotted->GetName());
}

TEST_F(TrackTest, ChecksumsOfTracksNotLoadedComeFromTheProjectFile)
{
    CreateDirectoryW(projects.File(L"Spa\\Track Maps").c_str(), nullptr);
    // These bytes are no track, so a correct answer shows that the checksum is taken over the raw
    // file without opening it as one.
    projects.WriteFile(L"Spa\\Track Maps\\Zolder.vt2", "123456789");
    int checksum = 0;
    ASSERT_TRUE(project->GetTrackChecksum(L"Zolder", &checksum));
    // The value does not fit a positive int and becomes -873187034. A negative checksum is
    // therefore valid, and failure is told by the returned bool alone.
    EXPECT_EQ(static_cast<int>(0xCBF43926u), checksum);   // the CRC-32 check value of "123456789"
    shared.WriteFile(L"OnlyShared.VP1", "track OnlyShared");
    // OpenTrack would find this file in the shared folder, but a checksum is looked up in the
    // project only.
    EXPECT_FALSE(project->GetTrackChecksum(L"OnlyShared", &checksum));
    EXPECT_FALSE(project->GetTrackChecksum(nullptr, &checksum));
}

// Names with a separator or a colon, the parent folder and the empty name must not be joined to a
// folder, where "..\Inside" would lead out of it. Each still gives an empty track, kept under the
// name as given.
TEST_F(TrackTest, TrackNamesThatAreNoPlainFileNameReadNoFile)
{
    shared.WriteFile(L"Inside.VP1", "track Inside");
    const wchar_t* names[] = {L"..\\Inside", L"..", L"sub\\Inside", L"C:\\Windows\\win", L"a/b", L"x:y", L""};
    for (const wchar_t* name : names) {
        // The log grows with each call, so it is deleted to judge every name on its own calls.
        DeleteFileW(log.File(L"calls.txt").c_str());
        ITrack* track = project->OpenTrack(name);
        EXPECT_EQ(std::string::npos, Calls().find("open")) << Narrow(name);
        // An empty track of that name, shared like any other.
        ASSERT_NE(nullptr, track) << Narrow(name);
        EXPECT_EQ(track, project->FindLoadedTrack(name)) << Narrow(name);
    }
}

TEST_F(TrackTest, WithoutTheTrackManagerThereAreNoTracks)
{
    // The log folder holds no plug-in, so it serves as an empty plug-ins folder.
    prefs->SetString(L"DirectoriesPluginsFolder", (log.Path()).c_str());
    // Drops any manager made with the earlier folder, so that the next use starts from the new
    // one.
    CPluginMgr::Destroy();
    EXPECT_EQ(nullptr, project->GetTrack(L"Spa"));
    EXPECT_EQ(nullptr, project->OpenTrack(L"Spa"));
    int checksum = 0;
    EXPECT_FALSE(project->GetTrackChecksum(L"Spa", &checksum));
}

// --- Profiles ---------------------------------------------------------------

class ProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        prefs->SetString(L"DirectoriesProfileFolder", (profiles.Path()).c_str());
        prefs->SetString(L"Locale", L"en");
        // The list is kept once it has been read, so it is forgotten before and after each test;
        // otherwise one test would see another's folder.
        ForgetProfileList();
    }
    void TearDown() override
    {
        ForgetProfileList();
    }
    // Builds folder\locale\Analysis\Profile.xml, or folder\Analysis\Profile.xml when the locale is
    // empty.
    void AddProfile(const std::wstring& folder, const std::string& xml, const std::wstring& locale = L"en")
    {
        std::wstring path = profiles.File(folder);
        CreateDirectoryW(path.c_str(), nullptr);
        if (!locale.empty()) {
            path += L"\\" + locale;
            CreateDirectoryW(path.c_str(), nullptr);
        }
        CreateDirectoryW((path + L"\\Analysis").c_str(), nullptr);
        // WriteFile wants a path below the temporary folder, so the root and its backslash (the +
        // 1) are cut off, leaving for example "Circuit\en\Analysis\Profile.xml".
        const std::wstring relative = path.substr(profiles.Path().size() + 1) + L"\\Analysis\\Profile.xml";
        profiles.WriteFile(relative, xml);
    }

    ContextPrefs prefs;
    TempFolder profiles;
};

// Drag is listed because its Name attribute is present, though empty. Rally has another root
// element, Engine has no Name, Broken is not well-formed XML, NoLocale has nothing under "en", and
// Empty has no file at all.
TEST_F(ProfileTest, ListsFoldersWithAReadableNamedProfile)
{
    AddProfile(L"Circuit", "<Profile Name=\"Circuit Racing\" PrjDefName=\"Circuit %i\"/>");
    AddProfile(L"Drag", "<Profile Name=\"\"/>");
    AddProfile(L"Rally", "<Other Name=\"Rally\"/>");
    AddProfile(L"Engine", "<Profile PrjDefName=\"Engine %i\"/>");
    AddProfile(L"Broken", "<Profile Name=\"Broken\"");
    AddProfile(L"NoLocale", "<Profile Name=\"No locale\"/>", L"");
    CreateDirectoryW(profiles.File(L"Empty").c_str(), nullptr);
    profiles.WriteFile(L"loose.xml", "<Profile Name=\"Not a folder\"/>");

    const CProfileList& list = GetProfileList();
    ASSERT_EQ(2u, list.size());
    // The folder's own order of listing; the test machine lists by name.
    EXPECT_EQ(L"Circuit", list[0]->folder);
    EXPECT_EQ(L"Circuit Racing", list[0]->name);
    EXPECT_EQ(L"Circuit %i", list[0]->defaultName);
    EXPECT_EQ(L"Drag", list[1]->folder);
    EXPECT_EQ(L"", list[1]->name);
    EXPECT_EQ(L"", list[1]->defaultName);
    // Kept: a later change of the folder is not seen.
    AddProfile(L"Later", "<Profile Name=\"Later\"/>");
    EXPECT_EQ(&list, &GetProfileList());
    EXPECT_EQ(2u, GetProfileList().size());

    // Without a locale the file is looked for directly under "Analysis".
    CProfileList plain = ScanProfiles(profiles.Path(), L"");
    // This scan reads the disk afresh, yet "Later" stays out because its file lies under "en" like
    // the others.
    ASSERT_EQ(1u, plain.size());
    EXPECT_EQ(L"NoLocale", plain[0]->folder);
}

TEST_F(ProfileTest, AMissingProfilesFolderGivesAnEmptyList)
{
    prefs->SetString(L"DirectoriesProfileFolder", (profiles.File(L"Missing")).c_str());
    // SetUp has just forgotten the list, so changing the folder before this first read is enough.
    EXPECT_TRUE(GetProfileList().empty());
    EXPECT_TRUE(ScanProfiles(L"", L"en").empty());
}

// A format is accepted when it can be filled with exactly one int. A doubled percent sign is plain
// text and a width such as %03d is fine, but %*d would take a second argument.
TEST(ProjectNameFormat, OnlyOneIntegerFieldIsAccepted)
{
    const struct {
        const wchar_t* format;
        bool accepted;
    } cases[] = {
        {L"Circuit %i", true}, {L"Run %d", true},     {L"%03d Test", true},   {L"100%% %i", true},
        {L"Plain", false},     {L"%s", false},        {L"%i %i", false},      {L"%i %s", false},
        {L"%n", false},        {L"%", false},         {L"%ld", false},        {L"%x", false},
        {L"%%", false},        {L"%*d", false},       {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.accepted, IsSingleIntegerFormat(c.format)) << c.format;
}

TEST(ProjectNameFormat, TheProposalIsTheFirstNumberWithoutAFolder)
{
    TempFolder location;
    CreateDirectoryW(location.File(L"Circuit 1").c_str(), nullptr);
    location.WriteFile(L"Circuit 2", "a file counts too");
    CProfileInfo circuit{L"Circuit", L"Circuit Racing", L"Circuit %i"};
    // Numbers are tried from 1: a folder holds 1 and a file holds 2, so 3 is the first one free.
    EXPECT_EQ(L"Circuit 3", ProposeProjectName(&circuit, location.Path()));
    CProfileInfo plain{L"Plain", L"Plain", L"Fixed"};
    EXPECT_EQ(L"", ProposeProjectName(&plain, location.Path()));
    // Four %s fields would read arguments that are never passed. The format is refused just like
    // one without a number, and the proposal is empty.
    CProfileInfo hostile{L"Bad", L"Bad", L"%s%s%s%s"};
    EXPECT_EQ(L"", ProposeProjectName(&hostile, location.Path()));
    EXPECT_EQ(L"", ProposeProjectName(nullptr, location.Path()));
}

} // namespace

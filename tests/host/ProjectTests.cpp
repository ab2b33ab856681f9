// Projects: names, the project file, sessions through the stub plug-ins and
// the project folder.
#include <gtest/gtest.h>

#include <string>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "core/AppContext.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/PrjSessionProxy.h"
#include "host/projects/Project.h"
#include "host/projects/ProjectNames.h"

namespace {

// Runs CProject against real files in temporary folders, from naming, reading and saving to
// sessions, path resolution and templates. The fixture puts preferences with the stub plug-in
// folder and a temporary profile folder into the app context before each test, and takes them out
// after destroying the plug-in manager. Most tests set a path or open a file, act on the project,
// then look at the disk. Saved files are compared byte for byte through ReadBytes, which answers
// "<missing>" for a file it cannot open, so such a comparison fails with a readable value.
std::string ReadBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return bytes;
}

// True for files and folders alike; the tests use it for folders.
bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

platform::ComPtr<CProject> NewProject()
{
    return platform::MakeComObject<CProject>();
}

// Preferences whose plug-ins are the stubs (Vexlo.StubA, then Vexlo.StubB)
// and whose profiles live in a temporary folder.
class ProjectTest : public testing::Test {
protected:
    // A failed ASSERT here makes the framework skip the test body, so no test runs without its
    // preferences.
    void SetUp() override
    {
        ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
        prefs->LoadAll();
        prefs->SetString(L"DirectoriesPluginsFolder", TestProgramFolder() + L"\\stubs");
        prefs->SetString(L"DirectoriesProfileFolder", profiles.Path());
        GetAppContext()->SetPrefsMgr(prefs.Get());
    }
    // The plug-in manager goes first, while the preferences it was set up from are still in the
    // app context.
    void TearDown() override
    {
        CPluginMgr::Destroy();
        GetAppContext()->SetPrefsMgr(nullptr);
    }
    // Only builds the path. Tests that use it without WriteProject start with no project folder on
    // disk.
    std::wstring ProjectFile(const std::wstring& folder) const { return projects.File(folder + L"\\Project.vxlprj"); }
    std::wstring WriteProject(const std::wstring& folder, const std::string& xml) const
    {
        CreateDirectoryW(projects.File(folder).c_str(), nullptr);
        return projects.WriteFile(folder + L"\\Project.vxlprj", xml);
    }

    // Built first and destroyed last, so it encloses the whole life of the preferences object
    // declared after it.
    CleanPreferenceKeys clean;
    platform::ComPtr<IPrefsMgr> prefs;
    TempFolder profiles;
    TempFolder projects;
};

// A number is in use only as long as a project holds it. With (1) released and (2) still held, the
// next project gets (1) and not (3).
TEST_F(ProjectTest, NewProjectsTakeTheFirstFreeNumberedName)
{
    auto first = NewProject();
    auto second = NewProject();
    EXPECT_EQ(L"New Project (1)", first->GetName());
    EXPECT_EQ(L"New Project (2)", second->GetName());
    // Drops the only reference, which destroys the project and frees its name.
    first = nullptr;
    EXPECT_EQ(L"New Project (1)", NewProject()->GetName());
}

TEST_F(ProjectTest, IsNamedAfterTheFolderOfItsFileWhileThatNameIsFree)
{
    auto project = NewProject();
    project->SetPath(tpath(ProjectFile(L"Silverstone")));
    EXPECT_EQ(L"Silverstone", project->GetName());
    EXPECT_FALSE(Exists(projects.File(L"Silverstone")));  // nothing is created

    // A second folder called Silverstone in another place. The first project is still alive and
    // holds that name, so the second one falls back to the Name attribute of its file.
    TempFolder other;
    CreateDirectoryW((other.Path() + L"\\Silverstone").c_str(), nullptr);
    other.WriteFile(L"Silverstone\\Project.vxlprj",
                    "<Project Version=\"101\" Name=\"From file\" Profile=\"Circuit\"/>");
    auto second = NewProject();
    ASSERT_TRUE(second->Open((other.Path() + L"\\Silverstone\\Project.vxlprj").c_str()));
    EXPECT_EQ(L"From file", second->GetName());  // the folder's name is taken
}

// The test does not create the Spa folder, so Save has to make it. The saved name is the folder's,
// and a project without sessions gets an empty Sessions element.
TEST_F(ProjectTest, SavesTheProjectFileAsGiven)
{
    auto project = NewProject();
    project->SetProfileName(L"Circuit");
    project->SetPath(tpath(ProjectFile(L"Spa")));
    ASSERT_TRUE(project->Save()) << static_cast<const std::wstring&>(project->GetLastError());
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Project Version=\"101\" Name=\"Spa\" Profile=\"Circuit\">\n"
              "  <Sessions/>\n"
              "</Project>\n",
              ReadBytes(ProjectFile(L"Spa")));
}

// 101 is the highest version accepted: 100 and a file with no Version open, 102 does not. Name and
// Profile have to be there and not empty, while the Project element may also sit inside another
// root, next to unrelated elements.
TEST_F(ProjectTest, ReadsOrRefusesProjectFiles)
{
    const struct {
        const char* xml;
        bool opens;
    } cases[] = {
        {"<Project Version=\"101\" Name=\"A\" Profile=\"Circuit\"/>", true},
        {"<Project Name=\"A\" Profile=\"Circuit\"/>", true},
        {"<Project Version=\"100\" Name=\"A\" Profile=\"Rally\"/>", true},
        {"<Vexlo.Storage><Other/><Project Version=\"101\" Name=\"A\" Profile=\"Drag\"/></Vexlo.Storage>", true},
        {"<Project Version=\"102\" Name=\"A\" Profile=\"Circuit\"/>", false},
        {"<Project Version=\"101\" Name=\"A\"/>", false},
        {"<Project Version=\"101\" Name=\"\" Profile=\"Circuit\"/>", false},
        {"<Project Version=\"101\" Name=\"A\" Profile=\"\"/>", false},
        {"<Vexlo.Storage><Other/></Vexlo.Storage>", false},
        {"<Project Version=\"101\" Name=\"A\" Profile=\"Circuit\"><Sessions>", false},  // truncated
        {"not a project file", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same file. The project of the previous round is released by
        // then, otherwise the name Case would be taken and a file that opens would be named A.
        const std::wstring path = WriteProject(L"Case", c.xml);
        auto project = NewProject();
        // Taken before Open, because a refused file has to leave the generated name in place.
        const tstring nameBefore = project->GetName();
        EXPECT_EQ(c.opens, project->Open(path.c_str())) << c.xml;
        if (c.opens) {
            EXPECT_EQ(L"Case", project->GetName()) << c.xml;
            EXPECT_EQ(path, project->GetFilePath()) << c.xml;
        } else {
            EXPECT_EQ(nameBefore, project->GetName()) << c.xml;
            EXPECT_TRUE(project->GetFilePath().empty()) << c.xml;
            EXPECT_FALSE(project->GetLastError().empty()) << c.xml;
        }
    }
    EXPECT_FALSE(NewProject()->Open(projects.File(L"Missing\\Project.vxlprj").c_str()));
}

// The capacity counts the terminating null. For a path of n characters a capacity of n is refused
// and raised to n + 1, and the second call succeeds with that value unchanged.
TEST_F(ProjectTest, PathCopiesReportTheCapacityTheyNeed)
{
    auto project = NewProject();
    const std::wstring path = ProjectFile(L"Monza");
    project->SetPath(tpath(path));
    // Filled with x so that a terminator left unwritten shows up as an extra character in the
    // final comparison.
    std::wstring buffer(path.size() + 1, L'x');
    int capacity = static_cast<int>(path.size());
    EXPECT_FALSE(project->GetPath(buffer.data(), &capacity));
    EXPECT_EQ(static_cast<int>(path.size()) + 1, capacity);
    EXPECT_TRUE(project->GetPath(buffer.data(), &capacity));
    EXPECT_EQ(path, std::wstring(buffer.c_str()));
}

TEST_F(ProjectTest, SharedFoldersAreMadeOnFirstRequest)
{
    auto project = NewProject();
    project->SetPath(tpath(ProjectFile(L"Imola")));
    const struct {
        // A pointer to a member function, so one loop can cover all four getters.
        const wchar_t* (CProject::*get)();
        const wchar_t* name;
    } folders[] = {{&CProject::GetChannelsFolder, L"Channels"},
                   {&CProject::GetDetailsFolder, L"Details"},
                   {&CProject::GetSetupSheetsFolder, L"Setup Sheets"},
                   {&CProject::GetTrackMapsFolder, L"Track Maps"}};
    for (const auto& folder : folders) {
        // SetPath creates nothing on disk, so the first getter has to make the Imola folder as
        // well as its own subfolder.
        const std::wstring expected = projects.File(std::wstring(L"Imola\\") + folder.name);
        EXPECT_FALSE(Exists(expected));
        // The outer parentheses are required: a call binds tighter than .* and would otherwise
        // apply to folder.get alone.
        EXPECT_EQ(expected, ((*project).*folder.get)());
        EXPECT_TRUE(Exists(expected)) << folder.name;
    }
}

TEST_F(ProjectTest, ANewProjectGetsOneSessionPerPluginAndSavesThem)
{
    auto project = NewProject();
    project->SetProfileName(L"Circuit");
    project->SetPath(tpath(ProjectFile(L"Fresh")));
    project->CreateSessions();
    ASSERT_EQ(2, project->GetSessionCount());
    ASSERT_TRUE(project->Save()) << static_cast<const std::wstring&>(project->GetLastError());
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Project Version=\"101\" Name=\"Fresh\" Profile=\"Circuit\">\n"
              "  <Sessions>\n"
              "    <Session Name=\"Vexlo.StubA\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/>\n"
              "    <Session Name=\"Vexlo.StubB\" XRef=\"Vexlo.StubB.session\" Plugin=\"Vexlo.StubB\"/>\n"
              "  </Sessions>\n"
              "</Project>\n",
              ReadBytes(ProjectFile(L"Fresh")));
    EXPECT_EQ("stub-session Vexlo.StubA", ReadBytes(projects.File(L"Fresh\\Vexlo.StubA.session")));
    EXPECT_EQ("stub-session Vexlo.StubB", ReadBytes(projects.File(L"Fresh\\Vexlo.StubB.session")));
}

TEST_F(ProjectTest, LoadsTheFirstLoadableSessionAndWritesTheOthersBackUnchanged)
{
    // Each entry stands for one case: a plug-in that is not installed, an entry with an empty
    // name, one that loads, and one that could load but is not asked to.
    const std::string xml = "<?xml version=\"1.0\"?>\n"
                            "<Project Version=\"101\" Name=\"Kept\" Profile=\"Circuit\">\n"
                            "  <Sessions>\n"
                            "    <Session Name=\"Gone\" XRef=\"gone.dat\" Plugin=\"Vexlo.NotInstalled\"/>\n"
                            "    <Session Name=\"\" XRef=\"x\" Plugin=\"Vexlo.StubA\"/>\n"
                            "    <Session Name=\"B\" XRef=\"Vexlo.StubB.session\" Plugin=\"Vexlo.StubB\"/>\n"
                            "    <Session Name=\"Later\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/>\n"
                            "  </Sessions>\n"
                            "</Project>\n";
    const std::wstring path = WriteProject(L"Kept", xml);
    projects.WriteFile(L"Kept\\Vexlo.StubB.session", "stub-session Vexlo.StubB");
    auto project = NewProject();
    ASSERT_TRUE(project->Open(path.c_str()));
    ASSERT_EQ(4, project->GetProxyCount());
    int loaded = -1;
    // Stops at the first entry that yields a session. Entries 0 and 1 give none, entry 2 does, and
    // entry 3 is not tried.
    for (int i = 0; i < project->GetProxyCount() && loaded < 0; ++i) {
        project->GetProxy(i)->Load();
        if (project->GetProxy(i)->GetSession()) loaded = i;
    }
    EXPECT_EQ(2, loaded);
    project->SetActiveSession(project->GetProxy(2)->GetSession());
    platform::ComPtr<ISession> session;
    EXPECT_FALSE(project->GetSession(0, session.ReleaseAndGetAddressOf()));
    // Entry 3 names an installed plug-in but has not been loaded. GetSession answers false for it,
    // so it does not load a session on demand.
    EXPECT_FALSE(project->GetSession(3, session.ReleaseAndGetAddressOf()));
    ASSERT_TRUE(project->GetSession(2, session.ReleaseAndGetAddressOf()));
    EXPECT_EQ(project->GetActiveSession(), session.Get());
    session = nullptr;

    ASSERT_TRUE(project->Save());
    // The loaded session's entry now carries what the session reports; an
    // entry without a Name keeps nothing after it.
    std::string expected = xml;
    // The counts are the lengths of the replaced texts: Name="B" has 8 characters, and the XRef
    // and Plugin pair has 8 + 1 + 20 = 29. Searching for XRef="x" together with the plug-in keeps
    // the last entry, which also uses StubA, out of the match.
    expected.replace(expected.find("Name=\"B\""), 8, "Name=\"Vexlo.StubB\"");
    expected.replace(expected.find("XRef=\"x\" Plugin=\"Vexlo.StubA\""), 29, "XRef=\"\" Plugin=\"\"");
    EXPECT_EQ(expected, ReadBytes(path));
}

TEST_F(ProjectTest, ASessionWhoseFileDidNotLoadIsNotAttachedAndItsFileIsKept)
{
    const std::wstring path = WriteProject(
        L"Broken", "<Project Version=\"101\" Name=\"Broken\" Profile=\"Circuit\"><Sessions>"
                   "<Session Name=\"A\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/>"
                   "</Sessions></Project>");
    // The stub does not accept this content, so Load leaves the entry without a session.
    const std::wstring sessionFile = projects.WriteFile(L"Broken\\Vexlo.StubA.session", "unreadable");
    auto project = NewProject();
    ASSERT_TRUE(project->Open(path.c_str()));
    project->GetProxy(0)->Load();
    EXPECT_EQ(nullptr, project->GetProxy(0)->GetSession());
    // The entry is still saved, but with no session attached nothing may be written over its file;
    // the next check would find the stub's text there instead.
    ASSERT_TRUE(project->Save());
    EXPECT_EQ("unreadable", ReadBytes(sessionFile));
}

// ResolveXRef is called as a static function on paths that need not exist, so only the form of the
// reference counts. C:\Data\Spam begins with the same characters as C:\Data\Spa but is a sibling,
// so a comparison has to include the separator. Sub\..\..\x.vxl goes down one level and up two,
// ending outside. Letter case does not matter for the match and is kept in the result.
TEST_F(ProjectTest, SessionFileReferencesStayInsideTheProjectFolder)
{
    const std::wstring project = L"C:\\Data\\Spa\\Project.vxlprj";
    const struct {
        const wchar_t* xref;
        const wchar_t* resolved;  // null: refused
    } cases[] = {
        {L"analysis.vxl", L"C:\\Data\\Spa\\analysis.vxl"},
        {L"Sub\\analysis.vxl", L"C:\\Data\\Spa\\Sub\\analysis.vxl"},
        {L"C:\\Data\\Spa\\analysis.vxl", L"C:\\Data\\Spa\\analysis.vxl"},
        {L"c:\\data\\spa\\Sub\\a.vxl", L"c:\\data\\spa\\Sub\\a.vxl"},
        {L"..\\Other\\analysis.vxl", nullptr},
        {L"Sub\\..\\..\\x.vxl", nullptr},
        {L"C:\\Windows\\win.ini", nullptr},
        {L"C:\\Data\\Spam\\a.vxl", nullptr},
        {L"\\\\server\\share\\a.vxl", nullptr},
        {L"", nullptr},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that no case can pass with the path resolved for the one
        // before.
        tstring resolved;
        EXPECT_EQ(c.resolved != nullptr, CPrjSessionProxy::ResolveXRef(project, c.xref, resolved)) << c.xref;
        if (c.resolved) {
            EXPECT_EQ(c.resolved, resolved) << c.xref;
        }
    }
}

TEST_F(ProjectTest, AFailedSaveIsReported)
{
    // A file stands where the project folder would have to be, so the folder cannot be created and
    // Save has to fail.
    const std::wstring blocker = projects.WriteFile(L"Blocker", "a file, not a folder");
    auto project = NewProject();
    project->SetProfileName(L"Circuit");
    project->SetPath(tpath(blocker + L"\\Project.vxlprj"));
    EXPECT_FALSE(project->Save());
    EXPECT_FALSE(project->GetLastError().empty());
}

TEST_F(ProjectTest, TheTemplateIsCopiedWithItsTopLevelProjectFile)
{
    const std::wstring templ = L"Circuit\\Template";
    // CreateDirectoryW makes a single level per call, so the parents come first.
    CreateDirectoryW(profiles.File(L"Circuit").c_str(), nullptr);
    CreateDirectoryW(profiles.File(templ).c_str(), nullptr);
    CreateDirectoryW(profiles.File(templ + L"\\Workbooks").c_str(), nullptr);
    profiles.WriteFile(templ + L"\\Project.vxlprj",
                       "<Project Version=\"101\" Name=\"T\" Profile=\"Circuit\"><Sessions>"
                       "<Session Name=\"B\" XRef=\"Vexlo.StubB.session\" Plugin=\"Vexlo.StubB\"/>"
                       "</Sessions></Project>");
    profiles.WriteFile(templ + L"\\Workbooks\\Main.vxlwbk", "workbook");

    auto project = NewProject();
    project->SetProfileName(L"Circuit");
    project->SetPath(tpath(ProjectFile(L"FromTemplate")));
    EXPECT_EQ(profiles.File(templ), project->GetTemplateFolder());
    // The profile name and the path have to be set by now: the first selects the template folder,
    // the second the destination. The subfolder is copied along with the project file.
    project->CopyTemplate();
    EXPECT_EQ("workbook", ReadBytes(projects.File(L"FromTemplate\\Workbooks\\Main.vxlwbk")));
    // Copying only puts files on disk. Opening the project's own path is what brings in the
    // session entry from the template.
    ASSERT_TRUE(project->Open(project->GetFilePath().c_str()));
    ASSERT_EQ(1, project->GetProxyCount());
    EXPECT_EQ(L"Vexlo.StubB", project->GetProxy(0)->GetPluginName());
    // Not T, the name in the copied file. The folder's name counts as free here, although this
    // same project already holds it.
    EXPECT_EQ(L"FromTemplate", project->GetName());
}

} // namespace

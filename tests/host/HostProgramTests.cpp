// Vexlo.exe as a whole: started in an installation of its own with stub
// plug-ins built by the tests, which record every call made to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "HostTestSupport.h"
#include "TempFolder.h"

namespace {

constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 30000;
// The main frame's window class.
constexpr const wchar_t* kMainWindowClass = L"VxlDockFrame";

// A copy of the program with a Plugins folder, in a temporary folder.
class Installation {
public:
    Installation()
    {
        const std::wstring built = BuildFolder() + L"\\tools\\host\\";
        Copy(built + L"Vexlo.exe", m_folder.File(L"Vexlo.exe"));
        Copy(built + L"Vexlo.Grid.dll", m_folder.File(L"Vexlo.Grid.dll"));
        CreateDirectoryW(m_folder.File(L"Plugins").c_str(), nullptr);
    }

    static void Copy(const std::wstring& from, const std::wstring& to)
    {
        ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << "cannot copy " << std::string(from.begin(), from.end());
    }
    // Copies the stub plug-ins into a folder of the installation.
    void AddPlugins(const std::vector<std::wstring>& names, const std::wstring& folder = L"Plugins")
    {
        CreateDirectoryW(m_folder.File(folder).c_str(), nullptr);
        for (const std::wstring& name : names) {
            Copy(TestProgramFolder() + L"\\stubs\\" + name + L".dll", m_folder.File(folder + L"\\" + name + L".dll"));
        }
    }
    const TempFolder& Folder() const { return m_folder; }
    std::wstring Log() const { return m_folder.File(L"stub.log"); }

private:
    TempFolder m_folder;
};

// The program, running until it is told how to end.
class RunningHost {
public:
    explicit RunningHost(const Installation& install, const std::wstring& argument = L"",
                         const wchar_t* firstWindow = kMainWindowClass)
    {
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", install.Log().c_str());
        std::wstring commandLine = L"\"" + install.Folder().File(L"Vexlo.exe") + L"\"";
        if (!argument.empty()) commandLine += L" " + argument;
        STARTUPINFOW startup{sizeof(startup)};
        m_started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   install.Folder().Path().c_str(), &startup, &m_process);
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", nullptr);
        if (!m_started) return;
        m_window = WaitForProcessWindow(m_process.hProcess, m_process.dwProcessId, firstWindow, kStartTimeoutMs);
    }
    ~RunningHost()
    {
        if (!m_started) return;
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_process.hProcess, 99);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
    }

    HWND Window() const { return m_window; }
    // The exit code once the process ended, or -1 when it did not.
    long WaitForExit()
    {
        if (WaitForSingleObject(m_process.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_process.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION m_process{};
    bool m_started = false;
    HWND m_window = nullptr;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The events of one stub, in the order they happened.
std::vector<std::string> EventsOf(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> events;
    for (const std::string& line : lines) {
        if (line.rfind(name + " ", 0) == 0) events.push_back(line.substr(name.size() + 1));
    }
    return events;
}

using Events = std::vector<std::string>;

TEST(HostProgram, LoadsKeepsAndFinalisesPluginsAndExitsWithTheQuitCode)
{
    CleanPreferenceKeys clean;
    Installation install;
    install.AddPlugins({L"Vexlo.StubA", L"Vexlo.StubB", L"Vexlo.StubNoInit", L"Vexlo.StubInitFails",
                        L"Vexlo.StubCreateFails"});
    RunningHost host(install);
    ASSERT_TRUE(host.Window()) << "no window";
    wchar_t title[64] = {};
    GetWindowTextW(host.Window(), title, 64);
    EXPECT_STREQ(L"Vexlo Orrel Qor", title);
    PostMessageW(host.Window(), WM_QUIT, 3, 0);
    EXPECT_EQ(3, host.WaitForExit());
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\{3858F7D4-8625-4E42-8960-4EEEE750F735}"));

    const auto lines = Lines(ReadFileBytes(install.Log()));
    EXPECT_EQ((Events{"load", "init", "create", "release", "finalise"}), EventsOf(lines, "Vexlo.StubA"));
    EXPECT_EQ((Events{"load", "init", "create", "release", "finalise"}), EventsOf(lines, "Vexlo.StubB"));
    EXPECT_EQ((Events{"load", "unload"}), EventsOf(lines, "Vexlo.StubNoInit"));
    EXPECT_EQ((Events{"load", "init", "unload"}), EventsOf(lines, "Vexlo.StubInitFails"));
    EXPECT_EQ((Events{"load", "init", "create", "finalise", "unload"}), EventsOf(lines, "Vexlo.StubCreateFails"));

    // Shutdown goes in load order: each plug-in is released, then finalised.
    std::vector<std::string> loadOrder;
    std::vector<std::string> shutdown;
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, line.find(' '));
        if (name != "Vexlo.StubA" && name != "Vexlo.StubB") continue;
        const std::string event = line.substr(name.size() + 1);
        if (event == "load") loadOrder.push_back(name);
        if (event == "release" || event == "finalise") shutdown.push_back(line);
    }
    ASSERT_EQ(2u, loadOrder.size());
    EXPECT_EQ((Events{loadOrder[0] + " release", loadOrder[0] + " finalise", loadOrder[1] + " release",
                      loadOrder[1] + " finalise"}),
              shutdown);
}

// The program file carries its icon, its title and the type library it
// registers at start.
TEST(HostProgram, CarriesItsIconTitleAndTypeLibrary)
{
    const std::wstring program = BuildFolder() + L"\\tools\\host\\Vexlo.exe";
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module);
    EXPECT_TRUE(FindResourceW(module, MAKEINTRESOURCEW(6001), RT_GROUP_ICON));
    EXPECT_TRUE(FindResourceW(module, MAKEINTRESOURCEW(1), L"TYPELIB"));
    wchar_t title[64] = {};
    LoadStringW(module, 4001, title, 64);
    EXPECT_STREQ(L"Vexlo Orrel Qor", title);
    FreeLibrary(module);

    ITypeLib* library = nullptr;
    ASSERT_EQ(S_OK, LoadTypeLibEx(program.c_str(), REGKIND_NONE, &library));
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&attributes));
    const GUID expected = {0x3858f7d4, 0x8625, 0x4e42, {0x89, 0x60, 0x4e, 0xee, 0xe7, 0x50, 0xf7, 0x35}};
    EXPECT_TRUE(IsEqualGUID(expected, attributes->guid));
    library->ReleaseTLibAttr(attributes);
    library->Release();
}

// The plug-ins folder may be moved by preference, but only within the
// program's own folder tree.
TEST(HostProgram, LoadsPluginsOnlyFromItsOwnFolderTree)
{
    CleanPreferenceKeys clean;
    const wchar_t* key = L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Directories";
    struct Case {
        const char* what;
        bool inside;
        Events stubA;
        Events stubB;
    };
    const Case cases[] = {
        {"a folder inside", true, {}, {"load", "init", "create", "release", "finalise"}},
        {"a folder elsewhere", false, {"load", "init", "create", "release", "finalise"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation install;
        TempFolder elsewhere;
        install.AddPlugins({L"Vexlo.StubA"});
        std::wstring folder;
        if (c.inside) {
            install.AddPlugins({L"Vexlo.StubB"}, L"Extra");
            folder = install.Folder().File(L"Extra");
        } else {
            Installation::Copy(TestProgramFolder() + L"\\stubs\\Vexlo.StubB.dll", elsewhere.File(L"Vexlo.StubB.dll"));
            folder = elsewhere.Path();
        }
        WriteRegString(HKEY_CURRENT_USER, key, L"Plugin Files", folder);
        RunningHost host(install);
        ASSERT_TRUE(host.Window());
        PostMessageW(host.Window(), WM_CLOSE, 0, 0);
        EXPECT_EQ(0, host.WaitForExit());
        const auto lines = Lines(ReadFileBytes(install.Log()));
        EXPECT_EQ(c.stubA, EventsOf(lines, "Vexlo.StubA"));
        EXPECT_EQ(c.stubB, EventsOf(lines, "Vexlo.StubB"));
    }
}

// The program shows its main frame with the project named on its command
// line; a second instance asked for the same project, spelt otherwise, is
// refused and says why.
TEST(HostProgram, OpensTheCommandLineProjectAndKeepsOtherInstancesOffIt)
{
    CleanPreferenceKeys clean;
    Installation install;
    install.AddPlugins({L"Vexlo.StubA"});
    TempFolder projects;
    CreateDirectoryW(projects.File(L"Track Day").c_str(), nullptr);
    const std::wstring file = projects.WriteFile(
        L"Track Day\\Project.vxlprj",
        "<Project Version=\"101\" Name=\"Track Day\" Profile=\"Circuit\"><Sessions>"
        "<Session Name=\"A\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/></Sessions></Project>");
    projects.WriteFile(L"Track Day\\Vexlo.StubA.session", "stub-session Vexlo.StubA");

    RunningHost first(install, L"\"" + file + L"\"");
    ASSERT_TRUE(first.Window());
    std::wstring title;
    for (int i = 0; i < 100 && title.find(L"[") == std::wstring::npos; ++i) {
        wchar_t text[128] = {};
        GetWindowTextW(first.Window(), text, 128);
        title = text;
        Sleep(100);
    }
    EXPECT_EQ(L"Vexlo Orrel Qor [Track Day]", title);
    EXPECT_TRUE(IsWindowVisible(first.Window()));

    std::wstring other = file;
    for (wchar_t& c : other) c = towupper(c);
    {
        RunningHost second(install, other, L"Project In Use");
        ASSERT_TRUE(second.Window()) << "no refusal shown";
        wchar_t text[256] = {};
        GetDlgItemTextW(second.Window(), 0xFFFF, text, 256);
        EXPECT_EQ(0u, std::wstring(text).find(L"The project is currently open in another session."));
        PostMessageW(second.Window(), WM_COMMAND, IDOK, 0);
    }

    PostMessageW(first.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.WaitForExit());
    const auto lines = Lines(ReadFileBytes(install.Log()));
    const Events events = EventsOf(lines, "Vexlo.StubA");
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "session-load"));
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "session-save")) << "saved on exit";
}

} // namespace

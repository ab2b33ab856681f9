// Vexlo.exe as a whole: copied from the installation into one of its own with stub
// plug-ins built by the tests, which record every call made to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "HostTestSupport.h"
#include "Installation.h"
#include "TempFolder.h"
#include "TypeInfoMembers.h"

namespace {

// Bounds two waits one after the other: the one for the first window and, in the plug-in test, the
// polling for its title.
constexpr DWORD kStartTimeoutMs = 60000;
// A program still running after this long makes WaitForExit return -1, which fails every
// comparison with an expected exit code.
constexpr DWORD kExitTimeoutMs = 30000;
// The main frame's window class.
constexpr const wchar_t* kMainWindowClass = L"VxlDockFrame";

// A copy of the installed program with a Plugins folder of stub plug-ins,
// in a temporary folder.
class StubInstallation {
public:
    // The ASSERT inside Copy returns only from Copy, so a failed copy marks the test as failed
    // while the constructor carries on. The test then stops at its own check for the window.
    StubInstallation()
    {
        const std::wstring built = InstallationFolder() + L"\\";
        Copy(built + L"Vexlo.exe", m_folder.File(L"Vexlo.exe"));
        Copy(built + L"Vexlo.Grid.dll", m_folder.File(L"Vexlo.Grid.dll"));
        CreateDirectoryW(m_folder.File(L"Plugins").c_str(), nullptr);
    }

    // ASSERT_TRUE needs a function returning void and cannot stand in a constructor, which is why
    // copying has a function of its own.
    static void Copy(const std::wstring& from, const std::wstring& to)
    {
        ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE)) << "cannot copy " << std::string(from.begin(), from.end());
    }
    // Copies the stub plug-ins into a folder of the installation.
    void AddPlugins(const std::vector<std::wstring>& names, const std::wstring& folder = L"Plugins")
    {
        // For the default folder this call fails because the constructor has already made it; the
        // result is ignored, so the same code serves both existing and new folders.
        CreateDirectoryW(m_folder.File(folder).c_str(), nullptr);
        for (const std::wstring& name : names) {
            Copy(TestProgramFolder() + L"\\stubs\\" + name + L".dll", m_folder.File(folder + L"\\" + name + L".dll"));
        }
    }
    const TempFolder& Folder() const { return m_folder; }
    // Lies inside the temporary installation, so each StubInstallation has a log of its own and
    // events of different installations never mix.
    std::wstring Log() const { return m_folder.File(L"stub.log"); }

private:
    // Tests declare the installation before the RunningHost that uses it. Locals are destroyed in
    // reverse order, so the process is ended before this folder goes.
    TempFolder m_folder;
};

// The program, running until it is told how to end.
class RunningHost {
public:
    // Starts the program with the installation as its current folder and waits for a window whose
    // class or title is firstWindow. Nothing is thrown or asserted on failure: Window() stays
    // null, and the test has to check it.
    explicit RunningHost(const StubInstallation& install, const std::wstring& argument = L"",
                         const wchar_t* firstWindow = kMainWindowClass)
    {
        // A child started without an environment block of its own inherits this process's, so the
        // variable has to be set before CreateProcessW. It is cleared right after, which leaves
        // the running child's copy untouched and keeps it out of processes started later.
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", install.Log().c_str());
        std::wstring commandLine = L"\"" + install.Folder().File(L"Vexlo.exe") + L"\"";
        if (!argument.empty()) commandLine += L" " + argument;
        STARTUPINFOW startup{sizeof(startup)};
        // CreateProcessW may write into the command line it is given, so it gets the string's own
        // modifiable buffer.
        m_started = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   install.Folder().Path().c_str(), &startup, &m_process);
        SetEnvironmentVariableW(L"VEXLO_STUB_LOG", nullptr);
        if (!m_started) return;
        m_window = WaitForProcessWindow(m_process.hProcess, m_process.dwProcessId, firstWindow, kStartTimeoutMs);
    }
    ~RunningHost()
    {
        if (!m_started) return;
        // A wait of zero only asks whether the process is still running. A test that an ASSERT
        // left early therefore leaves no program behind, and code 99 is given only to a process
        // ended here.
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

// A final line without a line feed is kept, and a trailing line feed adds no empty line: "a\nb"
// and "a\nb\n" both give two lines. An empty text, which is also what a missing log reads as,
// gives none.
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
        // Searching backwards from position 0 can match only at the start of the line. The space
        // belongs to the prefix, so a longer name that begins with this one does not match.
        // "Vexlo.StubA load" has an 11-character name and gives substr(12), "load".
        if (line.rfind(name + " ", 0) == 0) events.push_back(line.substr(name.size() + 1));
    }
    return events;
}

using Events = std::vector<std::string>;

TEST(HostProgram, LoadsKeepsAndFinalisesPluginsAndExitsWithTheQuitCode)
{
    // Declared first and so destroyed last: the preference keys are removed again only after the
    // host process has ended.
    CleanPreferenceKeys clean;
    StubInstallation install;
    install.AddPlugins({L"Vexlo.StubA", L"Vexlo.StubB", L"Vexlo.StubNoInit", L"Vexlo.StubInitFails",
                        L"Vexlo.StubCreateFails"});
    RunningHost host(install);
    ASSERT_TRUE(host.Window()) << "no window";
    // The window is found as soon as it exists; its title is set at the end
    // of its creation.
    wchar_t title[64] = {};
    // GetWindowTextW returns 0 while the title is empty, which keeps the loop polling every 20 ms.
    // On a timeout the buffer stays empty and the comparison below reports it.
    for (DWORD waited = 0; waited < kStartTimeoutMs && !GetWindowTextW(host.Window(), title, 64); waited += 20)
        Sleep(20);
    EXPECT_STREQ(L"Vexlo Orrel Qor", title);
    // The wParam of WM_QUIT is the quit code, and 3 cannot be confused with the 0 of an ordinary
    // end. The log is read only after the exit, since the release and finalise events are written
    // during shutdown.
    PostMessageW(host.Window(), WM_QUIT, 3, 0);
    EXPECT_EQ(3, host.WaitForExit());
    EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\{3858F7D4-8625-4E42-8960-4EEEE750F735}"));

    const auto lines = Lines(ReadFileBytes(install.Log()));
    // The lists differ by how far each plug-in got. A successful init is paired with finalise, and
    // a successful create with release. A plug-in that fails at any step is unloaded, while the
    // two that stay loaded log no unload.
    EXPECT_EQ((Events{"load", "init", "create", "release", "finalise"}), EventsOf(lines, "Vexlo.StubA"));
    EXPECT_EQ((Events{"load", "init", "create", "release", "finalise"}), EventsOf(lines, "Vexlo.StubB"));
    EXPECT_EQ((Events{"load", "unload"}), EventsOf(lines, "Vexlo.StubNoInit"));
    EXPECT_EQ((Events{"load", "init", "unload"}), EventsOf(lines, "Vexlo.StubInitFails"));
    EXPECT_EQ((Events{"load", "init", "create", "finalise", "unload"}), EventsOf(lines, "Vexlo.StubCreateFails"));

    // Shutdown goes in load order: each plug-in is released, then finalised.
    std::vector<std::string> loadOrder;
    // The order of loading is taken from the log instead of being assumed. If StubB loaded first,
    // the expected shutdown is StubB release, StubB finalise, StubA release, StubA finalise.
    std::vector<std::string> shutdown;
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, line.find(' '));
        if (name != "Vexlo.StubA" && name != "Vexlo.StubB") continue;
        const std::string event = line.substr(name.size() + 1);
        if (event == "load") loadOrder.push_back(name);
        if (event == "release" || event == "finalise") shutdown.push_back(line);
    }
    // Fatal because the next statement indexes both entries.
    ASSERT_EQ(2u, loadOrder.size());
    EXPECT_EQ((Events{loadOrder[0] + " release", loadOrder[0] + " finalise", loadOrder[1] + " release",
                      loadOrder[1] + " finalise"}),
              shutdown);
}

// The flags of each dispatch description as stored in the module's type
// library (the MSFT layout: the header, one offset per description, then the
// segment directory whose first entry locates the 100-byte descriptions).
// Read from the bytes because GetTypeAttr leaves out the automation flag of
// a dispatch description.
std::vector<DWORD> StoredDispatchFlags(HMODULE module)
{
    // A missing resource leaves bytes null and size 0, and the result is then empty, as it is for
    // a resource with another signature. The caller's comparison with four entries fails in both
    // cases.
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), L"TYPELIB");
    const auto* bytes = resource ? static_cast<const BYTE*>(LockResource(LoadResource(module, resource))) : nullptr;
    const DWORD size = resource ? SizeofResource(module, resource) : 0;
    // Reads a 32-bit value at a byte offset, or 0 when it would reach past the resource, so a
    // truncated library ends in wrong flags and not in a read outside the data.
    const auto word = [&](DWORD offset) { return offset + 4 <= size ? *reinterpret_cast<const DWORD*>(bytes + offset) : 0; };
    std::vector<DWORD> flags;
    if (!bytes || word(0) != 0x5446534D) return flags;   // "MSFT"
    const DWORD count = word(0x20);
    // The header grows by one 4-byte field when bit 0x100 is set, and the offsets follow it. With
    // four descriptions the directory starts at 0x54 + 0x10 = 0x64, or at 0x68 with the extra
    // field.
    const DWORD directory = 0x54 + ((word(0x14) & 0x100) ? 4 : 0) + 4 * count;
    const DWORD table = word(directory);
    for (DWORD i = 0; i < count; ++i) {
        const DWORD entry = table + 0x64 * i;
        // The low four bits of a description hold its type kind; the bits above are masked off
        // before the comparison. Descriptions of other kinds add no entry, so the result can be
        // shorter than count.
        if ((word(entry) & 0xF) == TKIND_DISPATCH) flags.push_back(word(entry + 0x30));
    }
    return flags;
}

constexpr DWORD kDualDispatchFlags = TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDUAL;   // 0x1140

// The program file carries its icon, its title and the type library it
// registers at start.
TEST(HostProgram, CarriesItsIconTitleAndTypeLibrary)
{
    const std::wstring program = InstalledFile(L"Vexlo.exe");
    // Maps the file for its resources only: none of its code runs and its imports are not loaded,
    // so the program is not started and registers nothing here.
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_TRUE(module);
    EXPECT_TRUE(FindResourceW(module, MAKEINTRESOURCEW(6001), RT_GROUP_ICON));
    EXPECT_TRUE(FindResourceW(module, MAKEINTRESOURCEW(1), L"TYPELIB"));
    // Comparing whole vectors checks the number as well as the values: a fifth dispatch
    // description fails just as a wrong flag does.
    EXPECT_EQ((std::vector<DWORD>(4, kDualDispatchFlags)), StoredDispatchFlags(module));
    wchar_t title[64] = {};
    LoadStringW(module, 4001, title, 64);
    EXPECT_STREQ(L"Vexlo Orrel Qor", title);
    FreeLibrary(module);

    ITypeLib* library = nullptr;
    // REGKIND_NONE loads the library without registering it, so this test leaves the registry as
    // it was.
    ASSERT_EQ(S_OK, LoadTypeLibEx(program.c_str(), REGKIND_NONE, &library));
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&attributes));
    const GUID expected = {0x3858f7d4, 0x8625, 0x4e42, {0x89, 0x60, 0x4e, 0xee, 0xe7, 0x50, 0xf7, 0x35}};
    EXPECT_TRUE(IsEqualGUID(expected, attributes->guid));
    // The attributes belong to the library and have to be handed back before it is released.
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
    // Inside the tree the preferred folder replaces Plugins, so StubA there is not loaded. Outside
    // the tree the preference is ignored and Plugins is used as usual. An empty list means the
    // stub logged nothing at all, not even a load.
    const Case cases[] = {
        {"a folder inside", true, {}, {"load", "init", "create", "release", "finalise"}},
        {"a folder elsewhere", false, {"load", "init", "create", "release", "finalise"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh installation per case also brings a fresh log. The registry key is shared by
        // both cases, and the second simply overwrites the value written by the first.
        StubInstallation install;
        TempFolder elsewhere;
        install.AddPlugins({L"Vexlo.StubA"});
        std::wstring folder;
        if (c.inside) {
            install.AddPlugins({L"Vexlo.StubB"}, L"Extra");
            folder = install.Folder().File(L"Extra");
        } else {
            StubInstallation::Copy(TestProgramFolder() + L"\\stubs\\Vexlo.StubB.dll", elsewhere.File(L"Vexlo.StubB.dll"));
            folder = elsewhere.Path();
        }
        // Has to be written before the host starts, as the plug-ins are loaded during its start.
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
    StubInstallation install;
    install.AddPlugins({L"Vexlo.StubA"});
    TempFolder projects;
    // Made first because both files below are written into it. The session file stands beside the
    // project, where the XRef names it without a folder.
    CreateDirectoryW(projects.File(L"Track Day").c_str(), nullptr);
    const std::wstring file = projects.WriteFile(
        L"Track Day\\Project.vxlprj",
        "<Project Version=\"101\" Name=\"Track Day\" Profile=\"Circuit\"><Sessions>"
        "<Session Name=\"A\" XRef=\"Vexlo.StubA.session\" Plugin=\"Vexlo.StubA\"/></Sessions></Project>");
    projects.WriteFile(L"Track Day\\Vexlo.StubA.session", "stub-session Vexlo.StubA");

    // Quoted because the path contains a space.
    RunningHost first(install, L"\"" + file + L"\"");
    ASSERT_TRUE(first.Window());
    std::wstring title;
    // The title is first set without a project, so the loop waits for the bracket that precedes
    // the project name. It gives up after 100 rounds of 100 ms, about ten seconds, and the
    // comparison then shows the last title seen.
    for (int i = 0; i < 100 && title.find(L"[") == std::wstring::npos; ++i) {
        wchar_t text[128] = {};
        GetWindowTextW(first.Window(), text, 128);
        title = text;
        Sleep(100);
    }
    EXPECT_EQ(L"Vexlo Orrel Qor [Track Day]", title);
    EXPECT_TRUE(IsWindowVisible(first.Window()));

    // Windows file names ignore case, so the upper-case path names the same file. It is also
    // passed without the quotes the first instance was given.
    std::wstring other = file;
    for (wchar_t& c : other) c = towupper(c);
    {
        // Waits for the title of the refusal instead of the main frame's class. The block ends
        // this instance before the first is closed: IDOK dismisses the message, and the destructor
        // terminates the process if it is still running.
        RunningHost second(install, other, L"Project In Use");
        ASSERT_TRUE(second.Window()) << "no refusal shown";
        wchar_t text[256] = {};
        GetDlgItemTextW(second.Window(), 0xFFFF, text, 256);
        // Position 0 means the text starts with this sentence; whatever follows it is not checked.
        EXPECT_EQ(0u, std::wstring(text).find(L"The project is currently open in another session."));
        PostMessageW(second.Window(), WM_COMMAND, IDOK, 0);
    }

    PostMessageW(first.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.WaitForExit());
    const auto lines = Lines(ReadFileBytes(install.Log()));
    const Events events = EventsOf(lines, "Vexlo.StubA");
    // Both instances were started with the same log, and only the presence of these events is
    // checked, not their place or number.
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "session-load"));
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "session-save")) << "saved on exit";
}

} // namespace

// The object model Vexlo.exe registers at start, read back from the
// registered library: four dual interfaces and no other type, each member
// with its dispatch id, kind and parameter count.
TEST(HostProgram, RegistersTheApplicationObjectModel)
{
    CleanPreferenceKeys clean;
    const GUID libraryId = {0x3858f7d4, 0x8625, 0x4e42, {0x89, 0x60, 0x4e, 0xee, 0xe7, 0x50, 0xf7, 0x35}};
    // Without this, a registration left by an earlier run could satisfy the checks below.
    // CleanPreferenceKeys does not cover this key.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, L"TypeLib\\{3858F7D4-8625-4E42-8960-4EEEE750F735}");
    StubInstallation install;
    {
        // The program only has to start and end. The registration outlives it, and the exit code
        // is not checked here.
        RunningHost host(install);
        ASSERT_TRUE(host.Window()) << "no window";
        PostMessageW(host.Window(), WM_QUIT, 0, 0);
        host.WaitForExit();
    }
    BSTR registeredPath = nullptr;
    // Asks for version 1.0 in language 0x409. The path has to be that of this test's own copy,
    // compared without regard to case as Windows paths are.
    ASSERT_EQ(S_OK, QueryPathOfRegTypeLib(libraryId, 1, 0, 0x409, &registeredPath));
    EXPECT_EQ(0, _wcsicmp(install.Folder().File(L"Vexlo.exe").c_str(), registeredPath));
    SysFreeString(registeredPath);

    ITypeLib* library = nullptr;
    // Loads from the registered path, which lies inside the temporary installation, so the library
    // is released at the end of the test, before install is destroyed.
    ASSERT_EQ(S_OK, LoadRegTypeLib(libraryId, 1, 0, 0x409, &library));
    TLIBATTR* attributes = nullptr;
    ASSERT_EQ(S_OK, library->GetLibAttr(&attributes));
    EXPECT_EQ(0x409u, attributes->lcid);
    EXPECT_EQ(1, attributes->wMajorVerNum);
    EXPECT_EQ(0, attributes->wMinorVerNum);
    library->ReleaseTLibAttr(attributes);
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the name and help text of the library itself and not of one of its types.
    // The caller owns both strings.
    library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    EXPECT_STREQ(L"Vexlo", name);
    EXPECT_STREQ(L"Vexlo Application 1.0 Object Model", help);
    SysFreeString(name);
    SysFreeString(help);

    using Member = TypeInfoMember;
    const auto get = INVOKE_PROPERTYGET, put = INVOKE_PROPERTYPUT, call = INVOKE_FUNC;
    struct Expected {
        const wchar_t* name;
        GUID iid;
        const wchar_t* base;
        std::vector<Member> members;
    };
    // Ids from 0x60020000 follow the member's position. PrjOpenLast's getter is at position 5 and
    // its setter at 6, but a property has one id, so both carry 0x60020005 and ProjectNew at
    // position 7 gets 0x60020007. A property's result counts as a parameter: Count has one, Index
    // an index and a result, two.
    const Expected expected[] = {
        {L"IVxlCollection", {0x6A668C71, 0xE075, 0x40C6, {0x92, 0x3F, 0x37, 0xBE, 0x24, 0x00, 0x9D, 0xA9}}, L"IDispatch",
         {{L"Count", 0x60020000, get, 1}, {L"_NewEnum", -4, call, 1}}},
        {L"IVxlRecentFiles", {0x7B742E51, 0x5A0C, 0x41B0, {0xBB, 0x21, 0xAF, 0xEC, 0x91, 0x14, 0xF5, 0x65}},
         L"IVxlCollection", {{L"Index", 0, get, 2}}},
        {L"IVxlRecentFile", {0x82203258, 0xDEC4, 0x4E65, {0xAC, 0x5F, 0x29, 0x0E, 0x1B, 0x42, 0xA4, 0xF1}}, L"IDispatch",
         {{L"Name", 0x60020000, get, 1}, {L"Path", 0x60020001, get, 1}, {L"LastUsed", 0x60020002, get, 1},
          {L"ProjectPath", 0x60020003, get, 1}}},
        {L"IVxlApplication", {0x797145D6, 0xA5B5, 0x49A4, {0xAE, 0x9D, 0xFD, 0x97, 0xA0, 0x04, 0x3B, 0x31}}, L"IDispatch",
         {{L"RecentFiles", 0x60020000, get, 1},
          {L"Name", 0x60020001, get, 1},
          {L"Version", 0x60020002, get, 1},
          {L"PkgVersion", 0x60020003, get, 1},
          {L"DemoFile", 0x60020004, get, 1},
          {L"PrjOpenLast", 0x60020005, get, 1},
          {L"PrjOpenLast", 0x60020005, put, 1},
          {L"ProjectNew", 0x60020007, call, 0},
          {L"ProjectOpen", 0x60020008, call, 0},
          {L"ProjectLoad", 0x60020009, call, 1},
          {L"RunDemo", 0x6002000A, call, 0},
          {L"ShowHelp", 0x6002000B, call, 0},
          {L"ProjectStdOpenCircuit", 0x6002000C, call, 0},
          {L"ProjectStdOpenDrag", 0x6002000D, call, 0},
          {L"ProjectStdOpenRally", 0x6002000E, call, 0},
          {L"ProjectStdOpenEngine", 0x6002000F, call, 0},
          {L"HelpSendFeedback", 0x60020010, call, 0}}},
    };
    EXPECT_EQ(4u, library->GetTypeInfoCount());
    // A dual interface is listed by its dispatch side, hence one kind for all four; the interface
    // side is read further down.
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
        TYPEKIND kind{};
        library->GetTypeInfoType(i, &kind);
        EXPECT_EQ(TKIND_DISPATCH, kind) << "type " << i;
    }
    for (const Expected& iface : expected) {
        SCOPED_TRACE(std::string(iface.name, iface.name + wcslen(iface.name)));
        ITypeInfo* dispatch = nullptr;
        ASSERT_EQ(S_OK, library->GetTypeInfoOfGuid(iface.iid, &dispatch));
        TYPEATTR* type = nullptr;
        dispatch->GetTypeAttr(&type);
        // Masked so that only these two flags decide; others may be set without failing the test.
        EXPECT_EQ(TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE, type->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FDISPATCHABLE));
        dispatch->ReleaseTypeAttr(type);
        BSTR typeName = nullptr;
        dispatch->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr);
        EXPECT_STREQ(iface.name, typeName);
        SysFreeString(typeName);
        // The interface side of the dual interface: its own members, in
        // virtual-table order, after its base's.
        DualInterfaceSide side;
        // Needs the dispatch side, which is therefore released only afterwards. From here on the
        // test works with the data in side.
        ASSERT_TRUE(ReadDualInterface(dispatch, side));
        dispatch->Release();
        EXPECT_EQ(iface.base, side.base);
        // The IDL compiler marks the interface side as OLE automation.
        EXPECT_EQ(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION, side.flags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION));
        const std::vector<Member>& members = side.members;
        // Fatal because the loop uses one index for both lists. Inherited members are not among
        // them: IVxlRecentFiles lists Index alone, while Count and _NewEnum belong to its base.
        ASSERT_EQ(iface.members.size(), members.size());
        for (size_t m = 0; m < members.size(); ++m) {
            EXPECT_EQ(iface.members[m].name, members[m].name);
            EXPECT_EQ(iface.members[m].id, members[m].id) << "member " << m;
            // Tells the two PrjOpenLast entries apart, as they agree in name, id and parameter
            // count.
            EXPECT_EQ(iface.members[m].kind, members[m].kind) << "member " << m;
            EXPECT_EQ(iface.members[m].parameters, members[m].parameters) << "member " << m;
        }
    }
    library->Release();
}

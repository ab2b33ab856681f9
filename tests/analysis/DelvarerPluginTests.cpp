// The real Vexlo.Delvarer.dll: its exports, its plug-in object, and the host's
// own plug-in manager and project code creating, saving and loading back an
// analysis session through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "Installation.h"
#include "HostedPlugins.h"
#include "ModuleImage.h"
#include "SessionSlots.h"
#include "core/AppContext.h"
#include "frame/fonts/VxlFontMgr.h"
#include "host/plugins/PluginMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/projects/PrjSessionProxy.h"
#include "interfaces/plugin/PluginExports.h"
#include "tracks/TrackStrings.h"
#include "ui/screens/VxlSplashScreen.h"

namespace {

// {AEF7DD4A-B20D-4147-AEF8-68BA8CE3F906}
constexpr GUID kDelvarPluginIid = {0xaef7dd4a, 0xb20d, 0x4147, {0xae, 0xf8, 0x68, 0xba, 0x8c, 0xe3, 0xf9, 0x06}};

std::wstring PluginPath()
{
    return InstalledFile(L"Plugins\\Vexlo.Delvarer.dll");
}

ULONG RefsOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

} // namespace

// The plug-in's own entry points and the COM server's, and nothing of the
// libraries linked into it.
TEST(DelvarerLibrary, ExportsOnlyItsOwnEntryPoints)
{
    HMODULE module = LoadLibraryW(PluginPath().c_str());
    ASSERT_NE(nullptr, module);
    EXPECT_EQ((std::vector<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer",
                                        "VxlCreatePlugin", "VxlFinalisePlugin", "VxlInitialisePlugin"}),
              ExportedNames(module));
    FreeLibrary(module);
}

// The plug-in looks its texts, layouts and pictures up in its own module
// first, so it carries those of every library it links.
TEST(DelvarerLibrary, CarriesTheResourcesOfTheLibrariesItLinks)
{
    HMODULE module = LoadLibraryW(PluginPath().c_str());
    ASSERT_NE(nullptr, module);
    const struct {
        const char* library;
        unsigned id;
        const wchar_t* text;
    } strings[] = {
        {"core", 7011, L"Vexlo Analysis Files (*.vxlanl)|*.vxlanl|"},
        {"core", 6231, L"Dial"},
        {"core", 11131, L"Channels"},
        {"display", 11074, L"&Add"},
        {"data", 1026, L"Filtered By: %s"},
        {"maths", 1153, L"OK"},
        {"display", 6401, L"Delete Component"},
        {"profile", 60, L"&File"},
        {"profile", 13672, L"Time/Distance &Graph"},
    };
    for (const auto& entry : strings) {
        wchar_t text[256] = {};
        LoadStringW(module, entry.id, text, 256);
        EXPECT_STREQ(entry.text, text) << entry.library << " string " << entry.id;
    }
    const struct {
        const char* library;
        unsigned id;
        LPCWSTR type;
    } resources[] = {
        {"ui", 7001, RT_DIALOG},       {"frame", 7003, RT_DIALOG},       {"ui", 6460, RT_BITMAP},
        {"analysis", 6550, RT_BITMAP}, {"analysis", 6504, RT_BITMAP},    {"analysis", 6005, RT_GROUP_ICON},
    };
    for (const auto& entry : resources)
        EXPECT_NE(nullptr, FindResourceW(module, MAKEINTRESOURCEW(entry.id), entry.type))
            << entry.library << " resource " << entry.id;
    FreeLibrary(module);
}

// The "Loading ..." window shows the plug-in's splash picture: 62 x 77
// pixels, its cyan showing the window's face colour, drawn beside the text.
TEST(DelvarerLibrary, TheLoadingWindowShowsTheSplashPictureOnItsFaceColour)
{
    HMODULE module = LoadLibraryW(PluginPath().c_str());
    ASSERT_NE(nullptr, module);
    auto* picture = static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(6504), IMAGE_BITMAP, 0, 0, 0));
    ASSERT_NE(nullptr, picture);
    BITMAP size{};
    GetObjectW(picture, sizeof size, &size);
    EXPECT_EQ(62, size.bmWidth);
    EXPECT_EQ(77, size.bmHeight);

    auto* screen = new CVxlSplashScreen;
    ASSERT_TRUE(screen->Start());
    screen->SetBitmap(picture);
    HWND window = screen->GetScreenHwnd();
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);   // painted by the screen's thread before this returns
    RECT client{};
    GetClientRect(window, &client);
    const int top = (client.bottom - size.bmHeight) / 2;
    HDC dc = GetDC(window);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(face, GetPixel(dc, 0, top)) << "the picture's cyan corner shows the face colour";
    int drawn = 0;
    for (int y = top; y < top + size.bmHeight; ++y)
        for (int x = 0; x < size.bmWidth; ++x)
            if (GetPixel(dc, x, y) != face) ++drawn;
    ReleaseDC(window, dc);
    EXPECT_GT(drawn, size.bmWidth * size.bmHeight / 2) << "the picture itself";
    screen->Close();
    FreeLibrary(module);
}

// A string id a layout gives a window's "Label", with where it stands.
struct LayoutLabel {
    std::string layout, window;
    int id;
};

// The "Label" ids of a compiled layout: a window opens with '[' and its
// name and class, then 'i' (key, 32-bit value) and 's' (key, text)
// records; ']', 'p', 'o' and 'q' carry nothing.
std::vector<LayoutLabel> LabelIdsOf(const std::string& layout, const char* bytes, size_t size)
{
    std::vector<LayoutLabel> labels;
    size_t at = 0;
    auto text = [&](std::string& out) {
        const size_t length = strnlen(bytes + at, size - at);
        out.assign(bytes + at, length);
        at += length + 1;
        return at <= size;
    };
    std::string window, key, value;
    while (at < size) {
        const char tag = bytes[at++];
        if (tag == '[') {
            if (!text(window) || !text(value)) break;
        } else if (tag == 'i') {
            if (!text(key) || size - at < 4) break;
            int32_t number = 0;
            memcpy(&number, bytes + at, 4);
            at += 4;
            if (key == "Label") labels.push_back({layout, window, number});
        } else if (tag == 's') {
            if (!text(key) || !text(value)) break;
        }
    }
    return labels;
}

BOOL CALLBACK CollectLayoutLabels(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR context)
{
    auto* labels = reinterpret_cast<std::vector<LayoutLabel>*>(context);
    HRSRC found = FindResourceW(module, name, L"UIFILE");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    if (!bytes || IS_INTRESOURCE(name)) return TRUE;
    const std::wstring layout = name;
    for (const LayoutLabel& label : LabelIdsOf(std::string(layout.begin(), layout.end()), bytes, SizeofResource(module, found)))
        labels->push_back(label);
    return TRUE;
}

// The plug-in runs its dialogs with its own string table: every string id a
// layout of the plug-in labels a window with is there, and so is every text
// the track and section generation dialogs and their generator load in
// code (a missing one shows as an empty caption, label or section name).
TEST(DelvarerLibrary, CarriesEveryTextItsLayoutsAndTheTrackGenerationLoad)
{
    HMODULE module = LoadLibraryW(PluginPath().c_str());
    ASSERT_NE(nullptr, module);
    std::vector<LayoutLabel> labels;
    EnumResourceNamesW(module, L"UIFILE", CollectLayoutLabels, reinterpret_cast<LONG_PTR>(&labels));
    for (const char* layout : {"TRACKGEN_TRACK_DLG.UI", "TRACKGEN_SECTION_DLG.UI", "TRACKGEN_LOOPED_SETTINGS.UI"})
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const LayoutLabel& l) { return l.layout == layout; }))
            << layout << " is not in the plug-in";
    for (const LayoutLabel& label : labels) {
        wchar_t text[512] = {};
        EXPECT_GT(LoadStringW(module, static_cast<UINT>(label.id), text, 512), 0)
            << label.layout << " labels " << label.window << " with string " << label.id << ", which the plug-in lacks";
    }
    const struct {
        unsigned id;
        const wchar_t* text;
    } generation[] = {
        {IDS_TRACKGEN_TRACK_TITLE, L"Generate Track"},
        {IDS_TRACKGEN_SECTIONS_TITLE, L"Generate Sections"},
        {IDS_TRACKGEN_NO_LAP, L"No trusted data is available."},
        {IDS_TRACKGEN_NO_LAP_SECTIONS, L"No trusted data is available."},
        {IDS_TRACKGEN_ERROR_CAPTION, L"Generate Error"},
        {IDS_TRACKGEN_NO_DATA, L"%s generation failed. Could not get data for the '%s' channel."},
        {IDS_TRACKGEN_NOT_SI, L"Could not convert channel data for the '%s' channel to SI"},
        {IDS_TRACKGEN_TRACK, L"Track"},
        {IDS_TRACKGEN_SECTIONS, L"Sections"},
        {IDS_TRACKGEN_STRAIGHT_NAME, L"Str %i-%i"},
        {IDS_TRACKGEN_TURN_NAME, L"Turn %i"},
        {IDS_TRACK_MARKER_NAME, L"Marker (%i)"},
        {IDS_TRACK_DEFAULT_CATEGORY, L"Default"},
        {IDS_TRACK_CORNERS, L"Corners"},
        {IDS_TRACK_STRAIGHTS, L"Straights"},
    };
    for (const auto& entry : generation) {
        wchar_t text[256] = {};
        LoadStringW(module, entry.id, text, 256);
        EXPECT_STREQ(entry.text, text) << "string " << entry.id;
    }
    FreeLibrary(module);
}

TEST(DelvarerLibrary, ExportsKeepTheHostContextAndServeNoClass)
{
    HMODULE module = LoadLibraryW(PluginPath().c_str());
    ASSERT_NE(nullptr, module) << "no " << std::string(PluginPath().begin(), PluginPath().end());
    auto initialise = reinterpret_cast<int(__cdecl*)(IAppContext*)>(GetProcAddress(module, kVxlInitialisePluginName));
    auto create = reinterpret_cast<int(__cdecl*)(void**)>(GetProcAddress(module, kVxlCreatePluginName));
    auto finalise = reinterpret_cast<int(__cdecl*)()>(GetProcAddress(module, kVxlFinalisePluginName));
    auto getClass = reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(GetProcAddress(module, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(GetProcAddress(module, "DllCanUnloadNow"));
    ASSERT_TRUE(initialise && create && finalise && getClass && canUnload);

    void* factory = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClass(kDelvarPluginIid, IID_IClassFactory, &factory));
    EXPECT_EQ(nullptr, factory);
    EXPECT_EQ(S_FALSE, canUnload());
    EXPECT_EQ(0, create(nullptr));

    IAppContext* context = GetAppContext();
    const ULONG refs = RefsOf(context);
    EXPECT_EQ(1, initialise(context));
    EXPECT_EQ(1, initialise(context));          // the same context twice: one reference
    EXPECT_EQ(refs + 1, RefsOf(context));
    EXPECT_NE(nullptr, context->GetDataTypeRegistry());

    IPlugin* plugin = nullptr;
    ASSERT_EQ(1, create(reinterpret_cast<void**>(&plugin)));
    ASSERT_NE(nullptr, plugin);
    EXPECT_STREQ(L"Vexlo.Delvarer", plugin->GetName());
    EXPECT_STREQ(L"Delvarer", plugin->GetProductName());
    EXPECT_STREQ(L"2.0.0.0", plugin->GetVersion());
    const std::wstring modulePath = plugin->GetModulePath();
    EXPECT_EQ(L"Vexlo.Delvarer.dll", modulePath.substr(modulePath.find_last_of(L'\\') + 1));
    IUnknown* same = nullptr;
    ASSERT_EQ(S_OK, plugin->QueryInterface(kDelvarPluginIid, reinterpret_cast<void**>(&same)));
    EXPECT_EQ(static_cast<IUnknown*>(plugin), same);
    same->Release();
    void* session = nullptr;
    EXPECT_EQ(E_NOINTERFACE, plugin->QueryInterface(__uuidof(ISession), &session));
    EXPECT_EQ(0u, plugin->Release());

    EXPECT_EQ(1, finalise());
    EXPECT_EQ(nullptr, context->GetDataTypeRegistry());
    EXPECT_STREQ(L"", context->GetRegistryKey());
    EXPECT_EQ(refs, RefsOf(context));
    FreeLibrary(module);
}

// The libraries start on the host's services and stop while they are still
// there: the named fonts go into the host's font manager and come out of it
// again; a second load of the same library in the process starts afresh.
TEST(DelvarerLibrary, StartsOnTheHostsFontsAndLoadsAgainAfterUnloading)
{
    IAppContext* context = GetAppContext();
    auto* fonts = new CVxlFontMgr;
    context->SetFontMgr(fonts);
    const ULONG refs = RefsOf(context);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        HMODULE module = LoadLibraryW(PluginPath().c_str());
        ASSERT_NE(nullptr, module);
        auto initialise = reinterpret_cast<int(__cdecl*)(IAppContext*)>(GetProcAddress(module, kVxlInitialisePluginName));
        auto create = reinterpret_cast<int(__cdecl*)(void**)>(GetProcAddress(module, kVxlCreatePluginName));
        auto finalise = reinterpret_cast<int(__cdecl*)()>(GetProcAddress(module, kVxlFinalisePluginName));
        ASSERT_TRUE(initialise && create && finalise);
        // Twice in one load, as the host does when its plug-in manager is
        // made again while the library stays mapped.
        for (int start = 0; start < 2; ++start) {
            EXPECT_EQ(1, initialise(context));
            EXPECT_NE(nullptr, fonts->GetFont("ctrl.caption_font"));   // the components' caption font
            EXPECT_NE(nullptr, fonts->GetFont("xy.axis_font"));        // a graph font
            EXPECT_NE(nullptr, context->GetDataTypeRegistry());
            IPlugin* plugin = nullptr;
            ASSERT_EQ(1, create(reinterpret_cast<void**>(&plugin)));
            EXPECT_STREQ(L"Vexlo.Delvarer", plugin->GetName());
            EXPECT_EQ(0u, plugin->Release());
            EXPECT_EQ(1, finalise());
            EXPECT_EQ(nullptr, fonts->GetFont("ctrl.caption_font"));
            EXPECT_EQ(nullptr, fonts->GetFont("xy.axis_font"));
            EXPECT_EQ(nullptr, context->GetDataTypeRegistry());
            EXPECT_EQ(refs, RefsOf(context));
        }
        EXPECT_TRUE(FreeLibrary(module));
    }
    context->SetFontMgr(nullptr);
}

class HostWithDelvarer : public HostedPlugins {
protected:
    std::wstring ProjectFile() const { return projects.File(L"Spa\\Project.vxlprj"); }
    std::wstring AnalysisFile() const { return projects.File(L"Spa\\Analysis\\Analysis.vxlanl"); }
    std::wstring WorkbookFile(const std::wstring& name) const
    {
        return projects.File(L"Spa\\Analysis\\Workbooks\\" + name + L".vxlwkb");
    }
    // Opens the project as a fresh program would: a new plug-in manager,
    // the project file read and each session loaded from its file.
    platform::ComPtr<CProject> Reopen()
    {
        CPluginMgr::Destroy();
        auto project = platform::MakeComObject<CProject>();
        if (!project->Open(ProjectFile().c_str())) return nullptr;
        for (int i = 0; i < project->GetProxyCount(); ++i) project->GetProxy(i)->Load();
        return project;
    }

    TempFolder projects;
};

TEST_F(HostWithDelvarer, ANewProjectGetsItsSessionAndWorkbookAndAFreshProgramLoadsThemBack)
{
    {
        auto project = platform::MakeComObject<CProject>();
        project->SetProfileName(L"Circuit");
        project->SetPath(tpath(ProjectFile()));
        project->CreateSessions();
        ASSERT_EQ(1, project->GetProxyCount());
        EXPECT_EQ(L"Vexlo.Delvarer", project->GetProxy(0)->GetPluginName());
        wchar_t layout[256] = {};
        prefs->GetRegistryPath(L"Layout", layout, 256);
        EXPECT_NE(L'\0', layout[0]);
        EXPECT_STREQ(layout, GetAppContext()->GetRegistryKey());   // set by the plug-in's start
        ASSERT_TRUE(project->Save()) << static_cast<const std::wstring&>(project->GetLastError());
    }
    const std::string projectFile = ReadBytes(ProjectFile());
    EXPECT_NE(std::string::npos,
              projectFile.find("<Session Name=\"Analysis\" XRef=\"Analysis\\Analysis.vxlanl\" Plugin=\"Vexlo.Delvarer\"/>"))
        << projectFile;
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Analysis Version=\"100\" Name=\"Analysis\" ShowOverlays=\"1\" ExcludeUntrusted=\"1\" IncludeOverlays=\"0\">\n"
              "  <LatGTrackGen/>\n"   // the circuit's lateral-G settings, at their defaults
              "  <DataExport Path=\"\" Selection=\"0\" Rate=\"0\" Flags=\"0\"/>\n"
              "  <Workbooks Active=\"Workbook (1)\">\n"
              "    <Workbook Name=\"Workbook (1)\" XRef=\"Workbooks\\Workbook (1).vxlwkb\"/>\n"
              "  </Workbooks>\n"
              "</Analysis>\n",
              ReadBytes(AnalysisFile()));
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Workbook Version=\"101\" Profile=\"Circuit\">\n"
              "  <Worksheets ActiveChild=\"Worksheet (1)\">\n"
              // The first data view of the shipped circuit profile.
              "    <Worksheet Name=\"Worksheet (1)\" LinkTo=\"Laps\" DataMode=\"0\" ShowCursorValues=\"1\" GridSize=\"100,100\"/>\n"
              "  </Worksheets>\n"
              "</Workbook>\n",
              ReadBytes(WorkbookFile(L"Workbook (1)")));

    // What another program instance left: a second workbook made active and
    // the switches turned over.
    WriteFileAt(WorkbookFile(L"Laps"), "<Workbook Version=\"101\" Profile=\"Circuit\"><Worksheets ActiveChild=\"Sectors\">"
                                       "<Worksheet Name=\"Times\"/><Worksheet Name=\"Sectors\"/></Worksheets></Workbook>");
    WriteFileAt(AnalysisFile(), "<Analysis Version=\"100\" Name=\"Analysis\" ShowOverlays=\"0\" ExcludeUntrusted=\"0\" "
                                "IncludeOverlays=\"1\"><Workbooks Active=\"Laps\"><Workbook Name=\"Laps\"/>"
                                "<Workbook Name=\"Workbook (1)\"/></Workbooks></Analysis>");
    {
        auto project = Reopen();
        ASSERT_TRUE(project);
        ASSERT_NE(nullptr, project->GetProxy(0)->GetSession()) << static_cast<std::wstring&>(log->all);
        EXPECT_STREQ(L"Analysis", project->GetProxy(0)->GetSession()->GetName());
        ASSERT_TRUE(project->Save());
    }
    EXPECT_EQ("<?xml version=\"1.0\"?>\n"
              "<Analysis Version=\"100\" Name=\"Analysis\" ShowOverlays=\"0\" ExcludeUntrusted=\"0\" IncludeOverlays=\"1\">\n"
              "  <LatGTrackGen/>\n"   // the circuit's lateral-G settings, at their defaults
              "  <DataExport Path=\"\" Selection=\"0\" Rate=\"0\" Flags=\"0\"/>\n"
              // The data-select control's state: its options, the folder of
              // the open command and the open logs (none).
              "  <DataSelect SelectFastestOnLoad=\"1\" DefaultShowDisabled=\"0\">\n"
              "    <Explore HRef=\"\"/>\n"
              "    <DataSources/>\n"
              "  </DataSelect>\n"
              // The Values window's splitter and track pane (shown in a
              // circuit profile), with the track graph's own settings.
              "  <CursorWindow SplitterPos=\"8100\" ShowTrack=\"1\">\n"
              "    <Control Id=\"Vexlo.TrackPos\" Name=\"CursorWindowTrack\" Supports=\"0\" RectGridPts=\"0,0,30,30\" "
              "DisplayTitleBar=\"0\" LinkTo=\"\" LinkZoom=\"1\" ModeId=\"\" ShowDataLegend=\"1\" DataExtent=\"-1\" "
              "Version=\"2\" ShowSectLabels=\"0\" ShowSectMarks=\"1\" LinkCursor=\"1\">\n"
              "      <TrackMapWindow/>\n"
              "    </Control>\n"
              "  </CursorWindow>\n"
              // The loaded session's window keeps its dock windows (none show
              // anything without a host frame).
              "  <DockWindows/>\n"
              "  <Workbooks Active=\"Laps\">\n"
              "    <Workbook Name=\"Laps\" XRef=\"Workbooks\\Laps.vxlwkb\"/>\n"
              "    <Workbook Name=\"Workbook (1)\" XRef=\"Workbooks\\Workbook (1).vxlwkb\"/>\n"
              "  </Workbooks>\n"
              "</Analysis>\n",
              ReadBytes(AnalysisFile()));
    EXPECT_NE(std::string::npos, ReadBytes(WorkbookFile(L"Laps")).find("<Worksheets ActiveChild=\"Sectors\">"));
    CPluginMgr::Destroy();
    EXPECT_STREQ(L"", GetAppContext()->GetRegistryKey());
}

// The host's own cycle: a plug-in manager made, used and destroyed twice,
// the library staying mapped in between.
TEST_F(HostWithDelvarer, TheHostStartsAndStopsThePluginTwiceInOneProcess)
{
    auto* fonts = new CVxlFontMgr;
    GetAppContext()->SetFontMgr(fonts);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            auto project = platform::MakeComObject<CProject>();
            project->SetProfileName(L"Circuit");
            project->SetPath(tpath(projects.File(round ? L"Monza\\Project.vxlprj" : L"Spa\\Project.vxlprj")));
            project->CreateSessions();
            ASSERT_EQ(1, project->GetProxyCount());
            ASSERT_NE(nullptr, project->GetProxy(0)->GetSession());
            EXPECT_NE(nullptr, fonts->GetFont("ctrl.caption_font"));
            EXPECT_NE(L'\0', GetAppContext()->GetRegistryKey()[0]);
            ASSERT_TRUE(project->Save()) << static_cast<const std::wstring&>(project->GetLastError());
        }
        CPluginMgr::Destroy();
        EXPECT_EQ(nullptr, fonts->GetFont("ctrl.caption_font"));
        EXPECT_STREQ(L"", GetAppContext()->GetRegistryKey());
        EXPECT_EQ(nullptr, GetAppContext()->GetDataTypeRegistry());
    }
    EXPECT_TRUE(tpath(projects.File(L"Monza\\Analysis\\Workbooks\\Workbook (1).vxlwkb")).Exists());
    GetAppContext()->SetFontMgr(nullptr);
}

// The analysis session called by the slots of the published session table,
// as a plug-in-neutral host or another plug-in would call it.
TEST_F(HostWithDelvarer, TheSessionAnswersEverySlotOfTheSessionTable)
{
    auto project = platform::MakeComObject<CProject>();
    project->SetProfileName(L"Circuit");
    project->SetPath(tpath(ProjectFile()));
    project->CreateSessions();
    ASSERT_EQ(1, project->GetProxyCount());
    ISession* session = project->GetProxy(0)->GetSession();
    ASSERT_NE(nullptr, session);
    SessionSlots* slots = nullptr;
    ASSERT_EQ(S_OK, session->QueryInterface(kSessionSlotsIid, reinterpret_cast<void**>(&slots)));
    platform::ComPtr<SessionSlots> owned;
    owned.Attach(slots);

    EXPECT_EQ(static_cast<IProject*>(project.Get()), slots->GetProject());
    ASSERT_NE(nullptr, slots->GetPlugin());
    EXPECT_STREQ(L"Vexlo.Delvarer", slots->GetPlugin()->GetName());
    EXPECT_STREQ(L"Analysis", slots->GetName());
    const std::wstring reference = L"Analysis\\Analysis.vxlanl";
    wchar_t folder[64] = {};
    int size = static_cast<int>(reference.size());   // no room for the terminator
    EXPECT_EQ(0, slots->GetFolder(folder, &size));
    EXPECT_EQ(static_cast<int>(reference.size()) + 1, size);
    EXPECT_EQ(1, slots->GetFolder(folder, &size));
    EXPECT_EQ(reference, folder);
    project->SetActiveSession(nullptr);
    EXPECT_EQ(0, slots->IsActive());
    project->SetActiveSession(session);
    EXPECT_EQ(1, slots->IsActive());
    EXPECT_EQ(0, slots->ExecuteCommand(0x7FFF)) << "no handler knows the command";
    MSG key{nullptr, WM_KEYUP, 'Q', 0, 0, {}};
    EXPECT_EQ(0, slots->TranslateAccelerator(&key));
    EXPECT_EQ(0, slots->QueryProfileState(0));
    EXPECT_NE(nullptr, slots->GetIcon());
    EXPECT_EQ(static_cast<void*>(session->GetWindow()), slots->GetWindow());
    EXPECT_EQ(nullptr, slots->GetProgressScreen());
    void* schemes[] = {slots->GetIndexedColorScheme(), slots->GetComponentColorScheme(), slots->GetSecondIndexedColorScheme()};
    for (void* scheme : schemes) EXPECT_NE(nullptr, scheme);
    EXPECT_TRUE(schemes[0] != schemes[1] && schemes[1] != schemes[2] && schemes[0] != schemes[2]);
    // A circuit session starts with overlays left out of the auto-scale and
    // untrusted data excluded: bytes 0 and 1.
    short flags = -1;
    slots->GetFlags(&flags);
    EXPECT_EQ(0x0100, flags);
    short changed = 0x0001;
    slots->SetFlags(&changed);
    slots->GetFlags(&flags);
    EXPECT_EQ(0x0001, flags);
    EXPECT_EQ(1, slots->SetName(L"Analysis"));
    EXPECT_EQ(0, slots->LoadFile(projects.File(L"none.vxlanl").c_str()));
    EXPECT_EQ(1, slots->SaveFile());
    EXPECT_NE(std::string::npos, ReadBytes(AnalysisFile()).find("ExcludeUntrusted=\"0\" IncludeOverlays=\"1\""));
    project->SetActiveSession(nullptr);
}

TEST_F(HostWithDelvarer, ANewerAnalysisFileIsRefusedWithItsMessage)
{
    WriteFileAt(ProjectFile(), "<Project Version=\"101\" Name=\"Spa\" Profile=\"Circuit\"><Sessions>"
                               "<Session Name=\"Analysis\" XRef=\"Analysis\\Analysis.vxlanl\" Plugin=\"Vexlo.Delvarer\"/>"
                               "</Sessions></Project>");
    WriteFileAt(AnalysisFile(), "<Analysis Version=\"101\" Name=\"Analysis\"/>");
    auto project = Reopen();
    ASSERT_TRUE(project);
    ASSERT_EQ(1, project->GetProxyCount());
    EXPECT_EQ(nullptr, project->GetProxy(0)->GetSession());   // not attached: no save can overwrite the file
    EXPECT_NE(std::wstring::npos, log->all.find(L"The analysis file has version 101; this program reads versions up to 100."))
        << static_cast<std::wstring&>(log->all);
}

TEST_F(HostWithDelvarer, AProjectWhoseSessionFilesCannotBeWrittenIsNotSaved)
{
    auto project = platform::MakeComObject<CProject>();
    project->SetProfileName(L"Circuit");
    project->SetPath(tpath(ProjectFile()));
    project->CreateSessions();
    WriteFileAt(projects.File(L"Spa\\Analysis"), "a file where the session folder belongs");
    EXPECT_FALSE(project->Save());
    EXPECT_FALSE(project->GetLastError().empty());
    EXPECT_NE(std::wstring::npos, log->all.find(L"could not be created")) << static_cast<std::wstring&>(log->all);
}

namespace {

struct FoundWindow {
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindHostWindow(HWND window, LPARAM parameter)
{
    auto* found = reinterpret_cast<FoundWindow*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (process != found->process || wcscmp(className, L"VxlDockFrame") != 0) return TRUE;
    found->window = window;
    return FALSE;
}

} // namespace

// Vexlo.exe itself, in the installation with the plug-in in its "Plugins"
// folder, starts with it loaded and ends cleanly after releasing and
// finalising it.
TEST(VexloProgram, StartsAndEndsWithTheAnalysisPlugin)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    std::wstring commandLine = L"\"" + InstalledFile(L"Vexlo.exe") + L"\"";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               InstallationFolder().c_str(), &startup, &process));
    FoundWindow found{process.dwProcessId, nullptr};
    for (int wait = 0; wait < 600 && !found.window; ++wait) {
        if (WaitForSingleObject(process.hProcess, 50) != WAIT_TIMEOUT) break;
        EnumWindows(FindHostWindow, reinterpret_cast<LPARAM>(&found));
    }
    EXPECT_NE(nullptr, found.window) << "the program did not show its window";
    if (found.window) PostMessageW(found.window, WM_QUIT, 7, 0);
    DWORD code = 0;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    else TerminateProcess(process.hProcess, 99);
    EXPECT_EQ(7u, code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

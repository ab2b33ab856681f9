// The whole preference table as installers and earlier runs see it in the
// registry: key, value name, type and default of every preference.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "HostTestSupport.h"
#include "host/prefs/PrefsMgr.h"

namespace {

// Holds the expected preferences as rows of kTable and checks a manager from CreatePrefsMgr
// against them. One loop compares the registry path and default of each reachable row; another
// sets and saves a value per row, then reads it straight from the registry. Text defaults carry
// placeholders that ExpectedDefault fills in without asking the manager. Rows hidden by another
// group's id are skipped by both loops, and a separate test shows where such ids lead. The last
// test does without the fixture and looks at the environment variables once a manager exists.
enum Kind { Int, Str };

// One expected preference. The kind decides which default counts: Int rows use intDefault and have
// a null textDefault, Str rows use textDefault and leave intDefault at 0.
struct Row {
    const wchar_t* id;
    const wchar_t* keyPath;
    // May contain subkeys: the part after the last backslash is the value name, anything before it
    // extends keyPath.
    const wchar_t* valuePath;
    Kind kind;
    int intDefault;
    const wchar_t* textDefault;  // before expansion
    // Looking up a hidden id would answer with the other group's path and default, so comparing it
    // with this row would fail.
    bool reachable;              // an id of an earlier group hides it
};

// Base keys of the groups. A version number at the end is a literal part of the key, so changing
// one would look for the stored values somewhere else.
constexpr const wchar_t* kRoot = L"SOFTWARE\\Vexlo";
constexpr const wchar_t* kDirs = L"SOFTWARE\\Vexlo\\Directories";
constexpr const wchar_t* kAnalysis = L"SOFTWARE\\Vexlo\\Analysis\\1.0";
constexpr const wchar_t* kTrack = L"SOFTWARE\\Vexlo\\Track Editor\\1.0";
constexpr const wchar_t* kConsole = L"SOFTWARE\\Vexlo\\Orrel\\1.0";
constexpr const wchar_t* kDelvarer = L"SOFTWARE\\Vexlo\\Delvarer\\2.0";
constexpr const wchar_t* kCorvane = L"SOFTWARE\\Vexlo\\Vexlo Corvane\\3.0";

// InstallVersion stands here three times and FilesUpgraded twice, with just the kCorvane rows
// marked reachable. Spellings are part of what is checked: that group's value is named "Install
// Version" with a blank, while the hidden rows have none, and ids such as LayoutPrintPrviewShowCmd
// have to match letter for letter.
const Row kTable[] = {
    {L"LogFile", kRoot, L"LogFile", Str, 0, L"%TEMP%\\vexlo.log", true},
    {L"Locale", kRoot, L"Locale", Str, 0, L"en", true},
    {L"LatestCorvane", kRoot, L"Latest Corvane", Str, 0, L"", true},
    {L"LatestLumoCorvane", kRoot, L"Latest Lumo Corvane", Str, 0, L"", true},
    {L"LatestECUMgrVer", kRoot, L"Latest Zorvik Version", Str, 0, L"", true},
    {L"MyDocuments", kDirs, L"My Documents", Str, 0, L"%MYDOCUMENTS%", true},
    {L"ProjectFolder", kDirs, L"Project Files", Str, 0, L"%MYDOCUMENTS%\\Vexlo Projects", true},
    {L"LoggedDataFolder", kDirs, L"Logged Data Files", Str, 0, L"C:\\Vexlo\\Logged Data", true},
    {L"LocaleChannelFolder", kDirs, L"Locale Channel Files", Str, 0, L"C:\\Program Files\\Vexlo\\Channels", true},
    {L"MasterChannelFolder", kDirs, L"Master Channel Files", Str, 0, L"C:\\Program Files\\Vexlo\\Channels", true},
    {L"TrackMapFolder", kDirs, L"Track Maps", Str, 0, L"C:\\Program Files\\Vexlo\\Track Maps", true},
    {L"RefLapFolder", kDirs, L"Reference Lap Files", Str, 0, L"C:\\Program Files\\Vexlo\\Reference Laps", true},
    {L"FilesUpgraded", kDirs, L"FilesUpgraded", Int, 0, nullptr, false},
    {L"InstallVersion", kDirs, L"InstallVersion", Str, 0, L"", false},
    {L"OpenDataOnUnload", kAnalysis, L"Open Data On Unload", Int, 1, nullptr, true},
    {L"ValuesDatumMeasure", kAnalysis, L"Values Datum Measure", Int, 2, nullptr, true},
    {L"LastUnloadDevice", kAnalysis, L"Last Unload Device", Str, 0, L"", true},
    {L"SetupSheetDelay", kAnalysis, L"SetupSheet Delay", Int, 1200, nullptr, true},
    {L"TimePadding", kAnalysis, L"Time Padding", Int, 1000, nullptr, true},
    {L"ChannelSelectView", kAnalysis, L"Channel Select\\View", Int, 1, nullptr, true},
    {L"ChannelSelectSort", kAnalysis, L"Channel Select\\Sort", Int, 0, nullptr, true},
    {L"ChannelsWindowView", kAnalysis, L"Channels Window\\View", Int, 1, nullptr, true},
    {L"ChannelsWindowSort", kAnalysis, L"Channels Window\\Sort", Int, 0, nullptr, true},
    {L"ValuesWindowView", kAnalysis, L"Values Window\\View", Int, 1, nullptr, true},
    {L"ValuesWindowSort", kAnalysis, L"Values Window\\Sort", Int, 0, nullptr, true},
    {L"Functions", kAnalysis, L"Maths\\Functions", Str, 0, L"", true},
    {L"Plugins", kAnalysis, L"Maths\\Plugins", Str, 0, L"", true},
    {L"Layout", kAnalysis, L"Layout", Str, 0, L"", true},
    {L"LayoutMathsExprWndPos", kAnalysis, L"Layout\\ExpressionEditor\\WindowPos", Str, 0, L"", true},
    {L"LayoutMathsExprMinPt", kAnalysis, L"Layout\\ExpressionEditor\\MinPt", Str, 0, L"", true},
    {L"LayoutMathsExprMaxPt", kAnalysis, L"Layout\\ExpressionEditor\\MaxPt", Str, 0, L"", true},
    {L"LayoutMathsExprHSplitPos", kAnalysis, L"Layout\\ExpressionEditor\\HSplitPos", Int, 0, nullptr, true},
    {L"LayoutTrackEditorWndPos", kAnalysis, L"Layout\\TrackEditor\\WindowPos", Str, 0, L"", true},
    {L"LayoutTrackEditorMinPt", kAnalysis, L"Layout\\TrackEditor\\MinPt", Str, 0, L"", true},
    {L"LayoutTrackEditorMaxPt", kAnalysis, L"Layout\\TrackEditor\\MaxPt", Str, 0, L"", true},
    {L"TrackEditShowNotes", kTrack, L"Track Edit\\Show Notes", Int, 0, nullptr, true},
    {L"TrackEditExportVP1", kTrack, L"Track Edit\\Export VP1", Int, 1, nullptr, true},
    {L"DirectoriesAppData", kConsole, L"Directories\\Application Data", Str, 0, L"%APPDATA%\\Vexlo", true},
    {L"DirectoriesSchemes", kConsole, L"Directories\\Scheme Files", Str, 0, L"<install>\\Schemes", true},
    {L"DirectoriesPluginsFolder", kConsole, L"Directories\\Plugin Files", Str, 0, L"<install>\\Plugins", true},
    {L"DirectoriesProfileFolder", kConsole, L"Directories\\Profile Files", Str, 0, L"<install>\\Profiles", true},
    {L"DirectoriesUnitsFolder", kConsole, L"Directories\\Unit Files", Str, 0, L"<install>\\Units", true},
    {L"InstallDir", kConsole, L"InstallDir", Str, 0, L"<install>", true},
    {L"PkgVersion", kConsole, L"Package", Str, 0, L"", true},
    {L"FontDefault", kConsole, L"Fonts\\Default", Str, 0, L"", true},
    {L"FontSmall", kConsole, L"Fonts\\Small", Str, 0, L"", true},
    {L"FontCaption", kConsole, L"Fonts\\Caption", Str, 0, L"", true},
    {L"RecentFiles", kConsole, L"Recent Files", Str, 0, L"", true},
    {L"LayoutMainFrameShowCmd", kConsole, L"Layout\\MainFrame\\ShowCmd", Int, 1, nullptr, true},
    {L"LayoutMainFrameWindowPos", kConsole, L"Layout\\MainFrame\\WindowPos", Str, 0, L"", true},
    {L"LayoutMainFrameMinPoint", kConsole, L"Layout\\MainFrame\\MinPt", Str, 0, L"", true},
    {L"LayoutMainFrameMaxPoint", kConsole, L"Layout\\MainFrame\\MaxPt", Str, 0, L"", true},
    {L"LayoutPrintPrviewShowCmd", kConsole, L"Layout\\PrintPreview\\ShowCmd", Int, 0, nullptr, true},
    {L"LayoutPrintPrviewWndPos", kConsole, L"Layout\\PrintPreview\\WindowPos", Str, 0, L"", true},
    {L"LayoutPrintPrviewMinPt", kConsole, L"Layout\\PrintPreview\\MinPt", Str, 0, L"", true},
    {L"LayoutPrintPrviewMaxPt", kConsole, L"Layout\\PrintPreview\\MaxPt", Str, 0, L"", true},
    {L"LoadPrevProject", kConsole, L"Preferences\\LoadPrevProject", Int, 0, nullptr, true},
    {L"LoadPrevData", kConsole, L"Preferences\\LoadPrevData", Int, 0, nullptr, true},
    {L"Autosave", kConsole, L"Preferences\\Autosave", Int, 1, nullptr, true},
    {L"AutosavePeriod", kConsole, L"Preferences\\AutosavePeriod", Int, 120, nullptr, true},
    {L"SaveOnExit", kConsole, L"Preferences\\SaveOnExit", Int, 1, nullptr, true},
    {L"ScreenLogo", kConsole, L"Preferences\\Screen Logo", Str, 0, L"", true},
    {L"PrinterLogo", kConsole, L"Preferences\\Printer Logo", Str, 0, L"", true},
    {L"PrintOrientation", kConsole, L"PrintOrientation", Int, 2, nullptr, true},
    {L"PrintFitToPage", kConsole, L"PrintFitToPage", Int, 1, nullptr, true},
    {L"UseScreenLogoForPrinter", kConsole, L"Preferences\\UseScreenLogoForPrinter", Int, 0, nullptr, true},
    {L"ShowWelcome", kConsole, L"ShowWelcome", Int, 1, nullptr, true},
    {L"InstallVersion", kDelvarer, L"InstallVersion", Str, 0, L"", false},
    {L"InstallVersion", kCorvane, L"Install Version", Str, 0, L"", true},
    {L"FilesUpgraded", kCorvane, L"FilesUpgraded", Int, 0, nullptr, true},
};

// The buffer has the MAX_PATH size that SHGetFolderPathW requires and starts zeroed, so a failed
// lookup gives an empty string and the comparison fails visibly.
std::wstring Folder(int csidl)
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// Gives an empty string for a variable that is not set, because the zeroed buffer is then left
// alone. Windows ignores case in these names.
std::wstring Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    GetEnvironmentVariableW(name, value, MAX_PATH);
    return value;
}

// The expected default, with the placeholders worked out here.
std::wstring ExpectedDefault(const Row& row)
{
    // Needs a Str row: the pointer is null in Int rows, and a std::wstring cannot be built from
    // null. The one caller checks the kind first.
    std::wstring text = row.textDefault;
    const std::pair<std::wstring, std::wstring> replacements[] = {
        {L"<install>", TestProgramFolder()},
        {L"%MYDOCUMENTS%", Folder(CSIDL_PERSONAL)},
        {L"%APPDATA%", Variable(L"APPDATA")},
        {L"%TEMP%", Variable(L"TEMP")},
    };
    for (const auto& [from, to] : replacements) {
        // Replaces the first occurrence of each placeholder, which is enough because no row
        // repeats one. For "<install>\Schemes" the find returns 0, and the nine characters of
        // "<install>" give way to the program folder.
        const size_t at = text.find(from);
        if (at != std::wstring::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// Gives each test its own manager with the groups already loaded. The members are constructed
// before SetUp runs, so clean is in place before the manager reads anything.
class PreferenceTable : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
        prefs->LoadAll();
    }

    // Declared before prefs and therefore destroyed after it, when this fixture's reference to the
    // manager is already gone.
    CleanPreferenceKeys clean;
    platform::ComPtr<IPrefsMgr> prefs;
};

TEST_F(PreferenceTable, EveryReachablePreferenceHasItsPathAndDefault)
{
    for (const Row& row : kTable) {
        if (!row.reachable) continue;
        // Names the row in a failure message, since the loop shares the same source lines for the
        // whole table. Copying wide characters into a narrow string works because the ids are
        // plain ASCII.
        SCOPED_TRACE(testing::Message() << "id " << std::string(row.id, row.id + wcslen(row.id)));
        wchar_t path[512] = {};
        prefs->GetRegistryPath(row.id, path, 512);
        // For ChannelSelectView the expected path is SOFTWARE\Vexlo\Analysis\1.0\Channel
        // Select\View, so subkeys and value name come back as one text.
        EXPECT_EQ(std::wstring(row.keyPath) + L"\\" + row.valuePath, path);
        if (row.kind == Int) {
            // No row has -77 as its default, so an id the manager does not know cannot pass by
            // accident.
            EXPECT_EQ(row.intDefault, prefs->GetIntOr(row.id, -77));
        } else {
            EXPECT_EQ(ExpectedDefault(row), TextOf(prefs->GetStringOr(row.id, L"<fallback>")));
        }
    }
}

TEST_F(PreferenceTable, SavingWritesTheValueNameAndTypeUnderTheCurrentUser)
{
    for (const Row& row : kTable) {
        if (!row.reachable) continue;
        SCOPED_TRACE(testing::Message() << "id " << std::string(row.id, row.id + wcslen(row.id)));
        const std::wstring full = std::wstring(row.keyPath) + L"\\" + row.valuePath;
        // Splits the joined path at its last backslash, as valuePath may bring subkeys. Channel
        // Select\View ends up as value View in the key ending in Channel Select, while LogFile
        // stays directly under kRoot.
        const std::wstring key = full.substr(0, full.rfind(L'\\'));
        const std::wstring name = full.substr(full.rfind(L'\\') + 1);
        // The 2 has to be acceptable to each Int row, including those with a limited range. It is
        // also the default of ValuesDatumMeasure and PrintOrientation, so saving must write a
        // value even when it equals the default.
        if (row.kind == Int) prefs->SetInt(row.id, 2);
        else prefs->SetString(row.id, L"saved %TEMP%");
        ASSERT_TRUE(prefs->SavePref(row.id, 1));

        DWORD type = 0;
        BYTE data[600] = {};
        // Set anew for each row, because RegGetValueW replaces it with the number of bytes it
        // returned.
        DWORD size = sizeof(data);
        // RRF_RT_ANY accepts whatever type is stored so that the checks below can judge it, and
        // RRF_NOEXPAND keeps %TEMP% from being expanded on the way.
        ASSERT_EQ(ERROR_SUCCESS,
                  RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, data,
                               &size));
        if (row.kind == Int) {
            EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
            EXPECT_EQ(2u, *reinterpret_cast<DWORD*>(data));
        } else {
            EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
            // The cast is sound because RegGetValueW terminates string data, even if the stored
            // value lacks the null.
            EXPECT_EQ(std::wstring(L"saved %TEMP%"), reinterpret_cast<wchar_t*>(data));
        }
        // A save for the user must leave the machine's hive without the value.
        EXPECT_FALSE(RegValueExists(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str()));
    }
}

// Ids that several groups define reach the group whose id sorts first.
TEST_F(PreferenceTable, SharedIdsReachTheCorvaneGroup)
{
    prefs->SetString(L"InstallVersion", L"3.1");
    prefs->SetInt(L"FilesUpgraded", 1);
    ASSERT_TRUE(prefs->SavePref(L"InstallVersion", 1));
    ASSERT_TRUE(prefs->SavePref(L"FilesUpgraded", 1));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kCorvane, L"Install Version"));
    EXPECT_TRUE(RegValueExists(HKEY_CURRENT_USER, kCorvane, L"FilesUpgraded"));
    // The Directories group defines both ids and the Delvarer group InstallVersion. Saving into
    // either would have created its key, so the missing keys show that the values went to one
    // group alone.
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kDirs));
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kDelvarer));
}

TEST(PreferenceEnvironment, DefaultsUseTheProgramFolderAndFixedInstallFolders)
{
    platform::ComPtr<IPrefsMgr> prefs;
    ASSERT_TRUE(CreatePrefsMgr(L"", prefs.ReleaseAndGetAddressOf()));
    // Checked after CreatePrefsMgr without LoadAll, so the variables have to be there before any
    // group is loaded.
    EXPECT_EQ(TestProgramFolder(), Variable(L"VexloOrrelInstall"));
    EXPECT_EQ(L"C:\\Vexlo", Variable(L"VexloData"));
    EXPECT_EQ(L"C:\\Program Files\\Vexlo", Variable(L"Vexlo"));
    EXPECT_EQ(Folder(CSIDL_PERSONAL), Variable(L"MyDocuments"));
}

} // namespace

// Every preference group and preference of the system, in creation order.
#include "host/prefs/PrefsMgr.h"

namespace {

// Longest auto-save period: a day, whose milliseconds still fit a timer.
constexpr int kMaxAutosaveSeconds = 24 * 60 * 60;

// Remembers the group added last, so that the rows after a Group call land in it. Group has to
// come first, because m_group starts as null and Int and String use it unchecked.
class TableBuilder {
public:
    explicit TableBuilder(CPrefsMgr& mgr) : m_mgr(mgr) {}

    void Group(const wchar_t* id, const wchar_t* registryName, const wchar_t* version)
    {
        // The manager owns the group on the heap, so this pointer stays good while further groups
        // are added.
        m_group = &m_mgr.AddGroup(id, registryName, version);
    }
    // Without explicit bounds any int is accepted. The bounds apply both to numbers loaded from
    // the registry and to numbers set later.
    void Int(const wchar_t* id, const wchar_t* valuePath, int defaultValue, int minimum = INT_MIN,
             int maximum = INT_MAX)
    {
        m_group->AddPref(std::make_unique<CIntegerPref>(id, valuePath, defaultValue, minimum, maximum));
    }
    // The default may contain %NAME% variables; they are expanded when the group is loaded, not
    // when the row is added.
    void String(const wchar_t* id, const wchar_t* valuePath, const wchar_t* defaultValue = L"")
    {
        m_group->AddPref(std::make_unique<CStringPref>(id, valuePath, defaultValue));
    }
    // A window show state (SW_HIDE to SW_FORCEMINIMIZE).
    void ShowCmd(const wchar_t* id, const wchar_t* valuePath, int defaultValue)
    {
        // The constants are 0 and 11, so a stored 12 is logged and ignored.
        Int(id, valuePath, defaultValue, SW_HIDE, SW_FORCEMINIMIZE);
    }

private:
    CPrefsMgr& m_mgr;
    CPrefGroup* m_group = nullptr;  // not owned
};

} // namespace

// In each row the id is what the code looks up, and the value path is what the registry holds. The
// two are independent: changing an id means changing its callers, while changing a path, a group's
// registry name or its version leaves values already stored behind.
void BuildPreferenceTable(CPrefsMgr& mgr)
{
    TableBuilder t(mgr);

    t.Group(L"Vexlo", L"", L"");
    t.String(L"LogFile", L"LogFile", L"%TEMP%\\vexlo.log");
    t.String(L"Locale", L"Locale", L"en");
    t.String(L"LatestCorvane", L"Latest Corvane");
    t.String(L"LatestLumoCorvane", L"Latest Lumo Corvane");
    t.String(L"LatestECUMgrVer", L"Latest Zorvik Version");

    t.Group(L"Directories", L"Directories", L"");
    // SetPreferenceEnvironment defines this variable as MyDocuments; Windows ignores case in
    // variable names, so the two match.
    t.String(L"MyDocuments", L"My Documents", L"%MYDOCUMENTS%");
    t.String(L"ProjectFolder", L"Project Files", L"%MYDOCUMENTS%\\Vexlo Projects");
    // With the variables set by SetPreferenceEnvironment this becomes C:\Vexlo\Logged Data.
    t.String(L"LoggedDataFolder", L"Logged Data Files", L"%VEXLODATA%\\Logged Data");
    t.String(L"LocaleChannelFolder", L"Locale Channel Files", L"%VEXLO%\\Channels");
    t.String(L"MasterChannelFolder", L"Master Channel Files", L"%VEXLO%\\Channels");
    t.String(L"TrackMapFolder", L"Track Maps", L"%VEXLO%\\Track Maps");
    t.String(L"RefLapFolder", L"Reference Lap Files", L"%VEXLO%\\Reference Laps");
    t.Int(L"FilesUpgraded", L"FilesUpgraded", 0);
    t.String(L"InstallVersion", L"InstallVersion");

    t.Group(L"Analysis", L"Analysis", L"1.0");
    t.Int(L"OpenDataOnUnload", L"Open Data On Unload", 1);
    t.Int(L"ValuesDatumMeasure", L"Values Datum Measure", 2);
    t.String(L"LastUnloadDevice", L"Last Unload Device");
    t.Int(L"SetupSheetDelay", L"SetupSheet Delay", 1200);
    t.Int(L"TimePadding", L"Time Padding", 1000);
    // A backslash in the path makes a subkey: this is the value View in
    // SOFTWARE\Vexlo\Analysis\1.0\Channel Select. Saving creates that subkey when it is missing.
    t.Int(L"ChannelSelectView", L"Channel Select\\View", 1);
    t.Int(L"ChannelSelectSort", L"Channel Select\\Sort", 0);
    t.Int(L"ChannelsWindowView", L"Channels Window\\View", 1);
    t.Int(L"ChannelsWindowSort", L"Channels Window\\Sort", 0);
    t.Int(L"ValuesWindowView", L"Values Window\\View", 1);
    t.Int(L"ValuesWindowSort", L"Values Window\\Sort", 0);
    t.String(L"Functions", L"Maths\\Functions");
    t.String(L"Plugins", L"Maths\\Plugins");
    // A value named Layout can stand beside the subkey Layout used by the rows below, since the
    // registry keeps the names of values and subkeys apart.
    t.String(L"Layout", L"Layout");
    t.String(L"LayoutMathsExprWndPos", L"Layout\\ExpressionEditor\\WindowPos");
    t.String(L"LayoutMathsExprMinPt", L"Layout\\ExpressionEditor\\MinPt");
    t.String(L"LayoutMathsExprMaxPt", L"Layout\\ExpressionEditor\\MaxPt");
    t.Int(L"LayoutMathsExprHSplitPos", L"Layout\\ExpressionEditor\\HSplitPos", 0);
    t.String(L"LayoutTrackEditorWndPos", L"Layout\\TrackEditor\\WindowPos");
    t.String(L"LayoutTrackEditorMinPt", L"Layout\\TrackEditor\\MinPt");
    t.String(L"LayoutTrackEditorMaxPt", L"Layout\\TrackEditor\\MaxPt");

    t.Group(L"TrackEditor", L"Track Editor", L"1.0");
    t.Int(L"TrackEditShowNotes", L"Track Edit\\Show Notes", 0);
    t.Int(L"TrackEditExportVP1", L"Track Edit\\Export VP1", 1);

    // Here the group id differs from the key: callers load the group as Console, while its values
    // lie under SOFTWARE\Vexlo\Orrel\1.0.
    t.Group(L"Console", L"Orrel", L"1.0");
    t.String(L"DirectoriesAppData", L"Directories\\Application Data", L"%APPDATA%\\Vexlo");
    t.String(L"DirectoriesSchemes", L"Directories\\Scheme Files", L"%VEXLOORRELINSTALL%\\Schemes");
    // CPluginMgr accepts this folder only if it is the program folder or lies below it. The
    // default does, because VexloOrrelInstall is set to the folder of the running executable.
    t.String(L"DirectoriesPluginsFolder", L"Directories\\Plugin Files", L"%VEXLOORRELINSTALL%\\Plugins");
    t.String(L"DirectoriesProfileFolder", L"Directories\\Profile Files", L"%VEXLOORRELINSTALL%\\Profiles");
    t.String(L"DirectoriesUnitsFolder", L"Directories\\Unit Files", L"%VEXLOORRELINSTALL%\\Units");
    t.String(L"InstallDir", L"InstallDir", L"%VEXLOORRELINSTALL%");
    t.String(L"PkgVersion", L"Package");
    t.String(L"FontDefault", L"Fonts\\Default");
    t.String(L"FontSmall", L"Fonts\\Small");
    t.String(L"FontCaption", L"Fonts\\Caption");
    t.String(L"RecentFiles", L"Recent Files");
    t.ShowCmd(L"LayoutMainFrameShowCmd", L"Layout\\MainFrame\\ShowCmd", 1);
    t.String(L"LayoutMainFrameWindowPos", L"Layout\\MainFrame\\WindowPos");
    t.String(L"LayoutMainFrameMinPoint", L"Layout\\MainFrame\\MinPt");
    t.String(L"LayoutMainFrameMaxPoint", L"Layout\\MainFrame\\MaxPt");
    t.ShowCmd(L"LayoutPrintPrviewShowCmd", L"Layout\\PrintPreview\\ShowCmd", 0);
    t.String(L"LayoutPrintPrviewWndPos", L"Layout\\PrintPreview\\WindowPos");
    t.String(L"LayoutPrintPrviewMinPt", L"Layout\\PrintPreview\\MinPt");
    t.String(L"LayoutPrintPrviewMaxPt", L"Layout\\PrintPreview\\MaxPt");
    // On/off settings are plain integers without bounds; CConsoleSettings takes any non-zero
    // number as on.
    t.Int(L"LoadPrevProject", L"Preferences\\LoadPrevProject", 0);
    t.Int(L"LoadPrevData", L"Preferences\\LoadPrevData", 0);
    t.Int(L"Autosave", L"Preferences\\Autosave", 1);
    // The range is 1 to 24 * 60 * 60 = 86400 seconds. A 0 from the registry or from SetInt is
    // refused, which leaves the 120 or whatever valid period was there before.
    t.Int(L"AutosavePeriod", L"Preferences\\AutosavePeriod", 120, 1, kMaxAutosaveSeconds);
    t.Int(L"SaveOnExit", L"Preferences\\SaveOnExit", 1);
    t.String(L"ScreenLogo", L"Preferences\\Screen Logo");
    t.String(L"PrinterLogo", L"Preferences\\Printer Logo");
    // The bounds are 1 for portrait and 2 for landscape, so the default is landscape and other
    // numbers are rejected.
    t.Int(L"PrintOrientation", L"PrintOrientation", 2, DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE);
    t.Int(L"PrintFitToPage", L"PrintFitToPage", 1);
    t.Int(L"UseScreenLogoForPrinter", L"Preferences\\UseScreenLogoForPrinter", 0);
    t.Int(L"ShowWelcome", L"ShowWelcome", 1);

    t.Group(L"Delvarer", L"Delvarer", L"2.0");
    t.String(L"InstallVersion", L"InstallVersion");

    t.Group(L"Corvane", L"Vexlo Corvane", L"3.0");
    t.String(L"InstallVersion", L"Install Version");
    t.Int(L"FilesUpgraded", L"FilesUpgraded", 0);
}

#pragma once
// The analysis session: the plug-in's part of one open project. It keeps its
// files in its own folder beside the project file ("Analysis" by default):
// the session file "Analysis.vxlanl", the "Workbooks" folder with one file
// per workbook, "Channels" with the profile's overrides, aliases and import
// map, "Maths" with the session's maths files, and "Internal Maths.xml".

#include <memory>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/symbols/ColorLookup.h"
#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlInterfaces.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/plugin/IProject.h"
#include "interfaces/plugin/ISession.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "ui/controls/VxlIcon.h"
#include "ui/screens/VxlSplashScreen.h"

class CBuiltinMathsFactory;
class CControlContainer;
class CDataBlock;
class CDelvarSessionView;
class CSchemeColorLookup;
class CSessionChannelProfile;
class CWorkbook;
class CWorkbooks;
class CWorkbookSheet;
class IChunkReader;
class IChunkWriter;

// The newest session file this program reads, and the one it writes.
constexpr int kSessionFileVersion = 100;

class CDelvarSession : public platform::ComObject<ISession>, public CSubject, public IObserver, public IControlSession {
public:
    static constexpr DWORD kEventRenamed = 0x8;
    static constexpr DWORD kEventSchemeNameChanged = 0x100;

    CDelvarSession();

    // Keeps the project (its owner, which outlives it) and a reference to the
    // plug-in, installs the colour defaults and reads the user's colours.
    void Initialise(IProject* project, IPlugin* plugin);

    // ISession
    IProject* STDMETHODCALLTYPE GetProject() override { return m_project; }
    IPlugin* STDMETHODCALLTYPE GetPlugin() override { return m_plugin.Get(); }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    int STDMETHODCALLTYPE SetName(const wchar_t* name) override;
    // Logs why when the session keeps its name.
    int STDMETHODCALLTYPE Rename(const wchar_t* name) override;
    int STDMETHODCALLTYPE GetFolder(wchar_t* buffer, int* capacity) override;
    void STDMETHODCALLTYPE Activate() override;
    void STDMETHODCALLTYPE Deactivate() override;
    int STDMETHODCALLTYPE IsActive() override;
    // The session has no commands of its own: the project's handler runs it.
    int STDMETHODCALLTYPE ExecuteCommand(int commandId) override;
    int STDMETHODCALLTYPE TranslateAccelerator(MSG* message) override;
    // The host's idle step: true while a running animation asks for more.
    int STDMETHODCALLTYPE QueryProfileState(int) override;
    HICON STDMETHODCALLTYPE GetIcon() override;
    // The session's view, made on first use; its window shows the workbooks.
    IVxlWindow* STDMETHODCALLTYPE GetWindow() override;
    // The splash screen the session shows while it works; one at a time.
    IVxlSplashScreen* STDMETHODCALLTYPE CreateSplashScreen() override;
    IVxlSplashScreen* STDMETHODCALLTYPE GetProgressScreen() override { return m_splash; }
    void STDMETHODCALLTYPE CloseProgressScreen() override;
    // The host's preference pages, then the analysis and colour pages.
    void STDMETHODCALLTYPE ShowOptions() override;
    ISubject* STDMETHODCALLTYPE GetIndexedColorScheme() override;
    // Also the components' scheme of IControlSession.
    CComponentColorScheme* STDMETHODCALLTYPE GetComponentColorScheme() override { return m_componentScheme.get(); }
    ISubject* STDMETHODCALLTYPE GetSecondIndexedColorScheme() override;
    // The options at the colour page with that row of the channel (or
    // range-key) colours selected; after OK, the row then selected (left as
    // it was on Cancel).
    void STDMETHODCALLTYPE EditColorScheme(int* channelRow) override;
    void STDMETHODCALLTYPE EditColorSchemeItem(int* rangeKeyRow) override;
    // Logs why when the file could not be written.
    void STDMETHODCALLTYPE SaveUserPrefs() override;
    int STDMETHODCALLTYPE Load(IChunkReader* reader) override;
    // Logs why when a workbook file was not written.
    int STDMETHODCALLTYPE Save(IChunkWriter* writer) override;
    void STDMETHODCALLTYPE NewWorkbook() override;
    int STDMETHODCALLTYPE LoadFile(const wchar_t* path) override;
    int STDMETHODCALLTYPE SaveFile() override;
    // The two auto-scale switches: first include overlays, second exclude
    // untrusted.
    void STDMETHODCALLTYPE GetFlags(short* flags) override;
    void STDMETHODCALLTYPE SetFlags(short* flags) override;

    // CSubject
    int GetTypeId() override { return kSessionSubjectType; }
    INotifier* GetNotifier() override;
    // IObserver: colour changes of the component colours.
    void OnNotify(ISubject* subject, DWORD events) override;

    // IControlSession: the colour schemes the components draw in.
    CColorScheme* GetIndexedColorScheme(int which) override;
    std::pair<BYTE, BYTE> GetAutoScaleFlags() override { return {m_includeOverlays, m_excludeUntrusted}; }
    // The class of the type in the profile's data view titled by the source.
    CProfileComponentClass* FindComponentClass(const tstring& dataSourceName, const char* typeName) override;
    bool HasProfileCapability(DWORD mask) override;
    bool StepOutingView(OutingStep step) override;
    void GetDataExportChoices(DataExportChoices& choices) override;
    void SetDataExportChoices(const DataExportChoices& choices) override;
    int GetProfileExportFlags() override;
    bool EditScaleOffset(CChannel* channel, const float* proposedOffset, HWND owner) override;
    bool EditFilter(CChannel* channel, HWND owner) override;
    bool GetDefaultTimeExtent(CRange* range, double& start, double& end) override;
    // The profile shows it.
    void UpdateCursorStatus(CMarker* cursor, CMarker* datum) override { GetProfile()->UpdateCursorStatus(cursor, datum); }
    void FillPageHeader(PageHeaderValues& values) override { GetProfile()->FillPageHeader(values); }
    bool DrawFormulaSymbol(int symbol, HDC dc, int x, int y, bool print) override;
    COLORREF GetFormulaSymbolColor(int symbol, bool print) override;

    // Stores the name (observers hear 8 when it changed).
    void SetName(const tstring& name);
    // Renames the session and moves its folder. False, with the old name
    // kept and a message in error, when the name cannot be a folder name or
    // the folder cannot be moved.
    bool Rename(const tstring& name, tstring* error = nullptr);
    // Writes the "Analysis" chunk and every workbook file; false, with the
    // reasons in error, when a workbook file was not written.
    bool SaveChunk(IChunkWriter* writer, tstring* error);
    // Why the last SaveFile or LoadFile failed.
    const tstring& GetLastError() const { return m_lastError; }
    // To the host's log, as an error.
    void LogError(const tstring& message) const;

    // Paths.
    static tstring GetSessionFileName();
    tstring GetSessionFileRef() const;
    tstring ResolveProjectPath(const tstring& relative) const;
    tstring GetSessionFolder() const { return ResolveProjectPath(m_name); }
    tstring GetChannelsFolder() const;
    tstring GetMathsFolder() const;
    tstring GetOverridesFile() const;
    tstring GetAliasesFile() const;
    tstring GetMappingsFile() const;

    CWorkbooks* GetWorkbooks() const { return m_workbooks.get(); }
    CWorkbook* GetActiveWorkbook() const;
    void SetActiveWorkbook(CWorkbook* workbook);
    CWorkbookSheet* GetActiveWorksheet() const;
    void AddDefaultWorksheet(CWorkbook* workbook);
    // Asks for the name of a new workbook until a free one is entered or
    // the user cancels; true when a workbook was added.
    bool AddWorkbookWithDialog();

    // Never null once initialised: an unknown kind gets the fallback profile.
    CDelvarProfile* GetProfile();
    CSessionChannelProfile* GetChannelProfile(bool create);
    CDataBlock* GetTemporaryMaths();
    CDataBlock* GetInternalMaths();
    void RefreshProfile();

    // The colours of the session's components, channels and range key, as
    // the formula symbols look them up.
    CColorLookup* GetComponentColorLookup() const;
    CColorLookup* GetChannelColorLookup() const;
    CColorLookup* GetRangeKeyColorLookup() const;
    // The outermost container of the session's components.
    CControlContainer* GetControlRoot() const;
    CDelvarSessionView* GetView() const { return m_view.get(); }
    // The session's view, made on first use with the profile's dock windows.
    CDelvarSessionView* MakeView();
    void SetColorSchemeName(const tstring& name);
    void SetUserColorSchemeName(const tstring& name);
    const tstring& GetColorSchemeName() const { return m_schemeName; }
    bool IsUserColorScheme() const { return m_userScheme; }
    // Writes the colours in use and the scheme's name to the user's
    // preferences file; false when it could not be written.
    bool WriteUserPrefs();
    // The options dialog: with a row, at the colour page with that row
    // selected (given back after OK); without, at the page last left with
    // OK. True after OK.
    bool ShowOptionsDialog(int* channelRow, int* rangeKeyRow);

    // Display switches; each change is told to every component.
    int AreOverlaysEnabled() const { return m_overlaysEnabled; }
    void SetOverlaysEnabled(int enabled);
    int IsLocked() const { return m_locked; }
    void SetLocked(int locked);
    int IsWorksheetSelectOpen() const { return m_worksheetSelectOpen; }
    void SetWorksheetSelectOpen(int open);
    int GetSingleColorForMain() const { return m_singleColorForMain; }
    void SetSingleColorForMain(int single);
    bool GetIncludeOverlays() const { return m_includeOverlays != 0; }
    bool GetExcludeUntrusted() const { return m_excludeUntrusted != 0; }

    bool GetOpenDataOnUnload() const;
    void SetOpenDataOnUnload(bool open);

    // Data-export settings shared by every session of the process.
    static tstring GetDataExportPath();
    static void SetDataExportPath(const tstring& path);
    static int GetDataExportSelection();
    static void SetDataExportSelection(int selection);
    static bool GetDataExportCsv();
    static void SetDataExportCsv(int csv);
    static int GetDataExportRate();
    static void SetDataExportRate(int rate);
    static int GetDataExportFlags();
    static void SetDataExportFlags(int flags);
    bool LoadDataExportSettings(IChunkReader* reader);
    void SaveDataExportSettings(IChunkWriter* writer);

protected:
    ~CDelvarSession() override;

private:
    void NotifyObservers(DWORD events);
    // Shift alone held: the active worksheet's components move.
    void UpdateMoveMode();

    INotifier* m_notifier = nullptr;                // owned
    IProject* m_project = nullptr;                  // owner: the project holds this session
    platform::ComPtr<IPlugin> m_plugin;
    tstring m_name;
    int m_overlaysEnabled = 1;
    int m_locked = 0;
    int m_worksheetSelectOpen = 0;
    int m_singleColorForMain = 0;
    std::unique_ptr<CDelvarProfile> m_profile;
    std::unique_ptr<CWorkbooks> m_workbooks;
    std::unique_ptr<CSessionChannelProfile> m_channelProfile;
    CDataBlock* m_temporaryMaths = nullptr;         // in the channel profile
    CDataBlock* m_internalMaths = nullptr;          // in the channel profile
    std::unique_ptr<CBuiltinMathsFactory> m_mathsFactory;   // the internal maths' built-in plug-ins
    CVxlSplashScreen* m_splash = nullptr;           // owned while set
    CVxlIcon m_icon;
    std::unique_ptr<CComponentColorScheme> m_componentScheme;
    std::unique_ptr<CChannelColorScheme> m_channelScheme;
    std::unique_ptr<CRangeKeyColorScheme> m_rangeKeyScheme;
    std::unique_ptr<CSchemeColorLookup> m_componentColors;
    std::unique_ptr<CSchemeColorLookup> m_channelColors;
    std::unique_ptr<CSchemeColorLookup> m_rangeKeyColors;
    std::unique_ptr<CDelvarSessionView> m_view;
    tstring m_schemeName;
    bool m_userScheme = false;
    BYTE m_includeOverlays = 0;
    BYTE m_excludeUntrusted = 1;
    tstring m_lastError;
};

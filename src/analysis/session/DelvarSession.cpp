/*
 * Holds one analysis together: its workbooks, profile, channel maths, colour schemes and the view
 * that shows them. Initialise sets the project and the colours and then makes the profile; the
 * view and the channel profile are built on first use by MakeView and GetChannelProfile. Setters
 * compare, store and then notify the control tree or the observers. LoadFile and SaveFile wrap
 * Load and SaveChunk, collect what went wrong in m_lastError and log it. The destructor takes
 * things down in the order of who points at whom.
 */
#include "analysis/session/DelvarSession.h"

#include "analysis/builtinmaths/BuiltinMathsFactory.h"

#include "AnalysisStrings.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/session/SafeNames.h"
#include "analysis/session/SessionLayoutCommands.h"
#include "analysis/session/UserPrefsManager.h"
#include "analysis/symbols/SchemeColorLookup.h"
#include "analysis/symbols/FormulaSymbols.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "core/AppContext.h"
#include "core/DocumentFileTypes.h"
#include "core/chunks/ChunkFile.h"
#include "core/chunks/ChunkNameTable.h"
#include "core/chunks/XML10ChunkWriter.h"
#include "core/files/MovePath.h"
#include "core/prefs/PrefAccess.h"
#include "core/notifier/ObserverEvents.h"
#include "core/tpath.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "display/session/SessionWindow.h"
#include "display/window/CustomControl.h"
#include "markers/profile/ProfileDataView.h"

namespace {

constexpr unsigned kTemporaryMathsFlags = 0xB0;
constexpr unsigned kInternalMathsFlags = 0xC4;

} // namespace

CDelvarSession::CDelvarSession() : m_workbooks(std::make_unique<CWorkbooks>(this)) {}

CDelvarSession::~CDelvarSession()
{
    SavePrefToUser(L"OpenDataOnUnload");
    // Observers hear of the end while the members they may still ask for exist.
    NotifyObservers(kNotifyDestroyed);
    CloseProgressScreen();
    // The view was built on bare pointers to the workbooks and the profile, so it goes before
    // both.
    m_view.reset();
    // Emptied while m_workbooks still points to the list, because reset clears the pointer before
    // the list is destroyed.
    m_workbooks->RemoveAll();
    m_workbooks.reset();
    // Both point into items owned by the channel profile, so they are cleared before it goes.
    m_temporaryMaths = nullptr;
    m_internalMaths = nullptr;
    m_channelProfile.reset();
    m_profile.reset();
    // The formula symbols were given bare pointers to the three lookups in Initialise. They must
    // drop them before the lookups are freed, and the lookups in turn go before the schemes they
    // read.
    GetFormulaSymbols()->ForgetColorSchemes(m_componentColors.get(), m_channelColors.get(), m_rangeKeyColors.get());
    m_channelColors.reset();
    m_rangeKeyColors.reset();
    m_componentColors.reset();
    if (m_componentScheme) m_componentScheme->Unsubscribe(this, 0);
    m_componentScheme.reset();
    m_channelScheme.reset();
    m_rangeKeyScheme.reset();
    ReleaseNotifier(m_notifier);
}

void CDelvarSession::Initialise(IProject* project, IPlugin* plugin)
{
    m_name = L"Analysis";
    // Set before the profile is made, since GetProfile asks the project which kind to create.
    m_project = project;
    m_plugin = plugin;
    m_componentScheme = std::make_unique<CComponentColorScheme>(this);
    m_channelScheme = std::make_unique<CChannelColorScheme>(this);
    m_rangeKeyScheme = std::make_unique<CRangeKeyColorScheme>(this);
    m_componentScheme->Subscribe(this, kColorSchemeChanged);
    m_componentColors = std::make_unique<CSchemeColorLookup>(m_componentScheme.get());
    m_channelColors = std::make_unique<CSchemeColorLookup>(m_channelScheme.get());
    m_rangeKeyColors = std::make_unique<CSchemeColorLookup>(m_rangeKeyScheme.get());
    // The built-in colours, then the user's over them, or the supplied
    // defaults when the user has none.
    tstring prefs = CUserPrefsManager::GetUserPrefsPath();
    if (prefs.empty() || !tpath(prefs).Exists()) prefs = CUserPrefsManager::GetDefaultPrefsPath();
    // With neither file present the path passed is empty, so the load step runs in that case too.
    CUserPrefsManager::LoadUserPrefs(prefs.empty() || !tpath(prefs).Exists() ? tstring() : prefs, this);
    GetFormulaSymbols()->SetColorSchemes(m_componentColors.get(), m_channelColors.get(), m_rangeKeyColors.get());
    // Called for its effect: the profile is made now, and its load messages are logged at the
    // start rather than at some later first use.
    GetProfile();
}

INotifier* CDelvarSession::GetNotifier()
{
    // Made on the first request. NotifyObservers does not make one, so an event sent before anyone
    // asked for the notifier is dropped.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CDelvarSession::NotifyObservers(DWORD events)
{
    if (m_notifier) m_notifier->Notify(static_cast<CSubject*>(this), events);
}

void CDelvarSession::OnNotify(ISubject* subject, DWORD events)
{
    // The component scheme is the one this session subscribes to. The cast goes to the same base
    // that a subject is announced by, as the address of a base part can differ from that of the
    // whole object.
    if (m_componentScheme && subject == static_cast<CSubject*>(m_componentScheme.get()) &&
        (events & kColorSchemeChanged))
        GetControlRoot()->NotifyColorSchemesChanged(m_componentScheme.get());
}

ISubject* CDelvarSession::GetIndexedColorScheme()
{
    return m_channelScheme.get();
}

ISubject* CDelvarSession::GetSecondIndexedColorScheme()
{
    return m_rangeKeyScheme.get();
}

CColorScheme* CDelvarSession::GetIndexedColorScheme(int which)
{
    // 0 is the channel scheme and 1 the range key scheme; other numbers give null, which callers
    // have to expect.
    if (which == 0) return m_channelScheme.get();
    if (which == 1) return m_rangeKeyScheme.get();
    return nullptr;
}

CProfileComponentClass* CDelvarSession::FindComponentClass(const tstring& dataSourceName, const char* typeName)
{
    // A null type name ends the search before the data view is looked up, so the result is null
    // for a missing type name, view or class alike.
    CProfileDataView* view = typeName ? GetProfile()->FindDataView(dataSourceName) : nullptr;
    return view ? view->GetComponentClass(typeName) : nullptr;
}

bool CDelvarSession::HasProfileCapability(DWORD mask)
{
    return GetProfile() && GetProfile()->HasFlag(mask);
}

bool CDelvarSession::StepOutingView(OutingStep step)
{
    CDelvarProfile* profile = GetProfile();
    if (!profile) return false;
    switch (step) {
    case OutingStep::ZoomIn: profile->ZoomOutingIn(); break;
    case OutingStep::ZoomOut: profile->ZoomOutingOut(); break;
    case OutingStep::ZoomFull: profile->ZoomOutingFull(); break;
    case OutingStep::ZoomDefault: profile->ZoomOutingDefault(); break;
    case OutingStep::PanLeft: profile->PanOutingLeft(); break;
    case OutingStep::PanRight: profile->PanOutingRight(); break;
    }
    // True means that a profile took the step, not that the view changed.
    return true;
}

bool CDelvarSession::GetDefaultTimeExtent(CRange* range, double& start, double& end)
{
    // Without a range the caller's start and end stay as they were.
    if (!range) return false;
    GetProfile()->GetDefaultTimeExtent(start, end, range);
    return true;
}

bool CDelvarSession::DrawFormulaSymbol(int symbol, HDC dc, int x, int y, bool print)
{
    CFormulaSymbols* symbols = GetFormulaSymbols();
    if (!symbols) return false;
    if (print)
        symbols->DrawTransparent(symbol, dc, x, y);
    else
        symbols->Draw(symbol, dc, x, y);
    return true;
}

COLORREF CDelvarSession::GetFormulaSymbolColor(int symbol, bool print)
{
    CFormulaSymbols* symbols = GetFormulaSymbols();
    // White stands in when there are no formula symbols to ask.
    return symbols ? symbols->GetSymbolColor(symbol, print) : RGB(255, 255, 255);
}

CColorLookup* CDelvarSession::GetComponentColorLookup() const
{
    return m_componentColors.get();
}

CColorLookup* CDelvarSession::GetChannelColorLookup() const
{
    return m_channelColors.get();
}

CColorLookup* CDelvarSession::GetRangeKeyColorLookup() const
{
    return m_rangeKeyColors.get();
}

CControlContainer* CDelvarSession::GetControlRoot() const
{
    return m_workbooks->GetControlRoot();
}

IVxlWindow* CDelvarSession::GetWindow()
{
    return MakeView();
}

CDelvarSessionView* CDelvarSession::MakeView()
{
    // Built on first need, and building it makes the profile as well. Code that merely updates or
    // closes an existing view tests m_view instead, so that it doesn't create a view just to do
    // so.
    if (!m_view) {
        m_view = std::make_unique<CDelvarSessionView>(m_workbooks.get(), GetProfile());
        m_view->SetLabel(m_name.c_str());
        m_view->m_icon.SetValue(IDI_DELVARER_SESSION);
        m_view->SetThemedBackground(false);
    }
    return m_view.get();
}

void CDelvarSession::SetOverlaysEnabled(int enabled)
{
    // Nothing is sent for an unchanged value. The comparison is between plain ints, so going from
    // 1 to 2 does notify, although SaveChunk writes both as 1. The three setters below compare in
    // the same way.
    if (enabled == m_overlaysEnabled) return;
    m_overlaysEnabled = enabled;
    GetControlRoot()->NotifyOverlaysChanged();
}

void CDelvarSession::SetLocked(int locked)
{
    if (locked == m_locked) return;
    m_locked = locked;
    GetControlRoot()->NotifyLockChanged();
}

void CDelvarSession::SetWorksheetSelectOpen(int open)
{
    if (open == m_worksheetSelectOpen) return;
    m_worksheetSelectOpen = open;
    GetControlRoot()->NotifyWorksheetSelectOpenChanged(open != 0);
}

void CDelvarSession::SetSingleColorForMain(int single)
{
    if (single == m_singleColorForMain) return;
    m_singleColorForMain = single;
    GetControlRoot()->NotifySingleColorForMainChanged();
}

void CDelvarSession::LogError(const tstring& message) const
{
    IAppContext* context = GetAppContext();
    // The message goes in as an argument and not as the format, so a percent sign in a file name
    // is not read as a placeholder. Without a context or a log the message is dropped.
    if (ILogMgr* log = context ? context->GetLogMgr() : nullptr) log->Log(LogLevel::Error, L"%1!s!", message.c_str());
}

int CDelvarSession::IsActive()
{
    return m_project && m_project->GetActiveSession() == static_cast<ISession*>(this);
}

int CDelvarSession::QueryProfileState(int)
{
    // Reads m_profile directly: a state query must not be what creates the profile.
    return m_profile && m_profile->StepAnimation();
}

int CDelvarSession::ExecuteCommand(int commandId)
{
    IActionHandler* project = m_project ? m_project->GetActionHandler() : nullptr;
    // Without a project or its action handler the command counts as not executed.
    return project && project->ExecuteAction(commandId);
}

HICON CDelvarSession::GetIcon()
{
    // Loaded once at the system's icon size and kept in m_icon, which the returned handle belongs
    // to.
    if (!m_icon.m_hIcon) m_icon.Load(IDI_DELVARER_SESSION, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
    return m_icon.m_hIcon;
}

int CDelvarSession::SetName(const wchar_t* name)
{
    SetName(tstring(name ? name : L""));
    return true;
}

int CDelvarSession::Rename(const wchar_t* name)
{
    tstring error;
    // Unlike SetName, this also moves the session's folder. The reason for a refusal goes to the
    // log, as this form has no way to return a text.
    if (Rename(tstring(name ? name : L""), &error)) return true;
    LogError(error);
    return false;
}

void CDelvarSession::SetName(const tstring& name)
{
    if (name == m_name) return;
    m_name = name;
    // The label is updated if there is a view; one made later takes m_name in MakeView.
    if (m_view) m_view->SetLabel(m_name.c_str());
    NotifyObservers(kEventRenamed);
}

// Moves the session's folder first and changes the name after that, so that a failed move leaves
// both as they were. An unsafe name is refused before a path is built from it, and an unchanged
// name succeeds without touching the disk.
bool CDelvarSession::Rename(const tstring& name, tstring* error)
{
    auto fail = [error](tstring message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (!IsSafeFileName(name))
        return fail(FormatString(L"'%s' cannot be the name of a session: it cannot be a folder name.", name.c_str()));
    if (name == m_name) return true;
    const tstring oldFolder = GetSessionFolder();
    const tstring oldName = m_name;
    // The name is swapped for a moment so that GetSessionFolder gives the folder belonging to the
    // new name. The member is set directly, not through SetName, so no observer hears of the swap,
    // and it is put back before the step that can fail.
    m_name = name;
    const tstring newFolder = GetSessionFolder();
    m_name = oldName;
    DWORD code = 0;
    // A session without a folder on disk has nothing to move and simply takes the name.
    if (tpath(oldFolder).Exists() && !MovePath(oldFolder, newFolder, &code)) {
        return fail(FormatString(L"The session folder '%s' could not be moved to '%s' (error %lu); the session keeps its name.",
                                 oldFolder.c_str(), newFolder.c_str(), code));
    }
    // Comes last, so that observers who look for the files on hearing of the new name find the
    // folder already there.
    SetName(name);
    return true;
}

int CDelvarSession::GetFolder(wchar_t* buffer, int* capacity)
{
    return CopyToCallerBuffer(GetSessionFileRef(), buffer, capacity);
}

void CDelvarSession::Activate()
{
    // The view comes up before the workbook inside it; Deactivate goes the other way round.
    MakeView()->Activate();
    if (CWorkbook* workbook = GetActiveWorkbook()) workbook->Activate();
}

void CDelvarSession::Deactivate()
{
    if (CWorkbook* workbook = GetActiveWorkbook()) workbook->Deactivate();
    if (m_view) m_view->Deactivate();
}

int CDelvarSession::TranslateAccelerator(MSG* message)
{
    // A merged profile sees the message before the filter below, so it also gets messages that are
    // not keys. A null message passes through here and then fails the filter as kind 0.
    if (m_profile && m_profile->IsMerged() && m_profile->TranslateAccelerator(message)) return true;
    const UINT kind = message ? message->message : 0;
    if (kind != WM_KEYDOWN && kind != WM_KEYUP && kind != WM_SYSKEYDOWN && kind != WM_SYSKEYUP) return false;
    // Runs for key releases as well, which is why they pass the first filter: letting go of Shift
    // has to end the move mode. The second filter then stops releases from being treated as
    // commands.
    UpdateMoveMode();
    // Keys with Alt come as system keys (Alt+Page Up/Down of the colour bands).
    if (kind != WM_KEYDOWN && kind != WM_SYSKEYDOWN) return false;
    // The focused component's keys first, then its worksheet's, then the
    // session window's (digit shortcuts, workbook and profile commands).
    if (TranslateControlAccelerator(message)) return true;
    CSessionWindow* window = m_view ? m_view->GetSessionWindow() : nullptr;
    // The window may exist without a handle yet, and then the key is left unhandled.
    return window && window->m_hWnd && window->TranslateAccelerator(message);
}

// Move mode is on while Shift is the one key held down. With a locked session, or when the key
// state cannot be read, it is switched off.
void CDelvarSession::UpdateMoveMode()
{
    CWorkbookSheet* sheet = GetActiveWorksheet();
    if (!sheet) return;
    bool moveMode = false;
    BYTE keys[256] = {};
    if (!m_locked && GetKeyboardState(keys)) {
        for (int key = 0; key < 256; ++key) {
            // The high bit marks a key that is down. Left Shift alone sets codes 16 and 160, both
            // accepted, so the result is true. Shift with A sets 16 first and then 65, which turns
            // the result to false and ends the loop. Mouse buttons have codes in this array too,
            // so Shift with a button held also gives false.
            if ((keys[key] & 0x80) == 0) continue;
            if (key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT) {
                moveMode = true;
                continue;
            }
            moveMode = false;
            break;
        }
    }
    sheet->SetHasFocus(moveMode);
}

CWorkbook* CDelvarSession::GetActiveWorkbook() const
{
    // The list is tested because the destructor has already reset it while later members are still
    // being taken down.
    return m_workbooks ? m_workbooks->GetActive() : nullptr;
}

void CDelvarSession::SetActiveWorkbook(CWorkbook* workbook)
{
    m_workbooks->SetActive(workbook);
}

CWorkbookSheet* CDelvarSession::GetActiveWorksheet() const
{
    CWorkbook* workbook = GetActiveWorkbook();
    return workbook ? workbook->GetActiveWorksheet() : nullptr;
}

void CDelvarSession::NewWorkbook()
{
    std::unique_ptr<CWorkbook> made = m_workbooks->CreateWorkbook();
    // Named before it is added, so that the list receives it with a name not yet in use.
    made->SetName(m_workbooks->MakeUniqueName(LoadResourceString(IDS_WORKBOOK)));
    CWorkbook* workbook = m_workbooks->AddWorkbook(std::move(made));
    // AddWorkbook takes the ownership and returns a plain pointer, null when it refused the
    // workbook; then nothing is activated.
    if (!workbook) return;
    // The worksheet goes in before the workbook becomes active, so whoever reacts to the
    // activation finds a sheet there.
    AddDefaultWorksheet(workbook);
    m_workbooks->SetActive(workbook);
}

void CDelvarSession::AddDefaultWorksheet(CWorkbook* workbook)
{
    CWorksheets* sheets = workbook->GetWorksheets();
    std::unique_ptr<CWorkbookSheet> made = sheets->CreateWorksheet();
    if (!made) return;
    made->SetName(sheets->MakeUniqueName(LoadResourceString(IDS_WORKSHEET)));
    // The sheet is made active within its workbook, and that just when the list accepted it.
    if (CWorkbookSheet* sheet = sheets->AddWorksheet(std::move(made))) sheets->SetActive(sheet);
}

bool CDelvarSession::AddWorkbookWithDialog()
{
    // The dialog proposes a free name, but the user may type another. The callback therefore
    // reports false when AddWorkbook refuses the workbook, and true once the workbook has its
    // sheet and is active.
    const bool added = AskForName(
        m_view ? m_view->GetHwnd() : nullptr, {IDS_ADD_WORKBOOK_CAPTION, IDS_ADD_WORKBOOK_PROMPT, IDS_WORKBOOK_NAME_TAKEN},
        m_workbooks->MakeUniqueName(LoadResourceString(IDS_WORKBOOK)), [this](const tstring& name, tstring&) {
            std::unique_ptr<CWorkbook> made = m_workbooks->CreateWorkbook();
            made->SetName(name);
            CWorkbook* workbook = m_workbooks->AddWorkbook(std::move(made));
            if (!workbook) return false;
            AddDefaultWorksheet(workbook);
            m_workbooks->SetActive(workbook);
            return true;
        });
    // The focus goes back to the view whether or not a workbook was added.
    if (m_view) m_view->SetFocus();
    return added;
}

// Makes the profile on first use, from the kind the project names, or an empty kind without a
// project. Its load message and the notice about an unknown kind are logged at that moment, so
// they appear once per session and not on later calls.
CDelvarProfile* CDelvarSession::GetProfile()
{
    if (!m_profile) {
        const wchar_t* kind = m_project ? m_project->GetProfileName() : nullptr;
        m_profile = CDelvarProfile::Create(kind ? kind : L"");
        // The profile is stored before it is initialised: if it asks the session for its profile
        // during this call, it finds itself instead of starting a second one.
        m_profile->Initialise(this);
        if (!m_profile->GetLoadMessage().empty()) LogError(m_profile->GetLoadMessage());
        if (m_profile->IsFallback())
            LogError(FormatString(L"The project's kind '%s' is not known; the analysis uses the engine profile.",
                                  kind ? kind : L""));
    }
    return m_profile.get();
}

namespace {

// The session's own maths files: named blocks with flags of their own.
void NameMaths(CSessionChannelProfile::CMathItem* item, const wchar_t* name, unsigned flags)
{
    // An item holds a data block and a maths block; both get the same name and flags so that they
    // agree whichever of the two is asked.
    item->GetDataBlock()->SetName(name);
    item->GetDataBlock()->SetFlags(flags);
    item->GetMathBlock()->SetName(name);
    item->GetMathBlock()->SetFlags(flags);
}

} // namespace

CSessionChannelProfile* CDelvarSession::GetChannelProfile(bool create)
{
    // With create false this just looks: null means that the channel profile has not been needed
    // yet.
    if (m_channelProfile || !create) return m_channelProfile.get();
    // Stored before it is filled, so that a call back into this method during loading gets this
    // object and does not build another.
    m_channelProfile = std::make_unique<CSessionChannelProfile>(this, GetProfile());
    CSessionChannelProfile* profile = m_channelProfile.get();
    // The three files are optional, and one that does not exist is passed over without a message.
    if (tpath(GetOverridesFile()).Exists()) profile->LoadOverrides(GetOverridesFile());
    if (tpath(GetAliasesFile()).Exists()) profile->LoadAliases(GetAliasesFile());
    if (tpath(GetMappingsFile()).Exists()) profile->LoadImportMap(GetMappingsFile());

    auto temporary = std::make_unique<CSessionChannelProfile::CMathItem>(L"");
    NameMaths(temporary.get(), L"Temporary", kTemporaryMathsFlags);
    // The profile owns the item; the session keeps a bare pointer to its data block, valid as long
    // as the channel profile lives.
    m_temporaryMaths = profile->AddItem(std::move(temporary))->GetDataBlock();

    tpath_list files;
    tpath(GetMathsFolder()).FindFiles(L"*.xml", files, false);
    // One item for each maths file found. They come after the temporary maths and before the
    // internal maths, and that is the order of the items added here.
    for (const tpath& file : files) profile->AddItem(std::make_unique<CSessionChannelProfile::CMathItem>(file.GetString()));

    // Kept as a member because the internal item is handed a bare pointer to it.
    if (!m_mathsFactory) m_mathsFactory = std::make_unique<CBuiltinMathsFactory>(GetProfile());
    auto internal = std::make_unique<CSessionChannelProfile::CMathItem>(
        tpath(GetSessionFolder(), L"Internal Maths.xml").GetString(), m_mathsFactory.get());
    NameMaths(internal.get(), L"Internal", kInternalMathsFlags);
    m_internalMaths = profile->AddItem(std::move(internal))->GetDataBlock();
    // Comes last, when both block pointers are set, so the profile can reach the temporary and
    // internal maths from inside this call.
    GetProfile()->CreateMaths();
    return profile;
}

CDataBlock* CDelvarSession::GetTemporaryMaths()
{
    // Called for its effect: the block pointer is null until the channel profile has been built.
    GetChannelProfile(true);
    return m_temporaryMaths;
}

CDataBlock* CDelvarSession::GetInternalMaths()
{
    GetChannelProfile(true);
    return m_internalMaths;
}

void CDelvarSession::RefreshProfile()
{
    GetProfile()->RefreshChannelProfile();
}

// Files

int CDelvarSession::Load(IChunkReader* reader)
{
    tstring name;
    // The name, the version and the fitness of the name are checked before anything is changed, so
    // a refused analysis leaves the session as it was. The reason stays in m_lastError, which
    // LoadFile logs.
    if (!reader || !reader->ReadTString("Name", name)) {
        m_lastError = L"The analysis has no name.";
        return false;
    }
    int version = 0;
    // A file without a version counts as version 0 and is accepted; just versions above the
    // current one are refused.
    if (!reader->ReadInt("Version", version)) version = 0;
    if (version > kSessionFileVersion) {
        m_lastError.Format(L"The analysis file has version %d; this program reads versions up to %d.", version,
                           kSessionFileVersion);
        return false;
    }
    if (!IsSafeFileName(name)) {
        m_lastError.Format(L"The analysis is named '%s', which cannot be a folder name.", name.c_str());
        return false;
    }
    // SetName and not Rename: the name comes from the file being opened, so no folder is to be
    // moved.
    SetName(name);
    bool showOverlays = false;
    if (reader->ReadBool("ShowOverlays", showOverlays)) SetOverlaysEnabled(showOverlays ? 1 : 0);
    bool includeOverlays = false, excludeUntrusted = false;
    // The profile's defaults are the starting values, and the entries in the file are read over
    // them.
    GetProfile()->GetOverlayDefaults(includeOverlays, excludeUntrusted);
    reader->ReadBool("ExcludeUntrusted", excludeUntrusted);
    reader->ReadBool("IncludeOverlays", includeOverlays);
    // Set directly, without the notice that SetFlags sends, and before the workbooks are loaded,
    // so that they are read with the options in place.
    m_excludeUntrusted = excludeUntrusted ? 1 : 0;
    m_includeOverlays = includeOverlays ? 1 : 0;
    GetProfile()->LoadSettings(reader);
    // An analysis has one workbook list; each further one would read the
    // workbook files again.
    int extraLists = 0;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->IsNamed("DataExport")) {
            LoadDataExportSettings(child);
        } else if (child->GetId() == kChunkWorkbooks) {
            // Counts each list but loads the first. With three lists the count ends at 3, the
            // second and third are skipped and the message below names 3.
            if (extraLists++ == 0) m_workbooks->Load(child, false);
        }
    }
    if (extraLists > 1) {
        LogError(FormatString(L"The analysis '%s' lists its workbooks %d times; only the first list was read.",
                              name.c_str(), extraLists));
    }
    // The view is built on the workbooks, so its settings are read when they are loaded.
    MakeView()->Load(reader);
    return true;
}

int CDelvarSession::Save(IChunkWriter* writer)
{
    tstring error;
    if (SaveChunk(writer, &error)) return true;
    LogError(error);
    return false;
}

bool CDelvarSession::SaveChunk(IChunkWriter* writer, tstring* error)
{
    // The caller's writer stays the parent, and everything below goes into the new child. A null
    // writer takes the same path as a child that could not be made.
    IChunkWriter* chunk = writer ? writer->CreateChild("Analysis") : nullptr;
    if (!chunk) {
        if (error) *error = L"The analysis chunk could not be written.";
        return false;
    }
    chunk->WriteInt("Version", kSessionFileVersion);
    chunk->WriteTString("Name", m_name);
    chunk->WriteInt("ShowOverlays", m_overlaysEnabled ? 1 : 0);
    chunk->WriteBool("ExcludeUntrusted", m_excludeUntrusted != 0);
    chunk->WriteBool("IncludeOverlays", m_includeOverlays != 0);
    GetProfile()->SaveSettings(chunk);
    SaveDataExportSettings(chunk);
    // A session whose view was never needed writes no view settings; saving does not create one.
    if (m_view) m_view->Save(chunk);
    // The result of the whole chunk is that of the workbooks, who also fill in the error.
    return m_workbooks->Save(chunk, error);
}

int CDelvarSession::LoadFile(const wchar_t* path)
{
    m_lastError.clear();
    IChunkReader* root = nullptr;
    if (!OpenChunkFile(path ? path : L"", root, &m_lastError) || !root) {
        if (m_lastError.empty()) m_lastError = L"The analysis file could not be read.";
        LogError(m_lastError);
        return false;
    }
    bool loaded = false;
    bool found = false;
    // Stops after the first analysis chunk, even if it was refused. Found and loaded are kept
    // apart so that the reason Load gave is not overwritten by the message for a file without an
    // analysis.
    for (IChunkReader* child = root->GetFirstChild(); child && !found; child = root->GetNextChild()) {
        if (!child->IsNamed("Analysis")) continue;
        found = true;
        loaded = Load(child);
    }
    if (!found) m_lastError = L"The file holds no analysis.";
    // Released on the one path that leads on from a successful open; the child readers come from
    // this root and are not used after it.
    root->Release();
    if (!loaded) LogError(FormatString(L"%s: %s", path ? path : L"", m_lastError.c_str()));
    return loaded;
}

int CDelvarSession::SaveFile()
{
    // Success is judged at the end by this text being empty, so it must start empty. A failed step
    // adds a line and the next still runs, so one unwritable file does not keep the others from
    // being saved.
    m_lastError.clear();
    auto append = [this](const tstring& message) { m_lastError += (m_lastError.empty() ? L"" : L"\n") + message; };
    // Read directly and not through GetChannelProfile(true): a channel profile that was never
    // built has nothing to write, and saving should not load it.
    if (CSessionChannelProfile* profile = m_channelProfile.get()) {
        if (!profile->SaveOverrides(GetOverridesFile())) append(L"The channel overrides could not be written to " + GetOverridesFile() + L".");
        if (!profile->SaveAliases(GetAliasesFile())) append(L"The alias channels could not be written to " + GetAliasesFile() + L".");
        if (!profile->SaveImportMap(GetMappingsFile())) append(L"The channel import map could not be written to " + GetMappingsFile() + L".");
    }
    const tstring path = ResolveProjectPath(GetSessionFileRef());
    CXML10ChunkWriterRoot* root = nullptr;
    tstring reason;
    if (!CreateChunkFile(path, root, &reason) || !root) {
        append(FormatString(L"The analysis file '%s' could not be created. %s", path.c_str(), reason.c_str()));
    } else {
        tstring workbooksError;
        if (!SaveChunk(root, &workbooksError)) append(workbooksError);
        // Written even when a workbook failed above, so the rest of the analysis is still stored.
        if (!root->Save()) append(FormatString(L"The analysis file '%s' could not be written. %s", path.c_str(),
                                               root->GetSaveError().c_str()));
        root->Release();
    }
    if (!m_lastError.empty()) LogError(m_lastError);
    return m_lastError.empty();
}

// Colours

void CDelvarSession::SetColorSchemeName(const tstring& name)
{
    // The flag is part of the comparison, as a supplied scheme and a user's scheme of one name are
    // different choices.
    if (name == m_schemeName && !m_userScheme) return;
    m_schemeName = name;
    m_userScheme = false;
    NotifyObservers(kEventSchemeNameChanged);
}

void CDelvarSession::SetUserColorSchemeName(const tstring& name)
{
    // An empty name means the default scheme, which is not a user's, so the flag must end up
    // false.
    if (name.empty()) {
        SetColorSchemeName(name);
        return;
    }
    if (name == m_schemeName && m_userScheme) return;
    m_schemeName = name;
    m_userScheme = true;
    NotifyObservers(kEventSchemeNameChanged);
}

bool CDelvarSession::WriteUserPrefs()
{
    return CUserPrefsManager::SaveUserPrefs(CUserPrefsManager::GetUserPrefsPath(), this);
}

void CDelvarSession::SaveUserPrefs()
{
    if (!WriteUserPrefs())
        LogError(L"The colour preferences could not be written to " + CUserPrefsManager::GetUserPrefsPath() + L".");
}

void CDelvarSession::GetFlags(short* flags)
{
    if (!flags) return;
    // Packs two options into one short: byte 0 is include overlays, byte 1 exclude untrusted. In
    // the byte order of Windows, the first set to 1 and the second to 0 give 0x0001, and both set
    // to 1 give 0x0101. SetFlags reads the same layout.
    auto* bytes = reinterpret_cast<BYTE*>(flags);
    bytes[0] = m_includeOverlays;
    bytes[1] = m_excludeUntrusted;
}

void CDelvarSession::SetFlags(short* flags)
{
    if (!flags) return;
    const auto* bytes = reinterpret_cast<const BYTE*>(flags);
    // Both bytes are compared before either is stored, so a change of both options leads to a
    // single notice.
    if (bytes[0] == m_includeOverlays && bytes[1] == m_excludeUntrusted) return;
    m_includeOverlays = bytes[0];
    m_excludeUntrusted = bytes[1];
    GetControlRoot()->NotifyAutoScaleOptionsChanged();
}

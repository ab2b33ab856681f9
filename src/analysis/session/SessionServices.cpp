// The session's services beyond its state: the splash screen, the
// preference it keeps, and the data-export settings shared by all sessions.
#include "analysis/session/DelvarSession.h"

#include <cwchar>

#include "AnalysisStrings.h"
#include "core/AppContext.h"
#include "core/ResourceModules.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/prefs/PrefAccess.h"
#include "analysis/session/DelvarColorSchemePropPage.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarOptions.h"
#include "analysis/session/DelvarSessionView.h"
#include "interfaces/host/HostServices.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/screens/VxlSplashScreen.h"
#include "platform/gdi/Bitmap.h"

namespace {

// Shared by every session of the process; plain values, so that nothing
// here needs a destructor at unload.
// Long enough for the longest path the file dialogs hand out.
constexpr size_t kExportPathLength = 32768;

// An empty path means that none is set yet: GetDataExportPath then looks in the preferences.
struct DataExportSettings {
    wchar_t path[kExportPathLength];
    int selection;
    bool csv;
    int rate;
    int flags;
};
DataExportSettings g_export = {{}, 0, false, 0, 0};

// Keeps bits 0, 1, 4 and 5, so 0x7F is stored as 0x33.
constexpr int kExportFlagsMask = 0x33;

constexpr int kOptionsHelpId = 45;
// The page the options dialog last ended on with OK, for every session of
// the process; -1 before the first.
int g_lastOptionsPage = -1;

} // namespace

IVxlSplashScreen* CDelvarSession::CreateSplashScreen()
{
    // One screen at a time: a second request replaces the first, whose
    // thread would otherwise run on unowned.
    CloseProgressScreen();
    HINSTANCE module = CResourceModules::Instance().FindResourceModule(MAKEINTRESOURCEW(IDB_DELVARER_SPLASH), RT_BITMAP);
    platform::Bitmap bitmap;
    bitmap.LoadImage(module, IDB_DELVARER_SPLASH);
    auto* screen = new CVxlSplashScreen;
    // m_splash is set only after a successful start, so a screen that did not start is deleted
    // here and CloseProgressScreen never meets it.
    if (!screen->Start()) {
        delete screen;
        return nullptr;
    }
    m_splash = screen;
    // Detach gives the handle up to the screen, so it does not go with the local bitmap. Without a
    // bitmap the screen still runs.
    if (!bitmap.IsNull()) m_splash->SetBitmap(bitmap.Detach());
    return m_splash;
}

void CDelvarSession::CloseProgressScreen()
{
    if (!m_splash) return;
    CVxlSplashScreen* screen = m_splash;
    // Cleared before the close, so that the member never points at a screen being deleted.
    m_splash = nullptr;
    screen->Close();   // stops its thread and deletes it
}

void CDelvarSession::ShowOptions()
{
    ShowOptionsDialog(nullptr, nullptr);
}

void CDelvarSession::EditColorScheme(int* channelRow)
{
    // Without a row nothing opens: two null pointers would ask ShowOptionsDialog for the plain
    // options instead.
    if (channelRow) ShowOptionsDialog(channelRow, nullptr);
}

void CDelvarSession::EditColorSchemeItem(int* rangeKeyRow)
{
    if (rangeKeyRow) ShowOptionsDialog(nullptr, rangeKeyRow);
}

// The row pointers work both ways: the row to show goes in, and after OK the row last chosen comes
// back. On any other ending they are left untouched. Both null means the plain options dialog.
bool CDelvarSession::ShowOptionsDialog(int* channelRow, int* rangeKeyRow)
{
    CVxlPagedDialog dialog;
    IAppContext* context = GetAppContext();
    // These pages come before the session's own two, so the remembered page index counts them as
    // well.
    if (IConsole* frame = context ? context->GetMainFrame() : nullptr) frame->AddPreferencePages(&dialog);
    dialog.AddPage(new CDelvarOptions(this));
    // The pointer is used again after DoModal to read the rows, so the page must live as long as
    // the dialog.
    auto* colours = new CDelvarColorSchemePropPage(this);
    dialog.AddPage(colours);
    if (channelRow) {
        colours->SetChannelRow(*channelRow);
        dialog.SetActivePage(colours);
    } else if (rangeKeyRow) {
        colours->SetRangeKeyRow(*rangeKeyRow);
        dialog.SetActivePage(colours);
    } else if (g_lastOptionsPage >= 0) {
        dialog.SetActivePage(dialog.GetPage(g_lastOptionsPage));
    }
    dialog.m_label.Assign(IDS_OPTIONS_CAPTION);
    dialog.SetHelpId(kOptionsHelpId);
    // The session's own view owns the dialog if it has a window, otherwise the main window,
    // otherwise none.
    HWND owner = m_view && m_view->GetHwnd() ? m_view->GetHwnd() : (context ? context->GetMainWindow() : nullptr);
    if (dialog.DoModal(owner) != CVxlBaseDialog::kEndedByOK) return false;
    if (channelRow) *channelRow = colours->GetChannelRow();
    if (rangeKeyRow) *rangeKeyRow = colours->GetRangeKeyRow();
    // Only the plain dialog remembers its page. Opening it for a colour row does not change where
    // the options start next time.
    if (!channelRow && !rangeKeyRow) g_lastOptionsPage = dialog.GetPageIndex(dialog.GetActivePage());
    return true;
}

bool CDelvarSession::GetOpenDataOnUnload() const
{
    // On unless the preference holds 0.
    return ReadPrefInt(L"OpenDataOnUnload", 1) != 0;
}

void CDelvarSession::SetOpenDataOnUnload(bool open)
{
    if (IPrefsMgr* prefs = PrefsManager()) prefs->SetInt(L"OpenDataOnUnload", open ? 1 : 0);
}

tstring CDelvarSession::GetDataExportPath()
{
    // Taken from the preferences when first needed. While the path is still empty, each call tries
    // again.
    if (g_export.path[0] == L'\0' && PrefsManager()) SetDataExportPath(ReadPrefText(L"LoggedDataFolder"));
    return g_export.path;
}

void CDelvarSession::SetDataExportPath(const tstring& path)
{
    // wcsncpy writes no terminator when the text fills the whole count, hence the line after it. A
    // longer path is cut to 32767 characters.
    wcsncpy(g_export.path, path.c_str(), kExportPathLength - 1);
    g_export.path[kExportPathLength - 1] = L'\0';
}

int CDelvarSession::GetDataExportSelection()
{
    return g_export.selection;
}

void CDelvarSession::SetDataExportSelection(int selection)
{
    // A value outside 0 to 2 becomes 1 and is not moved to the nearer end: -1 and 5 both give 1.
    g_export.selection = selection >= 0 && selection <= 2 ? selection : 1;
}

bool CDelvarSession::GetDataExportCsv()
{
    return g_export.csv;
}

void CDelvarSession::SetDataExportCsv(int csv)
{
    g_export.csv = csv != 0;
}

int CDelvarSession::GetDataExportRate()
{
    return g_export.rate;
}

void CDelvarSession::SetDataExportRate(int rate)
{
    // Above the limit the rate falls back to 0: 1000 is kept, 1001 is stored as 0.
    g_export.rate = rate >= 0 && rate <= 1000 ? rate : 0;
}

int CDelvarSession::GetDataExportFlags()
{
    return g_export.flags;
}

void CDelvarSession::SetDataExportFlags(int flags)
{
    g_export.flags = flags & kExportFlagsMask;
}

void CDelvarSession::GetDataExportChoices(DataExportChoices& choices)
{
    // Through the getter, which fills an unset path from the preferences.
    choices.path = GetDataExportPath();
    choices.extent = GetDataExportSelection();
    choices.format = GetDataExportCsv() ? 1 : 0;
    choices.rate = GetDataExportRate();
    choices.flags = GetDataExportFlags();
}

void CDelvarSession::SetDataExportChoices(const DataExportChoices& choices)
{
    // Through the setters, so that the same ranges and flag mask hold here. Any format other than
    // 0 turns CSV on and is read back as 1.
    SetDataExportPath(choices.path);
    SetDataExportSelection(choices.extent);
    SetDataExportCsv(choices.format);
    SetDataExportRate(choices.rate);
    SetDataExportFlags(choices.flags);
}

// 1 for a track profile, 2 for a drag profile, 0 for another kind or none.
int CDelvarSession::GetProfileExportFlags()
{
    CDelvarProfile* profile = GetProfile();
    if (!profile) return 0;
    if (profile->IsTrackProfile()) return 1;
    return dynamic_cast<CDelvarDragProfile*>(profile) ? 2 : 0;
}

bool CDelvarSession::LoadDataExportSettings(IChunkReader* reader)
{
    if (!reader) return false;
    tstring path;
    // A missing path leaves the present one in place, unlike the numbers below, which take
    // defaults.
    if (reader->ReadTString("Path", path)) SetDataExportPath(path);
    int value = 1;
    // One variable serves all three reads, so each failed read must set its own default; otherwise
    // the value read before it could slip through. The defaults are 1 for the selection, 0 for the
    // rate and 1 for the flags.
    if (!reader->ReadInt("Selection", value)) value = 1;
    SetDataExportSelection(value);
    if (!reader->ReadInt("Rate", value)) value = 0;
    SetDataExportRate(value);
    if (!reader->ReadInt("Flags", value)) value = 1;
    SetDataExportFlags(value);
    return true;
}

void CDelvarSession::SaveDataExportSettings(IChunkWriter* writer)
{
    // Saving makes the "DataExport" chunk itself, while loading reads straight from the reader it
    // is given, which must already stand at that chunk.
    IChunkWriter* chunk = writer ? writer->CreateChild("DataExport") : nullptr;
    if (!chunk) return;
    // Written as it stands, without the getter: a path never set is saved empty, and after loading
    // it is looked up in the preferences again.
    chunk->WriteStringW("Path", g_export.path);
    chunk->WriteInt("Selection", g_export.selection);
    chunk->WriteInt("Rate", g_export.rate);
    chunk->WriteInt("Flags", g_export.flags);
}

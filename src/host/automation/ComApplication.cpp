/*
 * Lets automation clients read application properties, run project and help commands, and list
 * recent projects. Properties and commands are forwarded to the main frame; without a frame, text
 * properties are empty and commands succeed without doing anything. The recent projects are
 * gathered into a list of small COM objects on first request, and that list is then kept. Work
 * that builds strings or calls into the frame runs inside platform::Guarded.
 */
#include "host/automation/ComApplication.h"

#include <ctime>
#include <cwchar>

#include "core/tpath.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "core/PluginVersionInfo.h"
#include "host/projects/RecentProjects.h"
#include "platform/com/Automation.h"

namespace {

constexpr size_t kTimeTextLength = 255;

} // namespace

CComRecentFile::CComRecentFile(const CRecentProject& entry)
    : m_name(entry.name), m_path(entry.path.GetString()), m_lastOpened(entry.lastOpened)
{
}

STDMETHODIMP CComRecentFile::get_Name(BSTR* name)
{
    return platform::Guarded([&] { return platform::ToBstr(m_name, name); });
}

STDMETHODIMP CComRecentFile::get_Path(BSTR* path)
{
    return platform::Guarded([&] { return platform::ToBstr(m_path, path); });
}

// Converts to local time and formats it in the long date and time form of the current locale. It
// returns false, leaving the text untouched, when the time cannot be converted, as with a negative
// one, or when the result does not fit the buffer.
bool CComRecentFile::FormatLastUsed(int64_t secondsSince1970, tstring& text)
{
    const __time64_t time = secondsSince1970;
    struct tm local {};
    if (_localtime64_s(&local, &time) != 0) return false;
    // One character longer than the size given to wcsftime and filled with zeros, so the text is
    // terminated.
    wchar_t buffer[kTimeTextLength + 1] = {};
    if (wcsftime(buffer, kTimeTextLength, L"%#c", &local) == 0) return false;
    text = buffer;
    return true;
}

STDMETHODIMP CComRecentFile::get_LastUsed(BSTR* dateTime)
{
    if (!dateTime) return E_POINTER;
    return platform::Guarded([&] {
        tstring text;
        // A time that cannot be shown is reported as S_FALSE, which is still a success code, so a
        // script does not stop on it.
        if (!FormatLastUsed(m_lastOpened, text)) return S_FALSE;
        return platform::ToBstr(text, dateTime);
    });
}

STDMETHODIMP CComRecentFile::get_ProjectPath(BSTR* projectPath)
{
    return platform::Guarded([&] {
        wchar_t full[MAX_PATH] = {};
        const DWORD length = GetFullPathNameW(m_path.c_str(), MAX_PATH, full, nullptr);
        // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too
        // small. A path of 300 characters gives 301, which is not below MAX_PATH (260), so the
        // stored path is used as it stands.
        const tstring file = length && length < MAX_PATH ? tstring(full) : m_path;
        return platform::ToBstr(tpath(file).GetFolder().GetString(), projectPath);
    });
}

// Keeps the order of the frame's recent list. An entry whose object cannot be created is left out,
// and without a frame the list stays empty.
void CComRecentFiles::Fill(CConsoleMainFrame* frame)
{
    if (!frame) return;
    for (const CRecentProject& entry : frame->GetRecentProjects().Entries()) {
        platform::ComPtr<CComRecentFile> item = platform::MakeComObject<CComRecentFile>(entry);
        if (item) m_items.push_back(std::move(item));
    }
}

// Enumeration is not offered. The out pointer is cleared first, so the caller is not left with a
// stray value beside the error.
STDMETHODIMP CComRecentFiles::_NewEnum(IUnknown** enumerator)
{
    if (enumerator) *enumerator = nullptr;
    return E_NOTIMPL;
}

// The list is a snapshot taken at the first call. Later calls return the same object, so projects
// opened in the meantime do not appear in it.
STDMETHODIMP CComApplication::get_RecentFiles(IVxlRecentFiles** recentFiles)
{
    if (!recentFiles) return E_POINTER;
    *recentFiles = nullptr;
    return platform::Guarded([&] {
        if (!m_recentFiles) {
            platform::ComPtr<CComRecentFiles> snapshot = platform::MakeComObject<CComRecentFiles>();
            if (!snapshot) return E_OUTOFMEMORY;
            // Filled before it is stored: if filling throws, m_recentFiles stays empty and the
            // next call starts afresh.
            snapshot->Fill(m_frame);
            m_recentFiles = std::move(snapshot);
        }
        // QueryInterface adds the reference that the caller has to release.
        return m_recentFiles->QueryInterface(__uuidof(IVxlRecentFiles), reinterpret_cast<void**>(recentFiles));
    });
}

STDMETHODIMP CComApplication::get_Name(BSTR* name)
{
    return platform::Guarded([&] {
        return platform::ToBstr(m_frame ? m_frame->GetVersionInfo().GetFileDescription() : tstring(), name);
    });
}

STDMETHODIMP CComApplication::get_Version(BSTR* version)
{
    return platform::Guarded([&] {
        return platform::ToBstr(m_frame ? m_frame->GetVersionInfo().GetFileVersion() : tstring(), version);
    });
}

STDMETHODIMP CComApplication::get_PkgVersion(BSTR* pkgVersion)
{
    return platform::Guarded([&] { return platform::ToBstr(m_frame ? m_frame->GetPkgVersion() : tstring(), pkgVersion); });
}

STDMETHODIMP CComApplication::get_DemoFile(BSTR* demoFile)
{
    return platform::Guarded([&] { return platform::ToBstr(m_frame ? m_frame->GetDemoPath() : tstring(), demoFile); });
}

STDMETHODIMP CComApplication::get_PrjOpenLast(LONG* prjOpenLast)
{
    // The answer is 1 or 0, and a missing frame reads as 0.
    if (!prjOpenLast) return E_POINTER;
    *prjOpenLast = m_frame && m_frame->GetLoadPrevProject() ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CComApplication::put_PrjOpenLast(LONG value)
{
    // Values other than 0 all switch the option on. Without a frame the value is dropped and the
    // call still succeeds.
    if (m_frame) m_frame->SetLoadPrevProject(value != 0);
    return S_OK;
}

// Common path of the command methods: the command gets the frame by reference, so it need not test
// for null itself.
template <class Command>
HRESULT CComApplication::RunCommand(Command&& command)
{
    if (!m_frame) return S_OK;
    return platform::Guarded([&] {
        command(*m_frame);
        return S_OK;
    });
}

STDMETHODIMP CComApplication::ProjectNew()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OnNewProject(nullptr); });
}

STDMETHODIMP CComApplication::ProjectOpen()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OnOpenProject(nullptr); });
}

STDMETHODIMP CComApplication::ProjectLoad(BSTR filePath)
{
    const tstring path = platform::FromBstr(filePath);
    return RunCommand([&](CConsoleMainFrame& frame) {
        // An empty path loads nothing and still counts as success.
        if (!path.empty()) frame.OpenProject(path);
    });
}

STDMETHODIMP CComApplication::RunDemo()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.RunDemo(0); });
}

STDMETHODIMP CComApplication::ShowHelp()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.ShowHelpContents(); });
}

STDMETHODIMP CComApplication::ProjectStdOpenCircuit()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OpenCircuitProject(); });
}

STDMETHODIMP CComApplication::ProjectStdOpenDrag()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OpenDragProject(); });
}

STDMETHODIMP CComApplication::ProjectStdOpenRally()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OpenRallyProject(); });
}

STDMETHODIMP CComApplication::ProjectStdOpenEngine()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OpenEngineProject(); });
}

STDMETHODIMP CComApplication::HelpSendFeedback()
{
    return RunCommand([](CConsoleMainFrame& frame) { frame.OnSendFeedback(nullptr); });
}

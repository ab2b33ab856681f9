#pragma once
// The application object the start page reaches as window.external: the
// recent projects, the versions, the demo program's path, the "load the
// previous project" setting and the main frame's project and help commands.
// Not creatable: the main frame makes the one object and holds it.

#include <windows.h>

#include <cstdint>

#include "VxlApplication.h"
#include "core/ComCollection.h"
#include "core/tstring.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CConsoleMainFrame;
struct CRecentProject;

// One recent project as it was when the collection was made: copies of its
// values, so an item a script keeps stays valid when the frame's list is
// trimmed.
class CComRecentFile : public platform::ComObject<platform::Dual<IVxlRecentFile>> {
public:
    explicit CComRecentFile(const CRecentProject& entry);

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_Path(BSTR* path) override;
    // The last-opened time in local time, as the locale's long date and
    // time; S_FALSE (output untouched) when the time cannot be converted.
    STDMETHODIMP get_LastUsed(BSTR* dateTime) override;
    // The project file's folder ("X:\" for a drive root, else no trailing
    // backslash).
    STDMETHODIMP get_ProjectPath(BSTR* projectPath) override;

    // The time text of LastUsed; false when the time cannot be converted.
    static bool FormatLastUsed(int64_t secondsSince1970, tstring& text);

private:
    tstring m_name;
    tstring m_path;
    int64_t m_lastOpened;
};

// A snapshot of the main frame's recent projects, in list order.
class CComRecentFiles
    : public platform::ComObject<CComCollection<CComRecentFile, IVxlRecentFile, IVxlRecentFiles>> {
public:
    // One item per entry of the frame's list.
    void Fill(CConsoleMainFrame* frame);
    // Scripts walk the collection by index.
    STDMETHODIMP _NewEnum(IUnknown** enumerator) override;
};

class CComApplication : public platform::ComObject<platform::Dual<IVxlApplication>> {
public:
    CComApplication() = default;
    ~CComApplication() override = default;

    void SetMainFrame(CConsoleMainFrame* frame) { m_frame = frame; }
    CConsoleMainFrame* GetMainFrame() const { return m_frame; }
    // Drops the snapshot: the next RecentFiles read takes a new one. The
    // frame calls it after each change of its list.
    void ResetRecentFiles() { m_recentFiles.Reset(); }

    STDMETHODIMP get_RecentFiles(IVxlRecentFiles** recentFiles) override;
    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_Version(BSTR* version) override;
    STDMETHODIMP get_PkgVersion(BSTR* pkgVersion) override;
    STDMETHODIMP get_DemoFile(BSTR* demoFile) override;
    STDMETHODIMP get_PrjOpenLast(LONG* prjOpenLast) override;
    STDMETHODIMP put_PrjOpenLast(LONG value) override;
    STDMETHODIMP ProjectNew() override;
    STDMETHODIMP ProjectOpen() override;
    STDMETHODIMP ProjectLoad(BSTR filePath) override;
    STDMETHODIMP RunDemo() override;
    STDMETHODIMP ShowHelp() override;
    STDMETHODIMP ProjectStdOpenCircuit() override;
    STDMETHODIMP ProjectStdOpenDrag() override;
    STDMETHODIMP ProjectStdOpenRally() override;
    STDMETHODIMP ProjectStdOpenEngine() override;
    STDMETHODIMP HelpSendFeedback() override;

private:
    // Runs a command of the frame; every command answers S_OK whatever its
    // outcome, which shows in the host's windows.
    template <class Command>
    HRESULT RunCommand(Command&& command);

    CConsoleMainFrame* m_frame = nullptr;                 // not owned
    platform::ComPtr<CComRecentFiles> m_recentFiles;      // the cached snapshot
};

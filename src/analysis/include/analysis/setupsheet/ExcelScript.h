#pragma once
// Runs the setup-sheet script ("SetupSheet.vbs") on the VBScript engine with
// one object visible to it, "SetupSheetFile", standing for one workbook and
// its cache. "Merge" brings the cache up to date (on the setup-sheet
// watcher's thread); "Launch" opens the workbook for editing (on the UI
// thread). Script errors go to the host's log.

#include <activscp.h>

#include "core/tstring.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include "data/automation/ComSetupSheetFile.h"

class CExcelScript : public platform::ComObject<IActiveScriptSite, IActiveScriptSiteWindow> {
public:
    void SetScriptFile(const tstring& path) { m_scriptPath = path; }

    // True when the script wrote the workbook's cache during the run.
    bool RunMerge(const tstring& workbook);
    // Tells every running spreadsheet window first, then runs "Launch".
    void RunLaunch(const tstring& workbook);

    // Whether "Excel.Application" names a registered class; starts nothing.
    static bool IsExcelInstalled();

    // IActiveScriptSite
    STDMETHODIMP GetLCID(LCID* lcid) override;
    STDMETHODIMP GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) override;
    STDMETHODIMP GetDocVersionString(BSTR* version) override;
    STDMETHODIMP OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    STDMETHODIMP OnStateChange(SCRIPTSTATE) override { return S_OK; }
    STDMETHODIMP OnScriptError(IActiveScriptError* error) override;
    STDMETHODIMP OnEnterScript() override { return S_OK; }
    STDMETHODIMP OnLeaveScript() override { return S_OK; }
    // IActiveScriptSiteWindow: the main window, from its own thread only.
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP EnableModeless(BOOL enable) override;

private:
    ~CExcelScript() override = default;

    bool CreateSetupSheetFile(const tstring& workbook);
    void CallScriptFunction(const wchar_t* name);
    std::wstring ReadScriptText() const;
    static void SignalExcelWindows();

    tstring m_scriptPath;
    platform::ComPtr<CComSetupSheetFile> m_file;   // while a function runs
};

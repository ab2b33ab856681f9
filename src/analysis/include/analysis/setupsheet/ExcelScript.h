#pragma once
// Runs the setup-sheet script ("SetupSheet.vbs") on the VBScript engine with
// one object visible to it, "SetupSheetFile", standing for one workbook and
// its cache. "Merge" brings the cache up to date (on the setup-sheet
// watcher's thread); "Launch" opens the workbook for editing (on the UI
// thread). A run stops at its first failure; what failed (the engine's own
// error with its line, or the step that could not be taken) is kept as a
// line for the host's log, which only the UI thread may write to, and so is
// each part of a workbook the script left out of the cache, with its reason.

#include <activscp.h>

#include <vector>

#include "core/tstring.h"
#include "interfaces/host/HostServices.h"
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

    // A line for the host's log: an error, or a warning for what the script
    // left out.
    struct Message {
        LogLevel level;
        tstring text;
    };
    // The lines since the last call, and the log they belong in (on the UI
    // thread only).
    std::vector<Message> TakeMessages();
    static void LogMessages(const std::vector<Message>& messages);
    // A workbook whose cache a merge wrote, with the rows it left out
    // ("row 3: why"), none when every row was read.
    struct SheetRead {
        tstring workbook;
        std::vector<tstring> rowsLeftOut;
    };
    // The workbooks read since the last call.
    std::vector<SheetRead> TakeSheetsRead();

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
    bool CallScriptFunction(const wchar_t* name);
    bool ReadScriptText(std::wstring& text) const;
    // True (and the step kept as an error) when the result is a failure.
    bool StepFailed(HRESULT result, const tstring& step);
    static void SignalExcelWindows();

    tstring m_scriptPath;
    platform::ComPtr<CComSetupSheetFile> m_file;   // while a function runs
    std::vector<Message> m_messages;
    std::vector<SheetRead> m_sheetsRead;
    bool m_scriptErrorReported = false;   // by the engine, during the current run
};

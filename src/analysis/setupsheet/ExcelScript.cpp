/*
 * Runs a VBScript file on a workbook by hosting the script engine. RunMerge and RunLaunch each
 * create a setup-sheet object, offer it to the script under the name SetupSheetFile and call the
 * script's Merge or Launch function. The class is also the engine's site: the engine calls back
 * into GetItemInfo for that object and into OnScriptError when the script fails. Messages and the
 * record of sheets read collect in the object until the Take methods hand them over.
 */
#include "analysis/setupsheet/ExcelScript.h"

#include <cwchar>
#include <utility>
#include <vector>

#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/files/FileHandle.h"
#include "data/automation/ComSetupSheetFile.h"
#include "interfaces/host/IAppContext.h"

namespace {

// {B54F3741-5B07-11CF-A4B0-00AA004A55E8}
constexpr CLSID kVBScriptEngine = {0xB54F3741, 0x5B07, 0x11CF, {0xA4, 0xB0, 0x00, 0xAA, 0x00, 0x4A, 0x55, 0xE8}};
// The spreadsheet program's main window class, and the message its windows
// receive before a workbook is launched (a message of that class, not ours).
constexpr wchar_t kSpreadsheetWindowClass[] = L"XLMAIN";
constexpr UINT kSpreadsheetLaunchSignal = 0x412;
// A hung spreadsheet program must not hang the UI.
constexpr UINT kSignalTimeoutMs = 2000;
// A setup-sheet script is a few pages; anything far larger is not one.
constexpr uint64_t kMaxScriptSize = 4u * 1024 * 1024;

// Null unless the main window belongs to the calling thread, so a script run on another thread
// neither uses that window as a parent nor disables it.
HWND MainWindowOfThisThread()
{
    IAppContext* context = GetAppContext();
    const HWND main = context ? context->GetMainWindow() : nullptr;
    if (!main || GetWindowThreadProcessId(main, nullptr) != GetCurrentThreadId()) return nullptr;
    return main;
}

// The receiver of an EXCEPINFO owns its strings. SysFreeString ignores null, so one that was only
// zeroed can be passed too.
void FreeExceptionTexts(EXCEPINFO& exception)
{
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
}

}  // namespace

bool CExcelScript::RunMerge(const tstring& workbook)
{
    if (!CreateSetupSheetFile(workbook)) return false;
    CallScriptFunction(L"Merge");
    // The result comes from the file object and not from the call: a script can fail after it has
    // written, or finish without writing.
    const bool written = m_file->IsWritten();
    // The workbook's name is cut from the entries kept with it: for a.xls, "a.xls, row 5" is kept
    // as "row 5", while the message has the full text. An entry without that lead is kept whole.
    const tstring lead = workbook + L", ";
    SheetRead read{workbook, {}};
    for (const tstring& skipped : m_file->GetSkipped()) {
        m_messages.push_back({LogLevel::Warning, skipped});
        read.rowsLeftOut.push_back(skipped.compare(0, lead.size(), lead) == 0 ? tstring(skipped.substr(lead.size())) : skipped);
    }
    // An unchanged workbook is not read again: what was left out of it stays
    // as it was said.
    if (written) m_sheetsRead.push_back(std::move(read));
    m_file = nullptr;
    return written;
}

void CExcelScript::RunLaunch(const tstring& workbook)
{
    SignalExcelWindows();
    if (!CreateSetupSheetFile(workbook)) return;
    CallScriptFunction(L"Launch");
    m_file = nullptr;
}

bool CExcelScript::IsExcelInstalled()
{
    // Only looks the name up in the registry; the program is not started.
    CLSID clsid{};
    return SUCCEEDED(CLSIDFromProgID(L"Excel.Application", &clsid));
}

bool CExcelScript::CreateSetupSheetFile(const tstring& workbook)
{
    m_file = platform::MakeComObject<CComSetupSheetFile>();
    if (!m_file) return false;
    m_file->SetExcelFileName(workbook);
    return true;
}

void CExcelScript::SignalExcelWindows()
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            // Room enough for the class looked for: a longer class name is cut to 15 characters
            // and still does not match.
            wchar_t name[16] = {};
            if (GetClassNameW(window, name, 16) && wcscmp(name, kSpreadsheetWindowClass) == 0)
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    // Sent after the enumeration has ended. The time limit holds for each window, so several slow
    // ones add up, and SMTO_BLOCK keeps this thread from handling other calls while it waits.
    for (HWND window : windows) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window, kSpreadsheetLaunchSignal, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, kSignalTimeoutMs,
                            &result);
    }
}

bool CExcelScript::ReadScriptText(std::wstring& text) const
{
    CFileHandle file;
    uint64_t size = 0;
    // The limit is checked before the buffer is made, and it also keeps the size within the 32
    // bits that the read takes.
    if (!file.OpenForReading(m_scriptPath) || !file.GetSize(size) || size > kMaxScriptSize) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size && !file.ReadAt(0, bytes.data(), static_cast<uint32_t>(size))) return false;
    // The UTF-8 byte order mark would otherwise reach the parser as a character of the script.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    text = FromUtf8(bytes);
    return true;
}

// True means failure, so that steps can be joined with || and the first one that fails stops the
// rest.
bool CExcelScript::StepFailed(HRESULT result, const tstring& step)
{
    if (SUCCEEDED(result)) return false;
    // The engine has already said what went wrong in the script, with its line.
    if (!m_scriptErrorReported) {
        wchar_t code[16] = {};
        // E_FAIL, for example, reads 0x80004005.
        swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(result));
        m_messages.push_back({LogLevel::Error, m_scriptPath + L": " + step + L" failed (" + code + L")"});
    }
    return true;
}

bool CExcelScript::CallScriptFunction(const wchar_t* name)
{
    // Cleared for each call: a flag left from an earlier script would silence StepFailed in this
    // one.
    m_scriptErrorReported = false;
    std::wstring text;
    if (!ReadScriptText(text)) {
        m_messages.push_back(
            {LogLevel::Error, m_scriptPath + L": the script is missing, cannot be read or is larger than 4 MB"});
        return false;
    }
    platform::ComPtr<IActiveScript> engine;
    if (StepFailed(CoCreateInstance(kVBScriptEngine, nullptr, CLSCTX_ALL, IID_IActiveScript,
                                    reinterpret_cast<void**>(&engine)),
                   L"starting the VBScript engine"))
        return false;
    // Closed on every way out, which also lets go of this site.
    struct Closer {
        IActiveScript* engine;
        // Declared after the engine's ComPtr, so it is destroyed first, while the engine is still
        // held.
        ~Closer() { engine->Close(); }
    } closer{engine.Get()};
    platform::ComPtr<IActiveScriptParse64> parse;
    // The site is set before the item is named and the script parsed, because the engine asks the
    // site for SetupSheetFile through GetItemInfo.
    if (StepFailed(engine.As(parse), L"reaching the engine's parser") ||
        StepFailed(engine->SetScriptSite(this), L"giving the engine its site") ||
        StepFailed(parse->InitNew(), L"initialising the engine") ||
        StepFailed(engine->AddNamedItem(L"SetupSheetFile", SCRIPTITEM_ISVISIBLE | SCRIPTITEM_ISSOURCE),
                   L"adding SetupSheetFile"))
        return false;
    EXCEPINFO exception{};
    const HRESULT parsed = parse->ParseScriptText(text.c_str(), nullptr, nullptr, nullptr, 0, 0, 0, nullptr, &exception);
    FreeExceptionTexts(exception);
    // Parsing alone does not start the script. Its top-level code runs when the engine becomes
    // connected, so this must come before its functions are called.
    if (StepFailed(parsed, L"parsing the script") ||
        StepFailed(engine->SetScriptState(SCRIPTSTATE_CONNECTED), L"starting the script"))
        return false;

    platform::ComPtr<IDispatch> globals;
    // The null name asks for the global scope, where the script's own functions are.
    if (StepFailed(engine->GetScriptDispatch(nullptr, &globals), L"reaching the script's functions")) return false;
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    if (StepFailed(globals->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
                   tstring(L"finding \"") + name + L"\""))
        return false;
    DISPPARAMS none{};
    return !StepFailed(globals->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr,
                                       nullptr),
                       tstring(L"running \"") + name + L"\"");
}

std::vector<CExcelScript::Message> CExcelScript::TakeMessages()
{
    // Leaves an empty list behind, so each message is handed out once.
    return std::exchange(m_messages, {});
}

std::vector<CExcelScript::SheetRead> CExcelScript::TakeSheetsRead()
{
    return std::exchange(m_sheetsRead, {});
}

void CExcelScript::LogMessages(const std::vector<Message>& messages)
{
    IAppContext* app = GetAppContext();
    ILogMgr* log = app ? app->GetLogMgr() : nullptr;
    if (!log) return;
    // The text is passed as an argument and not as the format, so a percent sign in a path or
    // message is not taken for a placeholder.
    for (const Message& message : messages) log->Log(message.level, L"%1!s!", message.text.c_str());
}

STDMETHODIMP CExcelScript::GetLCID(LCID* lcid)
{
    if (!lcid) return E_POINTER;
    *lcid = LOCALE_USER_DEFAULT;
    return S_OK;
}

STDMETHODIMP CExcelScript::GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info)
{
    // Cleared first, so the engine finds null in whatever is not filled below.
    if (item) *item = nullptr;
    if (info) *info = nullptr;
    // Compared without case, as VBScript treats names. m_file is set only while a run is under
    // way.
    if (!name || _wcsicmp(name, L"SetupSheetFile") != 0 || !m_file) return S_OK;
    HRESULT hr = S_OK;
    if ((mask & SCRIPTINFO_ITYPEINFO) && info) hr = m_file->GetTypeInfo(0, LOCALE_USER_DEFAULT, info);
    if ((mask & SCRIPTINFO_IUNKNOWN) && item) hr = m_file->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(item));
    return hr;
}

STDMETHODIMP CExcelScript::GetDocVersionString(BSTR* version)
{
    if (version) *version = nullptr;
    return S_OK;
}

STDMETHODIMP CExcelScript::OnScriptError(IActiveScriptError* error)
{
    if (!error) return S_OK;
    EXCEPINFO exception{};
    DWORD context = 0;
    ULONG line = 0;
    LONG column = 0;
    error->GetExceptionInfo(&exception);
    error->GetSourcePosition(&context, &line, &column);
    const tstring description = exception.bstrDescription ? exception.bstrDescription : L"";
    FreeExceptionTexts(exception);
    m_messages.push_back({LogLevel::Error, m_scriptPath + L"(" + std::to_wstring(line + 1) + L"): " + description});
    // Keeps StepFailed from adding a second, vaguer message when the call that ran into this error
    // returns.
    m_scriptErrorReported = true;
    return S_OK;
}

STDMETHODIMP CExcelScript::GetWindow(HWND* window)
{
    if (!window) return E_POINTER;
    *window = MainWindowOfThisThread();
    return *window ? S_OK : E_FAIL;
}

STDMETHODIMP CExcelScript::EnableModeless(BOOL enable)
{
    // The engine calls this around windows of its own, to disable the main window and enable it
    // again.
    if (const HWND main = MainWindowOfThisThread()) EnableWindow(main, enable);
    return S_OK;
}

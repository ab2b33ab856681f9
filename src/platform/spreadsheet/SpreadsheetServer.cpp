/*
 * Offers one spreadsheet window to COM clients under the Excel.Application ProgID, or runs it as
 * an ordinary program. RunSpreadsheetServer chooses by command line between writing the registry
 * entries, removing them, and running a message loop around the window. For automation it
 * registers a class factory. The factory makes Application objects, these hand out Workbooks
 * objects, and both act on the same window through plain pointers. The Application objects share a
 * count kept in RunSpreadsheetServer, which tells the last one to go that it may have to end the
 * program.
 */
#include "platform/spreadsheet/SpreadsheetServer.h"

#include <oaidl.h>
#include <shellapi.h>

#include <string>

#include "platform/spreadsheet/SpreadsheetWindow.h"
#include "platform/RegKey.h"
#include "platform/com/Automation.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

namespace platform {

namespace {

constexpr wchar_t kProgId[] = L"Excel.Application";
constexpr wchar_t kDescription[] = L"Vexlo Sheet";

// The braced text form takes 38 characters and a terminator, so the buffer of 64 has room to
// spare.
std::wstring ClassIdText()
{
    wchar_t text[64] = {};
    StringFromGUID2(kSpreadsheetClassId, text, 64);
    return text;
}

// IDispatch by a fixed table of member names, without a type library.
class NamedDispatch : public ComObject<IDispatch> {
public:
    // A null name ends a table of these, so each table needs that closing entry or the search in
    // GetIDsOfNames runs past its end.
    struct Member {
        const wchar_t* name;
        DISPID id;
    };

    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        // A count of zero tells clients that there is no type information to ask for, in line with
        // E_NOTIMPL from GetTypeInfo.
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override
    {
        if (!names || !ids) return E_POINTER;
        HRESULT hr = S_OK;
        for (UINT i = 0; i < count; ++i) {
            // Only names[0] is a member name; the rest name its arguments. Each id is set before
            // the search, so a name that fails still has a defined value: {"Open", "X"} on
            // Workbooks gives {1, DISPID_UNKNOWN} and DISP_E_UNKNOWNNAME.
            ids[i] = DISPID_UNKNOWN;
            if (i > 0) {
                hr = DISP_E_UNKNOWNNAME;   // no named arguments
                continue;
            }
            for (const Member* member = Members(); member->name; ++member)
                if (names[i] && _wcsicmp(names[i], member->name) == 0) ids[i] = member->id;
            if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
        }
        return hr;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        // Cleared first, so that a call which fails or returns nothing leaves the client an empty
        // variant. Null params become an empty list below, and the argument counts in Call then
        // need no null check.
        if (result) VariantInit(result);
        DISPPARAMS none{};
        return Guarded([&] { return Call(id, flags, params ? *params : none, result); });
    }

protected:
    virtual const Member* Members() const = 0;
    virtual HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) = 0;
};

// Does not own the window, which has to outlive the object.
class Workbooks final : public NamedDispatch {
public:
    explicit Workbooks(SpreadsheetWindow* window) : m_window(window) {}

protected:
    const Member* Members() const override
    {
        static constexpr Member kMembers[] = {{L"Open", 1}, {nullptr, 0}};
        return kMembers;
    }
    HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT*) override
    {
        if (id != 1 || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        if (params.cArgs < 1) return DISP_E_BADPARAMCOUNT;
        VARIANT path;
        VariantInit(&path);
        // Arguments arrive in reverse order, so the first one is last in the array: with three
        // arguments the path is rgvarg[2]. Further arguments are ignored. The conversion writes to
        // a local variant and leaves the client's own untouched.
        const HRESULT hr = VariantChangeType(&path, &params.rgvarg[params.cArgs - 1], 0, VT_BSTR);
        if (FAILED(hr)) return DISP_E_TYPEMISMATCH;
        const bool opened = m_window->Open(path.bstrVal ? path.bstrVal : L"");
        // Frees the converted string, so it has to come after Open has read it.
        VariantClear(&path);
        return opened ? S_OK : E_FAIL;
    }

private:
    SpreadsheetWindow* m_window;
};

// Each object counts itself in when made and out when destroyed, so the count is the number of
// Application objects alive.
class Application final : public NamedDispatch {
public:
    Application(SpreadsheetWindow* window, LONG* clients) : m_window(window), m_clients(clients)
    {
        InterlockedIncrement(m_clients);
    }

protected:
    // Destroying the window makes its WM_DESTROY handler post the quit message that ends the loop
    // in RunSpreadsheetServer. A visible window stays open for the user after the last client has
    // gone.
    ~Application() override
    {
        // A client that lets go of a window it never showed leaves nothing
        // for the user: the program ends.
        if (InterlockedDecrement(m_clients) == 0 && !IsWindowVisible(m_window->m_hWnd)) m_window->DestroyWindow();
    }
    const Member* Members() const override
    {
        static constexpr Member kMembers[] = {{L"Visible", 1}, {L"Workbooks", 2}, {nullptr, 0}};
        return kMembers;
    }
    HRESULT Call(DISPID id, WORD flags, const DISPPARAMS& params, VARIANT* result) override
    {
        if (id == 1 && (flags & DISPATCH_PROPERTYPUT)) {
            if (params.cArgs < 1) return DISP_E_BADPARAMCOUNT;
            VARIANT shown;
            VariantInit(&shown);
            // The conversion also takes numbers, so a client may pass 1 or 0 instead of a boolean.
            if (FAILED(VariantChangeType(&shown, &params.rgvarg[0], 0, VT_BOOL))) return DISP_E_TYPEMISMATCH;
            ShowWindow(m_window->m_hWnd, shown.boolVal ? SW_SHOW : SW_HIDE);
            if (shown.boolVal) SetForegroundWindow(m_window->m_hWnd);
            return S_OK;
        }
        if (id == 1 && (flags & DISPATCH_PROPERTYGET)) {
            if (!result) return E_POINTER;
            result->vt = VT_BOOL;
            // VARIANT_TRUE is -1, not 1, so the BOOL is translated and not assigned.
            result->boolVal = IsWindowVisible(m_window->m_hWnd) ? VARIANT_TRUE : VARIANT_FALSE;
            return S_OK;
        }
        // Late-bound clients often ask for a property with the method flag as well, so either flag
        // will do.
        if (id == 2 && (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) {
            if (!result) return E_POINTER;
            ComPtr<Workbooks> books = MakeComObject<Workbooks>(m_window);
            if (!books) return E_OUTOFMEMORY;
            result->vt = VT_DISPATCH;
            // The reference passes to the client, which releases it by clearing the variant.
            // Workbooks keeps nothing but the window pointer, so a new object for each request
            // serves as well as a shared one.
            result->pdispVal = books.Detach();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    SpreadsheetWindow* m_window;
    LONG* m_clients;
};

class ApplicationFactory final : public ComObject<IClassFactory> {
public:
    ApplicationFactory(SpreadsheetWindow* window, LONG* clients) : m_window(window), m_clients(clients) {}

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The local pointer holds the object during QueryInterface. If the interface is refused,
        // the object dies on return and its destructor counts it out again.
        ComPtr<Application> application = MakeComObject<Application>(m_window, m_clients);
        if (!application) return E_OUTOFMEMORY;
        return application->QueryInterface(iid, out);
    }
    // Locks are not counted: the life of the program hangs on the window and its message loop.
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    ~ApplicationFactory() override = default;

    SpreadsheetWindow* m_window;
    LONG* m_clients;
};

// "/Name" or "-Name" anywhere in the command line, in any letter case.
bool HasSwitch(const wchar_t* commandLine, const wchar_t* name)
{
    std::wstring line = commandLine ? commandLine : L"";
    std::wstring wanted = name;
    for (auto& c : line) c = static_cast<wchar_t>(towupper(c));
    for (auto& c : wanted) c = static_cast<wchar_t>(towupper(c));
    // A switch must follow its slash or dash directly. "/UnregServer" therefore does not match
    // "RegServer", although it contains that word.
    return line.find(L"/" + wanted) != std::wstring::npos || line.find(L"-" + wanted) != std::wstring::npos;
}

}  // namespace

// Returns false without writing when the ProgID already belongs to another class, so an installed
// program of that name keeps its registration. A missing ProgID, or one already naming this class,
// is written afresh.
bool RegisterSpreadsheetServer(const wchar_t* programPath)
{
    const std::wstring clsid = ClassIdText();
    RegKey existing;
    std::wstring current;
    if (existing.Open(HKEY_CLASSES_ROOT, (std::wstring(kProgId) + L"\\CLSID").c_str()) == ERROR_SUCCESS &&
        existing.QueryString(nullptr, current) && _wcsicmp(current.c_str(), clsid.c_str()) != 0)
        return false;
    RegKey progId, progClass, server, serverPath, serverProgId;
    const std::wstring classKey = L"CLSID\\" + clsid;
    // The ProgID and the class point at each other, so either can be looked up from the other. The
    // && chain stops at the first step that fails. The program path is quoted because it may
    // contain spaces.
    return progId.Create(HKEY_CLASSES_ROOT, kProgId) == ERROR_SUCCESS && progId.SetString(nullptr, kDescription) &&
           progClass.Create(progId.Handle(), L"CLSID") == ERROR_SUCCESS && progClass.SetString(nullptr, clsid) &&
           server.Create(HKEY_CLASSES_ROOT, classKey.c_str()) == ERROR_SUCCESS &&
           server.SetString(nullptr, kDescription) &&
           serverPath.Create(server.Handle(), L"LocalServer32") == ERROR_SUCCESS &&
           serverPath.SetString(nullptr, L"\"" + std::wstring(programPath) + L"\"") &&
           serverProgId.Create(server.Handle(), L"ProgID") == ERROR_SUCCESS && serverProgId.SetString(nullptr, kProgId);
}

bool UnregisterSpreadsheetServer()
{
    const std::wstring clsid = ClassIdText();
    RegKey existing;
    std::wstring current;
    // The ProgID is deleted only while it names this class; another program's entry stays. The
    // CLSID key is this server's own and goes without a check.
    if (existing.Open(HKEY_CLASSES_ROOT, (std::wstring(kProgId) + L"\\CLSID").c_str()) == ERROR_SUCCESS &&
        existing.QueryString(nullptr, current) && _wcsicmp(current.c_str(), clsid.c_str()) == 0) {
        existing.Reset();
        RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    }
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (L"CLSID\\" + clsid).c_str());
    return true;
}

int RunSpreadsheetServer(HINSTANCE, const wchar_t* commandLine)
{
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    // The registry switches are dealt with before OLE starts or a window exists, and the result
    // becomes the exit code.
    if (HasSwitch(commandLine, L"RegServer")) return RegisterSpreadsheetServer(program) ? 0 : 1;
    if (HasSwitch(commandLine, L"UnregServer")) return UnregisterSpreadsheetServer() ? 0 : 1;

    // This puts the thread in a single-threaded apartment: calls from clients arrive through the
    // message loop below, on the window's own thread, so the objects use the window without locks.
    if (FAILED(OleInitialize(nullptr))) return 1;
    int code = 0;
    {
        // Declared before the count and the factory pointer, so it is destroyed after them. The
        // block closes before the final OleUninitialize, which lets the factory be released while
        // OLE is still running.
        SpreadsheetWindow window;
        const RECT place{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT + 800, CW_USEDEFAULT + 600};
        if (!window.Create(nullptr, &place, kDescription)) {
            OleUninitialize();
            return 1;
        }
        LONG clients = 0;
        DWORD cookie = 0;
        ComPtr<ApplicationFactory> factory;
        // COM adds -Embedding when it starts a local server for a client. The window then stays
        // hidden until the client sets Visible.
        if (HasSwitch(commandLine, L"Embedding") || HasSwitch(commandLine, L"Automation")) {
            factory = MakeComObject<ApplicationFactory>(&window, &clients);
            // With single use, the class object serves one activation, and the next client gets a
            // process and window of its own.
            CoRegisterClassObject(kSpreadsheetClassId, factory.Get(), CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE, &cookie);
        } else {
            int count = 0;
            LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
            // Entry 0 is the program itself, so the file to open is entry 1.
            if (arguments && count > 1) window.Open(arguments[1]);
            if (arguments) LocalFree(arguments);
            window.ShowWindow(SW_SHOW);
        }
        MSG message;
        // Ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Ctrl+S saves whichever cell has the focus.
            if (message.message == WM_KEYDOWN && message.wParam == 'S' && (GetKeyState(VK_CONTROL) & 0x8000) &&
                window.m_hWnd && IsChild(window.m_hWnd, message.hwnd)) {
                // The key stops here and is not passed on to the cell that has the focus.
                window.Save();
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        code = static_cast<int>(message.wParam);
        // The cookie is still 0 when no class object was registered, and there is nothing to
        // revoke.
        if (cookie) CoRevokeClassObject(cookie);
    }
    OleUninitialize();
    return code;
}

} // namespace platform

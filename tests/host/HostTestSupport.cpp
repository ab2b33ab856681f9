#include "HostTestSupport.h"

#include <fstream>
#include <sstream>

#include "core/AppContext.h"
#include "host/prefs/PrefsMgr.h"

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* text;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId) return TRUE;
    wchar_t className[64] = {};
    wchar_t title[64] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 64);
    if (wcscmp(className, search->text) != 0 && wcscmp(title, search->text) != 0) return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND WaitForProcessWindow(HANDLE process, DWORD processId, const wchar_t* classOrTitle, DWORD timeoutMs)
{
    WindowSearch search{processId, classOrTitle, nullptr};
    for (DWORD waited = 0; waited < timeoutMs && !search.found; waited += 100) {
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) break;
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

std::wstring TextOf(IVxlString* text)
{
    std::wstring value = text ? text->GetText() : L"<none>";
    if (text) text->Delete();
    return value;
}

std::wstring TestProgramFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path);
    return text.substr(0, text.rfind(L'\\'));
}

std::wstring BuildFolder()
{
    std::wstring folder = TestProgramFolder();  // <build>\tests\host
    for (int i = 0; i < 2; ++i) folder = folder.substr(0, folder.rfind(L'\\'));
    return folder;
}

std::string ReadFileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

void WriteRegBytes(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY opened = nullptr;
    if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(opened);
}

void WriteRegString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value, DWORD type)
{
    WriteRegBytes(root, key, name, type, value.c_str(), static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void WriteRegDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value)
{
    WriteRegBytes(root, key, name, REG_DWORD, &value, sizeof(value));
}

bool RegValueExists(HKEY root, const wchar_t* key, const wchar_t* name)
{
    return RegGetValueW(root, key, name, RRF_RT_ANY, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool RegKeyExists(HKEY root, const wchar_t* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

ContextPrefs::ContextPrefs()
{
    if (CreatePrefsMgr(L"", m_prefs.ReleaseAndGetAddressOf())) m_prefs->LoadAll();
    GetAppContext()->SetPrefsMgr(m_prefs.Get());
}

ContextPrefs::~ContextPrefs()
{
    GetAppContext()->SetPrefsMgr(nullptr);
}

#pragma once
// Helpers of the host's tests: a clean preferences registry, a sink that
// keeps what it is given, and child processes of the test build.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "Installation.h"
#include "interfaces/host/HostServices.h"
#include "platform/com/ComObject.h"

// Removes "SOFTWARE\Vexlo" from both hives before and after a test.
class CleanPreferenceKeys {
public:
    CleanPreferenceKeys() { Remove(); }
    ~CleanPreferenceKeys() { Remove(); }
    static void Remove()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Vexlo");
    }
};

// A preferences manager of its own (keys cleaned first), loaded and set in
// the application context while it lives.
class ContextPrefs {
public:
    ContextPrefs();
    ~ContextPrefs();
    ContextPrefs(const ContextPrefs&) = delete;
    ContextPrefs& operator=(const ContextPrefs&) = delete;
    IPrefsMgr* operator->() const { return m_prefs.Get(); }
    IPrefsMgr* Get() const { return m_prefs.Get(); }

private:
    CleanPreferenceKeys m_clean;
    platform::ComPtr<IPrefsMgr> m_prefs;
};

// A log sink that keeps each (level, text) it receives.
class RecordingLogger : public platform::ComObject<ILogger> {
public:
    explicit RecordingLogger(std::wstring name, std::vector<std::wstring>* order = nullptr)
        : m_name(std::move(name)), m_order(order)
    {
    }
    const wchar_t* STDMETHODCALLTYPE GetName() override { return m_name.c_str(); }
    int STDMETHODCALLTYPE GetLevel() override { return m_level; }
    void STDMETHODCALLTYPE SetLevel(int level) override { m_level = level; }
    void STDMETHODCALLTYPE Write(LogLevel level, const wchar_t* text) override
    {
        lines.emplace_back(level, text);
        if (m_order) m_order->push_back(m_name);
    }
    ULONG Refs()
    {
        AddRef();
        return Release();
    }

    std::vector<std::pair<LogLevel, std::wstring>> lines;

private:
    std::wstring m_name;
    std::vector<std::wstring>* m_order;
    int m_level = 1;
};

// Waits (up to the time given) for a top-level window of the process whose
// class name or title is the text; none when the process ended first or
// none appeared.
HWND WaitForProcessWindow(HANDLE process, DWORD processId, const wchar_t* classOrTitle, DWORD timeoutMs);
// The text of a host string, which is deleted; "<none>" for none.
std::wstring TextOf(IVxlString* text);

std::string ReadFileBytes(const std::wstring& path);
void WriteRegString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value,
                    DWORD type = REG_SZ);
void WriteRegDword(HKEY root, const wchar_t* key, const wchar_t* name, DWORD value);
void WriteRegBytes(HKEY root, const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size);
bool RegValueExists(HKEY root, const wchar_t* key, const wchar_t* name);
bool RegKeyExists(HKEY root, const wchar_t* key);

// The client area of a window as 0xRRGGBB pixels, top row first.
struct WindowCapture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Rows between from and to whose pixels change colour at least minEdges
    // times: rows that show something.
    int RowsWithEdges(int from, int to, int minEdges) const;
};
WindowCapture CaptureClient(HWND window);
// Saves the capture as a 32-bit BMP in the prefix's Temp folder, for a look.
void SaveCapture(const WindowCapture& capture, const std::wstring& fileName);

/*
 * Gives the host's tests their access to things outside the code under test: windows of child
 * processes, files, the registry, the application context and pixels on the screen. The window
 * search polls by enumerating top-level windows until one fits, the process ends or time runs out.
 * Failures are mostly reported as an empty or null result, or not at all, so the tests' own checks
 * have to notice them. A capture is plain data once taken and can be examined or saved after its
 * window is gone.
 */
#include "HostTestSupport.h"

#include <algorithm>
#include <cstdint>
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

// Returning TRUE goes on to the next window, and FALSE ends the enumeration at the first match.
// Hidden windows are enumerated too, so a match may not be visible yet.
BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->processId) return TRUE;
    // Holds 63 characters and the terminator. Longer names are cut, so only a shorter search text
    // can match exactly.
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
        // The wait on the process is also the pause between two searches, so an early exit is
        // noticed at once instead of after the full timeout.
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) break;
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

std::wstring TextOf(IVxlString* text)
{
    // Copied into a string of its own before Delete is called.
    std::wstring value = text ? text->GetText() : L"<none>";
    if (text) text->Delete();
    return value;
}

std::string ReadFileBytes(const std::wstring& path)
{
    // Sharing for writing allows a log to be read while another handle still has it open. A file
    // that cannot be opened gives the same empty result as an empty one.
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
    // Creates missing parent keys as well. A failure is silent and shows only in what a test reads
    // later.
    if (RegCreateKeyExW(root, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) != ERROR_SUCCESS) return;
    RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(opened);
}

void WriteRegString(HKEY root, const wchar_t* key, const wchar_t* name, const std::wstring& value, DWORD type)
{
    // The size is in bytes and includes the terminator: "ab" is stored as (2 + 1) * 2 = 6 bytes.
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
    // Runs even when creation failed; the context is then given null.
    GetAppContext()->SetPrefsMgr(m_prefs.Get());
}

ContextPrefs::~ContextPrefs()
{
    // Clears the context while m_prefs still holds its reference. The members go afterwards, the
    // manager first and the registry keys last.
    GetAppContext()->SetPrefsMgr(nullptr);
}

int WindowCapture::RowsWithEdges(int from, int to, int minEdges) const
{
    int rows = 0;
    // The range is cut to the capture, and the row at to is not included. In a row of colours A A
    // B A two pixels differ from their left neighbour, so it counts for minEdges up to 2.
    for (int y = std::max(from, 0); y < std::min(to, height); ++y) {
        int edges = 0;
        for (int x = 1; x < width; ++x) edges += At(x, y) != At(x - 1, y);
        rows += edges >= minEdges;
    }
    return rows;
}

WindowCapture CaptureClient(HWND window)
{
    WindowCapture capture;
    RECT client{};
    GetClientRect(window, &client);
    capture.width = client.right;
    capture.height = client.bottom;
    BITMAPINFO info{};
    // A negative height makes the bitmap top-down, so the first pixel in memory is the top left
    // one.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), capture.width, -capture.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC windowDC = GetDC(window);
    HBITMAP shot = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(windowDC);
    HGDIOBJ old = SelectObject(memory, shot);
    BitBlt(memory, 0, 0, capture.width, capture.height, windowDC, 0, 0, SRCCOPY);
    // GDI may batch drawing; the copy has to be finished before the bits are read directly.
    GdiFlush();
    if (bits) {
        const DWORD* first = static_cast<const DWORD*>(bits);
        capture.pixels.assign(first, first + static_cast<size_t>(capture.width) * capture.height);
        // The fourth byte of a BI_RGB pixel has no defined value and would disturb comparisons of
        // colours.
        for (DWORD& pixel : capture.pixels) pixel &= 0xFFFFFF;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(window, windowDC);
    DeleteObject(shot);
    return capture;
}

void SaveCapture(const WindowCapture& capture, const std::wstring& fileName)
{
    // The file header takes 14 bytes and the info header 40. Rows of 4-byte pixels need no
    // padding, so a capture of 2 by 1 gives 54 + 8 = 62 bytes.
    std::string file(54, '\0');
    const auto put = [&](size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put(2, static_cast<uint32_t>(54 + capture.pixels.size() * 4));
    put(10, 54);
    put(14, 40);
    put(18, static_cast<uint32_t>(capture.width));
    put(22, static_cast<uint32_t>(-capture.height));
    file[26] = 1;
    file[28] = 32;
    for (DWORD pixel : capture.pixels) {
        // Sets the top byte, cleared by the capture, so that viewers which read it as alpha show
        // the picture opaque.
        pixel |= 0xFF000000u;
        file.append(reinterpret_cast<const char*>(&pixel), 4);
    }
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    HANDLE out = CreateFileW((std::wstring(temp) + fileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                             nullptr);
    DWORD written = 0;
    WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    CloseHandle(out);
}


#pragma once
// What the grid library's tests share: a grid made through the library's
// export, a parent window for it, and a watcher that answers message boxes.

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/grid/IVxlGrid.h"

struct GridReleaser {
    void operator()(IVxlGrid* grid) const { grid->Release(); }
};
using GridPtr = std::unique_ptr<IVxlGrid, GridReleaser>;

struct CellReleaser {
    void operator()(IVxlGridCell* cell) const { cell->Release(); }
};
using CellPtr = std::unique_ptr<IVxlGridCell, CellReleaser>;

inline GridPtr MakeGrid()
{
    return GridPtr(VxlCreateGrid());
}

inline CellPtr Cell(IVxlGrid& grid, int row, int column)
{
    return CellPtr(grid.GetCell(row, column));
}

// The cell's text, or "<none>" when the grid has no such cell.
inline std::wstring ItemText(IVxlGrid& grid, int row, int column)
{
    LPCWSTR text = nullptr;
    if (!grid.GetItemText(row, column, &text)) return L"<none>";
    return text ? text : L"<null>";
}

// A visible top-level window to put grids in.
class ParentWindow {
public:
    ParentWindow(int cx = 640, int cy = 480)
        : m_window(CreateWindowExW(0, L"STATIC", L"grid parent", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr))
    {
    }
    ~ParentWindow()
    {
        if (m_window) DestroyWindow(m_window);
    }
    ParentWindow(const ParentWindow&) = delete;
    ParentWindow& operator=(const ParentWindow&) = delete;

    HWND Hwnd() const { return m_window; }

private:
    HWND m_window;
};

// Closes every message box the calling thread shows while it lives, keeping
// the texts the boxes showed, so a test that makes one does not hang.
class MessageBoxWatcher {
public:
    MessageBoxWatcher() : m_thread(GetCurrentThreadId()), m_watcher([this] { Watch(); }) {}
    ~MessageBoxWatcher()
    {
        m_stop = true;
        m_watcher.join();
    }
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<std::wstring> Texts()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    static BOOL CALLBACK CollectStatic(HWND child, LPARAM param)
    {
        wchar_t className[32] = {};
        GetClassNameW(child, className, 32);
        if (lstrcmpiW(className, L"Static") != 0) return TRUE;
        wchar_t text[1024] = {};
        GetWindowTextW(child, text, 1024);
        if (text[0]) *reinterpret_cast<std::wstring*>(param) += text;
        return TRUE;
    }

    static BOOL CALLBACK FindBox(HWND window, LPARAM param)
    {
        wchar_t className[32] = {};
        GetClassNameW(window, className, 32);
        if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }

    void Watch()
    {
        while (!m_stop) {
            HWND box = nullptr;
            EnumThreadWindows(m_thread, FindBox, reinterpret_cast<LPARAM>(&box));
            if (box) {
                std::wstring text;
                EnumChildWindows(box, CollectStatic, reinterpret_cast<LPARAM>(&text));
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_texts.push_back(text);
                }
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                // Let the box go before looking again.
                for (int i = 0; i < 100 && IsWindow(box); ++i) Sleep(10);
            }
            Sleep(20);
        }
    }

    DWORD m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::wstring> m_texts;
    std::thread m_watcher;
};

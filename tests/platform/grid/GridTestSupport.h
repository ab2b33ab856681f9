/*
 * Drives a real grid window by messages and reads back its notifications, its focus cell and its
 * painting. GridFixture puts the grid into a GridParent, which logs each WM_NOTIFY it is sent, and
 * turns cells into client points for clicks. GridCapture has the window paint into a bitmap of its
 * own, so the screen contents do not matter. HeldKeys works on the calling thread's key state, so
 * it has to live on the thread that runs the grid. Messages are sent, not posted, so their effects
 * can be checked as soon as a helper returns.
 */
#pragma once
// What the grid tests share: a parent window that records the grid's
// notifications (and answers the label-edit ones as told), a grid in it, and
// a capture of the grid's painting.

#include <windows.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "TestHost.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/WindowDCs.h"
#include "platform/grid/GridCtrl.h"

class GridParent : public platform::WindowImpl<GridParent, platform::Window, platform::WindowTraits<WS_OVERLAPPEDWINDOW>> {
public:
    static platform::WindowClassInfo GetWndClassInfo() { return {L"PlatformTests.GridParent"}; }

    // Copies the values out, since the structure behind lParam belongs to the sender and need not
    // outlive the message.
    struct Record {
        UINT code;
        int row;
        int column;
        UINT_PTR id;
    };

    GridParent()
    {
        RECT place{20, 20, 420, 320};
        Create(nullptr, &place, L"Grid tests");
    }
    ~GridParent()
    {
        if (m_hWnd) ::DestroyWindow(m_hWnd);
    }

    bool ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0 || message != WM_NOTIFY) return false;
        // The cast relies on the grid being the only sender of WM_NOTIFY here; a plain NMHDR would
        // be read past its end.
        const auto* notify = reinterpret_cast<const platform::GridNotify*>(lParam);
        records.push_back({notify->hdr.code, notify->row, notify->column, notify->hdr.idFrom});
        result = 0;
        // The two label-edit codes answer what the test has stored; any other code answers 0.
        if (notify->hdr.code == LVN_BEGINLABELEDITW) result = refuseBegin;
        if (notify->hdr.code == LVN_ENDLABELEDITW) result = rejectEnd;
        return true;
    }

    std::vector<Record> Codes(UINT code) const
    {
        std::vector<Record> found;
        for (const Record& record : records) {
            if (record.code == code) found.push_back(record);
        }
        return found;
    }

    // Kept in order of arrival and not emptied here, so counts cover the parent's whole life.
    std::vector<Record> records;
    LRESULT refuseBegin = 0;
    LRESULT rejectEnd = 0;
};

constexpr UINT kGridId = 77;

// A grid window of 300 x 200 client pixels in a shown parent.
struct GridFixture {
    explicit GridFixture(int rows = 10, int columns = 6, int fixedRows = 1, int fixedColumns = 1)
        : grid(rows, columns, fixedRows, fixedColumns)
    {
        ::ShowWindow(parent, SW_SHOWNOACTIVATE);
        RECT rect{0, 0, 300, 200};
        grid.Create(parent, kGridId, WS_CHILD | WS_VISIBLE, rect);
        hwnd = grid.GetHwnd();
    }

    POINT CellCentre(int row, int column) const
    {
        RECT rect{};
        grid.GetCellRect(row, column, rect);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    static LPARAM At(POINT point) { return MAKELPARAM(point.x, point.y); }
    // As with a real mouse, the button flag is set on the press and gone on the release. Extra
    // flags such as MK_CONTROL go with both.
    void Click(POINT point, WPARAM keys = 0)
    {
        ::SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, At(point));
        ::SendMessageW(hwnd, WM_LBUTTONUP, keys, At(point));
    }
    void Key(UINT key) { ::SendMessageW(hwnd, WM_KEYDOWN, key, 0); }
    std::pair<int, int> Focus() const
    {
        int row = 0;
        int column = 0;
        grid.GetFocusCell(row, column);
        return {row, column};
    }

    // Declared before the grid, so the parent window exists first and is torn down last.
    GridParent parent;
    platform::GridCtrl grid;
    // A copy of the handle taken at creation; it keeps its old value after the grid's window is
    // destroyed.
    HWND hwnd = nullptr;
};

// What the grid paints on WM_PRINTCLIENT, readable pixel by pixel.
class GridCapture {
public:
    explicit GridCapture(HWND hwnd)
    {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        m_dc.CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the bitmap top-down, with its first row at the top.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap.CreateDIBSection(m_dc, &info, &bits);
        m_selected = ::SelectObject(m_dc, m_bitmap);
        ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_dc.Handle()), PRF_CLIENT);
    }
    // Puts the old bitmap back first, because GDI will not delete a bitmap that is still selected
    // into a DC.
    ~GridCapture() { ::SelectObject(m_dc, m_selected); }

    COLORREF At(int x, int y) const { return ::GetPixel(m_dc, x, y); }

private:
    platform::DC m_dc;
    platform::Bitmap m_bitmap;
    HGDIOBJ m_selected = nullptr;
};

// Keys held down for the thread's key state (what GetKeyState answers)
// while the object lives.
class HeldKeys {
public:
    HeldKeys(std::initializer_list<int> keys)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::GetKeyboardState(state);
        // The high bit marks a key as down. Keys not listed keep their saved state.
        for (int key : keys) state[key] = 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(m_saved); }
    // A copy would restore the saved state a second time.
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE m_saved[256];
};

#pragma once
// A top-level window that hosts framework controls the way views and dialogs
// do: it creates its children with its window, lays them out, reflects their
// notifications back to them and, when asked, stands in for their dialog
// (recording the default buttons it is given).

#include <memory>
#include <string>
#include <vector>

#include "MemorySurface.h"
#include "platform/window/Reflection.h"
#include "interfaces/window/IVxlDialog.h"
#include "interfaces/window/IVxlPushButton.h"
#include "ui/window/VxlContainer.h"
#include "ui/window/VxlWindowImpl.h"

class ControlHost : public CVxlWindowImpl<ControlHost, CVxlContainer>, public IVxlDialog {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.ControlHost";
        info.background = COLOR_BTNFACE + 1;
        return info;
    }

    // A client area of width x height at the screen position; hidden unless
    // shown (showing top-level windows is slow under a bare X server).
    explicit ControlHost(int width = 400, int height = 300, bool shown = false, POINT at = {30, 30})
        : m_width(width), m_height(height), m_shown(shown), m_at(at)
    {
        m_marginMode.SetFromInt(0);
    }

    // Adds the child and, once the host has a window, lays everything out.
    template <class T>
    T* Add(T* child, int x = 0, int y = 0)
    {
        child->m_x.SetFromInt(x);
        child->m_y.SetFromInt(y);
        AddChild(child);
        if (m_hWnd) UpdateLayout();
        return child;
    }
    // Creates the window and lays the children out.
    HWND Show()
    {
        Create();
        UpdateLayout();
        return m_hWnd;
    }

    DWORD GetWndStyle() override { return WS_POPUP | WS_CLIPCHILDREN | (m_shown ? WS_VISIBLE : 0); }
    void CreateHwnd() override
    {
        RECT place{m_at.x, m_at.y, m_at.x + m_width, m_at.y + m_height};
        CVxlWindowImpl::Create(nullptr, &place, L"controls", GetWndStyle(), 0, 0);
    }
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        CVxlWindowImpl::OnCreate(message, wParam, lParam, handled);
        CreateChildren();
        MarkRadioGroup();
        return 0;
    }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId == 0 && message == WM_COMMAND && lParam == 0) commands.push_back(LOWORD(wParam));
        if (CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId)) return true;
        return mapId == 0 && platform::ReflectNotifications(hwnd, message, wParam, lParam, result);
    }

    // IVxlDialog, when the host stands in for a dialog.
    IVxlDialog* GetDialog() override { return actsAsDialog ? this : nullptr; }
    CVxlWindow* GetWindow() override { return this; }
    void Delete() override { delete this; }
    void SetDefaultButton(IVxlPushButton* button) override { defaultButtons.push_back(button); }

    bool actsAsDialog = false;
    std::vector<IVxlPushButton*> defaultButtons;
    // Commands without a control window (menus, accelerators, IDOK from the
    // dialog manager).
    std::vector<int> commands;

private:
    int m_width;
    int m_height;
    bool m_shown;
    POINT m_at;
};

// Counts the calls of an event and keeps the arguments of the last one.
struct EventProbe {
    int calls = 0;
    INT_PTR a = 0, b = 0, c = 0;
    int answer = 0;

    int OnEvent(INT_PTR first, INT_PTR second, INT_PTR third)
    {
        ++calls;
        a = first;
        b = second;
        c = third;
        return answer;
    }
};

// The extent of the text in the framework's default font on the screen,
// measured apart from the controls.
inline SIZE ScreenTextExtent(const std::wstring& text)
{
    HDC screen = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(screen, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    ::GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(screen, previous);
    ::ReleaseDC(nullptr, screen);
    return size;
}

// The client area of the window as it draws it (WM_PRINTCLIENT) into a
// memory surface of the same size.
inline std::unique_ptr<MemorySurface> PrintClient(HWND hwnd, COLORREF fill = RGB(1, 2, 3))
{
    RECT client{};
    ::GetClientRect(hwnd, &client);
    auto surface = std::make_unique<MemorySurface>(client.right, client.bottom, fill);
    ::SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(static_cast<HDC>(*surface)),
                   PRF_CLIENT | PRF_ERASEBKGND);
    return surface;
}

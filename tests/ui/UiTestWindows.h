#pragma once
// Windows for the framework tests: a top-level root container that creates
// its children with its window, a plain windowed control and a radio button,
// and handlers that record what reaches them.

#include <string>
#include <vector>

#include "MessagePump.h"
#include "ui/window/VxlContainer.h"
#include "ui/window/VxlWindowImpl.h"

class TestRoot : public CVxlWindowImpl<TestRoot, CVxlContainer> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.Root";
        info.background = COLOR_BTNFACE + 1;
        return info;
    }

    // A top-level window whose client area is width x height; hidden unless
    // asked (showing and hiding top-level windows is slow under a bare X
    // server).
    explicit TestRoot(int width = 400, int height = 300, bool shown = false)
        : m_width(width), m_height(height), m_shown(shown)
    {
    }

    DWORD GetWndStyle() override { return WS_POPUP | WS_CLIPCHILDREN | (m_shown ? WS_VISIBLE : 0); }
    void CreateHwnd() override
    {
        RECT place{30, 30, 30 + m_width, 30 + m_height};
        ImplBase::Create(nullptr, &place, L"ui tests", GetWndStyle(), 0, 0);
    }
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        CVxlWindowImpl::OnCreate(message, wParam, lParam, handled);
        CreateChildren();
        return 0;
    }

private:
    using ImplBase = platform::WindowImpl<TestRoot, CVxlContainer, CVxlWindowTraits>;
    int m_width;
    int m_height;
    bool m_shown;
};

// A windowed container placed inside others (a group of controls).
class TestGroup : public CVxlWindowImpl<TestGroup, CVxlContainer> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.Group";
        return info;
    }
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override
    {
        CVxlWindowImpl::OnCreate(message, wParam, lParam, handled);
        CreateChildren();
        return 0;
    }
};

// A plain windowed control of its own class.
class TestControl : public CVxlWindowImpl<TestControl, CVxlWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.Control";
        return info;
    }
};

// A radio button: the system button under a class of ours.
class TestRadio : public CVxlWindowImpl<TestRadio, CVxlWindow> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"UiTests.Radio";
        info.superclassOf = L"BUTTON";
        return info;
    }
    DWORD GetWndStyle() override { return CVxlWindow::GetWndStyle() | BS_AUTORADIOBUTTON; }
};

struct TestActionHandler : IActionHandler {
    std::vector<int> accepted;   // command ids this handler runs
    std::vector<int> seen;
    bool translate = false;
    int translated = 0;

    IVxlActionList* GetActions() override { return nullptr; }
    bool ExecuteAction(int id) override
    {
        seen.push_back(id);
        for (int mine : accepted) {
            if (mine == id) return true;
        }
        return false;
    }
    bool TranslateAccelerator(MSG*) override
    {
        ++translated;
        return translate;
    }
    IActionHandler* GetParentHandler() override { return nullptr; }
};

struct TestMenuHandler : IMenuHandler {
    std::vector<int> accepted;
    std::vector<int> seen;
    std::vector<HMENU> opened;

    bool ExecuteCommand(int id, int*, const POINT*) override
    {
        seen.push_back(id);
        for (int mine : accepted) {
            if (mine == id) return true;
        }
        return false;
    }
    bool OnInitMenuPopup(HMENU menu) override
    {
        opened.push_back(menu);
        return true;
    }
};


// The window's rectangle in its parent's client coordinates.
inline RECT PlacementOf(HWND hwnd)
{
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

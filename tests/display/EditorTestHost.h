#pragma once
// A shown top-level view that holds a test layout of editor panels (made by
// their class names through the control factory), the way property pages
// place them, and what the editor tests share to read the windows back.

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

#include "ModalDialogs.h"
#include "controls/ControlTestWindows.h"
#include "ui/window/UiFileLoader.h"

class EditorTestHost {
public:
    EditorTestHost(const wchar_t* layout, int width, int height)
        : m_root(std::make_unique<TestViewRoot>(width, height)), m_loader(layout, m_root.get())
    {
    }
    ~EditorTestHost()
    {
        m_root->DestroyWindow();
        modal::PumpUntil([] { return true; });
    }

    template <class T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(m_loader.FindControl(name));
    }

    // Creates the windows, shows them in front and lets them paint.
    void Show()
    {
        m_root->Create();
        ::ShowWindow(m_root->GetHwnd(), SW_SHOW);
        ::SetForegroundWindow(m_root->GetHwnd());
        ::UpdateWindow(m_root->GetHwnd());
        Settle();
    }
    HWND GetHwnd() const { return m_root->GetHwnd(); }

    // Lets deferred notices and paints happen.
    static void Settle()
    {
        PumpFor(100);
    }

private:
    std::unique_ptr<TestViewRoot> m_root;
    CUiFileLoader m_loader;
};


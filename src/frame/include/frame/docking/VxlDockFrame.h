#pragma once
// The main frame's docking layer: a framework window over a docking frame
// of the kit. It keeps one client view in the middle and hands out dock
// windows to plug-ins.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/docking/DockingFrame.h"
#include "ui/controls/ActionHandler.h"
#include "ui/window/VxlWindowImpl.h"

class IVxlDockWindow;

// The kit's docking frame as the program instantiates it.
class CVxlDockFrameImpl : public platform::docking::DockingFrameImpl<CVxlDockFrameImpl> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"VxlDockFrame";
        info.style = CS_DBLCLKS;
        return info;
    }
};

// The frame is the command target of its window: its actions run commands
// and translate keys that no window below it took.
class CVxlDockFrame : public CVxlWindowImpl<CVxlDockFrame, CVxlWindow>, public CActionHandler {
public:
    CVxlDockFrame();
    ~CVxlDockFrame() override;

    IVxlWindow* GetView() const noexcept { return m_view; }
    void SetView(IVxlWindow* view);
    CVxlDockFrameImpl* GetDockFrameImpl() const noexcept { return m_kit.get(); }
    // Shows the window; true when it was visible before.
    bool ShowWindow(int showCommand);
    bool CreateDockWindow(const std::string& name, IVxlDockWindow** result);
    // The same for a wide name, as plug-ins pass it through the main frame's
    // console; the dock window keeps it as UTF-8. False for no name.
    bool CreateDockWindow(const wchar_t* name, IVxlDockWindow** result);

    // CActionHandler
    HWND GetAcceleratorWindow() override { return m_hWnd; }

    void CreateHwnd() override;
    void OnIconChanged() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    std::unique_ptr<CVxlDockFrameImpl> m_kit;
    IVxlWindow* m_view = nullptr;   // not owned
};

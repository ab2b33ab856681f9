/*
 * Joins two objects that point at each other: the kit window, which does the docking, and the dock
 * window, which holds the state, the view and the observers. The dock window owns the kit object
 * and drives it through its calls, and the kit reports shows, hides and docking changes back
 * through m_owner. Many accessors touch only the stored state, so a change made through them shows
 * once the state is applied.
 */
#pragma once
// A dock window: a reference-counted object that shows one plug-in view in
// a dockable tool window of the frame's kit, keeps its placement state,
// applies it, captures it back and reads and writes it through a chunk.

#include <windows.h>

#include <memory>
#include <string>

#include "core/notifier/Notifier.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "frame/docking/VxlDockState.h"
#include "platform/com/ComObject.h"
#include "platform/docking/DockingWindow.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlDockFrame;
class CVxlDockWindow;

// The kit's docking window as the program instantiates it.
class CVxlDockWindowImpl : public platform::docking::DockingWindowImpl<CVxlDockWindowImpl> {
public:
    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info;
        info.name = L"VxlDockWindow";
        // The two redraw styles repaint the whole window whenever its width or height changes.
        info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        return info;
    }
    explicit CVxlDockWindowImpl(CVxlDockWindow* owner) : m_owner(owner) {}

    // The plain show and hide, without the owner's notices.
    bool PlainShow();
    bool PlainHide();

protected:
    void OnShown() override;
    void OnHidden() override;
    void OnDockedStateChanged(bool docked) override;

private:
    friend class CVxlDockWindow;
    // The owner holds this object in a unique_ptr, so the pointer stays valid for the kit object's
    // whole life.
    CVxlDockWindow* m_owner;   // not owned
    // Raised by PlainShow and PlainHide around the kit call; OnShown and OnHidden pass nothing on
    // while it is set.
    bool m_quiet = false;
};

class CVxlDockWindow : public CVxlWindowImpl<CVxlDockWindow, CVxlWindow>,
                       public CSubject,
                       public platform::ComObject<IVxlDockWindow> {
public:
    CVxlDockWindow();
    ~CVxlDockWindow() override;

    void Init(const std::string& name, CVxlDockFrame* owner);

    // ISubject
    int GetTypeId() override { return kDockWindowSubjectType; }
    INotifier* GetNotifier() override;

    // IVxlDockWindow
    const char* GetName() override { return m_name.c_str(); }
    IVxlWindow* GetView() override { return m_view; }
    void SetView(IVxlWindow* view) override;
    ISubject* GetSubject() override { return this; }
    IActionHandler* GetParentHandler() override { return m_parentHandler; }
    // The handler is not owned, so it has to outlive its use here or be reset to null, which the
    // message code checks for.
    void SetParentHandler(IActionHandler* handler) override { m_parentHandler = handler; }
    IVxlDockWindowEvent* GetEvents() override { return m_events; }
    void SetEvents(IVxlDockWindowEvent* events) override { m_events = events; }
    HWND GetHwnd() override { return m_hWnd; }
    HWND SetFocus() override;
    bool IsVisible() override;
    bool Show(bool visible) override;
    void Activate() override;
    bool Deactivate() override;
    void UpdateState() override;
    const wchar_t* GetLabel() override { return CVxlWindow::GetLabel(); }
    void SetLabel(const wchar_t* label) override;
    Transparency GetTransparency() override { return {m_state.transparency, m_state.transparencyValue}; }
    void SetTransparency(Transparency transparency) override;
    void GetMinTrackSize(int* cx, int* cy) override;
    void SetMinTrackSize(int cx, int cy) override;
    bool Dock(int side, float fraction) override;
    bool Float() override;
    bool IsDocking() override;
    bool IsFloating() override;
    bool PinUp() override;
    bool IsPinned() override;
    // Gives the stored edge, which can lag behind a window the user has moved until UpdateState
    // runs.
    int GetDockSide() override { return m_state.dockSide; }
    void SetDockSide(int side, bool pinned) override;
    int GetDockIndex() override { return m_state.dockIndex; }
    float GetDockOffset() override { return m_state.dockOffset; }
    void SetDockOffset(float offset) override { m_state.dockOffset = offset; }
    void SetFloatingRect(int x, int y, int cx, int cy) override;
    int GetWidth() override { return m_state.width; }
    // Alters the stored width only; Dock and PinUp hand it to the kit when they are next called.
    void SetWidth(int width) override { m_state.width = width; }
    int GetHeight() override { return m_state.height; }
    void SetHeight(int height) override { m_state.height = height; }
    DWORD GetPackedDockState() override { return m_state.GetPackedDockState(); }
    bool Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    // IVxlWindow
    void SetVisible(bool visible) override { Show(visible); }
    IVxlDockWindow* GetDockWindow() override { return this; }
    // Gives up one reference instead of deleting, so the object lives on while others still hold
    // it.
    void Delete() override { Release(); }

    const CVxlDockState& GetState() const noexcept { return m_state; }

    // CVxlWindow
    void CreateHwnd() override;
    void OnVisibleChanged() override {}
    void OnIconChanged() override;

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    // The kit object calls the private ShownNotice, HiddenNotice and ApplyTransparency.
    friend class CVxlDockWindowImpl;
    void ApplyState();
    void ApplyTransparency();
    void SizeView();
    void HiddenNotice();
    void ShownNotice();
    bool OnClose();
    void OnEscape();
    void OnTab(bool backwards);
    LRESULT OnAcceleratorQuery(const MSG* message);

    IVxlDockWindowEvent* m_events = nullptr;   // not owned
    std::string m_name;
    CVxlDockFrame* m_owner = nullptr;   // not owned
    // Made in the constructor, so it can be called before there is a window, as Load and
    // SetFloatingRect do.
    std::unique_ptr<CVxlDockWindowImpl> m_kit;
    IVxlWindow* m_view = nullptr;              // not owned
    IActionHandler* m_parentHandler = nullptr;   // not owned
    CVxlDockState m_state;
    // Starts true, so UpdateState cannot replace a loaded placement before Activate has applied
    // it.
    bool m_frozen = true;
    // The minimum size serves twice: as the tracking limit given in WM_GETMINMAXINFO and as the
    // floor for docked sizes in UpdateState.
    int m_minTrackCX = 110;
    int m_minTrackCY = 160;
    // Null until GetNotifier is first called; released in the destructor after the last notice.
    INotifier* m_notifier = nullptr;
};

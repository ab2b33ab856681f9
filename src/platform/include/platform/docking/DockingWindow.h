#pragma once
// A window that docks into a DockingFrame or floats as a tool window owned
// by it. Docked, it draws a caption of its own (title, pin and close
// buttons) in its non-client area; floating, it has the system's tool-window
// caption and sizing border. Hiding a docked window undocks it and remembers
// where it was, so that showing it again docks it back there.

#include <windows.h>

#include <optional>
#include <string>

#include "platform/docking/DockingFrame.h"
#include "platform/window/WindowImpl.h"

namespace platform::docking {

class DockingWindowCore : public Window {
public:
    static constexpr int kCaptionHeight = 18;
    static constexpr DWORD kFloatingStyle =
        WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    static constexpr DWORD kDockedStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

    DockingWindowCore() = default;
    DockingWindowCore(const DockingWindowCore&) = delete;
    DockingWindowCore& operator=(const DockingWindowCore&) = delete;
    virtual ~DockingWindowCore() = default;

    void SetFrame(DockingFrameCore* frame) noexcept { m_frame = frame; }
    DockingFrameCore* GetFrame() const noexcept { return m_frame; }

    bool Dock(int edge, int row, float fraction, int width, int height);
    // Takes the window out of its row and makes it a floating tool window at
    // its floating rectangle; true when it floats afterwards.
    bool Float();
    bool IsDocked() const { return m_frame && m_hWnd && m_frame->IsDocked(*this); }
    // Pins the window to the edge as an auto-hide pane, width thick when it
    // slides out; the pane is not shown at once.
    bool Pin(int edge, int width) { return m_frame && m_hWnd && m_frame->Pin(*this, edge, width); }
    bool Unpin() { return m_frame && m_frame->Unpin(*this); }
    bool IsPinned() const { return m_frame && m_hWnd && m_frame->IsPinned(*this); }
    bool GetDockPosition(DockPosition& position) const { return m_frame && m_frame->GetDockPosition(*this, position); }

    // Hides the window: a docked one is undocked, its place remembered, and
    // moved hidden to its floating rectangle; a floating one forgets any
    // remembered place.
    bool Hide();
    // Shows the window, docking it back at a remembered place first.
    bool Show();
    bool HasRememberedDock() const noexcept { return m_remembered.has_value(); }

    // The floating rectangle, in screen coordinates; the live window
    // rectangle while floating.
    RECT GetFloatingRect() const;
    void SetFloatingRect(const RECT& rect) { m_floatingRect = rect; }

    // The preview shown while the caption is dragged, or none, and the
    // target it shows.
    HWND GetDragPreview() const noexcept { return m_preview; }
    const DockTarget& GetDragTarget() const noexcept { return m_drag.target; }

    // The caption's buttons, in window coordinates of a docked window.
    RECT GetCloseButtonRect() const;
    RECT GetPinButtonRect() const;

protected:
    // Notifications to derived classes.
    virtual void OnDockedStateChanged(bool /*docked*/) {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    // The caption's pin button: pins a docked window at its edge.
    virtual void OnPinClicked();

    bool HandleDockingMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    friend class DockingFrameCore;
    void BecomeChild();
    void BecomePopup();
    void PaintCaption();
    LRESULT HitTest(POINT screen);
    bool OnCaptionClick(POINT screen);
    void TrackCaptionDrag(POINT screen);
    void EndCaptionDrag(bool drop);
    void ShowPreview(const RECT& rect);

    struct CaptionDrag {
        bool armed = false;
        bool moving = false;
        POINT start{};
        POINT grip{};   // the point's offset in the window
        DockTarget target;
        RECT floating{};   // where the window floats when dropped on no target
    };
    // The size the window takes across an edge when it docks.
    int DockThickness(int edge) const;
    CaptionDrag m_drag;
    HWND m_preview = nullptr;   // owned while a drag runs

    DockingFrameCore* m_frame = nullptr;   // not owned
    RECT m_floatingRect{0, 0, 220, 160};
    SIZE m_dockedSize{0, 0};   // the width and height it had when last docked
    std::optional<DockPosition> m_remembered;
};

using DockingWindowTraits = WindowTraits<DockingWindowCore::kFloatingStyle, WS_EX_TOOLWINDOW>;

template <class T>
class DockingWindowImpl : public WindowImpl<T, DockingWindowCore, DockingWindowTraits> {
public:
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        return mapId == 0 && this->HandleDockingMessage(hwnd, message, wParam, lParam, result);
    }
};

} // namespace platform::docking

#pragma once
// The canvas of one worksheet: the scrolling child window that parents the
// component windows, sized by the components themselves. It steps the focus
// through the components in reading order with Tab, shows the worksheet's
// context menu, sets the cursor over components and carries out what
// components post to it (delete me, paste, undo delete, layout changed).
#include <functional>
#include "display/window/ControlMessages.h"
#include "platform/window/WindowImpl.h"

class CControlContainer;
class IActionHandler;

class CControlWindow : public platform::WindowImpl<CControlWindow> {
public:
    explicit CControlWindow(CControlContainer* container) : m_container(container) {}
    ~CControlWindow();

    static platform::WindowClassInfo GetWndClassInfo()
    {
        platform::WindowClassInfo info{L"VxlControlWindow"};
        info.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
        info.background = COLOR_BTNFACE + 1;
        return info;
    }
    // Creates the canvas (and with it the component windows) under the parent.
    HWND CreateCanvas(HWND parent, const RECT* rect = nullptr);
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CControlContainer* GetContainer() const { return m_container; }
    POINT GetScrollOffset() const { return m_offset; }
    SIZE GetExtent() const { return m_extent; }
    SIZE GetLineSize() const { return m_line; }
    SIZE GetPageSize() const { return m_page; }
    void SetTag(INT_PTR tag) { m_tag = tag; }
    INT_PTR GetTag() const { return m_tag; }
    void SetActionHandler(IActionHandler* handler) { m_actionHandler = handler; }
    // Focuses the canvas, then its active component.
    void SetFocus();
    // Client size, extent and scroll bars again.
    void Refresh();
    // Fired on every WM_SIZE.
    std::function<void()> SizeEvent;

private:
    void UpdateClientSize();
    void UpdateExtent();
    void UpdateScrollBars(bool redraw);
    void ScrollTo(POINT offset);
    void OnScroll(int bar, int request);
    void OnMouseWheel(short delta);
    void MoveFocus(bool backwards);
    void RubberBand(POINT press);
    void OnContextMenu();
    // The component the message names, when it is one of the container's
    // and the message came from this process.
    class IControl* ControlFromMessage(LPARAM lParam);

    CControlContainer* m_container;   // not owned
    bool m_updating = false;
    POINT m_offset{0, 0};
    SIZE m_extent{0, 0};
    SIZE m_client{0, 0};
    SIZE m_line{1, 1};
    SIZE m_page{1, 1};
    int m_wheelLines = 3;
    int m_wheelRemainder = 0;
    INT_PTR m_tag = 0;
    IActionHandler* m_actionHandler = nullptr;   // not owned
};

#pragma once
// The host's status bar as the host and the plug-ins share it: panes found by
// name, each with a fixed width and a stretch weight. Plain interfaces
// without reference counting; the order of their operations is shared with
// the plug-ins.

#include <windows.h>

class IVxlStatusBar;

// Draws a pane that a component paints itself.
class IVxlPaneDrawer {
public:
    // True when the part was drawn.
    virtual bool Draw(const DRAWITEMSTRUCT* item) = 0;

protected:
    ~IVxlPaneDrawer() = default;
};

class IVxlStatusBarPane {
public:
    virtual const char* GetName() = 0;
    // The part index; -1 until the bar was laid out after the pane was made.
    virtual int GetIndex() = 0;
    virtual IVxlStatusBar* GetStatusBar() = 0;
    virtual int GetWidth() = 0;
    virtual void SetWidth(int width) = 0;
    virtual int GetStretch() = 0;
    virtual void SetStretch(int stretch) = 0;
    // The text of a part is not read back: always 0.
    virtual int GetText() = 0;
    virtual void SetText(const wchar_t* text) = 0;
    virtual void SetTipText(const wchar_t* text) = 0;
    virtual void SetIcon(HICON icon) = 0;
    virtual IVxlPaneDrawer* GetDrawData() = 0;
    // Not owned; none gives the part back to the control's drawing.
    virtual void SetDrawData(IVxlPaneDrawer* drawer) = 0;
    virtual void Refresh() = 0;

protected:
    ~IVxlStatusBarPane() = default;
};

class IVxlStatusBar {
public:
    // Case counts; an unknown name makes a pane. None while the bar has no
    // window.
    virtual IVxlStatusBarPane* FindPane(const char* name) = 0;
    virtual int GetPaneCount() = 0;
    virtual HWND GetHwnd() = 0;

protected:
    ~IVxlStatusBar() = default;
};

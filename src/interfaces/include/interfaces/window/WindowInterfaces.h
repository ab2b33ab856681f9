#pragma once
// The four interfaces that tie the window framework together: a window as
// its owners see it, a window as the layout engine sees it, and where a
// window sends its commands and menu notifications. None is reference
// counted; a window is deleted through its first operation. A window of one
// module is shown by another (a plug-in's session view in the host's frame,
// its tool bars in the host's rebar), so these are declared here.

#include <windows.h>

class IVxlAction;
class IVxlDialog;
class IVxlDockWindow;
class IActionHandler;
class IMenuHandler;
class IVxlLayoutableItem;

class IVxlWindow {
public:
    virtual void Delete() = 0;
    virtual HWND Create() = 0;
    virtual void DestroyWindow() = 0;
    virtual HWND GetHwnd() = 0;
    virtual HWND SetFocus() = 0;
    virtual IActionHandler* GetActionHandler() = 0;
    virtual void SetActionHandler(IActionHandler* handler) = 0;
    virtual IMenuHandler* GetMenuHandler() = 0;
    virtual void SetMenuHandler(IMenuHandler* handler) = 0;
    virtual IVxlLayoutableItem* GetLayoutableItem() = 0;
    virtual IVxlWindow* GetParent() = 0;
    virtual void SetParent(IVxlWindow* parent) = 0;
    virtual const wchar_t* GetLabel() = 0;
    virtual void SetLabel(const wchar_t* text) = 0;
    virtual HICON GetIcon() = 0;
    virtual bool IsVisible() = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual COLORREF GetBackgroundColor() = 0;
    virtual void SetBackgroundColor(COLORREF color) = 0;
    virtual int AddChild(IVxlWindow* child) = 0;
    virtual void RemoveChild(IVxlWindow* child) = 0;
    virtual int GetChildCount() = 0;
    virtual bool IsContainer() = 0;
    virtual IVxlDialog* GetDialog() = 0;
    virtual IVxlDockWindow* GetDockWindow() = 0;

protected:
    ~IVxlWindow() = default;
};

class IVxlLayoutableItem {
public:
    virtual IVxlWindow* GetWindow() = 0;
    virtual int GetX() = 0;
    virtual int GetY() = 0;
    virtual int GetAlignX() = 0;
    virtual int GetAlignY() = 0;
    virtual int GetStretchX() = 0;
    virtual int GetStretchY() = 0;
    virtual int GetSpanX() = 0;
    virtual int GetSpanY() = 0;
    // In pixels.
    virtual int GetIndentX() = 0;
    virtual int GetIndentY() = 0;
    virtual bool IsVisible() = 0;
    virtual void SetLayoutDirty(bool dirty) = 0;
    virtual void CalcDefaultSize() = 0;
    virtual void GetDefaultSize(SIZE* size) = 0;
    virtual bool GetClientRect(RECT* rect) = 0;
    // In the coordinates of the item's Win32 parent.
    virtual void SetBounds(const RECT* rect) = 0;

protected:
    ~IVxlLayoutableItem() = default;
};

// The actions of one handler, as another module may look them up.
class IVxlActionList {
public:
    // The first action with the id; none when there is none.
    virtual IVxlAction* FindAction(int commandId) = 0;

protected:
    ~IVxlActionList() = default;
};

class IActionHandler {
public:
    virtual IVxlActionList* GetActions() = 0;
    virtual bool ExecuteAction(int commandId) = 0;
    virtual bool TranslateAccelerator(MSG* message) = 0;
    virtual IActionHandler* GetParentHandler() = 0;

protected:
    ~IActionHandler() = default;
};

class IMenuHandler {
public:
    // The point, when given, is where a context menu was opened.
    virtual bool ExecuteCommand(int commandId, int* result, const POINT* point) = 0;
    virtual bool OnInitMenuPopup(HMENU menu) = 0;

protected:
    ~IMenuHandler() = default;
};

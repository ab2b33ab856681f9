#pragma once
// The framework window: an object that exists before and after its Win32
// window, carries its configuration as named properties, knows its parent
// and its place in the parent's layout grid, and creates its Win32 window on
// request.

#include <windows.h>

#include "platform/gdi/Brush.h"
#include "platform/window/Window.h"
#include "ui/properties/ColorProperty.h"
#include "ui/properties/FontProperty.h"
#include "ui/properties/IconResProperty.h"
#include "ui/properties/NamedProperties.h"
#include "ui/properties/StringResProperty.h"
#include "interfaces/window/WindowInterfaces.h"

class CVxlWindow : public platform::Window, public IVxlWindow, public IVxlLayoutableItem {
public:
    // Flag bits.
    static constexpr DWORD kInCreate = 0x1;
    static constexpr DWORD kInheritBackground = 0x2;
    static constexpr DWORD kThemedBackground = 0x4;
    static constexpr DWORD kPanelCreated = 0x8;
    static constexpr DWORD kPanelBoundsSet = 0x10;

    static constexpr COLORREF kDefaultBackground = 0xF8F8F8;

    explicit CVxlWindow(HWND hwnd = nullptr);
    CVxlWindow(const CVxlWindow&) = delete;
    CVxlWindow& operator=(const CVxlWindow&) = delete;

    // IVxlWindow
    // Destroys the Win32 window while the object is whole, so that the
    // destroy handlers of every class of it run, then the object.
    void Delete() override;
    HWND Create() override;
    void DestroyWindow() override;
    HWND GetHwnd() override { return m_hWnd; }
    HWND SetFocus() override;
    IActionHandler* GetActionHandler() override { return m_actionHandler; }
    void SetActionHandler(IActionHandler* handler) override { m_actionHandler = handler; }
    IMenuHandler* GetMenuHandler() override { return m_menuHandler; }
    void SetMenuHandler(IMenuHandler* handler) override { m_menuHandler = handler; }
    IVxlLayoutableItem* GetLayoutableItem() override { return this; }
    IVxlWindow* GetParent() override { return m_parent; }
    void SetParent(IVxlWindow* parent) override;
    const wchar_t* GetLabel() override { return m_label.GetText().c_str(); }
    void SetLabel(const wchar_t* text) override { m_label.AssignText(text ? text : L""); }
    HICON GetIcon() override { return m_icon.GetIcon(); }
    bool IsVisible() override { return m_visible.GetValue(); }
    void SetVisible(bool visible) override { m_visible.Assign(visible); }
    bool IsEnabled() override { return m_enabled.GetValue(); }
    void SetEnabled(bool enabled) override { m_enabled.Assign(enabled); }
    COLORREF GetBackgroundColor() override;
    void SetBackgroundColor(COLORREF color) override;
    int AddChild(IVxlWindow*) override { return -1; }
    void RemoveChild(IVxlWindow*) override {}
    int GetChildCount() override { return 0; }
    bool IsContainer() override { return false; }
    IVxlDialog* GetDialog() override { return m_parent ? m_parent->GetDialog() : nullptr; }
    IVxlDockWindow* GetDockWindow() override { return m_parent ? m_parent->GetDockWindow() : nullptr; }

    // IVxlLayoutableItem
    IVxlWindow* GetWindow() override { return this; }
    int GetX() override { return m_x.GetValue(); }
    int GetY() override { return m_y.GetValue(); }
    int GetAlignX() override { return m_alignX.GetValue(); }
    int GetAlignY() override { return m_alignY.GetValue(); }
    int GetStretchX() override { return m_stretchX.GetValue(); }
    int GetStretchY() override { return m_stretchY.GetValue(); }
    int GetSpanX() override { return m_spanX.GetValue(); }
    int GetSpanY() override { return m_spanY.GetValue(); }
    int GetIndentX() override { return m_indentX.GetValue() * m_tabSizeX.GetValue(); }
    int GetIndentY() override { return m_indentY.GetValue() * m_tabSizeY.GetValue(); }
    void SetLayoutDirty(bool) override {}
    void CalcDefaultSize() override;
    void GetDefaultSize(SIZE* size) override { *size = m_defaultSize; }
    bool GetClientRect(RECT* rect) override;
    void SetBounds(const RECT* rect) override;

    // A window deleted directly leaves its parent first.
    virtual ~CVxlWindow();
    // Moves and sizes the Win32 window, which must exist.
    virtual void SetWindowRect(const RECT* rect);
    // A brush of the window's own colour, owned by the window.
    virtual HBRUSH GetBackgroundBrush();
    // Creates the Win32 window in GetParentHwnd() with GetWndStyle() and
    // GetWndExStyle(); nothing in the base.
    virtual void CreateHwnd() {}
    virtual DWORD GetWndStyle();
    virtual DWORD GetWndExStyle();
    virtual void OnLabelChanged();
    virtual void OnFontChanged();
    virtual void OnVisibleChanged();
    virtual void OnEnabledChanged();
    virtual void OnIconChanged();
    virtual void OnTransparentChanged();
    virtual void OnClientEdgeChanged();
    virtual void OnTabStopChanged();
    virtual void OnAlignXChanged() {}

    // The parent window's handle, else the explicit parent handle.
    HWND GetParentHwnd();
    // For a framework window inside a window that is not one.
    void SetParentHwnd(HWND parent);
    bool GetInheritBackground() const { return (m_flags & kInheritBackground) != 0; }
    void SetInheritBackground(bool inherit);
    bool GetThemedBackground() const { return (m_flags & kThemedBackground) != 0; }
    void SetThemedBackground(bool themed);
    // Fills the rectangle with the parent's themed background (a child
    // window with the themed flag, while visual styles are on), else the
    // background colour.
    void PaintBackground(HDC dc, const RECT& rect);
    INT_PTR GetTag() const { return m_tag; }
    void SetTag(INT_PTR tag) { m_tag = tag; }
    CNamedPropertyMap& GetPropertyMap() { return m_properties; }
    bool IsDefaultSizeStale() const { return m_defaultSizeStale; }
    DWORD GetFlags() const { return m_flags; }
    CFontProperty& GetFontProperty() { return m_font; }

    using platform::Window::SetWindowPos;

protected:
    // Puts the existing Win32 window under another Win32 parent (none: a
    // top-level popup).
    void MoveUnder(HWND parent);
    void SetStyleBit(bool exStyle, DWORD bit, bool on);

    CNamedPropertyMap m_properties;

public:
    CAsciiStringProperty m_componentName;
    CIntProperty m_x;
    CIntProperty m_y;
    CIntProperty m_alignX;
    CIntProperty m_alignY;
    CIntProperty m_stretchX;
    CIntProperty m_stretchY;
    CIntProperty m_spanX;
    CIntProperty m_spanY;
    CIntProperty m_indentX;
    CIntProperty m_indentY;
    CIntProperty m_tabSizeX;
    CIntProperty m_tabSizeY;
    CStringResProperty m_label;
    CBoolProperty m_visible;
    CBoolProperty m_enabled;
    CBoolProperty m_transparent;
    CBoolProperty m_clientEdge;
    CBoolProperty m_tabStop;
    CIconResProperty m_icon;
    CIntProperty m_defaultCX;
    CIntProperty m_defaultCY;
    CFontProperty m_font;

protected:
    SIZE m_defaultSize;
    bool m_defaultSizeStale = true;
    IVxlWindow* m_parent = nullptr;              // not owned
    HWND m_parentHwnd = nullptr;                 // not owned
    IActionHandler* m_actionHandler = nullptr;   // not owned
    IMenuHandler* m_menuHandler = nullptr;       // not owned
    COLORREF m_backgroundColor = kDefaultBackground;
    platform::Brush m_backgroundBrush;
    DWORD m_flags = kInheritBackground | kThemedBackground;
    INT_PTR m_tag = 0;
};

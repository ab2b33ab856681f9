#pragma once
// One named band of the rebar, sized from the preferred size of the window
// it holds; hidden while it holds none.

#include <windows.h>

#include <string>

#include "interfaces/host/IVxlReBar.h"

class CVxlReBar;

class CVxlReBarBand final : public IVxlReBarBand {
public:
    CVxlReBarBand(CVxlReBar* bar, const std::string& name, int index) : m_bar(bar), m_name(name), m_index(index) {}

    // IVxlReBarBand
    const char* GetName() override { return m_name.c_str(); }
    int GetIndex() override { return m_index; }
    IVxlReBar* GetReBar() override;
    IVxlWindow* GetChild() override { return m_child; }
    void SetChild(IVxlWindow* child) override;
    bool GetBreak() override { return m_break; }
    void SetBreak(bool on) override;
    void Maximize() override;
    void Minimize() override;
    void Update() override;

    const std::string& Name() const { return m_name; }
    // Narrows the band to the rebar's width when its window is wider, or
    // gives it back its window's width once that fits again.
    void FitToRoom();

private:
    // Sends the band's window and sizes to the control.
    void Apply();
    // The narrowest the control may make the window: its preferred width,
    // or the rebar's room when that is less.
    UINT MinWidth() const;
    void SetMinWidth(UINT width);
    // Narrows the band when the control laid it out past the rebar's edge.
    void KeepInside();

    CVxlReBar* m_bar;   // not owned
    std::string m_name;
    IVxlWindow* m_child = nullptr;   // not owned
    bool m_break = false;
    int m_index;
    SIZE m_childSize{};     // the window's preferred size, as last sent
    UINT m_minWidth = 0;    // the narrowest the control may make the window
};

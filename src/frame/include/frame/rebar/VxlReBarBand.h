#pragma once
// One named band of the rebar, sized from the preferred size of the window
// it holds; hidden while it holds none.

#include <string>

#include "frame/rebar/IVxlReBar.h"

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

private:
    CVxlReBar* m_bar;   // not owned
    std::string m_name;
    IVxlWindow* m_child = nullptr;   // not owned
    bool m_break = false;
    int m_index;
};

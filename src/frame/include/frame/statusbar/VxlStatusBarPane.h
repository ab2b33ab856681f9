#pragma once
// One named pane of the status bar: a part of the control once the bar was
// laid out.

#include <string>

#include "frame/statusbar/IVxlStatusBar.h"

class CVxlStatusBar;

class CVxlStatusBarPane final : public IVxlStatusBarPane {
public:
    CVxlStatusBarPane(CVxlStatusBar* bar, const std::string& name) : m_bar(bar), m_name(name) {}

    // IVxlStatusBarPane
    const char* GetName() override { return m_name.c_str(); }
    int GetIndex() override { return m_index; }
    IVxlStatusBar* GetStatusBar() override;
    int GetWidth() override { return m_width; }
    void SetWidth(int width) override;
    int GetStretch() override { return m_stretch; }
    void SetStretch(int stretch) override;
    int GetText() override { return 0; }
    void SetText(const wchar_t* text) override;
    void SetTipText(const wchar_t* text) override;
    void SetIcon(HICON icon) override;
    IVxlPaneDrawer* GetDrawData() override { return m_drawer; }
    void SetDrawData(IVxlPaneDrawer* drawer) override;
    void Refresh() override;

    void SetIndex(int index) { m_index = index; }
    const std::string& Name() const { return m_name; }

private:
    // The control's window while the pane has a part, else none.
    HWND PartWindow() const;

    CVxlStatusBar* m_bar;   // not owned
    std::string m_name;
    int m_index = -1;
    int m_width = 1;
    int m_stretch = 1;
    IVxlPaneDrawer* m_drawer = nullptr;   // not owned
};

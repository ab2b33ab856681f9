#pragma once
// A strip of flat tabs without pages over the platform tab bar, whose window
// it subclasses: each tab a text, an optional image and an opaque data
// pointer. Tabs added before the window exists are handed to the bar when it
// is created; while the window exists tab i here is the bar's item i.
// Created in code only.
//
// Events fire with (CVxlTabBar*, a, b):
//   SelChangedEvent   (bar, selected index, 0)
//   SelChangingEvent  (bar, index about to be selected, TabBarChange*); the
//                     last handler's result is the answer, 1 refusing it
//   CloseEvent        (bar, selected index, 0), only with "AllowClose"

#include <memory>
#include <string>
#include <vector>

#include "platform/tabs/DotNetTabBar.h"
#include "ui/window/Event.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlTabBar : public CVxlWindowImpl<CVxlTabBar, CVxlWindow> {
public:
    struct Tab {
        std::wstring text;
        int image = -1;
        void* data = nullptr;   // not owned
    };

    CVxlTabBar();
    ~CVxlTabBar() override;

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override { return CVxlWindow::GetWndExStyle(); }
    void DestroyWindow() override;

    int AddTab(const std::wstring& text, int image, void* data);
    // A negative position inserts at the front; past the end appends.
    int InsertTab(int position, const std::wstring& text, int image, void* data);
    void RemoveTab(int index);
    void RemoveAllTabs();
    void SetTabText(int index, const std::wstring& text);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    const Tab* GetTab(int index) const;
    int FindTabByText(const std::wstring& text) const;
    int FindTabByData(const void* data) const;
    int SelectTab(int index);
    int SelectTabByText(const std::wstring& text) { return SelectTab(FindTabByText(text)); }
    int SelectTabByData(const void* data) { return SelectTab(FindTabByData(data)); }
    // 0 without a window.
    int GetCurSel() const;
    void* GetSelectedData() const;
    // The tab under a screen point, -1 elsewhere.
    int HitTest(POINT screen) const;
    int AddBitmap(HBITMAP bitmap);
    int AddIcon(HICON icon);
    platform::DotNetTabBar* GetKit() const { return m_kit.get(); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    CBoolProperty m_allowClose;
    CBoolProperty m_allowScroll;
    CIntProperty m_buttonStyle;

    CEvent SelChangedEvent;
    CEvent SelChangingEvent;
    CEvent CloseEvent;

private:
    bool EnsureImages();
    bool OnReflectedNotify(const NMHDR* header, LRESULT& result);
    void OnButtonStyleChanged();

    std::unique_ptr<platform::DotNetTabBar> m_kit;
    std::vector<std::unique_ptr<Tab>> m_tabs;
    DWORD m_appliedButtonStyle = 0;
};

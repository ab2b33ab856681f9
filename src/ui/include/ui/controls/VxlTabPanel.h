#pragma once
// A tab control whose tabs stand for pages, one page shown at a time over
// the tab control's display area. The pages live in a switch panel that is
// not a child window of the tab control: the tab panel answers its parent's
// handle for its own, so the pages are siblings of the tab control, which
// stays at the bottom of the z-order.

#include <windows.h>
#include <memory>

#include "platform/controls/TabCtrl.h"
#include "platform/gdi/ImageList.h"
#include "ui/window/Event.h"
#include "ui/controls/VxlSwitchPanel.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlTabPanel : public CVxlWindowImpl<CVxlTabPanel, platform::TabCtrlT<CVxlWindow>> {
    using ImplBase = CVxlWindowImpl<CVxlTabPanel, platform::TabCtrlT<CVxlWindow>>;

public:
    static platform::WindowClassInfo GetWndClassInfo();

    CVxlTabPanel();
    ~CVxlTabPanel() override;

    // The parent's handle, not the tab control's.
    HWND GetHwnd() override { return GetParentHwnd(); }
    HWND SetFocus() override;
    int AddChild(IVxlWindow* page) override { return AddPage(page); }
    void RemoveChild(IVxlWindow* page) override { RemovePage(page); }
    int GetChildCount() override { return m_pages->GetChildCount(); }
    bool IsContainer() override { return false; }
    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    void CalcDefaultSize() override;
    void SetBounds(const RECT* rect) override;

    // The page's index; its tab is inserted when the tab control exists.
    int AddPage(IVxlWindow* page);
    // The page is handed back to the caller, not deleted.
    void RemovePage(IVxlWindow* page);
    IVxlWindow* GetPage(int index) const { return m_pages->GetPanel(index); }
    int IndexOfPage(IVxlWindow* page) const { return m_pages->IndexOfPanel(page); }
    int GetActiveIndex() const { return m_pages->GetActiveIndex(); }
    // The page under the selected tab.
    IVxlWindow* GetActivePage();
    void SetActivePage(IVxlWindow* page) { SetActiveIndex(IndexOfPage(page)); }
    // Shows the page and selects its tab; fires no event. An index that is
    // not a page's changes nothing.
    void SetActiveIndex(int index);
    CVxlSwitchPanel* GetPageArea() const { return m_pages.get(); }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Fired with (tab panel, 0, 0) after the user selected another tab.
    CEvent SelChangedEvent;

protected:
    // The page area's distance from each side of the tab control's display
    // area.
    RECT m_pageInset{2, 4, 4, 4};

private:
    struct PanelDeleter {
        void operator()(CVxlSwitchPanel* panel) const { panel->Delete(); }
    };

    void KeepUnderThePages();
    void InsertTab(int index, IVxlWindow* page);
    int AddTabIcon(IVxlWindow* page);
    void RebuildTabs();
    void SelectActiveTab();
    void OnSize();
    void OnSelChange();

    std::unique_ptr<CVxlSwitchPanel, PanelDeleter> m_pages;
    platform::ImageList m_images;
};

#pragma once
// Pages behind a tab bar: one tab per page, the page of the selected tab
// shown, the bar below the pages (button style bit 0x2, the default) or above
// them. Its two children are the page area, a switch panel, and the tab bar;
// pages added to the control go to the page area and get a tab each, whose
// data is the page. Layouts create it as "CVxlTabControl".
//
// Events fire with (CVxlTabControl*, a, b):
//   SelChangedEvent   (control, selected index, 0), after the page switched
//   SelChangingEvent  (control, index about to be selected, the bar's change
//                     record); the last handler's result is the answer, 1
//                     refusing it
//   CloseEvent        (control, selected index, 0); no page is removed

#include "ui/controls/VxlSwitchPanel.h"
#include "ui/controls/VxlTabBar.h"
#include "ui/controls/VxlView.h"

class CVxlTabControl : public CVxlView {
public:
    static constexpr int kBarBelowPages = 0x2;

    CVxlTabControl();
    ~CVxlTabControl() override;

    HWND SetFocus() override;
    int AddChild(IVxlWindow* page) override;
    void RemoveChild(IVxlWindow* page) override { RemovePageAt(IndexOfPage(page)); }
    int GetChildCount() override { return m_pages->GetChildCount(); }
    void CreateHwnd() override;

    IVxlWindow* GetPage(int index) const { return m_pages->GetPanel(index); }
    int IndexOfPage(IVxlWindow* page) const { return m_pages->IndexOfPanel(page); }
    void RemovePageAt(int index);
    void RemoveAllPages();
    void UpdatePageLabel(int index);
    void SetActiveIndex(int index);
    void SetActivePage(IVxlWindow* page) { SetActiveIndex(IndexOfPage(page)); }
    IVxlWindow* GetActivePage() const { return m_pages->GetActivePanel(); }
    int GetActiveIndex() const { return m_pages->GetActiveIndex(); }
    CVxlTabBar* GetTabBar() const { return m_bar; }
    CVxlSwitchPanel* GetPageArea() const { return m_pages; }

    CBoolProperty m_allowClose;
    CBoolProperty m_allowScroll;
    CIntProperty m_buttonStyle;

    CEvent SelChangedEvent;
    CEvent SelChangingEvent;
    CEvent CloseEvent;

private:
    int OnBarSelChanged(INT_PTR, INT_PTR, INT_PTR);
    int OnBarSelChanging(INT_PTR, INT_PTR index, INT_PTR change);
    int OnBarClose(INT_PTR, INT_PTR, INT_PTR);
    void OnAllowCloseChanged() { m_bar->m_allowClose = m_allowClose.GetValue(); }
    void OnAllowScrollChanged() { m_bar->m_allowScroll = m_allowScroll.GetValue(); }
    void OnButtonStyleChanged();
    void PlaceChildren();

    // Both owned as the view's children.
    CVxlSwitchPanel* m_pages;
    CVxlTabBar* m_bar;
};

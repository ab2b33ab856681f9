#pragma once
// The host's property sheets and wizards: no Apply and no Help button unless
// asked, centred over the owner when shown, pages added as page objects.

#include "platform/propsheet/PropertySheetWindow.h"

class CVxlPropertyPage;
class CVxlWindow;

class CVxlPropertySheet : public platform::PropertySheetWindow {
public:
    CVxlPropertySheet();

    // None is ignored; before the sheet runs the page joins its list, while
    // it runs it is added at once.
    void AddPage(CVxlPropertyPage* page);
    // The page already active: nothing. An unknown page is remembered but
    // selects nothing.
    void SetActivePage(CVxlPropertyPage* page);
    CVxlPropertyPage* GetActivePage() const { return m_activePage; }
    // Over the framework window, or the active window when none is given.
    INT_PTR DoModal(CVxlWindow* parent = nullptr);
    void ShowApplyButton(bool show);
    void ShowHelpButton(bool show);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void CentreOverOwner();

    CVxlPropertyPage* m_activePage = nullptr;   // not owned
};

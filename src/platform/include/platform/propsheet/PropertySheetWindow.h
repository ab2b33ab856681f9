#pragma once
// Property sheets and their pages as window objects: the sheet collects page
// handles before it runs and takes over its window once the system made it;
// a page takes over its dialog at WM_INITDIALOG and answers the sheet's
// notifications through virtual operations.

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <vector>

#include "platform/window/WindowImpl.h"

namespace platform {

class PropertySheetWindow : public WindowImplBase<Window> {
public:
    PropertySheetWindow();
    virtual ~PropertySheetWindow() = default;

    // Before the sheet runs, the page joins the list DoModal passes; while it
    // runs, it is added to the sheet at once.
    void AddPage(HPROPSHEETPAGE page);
    // Selects the page: at once while the sheet runs, else as its start page.
    // False for a page the sheet does not know.
    bool SetActivePage(HPROPSHEETPAGE page);
    int GetCollectedPageCount() const { return static_cast<int>(m_pages.size()); }
    // Runs the sheet modally over the parent; PropertySheetW's result. The
    // page list is emptied afterwards: the system destroyed the pages.
    INT_PTR DoModal(HWND parent);

    PROPSHEETHEADERW m_header;

private:
    static int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam);

    std::vector<HPROPSHEETPAGE> m_pages;
    bool m_parentSet = false;
};

class PropertyPageWindow : public WindowImplBase<Window> {
public:
    explicit PropertyPageWindow(UINT templateId = 0);
    virtual ~PropertyPageWindow() = default;

    void SetTemplateId(UINT templateId);
    // The text is not copied: it must live as long as the page.
    void SetTitle(const wchar_t* title);
    // Made on first call, the same handle afterwards.
    HPROPSHEETPAGE GetPageHandle();
    HWND GetSheetWindow() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    PROPSHEETPAGEW m_page;

protected:
    // The answer to each notification of the sheet.
    virtual LRESULT OnPageSetActive() { return 0; }
    virtual LRESULT OnPageKillActive() { return FALSE; }
    virtual LRESULT OnPageApply() { return PSNRET_NOERROR; }
    virtual void OnPageReset() {}
    virtual LRESULT OnPageWizardBack() { return 0; }
    virtual LRESULT OnPageWizardNext() { return 0; }
    virtual LRESULT OnPageWizardFinish() { return 0; }
    virtual LRESULT OnPageQueryCancel() { return FALSE; }
    virtual LRESULT OnPageInitDialog() { return TRUE; }

private:
    static INT_PTR CALLBACK PageStartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool OnSheetNotify(const NMHDR* header, LRESULT& result);

    HPROPSHEETPAGE m_handle = nullptr;
};

} // namespace platform

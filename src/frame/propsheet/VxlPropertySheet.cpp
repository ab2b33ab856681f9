/*
 * Wraps the system property sheet for page objects. Button choices are kept as flags in the sheet
 * header, with both buttons off from the constructor on. AddPage ties a page to the sheet and
 * passes on its handle, and DoModal picks the owner that CentreOverOwner later measures.
 */
#include "frame/propsheet/VxlPropertySheet.h"

#include "frame/propsheet/VxlPropertyPage.h"
#include "ui/window/VxlWindow.h"

CVxlPropertySheet::CVxlPropertySheet()
{
    ShowApplyButton(false);
    ShowHelpButton(false);
}

void CVxlPropertySheet::ShowApplyButton(bool show)
{
    // PSH_NOAPPLYNOW removes the button, so this flag works the opposite way to PSH_HASHELP below.
    if (show)
        m_header.dwFlags &= ~static_cast<DWORD>(PSH_NOAPPLYNOW);
    else
        m_header.dwFlags |= PSH_NOAPPLYNOW;
}

void CVxlPropertySheet::ShowHelpButton(bool show)
{
    if (show)
        m_header.dwFlags |= PSH_HASHELP;
    else
        m_header.dwFlags &= ~static_cast<DWORD>(PSH_HASHELP);
}

void CVxlPropertySheet::AddPage(CVxlPropertyPage* page)
{
    if (!page) return;
    page->SetSheet(this);
    // The title is taken from the label at this moment, before the handle is asked for; a label
    // changed later does not reach the title from here.
    page->SetTitle(page->m_label.GetText().c_str());
    PropertySheetWindow::AddPage(page->GetHandle());
}

void CVxlPropertySheet::SetActivePage(CVxlPropertyPage* page)
{
    if (page == m_activePage) return;
    // Recorded before the control is told, so a call for the same page made during the switch
    // returns at once.
    m_activePage = page;
    if (page) PropertySheetWindow::SetActivePage(page->GetHandle());
}

INT_PTR CVxlPropertySheet::DoModal(CVxlWindow* parent)
{
    return PropertySheetWindow::DoModal(parent ? parent->GetHwnd() : ::GetActiveWindow());
}

void CVxlPropertySheet::CentreOverOwner()
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    RECT area{};
    // With no owner the sheet is centred in the desktop's work area, which leaves out the taskbar.
    if (owner)
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT sheet{};
    ::GetWindowRect(m_hWnd, &sheet);
    const int width = sheet.right - sheet.left;
    const int height = sheet.bottom - sheet.top;
    // An owner from 100 to 900 and a sheet 300 wide give (100 + 900 - 300) / 2 = 350, so the sheet
    // covers 350 to 650.
    const int x = (area.left + area.right - width) / 2;
    const int y = (area.top + area.bottom - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CVxlPropertySheet::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT&, DWORD mapId)
{
    if (mapId == 0 && message == WM_SHOWWINDOW && wParam) CentreOverOwner();
    // Returning false lets the sheet's normal handling of the message go on after the move.
    return false;
}

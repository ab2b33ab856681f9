/*
 * Runs a system property sheet and ties its frame and pages to window objects by subclassing them
 * as the system creates them. The frame is found through a thread-local pointer that DoModal sets
 * and the sheet callback consumes; a page is found through the object pointer in its page
 * description. From then on messages reach the message maps, where a page turns the sheet's
 * notifications into calls of its OnPage handlers.
 */
#include "platform/propsheet/PropertySheetWindow.h"

#include <algorithm>

namespace platform {

namespace {
// The sheet whose window the system is making on this thread.
thread_local PropertySheetWindow* g_starting = nullptr;
} // namespace

PropertySheetWindow::PropertySheetWindow() : m_header{}
{
    m_header.dwSize = sizeof(m_header);
    m_header.dwFlags = PSH_USECALLBACK;
    m_header.pfnCallback = &SheetCallback;
}

void PropertySheetWindow::AddPage(HPROPSHEETPAGE page)
{
    if (!page) return;
    // An open sheet takes the page at once; before that, pages only collect in the list that
    // DoModal hands over.
    if (m_hWnd) {
        ::SendMessageW(m_hWnd, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(page));
        return;
    }
    m_pages.push_back(page);
}

bool PropertySheetWindow::SetActivePage(HPROPSHEETPAGE page)
{
    if (m_hWnd) return ::SendMessageW(m_hWnd, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(page)) != 0;
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    if (found == m_pages.end()) return false;
    // The start page's index and handle share a union in the header, so this flag must be off for
    // the index to be read. The second of three pages gives 1.
    m_header.dwFlags &= ~static_cast<DWORD>(PSH_USEPSTARTPAGE);
    m_header.nStartPage = static_cast<UINT>(found - m_pages.begin());
    return true;
}

INT_PTR PropertySheetWindow::DoModal(HWND parent)
{
    m_header.dwFlags &= ~static_cast<DWORD>(PSH_MODELESS);
    // A parent already set in the header wins over the argument.
    if (!m_header.hwndParent) m_header.hwndParent = parent;
    m_header.nPages = static_cast<UINT>(m_pages.size());
    m_header.phpage = m_pages.data();
    // The previous value is put back afterwards, which also removes this pointer if the sheet
    // failed before its callback ran.
    PropertySheetWindow* outer = g_starting;
    g_starting = this;
    const INT_PTR result = ::PropertySheetW(&m_header);
    g_starting = outer;
    // The system destroys the page handles with the sheet, so they must not be used for another
    // run.
    m_pages.clear();
    m_header.phpage = nullptr;
    m_header.nPages = 0;
    return result;
}

int CALLBACK PropertySheetWindow::SheetCallback(HWND hwnd, UINT message, LPARAM)
{
    if (message == PSCB_INITIALIZED && g_starting && !g_starting->m_hWnd) {
        PropertySheetWindow* sheet = g_starting;
        // Cleared before subclassing, so a sheet opened later from one of this one's handlers
        // cannot be bound to this object.
        g_starting = nullptr;
        sheet->SubclassWindow(hwnd);
    }
    return 0;
}

PropertyPageWindow::PropertyPageWindow(UINT templateId) : m_page{}
{
    m_page.dwSize = sizeof(m_page);
    m_page.hInstance = ::GetModuleHandleW(nullptr);
    m_page.pszTemplate = MAKEINTRESOURCEW(templateId);
    m_page.pfnDlgProc = &PageStartProc;
    // The cast to WindowRouter matters: PageStartProc reads the pointer back as that type, and a
    // base class may lie at another address than the whole object.
    m_page.lParam = reinterpret_cast<LPARAM>(static_cast<WindowRouter*>(this));
}

void PropertyPageWindow::SetTemplateId(UINT templateId) { m_page.pszTemplate = MAKEINTRESOURCEW(templateId); }

void PropertyPageWindow::SetTitle(const wchar_t* title)
{
    // Only the pointer is stored, so the text must last at least until GetPageHandle has made the
    // page.
    m_page.pszTitle = title;
    if (title)
        m_page.dwFlags |= PSP_USETITLE;
    else
        m_page.dwFlags &= ~static_cast<DWORD>(PSP_USETITLE);
}

HPROPSHEETPAGE PropertyPageWindow::GetPageHandle()
{
    // The system copies the description here, so template and title must be set before the first
    // call; later calls return the same handle.
    if (!m_handle) m_handle = ::CreatePropertySheetPageW(&m_page);
    return m_handle;
}

INT_PTR CALLBACK PropertyPageWindow::PageStartProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG || !lParam) return FALSE;
    // The system passes its own copy of the page description; its lParam
    // is ours.
    auto* router = reinterpret_cast<WindowRouter*>(reinterpret_cast<const PROPSHEETPAGEW*>(lParam)->lParam);
    if (!router || !router->SubclassWindow(hwnd)) return FALSE;
    // This message arrived before the object was bound, so it is sent again to pass through the
    // map and reach OnPageInitDialog. Should a map leave it, it comes back here, where
    // SubclassWindow refuses a second binding and the repetition ends.
    return static_cast<INT_PTR>(::SendMessageW(hwnd, WM_INITDIALOG, wParam, lParam));
}

bool PropertyPageWindow::OnSheetNotify(const NMHDR* header, LRESULT& result)
{
    switch (header->code) {
    case PSN_SETACTIVE: result = OnPageSetActive(); return true;
    case PSN_KILLACTIVE: result = OnPageKillActive(); return true;
    case PSN_APPLY: result = OnPageApply(); return true;
    case PSN_RESET: OnPageReset(); result = 0; return true;
    case PSN_HELP: result = 0; return true;
    case PSN_WIZBACK: result = OnPageWizardBack(); return true;
    case PSN_WIZNEXT: result = OnPageWizardNext(); return true;
    case PSN_WIZFINISH: result = OnPageWizardFinish(); return true;
    case PSN_QUERYCANCEL: result = OnPageQueryCancel(); return true;
    case PSN_TRANSLATEACCELERATOR:
    case PSN_QUERYINITIALFOCUS: result = 0; return true;
    }
    return false;
}

bool PropertyPageWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result,
                                              DWORD mapId)
{
    if (mapId != 0) return false;
    if (message == WM_INITDIALOG) {
        result = OnPageInitDialog();
        return true;
    }
    if (message != WM_NOTIFY || !lParam) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only the page itself and its parent sheet count as senders; notifications from the page's
    // controls are left to other processing.
    if (header->hwndFrom != hwnd && header->hwndFrom != ::GetParent(hwnd)) return false;
    if (!OnSheetNotify(header, result)) return false;
    // The sheet reads some answers as the message result and others from
    // the dialog's result slot: give both.
    ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
    return true;
}

} // namespace platform

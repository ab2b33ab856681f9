#include "display/session/SessionWindow.h"

#include <commctrl.h>

#include "display/rangekey/RangeKey.h"
#include "display/session/SessionWorkbooks.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/Worksheet.h"

namespace {

constexpr int kIdsNumbered = 12432;
constexpr int kChooserId = 1;
constexpr int kTabsId = 2;
constexpr int kChooserWidth = 120;
constexpr int kStripHeight = 24;
constexpr int kRangeKeyHeight = 30;
constexpr int kWorkbooksTypeId = 107;

} // namespace

CSessionWindow::CSessionWindow(ISessionWorkbooks* session) : m_session(session)
{
    m_subject = m_session ? m_session->GetWorkbooksSubject() : nullptr;
    if (m_subject) m_subject->Subscribe(this, 0xC000 | 0x70000 | 0x80000);
}

CSessionWindow::~CSessionWindow()
{
    if (m_subject) m_subject->Unsubscribe(this, 0);
    if (m_current) m_current->Deactivate();
    // The canvases belong to their worksheets: take them out before the
    // window and its children go.
    for (CWorksheet* sheet : m_shownSheets) {
        if (CControlWindow* canvas = sheet->FindHostWindow(); canvas && canvas->m_hWnd) canvas->DestroyWindow();
    }
    if (m_hWnd) DestroyWindow();
}

HWND CSessionWindow::CreateView(HWND parent, const RECT& rect)
{
    RECT area = rect;
    return Create(parent, &area, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
}

tstring CSessionWindow::NumberedText(int number, const tstring& name)
{
    if (number > 10) return name;
    tstring text;
    text.FormatResource(kIdsNumbered, number % 10, name.c_str());
    if (text.empty()) text.Format(L"%i: %s", number % 10, name.c_str());
    return text;
}

bool CSessionWindow::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD)
{
    switch (message) {
    case WM_CREATE:
        if (IControlSession* schemes = m_session ? m_session->GetControlSession() : nullptr) {
            m_rangeKey = std::make_unique<CRangeKey>();
            m_rangeKey->SetColorSchemes(schemes->GetComponentColorScheme(), schemes->GetIndexedColorScheme(1));
            m_rangeKey->SetParentHwnd(hwnd);
            m_rangeKey->Create();
        }
        m_chooser = ::CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, 0,
                                      0, kChooserWidth, 200, hwnd, reinterpret_cast<HMENU>(kChooserId),
                                      ::GetModuleHandleW(nullptr), nullptr);
        m_tabs = ::CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, kChooserWidth, 0,
                                   100, kStripHeight, hwnd, reinterpret_cast<HMENU>(kTabsId),
                                   ::GetModuleHandleW(nullptr), nullptr);
        ::SendMessageW(m_chooser, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        ::SendMessageW(m_tabs, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        Update();
        result = 0;
        return true;
    case WM_SIZE:
        Layout();
        result = 0;
        return true;
    case WM_COMMAND:
        if (LOWORD(wParam) == kChooserId && HIWORD(wParam) == CBN_SELCHANGE) {
            OnChooserChanged();
            result = 0;
            return true;
        }
        if (lParam == 0 && ExecuteAction(LOWORD(wParam))) {
            result = 0;
            return true;
        }
        return false;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == m_tabs && header->code == TCN_SELCHANGE) {
            OnTabSelected();
            result = 0;
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

int CSessionWindow::StripTop() const
{
    return m_rangeKey && m_rangeKey->GetHwnd() ? kRangeKeyHeight : 0;
}

void CSessionWindow::Layout()
{
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int top = StripTop();
    if (top > 0) ::MoveWindow(m_rangeKey->GetHwnd(), 0, 0, client.right, kRangeKeyHeight, TRUE);
    ::MoveWindow(m_chooser, 0, top, kChooserWidth, 200, TRUE);
    ::MoveWindow(m_tabs, kChooserWidth, top, client.right - kChooserWidth, kStripHeight, TRUE);
    const int below = top + kStripHeight;
    for (CWorksheet* sheet : m_shownSheets) {
        CControlWindow* canvas = sheet->FindHostWindow();
        if (canvas && canvas->m_hWnd)
            ::MoveWindow(canvas->m_hWnd, 0, below, client.right, client.bottom - below, TRUE);
    }
}

void CSessionWindow::Update()
{
    if (!m_session || !m_hWnd || m_updating) return;
    m_updating = true;
    if (m_updateFlags & kUpdateWorkbooks) {
        ::SendMessageW(m_chooser, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < m_session->GetWorkbookCount(); ++i) {
            const tstring text = NumberedText(i + 1, m_session->GetWorkbookName(i));
            ::SendMessageW(m_chooser, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        m_updateFlags = (m_updateFlags & ~kUpdateWorkbooks) | kUpdateWorksheets;
    }
    if (m_updateFlags & kUpdateWorksheets) {
        TabCtrl_DeleteAllItems(m_tabs);
        for (CWorksheet* sheet : m_shownSheets) {
            CControlWindow* canvas = sheet->FindHostWindow();
            if (canvas && canvas->m_hWnd) ::ShowWindow(canvas->m_hWnd, SW_HIDE);
        }
        m_shownSheets.clear();
        const int book = m_session->GetActiveWorkbook();
        if (book >= 0) {
            ::SendMessageW(m_chooser, CB_SETCURSEL, book, 0);
            RECT client{};
            ::GetClientRect(m_hWnd, &client);
            RECT area{0, StripTop() + kStripHeight, client.right, client.bottom};
            for (int i = 0; i < m_session->GetWorksheetCount(book); ++i) {
                CWorksheet* sheet = m_session->GetWorksheet(book, i);
                CControlWindow* canvas = sheet->GetHostWindow();
                if (!canvas->m_hWnd) canvas->CreateCanvas(m_hWnd, &area);
                ::ShowWindow(canvas->m_hWnd, SW_HIDE);
                canvas->SetTag(i);
                tstring text = NumberedText(i + 1, sheet->GetName());
                TCITEMW item{TCIF_TEXT | TCIF_PARAM};
                item.pszText = text.data();
                item.lParam = reinterpret_cast<LPARAM>(sheet);
                TabCtrl_InsertItem(m_tabs, i, &item);
                m_shownSheets.push_back(sheet);
            }
        }
        m_updateFlags = (m_updateFlags & ~kUpdateWorksheets) | kUpdateShown;
    }
    if (m_updateFlags & kUpdateShown) {
        CWorksheet* active = m_session->GetActiveWorksheet();
        if (m_current && m_current != active) {
            m_current->Deactivate();
            m_current = nullptr;
        }
        if (active) {
            m_current = active;
            for (size_t i = 0; i < m_shownSheets.size(); ++i) {
                CControlWindow* canvas = m_shownSheets[i]->FindHostWindow();
                const bool shown = m_shownSheets[i] == active;
                if (shown) TabCtrl_SetCurSel(m_tabs, static_cast<int>(i));
                if (canvas && canvas->m_hWnd) ::ShowWindow(canvas->m_hWnd, shown ? SW_SHOW : SW_HIDE);
            }
            active->Activate();
            if (CControlWindow* canvas = active->FindHostWindow()) canvas->SetFocus();
        }
        m_updateFlags &= ~kUpdateShown;
    }
    m_updating = false;
    Layout();
}

void CSessionWindow::SetFocus()
{
    if (!m_hWnd) return;
    ::SetFocus(m_hWnd);
    if (m_session)
        if (CWorksheet* active = m_session->GetActiveWorksheet())
            if (CControlWindow* canvas = active->FindHostWindow()) canvas->SetFocus();
}

void CSessionWindow::OnChooserChanged()
{
    if (m_updating || !m_session) return;
    const int index = static_cast<int>(::SendMessageW(m_chooser, CB_GETCURSEL, 0, 0));
    if (index >= 0) m_session->SetActiveWorkbook(index);
}

void CSessionWindow::OnTabSelected()
{
    if (m_updating || !m_session || m_session->GetActiveWorkbook() < 0) return;
    const int index = TabCtrl_GetCurSel(m_tabs);
    if (index >= 0) m_session->SetActiveWorksheet(index);
}

bool CSessionWindow::TranslateAccelerator(MSG* message)
{
    if (CActionHandler::TranslateAccelerator(message)) return true;
    if (!message || message->message != WM_KEYDOWN) return false;
    const WPARAM key = message->wParam;
    if (key < '0' || key > '9') return false;
    // A digit typed into an edit box is text, not a shortcut.
    wchar_t className[32] = {};
    ::GetClassNameW(::GetFocus(), className, 32);
    if (::lstrcmpiW(className, L"Edit") == 0) return false;
    const int index = key == '0' ? 9 : static_cast<int>(key - '1');
    if (!m_session) return true;
    // The key state that belongs to this message, not the keyboard's now.
    if (::GetKeyState(VK_CONTROL) < 0) {
        if (index < m_session->GetWorkbookCount()) m_session->SetActiveWorkbook(index);
    } else {
        const int book = m_session->GetActiveWorkbook();
        if (book >= 0 && index < m_session->GetWorksheetCount(book)) m_session->SetActiveWorksheet(index);
    }
    return true;
}

IActionHandler* CSessionWindow::GetParentHandler()
{
    return m_session ? m_session->GetProfileActionHandler() : nullptr;
}

HWND CSessionWindow::GetAcceleratorWindow()
{
    CWorksheet* current = m_current;
    CControlWindow* canvas = current ? current->FindHostWindow() : nullptr;
    return canvas ? canvas->m_hWnd : nullptr;
}

void CSessionWindow::OnNotify(ISubject* subject, DWORD events)
{
    if (subject && subject->GetTypeId() == kWorkbooksTypeId) {
        if (events & 0xC000) m_updateFlags |= kUpdateWorkbooks;
        if (events & 0x70000) m_updateFlags |= kUpdateWorksheets;
        if (events & 0x80000) m_updateFlags |= kUpdateShown;
    }
    Update();
}

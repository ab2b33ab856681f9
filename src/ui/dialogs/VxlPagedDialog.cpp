#include "ui/dialogs/VxlPagedDialog.h"

namespace {

// The tabs of a property sheet: in as many rows as they need, never behind
// scroll arrows, with the pages flush in the display area.
class CPropertySheetTabs : public CVxlTabPanel {
public:
    CPropertySheetTabs() { m_pageInset = RECT{0, 0, 0, 0}; }
    DWORD GetWndStyle() override { return CVxlTabPanel::GetWndStyle() | TCS_MULTILINE; }
};

// Property-sheet pages keep their controls 7 dialog units from each edge.
constexpr int kPageMarginDialogUnits = 7;

} // namespace


CVxlPagedDialog::CVxlPagedDialog() : m_tabPanel(new CPropertySheetTabs)
{
    m_allowResize.Assign(false);
    m_defaultCX.Assign(400);
    m_defaultCY.Assign(380);
    m_tabPanel->m_y.Assign(1);
    m_tabPanel->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CVxlPagedDialog::OnSelectionChanged));
    GetRootPanel()->AddChild(m_tabPanel);
}

void CVxlPagedDialog::AddPage(IVxlPage* page)
{
    if (AcceptPage(page)) m_tabPanel->AddPage(page->GetWindow());
}

void CVxlPagedDialog::RemovePage(IVxlPage* page)
{
    if (!page || page->GetDialog() != this) return;
    m_tabPanel->RemovePage(page->GetWindow());
    CVxlPagedDialogBase::RemovePage(page);
}

IVxlPage* CVxlPagedDialog::GetActivePage()
{
    return GetPage(m_tabPanel->GetActiveIndex());
}

void CVxlPagedDialog::SetActivePage(IVxlPage* page)
{
    if (page) m_tabPanel->SetActivePage(page->GetWindow());
}

bool CVxlPagedDialog::OnInitDialog()
{
    // Before the pages are laid out: the margins are in the dialog's font.
    RECT margin{0, 0, kPageMarginDialogUnits, kPageMarginDialogUnits};
    ::MapDialogRect(m_hWnd, &margin);
    for (int index = 0; index < GetPageCount(); ++index) {
        if (auto* page = dynamic_cast<CVxlContainer*>(GetPage(index)->GetWindow()); page && page->m_border.GetValue() == 0)
            page->m_border.Assign(margin.right);
    }
    CVxlPagedDialogBase::OnInitDialog();
    BringActivePageToTop();
    m_tabPanel->SetFocus();
    return false;
}

void CVxlPagedDialog::BringActivePageToTop()
{
    IVxlPage* page = GetActivePage();
    HWND window = page ? page->GetWindow()->GetHwnd() : nullptr;
    if (window) ::BringWindowToTop(window);
}

int CVxlPagedDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    BringActivePageToTop();
    return 0;
}

// Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and
// Ctrl+PageUp to the previous one, round the ends, as in property sheets.
int CVxlPagedDialog::PageStep(const MSG& message)
{
    if (message.message != WM_KEYDOWN || ::GetKeyState(VK_CONTROL) >= 0) return 0;
    switch (message.wParam) {
    case VK_TAB:
        return ::GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    case VK_NEXT:
        return 1;
    case VK_PRIOR:
        return -1;
    default:
        return 0;
    }
}

bool CVxlPagedDialog::PreTranslateMessage(MSG* message)
{
    if (!m_hWnd || !message || !::IsChild(m_hWnd, message->hwnd)) return false;
    if (const int step = PageStep(*message)) {
        const int count = GetPageCount();
        if (count > 0) m_tabPanel->SetActiveIndex((m_tabPanel->GetActiveIndex() + step + count) % count);
        m_tabPanel->SetFocus();
        BringActivePageToTop();
        FollowFocus();
        return true;
    }
    if (IVxlPage* page = GetActivePage(); page && page->PreTranslateMessage(message)) return true;
    return CVxlPagedDialogBase::PreTranslateMessage(message);
}

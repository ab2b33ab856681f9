#include "ui/dialogs/VxlPagedDialog.h"

#include "ui/theme/VxlTheme.h"

CVxlPagedDialog::CVxlPagedDialog() : m_tabPanel(new CVxlTabPanel)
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
    CVxlPagedDialogBase::OnInitDialog();
    CVxlTheme& theme = GetTheme();
    if (theme.IsThemed() && m_tabPanel->m_hWnd) theme.SetWindowTheme(m_tabPanel->m_hWnd, L"", L"");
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

bool CVxlPagedDialog::PreTranslateMessage(MSG* message)
{
    if (!m_hWnd || !message || !::IsChild(m_hWnd, message->hwnd)) return false;
    if (message->message == WM_KEYDOWN && message->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0) {
        const int count = GetPageCount();
        if (count > 0) {
            const int current = m_tabPanel->GetActiveIndex();
            const bool backwards = ::GetKeyState(VK_SHIFT) < 0;
            const int next = backwards ? (current <= 0 ? count - 1 : current - 1) : (current + 1 >= count ? 0 : current + 1);
            m_tabPanel->SetActiveIndex(next);
        }
        m_tabPanel->SetFocus();
        BringActivePageToTop();
        return true;
    }
    if (IVxlPage* page = GetActivePage(); page && page->PreTranslateMessage(message)) return true;
    return CVxlPagedDialogBase::PreTranslateMessage(message);
}

/*
 * Keeps an ordered list of pages and passes the dialog's init, validate, apply and cancel steps on
 * to them. The dialog pointer stored in a page marks membership: AcceptPage sets it, RemovePage
 * clears it, and both test it first, so a page is listed once and in one dialog. The list holds
 * plain pointers, and nothing here deletes a page.
 */
#include "ui/dialogs/VxlPagedDialogBase.h"

#include <algorithm>

bool CVxlPagedDialogBase::AcceptPage(IVxlPage* page)
{
    if (!page || page->GetDialog()) return false;
    m_pages.push_back(page);
    page->SetDialog(this);
    return true;
}

void CVxlPagedDialogBase::RemovePage(IVxlPage* page)
{
    if (!page || page->GetDialog() != this) return;
    page->SetDialog(nullptr);
    m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), page), m_pages.end());
}

IVxlPage* CVxlPagedDialogBase::GetPage(int index)
{
    if (index < 0 || index >= GetPageCount()) return nullptr;
    return m_pages[static_cast<size_t>(index)];
}

int CVxlPagedDialogBase::GetPageIndex(IVxlPage* page)
{
    if (!page) return -1;
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

void CVxlPagedDialogBase::NotifyPages(IVxlPage* sender, INT_PTR a, INT_PTR b)
{
    // A copy: a page may add or remove pages while it hears of the change.
    const std::vector<IVxlPage*> pages = m_pages;
    for (IVxlPage* page : pages) {
        if (page != sender) page->OnDialogNotify(a, b);
    }
}

bool CVxlPagedDialogBase::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    for (IVxlPage* page : m_pages) page->OnInitPage();
    return false;
}

bool CVxlPagedDialogBase::ValidateChanges()
{
    for (IVxlPage* page : m_pages) {
        // The first refusal ends the check, so later pages and the base class are not asked.
        if (!page->ValidateChanges()) return false;
    }
    return CVxlOkCancelDialog::ValidateChanges();
}

void CVxlPagedDialogBase::ApplyChanges()
{
    // The base applies before the pages; OnCancel runs the other way round.
    CVxlOkCancelDialog::ApplyChanges();
    for (IVxlPage* page : m_pages) page->ApplyChanges();
}

void CVxlPagedDialogBase::OnCancel()
{
    for (IVxlPage* page : m_pages) page->CancelChanges();
    CVxlOkCancelDialog::OnCancel();
}

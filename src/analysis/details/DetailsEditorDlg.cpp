/*
 * Runs the paged dialog that edits a log's details: it owns the pages, hands them the data source
 * and saves that source after OK. SelectEditor is meant to come before the dialog opens, because
 * it only notes the wanted detail on a page; OnInitDialog later collects the matching field and
 * focuses it.
 */
#include "analysis/details/DetailsEditorDlg.h"

#include "../res/DetailsStrings.h"
#include "analysis/details/DetailPages.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataSource.h"

namespace {

constexpr int kEditorWidth = 400;
constexpr int kEditorHeight = 320;
constexpr int kDetailsHelpId = 5;

} // namespace

CDetailsEditorDlg::CDetailsEditorDlg()
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("DetailsEditor"));
    m_defaultCX.Assign(kEditorWidth);
    m_defaultCY.Assign(kEditorHeight);
    SetLabel(LoadResourceString(IDS_DETAILS_EDITOR).c_str());
    SetHelpId(kDetailsHelpId);
}

CDetailsEditorDlg::~CDetailsEditorDlg()
{
    // Each page is taken out of the base dialog before it is destroyed, so the base is not left
    // with a pointer to a deleted page.
    for (auto it = m_pages.rbegin(); it != m_pages.rend(); ++it) {
        RemovePage(it->get());
        it->reset();
    }
}

void CDetailsEditorDlg::AddDetailsPage(std::unique_ptr<CDetailsPage> page)
{
    if (!page) return;
    m_pages.push_back(std::move(page));
    // The page gets the current source before the base dialog sees it; ownership stays in m_pages
    // and the base receives a plain pointer.
    m_pages.back()->SetDataSource(m_source);
    AddPage(m_pages.back().get());
}

CDetailsPage* CDetailsEditorDlg::GetDetailsPage(int index) const
{
    return index >= 0 && index < GetDetailsPageCount() ? m_pages[static_cast<size_t>(index)].get() : nullptr;
}

void CDetailsEditorDlg::SetDataSource(CDataSource* source)
{
    m_source = source;
    for (const auto& page : m_pages) page->SetDataSource(source);
}

// Names are compared without regard to case. If no page matches, the active page and the focus
// details stay as they were.
void CDetailsEditorDlg::SelectEditor(const char* key, const char* editorName)
{
    if (!editorName) return;
    for (const auto& page : m_pages) {
        if (_stricmp(page->GetName(), editorName) != 0) continue;
        SetActivePage(page.get());
        page->SetFocusDetail(key);
    }
}

void CDetailsEditorDlg::Reset()
{
    if (!m_pages.empty()) SetActivePage(m_pages.front().get());
    for (const auto& page : m_pages) page->SetFocusDetail(nullptr);
}

bool CDetailsEditorDlg::OnInitDialog()
{
    CVxlPagedDialog::OnInitDialog();
    // The paged dialog focuses its tabs; the field of the chosen detail
    // takes the focus from them.
    IVxlPage* active = GetActivePage();
    bool focused = false;
    for (const auto& page : m_pages) {
        // Taken from the inactive pages too, which clears their pending choice so it cannot come
        // up the next time the dialog opens.
        HWND field = page->TakeFocusField();
        if (field && page.get() == active) {
            FocusControl(field);
            focused = true;
        }
    }
    // True keeps the focus where it was put.
    return focused;
}

bool CDetailsEditorDlg::OnOK()
{
    if (!CVxlPagedDialog::OnOK()) return false;
    if (!m_source) return true;
    // A failed save is reported, but the refresh below still runs and the dialog still closes as
    // accepted.
    if (!m_source->Save()) {
        const tstring message = FormatResourceString(IDS_DETAILS_NOT_SAVED, m_source->GetName().c_str());
        ::MessageBoxW(m_hWnd, message.c_str(), GetLabel(), MB_OK | MB_ICONERROR);
    }
    // An explicitly set profile takes precedence over the session's; with neither, there is
    // nothing to refresh.
    CDelvarProfile* profile = m_profile ? m_profile : m_session ? m_session->GetProfile() : nullptr;
    if (profile) {
        profile->RefreshDataSource(m_source);
        profile->RefreshChannelProfile();
    }
    return true;
}

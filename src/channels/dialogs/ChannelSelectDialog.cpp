/*
 * Lets the user choose channels from a view with a search box. m_selection carries the choice both
 * ways: it is set before the dialog opens, shown by OnInitDialog and refilled from the view by
 * ApplyChanges. Sort mode, view mode and search text outlive the dialog, because Remember stores
 * them on OK and on Cancel and OnInitDialog puts them back.
 */
#include "channels/dialogs/ChannelSelectDialog.h"

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "channels/views/ChannelView.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "platform/LibrarySingleton.h"
#include "ui/controls/VxlHorizontalRule.h"
#include "ui/controls/VxlStatic.h"

namespace {

// Shared by every channel select dialog of the process (UI thread only).
constinit platform::LibrarySingleton<tstring> g_lastSearchText;

} // namespace

CChannelSelectDialog::CChannelSelectDialog(bool multiple) : m_outer(new CVxlView), m_view(new CChannelView)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("ChannelSelectDialog"));
    m_defaultCX.Assign(320);
    m_defaultCY.Assign(410);
    SetLabel(LoadResourceString(IDS_SELECT_CHANNEL_CAPTION).c_str());
    channels_layout::FillCell(m_outer);
    channels_layout::FillCell(m_view);
    // The rows above the view are left for the filter's name and the rule that OnInitDialog adds.
    m_view->m_y.Assign(2);
    m_outer->AddChild(m_view);
    m_outer->SetFocusChild(m_view);
    GetRootPanel()->AddChild(m_outer);
    GetRootPanel()->SetFocusChild(m_outer);
    m_view->ChannelActivatedEvent.AppendHandler(MakeEventHandler(this, &CChannelSelectDialog::OnChannelActivated));
    if (multiple) m_view->SetOptions(CChannelView::kMultipleSelection);
}

CChannelFilter* CChannelSelectDialog::GetChannelFilter() const
{
    return m_view->GetChannelFilter();
}

void CChannelSelectDialog::SetChannelFilter(CChannelFilter* filter)
{
    m_view->SetChannelFilter(filter);
}

void CChannelSelectDialog::SetSelectedChannel(CChannel* channel)
{
    m_selection.assign(1, channel);
}

CChannel* CChannelSelectDialog::GetSelectedChannel() const
{
    // Null for several channels as well as for none; a dialog with multiple selection needs
    // GetSelectedChannels.
    return m_selection.size() == 1 ? m_selection.front() : nullptr;
}

int CChannelSelectDialog::GetSelectedChannels(std::vector<CChannel*>& channels) const
{
    channels = m_selection;
    return static_cast<int>(channels.size());
}

tstring CChannelSelectDialog::GetSearchText()
{
    return m_view->GetSearchText();
}

void CChannelSelectDialog::SetSearchText(const tstring& text)
{
    m_view->SetSearchText(text);
}

const tstring& CChannelSelectDialog::GetLastSearchText()
{
    // The reference is to the shared string itself, so its text changes when a dialog closes and
    // Remember assigns a new one.
    return g_lastSearchText.Get();
}

void CChannelSelectDialog::FreeLastSearchText()
{
    g_lastSearchText.Destroy();
}

bool CChannelSelectDialog::OnInitDialog()
{
    CChannelFilter* filter = m_view->GetChannelFilter();
    // Without a profile or an active source the layer ends up null, and the view is still given
    // that null.
    CDataSource* source = m_profile ? m_profile->GetActiveDataSource() : nullptr;
    CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
    if (filter) {
        auto* name = new CVxlStatic;
        name->m_alignX.Assign(3);
        name->SetLabel(filter->GetName().c_str());
        m_outer->AddChild(name);
        auto* rule = new CVxlHorizontalRule;
        rule->m_alignX.Assign(3);
        rule->m_y.Assign(1);
        m_outer->AddChild(rule);
    }
    // Without a profile the list mode is used and the view keeps its own sort mode.
    int viewMode = CChannelView::kListView;
    if (m_profile) {
        m_view->SetSortMode(CChannelProfile::GetChannelSelectSort());
        viewMode = CChannelProfile::GetChannelSelectView();
    }
    m_view->SetViewMode(viewMode);
    m_view->SetDataLayer(layer);
    CVxlOkCancelDialog::OnInitDialog();
    m_view->SetSearchText(g_lastSearchText.Get());
    // Of several preselected channels, just the first is shown as selected.
    if (!m_selection.empty()) m_view->SelectChannel(m_selection.front());
    // The search box has the keyboard with the last search selected, so that
    // what the user types replaces it.
    m_view->SetFocus();
    return true;
}

void CChannelSelectDialog::ApplyChanges()
{
    m_view->GetSelectedChannels(m_selection);
    // A search that left one channel chose it: Enter in the search box takes
    // it as a double click on it would.
    if (m_selection.empty())
        if (CChannel* only = m_view->GetOnlyChannel()) m_selection.push_back(only);
    CVxlOkCancelDialog::ApplyChanges();
}

bool CChannelSelectDialog::ValidateChanges()
{
    // Accepts the same two cases that ApplyChanges can turn into a choice: selected channels, or a
    // single channel left by the search. The two tests must stay in step, or OK could pass with an
    // empty selection.
    if (!CVxlOkCancelDialog::ValidateChanges()) return false;
    std::vector<CChannel*> chosen;
    m_view->GetSelectedChannels(chosen);
    if (!chosen.empty() || m_view->GetOnlyChannel()) return true;
    const tstring search = m_view->GetSearchText();
    const tstring text = search.empty() ? LoadResourceString(IDS_NO_CHANNEL_SELECTED)
                                        : FormatResourceString(IDS_NO_CHANNEL_SELECTED_SEARCH, search.c_str());
    ::MessageBoxW(m_hWnd, text.c_str(), GetLabel(), MB_OK | MB_ICONINFORMATION);
    m_view->SetFocus();
    return false;
}

bool CChannelSelectDialog::OnOK()
{
    // A refused OK leaves the dialog open for another try, so nothing is remembered yet.
    if (!CVxlOkCancelDialog::OnOK()) return false;
    Remember();
    return true;
}

void CChannelSelectDialog::OnCancel()
{
    // The view is read before the base class handles the cancel. m_selection is not touched here,
    // so a channel set beforehand stays in it.
    Remember();
    CVxlOkCancelDialog::OnCancel();
}

void CChannelSelectDialog::Remember()
{
    // The setters are static, so the values do not belong to this profile object; m_profile just
    // decides whether they are kept.
    if (m_profile) {
        CChannelProfile::SetChannelSelectSort(m_view->GetSortMode());
        CChannelProfile::SetChannelSelectView(m_view->GetViewMode());
    }
    g_lastSearchText.Get() = m_view->GetSearchText();
}

int CChannelSelectDialog::OnChannelActivated(INT_PTR, INT_PTR, INT_PTR)
{
    // Goes through the whole OK path, so a double click is checked and remembered like the button.
    OnOK();
    return 0;
}

/*
 * Hosts the channel page in a resizable dialog and adds an edit button that acts on the page's
 * selection. The page raises SelectionChangedEvent, the dialog enables or disables the button to
 * match, and a click passes the selected channel back to the page for editing.
 */
#include "channels/dialogs/ChannelDialog.h"

#include "../res/ChannelStrings.h"
#include "channels/dialogs/ChannelPage.h"
#include "channels/dialogs/ChannelTable.h"

namespace {

constexpr int kHelpId = 29;
constexpr UINT kEditButtonId = 15;

} // namespace

CChannelDialog::CChannelDialog() : m_page(new CChannelPage(this))
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("ChannelDialog"));
    m_defaultCX.Assign(800);
    m_defaultCY.Assign(600);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_CHANNEL_EDITOR_CAPTION).c_str());
    GetRootPanel()->AddChild(m_page);
    GetRootPanel()->SetFocusChild(m_page);
    m_edit = GetButtonPanel().AddButton(kEditButtonId, IDS_CHANNEL_EDIT_BUTTON, 1);
    m_edit->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelDialog::OnEditClicked));
    m_page->SelectionChangedEvent.AppendHandler(MakeEventHandler(this, &CChannelDialog::OnSelectionChanged));
    m_page->SetEditButton(m_edit);
}

bool CChannelDialog::OnInitDialog()
{
    const bool result = CVxlCloseDialog::OnInitDialog();
    // The base call comes first because the page fills its combo and table only once they have
    // windows. The button is updated last, when the first selection is known.
    m_page->Initialise();
    UpdateEditButton();
    return result;
}

void CChannelDialog::UpdateEditButton()
{
    m_edit->SetEnabled(m_page->GetSelectedChannel() != nullptr);
}

int CChannelDialog::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    m_page->EditChannel(m_page->GetSelectedChannel());
    return 0;
}

int CChannelDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateEditButton();
    return 0;
}

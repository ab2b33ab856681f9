/*
 * Lets the user edit a profile's channel aliases in a tree. LoadAliases clones the profile's alias
 * block, and the tree and the edits work on that clone, so the profile keeps its aliases until
 * ApplyChanges copies the clone back. OK, Cancel and destruction all end in ReleaseWorkingCopy.
 * Most buttons act on the tree's selected node, and UpdateButtons runs again after an action or a
 * change of selection, because it asks that node what it can do.
 */
#include "channels/dialogs/AliasDialog.h"

#include <vector>

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "channels/views/ChannelAliasTree.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorAlias.h"
#include "ui/controls/VxlButton.h"
#include "ui/dialogs/VxlQueryDialog.h"

namespace {

constexpr int kHelpId = 13;

} // namespace

CAliasDialog::CAliasDialog()
    : m_tree(new CChannelAliasTree), m_addAlias(new CVxlButton), m_remove(new CVxlButton), m_addChannel(new CVxlButton),
      m_moveUp(new CVxlButton), m_moveDown(new CVxlButton)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("ChannelAliasDialog"));
    m_defaultCX.Assign(400);
    m_defaultCY.Assign(480);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_ALIAS_EDITOR_CAPTION).c_str());
    BuildControls();
}

CAliasDialog::~CAliasDialog()
{
    // Does nothing more if OK or Cancel has already released the copy.
    ReleaseWorkingCopy();
}

void CAliasDialog::BuildControls()
{
    m_tree->m_trackSelect.Assign(false);
    channels_layout::BuildListWithButtons(GetRootPanel(), IDS_ALIASES_LABEL, m_tree,
                                          {{m_addAlias, IDS_ADD_ALIAS_BUTTON, 0},
                                           {m_addChannel, IDS_ADD_CHANNEL_BUTTON, 1},
                                           {m_remove, IDS_REMOVE_BUTTON, 2},
                                           {m_moveUp, IDS_MOVE_UP_BUTTON, 3},
                                           {m_moveDown, IDS_MOVE_DOWN_BUTTON, 4}});
    m_addAlias->ClickEvent.AppendHandler(MakeEventHandler(this, &CAliasDialog::OnAddAlias));
    m_addChannel->ClickEvent.AppendHandler(MakeEventHandler(this, &CAliasDialog::OnAddChannel));
    m_remove->ClickEvent.AppendHandler(MakeEventHandler(this, &CAliasDialog::OnRemove));
    m_moveUp->ClickEvent.AppendHandler(MakeEventHandler(this, &CAliasDialog::OnMoveUp));
    m_moveDown->ClickEvent.AppendHandler(MakeEventHandler(this, &CAliasDialog::OnMoveDown));
    m_tree->SelChangedEvent.AppendHandler(MakeEventHandler(this, &CAliasDialog::OnTreeSelChanged));
}

bool CAliasDialog::OnInitDialog()
{
    CVxlOkCancelDialog::OnInitDialog();
    // The tree is filled before UpdateButtons asks it for its selected node.
    LoadAliases();
    UpdateButtons();
    return false;
}

void CAliasDialog::LoadAliases()
{
    // Without a profile m_aliases stays null; AddAlias then returns at once and ApplyChanges has
    // nothing to copy.
    if (!m_profile) return;
    m_tree->SetLookupBlock(m_profile->GetDescriptorBlock(tstring()));
    m_aliases.reset(m_profile->GetAliases()->Clone());
    // The tree gets a plain pointer, while m_aliases keeps ownership of the clone. Both blocks are
    // set before Refresh.
    m_tree->SetAliasBlock(m_aliases.get());
    m_tree->Refresh();
}

void CAliasDialog::ReleaseWorkingCopy()
{
    // The tree is detached first, as it would otherwise be left pointing at a destroyed block.
    m_tree->SetAliasBlock(nullptr);
    m_aliases.reset();
}

void CAliasDialog::ApplyChanges()
{
    // Copies into the profile's existing block instead of replacing it, so pointers to that block
    // stay valid. This has to come before the release, which destroys the source.
    if (m_profile && m_aliases) m_profile->GetAliases()->CopyFrom(*m_aliases);
    ReleaseWorkingCopy();
    CVxlOkCancelDialog::ApplyChanges();
}

void CAliasDialog::OnCancel()
{
    ReleaseWorkingCopy();
    CVxlOkCancelDialog::OnCancel();
}

void CAliasDialog::UpdateButtons()
{
    CChannelAliasTree::CNode* node = m_tree->GetSelectedNode();
    m_remove->SetEnabled(node && node->CanDo(CChannelAliasTree::kRemove));
    // Any selected node enables this button; AddChannels checks for an alias itself.
    m_addChannel->SetEnabled(node != nullptr);
    m_moveUp->SetEnabled(node && node->CanDo(CChannelAliasTree::kMoveUp));
    m_moveDown->SetEnabled(node && node->CanDo(CChannelAliasTree::kMoveDown));
    m_addAlias->SetEnabled(true);
}

void CAliasDialog::AddAlias()
{
    if (!m_aliases) return;
    CVxlQueryDialog query;
    query.SetTitle(LoadResourceString(IDS_ADD_ALIAS_CAPTION));
    query.SetPrompt(LoadResourceString(IDS_ADD_ALIAS_PROMPT));
    if (query.DoModal(m_hWnd) != kEndedByOK) return;
    // Apostrophes dropped and trailing blanks removed, as every channel name.
    const std::string name = MakeFieldText(query.GetValue());
    auto refuse = [this](const tstring& text) {
        ::MessageBoxW(m_hWnd, text.c_str(), LoadResourceString(IDS_ADD_ALIAS_CAPTION).c_str(), MB_ICONWARNING | MB_OK);
    };
    // True for an empty name as well as for one made up of blanks.
    if (name.find_first_not_of(' ') == std::string::npos) {
        refuse(LoadResourceString(IDS_ALIAS_NAME_EMPTY));
        return;
    }
    const CQualifiedName id(name.c_str());
    CChannelDescriptor* existing = nullptr;
    // Looks only in the working copy, which includes aliases added since the dialog opened; the
    // profile's channels are not searched.
    if (m_aliases->FindDescriptor(id, &existing)) {
        tstring title;
        id.GetName(title);
        refuse(FormatResourceString(IDS_ALIAS_EXISTS, title.c_str()));
        return;
    }
    auto* added =
        AddOwned(m_aliases.get(), &CChannelDescriptorBlock::AddDescriptor,
                 std::make_unique<CChannelDescriptorAlias>(id));
    if (!added) return;
    // With the new alias selected, the channel button can be used on it straight away.
    m_tree->SelectAlias(added);
    UpdateButtons();
}

void CAliasDialog::AddChannels()
{
    CChannelDescriptorAlias* alias = m_tree->GetSelectedAlias();
    if (!alias) return;
    CChannelSelectDialog select(true);
    select.SetChannelProfile(m_profile);
    if (select.DoModal(m_hWnd) != kEndedByOK) return;
    std::vector<CChannel*> channels;
    select.GetSelectedChannels(channels);
    std::vector<CChannelDescriptor*> descriptors;
    // Channels without a descriptor are passed over, and if nothing is left to add the tree is not
    // touched.
    for (CChannel* channel : channels) {
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        // A name the alias lists already is skipped without a word.
        if (descriptor && alias->IndexOfAlias(descriptor->GetId()) < 0) descriptors.push_back(descriptor);
    }
    if (!descriptors.empty()) m_tree->AddToAlias(alias, descriptors.data(), static_cast<int>(descriptors.size()));
    UpdateButtons();
}

void CAliasDialog::DoAction(int action)
{
    // The node is not used again after Do, since removing may have destroyed it.
    if (CChannelAliasTree::CNode* node = m_tree->GetSelectedNode()) node->Do(action);
    // The action may have changed the selection or the node's place, so what was allowed before,
    // such as a further move up, may not be now.
    UpdateButtons();
}

int CAliasDialog::OnTreeSelChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

int CAliasDialog::OnAddAlias(INT_PTR, INT_PTR, INT_PTR)
{
    AddAlias();
    return 0;
}

int CAliasDialog::OnAddChannel(INT_PTR, INT_PTR, INT_PTR)
{
    AddChannels();
    return 0;
}

int CAliasDialog::OnRemove(INT_PTR, INT_PTR, INT_PTR)
{
    DoAction(CChannelAliasTree::kRemove);
    return 0;
}

int CAliasDialog::OnMoveUp(INT_PTR, INT_PTR, INT_PTR)
{
    DoAction(CChannelAliasTree::kMoveUp);
    return 0;
}

int CAliasDialog::OnMoveDown(INT_PTR, INT_PTR, INT_PTR)
{
    DoAction(CChannelAliasTree::kMoveDown);
    return 0;
}

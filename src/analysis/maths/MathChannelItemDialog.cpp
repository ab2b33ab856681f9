/*
 * Common part of the dialogs that edit one math item for a channel. The constructor connects the
 * channel box and the buttons, and each edit of the channel refreshes the dialog and the state of
 * OK. StoreValues, ResetValues and GetValueFocus supply what is particular to the values. Apply
 * runs validation, the descriptor update and the storing in that order, without closing the
 * dialog.
 */
#include "analysis/maths/MathChannelItemDialog.h"

#include "../res/MathsStrings.h"
#include "channels/controls/ChannelEditText.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/IEditMathContext.h"
#include "mathlang/items/MathExpression.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "platform/controls/Edit.h"

namespace {

// The mode is a set of bits: 1 adds the apply button, 2 turns off browsing for a channel, 3 does
// both.
constexpr int kApplyMode = 1;
constexpr int kFixedChannelMode = 2;
constexpr int kApplyColumn = 2;

} // namespace

CMathChannelItemDialog::CMathChannelItemDialog(const wchar_t* layoutName, CMathExpression* item, CMathBlock* block,
                                               IEditMathContext* context)
    : CVxlLayoutDialog(layoutName), m_item(item), m_block(block), m_context(context)
{
    // The cast gives null for a missing control or one of another class, which is why the methods
    // test these pointers before use.
    m_channel = dynamic_cast<CChannelEditText*>(FindControl("ChannelEDT"));
    m_reset = dynamic_cast<CVxlButton*>(FindControl("ResetBTN"));
    const int mode = context ? context->GetMode() : 0;
    if (m_channel && (mode & kFixedChannelMode)) m_channel->SetNoBrowse(true);
    if (mode & kApplyMode) {
        m_apply = GetButtonPanel().AddButton(kApplyButtonId, IDS_MATHS_APPLY, kApplyColumn);
        m_apply->ClickEvent.AppendHandler(MakeEventHandler(this, &CMathChannelItemDialog::OnApplyClicked));
    }
    if (m_reset) m_reset->ClickEvent.AppendHandler(MakeEventHandler(this, &CMathChannelItemDialog::OnResetClicked));
    if (m_channel) m_channel->ChangedEvent.AppendHandler(MakeEventHandler(this, &CMathChannelItemDialog::OnChannelEdited));
}

CQualifiedName CMathChannelItemDialog::GetChannelName() const
{
    return m_channel ? m_channel->GetChannelName() : CQualifiedName();
}

void CMathChannelItemDialog::SetChannelName(const CQualifiedName& name)
{
    if (m_channel) m_channel->SetChannelName(name);
}

CChannel* CMathChannelItemDialog::GetResolvedChannel() const
{
    return m_channel ? m_channel->GetChannel() : nullptr;
}

bool CMathChannelItemDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // The box gets its profile before UpdateChannel asks it for the resolved channel.
    if (m_channel) m_channel->SetChannelProfile(m_block ? m_block->GetProfile() : nullptr);
    UpdateChannel();
    const bool named = GetChannelName().IsValid();
    // With a valid name the value is what is left to enter, so it gets the focus; otherwise the
    // channel box does.
    HWND focus = named ? GetValueFocus() : (m_channel && m_channel->GetBox() ? m_channel->GetBox()->GetHwnd() : nullptr);
    if (!focus) return false;
    FocusControl(focus);
    platform::Edit(focus).SetSel(0, -1, true);
    return true;
}

void CMathChannelItemDialog::UpdateChannel()
{
    OnChannelChanged();
    if (CVxlButton* ok = GetOkButton()) ok->SetEnabled(GetResolvedChannel() != nullptr);
}

void CMathChannelItemDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    CDataBlock* data = m_block ? m_block->GetDataBlock() : nullptr;
    CChannelDescriptorBlock* descriptors = data ? data->GetDescriptorBlock() : nullptr;
    CChannel* channel = GetResolvedChannel();
    CChannelDescriptor* own = channel ? channel->GetDescriptor() : nullptr;
    if (!descriptors || !own) return;
    // The block takes ownership of a clone and the channel keeps its own descriptor. A different
    // descriptor under the same id is removed before the clone is added.
    std::unique_ptr<CChannelDescriptor> copy = own->Clone();
    CChannelDescriptor* old = nullptr;
    if (descriptors->FindDescriptor(own->GetId(), &old) && old && old != own) descriptors->RemoveDescriptor(old);
    descriptors->AddDescriptor(std::move(copy));
}

void CMathChannelItemDialog::StoreInItem(CMathExpression* item)
{
    if (!item) return;
    item->SetName(GetChannelName());
    item->SetActive(m_active);
    StoreValues(item);
    // Listeners are told after the name, the active state and the values are set, so they do not
    // meet a half-written item.
    item->NotifyChanged();
    if (m_context && m_block) m_context->OnMathsChanged(m_block->GetDataBlock());
}

void CMathChannelItemDialog::Apply()
{
    if (!ValidateChanges()) return;
    ApplyChanges();
    if (m_item) {
        StoreInItem(m_item);
    } else if (m_context && m_block) {
        // StoreInItem reports to the context itself; without an item the descriptor may still have
        // changed, so the report is made here.
        m_context->OnMathsChanged(m_block->GetDataBlock());
    }
    // The name may now stand for the item's own output.
    if (m_channel) m_channel->RefreshProfile();
}

int CMathChannelItemDialog::OnChannelEdited(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateChannel();
    return 0;
}

int CMathChannelItemDialog::OnResetClicked(INT_PTR, INT_PTR, INT_PTR)
{
    ResetValues();
    return 0;
}

int CMathChannelItemDialog::OnApplyClicked(INT_PTR, INT_PTR, INT_PTR)
{
    Apply();
    return 0;
}

/*
 * Shows a channel in a read-only box, with one button to browse for another and one to edit its
 * properties. The state is a profile, a name and the channel found for them; the name stays when
 * no channel matches, and the box then marks it as unavailable. The setters for these three
 * unsubscribe from the old channel, change the state, refresh text and buttons, and subscribe to
 * the new channel before firing any ChangedEvent of their own. Changes made to the channel
 * elsewhere arrive in OnNotify.
 */
#include "channels/controls/ChannelEditText.h"

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"

namespace {

constexpr COLORREF kTransparent = RGB(0, 255, 255);
using channels_layout::kFill;
constexpr int kCentre = 2;

} // namespace

CChannelEditText::CChannelEditText() : m_box(new CVxlEdit), m_browse(new CVxlBitmapButton), m_properties(new CVxlButton)
{
    auto* inner = new CVxlPanel;
    inner->m_marginMode.Assign(0);
    inner->m_alignX.Assign(kFill);
    inner->m_stretchX.Assign(1);
    m_box->m_alignX.Assign(kFill);
    m_box->m_stretchX.Assign(1);
    m_box->m_readOnly.Assign(true);
    m_box->m_tabStop.Assign(false);
    inner->AddChild(m_box);
    m_browse->m_x.Assign(1);
    m_browse->m_alignY.Assign(kCentre);
    m_browse->m_enabled.Assign(false);
    m_browse->AddImage(IDB_SELECT_CHANNEL, kTransparent);
    m_browse->SetImages(0, -1, -1, 1);
    m_browse->SetToolTipText(LoadResourceString(IDS_SELECT_CHANNEL_TIP).c_str());
    inner->AddChild(m_browse);
    // The box is no tab stop, so focus given to the control passes through inner to the browse
    // button.
    inner->SetFocusChild(m_browse);
    AddChild(inner);
    m_properties->m_x.Assign(1);
    m_properties->m_alignY.Assign(kCentre);
    m_properties->m_enabled.Assign(false);
    m_properties->SetLabel(LoadResourceString(IDS_CHANNEL_PROPERTIES_BUTTON).c_str());
    AddChild(m_properties);
    SetFocusChild(inner);

    // Attached last, so the values set above do not reach the handlers.
    m_box->ChangeEvent.AppendHandler(MakeEventHandler(this, &CChannelEditText::OnBoxChanged));
    m_box->DblClkEvent.AppendHandler(MakeEventHandler(this, &CChannelEditText::OnBoxDoubleClick));
    m_box->EnableEvent.AppendHandler(MakeEventHandler(this, &CChannelEditText::OnBoxEnabled));
    m_box->DisableEvent.AppendHandler(MakeEventHandler(this, &CChannelEditText::OnBoxDisabled));
    m_browse->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelEditText::OnBrowseClicked));
    m_properties->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelEditText::OnPropertiesClicked));
}

CChannelEditText::~CChannelEditText()
{
    Observe(false);
}

void CChannelEditText::Observe(bool on)
{
    // Works on the current m_channel, so it has to be called with false before that pointer
    // changes and with true afterwards; otherwise the old channel would go on notifying this
    // control.
    if (!m_channel) return;
    if (on) m_channel->Subscribe(this, kObservedEvents);
    else m_channel->Unsubscribe(this, 0);
}

void CChannelEditText::SetChannelProfile(CChannelProfile* profile)
{
    Observe(false);
    m_profile = profile;
    m_channel = m_profile ? m_profile->FindChannel(m_name) : nullptr;
    // Not the quiet form: if the box reports a changed text, OnBoxChanged fires ChangedEvent,
    // which is the only way this setter announces a change.
    RefreshText();
    UpdateButtons();
    Observe(true);
}

void CChannelEditText::SetChannel(CChannel* channel)
{
    Observe(false);
    bool changed = false;
    // Null is ignored and leaves the present channel and name in place.
    if (channel) {
        // The same channel under a new id also counts as a change.
        changed = channel != m_channel || !(channel->GetId() == m_name);
        m_profile = channel->GetProfile();
        m_channel = channel;
        m_name = channel->GetId();
        RefreshTextQuietly();
        UpdateButtons();
    }
    Observe(true);
    // One change event per change, whatever the box reports of its text.
    if (changed) ChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CChannelEditText::SetChannelName(const CQualifiedName& name)
{
    Observe(false);
    const bool changed = !(name == m_name);
    if (changed) {
        m_name = name;
        // May find nothing; the name is kept, and a later SetChannelProfile looks it up again.
        m_channel = m_profile ? m_profile->FindChannel(m_name) : nullptr;
        RefreshTextQuietly();
        UpdateButtons();
    }
    Observe(true);
    if (changed) ChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CChannelEditText::SetNoBrowse(bool noBrowse)
{
    if (noBrowse == m_noBrowse) return;
    m_noBrowse = noBrowse;
    UpdateButtons();
}

void CChannelEditText::RefreshText()
{
    tstring text;
    if (m_channel) {
        text = m_channel->GetTitle(true);
    } else {
        m_name.GetName(text);
        if (!text.empty()) text += L" " + LoadResourceString(IDS_CHANNEL_UNAVAILABLE);
    }
    m_box->SetText(text);
}

void CChannelEditText::RefreshTextQuietly()
{
    // A plain flag and not a counter: a nested call would clear it for the outer one.
    m_quiet = true;
    RefreshText();
    m_quiet = false;
}

void CChannelEditText::UpdateButtons()
{
    const bool enabled = m_enabled.GetValue();
    // The box's enable events can lead back here through OnBoxEnabled and OnBoxDisabled. The inner
    // call reads the same m_enabled and so sets the same values.
    m_box->SetEnabled(enabled);
    m_properties->SetEnabled(enabled && m_channel);
    m_browse->SetEnabled(enabled && !m_noBrowse && m_profile && m_profile->GetDescriptorBlock(tstring()));
}

void CChannelEditText::Browse()
{
    // A double click on the box comes here without passing the browse button, so the button's
    // disabled state does not cover this case.
    if (m_noBrowse) return;
    CChannelSelectDialog dialog(false);
    dialog.SetChannelProfile(m_profile);
    dialog.SetChannelFilter(m_filter);
    dialog.SetSelectedChannel(m_channel);
    if (dialog.DoModal(GetHwnd()) == CChannelSelectDialog::kEndedByOK) SetChannel(dialog.GetSelectedChannel());
}

void CChannelEditText::OnEnabledChanged()
{
    CVxlPanel::OnEnabledChanged();
    UpdateButtons();
}

void CChannelEditText::OnNotify(ISubject* subject, DWORD events)
{
    if (subject != m_channel) return;
    // With the pointer cleared, later calls of Observe(false) do not touch the channel that is
    // gone.
    if (events & kNotifyDestroyed) {
        // The name stays for the next profile refresh; the buttons must not
        // offer a channel that is gone.
        m_channel = nullptr;
        UpdateButtons();
        return;
    }
    if (events & 0x200400) {
        RefreshTextQuietly();
        ChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    }
}

int CChannelEditText::OnBoxChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_quiet) ChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    return 0;
}

int CChannelEditText::OnBoxDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    Browse();
    return 0;
}

int CChannelEditText::OnBoxEnabled(INT_PTR, INT_PTR, INT_PTR)
{
    m_box->SetBackgroundColor(::GetSysColor(COLOR_WINDOW));
    m_box->SetInheritBackground(false);
    UpdateButtons();
    return 0;
}

int CChannelEditText::OnBoxDisabled(INT_PTR, INT_PTR, INT_PTR)
{
    m_box->SetInheritBackground(true);
    UpdateButtons();
    return 0;
}

int CChannelEditText::OnBrowseClicked(INT_PTR, INT_PTR, INT_PTR)
{
    Browse();
    return 0;
}

int CChannelEditText::OnPropertiesClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // If EditDescriptor returns false, the text stays and no listener is told.
    if (!m_channel || !m_channel->EditDescriptor(GetHwnd())) return 0;
    RefreshTextQuietly();
    ChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
    return 0;
}

/*
 * Stands in for another channel: data, status, refresh and rate calls go to the target while there
 * is one, and otherwise fall back to CChannel, a fixed result or nothing. The target is watched,
 * not owned, and its destruction clears the pointer. UpdateDescriptor carries a change of target
 * on to a merged-alias descriptor.
 */
#include "data/AliasChannel.h"

#include "data/ChannelDescriptorAlias.h"

namespace {

constexpr DWORD kTargetEvents = kNotifyDestroyed | kEventDataChanged | kEventStatusChanged;

} // namespace

CAliasChannel::CAliasChannel(CChannelDescriptor* descriptor, CChannel* target) : CChannel(descriptor), m_target(target)
{
    if (m_target) m_target->Subscribe(this, kTargetEvents);
    UpdateDescriptor();
}

CAliasChannel::~CAliasChannel()
{
    // Unsubscribed first, so the target does not call into a dead observer; the descriptor is
    // untied while m_descriptor is still in place.
    if (m_target) m_target->Unsubscribe(this, 0);
    m_target = nullptr;
    UpdateDescriptor();
}

void CAliasChannel::OnNotify(ISubject* subject, DWORD events)
{
    // Other subjects, the channel's own descriptor among them, are left to the base class.
    if (!subject || subject->GetTypeId() != kChannelSubjectType) {
        CChannel::OnNotify(subject, events);
        return;
    }
    if (subject != static_cast<ISubject*>(m_target)) return;
    if (events & kNotifyDestroyed) {
        m_target = nullptr;
        UpdateDescriptor();
    }
    // A status change alone is not passed on.
    if (events & (kEventDataChanged | kEventStatusChanged)) NotifyChanged(events & kEventDataChanged);
}

int CAliasChannel::GetDataArray(CRange* range, IDataArray** array)
{
    return m_target ? m_target->GetDataArray(range, array) : CChannel::GetDataArray(range, array);
}

int CAliasChannel::SetDataArray(CRange* range, IDataArray* array)
{
    return m_target ? m_target->SetDataArray(range, array) : -1;
}

int CAliasChannel::GetStatus()
{
    return m_target ? m_target->GetStatus() : CChannel::GetStatus();
}

void CAliasChannel::SetStatus(int status)
{
    if (m_target) m_target->SetStatus(status);
}

tstring CAliasChannel::GetStatusText()
{
    return m_target ? m_target->GetStatusText() : CChannel::GetStatusText();
}

void CAliasChannel::SetStatusText(const tstring& text)
{
    if (m_target) m_target->SetStatusText(text);
}

void CAliasChannel::Refresh(bool recompute)
{
    if (m_target) m_target->Refresh(recompute);
}

double CAliasChannel::GetRate()
{
    return m_target ? m_target->GetRate() : 0.0;
}

CChannelDescriptorMergedAlias* CAliasChannel::UpdateDescriptor()
{
    // Null for a descriptor of another kind or none at all; then there is nothing to tie.
    auto* merged = dynamic_cast<CChannelDescriptorMergedAlias*>(m_descriptor);
    if (merged) merged->SetTarget(m_target ? m_target->GetDescriptor() : nullptr);
    return merged;
}

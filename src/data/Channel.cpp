/*
 * Gives a channel its title, unit, status and place in the block tree, and spreads word of its
 * changes. Names and units come from a descriptor that the channel watches but does not own; if it
 * goes, the title falls back to the id copied at construction. Changes sent through NotifyChanged
 * reach the block and then the channel's own observers, whereas a status change reaches the own
 * observers only. Free functions clean channel names and fetch float data.
 */
#include "data/Channel.h"

#include <cwctype>

#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/IChannelAction.h"
#include "data/UnitValueConverter.h"
#include "core/units/Units.h"

namespace {

constexpr DWORD kDescriptorEvents = kNotifyDestroyed | kEventDisplayChanged;
constexpr DWORD kForwardedDescriptorEvents = kEventTitleChanged | kEventDisplayChanged;

} // namespace

CChannel::CChannel(CChannelDescriptor* descriptor) : m_descriptor(descriptor)
{
    if (!m_descriptor) return;
    m_id = m_descriptor->GetId();
    m_descriptor->Subscribe(this, kDescriptorEvents);
}

CChannel::~CChannel()
{
    // Observers hear of the end first, while the members they may ask about are still there; the
    // notifier carries that message and so goes last.
    NotifyOwnObservers(kNotifyDestroyed);
    if (m_descriptor) m_descriptor->Unsubscribe(this, 0);
    if (m_attachment) m_attachment->Release();
    ReleaseNotifier(m_notifier);
}

INotifier* CChannel::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CChannel::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kDescriptorSubjectType) return;
    // Cleared before anything is passed on, so an observer asking for the title does not reach the
    // dying descriptor. The destroyed flag is masked out below, as the channel itself lives on.
    if ((events & kNotifyDestroyed) && subject == static_cast<ISubject*>(m_descriptor)) m_descriptor = nullptr;
    NotifyChanged(events & kForwardedDescriptorEvents);
}

tstring CChannel::GetTitle(bool withUnit)
{
    if (m_descriptor) return m_descriptor->GetTitle(withUnit);
    tstring name;
    m_id.GetName(name);
    return name;
}

tstring CChannel::GetUnitDisplay()
{
    return UnitDisplayText(m_descriptor ? m_descriptor->GetUnit() : nullptr);
}

tstring CChannel::GetLoggedName()
{
    return m_descriptor ? m_descriptor->GetLoggedName() : tstring();
}

std::string CChannel::GetLoggedUnit()
{
    return m_descriptor ? m_descriptor->GetLoggedUnit() : std::string();
}

void CChannel::SetIndex(int index)
{
    if (index == m_index) return;
    m_index = index;
    NotifyChanged(kEventDisplayChanged);
}

void CChannel::SetStatus(int status)
{
    if (status == m_status) return;
    m_status = status;
    // The text described the old status, so a new text has to be set after the new status.
    m_statusText.clear();
    NotifyOwnObservers(kEventStatusChanged);
}

void CChannel::SetAttachment(IBlob* attachment)
{
    if (attachment == m_attachment) return;
    if (m_attachment) m_attachment->Release();
    // Takes over the caller's reference without AddRef; it is released on replacement or in the
    // destructor.
    m_attachment = attachment;
}

bool CChannel::EditDescriptor(HWND owner)
{
    return m_descriptor && m_descriptor->EditProperties(owner, this);
}

int CChannel::Accept(IChannelAction* action)
{
    if (!action) return 0;
    action->VisitChannel(this);
    return 0;
}

CDataLayer* CChannel::GetLayer() const
{
    return m_block ? m_block->GetLayer() : nullptr;
}

CDataSource* CChannel::GetDataSource() const
{
    CDataLayer* layer = GetLayer();
    return layer ? layer->GetDataSource() : nullptr;
}

CChannelProfile* CChannel::GetProfile() const
{
    return m_block ? m_block->GetProfile() : nullptr;
}

tstring CChannel::GetBlockPath() const
{
    return m_block ? m_block->GetQualifiedName() : tstring();
}

void CChannel::NotifyChanged(DWORD flags)
{
    if (!flags) return;
    if (m_block) m_block->NotifyChanged(flags, this);
    NotifyOwnObservers(flags);
}

void CChannel::NotifyOwnObservers(DWORD flags)
{
    if (m_notifier && flags) m_notifier->Notify(this, flags);
}

bool IsChannelNameChar(wchar_t ch)
{
    return iswalpha(ch) || iswdigit(ch) || iswspace(ch) || ch == L'_' || ch == L'\'';
}

// Brackets become apostrophes, a run of spaces shrinks to its first, leading spaces go and other
// signs are dropped: "  Speed (GPS)" gives "Speed 'GPS'".
tstring CleanChannelName(const wchar_t* name)
{
    tstring clean;
    if (!name) return clean;
    for (const wchar_t* p = name; *p; ++p) {
        const wchar_t ch = *p;
        if (ch == L'(' || ch == L')') {
            clean += L'\'';
        } else if (iswalpha(ch) || iswdigit(ch)) {
            clean += ch;
        } else if (iswspace(ch)) {
            if (!clean.empty() && !iswspace(clean.back())) clean += ch;
        }
    }
    return clean;
}

IFloatDataArray* GetFloatDataArray(CChannel* channel, CRange* range)
{
    IDataArray* array = nullptr;
    if (!channel || channel->GetDataArray(range, &array) != 0 || !array) return nullptr;
    IFloatDataArray* values = nullptr;
    // The query brings a reference of its own, which goes to the caller, so the generic one is
    // released either way. Without the interface the result is null.
    array->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(&values));
    array->Release();
    return values;
}

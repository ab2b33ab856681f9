/*
 * Edits a histogram's traces on one property page and its display settings on another. The first
 * page works on clones of the traces, so adding, removing, swapping or hiding items leaves the
 * histogram alone until ApplyChanges moves the clones into it. The extra panel takes part
 * throughout: it is read before the trace list changes, refreshed after, and has its own say in
 * validation. The display page keeps a pointer to the channels page, to ask how many items are
 * listed.
 */
#include "histogram/suspension/SuspensionHistoPages.h"

#include <utility>

#include "core/units/Units.h"
#include "data/ChannelFilter.h"
#include "data/ChannelProfile.h"
#include "data/markers/Range.h"
#include "tdgraph/traces/XYTrace.h"

CSuspensionHistoChannelsPP::CSuspensionHistoChannelsPP(CSuspensionHistoControl* histogram)
    : CChannelsPropPage(histogram), m_histogram(histogram)
{
    for (const auto& trace : histogram->GetTraces()) {
        auto copy = std::make_unique<CHistoTrace>(histogram, trace->GetChannelName());
        copy->CopyFrom(trace.get());
        m_traces.push_back(std::move(copy));
    }
    m_extra = new CTracesExtraProps(histogram, this);
    AddChild(m_extra);
}

// Whatever traces the dialog did not hand over go with the page.
CSuspensionHistoChannelsPP::~CSuspensionHistoChannelsPP() = default;

void CSuspensionHistoChannelsPP::OnInitPage()
{
    CChannelsPropPage::OnInitPage();
    m_extra->OnInitPage();
}

bool CSuspensionHistoChannelsPP::ValidateChanges()
{
    // The list is checked first and the panel only if that passes, so the user gets one complaint
    // at a time.
    if (!CChannelsPropPage::ValidateChanges()) return false;
    tstring reason;
    if (m_extra->Validate(reason)) return true;
    ::MessageBoxW(GetHwnd(), reason.c_str(), L"Warning", MB_OK | MB_ICONWARNING);
    return false;
}

void CSuspensionHistoChannelsPP::ApplyChanges()
{
    CChannelsPropPage::ApplyChanges();
    // The unit system is read before the histogram's traces change.
    m_extra->ReadControls();
    // Ownership of the clones passes to the histogram here. The panel's values are applied
    // afterwards, when the new traces are in place.
    m_histogram->SetTraces(std::move(m_traces));
    // The standard does not promise that a moved-from vector is empty, so it is emptied
    // explicitly.
    m_traces.clear();
    m_extra->ApplyValues();
}

void CSuspensionHistoChannelsPP::EditSelectedChannel()
{
    m_extra->ReadControls();
    CChannelsPropPage::EditSelectedChannel();
    m_extra->Refresh();
}

CChannelFilter* CSuspensionHistoChannelsPP::CreateChannelFilter()
{
    // A missing profile, quantity manager or m/s quantity each ends in nullptr, meaning no filter.
    CChannelProfile* profile = m_histogram->GetChannelProfile();
    IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr;
    IQuantity* velocity = quantities ? quantities->FindQuantity("m/s") : nullptr;
    return velocity ? new CQuantityChannelFilter(velocity) : nullptr;
}

CChannel* CSuspensionHistoChannelsPP::GetItemChannel(int i)
{
    return IsIndex(i) ? m_traces[i]->GetChannel() : nullptr;
}

CQualifiedName CSuspensionHistoChannelsPP::GetItemName(int i)
{
    return IsIndex(i) ? m_traces[i]->GetChannelName() : CQualifiedName();
}

bool CSuspensionHistoChannelsPP::IsItemVisible(int i)
{
    return IsIndex(i) && m_traces[i]->IsVisible();
}

void CSuspensionHistoChannelsPP::SetItemVisible(int i, bool visible)
{
    if (IsIndex(i)) m_traces[i]->SetVisible(visible);
}

// Each change of the list reads the panel first and shows it again after,
// so that the velocities follow the unit system of the first channel.
bool CSuspensionHistoChannelsPP::AddItem(const CQualifiedName& channelId)
{
    m_extra->ReadControls();
    const CQualifiedName name(tdgraph::StoredChannelName(channelId).c_str());
    m_traces.push_back(std::make_unique<CHistoTrace>(m_histogram, name));
    m_traces.back()->SetRange(m_histogram->GetMainRange(), true);
    m_extra->Refresh();
    return true;
}

bool CSuspensionHistoChannelsPP::RemoveItem(int i)
{
    // A bad index returns before the panel is read, so a refused removal has no side effects.
    if (!IsIndex(i)) return false;
    m_extra->ReadControls();
    m_traces.erase(m_traces.begin() + i);
    m_extra->Refresh();
    return true;
}

void CSuspensionHistoChannelsPP::SwapItems(int i, int j)
{
    if (!IsIndex(i) || !IsIndex(j)) return;
    m_extra->ReadControls();
    // Only the owning pointers change places; the trace objects stay where they are in memory.
    std::swap(m_traces[i], m_traces[j]);
    m_extra->Refresh();
}

void CSuspensionHistoChannelsPP::ClearItems()
{
    m_extra->ReadControls();
    m_traces.clear();
    m_extra->Refresh();
}

// ---- display page ----

CSuspensionHistoDisplayPP::CSuspensionHistoDisplayPP(CSuspensionHistoControl* histogram,
                                                     CSuspensionHistoChannelsPP* channels)
    : CHistoDisplayPP(histogram, nullptr, L"suspensionhistoprops_display.ui"), m_histogram(histogram),
      m_channels(channels)
{
}

int CSuspensionHistoDisplayPP::GetAutoColumnCount()
{
    // One item, or no channels page, gives one column; two or more items give two.
    return m_channels && m_channels->GetItemCount() > 1 ? 2 : 1;
}

void CSuspensionHistoDisplayPP::ApplyToControl()
{
    CHistoDisplayPP::ApplyToControl();
    // The statistics are measured again with the new settings.
    m_histogram->OnAxisChanged();
}

/*
 * Two property pages edit a numeric list gauge: one for its channels, one for its datum and delta
 * flags. The channels page works on clones taken when it opens, so adding, removing, swapping or
 * hiding items changes only the clones until ApplyChanges hands the list to the gauge. The display
 * page copies the two flags into check boxes and back.
 */
#include "gauges/NumericListPages.h"

#include <utility>

#include "display/editors/EditorAction.h"
#include "gauges/NumericListGauge.h"
#include "ui/controls/VxlCheckBox.h"

// ---- channels page ----

CNumericListChannelsPP::CNumericListChannelsPP(CNumericListGauge* gauge) : CChannelsPropPage(gauge), m_gauge(gauge) {}

CNumericListChannelsPP::~CNumericListChannelsPP() = default;

void CNumericListChannelsPP::OnInitPage()
{
    // Clearing first keeps a second initialisation from doubling the list. The base class runs
    // last, so item queries made during its set-up find the clones in place.
    m_items.clear();
    for (const auto& data : m_gauge->GetGaugeDataList()) m_items.emplace_back(data->Clone());
    CChannelsPropPage::OnInitPage();
}

void CNumericListChannelsPP::ApplyChanges()
{
    CChannelsPropPage::ApplyChanges();
    m_gauge->SetGaugeData(m_items);
    m_gauge->AddUpdateFlags(CNumericListGauge::kListColumns);
}

CChannel* CNumericListChannelsPP::GetItemChannel(int i)
{
    return IsIndex(i) ? m_items[static_cast<size_t>(i)]->GetChannel() : nullptr;
}

CQualifiedName CNumericListChannelsPP::GetItemName(int i)
{
    CQualifiedName name;
    if (IsIndex(i)) name.SetW(m_items[static_cast<size_t>(i)]->GetChannelName());
    return name;
}

bool CNumericListChannelsPP::IsItemVisible(int i)
{
    return IsIndex(i) && m_items[static_cast<size_t>(i)]->IsVisible();
}

void CNumericListChannelsPP::SetItemVisible(int i, bool visible)
{
    if (IsIndex(i)) m_items[static_cast<size_t>(i)]->SetVisible(visible);
}

bool CNumericListChannelsPP::AddItem(const CQualifiedName& channelId)
{
    tstring name;
    channelId.GetName(name);
    auto* data = new CMainGaugeData(m_gauge);
    data->SetChannelName(name);
    m_items.emplace_back(data);
    return true;
}

bool CNumericListChannelsPP::RemoveItem(int i)
{
    if (!IsIndex(i)) return false;
    // Later items move down by one: after item 1 of four is removed, the former item 2 answers to
    // index 1.
    m_items.erase(m_items.begin() + i);
    return true;
}

void CNumericListChannelsPP::SwapItems(int i, int j)
{
    // With either index outside the list nothing moves.
    if (IsIndex(i) && IsIndex(j)) std::swap(m_items[static_cast<size_t>(i)], m_items[static_cast<size_t>(j)]);
}

// ---- display page ----

CNumericListDisplayPP::CNumericListDisplayPP(CNumericListGauge* gauge)
    : CGaugeDisplayPP(gauge, L"numericlistprops_display.ui"), m_list(gauge),
      m_datum(PageControl<CVxlCheckBox>(*this, "DatumEnabled")), m_delta(PageControl<CVxlCheckBox>(*this, "DeltaEnabled"))
{
    WhenClicked(m_datum, this, &CNumericListDisplayPP::OnDatumClicked);
}

void CNumericListDisplayPP::OnInitPage()
{
    CGaugeDisplayPP::OnInitPage();
    m_datum->SetCheck(m_list->GetShowDatum());
    m_delta->SetCheck(m_list->GetShowDelta());
    m_delta->SetEnabled(m_datum->GetCheck());
}

void CNumericListDisplayPP::ApplyChanges()
{
    CGaugeDisplayPP::ApplyChanges();
    m_list->SetShowDatum(m_datum->GetCheck());
    // The delta flag is stored even while its box is disabled, so it survives switching the datum
    // off and on.
    m_list->SetShowDelta(m_delta->GetCheck());
}

void CNumericListDisplayPP::OnDatumClicked()
{
    m_delta->SetEnabled(m_datum->GetCheck());
}

/*
 * Two property pages of the bar gauge, each extending a general gauge page. OnInitPage copies the
 * gauge's settings into the controls, the click handlers change only the controls, and
 * ApplyChanges runs the base page's part and then writes the controls back through the gauge's
 * setters. The display page also follows the channel page, if there is one: a channel picked there
 * changes the colour shown and decides which controls are enabled.
 */
#include "gauges/BarPages.h"

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/editors/EditorAction.h"
#include "gauges/BarGauge.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

constexpr UINT kDisplayTab = 6143;

} // namespace

// ---- display page ----

CBarGaugeDisplayPP::CBarGaugeDisplayPP(CBarGauge* bar)
    : CGaugeDisplayPP(bar, L"barprops_display.ui"), m_bar(bar), m_color(PageControl<CVxlColor>(*this, "BarColor")),
      m_override(PageControl<CVxlCheckBox>(*this, "OverrideColor")),
      m_horizontal(PageControl<CVxlRadioButton>(*this, "HorizontalStyle")),
      m_vertical(PageControl<CVxlRadioButton>(*this, "VerticalStyle")),
      m_minOrigin(PageControl<CVxlRadioButton>(*this, "MinValueOrigin")),
      m_maxOrigin(PageControl<CVxlRadioButton>(*this, "MaxValueOrigin")),
      m_midOrigin(PageControl<CVxlRadioButton>(*this, "MidValueOrigin"))
{
    m_label.Assign(kDisplayTab);
    WhenClicked(m_override, this, &CBarGaugeDisplayPP::OnOverrideClicked);
}

void CBarGaugeDisplayPP::OnInitPage()
{
    CGaugeDisplayPP::OnInitPage();
    m_color->m_color.Assign(m_bar->GetBarColor(false));
    m_override->SetCheck(m_bar->GetOverrideColor());
    m_horizontal->SetCheck(m_bar->IsHorizontal());
    m_vertical->SetCheck(!m_bar->IsHorizontal());
    // The origin bits are tested in order of precedence so that exactly one button is checked: the
    // minimum wins if both bits are set, and neither bit means the middle.
    const int origin = m_bar->GetOriginStyle();
    m_minOrigin->SetCheck((origin & CBarGauge::kOriginMin) != 0);
    m_maxOrigin->SetCheck(!(origin & CBarGauge::kOriginMin) && (origin & CBarGauge::kOriginMax));
    m_midOrigin->SetCheck(!(origin & (CBarGauge::kOriginMin | CBarGauge::kOriginMax)));
    UpdateBarEnabling();
}

void CBarGaugeDisplayPP::ApplyChanges()
{
    CGaugeDisplayPP::ApplyChanges();
    // The setter gets the colour shown even while the override box is clear.
    m_bar->SetBarColor(m_color->m_color.GetValue());
    m_bar->SetOverrideColor(m_override->GetCheck());
    m_bar->SetStyle(m_horizontal->GetCheck() ? CBarGauge::kHorizontal : CBarGauge::kVertical);
    m_bar->SetOriginStyle(m_minOrigin->GetCheck()   ? CBarGauge::kOriginMin
                          : m_maxOrigin->GetCheck() ? CBarGauge::kOriginMax
                                                    : CBarGauge::kOriginMiddle);
}

void CBarGaugeDisplayPP::OnChannelChanged(CChannel* channel)
{
    CGaugeDisplayPP::OnChannelChanged(channel);
    // An overriding colour is the user's choice and stays. Otherwise the control takes the new
    // channel's colour, or the gauge's own bar colour when there is no channel or it has no
    // descriptor.
    if (!m_override->GetCheck()) m_color->m_color.Assign(ChannelColor(channel, m_bar->GetOwnBarColor()));
    UpdateBarEnabling();
}

void CBarGaugeDisplayPP::OnOverrideClicked()
{
    if (!m_override->GetCheck()) m_color->m_color.Assign(ChannelColor(m_channelPage ? m_channelPage->GetChannel() : nullptr, m_bar->GetOwnBarColor()));
    UpdateBarEnabling();
}

void CBarGaugeDisplayPP::UpdateBarEnabling()
{
    // With a channel page the channel being edited decides, so the controls react before anything
    // is applied; without one the gauge's main data does.
    const bool channel = m_channelPage ? m_channelPage->HasChannel() : m_bar->GetMainGaugeData() != nullptr;
    for (CVxlWindow* control :
         std::initializer_list<CVxlWindow*>{m_horizontal, m_vertical, m_minOrigin, m_maxOrigin, m_midOrigin, m_override})
        control->SetEnabled(channel);
    m_color->SetEnabled(channel && m_override->GetCheck());
}

// ---- colour-bands page ----

CBarGaugeColorBandsPP::CBarGaugeColorBandsPP(CBarGauge* bar)
    : CGaugeColorBandsPP(bar, L"barprops_color_bands.ui"), m_bar(bar),
      m_barBanding(PageControl<CVxlCheckBox>(*this, "BarColorBanding")),
      m_boundaries(PageControl<CVxlCheckBox>(*this, "BoundaryColorBanding"))
{
    WhenClicked(m_barBanding, this, &CBarGaugeColorBandsPP::UpdateEnabling);
    WhenClicked(m_boundaries, this, &CBarGaugeColorBandsPP::UpdateEnabling);
}

void CBarGaugeColorBandsPP::OnInitPage()
{
    // Both boxes are filled before the base call, because the base OnInitPage finishes with
    // UpdateEnabling, which here depends on their state.
    m_barBanding->SetCheck(m_bar->GetBandsEnabled());
    m_boundaries->SetCheck(m_bar->GetColorBandLines());
    CGaugeColorBandsPP::OnInitPage();
}

void CBarGaugeColorBandsPP::ApplyChanges()
{
    CGaugeColorBandsPP::ApplyChanges();
    // Follows the base call, which writes the same switch if the layout has a BandsEnabled box, so
    // the bar banding box has the last word.
    m_bar->SetBandsEnabled(m_barBanding->GetCheck());
    m_bar->SetColorBandLines(m_boundaries->GetCheck());
}

void CBarGaugeColorBandsPP::UpdateEnabling()
{
    CGaugeColorBandsPP::UpdateEnabling();
    // One band list serves the bar and the boundary lines, so either box is enough to enable it.
    const bool any = m_barBanding->GetCheck() || m_boundaries->GetCheck();
    if (IVxlWindow* label = FindControl("BandsLabel")) label->SetEnabled(any);
    if (IVxlWindow* bands = FindControl("Bands")) bands->SetEnabled(any);
}

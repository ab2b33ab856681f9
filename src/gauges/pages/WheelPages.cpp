/*
 * Three property pages edit a wheel gauge: channel and turning direction, wheel colour, and colour
 * bands. The channel and display pages load from the gauge in OnInitPage and write back in
 * ApplyChanges. While the override is off, the display page's colour follows the chosen channel,
 * and for that it consults the linked channel page, whose choice may not be applied yet.
 */
#include "gauges/WheelPages.h"

#include "display/editors/EditorAction.h"
#include "gauges/WheelGauge.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlRadioButton.h"

// ---- channel page ----

CWheelGaugeChannelsPP::CWheelGaugeChannelsPP(CWheelGauge* wheel)
    : CGaugeChannelPP(wheel, L"wheelprops_channels.ui"), m_wheel(wheel),
      m_clockwise(PageControl<CVxlRadioButton>(*this, "ClockwiseRadio")),
      m_anticlockwise(PageControl<CVxlRadioButton>(*this, "AnticlockwiseRadio"))
{
}

void CWheelGaugeChannelsPP::OnInitPage()
{
    CGaugeChannelPP::OnInitPage();
    // Clockwise stands for inverse polarity, so the two buttons are opposites and ApplyChanges
    // reads just this one.
    m_clockwise->SetCheck(m_wheel->GetInversePolarity());
    m_anticlockwise->SetCheck(!m_wheel->GetInversePolarity());
}

void CWheelGaugeChannelsPP::ApplyChanges()
{
    CGaugeChannelPP::ApplyChanges();
    m_wheel->SetInversePolarity(m_clockwise->GetCheck());
}

// ---- display page ----

CWheelGaugeDisplayPP::CWheelGaugeDisplayPP(CWheelGauge* wheel)
    : CGaugeDisplayPP(wheel, L"wheelprops_display.ui"), m_wheel(wheel), m_color(PageControl<CVxlColor>(*this, "WheelColor")),
      m_override(PageControl<CVxlCheckBox>(*this, "OverrideColor"))
{
    WhenClicked(m_override, this, &CWheelGaugeDisplayPP::OnOverrideClicked);
}

CChannel* CWheelGaugeDisplayPP::PageChannel() const
{
    return m_channelPage ? m_channelPage->GetChannel() : nullptr;
}

void CWheelGaugeDisplayPP::OnInitPage()
{
    CGaugeDisplayPP::OnInitPage();
    m_color->m_color.Assign(m_wheel->GetWheelColor());
    m_override->SetCheck(m_wheel->GetOverrideColor());
    UpdateWheelEnabling();
}

void CWheelGaugeDisplayPP::ApplyChanges()
{
    CGaugeDisplayPP::ApplyChanges();
    // The shown colour is stored even with the override off. The wheel is drawn in it only while
    // the override flag is set.
    m_wheel->SetWheelColor(m_color->m_color.GetValue());
    m_wheel->SetOverrideColor(m_override->GetCheck());
    // The bands always colour the wheel once this page is confirmed.
    m_wheel->SetColorBandStyle(0);
}

void CWheelGaugeDisplayPP::OnChannelChanged(CChannel* channel)
{
    CGaugeDisplayPP::OnChannelChanged(channel);
    // A colour picked under the override is left alone when the channel changes.
    if (!m_override->GetCheck()) m_color->m_color.Assign(ChannelColor(channel, m_wheel->GetWheelColor()));
    UpdateWheelEnabling();
}

void CWheelGaugeDisplayPP::OnOverrideClicked()
{
    // Switching the override off drops the picked colour for the channel's. Switching it on keeps
    // the colour shown as the starting point.
    if (!m_override->GetCheck()) m_color->m_color.Assign(ChannelColor(PageChannel(), m_wheel->GetWheelColor()));
    UpdateWheelEnabling();
}

void CWheelGaugeDisplayPP::UpdateWheelEnabling()
{
    // Without a linked channel page, the presence of main gauge data in the gauge decides.
    const bool channel = m_channelPage ? m_channelPage->HasChannel() : m_wheel->GetMainGaugeData() != nullptr;
    m_override->SetEnabled(channel);
    m_color->SetEnabled(channel && m_override->GetCheck());
}

// ---- colour-bands page ----

CWheelGaugeColorBandsPP::CWheelGaugeColorBandsPP(CWheelGauge* wheel) : CGaugeColorBandsPP(wheel, L"wheelprops_color_bands.ui") {}

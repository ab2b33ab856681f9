/*
 * Two property pages edit a status light: the first holds its channel, threshold and polarity, the
 * second its text and override colours. Both load their controls in OnInitPage and write them back
 * in ApplyChanges, after the base class has done its part. The threshold is typed text that may
 * not parse, so ValidateChanges tests it before ApplyChanges reads it. The display page enables
 * its colour controls by the channel currently chosen on the channel page, when it is linked to
 * one.
 */
#include "gauges/StatusLightPages.h"

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/editors/EditorAction.h"
#include "gauges/StatusLightGauge.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

constexpr UINT kValidationTitle = 6189;

} // namespace

// ---- channel page ----

CStatusLightChannelPP::CStatusLightChannelPP(CStatusLightGauge* light)
    : CGaugeChannelPP(light, L"statuslightprops_channels.ui"), m_light(light),
      m_threshold(PageControl<CVxlFloatEdit>(*this, "ThresEdit")), m_greater(PageControl<CVxlRadioButton>(*this, "GreaterRadio")),
      m_less(PageControl<CVxlRadioButton>(*this, "LessThanRadio"))
{
    ChannelChanged.AppendHandler(MakeAction(this, &CStatusLightChannelPP::OnChannelPicked));
}

int CStatusLightChannelPP::Places() const
{
    CChannel* channel = GetChannel();
    // Without a channel, or with one that has no descriptor, the threshold shows two decimal
    // places.
    return channel && channel->GetDescriptor() ? channel->GetDescriptor()->GetDisplayDPS() : 2;
}

void CStatusLightChannelPP::OnInitPage()
{
    CGaugeChannelPP::OnInitPage();
    // The places go in before the value, so the field already has its precision when the number
    // arrives. OnChannelPicked keeps the same order.
    m_threshold->SetDecimalPlaces(Places());
    m_threshold->SetValue(m_light->GetThreshold());
    m_less->SetCheck(m_light->GetActiveLow());
    m_greater->SetCheck(!m_light->GetActiveLow());
}

bool CStatusLightChannelPP::ValidateChanges()
{
    if (!CGaugeChannelPP::ValidateChanges()) return false;
    tstring message;
    if (m_threshold->ValidateText(message)) return true;
    // The dialog may be showing another page, so this one comes to the front before the message
    // names the faulty field.
    if (IVxlPagedDialog* dialog = GetDialog()) dialog->SetActivePage(this);
    ::MessageBoxW(GetHwnd(), message.c_str(), LoadResourceString(kValidationTitle).c_str(), MB_OK | MB_ICONWARNING);
    // Focus is set after the message box has closed, because the box takes the focus while it is
    // open.
    m_threshold->SetFocus();
    return false;
}

void CStatusLightChannelPP::ApplyChanges()
{
    CGaugeChannelPP::ApplyChanges();
    try {
        m_light->SetThreshold(m_threshold->GetValue());
    } catch (const tstring::bad_format_exception&) {
        // Refused by the validation before: the threshold stays.
    }
    // One radio button is enough to read, as OnInitPage sets the two as opposites.
    m_light->SetActiveLow(m_less->GetCheck());
}

void CStatusLightChannelPP::OnChannelPicked()
{
    // A new channel may bring other decimal places, but the number typed so far is kept. If the
    // text does not parse, the gauge's stored threshold takes its place.
    float value = m_light->GetThreshold();
    try {
        value = m_threshold->GetValue();
    } catch (const tstring::bad_format_exception&) {
    }
    m_threshold->SetDecimalPlaces(Places());
    m_threshold->SetValue(value);
}

// ---- display page ----

CStatusLightDisplayPP::CStatusLightDisplayPP(CStatusLightGauge* light)
    : CGaugeDisplayPP(light, L"statuslightprops_display.ui"), m_light(light),
      m_statusText(PageControl<CVxlEdit>(*this, "StatusText")), m_override(PageControl<CVxlCheckBox>(*this, "OverrideColorsChk")),
      m_foreground(PageControl<CVxlColor>(*this, "ForegroundColor")), m_background(PageControl<CVxlColor>(*this, "BackgroundColor"))
{
    WhenClicked(m_override, this, &CStatusLightDisplayPP::UpdateLightEnabling);
}

void CStatusLightDisplayPP::OnInitPage()
{
    CGaugeDisplayPP::OnInitPage();
    m_statusText->SetText(m_light->GetStatusText());
    m_override->SetCheck(m_light->GetOverrideColor());
    m_foreground->m_color.Assign(m_light->GetForegroundColor());
    m_background->m_color.Assign(m_light->GetBackgroundColor());
    // Runs after the check box is set, because the enabling reads its state.
    UpdateLightEnabling();
}

void CStatusLightDisplayPP::ApplyChanges()
{
    CGaugeDisplayPP::ApplyChanges();
    m_light->SetStatusText(m_statusText->GetText());
    m_light->SetOverrideColor(m_override->GetCheck());
    // With the override off, the gauge keeps its earlier colours, and whatever the disabled
    // controls show is not stored.
    if (!m_override->GetCheck()) return;
    m_light->SetForegroundColor(m_foreground->m_color.GetValue());
    m_light->SetBackgroundColor(m_background->m_color.GetValue());
}

void CStatusLightDisplayPP::OnChannelChanged(CChannel* channel)
{
    CGaugeDisplayPP::OnChannelChanged(channel);
    // Another channel replaces the text, including one typed by hand, with its own title. No
    // channel empties it.
    m_statusText->SetText(channel ? channel->GetTitle(false) : tstring());
    UpdateLightEnabling();
}

void CStatusLightDisplayPP::UpdateLightEnabling()
{
    // A linked channel page answers for the choice not yet applied. Without one, the gauge's own
    // data decides.
    const bool channel = m_channelPage ? m_channelPage->HasChannel() : m_light->GetMainGaugeData() != nullptr;
    m_override->SetEnabled(channel);
    m_foreground->SetEnabled(channel && m_override->GetCheck());
    m_background->SetEnabled(channel && m_override->GetCheck());
}

/*
 * The general channel, display and colour-band pages of a gauge's property dialog, on which gauges
 * build their own pages. Each page fills its controls in OnInitPage and touches the gauge only in
 * ApplyChanges; until then the font and the bands being edited are copies held by the page. An
 * edit of the channel goes from the channel page to the display page, if linked, and then to the
 * listeners of ChannelChanged. Layouts may leave out the scale and the BandsEnabled box, so code
 * using these has to allow for null.
 */
#include "gauges/GaugePages.h"

#include "channels/controls/ChannelEditText.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/RangeExtent.h"
#include "data/markers/Range.h"
#include "display/bands/ColorBand.h"
#include "display/editors/ColorBandGroupCtrl.h"
#include "display/editors/EditorAction.h"
#include "display/editors/ScaleCtrl.h"
#include "gauges/Gauge.h"
#include "ui/controls/FontDescription.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlStatic.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {

constexpr UINT kChannelTab = 6142;
constexpr UINT kDisplayTab = 6143;
constexpr UINT kBandsTab = 6161;
constexpr UINT kPropertiesTitle = 6190;
constexpr wchar_t kChannelLayout[] = L"gaugeprops_channels.ui";
constexpr wchar_t kDisplayLayout[] = L"gaugeprops_display.ui";
constexpr wchar_t kBandsLayout[] = L"gaugeprops_color_bands.ui";

// A control the layout may leave out: null then.
template <class T>
T* OptionalControl(CVxlPagedDialogLayoutPage& page, const char* name)
{
    // The result is also null when a control of that name exists but has another type.
    return dynamic_cast<T*>(page.FindControl(name));
}

tstring FontText(const LOGFONTW& font)
{
    tstring text;
    CFontDescription(font).Format(text);
    return text;
}

LOGFONTW FontOf(HFONT font)
{
    // Stays all zero when there is no font or GetObjectW fails.
    LOGFONTW logFont{};
    if (font) ::GetObjectW(font, sizeof(logFont), &logFont);
    return logFont;
}

} // namespace

void SetGaugeDialogTitle(CVxlPagedDialog* dialog, CGauge* gauge)
{
    dialog->SetLabel(FormatResourceString(kPropertiesTitle, gauge->GetTypeDisplayName().c_str()).c_str());
}

// ---- channel page ----

CGaugeChannelPP::CGaugeChannelPP(CGauge* gauge, const wchar_t* layout)
    : CVxlPagedDialogLayoutPage(layout ? layout : kChannelLayout), m_gauge(gauge),
      m_trustedOnly(gauge->GetAutoScaleOptions().second != 0),
      m_channel(PageControl<CChannelEditText>(*this, "Channel")), m_scale(OptionalControl<CScaleCtrl>(*this, "Scale"))
{
    m_label.Assign(kChannelTab);
    // OnInitPage fills this edit too; the handler ignores changes made while m_initialising is
    // set.
    m_channel->ChangedEvent.AppendHandler(MakeAction(this, &CGaugeChannelPP::OnChannelEdited));
    if (m_scale) m_scale->AutoCalcRequested.AppendHandler(MakeAction(this, &CGaugeChannelPP::OnAutoCalc));
}

// Other pages ask for the channel to choose colours and enable controls, possibly before this page
// has been shown. The result is null when nothing is chosen or the name is found nowhere.
CChannel* CGaugeChannelPP::GetChannel() const
{
    if (!m_initialised) {
        // Not shown yet: the gauge's own channel is the one the page will show.
        CGaugeData* main = m_gauge->GetMainGaugeData();
        return main ? main->GetChannel() : nullptr;
    }
    if (CChannel* channel = m_channel->GetChannel()) return channel;
    // A name the profile does not resolve may still be a channel of the
    // gauge's Main range.
    tstring name;
    CRange* range = m_gauge->GetMainRange();
    if (!range || !m_channel->GetChannelName().GetName(name)) return nullptr;
    return range->FindChannel(name);
}

int CGaugeChannelPP::ChannelPrecision() const
{
    CChannel* channel = GetChannel();
    // Two decimal places when there is no channel or descriptor to ask.
    return channel && channel->GetDescriptor() ? channel->GetDescriptor()->GetDisplayDPS() : 2;
}

void CGaugeChannelPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    // Keeps the filling of the edit from counting as a user's change, which would replace the
    // gauge's caption on the display page with the channel's title.
    m_initialising = true;
    m_channel->SetChannelProfile(m_gauge->GetChannelProfile());
    tstring name;
    if (m_gauge->GetChannelName(name)) m_channel->SetChannelName(CQualifiedName(name.c_str()));
    m_initialising = false;
    // From here on GetChannel answers from the edit, so this must follow the setting of the name.
    m_initialised = true;
    auto* scaled = dynamic_cast<CMinMaxGauge*>(m_gauge);
    // Only a gauge with a minimum and maximum can fill the scale, and only if the layout has one.
    if (!m_scale || !scaled) return;
    m_scale->BeginUpdate();
    m_scale->SetPrecision(ChannelPrecision());
    m_scale->SetMinimum(scaled->GetMinimumValue(), false);
    m_scale->SetMaximum(scaled->GetMaximumValue(), false);
    m_scale->SetScaleMode(scaled->GetScaleMode());
    // In the automatic modes the calculated limits replace the stored ones just shown.
    if (scaled->GetScaleMode() != CScaleCtrl::kManual) ShowAutoRange();
    m_scale->EndUpdate(true);
}

bool CGaugeChannelPP::ValidateChanges()
{
    if (!CVxlPagedDialogLayoutPage::ValidateChanges()) return false;
    // The scale is checked only when it is in use: the layout has one, the gauge has limits and a
    // channel name is entered.
    if (!m_scale || !dynamic_cast<CMinMaxGauge*>(m_gauge) || !m_channel->GetChannelName().IsValid()) return true;
    if (m_scale->Validate(false, true)) return true;
    if (IVxlPagedDialog* dialog = GetDialog()) dialog->SetActivePage(this);
    return false;
}

void CGaugeChannelPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    tstring name;
    m_channel->GetChannelName().GetName(name);
    m_gauge->SetMainChannel(name);
    auto* scaled = dynamic_cast<CMinMaxGauge*>(m_gauge);
    if (!m_scale || !scaled) return;
    scaled->SetScaleMode(m_scale->GetScaleMode());
    scaled->SetMinimumValue(m_scale->GetMinimum());
    scaled->SetMaximumValue(m_scale->GetMaximum());
}

// Finds each limit separately, preferring the channel's own display range to the extent of its
// data, and reports the source in flags. If the channel gives only a minimum of 10 and the data
// runs from 12 to 87, the result is 10 to 87 with kScaleMinFromChannel and kScaleMaxFromData set.
// A limit found in neither place stays 0 with no flag.
void CGaugeChannelPP::CalcAutoScale(float& min, float& max, int& flags)
{
    min = max = 0.0f;
    flags = 0;
    CChannel* channel = GetChannel();
    if (!channel) return;
    float lo = 0.0f, hi = 0.0f;
    int found = 0;
    if (GetChannelDisplayRange(channel, &lo, &hi, &found)) {
        min = lo;
        max = hi;
        flags = found;
        return;
    }
    flags = found;
    if (found & kScaleMinFromChannel) min = lo;
    if (found & kScaleMaxFromChannel) max = hi;
    CRange* range = m_gauge->GetMainRange();
    tstring id;
    channel->GetId().GetName(id);
    // The Main range's own channel of the same id is preferred for measuring the data; the picked
    // channel stands in when the range has none.
    CChannel* inRange = range ? range->FindChannel(id) : nullptr;
    float dataMin = 0.0f, dataMax = 0.0f;
    if (!GetRangeGroupExtent(range, inRange ? inRange : channel, dataMin, dataMax, m_trustedOnly)) return;
    if (!(found & kScaleMinFromChannel)) {
        min = dataMin;
        flags |= kScaleMinFromData;
    }
    if (!(found & kScaleMaxFromChannel)) {
        max = dataMax;
        flags |= kScaleMaxFromData;
    }
}

void CGaugeChannelPP::ShowAutoRange()
{
    float min = 0.0f, max = 0.0f;
    int flags = 0;
    CalcAutoScale(min, max, flags);
    // The second argument marks a limit taken from the data; one given by the channel, or not
    // found, passes false.
    m_scale->SetMinimum(min, (flags & kScaleMinFromData) != 0);
    m_scale->SetMaximum(max, (flags & kScaleMaxFromData) != 0);
}

void CGaugeChannelPP::OnAutoCalc()
{
    ShowAutoRange();
}

void CGaugeChannelPP::OnChannelEdited()
{
    if (m_initialising) return;
    CChannel* channel = GetChannel();
    if (m_scale) {
        m_scale->BeginUpdate();
        // Only the precision follows the new channel here; the limits are calculated when the
        // scale raises AutoCalcRequested.
        m_scale->SetPrecision(ChannelPrecision());
        m_scale->EndUpdate(true);
    }
    if (m_displayPage) m_displayPage->OnChannelChanged(channel);
    // The channel is passed as an integer and is 0 when none is chosen, so listeners must allow
    // for that.
    ChannelChanged.Fire(reinterpret_cast<INT_PTR>(this), reinterpret_cast<INT_PTR>(channel), 0);
}

// ---- display page ----

CGaugeDisplayPP::CGaugeDisplayPP(CGauge* gauge, const wchar_t* layout)
    : CVxlPagedDialogLayoutPage(layout ? layout : kDisplayLayout), m_gauge(gauge),
      m_font(FontOf(gauge->GetGaugeFont(false))), m_captionLabel(PageControl<CVxlStatic>(*this, "CaptionLabel")),
      m_caption(PageControl<CVxlEdit>(*this, "Caption")), m_showCaption(PageControl<CVxlCheckBox>(*this, "ShowCaption")),
      m_allowOverlays(PageControl<CVxlCheckBox>(*this, "AllowOverlays")),
      m_localFont(PageControl<CVxlCheckBox>(*this, "LocalFontCHK")), m_fontText(PageControl<CVxlEdit>(*this, "FontEDT")),
      m_selectFont(PageControl<CVxlButton>(*this, "SelectFontBTN"))
{
    m_label.Assign(kDisplayTab);
    m_fontText->m_readOnly.Assign(true);
    WhenClicked(m_showCaption, this, &CGaugeDisplayPP::UpdateEnabling);
    WhenClicked(m_localFont, this, &CGaugeDisplayPP::OnLocalFontClicked);
    WhenClicked(m_selectFont, this, &CGaugeDisplayPP::ChooseFontClicked);
}

void CGaugeDisplayPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_showCaption->SetCheck(m_gauge->GetDisplayTitleBar());
    m_caption->SetText(m_gauge->GetCaption());
    m_allowOverlays->SetCheck(m_gauge->GetEnableOverlays() != 0);
    ShowFont();
    m_localFont->SetCheck(!m_gauge->GetUseDefaultFont());
    UpdateEnabling();
}

void CGaugeDisplayPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    m_gauge->SetCaption(m_caption->GetText());
    m_gauge->SetDisplayTitleBar(m_showCaption->GetCheck());
    m_gauge->SetEnableOverlays(m_allowOverlays->GetCheck() ? 1 : 0);
    // The box means a local font, the gauge's flag the default one, hence the negation here and in
    // OnInitPage.
    m_gauge->SetUseDefaultFont(!m_localFont->GetCheck());
    // Passed on even when the default font is in use; m_font then holds what the page last showed.
    m_gauge->SetLocalFont(m_font);
}

void CGaugeDisplayPP::OnChannelChanged(CChannel* channel)
{
    // Replaces any caption the user has typed, and empties it when there is no channel.
    m_caption->SetText(channel ? channel->GetTitle(false) : tstring());
}

COLORREF CGaugeDisplayPP::ChannelColor(CChannel* channel, COLORREF fallback) const
{
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? m_gauge->GetChannelColor(descriptor->GetDisplayColorIndex(), 0) : fallback;
}

void CGaugeDisplayPP::UpdateEnabling()
{
    const bool caption = m_showCaption->GetCheck();
    m_captionLabel->SetEnabled(caption);
    m_caption->SetEnabled(caption);
    const bool local = m_localFont->GetCheck();
    m_fontText->SetEnabled(local);
    m_selectFont->SetEnabled(local);
}

void CGaugeDisplayPP::ShowFont()
{
    m_fontText->SetText(FontText(m_font));
}

// Returns false and leaves m_font alone when the user cancels; otherwise only the page's copy
// changes, until ApplyChanges.
bool CGaugeDisplayPP::ChooseFont()
{
    CVxlFontDialog dialog(m_font);
    if (dialog.DoModal(::GetActiveWindow()) != IDOK) return false;
    m_font = dialog.GetLogFont();
    ShowFont();
    return true;
}

void CGaugeDisplayPP::ChooseFontClicked()
{
    ChooseFont();
}

void CGaugeDisplayPP::OnLocalFontClicked()
{
    if (!m_localFont->GetCheck()) {
        // Returning to the default font discards the chosen one, so ticking the box again starts
        // from the default.
        m_font = FontOf(m_gauge->GetGaugeFont(true));
        ShowFont();
    }
    UpdateEnabling();
}

// ---- colour-bands page ----

CGaugeColorBandsPP::CGaugeColorBandsPP(CGauge* gauge, const wchar_t* layout)
    : CVxlPagedDialogLayoutPage(layout ? layout : kBandsLayout), m_gauge(gauge),
      m_bands(std::make_unique<CColorBandGroup>()), m_bandsEnabled(OptionalControl<CVxlCheckBox>(*this, "BandsEnabled")),
      m_bandsLabel(PageControl<CVxlStatic>(*this, "BandsLabel")), m_bandsCtrl(PageControl<CColorBandGroupCtrl>(*this, "Bands"))
{
    m_label.Assign(kBandsTab);
    // The user edits this copy, so leaving the dialog without applying keeps the gauge's bands as
    // they were.
    m_bands->CopyFrom(*gauge->GetColorBands());
    WhenClicked(m_bandsEnabled, this, &CGaugeColorBandsPP::UpdateEnabling);
}

// Defined here, where CColorBandGroup is a complete type, as the unique_ptr needs that to delete
// it.
CGaugeColorBandsPP::~CGaugeColorBandsPP() = default;

void CGaugeColorBandsPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    if (m_bandsEnabled) m_bandsEnabled->SetCheck(m_gauge->GetBandsEnabled());
    m_bandsCtrl->SetBandGroup(m_bands.get());
    if (CGaugeData* main = m_gauge->GetMainGaugeData()) m_bandsCtrl->SetPrecision(main->GetDecimalPlaces());
    UpdateEnabling();
}

void CGaugeColorBandsPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    if (m_bandsEnabled) m_gauge->SetBandsEnabled(m_bandsEnabled->GetCheck());
    m_gauge->GetColorBands()->CopyFrom(*m_bands);
    // The bands are copied straight into the gauge's group rather than through a setter of the
    // gauge, so the change is flagged by hand.
    m_gauge->AddUpdateFlags(kGaugeSettings);
}

// Sets the box from code without its click handlers taking it for a user's click. The event is off
// only around SetCheck, and UpdateEnabling is then called directly, with or without a box.
void CGaugeColorBandsPP::SetBandsEnabledCheck(bool checked)
{
    if (m_bandsEnabled) {
        m_bandsEnabled->ClickEvent.Enable(false);
        m_bandsEnabled->SetCheck(checked);
        m_bandsEnabled->ClickEvent.Enable(true);
    }
    UpdateEnabling();
}

void CGaugeColorBandsPP::UpdateEnabling()
{
    // A layout without the box leaves the bands enabled; a derived page may then narrow that by
    // its own boxes.
    const bool enabled = !m_bandsEnabled || m_bandsEnabled->GetCheck();
    m_bandsLabel->SetEnabled(enabled);
    m_bandsCtrl->SetEnabled(enabled);
}

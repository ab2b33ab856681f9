/*
 * Lets the user choose a plot's colour channel and edit the colour bands laid over it. Edits go to
 * a private copy of the control's band axis, m_axis, which the band, option and colour editors
 * share, so the plot keeps its own axis until ApplyChanges copies the private one back. OnInitPage
 * loads the editors from the control before attaching their change handlers. A new channel
 * recolours m_axis and runs Refresh, which sets m_refreshing so that the band and palette handlers
 * ignore events raised meanwhile.
 */
#include "scatter/pages/PlotColorPP.h"

#include <utility>

#include "channels/controls/ChannelEditText.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/EditorAction.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "display/rangekey/RangeKey.h"
#include "scatter/control/PlotControl.h"
#include "scatter/pages/PlotAxisPP.h"
#include "scatter/pages/PlotDisplayPP.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/dialogs/VxlPagedDialogBase.h"

using namespace scatter;

namespace {
constexpr wchar_t kLayout[] = L"plotprops_color.ui";
constexpr UINT kColourTab = 6168;
constexpr UINT kUseYAxisChannel = 12751;
constexpr int kGradient = 0;
constexpr int kBlend = 1;
} // namespace

// Keeps the control as a plain pointer, so it must outlive the page. Editors are looked up by
// their layout names; a failed lookup or cast leaves null, hence the null tests further down.
CPlotColorPP::CPlotColorPP(CPlotControl* control)
    : CVxlPagedDialogLayoutPage(kLayout), m_control(control), m_axis(std::make_unique<CEvenWidthBandAxis>()),
      m_enable(dynamic_cast<CVxlCheckBox*>(FindControl("EnableCheck"))),
      m_channelLabel(dynamic_cast<CVxlStatic*>(FindControl("ChannelLabel"))),
      m_channel(dynamic_cast<CChannelEditText*>(FindControl("Channel"))),
      m_bands(dynamic_cast<CEvenWidthBandsCtrl*>(FindControl("Band"))),
      m_options(dynamic_cast<CBandOptionsCtrl*>(FindControl("BandOptions"))),
      m_colors(dynamic_cast<CManagedBandColorListCtrl*>(FindControl("Colors")))
{
    m_label.Assign(kColourTab);
    // The private copy starts from the control's present bands. The control must already have a
    // band axis, because the result is dereferenced here.
    m_axis->CopyFrom(*control->GetBandAxis());
    // A scatter plot's gradient can follow the colour of its Y channel.
    if (CVxlRadioButton* axisChannel = m_colors ? m_colors->GetAxisChannelRadio() : nullptr)
        axisChannel->SetLabel(LoadResourceString(kUseYAxisChannel).c_str());
}

CPlotColorPP::~CPlotColorPP() = default;

// Takes the display precision from the chosen channel and falls back to 2 decimals when there is
// no channel or it has no descriptor.
int CPlotColorPP::ChannelDecimals() const
{
    CChannel* channel = m_channel ? m_channel->GetChannel() : nullptr;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

void CPlotColorPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    if (m_enable) m_enable->SetCheck(m_control->GetSettings().GetShowGradient());
    // The channel has to be set before the bands are filled, since ChannelDecimals reads the
    // precision from this editor. The profile goes in ahead of the name.
    if (m_channel) {
        m_channel->SetChannelProfile(m_control->GetChannelProfile());
        m_channel->SetChannelName(CQualifiedName(ToUtf8(m_control->GetZChannel()).c_str()));
    }
    if (m_bands) {
        m_bands->AutoCalcRequested.AppendHandler(MakeAction(this, &CPlotColorPP::OnAutoCalc));
        m_bands->BeginUpdate();
        m_bands->SetBandAxis(m_axis.get());
        m_bands->SetPrecision(ChannelDecimals());
        const CPlotSettings& settings = m_control->GetSettings();
        const int mode = settings.GetScaleMode(CPlotSettings::Axis::Z);
        m_bands->SetScaleMode(mode);
        // In manual mode the limits come from the stored settings; in the other modes they are the
        // data limits held by the axis copy.
        const bool manual = mode == kScaleManual;
        m_bands->SetMinimum(manual ? settings.GetScaleMin(CPlotSettings::Axis::Z) : m_axis->GetDataMin(), false);
        m_bands->SetMaximum(manual ? settings.GetScaleMax(CPlotSettings::Axis::Z) : m_axis->GetDataMax(), false);
        m_bands->EndUpdate(false);
    }
    if (m_options) m_options->SetBandAxis(m_axis.get());
    if (m_colors) m_colors->SetBandAxis(m_axis.get());
    // Remembers the mode the page opens with, so that OnPaletteChanged can tell a change of mode
    // from a new colour choice inside the gradient mode.
    m_paletteMode = m_axis->GetPaletteMode();
    Refresh();
    // These handlers are attached last, so filling the editors above does not run them.
    WhenClicked(m_enable, this, &CPlotColorPP::OnEnableClicked);
    if (m_channel) m_channel->ChangedEvent.AppendHandler(MakeAction(this, &CPlotColorPP::OnChannelChanged));
    if (m_bands) m_bands->Modified.AppendHandler(MakeAction(this, &CPlotColorPP::OnBandsChanged));
    if (m_options) m_options->Modified.AppendHandler(MakeAction(this, &CPlotColorPP::OnBandsChanged));
    if (m_colors) m_colors->PaletteModeChanged.AppendHandler(MakeAction(this, &CPlotColorPP::OnPaletteChanged));
}

// Brings precision, enabling and contents of the editors into line with the chosen channel.
// Precision is set before the editors refresh, so they redraw with the new number of decimals.
void CPlotColorPP::Refresh()
{
    m_refreshing = true;
    const int decimals = ChannelDecimals();
    if (m_bands) m_bands->SetPrecision(decimals);
    // The colour list shows one decimal more than the band editor: 3 when the channel displays 2.
    if (m_colors) m_colors->SetPrecision(decimals + 1);
    UpdateEnabling();
    if (m_bands) m_bands->Refresh();
    if (m_colors) m_colors->Refresh();
    m_refreshing = false;
}

// Enabling works in two steps: the check box frees the channel editor, and the band editors also
// need a name that resolves to a channel. A ticked box with no channel therefore leaves the bands
// disabled.
void CPlotColorPP::UpdateEnabling()
{
    const bool enabled = m_enable && m_enable->GetCheck();
    if (m_channelLabel) m_channelLabel->SetEnabled(enabled);
    if (m_channel) m_channel->SetEnabled(enabled);
    const bool bands = enabled && m_channel && m_channel->GetChannel();
    if (m_bands) m_bands->SetEnabled(bands);
    if (m_options) m_options->SetEnabled(bands);
    if (m_colors) m_colors->SetEnabled(bands);
}

void CPlotColorPP::OnEnableClicked()
{
    UpdateEnabling();
    // Tells the other pages of the new state, 1 for ticked and 0 for cleared. The display page
    // uses this to enable its colour legend boxes before anything is applied.
    if (IVxlPagedDialog* dialog = GetDialog())
        dialog->NotifyPages(this, kColorChannelEnabledNotice, m_enable && m_enable->GetCheck() ? 1 : 0);
}

void CPlotColorPP::OnChannelChanged()
{
    CChannel* channel = m_channel ? m_channel->GetChannel() : nullptr;
    // The plain data colour is the fallback. It stays when single-colour mode finds no range key
    // item, or when the channel has no descriptor.
    COLORREF color = m_control->GetKindColor(kCptDataForeground, 0);
    if (m_control->GetSingleColorForMain()) {
        if (CRangeKeyItem* item = m_control->GetRangeKeyItem(m_control->GetMainPortRef(), m_control->GetMainRange()))
            color = item->GetColor(0);
    } else if (channel && channel->GetDescriptor()) {
        color = m_control->GetChannelColor(channel->GetDescriptor()->GetDisplayColorIndex(), 0);
    }
    m_axis->SetBandChanColor(color);
    // Mode 0 is the gradient, whose first colour follows the channel. In other modes the user's
    // colours are left alone and only the stored channel colour changes.
    if (m_axis->GetPaletteMode() == 0) m_axis->SetColor1(color);
    Refresh();
}

// Fills the limits from the channel's display range where the scale mode asks for it, and from the
// computed data range for an end that is still open. The editor keeps its limits if neither source
// can supply them.
void CPlotColorPP::OnAutoCalc()
{
    CChannel* channel = m_channel ? m_channel->GetChannel() : nullptr;
    if (!channel || !m_bands) return;
    tstring name;
    channel->GetId().GetName(name);
    float low = 0, high = 0;
    int found = 0;
    if (m_bands->GetScaleMode() == kScaleChannel) GetChannelDisplayRange(channel, &low, &high, &found);
    float dataLow = 0, dataHigh = 0;
    // Bit 4 of found marks a usable low end and bit 8 a high end, so 12 means both. The data is
    // then not scanned at all, because the && stops early.
    const bool data = (found & 12) != 12 && ComputeChannelDataRange(m_control, name, dataLow, dataHigh);
    if ((found & 12) != 12 && !data) return;
    m_bands->BeginUpdate();
    // Each end is chosen separately. With found equal to 4, the minimum is the channel's low and
    // the maximum is dataHigh; the flag is true just for the end taken from the data.
    m_bands->SetMinimum((found & 4) ? low : dataLow, !(found & 4));
    m_bands->SetMaximum((found & 8) ? high : dataHigh, !(found & 8));
    m_bands->EndUpdate(true);
}

void CPlotColorPP::OnBandsChanged()
{
    // Refresh already redraws the colour list itself, so events raised during it are dropped here.
    if (!m_refreshing && m_colors) m_colors->Refresh();
}

void CPlotColorPP::OnPaletteChanged()
{
    if (m_refreshing || !m_colors) return;
    // Choosing the gradient's band, axis or custom colour comes this way too:
    // the colour the user chose stays.
    const int previous = std::exchange(m_paletteMode, m_axis->GetPaletteMode());
    if (previous == kGradient && m_paletteMode == kGradient) return;
    if (m_paletteMode == kBlend) {
        const COLORREF blue = RGB(64, 64, 255), red = RGB(255, 64, 64);
        // Blue is the low colour and red the high one; a reversed gradient swaps them, so colour 1
        // becomes red.
        const bool reverse = m_axis->GetReverseGradient();
        m_axis->SetColor1(reverse ? red : blue);
        m_axis->SetColor2(reverse ? blue : red);
    } else if (m_paletteMode == kGradient) {
        CChannel* channel = m_channel ? m_channel->GetChannel() : nullptr;
        CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
        if (!descriptor) return;
        m_axis->SetColor1(m_control->GetChannelColor(descriptor->GetDisplayColorIndex(), 0));
    } else {
        return;
    }
    m_colors->Refresh();
}

// Takes the colour of the axis page's first entry for the gradient's axis choice. It is stored in
// every palette mode, but the list needs redrawing only while the gradient is shown.
void CPlotColorPP::SetAxisChannelColor(const CPlotAxisPP* axisPage)
{
    if (!axisPage) return;
    m_axis->SetAxisChanColor(axisPage->GetEntryColorAt(0));
    if (m_colors && m_axis->GetPaletteMode() == kGradient) m_colors->Refresh();
}

bool CPlotColorPP::ValidateChanges()
{
    if (!CVxlPagedDialogLayoutPage::ValidateChanges()) return false;
    const bool checked = m_enable && m_enable->GetCheck();
    const bool named = m_channel && m_channel->GetChannelName().IsValid();
    // The band limits are checked only if they matter: the box is ticked, a valid channel name is
    // given and the band editor exists. Otherwise bad limits do not stop the dialog.
    return !(checked && named && m_bands) || m_bands->Validate();
}

void CPlotColorPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    m_control->GetSettings().SetShowGradient(m_enable && m_enable->GetCheck());
    // The scale mode is stored first because the test for manual limits below reads it back from
    // the settings.
    if (m_bands) m_control->GetSettings().SetScaleMode(CPlotSettings::Axis::Z, m_bands->GetScaleMode());
    if (m_channel) {
        tstring name;
        m_channel->GetChannelName().GetName(name);
        m_control->SetZChannel(name);
    }
    m_control->GetBandAxis()->CopyFrom(*m_axis);
    // Limits are saved for manual scaling only; in the other modes the stored manual limits stay
    // as they were.
    if (m_bands && m_control->GetSettings().GetScaleMode(CPlotSettings::Axis::Z) == kScaleManual) {
        m_control->GetSettings().SetScaleMin(CPlotSettings::Axis::Z, m_bands->GetMinimum());
        m_control->GetSettings().SetScaleMax(CPlotSettings::Axis::Z, m_bands->GetMaximum());
    }
    m_control->AddUpdateFlags(tdgraph::kUpdateMainData);
}

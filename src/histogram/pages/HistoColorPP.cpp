/*
 * Edits the histogram's colour axis on a private copy, which the band, option and colour list
 * controls share, and writes it back to the control only in ApplyToControl. The switch that turns
 * colours on belongs to the display page; this page reads and sets it there, so both pages show
 * the same state. Picking a channel drives the precision, the enabled controls and the gradient
 * colour. Refresh() raises m_updating while it fills the controls, and the change handlers return
 * early while it is set.
 */
#include "histogram/pages/HistoColorPP.h"

#include <algorithm>
#include <cfloat>
#include <utility>

#include "channels/controls/ChannelEditText.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/colors/ChannelColor.h"
#include "display/editors/BandOptionsCtrl.h"
#include "display/editors/EditorAction.h"
#include "display/editors/EvenWidthBandsCtrl.h"
#include "display/editors/LayoutControl.h"
#include "display/editors/ManagedBandColorListCtrl.h"
#include "display/editors/ScaleCtrl.h"
#include "histogram/PlotTraceHelpers.h"
#include "histogram/histo/HistoControl.h"
#include "histogram/pages/HistoChannelsPP.h"
#include "histogram/pages/HistoDisplayPP.h"
#include "histogram/pages/HistoPageRanges.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {
constexpr wchar_t kLayout[] = L"histoprops_color.ui";
constexpr UINT kColourTab = 6168;
constexpr UINT kUseTraceChannel = 12878;
constexpr int kGradient = 0;
constexpr int kBlend = 1;
} // namespace

CHistoColorPP::CHistoColorPP(CHistoControl* control, CHistoDisplayPP* display, CHistoChannelsPP* channels)
    : CVxlPagedDialogLayoutPage(kLayout), m_control(control), m_display(display), m_channels(channels),
      m_axis(std::make_unique<CEvenWidthBandAxis>())
{
    // Working on a copy lets the page be dismissed without any change to the control's own axis.
    m_axis->CopyFrom(*control->GetColorAxis());
    m_label.Assign(kColourTab);
    m_trustedOnly = control->GetAutoScaleOptions().second;
    FindControls();
}

CHistoColorPP::~CHistoColorPP() = default;

void CHistoColorPP::FindControls()
{
    m_enable = LayoutControl<CVxlCheckBox>(FindControl("EnableCheck"), this);
    m_channelLabel = LayoutControl<CVxlStatic>(FindControl("ChannelLabel"), this);
    m_channel = LayoutControl<CChannelEditText>(FindControl("ChannelSelect"), this);
    m_bands = LayoutControl<CEvenWidthBandsCtrl>(FindControl("Bands"), this);
    m_options = LayoutControl<CBandOptionsCtrl>(FindControl("Options"), this);
    m_colors = LayoutControl<CManagedBandColorListCtrl>(FindControl("BandList"), this);
    // In the histogram a gradient's axis channel is the first listed channel.
    if (CVxlRadioButton* axisChannel = m_colors->GetAxisChannelRadio())
        axisChannel->SetLabel(LoadResourceString(kUseTraceChannel).c_str());
}

// Without a channel or descriptor the page uses 2 decimals. Otherwise the descriptor's count is
// held within 0 to 10, so 12 becomes 10 and -1 becomes 0.
int CHistoColorPP::ChannelDecimals() const
{
    CChannel* channel = m_channel->GetChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    return descriptor ? std::clamp(descriptor->GetDisplayDPS(), 0, 10) : 2;
}

void CHistoColorPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_enable->SetCheck(m_control->GetSettings().GetUseColors());
    m_channel->SetChannelProfile(m_control->GetChannelProfile());
    m_channel->SetChannelName(m_control->GetColorChannelName());
    m_bands->AutoCalcRequested.AppendHandler(MakeAction(this, &CHistoColorPP::OnAutoCalculate));
    // Axis, precision, mode and both limits are loaded between BeginUpdate and EndUpdate, as one
    // change rather than five.
    m_bands->BeginUpdate();
    m_bands->SetBandAxis(m_axis.get());
    m_bands->SetPrecision(ChannelDecimals());
    m_bands->SetScaleMode(m_control->GetSettings().GetXSecondScaleMode());
    m_bands->SetMinimum(m_axis->GetDataMin(), false);
    m_bands->SetMaximum(m_axis->GetDataMax(), false);
    m_bands->EndUpdate(false);
    m_options->SetBandAxis(m_axis.get());
    m_colors->SetBandAxis(m_axis.get());
    // OnPaletteChanged compares against this to tell entering the gradient mode from a choice made
    // within it, so it must be set before that handler is attached.
    m_paletteMode = m_axis->GetPaletteMode();
    Refresh();
    // These handlers are attached after the first fill, so loading the stored values does not run
    // them as if the user had made a change.
    WhenClicked(m_enable, this, &CHistoColorPP::OnEnableClicked);
    m_channel->ChangedEvent.AppendHandler(MakeAction(this, &CHistoColorPP::OnChannelChanged));
    m_bands->Modified.AppendHandler(MakeAction(this, &CHistoColorPP::OnBandsChanged));
    m_options->Modified.AppendHandler(MakeAction(this, &CHistoColorPP::OnBandsChanged));
    m_colors->PaletteModeChanged.AppendHandler(MakeAction(this, &CHistoColorPP::OnPaletteChanged));
}

void CHistoColorPP::Refresh()
{
    m_updating = true;
    UpdatePrecision();
    UpdateEnableState();
    m_bands->Refresh();
    m_colors->Refresh();
    m_updating = false;
}

void CHistoColorPP::UpdatePrecision()
{
    const int decimals = ChannelDecimals();
    m_bands->SetPrecision(decimals);
    // The colour list shows one decimal more than the limits: a channel with 2 decimals gets 3
    // there.
    m_colors->SetPrecision(decimals + 1);
    UpdateEnableState();
}

void CHistoColorPP::UpdateEnableState()
{
    // The state comes from the display page and not from this page's own check box, which may be
    // out of date until the page is shown again.
    const bool enabled = m_display->GetUseColors();
    m_channelLabel->SetEnabled(enabled);
    m_channel->SetEnabled(enabled);
    // Bands need a channel as well as the switch, while the channel box needs only the switch, so
    // that a channel can still be picked.
    const bool bands = enabled && m_channel->GetChannel();
    m_bands->SetEnabled(bands);
    m_options->SetEnabled(bands);
    m_colors->SetEnabled(bands);
}

void CHistoColorPP::UpdateTraceColor(COLORREF color)
{
    // The colour is stored in each palette mode, but the list is redrawn only for the gradient.
    // The stored value is then ready if the user switches to the gradient later.
    m_axis->SetAxisChanColor(color);
    if (m_axis->GetPaletteMode() == kGradient) m_colors->Refresh();
}

bool CHistoColorPP::CalcColorRange(float& minimum, float& maximum, int& flags)
{
    CQualifiedName gating;
    if (!m_channels->GetGatingChannelName(gating)) gating = CQualifiedName();
    double low = 0, high = 0;
    // Mode 0 makes ChannelScaleRange try the channel's display range first. The other scale modes
    // pass kAuto, so the limits are taken from the data.
    const int mode = m_bands->GetScaleMode() == CScaleCtrl::kChannelOrAuto ? 0 : CScaleCtrl::kAuto;
    if (!histo::ChannelScaleRange(m_control, m_channel->GetChannelName(), mode, m_trustedOnly != 0, gating, low, high,
                                  flags))
        return false;
    // The limits are copied only on success, so a failed call leaves the caller's minimum and
    // maximum alone, though flags may already have changed.
    minimum = static_cast<float>(low);
    maximum = static_cast<float>(high);
    return true;
}

void CHistoColorPP::OnShowWindow()
{
    // The display page may have turned the switch while this page was hidden.
    m_enable->SetCheck(m_display->GetUseColors());
    UpdateEnableState();
}

bool CHistoColorPP::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                         DWORD mapId)
{
    // A nonzero wParam means the window is being shown; hiding needs no refresh. The message still
    // goes on to the base class.
    if (message == WM_SHOWWINDOW && wParam) OnShowWindow();
    return CVxlPagedDialogLayoutPage::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CHistoColorPP::OnEnableClicked()
{
    // The new state goes to the display page at once, not to the control, whose settings are left
    // alone here.
    m_display->SetUseColors(m_enable->GetCheck());
    UpdateEnableState();
}

void CHistoColorPP::OnAutoCalculate()
{
    float minimum = FLT_MAX, maximum = -FLT_MAX;
    int flags = 0;
    // When no range can be found, the limits already in the boxes stay.
    if (!CalcColorRange(minimum, maximum, flags)) return;
    m_bands->BeginUpdate();
    // Bits 1 and 2 say that the minimum or the maximum came from the data. Flags of 12, both ends
    // from the channel, pass false twice; flags of 3 pass true twice.
    m_bands->SetMinimum(minimum, (flags & 1) != 0);
    m_bands->SetMaximum(maximum, (flags & 2) != 0);
    m_bands->EndUpdate(true);
}

void CHistoColorPP::OnBandsChanged()
{
    if (!m_updating) m_colors->Refresh();
}

void CHistoColorPP::OnChannelChanged()
{
    if (m_updating) return;
    const COLORREF color = plot::MainTraceColor(m_control, m_channel->GetChannel(), 0);
    m_axis->SetBandChanColor(color);
    // The gradient runs on the channel's own colour, so it follows a new channel; the other
    // palette modes keep their colours.
    if (m_axis->GetPaletteMode() == kGradient) {
        m_axis->SetColor1(color);
        m_colors->Refresh();
    }
    // Needed in each mode, since the decimals and the enabled state depend on the channel.
    Refresh();
}

void CHistoColorPP::OnPaletteChanged()
{
    if (m_updating) return;
    // The gradient's own choices (band, axis or custom colour) come this way
    // too: they keep the colour the user chose.
    const int previous = std::exchange(m_paletteMode, m_axis->GetPaletteMode());
    // The remembered mode is already exchanged at this point, so the next comparison is right even
    // after this early return.
    if (previous == kGradient && m_paletteMode == kGradient) return;
    switch (m_axis->GetPaletteMode()) {
    case kGradient: {
        CChannel* channel = m_channel->GetChannel();
        CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
        COLORREF color = 0;
        // Without a descriptor or a scheme colour, the axis keeps the first colour it had.
        if (descriptor && GetChannelSchemeColor(m_control->GetSession(), descriptor->GetDisplayColorIndex(), 0, &color))
            m_axis->SetColor1(color);
        break;
    }
    case kBlend: {
        const COLORREF blue = RGB(64, 64, 255), red = RGB(255, 64, 64);
        const bool reverse = m_axis->GetReverseGradient();
        // The reverse flag swaps the ends: normally blue to red, reversed red to blue.
        m_axis->SetColor1(reverse ? red : blue);
        m_axis->SetColor2(reverse ? blue : red);
        break;
    }
    default:
        // Other modes set no colours here and leave without refreshing the list.
        return;
    }
    m_colors->Refresh();
}

// The bands are checked only if they will be used: with colours off or no valid channel name,
// unfinished limits do not block the dialog.
bool CHistoColorPP::ValidateChanges()
{
    if (!CVxlPagedDialogLayoutPage::ValidateChanges()) return false;
    // The shared switch: the display page may have changed it since this
    // page was shown.
    if (m_display->GetUseColors() && m_channel->GetChannelName().IsValid()) return m_bands->Validate();
    return true;
}

void CHistoColorPP::ApplyToControl()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    m_control->GetSettings().SetXSecondScaleMode(m_bands->GetScaleMode());
    m_control->SetColorChannelName(m_channel->GetChannelName());
    m_control->GetColorAxis()->CopyFrom(*m_axis);
    // Called last, so that the control reacts once to the scale mode, channel and axis together.
    m_control->OnAxisChanged();
}

// The panel of the suspension histogram's channels page: velocity bins,
// bin labels, gating, the high/low-speed boundary and the value axis, on
// working copies that reach the histogram when the dialog is confirmed.
#include <cmath>

#include "channels/controls/ChannelEditText.h"
#include "display/editors/EditorAction.h"
#include "display/editors/LayoutControl.h"
#include "histogram/pages/HistoPageRanges.h"
#include "histogram/suspension/SuspensionHistoPages.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/UiFileLoader.h"

namespace {

constexpr wchar_t kLayout[] = L"suspensionhistoprops_channels.ui";
constexpr UINT kPercentUnits = 12854;
constexpr UINT kSecondsUnits = 12855;
constexpr UINT kBinWidthRefused = 12936;

// The number in the edit; the fallback while it holds none.
template <class TEdit, class T>
T ValueOr(TEdit* edit, T fallback)
{
    // Just the bad-format exception is turned into the fallback; other exceptions pass through to
    // the caller.
    try {
        return edit->GetValue();
    } catch (const tstring::bad_format_exception&) {
        return fallback;
    }
}

// The text of an edit being typed in stays: writing it would move the caret.
bool Typing(IVxlWindow* edit)
{
    // GetFocus returns null when no window of this thread has the focus, so without the first test
    // an edit that has no window yet would count as being typed in.
    return edit->GetHwnd() && ::GetFocus() == edit->GetHwnd();
}

} // namespace

// Works once the constructor has created m_loader, because the control is looked up by its name in
// that layout.
template <class T>
T* CSuspensionHistoChannelsPP::CTracesExtraProps::Control(const char* name)
{
    return LayoutControl<T>(m_loader->FindControl(name), this);
}

// Speeds, bin width and boundary are copied in both unit systems. The panel edits the pair that
// IsImperial picks and carries the other through unchanged, so ApplyValues can write both back.
CSuspensionHistoChannelsPP::CTracesExtraProps::CTracesExtraProps(CSuspensionHistoControl* histogram,
                                                                 CSuspensionHistoChannelsPP* page)
    : m_histogram(histogram), m_page(page), m_maxSpeedIn(histogram->GetMaxSpeedIn()),
      m_maxSpeedMm(histogram->GetMaxSpeedMm()), m_binWidthIn(histogram->GetBinWidthIn()),
      m_binWidthMm(histogram->GetBinWidthMm()), m_hiLoSpeedIn(histogram->GetHiLoSpeedIn()),
      m_hiLoSpeedMm(histogram->GetHiLoSpeedMm()), m_labelStep(histogram->GetSettings().GetBinLabelStep()),
      m_autoScale(histogram->GetSettings().GetYScaleMode()),
      m_allowOverrides(histogram->GetSettings().GetYAllowOverrides()),
      m_excludeUntrusted(histogram->GetSettings().GetYExcludeUntrusted()),
      m_scaleValue(static_cast<float>(histogram->GetSettings().GetYScale()))
{
    m_x.Assign(0);
    m_y.Assign(3);
    m_spanX.Assign(2);
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(0);
    // The axis is a copy too: bins can be tried out and auto-scaled here while the histogram keeps
    // its own axis until ApplyValues copies this one back.
    m_axis.CopyFrom(*histogram->GetBinAxis());
    m_axis.SetBandMode(0);
    m_axis.SetCentredBands(true);
    // The layout has to be loaded before the Control calls below, which search it.
    m_loader = std::make_unique<CUiFileLoader>(kLayout, this);
    m_maxEdit = Control<CVxlFloatEdit>("MaxEdit");
    m_bandWidthEdit = Control<CVxlFloatEdit>("BandWidthEdit");
    m_defaultBins = Control<CVxlButton>("DefaultBinsButton");
    m_autoLabel = Control<CVxlRadioButton>("AutoLabel");
    m_manualLabel = Control<CVxlRadioButton>("ManualLabel");
    m_labelStepLabel = Control<CVxlStatic>("LabelStepLBL");
    m_labelStepEdit = Control<CVxlIntEdit>("LabelStepEDT");
    m_labelStepUnits = Control<CVxlStatic>("LabelStepUnitsLBL");
    m_gatingCheck = Control<CVxlCheckBox>("GatingCheck");
    m_gatingLabel = Control<CVxlStatic>("GatingChanLabel");
    m_gatingChannel = Control<CChannelEditText>("GatingChannel");
    m_hiLoEdit = Control<CVxlFloatEdit>("HiLoEdit");
    m_bumpPositive = Control<CVxlRadioButton>("BumpPos");
    m_reboundPositive = Control<CVxlRadioButton>("Rebound_Pos");
    m_defaultHiLo = Control<CVxlButton>("DefaultHiLoButton");
    m_manualScaleRadio = Control<CVxlRadioButton>("ManualScale");
    m_autoScaleRadio = Control<CVxlRadioButton>("AutoScale");
    m_scaleEdit = Control<CVxlFloatEdit>("ScaleEdit");
    m_allowOverridesCheck = Control<CVxlCheckBox>("YAllowOverrideChk");
    m_excludeUntrustedCheck = Control<CVxlCheckBox>("YExcludeUntrustedChk");
}

CSuspensionHistoChannelsPP::CTracesExtraProps::~CTracesExtraProps() = default;

// Puts the histogram's state into the controls first and attaches the handlers last, so the
// initial filling cannot run them and read half-filled controls back into the working copies.
void CSuspensionHistoChannelsPP::CTracesExtraProps::OnInitPage()
{
    m_bumpPositive->SetCheck(m_histogram->GetBumpPositive());
    m_reboundPositive->SetCheck(!m_histogram->GetBumpPositive());
    const CQualifiedName& gating = m_histogram->GetGatingChannelName();
    m_gatingChannel->SetChannelProfile(m_histogram->GetChannelProfile());
    m_gatingChannel->SetChannelName(gating);
    // Gating has no working copy; the check box and the channel edit hold it. Both must be set
    // before Refresh, since the enabling and the automatic scale read them.
    m_gatingCheck->SetCheck(gating.IsValid());
    if (auto* units = dynamic_cast<CVxlStatic*>(m_loader->FindControl("ScaleUnitsLabel"))) {
        const int mode = m_histogram->GetSettings().GetYUnitMode();
        // The temporary string lives until SetLabel has returned, so its c_str() is valid for the
        // call. Unit modes other than 1 and 2 show no unit.
        units->SetLabel(mode == 1 ? LoadResourceString(kPercentUnits).c_str()
                        : mode == 2 ? LoadResourceString(kSecondsUnits).c_str()
                                    : L"");
    }
    Refresh();
    WhenEdited(m_maxEdit, this, &CTracesExtraProps::OnBinsChanged);
    WhenEdited(m_bandWidthEdit, this, &CTracesExtraProps::OnBinsChanged);
    WhenClicked(m_autoLabel, this, &CTracesExtraProps::OnLabelStepChanged);
    WhenClicked(m_manualLabel, this, &CTracesExtraProps::OnLabelStepChanged);
    WhenEdited(m_labelStepEdit, this, &CTracesExtraProps::OnLabelStepChanged);
    // The four buttons share one handler, because each of them can change the automatic scale or
    // decide whether it applies.
    for (CVxlCheckableButton* button : std::initializer_list<CVxlCheckableButton*>{
             m_autoScaleRadio, m_manualScaleRadio, m_allowOverridesCheck, m_excludeUntrustedCheck})
        WhenClicked(button, this, &CTracesExtraProps::OnScaleChanged);
    WhenEdited(m_scaleEdit, this, &CTracesExtraProps::OnScaleEdited);
    WhenClicked(m_gatingCheck, this, &CTracesExtraProps::OnGatingChanged);
    m_gatingChannel->ChangedEvent.AppendHandler(MakeAction(this, &CTracesExtraProps::OnGatingChanged));
    WhenClicked(m_defaultBins, this, &CTracesExtraProps::OnDefaultBins);
    WhenClicked(m_defaultHiLo, this, &CTracesExtraProps::OnDefaultHiLo);
}

// The first working trace decides the units for the whole panel, and an empty list counts as
// metric. A first trace without a range is given the histogram's main range before its channel is
// asked for, and that change stays in the working list.
bool CSuspensionHistoChannelsPP::CTracesExtraProps::IsImperial()
{
    const auto& traces = m_page->GetWorkingList();
    if (traces.empty()) return false;
    CHistoTrace* first = traces.front().get();
    if (!first->GetRange()) first->SetRange(m_histogram->GetMainRange(), true);
    return CSuspensionHistoControl::IsImperialChannel(first->GetChannel());
}

void CSuspensionHistoChannelsPP::CTracesExtraProps::Refresh()
{
    FillControls();
    EnableControls();
}

// Shows the working copies in the controls. It can run while the user is typing, so the value of a
// focused edit is left alone although its decimal places are still set.
void CSuspensionHistoChannelsPP::CTracesExtraProps::FillControls()
{
    const bool imperial = IsImperial();
    const int decimals = imperial ? 2 : 1;
    // The values stand in the same order as the edits below, because the loop pairs them by index.
    const float values[] = {imperial ? m_maxSpeedIn : m_maxSpeedMm, imperial ? m_binWidthIn : m_binWidthMm,
                            imperial ? m_hiLoSpeedIn : m_hiLoSpeedMm};
    CVxlFloatEdit* edits[] = {m_maxEdit, m_bandWidthEdit, m_hiLoEdit};
    for (int i = 0; i < 3; ++i) {
        edits[i]->SetDecimalPlaces(decimals);
        if (!Typing(edits[i])) edits[i]->SetValue(values[i]);
    }
    // A negative label step means automatic. The edit then shows the step the histogram works out
    // for the working axis, while m_labelStep itself stays negative.
    m_autoLabel->SetCheck(m_labelStep < 0);
    m_manualLabel->SetCheck(m_labelStep >= 0);
    if (!Typing(m_labelStepEdit))
        m_labelStepEdit->SetValue(m_labelStep < 0 ? m_histogram->GetAutoBinLabelStep(m_axis) : m_labelStep);
    m_autoScaleRadio->SetCheck(m_autoScale);
    m_manualScaleRadio->SetCheck(!m_autoScale);
    m_allowOverridesCheck->SetCheck(m_allowOverrides);
    m_excludeUntrustedCheck->SetCheck(m_excludeUntrusted);
    // Has to come before the scale edit is filled, because it overwrites m_scaleValue with the
    // computed scale.
    if (m_autoScale) ComputeAutoScale();
    m_scaleEdit->SetDecimalPlaces(0);
    if (!Typing(m_scaleEdit)) m_scaleEdit->SetValue(m_scaleValue);
}

// Allows input just where it has an effect: the label step when it is manual, the two value
// filters when the scale is automatic, the scale edit when it is manual. The gating state comes
// straight from its check box.
void CSuspensionHistoChannelsPP::CTracesExtraProps::EnableControls()
{
    const bool manualStep = m_labelStep >= 0;
    m_labelStepEdit->SetEnabled(manualStep);
    m_labelStepLabel->SetEnabled(manualStep);
    m_labelStepUnits->SetEnabled(manualStep);
    m_allowOverridesCheck->SetEnabled(m_autoScale);
    m_excludeUntrustedCheck->SetEnabled(m_autoScale);
    m_scaleEdit->SetEnabled(!m_autoScale);
    const bool gating = m_gatingCheck->GetCheck();
    m_gatingLabel->SetEnabled(gating);
    m_gatingChannel->SetEnabled(gating);
}

// Makes the axis symmetric about zero and rounds its end up to a whole number of bins. With a
// maximum of 95 and a width of 10, 95 / 10 = 9.5 rounds up to 10, so the axis runs from -100 to
// 100. The sign of the maximum does not matter: -95 gives the same axis.
void CSuspensionHistoChannelsPP::CTracesExtraProps::SetVelocityAxis(float maximum, float width)
{
    // A width that gives no bins leaves the axis as it was; the page
    // refuses it on OK.
    if (!(width > 0) || !std::isfinite(maximum)) return;
    const float top = width * std::ceil(std::fabs(maximum) / width);
    m_axis.SetBandWidth(width);
    m_axis.SetDataRange(-top, top);
}

// Takes the controls into the working copies and rebuilds the axis from them. An edit whose text
// is not a number, such as one emptied while typing, leaves its last good value in place.
void CSuspensionHistoChannelsPP::CTracesExtraProps::ReadControls()
{
    const bool imperial = IsImperial();
    // References, so that the assignments below land in the members of the unit system on display;
    // the other system's members are not touched.
    float& maximum = imperial ? m_maxSpeedIn : m_maxSpeedMm;
    float& boundary = imperial ? m_hiLoSpeedIn : m_hiLoSpeedMm;
    float& width = imperial ? m_binWidthIn : m_binWidthMm;
    maximum = ValueOr(m_maxEdit, maximum);
    boundary = ValueOr(m_hiLoEdit, boundary);
    width = ValueOr(m_bandWidthEdit, width);
    SetVelocityAxis(maximum, width);
    // The automatic setting stores -1. On a switch to manual with an unreadable edit, max(-1, 1)
    // gives a step of 1, so the fallback cannot turn the choice back to automatic.
    m_labelStep = m_manualLabel->GetCheck() ? ValueOr(m_labelStepEdit, std::max(m_labelStep, 1)) : -1;
    m_autoScale = m_autoScaleRadio->GetCheck();
    m_allowOverrides = m_allowOverridesCheck->GetCheck();
    m_excludeUntrusted = m_excludeUntrustedCheck->GetCheck();
    m_scaleValue = ValueOr(m_scaleEdit, m_scaleValue);
}

// Reads the edit again instead of the working copy: ReadControls keeps the last good width when
// the text is unreadable, which would hide the bad entry. The fallback of -1 makes such text fail
// the test below.
bool CSuspensionHistoChannelsPP::CTracesExtraProps::Validate(tstring& reason)
{
    const float width = ValueOr(m_bandWidthEdit, -1.0f);
    if (width > 0 && std::isfinite(width)) return true;
    reason = LoadResourceString(kBinWidthRefused);
    return false;
}

// Computes the scale from the page's working traces and the working axis, so changed bins must
// have gone through ReadControls first. The result replaces m_scaleValue, including a value typed
// earlier as a manual scale.
void CSuspensionHistoChannelsPP::CTracesExtraProps::ComputeAutoScale()
{
    CQualifiedName gating;
    // With the box unchecked the name stays default-constructed, whatever the channel edit holds.
    if (m_gatingCheck->GetCheck()) gating = m_gatingChannel->GetChannelName();
    m_scaleValue = static_cast<float>(histo::AutoValueScale(m_histogram, m_page->GetWorkingList(), m_axis,
                                                            m_histogram->GetSettings().GetYUnitMode(), m_allowOverrides,
                                                            m_excludeUntrusted, gating));
}

// The values were read (ReadControls) before the histogram took the
// page's traces: the unit system was the page's first channel's.
void CSuspensionHistoChannelsPP::CTracesExtraProps::ApplyValues()
{
    CSuspensionHistoControl* h = m_histogram;
    h->GetBinAxis()->CopyFrom(m_axis);
    CHistoSettings& settings = h->GetSettings();
    settings.SetXScaleMode(1);
    settings.SetBinLabelStep(m_labelStep);
    h->SetMaxSpeedIn(m_maxSpeedIn);
    h->SetMaxSpeedMm(m_maxSpeedMm);
    h->SetBinWidthIn(m_binWidthIn);
    h->SetBinWidthMm(m_binWidthMm);
    h->SetHiLoSpeedIn(m_hiLoSpeedIn);
    h->SetHiLoSpeedMm(m_hiLoSpeedMm);
    h->SetBumpPositive(m_bumpPositive->GetCheck());
    settings.SetYScaleMode(m_autoScale);
    settings.SetYAllowOverrides(m_allowOverrides);
    settings.SetYExcludeUntrusted(m_excludeUntrusted);
    settings.SetYScale(m_scaleValue);
    // Cleared first, so that unchecking the box removes a gating channel the histogram had before.
    h->ClearGatingChannel();
    if (m_gatingCheck->GetCheck()) h->SetGatingChannelName(m_gatingChannel->GetChannelName());
    // Comes last, so the histogram reacts to the axis change with the new settings already in
    // place.
    h->OnAxisChanged();
}

// ---- handlers ----

void CSuspensionHistoChannelsPP::CTracesExtraProps::OnBinsChanged()
{
    ReadControls();
    // The automatic step depends on the axis that ReadControls has just rebuilt, so the number
    // shown must be worked out again.
    if (m_labelStep < 0) m_labelStepEdit->SetValue(m_histogram->GetAutoBinLabelStep(m_axis));
}

// Serves both radio buttons and the step edit. It follows the same rule as ReadControls but leaves
// the bins and the scale unread, then sets the radio buttons from the resulting step.
void CSuspensionHistoChannelsPP::CTracesExtraProps::OnLabelStepChanged()
{
    m_labelStep = m_manualLabel->GetCheck() ? ValueOr(m_labelStepEdit, std::max(m_labelStep, 1)) : -1;
    m_autoLabel->SetCheck(m_labelStep < 0);
    m_manualLabel->SetCheck(m_labelStep >= 0);
    if (!Typing(m_labelStepEdit))
        m_labelStepEdit->SetValue(m_labelStep < 0 ? m_histogram->GetAutoBinLabelStep(m_axis) : m_labelStep);
    EnableControls();
}

void CSuspensionHistoChannelsPP::CTracesExtraProps::OnScaleChanged()
{
    // Reading comes first: Refresh writes the working copies to the controls and would otherwise
    // put the old choices back.
    ReadControls();
    Refresh();
}

// Typing a manual scale only reads it: showing it again would move the
// caret.
void CSuspensionHistoChannelsPP::CTracesExtraProps::OnScaleEdited()
{
    ReadControls();
}

// Nothing is read into a member here, as the gating controls are their own state. A different
// gating selects different data, so an automatic scale is computed again and shown.
void CSuspensionHistoChannelsPP::CTracesExtraProps::OnGatingChanged()
{
    EnableControls();
    if (m_autoScale) {
        ComputeAutoScale();
        m_scaleEdit->SetValue(m_scaleValue);
    }
}

// Resets the bins of the unit system on display and leaves the other system's values as they are.
void CSuspensionHistoChannelsPP::CTracesExtraProps::OnDefaultBins()
{
    const bool imperial = IsImperial();
    float& maximum = imperial ? m_maxSpeedIn : m_maxSpeedMm;
    float& width = imperial ? m_binWidthIn : m_binWidthMm;
    maximum = imperial ? CSuspensionHistoControl::kMaxSpeedIn : CSuspensionHistoControl::kMaxSpeedMm;
    width = imperial ? CSuspensionHistoControl::kBinWidthIn : CSuspensionHistoControl::kBinWidthMm;
    // The edits must hold the defaults before OnBinsChanged runs, because it reads the members
    // back from the edits and would otherwise restore the old numbers.
    m_maxEdit->SetValue(maximum);
    m_bandWidthEdit->SetValue(width);
    OnBinsChanged();
}

// The boundary takes no part in the bin axis, so unlike the bin defaults this needs no new axis or
// label step.
void CSuspensionHistoChannelsPP::CTracesExtraProps::OnDefaultHiLo()
{
    const bool imperial = IsImperial();
    float& boundary = imperial ? m_hiLoSpeedIn : m_hiLoSpeedMm;
    boundary = imperial ? CSuspensionHistoControl::kHiLoSpeedIn : CSuspensionHistoControl::kHiLoSpeedMm;
    m_hiLoEdit->SetValue(boundary);
}

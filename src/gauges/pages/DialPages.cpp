/*
 * Two property pages of the dial gauge: one for the indicator, divisions, scale factor and colour,
 * the other for colour banding. Both fill their controls from the gauge in OnInitPage and write
 * them back in ApplyChanges, after the base page's part. The division edits are checked in
 * ValidateChanges, which keeps a bad number from being accepted and leads the user to it. The
 * scale factor travels through the combo box as item data, encoded by ExponentData and decoded in
 * ApplyChanges.
 */
#include "gauges/DialPages.h"

#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "display/editors/EditorAction.h"
#include "gauges/DialGauge.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlColor.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlRadioButton.h"

namespace {

constexpr UINT kDisplayTab = 6143;
constexpr UINT kValidationTitle = 6189;
// String of the exponent kMinExponent; the strings of the other exponents must follow it with
// consecutive ids in rising order, 13 in all.
constexpr UINT kFirstScaleFactor = 6324;
constexpr int kMinExponent = -6;
constexpr int kMaxExponent = 6;

// The combo box's item data of an exponent: never null, so that no
// selection stays told apart.
void* ExponentData(int exponent)
{
    // Shifts the range to start at 1: exponent -6 gives 1, 0 gives 7 and 6 gives 13. ApplyChanges
    // undoes the same shift, so the two must change together.
    return reinterpret_cast<void*>(static_cast<INT_PTR>(exponent - kMinExponent + 1));
}

// False, after telling the user why and focusing the edit, when its text is
// no whole number within its range.
bool CheckEdit(CVxlPagedDialogLayoutPage& page, CVxlIntSpinEdit* edit)
{
    tstring message;
    if (edit->ValidateText(message)) return true;
    // The page comes forward before the message so that the edit in question is in view. The focus
    // is set last, after the modal message box has closed.
    if (IVxlPagedDialog* dialog = page.GetDialog()) dialog->SetActivePage(&page);
    ::MessageBoxW(page.GetHwnd(), message.c_str(), LoadResourceString(kValidationTitle).c_str(), MB_OK | MB_ICONWARNING);
    edit->SetFocus();
    return false;
}

} // namespace

// ---- display page ----

CDialGaugeDisplayPP::CDialGaugeDisplayPP(CDialGauge* dial)
    : CGaugeDisplayPP(dial, L"dialprops_display.ui"), m_dial(dial),
      m_indicatorColor(PageControl<CVxlColor>(*this, "IndicatorColor")),
      m_override(PageControl<CVxlCheckBox>(*this, "IndicatorCheckBox")),
      m_pointer(PageControl<CVxlRadioButton>(*this, "PointerIndicator")),
      m_bar(PageControl<CVxlRadioButton>(*this, "BarIndicator")),
      m_major(PageControl<CVxlIntSpinEdit>(*this, "MajorDivisionsEdit")),
      m_minor(PageControl<CVxlIntSpinEdit>(*this, "MinorDivisionsEdit")),
      m_scaleFactor(PageControl<CVxlComboBox>(*this, "ScaleFactorCombo"))
{
    m_label.Assign(kDisplayTab);
    WhenClicked(m_override, this, &CDialGaugeDisplayPP::OnOverrideClicked);
}

void CDialGaugeDisplayPP::OnInitPage()
{
    CGaugeDisplayPP::OnInitPage();
    m_pointer->SetCheck(m_dial->GetIndicatorStyle() == 0);
    m_bar->SetCheck(m_dial->GetIndicatorStyle() == 1);
    m_major->SetRange(CDialGauge::kMinMajorDivisions, CDialGauge::kMaxMajorDivisions);
    m_minor->SetRange(CDialGauge::kMinMinorDivisions, CDialGauge::kMaxMinorDivisions);
    m_major->SetValue(m_dial->GetMajorDivisions());
    m_minor->SetValue(m_dial->GetMinorDivisions());
    m_scaleFactor->ResetContent();
    // The string id moves in step with the exponent: -6 takes kFirstScaleFactor itself and 0 takes
    // the id 6 above it. The list is emptied first so that filling the page again adds no
    // duplicates.
    for (int exponent = kMinExponent; exponent <= kMaxExponent; ++exponent)
        m_scaleFactor->AddItem(LoadResourceString(kFirstScaleFactor + exponent - kMinExponent), ExponentData(exponent));
    m_scaleFactor->SelectItemData(ExponentData(m_dial->GetScaleExponent()));
    m_indicatorColor->m_color.Assign(m_dial->GetIndicatorColor());
    m_override->SetCheck(m_dial->GetOverrideColor());
    UpdateDialEnabling();
}

bool CDialGaugeDisplayPP::ValidateChanges()
{
    if (!CGaugeDisplayPP::ValidateChanges()) return false;
    // The second edit is checked only if the first passes, so the user gets one message at a time.
    return CheckEdit(*this, m_major) && CheckEdit(*this, m_minor);
}

void CDialGaugeDisplayPP::ApplyChanges()
{
    CGaugeDisplayPP::ApplyChanges();
    m_dial->SetIndicatorColor(m_indicatorColor->m_color.GetValue());
    m_dial->SetOverrideColor(m_override->GetCheck());
    m_dial->SetIndicatorStyle(m_pointer->GetCheck() ? 0 : 1);
    m_dial->SetMinorDivisions(m_minor->GetValue());
    m_dial->SetMajorDivisions(m_major->GetValue());
    void* selected = m_scaleFactor->GetSelectedData();
    // Reverses ExponentData: item data 9 gives 9 - 1 - 6 = 2. Null means nothing is selected and
    // gives exponent 0, which is why no item may carry null.
    m_dial->SetScaleExponent(selected ? static_cast<int>(reinterpret_cast<INT_PTR>(selected)) - 1 + kMinExponent : 0);
}

void CDialGaugeDisplayPP::OnChannelChanged(CChannel* channel)
{
    CGaugeDisplayPP::OnChannelChanged(channel);
    // Without an override the control follows the channel, falling back to the dial's fore colour
    // when the channel or its descriptor is missing.
    if (!m_override->GetCheck()) m_indicatorColor->m_color.Assign(ChannelColor(channel, m_dial->GetForeColor(0)));
    UpdateDialEnabling();
}

void CDialGaugeDisplayPP::OnOverrideClicked()
{
    // Clearing the box drops the user's colour for the channel's; ticking it keeps the colour
    // shown as the starting point.
    if (!m_override->GetCheck())
        m_indicatorColor->m_color.Assign(ChannelColor(m_channelPage ? m_channelPage->GetChannel() : nullptr, m_dial->GetForeColor(0)));
    UpdateDialEnabling();
}

void CDialGaugeDisplayPP::UpdateDialEnabling()
{
    // The channel page's current choice counts before it is applied; the gauge's main data is
    // asked only when there is no such page.
    const bool channel = m_channelPage ? m_channelPage->HasChannel() : m_dial->GetMainGaugeData() != nullptr;
    for (CVxlWindow* control : std::initializer_list<CVxlWindow*>{m_pointer, m_bar, m_major, m_minor, m_scaleFactor, m_override})
        control->SetEnabled(channel);
    m_indicatorColor->SetEnabled(channel && m_override->GetCheck());
}

// ---- colour-bands page ----

CDialGaugeColorBandsPP::CDialGaugeColorBandsPP(CDialGauge* dial)
    : CGaugeColorBandsPP(dial, L"dialprops_color_bands.ui"), m_dial(dial),
      m_indicatorBanding(PageControl<CVxlCheckBox>(*this, "IndicatorColorBanding")),
      m_dialBanding(PageControl<CVxlCheckBox>(*this, "DialColorBanding")),
      m_pie(PageControl<CVxlRadioButton>(*this, "PieStyleBanding")), m_ring(PageControl<CVxlRadioButton>(*this, "BarStyleBanding"))
{
    WhenClicked(m_indicatorBanding, this, &CDialGaugeColorBandsPP::UpdateEnabling);
    WhenClicked(m_dialBanding, this, &CDialGaugeColorBandsPP::UpdateEnabling);
}

void CDialGaugeColorBandsPP::OnInitPage()
{
    // The checks are set ahead of the base call, since that ends with UpdateEnabling, which here
    // depends on them.
    m_indicatorBanding->SetCheck(m_dial->GetIndicatorColorBands());
    m_dialBanding->SetCheck(m_dial->GetDialColorBands());
    m_pie->SetCheck(m_dial->GetColorBandStyle() == 1);
    // The exact opposite of the pie test, so one of the two buttons is checked whatever style the
    // gauge holds; ApplyChanges then stores 1 or 2.
    m_ring->SetCheck(m_dial->GetColorBandStyle() != 1);
    CGaugeColorBandsPP::OnInitPage();
}

void CDialGaugeColorBandsPP::ApplyChanges()
{
    CGaugeColorBandsPP::ApplyChanges();
    // The gauge's general switch is on if either kind of banding is. It is set after the base
    // call, which may have written it from a BandsEnabled box.
    m_dial->SetBandsEnabled(m_indicatorBanding->GetCheck() || m_dialBanding->GetCheck());
    m_dial->SetIndicatorColorBands(m_indicatorBanding->GetCheck());
    m_dial->SetDialColorBands(m_dialBanding->GetCheck());
    m_dial->SetColorBandStyle(m_pie->GetCheck() ? 1 : 2);
}

void CDialGaugeColorBandsPP::UpdateEnabling()
{
    CGaugeColorBandsPP::UpdateEnabling();
    const bool dial = m_dialBanding->GetCheck();
    // Pie or ring matters only for banding of the dial itself, while the band list below is needed
    // for the indicator as well.
    m_pie->SetEnabled(dial);
    m_ring->SetEnabled(dial);
    const bool any = dial || m_indicatorBanding->GetCheck();
    if (IVxlWindow* label = FindControl("BandsLabel")) label->SetEnabled(any);
    if (IVxlWindow* bands = FindControl("Bands")) bands->SetEnabled(any);
}

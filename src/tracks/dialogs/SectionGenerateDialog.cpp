/*
 * Lets the user set the lateral G that separates corners from straights, as a percentage of the
 * lap's peak or as an absolute value, and generates the track's sections from it. The two edits
 * mirror each other through m_peak, which is in SI units, and m_unit, which converts for display.
 * TakeLateralGUnit refreshes both and must run before a value is converted. On OK the settings go
 * to the parameters, the user may be asked about existing sections, and the generator then runs.
 */
#include <windows.h>

#include "channels/controls/ChannelEditText.h"
#include "core/units/Units.h"
#include "data/markers/Range.h"
#include "tracks/LatGTrackGenerator.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/TrackStrings.h"
#include "tracks/dialogs/TrackGenerateDialogs.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlGroupBox.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

// More than 100 puts the threshold above the peak itself: 120 with a peak of 20 m/s/s gives 24.
constexpr float kMaxPercent = 120.0f;

bool IsChecked(CVxlRadioButton* radio)
{
    return radio && radio->GetCheck();
}

} // namespace

CLatGSectionGenerateDlg::CLatGSectionGenerateDlg(CTrackGenParams* params, CTrack* track, CRange* initial,
                                                 CRange* previous)
    : CLatGGenerateDlgBase(L"trackgen_section_dlg.ui", IDS_TRACKGEN_SECTIONS_TITLE, params, track, initial, previous)
{
    auto find = [this](auto*& member, const char* name) {
        member = dynamic_cast<std::remove_reference_t<decltype(member)>>(FindControl(name));
    };
    find(m_curveParams, "CurveParamsPanel");
    find(m_percentRadio, "ThrPcGRadio");
    find(m_percentEdit, "ThrPcGEdit");
    find(m_percentUnits, "ThrPcGUnitsLabel");
    find(m_absoluteRadio, "ThrAbsRadio");
    find(m_absoluteEdit, "ThrAbsEdit");
    find(m_absoluteUnits, "ThrAbsUnitsLabel");
    if (auto* name = dynamic_cast<CVxlStatic*>(FindControl("SectCatName")))
        name->SetLabel(GetDefaultSectionCategoryName().c_str());
    for (CVxlRadioButton* radio : {m_percentRadio, m_absoluteRadio}) {
        if (radio) radio->ClickEvent.AppendHandler(MakeEventHandler(this, &CLatGSectionGenerateDlg::OnRadioClicked));
    }
    // Each edit follows the other as the user types; the program's writes
    // into either call neither back.
    if (m_percentEdit)
        m_percentEdit->ChangeEvent.AppendHandler(
            ForUserChanges(MakeEventHandler(this, &CLatGSectionGenerateDlg::OnPercentChanged)));
    if (m_absoluteEdit)
        m_absoluteEdit->ChangeEvent.AppendHandler(
            ForUserChanges(MakeEventHandler(this, &CLatGSectionGenerateDlg::OnAbsoluteChanged)));
}

bool CLatGSectionGenerateDlg::IsRangeSelectable(CRange* range)
{
    return range->IsTrusted() && range->IsEnabled();
}

// Without a unit the SI value is shown as it is; ToSI is the matching way back, so the pair still
// agrees.
float CLatGSectionGenerateDlg::ToUnit(float si) const
{
    return m_unit ? m_unit->FromSI(si) : si;
}

float CLatGSectionGenerateDlg::ToSI(float value) const
{
    return m_unit ? m_unit->ToSI(value) : value;
}

// Reads the channel from the edit, so the edit must already hold its name. A null channel still
// yields a peak, the fallback value of GetPeakLateralG.
void CLatGSectionGenerateDlg::TakeLateralGUnit()
{
    CChannel* channel = ChannelOf(m_latGEdit);
    m_unit = DisplayUnit(channel);
    if (m_absoluteUnits) m_absoluteUnits->SetLabel(m_unit ? m_unit->GetDisplay().c_str() : L"");
    // With no range at all m_peak keeps the value it had.
    if (CRange* range = m_selected ? m_selected : m_initial) m_peak = GetPeakLateralG(channel, range);
}

bool CLatGSectionGenerateDlg::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    InitialiseSource(IDS_TRACKGEN_NO_LAP_SECTIONS);
    TakeLateralGUnit();
    // The parameters hold a share and the box shows a percentage: 0.4 is shown as 40.0.
    const float percent = m_params->GetCornerPCThreshold() * 100.0f;
    if (m_percentEdit) {
        m_percentEdit->SetRange(0.0f, kMaxPercent);
        m_percentEdit->SetDecimalPlaces(1);
        m_percentEdit->SetValue(percent);
    }
    const bool usePercent = m_params->GetUsePercentThreshold();
    // The radios are set before UpdateControls, which reads them to decide which edit is enabled.
    if (m_percentRadio) m_percentRadio->SetCheck(usePercent);
    if (m_absoluteRadio) m_absoluteRadio->SetCheck(!usePercent);
    // ProposedThreshold answers in SI units: in percent mode a share of 0.4 and a peak of 20 give
    // 8 m/s/s, otherwise it is the stored threshold.
    if (m_absoluteEdit) m_absoluteEdit->SetValue(ToUnit(m_params->ProposedThreshold(m_peak)));
    UpdateControls();
    if (GetOkButton() && GetOkButton()->GetHwnd()) FocusControl(GetOkButton()->GetHwnd());
    return true;
}

// Only the edit of the chosen mode is enabled, and neither is unless both channels resolve and the
// source is a lap. The change handlers rely on this: they ignore a disabled edit, so the mirrored
// box never drives the other.
void CLatGSectionGenerateDlg::UpdateControls()
{
    CLatGGenerateDlgBase::UpdateControls();
    const bool channels = HasBothChannels();
    const bool enabled = channels && IsLapOfGroup();
    if (m_curveParams) m_curveParams->SetEnabled(enabled);
    const bool percent = enabled && IsChecked(m_percentRadio);
    const bool absolute = enabled && IsChecked(m_absoluteRadio);
    for (CVxlWindow* window : {static_cast<CVxlWindow*>(m_percentEdit), static_cast<CVxlWindow*>(m_percentUnits)})
        if (window) window->SetEnabled(percent);
    for (CVxlWindow* window : {static_cast<CVxlWindow*>(m_absoluteEdit), static_cast<CVxlWindow*>(m_absoluteUnits)})
        if (window) window->SetEnabled(absolute);
}

void CLatGSectionGenerateDlg::OnLateralGChannelChanged()
{
    TakeLateralGUnit();
    // A new channel brings a new peak. In percent mode the percentage stands and the absolute
    // value is worked out again from it.
    if (IsChecked(m_percentRadio) && m_absoluteEdit)
        m_absoluteEdit->SetValue(ToUnit(ReadValue(m_percentEdit) / 100.0f * m_peak));
    UpdateControls();
}

int CLatGSectionGenerateDlg::OnRadioClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateControls();
    return 0;
}

// Example: 40 typed with a peak of 20 gives 8 m/s/s, which is then converted to the display unit.
// The percent edit needs no null test, as the handler is attached only when it exists.
int CLatGSectionGenerateDlg::OnPercentChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_percentEdit->IsEnabled() || !m_absoluteEdit) return 0;
    m_absoluteEdit->SetValue(ToUnit(ReadValue(m_percentEdit) / 100.0f * m_peak));
    return 0;
}

// The reverse of OnPercentChanged: 5 m/s/s with a peak of 20 gives 25 percent. A peak of zero is
// left out because it would divide by zero.
int CLatGSectionGenerateDlg::OnAbsoluteChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_absoluteEdit->IsEnabled() || !m_percentEdit || m_peak == 0.0f) return 0;
    m_percentEdit->SetValue(ToSI(ReadValue(m_absoluteEdit)) * 100.0f / m_peak);
    return 0;
}

// The threshold is stored in SI units whichever mode is used, since BuildSections compares it with
// SI samples. The percentage is stored in absolute mode too, as the share to show next time.
void CLatGSectionGenerateDlg::ApplyToParams()
{
    ApplySource();
    const float percent = ReadValue(m_percentEdit);
    const bool usePercent = IsChecked(m_percentRadio);
    const float threshold = usePercent ? percent / 100.0f * m_peak : ToSI(ReadValue(m_absoluteEdit));
    m_params->SetUsePercentThreshold(usePercent);
    m_params->SetCornerThreshold(threshold);
    m_params->SetCornerPCThreshold(percent / 100.0f);
}

bool CLatGSectionGenerateDlg::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    // Comes before the test of m_selected because ApplySource, called inside, is what sets it.
    ApplyToParams();
    if (!m_selected || !MayReplaceSections()) return false;
    CLatGTrackGenerator generator;
    tstring error;
    if (generator.GenerateSections(*m_params, m_selected, &error)) return true;
    return ReportFailure(error);
}

// Sections the user changed by hand are replaced only when he says so.
bool CLatGSectionGenerateDlg::MayReplaceSections()
{
    const tstring name = GetDefaultSectionCategoryName();
    // Looked up under the same default name GenerateSections gives its result, so this is the very
    // category that would be overwritten.
    CTrackSectionCat* existing = m_track ? m_track->FindSectionCategory(name) : nullptr;
    if (!existing || !existing->IsEditedByHand()) return true;
    const tstring text = FormatResourceString(IDS_TRACKGEN_REPLACE_EDITED, name.c_str());
    // No is the default button, so pressing Enter without reading keeps the edited sections.
    return ::MessageBoxW(m_hWnd, text.c_str(), LoadResourceString(IDS_TRACKGEN_SECTIONS_TITLE).c_str(),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

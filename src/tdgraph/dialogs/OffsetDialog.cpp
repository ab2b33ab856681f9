/*
 * Edits the time offset or the distance offset of one range, either as an absolute value or as an
 * amount added to the present offset. Two radio buttons choose the quantity; the chosen edit takes
 * the input, and typing there refreshes the read-only other one by converting through the range.
 * SetRange has to come before OnInitDialog, which reads the range to fill the edits. The range
 * itself changes only in ApplyChanges, which parses the chosen edit afresh.
 */
#include "tdgraph/dialogs/OffsetDialog.h"

#include "data/markers/Range.h"
#include "data/markers/TimeText.h"
#include "display/editors/LayoutControl.h"
#include "tdgraph/dialogs/DialogStrings.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/window/Callbacks.h"

namespace {

constexpr int kDistanceDecimals = 2;

tstring FormatDistance(float distance)
{
    return FormatFloatValue(distance, kDistanceDecimals, false);
}

tstring WithName(unsigned int formatId, const tstring& name)
{
    tstring text;
    // The resource string is itself the format and the name its only argument, so the string must
    // not ask for more.
    text.Format(LoadResourceString(formatId).c_str(), name.c_str());
    return text;
}

} // namespace

COffsetDialog::COffsetDialog()
    : CVxlLayoutDialog(L"offsetdlg.ui"),
      m_absolute(LayoutControl<CVxlRadioButton>(FindControl("AbsMeasure"), GetContentPanel())),
      m_relative(LayoutControl<CVxlRadioButton>(FindControl("RelMeasure"), GetContentPanel())),
      m_timeRadio(LayoutControl<CVxlRadioButton>(FindControl("TimeRadioBut"), GetContentPanel())),
      m_distanceRadio(LayoutControl<CVxlRadioButton>(FindControl("DistRadioBut"), GetContentPanel())),
      m_timeEdit(LayoutControl<CVxlEdit>(FindControl("TimeOffsetEDT"), GetContentPanel())),
      m_distanceEdit(LayoutControl<CVxlEdit>(FindControl("DistOffsetEDT"), GetContentPanel())),
      m_zero(LayoutControl<CVxlButton>(FindControl("ZeroOffsetBTN"), GetContentPanel()))
{
    m_label.Assign(tdgraph::kIdsOffsetCaption);
    m_allowResize.Assign(false);
}

void COffsetDialog::SetRange(CRange* range)
{
    // Null is accepted and leaves the labels alone; the other methods check for it.
    m_range = range;
    if (!range) return;
    SetLabel(WithName(tdgraph::kIdsOffsetCaptionFor, range->GetName()).c_str());
    m_relative->SetLabel(WithName(tdgraph::kIdsOffsetRelativeTo, range->GetName()).c_str());
}

bool COffsetDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    // Absolute suits edits filled with the present offsets: confirmed untouched, they set the same
    // offset again, to the shown precision.
    m_absolute->SetCheck(true);
    m_distanceRadio->SetCheck(m_distanceMode);
    m_timeRadio->SetCheck(!m_distanceMode);
    m_timeEdit->SetText(m_range ? FormatTimeValue(m_range->GetTimeOffset(), TF_SSHH) : L"0.00");
    m_distanceEdit->SetText(m_range ? FormatDistance(m_range->GetDistanceOffset()) : L"0.00");
    // Reads the radio buttons, so it has to follow their SetCheck calls.
    UpdateEnables();
    for (CVxlRadioButton* radio : {m_timeRadio, m_distanceRadio})
        radio->ClickEvent.AppendHandler(MakeEventHandler(this, &COffsetDialog::OnChoiceClicked));
    // Each edit follows the other as the user types into it.
    m_timeEdit->ChangeEvent.AppendHandler(ForUserChanges(MakeEventHandler(this, &COffsetDialog::OnTimeTextChanged)));
    m_distanceEdit->ChangeEvent.AppendHandler(
        ForUserChanges(MakeEventHandler(this, &COffsetDialog::OnDistanceTextChanged)));
    m_zero->ClickEvent.AppendHandler(MakeEventHandler(this, &COffsetDialog::OnZeroOffset));
    CVxlEdit* chosen = m_distanceMode ? m_distanceEdit : m_timeEdit;
    chosen->SetSel(0, -1);   // and scrolled to the caret
    FocusControl(chosen->GetHwnd());
    // By Windows convention, false says the dialog has set the focus itself.
    return false;
}

bool COffsetDialog::TimeChosen() const
{
    return m_timeRadio->GetCheck();
}

bool COffsetDialog::DistanceChosen() const
{
    // Time wins if both are checked; with neither checked, nothing is validated or applied.
    return !TimeChosen() && m_distanceRadio->GetCheck();
}

void COffsetDialog::UpdateEnables()
{
    const bool time = TimeChosen();
    const bool distance = m_distanceRadio->GetCheck();
    // Read-only rather than disabled, so the edit can still show the converted value while the tab
    // key skips it.
    m_timeEdit->m_readOnly.Assign(!time);
    m_timeEdit->m_tabStop.Assign(time);
    m_distanceEdit->m_readOnly.Assign(!distance);
    m_distanceEdit->m_tabStop.Assign(distance);
    for (CVxlWindow* control : {static_cast<CVxlWindow*>(m_timeEdit), static_cast<CVxlWindow*>(m_distanceEdit),
                                static_cast<CVxlWindow*>(m_zero)})
        control->SetEnabled(m_range != nullptr);
}

int COffsetDialog::OnChoiceClicked(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateEnables();
    return 0;
}

bool COffsetDialog::ReadTime(double& microseconds) const
{
    return ParseWholeTimeValue(m_timeEdit->GetText(), TF_SSHH, microseconds);
}

bool COffsetDialog::ReadDistance(float& distance) const
{
    return ParseFloatValue(m_distanceEdit->GetText(), distance);
}

// The distance the range covers from its start to the typed time.
int COffsetDialog::OnTimeTextChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // Only the chosen edit drives the other, so a converted text is not converted back over what
    // the user types.
    if (!TimeChosen()) return 0;
    // Stays empty if there is no range or if parsing or conversion fails, which clears the other
    // edit instead of leaving an outdated value.
    tstring text;
    double offset = 0.0;
    float distance = 0.0f;
    // The lookup takes absolute time: with a start at 60 s, an entry of 1.5 s looks up 61.5 s; if
    // the distance there is 1240 and at the start 1200, the edit shows 40.00.
    if (m_range && ReadTime(offset) && m_range->TimeToDistance(m_range->GetStartTime() + offset, distance))
        text = FormatDistance(distance - m_range->GetStartDistance());
    m_distanceEdit->SetText(text);
    return 0;
}

// The time the range takes from its start to the typed distance.
int COffsetDialog::OnDistanceTextChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (!m_distanceRadio->GetCheck()) return 0;
    tstring text;
    float offset = 0.0f;
    double time = 0.0;
    if (m_range && ReadDistance(offset) && m_range->DistanceToTime(m_range->GetStartDistance() + offset, time))
        text = FormatTimeValue(time - m_range->GetStartTime(), TF_SSHH);
    m_timeEdit->SetText(text);
    return 0;
}

int COffsetDialog::OnZeroOffset(INT_PTR, INT_PTR, INT_PTR)
{
    // Only the texts change here; the range keeps its offset until ApplyChanges.
    m_timeEdit->SetText(FormatTimeValue(0.0, TF_SSHH));
    m_distanceEdit->SetText(FormatDistance(0.0f));
    return 0;
}

bool COffsetDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    if (!m_range) return true;
    double time = 0.0;
    float distance = 0.0f;
    CVxlEdit* edit = nullptr;
    // The edit not chosen is ignored, since a failed conversion may have left it empty.
    if (TimeChosen() && !ReadTime(time)) edit = m_timeEdit;
    else if (DistanceChosen() && !ReadDistance(distance)) edit = m_distanceEdit;
    if (!edit) return true;
    ::MessageBoxW(m_hWnd, LoadResourceString(tdgraph::kIdsOffsetInvalid).c_str(), GetLabel(), MB_OK | MB_ICONWARNING);
    FocusControl(edit->GetHwnd());
    edit->SetSel(0, -1, true);
    return false;
}

void COffsetDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (!m_range) return;
    const bool relative = m_relative->GetCheck();
    if (TimeChosen()) {
        double time = 0.0;
        // With an offset of 2 s and an entry of 0.5 s, relative gives 2.5 s and absolute 0.5 s.
        if (ReadTime(time)) m_range->SetTimeOffset(relative ? m_range->GetTimeOffset() + time : time);
    } else if (DistanceChosen()) {
        float distance = 0.0f;
        if (ReadDistance(distance)) m_range->SetDistanceOffset(relative ? m_range->GetDistanceOffset() + distance : distance);
    }
}

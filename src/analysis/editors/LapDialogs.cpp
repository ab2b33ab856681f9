/*
 * Holds two small dialogs that work on the shared lap edits. The first turns a chosen method into
 * a distance, shows it and inserts beacons at that distance on OK, keeping the choice in the
 * caller's structure. The second lets the user type a beacon offset in the display unit, while its
 * callers pass and receive SI values.
 */
#include "analysis/editors/LapDialogs.h"

#include <cmath>

#include "../res/EditorStrings.h"
#include "analysis/editors/LapEdits.h"
#include "core/units/Units.h"
#include "data/markers/TimeText.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlRadioButton.h"
#include "ui/controls/VxlStatic.h"

namespace {

// The size of the distance is what counts: 0.04 is refused, 0.05 and -2 pass.
constexpr float kShortestLength = 0.05f;
// The index of a name is its method number, so the order must agree with the cases in DistanceOf
// and with kCustomMethod.
constexpr const char* kMethodButtons[3] = {"TrackButton", "BeaconButton", "CustomButton"};
constexpr int kCustomMethod = 2;

}  // namespace

// ---------------------------------------------------------------- auto insert

CLapAutoInsertDialog::CLapAutoInsertDialog(CLapEdits* edits, AutoInsertChoice* choice)
    : CVxlLayoutDialog(L"lapautoinsert.ui"), m_edits(edits), m_choice(choice)
{
    SetLabel(LoadResourceString(IDS_AUTO_INSERT_BEACONS).c_str());
    if (CVxlButton* ok = GetOkButton()) ok->m_label = IDS_AUTO_INSERT_EXECUTE;
    for (int method = 0; method < 3; ++method) {
        m_buttons[method] = dynamic_cast<CVxlRadioButton*>(FindControl(kMethodButtons[method]));
        if (m_buttons[method])
            m_buttons[method]->ClickEvent.AppendHandler(MakeEventHandler(this, &CLapAutoInsertDialog::OnMethodClicked));
    }
    m_lengthLabel = dynamic_cast<CVxlStatic*>(FindControl("LengthLBL"));
    m_length = dynamic_cast<CVxlEdit*>(FindControl("LengthEDT"));
    if (m_length) m_length->ChangeEvent.AppendHandler(MakeEventHandler(this, &CLapAutoInsertDialog::OnLengthChanged));
}

// A negative method stands for the one stored in the choice. Anything but 0 and 1 gives the custom
// distance.
float CLapAutoInsertDialog::DistanceOf(int method) const
{
    if (method < 0) method = m_choice->method;
    switch (method) {
    case 0: return m_edits->GetTrackLength();
    case 1: return m_edits->GetBeaconDistance();
    default: return m_choice->customDistance;
    }
}

// Returns the first checked button. Before the buttons have windows, or with none checked, it
// falls back on the stored method.
int CLapAutoInsertDialog::SelectedMethod() const
{
    for (int method = 0; method < 3; ++method)
        if (m_buttons[method] && m_buttons[method]->GetHwnd() && m_buttons[method]->GetCheck()) return method;
    return m_choice->method;
}

void CLapAutoInsertDialog::ShowDistance()
{
    // With the custom method OnOK reads this text back, so the rounded value on show is the one
    // used.
    if (m_length) m_length->SetText(FormatFloatValue(m_distance, 2, false));
}

void CLapAutoInsertDialog::UpdateControls()
{
    const bool custom = SelectedMethod() == kCustomMethod;
    if (m_lengthLabel) m_lengthLabel->SetEnabled(custom);
    if (m_length) {
        // The field is made read-only and leaves the tab order for the other two methods, but
        // still shows their distance.
        m_length->m_readOnly.Assign(!custom);
        m_length->m_tabStop.Assign(custom);
    }
}

bool CLapAutoInsertDialog::OnInitDialog()
{
    const bool result = CVxlLayoutDialog::OnInitDialog();
    // A stored method outside 0 to 2 checks the second button, which also keeps the index within
    // the array.
    const int method = m_choice->method >= 0 && m_choice->method < 3 ? m_choice->method : 1;
    if (m_buttons[method]) m_buttons[method]->SetCheck(true);
    m_distance = DistanceOf(-1);
    ShowDistance();
    UpdateControls();
    return result;
}

// Takes over the distance of the clicked method. If the track length 1200 is shown and the custom
// distance is still 0, a click on the custom method leaves 1200 in the field to start from.
int CLapAutoInsertDialog::OnMethodClicked(INT_PTR, INT_PTR, INT_PTR)
{
    const int method = SelectedMethod();
    const float distance = DistanceOf(method);
    // The custom method keeps the distance shown until one is typed.
    if (method != kCustomMethod || distance > 0) m_distance = distance;
    ShowDistance();
    UpdateControls();
    return 0;
}

void CLapAutoInsertDialog::ReadLength()
{
    if (SelectedMethod() != kCustomMethod || !m_length) return;
    // Starting from 0 keeps a failed parse from leaving the earlier distance in force; OnOK then
    // refuses the 0.
    m_distance = 0;
    ParseFloatValue(m_length->GetText(), m_distance);
}

int CLapAutoInsertDialog::OnLengthChanged(INT_PTR, INT_PTR, INT_PTR)
{
    ReadLength();
    return 0;
}

// Inserts the beacons itself, so the caller has only to rebuild the laps. If none was inserted the
// user is told, but the OK still goes ahead.
bool CLapAutoInsertDialog::OnOK()
{
    ReadLength();
    if (std::fabs(m_distance) < kShortestLength) {
        ::MessageBoxW(m_hWnd, LoadResourceString(IDS_INVALID_AUTO_DISTANCE).c_str(), GetLabel(), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_inserted = m_edits->AutoInsertBeacons(m_distance);
    if (m_inserted == 0)
        ::MessageBoxW(m_hWnd, LoadResourceString(IDS_NO_BEACONS_INSERTED).c_str(), GetLabel(), MB_OK | MB_ICONINFORMATION);
    return CVxlLayoutDialog::OnOK();
}

bool CLapAutoInsertDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    float typed = 0;
    // Tests only whether the custom text parses; the number itself is dropped here and read again
    // in ApplyChanges.
    return SelectedMethod() != kCustomMethod || (m_length && ParseFloatValue(m_length->GetText(), typed));
}

void CLapAutoInsertDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    m_choice->method = SelectedMethod();
    // The custom distance is left alone under the other methods, so a value typed earlier is there
    // again next time.
    if (m_choice->method == kCustomMethod && m_length) ParseFloatValue(m_length->GetText(), m_choice->customDistance);
}

// ---------------------------------------------------------------- offset

CLapOffsetDialog::CLapOffsetDialog(CLapEdits* edits) : CVxlLayoutDialog(L"lapoffset.ui"), m_edits(edits)
{
    SetLabel(LoadResourceString(IDS_BEACON_OFFSET).c_str());
    m_edit = dynamic_cast<CVxlFloatEdit*>(FindControl("DistanceEdit"));
    m_units = dynamic_cast<CVxlStatic*>(FindControl("DistanceUnits"));
}

// Takes SI and keeps the display unit: with feet, 3.048 m is held as 10. Without a unit the number
// is kept unchanged, and GetOffset reverses the same step.
void CLapOffsetDialog::SetOffset(float offset)
{
    IUnit* unit = m_edits->GetDistanceUnit();
    m_offset = unit ? unit->FromSI(offset) : offset;
}

float CLapOffsetDialog::GetOffset() const
{
    IUnit* unit = m_edits->GetDistanceUnit();
    return unit ? unit->ToSI(m_offset) : m_offset;
}

bool CLapOffsetDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_units) {
        IUnit* unit = m_edits->GetDistanceUnit();
        m_units->SetLabel(unit ? unit->GetDisplay().c_str() : L"");
    }
    if (m_edit) {
        m_edit->SetDecimalPlaces(m_edits->GetDistancePrecision());
        // No conversion is due here, because the member is already in the unit shown beside the
        // field.
        m_edit->SetValue(m_offset);
        FocusControl(m_edit->GetHwnd());
        m_edit->SetSel(0, -1, true);
    }
    return false;
}

bool CLapOffsetDialog::ValidateChanges()
{
    if (!CVxlLayoutDialog::ValidateChanges()) return false;
    float offset = 0;
    // The offset changes only when the text parses. A missing field is treated like bad input and
    // keeps the dialog from being accepted.
    if (m_edit && ParseFloatValue(m_edit->GetText(), offset)) {
        m_offset = offset;
        return true;
    }
    ::MessageBoxW(m_hWnd, LoadResourceString(IDS_INVALID_OFFSET).c_str(), GetLabel(), MB_OK | MB_ICONERROR);
    return false;
}

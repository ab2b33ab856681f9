/*
 * Lets the user edit the borders of a band axis and choose between plain borders and centred
 * bands. The axis holds the data and the controls only mirror it: each handler changes the axis
 * and then calls Refresh, which fills the controls again and fires Modified. While Refresh runs,
 * m_updating keeps the controls from writing back. List lines stand in the same order as the
 * axis's borders, so a line number is also a border index.
 */
#include "display/editors/ArbitraryWidthBandsCtrl.h"

#include <algorithm>

#include "display/bands/ManagedBandAxis.h"
#include "display/editors/BandBorderDialog.h"
#include "display/editors/EditorAction.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListBox.h"
#include "ui/controls/VxlRadioButton.h"

CArbitraryWidthBandsCtrl::CArbitraryWidthBandsCtrl()
    : CEditorPanel(L"arbitrarywidthbandsctrl.ui"), m_list(Control<CVxlListBox>("BordersList")),
      m_insert(Control<CVxlButton>("InsertBtn")), m_remove(Control<CVxlButton>("RemoveBtn")),
      m_edit(Control<CVxlButton>("EditBtn")), m_borders(Control<CVxlRadioButton>("BordersRadioButton")),
      m_centred(Control<CVxlRadioButton>("CentredRadioButton"))
{
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
    m_list->SelChangedEvent.AppendHandler(MakeAction(this, &CArbitraryWidthBandsCtrl::OnChoice));
    m_list->DblClickEvent.AppendHandler(MakeAction(this, &CArbitraryWidthBandsCtrl::OnEdit));
    WhenClicked(m_borders, this, &CArbitraryWidthBandsCtrl::OnChoice);
    WhenClicked(m_centred, this, &CArbitraryWidthBandsCtrl::OnChoice);
    WhenClicked(m_insert, this, &CArbitraryWidthBandsCtrl::OnInsert);
    WhenClicked(m_remove, this, &CArbitraryWidthBandsCtrl::OnRemove);
    WhenClicked(m_edit, this, &CArbitraryWidthBandsCtrl::OnEdit);
}

void CArbitraryWidthBandsCtrl::SetBandAxis(CArbitraryWidthBandAxis* axis)
{
    if (axis == m_axis) return;
    m_axis = axis;
    Refresh();
    // The selection is set after Refresh has already worked out the button states, so they must be
    // worked out once more for Remove and Edit to follow the new selection.
    if (m_list->GetHwnd() && m_list->GetCount() > 0) m_list->SetCurSel(0);
    UpdateEnabledStates();
}

void CArbitraryWidthBandsCtrl::SetPrecision(int decimals)
{
    if (decimals == m_precision) return;
    m_precision = decimals;
    Refresh();
}

void CArbitraryWidthBandsCtrl::OnInitControls()
{
    Refresh();
}

void CArbitraryWidthBandsCtrl::Refresh()
{
    // An axis or precision set before the window exists is only stored; OnInitControls shows it
    // later.
    if (!IsCreated()) return;
    {
        // The guard ends before Modified fires, so handlers of that event find the control out of
        // its updating state.
        Updating refreshing(m_updating);
        AxisToControls();
        UpdateEnabledStates();
    }
    Modified.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CArbitraryWidthBandsCtrl::AxisToControls()
{
    if (!m_axis) return;
    m_centred->SetCheck(m_axis->GetCentredBands());
    m_borders->SetCheck(!m_axis->GetCentredBands());
    const int selected = m_list->GetCurSel();
    m_list->ResetContent();
    // The precision affects only the text. The axis keeps its full values, and editing starts from
    // those and not from the rounded line.
    for (float border : m_axis->GetBorders()) m_list->AddString(FormatString(L"%.*f", m_precision, border));
    const int count = m_list->GetCount();
    if (selected >= 0 && count > 0) m_list->SetCurSel(std::min(selected, count - 1));
}

void CArbitraryWidthBandsCtrl::ControlsToAxis()
{
    if (m_updating || !m_axis) return;
    m_axis->SetCentredBands(m_centred->GetCheck());
}

// Returns true only when the user pressed OK; otherwise value is left as it was.
bool CArbitraryWidthBandsCtrl::EditBorder(float& value)
{
    CBandBorderDialog dialog(m_precision);
    dialog.SetValue(value);
    if (dialog.DoModalFor(this) != CVxlBaseDialog::kEndedByOK) return false;
    value = dialog.GetValue();
    return true;
}

void CArbitraryWidthBandsCtrl::UpdateEnabledStates()
{
    const bool enabled = IsEnabled();
    const bool selected = SelectedBorder() >= 0;
    m_list->SetEnabled(enabled);
    m_insert->SetEnabled(enabled && m_axis);
    m_remove->SetEnabled(enabled && m_axis && selected);
    m_edit->SetEnabled(enabled && m_axis && selected);
}

// Returns -1 unless the line exists in the axis as well as in the list, so the result can index
// GetBorders directly.
int CArbitraryWidthBandsCtrl::SelectedBorder() const
{
    const int line = m_list->GetCurSel();
    if (!m_axis || line < 0 || line >= static_cast<int>(m_axis->GetBorders().size())) return -1;
    return line;
}

// Serves both radio buttons and the list's selection change, so picking a line also writes the
// centred choice and refills the list.
void CArbitraryWidthBandsCtrl::OnChoice()
{
    if (m_updating) return;
    ControlsToAxis();
    Refresh();
}

void CArbitraryWidthBandsCtrl::OnInsert()
{
    if (!m_axis) return;
    float value = 0;
    if (!EditBorder(value)) return;
    std::vector<float> borders = m_axis->GetBorders();
    borders.push_back(value);
    // The new border goes to its sorted place: 5 added to 2, 4, 8 gives 2, 4, 5, 8.
    std::sort(borders.begin(), borders.end());
    m_axis->SetBorders(borders);
    Refresh();
}

void CArbitraryWidthBandsCtrl::OnRemove()
{
    const int line = SelectedBorder();
    if (line < 0) return;
    std::vector<float> borders = m_axis->GetBorders();
    borders.erase(borders.begin() + line);
    m_axis->SetBorders(borders);
    Refresh();
}

void CArbitraryWidthBandsCtrl::OnEdit()
{
    const int line = SelectedBorder();
    if (line < 0) return;
    float value = m_axis->GetBorders()[line];
    if (!EditBorder(value)) return;
    // The axis may have changed while the dialog ran.
    std::vector<float> borders = m_axis->GetBorders();
    if (line >= static_cast<int>(borders.size())) return;
    borders[line] = value;
    m_axis->SetBorders(borders);
    Refresh();
}

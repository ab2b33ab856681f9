/*
 * Offers two check boxes that switch the axis's extra bands above the maximum and below the
 * minimum. A click writes both boxes to the axis, then Refresh reads them back and fires Modified.
 */
#include "display/editors/BandOptionsCtrl.h"

#include "display/bands/ManagedBandAxis.h"
#include "display/editors/EditorAction.h"
#include "ui/controls/VxlCheckBox.h"

CBandOptionsCtrl::CBandOptionsCtrl()
    : CEditorPanel(L"bandoptionsctrl.ui"), m_greaterMax(Control<CVxlCheckBox>("GreaterMax")),
      m_lessMin(Control<CVxlCheckBox>("LessMin"))
{
    m_alignX.Assign(3);
    m_alignY.Assign(3);
    m_stretchX.Assign(1);
    m_stretchY.Assign(1);
    WhenClicked(m_greaterMax, this, &CBandOptionsCtrl::OnChecked);
    WhenClicked(m_lessMin, this, &CBandOptionsCtrl::OnChecked);
}

void CBandOptionsCtrl::SetBandAxis(CManagedBandAxis* axis)
{
    if (axis == m_axis) return;
    m_axis = axis;
    Refresh();
}

void CBandOptionsCtrl::Refresh()
{
    // Before the window exists the axis is only stored, so Refresh must be called again once the
    // controls are there.
    if (!IsCreated()) return;
    AxisToControls();
    Modified.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CBandOptionsCtrl::AxisToControls()
{
    if (!m_axis) return;
    m_greaterMax->SetCheck(m_axis->GetGreaterMaxBand());
    m_lessMin->SetCheck(m_axis->GetLessMinBand());
}

void CBandOptionsCtrl::ControlsToAxis()
{
    if (!m_axis) return;
    m_axis->SetGreaterMaxBand(m_greaterMax->GetCheck());
    m_axis->SetLessMinBand(m_lessMin->GetCheck());
}

void CBandOptionsCtrl::OnChecked()
{
    // Write first, then refresh: the other order would overwrite the user's click with the axis's
    // old state.
    ControlsToAxis();
    Refresh();
}

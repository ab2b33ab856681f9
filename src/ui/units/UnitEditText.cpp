/*
 * Shows a unit's display text in a read-only edit, beside a button that opens a dialog for
 * choosing another unit of the same quantity. Both controls are enabled only while a unit is set.
 */
#include "ui/units/UnitEditText.h"

#include "../res/DialogStrings.h"
#include "ui/units/UnitSelectDialog.h"

CUnitEditText::CUnitEditText() : m_edit(new CVxlEdit), m_button(new CVxlButton)
{
    m_marginMode.Assign(0);
    m_edit->m_alignX.Assign(3);
    m_edit->m_stretchX.Assign(1);
    m_edit->m_readOnly.Assign(true);
    m_button->m_label.Assign(IDS_BUTTON_BROWSE);
    m_button->m_shrinkToFitX.Assign(true);
    m_button->m_x.Assign(1);
    m_button->ClickEvent.AppendHandler(MakeEventHandler(this, &CUnitEditText::OnButtonClicked));
    AddChild(m_edit);
    AddChild(m_button);
    RefreshEnabled();
}

// The text changes only here, as the edit is read-only. Null empties it and disables both
// controls.
void CUnitEditText::SetUnit(IUnit* unit)
{
    if (unit == m_unit) return;
    m_unit = unit;
    m_edit->SetText(unit ? unit->GetDisplay() : tstring());
    RefreshEnabled();
}

void CUnitEditText::SetQuantity(IQuantity* quantity)
{
    m_quantity = quantity;
    RefreshEnabled();
}

void CUnitEditText::RefreshEnabled()
{
    const bool enabled = m_unit != nullptr;
    m_edit->m_enabled.Assign(enabled);
    m_button->m_enabled.Assign(enabled);
}

int CUnitEditText::OnButtonClicked(INT_PTR, INT_PTR, INT_PTR)
{
    // The button depends on the unit alone, so it can be clicked while no quantity is set.
    if (!m_quantity) return 0;
    CUnitSelectDialog dialog(m_quantity);
    // Must come before the dialog is shown, which selects this unit's row while it initialises.
    // Ending it other than by OK keeps the current unit.
    dialog.SetChosenUnit(m_unit);
    if (dialog.DoModalFor(this) == CVxlBaseDialog::kEndedByOK) SetUnit(dialog.GetChosenUnit());
    return 0;
}

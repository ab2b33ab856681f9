/*
 * Adds each visited quantity to a combo, with its pointer as item data.
 */
#include "ui/units/ComboQtyBuilder.h"

bool CComboQtyBuilder::EnterQuantity(IQuantity* quantity)
{
    m_combo->AddItem(quantity->GetName(), quantity);
    return true;
}

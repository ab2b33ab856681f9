/*
 * A combo box of the registered data types a user may select, with the type pointer as item data;
 * m_type follows both SetDataType and the user's own selection.
 */
#include "channels/controls/DataTypeCombo.h"

#include "core/AppContext.h"
#include "data/DataTypeRegistry.h"

void CDataTypeCombo::SetDataType(IDataType* type)
{
    if (type == m_type) return;
    m_type = type;
    SetEnabled(type != nullptr);
    // A type without an item is still kept in m_type, but the visible selection stays as it was.
    if (FindItemByData(type)) SelectItemData(type);
}

void CDataTypeCombo::Fill()
{
    IAppContext* context = GetAppContext();
    IDataTypeRegistry* registry = context ? context->GetDataTypeRegistry() : nullptr;
    if (!registry) return;
    for (int i = 0; i < registry->GetTypeCount(); ++i) {
        IDataType* type = nullptr;
        if (!registry->FindType(registry->GetTypeName(i), &type) || !type) continue;
        if (type->Supports(kDataTypeUserSelectable)) AddItem(type->GetDisplayName(), type);
        type->Release();   // the registry keeps the type for the items' lifetime
    }
}

void CDataTypeCombo::OnSelChange()
{
    m_type = static_cast<IDataType*>(GetSelectedData());
    CVxlComboBox::OnSelChange();
}

#include "channels/controls/DataTypeCombo.h"

#include "core/AppContext.h"
#include "data/DataTypeRegistry.h"

void CDataTypeCombo::SetDataType(IDataType* type)
{
    if (type == m_type) return;
    m_type = type;
    SetEnabled(type != nullptr);
    if (FindItemByData(type)) SelectItemData(type);
}

void CDataTypeCombo::Fill()
{
    IAppContext* context = GetAppContext();
    CDataTypeRegistry* registry = context ? context->GetDataTypeRegistry() : nullptr;
    if (!registry) return;
    for (const auto& [name, type] : registry->GetEntries()) {
        if (type->Supports(kDataTypeUserSelectable)) AddItem(type->GetDisplayName(), type.Get());
    }
}

void CDataTypeCombo::OnSelChange()
{
    m_type = static_cast<IDataType*>(GetSelectedData());
    CVxlComboBox::OnSelChange();
}

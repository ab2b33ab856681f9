#pragma once
// A drop-down list of the registered data types that hold samples (the
// real, integer and string types). Layouts create it as "CDataTypeCombo".

#include "ui/controls/VxlComboBox.h"

class IDataType;

class CDataTypeCombo : public CVxlComboBox {
public:
    IDataType* GetDataType() const { return m_type; }
    // Selects the type's entry; none disables the list.
    void SetDataType(IDataType* type);
    // One entry per type of the application's registry, in its order.
    void Fill();

protected:
    void OnSelChange() override;

private:
    IDataType* m_type = nullptr;   // not owned
};

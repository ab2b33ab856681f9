#pragma once
// "Math Constant Properties": the name, value and unit of one maths
// constant. It changes nothing itself: callers apply the results. The name
// must read as an identifier and the value as a number.

#include <string>

#include "ui/controls/VxlEdit.h"
#include "ui/dialogs/VxlLayoutDialog.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

class CChannelProfile;
class CMathConstant;
class CUnitsCombo;
class IUnit;

class CMathConstDialog : public CVxlLayoutDialog<CVxlOkCancelDialog> {
public:
    // The Name box: letters and digits of any alphabet, blank, "." and "_".
    class CNameEdit : public CVxlEdit {
    public:
        bool IsValidChar(wchar_t ch, tstring& message) override;
    };
    // The Value box: digits, "." (one only) and "-".
    class CValueEdit : public CVxlEdit {
    public:
        CValueEdit();
        bool IsValidChar(wchar_t ch, tstring& message) override;

    private:
        int OnChar(INT_PTR, INT_PTR ch, INT_PTR);
    };

    // From the constant (none: a new one) and the profile whose units are
    // offered.
    CMathConstDialog(CMathConstant* constant, CChannelProfile* profile);

    bool OnInitDialog() override;
    bool ValidateChanges() override;
    void ApplyChanges() override;

    const std::string& GetName() const { return m_name; }
    const std::string& GetValueText() const { return m_value; }
    // The data type's name, which a constant stores.
    const char* GetDataType() const;
    // Empty without a unit.
    std::string GetUnitSymbol() const;
    IUnit* GetUnit() const { return m_unit; }

    CVxlEdit* GetNameEdit() const { return m_nameEdit; }
    CVxlEdit* GetValueEdit() const { return m_valueEdit; }
    CUnitsCombo* GetUnitsCombo() const { return m_units; }

    // Runs the dialog over a constant and applies the result.
    static bool EditConstant(CMathConstant* constant, HWND parent);
    // Makes it the editor of every maths constant.
    static void InstallEditor();

private:
    bool Refuse(unsigned textId);
    int OnUnitChanged(INT_PTR, INT_PTR, INT_PTR);

    std::string m_name;
    std::string m_value;
    IUnit* m_unit = nullptr;                 // not owned
    CChannelProfile* m_profile;              // not owned
    CVxlEdit* m_nameEdit = nullptr;          // the windows belong to the layout
    CVxlEdit* m_valueEdit = nullptr;
    CUnitsCombo* m_units = nullptr;
};

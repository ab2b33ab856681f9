/*
 * Edits the name, value and unit of a math constant. The two edit boxes filter single characters
 * while typing, and ValidateChanges then checks the complete texts. ApplyChanges copies them into
 * members, from which EditConstant passes them to the constant after the dialog has ended with OK.
 * The unit does not wait for that: its member follows each selection in the combo box.
 */
#include "analysis/maths/MathConstDialog.h"

#include <cwctype>

#include "../res/MathsStrings.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelProfile.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataItem.h"
#include "data/IDataType.h"
#include "mathlang/constants/MathConstant.h"
#include "mathlang/constants/MathConstantList.h"
#include "mathlang/constants/MathEditors.h"
#include "platform/com/ComPtr.h"
#include "ui/units/UnitsCombo.h"

namespace {

constexpr int kHelpId = 58;

// Creates the two filtering edit boxes by the class names used in the layout and returns null for
// other names. It deletes itself, so it has to be allocated with new.
class CConstFactory final : public IComponentFactory {
public:
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        if (className == "CMathConstNameEdit") return new CMathConstDialog::CNameEdit;
        if (className == "CMathConstValueEdit") return new CMathConstDialog::CValueEdit;
        return nullptr;
    }
};

// Compares ranges because isalpha depends on the locale and is undefined for negative char values,
// which the bytes of a UTF-8 name can have.
bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Control characters (Ctrl+C, Ctrl+V, Ctrl+X, Backspace) pass to the box.
bool IsControl(wchar_t ch)
{
    return ch < L' ';
}

} // namespace

bool CMathConstDialog::CNameEdit::IsValidChar(wchar_t ch, tstring& message)
{
    // This is a first filter for single characters; ValidateChanges decides on the whole name and
    // is stricter.
    if (IsControl(ch) || std::iswalnum(static_cast<wint_t>(ch)) || ch == L' ' || ch == L'.' || ch == L'_') return true;
    message = LoadResourceString(IDS_MATHS_CONST_NAME_ILLEGAL);
    return false;
}

CMathConstDialog::CValueEdit::CValueEdit()
{
    CharEvent.AppendHandler(MakeEventHandler(this, &CValueEdit::OnChar));
}

bool CMathConstDialog::CValueEdit::IsValidChar(wchar_t ch, tstring& message)
{
    // There is no exponent letter here, so "1e5" cannot be typed. A minus passes at any place and
    // is left to the parser in ValidateChanges.
    if (IsControl(ch) || (ch >= L'0' && ch <= L'9') || ch == L'.' || ch == L'-') return true;
    message = LoadResourceString(IDS_MATHS_CONST_VALUE_INVALID);
    return false;
}

// The character comes in the second argument: with "1.5" in the box a point returns 1, while a "2"
// returns 0 and goes on to the box.
int CMathConstDialog::CValueEdit::OnChar(INT_PTR, INT_PTR ch, INT_PTR)
{
    // One decimal point: a second one typed is swallowed.
    return ch == L'.' && GetText().find(L'.') != tstring::npos ? 1 : 0;
}

CMathConstDialog::CMathConstDialog(CMathConstant* constant, CChannelProfile* profile)
    : CVxlLayoutDialog(L"mathconstdlg.ui", new CConstFactory), m_profile(profile)
{
    m_allowResize.Assign(false);
    m_defaultCX.Assign(180);
    m_defaultCY.Assign(160);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_MATHS_CONST_CAPTION).c_str());
    m_nameEdit = dynamic_cast<CVxlEdit*>(FindControl("Name"));
    m_valueEdit = dynamic_cast<CVxlEdit*>(FindControl("Value"));
    m_units = dynamic_cast<CUnitsCombo*>(FindControl("Units"));
    IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr;
    // The dialog works on copies and keeps no pointer to the constant, so cancelling leaves the
    // constant as it was.
    if (constant) {
        m_name = constant->GetName();
        m_value = constant->GetValue();
        m_unit = constant->GetUnitObject();
    } else if (quantities) {
        m_unit = quantities->FindUnit(std::string());
    }
    if (m_units) m_units->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CMathConstDialog::OnUnitChanged));
}

bool CMathConstDialog::OnInitDialog()
{
    CVxlLayoutDialog::OnInitDialog();
    if (m_nameEdit) m_nameEdit->SetText(FromUtf8(m_name));
    if (m_valueEdit) m_valueEdit->SetText(FromUtf8(m_value));
    if (m_units) {
        m_units->SetQuantityMgr(m_profile ? m_profile->GetQuantityMgr() : nullptr);
        m_units->SetUnit(m_unit);
    }
    return false;
}

int CMathConstDialog::OnUnitChanged(INT_PTR, INT_PTR, INT_PTR)
{
    // The handler is attached only when the combo box was found, so the pointer needs no test
    // here.
    m_unit = m_units->GetUnit();
    return 0;
}

const char* CMathConstDialog::GetDataType() const
{
    return kFloatTypeName;
}

std::string CMathConstDialog::GetUnitSymbol() const
{
    return m_unit ? m_unit->GetSymbol() : std::string();
}

// Returns false so that a failed check can show its message and leave ValidateChanges in one
// statement.
bool CMathConstDialog::Refuse(unsigned textId)
{
    ::MessageBoxW(m_hWnd, LoadResourceString(textId).c_str(), LoadResourceString(IDS_MATHS_ERROR_CAPTION).c_str(),
                  MB_OK);
    return false;
}

bool CMathConstDialog::ValidateChanges()
{
    const std::string name = ToUtf8(m_nameEdit ? m_nameEdit->GetText() : tstring());
    const tstring value = m_valueEdit ? m_valueEdit->GetText() : tstring();
    if (name.empty()) return Refuse(IDS_MATHS_CONST_NAME_MISSING);
    if (!(IsAsciiLetter(name[0]) || name[0] == '_')) return Refuse(IDS_MATHS_CONST_NAME_ILLEGAL);
    // The loop runs over UTF-8 bytes. Letters outside ASCII consist of bytes that match none of
    // the ranges, so they are refused; "_x1" passes and "2x" has already failed on its first
    // character.
    for (size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == ' ')) return Refuse(IDS_MATHS_CONST_NAME_ILLEGAL);
    }
    if (value.empty()) return Refuse(IDS_MATHS_CONST_VALUE_MISSING);
    // The float type's own parser judges the value, on an item created just for this check, so the
    // dialog has no number syntax of its own.
    IDataTypeRegistry* registry = GetAppContext()->GetDataTypeRegistry();
    platform::ComPtr<IDataType> type;
    platform::ComPtr<IDataItem> item;
    if (!registry || !registry->FindType(kFloatTypeName, &type) || !type ||
        FAILED(type->CreateItem(&item)) || !item)
        return Refuse(IDS_MATHS_CONST_VALUE_INVALID);
    int consumed = 0;
    if (!item->FromString(value.c_str(), &consumed)) return Refuse(IDS_MATHS_CONST_VALUE_INVALID);
    // The parser may stop early: if it reads 3 of the 5 characters of "1.5-2", the rest is refused
    // as trailing text.
    if (consumed < static_cast<int>(value.size())) return Refuse(IDS_MATHS_CONST_VALUE_TRAILING);
    return CVxlLayoutDialog::ValidateChanges();
}

void CMathConstDialog::ApplyChanges()
{
    CVxlLayoutDialog::ApplyChanges();
    if (m_nameEdit) m_name = ToUtf8(m_nameEdit->GetText());
    if (m_valueEdit) m_value = ToUtf8(m_valueEdit->GetText());
}

bool CMathConstDialog::EditConstant(CMathConstant* constant, HWND parent)
{
    if (!constant) return false;
    CMathConstantList* list = constant->GetList();
    // The units come from the profile of the constant's list; a constant outside a list gets a
    // null profile and so no quantity manager.
    CMathConstDialog dialog(constant, list ? list->GetChannelProfile() : nullptr);
    if (dialog.DoModal(parent) != kEndedByOK) return false;
    // The dialog has closed by now, so the message belongs to the parent window, and a refused
    // edit is reported to the caller as false.
    if (!constant->ApplyEdit(dialog.GetName(), dialog.GetValueText(), dialog.GetDataType(), dialog.GetUnitSymbol())) {
        ::MessageBoxW(parent, LoadResourceString(IDS_MATHS_CONST_NAME_TAKEN).c_str(),
                      LoadResourceString(IDS_MATHS_ERROR_CAPTION).c_str(), MB_OK);
        return false;
    }
    return true;
}

void CMathConstDialog::InstallEditor()
{
    SetMathItemEditor("MathConstant", [](IMathBase* item, HWND parent, IEditMathContext*) {
        // An item of another class becomes null in the cast, and EditConstant answers null with
        // false.
        return EditConstant(dynamic_cast<CMathConstant*>(item), parent);
    });
}

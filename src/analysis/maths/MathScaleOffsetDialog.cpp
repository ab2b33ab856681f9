/*
 * Edits a channel item's scale and offset as two numbers, with the offset's unit beside them in a
 * label. The label is working state as well as display: it names the unit the offset is currently
 * given in, and OnChannelChanged reads it to convert the number when another channel brings
 * another unit. The installed editor copies an item's values into the dialog, runs it modally and
 * writes them back if it ends with OK.
 */
#include "analysis/maths/MathScaleOffsetDialog.h"

#include "../res/MathsStrings.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathEditors.h"
#include "mathlang/items/MathScaleOffset.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlStatic.h"

namespace {

constexpr int kHelpId = 60;

} // namespace

CMathScaleOffsetDialog::CMathScaleOffsetDialog(CMathScaleOffset* item, CMathBlock* block, IEditMathContext* context)
    : CMathChannelItemDialog(L"mathscaleoffsetdlg.ui", item, block, context)
{
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_MATHS_SCALE_OFFSET_CAPTION).c_str());
    // A control missing from the layout, or of another type, leaves a null pointer; the getters
    // then answer a scale of 1, an offset of 0 and an empty unit, and the setters do nothing.
    m_scale = dynamic_cast<CVxlFloatEdit*>(FindControl("ScaleEDT"));
    m_offset = dynamic_cast<CVxlFloatEdit*>(FindControl("OffsetEDT"));
    m_unit = dynamic_cast<CVxlStatic*>(FindControl("OffsetUnitsLBL"));
    ResetValues();
}

float CMathScaleOffsetDialog::GetScale()
{
    return m_scale ? m_scale->GetValue() : 1.0f;
}

void CMathScaleOffsetDialog::SetScale(float scale)
{
    if (m_scale) m_scale->SetValue(scale);
}

float CMathScaleOffsetDialog::GetOffset()
{
    return m_offset ? m_offset->GetValue() : 0.0f;
}

void CMathScaleOffsetDialog::SetOffset(float offset)
{
    if (m_offset) m_offset->SetValue(offset);
}

std::string CMathScaleOffsetDialog::GetUnit() const
{
    return m_unit ? ToUtf8(m_unit->GetLabel()) : std::string();
}

void CMathScaleOffsetDialog::SetUnit(const std::string& unit)
{
    if (m_unit) m_unit->SetLabel(FromUtf8(unit).c_str());
}

void CMathScaleOffsetDialog::ResetValues()
{
    SetScale(1.0f);
    SetOffset(0.0f);
}

// Moves the offset to the new channel's unit, so 100 degC becomes 212 degF by way of SI. If a unit
// is unknown or the quantities differ, the number stays and just the label changes. The old label
// and offset must be read before SetUnit replaces the label.
void CMathScaleOffsetDialog::OnChannelChanged()
{
    CChannel* channel = GetResolvedChannel();
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    const std::string unit = descriptor ? descriptor->GetDisplayUnitName() : std::string();
    const std::string shown = GetUnit();
    if (unit == shown) return;
    CChannelProfile* profile = GetBlock() ? GetBlock()->GetProfile() : nullptr;
    IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr;
    IUnit* from = quantities && !shown.empty() ? quantities->FindUnit(shown) : nullptr;
    IUnit* to = quantities && !unit.empty() ? quantities->FindUnit(unit) : nullptr;
    // An absolute value: the units' own offsets take part (0 degC is 32 degF).
    if (from && to && from->GetQuantity() == to->GetQuantity()) SetOffset(to->FromSI(from->ToSI(GetOffset())));
    SetUnit(unit);
}

HWND CMathScaleOffsetDialog::GetValueFocus()
{
    return m_scale ? m_scale->GetHwnd() : nullptr;
}

bool CMathScaleOffsetDialog::ValidateChanges()
{
    return GetResolvedChannel() != nullptr && CMathChannelItemDialog::ValidateChanges();
}

void CMathScaleOffsetDialog::StoreValues(CMathExpression* item)
{
    // The unit goes along with the offset, which has no meaning without it. Items of another type
    // are left as they are.
    if (auto* scaleOffset = dynamic_cast<CMathScaleOffset*>(item)) scaleOffset->SetScaleOffset(GetScale(), GetOffset(), GetUnit());
}

void CMathScaleOffsetDialog::InstallEditor()
{
    SetMathItemEditor("MathScaleOffset", [](IMathBase* base, HWND parent, IEditMathContext* context) {
        auto* item = dynamic_cast<CMathScaleOffset*>(base);
        if (!item) return false;
        CMathScaleOffsetDialog dialog(item, item->GetBlock(), context);
        float scale = 1.0f, offset = 0.0f;
        std::string unit;
        item->GetScaleOffset(scale, offset, unit);
        // The name goes in before the numbers, so that the stored offset and unit stand even if
        // the channel change has touched the two fields.
        dialog.SetChannelName(item->GetName());
        dialog.SetScale(scale);
        dialog.SetOffset(offset);
        dialog.SetUnit(unit);
        dialog.SetActive(item->IsActive());
        if (dialog.DoModal(parent) != kEndedByOK) return false;
        dialog.StoreInItem(item);
        return true;
    });
}

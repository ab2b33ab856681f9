/*
 * Backs the controls that edit how a maths result channel is sampled and shown. The rate combo
 * carries each frequency in hertz as the item's data pointer, so filling and reading it share one
 * encoding. The descriptor functions reach a result's descriptor through the maths block's data
 * block and can add one that is absent. The others write display values to such a descriptor and
 * show in bold which of them it overrides.
 */
#include "analysis/maths/ResultChannelSettings.h"

#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/IDataType.h"
#include "mathlang/constants/MathBlock.h"
#include "ui/controls/BoldLabel.h"
#include "ui/controls/VxlComboBox.h"

namespace {

constexpr struct {
    const wchar_t* text;
    int hz;
} kRates[] = {{L"Auto", 0},     {L"1 Hz", 1},     {L"2 Hz", 2},     {L"5 Hz", 5},
              {L"10 Hz", 10},   {L"20 Hz", 20},   {L"25 Hz", 25},   {L"50 Hz", 50},
              {L"100 Hz", 100}, {L"200 Hz", 200}, {L"500 Hz", 500}, {L"1000 Hz", 1000}};

void* RateData(int hz)
{
    return reinterpret_cast<void*>(static_cast<INT_PTR>(hz));
}

CChannelDescriptorBlock* DescriptorsOf(CMathBlock* block)
{
    CDataBlock* data = block ? block->GetDataBlock() : nullptr;
    return data ? data->GetDescriptorBlock() : nullptr;
}

} // namespace

void FillRateCombo(CVxlComboBox* combo, int rate)
{
    if (!combo) return;
    combo->ResetContent();
    bool listed = false;
    for (const auto& entry : kRates) {
        combo->AddItem(entry.text, RateData(entry.hz));
        listed = listed || entry.hz == rate;
    }
    // A rate outside the table falls back to Auto: 20 selects "20 Hz", while 30 leaves listed
    // false and selects the item holding 0.
    combo->SelectItemData(RateData(listed ? rate : 0));
}

int GetSelectedRate(CVxlComboBox* combo)
{
    // A missing combo reads as 0, the same value as Auto.
    return combo ? static_cast<int>(reinterpret_cast<INT_PTR>(combo->GetSelectedData())) : 0;
}

CChannelDescriptor* FindResultDescriptor(CMathBlock* block, const CQualifiedName& name)
{
    CChannelDescriptorBlock* descriptors = DescriptorsOf(block);
    CChannelDescriptor* descriptor = nullptr;
    if (!descriptors || !name.IsValid() || !descriptors->FindDescriptor(name, &descriptor)) return nullptr;
    return descriptor;
}

CChannelDescriptor* FindOrCreateResultDescriptor(CMathBlock* block, const CQualifiedName& name)
{
    if (CChannelDescriptor* found = FindResultDescriptor(block, name)) return found;
    CChannelDescriptorBlock* descriptors = DescriptorsOf(block);
    // The lookup above also gives null for a missing descriptor block or an invalid name, so both
    // are ruled out before anything is created.
    if (!descriptors || !name.IsValid()) return nullptr;
    auto descriptor = std::make_unique<CChannelDescriptor>(name);
    descriptor->InitNumericDefaults();
    descriptor->SetDataTypeName(kFloatTypeName);
    return AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor, std::move(descriptor));
}

void WriteDisplaySettings(CChannelDescriptor* descriptor, const std::string& unit, int decimals, int colour)
{
    if (!descriptor) return;
    // The same three values are written twice, once for each state of kNoOverride; in each pass
    // the flag has to change before the setters run.
    for (bool own : {true, false}) {
        if (own) descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
        else descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
        descriptor->SetDisplayUnitName(unit);
        descriptor->SetDisplayDPS(decimals);
        descriptor->SetDisplayColorIndex(colour);
    }
}

void ShowOverriddenLabels(CChannelDescriptor* descriptor, CVxlStatic* unitLabel, CVxlStatic* decimalsLabel,
                          CVxlStatic* colourLabel)
{
    // A null descriptor overrides nothing, so all three labels lose their bold face.
    SetLabelBold(unitLabel, descriptor && descriptor->HasOverride(kPropDisplayUnit));
    SetLabelBold(decimalsLabel, descriptor && descriptor->HasOverride(kPropDisplayDPS));
    SetLabelBold(colourLabel, descriptor && descriptor->HasOverride(kPropDisplayColorIndex));
}

#include "data/setupsheet/DetailValues.h"

#include "DataMessages.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"

namespace {

// The layer's descriptor of the name; a new one is added to the layer, a
// found one is not added again.
CChannelDescriptor* FindOrAddDescriptor(CChannelBlock* block, const std::string& name, bool numeric)
{
    CDataLayer* layer = block->GetLayer();
    CChannelDescriptorBlock* descriptors = layer ? layer->GetDescriptorBlock() : nullptr;
    if (!descriptors) return nullptr;
    const CQualifiedName id(name.c_str());
    CChannelDescriptor* descriptor = nullptr;
    if (descriptors->FindDescriptor(id, &descriptor)) return descriptor;
    std::unique_ptr<CChannelDescriptor> created;
    if (numeric) created = std::make_unique<CNumericChannelDescriptor>(id);
    else created = std::make_unique<CStringChannelDescriptor>(id);
    return AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor, std::move(created));
}

}  // namespace

void AddNumericDetailValue(CChannelBlock* block, const std::string& name, double value, const std::string& unit,
                           int places)
{
    if (!block) return;
    CChannelProfile* profile = block->GetProfile();
    IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr;
    IUnit* found = quantities ? quantities->FindUnit(unit) : nullptr;
    const std::string symbol = found ? found->GetSymbol() : std::string();
    if (!found) {
        CDataSource* source = block->GetDataSource();
        const tstring path = source ? source->GetPath() : tstring();
        LogDataMessage(LogLevel::Warning, IDS_UNKNOWN_UNIT, path.c_str(), FromUtf8(unit).c_str(),
                       FromUtf8(name).c_str());
    }
    CChannelDescriptor* descriptor = FindOrAddDescriptor(block, name, true);
    if (!descriptor) return;
    descriptor->SetDataTypeName(kFloatTypeName);
    descriptor->RemoveOverride(kPropDisplayDPS);
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    descriptor->SetDisplayUnitName(symbol);
    descriptor->SetDisplayDPS(places);
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    block->AddChannel(std::make_unique<CNumericDetailChannel>(descriptor, static_cast<float>(value), symbol));
}

void AddStringDetailValue(CChannelBlock* block, const std::string& name, const tstring& text)
{
    if (!block) return;
    CChannelDescriptor* descriptor = FindOrAddDescriptor(block, name, false);
    if (!descriptor) return;
    descriptor->SetDataTypeName(kStringTypeName);
    block->AddChannel(std::make_unique<CStringDetailChannel>(descriptor, text));
}

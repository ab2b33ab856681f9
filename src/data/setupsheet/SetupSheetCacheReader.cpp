#include "data/setupsheet/SetupSheetCacheReader.h"

#include <vector>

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
#include "data/setupsheet/LogMoment.h"
#include "data/setupsheet/SetupSheetCache.h"

void CSetupSheetCacheReader::ReadSetupSheetCache(CDataSource* source)
{
    if (!source) return;
    std::vector<uint8_t> bytes;
    if (!setupsheet::ReadCacheFile(m_path, bytes)) return;
    setupsheet::CacheContent content;
    if (!setupsheet::DecodeCache(bytes.data(), bytes.size(), content)) return;
    DATE moment = 0;
    if (!ReadLogMoment(source, moment)) return;
    const setupsheet::CachedDate* date = setupsheet::SelectDate(content, moment);
    if (!date) return;

    m_source = source;
    m_layer = source->GetSetupSheetLayer();
    CChannelProfile* profile = source->GetProfile();
    m_quantities = profile ? profile->GetQuantityMgr() : nullptr;
    for (const setupsheet::CachedChannel& channel : date->channels) {
        const setupsheet::CachedValue& value = *channel.value;
        if (value.kind == setupsheet::CachedValue::Kind::Numeric)
            ApplyCachedNumericValue(channel.name, value.number, value.unit, value.places);
        else
            ApplyCachedStringValue(channel.name, value.text);
    }
}

CChannelDescriptor* CSetupSheetCacheReader::FindOrAddDescriptor(const std::string& name, bool numeric)
{
    CChannelDescriptorBlock* descriptors = m_layer->GetDescriptorBlock();
    const CQualifiedName id(name.c_str());
    CChannelDescriptor* descriptor = nullptr;
    if (descriptors->FindDescriptor(id, &descriptor)) return descriptor;
    descriptor = numeric ? static_cast<CChannelDescriptor*>(new CNumericChannelDescriptor(id))
                         : new CStringChannelDescriptor(id);
    if (descriptors->AddDescriptor(descriptor)) return descriptor;
    delete descriptor;
    return nullptr;
}

void CSetupSheetCacheReader::ApplyCachedNumericValue(const std::string& name, double value, const std::string& unit,
                                                     int places)
{
    IUnit* found = m_quantities ? m_quantities->FindUnit(unit) : nullptr;
    const std::string symbol = found ? found->GetSymbol() : std::string();
    if (!found)
        LogDataMessage(kLogWarning, IDS_UNKNOWN_UNIT, m_source->GetPath().c_str(), FromUtf8(unit).c_str(),
                       FromUtf8(name).c_str());
    CChannelDescriptor* descriptor = FindOrAddDescriptor(name, true);
    if (!descriptor) return;
    descriptor->SetDataTypeName(kFloatTypeName);
    descriptor->SetDisplayUnitName(symbol);
    descriptor->RemoveOverride(kPropDisplayDPS);
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    descriptor->SetDisplayDPS(places);
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    auto* channel = new CNumericDetailChannel(descriptor, static_cast<float>(value), symbol);
    if (!m_layer->GetChannelBlock()->AddChannel(channel)) delete channel;
}

void CSetupSheetCacheReader::ApplyCachedStringValue(const std::string& name, const std::string& text)
{
    CChannelDescriptor* descriptor = FindOrAddDescriptor(name, false);
    if (!descriptor) return;
    descriptor->SetDataTypeName(kStringTypeName);
    auto* channel = new CStringDetailChannel(descriptor, FromUtf8(text));
    if (!m_layer->GetChannelBlock()->AddChannel(channel)) delete channel;
}

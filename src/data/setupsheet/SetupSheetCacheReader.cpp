/*
 * Copies the setup sheet values cached in a file into a data source's setup sheet channel block.
 * The log's moment selects one dated set from the decoded cache, and each channel in that set
 * becomes a numeric or a text detail value. A step that fails ends the read before the block is
 * touched.
 */
#include "data/setupsheet/SetupSheetCacheReader.h"

#include <vector>

#include "core/TextConversion.h"
#include "data/ChannelBlock.h"
#include "data/DataSource.h"
#include "data/setupsheet/DetailValues.h"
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

    CChannelBlock* block = source->GetSetupSheetChannelBlock();
    for (const setupsheet::CachedChannel& channel : date->channels) {
        const setupsheet::CachedValue& value = *channel.value;
        // A value of another kind is taken as text, which is converted from UTF-8.
        if (value.kind == setupsheet::CachedValue::Kind::Numeric)
            AddNumericDetailValue(block, channel.name, value.number, value.unit, value.places);
        else
            AddStringDetailValue(block, channel.name, FromUtf8(value.text));
    }
}

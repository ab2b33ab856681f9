// The channel records of a logged-data file: names, units, device tables,
// the import map, descriptors and the measured channels.
#include "data/ldfile/LogFileReader.h"

#include <algorithm>

#include "DataMessages.h"
#include "core/GlobalNames.h"
#include "core/TextConversion.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypes.h"
#include "data/devices/DeviceBitChannelTable.h"
#include "data/files/ImportMap.h"
#include "data/ldfile/LdRecordChain.h"
#include "data/ldfile/LdTextFields.h"
#include "data/devices/LogChannelMap.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"

namespace vxlver0 {

namespace {

// Compared with the version passed to ReadChannels: a "Zorvik" log below 321 has a user channel's
// name replaced by the device map's name, and from 321 on a name the user has changed is kept.
constexpr int kUserChannelsFromVersion = 321;

// For these device types ReadChannels takes the first map entry found for the channel id, whatever
// name the record carries. Other types must match an entry by name as well.
bool IsMappedByNumber(const tstring& deviceType)
{
    return deviceType == L"Zorvik" || deviceType == L"Zorv" || deviceType == L"Quaz" || deviceType == L"Quazix";
}

// The answer is handed unchanged to each CMeasuredBitChannel that ReadChannels and AddBitChannels
// create.
bool HasEverySampleValid(const tstring& deviceType)
{
    return deviceType == L"Quaz" || deviceType == L"Quazix";
}

// Channel ids 22 to 25 and 165 to 168 of newer "Zorvik" devices are user
// channels 1 to 8; 0 for any other id.
int UserChannelNumber(int id)
{
    if (id >= 22 && id <= 25) return id - 21;
    if (id >= 165 && id <= 168) return id - 160;
    return 0;
}

CQualifiedName NameId(const std::string& name)
{
    return CQualifiedName(name.c_str());
}

}  // namespace

// Walks the record chain from firstOffset and turns usable records into a descriptor and a
// channel, in the layer's logged or status blocks. The header, the detail texts and m_source must
// be in place before the call, because the device type, serial number and time scale come from
// them. A record that can't be used is skipped and the walk goes on, so one bad record doesn't
// cost the rest. The beacon's rate and the statistics are settled after the walk, when all the
// records have been seen.
void CLogFileReader::ReadChannels(uint32_t firstOffset, CDataLayer* layer, int version, int recordCount)
{
    if (!(m_flags & (kFullRead | kLapInformation))) return;
    CChannelDescriptorBlock* loggedDescriptors = layer->GetLoggedDescriptorBlock();
    CChannelBlock* loggedChannels = layer->GetLoggedChannelBlock();
    CChannelDescriptorBlock* statusDescriptors = layer->GetStatusDescriptorBlock();
    CChannelBlock* statusChannels = layer->GetStatusChannelBlock();
    if (!loggedDescriptors || !loggedChannels || !statusDescriptors || !statusChannels) return;
    const tstring deviceType = GetDetailText(L"Device Type");
    const tstring deviceVersion = GetDetailText(L"Device Version");
    const int32_t serial = m_header.GetI32(ldformat::header::kSerialNumber);
    const double timeScale = m_source->GetTimeScale();
    const bool everySampleValid = HasEverySampleValid(deviceType);
    bool firstRecord = true;
    // Stays 0 when the first usable record that is not a beacon has no positive rate; the end
    // marker then falls on the start marker.
    double logDuration = 0.0;
    CMeasuredBeaconChannel* beacon = nullptr;
    CMeasuredChannel* companion = nullptr;

    CLdRecordChain chain(m_file, m_haveFileSize ? m_fileSize : 0, firstOffset);
    CLdChannelRecord record;
    uint32_t recordOffset = 0;
    for (;;) {
        // The record count limits "Zorv" logs alone; other types run until the chain stops. The
        // count drops before a record is looked at, so skipped records use it up too: with a count
        // of 2, the third pass ends the loop.
        if (deviceType == L"Zorv" && recordCount-- < 1) break;
        if (!chain.Next(record, recordOffset)) break;
        const int id = record.GetChannelId();
        if (id == 0) continue;
        if (record.HasEmptyName()) {
            LogDataMessage(LogLevel::Warning, L"%1!s!: Ignoring log entry id=%2!d!.", m_source->GetPath().c_str(), id);
            continue;
        }
        const std::string nameField = record.GetNameField();
        const tstring messageName = CleanChannelName(ReadUtf8Text(nameField.data(), nameField.size()).c_str());
        // The samples actually read are two bytes each, whatever the size
        // field says.
        const int64_t count = std::max<int64_t>(record.GetSampleCount(), 0);
        // A size field of 1 with 100 samples still asks for 200 bytes after the data offset, and a
        // size of 4 asks for 400. The sum is made in 64 bits so that a large count doesn't wrap,
        // and a record ending exactly at the end of the file passes.
        const int64_t end = static_cast<int64_t>(record.GetDataOffset()) + std::max<int64_t>(record.GetSampleSize(), 2) * count;
        if (static_cast<uint64_t>(end) > m_fileSize) {
            ++m_cutOff.channels;
            LogDataMessage(LogLevel::Warning, L"%1!s!: Missing data (truncated file ?) for log entry id=%2!s!.",
                           m_source->GetPath().c_str(), messageName.c_str());
            continue;
        }
        if (serial == 1 && version == 121) {
            const int32_t offset = record.GetTimeOffset();
            if (offset < 0 ||
                (offset > 0 && record.GetRate() > 0 && 1.0 / (timeScale * record.GetRate()) < offset * 1000000.0))
                record.SetTimeOffset(0);
        }
        // A record marked as both beacon and status counts as a beacon. Beacons therefore go to
        // the logged blocks, which the later RemoveChannel calls on loggedChannels rely on.
        const bool isBeacon = record.IsBeacon();
        const bool isStatus = record.IsStatus() && !isBeacon;
        CChannelDescriptorBlock* descriptors = isStatus ? statusDescriptors : loggedDescriptors;
        CChannelBlock* channels = isStatus ? statusChannels : loggedChannels;

        // The first record to pass the checks above, beacons aside, sets the length of the whole
        // log: 1000 samples at rate 100 give 10000000. The start and end markers refer to the
        // block this record belongs to. This comes before the flag test below because a read for
        // lap information needs the limits too.
        if (firstRecord && !isBeacon) {
            firstRecord = false;
            if (record.GetRate() > 0) logDuration = record.GetSampleCount() * 1000000.0 / record.GetRate();
            if (COriginMarker* origin = m_source->GetOriginMarker()) {
                std::unique_ptr<CMarker> start = origin->CreateChild(0.0);
                start->SetClassName(L"SOL");
                start->SetChannelBlock(channels);
                std::unique_ptr<CMarker> finish = origin->CreateChild(timeScale * logDuration);
                finish->SetClassName(L"EOL");
                finish->SetEndLimit();
                finish->SetChannelBlock(channels);
                if (CMarkerBlock* markers = layer->PeekMarkerBlock()) markers->SetLimits(std::move(start), std::move(finish));
            }
        }
        // Without a full read, records other than beacons have done their work once the limits are
        // set. Beacons go on, since the laps depend on them.
        if (!(m_flags & kFullRead) && !isBeacon) continue;

        std::string name = MakeFieldText(nameField);
        const std::string unitField = record.GetUnitField();
        const std::string unitText = ReadOemText(unitField.data(), unitField.size());
        std::string quantitySymbol;
        std::string unitSymbol;
        // An unknown unit draws a warning but doesn't drop the channel.
        if (!LookupUnit(m_quantities, unitText, quantitySymbol, unitSymbol)) {
            LogDataMessage(LogLevel::Warning, IDS_UNKNOWN_UNIT, m_path.c_str(), FromUtf8(unitText).c_str(),
                           messageName.c_str());
        }
        // Below zero means not chosen yet. The device map may set a mode; otherwise the default
        // for the quantity is taken further down, after the import map has had its chance to
        // change the unit.
        int interpolation = -1;
        const CLogChannelMapItemList mapItems = GetLogChannelMap().FindById(id);
        if (IsMappedByNumber(deviceType)) {
            if (!mapItems.empty()) {
                const CLogChannelMapItem* item = mapItems.front();
                if (item->flags & CLogChannelMapItem::kHasXName) {
                    const int user = UserChannelNumber(id);
                    // A user channel of a newer "Zorvik" takes the map's name only while it still
                    // has its default one. Id 23 is user channel 2, so "User Channel 2" is
                    // replaced, but a name typed in by the user stays.
                    if (deviceType != L"Zorvik" || version < kUserChannelsFromVersion || user == 0 ||
                        name == ToUtf8(FormatString(L"User Channel %d", user)))
                        name = item->xName;
                }
                if (item->flags & CLogChannelMapItem::kHasXUnit) LookupUnit(m_quantities, item->xUnit, quantitySymbol, unitSymbol);
                if (item->flags & CLogChannelMapItem::kHasXUpSample) interpolation = item->xUpSample;
            }
        } else if (const CLogChannelMapItem* item = CLogChannelMap::FindByName(mapItems, name)) {
            if (item->flags & CLogChannelMapItem::kHasXName) name = item->xName;
        }

        // These hold the name and unit after the device map but before the import map, so the
        // logged name stored in a renamed descriptor is the device map's name, not the raw field.
        const std::string loggedName = name;
        const std::string loggedUnit = unitSymbol;
        bool renamed = false;
        bool unitReplaced = false;
        // The lookup goes by the name the device map has produced, so import entries must be
        // written against that name.
        if (const CImportMapItem* entry = m_importMap ? m_importMap->Lookup(name) : nullptr) {
            if (!entry->to.empty() && entry->to != name) {
                name = entry->to;
                renamed = true;
            }
            // An entry marked unitlessOnly supplies a unit just where the log gave none; other
            // entries replace the logged unit.
            if (!entry->unit.empty() && (!entry->unitlessOnly || unitSymbol.empty())) {
                LookupUnit(m_quantities, entry->unit, quantitySymbol, unitSymbol);
                unitReplaced = true;
            }
        }
        if (interpolation < 0) interpolation = DefaultInterpolationMode(quantitySymbol);

        // The beacon is always known by its internal name: a beacon record named
        // like another channel (or like the beacon's companion) must not take
        // over that channel's descriptor.
        const std::string descriptorName = isBeacon ? std::string(ChannelNames().BeaconInternal.GetNameA()) : name;
        CChannelDescriptor* descriptor = nullptr;
        std::unique_ptr<CChannelDescriptor> created;
        // A descriptor already in the block is reused with its display settings as they are. The
        // unit, decimals, colour and interpolation worked out above reach the descriptor only when
        // it is created here.
        if (!descriptors->FindDescriptor(NameId(descriptorName), &descriptor)) {
            created = std::make_unique<CChannelDescriptor>(NameId(descriptorName));
            descriptor = created.get();
            created->InitNumericDefaults();
            if (isBeacon) {
                created->SetDataTypeName(kBeaconTypeName);
            } else {
                created->SetDataTypeName(isStatus ? kIntegerTypeName : kFloatTypeName);
            }
            created->SetDisplayUnitName(unitSymbol);
            created->SetDisplayDPS(std::max<int>(record.GetExponent(), 0));
            created->SetDisplayColorIndex(DefaultColorIndexForName(id, FromUtf8(name)));
            created->SetInterpolationMode(interpolation);
            if (renamed) created->SetLoggedName(FromUtf8(loggedName));
            if (unitReplaced) created->SetLoggedUnit(loggedUnit);
        }

        std::unique_ptr<CChannel> channel;
        std::unique_ptr<CMeasuredChannel> newCompanion;
        if (isBeacon) {
            // A later beacon record replaces the earlier one and its companion.
            if (beacon) loggedChannels->RemoveChannel(beacon);
            if (companion) loggedChannels->RemoveChannel(companion);
            beacon = nullptr;
            companion = nullptr;
            channel = std::make_unique<CMeasuredBeaconChannel>(descriptor, record);
            // The companion clones the beacon's descriptor, which "created" may still own at this
            // point, so this must come before that pointer is moved into the block. A read for lap
            // information makes no companion.
            if (m_flags & kFullRead) newCompanion = MakeBeaconCompanion(loggedDescriptors, descriptor, record, unitSymbol);
        } else if (!isStatus) {
            CLdChannelRecord copy = record;
            if (const CDeviceBitChannelInfo* info = FindBitChannels(deviceType, deviceVersion)) {
                // Once at least one bit channel exists, the word they share becomes an integer
                // channel with interpolation mode 1 and no offset. The bits are taken from the
                // untouched record, and the change is made on the copy. The integer type also
                // keeps the word out of ReadChannelStatistics.
                if (AddBitChannels(statusDescriptors, statusChannels, info, record, everySampleValid)) {
                    descriptor->SetDataTypeName(kIntegerTypeName);
                    descriptor->SetInterpolationMode(1);
                    copy.SetOffset(0);
                }
            }
            channel = std::make_unique<CMeasuredChannel>(descriptor, copy, unitSymbol);
        } else {
            channel = std::make_unique<CMeasuredBitChannel>(descriptor, record, everySampleValid);
        }

        // A refused descriptor takes the channels made for it along.
        if (created && !descriptors->AddDescriptor(std::move(created))) continue;
        // The blocks own the channels from here on. The beacon and companion pointers merely refer
        // to them, and are cleared whenever those channels are removed.
        CChannel* added = AddOwned(channels, &CChannelBlock::AddChannel, std::move(channel));
        if (!added) continue;
        if (isBeacon) {
            // A later beacon record takes over as the log's beacon channel.
            beacon = static_cast<CMeasuredBeaconChannel*>(added);
            companion = newCompanion ? AddOwned(loggedChannels, &CChannelBlock::AddChannel,
                                                std::move(newCompanion)) : nullptr;
        }
    }

    // Channels read before the chain broke off are kept in each case. Only a record outside the
    // file marks the log as cut off; a loop or too many records just draws a warning.
    switch (chain.GetStop()) {
    case CLdRecordChain::Stop::OutsideFile:
        m_cutOff.parts = true;
        LogDataMessage(LogLevel::Warning, IDS_RECORD_OUTSIDE_FILE, m_path.c_str(), chain.GetStopOffset());
        break;
    case CLdRecordChain::Stop::Loop:
        LogDataMessage(LogLevel::Warning, IDS_RECORD_CHAIN_LOOPS, m_path.c_str(), chain.GetStopOffset());
        break;
    case CLdRecordChain::Stop::TooMany:
        LogDataMessage(LogLevel::Warning, IDS_TOO_MANY_RECORDS, m_path.c_str(), CLdRecordChain::kMaxRecords);
        break;
    default:
        break;
    }
    // This waits for the end of the chain because the record that sets logDuration may come after
    // the beacon's. The beacon's rate is fixed first, as the companion copies the result.
    if (beacon) {
        beacon->FixRate(logDuration);
        if (companion) companion->SetLoggedRate(beacon->GetLoggedRate());
    }
    if (m_flags & kFullRead) ReadChannelStatistics(loggedChannels);
}

// Gives the float channels their statistics without decoding whole channels into arrays. Results
// kept from an earlier opening of the same file are used first; the remaining channels are
// gathered and read in one go, so the file is passed over once rather than once per channel.
void CLogFileReader::ReadChannelStatistics(CChannelBlock* channels)
{
    const ldstatistics::FileIdentity file = ldstatistics::FileIdentity::Of(m_file, m_path);
    // Both lists grow together: unknown[i] is the channel whose samples are samples[i], and
    // ReadStatistics returns its results in the same order.
    std::vector<CMeasuredChannel*> unknown;
    std::vector<ldstatistics::ChannelSamples> samples;
    for (const auto& [name, channel] : channels->GetChannelMap()) {
        // Channels of another class, and those with a beacon or integer type, are left without
        // logged statistics here.
        auto* measured = dynamic_cast<CMeasuredChannel*>(channel.get());
        if (!measured || !measured->GetDescriptor() || measured->GetDescriptor()->GetDataTypeName() != kFloatTypeName)
            continue;
        const CLdChannelRecord& record = measured->GetRecord();
        const dataarray::CRawScaler scaler(measured->GetRawBlock(nullptr, 0));
        // Only words the array will read in place: aligned, with a scaling it can use.
        if (record.GetSampleCount() <= 0 || record.GetDataOffset() % 2 != 0 || !scaler.CanView()) continue;
        const ldstatistics::ChannelSamples these(record.GetDataOffset(), static_cast<uint32_t>(record.GetSampleCount()),
                                                 scaler);
        ldstatistics::Statistics statistics(0.0f, 0.0f, 0);
        if (ldstatistics::FindKept(file, these, statistics)) {
            measured->SetLoggedStatistics(statistics);
            continue;
        }
        unknown.push_back(measured);
        samples.push_back(these);
    }
    std::vector<ldstatistics::Statistics> read;
    // When the read fails, the channels in the list get no statistics and nothing is kept, while
    // those already served from the kept results retain theirs.
    if (samples.empty() || !ldstatistics::ReadStatistics(m_file, samples, read)) return;
    for (size_t i = 0; i < unknown.size(); ++i) {
        unknown[i]->SetLoggedStatistics(read[i]);
        ldstatistics::Keep(file, samples[i], read[i]);
    }
}

// Builds a plain measured channel over the beacon's own samples, under the public beacon name.
// Returns null when the block refuses the descriptor, and the beacon is then added without a
// companion.
std::unique_ptr<CLogFileReader::CMeasuredChannel> CLogFileReader::MakeBeaconCompanion(CChannelDescriptorBlock* descriptors,
                                                                     CChannelDescriptor* beaconDescriptor,
                                                                     const CLdChannelRecord& record,
                                                                     const std::string& unitSymbol)
{
    CChannelDescriptor* descriptor = nullptr;
    // A descriptor from an earlier beacon record is found again here, so replacing the beacon
    // doesn't add a second one.
    if (!descriptors->FindDescriptor(ChannelNames().Beacon, &descriptor)) {
        std::unique_ptr<CChannelDescriptor> clone = beaconDescriptor->Clone();
        clone->SetId(ChannelNames().Beacon);
        clone->SetDataTypeName(kIntegerTypeName);
        descriptor = AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor, std::move(clone));
        if (!descriptor) return nullptr;
    }
    CLdChannelRecord copy = record;
    // The raw limits are opened to the full range of a signed 16-bit word, in place of the limits
    // the beacon record carries.
    copy.SetLowestRaw(-32768);
    copy.SetHighestRaw(32767);
    return std::make_unique<CMeasuredChannel>(descriptor, copy, unitSymbol);
}

const CDeviceBitChannelInfo* CLogFileReader::FindBitChannels(const tstring& deviceType, const tstring& deviceVersion)
{
    return GetDeviceBitChannelTable().Find(deviceType, ParseDeviceVersion(deviceVersion));
}

// Adds one channel for each bit the device table lists under the record's id; all of them read the
// same logged words. Returns true when at least one was added, which tells ReadChannels to treat
// the word as an integer. A bit whose descriptor is refused is skipped and the others still get
// their turn.
bool CLogFileReader::AddBitChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels,
                                    const CDeviceBitChannelInfo* info, const CLdChannelRecord& record,
                                    bool everySampleValid)
{
    const int id = record.GetChannelId();
    if (id == 0 || !info) return false;
    bool added = false;
    for (const CBitChannelInfo* bit : info->FindBitChannels(id)) {
        CChannelDescriptor* descriptor = nullptr;
        if (!descriptors->FindDescriptor(NameId(bit->name), &descriptor)) {
            auto created = std::make_unique<CChannelDescriptor>(NameId(bit->name));
            created->InitNumericDefaults();
            created->SetDataTypeName(kIntegerTypeName);
            created->SetDisplayDPS(0);
            created->SetDisplayColorIndex(DefaultColorIndexForName(id, tstring()));
            created->SetInterpolationMode(1);
            descriptor = AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor, std::move(created));
            if (!descriptor) continue;
        }
        CLdChannelRecord copy = record;
        // The mask travels in the multiplier field of the bit's own copy of the record. The field
        // is signed, so a mask of 0x8000 is stored as -32768 with the same bits.
        copy.SetMultiplier(static_cast<int16_t>(bit->mask));
        copy.SetOffset(0);
        if (channels->AddChannel(std::make_unique<CMeasuredBitChannel>(descriptor, copy, everySampleValid))) added = true;
    }
    return added;
}

}  // namespace vxlver0

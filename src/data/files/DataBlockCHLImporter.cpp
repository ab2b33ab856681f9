/*
 * Imports channel descriptors from a binary channel file into the current data block. Import opens
 * the file and lets ReadChlChannels call back for each channel; ReadChannel turns the body into a
 * descriptor and adds it to the block's descriptors. SetDataBlock must have supplied a block
 * beforehand.
 */
#include "data/files/DataBlockCHLImporter.h"

#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/files/ChlFile.h"
#include "data/DataBlock.h"
#include "data/devices/DeviceUnitTable.h"
#include "data/IDataType.h"

namespace {

constexpr int kBeaconTypeCode = 110;

}  // namespace

const char* CDataBlockCHLImporter::GetDataTypeName(int typeCode)
{
    return typeCode == kBeaconTypeCode ? kBeaconTypeName : kFloatTypeName;
}

bool CDataBlockCHLImporter::Import(const wchar_t* path)
{
    if (!m_block || !path) return false;
    CFileHandle file;
    if (!file.OpenForReading(path)) return false;
    ReadChlChannels(file, [this](int number, const CChlChannelBody& body) {
        // The record number becomes the display priority, so channels keep their file order. A
        // null result means nothing was added and there is nothing to number.
        if (CChannelDescriptor* descriptor = ReadChannel(body)) descriptor->SetIntProperty(kPropDisplayPriority, number);
    });
    return true;
}

CChannelDescriptor* CDataBlockCHLImporter::ReadChannel(const CChlChannelBody& body)
{
    auto descriptor = std::make_unique<CChannelDescriptor>(CQualifiedName(body.GetName().c_str()));
    descriptor->SetDataTypeName(GetDataTypeName(body.GetTypeCode()));
    // Indices outside the device unit table leave the unit and limits out.
    if (const DeviceUnitEntry* unit = GetUnitEntry(body.GetQuantityIndex(), body.GetUnitIndex()))
        descriptor->SetDisplayUnitName(unit->symbol);
    descriptor->SetDisplayDPS(body.GetDisplayDecimals());
    // The limits are converted to the quantity's default unit, not to the display unit set above.
    // Without a default unit ConvertToUnit returns 0 for both.
    const DeviceUnitEntry* base = GetDefaultUnitEntry(body.GetQuantityIndex());
    descriptor->SetDisplayMin(static_cast<float>(ConvertToUnit(body.GetDisplayMinimum(), base, body.GetLimitDecimals())));
    descriptor->SetDisplayMax(static_cast<float>(ConvertToUnit(body.GetDisplayMaximum(), base, body.GetLimitDecimals())));
    descriptor->SetInterpolationMode(body.GetInterpolationSwitch() != 0 ? 1 : 3);
    // An id already held: the file's second record of a name adds nothing.
    return AddOwned(m_block->GetDescriptorBlock(), &CChannelDescriptorBlock::AddDescriptor, std::move(descriptor));
}

/*
 * Reads and writes the channel descriptor kept for a named output of a maths item. Both directions
 * reach the descriptor block through the item's data block and do nothing while there is none.
 * Loading does not replace a descriptor the block already has for that name.
 */
#include "mathlang/items/MathItemOutputs.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/items/MathItem.h"

namespace {

CChannelDescriptorBlock* DescriptorsOf(CMathItem* item)
{
    CDataBlock* dataBlock = item->GetDataBlock();
    return dataBlock ? dataBlock->GetDescriptorBlock() : nullptr;
}

}  // namespace

void LoadNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkReader* reader)
{
    CChannelDescriptorBlock* descriptors = DescriptorsOf(item);
    if (!descriptors) return;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        // The lookup runs again for each child, so once one descriptor is added, further
        // Descriptor children are passed over.
        if (!child->IsNamed("Descriptor") || descriptors->FindDescriptor(name, nullptr)) continue;
        auto descriptor = std::make_unique<CChannelDescriptor>(name);
        // Defaults go in first, so that what Load reads replaces them and not the reverse.
        descriptor->InitNumericDefaults();
        descriptor->Load(child);
        // The descriptor belongs to the output's name, also when the item
        // was renamed on paste after the descriptor was stored.
        descriptor->SetId(name);
        descriptors->AddDescriptor(std::move(descriptor));
    }
}

void SaveNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkWriter* writer)
{
    CChannelDescriptorBlock* descriptors = DescriptorsOf(item);
    CChannelDescriptor* descriptor = nullptr;
    if (!descriptors || !descriptors->FindDescriptor(name, &descriptor)) return;
    IChunkWriter* child = writer->CreateChild("Descriptor");   // owned by the writer
    if (child) descriptor->Save(child);
}

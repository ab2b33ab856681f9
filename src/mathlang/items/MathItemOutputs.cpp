#include "mathlang/items/MathItemOutputs.h"

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathItem.h"

namespace {

CChannelDescriptorBlock* DescriptorsOf(CMathItem* item)
{
    CDataBlock* dataBlock = item->GetDataBlock();
    return dataBlock ? dataBlock->GetDescriptorBlock() : nullptr;
}

}  // namespace

void CreateNamedOutputChannel(CMathItem* item, const CQualifiedName& name, CChannelDescriptorBlock* descriptors,
                              CChannelBlock* channels, std::vector<CMathChannel*>& results)
{
    results.clear();
    if (!item->IsActive()) return;
    CChannelDescriptor* descriptor = nullptr;
    if (!descriptors->FindDescriptor(name, &descriptor)) return;
    auto channel = new CMathChannel(descriptor, item);
    if (!channels->AddChannel(channel)) {
        delete channel;
        return;
    }
    results.push_back(channel);
}

void LoadNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkReader* reader)
{
    CChannelDescriptorBlock* descriptors = DescriptorsOf(item);
    if (!descriptors) return;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed("Descriptor") || descriptors->FindDescriptor(name, nullptr)) continue;
        auto descriptor = new CChannelDescriptor(name);
        descriptor->InitNumericDefaults();
        descriptor->Load(child);
        // The descriptor belongs to the output's name, also when the item
        // was renamed on paste after the descriptor was stored.
        descriptor->SetId(name);
        if (!descriptors->AddDescriptor(descriptor)) delete descriptor;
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

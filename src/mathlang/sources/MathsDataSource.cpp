/*
 * Adds calculated channels to the layers of a data source and lets a profile find descriptors in
 * its active source. After a successful open, each layer gets the channels of the source's own
 * maths and then those of the profile's global maths. Global channels live in child blocks named
 * after their maths file, and descriptor and channel blocks are kept in parallel.
 */
#include "mathlang/sources/MathsDataSource.h"

#include <algorithm>

#include "data/ChannelBlock.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"

CMathsDataSource::CMathsDataSource() : m_maths(this, L"Maths")
{
    m_maths.SetFlags(kLocalMathsFlags);
}

CMathsDataSource::~CMathsDataSource() = default;

bool CMathsDataSource::Open(const tstring& path, unsigned flags, IQuantityMgr* quantities, CImportMap* importMap)
{
    // The layers must be loaded before the merge can go through them.
    if (!CDataSource::Open(path, flags, quantities, importMap)) return false;
    MergeMaths();
    return true;
}

void CMathsDataSource::MergeMaths()
{
    for (auto& [name, layer] : GetLayerMap()) {
        MergeLocalMaths(layer.get());
        MergeGlobalMaths(layer.get());
    }
}

void CMathsDataSource::MergeLocalMaths(CDataLayer* layer)
{
    if (!layer) return;
    m_maths.BuildChannels(layer->GetLocalDescriptorBlock(), layer->GetLocalChannelBlock());
}

// Can be run again after the global maths changed: blocks of departed files are removed, and those
// of present files are replaced rather than doubled. Nothing happens if the profile, its maths or
// one of the layer's two maths blocks is missing.
void CMathsDataSource::MergeGlobalMaths(CDataLayer* layer)
{
    CChannelProfile* profile = GetProfile();
    CMathBlock* global = profile ? profile->GetMaths() : nullptr;
    CChannelDescriptorBlock* descriptors = layer ? layer->GetMathsDescriptorBlock() : nullptr;
    CChannelBlock* channels = layer ? layer->GetMathsChannelBlock() : nullptr;
    if (!global || !descriptors || !channels) return;
    // Blocks of maths files that left the global maths go first: their
    // channels refer to maths items that are gone. "Local" stays.
    auto inGlobal = [global](const tstring& name) {
        return name == L"Local" || std::any_of(global->GetChildren().begin(), global->GetChildren().end(),
                                               [&name](const auto& file) { return file->GetName() == name; });
    };
    // Counts down, because removing a block moves the later ones forward; counting up would skip
    // the neighbour of a removed block.
    for (int i = descriptors->GetBlockCount() - 1; i >= 0; --i) {
        CChannelDescriptorBlock* child = descriptors->GetBlock(i);
        if (child && !inGlobal(child->GetName())) descriptors->RemoveBlock(child);
    }
    for (int i = channels->GetBlockCount() - 1; i >= 0; --i) {
        CChannelBlock* child = nullptr;
        if (channels->GetBlock(i, &child) && !inGlobal(child->GetName())) channels->RemoveBlock(child);
    }
    // Each maths file gets a child block of its own name.
    for (const auto& file : global->GetChildren()) {
        CChannelDescriptorBlock* oldDescriptors = nullptr;
        // The old block of the same name has to go before the new one is added, or a repeated
        // merge would leave two.
        if (descriptors->FindBlock(file->GetName(), &oldDescriptors)) descriptors->RemoveBlock(oldDescriptors);
        CChannelBlock* oldChannels = nullptr;
        if (channels->FindBlock(file->GetName(), &oldChannels)) channels->RemoveBlock(oldChannels);
        CChannelDescriptorBlock* childDescriptors =
            AddOwned(descriptors, &CChannelDescriptorBlock::AddBlock,
                     std::make_unique<CChannelDescriptorBlock>(descriptors->GetDataBlock(), file->GetName()));
        // Without a descriptor block there is nothing to build into, so the loop goes on to the
        // next file.
        if (!childDescriptors) continue;
        CChannelBlock* childChannels =
            AddOwned(channels, &CChannelBlock::AddBlock, std::make_unique<CChannelBlock>(layer, file->GetName()));
        if (!childChannels) continue;
        file->BuildChannels(childDescriptors, childChannels);
    }
}

CMathsChannelProfile::CMathsChannelProfile() : m_maths(this)
{
    m_maths.SetFlags(kGlobalMathsFlags);
}

CMathsChannelProfile::~CMathsChannelProfile() = default;

// A given block limits the search to the base class lookup. Otherwise the layers of the active
// source come first, in the order of the layer map, and the profile's overrides are the fallback.
CChannelDescriptor* CMathsChannelProfile::FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block)
{
    if (block) return CChannelProfile::FindDescriptor(name, block);
    CChannelDescriptor* descriptor = nullptr;
    if (m_active) {
        for (auto& [layerName, layer] : m_active->GetLayerMap()) {
            CChannelDescriptorBlock* root = layer->GetDescriptorBlock();
            if (root && root->FindDescriptor(name, &descriptor)) return descriptor;
        }
    }
    return CChannelProfile::FindDescriptor(name, GetOverrides());
}

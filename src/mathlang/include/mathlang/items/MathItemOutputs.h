#pragma once
// What every item with one named output does with that name: its channel in
// a channel block, and its channel descriptor kept beside the item's keys in
// a "Descriptor" child chunk.

#include <vector>

#include "core/TextConversion.h"

class CChannelBlock;
class CMathChannel;
class CChannelDescriptorBlock;
class CMathItem;
class IChunkReader;
class IChunkWriter;

// Replaces the item's channels of the block's layer (results) by one
// channel of the name, when the item is active and the name has a
// descriptor.
void CreateNamedOutputChannel(CMathItem* item, const CQualifiedName& name, CChannelDescriptorBlock* descriptors,
                              CChannelBlock* channels, std::vector<CMathChannel*>& results);
// Each "Descriptor" child becomes the name's descriptor in the item's data
// block unless the name has one already.
void LoadNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkReader* reader);
// The name's descriptor, when there is one, as a "Descriptor" child.
void SaveNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkWriter* writer);

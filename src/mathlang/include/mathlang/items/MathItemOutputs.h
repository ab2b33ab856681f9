#pragma once
// What every item with one named output keeps of that name: its channel
// descriptor beside the item's keys in a "Descriptor" child chunk.

#include "core/TextConversion.h"

class CMathItem;
class IChunkReader;
class IChunkWriter;

// Each "Descriptor" child becomes the name's descriptor in the item's data
// block unless the name has one already.
void LoadNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkReader* reader);
// The name's descriptor, when there is one, as a "Descriptor" child.
void SaveNamedOutputDescriptor(CMathItem* item, const CQualifiedName& name, IChunkWriter* writer);

/*
 * Supplies two factory functions through a static table, so that code holding only the table can
 * create the marker and range group collections. A null layer becomes a null block and yields an
 * empty collection, not an error.
 */
#include "markers/automation/LayerGroupObjects.h"

#include "data/DataLayer.h"
#include "data/automation/LayerGroupMakers.h"
#include "markers/automation/ComMarkers.h"
#include "markers/automation/ComRanges.h"
#include "platform/com/ComObject.h"

namespace {

template <class Collection, class Face, class Block>
HRESULT MakeGroups(Block* block, Face** groups)
{
    *groups = nullptr;
    platform::ComPtr<Collection> made = platform::MakeComObject<Collection>();
    if (!made) return E_OUTOFMEMORY;
    made->Init(block);
    // QueryInterface takes the caller's reference; made drops its own on return, which also frees
    // the object if the query fails.
    return made->QueryInterface(__uuidof(Face), reinterpret_cast<void**>(groups));
}

HRESULT MakeMarkerGroups(CDataLayer* layer, IVxlMarkerGroups** groups)
{
    return MakeGroups<CComMarkerGroups>(layer ? layer->GetMarkerBlock() : nullptr, groups);
}

HRESULT MakeRangeGroups(CDataLayer* layer, IVxlRangeGroups** groups)
{
    return MakeGroups<CComRangeGroups>(layer ? layer->GetRangeBlock() : nullptr, groups);
}

constexpr LayerGroupMakers kMakers{&MakeMarkerGroups, &MakeRangeGroups};

} // namespace

void RegisterLayerGroupObjects()
{
    SetLayerGroupMakers(&kMakers);
}

void UnregisterLayerGroupObjects()
{
    // Clears the table only while it is still this one, so makers set by someone else stay.
    if (GetLayerGroupMakers() == &kMakers) SetLayerGroupMakers(nullptr);
}

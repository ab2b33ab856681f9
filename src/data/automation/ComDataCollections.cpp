/*
 * Exposes a data block's channel descriptors and a data source's layers to automation clients.
 * Both collections fill their item lists once, when given their block or source, and pass a shared
 * block watch to the items, which check for a vanished block before touching program objects.
 * Descriptor setters share one write path that handles the override flag, and adding or removing a
 * descriptor updates the block and the list together. Layers create their channel, marker and
 * range collections on first request and keep them.
 */
#include "data/automation/ComDataCollections.h"

#include <algorithm>
#include <memory>

#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/ChannelProfile.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/automation/ComChannels.h"
#include "data/automation/ComDataSource.h"
#include "data/automation/LayerGroupMakers.h"
#include "platform/com/Automation.h"

using platform::ComPtr;

void CComDescriptor::Bind(CChannelDescriptor* descriptor, const std::shared_ptr<CDataBlockWatch>& watch)
{
    m_descriptor.Reset(descriptor);
    m_watch = watch;
}

STDMETHODIMP CComDescriptor::get_Id(BSTR* id)
{
    if (!id) return E_POINTER;
    *id = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(m_descriptor->GetId().GetNameA()), id); });
}

// Every setter goes through here. The flag change before the write and its reverse after it belong
// together: the write runs between them, and the descriptor ends with the flag in the state the
// second call gives it.
template <class Write>
HRESULT CComDescriptor::WriteOwn(Write write)
{
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        m_descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
        write(*m_descriptor);
        m_descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
        return S_OK;
    });
}

STDMETHODIMP CComDescriptor::get_Color(LONG* color)
{
    if (!color) return E_POINTER;
    *color = 0;
    if (IsGone()) return RPC_E_DISCONNECTED;
    CChannelProfile* profile = m_descriptor->GetProfile();
    *color = static_cast<LONG>(profile ? profile->GetDescriptorColor(m_descriptor.Get()) : RGB(0, 0, 0));
    return S_OK;
}

STDMETHODIMP CComDescriptor::get_ColorIndex(int* index)
{
    if (!index) return E_POINTER;
    *index = 0;
    if (IsGone()) return RPC_E_DISCONNECTED;
    *index = m_descriptor->GetDisplayColorIndex();
    return S_OK;
}

STDMETHODIMP CComDescriptor::put_ColorIndex(int index)
{
    return WriteOwn([&](CChannelDescriptor& d) { d.SetDisplayColorIndex(index); });
}

STDMETHODIMP CComDescriptor::get_DPS(int* places)
{
    if (!places) return E_POINTER;
    *places = 0;
    if (IsGone()) return RPC_E_DISCONNECTED;
    *places = m_descriptor->GetDisplayDPS();
    return S_OK;
}

STDMETHODIMP CComDescriptor::put_DPS(int places)
{
    return WriteOwn([&](CChannelDescriptor& d) { d.SetDisplayDPS(places); });
}

STDMETHODIMP CComDescriptor::get_Interpolate(VARIANT_BOOL* interpolate)
{
    if (!interpolate) return E_POINTER;
    *interpolate = VARIANT_FALSE;
    if (IsGone()) return RPC_E_DISCONNECTED;
    *interpolate = m_descriptor->GetInterpolationMode() == 3 ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CComDescriptor::put_Interpolate(VARIANT_BOOL interpolate)
{
    // True stores mode 3 and false stores mode 1, so writing back a false that was read from some
    // other mode changes that mode to 1.
    return WriteOwn([&](CChannelDescriptor& d) { d.SetInterpolationMode(interpolate ? 3 : 1); });
}

// The property is stored in the unit's base scale and shown in the descriptor's unit: with scale
// 1.8 and offset 32, a stored 100 reads as 212. Without a unit the factors 1 and 0 leave the value
// as stored.
HRESULT CComDescriptor::ReadScale(const char* property, float* value)
{
    if (!value) return E_POINTER;
    *value = 0;
    if (IsGone()) return RPC_E_DISCONNECTED;
    float si = 0;
    m_descriptor->GetFloatProperty(property, si);
    float scale = 1, offset = 0;
    if (IUnit* unit = m_descriptor->GetUnit()) unit->GetConversion(&scale, &offset);
    *value = si * scale + offset;
    return S_OK;
}

// The inverse of ReadScale: with scale 1.8 and offset 32, writing 212 stores 100. Both must use
// the same unit, or a limit would not read back as written.
HRESULT CComDescriptor::WriteScale(const char* property, float value)
{
    return WriteOwn([&](CChannelDescriptor& d) {
        float scale = 1, offset = 0;
        if (IUnit* unit = d.GetUnit()) unit->GetConversion(&scale, &offset);
        // A scale of zero cannot be divided by, so the value is then stored as given.
        d.SetFloatProperty(property, scale != 0 ? (value - offset) / scale : value);
    });
}

STDMETHODIMP CComDescriptor::get_ScaleMin(float* value) { return ReadScale(kPropDisplayMin, value); }
STDMETHODIMP CComDescriptor::put_ScaleMin(float value) { return WriteScale(kPropDisplayMin, value); }
STDMETHODIMP CComDescriptor::get_ScaleMax(float* value) { return ReadScale(kPropDisplayMax, value); }
STDMETHODIMP CComDescriptor::put_ScaleMax(float value) { return WriteScale(kPropDisplayMax, value); }

STDMETHODIMP CComDescriptor::get_Unit(BSTR* unit)
{
    if (!unit) return E_POINTER;
    *unit = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(m_descriptor->GetDisplayUnitName()), unit); });
}

STDMETHODIMP CComDescriptor::put_Unit(BSTR unit)
{
    return WriteOwn([&](CChannelDescriptor& d) { d.SetDisplayUnitName(ToUtf8(platform::FromBstr(unit))); });
}

// The watch is set before any item is added, because AddItem hands it to each of them. Descriptors
// are listed by name without regard to case, independent of the map's own order; a null block
// leaves the list empty.
void CComDescriptors::SetDataBlock(CDataBlock* block)
{
    m_watch = CDataBlockWatch::Watch(block);
    CChannelDescriptorBlock* descriptors = block ? block->GetDescriptorBlock() : nullptr;
    if (!descriptors) return;
    std::vector<CChannelDescriptor*> listed;
    for (const auto& [key, descriptor] : descriptors->GetDescriptorMap()) listed.push_back(descriptor.get());
    std::sort(listed.begin(), listed.end(), [](CChannelDescriptor* a, CChannelDescriptor* b) {
        return _stricmp(a->GetId().GetNameA(), b->GetId().GetNameA()) < 0;
    });
    for (CChannelDescriptor* descriptor : listed) AddItem(descriptor);
}

// Appends to the end, so a descriptor added later follows the sorted ones. The returned pointer is
// borrowed: the reference in m_items keeps the object alive.
CComDescriptor* CComDescriptors::AddItem(CChannelDescriptor* descriptor)
{
    ComPtr<CComDescriptor> item = platform::MakeComObject<CComDescriptor>();
    if (!item) return nullptr;
    item->Bind(descriptor, m_watch);
    m_items.push_back(item);
    return item.Get();
}

// Goes through the watch each time rather than storing the descriptor block, so the result follows
// the state of the watched block.
CChannelDescriptorBlock* CComDescriptors::GetDescriptorBlock() const
{
    CDataBlock* block = m_watch ? m_watch->GetBlock() : nullptr;
    return block ? block->GetDescriptorBlock() : nullptr;
}

namespace {

CQualifiedName QualifiedName(BSTR id)
{
    CQualifiedName name;
    name.SetW(platform::FromBstr(id));
    return name;
}

}  // namespace

STDMETHODIMP CComDescriptors::get_Item(BSTR id, IVxlChannelDescriptor** descriptor)
{
    return platform::Guarded([&] {
        // The id passes through CQualifiedName so that it is compared in the same form as the
        // descriptors' own names; case is ignored.
        const std::string wanted = QualifiedName(id).GetNameA();
        return FindItem(
            [&](CComDescriptor& item) {
                CChannelDescriptor* held = item.GetDescriptor();
                return held && _stricmp(held->GetId().GetNameA(), wanted.c_str()) == 0;
            },
            descriptor);
    });
}

STDMETHODIMP CComDescriptors::Add(BSTR id, BSTR type, BSTR unit, IVxlChannelDescriptor** descriptor)
{
    if (!descriptor) return E_POINTER;
    *descriptor = nullptr;
    if (IsDisconnected()) return RPC_E_DISCONNECTED;
    CChannelDescriptorBlock* descriptors = GetDescriptorBlock();
    if (!descriptors) return S_FALSE;
    return platform::Guarded([&] {
        const CQualifiedName name = QualifiedName(id);
        // The watch and its block are known to be non-null here, since GetDescriptorBlock above
        // returned a descriptor block through them.
        CChannelProfile* profile = m_watch->GetBlock()->GetProfile();
        IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr;
        IUnit* found = quantities ? quantities->FindUnit(ToUtf8(platform::FromBstr(unit))) : nullptr;
        // Nothing is created for a unit the profile does not know or an id the block already has;
        // the client gets S_FALSE and a null descriptor.
        if (!found || descriptors->FindDescriptor(name, nullptr)) return S_FALSE;
        auto made = std::make_unique<CChannelDescriptor>(name);
        made->InitNumericDefaults();
        made->SetDataTypeName(ToUtf8(platform::FromBstr(type)));
        // Uses the symbol of the unit that was found, not the client's spelling of it.
        made->SetDisplayUnitName(found->GetSymbol());
        // Ownership of the new descriptor is given away here, so only the returned pointer may be
        // used from now on.
        CChannelDescriptor* added = AddOwned(descriptors, &CChannelDescriptorBlock::AddDescriptor, std::move(made));
        if (!added) return S_FALSE;
        CComDescriptor* item = AddItem(added);
        if (!item) return E_OUTOFMEMORY;
        return item->QueryInterface(__uuidof(IVxlChannelDescriptor), reinterpret_cast<void**>(descriptor));
    });
}

STDMETHODIMP CComDescriptors::Remove(BSTR id)
{
    if (IsDisconnected()) return RPC_E_DISCONNECTED;
    CChannelDescriptorBlock* descriptors = GetDescriptorBlock();
    if (!descriptors) return S_FALSE;
    return platform::Guarded([&] {
        CChannelDescriptor* found = nullptr;
        if (!descriptors->FindDescriptor(QualifiedName(id), &found) || !found) return S_FALSE;
        // Holds the descriptor until the lambda ends. The erase below needs it alive, because its
        // objects detach on destruction and would no longer compare equal to found.
        const std::unique_ptr<CChannelDescriptor> removed = descriptors->RemoveDescriptor(found);
        if (!removed) return S_FALSE;
        // The objects of the descriptor leave the list; any a client still
        // holds detach when it is destroyed.
        std::erase_if(m_items, [&](const ComPtr<CComDescriptor>& item) { return item->GetDescriptor() == found; });
        return S_OK;
    });
}

void CComDataLayer::Bind(CDataLayer* layer, const std::shared_ptr<CDataBlockWatch>& watch)
{
    m_layer = layer;
    m_watch = watch;
}

STDMETHODIMP CComDataLayer::get_Name(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_layer->GetName(), name); });
}

// Shared body of the three collection getters. The first successful call makes the collection and
// keeps it; later calls return the same object. The layer is checked first, so a kept collection
// is not handed out by a layer that is gone.
template <class Face, class Make>
HRESULT CComDataLayer::HandOut(ComPtr<Face>& kept, Face** out, Make make)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        if (!kept) {
            const HRESULT hr = make(&kept);
            // Nothing is kept after a failure or an S_FALSE, so the next request tries again.
            // Success without an object is reported as S_FALSE.
            if (hr != S_OK || !kept) return FAILED(hr) ? hr : S_FALSE;
        }
        return kept->QueryInterface(__uuidof(Face), reinterpret_cast<void**>(out));
    });
}

STDMETHODIMP CComDataLayer::get_Channels(IVxlChannels** channels)
{
    return HandOut(m_channels, channels, [&](IVxlChannels** made) {
        ComPtr<CComChannels> created = platform::MakeComObject<CComChannels>();
        if (!created) return E_OUTOFMEMORY;
        // The channel list is filled at this point and, being kept, is the same list on later
        // requests.
        created->Bind(m_layer, m_watch);
        return created->QueryInterface(__uuidof(IVxlChannels), reinterpret_cast<void**>(made));
    });
}

STDMETHODIMP CComDataLayer::get_MarkerGroups(IVxlMarkerGroups** groups)
{
    return HandOut(m_markerGroups, groups, [&](IVxlMarkerGroups** made) {
        // The makers are asked for on each attempt; while there are none, the client gets S_FALSE
        // and a null collection.
        const LayerGroupMakers* makers = GetLayerGroupMakers();
        return makers ? makers->markerGroups(m_layer, made) : S_FALSE;
    });
}

STDMETHODIMP CComDataLayer::get_RangeGroups(IVxlRangeGroups** groups)
{
    return HandOut(m_rangeGroups, groups, [&](IVxlRangeGroups** made) {
        const LayerGroupMakers* makers = GetLayerGroupMakers();
        return makers ? makers->rangeGroups(m_layer, made) : S_FALSE;
    });
}

// Lists the layers of the map in its order, then the details layer and the setup sheet layer. With
// no source or no data behind it, the list stays empty and no watch is set.
void CComDataLayers::SetDataSource(CComDataSource* source)
{
    CDataSource* data = source ? source->GetDataSource() : nullptr;
    if (!data) return;
    m_watch = source->GetWatch();
    std::vector<CDataLayer*> layers;
    for (const auto& [name, layer] : data->GetLayerMap()) layers.push_back(layer.get());
    layers.push_back(data->GetDetailsLayer());
    layers.push_back(data->GetSetupSheetLayer());
    for (CDataLayer* layer : layers) {
        ComPtr<CComDataLayer> item = platform::MakeComObject<CComDataLayer>();
        // The details and setup sheet pointers are added unchecked above, so nulls are filtered
        // out here.
        if (!item || !layer) continue;
        item->Bind(layer, m_watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComDataLayers::get_Item(BSTR name, IVxlDataLayer** layer)
{
    return platform::Guarded([&] {
        const std::wstring wanted = platform::FromBstr(name);
        return FindItem(
            [&](CComDataLayer& item) {
                BSTR itemName = nullptr;
                // Layer names must match exactly, including case, unlike channel and descriptor
                // names. A layer that is gone fails in get_Name and so does not match.
                const bool same = SUCCEEDED(item.get_Name(&itemName)) && platform::FromBstr(itemName) == wanted;
                // Freed on both paths; after a failed get_Name the string is null, which
                // SysFreeString accepts.
                SysFreeString(itemName);
                return same;
            },
            layer);
    });
}

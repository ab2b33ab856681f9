#include "data/automation/ComDataCollections.h"

#include <algorithm>

#include "core/TextConversion.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/automation/ComDataSource.h"
#include "platform/com/Automation.h"

using platform::ComPtr;

void CComDescriptor::Bind(CChannelDescriptor* descriptor, const std::shared_ptr<CDataBlockWatch>& watch)
{
    m_descriptor = descriptor;
    m_watch = watch;
}

STDMETHODIMP CComDescriptor::get_Id(BSTR* id)
{
    if (!id) return E_POINTER;
    *id = nullptr;
    if (!m_descriptor || (m_watch && m_watch->IsGone())) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(m_descriptor->GetId().GetNameA()), id); });
}

void CComDescriptors::SetDataBlock(CDataBlock* block)
{
    m_watch = CDataBlockWatch::Watch(block);
    CChannelDescriptorBlock* descriptors = block ? block->GetDescriptorBlock() : nullptr;
    if (!descriptors) return;
    std::vector<CChannelDescriptor*> listed;
    for (const auto& [key, descriptor] : descriptors->GetDescriptorMap()) listed.push_back(descriptor);
    std::sort(listed.begin(), listed.end(), [](CChannelDescriptor* a, CChannelDescriptor* b) {
        return _stricmp(a->GetId().GetNameA(), b->GetId().GetNameA()) < 0;
    });
    for (CChannelDescriptor* descriptor : listed) {
        ComPtr<CComDescriptor> item = platform::MakeComObject<CComDescriptor>();
        if (!item) continue;
        item->Bind(descriptor, m_watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComDescriptors::get_Item(BSTR id, IVxlChannelDescriptor** descriptor)
{
    return platform::Guarded([&] {
        CQualifiedName name;
        name.SetW(platform::FromBstr(id));
        const std::string wanted = name.GetNameA();
        return FindItem(
            [&](CComDescriptor& item) { return _stricmp(item.GetDescriptor()->GetId().GetNameA(), wanted.c_str()) == 0; },
            descriptor);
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
    if (!m_layer || (m_watch && m_watch->IsGone())) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_layer->GetName(), name); });
}

void CComDataLayers::SetDataSource(CComDataSource* source)
{
    CDataSource* data = source ? source->GetDataSource() : nullptr;
    if (!data) return;
    m_watch = source->GetWatch();
    std::vector<CDataLayer*> layers;
    for (const auto& [name, layer] : data->GetLayerMap()) layers.push_back(layer);
    layers.push_back(data->GetDetailsLayer());
    layers.push_back(data->GetSetupSheetLayer());
    for (CDataLayer* layer : layers) {
        ComPtr<CComDataLayer> item = platform::MakeComObject<CComDataLayer>();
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
                const bool same = SUCCEEDED(item.get_Name(&itemName)) && platform::FromBstr(itemName) == wanted;
                SysFreeString(itemName);
                return same;
            },
            layer);
    });
}

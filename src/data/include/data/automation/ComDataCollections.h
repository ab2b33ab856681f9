#pragma once
// The collections a data source wrapper hands out: the channel descriptors
// of a data block and the layers of a logged data source. Their lists are
// fixed when they are filled; once the block is gone every member fails
// with RPC_E_DISCONNECTED.

#include <memory>

#include "VxlData.h"
#include "core/ComCollection.h"
#include "data/automation/DataBlockWatch.h"
#include "platform/com/ComObject.h"

class CChannelDescriptor;
class CComDataSource;
class CDataLayer;

class CComDescriptor : public platform::ComObject<platform::Dual<IVxlChannelDescriptor>> {
public:
    void Bind(CChannelDescriptor* descriptor, const std::shared_ptr<CDataBlockWatch>& watch);
    CChannelDescriptor* GetDescriptor() const { return m_descriptor; }

    // The name part of the descriptor's name.
    STDMETHODIMP get_Id(BSTR* id) override;

private:
    ~CComDescriptor() override = default;

    CChannelDescriptor* m_descriptor = nullptr;   // not owned
    std::shared_ptr<CDataBlockWatch> m_watch;
};

class CComDescriptors
    : public platform::ComObject<CComCollection<CComDescriptor, IVxlChannelDescriptor, IVxlChannelDescriptors>> {
public:
    // One object per descriptor held directly in the block's descriptor
    // block, in name order.
    void SetDataBlock(CDataBlock* block);

    // By name part, letter case ignored.
    STDMETHODIMP get_Item(BSTR id, IVxlChannelDescriptor** descriptor) override;

private:
    ~CComDescriptors() override = default;
    bool IsDisconnected() const override { return m_watch && m_watch->IsGone(); }

    std::shared_ptr<CDataBlockWatch> m_watch;
};

class CComDataLayer : public platform::ComObject<platform::Dual<IVxlDataLayer>> {
public:
    void Bind(CDataLayer* layer, const std::shared_ptr<CDataBlockWatch>& watch);

    // The layer's own name.
    STDMETHODIMP get_Name(BSTR* name) override;

private:
    ~CComDataLayer() override = default;

    CDataLayer* m_layer = nullptr;   // not owned
    std::shared_ptr<CDataBlockWatch> m_watch;
};

class CComDataLayers : public platform::ComObject<CComCollection<CComDataLayer, IVxlDataLayer, IVxlDataLayers>> {
public:
    // The source's layers in its map's order, then "Details" and
    // "SetupSheet". Given none, the collection stays empty.
    void SetDataSource(CComDataSource* source);

    // By exact name.
    STDMETHODIMP get_Item(BSTR name, IVxlDataLayer** layer) override;

private:
    ~CComDataLayers() override = default;
    bool IsDisconnected() const override { return m_watch && m_watch->IsGone(); }

    std::shared_ptr<CDataBlockWatch> m_watch;
};

#pragma once
// The collections a data source wrapper hands out: the channel descriptors
// of a data block and the layers of a logged data source. Their lists are
// fixed when they are filled (the descriptors' changes only by Add and
// Remove); once the block is gone every member fails with
// RPC_E_DISCONNECTED. A descriptor object watches its descriptor: once the
// descriptor is destroyed (by Remove or by the model) the object is detached
// and its members fail with RPC_E_DISCONNECTED too.

#include <memory>

#include "VxlData.h"
#include "core/ComCollection.h"
#include "core/notifier/WatchedSubject.h"
#include "data/automation/DataBlockWatch.h"
#include "platform/com/ComObject.h"

class CChannelDescriptor;
class CChannelDescriptorBlock;
class CComDataSource;
class CDataLayer;

class CComDescriptor : public platform::ComObject<platform::Dual<IVxlChannelDescriptor>> {
public:
    void Bind(CChannelDescriptor* descriptor, const std::shared_ptr<CDataBlockWatch>& watch);
    // The descriptor while it lives (and the block with it), else null.
    CChannelDescriptor* GetDescriptor() const { return IsGone() ? nullptr : m_descriptor.Get(); }

    // The name part of the descriptor's name.
    STDMETHODIMP get_Id(BSTR* id) override;
    // The display properties, written to the descriptor itself (not to the
    // user's overrides). The scale is kept in SI and shown in the display
    // unit.
    STDMETHODIMP get_Color(LONG* color) override;
    STDMETHODIMP get_ColorIndex(int* index) override;
    STDMETHODIMP put_ColorIndex(int index) override;
    STDMETHODIMP get_DPS(int* places) override;
    STDMETHODIMP put_DPS(int places) override;
    STDMETHODIMP get_Interpolate(VARIANT_BOOL* interpolate) override;
    STDMETHODIMP put_Interpolate(VARIANT_BOOL interpolate) override;
    STDMETHODIMP get_ScaleMin(float* value) override;
    STDMETHODIMP put_ScaleMin(float value) override;
    STDMETHODIMP get_ScaleMax(float* value) override;
    STDMETHODIMP put_ScaleMax(float value) override;
    STDMETHODIMP get_Unit(BSTR* unit) override;
    STDMETHODIMP put_Unit(BSTR unit) override;

private:
    ~CComDescriptor() override = default;
    bool IsGone() const { return !m_descriptor.Get() || (m_watch && m_watch->IsGone()); }
    // Runs the write with override redirection off.
    template <class Write>
    HRESULT WriteOwn(Write write);
    HRESULT ReadScale(const char* property, float* value);
    HRESULT WriteScale(const char* property, float value);

    WatchedSubject<CChannelDescriptor> m_descriptor;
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
    // A new descriptor in the block, of a unit the profile knows and a name
    // the block does not hold yet; S_FALSE and null otherwise.
    STDMETHODIMP Add(BSTR id, BSTR type, BSTR unit, IVxlChannelDescriptor** descriptor) override;
    // Takes the descriptor of that name out of the block and destroys it;
    // S_FALSE when the block holds none.
    STDMETHODIMP Remove(BSTR id) override;

private:
    ~CComDescriptors() override = default;
    bool IsDisconnected() const override { return m_watch && m_watch->IsGone(); }
    CChannelDescriptorBlock* GetDescriptorBlock() const;
    // A new object of the descriptor at the end of the list.
    CComDescriptor* AddItem(CChannelDescriptor* descriptor);

    std::shared_ptr<CDataBlockWatch> m_watch;
};

class CComDataLayer : public platform::ComObject<platform::Dual<IVxlDataLayer>> {
public:
    void Bind(CDataLayer* layer, const std::shared_ptr<CDataBlockWatch>& watch);

    // The layer's own name.
    STDMETHODIMP get_Name(BSTR* name) override;
    // Made on first request, then kept.
    STDMETHODIMP get_Channels(IVxlChannels** channels) override;
    // The groups of the layer's marker and range blocks, made by the
    // markers library; S_FALSE and null while it lends no makers.
    STDMETHODIMP get_MarkerGroups(IVxlMarkerGroups** groups) override;
    STDMETHODIMP get_RangeGroups(IVxlRangeGroups** groups) override;

private:
    ~CComDataLayer() override = default;
    bool IsGone() const { return !m_layer || (m_watch && m_watch->IsGone()); }
    // The kept child, made by make on first request.
    template <class Face, class Make>
    HRESULT HandOut(platform::ComPtr<Face>& kept, Face** out, Make make);

    CDataLayer* m_layer = nullptr;   // not owned
    std::shared_ptr<CDataBlockWatch> m_watch;
    platform::ComPtr<IVxlChannels> m_channels;
    platform::ComPtr<IVxlMarkerGroups> m_markerGroups;
    platform::ComPtr<IVxlRangeGroups> m_rangeGroups;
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

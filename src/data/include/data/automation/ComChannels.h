#pragma once
// The channels of a data layer as scripts see them: a collection fixed when
// it is made (the layer's channels, depth first through its blocks, details
// left out) whose Count counts afresh, and one object per channel that reads
// and replaces its data, status and status text. Once the data source is
// gone every member fails with RPC_E_DISCONNECTED; a channel object whose
// channel was destroyed meanwhile fails the same way.

#include <memory>

#include "VxlData.h"
#include "core/ComCollection.h"
#include "core/notifier/WatchedSubject.h"
#include "data/automation/DataBlockWatch.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

class CChannel;
class CDataLayer;

class CComChannel : public platform::ComObject<platform::Dual<IVxlChannel>> {
public:
    void Bind(CChannel* channel, const std::shared_ptr<CDataBlockWatch>& watch);
    // The channel while it and its source live, else null.
    CChannel* GetChannel() const;

    STDMETHODIMP get_Id(BSTR* id) override;
    STDMETHODIMP get_DataArray(IVxlDataArray** array) override;
    // The channel's data becomes a copy of the given array.
    STDMETHODIMP put_DataArray(IVxlDataArray* array) override;
    STDMETHODIMP get_Status(int* status) override;
    STDMETHODIMP put_Status(int status) override;
    STDMETHODIMP get_StatusText(BSTR* text) override;
    STDMETHODIMP put_StatusText(BSTR text) override;
    STDMETHODIMP SetData(IVxlDataArray* array, int status, BSTR text) override;

private:
    ~CComChannel() override = default;

    WatchedSubject<CChannel> m_channel;
    std::shared_ptr<CDataBlockWatch> m_watch;
    platform::ComPtr<IVxlDataArray> m_array;
};

class CComChannels : public platform::ComObject<CComCollection<CComChannel, IVxlChannel, IVxlChannels>> {
public:
    void Bind(CDataLayer* layer, const std::shared_ptr<CDataBlockWatch>& watch);

    // The channels the layer holds now.
    STDMETHODIMP get_Count(LONG* count) override;
    // By name part, letter case ignored; null with S_OK when none matches.
    STDMETHODIMP get_Item(BSTR name, IVxlChannel** channel) override;

private:
    ~CComChannels() override = default;
    bool IsDisconnected() const override { return m_watch && m_watch->IsGone(); }

    CDataLayer* m_layer = nullptr;   // not owned
    std::shared_ptr<CDataBlockWatch> m_watch;
};

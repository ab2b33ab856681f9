#pragma once
// The channels of a data layer as scripts see them: a collection fixed when
// it is made (the layer's channels, depth first through its blocks, details
// left out), whose Count is that of its list so that a script looping to
// Count - 1 reaches every member, and one object per channel that reads and
// replaces its data, status and status text. Once the data source is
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
    // The channel's data becomes a copy of the given array; S_FALSE (and no
    // "OK") when the channel does not take it.
    STDMETHODIMP put_DataArray(IVxlDataArray* array) override;
    STDMETHODIMP get_Status(int* status) override;
    STDMETHODIMP put_Status(int status) override;
    STDMETHODIMP get_StatusText(BSTR* text) override;
    STDMETHODIMP put_StatusText(BSTR text) override;
    // The data, then the status and its text; S_FALSE when the data was not
    // taken.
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

    // By name part, letter case ignored; null with S_OK when none matches.
    STDMETHODIMP get_Item(BSTR name, IVxlChannel** channel) override;

private:
    ~CComChannels() override = default;
    bool IsDisconnected() const override { return m_watch && m_watch->IsGone(); }

    std::shared_ptr<CDataBlockWatch> m_watch;
};

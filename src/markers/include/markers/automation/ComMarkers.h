#pragma once
// Automation views of a data layer's markers: the marker groups of its
// marker block, one group, one marker. The collections are snapshots made by
// Init; the texts and times are read from the model on each call. Once what
// an object shows has been deleted, its members fail with
// RPC_E_DISCONNECTED.

#include <memory>

#include "VxlMarkers.h"
#include "core/ComCollection.h"
#include "markers/automation/LayerWatch.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CMarker;
class CMarkerBlock;
class CMarkerGroup;
class CComMarkerGroup;

class CComMarker : public platform::ComObject<platform::Dual<IVxlMarker>> {
public:
    // A marker of a group object (owner), or with no owner a parent or the
    // end of a range.
    void Init(CComMarkerGroup* owner, CMarker* marker, std::shared_ptr<CLayerWatch> watch);
    CMarker* GetMarker() const { return m_marker; }
    void DetachOwner() { m_owner = nullptr; }
    bool IsLive() const { return m_watch && m_watch->HasMarker(m_marker, m_serial); }

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_Comment(BSTR* comment) override;
    STDMETHODIMP get_Time(double* time) override;
    STDMETHODIMP get_Parent(IVxlMarker** parent) override;
    STDMETHODIMP get_MarkerGroup(IVxlMarkerGroup** group) override;

private:
    ~CComMarker() override;

    CComMarkerGroup* m_owner = nullptr;   // not counted: it holds this object; it detaches itself when it goes
    CMarker* m_marker = nullptr;                 // not owned
    uint64_t m_serial = 0;                       // the marker's, taken while it was alive
    platform::ComPtr<CComMarker> m_parent;
    std::shared_ptr<CLayerWatch> m_watch;
};

class CComMarkerGroup : public platform::ComObject<CComCollection<CComMarker, IVxlMarker, IVxlMarkerGroup>> {
public:
    void Init(CMarkerGroup* group, std::shared_ptr<CLayerWatch> watch);
    CMarkerGroup* GetGroup() const { return m_group; }

    STDMETHODIMP get_Name(BSTR* name) override;
    // By exact marker name.
    STDMETHODIMP get_Item(BSTR name, IVxlMarker** marker) override;

private:
    ~CComMarkerGroup() override;
    bool IsDisconnected() const override { return !m_watch || !m_watch->HasMarkerGroup(m_group); }

    CMarkerGroup* m_group = nullptr;   // not owned
    std::shared_ptr<CLayerWatch> m_watch;
};

class CComMarkerGroups
    : public platform::ComObject<CComCollection<CComMarkerGroup, IVxlMarkerGroup, IVxlMarkerGroups>> {
public:
    // One group object per group of the block, in name order; none for null.
    void Init(CMarkerBlock* block);

    // By exact group name.
    STDMETHODIMP get_Item(BSTR name, IVxlMarkerGroup** group) override;

private:
    ~CComMarkerGroups() override;
    bool IsDisconnected() const override { return !m_watch || !m_watch->GetMarkerBlock(); }

    std::shared_ptr<CLayerWatch> m_watch;
};

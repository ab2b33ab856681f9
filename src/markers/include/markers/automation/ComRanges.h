#pragma once
// Automation views of a data layer's ranges: the range groups of its range
// block, one group, one range. Snapshots as the marker views are.

#include <memory>

#include "VxlMarkers.h"
#include "core/ComCollection.h"
#include "markers/automation/ComMarkers.h"
#include "markers/automation/LayerWatch.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CRange;
class CRangeBlock;
class CRangeGroup;
class CComRangeGroup;

class CComRange : public platform::ComObject<platform::Dual<IVxlRange>> {
public:
    void Init(CComRangeGroup* owner, CRange* range, std::shared_ptr<CLayerWatch> watch);
    CRange* GetRange() const { return m_range; }
    void DetachOwner() { m_owner = nullptr; }
    bool IsLive() const { return m_watch && m_watch->HasRange(m_range); }

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_Start(IVxlMarker** marker) override;
    STDMETHODIMP get_End(IVxlMarker** marker) override;
    STDMETHODIMP get_RangeGroup(IVxlRangeGroup** group) override;

private:
    ~CComRange() override;
    HRESULT EndMarker(CMarker* marker, platform::ComPtr<CComMarker>& kept, IVxlMarker** out);

    CComRangeGroup* m_owner = nullptr;   // not counted: it holds this object; it detaches itself when it goes
    CRange* m_range = nullptr;   // not owned
    platform::ComPtr<CComMarker> m_start;
    platform::ComPtr<CComMarker> m_end;
    std::shared_ptr<CLayerWatch> m_watch;
};

class CComRangeGroup : public platform::ComObject<CComCollection<CComRange, IVxlRange, IVxlRangeGroup>> {
public:
    void Init(CRangeGroup* group, std::shared_ptr<CLayerWatch> watch);
    CRangeGroup* GetGroup() const { return m_group; }

    STDMETHODIMP get_Name(BSTR* name) override;
    // By exact range name.
    STDMETHODIMP get_Item(BSTR name, IVxlRange** range) override;

private:
    ~CComRangeGroup() override;
    bool IsDisconnected() const override { return !m_watch || !m_watch->HasRangeGroup(m_group); }

    CRangeGroup* m_group = nullptr;   // not owned
    std::shared_ptr<CLayerWatch> m_watch;
};

class CComRangeGroups
    : public platform::ComObject<CComCollection<CComRangeGroup, IVxlRangeGroup, IVxlRangeGroups>> {
public:
    // One group object per group of the block, in name order; none for null.
    void Init(CRangeBlock* block);

    // By exact group name.
    STDMETHODIMP get_Item(BSTR name, IVxlRangeGroup** group) override;

private:
    ~CComRangeGroups() override;
    bool IsDisconnected() const override { return !m_watch || !m_watch->GetRangeBlock(); }

    std::shared_ptr<CLayerWatch> m_watch;
};

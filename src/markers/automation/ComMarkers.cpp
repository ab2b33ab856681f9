/*
 * Builds a tree of COM objects over a marker block and answers script calls by reading the model
 * through raw pointers. CComMarkerGroups::Init creates one CLayerWatch, and the group and marker
 * objects made below it share it, so the watch outlives the collection while a script keeps just
 * one marker. A property getter first asks the watch whether its model object still exists and
 * only then dereferences it. S_FALSE means that the object is alive but has no such value.
 */
#include "markers/automation/ComMarkers.h"

#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "platform/com/Automation.h"

CComMarker::~CComMarker() = default;

void CComMarker::Init(CComMarkerGroup* owner, CMarker* marker, std::shared_ptr<CLayerWatch> watch)
{
    m_owner = owner;
    m_marker = marker;
    m_serial = marker ? marker->GetSerial() : 0;
    m_watch = std::move(watch);
}

STDMETHODIMP CComMarker::get_Name(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_marker->GetName(), name); });
}

STDMETHODIMP CComMarker::get_Comment(BSTR* comment)
{
    if (!comment) return E_POINTER;
    *comment = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_marker->GetComment(), comment); });
}

// Microseconds, the model's unit.
STDMETHODIMP CComMarker::get_Time(double* time)
{
    if (!time) return E_POINTER;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    double value = 0;
    // A marker without an absolute time leaves *time unwritten. S_FALSE passes SUCCEEDED, so a
    // caller has to test for S_OK before using the value.
    if (!m_marker->GetAbsoluteTime(value)) return S_FALSE;
    *time = value;
    return S_OK;
}

STDMETHODIMP CComMarker::get_Parent(IVxlMarker** parent)
{
    if (!parent) return E_POINTER;
    *parent = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    CMarker* marker = m_marker->GetParent();
    if (!marker) return S_FALSE;
    // The wrapper is kept, so repeated reads hand out the same object while the parent pointer
    // stays the same. It gets no owner, so its own get_MarkerGroup answers S_FALSE.
    if (!m_parent || m_parent->GetMarker() != marker) {
        return platform::Guarded([&] {
            platform::ComPtr<CComMarker> made = platform::MakeComObject<CComMarker>();
            made->Init(nullptr, marker, m_watch);
            m_parent = made;
            return m_parent->QueryInterface(__uuidof(IVxlMarker), reinterpret_cast<void**>(parent));
        });
    }
    return m_parent->QueryInterface(__uuidof(IVxlMarker), reinterpret_cast<void**>(parent));
}

STDMETHODIMP CComMarker::get_MarkerGroup(IVxlMarkerGroup** group)
{
    if (!group) return E_POINTER;
    *group = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    if (!m_owner) return S_FALSE;
    return m_owner->QueryInterface(__uuidof(IVxlMarkerGroup), reinterpret_cast<void**>(group));
}

CComMarkerGroup::~CComMarkerGroup()
{
    // A script may still hold a marker object when its group object goes. With the raw owner
    // pointer cleared, get_MarkerGroup returns S_FALSE there instead of calling into freed memory.
    for (auto& item : m_items) item->DetachOwner();
}

void CComMarkerGroup::Init(CMarkerGroup* group, std::shared_ptr<CLayerWatch> watch)
{
    m_group = group;
    m_watch = std::move(watch);
    if (!group) return;
    for (CMarker* marker : group->GetMarkers()) {
        platform::ComPtr<CComMarker> item = platform::MakeComObject<CComMarker>();
        item->Init(this, marker, m_watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComMarkerGroup::get_Name(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (IsDisconnected()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_group->GetName(), name); });
}

STDMETHODIMP CComMarkerGroup::get_Item(BSTR name, IVxlMarker** marker)
{
    const std::wstring wanted = name ? name : L"";
    // IsLive has to come first: the snapshot may list markers deleted since, and && keeps GetName
    // away from them. The name comes from the model, so a renamed marker is found under its new
    // name.
    return FindItem([&](CComMarker& item) { return item.IsLive() && item.GetMarker()->GetName() == wanted; },
                    marker);
}

CComMarkerGroups::~CComMarkerGroups() = default;

void CComMarkerGroups::Init(CMarkerBlock* block)
{
    CDataLayer* layer = block ? block->GetDataLayer() : nullptr;
    // Without a layer the watch has no range block, and markers that are only range ends then
    // count as gone.
    m_watch = std::make_shared<CLayerWatch>(block, layer ? layer->PeekRangeBlock() : nullptr);
    if (!block) return;
    for (const auto& [name, group] : block->GetGroups()) {
        platform::ComPtr<CComMarkerGroup> item = platform::MakeComObject<CComMarkerGroup>();
        item->Init(group.get(), m_watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComMarkerGroups::get_Item(BSTR name, IVxlMarkerGroup** group)
{
    const std::wstring wanted = name ? name : L"";
    return FindItem(
        [&](CComMarkerGroup& item) {
            return m_watch->HasMarkerGroup(item.GetGroup()) && item.GetGroup()->GetName() == wanted;
        },
        group);
}

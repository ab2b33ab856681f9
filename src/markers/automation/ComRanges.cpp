/*
 * Wraps the range groups of a range block, their ranges and the markers at the ends of a range for
 * scripts. CComRangeGroups::Init builds the group and range objects at once and gives them one
 * shared CLayerWatch; the end markers are wrapped only when get_Start or get_End asks for them.
 * Calls that read a range or a group check with the watch before they follow the raw model
 * pointer.
 */
#include "markers/automation/ComRanges.h"

#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "platform/com/Automation.h"

CComRange::~CComRange() = default;

void CComRange::Init(CComRangeGroup* owner, CRange* range, std::shared_ptr<CLayerWatch> watch)
{
    m_owner = owner;
    m_range = range;
    m_watch = std::move(watch);
}

STDMETHODIMP CComRange::get_Name(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_range->GetName(), name); });
}

// Does the work of get_Start and get_End, each passing its own cache slot as kept; the wrapper is
// replaced only when the range now has another marker there. Liveness is tested before the null
// marker, because both callers pass null for a dead range too, and that must give
// RPC_E_DISCONNECTED rather than S_FALSE.
HRESULT CComRange::EndMarker(CMarker* marker, platform::ComPtr<CComMarker>& kept, IVxlMarker** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    if (!marker) return S_FALSE;
    return platform::Guarded([&] {
        if (!kept || kept->GetMarker() != marker) {
            kept = platform::MakeComObject<CComMarker>();
            kept->Init(nullptr, marker, m_watch);
        }
        return kept->QueryInterface(__uuidof(IVxlMarker), reinterpret_cast<void**>(out));
    });
}

STDMETHODIMP CComRange::get_Start(IVxlMarker** marker)
{
    return EndMarker(IsLive() ? m_range->GetStartMarker() : nullptr, m_start, marker);
}

STDMETHODIMP CComRange::get_End(IVxlMarker** marker)
{
    return EndMarker(IsLive() ? m_range->GetEndMarker() : nullptr, m_end, marker);
}

STDMETHODIMP CComRange::get_RangeGroup(IVxlRangeGroup** group)
{
    if (!group) return E_POINTER;
    *group = nullptr;
    if (!IsLive()) return RPC_E_DISCONNECTED;
    if (!m_owner) return S_FALSE;
    return m_owner->QueryInterface(__uuidof(IVxlRangeGroup), reinterpret_cast<void**>(group));
}

CComRangeGroup::~CComRangeGroup()
{
    for (auto& item : m_items) item->DetachOwner();
}

void CComRangeGroup::Init(CRangeGroup* group, std::shared_ptr<CLayerWatch> watch)
{
    m_group = group;
    m_watch = std::move(watch);
    if (!group) return;
    // Appends to m_items without clearing it, so a second Init would list the ranges twice.
    for (CRange* range : group->GetRanges()) {
        platform::ComPtr<CComRange> item = platform::MakeComObject<CComRange>();
        item->Init(this, range, m_watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComRangeGroup::get_Name(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (IsDisconnected()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(m_group->GetName(), name); });
}

STDMETHODIMP CComRangeGroup::get_Item(BSTR name, IVxlRange** range)
{
    const std::wstring wanted = name ? name : L"";
    return FindItem([&](CComRange& item) { return item.IsLive() && item.GetRange()->GetName() == wanted; }, range);
}

CComRangeGroups::~CComRangeGroups() = default;

void CComRangeGroups::Init(CRangeBlock* block)
{
    // The marker block is watched too because the end marker wrappers share this watch, and
    // HasMarker answers false without one: get_Start would still return an object, but its members
    // would fail with RPC_E_DISCONNECTED.
    m_watch = std::make_shared<CLayerWatch>(block ? block->GetMarkerBlock() : nullptr, block);
    if (!block) return;
    for (const auto& [name, group] : block->GetRangeGroups()) {
        platform::ComPtr<CComRangeGroup> item = platform::MakeComObject<CComRangeGroup>();
        item->Init(group.get(), m_watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComRangeGroups::get_Item(BSTR name, IVxlRangeGroup** group)
{
    const std::wstring wanted = name ? name : L"";
    return FindItem(
        [&](CComRangeGroup& item) {
            // HasRangeGroup only compares addresses, so it can be asked about a deleted group;
            // GetName cannot, hence the order.
            return m_watch->HasRangeGroup(item.GetGroup()) && item.GetGroup()->GetName() == wanted;
        },
        group);
}

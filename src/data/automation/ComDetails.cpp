/*
 * Lets scripts read and add the detail values of a data source, from either its details layer or
 * its setup sheet layer. CComDetails holds the source pointer with a shared watch and fetches the
 * channel block again on each call. CComDetail holds the collection and a channel id, not the
 * channel, and looks it up each time, so a vanished channel or source gives a status and not a
 * stale pointer. CComSetupSheet holds the same source and watch and makes the details of the setup
 * sheet layer on first request. Bind has to come before other calls on these objects.
 */
#include "data/automation/ComDetails.h"

#include "data/ChannelBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/setupsheet/DetailValues.h"
#include "platform/com/Automation.h"

void CComDetails::Bind(CDataSource* source, const std::shared_ptr<CDataBlockWatch>& watch, DetailLayer layer)
{
    m_source = source;
    m_watch = watch;
    m_layer = layer;
}

// Null means that the source is gone or that it has no block for this layer; the callers answer
// RPC_E_DISCONNECTED for both. IsGone has to be asked first, because m_source is a plain pointer
// that does not notice the end of its source.
CChannelBlock* CComDetails::GetBlock() const
{
    if (IsGone()) return nullptr;
    return m_layer == DetailLayer::Details ? m_source->GetDetailsChannelBlock() : m_source->GetSetupSheetChannelBlock();
}

// Counts the channels of the block whatever their class, so it can include some for which
// get_Index answers S_FALSE.
STDMETHODIMP CComDetails::get_Count(LONG* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    CChannelBlock* block = GetBlock();
    if (!block) return RPC_E_DISCONNECTED;
    *count = block->GetChannelCount();
    return S_OK;
}

STDMETHODIMP CComDetails::_NewEnum(IUnknown** enumerator)
{
    if (enumerator) *enumerator = nullptr;
    // There is no enumerator: a script walks the collection with get_Count and get_Index.
    return E_NOTIMPL;
}

// Expects the caller to have checked and cleared the out pointer. A null channel stands for one
// that is not a detail channel, since both callers pass the result of a dynamic_cast, and it gives
// S_FALSE.
HRESULT CComDetails::HandOutDetail(CDetailChannel* channel, IVxlDetail** detail)
{
    if (!channel) return S_FALSE;
    platform::ComPtr<CComDetail> object = platform::MakeComObject<CComDetail>();
    if (!object) return E_OUTOFMEMORY;
    object->Bind(this, channel->GetId());
    return object->QueryInterface(__uuidof(IVxlDetail), reinterpret_cast<void**>(detail));
}

STDMETHODIMP CComDetails::get_Item(BSTR id, IVxlDetail** detail)
{
    if (!detail) return E_POINTER;
    *detail = nullptr;
    CChannelBlock* block = GetBlock();
    if (!block) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        CChannel* channel = nullptr;
        if (!block->FindChannel(CQualifiedName(ToUtf8(platform::FromBstr(id)).c_str()), &channel)) return S_FALSE;
        return HandOutDetail(dynamic_cast<CDetailChannel*>(channel), detail);
    });
}

STDMETHODIMP CComDetails::get_Index(LONG index, IVxlDetail** detail)
{
    if (!detail) return E_POINTER;
    *detail = nullptr;
    CChannelBlock* block = GetBlock();
    if (!block) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        CChannel* channel = nullptr;
        // A negative index is turned away before the block sees it. Like an index the block does
        // not know, it gives S_FALSE and a null detail, not an error code.
        if (index < 0 || !block->GetChannel(index, &channel)) return S_FALSE;
        return HandOutDetail(dynamic_cast<CDetailChannel*>(channel), detail);
    });
}

STDMETHODIMP CComDetails::AddNumeric(BSTR id, float value, BSTR unit, int places)
{
    CChannelBlock* block = GetBlock();
    if (!block) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        AddNumericDetailValue(block, ToUtf8(platform::FromBstr(id)), value, ToUtf8(platform::FromBstr(unit)), places);
        return S_OK;
    });
}

STDMETHODIMP CComDetails::AddString(BSTR id, BSTR value)
{
    CChannelBlock* block = GetBlock();
    if (!block) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        // The id goes over as UTF-8, while the value is passed on without that conversion.
        AddStringDetailValue(block, ToUtf8(platform::FromBstr(id)), platform::FromBstr(value));
        return S_OK;
    });
}

void CComDetail::Bind(CComDetails* details, const CQualifiedName& id)
{
    m_details = details;
    m_id = id;
}

// Has three outcomes: RPC_E_DISCONNECTED when the block cannot be reached, S_FALSE when the id is
// unknown or names another kind of channel, and S_OK, the one case in which channel is not null.
HRESULT CComDetail::Find(CDetailChannel*& channel) const
{
    channel = nullptr;
    CChannelBlock* block = m_details ? m_details->GetBlock() : nullptr;
    if (!block) return RPC_E_DISCONNECTED;
    CChannel* found = nullptr;
    if (!block->FindChannel(m_id, &found)) return S_FALSE;
    channel = dynamic_cast<CDetailChannel*>(found);
    return channel ? S_OK : S_FALSE;
}

STDMETHODIMP CComDetail::get_Id(BSTR* id)
{
    if (!id) return E_POINTER;
    *id = nullptr;
    CDetailChannel* channel = nullptr;
    const HRESULT hr = Find(channel);
    // Compared with S_OK and not tested with FAILED, because S_FALSE counts as success although
    // the channel is then null. The other getters rely on the same test.
    if (hr != S_OK) return hr;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(channel->GetId().GetNameA()), id); });
}

STDMETHODIMP CComDetail::get_Value(VARIANT* value)
{
    if (!value) return E_POINTER;
    // Makes the result VT_EMPTY before the first early return. VariantInit does not free earlier
    // content, so the caller must pass a variant that holds nothing.
    VariantInit(value);
    CDetailChannel* channel = nullptr;
    const HRESULT hr = Find(channel);
    if (hr != S_OK) return hr;
    return platform::Guarded([&] {
        channel->GetVariant(value);
        return S_OK;
    });
}

STDMETHODIMP CComDetail::get_Unit(BSTR* unit)
{
    if (!unit) return E_POINTER;
    *unit = nullptr;
    CDetailChannel* channel = nullptr;
    const HRESULT hr = Find(channel);
    if (hr != S_OK) return hr;
    auto* numeric = dynamic_cast<CNumericDetailChannel*>(channel);
    // Only numeric details carry a unit; for others the answer is S_FALSE and a null string.
    if (!numeric) return S_FALSE;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(numeric->GetUnitName()), unit); });
}

STDMETHODIMP CComDetail::ToString(BSTR* text)
{
    if (!text) return E_POINTER;
    *text = nullptr;
    CDetailChannel* channel = nullptr;
    const HRESULT hr = Find(channel);
    if (hr != S_OK) return hr;
    return platform::Guarded([&] {
        tstring value;
        channel->FormatValue(value);
        return platform::ToBstr(value, text);
    });
}

STDMETHODIMP CComDetail::IsNumeric(VARIANT_BOOL* numeric)
{
    if (!numeric) return E_POINTER;
    *numeric = VARIANT_FALSE;
    CDetailChannel* channel = nullptr;
    const HRESULT hr = Find(channel);
    if (hr != S_OK) return hr;
    *numeric = dynamic_cast<CNumericDetailChannel*>(channel) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

void CComSetupSheet::Bind(CDataSource* source, const std::shared_ptr<CDataBlockWatch>& watch)
{
    m_source = source;
    m_watch = watch;
}

STDMETHODIMP CComSetupSheet::get_FileName(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    // An object without a watch counts as still connected as long as it has a source.
    if (!m_source || (m_watch && m_watch->IsGone())) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        CChannelProfile* profile = m_source->GetProfile();
        // The profile works out the path from the details layer, not from the setup sheet layer.
        // No profile or an empty path ends in S_FALSE with a null name.
        const tstring path = profile ? profile->GetSetupSheetPath(m_source->GetDetailsChannelBlock()) : tstring();
        if (path.empty()) return S_FALSE;
        return platform::ToBstr(path, name);
    });
}

STDMETHODIMP CComSetupSheet::get_Details(IVxlDetails** details)
{
    if (!details) return E_POINTER;
    *details = nullptr;
    if (!m_source || (m_watch && m_watch->IsGone())) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        // Made once and kept, so repeated requests share one collection. The test for a gone
        // source above runs each time, also when the object already exists.
        if (!m_details) {
            platform::ComPtr<CComDetails> created = platform::MakeComObject<CComDetails>();
            if (!created) return E_OUTOFMEMORY;
            created->Bind(m_source, m_watch, DetailLayer::SetupSheet);
            m_details = created.Get();
        }
        return m_details->QueryInterface(__uuidof(IVxlDetails), reinterpret_cast<void**>(details));
    });
}

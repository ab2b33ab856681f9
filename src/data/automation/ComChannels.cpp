/*
 * Exposes the channels of a data layer to automation clients. The collection walks the layer's
 * channel blocks once, when bound, and wraps each channel it finds in an object that shares the
 * collection's block watch. Channel properties go through GetChannel first and answer
 * RPC_E_DISCONNECTED when it yields nothing. Sample data leaves through a cached array wrapper and
 * arrives by being rebuilt as an array of the program's own types, so a client may pass in its own
 * implementation of the array interface.
 */
#include "data/automation/ComChannels.h"

#include <vector>

#include "res/DataStrings.h"
#include "core/AppContext.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/DetailChannel.h"
#include "data/automation/ComDataArray.h"
#include "data/automation/ComDataSource.h"
#include "interfaces/host/IAppContext.h"
#include "platform/com/Automation.h"

using platform::ComPtr;

namespace {

// The block's own channels in its order, then its sub-blocks', depth first;
// details are not channels here.
void CollectChannels(CChannelBlock* block, std::vector<CChannel*>& channels)
{
    if (!block) return;
    for (int i = 0; i < block->GetChannelCount(); ++i) {
        CChannel* channel = nullptr;
        if (block->GetChannel(i, &channel) && channel && !dynamic_cast<CDetailChannel*>(channel))
            channels.push_back(channel);
    }
    // Sub-blocks come after the loop above: a block with channels a and b and a sub-block with c
    // gives a, b, c.
    for (int i = 0; i < block->GetBlockCount(); ++i) {
        CChannelBlock* child = nullptr;
        if (block->GetBlock(i, &child)) CollectChannels(child, channels);
    }
}

// The text after the last ':'.
std::wstring NamePart(const std::wstring& name)
{
    const size_t colon = name.rfind(L':');
    // "Run:Engine:Speed" gives "Speed"; a name without a colon is returned whole.
    return colon == std::wstring::npos ? name : name.substr(colon + 1);
}

// A new data source object of the channel's source, for unit lookups.
ComPtr<CComDataSource> SourceObjectOf(CChannel* channel)
{
    CDataLayer* layer = channel->GetLayer();
    CDataSource* source = layer ? layer->GetDataSource() : nullptr;
    if (!source) return nullptr;
    ComPtr<CComDataSource> object = platform::MakeComObject<CComDataSource>();
    if (object) object->SetDataSource(source);
    return object;
}

// What a client's array says of itself; failed reads leave the defaults.
struct ArrayShape {
    std::wstring type;
    std::wstring unit;
    double rate = 1.0;
    long count = 0;
    double start = 0.0;
    double end = 0.0;
};

// Copies what the client's object reports into plain values, so that the rest of the import does
// not depend on its answers again except for samples and flags.
ArrayShape ReadShape(IVxlDataArray* array)
{
    ArrayShape shape;
    BSTR text = nullptr;
    if (SUCCEEDED(array->get_Type(&text))) shape.type = platform::FromBstr(text);
    SysFreeString(text);
    // Reset so that a failed get_Unit cannot leave the string freed above to be freed a second
    // time.
    text = nullptr;
    if (SUCCEEDED(array->get_Unit(&text))) shape.unit = platform::FromBstr(text);
    SysFreeString(text);
    double rate = 0.0, start = 0.0, end = 0.0;
    long count = 0;
    // The numbers need exactly S_OK: S_FALSE also counts as success, but may come without a value,
    // and then the default stays.
    if (array->get_Rate(&rate) == S_OK) shape.rate = rate;
    if (array->get_Count(&count) == S_OK) shape.count = count;
    if (array->get_StartTime(&start) == S_OK) shape.start = start;
    if (array->get_EndTime(&end) == S_OK) shape.end = end;
    return shape;
}

} // namespace

void CComChannel::Bind(CChannel* channel, const std::shared_ptr<CDataBlockWatch>& watch)
{
    m_channel.Reset(channel);
    m_watch = watch;
}

// The one gate to the channel. It returns null once the watch reports its block gone, so callers
// ask again on each call instead of storing the pointer.
CChannel* CComChannel::GetChannel() const
{
    return m_watch && m_watch->IsGone() ? nullptr : m_channel.Get();
}

STDMETHODIMP CComChannel::get_Id(BSTR* id)
{
    if (!id) return E_POINTER;
    *id = nullptr;
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(FromUtf8(channel->GetId().GetNameA()), id); });
}

STDMETHODIMP CComChannel::get_DataArray(IVxlDataArray** array)
{
    if (!array) return E_POINTER;
    *array = nullptr;
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        // The wrapper is made on the first successful read, and later reads hand out the same
        // object.
        if (!m_array) {
            ComPtr<IDataArray> data;
            // A channel without data answers S_FALSE with a null array, which a client can tell
            // apart from a lost channel.
            if (channel->GetDataArray(nullptr, &data) != 0 || !data) return S_FALSE;
            ComPtr<CComDataArray> wrapper = platform::MakeComObject<CComDataArray>();
            if (!wrapper) return E_OUTOFMEMORY;
            wrapper->SetDataArray(data.Get());
            wrapper->SetSource(SourceObjectOf(channel).Get());
            // Stored only when fully set up, so a failure above leaves it empty and the next read
            // tries again.
            m_array = wrapper.Get();
        }
        return m_array->QueryInterface(__uuidof(IVxlDataArray), reinterpret_cast<void**>(array));
    });
}

// Builds a new array of the program's own type from the client's description, fills it through a
// temporary wrapper and only then offers it to the channel. An unknown type, a failed creation or
// a refusal by the channel gives S_FALSE, and the status text is then left alone.
STDMETHODIMP CComChannel::put_DataArray(IVxlDataArray* given)
{
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    if (!given) return E_INVALIDARG;
    return platform::Guarded([&] {
        const ArrayShape shape = ReadShape(given);
        IAppContext* app = GetAppContext();
        IDataTypeRegistry* registry = app ? app->GetDataTypeRegistry() : nullptr;
        ComPtr<IDataType> type;
        // The type is found by the name the client's array reports; without a match there is
        // nothing to build the samples in.
        if (!registry || !registry->FindType(ToUtf8(shape.type).c_str(), &type)) return S_FALSE;
        DataArrayDesc description;
        description.rate = shape.rate;
        description.count = shape.count;
        description.startTime = shape.start;
        description.endTime = shape.end;
        description.decimalPlaces = 3;
        CChannelProfile* profile = channel->GetLayer() && channel->GetLayer()->GetDataSource()
                                       ? channel->GetLayer()->GetDataSource()->GetProfile()
                                       : nullptr;
        IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
        // The unit stays at the description's default when the client names none or the source has
        // no quantity manager to look it up in.
        if (!shape.unit.empty() && units) description.unit = units->FindUnit(ToUtf8(shape.unit));
        ComPtr<IDataArray> made;
        if (FAILED(type->CreateArray(&description, &made)) || !made) return S_FALSE;
        // The samples and flags go through the array object's own writers.
        ComPtr<CComDataArray> copy = platform::MakeComObject<CComDataArray>();
        if (!copy) return E_OUTOFMEMORY;
        // The wrapper works on the same array object as made, so what is written through it is
        // what the channel receives below.
        copy->SetDataArray(made.Get());
        VARIANT values;
        VariantInit(&values);
        if (SUCCEEDED(given->get_Samples(&values))) copy->put_Samples(values);
        // The wrapper keeps copies of its own, so the client's array can be freed here. Clearing
        // also returns the VARIANT to VT_EMPTY, ready for the flags.
        VariantClear(&values);
        if (SUCCEEDED(given->get_SampleFlags(&values))) copy->put_SampleFlags(values);
        VariantClear(&values);
        // "OK" only for data the channel took.
        if (channel->SetDataArray(nullptr, made.Get()) != 0) return S_FALSE;
        channel->SetStatusText(LoadResourceString(IDS_STATUS_OK));
        return S_OK;
    });
}

STDMETHODIMP CComChannel::get_Status(int* status)
{
    if (!status) return E_POINTER;
    *status = 0;
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    *status = channel->GetStatus();
    return S_OK;
}

STDMETHODIMP CComChannel::put_Status(int status)
{
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        channel->SetStatus(status);
        return S_OK;
    });
}

STDMETHODIMP CComChannel::get_StatusText(BSTR* text)
{
    if (!text) return E_POINTER;
    *text = nullptr;
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] { return platform::ToBstr(channel->GetStatusText(), text); });
}

STDMETHODIMP CComChannel::put_StatusText(BSTR text)
{
    CChannel* channel = GetChannel();
    if (!channel) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        channel->SetStatusText(platform::FromBstr(text));
        return S_OK;
    });
}

// Data goes first because a successful put_DataArray sets the status text to "OK"; the caller's
// text must be written after it to survive. Status and text are written even when the data was
// refused, and only a lost channel stops the call early.
STDMETHODIMP CComChannel::SetData(IVxlDataArray* array, int status, BSTR text)
{
    const HRESULT taken = put_DataArray(array);
    if (taken == RPC_E_DISCONNECTED) return taken;
    put_Status(status);
    put_StatusText(text);
    // Whether the data was taken: a refusal is not a success.
    return taken;
}

// Takes a snapshot: the list reflects the blocks as they are now. A null layer gives an empty
// list, and a channel whose object cannot be created is left out.
void CComChannels::Bind(CDataLayer* layer, const std::shared_ptr<CDataBlockWatch>& watch)
{
    m_watch = watch;
    std::vector<CChannel*> channels;
    CollectChannels(layer ? layer->GetChannelBlock() : nullptr, channels);
    for (CChannel* channel : channels) {
        ComPtr<CComChannel> item = platform::MakeComObject<CComChannel>();
        if (!item) continue;
        item->Bind(channel, watch);
        m_items.push_back(item);
    }
}

STDMETHODIMP CComChannels::get_Item(BSTR name, IVxlChannel** channel)
{
    return platform::Guarded([&] {
        // Only the part after the last colon is compared, without regard to case, so "Run:speed"
        // finds a channel called "Speed".
        const std::wstring wanted = NamePart(platform::FromBstr(name));
        const HRESULT hr = FindItem(
            [&](CComChannel& item) {
                CChannel* held = item.GetChannel();
                // An item whose channel is gone yields null here and so matches no name.
                return held && _wcsicmp(FromUtf8(held->GetId().GetNameA()).c_str(), wanted.c_str()) == 0;
            },
            channel);
        // No such channel is an empty answer, not a failure.
        return hr == S_FALSE ? S_OK : hr;
    });
}

/*
 * Presents a data block to automation scripts as an object with a name, descriptors, details,
 * date, time, quantities, units and layers. SetDataSource stores the source and starts the watch
 * on it, and the getters ask that watch before they touch the block, answering RPC_E_DISCONNECTED
 * once it is gone. The child objects go through HandOut, which makes each on first request and
 * keeps it, so a script gets the same one again. CreateDataArray stands apart: it makes a new
 * array on each call from its arguments alone.
 */
#include "data/automation/ComDataSource.h"

#include "core/TextConversion.h"
#include "core/units/automation/ComQtys.h"
#include "core/units/automation/ComUnits.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/DetailChannel.h"
#include "data/automation/ComDataArray.h"
#include "data/automation/ComDataCollections.h"
#include "data/automation/ComDetails.h"
#include "data/setupsheet/LogMoment.h"
#include "interfaces/host/IAppContext.h"
#include "core/AppContext.h"
#include "platform/com/Automation.h"

using platform::ComPtr;

CComDataSource::CComDataSource() = default;
CComDataSource::~CComDataSource() = default;

// Keeps a plain pointer next to the watch. The two have to be set together, because GetDataSource
// trusts the pointer just as long as the watched block is the same object.
void CComDataSource::SetDataSource(CDataSource* source)
{
    m_source = source;
    WatchBlock(source);
}

// Gives the source while the watch still names it. If another block is watched, or none, the
// result is null, so callers must be ready for null even after SetDataSource.
CDataSource* CComDataSource::GetDataSource() const
{
    return m_source && GetWatchedBlock() == m_source ? m_source : nullptr;
}

IQuantityMgr* CComDataSource::GetBlockQuantityMgr() const
{
    CDataBlock* block = GetWatchedBlock();
    CChannelProfile* profile = block ? block->GetProfile() : nullptr;
    return profile ? profile->GetQuantityMgr() : nullptr;
}

// Narrower than GetBlockQuantityMgr: a block that is not backed by a data source gives null here,
// even when its profile has a quantity manager.
IQuantityMgr* CComDataSource::GetUnitLookup() const
{
    return GetDataSource() ? GetBlockQuantityMgr() : nullptr;
}

STDMETHODIMP CComDataSource::get_Name(BSTR* name)
{
    if (!name) return E_POINTER;
    *name = nullptr;
    if (IsBlockGone()) return RPC_E_DISCONNECTED;
    CDataBlock* block = GetWatchedBlock();
    // No block at all, as opposed to one that is gone, gives an empty name and not an error.
    return platform::Guarded([&] { return platform::ToBstr(block ? block->GetPath() : tstring(), name); });
}

// Object is the class to create, Face the interface to hand out, and init fills the new object
// once. The test for a gone block comes before the look at the kept object, so a child made
// earlier is not handed out after the block has ended.
template <class Object, class Face, class Init>
HRESULT CComDataSource::HandOut(ComPtr<Face>& kept, Face** out, Init init)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (IsBlockGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        if (!kept) {
            ComPtr<Object> created = platform::MakeComObject<Object>();
            if (!created) return E_OUTOFMEMORY;
            const HRESULT hr = init(*created);
            if (FAILED(hr)) return hr;
            // Kept only after init has succeeded. A failed init leaves the slot empty, and the
            // next request starts afresh instead of returning a half-filled object.
            kept = created.Get();
        }
        // QueryInterface takes a reference for the caller, separate from the one that the kept
        // pointer holds.
        return kept->QueryInterface(__uuidof(Face), reinterpret_cast<void**>(out));
    });
}

STDMETHODIMP CComDataSource::get_Descriptors(IVxlChannelDescriptors** descriptors)
{
    return HandOut<CComDescriptors>(m_descriptors, descriptors, [&](CComDescriptors& created) {
        created.SetDataBlock(GetWatchedBlock());
        return S_OK;
    });
}

// A source without a logged data source (a maths block) has no details.
STDMETHODIMP CComDataSource::get_Details(IVxlDetails** details)
{
    // The IsBlockGone test keeps a vanished block out of this branch, so that HandOut can answer
    // RPC_E_DISCONNECTED. S_FALSE is left to mean a living block without details.
    if (!GetDataSource() && !IsBlockGone()) {
        if (details) *details = nullptr;
        return details ? S_FALSE : E_POINTER;
    }
    return HandOut<CComDetails>(m_details, details, [&](CComDetails& created) {
        // The watch is shared with the details object, which can then find out for itself that the
        // source has gone, without asking this object.
        created.Bind(GetDataSource(), m_watch, DetailLayer::Details);
        return S_OK;
    });
}

STDMETHODIMP CComDataSource::get_SetupSheet(IVxlSetupSheet** sheet)
{
    if (!GetDataSource() && !IsBlockGone()) {
        if (sheet) *sheet = nullptr;
        return sheet ? S_FALSE : E_POINTER;
    }
    return HandOut<CComSetupSheet>(m_setupSheet, sheet, [&](CComSetupSheet& created) {
        created.Bind(GetDataSource(), m_watch);
        return S_OK;
    });
}

// Returns S_FALSE with a value of 0 both when there is no data source and when the detail could
// not be read as a date. The part flag picks the date or the time of day.
HRESULT CComDataSource::ReadDetailDate(const wchar_t* name, unsigned long part, DATE* value) const
{
    if (!value) return E_POINTER;
    *value = 0;
    if (IsBlockGone()) return RPC_E_DISCONNECTED;
    CDataSource* source = GetDataSource();
    if (!source) return S_FALSE;
    return platform::Guarded([&] {
        // The leading colons are needed: without them the name would mean this member and not the
        // free function.
        return ::ReadDetailDate(source, name, part, *value) == DetailDate::Read ? S_OK : S_FALSE;
    });
}

STDMETHODIMP CComDataSource::get_Date(DATE* date)
{
    return ReadDetailDate(L"Log Date", VAR_DATEVALUEONLY, date);
}

STDMETHODIMP CComDataSource::get_Time(DATE* time)
{
    return ReadDetailDate(L"Log Time", VAR_TIMEVALUEONLY, time);
}

STDMETHODIMP CComDataSource::get_Quantities(IVxlQtys** quantities)
{
    return HandOut<CComQtys>(m_quantities, quantities, [&](CComQtys& created) {
        created.Fill(GetBlockQuantityMgr());
        return S_OK;
    });
}

STDMETHODIMP CComDataSource::get_Units(IVxlUnits** units)
{
    return HandOut<CComUnits>(m_units, units, [&](CComUnits& created) {
        // Through the virtual table, so that a derived source's quantities
        // are the ones used.
        ComPtr<IVxlQtys> quantities;
        const HRESULT hr = get_Quantities(&quantities);
        if (FAILED(hr)) return hr;
        // The units are gathered once, on the first request, and the kept collection is not
        // refilled here. Quantities of another class than CComQtys leave it empty, still with
        // S_OK.
        if (auto* collection = dynamic_cast<CComQtys*>(quantities.Get())) created.AddUnitsOfAll(collection);
        return S_OK;
    });
}

STDMETHODIMP CComDataSource::get_Layers(IVxlDataLayers** layers)
{
    return HandOut<CComDataLayers>(m_layers, layers, [&](CComDataLayers& created) {
        created.SetDataSource(this);
        return S_OK;
    });
}

// Start and end may be equal: 0 to 0 at rate 10 passes the first test, while 5 to 0 is refused
// with E_INVALIDARG.
STDMETHODIMP CComDataSource::CreateDataArray(BSTR type, double start, double end, double rate, IVxlDataArray** array)
{
    if (!array) return E_POINTER;
    *array = nullptr;
    // A span that runs backwards or a rate not above zero describes no array
    // (NaN fails both tests).
    if (!(rate > 0.0) || !(end >= start)) return E_INVALIDARG;
    return platform::Guarded([&] {
        IAppContext* app = GetAppContext();
        IDataTypeRegistry* registry = app ? app->GetDataTypeRegistry() : nullptr;
        ComPtr<IDataType> dataType;
        // An unknown type name is reported as S_FALSE with a null array, so a script has to look
        // at the array and not just for an error.
        if (!registry || !registry->FindType(ToUtf8(platform::FromBstr(type)).c_str(), &dataType)) return S_FALSE;
        ComPtr<IDataArray> data;
        // A span and rate whose count is not a number or beyond the 32-bit
        // range make no array.
        const HRESULT made = CreateArrayOverSpan(dataType.Get(), start, end, rate, &data);
        // A bad span or rate stays an error for the caller. Other failures become S_FALSE, the
        // same answer as for an unknown type.
        if (made == E_INVALIDARG) return E_INVALIDARG;
        if (FAILED(made)) return S_FALSE;
        ComPtr<CComDataArray> wrapper = platform::MakeComObject<CComDataArray>();
        if (!wrapper) return E_OUTOFMEMORY;
        wrapper->SetDataArray(data.Get());
        wrapper->SetSource(this);
        return wrapper->QueryInterface(__uuidof(IVxlDataArray), reinterpret_cast<void**>(array));
    });
}

#include "data/automation/ComDataSource.h"

#include <cmath>

#include "core/TextConversion.h"
#include "core/units/automation/ComQtys.h"
#include "core/units/automation/ComUnits.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/automation/ComDataArray.h"
#include "data/automation/ComDataCollections.h"
#include "interfaces/host/IAppContext.h"
#include "core/AppContext.h"
#include "platform/com/Automation.h"

using platform::ComPtr;

CComDataSource::CComDataSource() = default;
CComDataSource::~CComDataSource() = default;

void CComDataSource::SetDataSource(CDataSource* source)
{
    m_source = source;
    WatchBlock(source);
}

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
    return platform::Guarded([&] { return platform::ToBstr(block ? block->GetPath() : tstring(), name); });
}

STDMETHODIMP CComDataSource::get_Descriptors(IVxlChannelDescriptors** descriptors)
{
    if (!descriptors) return E_POINTER;
    *descriptors = nullptr;
    if (IsBlockGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        if (!m_descriptors) {
            ComPtr<CComDescriptors> created = platform::MakeComObject<CComDescriptors>();
            if (!created) return E_OUTOFMEMORY;
            created->SetDataBlock(GetWatchedBlock());
            m_descriptors = created.Get();
        }
        return m_descriptors->QueryInterface(__uuidof(IVxlChannelDescriptors), reinterpret_cast<void**>(descriptors));
    });
}

// The details and setup-sheet objects are not part of this library: a
// source without a logged data source has none, and one with a source
// cannot serve them yet.
STDMETHODIMP CComDataSource::get_Details(IVxlDetails** details)
{
    if (!details) return E_POINTER;
    *details = nullptr;
    return GetDataSource() ? E_NOTIMPL : S_FALSE;
}

STDMETHODIMP CComDataSource::get_SetupSheet(IVxlSetupSheet** sheet)
{
    if (!sheet) return E_POINTER;
    *sheet = nullptr;
    return GetDataSource() ? E_NOTIMPL : S_FALSE;
}

STDMETHODIMP CComDataSource::get_Date(DATE* date)
{
    if (!date) return E_POINTER;
    *date = 0;
    return GetDataSource() ? E_NOTIMPL : S_FALSE;
}

STDMETHODIMP CComDataSource::get_Time(DATE* time)
{
    if (!time) return E_POINTER;
    *time = 0;
    return GetDataSource() ? E_NOTIMPL : S_FALSE;
}

STDMETHODIMP CComDataSource::get_Quantities(IVxlQtys** quantities)
{
    if (!quantities) return E_POINTER;
    *quantities = nullptr;
    if (IsBlockGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        if (!m_quantities) {
            ComPtr<CComQtys> created = platform::MakeComObject<CComQtys>();
            if (!created) return E_OUTOFMEMORY;
            created->Fill(GetBlockQuantityMgr());
            m_quantities = created.Get();
        }
        return m_quantities->QueryInterface(__uuidof(IVxlQtys), reinterpret_cast<void**>(quantities));
    });
}

STDMETHODIMP CComDataSource::get_Units(IVxlUnits** units)
{
    if (!units) return E_POINTER;
    *units = nullptr;
    return platform::Guarded([&] {
        if (!m_units) {
            // Through the virtual table, so that a derived source's
            // quantities are the ones used.
            ComPtr<IVxlQtys> quantities;
            HRESULT hr = get_Quantities(&quantities);
            if (FAILED(hr)) return hr;
            ComPtr<CComUnits> created = platform::MakeComObject<CComUnits>();
            if (!created) return E_OUTOFMEMORY;
            if (auto* collection = dynamic_cast<CComQtys*>(quantities.Get())) created->AddUnitsOfAll(collection);
            m_units = created.Get();
        }
        return m_units->QueryInterface(__uuidof(IVxlUnits), reinterpret_cast<void**>(units));
    });
}

STDMETHODIMP CComDataSource::get_Layers(IVxlDataLayers** layers)
{
    if (!layers) return E_POINTER;
    *layers = nullptr;
    if (IsBlockGone()) return RPC_E_DISCONNECTED;
    return platform::Guarded([&] {
        if (!m_layers) {
            ComPtr<CComDataLayers> created = platform::MakeComObject<CComDataLayers>();
            if (!created) return E_OUTOFMEMORY;
            created->SetDataSource(this);
            m_layers = created.Get();
        }
        return m_layers->QueryInterface(__uuidof(IVxlDataLayers), reinterpret_cast<void**>(layers));
    });
}

STDMETHODIMP CComDataSource::CreateDataArray(BSTR type, double start, double end, double rate, IVxlDataArray** array)
{
    if (!array) return E_POINTER;
    *array = nullptr;
    return platform::Guarded([&] {
        IAppContext* app = GetAppContext();
        CDataTypeRegistry* registry = app ? app->GetDataTypeRegistry() : nullptr;
        ComPtr<IDataType> dataType;
        if (!registry || !registry->FindType(ToUtf8(platform::FromBstr(type)).c_str(), &dataType)) return S_FALSE;
        // A count that is not a number or beyond the 32-bit range makes no
        // array.
        const double count = std::nearbyint((end - start) * rate / 1000000.0);
        if (!(count >= 0.0 && count <= 2147483647.0)) return E_INVALIDARG;
        DataArrayDesc description;
        description.rate = rate;
        description.count = static_cast<int32_t>(count);
        description.startTime = start;
        description.endTime = end;
        description.decimalPlaces = 3;
        ComPtr<IDataArray> data;
        if (FAILED(dataType->CreateArray(&description, &data)) || !data) return S_FALSE;
        ComPtr<CComDataArray> wrapper = platform::MakeComObject<CComDataArray>();
        if (!wrapper) return E_OUTOFMEMORY;
        wrapper->SetDataArray(data.Get());
        wrapper->SetSource(this);
        return wrapper->QueryInterface(__uuidof(IVxlDataArray), reinterpret_cast<void**>(array));
    });
}

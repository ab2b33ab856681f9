/*
 * Detail channels hold one fixed value, a number or a text, and present it through the interfaces
 * used for sampled channels. The descriptor, which may be null, supplies the data type that makes
 * arrays and items, and without that type those methods give up. The numeric channel also keeps a
 * unit name, which it turns into a unit object at the time of each request. Both kinds hand
 * themselves to a visitor through Accept.
 */
#include "data/DetailChannel.h"

#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/IChannelAction.h"

namespace {

int DecimalPlaces(CChannelDescriptor* descriptor)
{
    return descriptor ? descriptor->GetDisplayDPS() : 2;
}

} // namespace

CNumericDetailChannel::CNumericDetailChannel(CChannelDescriptor* descriptor, float value, const std::string& unitName)
    : CDetailChannel(descriptor), m_value(value), m_unitName(unitName)
{
}

int CNumericDetailChannel::GetDataArray(CRange*, IDataArray** array)
{
    // A null out pointer is the one failure that writes nothing; every later one leaves *array
    // null.
    if (!array) return -1;
    *array = nullptr;
    IDataType* type = m_descriptor ? m_descriptor->GetDataType() : nullptr;
    if (!type) return -1;
    DataArrayDesc description;
    // One sample: the detail's value, valid at every time.
    description.count = 0;
    // Without a layer, the description keeps its own default start and end times.
    if (CDataLayer* layer = GetLayer()) layer->GetTimeRange(description.startTime, description.endTime);
    description.decimalPlaces = m_descriptor->GetDisplayDPS();
    IQuantity* quantity = m_descriptor->GetQuantity();
    // The unit comes from the descriptor's quantity here, while GetUnit asks the profile's
    // quantity manager.
    description.unit = quantity ? quantity->FindUnit(m_unitName) : nullptr;
    platform::ComPtr<IDataArray> created;
    type->CreateArray(&description, &created);
    platform::ComPtr<IFloatDataArray> floats;
    // An array without the float interface is released by created on return; on success Detach
    // passes that reference to the caller.
    if (!created || FAILED(created.As(floats))) return -1;
    floats->SetInterpolation(m_descriptor->GetInterpolationMode());
    floats->SetValueAtTime(0.0, m_value);
    *array = created.Detach();
    return 0;
}

int CNumericDetailChannel::Accept(IChannelAction* action)
{
    if (action) action->VisitNumericDetail(this);
    return 0;
}

void CNumericDetailChannel::GetVariant(VARIANT* value)
{
    if (!value) return;
    value->vt = VT_R4;
    value->fltVal = m_value;
}

void CNumericDetailChannel::FormatValue(tstring& text)
{
    const int places = DecimalPlaces(m_descriptor);
    // With two places, 1.5 becomes "1.50", or "1.50 [bar]" when the unit name is "bar".
    if (m_unitName.empty()) text.Format(L"%.*f", places, static_cast<double>(m_value));
    else text.Format(L"%.*f [%s]", places, static_cast<double>(m_value), FromUtf8(m_unitName).c_str());
}

float CNumericDetailChannel::GetValueText(tstring& text)
{
    text.Format(L"%.*f", DecimalPlaces(m_descriptor), static_cast<double>(m_value));
    // The text is rounded but the returned number is not.
    return m_value;
}

// This works without a descriptor, but gives null when there is no profile or no quantity manager.
IUnit* CNumericDetailChannel::GetUnit()
{
    CChannelProfile* profile = GetProfile();
    IQuantityMgr* quantities = profile ? profile->GetQuantityMgr() : nullptr;
    return quantities ? quantities->FindUnit(m_unitName) : nullptr;
}

IDataItem* CNumericDetailChannel::CreateItem()
{
    IDataType* type = m_descriptor ? m_descriptor->GetDataType() : nullptr;
    if (!type) return nullptr;
    IDataItem* item = nullptr;
    type->CreateItem(&item);
    if (!item) return nullptr;
    platform::ComPtr<IFloatDataItem> number;
    // An item that lacks the float interface is still returned, just without value or unit.
    if (SUCCEEDED(item->QueryInterface(__uuidof(IFloatDataItem), reinterpret_cast<void**>(&number))) && number) {
        number->SetValue(m_value);
        number->SetUnit(GetUnit());
    }
    return item;
}

CStringDetailChannel::CStringDetailChannel(CChannelDescriptor* descriptor, const tstring& value)
    : CDetailChannel(descriptor), m_value(value)
{
}

int CStringDetailChannel::GetDataArray(CRange*, IDataArray** array)
{
    if (!array) return -1;
    *array = nullptr;
    IDataType* type = m_descriptor ? m_descriptor->GetDataType() : nullptr;
    if (!type) return -1;
    platform::ComPtr<IDataArray> created;
    type->CreateArray(nullptr, &created);
    platform::ComPtr<IStringDataArray> texts;
    if (!created || FAILED(created.As(texts))) return -1;
    texts->SetValueAtTime(0.0, m_value);
    *array = created.Detach();
    return 0;
}

int CStringDetailChannel::Accept(IChannelAction* action)
{
    if (action) action->VisitStringDetail(this);
    return 0;
}

void CStringDetailChannel::GetVariant(VARIANT* value)
{
    if (!value) return;
    value->vt = VT_BSTR;
    // Passing the length keeps embedded nulls. The BSTR is a fresh allocation that the receiver
    // must free, for example with VariantClear.
    value->bstrVal = SysAllocStringLen(m_value.c_str(), static_cast<UINT>(m_value.size()));
}

IDataItem* CStringDetailChannel::CreateItem()
{
    IDataType* type = m_descriptor ? m_descriptor->GetDataType() : nullptr;
    if (!type) return nullptr;
    IDataItem* item = nullptr;
    type->CreateItem(&item);
    if (!item) return nullptr;
    platform::ComPtr<IStringDataItem> text;
    if (SUCCEEDED(item->QueryInterface(__uuidof(IStringDataItem), reinterpret_cast<void**>(&text))) && text)
        text->SetValue(m_value);
    return item;
}

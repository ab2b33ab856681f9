/*
 * Converts data items between values, text, variants and units. ScanNumber reads numeric text for
 * float, integer and beacon items, the first two by way of ParseNumber, and ToString writes it
 * back, with AppendUnit adding the unit when the flags ask for it. An invalid float or integer
 * item is written as NA and read back from NA, so that state survives a trip through text. The
 * string item uses none of the number code and takes its text whole.
 */
#include "data/DataItem.h"

#include <cmath>
#include <cwchar>
#include <vector>

#include "data/UnitValueConverter.h"

namespace {

// Reads a number and measures the token after it (never read as a unit).
// Returns the number of fields read.
template <class Value>
int ScanNumber(const wchar_t* text, const wchar_t* format, Value& value, int* consumed)
{
    const size_t length = wcslen(text);
    // The token cannot be longer than the text it comes from, so this size holds it and its
    // terminator without a width limit in the format.
    std::vector<wchar_t> token(length + 1, L'\0');
    const int fields = swscanf(text, format, &value, token.data());
    if (consumed) {
        // Counts back from the end of the text: "12.5km" has 6 characters, less 2 for "km" gives
        // 4. Blanks before the token count as consumed, because %ls skips them: "12 km" gives 3.
        if (fields == 2) *consumed = static_cast<int>(length - wcslen(token.data()));
        else if (fields == 1) *consumed = static_cast<int>(length);
        else *consumed = 0;
    }
    return fields == EOF ? 0 : fields;
}

void AppendUnit(DWORD flags, IUnit* unit, tstring& text)
{
    if (!(flags & kItemTextWithUnit) || !unit) return;
    text += L' ';
    text += UnitDisplayText(unit);
}

// True does not mean that the item has a value: "NA" is accepted text, but it leaves the item
// invalid and the consumed count at 0. In the other cases the result is the item's validity after
// the scan, which was cleared at the start.
template <class Item, class Value>
bool ParseNumber(Item& item, const wchar_t* text, const wchar_t* format, int* consumed)
{
    item.SetValid(false);
    if (consumed) *consumed = 0;
    if (!text) return false;
    if (wcscmp(text, L"NA") == 0) return true;
    Value value{};
    if (ScanNumber(text, format, value, consumed) >= 1) item.SetValue(value);
    return item.IsValid();
}

} // namespace

template <class Base>
bool STDMETHODCALLTYPE CNumericItem<Base>::ConvertToUnit(IUnit* unit)
{
    if (!this->m_valid || !unit || !this->m_unit) return false;
    if (unit == this->m_unit) return true;
    if (!HaveSameQuantity(this->m_unit, unit)) return false;
    CUnitValueConverter converter(this->m_unit, unit);
    if (!converter.IsValid()) return false;
    const float converted = converter.Convert(static_cast<float>(this->m_value));
    // Integer items drop the fraction towards zero rather than round: 9.7 becomes 9 and -9.7
    // becomes -9.
    if constexpr (std::is_same_v<decltype(this->m_value), float>) this->m_value = converted;
    else this->m_value = static_cast<int32_t>(std::trunc(converted));
    // The unit changes last, so each refusal above leaves value and unit as they were.
    SetUnit(unit);
    return true;
}

// ConvertToUnit is defined in this source file, so other sources can link only to the
// instantiations made here. A further base needs its own line.
template class CNumericItem<CDataItem<IFloatDataItem>>;
template class CNumericItem<CDataItem<IIntDataItem>>;

bool STDMETHODCALLTYPE CFloatDataItem::FromString(const wchar_t* text, int* consumed)
{
    return ParseNumber<CFloatDataItem, float>(*this, text, L"%f%ls", consumed);
}

bool STDMETHODCALLTYPE CFloatDataItem::ToString(DWORD flags, tstring& text)
{
    if (!m_valid) {
        text = L"NA";
        return true;
    }
    text.Format(L"%.*f", m_decimalPlaces, static_cast<double>(m_value));
    AppendUnit(flags, m_unit, text);
    return true;
}

bool STDMETHODCALLTYPE CFloatDataItem::SetVariant(const VARIANT& value)
{
    SetValue(value.fltVal);
    return true;
}

bool STDMETHODCALLTYPE CFloatDataItem::GetVariant(VARIANT* value)
{
    if (!value) return false;
    value->vt = m_valid ? VT_R4 : VT_EMPTY;
    value->fltVal = m_value;
    return true;
}

bool STDMETHODCALLTYPE CIntDataItem::FromString(const wchar_t* text, int* consumed)
{
    return ParseNumber<CIntDataItem, int32_t>(*this, text, L"%d%ls", consumed);
}

bool STDMETHODCALLTYPE CIntDataItem::ToString(DWORD flags, tstring& text)
{
    if (!m_valid) {
        text = L"NA";
        return true;
    }
    text.Format(L"%d", m_value);
    AppendUnit(flags, m_unit, text);
    return true;
}

bool STDMETHODCALLTYPE CIntDataItem::SetVariant(const VARIANT& value)
{
    SetValue(value.lVal);
    return true;
}

bool STDMETHODCALLTYPE CIntDataItem::GetVariant(VARIANT* value)
{
    if (!value) return false;
    value->vt = m_valid ? VT_I4 : VT_EMPTY;
    value->lVal = m_value;
    return true;
}

bool STDMETHODCALLTYPE CStringDataItem::FromString(const wchar_t* text, int* consumed)
{
    SetValue(text ? text : L"");
    if (consumed) *consumed = static_cast<int>(m_value.size());
    return true;
}

bool STDMETHODCALLTYPE CStringDataItem::ToString(DWORD, tstring& text)
{
    text = m_value;
    return true;
}

bool STDMETHODCALLTYPE CStringDataItem::SetVariant(const VARIANT& value)
{
    SetValue(value.bstrVal ? tstring(value.bstrVal, SysStringLen(value.bstrVal)) : tstring());
    return true;
}

bool STDMETHODCALLTYPE CStringDataItem::GetVariant(VARIANT* value)
{
    if (!value) return false;
    value->vt = VT_BSTR;
    // The new BSTR belongs to the caller, who has to free it. Passing the length keeps embedded
    // null characters.
    value->bstrVal = SysAllocStringLen(m_value.c_str(), static_cast<UINT>(m_value.size()));
    return true;
}

// Null text leaves the item alone and reports its present validity. Text without a leading number
// makes it invalid but keeps the old first value.
bool STDMETHODCALLTYPE CBeaconDataItem::FromString(const wchar_t* text, int* consumed)
{
    if (consumed) *consumed = 0;
    if (!text) return m_valid;
    int32_t first = 0;
    m_valid = ScanNumber(text, L"%d%ls", first, consumed) >= 1;
    if (m_valid) m_value.first = first;
    return m_valid;
}

bool STDMETHODCALLTYPE CBeaconDataItem::ToString(DWORD flags, tstring& text)
{
    text.Format(L"%d", m_value.first);
    AppendUnit(flags, m_unit, text);
    return true;
}

bool STDMETHODCALLTYPE CBeaconDataItem::SetVariant(const VARIANT&)
{
    return false;
}

bool STDMETHODCALLTYPE CBeaconDataItem::GetVariant(VARIANT*)
{
    return false;
}

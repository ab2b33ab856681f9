/*
 * Implements the scalar and array operands of the maths language on top of the registered data
 * types. Constructors given a type name find the type with FindDataType and let it create the item
 * or array; the others wrap an existing one. Constructors report no error: a failure leaves the
 * operand without an item or array, and the getters then answer with an empty name or zero.
 */
#include "mathlang/operands/Operand.h"

#include <cmath>

#include "core/AppContext.h"
#include "core/NumberHelpers.h"
#include "core/TextConversion.h"
#include "data/DataArrays.h"
#include "data/DataTypeRegistry.h"

using platform::ComPtr;

// Tries the exact spelling first, then scans for a name that differs only in case and looks it up
// by the registry's own spelling. Returns false when there is no application context or registry.
bool FindDataType(const std::string& typeName, IDataType** type)
{
    IAppContext* context = GetAppContext();
    IDataTypeRegistry* registry = context ? context->GetDataTypeRegistry() : nullptr;
    if (!registry) return false;
    if (registry->FindType(typeName.c_str(), type)) return true;
    // Type names of the maths language compare without regard to case.
    for (int index = 0; index < registry->GetTypeCount(); ++index) {
        const char* name = registry->GetTypeName(index);
        if (name && IsSameName(name, typeName)) return registry->FindType(name, type);
    }
    return false;
}

// The rate counts samples per 1000000 time units: a rate of 100 over a span of 2500000 gives 250
// samples.
int32_t ComputeSampleCount(double dataStart, double dataEnd, double rate)
{
    return static_cast<int32_t>(RoundToNearest(rate * (dataEnd - dataStart) / 1000000.0));
}

namespace {

std::string TypeNameOf(IDataType* type)
{
    return type ? std::string(type->GetName()) : std::string();
}

// The result is null when the type is unknown or creates no item.
ComPtr<IDataItem> CreateItem(const std::string& typeName)
{
    ComPtr<IDataItem> item;
    ComPtr<IDataType> type;
    if (FindDataType(typeName, &type)) type->CreateItem(&item);
    return item;
}

}  // namespace

CScalarOperand::CScalarOperand(const std::string& typeName, const std::string& text) : m_item(CreateItem(typeName))
{
    // Empty text leaves the item as its type created it.
    if (m_item && !text.empty()) m_item->FromString(FromUtf8(text).c_str(), nullptr);
}

CScalarOperand::CScalarOperand(const std::string& typeName, const VARIANT& value) : m_item(CreateItem(typeName))
{
    if (!m_item) return;
    // An outside value of another type is converted, never reinterpreted.
    VARIANT converted;
    // VariantChangeType clears its destination before writing, so the destination has to be a
    // valid variant first.
    VariantInit(&converted);
    // If the conversion fails, the item keeps the state it was created with.
    if (SUCCEEDED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, m_item->GetDataType()->GetVarType())))
        m_item->SetVariant(converted);
    VariantClear(&converted);
}

CScalarOperand::CScalarOperand(IDataItem* item) : m_item(item) {}

std::string CScalarOperand::GetTypeName() const
{
    return m_item ? TypeNameOf(m_item->GetDataType()) : std::string();
}

namespace {

// Sizes the array without clearing its values, which only these two classes offer. False sends the
// caller to the cleared path.
bool SizeForOverwrite(IDataArray* array, int32_t count)
{
    if (auto* floats = dynamic_cast<CFloatDataArray*>(array)) return floats->SizeForOverwrite(count);
    if (auto* integers = dynamic_cast<CIntDataArray*>(array)) return integers->SizeForOverwrite(count);
    return false;
}

}  // namespace

// The frames are filled before anything can fail, so they are set even when no array results. With
// spec.overwritten the values start undefined and the kernel has to write them all.
CArrayOperand::CArrayOperand(ArrayOperandSpec& spec)
{
    // A count of 0 means "derive it from the times", and the derived count is written back to the
    // caller's spec. It turns negative when the end lies before the start, and no array is made
    // then.
    if (spec.count == 0) spec.count = ComputeSampleCount(spec.dataStart, spec.dataEnd, spec.rate);
    m_dataFrame = {spec.rate, spec.dataStart, spec.dataEnd};
    m_rangeFrame = {spec.rate, spec.rangeStart, spec.rangeEnd};
    ComPtr<IDataType> type;
    if (!FindDataType(spec.typeName, &type) || spec.count < 0) return;
    DataArrayDesc description;
    description.rate = spec.rate;
    // Created empty at first, so that no time goes into clearing storage about to be overwritten.
    description.count = spec.overwritten ? 0 : spec.count;
    description.startTime = spec.dataStart;
    description.endTime = spec.dataEnd;
    ComPtr<IDataArray> created;
    if (FAILED(type->CreateArray(&description, &created)) || !created) return;
    if (spec.overwritten && !SizeForOverwrite(created.Get(), spec.count)) {
        // A class without uncleared storage: made again, cleared.
        created.Reset();
        description.count = spec.count;
        if (FAILED(type->CreateArray(&description, &created)) || !created) return;
    }
    created->GetDataArray(&m_array);
    // Float arrays are set to interpolate linearly between samples; other types keep their own
    // setting.
    if (m_array && IsSameName(spec.typeName, kFloatTypeName)) {
        ComPtr<INumericArray> numeric;
        if (SUCCEEDED(m_array.As(numeric))) numeric->SetInterpolation(kInterpolateLinear);
    }
}

// Rate and data times come from the array, only the range from the caller. A null array leaves
// both frames as they were initialised.
CArrayOperand::CArrayOperand(IDataArray* array, double rangeStart, double rangeEnd) : m_array(array)
{
    if (!m_array) return;
    const double rate = m_array->GetRate();
    m_dataFrame = {rate, m_array->GetStartTime(), m_array->GetEndTime()};
    m_rangeFrame = {rate, rangeStart, rangeEnd};
}

std::string CArrayOperand::GetTypeName() const
{
    return m_array ? TypeNameOf(m_array->GetDataType()) : std::string();
}

double CArrayOperand::GetRate() const
{
    return m_array ? m_array->GetRate() : 0.0;
}

uint32_t CArrayOperand::GetCount() const
{
    return m_array ? m_array->GetCount() : 0;
}

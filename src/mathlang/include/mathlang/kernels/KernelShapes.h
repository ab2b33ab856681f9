#pragma once
// The five shapes every element-wise kernel takes: one scalar, one array,
// two scalars, two arrays, and a scalar with an array in either order. Each
// shape is a template over the operand type, the result type and a rule:
// Rule::Apply(x) for one operand, Rule::Apply(a, b, ok) for two, where a
// cleared ok leaves the result sample invalid. The loops touch the raw
// buffers only, so a rule is inlined into them.

#include <algorithm>

#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/kernels/KernelTypes.h"
#include "mathlang/operands/Operand.h"
#include "platform/com/ComPtr.h"

namespace mathkernels {

// A new array result with the time base (rate, count, start, end) and range
// frame of the array operand.
CArrayOperand* CreateResultLike(const char* typeName, const COperand* arrayOperand);
// A new array result over the evaluation's log range at the rate; without an
// evaluation range, one like the fallback array operand.
CArrayOperand* CreateResultOverLog(CMathCallContext& context, const char* typeName, double rate,
                                   const COperand* fallback);

template <class Interface, class Source>
platform::ComPtr<Interface> Query(Source* source)
{
    platform::ComPtr<Interface> typed;
    if (source) source->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(&typed));
    return typed;
}

// The value of a scalar operand; false when it is invalid.
template <class T>
bool ReadScalar(const COperand* operand, typename T::Value& value)
{
    auto item = Query<typename T::Item>(operand->GetItem());
    return item && item->IsValid() && item->GetValue(value);
}

template <class T>
void WriteScalar(COperand* operand, const typename T::Value& value)
{
    if (auto item = Query<typename T::Item>(operand->GetItem())) item->SetValue(value);
}

// An array's buffers, held through its typed interface and handed back with
// the change flags given when the holder goes.
template <class T>
class TypedBuffer {
public:
    TypedBuffer(const COperand* operand, DWORD changeFlags) : m_changeFlags(changeFlags)
    {
        m_array = Query<typename T::Array>(operand->GetArray());
        if (m_array) m_array->GetBuffer(&m_values, &m_flags, &m_count);
        if (!m_values || !m_flags) m_count = 0;
    }
    ~TypedBuffer()
    {
        if (m_array) m_array->SetModified(m_values, m_changeFlags);
    }
    TypedBuffer(const TypedBuffer&) = delete;
    TypedBuffer& operator=(const TypedBuffer&) = delete;

    typename T::Array* Array() const { return m_array.Get(); }
    typename T::Value* Values() const { return m_values; }
    BYTE* Flags() const { return m_flags; }
    uint32_t Count() const { return m_count; }

private:
    platform::ComPtr<typename T::Array> m_array;
    typename T::Value* m_values = nullptr;
    BYTE* m_flags = nullptr;
    uint32_t m_count = 0;
    DWORD m_changeFlags;
};

constexpr DWORD kReadOnly = 0;
constexpr DWORD kValuesAndFlagsChanged = 3;

inline bool SameTimeBase(IDataArray* a, IDataArray* b)
{
    return a->GetRate() == b->GetRate() && a->GetCount() == b->GetCount() && a->GetStartTime() == b->GetStartTime() &&
           a->GetEndTime() == b->GetEndTime();
}

template <class In, class Out, class Rule>
struct UnaryKernels {
    static COperand* Scalar(CMathCallContext& context, const MathOperandList& arguments)
    {
        COperand* result = context.CreateScalarResult(Out::Name());
        typename In::Value x{};
        if (ReadScalar<In>(arguments[0], x)) WriteScalar<Out>(result, Rule::Apply(x));
        return result;
    }

    static COperand* Array(CMathCallContext&, const MathOperandList& arguments)
    {
        CArrayOperand* result = CreateResultLike(Out::Name(), arguments[0]);
        if (!result) return nullptr;
        TypedBuffer<In> input(arguments[0], kReadOnly);
        TypedBuffer<Out> output(result, kValuesAndFlagsChanged);
        const uint32_t count = std::min(input.Count(), output.Count());
        for (uint32_t i = 0; i < count; ++i) {
            if (!input.Flags()[i]) continue;
            output.Values()[i] = Rule::Apply(input.Values()[i]);
            output.Flags()[i] = 1;
        }
        return result;
    }
};

template <class A, class B, class Out, class Rule>
struct MixedBinaryKernels {
    static COperand* ScalarScalar(CMathCallContext& context, const MathOperandList& arguments)
    {
        COperand* result = context.CreateScalarResult(Out::Name());
        typename A::Value a{};
        typename B::Value b{};
        if (!ReadScalar<A>(arguments[0], a) || !ReadScalar<B>(arguments[1], b)) return result;
        bool ok = true;
        typename Out::Value r = Rule::Apply(a, b, ok);
        if (ok) WriteScalar<Out>(result, r);
        return result;
    }

    static COperand* ArrayArray(CMathCallContext& context, const MathOperandList& arguments)
    {
        IDataArray* first = arguments[0]->GetArray();
        IDataArray* second = arguments[1]->GetArray();
        if (!first || !second) return nullptr;
        CArrayOperand* result = CreateResultOverLog(context, Out::Name(), first->GetRate(), arguments[0]);
        if (!result) return nullptr;
        TypedBuffer<Out> output(result, kValuesAndFlagsChanged);
        if (SameTimeBase(first, second)) {
            TypedBuffer<A> a(arguments[0], kReadOnly);
            TypedBuffer<B> b(arguments[1], kReadOnly);
            // Samples past either operand's end stay invalid.
            const uint32_t count = std::min({output.Count(), a.Count(), b.Count()});
            for (uint32_t i = 0; i < count; ++i) {
                if (!a.Flags()[i] || !b.Flags()[i]) continue;
                bool ok = true;
                output.Values()[i] = Rule::Apply(a.Values()[i], b.Values()[i], ok);
                output.Flags()[i] = ok ? 1 : 0;
            }
            return result;
        }
        auto a = Query<typename A::Array>(first);
        auto b = Query<typename B::Array>(second);
        IDataArray* resultArray = result->GetArray();
        if (!a || !b) return result;
        for (uint32_t i = 0; i < output.Count(); ++i) {
            const double time = resultArray->GetSampleTime(i);
            typename A::Value x{};
            typename B::Value y{};
            if (!a->GetValueAtTime(time, x) || !b->GetValueAtTime(time, y)) continue;
            bool ok = true;
            output.Values()[i] = Rule::Apply(x, y, ok);
            output.Flags()[i] = ok ? 1 : 0;
        }
        return result;
    }

    static COperand* ScalarArray(CMathCallContext&, const MathOperandList& arguments)
    {
        return WithScalar<A, B, true>(arguments[0], arguments[1]);
    }

    static COperand* ArrayScalar(CMathCallContext&, const MathOperandList& arguments)
    {
        return WithScalar<B, A, false>(arguments[1], arguments[0]);
    }

private:
    template <class ScalarType, class ArrayType, bool scalarFirst>
    static COperand* WithScalar(const COperand* scalar, const COperand* array)
    {
        CArrayOperand* result = CreateResultLike(Out::Name(), array);
        if (!result) return nullptr;
        typename ScalarType::Value s{};
        if (!ReadScalar<ScalarType>(scalar, s)) return result;
        TypedBuffer<ArrayType> input(array, kReadOnly);
        TypedBuffer<Out> output(result, kValuesAndFlagsChanged);
        const uint32_t count = std::min(input.Count(), output.Count());
        for (uint32_t i = 0; i < count; ++i) {
            if (!input.Flags()[i]) continue;
            bool ok = true;
            if constexpr (scalarFirst)
                output.Values()[i] = Rule::Apply(s, input.Values()[i], ok);
            else
                output.Values()[i] = Rule::Apply(input.Values()[i], s, ok);
            output.Flags()[i] = ok ? 1 : 0;
        }
        return result;
    }
};

// Both operands of one type.
template <class In, class Out, class Rule>
using BinaryKernels = MixedBinaryKernels<In, In, Out, Rule>;

}  // namespace mathkernels

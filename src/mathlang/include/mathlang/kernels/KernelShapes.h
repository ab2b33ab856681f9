#pragma once
// The five shapes every element-wise kernel takes: one scalar, one array,
// two scalars, two arrays, and a scalar with an array in either order. Each
// shape is a template over the operand type, the result type and a rule:
// Rule::Apply(x) for one operand, Rule::Apply(a, b, ok) for two, where a
// cleared ok leaves the result sample invalid (with the value 0). Operands
// are read a block at a time (logged words decoded as they are read, never
// into a whole copy); the loops store every sample without a branch on its
// validity, so a rule is inlined into them, and the four float operators
// have vector loops of their own.

#include <algorithm>
#include <type_traits>

#include "data/SampleBlockReader.h"
#include "mathlang/functions/MathCallContext.h"
#include "mathlang/functions/MathFunctionDesc.h"
#include "mathlang/kernels/FloatSteps.h"
#include "mathlang/kernels/KernelTypes.h"
#include "mathlang/operands/Operand.h"
#include "platform/com/ComPtr.h"

namespace mathkernels {

// A new array result with the time base (rate, count, start, end) and range
// frame of the array operand. Overwritten: the caller writes every value and
// flag (through an OverwrittenBuffer), so numeric storage is not cleared.
CArrayOperand* CreateResultLike(const char* typeName, const COperand* arrayOperand, bool overwritten = false);
// A new array result over the evaluation's log range at the rate; without an
// evaluation range, one like the fallback array operand.
CArrayOperand* CreateResultOverLog(CMathCallContext& context, const char* typeName, double rate,
                                   const COperand* fallback, bool overwritten = false);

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

// Whether results of the type can be made without clearing their storage.
template <class T>
constexpr bool kOverwritable = std::is_arithmetic_v<typename T::Value>;

// The output of a result made without clearing its storage: the samples from
// the count the kernel reports written on (all of them, when it stops early)
// are made invalid with the value 0 when the holder goes. Over cleared
// storage (uncleared false) it is a plain buffer.
template <class T>
class OverwrittenBuffer : public TypedBuffer<T> {
public:
    OverwrittenBuffer(const COperand* operand, bool uncleared)
        : TypedBuffer<T>(operand, kValuesAndFlagsChanged), m_uncleared(uncleared)
    {
    }
    ~OverwrittenBuffer()
    {
        if (!m_uncleared || m_written >= this->Count()) return;
        std::fill(this->Values() + m_written, this->Values() + this->Count(), typename T::Value{});
        std::fill(this->Flags() + m_written, this->Flags() + this->Count(), BYTE{0});
    }
    void Written(uint32_t count) { m_written = count; }

private:
    bool m_uncleared;
    uint32_t m_written = 0;
};

inline bool SameTimeBase(IDataArray* a, IDataArray* b)
{
    return a->GetRate() == b->GetRate() && a->GetCount() == b->GetCount() && a->GetStartTime() == b->GetStartTime() &&
           a->GetEndTime() == b->GetEndTime();
}

constexpr uint32_t kKernelBlock = CSampleBlockReader<float>::kBlock;

// Values and valid flags of consecutive samples.
template <class Value>
struct ValueBlock {
    const Value* values = nullptr;
    const BYTE* flags = nullptr;
    uint32_t count = 0;
};

// An array operand's samples a block at a time: numbers through the data
// library's block reader, text from the array's buffer.
template <class T>
class InputBlocks {
public:
    explicit InputBlocks(const COperand* operand) : m_reader(operand->GetArray()) {}
    uint32_t Count() const { return m_reader.GetCount(); }
    ValueBlock<typename T::Value> Read(uint32_t first, uint32_t count)
    {
        const auto block = m_reader.Read(first, count);
        return {block.values, block.flags, block.count};
    }

private:
    CSampleBlockReader<typename T::Value> m_reader;
};

template <>
class InputBlocks<StringType> {
public:
    explicit InputBlocks(const COperand* operand) : m_buffer(operand, kReadOnly) {}
    uint32_t Count() const { return m_buffer.Count(); }
    ValueBlock<tstring> Read(uint32_t first, uint32_t count)
    {
        if (first >= Count()) return {};
        return {m_buffer.Values() + first, m_buffer.Flags() + first, std::min({count, kKernelBlock, Count() - first})};
    }

private:
    TypedBuffer<StringType> m_buffer;
};

// Stores each of count samples: valid(i) says whether its operands are,
// compute(i, ok) gives its value and may clear ok. Numbers are stored
// without a branch (an invalid sample gets 0); text only where valid.
template <class Value, class Valid, class Compute>
void StoreEach(uint32_t count, Value* values, BYTE* flags, Valid valid, Compute compute)
{
    for (uint32_t i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<Value, tstring>) {
            if (!valid(i)) continue;
            bool ok = true;
            values[i] = compute(i, ok);
            flags[i] = ok ? 1 : 0;
        } else {
            bool ok = true;
            const Value value = compute(i, ok);
            const bool kept = ok && valid(i);
            values[i] = kept ? value : Value{};
            flags[i] = kept ? 1 : 0;
        }
    }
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
        CArrayOperand* result = CreateResultLike(Out::Name(), arguments[0], kOverwritable<Out>);
        if (!result) return nullptr;
        InputBlocks<In> input(arguments[0]);
        OverwrittenBuffer<Out> output(result, kOverwritable<Out>);
        const uint32_t count = std::min(input.Count(), output.Count());
        for (uint32_t first = 0; first < count; first += kKernelBlock) {
            const auto in = input.Read(first, count - first);
            StoreEach(
                in.count, output.Values() + first, output.Flags() + first, [&](uint32_t i) { return in.flags[i] != 0; },
                [&](uint32_t i, bool&) { return Rule::Apply(in.values[i]); });
        }
        output.Written(count);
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
        // Over one time base every sample is written; otherwise only the
        // valid ones, into cleared storage.
        const bool aligned = SameTimeBase(first, second);
        const bool uncleared = aligned && kOverwritable<Out>;
        CArrayOperand* result = CreateResultOverLog(context, Out::Name(), first->GetRate(), arguments[0], uncleared);
        if (!result) return nullptr;
        OverwrittenBuffer<Out> output(result, uncleared);
        if (aligned) {
            InputBlocks<A> a(arguments[0]);
            InputBlocks<B> b(arguments[1]);
            // Samples past either operand's end stay invalid.
            const uint32_t count = std::min({output.Count(), a.Count(), b.Count()});
            for (uint32_t start = 0; start < count; start += kKernelBlock) {
                const auto x = a.Read(start, count - start);
                const auto y = b.Read(start, count - start);
                typename Out::Value* values = output.Values() + start;
                BYTE* flags = output.Flags() + start;
                if constexpr (kFloatStep) {
                    ApplyFloatStep(FloatStepOf<Rule>::kStep, x.values, x.flags, y.values, y.flags, values, flags,
                                   x.count);
                } else {
                    StoreEach(
                        x.count, values, flags, [&](uint32_t i) { return x.flags[i] != 0 && y.flags[i] != 0; },
                        [&](uint32_t i, bool& ok) { return Rule::Apply(x.values[i], y.values[i], ok); });
                }
            }
            output.Written(count);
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
    static constexpr bool kFloatStep = std::is_same_v<A, FloatType> && std::is_same_v<B, FloatType> &&
                                       std::is_same_v<Out, FloatType> && FloatStepOf<Rule>::kHas;

    template <class ScalarType, class ArrayType, bool scalarFirst>
    static COperand* WithScalar(const COperand* scalar, const COperand* array)
    {
        CArrayOperand* result = CreateResultLike(Out::Name(), array, kOverwritable<Out>);
        if (!result) return nullptr;
        OverwrittenBuffer<Out> output(result, kOverwritable<Out>);
        typename ScalarType::Value s{};
        if (!ReadScalar<ScalarType>(scalar, s)) return result;
        InputBlocks<ArrayType> input(array);
        const uint32_t count = std::min(input.Count(), output.Count());
        for (uint32_t first = 0; first < count; first += kKernelBlock) {
            const auto in = input.Read(first, count - first);
            typename Out::Value* values = output.Values() + first;
            BYTE* flags = output.Flags() + first;
            if constexpr (kFloatStep) {
                ApplyFloatStep(FloatStepOf<Rule>::kStep, in.values, in.flags, s, scalarFirst, values, flags, in.count);
            } else {
                StoreEach(
                    in.count, values, flags, [&](uint32_t i) { return in.flags[i] != 0; },
                    [&](uint32_t i, bool& ok) {
                        if constexpr (scalarFirst) return Rule::Apply(s, in.values[i], ok);
                        else return Rule::Apply(in.values[i], s, ok);
                    });
            }
        }
        output.Written(count);
        return result;
    }
};

// Both operands of one type.
template <class In, class Out, class Rule>
using BinaryKernels = MixedBinaryKernels<In, In, Out, Rule>;

}  // namespace mathkernels

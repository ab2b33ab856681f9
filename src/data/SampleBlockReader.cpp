/*
 * Serves the samples of a data array in blocks of values and validity flags, whatever form the
 * array keeps them in. The constructor settles on one source: a raw view, the array's own memory,
 * or a buffer fetched through a COM interface. Read and ValueAt then switch on that source, either
 * pointing straight into existing memory or decoding and converting into storage the reader owns.
 * ReadSampleExtremes runs a float reader over a range and folds the blocks into one minimum and
 * maximum.
 */
#include "data/SampleBlockReader.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>

#include "data/DataArrays.h"
#include "data/SampleReductions.h"

namespace {

template <class Value>
using TypedArray = std::conditional_t<std::is_same_v<Value, float>, IFloatDataArray, IIntDataArray>;

// The flags of a block of samples that are all valid.
const BYTE* EveryFlagSet()
{
    static const std::array<BYTE, CSampleBlockReader<float>::kBlock> ones = [] {
        std::array<BYTE, CSampleBlockReader<float>::kBlock> set;
        set.fill(1);
        return set;
    }();
    return ones.data();
}

}  // namespace

template <class Value>
CSampleBlockReader<Value>::CSampleBlockReader(IDataArray* array)
{
    if (!array) return;
    // Both value types accept an integer array here. Without a raw view an int32_t reader can
    // point at the values in place, but a float reader has to convert them, hence the separate
    // IntMemory source.
    if (auto* integers = dynamic_cast<CIntDataArray*>(array)) {
        if ((m_intView = integers->GetRawView())) {
            m_source = Source::IntView;
            m_count = m_intView->count;
        } else if constexpr (std::is_same_v<Value, int32_t>) {
            m_source = Source::Memory;
            m_values = integers->Values().data();
            m_flags = integers->Flags().data();
            m_count = static_cast<uint32_t>(integers->Values().size());
        } else {
            m_source = Source::IntMemory;
            m_integers = integers->Values().data();
            m_flags = integers->Flags().data();
            m_count = static_cast<uint32_t>(integers->Values().size());
        }
        return;
    }
    if constexpr (std::is_same_v<Value, float>) {
        if (auto* floats = dynamic_cast<CFloatDataArray*>(array)) {
            if ((m_floatView = floats->GetRawView())) {
                m_source = Source::FloatView;
                m_count = m_floatView->count;
            } else {
                m_source = Source::Memory;
                m_values = floats->Values().data();
                m_flags = floats->Flags().data();
                m_count = static_cast<uint32_t>(floats->Values().size());
            }
            return;
        }
    }
    // Reached by arrays of other classes, and by float arrays when Value is int32_t.
    TypedArray<Value>* typed = nullptr;
    if (FAILED(array->QueryInterface(__uuidof(TypedArray<Value>), reinterpret_cast<void**>(&typed))) || !typed) return;
    m_buffered.Attach(typed);
    BYTE* flags = nullptr;
    typed->GetBuffer(&m_bufferValues, &flags, &m_count);
    // A missing pointer empties the reader, so Read and ValueAt return before they touch m_values
    // or m_flags.
    if (!m_bufferValues || !flags) m_count = 0;
    m_source = Source::Buffer;
    m_values = m_bufferValues;
    m_flags = flags;
}

template <class Value>
CSampleBlockReader<Value>::~CSampleBlockReader()
{
    // The body runs before the members are destroyed, so m_buffered still holds the interface that
    // GetBuffer was called on.
    if (m_source == Source::Buffer) static_cast<TypedArray<Value>*>(m_buffered.Get())->SetModified(m_bufferValues, 0);
}

template <class Value>
typename CSampleBlockReader<Value>::Block CSampleBlockReader<Value>::Read(uint32_t first, uint32_t count)
{
    Block block;
    if (first >= m_count) return block;
    // Since first is below m_count, the subtraction cannot wrap. With m_count 1000, a read of 50
    // from 990 gives at most 10, so callers must advance by block.count and not by what they asked
    // for.
    block.count = std::min({count, kBlock, m_count - first});
    const uint32_t n = block.count;
    switch (m_source) {
    case Source::Memory:
    case Source::Buffer:
        block.values = m_values + first;
        block.flags = m_flags + first;
        return block;
    default:
        break;
    }
    // Allocated at the first read that needs it and reused afterwards: decoded values last only
    // until the next Read.
    if (!m_storage) {
        m_storage.reset(new Value[kBlock]);
        m_flagStorage.reset(new BYTE[kBlock]);
    }
    block.values = m_storage.get();
    block.flags = m_flagStorage.get();
    switch (m_source) {
    case Source::FloatView:
        if constexpr (std::is_same_v<Value, float>) {
            dataarray::DecodeView(*m_floatView, first, n, m_storage.get(), nullptr);
            // The view is decoded without flags, so the shared array of ones takes their place. It
            // is kBlock long and n is at most that.
            block.flags = EveryFlagSet();
            block.allValid = true;
        }
        break;
    case Source::IntView: {
        const dataarray::RawIntSampleView& view = *m_intView;
        if constexpr (std::is_same_v<Value, int32_t>) {
            dataarray::DecodeView(view, first, n, m_storage.get(), m_flagStorage.get());
        } else {
            // The view decodes to integers, so a float reader needs this step in between. Beyond
            // 2^24 the conversion rounds: 16777217 becomes 16777216.
            if (!m_integerStorage) m_integerStorage.reset(new int32_t[kBlock]);
            dataarray::DecodeView(view, first, n, m_integerStorage.get(), m_flagStorage.get());
            std::transform(m_integerStorage.get(), m_integerStorage.get() + n, m_storage.get(),
                           [](int32_t v) { return static_cast<float>(v); });
        }
        break;
    }
    case Source::IntMemory:
        if constexpr (std::is_same_v<Value, float>) {
            std::transform(m_integers + first, m_integers + first + n, m_storage.get(),
                           [](int32_t v) { return static_cast<float>(v); });
            block.flags = m_flags + first;
        }
        break;
    default:
        break;
    }
    return block;
}

// Returns the value alone: an index past the end gives 0, and whether a sample is valid has to be
// learned from Read.
template <class Value>
Value CSampleBlockReader<Value>::ValueAt(uint32_t index) const
{
    if (index >= m_count) return Value{};
    switch (m_source) {
    case Source::Memory:
    case Source::Buffer:
        return m_values[index];
    case Source::IntMemory:
        return static_cast<Value>(m_integers[index]);
    case Source::FloatView:
        if constexpr (std::is_same_v<Value, float>) return m_floatView->scaler(m_floatView->words[index]);
        break;
    case Source::IntView: {
        int32_t value = 0;
        BYTE valid = 0;
        dataarray::DecodeView(*m_intView, index, 1, &value, &valid);
        return static_cast<Value>(value);
    }
    default:
        break;
    }
    return Value{};
}

// The member definitions are visible only in this source file, so another Value type needs its own
// instantiation here.
template class CSampleBlockReader<float>;
template class CSampleBlockReader<int32_t>;

bool ReadSampleExtremes(IDataArray* array, uint32_t from, uint32_t to, float& minimum, float& maximum)
{
    constexpr uint32_t kBlock = CSampleBlockReader<float>::kBlock;
    constexpr float kNone = std::numeric_limits<float>::infinity();
    minimum = kNone;
    maximum = -kNone;
    if (!array) return false;
    CSampleBlockReader<float> reader(array);
    ForEachSampleBlock(reader, from, to, [&](const CSampleBlockReader<float>::Block& block, uint32_t) {
        // The block as one group.
        float low = kNone;
        float high = -kNone;
        // With kBlock as the group size and block.count no larger, at most one group is written,
        // which is why single floats suffice as outputs.
        dataarray::GroupExtremes(block.values, block.allValid ? nullptr : block.flags, block.count, kBlock, &low, &high);
        minimum = std::min(minimum, low);
        maximum = std::max(maximum, high);
    });
    // Without a finite valid sample the bounds are still infinity and -infinity, and the answer is
    // false. Samples 3, NaN and -1 give -1, 3 and true.
    return minimum <= maximum;
}

#pragma once
// Reads a numeric array's samples a block at a time, as floats or whole
// numbers, without a whole decoded copy: samples held in memory are handed
// out where they lie, logged words read in place are decoded block by block
// into the reader's own storage (reused for every block), and integers read
// as floats are converted the same way. Arrays of other makes are read
// through their buffer, as the array interface offers it.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "data/IDataArray.h"
#include "data/RawSampleView.h"
#include "platform/com/ComPtr.h"

template <class Value>   // float or int32_t
class CSampleBlockReader {
public:
    static constexpr uint32_t kBlock = 2048;

    struct Block {
        const Value* values = nullptr;
        const BYTE* flags = nullptr;   // non-zero: valid
        uint32_t count = 0;
        bool allValid = false;         // known without looking at the flags
    };

    explicit CSampleBlockReader(IDataArray* array);
    ~CSampleBlockReader();
    CSampleBlockReader(const CSampleBlockReader&) = delete;
    CSampleBlockReader& operator=(const CSampleBlockReader&) = delete;

    uint32_t GetCount() const { return m_count; }
    // Blocks point at the array's own samples, one stretch of memory, and
    // stay valid after later reads.
    bool ReadsInPlace() const { return m_source == Source::Memory || m_source == Source::Buffer; }
    // Samples [first, first + count), count at most kBlock; fewer (perhaps
    // none) at the end. Valid until the next read.
    Block Read(uint32_t first, uint32_t count);
    // One sample's value, valid or not, without reading its block; 0
    // beyond the samples.
    Value ValueAt(uint32_t index) const;

private:
    enum class Source { None, Memory, FloatView, IntView, IntMemory, Buffer };

    Source m_source = Source::None;
    uint32_t m_count = 0;
    // Logged words read in place.
    const dataarray::RawSampleView* m_floatView = nullptr;
    const dataarray::RawIntSampleView* m_intView = nullptr;
    // The array's own samples, when they lie in memory.
    const Value* m_values = nullptr;
    const BYTE* m_flags = nullptr;
    const int32_t* m_integers = nullptr;
    // Arrays of other makes: their buffer until the reader goes.
    platform::ComPtr<IUnknown> m_buffered;
    Value* m_bufferValues = nullptr;
    std::unique_ptr<Value[]> m_storage;
    std::unique_ptr<BYTE[]> m_flagStorage;
    std::unique_ptr<int32_t[]> m_integerStorage;
};

extern template class CSampleBlockReader<float>;
extern template class CSampleBlockReader<int32_t>;

// Hands the blocks of samples [from, to) to work(block, first) in order.
template <class Value, class Work>
void ForEachSampleBlock(CSampleBlockReader<Value>& reader, uint32_t from, uint32_t to, Work&& work)
{
    to = std::min(to, reader.GetCount());
    for (uint32_t first = from; first < to; first += CSampleBlockReader<Value>::kBlock) {
        const typename CSampleBlockReader<Value>::Block block = reader.Read(first, to - first);
        if (block.count == 0) break;
        work(block, first);
    }
}

// The extremes of the valid, finite samples [from, to) of an array read as
// floats, block by block; false when there is none.
bool ReadSampleExtremes(IDataArray* array, uint32_t from, uint32_t to, float& minimum, float& maximum);

#pragma once
// A numeric array's samples read at any index through a block reader, one
// block held at a time: a walk forward or back decodes each block once, and
// logged words are never decoded into a whole copy of the channel.

#include <cstdint>

#include "data/SampleBlockReader.h"

template <class Value>   // float or int32_t
class CSampleCursor {
public:
    explicit CSampleCursor(IDataArray* array) : m_reader(array) {}
    CSampleCursor(const CSampleCursor&) = delete;
    CSampleCursor& operator=(const CSampleCursor&) = delete;

    uint32_t GetCount() const { return m_reader.GetCount(); }
    // False beyond the samples.
    bool IsValid(uint32_t index) { return Hold(index) && m_block.flags[index - m_first] != 0; }
    // 0 beyond the samples.
    Value GetValue(uint32_t index) { return Hold(index) ? m_block.values[index - m_first] : Value{}; }

private:
    using Reader = CSampleBlockReader<Value>;

    // The block of the index, read when it is not the one held.
    bool Hold(uint32_t index)
    {
        if (index - m_first < m_block.count) return true;
        if (index >= m_reader.GetCount()) return false;
        m_first = index - index % Reader::kBlock;
        m_block = m_reader.Read(m_first, Reader::kBlock);
        return index - m_first < m_block.count;
    }

    Reader m_reader;
    uint32_t m_first = 0;
    typename Reader::Block m_block;
};

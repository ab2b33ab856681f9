/*
 * Gives a run of an array's samples, starting at a given index, as one contiguous block of values
 * with optional flags. Where the reader works in place the window points into the array's own
 * samples; otherwise the blocks are decoded into buffers the object owns.
 */
#include "data/SampleWindow.h"

#include <algorithm>

CSampleWindow::CSampleWindow(IDataArray* array, uint32_t first, uint32_t count) : m_reader(array)
{
    const uint32_t total = m_reader.GetCount();
    if (first >= total) return;
    // The check above keeps the subtraction from wrapping: 100 samples, first 90 and count 20 give
    // 10.
    m_count = std::min(count, total - first);
    if (m_reader.ReadsInPlace()) {
        // In-place blocks are slices of the array's own samples.
        const CSampleBlockReader<float>::Block block = m_reader.Read(first, 1);
        m_values = block.values;
        m_flags = block.flags;
        return;
    }
    m_decoded.resize(m_count);
    ForEachSampleBlock(m_reader, first, first + m_count, [&](const CSampleBlockReader<float>::Block& block, uint32_t at) {
        std::copy_n(block.values, block.count, m_decoded.data() + (at - first));
        if (block.allValid) return;
        // Only a block with invalid samples brings flags, so blocks already copied without any are
        // filled in as 1.
        if (m_decodedFlags.empty()) m_decodedFlags.assign(m_count, 1);
        std::copy_n(block.flags, block.count, m_decodedFlags.data() + (at - first));
    });
    m_values = m_decoded.data();
    m_flags = m_decodedFlags.empty() ? nullptr : m_decodedFlags.data();
}

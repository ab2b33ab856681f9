/*
 * Follows channel records from offset to offset until a 0 or a bad link; the first stop reason is
 * kept and later calls return false.
 */
#include "data/ldfile/LdRecordChain.h"

CLdRecordChain::CLdRecordChain(const CFileHandle& file, uint64_t fileSize, uint32_t firstOffset)
    : m_file(file), m_fileSize(fileSize), m_next(firstOffset)
{
}

bool CLdRecordChain::Next(CLdChannelRecord& record, uint32_t& offset)
{
    if (m_stop != Stop::None) return false;
    if (m_next == 0) return Finish(Stop::End, 0);
    // Inserting a known offset fails, which catches a cycle.
    if (!m_visited.insert(m_next).second) return Finish(Stop::Loop, m_next);
    if (m_count >= kMaxRecords) return Finish(Stop::TooMany, m_next);
    // The 64-bit sum can't wrap for offsets near 4 GB.
    if (static_cast<uint64_t>(m_next) + record.GetSize() > m_fileSize ||
        !m_file.ReadAt(m_next, record.GetBytes(), record.GetSize()))
        return Finish(Stop::OutsideFile, m_next);
    ++m_count;
    offset = m_next;
    m_next = record.GetNextOffset();
    return true;
}

bool CLdRecordChain::Finish(Stop stop, uint32_t offset)
{
    m_stop = stop;
    m_stopOffset = offset;
    return false;
}

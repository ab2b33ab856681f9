/*
 * Follows the life of a data block through its destroy notification and drops the pointer when it
 * ends.
 */
#include "data/automation/DataBlockWatch.h"

#include "core/notifier/ObserverEvents.h"
#include "data/DataBlock.h"

std::shared_ptr<CDataBlockWatch> CDataBlockWatch::Watch(CDataBlock* block)
{
    return std::shared_ptr<CDataBlockWatch>(new CDataBlockWatch(block));
}

// m_watched records that there was a block, which a null m_block alone no longer shows.
CDataBlockWatch::CDataBlockWatch(CDataBlock* block) : m_block(block), m_watched(block != nullptr)
{
    // The block tells of its end at once, from its destructor.
    if (m_block) m_block->Subscribe(this, kNotifyDestroyed);
}

CDataBlockWatch::~CDataBlockWatch()
{
    // After the block has ended, there is nothing left to unsubscribe from.
    if (m_block) m_block->Unsubscribe(this, kNotifyDestroyed);
}

void CDataBlockWatch::OnNotify(ISubject* subject, DWORD events)
{
    if ((events & kNotifyDestroyed) && subject == m_block) m_block = nullptr;
}

/*
 * Watches one range at a time for its destruction, then drops the pointer and runs the owner's
 * callback.
 */
#include "tdgraph/control/MainRangeWatch.h"

#include "data/markers/Range.h"

CXYMainRangeWatch::~CXYMainRangeWatch()
{
    Watch(nullptr);
}

void CXYMainRangeWatch::Watch(CRange* range)
{
    if (range == m_range) return;
    if (m_range) m_range->Unsubscribe(this, 0);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kNotifyDestroyed);
}

void CXYMainRangeWatch::OnNotify(ISubject* subject, DWORD events)
{
    if (!m_range || subject != static_cast<ISubject*>(m_range) || !(events & kNotifyDestroyed)) return;
    // Cleared before the callback, so a Watch call from there does not unsubscribe from the dying
    // range.
    m_range = nullptr;
    m_onGone();
}

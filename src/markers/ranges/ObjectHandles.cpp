/*
 * Gives ranges and markers integer handles and finds them again; each entry records which of the
 * two it holds, so a marker's handle yields null from FindRange.
 */
#include "markers/ranges/ObjectHandles.h"

#include <atomic>
#include <climits>

namespace {

std::atomic<int32_t> g_lastHandle{0};

int32_t NewHandle()
{
    int32_t handle = 0;
    do {
        int32_t last = g_lastHandle.load();
        // After INT_MAX the count restarts at 1, keeping 0 free to mean no object.
        handle = last == INT_MAX ? 1 : last + 1;
        // Fails when another thread took a number meanwhile; the loop then retries from the new
        // count.
        if (g_lastHandle.compare_exchange_weak(last, handle)) break;
    } while (true);
    return handle;
}

}  // namespace

int32_t CObjectHandles::Add(bool isRange, void* object)
{
    if (!object) return 0;
    const int32_t handle = NewHandle();
    m_entries[handle] = {isRange, object};
    return handle;
}

int32_t CObjectHandles::Add(CRange* range)
{
    return Add(true, range);
}

int32_t CObjectHandles::Add(CMarker* marker)
{
    return Add(false, marker);
}

CRange* CObjectHandles::FindRange(int32_t handle) const
{
    auto it = m_entries.find(handle);
    return it != m_entries.end() && it->second.isRange ? static_cast<CRange*>(it->second.object) : nullptr;
}

CMarker* CObjectHandles::FindMarker(int32_t handle) const
{
    auto it = m_entries.find(handle);
    return it != m_entries.end() && !it->second.isRange ? static_cast<CMarker*>(it->second.object) : nullptr;
}

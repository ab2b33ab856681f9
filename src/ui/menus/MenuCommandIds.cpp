/*
 * Hands out menu command ids from one shared allocator: ids given back are reused, last returned
 * first, before the range grows.
 */
#include "ui/menus/MenuCommandIds.h"

#include "platform/LibrarySingleton.h"

int CMenuCommandIds::Take()
{
    if (m_returned.empty()) return m_next++;
    const int id = m_returned.back();
    m_returned.pop_back();
    return id;
}

void CMenuCommandIds::Return(int id)
{
    // Giving back the newest id shrinks the range.
    if (id == m_next - 1)
        --m_next;
    else
        m_returned.push_back(id);
}

namespace {
constinit platform::LibrarySingleton<CMenuCommandIds> g_ids;
}

CMenuCommandIds& GetMenuCommandIds() { return g_ids.Get(); }

namespace ui_detail {
void FreeMenuCommandIds() { g_ids.Destroy(); }
} // namespace ui_detail

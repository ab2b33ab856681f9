#include "ui/menus/MenuCommandIds.h"

int CMenuCommandIds::Take()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_returned.empty()) return m_next++;
    const int id = m_returned.back();
    m_returned.pop_back();
    return id;
}

void CMenuCommandIds::Return(int id)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (id == m_next - 1)
        --m_next;
    else
        m_returned.push_back(id);
}

CMenuCommandIds& GetMenuCommandIds()
{
    static CMenuCommandIds ids;
    return ids;
}

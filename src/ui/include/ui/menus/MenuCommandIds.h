#pragma once
// Command ids for menu items made without an action: counted up from 15000,
// and ids given back are handed out again, the most recent first. Menus are
// made and destroyed on the UI thread only, which owns the ids.

#include <vector>

class CMenuCommandIds {
public:
    static constexpr int kFirstId = 15000;

    CMenuCommandIds() = default;
    CMenuCommandIds(const CMenuCommandIds&) = delete;
    CMenuCommandIds& operator=(const CMenuCommandIds&) = delete;

    int Take();
    void Return(int id);

private:
    int m_next = kFirstId;
    std::vector<int> m_returned;
};

// The process-wide allocator.
CMenuCommandIds& GetMenuCommandIds();

#pragma once
// Scripts pass ranges and markers around as 32-bit handles that survive a
// trip through decimal text. A table maps the handles it gave out back to
// its objects, so a handle that the table did not give (or forgot) names
// nothing instead of a stray pointer. Handles are unique in the process and
// never 0.

#include <cstdint>
#include <unordered_map>

class CMarker;
class CRange;

class CObjectHandles {
public:
    int32_t Add(CRange* range);
    int32_t Add(CMarker* marker);
    // Null when the handle is not this table's or names another kind.
    CRange* FindRange(int32_t handle) const;
    CMarker* FindMarker(int32_t handle) const;
    void Remove(int32_t handle) { m_entries.erase(handle); }
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        bool isRange;
        void* object;
    };
    int32_t Add(bool isRange, void* object);

    std::unordered_map<int32_t, Entry> m_entries;
};

#pragma once
// The flag words the user gave ranges by hand (a lap marked untrusted, say).
// The rules make a log's ranges anew, with flags of their own, whenever they
// divide it; the words set by hand are kept here, with the range block, by
// where their ranges lay, go back on those ranges after every division and
// go into the log's side file.

#include <vector>

#include "data/markers/RangePlace.h"

class CRange;
class CRangeBlock;

class CHandSetRangeFlags {
public:
    struct Entry {
        RangePlace place;
        unsigned flags = 0;
    };

    // The range's flag word as it is now, in place of what was kept for it.
    // Nothing for a range outside a group.
    void Keep(CRange* range);
    // A word read from the side file.
    void Add(const Entry& entry) { m_entries.push_back(entry); }
    // Each word to the range of the block that stands for it now. A word no
    // range stands for stays kept, for the range may come back.
    void ApplyTo(CRangeBlock* block) const;

    const std::vector<Entry>& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }

private:
    // The range of the same group over the same stretch, else the one of the
    // group and name overlapping the stretch most.
    static CRange* RangeOf(const Entry& entry, const std::vector<CRange*>& ranges);

    std::vector<Entry> m_entries;
};

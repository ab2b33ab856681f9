#pragma once
// The calculations in progress, as (channel block, channel name) pairs.
// Channel names in expressions resolve past the blocks in which a channel of
// that name is being calculated, so a maths channel (such as a filter) can
// read the channel whose name it shares, and never itself.

#include <windows.h>

#include <vector>

#include "core/TextConversion.h"
#include "platform/Lock.h"

class CChannel;
class CChannelBlock;
class CDataLayer;

class CActiveCalculations {
public:
    CActiveCalculations() = default;
    CActiveCalculations(const CActiveCalculations&) = delete;
    CActiveCalculations& operator=(const CActiveCalculations&) = delete;

    // False, and nothing added, when the pair is present.
    bool Add(CChannelBlock* block, const CQualifiedName& name);
    // False when the pair was not present.
    bool Remove(CChannelBlock* block, const CQualifiedName& name);
    // The channel of that name in the layer, searched from the block the
    // qualifier names and past every block calculating that name; null when
    // none.
    CChannel* FindChannel(CDataLayer* layer, const CQualifiedName& name);

private:
    struct Entry {
        CChannelBlock* block;   // not owned
        CQualifiedName name;
    };
    bool Matches(const Entry& entry, CChannelBlock* block, const CQualifiedName& name) const;

    std::vector<Entry> m_entries;
    platform::Lock m_lock;
};

// The process-wide set, made on first use.
CActiveCalculations& GetActiveCalculations();
void DestroyActiveCalculations();

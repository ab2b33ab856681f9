/*
 * Holds pairs of channel block and qualified name, and searches a layer's blocks for a channel by
 * name. A listed pair pushes that search past its own block, so a lookup made meanwhile does not
 * get back the channel of that name there or in an earlier block. The list is read and changed
 * under m_lock.
 */
#include "mathlang/eval/ActiveCalculations.h"

#include <algorithm>

#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "platform/LibrarySingleton.h"

namespace {

bool IsSameQualifiedName(const CQualifiedName& a, const CQualifiedName& b)
{
    return IsSameName(a.GetNameA(), b.GetNameA()) && IsSameName(a.GetQualifier(), b.GetQualifier());
}

}  // namespace

namespace {

constinit platform::LibrarySingleton<CActiveCalculations> g_calculations;

}  // namespace

CActiveCalculations& GetActiveCalculations()
{
    return g_calculations.Get();
}

void DestroyActiveCalculations()
{
    g_calculations.Destroy();
}

bool CActiveCalculations::Matches(const Entry& entry, CChannelBlock* block, const CQualifiedName& name) const
{
    return entry.block == block && IsSameQualifiedName(entry.name, name);
}

bool CActiveCalculations::Add(CChannelBlock* block, const CQualifiedName& name)
{
    platform::LockGuard lock(m_lock);
    // A pair already listed is refused, so Remove has at most one entry to erase.
    for (const Entry& entry : m_entries) {
        if (Matches(entry, block, name)) return false;
    }
    m_entries.push_back({block, name});
    return true;
}

bool CActiveCalculations::Remove(CChannelBlock* block, const CQualifiedName& name)
{
    platform::LockGuard lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (!Matches(*it, block, name)) continue;
        m_entries.erase(it);
        return true;
    }
    return false;
}

// start is the last block position to leave out, -1 for none. With blocks A, B, C, the qualifier
// of B sets start to 0 and the search begins at B; a listed entry of that name in B raises it to
// 1, leaving C.
CChannel* CActiveCalculations::FindChannel(CDataLayer* layer, const CQualifiedName& name)
{
    CChannelBlock* root = layer ? layer->GetChannelBlock() : nullptr;
    if (!root) return nullptr;
    std::vector<CChannelBlock*> blocks;
    root->CollectBlocks(blocks);
    const auto positionOf = [&blocks](const CChannelBlock* block) {
        auto found = std::find(blocks.begin(), blocks.end(), block);
        return found == blocks.end() ? -1 : static_cast<int>(found - blocks.begin());
    };
    int start = -1;
    if (!name.GetQualifier().empty()) {
        const tstring qualifier = FromUtf8(name.GetQualifier());
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i]->GetQualifiedName() == qualifier) {
                start = static_cast<int>(i) - 1;
                break;
            }
        }
    }
    platform::LockGuard lock(m_lock);
    for (const Entry& entry : m_entries) {
        // Only the name counts here, not the entry's qualifier. The furthest block wins, and a
        // block outside this layer gives -1 and changes nothing.
        if (IsSameName(entry.name.GetNameA(), name.GetNameA())) start = std::max(start, positionOf(entry.block));
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (start >= 0 && static_cast<int>(i) <= start) continue;
        const auto& channels = blocks[i]->GetChannelMap();
        auto found = channels.find(name.GetNameA());
        if (found != channels.end()) return found->second.get();
    }
    return nullptr;
}

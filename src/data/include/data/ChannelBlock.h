#pragma once
// A node of the tree of channels inside one data layer: channels keyed by id
// and child blocks in order of addition. Every change of a channel it holds,
// and every addition or removal (of a channel or of a whole child block),
// goes to its observers and its ancestors.

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/TextConversion.h"
#include "data/BlockTree.h"
#include "data/NameKey.h"
#include "interfaces/notify/SubjectTypes.h"

class CChannel;
class CChannelProfile;
class CDataLayer;
class CDataSource;
class CRange;
class IChannelAction;

class CChannelBlock : public CSubject, public CBlockTree<CChannelBlock> {
public:
    using ChannelMap = std::unordered_map<std::string, std::unique_ptr<CChannel>, NameKeyHash, NameKeyEqual>;

    CChannelBlock(CDataLayer* layer, const tstring& name);
    ~CChannelBlock() override;
    CChannelBlock(const CChannelBlock&) = delete;
    CChannelBlock& operator=(const CChannelBlock&) = delete;

    int GetTypeId() override { return kChannelBlockSubjectType; }
    INotifier* GetNotifier() override;

    // The block owns what it is given; what it refuses (null, or a channel
    // whose id it holds) is deleted. A removal hands the member back, null
    // when the block does not hold it.
    virtual bool AddBlock(std::unique_ptr<CChannelBlock> block);
    virtual bool AddChannel(std::unique_ptr<CChannel> channel);
    virtual std::unique_ptr<CChannelBlock> RemoveBlock(CChannelBlock* block);
    virtual std::unique_ptr<CChannel> RemoveChannel(CChannel* channel);
    virtual bool FindBlock(const tstring& path, CChannelBlock** block);
    virtual bool FindChannel(const CQualifiedName& id, CChannel** channel);
    virtual bool GetBlock(int index, CChannelBlock** block);
    virtual bool GetChannel(int index, CChannel** channel);
    virtual int GetChannelCount() { return static_cast<int>(m_channels.size()); }
    virtual void RemoveAllChannels();
    virtual int GetBlockCount() { return static_cast<int>(m_children.size()); }
    virtual void RemoveAllBlocks();
    virtual void CollectBlocks(std::vector<CChannelBlock*>& blocks);
    virtual int Accept(IChannelAction* action);
    virtual void Refresh(bool recompute);

    CDataLayer* GetLayer() const { return m_layer; }
    // The range "All" of the layer: computing channels work over it when
    // no range is given.
    CRange* GetLayerRange() const;
    CDataSource* GetDataSource() const;
    CChannelProfile* GetProfile() const;
    // Tells this block's observers (with 0x100 added) and every ancestor.
    void NotifyChanged(DWORD flags, CChannel* channel);
    const ChannelMap& GetChannelMap() const { return m_channels; }
    // Moves, at once, whenever a channel or block is added or removed, or
    // a channel's title or index changes, in this block or below it. The
    // notices of such changes reach observers later, from the message
    // loop: what keeps channel pointers between two walks compares this.
    unsigned GetRevision() const { return m_revision.load(std::memory_order_relaxed); }

private:
    void DeleteChannels();

    CDataLayer* m_layer;                    // not owned
    ChannelMap m_channels;
    std::vector<CChannel*> m_positions;     // the map's order, for walks by index; empty until one
    INotifier* m_notifier = nullptr;        // owned
    std::atomic<unsigned> m_revision{0};
};

#pragma once
// A node of a tree of channel descriptors: descriptors keyed by id, child
// blocks in order of addition, one events sink and the ancestors told of
// changes. CAliasBlock holds alias definitions and builds alias channels.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/BlockTree.h"
#include "data/DataBlock.h"
#include "data/NameKey.h"
#include "data/PropertyBag.h"

class CChannelDescriptor;
class CChannelDescriptorBlock;
class IChunkWriter;

class IDescriptorAction {
public:
    virtual int EnterBlock(CChannelDescriptorBlock* block) = 0;
    virtual void VisitDescriptor(CChannelDescriptor* descriptor) = 0;
    virtual int LeaveBlock(CChannelDescriptorBlock* block) = 0;

protected:
    ~IDescriptorAction() = default;
};

// Event bits of the block's sink.
constexpr DWORD kDescriptorAdded = 0x4000;
constexpr DWORD kDescriptorRemoved = 0x8000;
constexpr DWORD kDescriptorChanged = 0x10000;

class CChannelDescriptorBlock : public CBlock, public CBlockTree<CChannelDescriptorBlock> {
public:
    class IEvents {
    public:
        virtual void OnDescriptorAdded(CChannelDescriptor* descriptor) = 0;
        // Null when all descriptors were removed.
        virtual void OnDescriptorRemoved(CChannelDescriptor* descriptor) = 0;
        virtual void OnDescriptorChanged(CChannelDescriptor* descriptor) = 0;

    protected:
        ~IEvents() = default;
    };

    using DescriptorMap = std::unordered_map<std::string, std::unique_ptr<CChannelDescriptor>, NameKeyHash, NameKeyEqual>;

    CChannelDescriptorBlock(CDataBlock* owner, const tstring& name);
    ~CChannelDescriptorBlock() override;
    CChannelDescriptorBlock(const CChannelDescriptorBlock&) = delete;
    CChannelDescriptorBlock& operator=(const CChannelDescriptorBlock& other)
    {
        CopyFrom(other);
        return *this;
    }

    virtual CChannelProfile* GetProfile();
    // The block owns what it is given; what it refuses (null, or a
    // descriptor whose id it holds) is deleted. A removal hands the member
    // back, null when the block does not hold it.
    virtual bool AddBlock(std::unique_ptr<CChannelDescriptorBlock> block);
    virtual bool AddDescriptor(std::unique_ptr<CChannelDescriptor> descriptor);
    virtual std::unique_ptr<CChannelDescriptorBlock> RemoveBlock(CChannelDescriptorBlock* block);
    virtual std::unique_ptr<CChannelDescriptor> RemoveDescriptor(CChannelDescriptor* descriptor);
    virtual bool FindBlock(const tstring& path, CChannelDescriptorBlock** block);
    virtual bool FindDescriptor(const CQualifiedName& id, CChannelDescriptor** descriptor);
    virtual bool FindDescriptorByTitle(const tstring& title, CChannelDescriptor** descriptor);
    virtual void RemoveAllDescriptors();
    virtual int GetBlockCount() const { return static_cast<int>(m_children.size()); }
    virtual void RemoveAllBlocks();
    virtual int Accept(IDescriptorAction* action);
    virtual void NotifyEvents(DWORD flags, CChannelDescriptor* descriptor);

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    const DescriptorMap& GetDescriptorMap() const { return m_descriptors; }
    int GetDescriptorCount() const { return static_cast<int>(m_descriptors.size()); }
    bool IsEmpty() const { return m_descriptors.empty(); }
    CChannelDescriptorBlock* GetBlock(int index) const
    {
        return index >= 0 && index < static_cast<int>(m_children.size()) ? m_children[index].get() : nullptr;
    }
    void SetEvents(IEvents* events) { m_events = events; }
    void RemoveEvents(IEvents*) { m_events = nullptr; }

    std::unique_ptr<CChannelDescriptorBlock> Clone() const;
    void CopyFrom(const CChannelDescriptorBlock& other);

private:
    DescriptorMap m_descriptors;
    int m_flags = 7;
    IEvents* m_events = nullptr;                   // not owned
};

// Writes every property under its own name into a chunk.
class CPropChunkWriter : public CPropertyBag::IVisitor {
public:
    explicit CPropChunkWriter(IChunkWriter* writer) : m_writer(writer) {}
    void VisitString(CPropertyBag::CStringProperty& property) override;
    void VisitAscii(CPropertyBag::CAsciiProperty& property) override;
    void VisitInt(CPropertyBag::CIntProperty& property) override;
    void VisitFloat(CPropertyBag::CFloatProperty& property) override;
    void VisitColor(CPropertyBag::CColorProperty& property) override;

private:
    IChunkWriter* m_writer;   // not owned
};

class CAliasBlock : public CChannelDescriptorBlock {
public:
    using CChannelDescriptorBlock::CChannelDescriptorBlock;
    // Rebuilds the alias channels of one layer: one per alias definition whose
    // list finds a channel anywhere in the layer of the channel block.
    virtual bool CreateAliasChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels);
};

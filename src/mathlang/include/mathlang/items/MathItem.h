#pragma once
// A maths item: one definition that produces channels (an expression, a
// filter, a scale/offset). The item keeps its place in a list of a maths
// block, its active and flags bytes, and the output channels it made in
// each layer; the channels ask it to calculate when their data is wanted.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/TextConversion.h"
#include "mathlang/constants/MathBase.h"
#include "mathlang/functions/MathCallContext.h"

class CChannelBlock;
class CChannelDescriptorBlock;
class CChannelProfile;
class CDataBlock;
class CDataLayer;
class CMathChannel;
class CMathItemList;
class IMathItemsAction;

// Event bits a maths block sends about its items.
constexpr DWORD kMathItemAdded = 0x4000;
constexpr DWORD kMathItemRemoved = 0x8000;
constexpr DWORD kMathItemChanged = 256;

class CMathItem : public IMathBase {
public:
    CMathItem() = default;
    CMathItem(const CMathItem&) = delete;
    CMathItem& operator=(const CMathItem&) = delete;

    CMathBlock* GetBlock() override;
    bool IsActive() override { return m_active; }
    void SetActive(bool active) override { m_active = active; }
    bool CanMoveUp() override;
    bool CanMoveDown() override;
    bool MoveUp() override;
    bool MoveDown() override;
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    [[nodiscard]] std::unique_ptr<IMathBase> Remove() override;

    virtual CDataBlock* GetDataBlock();
    // For the output channels of the item in the context's layer: status
    // -2 becomes -3 before a calculation, a -3 left after it becomes -1.
    virtual void ResetPendingResults(const CMathEvalContext& context);
    virtual bool Calculate(const CMathEvalContext& context) = 0;
    virtual void ResetStaleResults(const CMathEvalContext& context);
    virtual double GetSampleRate(const CMathEvalContext& context) = 0;
    virtual bool CancelCalculation() { return false; }
    virtual void GetOutputNames(std::vector<CQualifiedName>& names) = 0;
    virtual tstring GetNameSuffix() { return tstring(); }
    virtual tstring GetDisplayText() = 0;
    virtual unsigned char GetFlags() { return m_flags; }
    // A changed value cancels the item's queued calculations.
    virtual void SetFlags(unsigned char flags);
    virtual bool Accept(IMathItemsAction* action) = 0;
    virtual void NotifyChanged();
    virtual void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels) = 0;
    virtual bool IsEditable() = 0;
    virtual bool LoadDescriptors(IChunkReader* reader) { return true; }
    virtual void SaveDescriptors(IChunkWriter* writer) {}
    virtual void SetList(CMathItemList* list) { m_list = list; }

    CMathItemList* GetList() const { return m_list; }
    CChannelProfile* GetProfile();
    // The channels made in the layer (empty when none).
    const std::vector<CMathChannel*>& GetResults(CDataLayer* layer);

protected:
    std::vector<CMathChannel*>& ResultsFor(CDataLayer* layer) { return m_results[layer]; }
    // A new output channel in the block for the name's descriptor, recorded
    // with the results; nothing when the name has no descriptor.
    void AddOutputChannel(CChannelDescriptorBlock* descriptors, CChannelBlock* channels, const CQualifiedName& name);

private:
    void MarkResults(const CMathEvalContext& context, int from, int to);

    CMathItemList* m_list = nullptr;   // not owned
    bool m_active = true;
    unsigned char m_flags = 0;
    std::map<CDataLayer*, std::vector<CMathChannel*>> m_results;   // channels owned by their blocks
};

// The items of one kind in a maths block, in the user's order; owns them.
class CMathItemList {
public:
    explicit CMathItemList(CMathBlock* block) : m_block(block) {}
    ~CMathItemList();
    CMathItemList(const CMathItemList&) = delete;
    CMathItemList& operator=(const CMathItemList&) = delete;

    // Takes the item over at the end of the list; returns it as it came.
    template <class Item>
    Item* AddItem(std::unique_ptr<Item> item)
    {
        Item* added = item.get();
        Append(std::move(item));
        return added;
    }
    // Hands the item back; null for an item of another list.
    [[nodiscard]] std::unique_ptr<CMathItem> RemoveItem(CMathItem* item);
    CMathItem* GetItem(int index) const;
    int IndexOf(const CMathItem* item) const;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    // Begin, every item's Accept, End; nothing for an empty list.
    void Accept(IMathItemsAction* action);
    bool CanMoveUp(const CMathItem* item) const;
    bool CanMoveDown(const CMathItem* item) const;
    bool MoveUp(CMathItem* item);
    bool MoveDown(CMathItem* item);
    void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels);
    void NotifyItemChanged(DWORD event, CMathItem* item);

    CMathBlock* GetBlock() const { return m_block; }
    CChannelProfile* GetProfile() const;
    CDataBlock* GetDataBlock() const;

private:
    void Append(std::unique_ptr<CMathItem> item);

    CMathBlock* m_block;   // not owned
    std::vector<std::unique_ptr<CMathItem>> m_items;
};

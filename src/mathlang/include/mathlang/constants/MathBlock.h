#pragma once
// A maths block: the maths of one data block or maths file, with its
// constants, five ordered item lists (expressions, plug-in items,
// scale/offsets, filters, tables) and child blocks. It builds the output
// channels of its items and tells its observers of constants and items
// added, removed and changed; item events climb to the root block.

#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"
#include "mathlang/constants/MathConstantList.h"
#include "mathlang/items/MathItem.h"

class CChannelBlock;
class CChannelDescriptorBlock;
class CChannelProfile;
class CDataBlock;
class CMathBlock;
class CMathExpression;
class CMathFilter;
class CMathPlugin;
class CMathScaleOffset;
class IQuantityMgr;

class IMathItemsAction {
public:
    virtual bool Begin() = 0;
    virtual void End() = 0;
    virtual bool VisitExpression(CMathExpression* item) = 0;
    virtual bool VisitPlugin(CMathItem* item) { return true; }
    virtual bool VisitScaleOffset(CMathScaleOffset* item) = 0;
    virtual bool VisitFilter(CMathFilter* item) = 0;
    virtual bool VisitTable2D(CMathItem* item) { return true; }
    virtual bool VisitTable3D(CMathItem* item) { return true; }

protected:
    ~IMathItemsAction() = default;
};

class IMathsAction {
public:
    virtual IMathConstantsAction* GetConstantsAction() { return nullptr; }
    virtual IMathItemsAction* GetItemsAction() { return nullptr; }
    virtual void BeginBlock(CMathBlock* block) {}
    virtual void EndBlock(CMathBlock* block) {}

protected:
    ~IMathsAction() = default;
};

class CMathBlock : public CSubject {
public:
    // Editing commands of the maths dialogs are enabled by this flag.
    static constexpr unsigned kFlagDeletable = 0x01;
    static constexpr unsigned kFlagRenamable = 0x02;
    static constexpr unsigned kFlagPlugins = 0x04;
    // Expressions, 2D and 3D tables and constants.
    static constexpr unsigned kFlagExpressions = 0x08;
    static constexpr unsigned kFlagFilters = 0x10;
    static constexpr unsigned kFlagScaleOffsets = 0x20;
    // Not shown in the maths dialog.
    static constexpr unsigned kFlagHidden = 0x40;
    static constexpr unsigned kFlagEditable = 0x80;
    static constexpr unsigned kDefaultFlags = 0xBF;
    enum ListIndex { kExpressions, kPlugins, kScaleOffsets, kFilters, kTables, kListCount };

    // A block of the profile's own (global maths).
    explicit CMathBlock(CChannelProfile* profile = nullptr);
    // A block held by a data block (null for a stand-alone maths file).
    CMathBlock(CDataBlock* owner, const tstring& name);
    ~CMathBlock() override;
    CMathBlock(const CMathBlock&) = delete;
    CMathBlock& operator=(const CMathBlock&) = delete;

    int GetTypeId() override { return kMathBlockSubjectType; }
    INotifier* GetNotifier() override;

    virtual CChannelProfile* GetProfile() const;
    // Without children: the owning data block's descriptors cloned into the
    // descriptor block, then each item's channels. With children: one child
    // descriptor and channel block per child block, built by the child.
    virtual void BuildChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels);
    virtual void Accept(IMathsAction* action);
    virtual void NotifyConstantEvent(DWORD event, CMathConstant* constant);
    virtual void NotifyItemEvent(DWORD event, CMathItem* item);

    CDataBlock* GetDataBlock() const { return m_owner; }
    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    CMathBlock* GetParent() const { return m_parent; }

    CMathConstantList& GetConstants() { return m_constants; }
    // This block's own constants, then its child blocks in order, depth
    // first; null when none.
    CMathConstant* FindConstant(const std::string& name) const;
    CMathItemList& GetList(ListIndex index) { return *m_lists[index]; }
    CMathItemList& GetExpressions() { return GetList(kExpressions); }
    CMathItemList& GetPlugins() { return GetList(kPlugins); }
    CMathItemList& GetScaleOffsets() { return GetList(kScaleOffsets); }
    CMathItemList& GetFilters() { return GetList(kFilters); }
    CMathItemList& GetTables() { return GetList(kTables); }
    bool HasNoItems() const;
    // The first plug-in item of the ProgId (any case); null when none.
    CMathPlugin* FindPlugin(const std::string& progId) const;
    // A new plug-in item, in no list: the owning data block's built-in
    // plug-in for the ProgId, else one over the outside class.
    std::unique_ptr<CMathPlugin> CreatePlugin(const std::string& progId) const;
    // Registers every plug-in item with the data source, in order.
    void ReloadPlugins();
    // Removes the descriptors of the owning data block that no item makes.
    void CollectChannelDescriptors();

    // False for a null block or one that has a parent; the block owns the
    // child from then on.
    bool AddChildBlock(CMathBlock* child);
    void AddChild(std::unique_ptr<CMathBlock> child) { AddChildBlock(child.release()); }
    // Hands the child back without deleting it.
    bool RemoveChildBlock(CMathBlock* child);
    const std::vector<std::unique_ptr<CMathBlock>>& GetChildren() const { return m_children; }

    IQuantityMgr* GetQuantityMgr() const;
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    bool IsEditable() const { return (m_flags & kFlagEditable) != 0; }
    // What the maths dialog offers for the block; adding needs an editable
    // block too.
    bool CanDelete() const { return (m_flags & kFlagDeletable) != 0; }
    bool CanRename() const { return (m_flags & kFlagRenamable) != 0; }
    bool CanAddPlugins() const { return IsEditable() && (m_flags & kFlagPlugins) != 0; }
    bool CanAddExpressions() const { return IsEditable() && (m_flags & kFlagExpressions) != 0; }
    bool CanAddFilters() const { return IsEditable() && (m_flags & kFlagFilters) != 0; }
    bool CanAddScaleOffsets() const { return IsEditable() && (m_flags & kFlagScaleOffsets) != 0; }
    bool IsHidden() const { return (m_flags & kFlagHidden) != 0; }

private:
    CDataBlock* m_owner = nullptr;          // not owned
    CChannelProfile* m_profile = nullptr;   // not owned; for the profile's own blocks
    tstring m_name;
    CMathBlock* m_parent = nullptr;         // not owned
    unsigned m_flags = kDefaultFlags;
    CMathConstantList m_constants{this};
    std::unique_ptr<CMathItemList> m_lists[kListCount];
    std::vector<std::unique_ptr<CMathBlock>> m_children;
    INotifier* m_notifier = nullptr;   // owned
};

#pragma once
// A maths block: one maths file or group of a data block, with its constants
// and child blocks. Observers hear of constants added and removed.

#include <memory>
#include <vector>

#include "core/notifier/Notifier.h"
#include "mathlang/constants/MathConstantList.h"

class CChannelProfile;
class IQuantityMgr;

constexpr int kMathBlockSubjectType = 30;

class CMathBlock : public CSubject {
public:
    // Editing commands of the maths dialogs are enabled by this flag.
    static constexpr unsigned kFlagEditable = 0x80;

    explicit CMathBlock(CChannelProfile* profile = nullptr);
    ~CMathBlock() override;
    CMathBlock(const CMathBlock&) = delete;
    CMathBlock& operator=(const CMathBlock&) = delete;

    int GetTypeId() override { return kMathBlockSubjectType; }
    INotifier* GetNotifier() override;

    CMathConstantList& GetConstants() { return m_constants; }
    // This block's own constants, then its child blocks in order, depth
    // first; null when none.
    CMathConstant* FindConstant(const std::string& name) const;
    // The block takes the child over.
    void AddChild(std::unique_ptr<CMathBlock> child);
    const std::vector<std::unique_ptr<CMathBlock>>& GetChildren() const { return m_children; }

    CChannelProfile* GetProfile() const { return m_profile; }
    IQuantityMgr* GetQuantityMgr() const;
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    bool IsEditable() const { return (m_flags & kFlagEditable) != 0; }

private:
    CChannelProfile* m_profile;   // not owned
    unsigned m_flags = 0;
    CMathConstantList m_constants{this};
    std::vector<std::unique_ptr<CMathBlock>> m_children;
    INotifier* m_notifier = nullptr;   // owned
};

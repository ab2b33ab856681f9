#pragma once
// The constants of one maths block, keyed by the lower-cased name. The list
// owns its constants.

#include <windows.h>
#include <map>
#include <memory>
#include <string>

class CChannelProfile;
class CMathBlock;
#include "mathlang/constants/MathConstant.h"
class IQuantityMgr;

class IMathConstantsAction {
public:
    virtual bool BeginMathConstants() = 0;
    virtual void VisitMathConstant(CMathConstant* constant) = 0;
    virtual void EndMathConstants() = 0;

protected:
    ~IMathConstantsAction() = default;
};

class CMathConstantList {
public:
    explicit CMathConstantList(CMathBlock* block) : m_block(block) {}
    ~CMathConstantList();
    CMathConstantList(const CMathConstantList&) = delete;
    CMathConstantList& operator=(const CMathConstantList&) = delete;

    // Takes the constant over and answers it; null (the constant dropped)
    // when its name is taken.
    CMathConstant* AddConstant(std::unique_ptr<CMathConstant> constant);
    // Hands the constant back; null for a constant of another list.
    [[nodiscard]] std::unique_ptr<CMathConstant> RemoveConstant(CMathConstant* constant);
    CMathConstant* FindConstant(const std::string& name) const;
    void Accept(IMathConstantsAction* action);
    size_t GetCount() const { return m_constants.size(); }

    IQuantityMgr* GetQuantityMgr() const;
    void Notify(DWORD events, CMathConstant* constant);
    CMathBlock* GetBlock() const { return m_block; }
    CChannelProfile* GetChannelProfile() const;

    // The C library's lower-case mapping of each character.
    static std::string MakeKey(const std::string& name);

private:
    CMathBlock* m_block;   // not owned
    std::map<std::string, std::unique_ptr<CMathConstant>> m_constants;
};

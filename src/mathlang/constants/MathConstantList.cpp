#include "mathlang/constants/MathConstantList.h"

#include <cctype>

#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"

CMathConstantList::~CMathConstantList() = default;

std::string CMathConstantList::MakeKey(const std::string& name)
{
    std::string key = name;
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

bool CMathConstantList::AddConstant(CMathConstant* constant)
{
    if (!constant || constant->GetList()) return false;
    const std::string key = MakeKey(constant->GetName());
    if (m_constants.count(key)) return false;
    constant->SetList(this);
    m_constants.emplace(key, std::unique_ptr<CMathConstant>(constant));
    Notify(kMathConstantAdded, constant);
    return true;
}

void CMathConstantList::RemoveConstant(CMathConstant* constant)
{
    if (!constant || constant->GetList() != this) return;
    auto found = m_constants.find(MakeKey(constant->GetName()));
    if (found == m_constants.end() || found->second.get() != constant) return;
    found->second.release();   // the caller owns it from now on
    m_constants.erase(found);
    constant->SetList(nullptr);
    Notify(kMathConstantRemoved, constant);
}

CMathConstant* CMathConstantList::FindConstant(const std::string& name) const
{
    auto found = m_constants.find(MakeKey(name));
    return found == m_constants.end() ? nullptr : found->second.get();
}

void CMathConstantList::Accept(IMathConstantsAction* action)
{
    if (action->BeginMathConstants()) {
        for (auto& entry : m_constants) action->VisitMathConstant(entry.second.get());
    }
    action->EndMathConstants();
}

IQuantityMgr* CMathConstantList::GetQuantityMgr() const
{
    return m_block ? m_block->GetQuantityMgr() : nullptr;
}

void CMathConstantList::Notify(DWORD events, CMathConstant* constant)
{
    if (m_block) m_block->GetNotifier()->Notify(m_block, events);
}

CChannelProfile* CMathConstantList::GetChannelProfile() const
{
    return m_block ? m_block->GetProfile() : nullptr;
}

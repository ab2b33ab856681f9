/*
 * Owns the constants of a block and finds them by name without regard to letter case. Adding and
 * removing keep three things in step: the map entry, the constant's pointer back to its list, and
 * the message to the block's observers. Quantity manager and profile are obtained through the
 * block.
 */
#include "mathlang/constants/MathConstantList.h"

#include <cctype>

#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"

CMathConstantList::~CMathConstantList() = default;

std::string CMathConstantList::MakeKey(const std::string& name)
{
    std::string key = name;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold. "Gain" and "GAIN" both give the key "gain".
    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return key;
}

CMathConstant* CMathConstantList::AddConstant(std::unique_ptr<CMathConstant> constant)
{
    if (!constant) return nullptr;
    const std::string key = MakeKey(constant->GetName());
    // A name already present is refused, and the passed constant is destroyed, since the list took
    // it by value.
    if (m_constants.count(key)) return nullptr;
    CMathConstant* added = constant.get();
    added->SetList(this);
    m_constants.emplace(key, std::move(constant));
    // Sent last, so observers already find the constant in the list.
    Notify(kMathConstantAdded, added);
    return added;
}

std::unique_ptr<CMathConstant> CMathConstantList::RemoveConstant(CMathConstant* constant)
{
    if (!constant || constant->GetList() != this) return nullptr;
    auto found = m_constants.find(MakeKey(constant->GetName()));
    // The entry must hold this very object, not merely one with the same key.
    if (found == m_constants.end() || found->second.get() != constant) return nullptr;
    // Moved out before the erase, which would otherwise delete the constant.
    std::unique_ptr<CMathConstant> removed = std::move(found->second);
    m_constants.erase(found);
    constant->SetList(nullptr);
    Notify(kMathConstantRemoved, constant);
    return removed;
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
    // Called even when BeginMathConstants declines the visit, so the two calls stay paired.
    action->EndMathConstants();
}

IQuantityMgr* CMathConstantList::GetQuantityMgr() const
{
    return m_block ? m_block->GetQuantityMgr() : nullptr;
}

void CMathConstantList::Notify(DWORD events, CMathConstant* constant)
{
    // Observers are told the block and the event, but not which constant it was.
    if (m_block) m_block->GetNotifier()->Notify(m_block, events);
}

CChannelProfile* CMathConstantList::GetChannelProfile() const
{
    return m_block ? m_block->GetProfile() : nullptr;
}

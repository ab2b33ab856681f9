#include "mathlang/constants/MathBlock.h"

#include "data/ChannelProfile.h"

CMathBlock::CMathBlock(CChannelProfile* profile) : m_profile(profile) {}

CMathBlock::~CMathBlock()
{
    if (m_notifier) {
        m_notifier->Notify(this, kNotifyDestroyed);
        ReleaseNotifier(m_notifier);
    }
}

INotifier* CMathBlock::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

CMathConstant* CMathBlock::FindConstant(const std::string& name) const
{
    if (CMathConstant* constant = m_constants.FindConstant(name)) return constant;
    for (const auto& child : m_children) {
        if (CMathConstant* constant = child->FindConstant(name)) return constant;
    }
    return nullptr;
}

void CMathBlock::AddChild(std::unique_ptr<CMathBlock> child)
{
    if (child) m_children.push_back(std::move(child));
}

IQuantityMgr* CMathBlock::GetQuantityMgr() const
{
    return m_profile ? m_profile->GetQuantityMgr() : nullptr;
}

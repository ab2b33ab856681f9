#include "data/DataBlock.h"

#include "data/ChannelDescriptorBlock.h"

CDataBlock::CDataBlock(void* pluginProvider) : m_pluginProvider(pluginProvider) {}

CDataBlock::~CDataBlock()
{
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    m_descriptorBlock.reset();
    ReleaseNotifier(m_notifier);
}

INotifier* CDataBlock::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

CChannelDescriptorBlock* CDataBlock::GetDescriptorBlock()
{
    if (!m_descriptorBlock) m_descriptorBlock = std::make_unique<CChannelDescriptorBlock>(this, tstring());
    return m_descriptorBlock.get();
}

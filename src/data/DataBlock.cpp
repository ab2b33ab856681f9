/*
 * Gives a data block its descriptor tree and notifier on first use, and passes file import and
 * export to the handler the registry finds for the path.
 */
#include "data/DataBlock.h"

#include "data/ChannelDescriptorBlock.h"
#include "data/files/DataBlockImpExpRegistry.h"

CDataBlock::CDataBlock(IMathPluginFactory* pluginFactory) : m_pluginFactory(pluginFactory) {}

CDataBlock::~CDataBlock()
{
    // Subscribers hear of the destruction while the descriptor block still exists. No notifier
    // means that nobody ever asked for one.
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

bool CDataBlock::Import(const tstring& path)
{
    CDataBlockImporter* importer = GetDataBlockImpExpRegistry().FindImporter(path.c_str());
    if (!importer) return false;
    // The handler has to know its block before it starts on the file. If none is found for the
    // path, the result is false.
    importer->SetDataBlock(this);
    return importer->Import(path.c_str());
}

bool CDataBlock::Export(const tstring& path)
{
    CDataBlockExporter* exporter = GetDataBlockImpExpRegistry().FindExporter(path.c_str());
    if (!exporter) return false;
    exporter->SetDataBlock(this);
    return exporter->Export(path.c_str());
}

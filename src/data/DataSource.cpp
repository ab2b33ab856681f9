#include "data/DataSource.h"

#include "core/tpath.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DetailChannel.h"

namespace {

constexpr uint64_t kDeviceBlockOffsetAt = 4;
constexpr uint64_t kHeaderOffsetAt = 0;
constexpr uint64_t kHeaderDeviceWordAt = 1574;

} // namespace

CDataSource::CDataSource()
{
    SetFlags(GetFlags() | kFlagDataSource);
}

CDataSource::~CDataSource()
{
    LayerMap layers;
    layers.swap(m_layers);
    for (auto& entry : layers) delete entry.second;
    m_setupSheet.reset();
    m_details.reset();
    m_mapping.Close();
}

CChannelDescriptorBlock* CDataSource::GetDescriptorBlock()
{
    if (!m_descriptorBlock) {
        m_descriptorBlock = std::make_unique<CChannelDescriptorBlock>(this, tstring());
        m_descriptorBlock->SetFlags(0);
    }
    return m_descriptorBlock.get();
}

void CDataSource::MergeAliases(CAliasBlock* aliases)
{
    for (auto& entry : m_layers) entry.second->MergeAliases(aliases);
}

void CDataSource::Refresh(bool recompute)
{
    for (auto& entry : m_layers) entry.second->Refresh(recompute);
}

bool CDataSource::AddLayer(CDataLayer* layer)
{
    if (!layer || layer->GetDataSource()) return false;
    auto [entry, added] = m_layers.emplace(layer->GetLayerName(), layer);
    if (!added) return false;
    layer->SetDataSource(this);
    return true;
}

CDataLayer* CDataSource::GetLayer(const tstring& name)
{
    if (name == L"Details") return GetDetailsLayer();
    if (name == L"SetupSheet") return GetSetupSheetLayer();
    auto found = m_layers.find(name);
    return found == m_layers.end() ? nullptr : found->second;
}

CDetailLayer* CDataSource::GetDetailsLayer()
{
    if (!m_details) {
        m_details = std::make_unique<CDetailLayer>(L"Details");
        m_details->SetDataSource(this);
    }
    return m_details.get();
}

CSetupLayer* CDataSource::GetSetupSheetLayer()
{
    if (!m_setupSheet) {
        m_setupSheet = std::make_unique<CSetupLayer>(L"SetupSheet");
        m_setupSheet->SetDataSource(this);
    }
    return m_setupSheet.get();
}

bool CDataSource::IsModified()
{
    if (m_details && m_details->IsModified()) return true;
    for (auto& entry : m_layers) {
        if (entry.second->IsModified()) return true;
    }
    return false;
}

const BYTE* CDataSource::GetMappedFile()
{
    if (!m_mappingTried) {
        m_mappingTried = true;
        m_mapping.Open(GetPath());
    }
    return m_mapping.GetView();
}

uint64_t CDataSource::GetMappedSize()
{
    return GetMappedFile() ? m_mapping.GetSize() : 0;
}

const BYTE* CDataSource::GetMappedRange(uint64_t offset, uint64_t length)
{
    return GetMappedFile() ? m_mapping.GetRange(offset, length) : nullptr;
}

const BYTE* CDataSource::GetMappedDeviceBlock(uint64_t* available)
{
    if (available) *available = 0;
    uint32_t offset = 0;
    if (!GetMappedFile() || !m_mapping.ReadUInt32(kDeviceBlockOffsetAt, offset) || offset == 0) return nullptr;
    const BYTE* block = m_mapping.GetRange(offset, 1);
    if (block && available) *available = m_mapping.GetSize() - offset;
    return block;
}

uint32_t CDataSource::GetMappedHeaderWord()
{
    uint32_t header = 0;
    uint32_t word = 0;
    if (!GetMappedFile() || !m_mapping.ReadUInt32(kHeaderOffsetAt, header)) return 0;
    if (!m_mapping.ReadUInt32(static_cast<uint64_t>(header) + kHeaderDeviceWordAt, word)) return 0;
    return word;
}

void CDataSource::UpdateDisplayName()
{
    static const wchar_t* const kDetails[] = {L"Venue", L"Driver", L"Log Date", L"Log Time", L"Short Comment"};
    tstring texts[5];
    CDetailLayer* details = GetDetailsLayer();
    for (int i = 0; i < 5; ++i) {
        auto* detail = dynamic_cast<CDetailChannel*>(details->FindChannel(CQualifiedName(kDetails[i])));
        if (detail) detail->FormatValue(texts[i]);
    }
    const tstring file = tpath(GetPath()).GetFileName();
    SetName(FormatString(L"%s, %s, %s %s, %s [%s]", texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                         texts[3].c_str(), texts[4].c_str(), file.c_str()));
}

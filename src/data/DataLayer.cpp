/*
 * Implements the layers of a data source, each with its markers, ranges, channel descriptors and
 * channels. SetDataSource creates the marker and range blocks, while the descriptor and channel
 * trees are built when first asked for. Details are single values kept as a descriptor and a
 * channel under the same name, and SetDetail replaces the channel each time. The detail and setup
 * layers hold one named block instead of the standard tree, and take their time range from the
 * source's main layer.
 */
#include "data/DataLayer.h"

#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"

#include <tuple>
#include <type_traits>

namespace {

// Standard blocks of a plain layer in their order of creation: name, parent.
struct StandardBlock {
    const wchar_t* name;
    const wchar_t* parent;
};
// A parent has to stand before its children: Status can only be added once Logged is in the tree.
// Both tree builders walk this table, which keeps channels and descriptors in the same structure.
constexpr StandardBlock kStandardBlocks[] = {
    {L"Maths", L""}, {L"Local", L"Maths"}, {L"Logged", L""}, {L"Status", L"Logged"}, {L"Aliases", L""},
};

void MainLayerTimeRange(CDataSource* source, double& start, double& end)
{
    CDataLayer* main = source ? source->GetLayer(tstring()) : nullptr;
    if (!main) {
        start = end = 0.0;
        return;
    }
    main->GetTimeRange(start, end);
}

} // namespace

CDataLayer::CDataLayer(const tstring& layerName) : m_layerName(layerName)
{
    SetFlags(GetFlags() | kFlagMarkersPending | kFlagRangesPending);
}

// Users go before what they point to: channels were built with pointers to descriptors, and the
// range block with a pointer to the marker block.
CDataLayer::~CDataLayer()
{
    m_channelBlock.reset();
    m_descriptorBlock.reset();
    m_rangeBlock.reset();
    m_markerBlock.reset();
}

COriginMarker* CDataLayer::GetOriginMarker()
{
    return m_source ? m_source->GetOriginMarker() : nullptr;
}

CChannelProfile* CDataLayer::GetProfile()
{
    return m_source ? m_source->GetProfile() : nullptr;
}

IRangeQualifier* CDataLayer::GetRangeQualifier()
{
    return m_source ? m_source->GetRangeQualifier() : nullptr;
}

void CDataLayer::SetDataSource(CDataSource* source)
{
    m_source = source;
    // The old range block still points to the old marker block, so it has to go before the next
    // line replaces that one.
    m_rangeBlock.reset();
    m_markerBlock = std::make_unique<CMarkerBlock>(this, GetOriginMarker());
    m_rangeBlock = std::make_unique<CRangeBlock>(this, m_markerBlock.get());
    SetFlags(GetFlags() | kFlagMarkersPending | kFlagRangesPending);
}

CRange* CDataLayer::GetAllRange() const
{
    return m_markerBlock ? m_markerBlock->GetAllRange() : nullptr;
}

// Start and end are set separately, and each keeps the caller's value when its marker is missing
// or has no absolute time. Callers should therefore give both a value beforehand.
void CDataLayer::GetTimeRange(double& start, double& end)
{
    CRange* all = GetAllRange();
    if (!all) return;
    double time = 0;
    if (all->GetStartMarker() && all->GetStartMarker()->GetAbsoluteTime(time)) start = time;
    if (all->GetEndMarker() && all->GetEndMarker()->GetAbsoluteTime(time)) end = time;
}

// Reads the blocks as they are and creates nothing. A layer without a data source has neither
// block yet and counts as unmodified.
bool CDataLayer::IsModified()
{
    return (m_markerBlock && m_markerBlock->IsModified()) ||
           (m_rangeBlock && (m_rangeBlock->HasGroupOffset() || !m_rangeBlock->GetHandSetFlags().IsEmpty()));
}

CChannelDescriptorBlock* CDataLayer::GetDescriptorBlock()
{
    // Later calls return the same tree, so descriptors added to it stay. BuildDescriptorTree must
    // set m_descriptorBlock, since callers such as FindDescriptorBlock use the result without a
    // null check.
    if (!m_descriptorBlock) BuildDescriptorTree();
    return m_descriptorBlock.get();
}

CChannelBlock* CDataLayer::GetChannelBlock()
{
    if (!m_channelBlock) BuildChannelTree();
    return m_channelBlock.get();
}

void CDataLayer::BuildDescriptorTree()
{
    m_descriptorBlock = std::make_unique<CChannelDescriptorBlock>(this, tstring());
    for (const StandardBlock& standard : kStandardBlocks) {
        CChannelDescriptorBlock* parent = nullptr;
        m_descriptorBlock->FindBlock(standard.parent, &parent);
        std::unique_ptr<CChannelDescriptorBlock> block;
        if (tstring(standard.name) == L"Aliases") block = std::make_unique<CAliasBlock>(this, standard.name);
        else block = std::make_unique<CChannelDescriptorBlock>(this, standard.name);
        // A block whose parent was not found is dropped here, as nothing else owns it.
        if (parent) parent->AddBlock(std::move(block));
    }
}

void CDataLayer::BuildChannelTree()
{
    m_channelBlock = std::make_unique<CChannelBlock>(this, tstring());
    for (const StandardBlock& standard : kStandardBlocks) {
        CChannelBlock* parent = nullptr;
        m_channelBlock->FindBlock(standard.parent, &parent);
        if (parent) parent->AddBlock(std::make_unique<CChannelBlock>(this, standard.name));
    }
}

CChannelDescriptorBlock* CDataLayer::FindDescriptorBlock(const tstring& path)
{
    CChannelDescriptorBlock* block = nullptr;
    return GetDescriptorBlock()->FindBlock(path, &block) ? block : nullptr;
}

CChannelBlock* CDataLayer::FindChannelBlock(const tstring& path)
{
    CChannelBlock* block = nullptr;
    return GetChannelBlock()->FindBlock(path, &block) ? block : nullptr;
}

void CDataLayer::Refresh(bool recompute)
{
    if (m_channelBlock) m_channelBlock->Refresh(recompute);
}

void CDataLayer::MergeAliases(CAliasBlock* aliases)
{
    if (aliases) aliases->CreateAliasChannels(GetAliasesDescriptorBlock(), GetAliasesChannelBlock());
}

// Looks only in a channel tree that already exists. Unlike FindChannelBlock, it does not build
// one, so a search on an unused layer returns null and leaves the layer unchanged.
CChannel* CDataLayer::FindChannel(const CQualifiedName& name)
{
    CChannel* channel = nullptr;
    if (!m_channelBlock || !m_channelBlock->FindChannel(name, &channel)) return nullptr;
    return channel;
}

// Shared path of the string and numeric details. An existing descriptor is reused and given the
// new type name, while the channel is always made anew, with args passed on to its constructor.
// False means that the descriptor or the channel could not be added; in the first case the old
// channel is still in place.
template <class Channel, class Descriptor, class... Args>
bool CDataLayer::SetDetail(const tstring& name, const char* typeName, bool modified, Args&&... args)
{
    CQualifiedName id;
    id.SetW(name);
    CChannelDescriptorBlock* descriptors = GetDescriptorBlock();
    CChannelDescriptor* descriptor = nullptr;
    if (!descriptors->FindDescriptor(id, &descriptor)) {
        auto created = std::make_unique<Descriptor>(id);
        descriptor = created.get();
        if (!descriptors->AddDescriptor(std::move(created))) return false;
    }
    descriptor->SetDataTypeName(typeName);
    if constexpr (std::is_same_v<Channel, CNumericDetailChannel>) {
        // The unit is the log's own: it goes into the descriptor, not an override.
        descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
        // Element 1 is the unit name, because SetNumericDetail passes the value first and the unit
        // second. The tuple only refers to the arguments, so they are still intact when the
        // channel is built below.
        descriptor->SetDisplayUnitName(std::get<1>(std::forward_as_tuple(args...)));
        descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    }
    CChannelBlock* channels = GetChannelBlock();
    CChannel* old = nullptr;
    // The old channel has to leave the block before the new one is added under the same name.
    if (channels->FindChannel(id, &old)) channels->RemoveChannel(old);
    auto channel = std::make_unique<Channel>(descriptor, std::forward<Args>(args)...);
    channel->SetModified(modified);
    return channels->AddChannel(std::move(channel));
}

bool CDataLayer::SetStringDetail(const tstring& name, const tstring& value, bool modified)
{
    return SetDetail<CStringDetailChannel, CChannelDescriptor>(name, kStringTypeName, modified, value);
}

bool CDataLayer::SetNumericDetail(const tstring& name, float value, const std::string& unitName, bool modified)
{
    return SetDetail<CNumericDetailChannel, CNumericChannelDescriptor>(name, kFloatTypeName, modified, value, unitName);
}

void CDataLayer::RemoveDetail(const tstring& name)
{
    CQualifiedName id;
    id.SetW(name);
    CChannelDescriptor* descriptor = nullptr;
    CChannelDescriptorBlock* descriptors = GetDescriptorBlock();
    if (descriptors->FindDescriptor(id, &descriptor)) descriptors->RemoveDescriptor(descriptor);
    CChannel* channel = nullptr;
    CChannelBlock* channels = GetChannelBlock();
    if (channels->FindChannel(id, &channel)) channels->RemoveChannel(channel);
}

void CDetailLayer::BuildDescriptorTree()
{
    m_descriptorBlock = std::make_unique<CChannelDescriptorBlock>(this, L"Details");
}

void CDetailLayer::BuildChannelTree()
{
    m_channelBlock = std::make_unique<CChannelBlock>(this, L"Details");
}

void CDetailLayer::GetTimeRange(double& start, double& end)
{
    MainLayerTimeRange(GetDataSource(), start, end);
}

// Looks for detail channels carrying the modified flag that SetDetail gave them; channels of other
// classes are passed over. If none is found, the marker and range test of CDataLayer decides. The
// channel block is read directly, so asking does not build it.
bool CDetailLayer::IsModified()
{
    if (m_channelBlock) {
        for (const auto& entry : m_channelBlock->GetChannelMap()) {
            auto* detail = dynamic_cast<CDetailChannel*>(entry.second.get());
            if (detail && detail->IsModified()) return true;
        }
    }
    return CDataLayer::IsModified();
}

void CSetupLayer::BuildDescriptorTree()
{
    m_descriptorBlock = std::make_unique<CChannelDescriptorBlock>(this, L"Setup Sheet");
}

void CSetupLayer::BuildChannelTree()
{
    m_channelBlock = std::make_unique<CChannelBlock>(this, L"Setup Sheet");
}

void CSetupLayer::GetTimeRange(double& start, double& end)
{
    MainLayerTimeRange(GetDataSource(), start, end);
}

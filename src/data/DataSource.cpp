/*
 * Ties one log file to its layers, its side file and its memory mapping. Open has the log reader
 * fill the source, then reads the side file and builds the display name from the details. Layers
 * are owned here: named ones sit in a map, while the details and setup sheet layers are created on
 * first request. Raw bytes are read through one mapping that is opened on demand, and
 * UpdateLapDetails turns a range group into the fastest lap and lap count details.
 */
#include "data/DataSource.h"

#include <algorithm>
#include <cmath>

#include "core/tpath.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DetailChannel.h"
#include "data/automation/ComDataSource.h"
#include "data/ldfile/LdFileView.h"
#include "data/ldfile/LdFormat.h"
#include "data/ldfile/LdxFile.h"
#include "data/ldfile/LogFileReader.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/TimeText.h"
#include "data/video/VideoBlock.h"

namespace {

// The last digit of a lap time text: a millisecond.
constexpr double kMicrosecondsPerDigit = 1000.0;

} // namespace

CDataSource::CDataSource()
    : m_origin(std::make_unique<COriginMarker>()), m_videos(std::make_unique<CVideoBlock>(this))
{
    m_origin->SetName(L"Root");
    SetFlags(GetFlags() | kFlagDataSource);
}

CDataSource::~CDataSource()
{
    // The source lists no layer while they go, in name order.
    LayerMap layers;
    layers.swap(m_layers);
    for (auto& entry : layers) entry.second.reset();
    m_setupSheet.reset();
    m_details.reset();
    m_videos.reset();
    // The layers' marker blocks were built with a pointer to this marker, so it must outlive the
    // map, the setup sheet and the details.
    m_origin.reset();
    m_ldx.reset();
    // Closed when the last array reading samples from it goes as well.
    m_mapping.reset();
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

bool CDataSource::Open(const tstring& path, unsigned flags, IQuantityMgr* quantities, CImportMap* importMap)
{
    SetPath(path);
    {
        vxlver0::CLogFileReader reader(path, flags, quantities, importMap);
        if (!reader.Read(this)) return false;
    }
    // The side file comes after the log, and only when the log was read: a failed read has already
    // returned, with the path set but no side file opened.
    CLdxFile* ldx = GetLdxFile();
    ldx->Read(!(flags & vxlver0::CLogFileReader::kFullRead));
    // A log opened in full may be saved later: only what changes from now on
    // is written over its side file.
    if (flags & vxlver0::CLogFileReader::kFullRead) ldx->RememberContent();
    // Has to wait for the reader, as the name is put together from the detail channels.
    UpdateDisplayName();
    if (flags & vxlver0::CLogFileReader::kFullRead) {
        CDataLayer* main = GetLayer(tstring());
        CMarkerBlock* markers = main ? main->PeekMarkerBlock() : nullptr;
        // The range covering the whole main layer becomes the origin's distance provider. This is
        // done for full reads only, and skipped when there is no such range.
        if (markers && markers->GetAllRange()) m_origin->SetDistanceProvider(markers->GetAllRange());
    }
    return true;
}

// The caller receives a reference of its own from QueryInterface and has to release it. The
// wrapper keeps a pointer to this source. Null means that the object could not be made or queried.
IDispatch* CDataSource::GetAutomationObject()
{
    platform::ComPtr<CComDataSource> wrapper = platform::MakeComObject<CComDataSource>();
    if (!wrapper) return nullptr;
    wrapper->SetDataSource(this);
    IDispatch* object = nullptr;
    if (FAILED(wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&object)))) return nullptr;
    return object;
}

bool CDataSource::Save()
{
    return GetLdxFile()->Write();
}

// The path swaps the log's extension, so "run.ld" gives "run.ldx". It is worked out once, on the
// first call, so the source's path must be set by then.
CLdxFile* CDataSource::GetLdxFile()
{
    if (!m_ldx) {
        tpath path(GetPath());
        path.RemoveExtension();
        path.AddExtension(L".ldx");
        m_ldx = std::make_unique<CLdxFile>(this, path);
    }
    return m_ldx.get();
}

// A null layer or a name already in the map gives null, and the refused layer is destroyed with
// the parameter. The returned pointer is not owned by the caller.
CDataLayer* CDataSource::AddLayer(std::unique_ptr<CDataLayer> added)
{
    if (!added || m_layers.count(added->GetLayerName())) return nullptr;
    CDataLayer* layer = added.get();
    m_layers.emplace(layer->GetLayerName(), std::move(added));
    layer->SetDataSource(this);
    return layer;
}

CDataLayer* CDataSource::GetLayer(const tstring& name)
{
    // These two layers live outside m_layers, so loops over the map, such as those in Refresh and
    // MergeAliases, do not reach them. Asking for either by name creates it.
    if (name == L"Details") return GetDetailsLayer();
    if (name == L"SetupSheet") return GetSetupSheetLayer();
    auto found = m_layers.find(name);
    return found == m_layers.end() ? nullptr : found->second.get();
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
        // Set before the attempt, so a file that could not be opened is not tried again on every
        // read.
        m_mappingTried = true;
        m_mapping->Open(GetPath());
    }
    return m_mapping->GetView();
}

uint64_t CDataSource::GetMappedSize()
{
    return GetMappedFile() ? m_mapping->GetSize() : 0;
}

const BYTE* CDataSource::GetMappedRange(uint64_t offset, uint64_t length)
{
    return CLdFileView(GetMappedFile(), GetMappedSize()).GetBytes(offset, length);
}

const BYTE* CDataSource::GetMappedDeviceBlock(uint64_t* available)
{
    if (available) *available = 0;
    const CLdFileView view(GetMappedFile(), GetMappedSize());
    uint32_t offset = 0;
    // An offset of 0 means that the log has no device block.
    if (!view.ReadU32(ldformat::head::kDeviceBlockOffset, offset) || offset == 0) return nullptr;
    const BYTE* block = view.GetBytes(offset, 1);
    // The block has no length of its own here, so the rest of the file is the limit: offset 600 in
    // a file of 1000 bytes leaves 400. The subtraction relies on the offset lying inside the view.
    if (block && available) *available = view.GetSize() - offset;
    return block;
}

uint32_t CDataSource::GetMappedHeaderWord()
{
    const CLdFileView view(GetMappedFile(), GetMappedSize());
    uint32_t header = 0;
    uint32_t word = 0;
    if (!view.ReadU32(ldformat::head::kHeaderOffset, header)) return 0;
    // The header offset is widened to 64 bits before the addition, since a large 32-bit offset
    // could wrap round to the start of the file. A failed read returns 0, which looks the same as
    // a stored 0.
    if (!view.ReadU32(static_cast<uint64_t>(header) + ldformat::header::kDeviceBlockWord, word)) return 0;
    return word;
}

void CDataSource::UpdateLapDetails(const tstring& groupName)
{
    CDataLayer* main = GetLayer(tstring());
    CRangeBlock* ranges = main ? main->PeekRangeBlock() : nullptr;
    CRangeGroup* group = ranges ? ranges->FindRangeGroup(groupName) : nullptr;
    if (!group) return;
    const std::vector<CRange*>& laps = group->GetRanges();
    // One trusted lap is enough to bar the untrusted ones from being fastest, though they still
    // count. With enabled laps of 95 s untrusted, 107 s trusted and 106 s trusted, the fastest lap
    // is 2 and the total 3.
    const bool anyTrusted = std::any_of(laps.begin(), laps.end(), [](CRange* lap) { return lap->IsTrusted(); });
    tstring fastestLap, fastestTime;
    double best = 0.0;
    int count = 0;
    for (CRange* lap : laps) {
        if (!lap->IsEnabled()) continue;
        // Laps are numbered from 0 over the enabled ones, as the logger's own
        // lap summary numbers them (its lap 0 is the out lap).
        const int number = count++;
        if (anyTrusted && !lap->IsTrusted()) continue;
        const double duration = lap->GetDuration();
        // An equally fast later lap leaves the earlier one the fastest.
        if (best != 0.0 && duration >= best) continue;
        best = duration;
        fastestLap = FormatString(L"%d", number);
        fastestTime = FormatTimeValue(best, TF_MMSSHH);
    }
    if (count == 0) return;
    CDetailLayer* details = GetDetailsLayer();
    // Only a change is kept: a log whose own lap summary already says the
    // same is left unmodified, so that opening and closing it writes no side
    // file over the logger's summary.
    auto current = [details](const wchar_t* name, tstring& text) {
        auto* detail = dynamic_cast<CDetailChannel*>(details->FindChannel(CQualifiedName(name)));
        if (detail) detail->FormatValue(text);
        return detail != nullptr;
    };
    // Passing true marks the detail as modified, which IsModified of the source then reports.
    auto set = [&](const wchar_t* name, const tstring& value) {
        tstring text;
        if (current(name, text) && text == value) return;
        details->SetStringDetail(name, value, true);
    };
    // A logger rounds its fastest time to the millisecond where the text
    // here truncates, and may write "1:6.901" for "1:06.900": a time within
    // the last digit of the one held is the same time.
    tstring heldTime;
    double held = 0.0;
    // For a lap of 66,900,600 microseconds the logger's rounded text reads back as 66,901,000. The
    // difference of 400 is below 1000, so the logger's text stays. A held text that cannot be
    // parsed is replaced.
    const bool sameTime = !fastestTime.empty() && current(L"Fastest Time", heldTime) &&
                          ParseTimeValue(heldTime, TF_MMSSHH, held) && std::fabs(held - best) < kMicrosecondsPerDigit;
    if (!sameTime) set(L"Fastest Time", fastestTime);
    set(L"Fastest Lap", fastestLap);
    set(L"Total Laps", FormatString(L"%d", count));
}

void CDataSource::UpdateDisplayName()
{
    // The order matches the places in the format below. A missing detail leaves its place empty,
    // but the separators remain.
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

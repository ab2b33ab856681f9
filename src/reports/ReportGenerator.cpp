/*
 * Keeps a report's settings, loads and saves them as chunks, and turns ranges and formulas into
 * the report's ranges and cells. CollectReportRanges finds the ranges to list, through one cached
 * interval index per range group that lasts until ForgetRangeIndexes. The ComputeChannelFormula
 * overloads lead down to a single one that makes the cell and adds the extra channels' values at
 * the time the formula found. Setters such as SetReportGroup tell listeners of a change through a
 * notifier made on first use.
 */
#include "reports/ReportGenerator.h"

#include <algorithm>

#include "core/chunks/ChunkNameTable.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/DataLayer.h"
#include "data/IDataArray.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "display/rangekey/RangeKey.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "platform/com/ComPtr.h"
#include "reports/ChannelRangeFigures.h"
#include "reports/RangeFormula.h"
#include "reports/ReportProfile.h"
#include "reports/ReportStrings.h"

using namespace reports;

CReportGenerator::CReportGenerator(CGraphControl* control, const IReportProfile* profile)
    : m_control(control), m_profile(profile)
{
}

CReportGenerator::~CReportGenerator()
{
    // Listeners must hear of the end while the notifier still exists, so this comes before its
    // release. If GetNotifier was never called there is nobody to tell.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    ReleaseNotifier(m_notifier);
}

INotifier* CReportGenerator::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CReportGenerator::NotifyChanged() { GetNotifier()->Notify(this, kReportGenChanged); }

void CReportGenerator::SetReportGroup(const tstring& name)
{
    if (m_reportGroup == name) return;
    m_reportGroup = name;
    NotifyChanged();
}

void CReportGenerator::SetRangeGroupNames(const std::vector<tstring>& names)
{
    m_headerGroups = names;
    NotifyChanged();
}

void CReportGenerator::AddExtraChannel(const CQualifiedName& name)
{
    m_extraChannels.push_back(name);
    NotifyChanged();
}

void CReportGenerator::SetExtraChannels(const std::vector<CQualifiedName>& names)
{
    m_extraChannels = names;
    NotifyChanged();
}

// Unlike AddExtraChannel, this drops a name that is already listed and sends no change
// notification.
void CReportGenerator::AddDetailChannel(const CQualifiedName& name)
{
    for (const CQualifiedName& listed : m_detailChannels)
        if (IsSameName(listed.GetNameA(), name.GetNameA())) return;
    m_detailChannels.push_back(name);
}

void CReportGenerator::SetGenerateDeltas(bool on)
{
    if (m_generateDeltas == on) return;
    m_generateDeltas = on;
    NotifyChanged();
}

void CReportGenerator::SetFilterRanges(bool on)
{
    if (m_filterRanges == on) return;
    m_filterRanges = on;
    NotifyChanged();
}

// Names from version 2 on are current. Version 1 names take the second rename step, and older ones
// take both in order: under a circuit profile, "Default Sections" first becomes
// "Outings:Laps:Track:Sections" and then "Outings:Laps:Track Sections:Default". Without a profile
// names pass through unchanged.
tstring CReportGenerator::UpgradeGroupName(const tstring& name, int version) const
{
    if (!m_profile || version >= 2) return name;
    tstring upgraded = version <= 0 ? m_profile->UpgradeGroupNameV0(name) : name;
    return m_profile->UpgradeGroupNameV1(upgraded);
}

void CReportGenerator::LoadAndNotify(IChunkReader* reader)
{
    Load(reader);
    NotifyChanged();
}

void CReportGenerator::SaveTo(IChunkWriter* writer)
{
    // If the child chunk can't be created nothing is saved, and the caller isn't told.
    if (IChunkWriter* chunk = writer->CreateChildById(GetChunkId())) Save(chunk);
}

// The name is taken as it stands, without the upgrade that Load applies. A null mode or a missing
// value leaves the group alone, and the result is true either way.
bool CReportGenerator::LoadReportGroup(IChunkReader* mode)
{
    tstring group;
    if (mode && mode->ReadTString("ReportGroup", group)) SetReportGroup(group);
    return true;
}

namespace {

// False covers both a missing ID and text that SetW rejects. Load then skips the entry and carries
// on with the next one.
bool ReadName(IChunkReader* chunk, CQualifiedName& name)
{
    tstring text;
    return chunk->ReadTString("ID", text) && name.SetW(text);
}

void WriteName(IChunkWriter* chunk, const CQualifiedName& name)
{
    tstring text;
    name.GetName(text);
    chunk->WriteTString("ID", text);
}

} // namespace

// Header groups and channels are appended to the lists already held, not put in their place. The
// group and the filter go through their setters, so a load can send notifications before
// LoadAndNotify sends its own.
void CReportGenerator::Load(IChunkReader* reader)
{
    int version = 0;
    reader->ReadInt("Version", version);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        const int id = child->GetId();
        if (id == kChunkReportRange) {
            tstring group;
            if (child->ReadTString("HeaderGroup", group)) m_headerGroups.push_back(UpgradeGroupName(group, version));
        } else if (id == kChunkExtraChannel) {
            CQualifiedName name;
            if (ReadName(child, name)) m_extraChannels.push_back(name);
        } else if (id == kChunkDetailChannel) {
            CQualifiedName name;
            if (ReadName(child, name)) AddDetailChannel(name);
        }
    }
    tstring group;
    if (reader->ReadTString("ReportGroup", group)) SetReportGroup(UpgradeGroupName(group, version));
    bool filter = true;
    if (reader->ReadBool("FilterRanges", filter)) SetFilterRanges(filter);
}

void CReportGenerator::Save(IChunkWriter* writer)
{
    // This number must agree with UpgradeGroupName, which leaves names of version 2 alone. A later
    // rename of groups needs a higher number here and a further step there.
    writer->WriteInt("Version", 2);
    writer->WriteTString("ReportGroup", m_reportGroup);
    writer->WriteBool("FilterRanges", m_filterRanges);
    for (const tstring& group : m_headerGroups)
        if (IChunkWriter* child = writer->CreateChildById(kChunkReportRange)) child->WriteTString("HeaderGroup", group);
    for (const CQualifiedName& name : m_extraChannels)
        if (IChunkWriter* child = writer->CreateChildById(kChunkExtraChannel)) WriteName(child, name);
    for (const CQualifiedName& name : m_detailChannels)
        if (IChunkWriter* child = writer->CreateChildById(kChunkDetailChannel)) WriteName(child, name);
}

// Chooses the header groups and their order. If the given ranges are themselves of the report
// group, that is the one header. Otherwise a single range puts its own group first, so one lap
// gives laps then sections, while two or more laps give sections then laps. With no ranges, or no
// group on the first, it returns false and keeps the old headers.
bool CReportGenerator::PrepareHeaderGroups(const std::vector<CRange*>& ranges)
{
    // The first range's group stands for the whole list, so the ranges should come from one group.
    CRangeGroup* group = ranges.empty() ? nullptr : ranges.front()->GetRangeGroup();
    if (!group) return false;
    m_headerGroups.clear();
    if (group->GetName() == m_reportGroup) {
        m_headerGroups.push_back(m_reportGroup);
    } else if (ranges.size() < 2) {
        m_headerGroups.push_back(group->GetName());
        m_headerGroups.push_back(m_reportGroup);
    } else {
        m_headerGroups.push_back(m_reportGroup);
        m_headerGroups.push_back(group->GetName());
    }
    return true;
}

// The given ranges are either the ones to report, recognised by the group name of the first, or
// outer ranges to search for members of the report group. Range key items are looked up only if a
// key is given.
void CReportGenerator::CollectReportRanges(const std::vector<CRange*>& ranges, CRangeKey* key, ReportRanges& out,
                                           CCellArena* arena) const
{
    out.clear();
    if (ranges.empty()) return;
    CRangeGroup* group = ranges.front()->GetRangeGroup();
    if (group && group->GetName() == m_reportGroup) {
        out.reserve(ranges.size());
        for (CRange* range : ranges)
            out.push_back(CReportRange::MakeIn<CReportRange>(arena, range, key ? key->FindItemForRange(range) : nullptr));
        return;
    }
    // The outer ranges are only looked through.
    ReportRanges outer;
    // These wrappers live on the heap and go when the call ends. That is fine because the results
    // are built from the underlying CRange pointers, not from the wrappers.
    for (CRange* range : ranges) outer.push_back(std::make_unique<CReportRange>(range, nullptr));
    bool sort = false;
    CollectSubRanges(outer, key, m_reportGroup, sort, out, arena);
}

// The sort flag is shared by all the outer ranges: once one of them yields a cut range it stays
// set, and the whole list is put in end time order at the end.
void CReportGenerator::CollectSubRanges(const ReportRanges& outer, CRangeKey* key, const tstring& group, bool& sort,
                                        ReportRanges& out, CCellArena* arena) const
{
    for (const auto& range : outer) CollectSubRangesOf(*range, key, group, sort, out, arena);
    if (!out.empty() && sort) SortByEndTime(out);
}

void CReportGenerator::CollectSubRangesOf(CReportRange& outer, CRangeKey* key, const tstring& group, bool& sort,
                                          ReportRanges& out, CCellArena* arena) const
{
    const size_t first = out.size();
    {
        // Offsets stay off while times are compared and cut ranges are named. The enclosing braces
        // restore them before the sort below, which therefore reads end times under the earlier
        // setting.
        COffsetsOff off(outer.GetRange());
        CDataLayer* layer = outer.GetDataLayer();
        CRangeBlock* block = layer ? layer->GetRangeBlock() : nullptr;
        CRangeGroup* inner = block ? block->FindRangeGroup(group) : nullptr;
        if (inner) {
            // The buffer is a member reused from call to call, so its contents don't outlast the
            // next search.
            std::vector<CRangeIntervalIndex::Overlap>& found = m_overlaps;
            // Both kinds are asked for. Those with bit 2 set are cut to the outer range below, and
            // the others are listed whole.
            IndexOf(inner).Classify(outer.GetStartTime(), outer.GetEndTime(), 1 | 2, found);
            ReserveMore(out, found.size());
            for (const auto& [range, kind] : found) {
                if (!range->IsEnabled()) continue;
                if (kind & 2) {
                    out.push_back(CReportRange::MakeIn<CReportIntersectRange>(arena, range, outer.GetRange()));
                    // Cutting can change a range's end time, and with it its place: a range from
                    // 15 to 25 inside an outer one from 10 to 20 is reported as 15 to 20. The
                    // index's order can then no longer be relied on.
                    sort = true;
                } else {
                    out.push_back(
                        CReportRange::MakeIn<CReportRange>(arena, range, key ? key->FindItemForRange(range) : nullptr));
                }
            }
        }
    }
    // Sorting starts at first, so what earlier outer ranges added keeps its place here. The flag
    // may have been set by one of those rather than by this range.
    if (first < out.size() && sort) SortByEndTime(out, first);
}

// Returns the group's index, made on first request. An index already in the map is returned
// without a rebuild, so a group's ranges are read again only after ForgetRangeIndexes. A spare is
// rebuilt in preference to making a new one.
CRangeIntervalIndex& CReportGenerator::IndexOf(CRangeGroup* group) const
{
    // The lookup inserts an empty slot for a new group, and the reference lets the code below fill
    // that slot in place.
    std::unique_ptr<CRangeIntervalIndex>& index = m_indexes[group];
    if (index) return *index;
    if (m_spareIndexes.empty()) {
        index = std::make_unique<CRangeIntervalIndex>(group->GetRanges(), GetIndexReading());
    } else {
        index = std::move(m_spareIndexes.back());
        m_spareIndexes.pop_back();
        index->Rebuild(group->GetRanges(), GetIndexReading());
    }
    return *index;
}

bool CReportGenerator::CompleteRangeIndexes() const
{
    bool exact = true;
    for (auto& [group, index] : m_indexes)
        if (!index->Complete()) exact = false;
    return exact;
}

void CReportGenerator::ForgetRangeIndexes() const
{
    // The indexes are moved out before the map is cleared, which would otherwise destroy them.
    // IndexOf takes them up again, for whichever group asks next.
    for (auto& [group, index] : m_indexes) m_spareIndexes.push_back(std::move(index));
    m_indexes.clear();
}

// Drops ranges that are disabled or not marked trusted, but only if at least two would remain. Of
// five ranges with three that pass, three are kept; with just one that passes, all five stay.
void CReportGenerator::FilterTrustedRanges(ReportRanges& ranges) const
{
    if (!m_filterRanges) return;
    const auto trusted = [](const std::unique_ptr<CReportRange>& r) {
        return r->GetRange()->IsTrusted() && r->GetRange()->IsEnabled();
    };
    if (std::count_if(ranges.begin(), ranges.end(), trusted) <= 1) return;
    ranges.erase(std::remove_if(ranges.begin(), ranges.end(), [&](const auto& r) { return !trusted(r); }),
                 ranges.end());
}

namespace {

tstring Limit(tstring text, size_t limit)
{
    if (text.size() <= limit) return text;
    const tstring ellipsis = LoadResourceString(kIdsEllipsis);
    // The ellipsis counts towards the limit: with a limit of 10 and an ellipsis of three
    // characters, seven characters of text remain. If the limit is no longer than the ellipsis,
    // the ellipsis alone is returned.
    text.resize(limit > ellipsis.size() ? limit - ellipsis.size() : 0);
    return text + ellipsis;
}

} // namespace

tstring CReportGenerator::JoinRangeNames(const std::vector<CRange*>& ranges, size_t limit)
{
    tstring text;
    for (CRange* range : ranges) text += (text.empty() ? L"" : L" ") + range->GetName();
    return Limit(text, limit);
}

tstring CReportGenerator::JoinReportRangeNames(const ReportRanges& ranges, size_t limit)
{
    tstring text;
    for (const auto& range : ranges) text += (text.empty() ? L"" : L" ") + range->GetName();
    return Limit(text, limit);
}

// The cache is keyed by name alone, so the descriptor found for one range also answers for later
// ranges that share the cache. Use a separate cache where ranges may have different descriptors
// for a name.
CChannelDescriptor* CReportGenerator::FindChannelDescriptor(const CReportRange& range, const tstring& name,
                                                            DescriptorCache& cache)
{
    auto cached = cache.find(name);
    if (cached != cache.end()) return cached->second;
    CChannelDescriptor* descriptor = range.FindChannelDescriptor(name);
    // A range without the descriptor may still belong to a layer that lists it, so the layer's
    // block is tried next.
    if (!descriptor) {
        CDataLayer* layer = range.GetDataLayer();
        CChannelDescriptorBlock* block = layer ? layer->GetDescriptorBlock() : nullptr;
        CQualifiedName id;
        if (block && id.SetW(name)) block->FindDescriptor(id, &descriptor);
    }
    // Misses aren't cached, so a later range still gets its chance to supply the descriptor.
    if (descriptor) cache[name] = descriptor;
    return descriptor;
}

std::unique_ptr<CRptResult> CReportGenerator::ComputeChannelFormula(CRangeFloatFormula* formula,
                                                                    CChannelDescriptor* descriptor,
                                                                    CReportRange& range) const
{
    platform::ComPtr<IFloatDataArray> floats;
    // Attach takes over the reference that GetFloatData returns, so the array is released when
    // this call ends.
    floats.Attach(GetFloatData(range, descriptor));
    return ComputeChannelFormula(formula, descriptor, range, floats.Get());
}

IFloatDataArray* CReportGenerator::GetFloatData(CReportRange& range, CChannelDescriptor* descriptor)
{
    tstring name;
    descriptor->GetId().GetName(name);
    return GetFloatData(range, range.FindChannel(name));
}

// The caller owns the returned reference. Null stands for a missing channel, a failed read or data
// that isn't floating point.
IFloatDataArray* CReportGenerator::GetFloatData(CReportRange& range, CChannel* channel)
{
    platform::ComPtr<IDataArray> data;
    IDataArray* raw = nullptr;
    const int status = channel ? channel->GetDataArray(range.GetRange(), &raw) : -1;
    // The array is attached before the status is checked, so one handed back along with a failure
    // is released too.
    data.Attach(raw);
    platform::ComPtr<IFloatDataArray> floats;
    if (status != 0 || !data || FAILED(data.As(floats))) return nullptr;
    return floats.Detach();
}

std::unique_ptr<CRptResult> CReportGenerator::ComputeChannelFormula(CRangeFloatFormula* formula,
                                                                    CChannelDescriptor* descriptor, CReportRange& range,
                                                                    IFloatDataArray* floats) const
{
    if (!floats) return nullptr;
    // Start and end are put in order, so a range that runs from 12 to 9 is measured from 9 to 12.
    const double start = std::min(range.GetStartTime(), range.GetEndTime());
    const double end = std::max(range.GetStartTime(), range.GetEndTime());
    CChannelRangeFigures figures(floats, start, end, formula->GetScans());
    return ComputeChannelFormula(formula, descriptor, ChannelDisplay::Of(descriptor), range, figures, nullptr);
}

CReportGenerator::ChannelDisplay CReportGenerator::ChannelDisplay::Of(CChannelDescriptor* descriptor)
{
    return {descriptor->GetUnit(), descriptor->GetDisplayDPS()};
}

// The other overloads end here. Figures and display settings come from the caller, so they can be
// prepared once and used for several formulas. Without an arena the cell is made on the heap. A
// formula that can't be worked out gives null rather than an empty cell.
std::unique_ptr<CRptResult> CReportGenerator::ComputeChannelFormula(CRangeFloatFormula* formula,
                                                                    CChannelDescriptor* descriptor,
                                                                    const ChannelDisplay& display, CReportRange& range,
                                                                    CChannelRangeFigures& figures, CCellArena* arena) const
{
    float value = 0.0f;
    double time = 0.0;
    bool hasTime = false;
    if (!formula->ComputeFrom(figures, display.unit, value, time, hasTime)) return nullptr;
    auto cell = arena ? CRptResult::MakeIn<CRptFormulaChannelResult>(*arena, formula, descriptor, formula->HasTime(), time)
                      : std::make_unique<CRptFormulaChannelResult>(formula, descriptor, formula->HasTime(), time);
    cell->SetFloatValue(value, display.decimals);
    // HasTime() describes the formula, while hasTime says whether this computation found a moment.
    // Extra values need an actual moment to be read at, so they depend on the latter.
    if (hasTime) AddExtraChannelValues(range, time, *cell);
    return cell;
}

std::unique_ptr<CRptResult> CReportGenerator::ComputeTimeFormula(CRangeTimeFormula* formula, CReportRange& range,
                                                                 CCellArena& arena) const
{
    double value = 0.0;
    // The times are passed as they stand, not put in order as they are for channel formulas.
    if (!formula->Compute(range.GetStartTime(), range.GetEndTime(), value)) return nullptr;
    // For a formula with a time, the result is itself the moment, so it also serves as the cell's
    // time and as the point where the extra channels are read.
    const double time = formula->HasTime() ? value : 0.0;
    auto cell = CRptResult::MakeIn<CRptFormulaResult>(arena, formula, formula->HasTime(), time);
    cell->SetTimeValue(value);
    if (formula->HasTime()) AddExtraChannelValues(range, value, *cell);
    return cell;
}

// Reads each extra channel at the given time. A channel that has no data, isn't floating point or
// has no value at that time is left out, so a cell may hold fewer extra values than there are
// extra channels.
void CReportGenerator::AddExtraChannelValues(CReportRange& range, double time, CRptResult& result) const
{
    for (const CQualifiedName& channel : m_extraChannels) {
        tstring name;
        channel.GetName(name);
        platform::ComPtr<IDataArray> data;
        data.Attach(range.GetChannelData(name));
        platform::ComPtr<IFloatDataArray> floats;
        float value = 0.0f;
        if (!data || FAILED(data.As(floats)) || !floats->GetValueAtTime(time, value)) continue;
        CChannelDescriptor* descriptor = range.FindChannelDescriptor(name);
        // Two decimals are used when the range has no descriptor for the channel.
        const int decimals = descriptor ? descriptor->GetDisplayDPS() : 2;
        result.AddExtraValue(std::make_unique<CRptExtraValue>(descriptor, value, decimals));
    }
}

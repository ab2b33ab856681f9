/*
 * Places text notes along a track map for one main channel and a list of extra channels found in a
 * range. The names are the lasting state; channel pointers are looked up on first use, subscribed
 * to, and dropped when the range or the extra list changes, so the next use finds them afresh.
 * CreateNotes starts the drawing: for the delta formula it collects the value changes, places a
 * note at each and adds one key entry. Setters announce changes through Changed, and OnNotify
 * forgets pointers whose subjects are gone. Load and Save carry the names and settings.
 */
#include "analysis/trackdisplays/NoteChannels.h"

#include <algorithm>
#include <cstdio>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/IDataArray.h"
#include "data/SampleBlockReader.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/colors/ChannelColor.h"
#include "tracks/Track.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"

namespace {

// Used for both Subscribe and Unsubscribe, so the two calls match. Of its two bits, 0x4000 and
// 0x4, OnNotify tests the first by value.
constexpr DWORD kRangeMask = 0x4004;
// The three release bits below plus 0x4: 0x10000 + 0x400 + 0x8 + 0x4 = 0x1040C. A release event
// added below has to be added here as well, or the channel is never asked to send it.
constexpr DWORD kChannelMask = 0x1040C;
constexpr DWORD kChannelReleaseEvents = 0x8 | 0x400 | 0x10000;
constexpr DWORD kProfileLapDistances = 0x80;
constexpr int kDeltaLeader = 5;
constexpr int kDefaultDecimals = 2;
constexpr char kDeltaFormula[] = "Delta";

// Rows are found by class and name together, and the first match wins, so each pair has to stay
// unique. Save writes a row's class and name, so changing either one changes what is stored. Class
// 0 rows go to CreateSectionNotes; the class 1 row is the one the value-change notes serve.
constexpr CNoteFormulaInfo kFormulas[] = {
    {0, "rngmaths.float.avg", 8600, false, true},    {0, "rngmaths.float.min", 8602, true, true},
    {0, "rngmaths.float.max", 8604, true, true},     {0, "rngmaths.float.absmax", 8610, true, true},
    {0, "rngmaths.float.start", 8612, true, true},   {0, "rngmaths.float.end", 8616, true, true},
    {0, "rngmaths.float.diff", 8618, false, true},   {0, "rngmaths.float.stddev", 8620, false, true},
    {1, kDeltaFormula, 11206, true, false},
};

int Decimals(CChannel* channel)
{
    // Starts at the default, so a null channel or one without a descriptor gives two decimals.
    int places = kDefaultDecimals;
    if (CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr)
        descriptor->GetIntProperty("DisplayDPS", places);
    return places;
}

tstring FormatValue(float value, int decimals)
{
    // The buffer size bounds the output, so an extreme number of decimals shortens the text
    // instead of overrunning it. For example, 3.14159 with 2 decimals becomes "3.14".
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return FromUtf8(text);
}

} // namespace

std::span<const CNoteFormulaInfo> GetNoteFormulaTable()
{
    // The span views a constant table, so it and pointers to its rows stay valid for the whole
    // run.
    return kFormulas;
}

const CNoteFormulaInfo* FindNoteFormula(int formulaClass, const std::string& name)
{
    for (const CNoteFormulaInfo& row : kFormulas)
        if (row.formulaClass == formulaClass && name == row.name) return &row;
    // Null for an unknown pair; callers have to be ready for that.
    return nullptr;
}

CTrackRptNoteChan::~CTrackRptNoteChan()
{
    // Subscribers hear of the end first, while the channels and the range are still held. The
    // notifier is released last because it is needed for that message.
    if (m_notifier) m_notifier->Notify(this, kNotifyDestroyed);
    DropChannels();
    if (m_range) m_range->Unsubscribe(this, kRangeMask);
    if (m_notifier) ReleaseNotifier(m_notifier);
}

INotifier* CTrackRptNoteChan::GetNotifier()
{
    // Created on first request. Until then Changed has nobody to tell and does nothing.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CTrackRptNoteChan::Changed()
{
    if (m_notifier) m_notifier->Notify(this, 256);
}

// Ends the subscriptions and forgets the pointers but keeps the names, so GetChannel and
// GetExtraChannel can look the channels up again. Safe to call repeatedly, since a second call
// finds nothing held.
void CTrackRptNoteChan::DropChannels()
{
    if (m_channel) m_channel->Unsubscribe(this, kChannelMask);
    m_channel = nullptr;
    for (auto& [name, channel] : m_extraChannels)
        if (channel) channel->Unsubscribe(this, kChannelMask);
    m_extraChannels.clear();
}

// Goes through the setters, so one copy can send several change notices. Channel pointers are not
// taken over: this object finds and subscribes to its own by name.
void CTrackRptNoteChan::CopyFrom(CTrackRptNoteChan& other)
{
    SetEnabled(other.IsEnabled());
    SetRange(other.GetRange());
    SetChannelName(other.GetChannelName());
    SetFormulaEntry(other.GetFormula());
    SetSectionType(other.GetSectionType());
    SetExtraChannels(other.GetExtraChannels());
}

void CTrackRptNoteChan::SetEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    Changed();
}

void CTrackRptNoteChan::SetRange(CRange* range)
{
    if (range == m_range) return;
    // The held channels were found in the old range, so they go before it is replaced. The names
    // stay and are looked up in the new range; a null range leaves the lookups without a result.
    DropChannels();
    if (m_range) m_range->Unsubscribe(this, kRangeMask);
    m_range = range;
    if (m_range) m_range->Subscribe(this, kRangeMask);
    Changed();
}

void CTrackRptNoteChan::SetChannelName(const std::string& name)
{
    // Names count as equal only when their lengths match too. On a change just the main channel is
    // let go; the extra channels stay cached.
    if (name.size() == m_channelName.size() && IsSameName(name, m_channelName)) return;
    if (m_channel) m_channel->Unsubscribe(this, kChannelMask);
    m_channel = nullptr;
    m_channelName = name;
    Changed();
}

void CTrackRptNoteChan::SetFormulaEntry(const CNoteFormulaInfo* formula)
{
    if (!formula) {
        m_formula = nullptr;
        return;
    }
    if (m_formula && m_formula->formulaClass == formula->formulaClass && std::string(m_formula->name) == formula->name)
        return;
    // Stores the table's own row, not the caller's pointer, so the caller's entry may go away
    // afterwards. A class and name not in the table leave the formula null, and CreateNotes then
    // draws nothing.
    m_formula = FindNoteFormula(formula->formulaClass, formula->name);
    Changed();
}

void CTrackRptNoteChan::SetSectionType(const tstring& type)
{
    if (type == m_sectionType) return;
    m_sectionType = type;
    Changed();
}

void CTrackRptNoteChan::SetExtraChannels(const std::vector<std::string>& names)
{
    // A different count replaces the list outright. With equal counts the names are compared place
    // by place, so order matters: going from A, B to B, A rewrites both entries and counts as a
    // change.
    bool changed = names.size() != m_extraNames.size();
    if (changed) {
        m_extraNames = names;
    } else {
        for (size_t i = 0; i < names.size(); ++i) {
            if (IsSameName(names[i], m_extraNames[i]) && names[i].size() == m_extraNames[i].size()) continue;
            m_extraNames[i] = names[i];
            changed = true;
        }
    }
    if (!changed) return;
    DropChannels();
    Changed();
}

bool CTrackRptNoteChan::AddExtraChannel(const std::string& name)
{
    // A name already in the list is refused without a notice, and the false result tells the
    // caller so.
    for (const std::string& held : m_extraNames)
        if (held.size() == name.size() && IsSameName(held, name)) return false;
    m_extraNames.push_back(name);
    // Lets go of the main channel too; it is found again on the next GetChannel.
    DropChannels();
    Changed();
    return true;
}

bool CTrackRptNoteChan::RemoveExtraChannel(size_t index)
{
    // An index past the end, which includes any index into an empty list, changes nothing and
    // sends no notice.
    if (index >= m_extraNames.size()) return false;
    m_extraNames.erase(m_extraNames.begin() + static_cast<std::ptrdiff_t>(index));
    DropChannels();
    Changed();
    return true;
}

void CTrackRptNoteChan::RemoveAllExtraChannels()
{
    if (m_extraNames.empty()) return;
    m_extraNames.clear();
    DropChannels();
    Changed();
}

CChannel* CTrackRptNoteChan::GetChannel()
{
    // A failed lookup is not remembered, so a channel that turns up in the range later is found by
    // a later call. Subscribing happens only when the pointer is first stored, which matches the
    // single Unsubscribe in DropChannels.
    if (!m_channel && m_range && !m_channelName.empty()) {
        m_channel = m_range->FindChannel(FromUtf8(m_channelName));
        if (m_channel) m_channel->Subscribe(this, kChannelMask);
    }
    return m_channel;
}

CChannel* CTrackRptNoteChan::GetExtraChannel(const std::string& name)
{
    if (auto it = m_extraChannels.find(name); it != m_extraChannels.end()) return it->second;
    CChannel* channel = m_range ? m_range->FindChannel(FromUtf8(name)) : nullptr;
    // Only found channels enter the map, so a missing name is searched for again on each call.
    if (!channel) return nullptr;
    channel->Subscribe(this, kChannelMask);
    m_extraChannels[name] = channel;
    return channel;
}

void CTrackRptNoteChan::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject) return;
    if (subject->GetTypeId() == kRangeSubjectType && subject == m_range) {
        if (events & kNotifyDestroyed) {
            // The range is ending, so its pointer is cleared without unsubscribing. The channels
            // are separate subjects and are still unsubscribed from.
            m_range = nullptr;
            DropChannels();
            Changed();
        } else if (events & 0x4000) {
            Changed();
        }
        return;
    }
    if (subject->GetTypeId() != kChannelSubjectType) return;
    if (events & kNotifyDestroyed) {
        // Gone: forgotten without unsubscribing.
        if (m_channel && subject == static_cast<ISubject*>(m_channel)) m_channel = nullptr;
        // One channel can be the main one and also sit in the map, so the whole map is searched
        // even after a match. The iterator returned by erase replaces the one it invalidates.
        for (auto it = m_extraChannels.begin(); it != m_extraChannels.end();) {
            if (it->second && subject == static_cast<ISubject*>(it->second))
                it = m_extraChannels.erase(it);
            else
                ++it;
        }
        Changed();
        return;
    }
    // One channel's release event drops them all, not just the sender; they are found again by
    // name when next needed.
    if (events & kChannelReleaseEvents) {
        DropChannels();
        Changed();
    }
}

// Walks the main channel's samples between the range's start and end times and returns an entry
// for each sample that differs from the last recorded value and has a distance on the track. Empty
// when the owner's track, the range, the channel or its data is missing.
std::vector<CValueChangeNote> CTrackRptNoteChan::CollectValueChanges()
{
    std::vector<CValueChangeNote> changes;
    CChannel* channel = GetChannel();
    CTrack* track = m_owner ? m_owner->GetTrack() : nullptr;
    if (!m_range || !channel || !track) return changes;
    IFloatDataArray* data = GetFloatDataArray(channel, m_range);
    if (!data) return changes;
    IFloatDataArray* distances = m_range->GetDistanceArray();
    if (!distances) {
        data->Release();
        return changes;
    }
    // From here on both arrays are held and are released by the last lines, so an early return
    // added below would have to release them too.
    const double offset = m_range->GetTotalTimeOffset();
    float startDistance = 0.0f;
    CDelvarTrackProfile* profile = m_owner->GetTrackProfile();
    double startTime = 0.0, endTime = 0.0;
    const bool haveTimes = m_range->GetStartTimeChecked(startTime) && m_range->GetEndTimeChecked(endTime);
    // The start distance is read only when the profile carries the flag; otherwise it stays 0 and
    // distances are used as they come. With a start distance of 1500, a sample at 1620 lands at
    // 120. If the flag is set and the start cannot be read, no changes are returned.
    const bool startKnown = !(profile && profile->HasFlag(kProfileLapDistances))
                            || (haveTimes && distances->GetValueAtTime(startTime, startDistance));
    {
        // Read a block at a time where the samples lie: a logged channel is
        // never decoded whole for its notes.
        CSampleBlockReader<float> reader(data);
        const int count = static_cast<int>(reader.GetCount());
        if (startKnown && haveTimes && count > 0) {
            const int decimals = Decimals(channel);
            const float length = track->GetLength();
            const int first = std::max(0, data->GetSampleIndex(startTime));
            // One past the last sample, held within the data: with 100 samples and an end index of
            // 250, min(99, 250) + 1 gives 100.
            const int end = std::max(first, std::min(count - 1, data->GetSampleIndex(endTime)) + 1);
            // The first sample is only the value to compare with and gets no note itself.
            float previous = reader.ValueAt(static_cast<uint32_t>(first));
            ForEachSampleBlock(reader, static_cast<uint32_t>(first + 1), static_cast<uint32_t>(end),
                               [&](const CSampleBlockReader<float>::Block& block, uint32_t start) {
                                   // Once the limit is reached, later blocks add nothing.
                                   for (uint32_t j = 0; j < block.count && changes.size() < kMaxValueChanges; ++j) {
                                       const float value = block.values[j];
                                       if (value == previous) continue;
                                       const double time = data->GetSampleTime(start + j);
                                       float distance = 0.0f;
                                       // The distance is looked up at the sample's time less the
                                       // range's offset, while the entry keeps the unshifted time,
                                       // which PlaceDeltaNotes later uses to read the extra
                                       // channels.
                                       if (!distances->GetValueAtTime(time - offset, distance)) continue;
                                       distance -= startDistance;
                                       if (distance < 0.0f || distance > length) continue;
                                       changes.push_back({time, distance, FormatValue(value, decimals)});
                                       // Moved on only when an entry is recorded. If a step from 3
                                       // to 4 falls before the start, the next sample of 4 is
                                       // still compared with 3 and gets the note once its distance
                                       // is on the track.
                                       previous = value;
                                   }
                               });
        }
    }
    distances->Release();
    data->Release();
    return changes;
}

COLORREF CTrackRptNoteChan::ChannelColor(CChannel* channel) const
{
    // Black is the fallback when the channel, its descriptor or the owner is missing.
    COLORREF color = 0;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (descriptor && m_owner)
        GetChannelSchemeColor(m_owner->GetSession(), descriptor->GetDisplayColorIndex(), 0, &color);
    return color;
}

void CTrackRptNoteChan::CreateNotes(CTrackMap* map, CTMCustomKey* key)
{
    if (!m_enabled || !m_formula || !map) return;
    if (m_formula->formulaClass == 0) {
        CreateSectionNotes(map, key);
        return;
    }
    // Wrapped in a string so that the characters are compared, not the addresses.
    if (m_formula->formulaClass != 1 || std::string(m_formula->name) != kDeltaFormula) return;
    const std::vector<CValueChangeNote> changes = CollectValueChanges();
    // Without changes there is no key entry either. A null key still lets the notes be placed.
    if (changes.empty()) return;
    PlaceDeltaNotes(map, changes);
    if (key) AddDeltaNoteKeyItem(key);
}

void CTrackRptNoteChan::PlaceDeltaNotes(CTrackMap* map, const std::vector<CValueChangeNote>& changes)
{
    CChannel* channel = GetChannel();
    const COLORREF color = ChannelColor(channel);
    for (const CValueChangeNote& change : changes) {
        // Built whole, so a long channel name is never cut short.
        char distance[64] = {};
        std::snprintf(distance, sizeof distance, "%.2f", change.distance);
        // The name joins channel and distance: channel "Gear" at 123.456 asks for
        // "deltanote.Gear.123.46". Changes that round to the same two decimals ask for the same
        // name.
        CTMNote* note = map->GetNote("deltanote." + m_channelName + "." + distance, 0);
        if (!note) continue;
        CTMNoteLine* line = note->AddLine();
        note->SetDistance(change.distance);
        note->SetLeaderLength(kDeltaLeader);
        line->SetText(change.text);
        line->hasColor = true;
        line->color = color;
        for (const std::string& name : m_extraNames) {
            CChannel* extra = GetExtraChannel(name);
            // A non-null extra implies a range, because the cached channels are dropped whenever
            // the range changes or ends.
            IFloatDataArray* data = extra ? GetFloatDataArray(extra, m_range) : nullptr;
            if (!data) continue;
            float value = 0.0f;
            // An extra channel without a value at that time adds no line, but its array is
            // released all the same.
            if (data->GetValueAtTime(change.time, value)) {
                CTMNoteLine* extraLine = note->AddLine();
                extraLine->SetText(FormatValue(value, Decimals(extra)));
                extraLine->hasColor = true;
                extraLine->color = ChannelColor(extra);
            }
            data->Release();
        }
    }
}

void CTrackRptNoteChan::AddDeltaNoteKeyItem(CTMCustomKey* key)
{
    CChannel* channel = GetChannel();
    // The range is tested here because AddExtraKeyLines uses it unchecked.
    if (!m_range || !channel) return;
    // Numbered by the children already present, so with two in the key the new entry is
    // "DeltaNoteKey.2".
    auto* item = new CTMCustomKeyItem("DeltaNoteKey." + std::to_string(key->GetChildCount()));
    CTMNoteLine* line = item->AddLine();
    line->SetText(channel->GetTitle(true));
    line->hasColor = true;
    line->color = ChannelColor(channel);
    AddExtraKeyLines(item, false);
    key->AddChild(item);
}

void CTrackRptNoteChan::AddExtraKeyLines(CTMCustomKeyItem* item, bool withSymbol)
{
    for (const std::string& name : m_extraNames) {
        // Looked up straight in the range, with no caching or subscription, as the pointer is
        // needed only for this line. The caller must make sure a range is set.
        CChannel* extra = m_range->FindChannel(FromUtf8(name));
        if (!extra) continue;
        CTMNoteLine* line = item->AddLine();
        line->SetText(extra->GetTitle(true));
        line->hasColor = true;
        line->color = ChannelColor(extra);
        line->hasSymbol = withSymbol;   // the empty symbol beside a formula's line
        line->symbol = 0;
    }
}

std::string CTrackRptNoteChan::GetNoteStateGroup() const
{
    // Load and Save both use this text to address note states, so its form has to stay the same
    // for stored states to be found. "Gear" with the delta formula gives "Gear:Delta".
    return m_formula ? m_channelName + ":" + m_formula->name : m_channelName;
}

bool CTrackRptNoteChan::Load(IChunkReader* reader)
{
    tstring id;
    // A field that is not in the chunk leaves the current setting alone. The formula needs both
    // its class and its name to be read.
    if (reader->ReadTString("ID", id)) SetChannelName(ToUtf8(id));
    bool enabled = m_enabled;
    if (reader->ReadBool("Enabled", enabled)) SetEnabled(enabled);
    int formulaClass = 0;
    std::string formulaName;
    if (reader->ReadInt("FormulaClass", formulaClass) && reader->ReadString("FormulaName", formulaName))
        SelectFormula(formulaClass, formulaName);
    tstring type;
    if (reader->ReadTString("SectionType", type)) SetSectionType(type);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        // The placed notes' states once the channel and formula are known.
        if (child->IsNamed("NoteStates") && m_owner) m_owner->LoadNoteStates(child, GetNoteStateGroup());
        if (!child->IsNamed("ExtraChannels")) continue;
        std::vector<std::string> names;
        for (IChunkReader* channel = child->GetFirstChild(); channel; channel = child->GetNextChild()) {
            tstring name;
            if (channel->IsNamed("Channel") && channel->ReadTString("ID", name)) names.push_back(ToUtf8(name));
        }
        // Replaces the list as a whole; without such a child the present extra names stay.
        SetExtraChannels(names);
    }
    return true;
}

void CTrackRptNoteChan::Save(IChunkWriter* reportChunk)
{
    IChunkWriter* chunk = reportChunk->CreateChild("NoteChannel");
    if (!chunk) return;
    chunk->WriteTString("ID", FromUtf8(m_channelName));
    chunk->WriteBool("Enabled", m_enabled);
    if (m_formula) {
        chunk->WriteInt("FormulaClass", m_formula->formulaClass);
        chunk->WriteStringA("FormulaName", m_formula->name);
    }
    chunk->WriteTString("SectionType", m_sectionType);
    // An empty list writes no child chunk. If the child cannot be created, the names are skipped
    // and the rest is still saved.
    IChunkWriter* extras = m_extraNames.empty() ? nullptr : chunk->CreateChild("ExtraChannels");
    for (const std::string& name : m_extraNames)
        if (IChunkWriter* channel = extras ? extras->CreateChild("Channel") : nullptr)
            channel->WriteTString("ID", FromUtf8(name));
    if (m_owner) m_owner->SaveNoteStates(chunk, GetNoteStateGroup());
}

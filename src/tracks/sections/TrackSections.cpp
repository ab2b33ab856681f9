/*
 * Keeps the markers along a track and the named sections that run between them, grouped in
 * categories. A category owns its markers and sections, while a section only points at its two end
 * markers and subscribes to them. News travels upwards: a section reports a marker's change as
 * kTrackPartChanged, and a category does the same for a change of its section. The lists are kept
 * sorted by position, and larger edits run between BeginUpdate and EndUpdate so that sorting waits
 * until the end.
 */
#include "tracks/TrackSections.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/OwnedList.h"
#include "core/notifier/Notifier.h"
#include "tracks/Track.h"
#include "tracks/TrackStrings.h"

namespace {

// Sections hear of their markers' changes and destruction.
constexpr DWORD kMarkerEvents = kTrackChanged | kNotifyDestroyed;
// A section's own change as its category hears it, re-sorting when set.
constexpr DWORD kSectionResort = 0x20;

// Tries the numbers 1, 2, 3 and so on and takes the first name not in use, so gaps are filled:
// with 1 and 3 taken it gives 2. On failure name is unchanged.
template <class Used>
bool MakeUniqueName(unsigned int format, tstring& name, Used&& used)
{
    for (int i = 1; i < INT_MAX; ++i) {
        tstring candidate = FormatResourceString(format, i);
        if (!used(candidate)) {
            name = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- subject base

CTrackSubject::~CTrackSubject() { ReleaseNotifier(m_notifier); }

// Created on first use, so a subject that nobody has subscribed to need not carry a notifier.
// Notify tests the pointer itself instead of calling this, since without a notifier there is
// nobody to tell.
INotifier* CTrackSubject::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CTrackSubject::Subscribe(IObserver* observer, DWORD mask) { GetNotifier()->Subscribe(observer, this, mask); }
void CTrackSubject::Unsubscribe(IObserver* observer, DWORD mask) { GetNotifier()->Unsubscribe(observer, this, mask); }
bool CTrackSubject::IsSubscribed(IObserver* observer, DWORD mask) { return GetNotifier()->IsSubscribed(observer, this, mask); }

void CTrackSubject::Notify(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events);
}

// Called from the destructors of the derived classes, not from the base one. Observers answer by
// asking the subject for GetTypeId, and in the base destructor that call would no longer reach the
// derived override.
void CTrackSubject::NotifyDestroyed() { Notify(kNotifyDestroyed); }

// ---- marker

CTrackMarker::~CTrackMarker() { NotifyDestroyed(); }

int CTrackMarker::GetTypeId() { return kTrackMarkerTypeId; }

void CTrackMarker::SetName(const tstring& name)
{
    if (name == m_name) return;
    m_name = name;
    Notify(kTrackChanged);
}

void CTrackMarker::SetPosition(float position)
{
    // The negated test also turns away a NaN position, since comparing it gives false. Moves
    // within the tolerance send no notification.
    if (!(std::fabs(position - m_position) > kSamePositionTolerance)) return;
    m_position = position;
    Notify(kTrackChanged);
}

void CTrackMarker::CopyFrom(const CTrackMarker& other)
{
    SetName(other.m_name);
    // Exact: a copy must not drift from its source by the editing tolerance.
    if (other.m_position != m_position) {
        m_position = other.m_position;
        Notify(kTrackChanged);
    }
}

void CTrackMarker::BeginCategoryUpdate()
{
    if (m_category) m_category->BeginUpdate();
}

void CTrackMarker::EndCategoryUpdate()
{
    if (m_category) m_category->EndUpdate();
}

// ---- section

CTrackSection::CTrackSection(const tstring& name, CTrackMarker* start, CTrackMarker* end) : m_name(name)
{
    // Going through the setters subscribes the new section to its markers.
    SetStartMarker(start);
    SetEndMarker(end);
}

CTrackSection::~CTrackSection()
{
    // A marker must not keep a pointer to a dead observer. A marker destroyed earlier has already
    // been set to null by OnNotify, so neither pointer here is to a deleted one.
    if (m_start) m_start->Unsubscribe(this, 0);
    if (m_end && m_end != m_start) m_end->Unsubscribe(this, 0);
    NotifyDestroyed();
}

int CTrackSection::GetTypeId() { return kTrackSectionTypeId; }

bool CTrackSection::SetName(const tstring& name)
{
    if (name == m_name) return true;
    // Names are compared only within the category. A section outside one takes any name, and
    // AddSection makes the check when it joins.
    if (m_category && m_category->FindSection(name)) return false;
    m_name = name;
    Notify(kTrackChanged);
    return true;
}

// The slot is a reference to m_start or m_end and is overwritten before the old marker is tested.
// With A at both ends and the start set to B, m_end is still A, so the subscription to A stays.
void CTrackSection::ReplaceMarker(CTrackMarker*& slot, CTrackMarker* marker)
{
    if (slot == marker) return;
    CTrackMarker* old = slot;
    slot = marker;
    // The other end may still use the old marker.
    if (old && old != m_start && old != m_end) old->Unsubscribe(this, 0);
    if (marker) marker->Subscribe(this, kMarkerEvents);
    Notify(kTrackChanged);
}

void CTrackSection::SetStartMarker(CTrackMarker* marker) { ReplaceMarker(m_start, marker); }
void CTrackSection::SetEndMarker(CTrackMarker* marker) { ReplaceMarker(m_end, marker); }

float CTrackSection::TrackLength() const
{
    CTrack* track = m_category ? m_category->GetTrack() : nullptr;
    return track ? track->GetLength() : 0.0f;
}

// When the start lies beyond the end, the section runs across the finish line: from 900 to 50 on a
// track of 1000 it is 50 + (1000 - 900) = 150 long. That case needs a category with a track, as
// the lap length comes from there. Equal positions give 0, not a full lap.
float CTrackSection::GetLength() const
{
    if (!m_start || !m_end) return 0.0f;
    const float start = m_start->GetPosition();
    const float end = m_end->GetPosition();
    if (start <= end) return end - start;
    return end + (TrackLength() - start);
}

bool CTrackSection::Contains(float position) const
{
    if (!m_start || !m_end) return false;
    const float start = m_start->GetPosition();
    const float end = m_end->GetPosition();
    // The end is excluded, so a position on a marker shared by two sections belongs to the one
    // that starts there.
    if (start <= end) return start <= position && position < end;
    // From 900 to 50 on a track of 1000, positions 950 and 20 are inside, but 50 and 1000 are not.
    return (0.0f <= position && position < end) || (start <= position && position < TrackLength());
}

bool CTrackSection::HasType(const tstring& name) const { return std::find(m_types.begin(), m_types.end(), name) != m_types.end(); }

void CTrackSection::AddType(const tstring& name)
{
    if (HasType(name)) return;
    m_types.push_back(name);
    Notify(kTrackChanged);
}

void CTrackSection::RemoveType(const tstring& name)
{
    const auto it = std::find(m_types.begin(), m_types.end(), name);
    if (it == m_types.end()) return;
    m_types.erase(it);
    Notify(kTrackChanged);
}

void CTrackSection::SetTypes(const tstring_list& types)
{
    m_types = types;
    Notify(kTrackChanged);
}

// Leaves both ends empty, because the source's markers belong to the source's category. The caller
// then sets the matching markers of its own, as the category's CopyFrom does.
void CTrackSection::CopyFrom(const CTrackSection& other)
{
    SetName(other.m_name);
    SetStartMarker(nullptr);
    SetEndMarker(nullptr);
    SetTypes(other.m_types);
}

void CTrackSection::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kTrackMarkerTypeId) return;
    // Only the pointers are dropped, as the marker is already in its destructor. Both are tested
    // because one marker can serve as both ends.
    if (events & kNotifyDestroyed) {
        if (m_start == subject) m_start = nullptr;
        if (m_end == subject) m_end = nullptr;
        return;
    }
    if (events & kTrackChanged) Notify(kTrackPartChanged);
}

// ---- category

CTrackSectionCat::~CTrackSectionCat()
{
    // Markers go first, while the sections still exist to hear of it and clear their ends; the
    // sections then have nothing left to unsubscribe from.
    RemoveAllMarkers();
    RemoveAllSections();
    NotifyDestroyed();
}

int CTrackSectionCat::GetTypeId() { return kTrackSectionCatTypeId; }

void CTrackSectionCat::Changed() { Notify(kTrackChanged); }

bool CTrackSectionCat::IsClosedTrack() const { return m_track && m_track->IsClosed(); }

// Sorts before notifying, so observers find the lists in order. During an update both steps are
// left to EndUpdate.
void CTrackSectionCat::SortAndNotifyUnlessUpdating()
{
    if (m_updating) return;
    Sort();
    Changed();
}

void CTrackSectionCat::CopyFrom(const CTrackSectionCat& other)
{
    // Copying onto itself would delete the markers and sections about to be read.
    if (&other == this) return;
    BeginUpdate();
    Rename(other.m_name);
    RemoveAllMarkers();
    for (const auto& source : other.m_markers) {
        auto marker = std::make_unique<CTrackMarker>();
        marker->CopyFrom(*source);
        AddMarker(std::move(marker));
    }
    SetSectionTypes(other.m_types);
    RemoveAllSections();
    for (const auto& source : other.m_sections) {
        // The source's pointers lead into another category, so the copies are found by name. This
        // is why the markers are copied before the sections. A section lacking either end is left
        // out.
        CTrackMarker* start = source->GetStartMarker() ? FindMarker(source->GetStartMarker()->GetName()) : nullptr;
        CTrackMarker* end = source->GetEndMarker() ? FindMarker(source->GetEndMarker()->GetName()) : nullptr;
        if (!start || !end) continue;
        auto section = std::make_unique<CTrackSection>();
        section->CopyFrom(*source);
        section->SetStartMarker(start);
        section->SetEndMarker(end);
        AddSection(std::move(section));
    }
    m_editedByHand = other.m_editedByHand;
    EndUpdate();
}

// Takes ownership of the list and deletes the old markers, which clears the ends of sections that
// used them, so new markers have to be in place before the sections that refer to them. Names are
// taken as given, without the check AddMarker makes.
void CTrackSectionCat::SetMarkers(CTrackMarkerOwners markers)
{
    RemoveAllMarkers();
    m_markers = std::move(markers);
    for (const auto& marker : m_markers) marker->SetSectionCategory(this);
    SortAndNotifyUnlessUpdating();
}

void CTrackSectionCat::SetSections(CTrackSectionOwners sections)
{
    RemoveAllSections();
    m_sections = std::move(sections);
    for (const auto& section : m_sections) {
        section->SetSectionCategory(this);
        section->Subscribe(this, kTrackChanged);
    }
    SortAndNotifyUnlessUpdating();
}

// Hands the section to the caller, without markers or category, or returns null if it is not in
// this category. A caller that ignores the result deletes the section.
std::unique_ptr<CTrackSection> CTrackSectionCat::RemoveSection(CTrackSection* section, bool deleteOrphanedMarkers)
{
    std::unique_ptr<CTrackSection> removed = TakeOwned(m_sections, section);
    if (!removed) return nullptr;
    // Done before the markers are cleared, so that those changes do not come back to this
    // category; the single Changed at the end covers them.
    section->Unsubscribe(this, 0);
    CTrackMarker* start = section->GetStartMarker();
    CTrackMarker* end = section->GetEndMarker();
    section->SetStartMarker(nullptr);
    section->SetEndMarker(nullptr);
    section->SetSectionCategory(nullptr);
    if (deleteOrphanedMarkers) {
        // A marker used at both ends is listed once. The section has already left m_sections, so
        // the count covers only the remaining users.
        for (CTrackMarker* marker : {start, end == start ? nullptr : end}) {
            if (!marker || CountSectionsUsingMarker(marker) > 0) continue;
            // The returned owner is dropped here, which deletes the marker.
            RemoveMarker(marker);
        }
    }
    Changed();
    return removed;
}

// Shortens the section to end at a new marker and adds a second one from there to the old end,
// with the same types. Splitting 100 to 300 at 180 gives 100 to 180 and 180 to 300 if the minimum
// length allows. The refusals come before the first change, so null from them leaves the category
// as it was.
CTrackSection* CTrackSectionCat::SplitSection(float position, const tstring& newName)
{
    CTrackSection* section = FindSectionAt(position);
    // Two minimum lengths are needed so that each half can have one; at exactly that length only
    // the middle is left as a place to split.
    if (!section || section->GetLength() < 2.0f * kMinSectionLength || FindSection(newName)) return nullptr;
    CTrackMarker* start = section->GetStartMarker();
    CTrackMarker* end = section->GetEndMarker();
    tstring markerName;
    if (!start || !end || !MakeUniqueMarkerName(markerName)) return nullptr;
    const float at = ClampPositionBetweenMarkers(position, start->GetPosition(), end->GetPosition());
    CTrackMarker* marker = AddMarker(std::make_unique<CTrackMarker>(markerName, at));
    section->SetEndMarker(marker);
    auto made = std::make_unique<CTrackSection>(newName, marker, end);
    made->SetTypes(section->GetTypes());
    return AddSection(std::move(made));
}

CTrackSection* CTrackSectionCat::MergeWithPrevious(CTrackSection* section)
{
    CTrackSection *before = nullptr, *after = nullptr;
    GetAdjacentSections(section, before, after);
    if (!before) return nullptr;
    // The previous section must take over the end marker first; otherwise RemoveSection could find
    // it unused and delete it. Merging 0 to 100 with 100 to 250 leaves 0 to 250, and the marker at
    // 100 goes as an orphan. The section passed in is deleted as well, so the caller must drop its
    // pointer.
    before->SetEndMarker(section->GetEndMarker());
    RemoveSection(section, true);
    return before;
}

CTrackSection* CTrackSectionCat::MergeWithNext(CTrackSection* section)
{
    CTrackSection *before = nullptr, *after = nullptr;
    GetAdjacentSections(section, before, after);
    if (!after) return nullptr;
    // The mirror case: the next section takes the start marker before the removal and keeps its
    // own name and types.
    after->SetStartMarker(section->GetStartMarker());
    RemoveSection(section, true);
    return after;
}

bool CTrackSectionCat::Rename(const tstring& name)
{
    if (name == m_name) return true;
    if (m_track && m_track->FindSectionCategory(name)) return false;
    m_name = name;
    Changed();
    return true;
}

// The flag is not a count, so the first EndUpdate also ends any update around it. It is cleared
// before Changed, so edits made by an observer in response sort at once.
void CTrackSectionCat::EndUpdate()
{
    Sort();
    m_updating = false;
    Changed();
}

void CTrackSectionCat::Sort()
{
    std::sort(m_markers.begin(), m_markers.end(),
              [](const auto& a, const auto& b) { return a->GetPosition() < b->GetPosition(); });
    // Ordering by end puts a section that crosses the finish line first: 900 to 50 comes before 50
    // to 300. Sections without an end marker lead the list, and two of them compare as equal, as
    // std::sort requires.
    std::sort(m_sections.begin(), m_sections.end(), [](const auto& a, const auto& b) {
        const CTrackMarker* ea = a->GetEndMarker();
        const CTrackMarker* eb = b->GetEndMarker();
        if (!ea || !eb) return !ea && eb;
        return ea->GetPosition() < eb->GetPosition();
    });
}

CTrackMarker* CTrackSectionCat::AddMarker(std::unique_ptr<CTrackMarker> added)
{
    // A refused marker is deleted on return, since ownership came in with the argument.
    if (!added || added->GetSectionCategory() || FindMarker(added->GetName())) return nullptr;
    m_markers.push_back(std::move(added));
    // Taken before the sort moves the owners about; the pointer to the marker itself stays valid.
    CTrackMarker* marker = m_markers.back().get();
    marker->SetSectionCategory(this);
    SortAndNotifyUnlessUpdating();
    return marker;
}

// Neither notifies nor detaches the sections that use the marker. They clear their ends once the
// caller lets the returned owner go.
std::unique_ptr<CTrackMarker> CTrackSectionCat::RemoveMarker(CTrackMarker* marker)
{
    std::unique_ptr<CTrackMarker> removed = TakeOwned(m_markers, marker);
    if (removed) removed->SetSectionCategory(nullptr);
    return removed;
}

CTrackMarker* CTrackSectionCat::FindMarker(const tstring& name) const
{
    for (const auto& marker : m_markers) {
        if (marker->GetName() == name) return marker.get();
    }
    return nullptr;
}

CTrackMarker* CTrackSectionCat::FindMarkerAt(float position) const
{
    for (const auto& marker : m_markers) {
        // An exact comparison, without the tolerance used when markers are moved or merged.
        if (marker->GetPosition() == position) return marker.get();
    }
    return nullptr;
}

// Relies on the sorted order. With markers at 100, 400 and 800, the one at 100 has 800 as its
// previous on a closed track and none on an open one. A lone marker has no neighbours, so it is
// not returned as its own.
void CTrackSectionCat::GetNeighbourMarkers(CTrackMarker* marker, CTrackMarker*& previous, CTrackMarker*& next) const
{
    previous = next = nullptr;
    const auto it = std::find_if(m_markers.begin(), m_markers.end(),
                                 [marker](const auto& listed) { return listed.get() == marker; });
    if (m_markers.size() < 2 || it == m_markers.end()) return;
    const bool closed = IsClosedTrack();
    if (it != m_markers.begin())
        previous = (it - 1)->get();
    else if (closed)
        previous = m_markers.back().get();
    if (it + 1 != m_markers.end())
        next = (it + 1)->get();
    else if (closed)
        next = m_markers.front().get();
}

bool CTrackSectionCat::AddSectionType(const tstring& name)
{
    if (HasSectionType(name)) return false;
    m_types.push_back(name);
    Changed();
    return true;
}

bool CTrackSectionCat::RemoveSectionType(const tstring& name)
{
    const auto it = std::find(m_types.begin(), m_types.end(), name);
    if (it == m_types.end()) return false;
    for (const auto& section : m_sections) section->RemoveType(name);
    // Looked up afresh, because RemoveType notifies and an observer that changed m_types would
    // have left the earlier iterator invalid.
    m_types.erase(std::find(m_types.begin(), m_types.end(), name));
    Changed();
    return true;
}

bool CTrackSectionCat::RenameSectionType(const tstring& oldName, const tstring& newName)
{
    // This also refuses renaming a type to its present name.
    if (HasSectionType(newName)) return false;
    const auto it = std::find(m_types.begin(), m_types.end(), oldName);
    if (it == m_types.end()) return false;
    *it = newName;
    for (const auto& section : m_sections) {
        if (!section->HasType(oldName)) continue;
        // The category's list keeps the type in its place, but in a section the new name moves to
        // the end.
        section->RemoveType(oldName);
        section->AddType(newName);
    }
    return true;
}

bool CTrackSectionCat::HasSectionType(const tstring& name) const { return std::find(m_types.begin(), m_types.end(), name) != m_types.end(); }

void CTrackSectionCat::SetSectionTypes(const tstring_list& types)
{
    m_types = types;
    Changed();
}

// Adds only the section; its markers are expected to be in the category already, as SplitSection
// arranges.
CTrackSection* CTrackSectionCat::AddSection(std::unique_ptr<CTrackSection> added)
{
    if (!added || FindSection(added->GetName())) return nullptr;
    m_sections.push_back(std::move(added));
    CTrackSection* section = m_sections.back().get();
    section->SetSectionCategory(this);
    section->Subscribe(this, kTrackChanged);
    SortAndNotifyUnlessUpdating();
    return section;
}

CTrackSection* CTrackSectionCat::FindSection(const tstring& name) const
{
    for (const auto& section : m_sections) {
        if (section->GetName() == name) return section.get();
    }
    return nullptr;
}

CTrackSection* CTrackSectionCat::FindSectionAt(float position) const
{
    for (const auto& section : m_sections) {
        if (section->Contains(position)) return section.get();
    }
    return nullptr;
}

// The index holds only until the next sort or change of the list; -1 means the section is not
// here.
int CTrackSectionCat::IndexOfSection(const CTrackSection* section) const
{
    const auto it = std::find_if(m_sections.begin(), m_sections.end(),
                                 [section](const auto& listed) { return listed.get() == section; });
    return it == m_sections.end() ? -1 : static_cast<int>(it - m_sections.begin());
}

void CTrackSectionCat::GetAdjacentSections(CTrackSection* section, CTrackSection*& before, CTrackSection*& after) const
{
    before = after = nullptr;
    if (!section) return;
    auto other = [&](CTrackMarker* marker) -> CTrackSection* {
        if (!marker) return nullptr;
        CTrackSectionList users;
        // A neighbour counts only when exactly two sections use the marker. With three there is no
        // single one to choose, so the result is null and the merges do nothing.
        if (CountSectionsUsingMarker(marker, &users) != 2) return nullptr;
        return users[0] == section ? users[1] : users[1] == section ? users[0] : nullptr;
    };
    before = other(section->GetStartMarker());
    after = other(section->GetEndMarker());
}

int CTrackSectionCat::CountSectionsUsingMarker(const CTrackMarker* marker, CTrackSectionList* sections) const
{
    if (sections) sections->clear();
    int count = 0;
    for (const auto& section : m_sections) {
        // A section that has the marker at both ends is counted once.
        if (section->GetStartMarker() != marker && section->GetEndMarker() != marker) continue;
        ++count;
        if (sections) sections->push_back(section.get());
    }
    return count;
}

void CTrackSectionCat::ScaleMarkers(float fromLength, float toLength)
{
    // A lap without distance has nothing to scale from.
    if (fromLength == toLength || fromLength == 0.0f || !std::isfinite(toLength / fromLength)) return;
    BeginUpdate();
    // Keeps each marker at the same fraction of the lap: 250 of 1000 becomes 300 of 1200.
    for (const auto& marker : m_markers) marker->SetPosition(toLength * (marker->GetPosition() / fromLength));
    EndUpdate();
}

void CTrackSectionCat::MergeCloseMarkers()
{
    if (m_markers.empty()) return;
    bool opened = false;
    size_t k = 0;
    // A merge keeps k, so a run of several close markers all join the first.
    while (k + 1 < m_markers.size()) {
        CTrackMarker* first = m_markers[k].get();
        CTrackMarker* second = m_markers[k + 1].get();
        if (std::fabs(second->GetPosition() - first->GetPosition()) < kSamePositionTolerance) {
            if (!opened) {
                // Opened at the first merge, so a list without close markers causes no
                // notification. Without the update, the notifications from the setters below could
                // re-sort m_sections while the loop walks it.
                BeginUpdate();
                opened = true;
            }
            for (const auto& section : m_sections) {
                if (section->GetStartMarker() == second) section->SetStartMarker(first);
                if (section->GetEndMarker() == second) section->SetEndMarker(first);
            }
            // Comes after the sections have moved to the first marker, because deleting the second
            // would otherwise clear their ends.
            RemoveMarker(second);
        } else {
            ++k;
        }
    }
    if (opened) EndUpdate();
}

bool CTrackSectionCat::MakeUniqueMarkerName(tstring& name) const
{
    return MakeUniqueName(IDS_TRACK_MARKER_NAME, name, [&](const tstring& n) { return FindMarker(n) != nullptr; });
}

bool CTrackSectionCat::MakeUniqueSectionName(tstring& name) const
{
    return MakeUniqueName(IDS_TRACK_SECTION_NAME, name, [&](const tstring& n) { return FindSection(n) != nullptr; });
}

bool CTrackSectionCat::MakeUniqueTypeName(tstring& name) const
{
    return MakeUniqueName(IDS_TRACK_TYPE_NAME, name, [&](const tstring& n) { return HasSectionType(n); });
}

void CTrackSectionCat::RemoveAllMarkers()
{
    CTrackMarkerOwners markers;
    // Swapped out first, so the category's list is already empty when the dying markers notify
    // their observers.
    markers.swap(m_markers);
}

void CTrackSectionCat::RemoveAllSections()
{
    CTrackSectionOwners sections;
    sections.swap(m_sections);
    for (const auto& section : sections) section->Unsubscribe(this, 0);
}

void CTrackSectionCat::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != kTrackSectionTypeId) return;
    // During an update the sort is left to EndUpdate, which also keeps loops over m_sections
    // undisturbed.
    if ((events & kSectionResort) && !m_updating) Sort();
    if (events & kTrackChanged) Notify(kTrackPartChanged);
}

// ---- editing helpers

float ClampPositionBetweenMarkers(float position, float first, float second)
{
    // With a minimum of 10, between 100 and 300, position 105 becomes 110 and 298 becomes 290. The
    // gap must hold two minimum lengths, which SplitSection checks beforehand.
    if (first <= second) return std::min(std::max(position, first + kMinSectionLength), second - kMinSectionLength);
    // Wrapping section: the nearer end decides.
    if (std::fabs(second - position) < std::fabs(position - first)) return std::min(position, second - kMinSectionLength);
    return std::max(position, first + kMinSectionLength);
}

float ClampPositionAwayFromMarker(float position, float trackLength, float marker)
{
    // A position too close is pushed to the side it is already on, and one exactly on the marker
    // goes forward. With a minimum of 10 on a track of 1000, position 2 near a marker at 5 moves
    // to -5, which wraps to 995.
    if (std::fabs(position - marker) >= kMinSectionLength) return position;
    if (position < marker) {
        float moved = marker - kMinSectionLength;
        if (moved < 0.0f) moved += trackLength;
        return moved;
    }
    float moved = marker + kMinSectionLength;
    if (moved > trackLength) moved -= trackLength;
    return moved;
}

tstring GetDefaultSectionCategoryName() { return LoadResourceString(IDS_TRACK_DEFAULT_CATEGORY); }
tstring GetCornersTypeName() { return LoadResourceString(IDS_TRACK_CORNERS); }
tstring GetStraightsTypeName() { return LoadResourceString(IDS_TRACK_STRAIGHTS); }

// The track's sections as other modules read them, through the track's own
// interface: categories, type names and sections by index.
#include "tracks/Track.h"
#include "tracks/TrackSections.h"

namespace {

// Rejects a negative index before the cast to unsigned. An index equal to the size is already out
// of range, so an empty list accepts none.
template <class List>
bool IsIndexOf(const List& list, int index)
{
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

}  // namespace

CTrackSectionCat* CTrack::SectionCategoryAt(int category) const
{
    return IsIndexOf(m_categories, category) ? m_categories[static_cast<size_t>(category)].get() : nullptr;
}

// A bad category and a bad section both give null, so callers need only one test.
CTrackSection* CTrack::SectionAt(int category, int section) const
{
    CTrackSectionCat* owner = SectionCategoryAt(category);
    if (!owner || !IsIndexOf(owner->GetSections(), section)) return nullptr;
    return owner->GetSections()[static_cast<size_t>(section)];
}

float STDMETHODCALLTYPE CTrack::GetTrackLength()
{
    return GetLength();
}

bool STDMETHODCALLTYPE CTrack::IsClosedTrack()
{
    return IsClosed();
}

int STDMETHODCALLTYPE CTrack::GetSectionCategoryCount()
{
    return static_cast<int>(m_categories.size());
}

// The caller gets a bare pointer, not a copy, and should take its own copy before the category can
// be renamed.
const wchar_t* STDMETHODCALLTYPE CTrack::GetSectionCategoryName(int category)
{
    CTrackSectionCat* owner = SectionCategoryAt(category);
    return owner ? owner->GetName().c_str() : nullptr;
}

int STDMETHODCALLTYPE CTrack::GetSectionTypeCount(int category)
{
    CTrackSectionCat* owner = SectionCategoryAt(category);
    return owner ? static_cast<int>(owner->GetSectionTypes().size()) : 0;
}

const wchar_t* STDMETHODCALLTYPE CTrack::GetSectionTypeName(int category, int type)
{
    CTrackSectionCat* owner = SectionCategoryAt(category);
    if (!owner || !IsIndexOf(owner->GetSectionTypes(), type)) return nullptr;
    return owner->GetSectionTypes()[static_cast<size_t>(type)].c_str();
}

// Zero means an empty or a missing category, so the count can bound a loop without a separate
// check.
int STDMETHODCALLTYPE CTrack::GetSectionCount(int category)
{
    CTrackSectionCat* owner = SectionCategoryAt(category);
    return owner ? static_cast<int>(owner->GetSections().size()) : 0;
}

// On false the view is not written to. A missing marker gives a null name and position 0, so test
// the name, not the position, to tell it from a marker that really stands at 0.
bool STDMETHODCALLTYPE CTrack::GetSection(int category, int section, TrackSectionView* view)
{
    CTrackSection* found = SectionAt(category, section);
    if (!found || !view) return false;
    CTrackMarker* start = found->GetStartMarker();
    CTrackMarker* end = found->GetEndMarker();
    view->name = found->GetName().c_str();
    view->startMarker = start ? start->GetName().c_str() : nullptr;
    view->start = start ? start->GetPosition() : 0.0f;
    view->endMarker = end ? end->GetName().c_str() : nullptr;
    view->end = end ? end->GetPosition() : 0.0f;
    view->typeCount = static_cast<int>(found->GetTypes().size());
    return true;
}

// The index runs over the section's own types, up to the typeCount from GetSection, not over the
// category's list that GetSectionTypeName reads; the same index can name different types in the
// two.
const wchar_t* STDMETHODCALLTYPE CTrack::GetSectionTypeOf(int category, int section, int type)
{
    CTrackSection* found = SectionAt(category, section);
    if (!found || !IsIndexOf(found->GetTypes(), type)) return nullptr;
    return found->GetTypes()[static_cast<size_t>(type)].c_str();
}

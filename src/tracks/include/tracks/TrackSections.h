#pragma once
// The ways a track divides itself: a category owns markers (named positions
// along the track), section type names and sections running from one marker
// to another. Sections observe their markers, categories their sections and
// the track its categories, so that a moved marker re-sorts its category and
// reaches the track's observers at once.

#include <windows.h>

#include <memory>
#include <ranges>
#include <vector>

#include "core/tstring.h"
#include "interfaces/notify/Subject.h"

class CTrack;
class CTrackSectionCat;

// The shortest section editing makes, and the distance under which two
// marker positions count as one.
constexpr float kMinSectionLength = 25.0f;
constexpr float kSamePositionTolerance = 0.05f;

// Forwards subscriptions to the subject's own notifier, made on first use.
class CTrackSubject : public ISubject {
public:
    INotifier* GetNotifier() override;
    void Subscribe(IObserver* observer, DWORD mask) override;
    void Unsubscribe(IObserver* observer, DWORD mask) override;
    bool IsSubscribed(IObserver* observer, DWORD mask) override;

protected:
    CTrackSubject() = default;
    CTrackSubject(const CTrackSubject&) = delete;
    CTrackSubject& operator=(const CTrackSubject&) = delete;
    virtual ~CTrackSubject();
    void Notify(DWORD events);
    // Sends the destroyed event; called first by each destructor.
    void NotifyDestroyed();

private:
    INotifier* m_notifier = nullptr;
};

class CTrackMarker : public CTrackSubject {
public:
    CTrackMarker() = default;
    CTrackMarker(const tstring& name, float position) : m_name(name), m_position(position) {}
    virtual ~CTrackMarker();

    int GetTypeId() override;
    const tstring& GetName() const { return m_name; }
    float GetPosition() const { return m_position; }
    void SetName(const tstring& name);
    // Moves of 0.05 m or less change nothing.
    void SetPosition(float position);
    // An exact copy of name and position.
    void CopyFrom(const CTrackMarker& other);
    CTrackSectionCat* GetSectionCategory() const { return m_category; }
    void SetSectionCategory(CTrackSectionCat* category) { m_category = category; }
    void BeginCategoryUpdate();
    void EndCategoryUpdate();

private:
    CTrackSectionCat* m_category = nullptr;   // not owned
    tstring m_name;
    float m_position = 0.0f;
};

class CTrackSection : public CTrackSubject, public IObserver {
public:
    CTrackSection() = default;
    CTrackSection(const tstring& name, CTrackMarker* start, CTrackMarker* end);
    virtual ~CTrackSection();

    int GetTypeId() override;
    const tstring& GetName() const { return m_name; }
    bool SetName(const tstring& name);
    CTrackMarker* GetStartMarker() const { return m_start; }
    CTrackMarker* GetEndMarker() const { return m_end; }
    void SetStartMarker(CTrackMarker* marker);
    void SetEndMarker(CTrackMarker* marker);
    CTrackSectionCat* GetSectionCategory() const { return m_category; }
    void SetSectionCategory(CTrackSectionCat* category) { m_category = category; }
    float GetLength() const;
    bool Contains(float position) const;
    const tstring_list& GetTypes() const { return m_types; }
    bool HasType(const tstring& name) const;
    void AddType(const tstring& name);
    void RemoveType(const tstring& name);
    void SetTypes(const tstring_list& types);
    void CopyFrom(const CTrackSection& other);

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    void ReplaceMarker(CTrackMarker*& slot, CTrackMarker* marker);
    float TrackLength() const;

    CTrackSectionCat* m_category = nullptr;   // not owned
    tstring m_name;
    CTrackMarker* m_start = nullptr;   // not owned
    CTrackMarker* m_end = nullptr;     // not owned
    tstring_list m_types;
};

// Lists of markers and sections others own.
using CTrackMarkerList = std::vector<CTrackMarker*>;
using CTrackSectionList = std::vector<CTrackSection*>;
// What a category owns.
using CTrackMarkerOwners = std::vector<std::unique_ptr<CTrackMarker>>;
using CTrackSectionOwners = std::vector<std::unique_ptr<CTrackSection>>;

class CTrackSectionCat : public CTrackSubject, public IObserver {
public:
    CTrackSectionCat() = default;
    explicit CTrackSectionCat(const tstring& name) : m_name(name) {}
    virtual ~CTrackSectionCat();

    int GetTypeId() override;
    virtual void CopyFrom(const CTrackSectionCat& other);
    // Both replace (and delete) what the category had.
    virtual void SetMarkers(CTrackMarkerOwners markers);
    virtual void SetSections(CTrackSectionOwners sections);
    // Takes the section out and hands it over (its markers unset); null when
    // it is not in the category.
    virtual std::unique_ptr<CTrackSection> RemoveSection(CTrackSection* section, bool deleteOrphanedMarkers);
    virtual CTrackSection* SplitSection(float position, const tstring& newName);
    virtual CTrackSection* MergeWithPrevious(CTrackSection* section);
    virtual CTrackSection* MergeWithNext(CTrackSection* section);

    CTrack* GetTrack() const { return m_track; }
    void SetTrack(CTrack* track) { m_track = track; }
    const tstring& GetName() const { return m_name; }
    bool Rename(const tstring& name);
    void BeginUpdate() { m_updating = true; }
    void EndUpdate();
    void Sort();
    // Takes the marker and answers it, or null when refused (a name taken,
    // or a marker of a category): the marker is gone then.
    CTrackMarker* AddMarker(std::unique_ptr<CTrackMarker> marker);
    // Takes the marker out and hands it over; null when it is not listed.
    std::unique_ptr<CTrackMarker> RemoveMarker(CTrackMarker* marker);
    CTrackMarker* FindMarker(const tstring& name) const;
    CTrackMarker* FindMarkerAt(float position) const;
    // The markers in track order, as plain pointers.
    auto GetMarkers() const
    {
        return m_markers | std::views::transform([](const std::unique_ptr<CTrackMarker>& marker) { return marker.get(); });
    }
    void GetNeighbourMarkers(CTrackMarker* marker, CTrackMarker*& previous, CTrackMarker*& next) const;
    bool AddSectionType(const tstring& name);
    bool RemoveSectionType(const tstring& name);
    bool RenameSectionType(const tstring& oldName, const tstring& newName);
    bool HasSectionType(const tstring& name) const;
    const tstring_list& GetSectionTypes() const { return m_types; }
    void SetSectionTypes(const tstring_list& types);
    // Takes the section and answers it, or null when its name is taken: the
    // section is gone then.
    CTrackSection* AddSection(std::unique_ptr<CTrackSection> section);
    CTrackSection* FindSection(const tstring& name) const;
    CTrackSection* FindSectionAt(float position) const;
    // The sections by their end markers' positions, as plain pointers.
    auto GetSections() const
    {
        return m_sections | std::views::transform([](const std::unique_ptr<CTrackSection>& section) { return section.get(); });
    }
    int IndexOfSection(const CTrackSection* section) const;
    void GetAdjacentSections(CTrackSection* section, CTrackSection*& before, CTrackSection*& after) const;
    int CountSectionsUsingMarker(const CTrackMarker* marker, CTrackSectionList* sections = nullptr) const;
    // Markers keep their share of the track; from 0 (no distance) changes
    // nothing.
    void ScaleMarkers(float fromLength, float toLength);
    void MergeCloseMarkers();
    bool MakeUniqueMarkerName(tstring& name) const;
    bool MakeUniqueSectionName(tstring& name) const;
    bool MakeUniqueTypeName(tstring& name) const;
    void RemoveAllMarkers();
    void RemoveAllSections();
    // The user changed the sections (renamed, moved, split or merged them)
    // since they were made: generating them anew would lose that work. Kept
    // with the track and by copies.
    bool IsEditedByHand() const { return m_editedByHand; }
    void SetEditedByHand(bool edited) { m_editedByHand = edited; }

    void OnNotify(ISubject* subject, DWORD events) override;

private:
    void Changed();
    void SortAndNotifyUnlessUpdating();
    bool IsClosedTrack() const;

    CTrack* m_track = nullptr;   // not owned
    tstring m_name;
    CTrackMarkerOwners m_markers;
    tstring_list m_types;
    CTrackSectionOwners m_sections;
    bool m_updating = false;
    bool m_editedByHand = false;
};

// Keeps a position at least the minimum section length inside the section
// from first to second (which may wrap across the line).
float ClampPositionBetweenMarkers(float position, float first, float second);
// Moves a position within the minimum section length of the marker to that
// distance before or after it, wrapping at the track length.
float ClampPositionAwayFromMarker(float position, float trackLength, float marker);

tstring GetDefaultSectionCategoryName();
tstring GetCornersTypeName();
tstring GetStraightsTypeName();

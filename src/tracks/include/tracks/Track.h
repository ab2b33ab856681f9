#pragma once
// A racing or road track: named attributes, the map as a polyline of points
// with distance and heading, a copy of the map turned by the z-axis rotation
// for display, and the section categories. Made by the track manager
// plug-in, kept by the host, read and drawn by the analysis plug-in.

#include <windows.h>

#include <memory>
#include <ranges>
#include <vector>

#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/plugin/Track.h"
#include "tracks/TrackAttributes.h"
#include "tracks/TrackPoint.h"

struct IVivizOviPlugin;
class CTrackSection;
class CTrackSectionCat;

// Subject type numbers of the track model.

// Events of the track model: a change (merged, delivered later), and a
// change inside a category, section or marker, delivered at once (observers
// receive it without the immediate bit, as 0x120).
constexpr DWORD kTrackChanged = 0x100;
constexpr DWORD kTrackPartChanged = 0x121;
constexpr DWORD kTrackPartChangedReceived = 0x120;

using CTrackPointList = std::vector<CTrackPoint>;
using CTrackSectionCatOwners = std::vector<std::unique_ptr<CTrackSectionCat>>;

class CTrack : public ITrack, public IObserver {
public:
    CTrack(const wchar_t* name, IVivizOviPlugin* trackManager);
    CTrack(const CTrack& other);
    CTrack& operator=(const CTrack&) = delete;

    // ISubject
    int GetTypeId() override { return kTrackTypeId; }
    INotifier* GetNotifier() override;
    void Subscribe(IObserver* observer, DWORD mask) override;
    void Unsubscribe(IObserver* observer, DWORD mask) override;
    bool IsSubscribed(IObserver* observer, DWORD mask) override;

    virtual ~CTrack();

    void STDMETHODCALLTYPE Delete() override { delete this; }
    virtual void CopyFrom(const CTrack& other);
    // The folder joined with the track name, the folder created first. Empty
    // when the name is not a plain file name: a track never reaches outside
    // its folder.
    virtual tstring GetFilePath();
    void STDMETHODCALLTYPE SetFolder(const wchar_t* folder) override { m_folder = folder ? folder : L""; }
    void STDMETHODCALLTYPE SetChecksum(int checksum) override;
    int STDMETHODCALLTYPE GetChecksum() override { return m_checksum; }
    virtual const char* GetChecksumText() const { return m_checksumText.c_str(); }
    void STDMETHODCALLTYPE SetName(const wchar_t* name) override;
    const wchar_t* STDMETHODCALLTYPE GetName() override;
    virtual void SetLength(float length);
    virtual float GetLength() const;
    virtual void SetClosed(bool closed);
    virtual bool IsClosed() const;
    virtual void SetXOver(bool crossover);
    virtual bool IsXOver() const;
    virtual void SetClockwise(bool clockwise);
    virtual bool IsClockwise() const;
    virtual void SetCurvature(float curvature);
    virtual float GetCurvature() const;
    virtual const CTrackPointList& GetPoints() const { return m_points; }
    virtual void SetPoints(const CTrackPointList& points);
    // The map from step lengths (1e-4 m) at headings (rad), each step moved
    // by (dx, dy); distances stretched to the official length.
    virtual void BuildPoints(int dx, int dy, const std::vector<int>& steps, const std::vector<float>& headings);
    // The inverse of BuildPoints, with the per-step correction that closes a
    // closed track.
    virtual bool GetSteps(int& dx, int& dy, std::vector<int>& steps, std::vector<float>& headings) const;
    virtual const CTrackPointList& GetRotatedPoints();
    // Takes the category and answers it, or null when its name is taken:
    // the category is gone then.
    virtual CTrackSectionCat* AddSectionCategory(std::unique_ptr<CTrackSectionCat> category);
    // Takes out the category of the same name and hands it over; null when
    // the track has none.
    virtual std::unique_ptr<CTrackSectionCat> RemoveSectionCategory(CTrackSectionCat* category);
    virtual CTrackSectionCat* FindSectionCategory(const tstring& name) const;
    virtual void SetDefaultSectionCategory(CTrackSectionCat* category);
    virtual CTrackSectionCat* GetDefaultSectionCategory() const { return m_defaultCategory; }
    virtual bool MakeUniqueCategoryName(tstring& name) const;

    // ITrack: the sections as other modules read them.
    float STDMETHODCALLTYPE GetTrackLength() override;
    bool STDMETHODCALLTYPE IsClosedTrack() override;
    int STDMETHODCALLTYPE GetSectionCategoryCount() override;
    const wchar_t* STDMETHODCALLTYPE GetSectionCategoryName(int category) override;
    int STDMETHODCALLTYPE GetSectionTypeCount(int category) override;
    const wchar_t* STDMETHODCALLTYPE GetSectionTypeName(int category, int type) override;
    int STDMETHODCALLTYPE GetSectionCount(int category) override;
    bool STDMETHODCALLTYPE GetSection(int category, int section, TrackSectionView* view) override;
    const wchar_t* STDMETHODCALLTYPE GetSectionTypeOf(int category, int section, int type) override;

    IVivizOviPlugin* GetTrackManager() const { return m_trackManager; }
    bool HasNoMap() const { return m_points.size() < 2; }
    CTrackAttributeMap& GetDetails() { return m_details; }
    CTrackAttributeMap& GetModelAttrs() { return m_modelAttrs; }
    CTrackAttributeMap& GetGenerateParams() { return m_generateParams; }
    // The categories in the order added, as plain pointers.
    auto GetSectionCategories() const
    {
        return m_categories |
               std::views::transform([](const std::unique_ptr<CTrackSectionCat>& category) { return category.get(); });
    }
    void RemoveAllSectionCategories();
    void SetZAxisRotation(float rotation);
    float GetZAxisRotation() const;
    void OnAttributeChanged(const char* name);
    const RECT& GetBounds();
    bool FindSegment(float distance, int& i, int& j) const;
    bool InterpolatePoint(int i, int j, float distance, CTrackPoint& point);
    bool GetPointAtDistance(float distance, CTrackPoint& point);
    bool HitTestSegments(POINT point, int tolerance, CTrackPoint& hit);
    bool AnyPointInRect(const RECT& rect);
    bool FindNearestPoint(POINT point, CTrackPoint& nearest);

    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

private:
    void Notify(DWORD events);
    // Null outside the lists.
    CTrackSectionCat* SectionCategoryAt(int category) const;
    CTrackSection* SectionAt(int category, int section) const;
    void RebuildRotated();
    CTrackPoint RotatedPoint(size_t index);

    INotifier* m_notifier = nullptr;
    IVivizOviPlugin* m_trackManager;   // not owned
    CTrackAttributeMap m_details{this};
    CTrackAttributeMap m_modelAttrs{this};
    CTrackAttributeMap m_generateParams{this};
    CTrackPointList m_points;
    bool m_rotatedStale = true;
    CTrackPointList m_rotated;
    RECT m_bounds = {};
    // Bounds of each run of kChunkPoints rotated points, so that searches
    // over rectangles skip the runs far from them.
    static constexpr size_t kChunkPoints = 256;
    std::vector<RECT> m_chunkBounds;
    CTrackSectionCatOwners m_categories;
    CTrackSectionCat* m_defaultCategory = nullptr;
    tstring m_folder;
    int m_checksum = 0;
    std::string m_checksumText;
};

/*
 * Holds a track's outline, attributes and section categories, and tells subscribers about changes.
 * Edits go to m_points and set m_rotatedStale; the first query that needs rotated points then
 * makes RebuildRotated derive m_rotated, the bounds and the chunk bounds. Both lists match index
 * for index and distance for distance, so FindSegment can search one and InterpolatePoint read the
 * other. Coordinates are whole numbers of 1/10000 of a distance unit, with y growing downwards.
 */
#include "tracks/Track.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/NumberHelpers.h"
#include "core/notifier/Notifier.h"
#include "core/tpath.h"
#include "tracks/Matrix3x3.h"
#include "tracks/TrackSections.h"
#include "tracks/TrackStrings.h"

namespace {

// The attributes every track has. The name starts as the one the track is
// made with.
constexpr CTrackAttributeKey<const wchar_t*> kTrackName{"TrackName", L""};
constexpr CTrackAttributeKey<float> kTrackLength{"TrackLength", 0.0f};
constexpr CTrackAttributeKey<bool> kClosed{"Closed", true};
constexpr CTrackAttributeKey<bool> kXOver{"XOver", false};
constexpr CTrackAttributeKey<bool> kClockwise{"Clockwise", true};
constexpr CTrackAttributeKey<float> kZAxisRotation{"ZAxisRotation", 0.0f};
constexpr CTrackAttributeKey<float> kCurvature{"Curvature", 0.0f};

LONG Round(double value) { return static_cast<LONG>(RoundToNearest(value)); }

// Left and top belong to the rectangle, right and bottom don't, so one without width or height
// holds no point.
bool IsInside(const RECT& rect, LONG x, LONG y) { return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom; }

// IsInside needs left below right and top below bottom, but a segment may run in any direction.
RECT Normalized(const RECT& rect)
{
    return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::max(rect.top, rect.bottom)};
}

}  // namespace

CTrack::CTrack(const wchar_t* name, IVivizOviPlugin* trackManager) : m_trackManager(trackManager)
{
    m_details.Write(kTrackName, name);
    m_details.Seed(kTrackLength);
    m_details.Seed(kClosed);
    m_details.Seed(kXOver);
    m_details.Seed(kClockwise);
    m_modelAttrs.Seed(kZAxisRotation);
    m_generateParams.Seed(kCurvature);
}

// The cast is there because GetName isn't const. The main constructor seeds the attributes before
// CopyFrom overwrites them.
CTrack::CTrack(const CTrack& other) : CTrack(const_cast<CTrack&>(other).GetName(), other.m_trackManager)
{
    CopyFrom(other);
}

CTrack::~CTrack()
{
    // Sent while the track is still whole, and before the notifier that carries it is released.
    Notify(kNotifyDestroyed);
    RemoveAllSectionCategories();
    ReleaseNotifier(m_notifier);
}

INotifier* CTrack::GetNotifier()
{
    // Made on first use, so a track that nobody watches goes without one.
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CTrack::Subscribe(IObserver* observer, DWORD mask) { GetNotifier()->Subscribe(observer, this, mask); }
void CTrack::Unsubscribe(IObserver* observer, DWORD mask) { GetNotifier()->Unsubscribe(observer, this, mask); }
bool CTrack::IsSubscribed(IObserver* observer, DWORD mask) { return GetNotifier()->IsSubscribed(observer, this, mask); }

void CTrack::Notify(DWORD events)
{
    // Without a notifier nobody has subscribed yet.
    if (m_notifier) m_notifier->Notify(this, events);
}

// Copies attributes, points and categories. The folder, the checksum and the subscribers stay
// those of this track.
void CTrack::CopyFrom(const CTrack& other)
{
    // Copying a track to itself would otherwise delete the very categories it is about to read.
    if (&other == this) return;
    m_details.CopyFrom(other.m_details);
    m_modelAttrs.CopyFrom(other.m_modelAttrs);
    m_generateParams.CopyFrom(other.m_generateParams);
    m_rotatedStale = true;
    SetPoints(other.m_points);
    RemoveAllSectionCategories();
    CTrackSectionCat* newDefault = nullptr;
    for (const auto& source : other.m_categories) {
        auto made = std::make_unique<CTrackSectionCat>();
        made->CopyFrom(*source);
        CTrackSectionCat* copy = AddSectionCategory(std::move(made));
        if (copy && source.get() == other.m_defaultCategory) newDefault = copy;
    }
    // AddSectionCategory makes the first copy the default for the time being. This sets the
    // counterpart of the other track's default, or none if it had none.
    SetDefaultSectionCategory(newDefault);
}

// Gives an empty string when the name can't serve as a plain file name. Asking for the path may
// create the folder, so this isn't a mere getter.
tstring CTrack::GetFilePath()
{
    const wchar_t* name = GetName();
    if (!IsSingleFileName(name)) return tstring();
    tpath folder(m_folder);
    if (!m_folder.empty() && !folder.IsFolder()) folder.CreateFolder();
    return folder.Append(name).GetString();
}

void CTrack::SetChecksum(int checksum)
{
    m_checksum = checksum;
    // Upper-case hex without padding: 255 becomes FF and -1 becomes FFFFFFFF. Map notes use this
    // text in their ids, so it must change together with the number.
    m_checksumText = FormatNarrow("%lX", static_cast<unsigned long>(checksum));
}

void CTrack::SetName(const wchar_t* name) { m_details.Write(kTrackName, name); }
const wchar_t* CTrack::GetName() { return m_details.Read(kTrackName); }
void CTrack::SetLength(float length) { m_details.Write(kTrackLength, length); }
float CTrack::GetLength() const { return m_details.Read(kTrackLength); }
void CTrack::SetClosed(bool closed) { m_details.Write(kClosed, closed); }
bool CTrack::IsClosed() const { return m_details.Read(kClosed); }
void CTrack::SetXOver(bool crossover) { m_details.Write(kXOver, crossover); }
bool CTrack::IsXOver() const { return m_details.Read(kXOver); }
void CTrack::SetClockwise(bool clockwise) { m_details.Write(kClockwise, clockwise); }
bool CTrack::IsClockwise() const { return m_details.Read(kClockwise); }
void CTrack::SetCurvature(float curvature) { m_generateParams.Write(kCurvature, curvature); }
float CTrack::GetCurvature() const { return m_generateParams.Read(kCurvature); }
void CTrack::SetZAxisRotation(float rotation) { m_modelAttrs.Write(kZAxisRotation, rotation); }
float CTrack::GetZAxisRotation() const { return m_modelAttrs.Read(kZAxisRotation); }

void CTrack::OnAttributeChanged(const char* name)
{
    // The rotation is the one attribute that goes into m_rotated; the others leave it valid.
    if (strcmp(name, kZAxisRotation.name) == 0) m_rotatedStale = true;
    Notify(kTrackChanged);
}

void CTrack::SetPoints(const CTrackPointList& points)
{
    // The list may be the track's own, in which case just the stale mark and the notification
    // remain to be done.
    if (&points != &m_points) m_points = points;
    m_rotatedStale = true;
    Notify(kTrackChanged);
}

// Walks from 0,0, one step per heading, so n steps give n + 1 points. Each step is a length in
// 1/10000 units, and dx and dy are added to every step to close the loop. With heading 0, step
// 20000 and no correction, the next point is at x 20000 and distance 2.0. If the lists differ in
// length, the surplus is ignored; if either is empty, the track loses its points.
void CTrack::BuildPoints(int dx, int dy, const std::vector<int>& steps, const std::vector<float>& headings)
{
    m_points.clear();
    const size_t n = std::min(steps.size(), headings.size());
    if (n > 0) {
        m_points.resize(n + 1);
        // On a closed track the last step leads into the first point, so that point takes the last
        // heading.
        m_points[0] = CTrackPoint({0, 0}, 0.0f, IsClosed() ? headings[n - 1] : 0.0f);
        LONG x = 0, y = 0;
        float d = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const float h = headings[i];
            const float s = static_cast<float>(steps[i]);
            x += Round(std::cos(h) * s) + dx;
            // A positive heading points up, which is towards smaller y.
            y += dy - Round(std::sin(h) * s);
            d += s / 10000.0f;
            m_points[i + 1] = CTrackPoint({x, y}, d, h);
        }
        const float length = GetLength();
        const size_t count = m_points.size();
        // Spreads the gap between the summed steps and the set length evenly. With length 10, a
        // sum of 9.7 and three steps, e is 0.1, so the inner points move by 0.1 and 0.2.
        const float e = (length - d) / static_cast<float>(count - 1);
        if (e != 0.0f) {
            for (size_t j = 1; j + 1 < count; ++j) m_points[j].distance += static_cast<float>(j) * e;
            // Set outright rather than added to, so rounding can't leave the end short of the
            // length.
            m_points[count - 1].distance = length;
        }
    }
    m_rotatedStale = true;
    Notify(kTrackChanged);
}

// The reverse of BuildPoints: turns the stored points back into steps, headings and a closing
// correction. The outputs are cleared even when it fails.
bool CTrack::GetSteps(int& dx, int& dy, std::vector<int>& steps, std::vector<float>& headings) const
{
    steps.clear();
    headings.clear();
    dx = dy = 0;
    if (HasNoMap()) return false;
    // Relies on the check above, since size() - 1 would wrap around for an empty list.
    const size_t n = m_points.size() - 1;
    steps.resize(n);
    headings.resize(n);
    long long sx = 0, sy = 0;
    for (size_t k = 0; k < n; ++k) {
        const int step = static_cast<int>(Round((m_points[k + 1].distance - m_points[k].distance) * 10000.0f));
        const float h = m_points[k + 1].GetHeading();
        steps[k] = step;
        headings[k] = h;
        // Each step is rounded by itself, just as BuildPoints does, so these sums are where the
        // rebuilt line would end without a correction.
        sx += Round(std::cos(h) * static_cast<float>(step));
        sy -= Round(std::sin(h) * static_cast<float>(step));
    }
    if (IsClosed()) {
        // Shares the closing gap among the steps. Three steps that end at x 300 give dx -100,
        // which brings the line back to 0. An open track keeps 0.
        dx = static_cast<int>(Round(-static_cast<double>(sx) / static_cast<double>(n)));
        dy = static_cast<int>(Round(-static_cast<double>(sy) / static_cast<double>(n)));
    }
    return true;
}

void CTrack::RebuildRotated()
{
    if (!m_rotatedStale) return;
    m_rotated.clear();
    if (!m_points.empty()) {
        const float r = GetZAxisRotation();
        if (r == 0.0f) {
            m_rotated = m_points;
        } else {
            CMatrix3x3 rotation;
            // The angle is negated because y grows downwards. With a quarter turn, a point at
            // (10000, 0) goes to (0, -10000), which is up and agrees with adding r to its heading.
            // The centre is 0,0, where BuildPoints starts.
            rotation.SetRotation(-r, {0, 0});
            m_rotated.reserve(m_points.size());
            for (const CTrackPoint& point : m_points) {
                float x = static_cast<float>(point.x) / 10000.0f;
                float y = static_cast<float>(point.y) / 10000.0f;
                rotation.TransformPoint(x, y);
                m_rotated.emplace_back(POINT{Round(x * 10000.0f), Round(y * 10000.0f)}, point.distance, point.GetHeading() + r);
            }
        }
        // Starts inside out, so the first point sets all four sides. Right and bottom end up as
        // the largest coordinates themselves, not one past them.
        RECT bounds = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
        for (CTrackPoint& point : m_rotated) {
            // Drawing offsets every point sideways, often many times.
            point.GetSidePair(nullptr, nullptr);
            bounds.left = std::min(bounds.left, point.x);
            bounds.top = std::min(bounds.top, point.y);
            bounds.right = std::max(bounds.right, point.x);
            bounds.bottom = std::max(bounds.bottom, point.y);
        }
        m_bounds = bounds;
        m_chunkBounds.clear();
        // Chunk c covers the points from c * kChunkPoints up to the next chunk, and the last one
        // may be shorter. AnyPointInRect counts on this layout to skip whole chunks.
        for (size_t first = 0; first < m_rotated.size(); first += kChunkPoints) {
            RECT chunk = {LONG_MAX, LONG_MAX, LONG_MIN, LONG_MIN};
            const size_t end = std::min(m_rotated.size(), first + kChunkPoints);
            for (size_t k = first; k < end; ++k) {
                chunk.left = std::min(chunk.left, m_rotated[k].x);
                chunk.top = std::min(chunk.top, m_rotated[k].y);
                chunk.right = std::max(chunk.right, m_rotated[k].x);
                chunk.bottom = std::max(chunk.bottom, m_rotated[k].y);
            }
            m_chunkBounds.push_back(chunk);
        }
    }
    m_rotatedStale = false;
}

const CTrackPointList& CTrack::GetRotatedPoints()
{
    // The returned reference shows the points as of now; a later change followed by another query
    // refills the same list.
    RebuildRotated();
    return m_rotated;
}

const RECT& CTrack::GetBounds()
{
    RebuildRotated();
    return m_bounds;
}

// Gives a copy, so the caller may alter it. The index isn't checked, and RebuildRotated must have
// run before.
CTrackPoint CTrack::RotatedPoint(size_t index)
{
    CTrackPoint point = m_rotated[index];
    point.GetSidePair(nullptr, nullptr);
    return point;
}

// Halves the range until two neighbouring points enclose the distance. With points at 0, 10, 20
// and 30, distance 15 first moves lo to 1, then finds 20 at index 2 and gives i = 1 and j = 2. It
// needs distances in rising order, and on failure both indices are -1.
bool CTrack::FindSegment(float distance, int& i, int& j) const
{
    i = j = -1;
    if (HasNoMap() || distance < 0.0f) return false;
    const int count = static_cast<int>(m_points.size());
    if (distance < m_points.front().distance || distance > m_points.back().distance) return false;
    int lo = 0, hi = count - 1;
    // The count limits the rounds, so the loop ends even if the distances are out of order.
    for (int round = 0; round < count; ++round) {
        const int mid = lo + (hi - lo) / 2;
        const float at = m_points[mid].distance;
        if (distance < at) {
            if (mid <= lo + 1) {
                i = lo, j = mid;
                return true;
            }
            hi = mid;
        } else if (distance == at) {
            // A distance that matches the middle point takes the segment starting there: 10 gives
            // i = 1 and j = 2 in the example above.
            i = mid, j = mid + 1;
            return true;
        } else {
            if (mid + 1 >= hi) {
                i = mid, j = hi;
                return true;
            }
            lo = mid;
        }
    }
    return false;
}

// Mixes the positions of points i and j by distance. A negative j asks for point i alone, and j
// below i means the closing piece from the last point back to the first.
bool CTrack::InterpolatePoint(int i, int j, float distance, CTrackPoint& point)
{
    if (HasNoMap()) return false;
    RebuildRotated();
    const int count = static_cast<int>(m_rotated.size());
    if (i < 0 || i >= count || j >= count) return false;
    if (j < 0) {
        point = RotatedPoint(i);
        return true;
    }
    float span;
    if (j >= i) {
        span = m_rotated[j].distance - m_rotated[i].distance;
    } else {
        if (!IsClosed()) return false;
        // The closing piece ends at the track's length, as the first point's own distance lies at
        // the other end. With the last point at 95 and length 100, distance 97.5 is halfway. An
        // open track has no such piece.
        span = GetLength() - m_rotated[i].distance;
    }
    // The heading and all else but position and distance come from point i and aren't mixed.
    point = RotatedPoint(i);
    // Points at the same distance would mean dividing by 0, so point i's position is used instead.
    if (span > 0.0f) {
        const float t = (distance - m_rotated[i].distance) / span;
        point.x = m_rotated[i].x + Round((m_rotated[j].x - m_rotated[i].x) * t);
        point.y = m_rotated[i].y + Round((m_rotated[j].y - m_rotated[i].y) * t);
    }
    point.distance = distance;
    return true;
}

bool CTrack::GetPointAtDistance(float distance, CTrackPoint& point)
{
    if (HasNoMap() || distance < 0.0f) return false;
    int i, j;
    if (!FindSegment(distance, i, j)) {
        // A distance outside the stored points is tried on the closing piece, which
        // InterpolatePoint turns down for an open track.
        i = static_cast<int>(m_points.size()) - 1;
        j = 0;
    }
    // The pair found for the last point's own distance runs past the end.
    if (j >= static_cast<int>(m_points.size())) j = -1;
    return InterpolatePoint(i, j, distance, point);
}

// Tests the box around each segment, grown by the tolerance, and not the distance to the line, so
// a long diagonal segment catches clicks well beside it. The first segment that fits wins, and the
// hit is its end point, not the spot nearest the click.
bool CTrack::HitTestSegments(POINT point, int tolerance, CTrackPoint& hit)
{
    if (HasNoMap()) return false;
    RebuildRotated();
    for (size_t k = 1; k < m_rotated.size(); ++k) {
        RECT box = Normalized({m_rotated[k - 1].x, m_rotated[k - 1].y, m_rotated[k].x, m_rotated[k].y});
        // Without a tolerance, a level or upright segment has a box with no area and can't be hit.
        InflateRect(&box, tolerance, tolerance);
        if (IsInside(box, point.x, point.y)) {
            hit = RotatedPoint(k);
            return true;
        }
    }
    return false;
}

// Looks at the points alone: a segment that crosses the rectangle without a point inside doesn't
// count.
bool CTrack::AnyPointInRect(const RECT& rect)
{
    if (HasNoMap()) return false;
    RebuildRotated();
    const RECT box = Normalized(rect);
    for (size_t c = 0; c < m_chunkBounds.size(); ++c) {
        const RECT& chunk = m_chunkBounds[c];
        // Chunk bounds include their largest coordinates while the box leaves out its right and
        // bottom edges, hence < on one side and >= on the other.
        if (chunk.right < box.left || chunk.left >= box.right || chunk.bottom < box.top || chunk.top >= box.bottom)
            continue;
        const size_t end = std::min(m_rotated.size(), (c + 1) * kChunkPoints);
        // In the first chunk the scan starts at index 1, so point 0 isn't tested.
        for (size_t k = std::max<size_t>(1, c * kChunkPoints); k < end; ++k) {
            if (IsInside(box, m_rotated[k].x, m_rotated[k].y)) return true;
        }
    }
    return false;
}

bool CTrack::FindNearestPoint(POINT point, CTrackPoint& nearest)
{
    if (HasNoMap()) return false;
    RebuildRotated();
    size_t best = 0;
    long long bestDistance = LLONG_MAX;
    for (size_t k = 0; k < m_rotated.size(); ++k) {
        // Sums the x and y distances, which saves a square root. Worked in 64 bits, since the
        // difference of two LONGs may not fit in one. Of equally near points the first wins.
        const long long d = std::llabs(static_cast<long long>(m_rotated[k].x) - point.x) +
                            std::llabs(static_cast<long long>(m_rotated[k].y) - point.y);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    nearest = RotatedPoint(best);
    return true;
}

// Takes the category over. If the name is in use, the result is null and the category handed in is
// destroyed.
CTrackSectionCat* CTrack::AddSectionCategory(std::unique_ptr<CTrackSectionCat> added)
{
    if (!added || FindSectionCategory(added->GetName())) return nullptr;
    m_categories.push_back(std::move(added));
    CTrackSectionCat* category = m_categories.back().get();
    category->SetTrack(this);
    category->Subscribe(this, kTrackChanged);
    // The first category becomes the default, so subscribers can hear of one addition twice.
    if (!m_defaultCategory) SetDefaultSectionCategory(category);
    Notify(kTrackChanged);
    return category;
}

// Goes by name and not by address, so the category handed back to the caller, who then owns it,
// may be another object than the one passed in.
std::unique_ptr<CTrackSectionCat> CTrack::RemoveSectionCategory(CTrackSectionCat* category)
{
    if (!category) return nullptr;
    const auto it = std::find_if(m_categories.begin(), m_categories.end(),
                                 [&](const auto& member) { return member->GetName() == category->GetName(); });
    if (it == m_categories.end()) return nullptr;
    std::unique_ptr<CTrackSectionCat> member = std::move(*it);
    m_categories.erase(it);
    member->SetTrack(nullptr);
    // A category that left the track no longer speaks for it.
    member->Unsubscribe(this, 0);
    // The default must not point at a category that has left, so the first remaining one takes its
    // place, or none.
    if (m_defaultCategory == member.get() || m_defaultCategory == category)
        m_defaultCategory = m_categories.empty() ? nullptr : m_categories.front().get();
    Notify(kTrackChanged);
    return member;
}

CTrackSectionCat* CTrack::FindSectionCategory(const tstring& name) const
{
    for (const auto& category : m_categories) {
        if (category->GetName() == name) return category.get();
    }
    return nullptr;
}

// The category should be one of this track's or null; membership isn't checked.
void CTrack::SetDefaultSectionCategory(CTrackSectionCat* category)
{
    if (category == m_defaultCategory) return;
    m_defaultCategory = category;
    Notify(kTrackChanged);
}

bool CTrack::MakeUniqueCategoryName(tstring& name) const
{
    // Takes the lowest free number, so a gap left by a removed category is filled first. The
    // caller's name stays as it was if none is free.
    for (int i = 1; i < INT_MAX; ++i) {
        tstring candidate = FormatResourceString(IDS_TRACK_CATEGORY_NAME, i);
        if (!FindSectionCategory(candidate)) {
            name = candidate;
            return true;
        }
    }
    return false;
}

void CTrack::RemoveAllSectionCategories()
{
    // Unsubscribed before they are destroyed, so their last notices don't come back to the track.
    // Subscribers of the track aren't told here; that is up to the caller.
    for (const auto& category : m_categories) category->Unsubscribe(this, 0);
    m_categories.clear();
    m_defaultCategory = nullptr;
}

void CTrack::OnNotify(ISubject* subject, DWORD events)
{
    // A change inside a category is passed on under its own event, so subscribers can tell it from
    // a change to the track itself. The points don't depend on it, so nothing is marked stale.
    if (subject && subject->GetTypeId() == kTrackSectionCatTypeId && (events & kTrackChanged)) Notify(kTrackPartChanged);
}

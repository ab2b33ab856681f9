/*
 * Places text notes around the track, joins them to it with leaders and lets the user drag them.
 * Update measures the notes, then PlaceNotes goes through them in sorted order: a pinned note is
 * put at its saved offset, and another tries angles and leader lengths until it meets neither an
 * earlier note nor the track. Dropping a dragged note switches the container to manual placement,
 * which pins its notes and stores the places of those with a storable kind by id, so a note added
 * later under the same id gets its place back. The sorted order also decides which note lies on
 * top and which gets a press.
 */
#include "tracks/map/MapNotes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/LibrarySingleton.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tracks/Track.h"
#include "tracks/map/Contours.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr int kCornerStroke = 5;
constexpr int kDragMarkMargin = 4;
constexpr int kTrackClearance = 3;

std::vector<CTMNoteCandidate> BuildCandidates()
{
    const double pi = std::numbers::pi;
    const double u = pi / 16.0;
    // Angles are offsets from the direction square to the track, in steps of 11.25 degrees; those
    // around pi lie on the other side. The three groups turn further towards the track's own
    // direction: up to 22.5 degrees, then to 45, then to 78.75.
    const double first[] = {0, u, -u, 2 * u, -2 * u, pi, pi + u, pi - u, pi + 2 * u, pi - 2 * u};
    const double second[] = {3 * u, -3 * u, 4 * u, -4 * u, pi + 3 * u, pi - 3 * u, pi + 4 * u, pi - 4 * u};
    const double third[] = {5 * u,      -5 * u,     6 * u,      -6 * u,     7 * u,      -7 * u,
                            pi + 5 * u, pi - 5 * u, pi + 6 * u, pi - 6 * u, pi + 7 * u, pi - 7 * u};
    std::vector<CTMNoteCandidate> table;
    const auto add = [&table](const auto& angles) {
        // A group goes through all three leader lengths before the next one starts, so a longer
        // leader is preferred to a flatter angle. The table gets 30, 24 and 36 entries, 90 in all,
        // and PlaceNotes needs at least kCandidateCount of them.
        for (float factor : {1.0f, 1.75f, 3.25f}) {
            for (double angle : angles) table.push_back({angle, factor});
        }
    };
    add(first);
    add(second);
    add(third);
    return table;
}

constinit platform::LibrarySingleton<std::vector<CTMNoteCandidate>> g_candidates;

bool Overlaps(const RECT& r, const RECT& q)
{
    // Boxes one pixel apart count as overlapping too: a left edge at 11 still meets a right edge
    // at 10.
    return r.left - 1 <= q.right && r.right >= q.left - 1 && r.top - 1 <= q.bottom && r.bottom >= q.top - 1;
}

} // namespace

const std::vector<CTMNoteCandidate>& GetNoteCandidates()
{
    std::vector<CTMNoteCandidate>& table = g_candidates.Get();
    // Filled on first use. The returned reference is good only until FreeNoteCandidates runs.
    if (table.empty()) table = BuildCandidates();
    return table;
}

void FreeNoteCandidates()
{
    g_candidates.Destroy();
}

void CTMTokenIDMixin::SetTokens(const std::string& trackName, const std::string& checksum,
                                const std::string& noteClass, const std::string& range)
{
    m_tokens["TrkName"] = trackName;
    m_tokens["TrkChecksum"] = checksum;
    m_tokens["Class"] = noteClass;
    m_tokens["Range"] = range;
}

std::string CTMTokenIDMixin::GetToken(const std::string& name) const
{
    const auto it = m_tokens.find(name);
    return it == m_tokens.end() ? std::string() : it->second;
}

std::string CTMTokenIDMixin::MakeId() const
{
    std::string id;
    for (const auto& [name, value] : m_tokens) {
        // The dot depends on the text so far, so an empty first value leaves none, while later
        // empty ones do: a, nothing, b gives a..b.
        if (!id.empty()) id += '.';
        id += value;
    }
    return id;
}

CTMNote::CTMNote(std::string id, int kind) : CTMNoteRender(std::move(id)), m_kind(kind) {}

CTMNote::CTMNote(const std::string& trackName, const std::string& checksum, const std::string& noteClass,
                 const std::string& range, int kind)
    : m_kind(kind)
{
    SetTokens(trackName, checksum, noteClass, range);
    // The id is built from the tokens, so they have to be set first.
    SetId(MakeId());
}

void CTMNote::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMNoteRender::Update(flags, rect, dc);
    if (flags & kTMDirtyMeasure) {
        m_needsMeasure = true;
        m_leaderStale = true;
        // Changes only the local copy, so that the block below measures in this same call.
        flags |= kTMDirtyLayout;
    }
    // A note without lines keeps its need to be measured, and the container leaves it out of the
    // largest size.
    if ((flags & kTMDirtyLayout) && m_needsMeasure && HasLines()) {
        m_leaderStale = true;
        Measure(m_size, dc);
        m_needsMeasure = false;
    }
}

void CTMNote::OnTextChanged()
{
    m_needsMeasure = true;
    m_leaderStale = true;
    // Asks for a new placement through the container; a note outside one only marks itself.
    if (auto* container = dynamic_cast<CTMNoteContainer*>(m_parent)) container->OnNoteChanged();
}

void CTMNote::SetDistance(float distance)
{
    if (distance == m_distance) return;
    m_distance = distance;
    OnTextChanged();
}

void CTMNote::SetLeaderLength(int length)
{
    if (length == m_leader) return;
    m_leader = length;
    OnTextChanged();
}

void CTMNote::Draw(const RECT&, HDC dc, int printing)
{
    // If the box was not drawn, the drag marks are left out as well.
    if (!DrawBox(dc, m_rect, printing) || !m_dragging) return;
    CTrackMap* map = GetMap();
    RECT box = m_rect;
    box.left -= 1;
    box.top -= 1;
    ::InflateRect(&box, kDragMarkMargin, kDragMarkMargin);
    platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, map ? map->GetForegroundColor(printing) : RGB(0, 0, 0));
    platform::ScopedSelectObject penIn(dc, pen.Handle());
    const int s = kCornerStroke;
    const POINT corners[4][3] = {{{box.left, box.top + s}, {box.left, box.top}, {box.left + s, box.top}},
                                 {{box.right - s, box.top}, {box.right, box.top}, {box.right, box.top + s}},
                                 {{box.right, box.bottom - s}, {box.right, box.bottom}, {box.right - s, box.bottom}},
                                 {{box.left + s, box.bottom}, {box.left, box.bottom}, {box.left, box.bottom - s}}};
    for (const auto& corner : corners) ::Polyline(dc, corner, 3);
}

bool CTMNote::OnLButtonDown(POINT client, POINT, CTMRenderTreeNode** captured, int* code, INT_PTR* value)
{
    m_dragging = false;
    if (!::PtInRect(&m_rect, client)) return false;
    // OnDrag works only on a pinned note and needs the saved track point, so the pin comes before
    // the drag starts.
    Pin();
    // Keeps the pressed spot under the pointer: with the left edge at 100 and a press at 108 the
    // grab is 8, so a pointer at 150 puts the edge at 142.
    m_grab = POINT{client.x - m_rect.left, client.y - m_rect.top};
    *captured = this;
    m_dragging = true;
    MarkDirty(kTMDirtyRedraw);
    InvalidateMap();
    *code = kTMItemNoteDragBegun;
    *value = reinterpret_cast<INT_PTR>(this);
    return true;
}

void CTMNote::OnDrag(POINT client, POINT, UINT keys)
{
    if (!m_pinned || !m_dragging || !(keys & MK_LBUTTON)) return;
    const POINT topLeft{client.x - m_grab.x, client.y - m_grab.y};
    // Stored relative to the track point, so PlacePinned can put the box back beside the track
    // after a zoom or scroll.
    m_savedOffset = POINT{topLeft.x - m_savedTrackPoint.x, topLeft.y - m_savedTrackPoint.y};
    m_rect = RECT{topLeft.x, topLeft.y, topLeft.x + m_size.cx, topLeft.y + m_size.cy};
    m_leaderStale = true;
    MarkDirty(kTMDirtyRedraw);
    InvalidateMap();
}

void CTMNote::OnEndDrag(int* code, INT_PTR* value)
{
    m_dragging = false;
    if (auto* container = dynamic_cast<CTMNoteContainer*>(m_parent)) container->OnNoteDropped(this);
    MarkDirty(kTMDirtyRedraw);
    InvalidateMap();
    *code = kTMItemNoteDragEnded;
    *value = reinterpret_cast<INT_PTR>(this);
}

void CTMNote::Pin()
{
    // A pin already set is kept, so this can be called repeatedly without losing the saved place.
    if (m_pinned) return;
    m_savedDistance = m_distance;
    m_savedTrackPoint = m_trackPoint;
    m_savedOffset = POINT{m_rect.left - m_trackPoint.x, m_rect.top - m_trackPoint.y};
    m_pinned = true;
}

void CTMNote::SetPin(float distance, POINT offset)
{
    m_savedDistance = distance;
    // The rectangle and the saved track point do not follow from this; PlacePinned works them out
    // at the next placement.
    m_savedOffset = offset;
    m_pinned = true;
}

bool CTMNote::GetPin(float& distance, POINT& offset) const
{
    if (!m_pinned) return false;
    distance = m_savedDistance;
    offset = m_savedOffset;
    return true;
}

void CTMNote::SetPlacement(POINT trackPoint, POINT leaderEnd, const RECT& rect)
{
    m_trackPoint = trackPoint;
    m_leaderEnd = leaderEnd;
    m_leaderStale = false;
    m_rect = rect;
    // Automatic placement ends a pin, which is why PlaceNotes pins the note again in manual mode.
    m_pinned = false;
}

void CTMNote::SetPinnedPlacement(POINT trackPoint, POINT savedTrackPoint, const RECT& rect)
{
    m_trackPoint = trackPoint;
    m_savedTrackPoint = savedTrackPoint;
    m_rect = rect;
    // Only the box is known here, so DrawLeader has to find the leader's end from it.
    m_leaderStale = true;
}

void CTMNote::DrawLeader(HDC dc)
{
    if (!HasLines()) return;
    if (m_leaderStale) {
        // A stale leader runs to the middle of the box, which also lets it follow a note during a
        // drag.
        m_leaderEnd = POINT{(m_rect.left + m_rect.right) / 2, (m_rect.top + m_rect.bottom) / 2};
        m_leaderStale = false;
    }
    ::MoveToEx(dc, m_trackPoint.x, m_trackPoint.y, nullptr);
    ::LineTo(dc, m_leaderEnd.x, m_leaderEnd.y);
}

std::vector<CTMNote*> CTMNoteContainer::Notes() const
{
    std::vector<CTMNote*> notes;
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (auto* note = dynamic_cast<CTMNote*>(child)) notes.push_back(note);
    }
    return notes;
}

void CTMNoteContainer::Adopted(CTMRenderTreeNode* child)
{
    m_orderStale = true;
    m_needsPlacement = true;
    auto* note = dynamic_cast<CTMNote*>(child);
    if (!note) return;
    RestoreState(note);
    // A note that brings back a stored place puts the whole container in manual mode.
    if (note->IsPinned()) SetManualPlacement(true);
}

void CTMNoteContainer::AddChild(CTMRenderTreeNode* child)
{
    CTMIDNodeContainer::AddChild(child);
    Adopted(child);
}

void CTMNoteContainer::InsertChildFirst(CTMRenderTreeNode* child)
{
    CTMIDNodeContainer::InsertChildFirst(child);
    Adopted(child);
}

void CTMNoteContainer::OnChildrenChanged()
{
    m_orderStale = true;
    MarkDirty(kTMDirtyLayout);
}

void CTMNoteContainer::Prune()
{
    // The stored places are not cleared here, so notes added again under the same ids return to
    // them.
    CTMIDNodeContainer::Prune();
    m_needsPlacement = true;
    OnChildrenChanged();
}

void CTMNoteContainer::RestoreState(CTMNote* note)
{
    if (!(note->GetKind() & CTMNote::kStoredKind)) return;
    const auto it = m_states.find(note->GetId());
    if (it != m_states.end()) note->SetPin(it->second.distance, it->second.offset);
}

void CTMNoteContainer::StoreState(CTMNote* note)
{
    float distance = 0.0f;
    POINT offset{};
    if (!(note->GetKind() & CTMNote::kStoredKind) || !note->GetPin(distance, offset)) return;
    const auto it = m_states.find(note->GetId());
    // For a known id only the place is renewed; its tokens stay as first stored.
    if (it != m_states.end()) {
        it->second.distance = distance;
        it->second.offset = offset;
        return;
    }
    CTMNoteState state;
    state.tokens.SetTokens(note->GetTrkName(), note->GetTrkChecksum(), note->GetClass(), note->GetRange());
    state.distance = distance;
    state.offset = offset;
    m_states.emplace(note->GetId(), state);
}

void CTMNoteContainer::AddState(const CTMNoteState& state)
{
    // An id already stored keeps its state. A note already in the container does not move, since
    // states are read only when a note is added.
    m_states.emplace(state.GetId(), state);
}

void CTMNoteContainer::OnNoteChanged()
{
    MarkDirty(kTMDirtyLayout);
}

void CTMNoteContainer::OnNoteDropped(CTMNote* note)
{
    if (!note->IsPinned()) return;
    SetManualPlacement(true);
    // Needed even after the line above, which returns early and stores nothing if manual mode was
    // already on.
    StoreState(note);
}

void CTMNoteContainer::SetManualPlacement(bool on)
{
    if (on == m_manual) return;
    m_manual = on;
    const std::vector<CTMNote*> notes = Notes();
    if (on) {
        for (CTMNote* note : notes) {
            // Notes are pinned where they stand, so switching to manual mode moves none of them.
            note->Pin();
            StoreState(note);
        }
    } else {
        for (CTMNote* note : notes) note->Unpin();
        // If the states stayed, the next note added under a stored id would switch manual mode
        // back on.
        m_states.clear();
    }
    MarkDirty(kTMDirtyNotes | kTMDirtyRedraw);
    CTrackMap* map = GetMap();
    ManualPlacementEvent.Fire(reinterpret_cast<INT_PTR>(map), 0, 0);
}

void CTMNoteContainer::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMIDNodeContainer::Update(flags, rect, dc);
    if (!(flags & (kTMDirtyLayout | kTMDirtyMeasure))) return;
    // Counted from zero each time, so the largest size can also shrink.
    m_maxSize = SIZE{};
    for (CTMNote* note : Notes()) {
        if (note->NeedsMeasure()) continue;
        m_maxSize.cx = std::max(m_maxSize.cx, note->GetSize().cx);
        m_maxSize.cy = std::max(m_maxSize.cy, note->GetSize().cy);
    }
    m_needsPlacement = true;
}

void CTMNoteContainer::SortNotes()
{
    std::vector<CTMNote*> notes = Notes();
    if (!m_orderStale && notes.size() == m_order.size()) return;
    std::sort(notes.begin(), notes.end(), [](const CTMNote* a, const CTMNote* b) {
        // The order is a priority for space: shorter leaders first, then storable kinds, then
        // distance along the track. A note with leader 10 goes before one with leader 30 wherever
        // they lie.
        if (a->GetLeaderLength() != b->GetLeaderLength()) return a->GetLeaderLength() < b->GetLeaderLength();
        const bool storedA = (a->GetKind() & CTMNote::kStoredKind) != 0;
        const bool storedB = (b->GetKind() & CTMNote::kStoredKind) != 0;
        if (storedA != storedB) return storedA;
        return a->GetDistance() < b->GetDistance();
    });
    m_order = std::move(notes);
    m_orderStale = false;
}

void CTMNoteContainer::Draw(const RECT&, HDC dc, int printing)
{
    CTrackMap* map = GetMap();
    {
        platform::Pen pen = platform::Pen::Make(PS_SOLID, 1, map ? map->GetForegroundColor(printing) : RGB(0, 0, 0));
        platform::ScopedSelectObject penIn(dc, pen.Handle());
        // Leaders are drawn before the boxes, so that no leader crosses over a note.
        for (CTMNote* note : Notes()) {
            if (note->IsVisible()) note->DrawLeader(dc);
        }
    }
    SortNotes();
    const RECT none{};
    // Drawn backwards, so the first note in order ends up on top; OnLButtonDown asks in forward
    // order and so gives the press to the note seen on top.
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        if ((*it)->IsVisible()) (*it)->Draw(none, dc, printing);
    }
}

bool CTMNoteContainer::OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code,
                                     INT_PTR* value)
{
    SortNotes();
    for (CTMNote* note : m_order) {
        if (note->OnLButtonDown(client, model, captured, code, value)) return true;
    }
    return false;
}

bool CTMNoteContainer::PlacePinned(CTMNote* note)
{
    float savedDistance = 0.0f;
    POINT offset{};
    if (!note->GetPin(savedDistance, offset)) return false;
    CTrack* track = GetTrack();
    CTrackMap* map = GetMap();
    CTrackPoint p1, p2;
    if (!track || !map || !track->GetPointAtDistance(note->GetDistance(), p1) ||
        !track->GetPointAtDistance(savedDistance, p2)) {
        // Returning false sends the note to the automatic search, which begins again at the first
        // candidate.
        note->candidate = -1;
        return false;
    }
    CTMModelRoot* model = map->GetModelRoot();
    const POINT a = model->ModelToClient(POINT{p1.x, p1.y});
    const POINT a2 = model->ModelToClient(POINT{p2.x, p2.y});
    const SIZE size = note->GetSize();
    // The box hangs on the saved distance, while the leader starts at the note's current one. A
    // saved point at 400, 300 with offset -50, 20 puts the corner at 350, 320.
    const RECT rect{a2.x + offset.x, a2.y + offset.y, a2.x + offset.x + size.cx, a2.y + offset.y + size.cy};
    note->SetPinnedPlacement(a, a2, rect);
    return true;
}

void CTMNoteContainer::PlaceAtCandidate(CTMNote* note, double angle, float factor)
{
    CTrack* track = GetTrack();
    CTrackMap* map = GetMap();
    CTrackPoint p;
    if (!track || !map || !track->GetPointAtDistance(note->GetDistance(), p)) return;
    const SIZE size = note->GetSize();
    const float hw = static_cast<float>(size.cx) / 2.0f;
    const float hh = static_cast<float>(size.cy) / 2.0f;
    const float leader = static_cast<float>(note->GetLeaderLength()) * factor;
    const int contours = map->GetContourCount();
    const float a = static_cast<float>(angle);
    const float halfPi = std::numbers::pi_v<float> / 2.0f;
    // Angles within a quarter turn of 0 point to the side of the contours, so the leader length
    // counts from the outermost one; on the other side it counts from the track line.
    const bool fromOutermost = contours > 1 && a > -halfPi && a < halfPi;
    const float theta = p.GetHeading() + (track->IsClockwise() ? halfPi : -halfPi) + a;
    CTMModelRoot* model = map->GetModelRoot();
    const POINT trackPixel = model->ModelToClient(POINT{p.x, p.y});
    POINT base = trackPixel;
    if (fromOutermost) {
        POINT outer{};
        map->GetContourRoot()->OffsetPoint(outer, p, static_cast<float>(contours - 1));
        base = model->ModelToClient(outer);
    }
    // Half the box is added on each axis to keep the leader length free of the box: for 60 by 20
    // with leader 20, a note straight to the right is centred 50 pixels away and one straight
    // above 30.
    const POINT centre{base.x + std::lround(std::cos(theta) * (leader + hw)),
                       base.y - std::lround(std::sin(theta) * (leader + hh))};
    const LONG left = centre.x - std::lround(hw);
    const LONG top = centre.y - std::lround(hh);
    note->SetPlacement(trackPixel, centre, RECT{left, top, left + size.cx, top + size.cy});
}

bool CTMNoteContainer::CollidesWithNotes(size_t index)
{
    const RECT r = m_order[index]->GetRect();
    // Only notes earlier in the order are checked, as the later ones have not been placed in this
    // pass.
    for (size_t k = 0; k < index; ++k) {
        if (m_order[k]->placed == 0) continue;
        // Together with the margin in Overlaps this needs a gap of 3: against a right edge at 110,
        // a left edge at 112 still collides and 113 does not.
        RECT q = m_order[k]->GetRect();
        ::InflateRect(&q, 1, 1);
        if (Overlaps(r, q)) return true;
    }
    return false;
}

bool CTMNoteContainer::CollidesWithTrack(CTMNote* note)
{
    CTrack* track = GetTrack();
    CTrackMap* map = GetMap();
    if (!track || !map) return false;
    // Widened in pixels before the change to model units, so the clearance looks the same at any
    // zoom.
    RECT r = note->GetRect();
    ::InflateRect(&r, kTrackClearance, kTrackClearance);
    CTMModelRoot* model = map->GetModelRoot();
    const POINT topLeft = model->ClientToModel(POINT{r.left, r.top});
    const POINT bottomRight = model->ClientToModel(POINT{r.right, r.bottom});
    return track->AnyPointInRect(RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y});
}

void CTMNoteContainer::PlaceNotes(const RECT&, HDC dc)
{
    const std::vector<CTMNoteCandidate>& candidates = GetNoteCandidates();
    SortNotes();
    for (size_t i = 0; i < m_order.size(); ++i) {
        CTMNote* note = m_order[i];
        // A pinned note keeps its place whatever it covers.
        if (PlacePinned(note)) continue;
        bool accepted = false;
        int s = 0;
        for (int tries = 0; tries < kCandidateCount && !accepted; ++tries) {
            // The first try is always entry 0, and each further one follows the candidate just
            // rejected, so no entry is tried twice within kCandidateCount tries.
            s = tries == 0 ? 0 : (note->candidate + 1) % kCandidateCount;
            PlaceAtCandidate(note, candidates[static_cast<size_t>(s)].angle, candidates[static_cast<size_t>(s)].factor);
            note->candidate = s;
            note->placed = 1;
            if (CollidesWithNotes(i)) {
                note->placed = 0;
                continue;
            }
            if (CollidesWithTrack(note)) {
                note->placed = 0;
                continue;
            }
            accepted = true;
        }
        // If all candidates fail, the note goes straight out at its plain leader length despite
        // the overlap, and counts as placed so that later notes avoid it.
        if (!accepted) {
            note->placed = 1;
            note->candidate = 0;
            PlaceAtCandidate(note, 0.0, 1.0f);
        }
        // SetPlacement has just removed the pin, so manual mode sets it again at the new place.
        if (m_manual) note->Pin();
    }
    m_needsPlacement = false;
    // Placement is in client pixels, so the world transform is reset for what is drawn next. The
    // context may be null, in which case only the placing is done.
    if (dc) ::ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
}

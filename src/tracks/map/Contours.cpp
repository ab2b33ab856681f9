/*
 * Turns stretches of a track into coloured bands or thin lines that run beside the track line.
 * Contours hold the distance ranges; RebuildMaterials makes them hand those ranges to materials,
 * one per colour, which turn them into point lists in model units and paint each list with a
 * single GDI call. Filling only appends, so materials have to drop their old geometry first, which
 * an Update with kTMDirtyBands does. Between that clearing and the next refill a material has
 * nothing to draw.
 */
#include "tracks/map/Contours.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/map/TrackMap.h"

namespace {

// Pixels between neighbouring contours.
constexpr float kContourSpacing = 10.0f;

// To the nearest, halves away from zero; inline, as bands round twice per
// map point.
LONG RoundToLong(float value)
{
    // The cast cuts towards zero, so the half takes the sign of the value: 2.5 gives 3 and -2.5
    // gives -3.
    return static_cast<LONG>(value < 0.0f ? value - 0.5f : value + 0.5f);
}

// The signed base offset of a contour in model units.
float ContourOffset(CTrack* track, float contourIndex, float scale)
{
    // Scale is model units per pixel, which keeps the spacing constant on screen: contour 2 at
    // scale 1.5 lies 30 units out.
    const float offset = contourIndex * kContourSpacing * scale;
    // A clockwise track takes the opposite sign; without a track the offset stays as it is.
    return track && track->IsClockwise() ? -offset : offset;
}

} // namespace

// Moves a point sideways, rounding each axis by itself. The sine part is subtracted: offset 10
// with cosine 0.6 and sine 0.8 moves the point by +6 in x and -8 in y.
POINT SidePoint(CTrackPoint& point, float offset)
{
    float sideSin = 0.0f, sideCos = 0.0f;
    point.GetSidePair(&sideSin, &sideCos);
    return POINT{point.x + RoundToLong(sideCos * offset), point.y - RoundToLong(sideSin * offset)};
}

void CTMPolyMixin::Clear()
{
    // Each count claims the next run of points, so points and counts have to be emptied together.
    m_polygonPoints.clear();
    m_polygonCounts.clear();
    m_polylinePoints.clear();
    m_polylineCounts.clear();
}

void CTMPolyMixin::AddBand(float from, float to, int width, float baseOffset, float scale, CTrack* track)
{
    if (!track || track->HasNoMap()) return;
    // The odd pixel goes to the outer side: width 5 gives 3 outside and 2 inside, width 4 gives 2
    // and 2.
    const int outer = width > 1 ? (width + 1) / 2 : 0;
    const int inner = width > 1 ? width / 2 : 0;
    const CTrackPointList& points = track->GetRotatedPoints();
    const int count = static_cast<int>(points.size());
    int i = 0, first = 0;
    CTrackPoint start;
    // Whole points begin at first, the far end of the start segment; the interpolated start covers
    // the piece before it. A start that lies in no segment adds nothing.
    if (!track->FindSegment(from, i, first) || !track->InterpolatePoint(i, first, from, start)) return;

    float end = std::min(to, track->GetLength());
    int ei = 0, ej = 0;
    // An end beyond the last point is pulled back to that point. The bound on ej is tested before
    // ej is used as an index.
    if (!track->FindSegment(end, ei, ej) || ej >= count || end > points[static_cast<size_t>(ej)].distance) {
        ei = count - 2;
        ej = count - 1;
        end = points.back().distance;
    }
    CTrackPoint endPoint;
    const bool hasEnd = track->InterpolatePoint(ei, ej, end, endPoint);
    const int last = std::min(ej, count);   // whole points first..last-1

    // The step is in pixels and gets scaled here, while baseOffset is already in model units. The
    // point is a copy because SidePoint takes a non-const reference.
    const auto side = [&](CTrackPoint point, float step) { return SidePoint(point, step * scale + baseOffset); };
    if (width > 1) {
        const size_t before = m_polygonPoints.size();
        const float out = static_cast<float>(outer);
        const float in = -static_cast<float>(inner);
        m_polygonPoints.push_back(side(start, out));
        // With both ends in one segment first equals last, so no whole point is added and the band
        // is just start and end.
        for (int k = first; k < last; ++k) m_polygonPoints.push_back(side(points[static_cast<size_t>(k)], out));
        if (hasEnd) {
            m_polygonPoints.push_back(side(endPoint, out));
            m_polygonPoints.push_back(side(endPoint, in));
        }
        // The way back runs in reverse order, so the outline forms one ring instead of crossing
        // itself.
        for (int k = last - 1; k >= first; --k) m_polygonPoints.push_back(side(points[static_cast<size_t>(k)], in));
        m_polygonPoints.push_back(side(start, in));
        m_polygonCounts.push_back(static_cast<INT>(m_polygonPoints.size() - before));
    } else {
        const size_t before = m_polylinePoints.size();
        m_polylinePoints.push_back(side(start, 0.0f));
        for (int k = first; k < last; ++k) m_polylinePoints.push_back(side(points[static_cast<size_t>(k)], 0.0f));
        if (hasEnd) m_polylinePoints.push_back(side(endPoint, 0.0f));
        m_polylineCounts.push_back(static_cast<DWORD>(m_polylinePoints.size() - before));
    }
}

void CTMPolyMixin::Draw(HDC dc, COLORREF color)
{
    // Polygons go first: lists that hold both kinds show only the polygons.
    if (!m_polygonCounts.empty()) {
        platform::Brush brush = platform::Brush::Solid(color);
        platform::ScopedSelectObject brushIn(dc, brush.Handle());
        platform::ScopedSelectObject penIn(dc, ::GetStockObject(NULL_PEN));
        // Winding mode keeps a band solid where it folds over itself in a tight bend; alternate
        // mode would leave holes there.
        const int oldMode = ::SetPolyFillMode(dc, WINDING);
        ::PolyPolygon(dc, m_polygonPoints.data(), m_polygonCounts.data(), static_cast<int>(m_polygonCounts.size()));
        ::SetPolyFillMode(dc, oldMode);
    } else if (!m_polylineCounts.empty()) {
        // Width 0: one device pixel whatever the world transform's scale.
        platform::Pen pen = platform::Pen::Make(PS_SOLID, 0, color);
        // Declared after the pen, so it goes out of scope first; GDI cannot delete a pen that is
        // still selected.
        platform::ScopedSelectObject penIn(dc, pen.Handle());
        ::PolyPolyline(dc, m_polylinePoints.data(), m_polylineCounts.data(),
                       static_cast<DWORD>(m_polylineCounts.size()));
    }
}

void CTMContour::Prune()
{
    CTMIDNode::Prune();
    m_ranges.clear();
    m_coloredRanges.clear();
}

void CTMContour::AddRange(const CTMRange& range)
{
    m_ranges.push_back(range);
    // The bands flag makes the materials drop what they hold, so the refill does not add the older
    // ranges twice.
    MarkDirty(kTMDirtyBands | kTMDirtyLayout);
}

void CTMContour::AddColoredRange(const CTMColoredRange& range)
{
    m_coloredRanges.push_back(range);
    MarkDirty(kTMDirtyBands | kTMDirtyLayout);
}

void CTMContour::AddBandsToMaterials()
{
    CTrackMap* map = GetMap();
    if (!map) return;
    CTMMaterialsRoot* materials = map->GetMaterialsRoot();
    for (const CTMRange& range : m_ranges) materials->GetDefaultMaterial()->AddBand(range.from, range.to, m_index);
    for (const CTMColoredRange& range : m_coloredRanges)
        materials->GetColorMaterial(range.color)->AddBand(range.from, range.to, m_index);
}

void CTMContourRoot::OnChildrenChanged()
{
    // Both flags are needed: bands of a removed contour still sit in the materials, and markers
    // are laid out from the contour count.
    MarkDirty(kTMDirtyBands | kTMDirtyLayout);
}

void CTMContourRoot::OffsetPoint(POINT& out, CTrackPoint& point, float contourIndex)
{
    // Index 0 is the track line itself and needs no scale. Fractions are allowed: 2.5 lies half a
    // spacing beyond contour 2.
    if (contourIndex == 0.0f) {
        out = POINT{point.x, point.y};
        return;
    }
    CTrackMap* map = GetMap();
    const float scale = map ? map->GetModelRoot()->GetScale() : 1.0f;
    out = SidePoint(point, ContourOffset(GetTrack(), contourIndex, scale));
}

void CTMContourRoot::RebuildMaterials()
{
    for (CTMRenderTreeNode* child : GetChildren()) {
        if (auto* contour = dynamic_cast<CTMContour*>(child)) contour->AddBandsToMaterials();
    }
}

void CTMMaterial::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMRenderTreeNode::Update(flags, rect, dc);
    if (flags & kTMDirtyBands) Clear();
}

void CTMMaterial::Prune()
{
    CTMRenderTreeNode::Prune();
    Clear();
}

void CTMMaterial::AddBand(float from, float to, int contourIndex)
{
    CTrackMap* map = GetMap();
    if (!map) return;
    const float scale = map->GetModelRoot()->GetScale();
    CTrack* track = GetTrack();
    // Width and scale are baked into the points here, so a change of either shows only after the
    // bands are built again.
    CTMPolyMixin::AddBand(from, to, map->GetSize(kMaterialSize),
                          ContourOffset(track, static_cast<float>(contourIndex), scale), scale, track);
}

void CTMDefColMaterial::Draw(const RECT&, HDC dc, int printing)
{
    CTrackMap* map = GetMap();
    CTMPolyMixin::Draw(dc, map ? map->GetForegroundColor(printing) : RGB(0, 0, 0));
}

void CTMCOLORREFMaterial::Draw(const RECT&, HDC dc, int)
{
    CTMPolyMixin::Draw(dc, m_color);
}

void CTMMaterialsRoot::Draw(const RECT& rect, HDC dc, int printing)
{
    // Drawn first, so coloured bands lie over the default ones.
    if (m_default) m_default->Draw(rect, dc, printing);
    for (const auto& [color, material] : m_colors) material->Draw(rect, dc, printing);
}

void CTMMaterialsRoot::Prune()
{
    CTMRenderTreeNode::Prune();
    // These are plain pointers to child nodes; kept after the prune, they would be handed out
    // again by the getters.
    m_colors.clear();
    m_default = nullptr;
    // Materials that survive (they never should) are registered again.
    for (CTMRenderTreeNode* child : GetChildren()) Register(child);
}

void CTMMaterialsRoot::Register(CTMRenderTreeNode* child)
{
    if (auto* colored = dynamic_cast<CTMCOLORREFMaterial*>(child)) {
        // The first material of a colour keeps its entry, since emplace does not replace an
        // existing key.
        m_colors.emplace(colored->GetColor(), colored);
    } else if (auto* plain = dynamic_cast<CTMDefColMaterial*>(child)) {
        if (!m_default) m_default = plain;
    }
}

void CTMMaterialsRoot::AddChild(CTMRenderTreeNode* child)
{
    CTMRenderTreeNode::AddChild(child);
    Register(child);
}

void CTMMaterialsRoot::InsertChildFirst(CTMRenderTreeNode* child)
{
    CTMRenderTreeNode::InsertChildFirst(child);
    Register(child);
}

CTMMaterial* CTMMaterialsRoot::GetDefaultMaterial()
{
    // AddChild registers the new node, and that sets m_default before it is returned.
    if (!m_default) AddChild(new CTMDefColMaterial);
    return m_default;
}

CTMMaterial* CTMMaterialsRoot::GetColorMaterial(COLORREF color)
{
    if (CTMMaterial* found = FindColorMaterial(color)) return found;
    AddChild(new CTMCOLORREFMaterial(color));
    // Registering has just entered this colour, so the lookup finds the new material instead of
    // inserting a null.
    return m_colors[color];
}

CTMMaterial* CTMMaterialsRoot::FindColorMaterial(COLORREF color) const
{
    const auto it = m_colors.find(color);
    return it == m_colors.end() ? nullptr : it->second;
}

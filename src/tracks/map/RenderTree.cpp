/*
 * Keeps the tree of nodes that make up the map, passes updates, drawing and mouse clicks down it,
 * and fits the track into the space left for it. Parents own their children and draw them in list
 * order. CTMRenderTreeRoot::Update lets the children size themselves first, then cuts keys and
 * notes off the view, hands the rest to CTMModelRoot and lays out what depends on that. While
 * drawing, CTMModelRoot sets a world transform on the device context, and the background and
 * overlays set it back to identity to work in client pixels.
 */
#include "tracks/map/RenderTree.h"

#include <algorithm>
#include <cmath>

#include "display/colors/ColorScheme.h"
#include "platform/gdi/Brush.h"
#include "tracks/Track.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/TrackMap.h"

namespace {

constexpr int kNoteMargin = 15;
constexpr int kContourBorder = 10;

} // namespace

CTMRenderTreeNode::~CTMRenderTreeNode() = default;

void CTMRenderTreeNode::Update(DWORD flags, const RECT& rect, HDC dc)
{
    for (const auto& child : m_children) child->Update(flags, rect, dc);
}

void CTMRenderTreeNode::Draw(const RECT& rect, HDC dc, int printing)
{
    for (const auto& child : m_children) {
        if (child->IsVisible()) child->Draw(rect, dc, printing);
    }
}

// Works from the leaves up, so an unkept node whose last child has just been removed goes in the
// same pass. OnChildrenChanged runs only where a node's own list got shorter.
void CTMRenderTreeNode::Prune()
{
    const size_t before = m_children.size();
    for (const auto& child : m_children) child->Prune();
    std::erase_if(m_children, [](const auto& child) { return !child->IsKept() && child->GetChildCount() == 0; });
    if (m_children.size() != before) OnChildrenChanged();
}

CTrack* CTMRenderTreeNode::GetTrack()
{
    return m_parent ? m_parent->GetTrack() : nullptr;
}

// A node adopted before its parent had a map holds null here, so the search climbs until an
// ancestor knows the map.
CTrackMap* CTMRenderTreeNode::GetMap()
{
    if (m_map) return m_map;
    return m_parent ? m_parent->GetMap() : nullptr;
}

// Children are asked in list order, and the first to return true ends the search.
bool CTMRenderTreeNode::OnLButtonDown(POINT client, POINT model, CTMRenderTreeNode** captured, int* code,
                                      INT_PTR* value)
{
    for (const auto& child : m_children) {
        if (child->OnLButtonDown(client, model, captured, code, value)) return true;
    }
    return false;
}

bool CTMRenderTreeNode::OnContextMenu(POINT client, POINT model)
{
    for (const auto& child : m_children) {
        if (child->OnContextMenu(client, model)) return true;
    }
    return false;
}

void CTMRenderTreeNode::Adopt(CTMRenderTreeNode* child)
{
    child->m_parent = this;
    child->m_map = GetMap();
}

// Takes ownership of the pointer; the caller must not delete it.
void CTMRenderTreeNode::AddChild(CTMRenderTreeNode* child)
{
    Adopt(child);
    m_children.emplace_back(child);
    OnChildrenChanged();
}

// The first child is drawn first and so lies beneath its siblings.
void CTMRenderTreeNode::InsertChildFirst(CTMRenderTreeNode* child)
{
    Adopt(child);
    m_children.emplace(m_children.begin(), child);
    OnChildrenChanged();
}

CTMRenderTreeNode* CTMRenderTreeNode::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount()) return nullptr;
    return m_children[static_cast<size_t>(index)].get();
}

void CTMRenderTreeNode::MarkDirty(DWORD bits)
{
    if (CTrackMap* map = GetMap()) map->SetDirtyFlags(bits);
}

void CTMRenderTreeNode::InvalidateMap()
{
    if (CTrackMap* map = GetMap()) map->InvalidateMap();
}

// m_map must be set. The base call comes first because it gives the keys their strips and the
// model its bounds, both of which the layout step needs.
void CTMRenderTreeRoot::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMRenderTreeNode::Update(flags, rect, dc);
    CTrackMap* map = m_map;
    if (flags & kTMDirtyLayout) {
        RECT view = rect;
        map->GetKeys()->DeflateRect(view);
        const SIZE notes = map->GetNoteContainer()->GetMaxNoteSize();
        // Room for the largest note is kept on all sides. Notes of 60 by 20 take 75 off the left
        // and right and 35 off the top and bottom; with no notes there is no margin.
        const int margin = notes.cx > 0 && notes.cy > 0 ? kNoteMargin : 0;
        view.left += notes.cx + margin;
        view.right -= notes.cx + margin;
        view.top += notes.cy + margin;
        view.bottom -= notes.cy + margin;
        map->GetModelRoot()->SetViewRect(view);
        // A new view rectangle moves every model point on screen, so whatever is placed by such
        // points must follow even if its own flag was not set.
        flags |= kTMDirtySectMarkers | kTMDirtyNotes | kTMDirtyStartMarker;
    }
    if (flags & kTMDirtyBands) map->GetContourRoot()->RebuildMaterials();
    if (flags & kTMDirtySectMarkers) map->GetSectMarkersRoot()->LayoutAll(rect, dc);
    if (flags & kTMDirtyNotes) map->GetNoteContainer()->PlaceNotes(rect, dc);
    if (flags & kTMDirtyStartMarker) map->GetStartMarker()->Layout(rect, dc);
}

CTrack* CTMRenderTreeRoot::GetTrack()
{
    return m_map ? m_map->GetTrack() : nullptr;
}

void CTMBackgroundNode::Draw(const RECT& rect, HDC dc, int printing)
{
    // The rectangle is in client pixels, so a model transform still on the device context would
    // shift and scale the fill.
    CTMOverlaysRoot::ResetTransform(dc);
    CTrackMap* map = GetMap();
    platform::Brush brush = platform::Brush::Solid(map ? map->GetBackgroundColor(printing) : RGB(255, 255, 255));
    ::FillRect(dc, &rect, brush.Handle());
    if (m_edge) {
        RECT edge{rect.left, rect.top, rect.right - 1, rect.bottom - 1};
        ::DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    }
}

void CTMModelRoot::Update(DWORD flags, const RECT& rect, HDC dc)
{
    CTMRenderTreeNode::Update(flags, rect, dc);
    if (!(flags & kTMDirtyLayout)) return;
    CTrack* track = GetTrack();
    // Without a track, or with one that has no map, the bounds are empty; GetTransform then fails
    // and the model is not drawn.
    m_model = track && !track->HasNoMap() ? track->GetBounds() : RECT{};
    CalcScale();
}

void CTMModelRoot::Draw(const RECT& rect, HDC dc, int printing)
{
    // Nothing of the model shows while it has no area.
    if (!ApplyTransform(dc)) return;
    CTMRenderTreeNode::Draw(rect, dc, printing);
}

void CTMModelRoot::SetViewRect(const RECT& rect)
{
    m_view = rect;
    CalcScale();
}

// m_scale is model units per pixel, taken from the tighter axis: a model of 1000 by 400 in a view
// of 500 by 400 gives 2. An empty view gives 1 and avoids a division by zero.
void CTMModelRoot::CalcScale()
{
    const LONG viewWidth = m_view.right - m_view.left;
    const LONG viewHeight = m_view.bottom - m_view.top;
    if (viewWidth <= 0 || viewHeight <= 0) {
        m_scale = 1.0f;
        return;
    }
    const float sx = static_cast<float>(m_model.right - m_model.left) / static_cast<float>(viewWidth);
    const float sy = static_cast<float>(m_model.bottom - m_model.top) / static_cast<float>(viewHeight);
    m_scale = std::max(sx, sy);
}

// Finds the largest uniform scale that fits the model and centres it. Two contours make a border
// of 30, so a view of 530 by 430 leaves 500 by 400; a model of 1000 by 1000 then gets the smaller
// of 0.5 and 0.4. With both starting at 0, eDx is 265 - 500 * 0.4 = 65.
bool CTMModelRoot::GetTransform(XFORM& transform)
{
    const LONG modelWidth = m_model.right - m_model.left;
    const LONG modelHeight = m_model.bottom - m_model.top;
    if (modelWidth <= 0 || modelHeight <= 0) return false;
    CTrackMap* map = GetMap();
    const int contours = map ? map->GetContourCount() : 0;
    const int border = contours * kContourBorder + kContourBorder;
    const LONG viewWidth = m_view.right - m_view.left;
    const LONG viewHeight = m_view.bottom - m_view.top;
    const float sx = static_cast<float>(viewWidth - border) / static_cast<float>(modelWidth);
    const float sy = static_cast<float>(viewHeight - border) / static_cast<float>(modelHeight);
    const float e = std::min(sx, sy);
    // A view no larger than the border gives zero or less. Refusing it here also keeps
    // ClientToModel from dividing by zero.
    if (!(e > 0.0f)) return false;
    transform.eM11 = transform.eM22 = e;
    transform.eM12 = transform.eM21 = 0.0f;
    transform.eDx = static_cast<float>(m_view.left + viewWidth / 2) - static_cast<float>(m_model.left + modelWidth / 2) * e;
    transform.eDy = static_cast<float>(m_view.top + viewHeight / 2) - static_cast<float>(m_model.top + modelHeight / 2) * e;
    return true;
}

// SetWorldTransform works only in GM_ADVANCED mode, which must be set on the device context
// beforehand. The transform stays in place after drawing.
bool CTMModelRoot::ApplyTransform(HDC dc)
{
    XFORM transform{};
    if (!GetTransform(transform)) return false;
    ::SetWorldTransform(dc, &transform);
    return true;
}

POINT CTMModelRoot::ModelToClient(POINT model)
{
    XFORM t{};
    if (!GetTransform(t)) return model;
    return POINT{static_cast<LONG>(std::lround(model.x * t.eM11 + t.eDx)),
                 static_cast<LONG>(std::lround(model.y * t.eM22 + t.eDy))};
}

// Inverse of ModelToClient up to rounding: at scale 0.4 and offset 65, model x 501 becomes client
// 265, which comes back as 500. Without a transform both return the point unchanged.
POINT CTMModelRoot::ClientToModel(POINT client)
{
    XFORM t{};
    if (!GetTransform(t)) return client;
    return POINT{static_cast<LONG>(std::lround((client.x - t.eDx) / t.eM11)),
                 static_cast<LONG>(std::lround((client.y - t.eDy) / t.eM22))};
}

// Looks at direct children only and returns the first match, or null.
CTMIDNode* CTMIDNodeContainer::FindById(const std::string& id) const
{
    for (const auto& child : m_children) {
        auto* node = dynamic_cast<CTMIDNode*>(child.get());
        if (node && node->GetId() == id) return node;
    }
    return nullptr;
}

void CTMOverlaysRoot::Draw(const RECT& rect, HDC dc, int printing)
{
    // The model's transform may still be active here, and overlays are laid out in client pixels.
    ResetTransform(dc);
    CTMRenderTreeNode::Draw(rect, dc, printing);
}

void CTMOverlaysRoot::ResetTransform(HDC dc)
{
    ::ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
}

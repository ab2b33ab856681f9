/*
 * Shows a track as a tree of nodes and routes mouse input to them. Rebuild prunes the tree and
 * marks the pre-render bit; the next paint then fires PreRenderEvent, where handlers can add nodes
 * again, before the tree is updated and drawn. Painting uses two layers, a static one for the tree
 * and a composite one that adds the cursors, and m_dirty tells which work is due. A click goes to
 * the nodes first, then to the track's segments, then to ClickEvent. Calls into nodes run under
 * DeferRebuild, so that no rebuild prunes a node while its own code is running.
 */
#include "tracks/map/TrackMap.h"

#include <windowsx.h>

#include <cmath>
#include <cstdio>

#include "core/TextConversion.h"
#include "display/colors/ColorScheme.h"
#include "interfaces/chunks/IChunkReader.h"
#include "interfaces/chunks/IChunkWriter.h"
#include "interfaces/window/AppMessages.h"
#include "platform/gdi/WindowDCs.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"

namespace {

constexpr DWORD kWatchTrack = 0x104;   // destroyed and changed
// Unlike the track, the sizes scheme belongs to the map, which unsubscribes before deleting it.
constexpr DWORD kWatchSizes = 0x100;
constexpr float kClickPixels = 10.0f;
constexpr const char* kWindowChunk = "TrackMapWindow";

POINT PointOf(LPARAM position)
{
    // These macros keep the sign, which matters while the mouse is captured: left of or above the
    // client area the coordinates are negative.
    return POINT{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
}

// The contour, cursor and note finders: a node of class T under its id.
template <class T>
T* FindIn(const CTMIDNodeContainer* container, const std::string& id)
{
    return container->Find<T>(id);
}

// The extra arguments count only when the node is made. A second call with the same id and other
// arguments gets the first node as it stands.
template <class T, class... Args>
T* FindOrAdd(CTMIDNodeContainer* container, const std::string& id, Args&&... args)
{
    if (T* found = container->Find<T>(id)) return found;
    T* node = new T(id, std::forward<Args>(args)...);
    container->AddChild(node);
    return node;
}

} // namespace

// Holds rebuilds back while a node's handler or ItemEvent runs; the last
// one out runs the rebuild that was asked for meanwhile.
class CTrackMap::DeferRebuild {
public:
    // The depth counts nested guards. OnLButtonDown holds one and FireItem adds another, so a
    // rebuild asked for in the handler waits until OnLButtonDown returns.
    explicit DeferRebuild(CTrackMap& map) : m_map(map) { ++m_map.m_deferDepth; }
    ~DeferRebuild()
    {
        if (--m_map.m_deferDepth == 0 && m_map.m_rebuildPending) {
            // Cleared before the call, so a request that comes up during the rebuild isn't wiped
            // out afterwards.
            m_map.m_rebuildPending = false;
            m_map.Rebuild();
        }
    }
    DeferRebuild(const DeferRebuild&) = delete;
    DeferRebuild& operator=(const DeferRebuild&) = delete;

private:
    CTrackMap& m_map;
};

CTrackMap::CTrackMap()
{
    // The colour getters index this list by position: 0 is the background, 1 the foreground and 3
    // the mark. Keep the order when adding a kind.
    for (int kind : {kCptDataBackground, kCptDataForeground, kCptDataRangeBackground, kRangeMark})
        m_colorRefs.push_back(std::make_unique<CColorSchemeEntryRef>(kind));
    // The default colours until an owner hands its schemes.
    CComponentColorScheme defaults(nullptr);
    AddDefaultComponentColors(defaults);
    for (const auto& ref : m_colorRefs) ref->Bind(&defaults);
    m_defaultCX.SetFromInt(100);
    m_defaultCY.SetFromInt(100);
    BuildSkeleton();
}

// Builds the fixed part of the tree. The members set here are used without null checks for the
// rest of the map's life, so pruning must leave these nodes in place.
void CTrackMap::BuildSkeleton()
{
    m_root = std::make_unique<CTMRenderTreeRoot>(this);
    m_background = MakeKeptNode<CTMBackgroundNode>();
    m_root->AddChild(m_background);
    m_modelRoot = MakeKeptNode<CTMModelRoot>();
    m_root->AddChild(m_modelRoot);
    m_zoomIndicators = MakeKeptNode<CTMIDNodeContainer>("m_rtzoominds_p");
    m_modelRoot->AddChild(m_zoomIndicators);
    m_materialsRoot = MakeKeptNode<CTMMaterialsRoot>();
    m_modelRoot->AddChild(m_materialsRoot);
    m_contourRoot = MakeKeptNode<CTMContourRoot>();
    m_modelRoot->AddChild(m_contourRoot);
    m_overlaysRoot = MakeKeptNode<CTMOverlaysRoot>();
    m_root->AddChild(m_overlaysRoot);
    m_sectMarkersRoot = MakeKeptNode<CTMSectMarkersRoot>();
    m_overlaysRoot->AddChild(m_sectMarkersRoot);
    m_startMarker = MakeKeptNode<CTMStartMarker>();
    m_overlaysRoot->AddChild(m_startMarker);
    m_noteContainer = MakeKeptNode<CTMNoteContainer>();
    m_overlaysRoot->AddChild(m_noteContainer);
    m_keysRoot = MakeKeptNode<CTMKeysRoot>();
    m_overlaysRoot->AddChild(m_keysRoot);
    m_labels = MakeKeptNode<CTMIDNodeContainer>("m_rtlabels_p");
    m_overlaysRoot->AddChild(m_labels);
    m_cursorContainer = MakeKeptNode<CTMCursorContainer>();
    m_root->AddChild(m_cursorContainer);
    m_trackNameLabel = MakeKeptNode<CTMLabel>("CTrackMap.label.trackname");
    m_trackNameLabel->SetCorner(2);
    m_trackNameLabel->SetOffset(POINT{4, 4});
    m_labels->AddChild(m_trackNameLabel);
    // The map starts with no work pending: CreateHwnd asks for measuring and layout, and Rebuild
    // for the pre-render.
    m_dirty = 0;
}

// The captured node is forgotten before the tree that holds it goes. The scheme announces its own
// destruction, so the map unsubscribes before deleting it. The track isn't deleted, as the map
// only watches it.
CTrackMap::~CTrackMap()
{
    m_static.Release();
    m_composite.Release();
    m_captured = nullptr;
    m_root.reset();
    if (m_sizes) m_sizes->Unsubscribe(this, kWatchSizes);
    if (m_track) m_track->Unsubscribe(this, kWatchTrack);
    delete m_sizes;
}

void CTrackMap::CreateHwnd()
{
    // The base call comes first because ResizeLayers does nothing until m_hWnd is set.
    CVxlCustom::CreateHwnd();
    ResizeLayers();
    m_dirty |= kTMDirtyMeasure | kTMDirtyLayout;
}

void CTrackMap::ResizeLayers()
{
    if (!m_hWnd) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    platform::ClientDC dc(m_hWnd);
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    m_static.Resize(dc, client.right, client.bottom);
    m_composite.Resize(dc, client.right, client.bottom);
}

// Setting the same track again does nothing, not even a rebuild. Null is allowed: it detaches the
// old track and empties the name label. The track isn't owned, and OnNotify drops the pointer when
// the track is destroyed.
void CTrackMap::SetTrack(CTrack* track)
{
    if (track == m_track) return;
    if (m_track) m_track->Unsubscribe(this, kWatchTrack);
    m_track = track;
    if (m_track) m_track->Subscribe(this, kWatchTrack);
    m_trackNameLabel->SetText(m_track ? m_track->GetName() : L"");
    Rebuild();
}

// Empties the tree now but leaves refilling it to the next paint, so several rebuilds in a row
// cost one PreRenderEvent. Under a DeferRebuild guard the request is just noted, and the outermost
// guard carries it out.
void CTrackMap::Rebuild()
{
    if (m_deferDepth > 0) {
        m_rebuildPending = true;
        return;
    }
    ForgetCapture();
    m_root->Prune();
    m_dirty |= kTMDirtyPreRender | kTMDirtyLayout;
    InvalidateMap();
}

void CTrackMap::ForgetCapture()
{
    if (!m_captured) return;
    // The captured node goes with the pruning: forget it before anything
    // can call it.
    m_captured = nullptr;
    // Windows sends WM_CAPTURECHANGED from within ReleaseCapture. The check keeps the map from
    // ending a capture that another window has taken since.
    if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CTrackMap::InvalidateMap()
{
    // No erase is asked for, since OnPaint covers the whole client area with the composite layer.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

COLORREF CTrackMap::GetBackgroundColor(int printing) const
{
    return m_colorRefs[0]->GetColor(printing);
}

COLORREF CTrackMap::GetForegroundColor(int printing) const
{
    return m_colorRefs[1]->GetColor(printing);
}

COLORREF CTrackMap::GetMarkColor(int printing) const
{
    return m_colorRefs[3]->GetColor(printing);
}

void CTrackMap::OnColorSchemesChanged(const CColorScheme* scheme)
{
    for (const auto& ref : m_colorRefs) ref->Bind(scheme);
    // Colours don't move anything: this bit makes OnPaint draw the static layer again, while
    // RenderTree masks it out and skips Update if nothing else is due.
    m_dirty |= kTMDirtyRedraw;
    InvalidateMap();
}

// Made on first use as a private copy of the small preset, so changing the map's sizes leaves the
// shared one alone. Subscribing after the copy keeps the first fill from setting off a rebuild,
// which matters because GetSize can get here.
CSizesScheme* CTrackMap::GetSizesScheme()
{
    if (!m_sizes) {
        m_sizes = new CSizesScheme;
        m_sizes->CopyFrom(*GetSmallSizesScheme());
        m_sizes->Subscribe(this, kWatchSizes);
    }
    return m_sizes;
}

int CTrackMap::GetSize(const char* name)
{
    return GetSizesScheme()->GetSize(name);
}

int CTrackMap::GetContourCount() const
{
    return m_contourRoot->GetChildCount();
}

void CTrackMap::ClientToModel(POINT& point)
{
    point = m_modelRoot->ClientToModel(point);
}

// Reads the first window chunk and ignores later ones; false means there was none. The sizes
// scheme is made if need be, and its notifications reach OnNotify, which rebuilds.
bool CTrackMap::Load(IChunkReader* reader)
{
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed(kWindowChunk)) continue;
        GetSizesScheme()->Load(child);
        InvalidateMap();
        return true;
    }
    return false;
}

void CTrackMap::Save(IChunkWriter* writer)
{
    IChunkWriter* child = writer->CreateChild(kWindowChunk);
    // Sizes that nobody has asked for were never made, so the window chunk is then left without a
    // scheme.
    if (child && m_sizes) m_sizes->Save(child);
}

void CTrackMap::FirePreRender()
{
    if (!(m_dirty & kTMDirtyPreRender)) return;
    // Cleared before the handlers run, so a nested call made by a handler doesn't fire the event a
    // second time.
    m_dirty &= ~kTMDirtyPreRender;
    PreRenderEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
}

void CTrackMap::RenderTree(const RECT& rect, HDC dc, int printing)
{
    // World transforms work only in GM_ADVANCED. The transform goes back to identity before the
    // old mode is restored, because Windows refuses to return to GM_COMPATIBLE with another
    // transform in place.
    const int oldMode = ::SetGraphicsMode(dc, GM_ADVANCED);
    // Cursor moves and plain redraws need no update of the tree. With just those bits set, work is
    // 0 and the nodes are drawn where they already lie.
    const DWORD work = m_dirty & ~(kTMDirtyCursor | kTMDirtyRedraw);
    if (work) m_root->Update(work, rect, dc);
    m_root->Draw(rect, dc, printing);
    ::ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    ::SetGraphicsMode(dc, oldMode);
}

void CTrackMap::RenderCursors(const RECT& rect, HDC dc, int printing)
{
    const int oldMode = ::SetGraphicsMode(dc, GM_ADVANCED);
    // Cursors are laid out apart from the tree, so moving one costs no tree update. Measuring and
    // layout count too, since cursors must follow when the map beneath them moves.
    if (m_dirty & (kTMDirtyMeasure | kTMDirtyCursor | kTMDirtyLayout)) m_cursorContainer->LayoutCursors(rect, dc);
    m_cursorContainer->DrawCursors(rect, dc, printing);
    ::ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    ::SetGraphicsMode(dc, oldMode);
}

// Handlers run first, so that the nodes they add are part of this paint. The tree is then drawn if
// needed, the static layer is copied to the composite one, the cursors go on top and the result
// reaches the screen in one copy, without flicker.
void CTrackMap::OnPaint()
{
    platform::PaintDC paint(m_hWnd);
    FirePreRender();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // With no room to draw, the remaining dirty bits are kept for the next paint.
    if (client.right <= 0 || client.bottom <= 0) return;
    ResizeLayers();
    // When a cursor move is the only change, the static layer from an earlier paint is used again.
    // That is the reason for having two layers.
    if (m_dirty & ~kTMDirtyCursor) {
        RenderTree(client, m_static.GetDC(), 0);
        ++m_staticRenders;
    }
    // Copying the whole static layer also wipes the cursors drawn at the last paint.
    m_static.Blit(m_composite.GetDC(), 0, 0);
    RenderCursors(client, m_composite.GetDC(), 0);
    m_composite.Blit(paint, 0, 0);
    m_dirty = 0;
}

void CTrackMap::Print(HDC dc)
{
    FirePreRender();
    RECT client{};
    if (m_hWnd) ::GetClientRect(m_hWnd, &client);
    // Text and line sizes depend on the device, so the nodes are measured again for the print DC.
    // Drawing goes straight to it, without the layers, and 1 asks for the printing colours.
    m_dirty |= kTMDirtyMeasure | kTMDirtyLayout;
    RenderTree(client, dc, 1);
    RenderCursors(client, dc, 1);
    // The nodes now hold measurements made for the print DC, so the next screen paint must take
    // its own.
    m_dirty |= kTMDirtyMeasure | kTMDirtyLayout;
}

void CTrackMap::FireItem(int code, INT_PTR value)
{
    // A handler may well ask for a rebuild, for example by setting another track. The guard holds
    // it until the handlers are done.
    DeferRebuild defer(*this);
    ItemEvent.Fire(reinterpret_cast<INT_PTR>(this), code, value);
}

// True means that a node or the track took the click; false lets the base class handle the message
// too. Nodes get both client and model coordinates. Code 0 from a node means it used the click but
// has nothing to report.
bool CTrackMap::OnLButtonDown(WPARAM keys, LPARAM position)
{
    m_captured = nullptr;
    const POINT client = PointOf(position);
    POINT model = client;
    ClientToModel(model);
    // Set before the tree is asked and released on return. If a handler asked for a rebuild, it
    // runs then and also drops a capture taken here.
    DeferRebuild defer(*this);
    CTMRenderTreeNode* captured = nullptr;
    int code = 0;
    INT_PTR value = 0;
    if (m_root->OnLButtonDown(client, model, &captured, &code, &value)) {
        if (captured) {
            m_captured = captured;
            ::SetCapture(m_hWnd);
        }
        if (code != 0) FireItem(code, value);
        return true;
    }
    // Turns the click distance from pixels into model units, so it feels the same at any zoom. At
    // a scale of 50, 10 pixels become 500 units.
    const int tolerance = static_cast<int>(std::lround(m_modelRoot->GetScale() * kClickPixels));
    CTrackPoint hit;
    if (m_track && m_track->HitTestSegments(model, tolerance, hit)) {
        // The cast drops the fraction, so a hit at 1234.9 is reported as 1234.
        FireItem(kTMItemTrackClick, static_cast<INT_PTR>(hit.distance));
        return true;
    }
    ClickEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(keys), position);
    return false;
}

void CTrackMap::OnMouseMove(WPARAM keys, LPARAM position)
{
    // Without a drag under way, moves go to the event's handlers and the nodes aren't asked.
    if (!m_captured) {
        MouseMoveEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(keys), position);
        return;
    }
    const POINT client = PointOf(position);
    POINT model = client;
    ClientToModel(model);
    DeferRebuild defer(*this);
    m_captured->OnDrag(client, model, static_cast<UINT>(keys));
}

void CTrackMap::OnLButtonUp(WPARAM keys, LPARAM position)
{
    if (!m_captured) {
        ButtonUpEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(keys), position);
        return;
    }
    DeferRebuild defer(*this);
    CTMRenderTreeNode* node = m_captured;
    int code = 0;
    INT_PTR value = 0;
    // The node is still the captured one while it ends its drag, and the guard above keeps a
    // rebuild from pruning it during the call.
    node->OnEndDrag(&code, &value);
    // Forgotten before ReleaseCapture, which can send messages back to this window.
    m_captured = nullptr;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    m_dirty |= kTMDirtyLayout;
    InvalidateMap();
    // Fired last, so handlers find the drag finished and the capture gone.
    if (code != 0) FireItem(code, value);
}

bool CTrackMap::OnContextMenuMessage(LPARAM position)
{
    // Windows gives -1 as the position when the menu is asked for from the keyboard. In a 64-bit
    // build a position packed by MAKELPARAM from -1 and -1 is 0xFFFFFFFF, which isn't equal to -1
    // as an LPARAM, so x is tested as well.
    const bool keyboard = position == static_cast<LPARAM>(-1) || GET_X_LPARAM(position) == -1;
    if (!keyboard) {
        POINT client = PointOf(position);
        ::ScreenToClient(m_hWnd, &client);
        POINT model = client;
        ClientToModel(model);
        DeferRebuild defer(*this);
        // A node under the mouse comes first. A keyboard request has no point to test and goes
        // straight to the event.
        if (m_root->OnContextMenu(client, model)) return true;
    }
    if (!ContextMenuEvent.HasHandlers()) return false;
    // Handlers get the screen position, or 0 for the keyboard. A result other than 0 means the
    // menu was dealt with.
    return ContextMenuEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, keyboard ? 0 : position) != 0;
}

// A case that returns true ends the handling, while one that breaks goes on to the base class
// after the map has done its part. Messages for another map id go to the base class untouched.
bool CTrackMap::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_ERASEBKGND:
            // Claims that the background is erased, since painting covers all of it. Erasing first
            // would make the map flicker.
            result = 1;
            return true;
        case WM_PAINT:
            OnPaint();
            result = 0;
            return true;
        case WM_SIZE:
            ResizeLayers();
            m_dirty |= kTMDirtyBands | kTMDirtyLayout;
            break;
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, lParam);
            result = 0;
            return true;
        case WM_LBUTTONDOWN:
            result = 0;
            if (OnLButtonDown(wParam, lParam)) return true;
            break;
        case WM_LBUTTONUP:
            OnLButtonUp(wParam, lParam);
            result = 0;
            return true;
        case WM_RBUTTONDOWN: {
            POINT screen = PointOf(lParam);
            ::ClientToScreen(hwnd, &screen);
            ::PostMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(screen.x, screen.y));
            break;
        }
        case WM_RBUTTONUP:
            // The press has asked for the menu already; the default handling
            // of the release would ask for a second one.
            result = 0;
            return true;
        case WM_CONTEXTMENU:
            result = 0;
            if (OnContextMenuMessage(lParam)) return true;
            break;
        case WM_PRINT:
            Print(reinterpret_cast<HDC>(wParam));
            result = 0;
            return true;
        case WM_DRAG_OVER:
        case WM_DRAG_DROP:
            // The map takes no drops itself: the parent window decides, and its answer becomes
            // this window's.
            result = ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
            return true;
        default:
            break;
        }
    }
    return CVxlCustom::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CTrackMap::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject) return;
    // The cast makes both sides ISubject pointers. With several base classes, that part of an
    // object may lie at another address than the object itself.
    if (m_track && subject == static_cast<ISubject*>(m_track)) {
        if (events & 0x4) {
            // The track is on its way out, so the pointer is dropped at once, without a call to
            // unsubscribe, and before the rebuild can lead to its use.
            m_track = nullptr;
            m_trackNameLabel->SetText(L"");
        } else if (events & 0x100) {
            m_trackNameLabel->SetText(m_track->GetName());
        }
        Rebuild();
        return;
    }
    if (m_sizes && subject == static_cast<ISubject*>(m_sizes) && (events & kSizesChanged)) {
        // Sizes can change how large nodes are, so this bit goes along with the rebuild to the
        // next update.
        m_dirty |= kTMDirtySizes;
        Rebuild();
    }
}

CTMContour* CTrackMap::GetContour(const std::string& id, int contourIndex)
{
    return FindOrAdd<CTMContour>(m_contourRoot, id, contourIndex);
}

// Section markers have no id: the distance is their key, so two requests for the same distance
// share one marker.
CTMSectMarker* CTrackMap::GetSectMarker(float distance)
{
    if (CTMSectMarker* found = FindSectMarker(distance)) return found;
    auto* marker = new CTMSectMarker(distance);
    m_sectMarkersRoot->AddChild(marker);
    return marker;
}

CTMEditSectMarker* CTrackMap::GetEditSectMarker(CTrackMarker* marker)
{
    if (CTMEditSectMarker* found = FindEditSectMarker(marker)) return found;
    auto* node = new CTMEditSectMarker(marker);
    m_sectMarkersRoot->AddChild(node);
    return node;
}

CTMCursor* CTrackMap::GetCursor(const std::string& id, int contourIndex)
{
    return FindOrAdd<CTMCursor>(m_cursorContainer, id, contourIndex);
}

CTMDataPortCursor* CTrackMap::GetDataPortCursor(const std::string& id, int contourIndex, CDataPortRef* port,
                                                bool addRangeStart)
{
    return FindOrAdd<CTMDataPortCursor>(m_cursorContainer, id, contourIndex, port, addRangeStart);
}

CTMZoomInd* CTrackMap::GetZoomIndicator(const std::string& id, int contourIndex)
{
    return FindOrAdd<CTMZoomInd>(m_zoomIndicators, id, contourIndex);
}

CTMColorAxisKey* CTrackMap::GetColorAxisKey(const std::string& id)
{
    return FindOrAdd<CTMColorAxisKey>(m_keysRoot, id);
}

CTMCustomKey* CTrackMap::GetCustomKey(const std::string& id)
{
    return FindOrAdd<CTMCustomKey>(m_keysRoot, id);
}

CTMLabel* CTrackMap::GetLabel(const std::string& id)
{
    return FindOrAdd<CTMLabel>(m_labels, id);
}

CTMNote* CTrackMap::GetNote(const std::string& id, int kind)
{
    return FindOrAdd<CTMNote>(m_noteContainer, id, kind);
}

CTMContour* CTrackMap::FindContour(const std::string& id) const
{
    return FindIn<CTMContour>(m_contourRoot, id);
}

CTMSectMarker* CTrackMap::FindSectMarker(float distance) const
{
    // Plain and edit markers sit under the same root. If the node found at this distance isn't a
    // CTMSectMarker, the cast gives null, and GetSectMarker then adds one.
    return dynamic_cast<CTMSectMarker*>(m_sectMarkersRoot->FindByDistance(distance));
}

CTMEditSectMarker* CTrackMap::FindEditSectMarker(CTrackMarker* marker) const
{
    // The search goes by where the marker is now, not by which marker it is. The pointer must not
    // be null.
    return dynamic_cast<CTMEditSectMarker*>(m_sectMarkersRoot->FindByDistance(marker->GetPosition()));
}

CTMCursor* CTrackMap::FindCursor(const std::string& id) const
{
    return FindIn<CTMCursor>(m_cursorContainer, id);
}

CTMZoomInd* CTrackMap::FindZoomIndicator(const std::string& id) const
{
    return FindIn<CTMZoomInd>(m_zoomIndicators, id);
}

CTMIDNode* CTrackMap::FindKey(const std::string& id) const
{
    return FindIn<CTMKey>(m_keysRoot, id);
}

CTMLabel* CTrackMap::FindLabel(const std::string& id) const
{
    return FindIn<CTMLabel>(m_labels, id);
}

CTMNote* CTrackMap::FindNote(const std::string& id) const
{
    return FindIn<CTMNote>(m_noteContainer, id);
}

CTMNote* CTrackMap::AddTokenNote(const std::string& trackName, const std::string& checksum,
                                 const std::string& noteClass, const std::string& range, int kind)
{
    // The id comes out of the note's constructor, so a note has to be made before its id can be
    // looked up. If one with that id is there already, the new one is thrown away and the existing
    // note is returned as it stands.
    auto* note = new CTMNote(trackName, checksum, noteClass, range, kind);
    if (CTMNote* existing = FindNote(note->GetId())) {
        delete note;
        return existing;
    }
    m_noteContainer->AddChild(note);
    return note;
}

CTMNote* CTrackMap::AddUniqueNote()
{
    int count = 0;
    // All notes count, token notes too, so with three in the container the new id ends in 3.
    for (CTMRenderTreeNode* child : m_noteContainer->GetChildren()) count += dynamic_cast<CTMNote*>(child) != nullptr;
    char id[64];
    std::snprintf(id, sizeof(id), "CTrackMap.uniquenote.%i", count);
    return GetNote(id, 0);
}

// Adds nodes for the markers, the section names or both. Calling it again adds no duplicates,
// because markers are found by distance and name notes by id.
void CTrackMap::ShowSectionCategory(CTrackSectionCat* category, bool markers, bool labels)
{
    if (!category) return;
    if (markers) {
        for (CTrackMarker* marker : category->GetMarkers()) {
            // Markers at a negative position are left out; those that share a position share one
            // node.
            if (marker->GetPosition() >= 0.0f) GetSectMarker(marker->GetPosition());
        }
    }
    if (!labels || !m_track) return;
    const float length = m_track->GetLength();
    for (CTrackSection* section : category->GetSections()) {
        if (!section->GetStartMarker() || !section->GetEndMarker()) continue;
        const float a = section->GetStartMarker()->GetPosition();
        const float b = section->GetEndMarker()->GetPosition();
        float p = 0.0f;
        // The label goes halfway along the section. A section that crosses the start line has its
        // end before its start: with length 1000, start 900 and end 300 it runs 400, so the middle
        // is 1100, which wraps to 100. Equal start and end count as a full lap.
        if (a < b) {
            p = a + (b - a) / 2.0f;
        } else {
            p = a + (length - a + b) / 2.0f;
            if (p > length) p -= length;
        }
        CTMNote* note = AddTokenNote(ToUtf8(m_track->GetName()), m_track->GetChecksumText(), "__sectname__",
                                     ToUtf8(section->GetName()), CTMNote::kStoredKind);
        // Set on every call, since the note may be an older one whose section has moved since.
        note->SetDistance(p);
        note->SetText(section->GetName());
    }
}

void CTrackMap::ShowAllColorBands()
{
    for (CTMRenderTreeNode* child : m_keysRoot->GetChildren()) {
        // Other kinds of key hang under the same root, and the cast passes them over.
        if (auto* key = dynamic_cast<CTMColorAxisKey*>(child)) key->ShowAllBands();
    }
}

void CTrackMap::HideAllColorBands()
{
    for (CTMRenderTreeNode* child : m_keysRoot->GetChildren()) {
        if (auto* key = dynamic_cast<CTMColorAxisKey*>(child)) key->HideAllBands();
    }
}

// Takes client coordinates as they are, without ClientToModel. Keys that aren't colour axis keys
// don't count.
bool CTrackMap::HitTestColorKeys(POINT client)
{
    for (CTMRenderTreeNode* child : m_keysRoot->GetChildren()) {
        auto* key = dynamic_cast<CTMColorAxisKey*>(child);
        if (key && key->HitTest(client)) return true;
    }
    return false;
}

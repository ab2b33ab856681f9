/*
 * Draws the track of the main range on a map with cursor, zoom indicator, section marks and keys,
 * either as a worksheet component or hosted in a dock window. Port changes arrive in
 * OnDataPortChanged; a new main range makes OnMainRangeChanged look up its track and hand it to
 * the map. The map raises PreRenderEvent, and OnTrackMapUpdate then puts the items on it from the
 * current settings. Setters for what the map shows therefore store the value and call RebuildMap,
 * while cursor and zoom changes update their items and repaint. Load and Save keep the settings
 * and the placed notes.
 */
#include "analysis/trackdisplays/TrackPosGraph.h"

#include "tracks/TrackGenerate.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/trackdisplays/RainbowTrack.h"
#include "analysis/trackdisplays/TrackPosDisplayPP.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/TextConversion.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlFactory.h"
#include "display/rangekey/RangeKey.h"
#include "interfaces/plugin/IProject.h"
#include "interfaces/plugin/IVivizOviPlugin.h"
#include "interfaces/window/IVxlDockWindow.h"
#include "platform/com/ComPtr.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace trackdisplays;

namespace {

constexpr UINT kIdsTypeDisplayName = 11150;
constexpr UINT kIdsDefaultNameFormat = 11151;
constexpr UINT kIdsInvalidMode = 12618;
constexpr UINT kIdsPropertiesTitle = 6190;
constexpr int kPropertiesHelpId = 40;
constexpr RECT kNewGraphGrid{0, 0, 30, 30};
// Save writes this number and Load compares it to convert older names, so a change of the stored
// form needs a higher one.
constexpr int kVersion = 2;
constexpr char kSectNameClass[] = "__sectname__";
constexpr char kMainCursor[] = "defaultcursor.0";
constexpr char kZoomBase[] = "defaultzoomind";
// A lapped track's profile: distances count from the lap's start.
constexpr DWORD kProfileLapDistances = 128;
constexpr int kLabelCornerBottomLeft = 3;
constexpr int kMenuOrder = 900;
constexpr int kTransparencyNone = 0;
constexpr int kTransparencyColorKey = 2;

// Either bit is enough, so a destroyed port passes too and the caller has to tell the two apart.
bool Changed(int flags)
{
    return (flags & (kPortDestroyed | kPortValueChanged)) != 0;
}

} // namespace

namespace trackdisplays {

void RegisterTrackDisplays()
{
    RegisterControlType(ControlFactoryGroup::Worksheet, kTrackPosTypeName, CreateTrackComponent<CTrackPosGraph>);
    RegisterControlType(ControlFactoryGroup::Worksheet, kRainbowTrackTypeName, CreateRainbowTrack);
    RegisterControlType(ControlFactoryGroup::Worksheet, kTrackReportTypeName, CreateTrackReport);
}

// Undoes RegisterTrackDisplays name by name, so a type added there needs its line here too.
void UnregisterTrackDisplays()
{
    UnregisterControlType(ControlFactoryGroup::Worksheet, kTrackPosTypeName);
    UnregisterControlType(ControlFactoryGroup::Worksheet, kRainbowTrackTypeName);
    UnregisterControlType(ControlFactoryGroup::Worksheet, kTrackReportTypeName);
}

} // namespace trackdisplays

// The map exists from here on but has no window until CreateControlWindow, so methods that need
// the window test GetHwnd.
CTrackPosGraph::CTrackPosGraph(bool hasColorLegend) : CGraphControl(hasColorLegend)
{
    m_cursorRef = AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort));
    m_map = new CTrackMap();
    m_map->PreRenderEvent.AppendHandler(MakeEventHandler(this, &CTrackPosGraph::OnTrackMapUpdate));
    m_map->ClickEvent.AppendHandler(MakeEventHandler(this, &CTrackPosGraph::OnMapClick));
    m_map->MouseMoveEvent.AppendHandler(MakeEventHandler(this, &CTrackPosGraph::OnMapMouseMove));
    SetGraphFlag(kLinkZoom | kLinkCursor, true);
    SetGridRect(kNewGraphGrid);
    CVxlAction* editor = GetActions()->AddAction(kCmdTrackEditor, -1, 0);
    editor->OnExecute.SetOwned(MakeActionEvent(this, &CTrackPosGraph::OnTrackEditor));
    // Stays disabled until OnMainRangeChanged finds a track to edit.
    editor->SetEnabled(false);
}

CTrackPosGraph::~CTrackPosGraph()
{
    // The window is destroyed while the map object still exists to handle its messages.
    if (m_map) m_map->DestroyWindow();
    delete m_map;
}

tstring CTrackPosGraph::GetTypeDisplayName()
{
    return LoadResourceString(kIdsTypeDisplayName);
}

tstring CTrackPosGraph::GetDefaultNameFormat()
{
    return LoadResourceString(kIdsDefaultNameFormat);
}

// A session given by SetHostSession wins over the control's own, and the result is null when that
// one is not a CDelvarSession.
CDelvarSession* CTrackPosGraph::GetDelvarSession() const
{
    if (m_hostSession) return m_hostSession;
    return dynamic_cast<CDelvarSession*>(const_cast<CTrackPosGraph*>(this)->GetSession());
}

void CTrackPosGraph::SetHostSession(CDelvarSession* session)
{
    m_hostSession = session;
}

// The old dock is made opaque before the pointer changes, since it cannot be reached afterwards.
// Reloading the scheme colours then undoes the grey that ApplyColorKey wrote into the map's
// background; with a new dock ApplyColorKey picks a key again, and with null it returns at once
// and the scheme's background stays.
void CTrackPosGraph::SetHostDockWindow(IVxlDockWindow* dock)
{
    if (dock == m_hostDock) return;
    if (m_hostDock) m_hostDock->SetTransparency({kTransparencyNone, 0});
    m_hostDock = dock;
    if (m_hostSession) OnColorSchemesChanged(m_hostSession->GetComponentColorScheme());
    ApplyColorKey();
    RepaintMap();
}

void CTrackPosGraph::ApplyColorKey()
{
    if (!m_hostDock || !m_map) return;
    // The first grey that no colour of the map uses shows the frame through.
    for (int i = 0; i < 256; ++i) {
        // Pixels in the key colour become see-through, so a map colour equal to it would vanish
        // too. If the map uses RGB(0,0,0) and RGB(1,1,1), the loop settles on RGB(2,2,2); if all
        // 256 greys are taken, the background keeps its colour and that becomes the key.
        const COLORREF grey = RGB(i, i, i);
        const auto& refs = m_map->GetColorRefs();
        const bool used = std::any_of(refs.begin(), refs.end(),
                                      [&](const auto& ref) { return ref && ref->GetColor(0) == grey; });
        if (used) continue;
        m_map->GetBackgroundColorRef()->SetCachedColor(0, grey);
        break;
    }
    m_hostDock->SetTransparency({kTransparencyColorKey, static_cast<int>(m_map->GetBackgroundColor(0))});
}

void CTrackPosGraph::SetShowTrackName(bool show)
{
    if (show == m_showTrackName) return;
    m_showTrackName = show;
    RebuildMap();
}

void CTrackPosGraph::SetShowStartMarker(bool show)
{
    if (show == m_showStartMarker) return;
    m_showStartMarker = show;
    RebuildMap();
}

CDelvarTrackProfile* CTrackPosGraph::GetTrackProfile() const
{
    CDelvarSession* session = GetDelvarSession();
    return session ? dynamic_cast<CDelvarTrackProfile*>(session->GetProfile()) : nullptr;
}

// Gives a marker's distance on the track. With kProfileLapDistances it is counted from the range's
// start: a marker at 5300 in a range that starts at 5000 gives 300. On false the output may
// already hold the uncorrected distance, so callers must not use it.
bool CTrackPosGraph::GetTrackDistance(CRange* range, CMarker* marker, float& distance) const
{
    CDelvarTrackProfile* profile = GetTrackProfile();
    if (!profile || !range || !marker || !marker->GetDistance(distance)) return false;
    if (!profile->HasFlag(kProfileLapDistances)) return true;
    float start = 0.0f;
    CMarker* startMarker = range->GetStartMarker();
    if (!startMarker || !startMarker->GetDistance(start)) return false;
    distance -= start;
    return true;
}

CTrack* CTrackPosGraph::GetTrack() const
{
    return m_map ? m_map->GetTrack() : nullptr;
}

// Null covers a port that is not connected, one that is not a marker port and one that yields no
// value.
CMarker* CTrackPosGraph::GetCursorMarker() const
{
    auto* port = m_cursorRef ? dynamic_cast<CMarkerDataPort*>(m_cursorRef->GetPort()) : nullptr;
    CMarker* marker = nullptr;
    return port && port->GetValue(&marker) ? marker : nullptr;
}

// An empty name stands for the track's default category, so the choice follows each track's own
// default.
CTrackSectionCat* CTrackPosGraph::GetSectionCategory() const
{
    CTrack* track = GetTrack();
    if (!track) return nullptr;
    return m_sectCatName.empty() ? track->GetDefaultSectionCategory() : track->FindSectionCategory(m_sectCatName);
}

void CTrackPosGraph::SetSectionCategory(CTrackSectionCat* category)
{
    // Compares resolved categories, so choosing the default while the name is empty leaves it
    // empty, and Save then writes no SectCatName. Null clears the name and brings the default
    // back.
    if (category == GetSectionCategory()) return;
    m_sectCatName = category ? category->GetName() : tstring();
    RebuildMap();
}

void CTrackPosGraph::SetShowSectionLabels(bool show)
{
    if (show == m_showSectLabels) return;
    m_showSectLabels = show;
    RebuildMap();
}

void CTrackPosGraph::SetShowSectionMarkers(bool show)
{
    if (show == m_showSectMarks) return;
    m_showSectMarks = show;
    RebuildMap();
}

void CTrackPosGraph::SetLinkCursor(bool link)
{
    SetGraphFlag(kLinkCursor, link);
    RebuildMap();
    AddUpdateFlags(tdgraph::kUpdateMainData);
    Invalidate();
}

void CTrackPosGraph::SetLinkZoom(bool link)
{
    if (link != GetLinkZoom()) RebuildMap();
    CGraphControl::SetLinkZoom(link);
}

bool CTrackPosGraph::ApplyModeSettings(IChunkReader* mode)
{
    CGraphControl::ApplyModeSettings(mode);
    bool valid = true;
    mode->ReadBool("ModeValid", valid);
    // While the mode is invalid, section markers and labels, cursor, zoom indicator and start
    // marker are left out and UpdateModeLabel shows a message instead.
    m_modeValid = valid;
    RebuildMap();
    return true;
}

void CTrackPosGraph::RebuildMap()
{
    if (m_map) m_map->Rebuild();
}

void CTrackPosGraph::RepaintMap()
{
    if (!m_map || !m_map->GetHwnd()) return;
    // UpdateWindow paints the invalidated map at once instead of waiting for the message loop, so
    // the cursor keeps up with its port.
    m_map->InvalidateMap();
    ::UpdateWindow(m_map->GetHwnd());
}

void CTrackPosGraph::OnTimeDistanceChanged()
{
    CGraphControl::OnTimeDistanceChanged();
    IControlContainer* container = GetContainer();
    if (!m_map || !container) return;
    // Only a cursor that exists already is switched; one made later takes the mode in
    // UpdateCursors.
    if (auto* cursor = dynamic_cast<CTMDataPortCursor*>(m_map->FindCursor(kMainCursor)))
        cursor->SetMoveByDistance(container->GetTimeDistanceMode() == 1 ? 1 : 0);
}

void CTrackPosGraph::OnOverlaysChanged()
{
    CGraphControl::OnOverlaysChanged();
    RebuildMap();
}

void CTrackPosGraph::OnColorSchemesChanged(CComponentColorScheme* scheme)
{
    CGraphControl::OnColorSchemesChanged(scheme);
    if (m_map) m_map->OnColorSchemesChanged(scheme);
    // The map has just taken its colours from the new scheme, so the key colour of a transparent
    // dock must be chosen again.
    ApplyColorKey();
}

HWND CTrackPosGraph::CreateControlWindow(HWND parent)
{
    HWND window = CGraphControl::CreateControlWindow(parent);
    if (window && m_map && !m_map->GetHwnd()) {
        m_map->SetParentHwnd(window);
        m_map->Create();
        // Any layout done before this point skipped the map, because it had no window yet, so it
        // is repeated here. OnMainRangeChanged then gives the map its track.
        CalcCaptionLayout();
        OnMainRangeChanged();
    }
    return window;
}

void CTrackPosGraph::DestroyControlWindow()
{
    // The map's window is a child of the one the base class destroys, so it goes first.
    if (m_map) m_map->DestroyWindow();
    CGraphControl::DestroyControlWindow();
}

void CTrackPosGraph::CalcCaptionLayout()
{
    CGraphControl::CalcCaptionLayout();
    HWND window = GetWindow();
    if (!m_map || !m_map->GetHwnd() || !window) return;
    RECT client{};
    ::GetClientRect(window, &client);
    // A hosted map fills its window; a component keeps its frame and title.
    if (!IsHosted()) {
        ::InflateRect(&client, -3, -3);
        if (GetDisplayTitleBar()) client.top = std::max(client.top, GetCaptionRect().bottom);
    }
    // A component window 4 pixels high without a title bar has top 3 and bottom 1 after the inset;
    // bottom is raised to 3, which gives an empty height rather than a negative one.
    if (client.bottom < client.top) client.bottom = client.top;
    m_map->SetWindowRect(&client);
}

void CTrackPosGraph::UpdateLayout()
{
    CGraphControl::UpdateLayout();
    // Each flag is cleared before its update runs, so a request made during the update is kept for
    // the next layout.
    const DWORD flags = GetUpdateFlags();
    if (flags & kUpdateCursors) {
        ClearUpdateFlags(kUpdateCursors);
        UpdateCursors();
    }
    if (flags & kUpdateZoom) {
        ClearUpdateFlags(kUpdateZoom);
        UpdateZoomIndicators();
    }
}

void CTrackPosGraph::BuildControlMenu(CVxlPopupMenu* menu)
{
    CGraphControl::BuildControlMenu(menu);
    auto item = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdTrackEditor));
    item->SetOrder(kMenuOrder);
    item->SetSeparatorBefore(true);
    item->SetSeparatorAfter(true);
    menu->AddChild(std::move(item));
}

int CTrackPosGraph::OnMapClick(INT_PTR, INT_PTR keys, INT_PTR)
{
    ForwardMouse(WM_LBUTTONDOWN, static_cast<WPARAM>(keys));
    return 0;
}

int CTrackPosGraph::OnMapMouseMove(INT_PTR, INT_PTR keys, INT_PTR)
{
    ForwardMouse(WM_MOUSEMOVE, static_cast<WPARAM>(keys));
    return 0;
}

// The point comes from the mouse pointer, not from the event, and is converted to the component's
// window, because the message goes there and not to the map's.
void CTrackPosGraph::ForwardMouse(UINT message, WPARAM keys)
{
    // A click on the map where it has nothing of its own selects and moves
    // the component as a click on its frame would; a hosted map has no
    // worksheet to select it in.
    HWND window = GetWindow();
    if (IsHosted() || !window) return;
    POINT at{};
    ::GetCursorPos(&at);
    ::ScreenToClient(window, &at);
    ::SendMessageW(window, message, keys, MAKELPARAM(at.x, at.y));
}

CVxlPopupMenu* CTrackPosGraph::GetPopupMenu()
{
    if (!IsHosted()) return CGraphControl::GetPopupMenu();
    // Built on first use and then kept; the menu owns its items and this control owns the menu.
    if (!m_hostedMenu) {
        m_hostedMenu = std::make_unique<CVxlPopupMenu>();
        auto properties = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdProperties));
        properties->SetSeparatorAfter(true);
        m_hostedMenu->AddChild(std::move(properties));
        auto editor = std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdTrackEditor));
        editor->SetSeparatorBefore(true);
        m_hostedMenu->AddChild(std::move(editor));
    }
    return m_hostedMenu.get();
}

void CTrackPosGraph::AddPropertyPages(CVxlPagedDialog* dialog)
{
    // Caption options are offered only to a worksheet component, since a hosted map fills its
    // window and leaves no room for a title.
    dialog->AddPage(new CTrackPosDisplayPP(this, !IsHosted(), true));
    dialog->SetLabel(FormatResourceString(kIdsPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kPropertiesHelpId);
}

bool CTrackPosGraph::GetManualNotePlacement() const
{
    CTMNoteContainer* notes = m_map ? m_map->GetNoteContainer() : nullptr;
    return notes && notes->IsManualPlacement();
}

void CTrackPosGraph::SetManualNotePlacement(bool manual)
{
    CTMNoteContainer* notes = m_map ? m_map->GetNoteContainer() : nullptr;
    if (!notes || notes->IsManualPlacement() == manual) return;
    notes->SetManualPlacement(manual);
    if (m_map->GetHwnd()) m_map->InvalidateMap();
}

void CTrackPosGraph::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CGraphControl::OnDataPortChanged(sender, port, flags);
    if (!m_map || !port || !Changed(flags)) return;
    // The tests are separate, not else branches, because one port can serve several references.
    if (GetMainPortRef()->GetPort() == port) OnMainRangeChanged();
    if (GetReferencePortRef()->GetPort() == port) OnReferenceRangeChanged();
    if (m_cursorRef->GetPort() == port) {
        if (flags & kPortDestroyed) {
            // Updating would read the port that is going away, so the reference only lets go of
            // it.
            m_cursorRef->Disconnect(this);
        } else {
            UpdateCursors();
            RepaintMap();
        }
    }
    if (GetZoomPortRef()->GetPort() == port) {
        UpdateZoomIndicators();
        RepaintMap();
    }
}

// The track stays null when the range, session, profile, project or track name is missing.
// SetTrack is called even so, which takes the previous range's track off the map.
void CTrackPosGraph::OnMainRangeChanged()
{
    CTrack* track = nullptr;
    CRange* range = GetMainRange();
    CDelvarSession* session = GetDelvarSession();
    CDelvarTrackProfile* profile = GetTrackProfile();
    IProject* project = session ? session->GetProject() : nullptr;
    tstring name;
    if (range && profile && project && profile->GetTrackName(range->GetDataSource(), name))
        track = dynamic_cast<CTrack*>(project->OpenTrack(name.c_str()));
    if (m_map) m_map->SetTrack(track);
    AddUpdateFlags(kUpdateCursors | kUpdateZoom);
    Invalidate();
    if (CVxlAction* editor = GetActions()->FindAction(kCmdTrackEditor)) editor->SetEnabled(track != nullptr);
}

void CTrackPosGraph::OnReferenceRangeChanged()
{
    AddUpdateFlags(kUpdateCursors | kUpdateZoom);
    Invalidate();
}

int CTrackPosGraph::OnTrackMapUpdate(INT_PTR, INT_PTR, INT_PTR)
{
    CTrack* track = GetTrack();
    // Written as !(length > 0) so that a NaN length is rejected along with zero and negative ones.
    if (!track || track->HasNoMap() || !(track->GetLength() > 0.0f)) return 0;
    UpdateContours();
    UpdateSectionMarkers();
    if (CTMStartMarker* start = m_map->GetStartMarker())
        start->SetVisible(m_showStartMarker && m_modeValid && track->IsClosed());
    if (CTMLabel* name = m_map->GetTrackNameLabel()) name->SetVisible(m_showTrackName);
    UpdateCursors();
    UpdateZoomIndicators();
    UpdateModeLabel();
    UpdateSectionLabels();
    UpdateKeys();
    return 0;
}

void CTrackPosGraph::UpdateContours()
{
    if (CTrack* track = GetTrack()) m_map->GetContour("defaultcontour", 0)->AddRange({0.0f, track->GetLength()});
}

void CTrackPosGraph::UpdateSectionMarkers()
{
    if (m_modeValid && m_showSectMarks) m_map->ShowSectionCategory(GetSectionCategory(), true, false);
}

void CTrackPosGraph::UpdateSectionLabels()
{
    if (m_modeValid && m_showSectLabels) m_map->ShowSectionCategory(GetSectionCategory(), false, true);
}

void CTrackPosGraph::UpdateModeLabel()
{
    if (m_modeValid) return;
    CTMLabel* label = m_map->GetLabel("InvalidMode");
    label->SetCorner(kLabelCornerBottomLeft);
    label->SetOffset(POINT{4, 4});
    if (IControlContainer* container = GetContainer())
        label->SetText(FormatResourceString(kIdsInvalidMode, container->GetDataSourceName().c_str()));
}

void CTrackPosGraph::UpdateKeys()
{
    CTMKeysRoot* keys = m_map ? m_map->GetKeys() : nullptr;
    if (!keys) return;
    // Colour axis keys follow the colour legend setting and all other keys the data legend
    // setting.
    for (CTMRenderTreeNode* key : keys->GetChildren())
        key->SetVisible(dynamic_cast<CTMColorAxisKey*>(key) ? GetShowColorLegend() : GetShowDataLegend());
}

void CTrackPosGraph::UpdateCursors()
{
    if (!m_map || !m_modeValid || !GetLinkCursor() || !m_cursorRef) return;
    CRange* range = GetMainRange();
    CMarker* marker = GetCursorMarker();
    float distance = 0.0f;
    if (!range || !marker || !GetTrackDistance(range, marker, distance)) return;
    CDelvarTrackProfile* profile = GetTrackProfile();
    // Uses the same flag as GetTrackDistance, so the cursor that follows the port and the distance
    // set below count from the same point.
    const bool offset = profile && profile->HasFlag(kProfileLapDistances);
    CTMDataPortCursor* cursor = m_map->GetDataPortCursor(kMainCursor, 0, m_cursorRef, offset);
    cursor->SetRange(range);
    IControlContainer* container = GetContainer();
    cursor->SetMoveByDistance(container && container->GetTimeDistanceMode() == 1 ? 1 : 0);
    cursor->SetDistance(distance);
    if (CRangeKeyItem* key = GetRangeKeyItem(GetMainPortRef(), range)) cursor->SetColor(key->GetColor(0));
}

void CTrackPosGraph::UpdateZoomIndicators()
{
    if (!m_map || !m_modeValid || !GetLinkZoom()) return;
    CRange* zoom = GetZoomRange();
    CRange* main = GetMainRange();
    if (zoom && main) UpdateZoomIndicator(zoom, main, kZoomBase, 0);
}

// Both ends must have a distance, or the indicator is not touched. The id joins base name and
// index, as in "defaultzoomind.0".
void CTrackPosGraph::UpdateZoomIndicator(CRange* zoom, CRange* range, const char* baseName, int index)
{
    float from = 0.0f, to = 0.0f;
    if (!GetTrackDistance(range, zoom->GetStartMarker(), from) || !GetTrackDistance(range, zoom->GetEndMarker(), to))
        return;
    const std::string id = std::string(baseName) + "." + std::to_string(index);
    m_map->GetZoomIndicator(id, index)->SetRange(from, to);
}

// Returns 1 on every path, so the result does not tell whether the track was edited.
int CTrackPosGraph::OnTrackEditor(CVxlAction*)
{
    CDelvarSession* session = GetDelvarSession();
    IProject* project = session ? session->GetProject() : nullptr;
    CDelvarTrackProfile* profile = GetTrackProfile();
    CRange* range = GetMainRange();
    if (!project || !profile || !range) return 1;
    platform::ComPtr<IPlugin> plugin;
    if (!project->FindPlugin(kTrackManagerPluginName, &plugin) || !plugin) return 1;
    platform::ComPtr<IVivizOviPlugin> manager;
    if (FAILED(plugin.As(manager)) || !manager) return 1;
    tstring name;
    if (!profile->GetTrackName(range->GetDataSource(), name)) return 1;
    ITrack* track = project->OpenTrack(name.c_str());
    // The editor generates through the profile's generator for the log.
    ITrackGenerate* generate = track ? profile->CreateTrackGenerate(range->GetDataSource()) : nullptr;
    const bool edited = generate && manager->EditTrack(track, generate);
    // Released before the result is tested, so a cancelled edit gives it back too.
    if (generate) generate->Release();
    if (!edited) return 1;
    profile->TrackEdited(manager.Get(), track, name);
    RebuildMap();
    return 1;
}

// Failures are cached as well, as an empty text, so a track is asked for only once between clears.
// The checksum is written as unsigned hexadecimal: 255 gives "FF" and -1 gives "FFFFFFFF".
std::string CTrackPosGraph::GetTrackChecksumText(const std::string& trackName)
{
    if (auto it = m_checksums.find(trackName); it != m_checksums.end()) return it->second;
    CDelvarSession* session = GetDelvarSession();
    IProject* project = session ? session->GetProject() : nullptr;
    int checksum = 0;
    std::string text;
    if (project && project->GetTrackChecksum(FromUtf8(trackName).c_str(), &checksum)) {
        char buffer[16] = {};
        std::snprintf(buffer, sizeof buffer, "%lX", static_cast<unsigned long>(static_cast<unsigned>(checksum)));
        text = buffer;
    }
    m_checksums[trackName] = text;
    return text;
}

void CTrackPosGraph::SaveNoteStates(IChunkWriter* writer, const std::string& noteClass)
{
    // Cleared before and after the run, so checksums are shared between the notes of one save but
    // a later save sees tracks edited in the meantime.
    m_checksums.clear();
    CTMNoteContainer* notes = m_map->GetNoteContainer();
    if (!notes || notes->GetStates().empty()) return;
    IChunkWriter* states = nullptr;
    for (const auto& [id, state] : notes->GetStates()) {
        // The class is not written to the chunk, so notes of other classes are skipped here and
        // LoadNoteStates gets the class from its caller.
        if (state.tokens.GetClass() != noteClass) continue;
        const std::string checksum = GetTrackChecksumText(state.tokens.GetTrkName());
        // A note placed on a track that was edited since is dropped.
        if (checksum.empty() || checksum != state.tokens.GetTrkChecksum()) continue;
        // Created with the first note worth saving, so no empty chunk is written.
        if (!states) states = writer->CreateChild("NoteStates");
        IChunkWriter* child = states ? states->CreateChild("NoteState") : nullptr;
        if (!child) continue;
        child->WriteStringA("TrkName", state.tokens.GetTrkName().c_str());
        child->WriteStringA("TrkChecksum", checksum.c_str());
        child->WriteStringA("Range", state.tokens.GetRange().c_str());
        child->WriteFloat("AttachDist", state.distance);
        child->WritePoint("NoteOffsetPx", state.offset);
    }
    m_checksums.clear();
}

void CTrackPosGraph::LoadNoteStates(IChunkReader* reader, const std::string& noteClass)
{
    CTMNoteContainer* notes = m_map->GetNoteContainer();
    if (!notes || !reader->IsNamed("NoteStates")) return;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed("NoteState")) continue;
        std::string name, checksum, range;
        CTMNoteState state;
        // A state with any value missing is skipped whole. The checksum is taken as stored;
        // SaveNoteStates is what compares it with the track's.
        if (!child->ReadString("TrkName", name) || !child->ReadString("TrkChecksum", checksum)
            || !child->ReadString("Range", range) || !child->ReadFloat("AttachDist", state.distance)
            || !child->ReadPoint("NoteOffsetPx", state.offset))
            continue;
        state.tokens.SetTokens(name, checksum, noteClass, range);
        notes->AddState(state);
    }
}

bool CTrackPosGraph::Load(IChunkReader* reader)
{
    if (!CGraphControl::Load(reader)) return false;
    // Starts at 0, the oldest form. Below version 1 "Default Sections" is renamed, at version 1
    // "Sections" is, and from version 2 a category called "Sections" keeps its name.
    int version = 0;
    reader->ReadInt("Version", version);
    reader->ReadTString("SectCatName", m_sectCatName);
    // Older layouts named the default category differently.
    if ((version < 1 && m_sectCatName == L"Default Sections") || (version == 1 && m_sectCatName == L"Sections"))
        m_sectCatName = L"Default";
    reader->ReadBool("ShowSectLabels", m_showSectLabels);
    reader->ReadBool("ShowSectMarks", m_showSectMarks);
    bool link = true;
    // Called only when the layout has the value; otherwise the link set in the constructor stands.
    if (reader->ReadBool("LinkCursor", link)) SetLinkCursor(link);
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->IsNamed("NoteStates")) LoadNoteStates(child, kSectNameClass);
    }
    m_map->Load(reader);
    RebuildMap();
    return true;
}

void CTrackPosGraph::Save(IChunkWriter* writer)
{
    CGraphControl::Save(writer);
    writer->WriteInt("Version", kVersion);
    if (!m_sectCatName.empty()) writer->WriteTString("SectCatName", m_sectCatName);
    writer->WriteBool("ShowSectLabels", m_showSectLabels);
    writer->WriteBool("ShowSectMarks", m_showSectMarks);
    writer->WriteBool("LinkCursor", GetLinkCursor());
    m_map->Save(writer);
    SaveNoteStates(writer, kSectNameClass);
}

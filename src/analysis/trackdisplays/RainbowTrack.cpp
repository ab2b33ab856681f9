/*
 * Implements a track map gauge that draws a channel's contour along the main range and, with
 * overlays shown, another for the reference range. The two contour channels are created together
 * on first need, the reference one built on the main one, and many handlers do nothing until they
 * exist. Changes of channel, range or scale end in RebuildMap, and UpdateContours supplies the
 * contours for the map. The base graph adds a second cursor and zoom indicator for the reference.
 * Alt with a band's key shows or hides that colour band.
 */
#include "analysis/trackdisplays/RainbowTrack.h"

#include "analysis/trackdisplays/ContourChanPage.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/TrackPosDisplayPP.h"
#include "core/TextConversion.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/bands/BandAxisLegend.h"
#include "display/bands/ManagedBandAxis.h"
#include "display/rangekey/RangeKey.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapMarkers.h"
#include "tracks/map/TrackMap.h"
#include "ui/actions/ActionList.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

constexpr UINT kIdsTypeDisplayName = 11059;
constexpr UINT kIdsDefaultNameFormat = 11029;
constexpr UINT kIdsPropertiesTitle = 6190;
constexpr int kPropertiesHelpId = 39;
constexpr RECT kNewGaugeGrid{0, 0, 80, 80};
constexpr char kReferenceCursor[] = "defaultcursor.1";
constexpr char kZoomBase[] = "defaultzoomind";
constexpr char kMainContour[] = "MainContour";
constexpr char kRefContour[] = "RefContour";
constexpr int kMenuOrder = 910;
constexpr int kCanDrop = 2;
constexpr int kAlreadyShown = 5;

std::string ChannelIdText(CChannel* channel)
{
    // The channel is used unchecked, so callers test it for null first.
    std::string name;
    channel->GetId().GetNameString(name);
    return name;
}

} // namespace

// ---- reference graph ----

bool CTrackPosRefGraph::ShowsReference()
{
    // Gates both the reference cursor and the reference zoom indicator.
    return QueryFlagA() != 0 && ShowsOverlays();
}

void CTrackPosRefGraph::UpdateCursors()
{
    // The base class updates its own cursors first; the rest adds one for the reference.
    CTrackPosGraph::UpdateCursors();
    CTrackMap* map = GetTrackMap();
    if (!map || !IsModeValid() || !GetLinkCursor() || !ShowsReference()) return;
    CRange* reference = GetReferenceRange();
    CMarker* marker = GetCursorMarker();
    float distance = 0.0f;
    // The same cursor marker is converted to a distance within the reference range. If that fails,
    // the reference cursor is left untouched.
    if (!reference || !marker || !GetTrackDistance(reference, marker, distance)) return;
    CTMCursor* cursor = map->GetCursor(kReferenceCursor, 1);
    cursor->SetDistance(distance);
    // Takes the reference's colour from its range key entry; without an entry no colour is set
    // here.
    if (CRangeKeyItem* key = GetRangeKeyItem(GetReferencePortRef(), reference)) cursor->SetColor(key->GetColor(0));
}

void CTrackPosRefGraph::UpdateZoomIndicators()
{
    CTrackPosGraph::UpdateZoomIndicators();
    if (!GetTrackMap() || !IsModeValid() || !GetLinkZoom() || !ShowsReference()) return;
    CRange* zoom = GetZoomRange();
    CRange* reference = GetReferenceRange();
    // Index 1 goes with the reference, as it does for its cursor and contour.
    if (zoom && reference) UpdateZoomIndicator(zoom, reference, kZoomBase, 1);
}

// ---- rainbow track map ----

namespace trackdisplays {

IControl* CreateRainbowTrack(IControlContainer* container)
{
    return CreateTrackComponent<CRainbowTrackPosGauge>(container);
}

} // namespace trackdisplays

CRainbowTrackPosGauge::CRainbowTrackPosGauge() : CTrackPosRefGraph(true)
{
    SetGridRect(kNewGaugeGrid);
    // Uses the map unchecked, so the base constructor must already have made it.
    if (CSizesScheme* sizes = GetTrackMap()->GetSizesScheme()) sizes->CopyFrom(*GetLargeSizesScheme());
}

CRainbowTrackPosGauge::~CRainbowTrackPosGauge()
{
    // Unsubscribing comes before deletion, so nothing the channels send while ending reaches a
    // gauge that is itself being destroyed. The reference channel goes first because it was built
    // on the main one.
    if (m_reference) m_reference->Unsubscribe(this, kContourChanged);
    if (m_main) m_main->Unsubscribe(this, kContourChanged);
    delete m_reference;
    delete m_main;
}

tstring CRainbowTrackPosGauge::GetTypeDisplayName()
{
    return LoadResourceString(kIdsTypeDisplayName);
}

tstring CRainbowTrackPosGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kIdsDefaultNameFormat);
}

void CRainbowTrackPosGauge::EnsureContourChannels()
{
    // Both are created here as a pair, so testing the main one is enough and repeated calls cost
    // nothing.
    if (m_main) return;
    m_main = new CTrackRptMainChan(this);
    m_main->Subscribe(this, kContourChanged);
    // The subscription is already in place, so a notice sent from here can reach OnNotify while
    // the reference channel is still null; UpdateContours checks for that.
    m_main->SetRange(GetMainRange());
    m_reference = new CTrackRptRefChan(m_main);
    m_reference->Subscribe(this, kContourChanged);
    m_reference->SetRange(ShowsOverlays() ? GetReferenceRange() : nullptr);
}

void CRainbowTrackPosGauge::RebindReferenceChannel()
{
    if (!m_reference) return;
    // With overlays hidden the reference channel is given no range at all.
    CRange* range = ShowsOverlays() ? GetReferenceRange() : nullptr;
    BindQuietly(m_reference, range);
}

void CRainbowTrackPosGauge::CopyMainContourChannel(CTrackRptMainChan& templateChannel)
{
    EnsureContourChannels();
    m_main->CopyFrom(templateChannel);
}

int CRainbowTrackPosGauge::CanDropChannel(CChannel* channel)
{
    if (!channel) return 0;
    // Only the main channel is compared, since it is the one a drop would replace.
    if (m_main && IsSameName(m_main->GetChannelName(), ChannelIdText(channel))) return kAlreadyShown;
    return kCanDrop;
}

void CRainbowTrackPosGauge::DropChannel(CChannel* channel)
{
    if (!channel) return;
    EnsureContourChannels();
    // Read before the name changes, so the old quantity can be compared with the new one. With no
    // earlier quantity the scale and bands are left as they are; one that becomes null counts as
    // different.
    IQuantity* before = m_main->GetDescriptor() ? m_main->GetDescriptor()->GetQuantity() : nullptr;
    m_main->SetChannelName(ChannelIdText(channel));
    IQuantity* after = m_main->GetDescriptor() ? m_main->GetDescriptor()->GetQuantity() : nullptr;
    // A channel of another kind of quantity gets bands spread over its own
    // range.
    if (before && before != after) {
        m_main->SetScaleMode(0);
        m_main->ResetBands();
    }
    RebuildMap();
}

void CRainbowTrackPosGauge::SetChannel(CChannel* channel)
{
    if (!channel || !m_main) return;
    m_main->SetChannelName(std::string());
    m_main->SetScaleMode(0);
    m_main->ResetBands();
    RebuildMap();
}

void CRainbowTrackPosGauge::OnAutoScaleOptionsChanged()
{
    if (!m_main) return;
    m_main->ResetScale();
    RebuildMap();
}

void CRainbowTrackPosGauge::OnOverlaysChanged()
{
    // Done before the base handling, so the reference channel already has the right range when
    // that runs.
    RebindReferenceChannel();
    CTrackPosRefGraph::OnOverlaysChanged();
}

void CRainbowTrackPosGauge::OnMainRangeChanged()
{
    CTrackPosRefGraph::OnMainRangeChanged();
    // Before the contour channels exist nothing needs binding; EnsureContourChannels picks up the
    // current range when it makes them.
    if (!m_main) return;
    CRange* range = GetMainRange();
    BindQuietly(m_main, range);
    RebuildMap();
}

void CRainbowTrackPosGauge::OnReferenceRangeChanged()
{
    CTrackPosRefGraph::OnReferenceRangeChanged();
    if (!m_reference) return;
    RebindReferenceChannel();
    RebuildMap();
}

void CRainbowTrackPosGauge::UpdateContours()
{
    CTrackMap* map = GetTrackMap();
    CTrack* track = map ? map->GetTrack() : nullptr;
    if (!track) return;
    const float length = track->GetLength();
    CRange* main = GetMainRange();
    // The tests run left to right, so BuildContours is reached only with a valid mode, a range and
    // a channel.
    const bool mainDrawn = IsModeValid() && main && m_main
                           && BuildContours({m_main}, GetTrackProfile(), main, map, kMainContour, 0, true);
    // When no contour could be built, a single stretch covers the whole track, so a track of
    // length 5000 gets 0 to 5000.
    if (!mainDrawn) map->GetContour(kMainContour, 0)->AddRange({0.0f, length});
    CRange* reference = GetReferenceRange();
    // With overlays hidden or no reference, not even the plain stretch is added for it.
    if (!ShowsOverlays() || !reference) return;
    const bool referenceDrawn = IsModeValid() && m_reference
                                && BuildContours({m_reference}, GetTrackProfile(), reference, map, kRefContour, 1, false);
    if (!referenceDrawn) map->GetContour(kRefContour, 1)->AddRange({0.0f, length});
}

void CRainbowTrackPosGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    // The contour page takes the main channel, so it has to exist before the pages are made.
    EnsureContourChannels();
    dialog->AddPage(new CContourChanPropPage(m_main));
    dialog->AddPage(new CTrackPosDisplayPP(this, !IsHosted(), true));
    dialog->SetLabel(FormatResourceString(kIdsPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kPropertiesHelpId);
}

void CRainbowTrackPosGauge::BuildControlMenu(CVxlPopupMenu* menu)
{
    CTrackPosRefGraph::BuildControlMenu(menu);
    CVxlAction* legend = GetActions()->FindAction(tdgraph::kCmdShowColorLegend);
    // Without the legend action the menu keeps just the base entries.
    if (!legend) return;
    auto item = std::make_unique<CVxlMenuItem>(legend);
    item->SetOrder(kMenuOrder);
    item->SetSeparatorAfter(true);
    menu->AddChild(std::move(item));
}

void CRainbowTrackPosGauge::OnNotify(ISubject* subject, DWORD events)
{
    CTrackPosRefGraph::OnNotify(subject, events);
    // The sender can be either contour channel, since both are subscribed to; other subjects are
    // left to the base class.
    if (subject && subject->GetTypeId() == kContourChannelTypeId && (events & 0x100)) RebuildMap();
}

// Returns true when the key is used up. Windows also sends WM_SYSKEYDOWN for F10 without Alt,
// which is why the Alt flag in the message is tested as well.
bool CRainbowTrackPosGauge::ToggleBandForKey(UINT message, WPARAM key, LPARAM flags)
{
    // Alt as it was when the key went down.
    if (message != WM_SYSKEYDOWN || !(HIWORD(flags) & KF_ALTDOWN)) return false;
    // A negative index means the key stands for no band, so it is left for others to handle.
    const int index = BandIndexFromKey(static_cast<UINT>(key));
    if (index < 0) return false;
    // The key is ours even without a channel or such a band.
    CManagedBandAxis* axis = m_main ? m_main->GetBandAxis() : nullptr;
    if (CColorBand* band = axis ? axis->GetBand(index) : nullptr) band->SetVisible(!band->GetVisible());
    return true;
}

bool CRainbowTrackPosGauge::TranslateAccelerator(MSG* message)
{
    // The base class has first claim on the message, and a key it takes does not toggle a band.
    if (CTrackPosRefGraph::TranslateAccelerator(message)) return true;
    return message && ToggleBandForKey(message->message, message->wParam, message->lParam);
}

bool CRainbowTrackPosGauge::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Alt+digit typed in the map reaches its window, not the accelerators.
    if (!ToggleBandForKey(message, wParam, lParam)) return CTrackPosRefGraph::OnControlMessage(message, wParam, lParam, result);
    // A handled key reports 0 and does not go on to the base class.
    result = 0;
    return true;
}

bool CRainbowTrackPosGauge::Load(IChunkReader* reader)
{
    if (!CTrackPosRefGraph::Load(reader)) return false;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed("ContourChannel")) continue;
        EnsureContourChannels();
        // Only the first such child is read. Without one, no contour channels are created here,
        // and the map is rebuilt all the same.
        m_main->Load(child);
        break;
    }
    RebuildMap();
    return true;
}

void CRainbowTrackPosGauge::Save(IChunkWriter* writer)
{
    CTrackPosRefGraph::Save(writer);
    // A gauge whose channels were never created writes nothing for them. The reference channel is
    // not saved itself, as it is made anew from the main one.
    if (m_main) m_main->Save(writer);
}

/*
 * Draws a track report: a map whose contours and notes come from channels that the report owns. It
 * keeps main contour channels, a reference channel built on each main one, and note channels. The
 * setters and Load fill these lists, subscribe to the channels and ask for a map rebuild; range
 * changes and channel notices lead back to that same rebuild. UpdateContours and
 * UpdateSectionLabels turn the lists into what the map shows. Reference channels hold on to main
 * ones, so those two lists are released and created together.
 */
#include "analysis/trackdisplays/TrackReport.h"

#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackPosDisplayPP.h"
#include "analysis/trackdisplays/TrackReportPages.h"
#include "core/OwnedList.h"
#include "data/markers/Range.h"
#include "tracks/SizesScheme.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "tracks/map/Contours.h"
#include "tracks/map/MapNotes.h"
#include "tracks/map/MapTexts.h"
#include "tracks/map/TrackMap.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/dialogs/VxlPagedResetDialog.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace trackdisplays;

namespace {

constexpr UINT kIdsTypeDisplayName = 11056;
constexpr UINT kIdsDefaultNameFormat = 11030;
constexpr UINT kIdsPropertiesTitle = 6190;
constexpr UINT kIdsNotes = 11203;
constexpr int kPropertiesHelpId = 38;
constexpr RECT kNewReportGrid{0, 0, 80, 80};
constexpr char kMainContour[] = "MainContour";
constexpr char kRefContour[] = "RefContour";
constexpr char kNoteKey[] = "CTrackReportCtrl.notekey";
constexpr int kBottomEdge = 3;
constexpr int kMenuOrder = 920;
// The same bit that OnNotify tests as 0x100. Subscribe and Unsubscribe must use one mask, and a
// different bit here would keep channel changes from reaching the rebuild.
constexpr DWORD kChannelMask = 256;

std::unique_ptr<CVxlMenuItem> MenuItem(CVxlAction* action, bool before, bool after)
{
    auto item = std::make_unique<CVxlMenuItem>(action);
    item->SetOrder(kMenuOrder);
    item->SetSeparatorBefore(before);
    item->SetSeparatorAfter(after);
    return item;
}

} // namespace

namespace trackdisplays {

IControl* CreateTrackReport(IControlContainer* container)
{
    return CreateTrackComponent<CTrackReportCtrl>(container);
}

} // namespace trackdisplays

CTrackReportCtrl::CTrackReportCtrl() : CTrackPosRefGraph(true)
{
    SetGraphFlag(kLinkZoom, false);
    SetGridRect(kNewReportGrid);
    if (CSizesScheme* sizes = GetTrackMap()->GetSizesScheme()) sizes->CopyFrom(*GetLargeSizesScheme());
    if (CTMNoteContainer* notes = GetTrackMap()->GetNoteContainer())
        notes->ManualPlacementEvent.AppendHandler(MakeEventHandler(this, &CTrackReportCtrl::UpdateNotePlacementAction));
    // Starts disabled, as there is no track yet; OnMainRangeChanged enables it once GetTrack finds
    // one. The check mark means automatic placement, so it is the inverse of the manual flag.
    CVxlAction* placement = GetActions()->AddAction(kCmdAutoNotePlacement, -1, 1);
    placement->OnExecute.SetOwned(MakeActionEvent(this, &CTrackReportCtrl::OnAutoNotePlacement));
    placement->SetEnabled(false);
    placement->SetChecked(!GetManualNotePlacement());
}

// Unsubscribes while the report is still whole, before the channel lists are destroyed as members.
CTrackReportCtrl::~CTrackReportCtrl()
{
    ReleaseContourChannels();
    ReleaseNoteChannels();
}

tstring CTrackReportCtrl::GetTypeDisplayName()
{
    return LoadResourceString(kIdsTypeDisplayName);
}

tstring CTrackReportCtrl::GetDefaultNameFormat()
{
    return LoadResourceString(kIdsDefaultNameFormat);
}

// An unchanged group returns early, so applying the properties without a new selection costs no
// rebuild here.
void CTrackReportCtrl::SetReportGroup(const tstring& group)
{
    if (group == m_reportGroup) return;
    m_reportGroup = group;
    RebuildMap();
}

// Looks up the last part of the group path. With "A:B:C" the last colon is at 3, so the name is
// "C"; without a colon the whole text is the name. An empty group, a trailing colon or a missing
// track gives null.
CTrackSectionCat* CTrackReportCtrl::GetSectionCategory() const
{
    const size_t colon = m_reportGroup.rfind(L':');
    const tstring name = colon == tstring::npos ? m_reportGroup : tstring(m_reportGroup.substr(colon + 1));
    CTrack* track = GetTrack();
    return !name.empty() && track ? track->FindSectionCategory(name) : nullptr;
}

void CTrackReportCtrl::ReleaseNoteChannels()
{
    for (const auto& channel : m_notes) channel->Unsubscribe(this, kChannelMask);
    m_notes.clear();
}

void CTrackReportCtrl::ReleaseContourChannels()
{
    // The reference channels read the main ones: they go first.
    for (const auto& channel : m_refs) channel->Unsubscribe(this, kChannelMask);
    m_refs.clear();
    for (const auto& channel : m_mains) channel->Unsubscribe(this, kChannelMask);
    m_mains.clear();
}

// Takes ownership and returns a borrowed pointer, valid until ReleaseNoteChannels. Callers set up
// the channel first: the subscription made here comes last, so the setup does not reach OnNotify
// through it.
CTrackRptNoteChan* CTrackReportCtrl::AddNoteChannel(std::unique_ptr<CTrackRptNoteChan> channel)
{
    channel->Subscribe(this, kChannelMask);
    return m_notes.emplace_back(std::move(channel)).get();
}

CTrackRptMainChan* CTrackReportCtrl::AddContourChannel(std::unique_ptr<CTrackRptMainChan> channel)
{
    channel->Subscribe(this, kChannelMask);
    return m_mains.emplace_back(std::move(channel)).get();
}

// Appends one channel for each main channel, in the same order, and does not clear m_refs itself.
// Call it once the main list is complete and after ReleaseContourChannels, or references would be
// missing or doubled. With overlays off the channels still exist, but with a null range.
void CTrackReportCtrl::CreateReferenceChannels()
{
    CRange* reference = ShowsOverlays() ? GetReferenceRange() : nullptr;
    for (const auto& main : m_mains) {
        auto channel = std::make_unique<CTrackRptRefChan>(main.get());
        channel->SetRange(reference);
        channel->Subscribe(this, kChannelMask);
        m_refs.push_back(std::move(channel));
    }
}

// Copies the given channels and leaves the caller its own. The report's channels are released
// before the copying starts, so the list must not hold pointers to them.
void CTrackReportCtrl::SetNoteChannels(const std::vector<CTrackRptNoteChan*>& channels)
{
    ReleaseNoteChannels();
    for (CTrackRptNoteChan* given : channels) {
        auto channel = std::make_unique<CTrackRptNoteChan>(this);
        channel->CopyFrom(*given);
        channel->SetRange(GetMainRange());
        AddNoteChannel(std::move(channel));
    }
    RebuildMap();
}

// The same contract as SetNoteChannels: the given channels must not be the report's own. The
// reference channels were released with the main ones and are made again from the new list.
void CTrackReportCtrl::SetContourChannels(const std::vector<CTrackRptMainChan*>& channels)
{
    ReleaseContourChannels();
    for (CTrackRptMainChan* given : channels) {
        auto channel = std::make_unique<CTrackRptMainChan>(this);
        channel->CopyFrom(*given);
        channel->SetRange(GetMainRange());
        AddContourChannel(std::move(channel));
    }
    CreateReferenceChannels();
    RebuildMap();
}

// Gives the existing reference channels the current reference range, or null while overlays are
// off. The result says only whether there are reference channels, not whether their range changed.
bool CTrackReportCtrl::RebindReferenceChannels()
{
    CRange* reference = ShowsOverlays() ? GetReferenceRange() : nullptr;
    for (const auto& channel : m_refs) BindQuietly(channel.get(), reference);
    return !m_refs.empty();
}

void CTrackReportCtrl::OnOverlaysChanged()
{
    RebindReferenceChannels();
    CTrackPosRefGraph::OnOverlaysChanged();
}

// The scales are reset on the main channels only, followed by a single rebuild; without main
// channels there is nothing to redraw.
void CTrackReportCtrl::OnAutoScaleOptionsChanged()
{
    for (const auto& channel : m_mains) channel->ResetScale();
    if (!m_mains.empty()) RebuildMap();
}

// The base class goes first, and the range is read after it. The channels are bound through
// BindQuietly so that the single rebuild below serves them together.
void CTrackReportCtrl::OnMainRangeChanged()
{
    CTrackPosRefGraph::OnMainRangeChanged();
    CRange* main = GetMainRange();
    for (const auto& channel : m_mains) BindQuietly(channel.get(), main);
    for (const auto& channel : m_notes) BindQuietly(channel.get(), main);
    if (CVxlAction* placement = GetActions()->FindAction(kCmdAutoNotePlacement)) placement->SetEnabled(GetTrack() != nullptr);
    // One rebuild for all the channels.
    if (!m_mains.empty() || !m_notes.empty()) {
        ++m_rebindRebuilds;
        RebuildMap();
    }
}

void CTrackReportCtrl::OnReferenceRangeChanged()
{
    CTrackPosRefGraph::OnReferenceRangeChanged();
    if (RebindReferenceChannels()) RebuildMap();
}

// Stores the group directly instead of through SetReportGroup, so no rebuild is asked for here. A
// mode without a "ReportGroup" entry leaves the present group as it is.
bool CTrackReportCtrl::ApplyModeSettings(IChunkReader* mode)
{
    if (!CTrackPosRefGraph::ApplyModeSettings(mode)) return false;
    tstring group;
    if (mode->ReadTString("ReportGroup", group)) m_reportGroup = group;
    return true;
}

// Builds the main contour in slot 0 and, when there is a reference range, the reference contour in
// slot 1. If the mode is invalid, the main range is missing or BuildContours returns false, one
// range over the whole track takes its place: a track of length 5000 gets {0, 5000}. Without a
// reference the method ends before slot 1.
void CTrackReportCtrl::UpdateContours()
{
    CTrackMap* map = GetTrackMap();
    CTrack* track = map ? map->GetTrack() : nullptr;
    if (!track) return;
    const float length = track->GetLength();
    CRange* main = GetMainRange();
    CRange* reference = ShowsOverlays() ? GetReferenceRange() : nullptr;
    const CContourChanList mains = Borrowed<CTrackRptContourChanBase>(m_mains);
    if (!(IsModeValid() && main && BuildContours(mains, GetTrackProfile(), main, map, kMainContour, 0, true)))
        map->GetContour(kMainContour, 0)->AddRange({0.0f, length});
    if (!reference) return;
    const CContourChanList refs = Borrowed<CTrackRptContourChanBase>(m_refs);
    if (!(IsModeValid() && BuildContours(refs, GetTrackProfile(), reference, map, kRefContour, 1, false)))
        map->GetContour(kRefContour, 1)->AddRange({0.0f, length});
}

// Runs after the base class has made its labels. The note channels share one custom key, whose
// title and edge are set before the channels add their notes to it.
void CTrackReportCtrl::UpdateSectionLabels()
{
    CTrackPosRefGraph::UpdateSectionLabels();
    CTrackMap* map = GetTrackMap();
    if (!map || !IsModeValid() || m_notes.empty()) return;
    CTMCustomKey* key = map->GetCustomKey(kNoteKey);
    if (!key) return;
    key->SetTitle(LoadResourceString(kIdsNotes));
    key->SetEdge(kBottomEdge);
    for (const auto& channel : m_notes) channel->CreateNotes(map, key);
}

void CTrackReportCtrl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    dialog->AddPage(new CTrackReportChannelsPP(this));
    dialog->AddPage(new CTrackPosDisplayPP(this, !IsHosted(), false));
    dialog->SetLabel(FormatResourceString(kIdsPropertiesTitle, GetTypeDisplayName().c_str()).c_str());
    dialog->SetHelpId(kPropertiesHelpId);
}

CVxlPagedDialog* CTrackReportCtrl::CreatePropertiesDialog()
{
    auto* dialog = new CVxlPagedResetDialog;
    AddPropertyPages(dialog);
    return dialog;
}

// The separator flags frame the placement item on both sides and close the group after the colour
// legend, so the two legend items stand together. An action that is not found is left out.
void CTrackReportCtrl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CTrackPosRefGraph::BuildControlMenu(menu);
    CActionList* actions = GetActions();
    if (CVxlAction* placement = actions->FindAction(kCmdAutoNotePlacement)) menu->AddChild(MenuItem(placement, true, true));
    if (CVxlAction* data = actions->FindAction(tdgraph::kCmdShowDataLegend)) menu->AddChild(MenuItem(data, false, false));
    if (CVxlAction* color = actions->FindAction(tdgraph::kCmdShowColorLegend)) menu->AddChild(MenuItem(color, false, true));
}

// Only notices with the channel bit from a contour or note channel rebuild the map. For example,
// events 0x101 pass the bit test and 0x0FF do not.
void CTrackReportCtrl::OnNotify(ISubject* subject, DWORD events)
{
    CTrackPosRefGraph::OnNotify(subject, events);
    if (!subject || !(events & 0x100)) return;
    const int type = subject->GetTypeId();
    if (type == kContourChannelTypeId || type == kNoteChannelTypeId) RebuildMap();
}

// Flips the flag only. The check mark follows in UpdateNotePlacementAction, the handler of the
// map's ManualPlacementEvent.
int CTrackReportCtrl::OnAutoNotePlacement(CVxlAction*)
{
    SetManualNotePlacement(!GetManualNotePlacement());
    return 1;
}

int CTrackReportCtrl::UpdateNotePlacementAction(INT_PTR, INT_PTR, INT_PTR)
{
    if (CVxlAction* placement = GetActions()->FindAction(kCmdAutoNotePlacement))
        placement->SetChecked(!GetManualNotePlacement());
    return 0;
}

// If the base class fails, the present channels stay untouched. Otherwise each stored channel is
// loaded and given the main range before it is added. Reference channels come after the loop,
// because they are built from the finished main list.
bool CTrackReportCtrl::Load(IChunkReader* reader)
{
    if (!CTrackPosRefGraph::Load(reader)) return false;
    // A report loaded again (revert, paste) takes the stored channels in
    // place of its own, never beside them.
    ReleaseContourChannels();
    ReleaseNoteChannels();
    CRange* main = GetMainRange();
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (child->IsNamed("ContourChannel")) {
            auto channel = std::make_unique<CTrackRptMainChan>(this);
            channel->Load(child);
            channel->SetRange(main);
            AddContourChannel(std::move(channel));
        } else if (child->IsNamed("NoteChannel")) {
            auto channel = std::make_unique<CTrackRptNoteChan>(this);
            channel->Load(child);
            channel->SetRange(main);
            AddNoteChannel(std::move(channel));
        } else if (child->IsNamed("Notes")) {
            tstring group;
            if (child->ReadTString("ReportGroup", group)) SetReportGroup(group);
        }
    }
    CreateReferenceChannels();
    RebuildMap();
    return true;
}

// Reference channels are not written, since Load derives them again from the main ones. The group
// goes into a "Notes" chunk even when it is empty.
void CTrackReportCtrl::Save(IChunkWriter* writer)
{
    CTrackPosRefGraph::Save(writer);
    for (const auto& channel : m_mains) channel->Save(writer);
    if (IChunkWriter* notes = writer->CreateChild("Notes")) notes->WriteTString("ReportGroup", m_reportGroup);
    for (const auto& channel : m_notes) channel->Save(writer);
}

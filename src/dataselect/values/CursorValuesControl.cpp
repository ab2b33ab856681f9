/*
 * Keeps the cursor-values window in step with its data ports, a linked graph and the watched
 * channels. A moved cursor or datum only updates the marker times held in the columns; changed
 * ranges, channels or view modes mark the window dirty, so that columns and rows are built again.
 * Both ways end in one posted message, whose handling rebuilds if needed and then paints, so a
 * burst of changes costs one pass. The datum measure follows the linked graph: it is kept as a
 * preference while the datum is hidden and restored when it shows. Column widths and splitter
 * position are saved with the window, the view mode as a preference.
 */
#include "dataselect/values/CursorValuesControl.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "analysis/session/DelvarSession.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/IDataArray.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeList.h"
#include "data/markers/TimeText.h"
#include "core/AppContext.h"
#include "dataselect/LogChannels.h"
#include "dataselect/values/CursorValuesView.h"
#include "display/ports/DataPort.h"
#include "interfaces/host/HostServices.h"
#include "interfaces/host/IAppContext.h"
#include "interfaces/window/AppMessages.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "dataselect/ChannelMenu.h"
#include "ui/splitter/VxlHSplitterPanel.h"

namespace {

constexpr int kValuesName = 11700;
constexpr int kTimeCode = 8;
// Both SaveTo and LoadFrom go by this name; changing it would leave existing saved settings
// unread.
constexpr char kChunkName[] = "CursorWindow";

tstring ResourceText(int id)
{
    tstring text;
    text.LoadFromResource(id);
    return text;
}

constexpr BYTE kCheckStyle = 1;
// The id finds the action again in UpdateActions, and the measure travels as the action's user
// value, so one handler serves the whole table.
struct MeasureAction {
    int id;
    int bitmap;
    int measure;
};
constexpr MeasureAction kMeasureActions[] = {
    {13945, 6350, CCursorValuesControl::kMainCursorValue},
    {13946, 6430, CCursorValuesControl::kDatumCursorValue},
    {13947, 6431, CCursorValuesControl::kDeltaValue},
};
// Same scheme as the measure actions, with the view mode as the user value.
struct ViewAction {
    int id;
    int bitmap;
    int mode;
};
constexpr ViewAction kViewActions[] = {
    {1815, 6440, CCursorValuesControl::kCategoryAlphabetic},
    {1816, 6447, CCursorValuesControl::kCategoryLogged},
    {1817, 6370, CCursorValuesControl::kListAlphabetic},
};
constexpr DWORD kSubjectDestroyed = 0x4;
// A title or display change has to reach the rows, which carry the channels' names and units.
constexpr DWORD kChannelListingEvents = kNotifyDestroyed | kEventTitleChanged | kEventDisplayChanged;
// Destruction is included because the linked graph is held by a plain pointer, which OnNotify must
// clear.
constexpr DWORD kGraphEvents = kSubjectDestroyed | tdgraph::kEventDatumShown | tdgraph::kEventChannels |
                               tdgraph::kEventStatusView | tdgraph::kEventActivePane | tdgraph::kEventActiveTrace;
constexpr wchar_t kViewPreference[] = L"ValuesWindowView";
// The host's table gives the preference this default.
constexpr int kViewDefault = CCursorValuesControl::kCategoryLogged;
constexpr wchar_t kMeasurePreference[] = L"ValuesDatumMeasure";
// The host's table gives the preference this default.
constexpr int kMeasureDefault = CCursorValuesControl::kDeltaValue;

// Null when there is no application context; callers then use their defaults or skip the write.
IPrefsMgr* Preferences()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetPrefsMgr() : nullptr;
}

int StoredDatumMeasure()
{
    IPrefsMgr* prefs = Preferences();
    return prefs ? prefs->GetIntOr(kMeasurePreference, kMeasureDefault) : kMeasureDefault;
}

void StoreDatumMeasure(int measure)
{
    if (IPrefsMgr* prefs = Preferences()) prefs->SetInt(kMeasurePreference, measure);
}

// Writes widths the way ParseColumnWidths reads them: 120 and 60 become "120:60". No widths give
// an empty text.
std::string JoinWidths(const std::vector<int>& widths)
{
    std::string text;
    for (int width : widths) {
        if (!text.empty()) text += ':';
        text += std::to_string(width);
    }
    return text;
}

} // namespace

// Reads at most kMaxSavedWidths widths, each brought into 0 to kMaxColumnWidth. "120:60:abc" gives
// 120, 60 and 0 if the limits allow. An empty text gives a single 0, not an empty list.
std::vector<int> ParseColumnWidths(const std::string& text)
{
    std::vector<int> widths;
    size_t start = 0;
    // The "or equal" lets an empty last field count: "120:" gives 120 and 0. After the last field,
    // start lies one past the size and the loop ends.
    while (start <= text.size() && widths.size() < kMaxSavedWidths) {
        const size_t end = std::min(text.find(':', start), text.size());
        // A field without digits reads as 0, and a number too large for long comes back as its
        // limit, which the clamp then cuts down.
        const long width = std::strtol(text.substr(start, end - start).c_str(), nullptr, 10);
        widths.push_back(static_cast<int>(std::clamp<long>(width, 0, kMaxColumnWidth)));
        start = end + 1;
    }
    return widths;
}

CCursorValuesControl::CCursorValuesControl(CDelvarSession* session)
    : m_session(session),
      m_cursor(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Cursor", kMarkerPort))),
      m_datum(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Datum", kMarkerPort))),
      m_main(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Main", kRangeListPort))),
      m_referenceRanges(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Reference", kRangeListPort))),
      m_overlayRanges(AddDataPortRef(std::make_unique<CDataPortRef>(tstring(), "Overlay", kRangeListPort))),
      m_channelMenu(std::make_unique<CChannelMenu>())
{
    SetName(GetDefaultNameFormat());
    for (const auto& [id, bitmap, measure] : kMeasureActions) {
        CVxlAction* action = GetActions()->AddAction(id, bitmap, kCheckStyle);
        // The shared handler reads this value to learn which measure was picked.
        action->SetUserValue(measure);
        action->OnExecute = MakeActionEvent(this, &CCursorValuesControl::OnDatumMeasure);
    }
    for (const auto& [id, bitmap, mode] : kViewActions) {
        CVxlAction* action = GetActions()->AddAction(id, bitmap, kCheckStyle);
        action->SetUserValue(mode);
        action->OnExecute = MakeActionEvent(this, &CCursorValuesControl::OnViewMode);
    }
    AddChannelActions();
    CreateTrackGraph();
    // Comes after the actions are added, since it finds them by id to set their check marks and
    // enabled states.
    UpdateActions();
}

// Moves the subscription from the old graph to the new one. The control is kept whatever its type,
// but only an XY control is listened to or can offer a datum.
void CCursorValuesControl::SetLinkedGraph(IControl* graph)
{
    if (graph == m_linked) return;
    // Must run before m_linked changes, because the check asks the old graph; the user's choice is
    // kept only if that graph was showing its datum.
    if (LinkedGraphShowsDatum()) StoreDatumMeasure(m_measure);
    if (auto* old = dynamic_cast<CXYControl*>(m_linked)) old->Unsubscribe(this, 0);
    m_linked = graph;
    if (auto* linked = dynamic_cast<CXYControl*>(m_linked)) linked->Subscribe(this, kGraphEvents);
    // Without a visible datum the other measures would have nothing to show, so the window falls
    // back to the cursor's value.
    SetDatumMeasure(LinkedGraphShowsDatum() ? StoredDatumMeasure() : kMainCursorValue);
    SetDirty();
}

void CCursorValuesControl::OnNotify(ISubject* subject, DWORD event)
{
    // Both sides are compared as ISubject pointers, since with several bases an object's address
    // can differ from that of its ISubject part.
    if (m_watchedChannels && subject == static_cast<ISubject*>(m_watchedChannels)) {
        if (event & kSubjectDestroyed)
            m_watchedChannels = nullptr;
        else
            SetDirty();   // a channel's title, unit or display: the rows say it anew
        return;
    }
    if (!m_linked || subject != static_cast<ISubject*>(dynamic_cast<CXYControl*>(m_linked))) return;
    // m_linked is cleared first because SetDatumMeasure leads to UpdateActions, which asks the
    // linked graph about its datum.
    if (event & kSubjectDestroyed) {
        m_linked = nullptr;
        SetDatumMeasure(kMainCursorValue);
        return;
    }
    if (event & tdgraph::kEventDatumShown) OnDatumShownChanged();
    // Its traces, status strip, active pane or trace changed: the graph's,
    // status and datum rows again.
    if (event & (tdgraph::kEventChannels | tdgraph::kEventDatumShown | tdgraph::kEventStatusView |
                 tdgraph::kEventActivePane | tdgraph::kEventActiveTrace))
        SetDirty();
}

// Leaves the old block before joining the new one. Passing null just stops watching, as the
// destructor does; passing the same block again does not subscribe twice.
void CCursorValuesControl::WatchChannels(CChannelBlock* block)
{
    if (block == m_watchedChannels) return;
    if (m_watchedChannels) m_watchedChannels->Unsubscribe(this, 0);
    m_watchedChannels = block;
    if (m_watchedChannels) m_watchedChannels->Subscribe(this, kChannelListingEvents);
}

// Showing the datum brings back the stored measure; hiding it stores the present one and goes back
// to the cursor's value.
void CCursorValuesControl::OnDatumShownChanged()
{
    // A hidden datum's port tells nobody of its moves: read it again.
    for (CursorValuesColumn& column : m_columns) UpdateDatum(column);
    if (LinkedGraphShowsDatum()) {
        SetDatumMeasure(StoredDatumMeasure());
    } else {
        // The store has to come first, as the next call overwrites m_measure.
        StoreDatumMeasure(m_measure);
        SetDatumMeasure(kMainCursorValue);
    }
    RedrawValues();
}

bool CCursorValuesControl::LinkedGraphShowsDatum() const
{
    auto* graph = dynamic_cast<CXYControl*>(m_linked);
    return graph && graph->GetShowDatum();
}

void CCursorValuesControl::SetDatumMeasure(int measure)
{
    // A preference may hold any number, so it is forced into the valid span. This relies on
    // kMainCursorValue being the lowest measure and kDeltaValue the highest; a measure added
    // outside them would be cut off.
    m_measure = std::clamp(measure, static_cast<int>(kMainCursorValue), static_cast<int>(kDeltaValue));
    UpdateActions();
}

// Brings check marks and enabled states in line with the current measure and view mode. While no
// datum is shown, only the main cursor measure can be picked.
void CCursorValuesControl::UpdateActions()
{
    const bool datum = LinkedGraphShowsDatum();
    for (const auto& [id, bitmap, measure] : kMeasureActions) {
        CVxlAction* action = GetActions()->FindAction(id);
        if (!action) continue;
        action->SetChecked(measure == m_measure);
        action->SetEnabled(measure == kMainCursorValue || datum);
    }
    for (const auto& [id, bitmap, mode] : kViewActions)
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetChecked(mode == m_viewMode);
}

// Any unknown mode becomes kCategoryAlphabetic. Picking the current mode again returns early and
// so causes no rebuild.
void CCursorValuesControl::SetViewMode(int mode)
{
    mode = mode == kCategoryLogged || mode == kListAlphabetic ? mode : kCategoryAlphabetic;
    if (mode == m_viewMode) return;
    m_viewMode = mode;
    UpdateActions();
    SetDirty();
}

int CCursorValuesControl::OnViewMode(CVxlAction* action)
{
    SetViewMode(static_cast<int>(action->GetUserValue()));
    return 0;
}

// A redraw without a rebuild is enough: rows and columns stay the same, and GetNumber reads the
// measure for each cell. The choice reaches the preferences only when the datum is hidden or
// another graph is linked.
int CCursorValuesControl::OnDatumMeasure(CVxlAction* action)
{
    SetDatumMeasure(action->GetUserValue());
    RedrawValues();
    return 0;
}

// Unsubscribes first, so that neither the channels nor the graph keep a pointer to this control.
// Terminate may already have released the panes and the track graph, so both calls must bear being
// made twice.
CCursorValuesControl::~CCursorValuesControl()
{
    WatchChannels(nullptr);
    if (auto* linked = dynamic_cast<CXYControl*>(m_linked)) linked->Unsubscribe(this, 0);
    DestroyPanes();
    ReleaseTrackGraph();
}

tstring CCursorValuesControl::GetDefaultNameFormat()
{
    return ResourceText(kValuesName);
}

// Once the view is gone, RedrawValues and Refresh return at once, so late notifications do no
// painting.
void CCursorValuesControl::Terminate()
{
    CControl::Terminate();
    DestroyPanes();
    m_view.reset();
    ReleaseTrackGraph();
}

// Null when the port is unbound, is of another type or has no value; MarkerTimeIn takes that as an
// invalid time.
CMarker* CCursorValuesControl::GetCursorMarker() const
{
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(m_cursor->GetPort());
    CMarker* marker = nullptr;
    return port && port->GetValue(&marker) ? marker : nullptr;
}

CMarker* CCursorValuesControl::GetDatumMarker() const
{
    auto* port = dynamic_cast<CDataPortT<CMarker>*>(m_datum->GetPort());
    CMarker* marker = nullptr;
    return port && port->GetValue(&marker) ? marker : nullptr;
}

// Serves the main, reference and overlay ports alike; null stands for no list and differs from a
// list that is empty.
CRangeList* CCursorValuesControl::GetRangeList(CDataPortRef* reference) const
{
    auto* port = dynamic_cast<CDataPortT<CRangeList>*>(reference->GetPort());
    CRangeList* list = nullptr;
    return port && port->GetValue(&list) ? list : nullptr;
}

// The first range of the main list is the main one; further ranges in that list get no column.
CRange* CCursorValuesControl::GetMainRange() const
{
    CRangeList* list = GetRangeList(m_main);
    return list && !list->empty() ? list->front() : nullptr;
}

// Sorts port changes by cost. A new cursor or datum value updates times in the existing columns;
// binding, unbinding or a changed range list leads to a full rebuild.
void CCursorValuesControl::OnDataPortChanged(void* sender, CDataPort* port, int flags)
{
    CControl::OnDataPortChanged(sender, port, flags);
    if (!port) return;
    // Columns waiting to be built again may name ranges that are gone: the
    // rebuild reads the cursor and the datum itself.
    const bool marker = port == m_cursor->GetPort() || port == m_datum->GetPort();
    if (marker && m_dirty && (flags & kPortValueChanged) && !(flags & kPortUnbound)) {
        RedrawValues();
        return;
    }
    // The cached sample arrays stay valid when the cursor moves, so only each column's time and
    // its statistics flag change.
    if (port == m_cursor->GetPort() && (flags & kPortValueChanged) && !(flags & kPortUnbound)) {
        for (CursorValuesColumn& column : m_columns) UpdateCursor(column);
        RedrawValues();
        return;
    }
    if (port == m_datum->GetPort() && (flags & kPortValueChanged) && !(flags & kPortUnbound)) {
        for (CursorValuesColumn& column : m_columns) UpdateDatum(column);
        RedrawValues();
        return;
    }
    // A bound, unbound or changed range list, or a cursor port that came or
    // went: rows and columns again.
    SetDirty();
}

// The flag stays set while there is no window, so the rebuild happens at the first Refresh that
// finds one.
void CCursorValuesControl::SetDirty()
{
    m_dirty = true;
    RedrawValues();
}

// Invalidates at once but posts the message only if none is waiting: ten cursor moves before it is
// handled give ten invalidations and one repaint.
void CCursorValuesControl::RedrawValues()
{
    if (!m_view || !m_view->m_hWnd) return;
    m_view->InvalidateValues();
    if (m_redrawPosted) return;
    m_redrawPosted = true;
    ::PostMessageW(m_view->m_hWnd, kMsgRedrawValues, 0, 0);
}

void CCursorValuesControl::OnRedrawPosted()
{
    // Cleared before the work, so that a change arriving during Refresh or painting can post a new
    // message instead of being lost.
    m_redrawPosted = false;
    Refresh();
    if (m_view) m_view->PaintNow();
}

// Rebuilds only if dirty. The flag is cleared first, so that a SetDirty during the rebuild calls
// for another one.
void CCursorValuesControl::Refresh()
{
    if (!m_dirty || !m_view || !m_view->m_hWnd) return;
    m_dirty = false;
    // Widths just read replace what the columns show; otherwise the user's
    // own widths are kept.
    if (!m_autoFit && !m_widthsLoaded) StoreColumnWidths(m_view->GetColumnWidths());
    // Loaded widths take priority for one rebuild only; after that the view's own widths are
    // picked up again.
    m_widthsLoaded = false;
    // The old widths must be stored before this, because StoreColumnWidths checks them against the
    // old columns.
    BuildColumns();
    BuildRows();
    m_view->Rebuild();
}

// The saved single-range widths plus a vertical scroll bar; with no widths saved, the scroll bar
// alone.
int CCursorValuesControl::GetPreferredWidth() const
{
    int width = ::GetSystemMetrics(SM_CXVSCROLL);
    for (int column : m_singleWidths) width += column;
    return width;
}

// Widths that don't match the present columns are dropped, since they would belong to another
// layout. Label and main range make two columns and use the single set; one overlay more makes
// three and uses the multi set.
void CCursorValuesControl::StoreColumnWidths(const std::vector<int>& widths)
{
    if (widths.empty() || widths.size() != m_columns.size()) return;
    std::vector<int>& target = widths.size() > 2 ? m_multiWidths : m_singleWidths;
    target = widths;
}

// Replaces all columns, which also drops their cached arrays and statistics. The reference column
// is remembered by its range, because its index may change; that old pointer is only compared,
// never followed, as the range may be gone.
void CCursorValuesControl::BuildColumns()
{
    CRange* oldReference = m_reference >= 0 && m_reference < static_cast<int>(m_columns.size())
                               ? m_columns[static_cast<size_t>(m_reference)].range
                               : nullptr;
    m_columns.clear();
    m_reference = -1;
    CursorValuesColumn label;
    label.kind = CursorValuesColumn::kLabel;
    label.title = L"Channels        ";
    label.range = GetMainRange();
    m_columns.push_back(label);
    // A null range adds nothing, so without a main range the list is filled up to two columns
    // further down.
    auto addData = [this](CRange* range, int kind) {
        if (!range) return;
        CursorValuesColumn column;
        column.kind = kind;
        column.range = range;
        column.title = range->GetName();
        UpdateCursor(column);
        UpdateDatum(column);
        m_columns.push_back(std::move(column));
    };
    // The main range goes first, which puts it right after the label column.
    addData(GetMainRange(), CursorValuesColumn::kMain);
    // The session's own switch: the root container has no host to ask.
    if (m_session ? m_session->AreOverlaysEnabled() != 0 : ShowsOverlays()) {
        if (CRangeList* list = GetRangeList(m_referenceRanges))
            for (CRange* range : *list) addData(range, CursorValuesColumn::kReference);
        if (CRangeList* list = GetRangeList(m_overlayRanges))
            for (CRange* range : *list) addData(range, CursorValuesColumn::kOverlay);
    }
    while (m_columns.size() < 2) m_columns.push_back(CursorValuesColumn{});
    // The reference stays on its range while that range keeps a column.
    for (size_t i = 1; oldReference && i < m_columns.size(); ++i)
        if (m_columns[i].range == oldReference) m_reference = static_cast<int>(i);
}

// A marker at the same offset from this range's start as from its own
// origin, so that laps are compared at equal offsets.
bool CCursorValuesControl::MarkerTimeIn(CMarker* marker, const CRange* range, double& time)
{
    time = 0;
    if (!marker || !range) return false;
    // The marker itself is used for the calculation, so its parent is put back before returning. A
    // marker 300 after its own origin, hung on a range that starts at 1,000, gives 1,300.
    CMarker* parent = marker->GetParent();
    marker->SetParent(range->GetStartMarker());
    const bool valid = marker->GetAbsoluteTime(time);
    marker->SetParent(parent);
    return valid;
}

// Also voids the statistics, as their interval ends at the cursor.
void CCursorValuesControl::UpdateCursor(CursorValuesColumn& column)
{
    column.statisticsTried = false;
    column.cursorValid = MarkerTimeIn(GetCursorMarker(), column.range, column.cursorTime);
}

void CCursorValuesControl::UpdateDatum(CursorValuesColumn& column)
{
    column.statisticsTried = false;
    column.datumValid = MarkerTimeIn(GetDatumMarker(), column.range, column.datumTime);
}

// Choosing the reference column a second time clears the reference; columns without data are
// ignored.
void CCursorValuesControl::ToggleReferenceColumn(int column)
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || !m_columns[static_cast<size_t>(column)].IsData())
        return;
    m_reference = m_reference == column ? -1 : column;
    if (m_view) m_view->UpdateHeaders();
    RedrawValues();
}

// Reads the first matching child and ignores later ones. A missing chunk is no failure: only a
// null reader gives false.
bool CCursorValuesControl::LoadFrom(IChunkReader* reader)
{
    if (!reader) return false;
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild()) {
        if (!child->IsNamed(kChunkName)) continue;
        std::string text;
        if (child->ReadString("ColumnWidthsSingle", text)) {
            // Saved widths switch automatic fitting off, and m_widthsLoaded keeps Refresh from
            // overwriting them with what the view shows now.
            m_singleWidths = ParseColumnWidths(text);
            m_autoFit = false;
            m_widthsLoaded = true;
        }
        if (child->ReadString("ColumnWidthsMulti", text)) {
            m_multiWidths = ParseColumnWidths(text);
            m_autoFit = false;
            m_widthsLoaded = true;
        }
        int position = kDefaultSplitterPos;
        child->ReadInt("SplitterPos", position);
        // Any saved position is brought into 0 to 10000 before the panel uses it.
        m_splitterPos = std::clamp(position, 0, 10000);
        if (m_panel) m_panel->SetProportionalPos(m_splitterPos);
        LoadTrack(child);
        IPrefsMgr* prefs = Preferences();
        // The view mode comes from the preferences, not from this chunk, so it is shared by all
        // windows.
        SetViewMode(prefs ? prefs->GetIntOr(kViewPreference, kViewDefault) : kViewDefault);
        // Needed even after SetViewMode, which does nothing when the mode is unchanged, while the
        // loaded widths still call for a rebuild.
        SetDirty();
        break;
    }
    return true;
}

// Does nothing without a writer or when the child chunk can't be made.
void CCursorValuesControl::SaveTo(IChunkWriter* writer)
{
    IChunkWriter* chunk = writer ? writer->CreateChild(kChunkName) : nullptr;
    if (!chunk) return;
    chunk->WriteInt("SplitterPos", GetSplitterPos());
    SaveTrack(chunk);
    if (IPrefsMgr* prefs = Preferences()) {
        prefs->SetInt(kViewPreference, m_viewMode);
        prefs->SavePref(kViewPreference, 1);
    }
    // No widths are written while the columns fit themselves, so loading such a chunk leaves
    // automatic fitting as it is.
    if (m_autoFit) return;
    // Takes the widths on screen into the set for the present layout; without a window, the sets
    // stored last are written.
    if (m_view && m_view->m_hWnd) StoreColumnWidths(m_view->GetColumnWidths());
    chunk->WriteStringA("ColumnWidthsSingle", JoinWidths(m_singleWidths).c_str());
    chunk->WriteStringA("ColumnWidthsMulti", JoinWidths(m_multiWidths).c_str());
}

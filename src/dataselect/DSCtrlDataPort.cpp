/*
 * Holds the ranges chosen for one kind of port and publishes them; the main port also owns the
 * cursor, datum and zoom. After a choice the lists are rebuilt, the zoom and markers are hung from
 * the main range's start marker, and the ports get their values again. Choices are kept beside the
 * ranges with the path of their row, so Reselect can find the ranges again when the rows have
 * changed. Zooming and panning work in absolute positions, in time or distance as the zoom's start
 * marker has it. Listed ranges are watched for destruction.
 */
#include "dataselect/DSCtrlDataPort.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/NumberHelpers.h"
#include "core/notifier/ObserverEvents.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "dataselect/DSCtrlColumns.h"
#include "dataselect/DSCtrlRangePanel.h"
#include "dataselect/DSCtrlRow.h"
#include "display/ports/DataPort.h"
#include "display/rangekey/RangeKey.h"

namespace {

// A zoom within this much of an extent (microseconds or distance units) is
// taken to show that whole extent.
constexpr double kFitTolerance = 50.0;
// A step in turns a width of 1000 into 800. A step out divides by the same factor and gives 1000
// again, unless the log's extent limits it.
constexpr double kZoomFactor = 0.8;
constexpr double kPanFraction = 0.2;
constexpr double kCursorStepsPerZoom = 1000.0;

// The "All" range of the log that holds the range.
CRange* FullRange(CRange* range)
{
    // A missing link anywhere in the chain gives null, so callers need to test just the result.
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    CMarkerBlock* block = layer ? layer->GetMarkerBlock() : nullptr;
    return block ? block->GetAllRange() : nullptr;
}

bool AbsolutePosition(CMarker* marker, bool inTime, double& position)
{
    // A missing marker or distance returns false and leaves position as it was.
    if (!marker) return false;
    if (inTime) return marker->GetAbsoluteTime(position);
    float distance = 0;
    if (!marker->GetAbsoluteDistance(distance)) return false;
    position = distance;
    return true;
}

void SetAbsolutePosition(CMarker* marker, bool inTime, double position)
{
    if (inTime)
        marker->SetAbsoluteTime(position);
    else
        marker->SetAbsoluteDistance(static_cast<float>(position));
}

// A position relative to the marker's parent.
bool RelativePosition(CMarker* marker, bool inTime, double& position)
{
    // Unlike AbsolutePosition this does not test the marker, so it must not be null.
    if (inTime) return marker->GetTime(position);
    float distance = 0;
    if (!marker->GetDistance(distance)) return false;
    position = distance;
    return true;
}

void SetRelativePosition(CMarker* marker, bool inTime, double position)
{
    if (inTime)
        marker->SetTime(position);
    else
        marker->SetDistance(static_cast<float>(position));
}

double Extent(const CRange* range, bool inTime)
{
    return inTime ? range->GetDuration() : range->GetLength();
}

double StartPosition(const CRange* range, bool inTime)
{
    return inTime ? range->GetStartTime() : range->GetStartDistance();
}

} // namespace

CDSCtrlDataPort::CDSCtrlDataPort(CDSCtrlRangePanel* panel, CDataPortSource* source, const char* name, int kind)
    : m_panel(panel), m_source(source), m_name(name), m_kind(kind)
{
    // The plain name carries the selection. The name with ".All" carries the members of the
    // selected ranges' groups, a list that RebuildAll fills for the main port and leaves empty for
    // the other kinds.
    m_allPort = std::make_unique<CRLDataPort>((m_name + ".All").c_str());
    m_selectionPort = std::make_unique<CRLDataPort>(m_name.c_str());
    BindHooks(m_allPort.get());
    BindHooks(m_selectionPort.get());
    if (m_source) {
        m_source->AddPort(m_allPort.get());
        m_source->AddPort(m_selectionPort.get());
    }
    // For the other kinds the cursor, datum and zoom members stay null, which is why the methods
    // below test them before use.
    if (m_kind != kMainPort) return;
    m_cursor = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_cursorPort = std::make_unique<CMarkerDataPort>("Cursor");
    m_cursorPort->SetValue(m_source, m_cursor.get());
    m_cursorPort->SetWriteHook([this] { OnMarkerChanged(); });
    m_datum = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_datumPort = std::make_unique<CMarkerDataPort>("Datum");
    // The datum is disabled and given its first value before its hooks are set, so this setup does
    // not run OnMarkerChanged through them.
    m_datumPort->SetEnabled(false);
    m_datumPort->SetValue(m_source, m_datum.get());
    m_datumPort->SetWriteHook([this] { OnMarkerChanged(); });
    m_datumPort->SetEnableHook([this] { OnMarkerChanged(); });
    m_zoomStart = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_zoomEnd = std::make_unique<CMarker>(nullptr, 0.0, 0.0f);
    m_zoom = std::make_unique<CRange>(m_zoomStart.get(), m_zoomEnd.get(), tstring());
    m_zoomPort = std::make_unique<CRangeDataPort>("Zoom");
    m_zoomPort->SetValue(m_source, m_zoom.get());
    if (m_source) {
        m_source->AddPort(m_cursorPort.get());
        m_source->AddPort(m_datumPort.get());
        m_source->AddPort(m_zoomPort.get());
    }
}

CDSCtrlDataPort::~CDSCtrlDataPort()
{
    // Done first, so that no range can notify an object that is being taken apart.
    Unsubscribe();
    // The source was given raw pointers, so each port is taken out of it before it is destroyed.
    // Kinds other than the main one have null entries here.
    if (m_source)
        for (CDataPort* port : std::initializer_list<CDataPort*>{m_allPort.get(), m_selectionPort.get(), m_cursorPort.get(),
                                                                 m_datumPort.get(), m_zoomPort.get()})
            if (port) m_source->RemovePort(port);
    // The ports go first: they tell their observers while the values live.
    m_cursorPort.reset();
    m_datumPort.reset();
    m_zoomPort.reset();
    m_allPort.reset();
    m_selectionPort.reset();
    // The zoom was built on raw pointers to its two end markers, so it goes while they still
    // exist.
    m_zoom.reset();
}

void CDSCtrlDataPort::BindHooks(CRLDataPort* port)
{
    CDSCtrlRangePanel* panel = m_panel;
    port->m_selectNext = [panel](int, void*) { panel->SelectNextRange(); };
    port->m_selectPrevious = [panel](int, void*) { panel->SelectPreviousRange(); };
    port->m_reselect = [panel](int, void*) { panel->SelectFastest(nullptr); };
    port->m_activate = [panel](int, void*) { panel->Activate(); };
    // Both ports answer with the first range of the selection; the ".All" port does not use the
    // first of its own list.
    port->m_getFirst = [this](int, void* out) {
        if (out) *static_cast<CRange**>(out) = m_selection.GetFirst();
    };
    port->m_select = [panel](int, void* range) { panel->SelectMainRange(static_cast<CRange*>(range)); };
    // The item that shows the range as this port's kind, and no other: a
    // component asks each of its ports in turn for a compared range.
    port->m_getRangeKeyItem = [this, panel](int, void* argument) {
        auto* query = static_cast<CRLDataPort::RangeKeyQuery*>(argument);
        CRangeKey* key = panel->GetRangeKey();
        if (query && key) query->result = key->FindRangeKeyItem(m_kind, query->range);
    };
}

// Both lists are watched: the ports hand out pointers into them.
void CDSCtrlDataPort::Unsubscribe()
{
    for (CRange* range : m_selection) range->Unsubscribe(this, kNotifyDestroyed);
    for (CRange* range : m_allRanges) range->Unsubscribe(this, kNotifyDestroyed);
}

void CDSCtrlDataPort::Subscribe()
{
    for (CRange* range : m_selection) range->Subscribe(this, kNotifyDestroyed);
    for (CRange* range : m_allRanges) range->Subscribe(this, kNotifyDestroyed);
}

void CDSCtrlDataPort::Remember(const tstring& key, CRange* range)
{
    m_chosen.emplace_back(key, range);
}

void CDSCtrlDataPort::Forget(const tstring& key, const CRange* range)
{
    std::erase_if(m_chosen, [&](const CDSCtrlRangeChoice& choice) { return choice.GetPath() == key && choice.StandsFor(range); });
}

CDSCtrlDataPort::SavedNames CDSCtrlDataPort::GetSavedNames() const
{
    SavedNames names;
    for (const CDSCtrlRangeChoice& choice : m_chosen) names.emplace_back(choice.GetPath(), choice.GetDisplayName());
    return names;
}

// The kind decides what a choice does. The main port replaces its range. The reference port holds
// at most one and drops it when it is chosen again: A gives A, A again gives nothing. The others
// collect: A then B gives A, B, and A again leaves B. With force, a range that is already chosen
// stays. Reselect passes notify as false, since it rebuilds everything once at the end.
void CDSCtrlDataPort::Select(CDSCtrlSelectionRow* row, CRange* range, bool notify, bool force)
{
    if (!row || !range) return;
    const tstring key = row->GetPath();
    // Both lists are unsubscribed before the change and subscribed after it, so the watched ranges
    // match the lists whichever branch runs.
    Unsubscribe();
    switch (m_kind) {
    case kMainPort:
        m_selection.Clear();
        m_chosen.clear();
        m_selection.Add(range);
        Remember(key, range);
        break;
    case kReferencePort: {
        // Asked before Clear, which would make the answer false each time and stop a second choice
        // from switching the reference off.
        const bool was = Contains(range);
        m_selection.Clear();
        m_chosen.clear();
        if (!was || force) {
            m_selection.Add(range);
            Remember(key, range);
        }
        break;
    }
    default:
        if (!Contains(range)) {
            m_selection.Add(range);
            Remember(key, range);
        } else if (!force) {
            m_selection.Remove(range);
            Forget(key, range);
        }
        break;
    }
    Subscribe();
    if (notify) Changed();
}

void CDSCtrlDataPort::RemoveRange(CDSCtrlSelectionRow* row, CRange* range, bool notify)
{
    if (!row || !range) return;
    Unsubscribe();
    m_selection.Remove(range);
    Forget(row->GetPath(), range);
    Subscribe();
    if (notify) Changed();
}

void CDSCtrlDataPort::RemoveRanges(CDSCtrlSelectionRow* row, const std::vector<CRange*>& ranges, bool notify)
{
    // Removed one by one without notice, so observers hear of the whole set once.
    for (CRange* range : ranges) RemoveRange(row, range, false);
    if (notify) Changed();
}

void CDSCtrlDataPort::Changed()
{
    // The order matters: the zoom and markers are attached to the first range of the selection,
    // and publishing comes last so that observers read rebuilt lists and an attached zoom.
    RebuildAll();
    AttachZoom();
    AttachMarkers();
    Publish();
}

void CDSCtrlDataPort::Publish()
{
    Notify(false);
    // A port with a column refreshes that column; without one the panel is told directly.
    if (m_column)
        m_column->Refresh();
    else if (m_panel)
        m_panel->OnPortRangeChanged(nullptr);
}

void CDSCtrlDataPort::Restore(const SavedNames& names)
{
    m_chosen.clear();
    // These choices are made from names alone; Reselect looks up their ranges in the panel's rows.
    for (const auto& [path, name] : names) m_chosen.emplace_back(path, name);
    Reselect();
    Publish();
}

void CDSCtrlDataPort::RebuildAll()
{
    Unsubscribe();
    m_allRanges.Clear();
    if (m_kind == kMainPort)
        for (CRange* range : m_selection)
            if (CRangeGroup* group = range->GetRangeGroup())
                for (CRange* member : group->GetRanges()) m_allRanges.Add(member);
    Subscribe();
}

// The choices are taken in the order they were made, so that the ranges
// keep their places in the selection.
void CDSCtrlDataPort::Reselect()
{
    Unsubscribe();
    m_selection.Clear();
    m_allRanges.Clear();
    std::vector<CDSCtrlRangeChoice> chosen;
    // The choices are moved to a local list because Select adds to m_chosen, and for the main port
    // clears it, while the loop runs. A choice whose row is not found is not put back.
    chosen.swap(m_chosen);
    for (const CDSCtrlRangeChoice& choice : chosen) {
        CDSCtrlSelectionRow* row = m_panel ? m_panel->FindSelectionRowByPath(choice.GetPath()) : nullptr;
        if (!row) continue;
        std::vector<CRange*> ranges;
        row->CollectRanges(ranges);
        // With force: two choices that come to one range keep it chosen.
        if (CRange* range = choice.FindIn(ranges)) Select(row, range, false, true);
        // When the main port's choice is not among the row's ranges, the shortest enabled range of
        // that row takes its place. With durations 92, 90 and 95 and the second disabled, 92 is
        // taken; on a tie the earlier range stays.
        if (m_kind == kMainPort && m_selection.IsEmpty()) {
            CRange* shortest = nullptr;
            for (CRange* range : ranges)
                if (range->IsEnabled() && (!shortest || range->GetDuration() < shortest->GetDuration()))
                    shortest = range;
            if (shortest) Select(row, shortest, false, false);
        }
    }
    // Run once after all choices, since Select was told not to notify. Publishing is left to the
    // caller, as Restore does.
    RebuildAll();
    AttachZoom();
    AttachMarkers();
}

void CDSCtrlDataPort::Notify(bool markersOnly)
{
    if (!markersOnly) {
        // The ports get the addresses of the member lists. The zoom below is set in both cases.
        m_allPort->SetValue(m_source, &m_allRanges);
        m_selectionPort->SetValue(m_source, &m_selection);
    } else {
        UpdateCursorMarkers();
    }
    if (m_zoomPort) m_zoomPort->SetValue(m_source, m_zoom.get());
}

void CDSCtrlDataPort::UpdateCursorMarkers()
{
    if (m_cursorPort) m_cursorPort->SetValue(m_source, m_cursor.get());
    if (m_datumPort) m_datumPort->SetValue(m_source, m_datum.get());
}

void CDSCtrlDataPort::NotifyChanged(int flags)
{
    // The values are not set again here; observers are told with the item-added flag joined to
    // whatever the caller passes.
    m_allPort->Notify(m_source, flags | kEventItemAdded);
    m_selectionPort->Notify(m_source, flags | kEventItemAdded);
}

// The cursor and the datum keep their positions relative to the main range's
// start, so they move with the main range.
void CDSCtrlDataPort::AttachMarkers()
{
    if (!m_cursor) return;
    CRange* main = m_selection.GetFirst();
    CMarker* parent = main ? main->GetStartMarker() : nullptr;
    // Without a main range the parent is null: the markers stay but hang from nothing.
    m_cursor->SetParent(parent);
    m_datum->SetParent(parent);
}

void CDSCtrlDataPort::AttachZoom()
{
    if (!m_zoom) return;
    // Detached before the tests below, so that the early return leaves the zoom without a parent
    // from an earlier selection.
    m_zoomStart->SetParent(nullptr);
    m_zoomEnd->SetParent(nullptr);
    CRange* main = m_selection.GetFirst();
    if (!main || !main->GetStartMarker()) return;
    CRange* full = FullRange(main);
    m_zoomStart->SetParent(main->GetStartMarker());
    m_zoomEnd->SetParent(main->GetStartMarker());
    if (full) {
        FitZoom(m_zoomStart->HasTime() ? kTimeFit : kDistanceFit, main, full);
    }
    // Stored after FitZoom, which compares the zoom with the extents of the previous main range
    // and log. Stored earlier, they would be the new ones, and a zoom that showed the whole old
    // range would no longer be recognised.
    m_mainDuration = main->GetDuration();
    m_mainLength = main->GetLength();
    m_fullDuration = full ? full->GetDuration() : 0.0;
    m_fullLength = full ? full->GetLength() : 0.0;
}

// How the zoom follows a new main range (AttachZoom), over the extents of the
// previous attachment: a zoom that showed the whole previous main range shows
// the whole new one from the same offset; one that showed the whole log, or
// more, shows the whole log; an empty one spans the main range; any other
// stays. Then it is moved back inside the log.
void CDSCtrlDataPort::FitZoom(const ZoomFitRules& rules, CRange* main, CRange* full)
{
    const bool inTime = rules.inTime;
    // z is the zoom's present extent and d that of the new log. The branches run from empty to
    // main range to whole log, and the first that fits wins.
    const double z = Extent(m_zoom.get(), inTime);
    const double d = Extent(full, inTime);
    const bool empty = rules.emptyOnlyAtExactlyZero ? z == 0.0 : IsNearlyEqual(z, 0.0);
    if (empty) {
        ZoomToRange(inTime, main);
    } else if (std::fabs(z - MainExtent(inTime)) <= kFitTolerance || (rules.narrowShowsMain && z < kFitTolerance)) {
        // Set again, the start drops any position it held on the other axis.
        double offset = 0;
        RelativePosition(m_zoomStart.get(), inTime, offset);
        SetRelativePosition(m_zoomStart.get(), inTime, offset);
        // With an old main range of 90000, a zoom of 90040 differs by 40, which is within the
        // tolerance. If the new range is 88000 long, the zoom then ends 88000 after its kept
        // offset.
        SetRelativePosition(m_zoomEnd.get(), inTime, offset + Extent(main, inTime));
    } else if (std::fabs(z - FullExtent(inTime)) <= kFitTolerance || z > d) {
        const double s = StartPosition(main, inTime);
        // Positions here count from the main range's start, which lies s into the log, so the log
        // begins at -s. With s 30000 and d 600000 the zoom runs from -30000 to 570000.
        SetRelativePosition(m_zoomStart.get(), inTime, 0 - s);
        SetRelativePosition(m_zoomEnd.get(), inTime, d - s);
    }
    double zs = 0, ze = 0;
    if (!AbsolutePosition(m_zoomStart.get(), inTime, zs) || !AbsolutePosition(m_zoomEnd.get(), inTime, ze)) return;
    // The zoom is shifted, not cut: -2000 to 8000 becomes 0 to 10000. Both ends were read before
    // either is written, so the width survives the first write.
    if (zs < 0) {
        SetAbsolutePosition(m_zoomStart.get(), inTime, 0);
        SetAbsolutePosition(m_zoomEnd.get(), inTime, ze - zs);
    } else if (ze > d) {
        SetAbsolutePosition(m_zoomStart.get(), inTime, d - (ze - zs));
        SetAbsolutePosition(m_zoomEnd.get(), inTime, d);
    }
}

void CDSCtrlDataPort::ZoomToRange(bool inTime, CRange* range)
{
    if (inTime)
        m_panel->ZoomToRangeByTime(m_zoom.get(), range);
    else
        m_panel->ZoomToRangeByDistance(m_zoom.get(), range);
}

bool CDSCtrlDataPort::ZoomInTime() const
{
    return m_zoomStart && m_zoomStart->HasTime();
}

bool CDSCtrlDataPort::GetZoomExtent(double& start, double& width) const
{
    if (!m_zoom) return false;
    const bool inTime = ZoomInTime();
    double end = 0;
    // On failure start may already be written while width is not, so the results count only when
    // true is returned.
    if (!AbsolutePosition(m_zoomStart.get(), inTime, start) || !AbsolutePosition(m_zoomEnd.get(), inTime, end))
        return false;
    width = end - start;
    return true;
}

void CDSCtrlDataPort::SetZoom(bool inTime, double start, double width)
{
    // The zoom and its port must exist. Callers make sure of it through GetZoomExtent or a test of
    // m_zoom.
    SetAbsolutePosition(m_zoomStart.get(), inTime, start);
    SetAbsolutePosition(m_zoomEnd.get(), inTime, start + width);
    m_zoomPort->SetValue(m_source, m_zoom.get());
}

// Zooms about the cursor when it lies in the window's extent, else about the
// window's centre.
void CDSCtrlDataPort::Scale(double factor, bool clamp)
{
    double s0 = 0, w = 0;
    if (!GetZoomExtent(s0, w)) return;
    const bool inTime = ZoomInTime();
    const double full = FullExtent(inTime);
    double width = w * factor;
    if (clamp && width > full) width = full;
    double start = s0 + (w - width) / 2;
    double c = 0;
    // The cursor keeps its share of the window. With s0 1000, w 1000, the cursor at 1250 and a
    // factor of 0.8, the width becomes 800 and the start 1250 - 0.25 * 800 = 1050. The test of w
    // guards the division.
    if (std::fabs(w) > 1e-9 && AbsolutePosition(m_cursor.get(), inTime, c)) start = c - (c - s0) / w * width;
    if (clamp) {
        // The width was limited to the full extent above, so pulling the end back cannot push the
        // start below zero.
        if (start < 0) start = 0;
        if (start + width > full) start = full - width;
    }
    SetZoom(inTime, start, width);
}

void CDSCtrlDataPort::ZoomIn()
{
    Scale(kZoomFactor, false);
}

void CDSCtrlDataPort::ZoomOut()
{
    Scale(1.0 / kZoomFactor, true);
}

void CDSCtrlDataPort::PanLeft()
{
    double s0 = 0, w = 0;
    if (!GetZoomExtent(s0, w)) return;
    // Moves by a fifth of the width and stops at the log's start: from 100 with a width of 1000
    // the start becomes 0, not -100. The width is unchanged.
    SetZoom(ZoomInTime(), std::max(0.0, s0 - kPanFraction * w), w);
}

void CDSCtrlDataPort::PanRight()
{
    double s0 = 0, w = 0;
    if (!GetZoomExtent(s0, w)) return;
    const double full = FullExtent(ZoomInTime());
    double start = s0 + kPanFraction * w;
    // With a log of 10000 and a window of 1000 at 8900, the step gives 9100, and the window is
    // held at 9000 so that it ends with the log.
    if (start + w > full) start = full - w;
    SetZoom(ZoomInTime(), start, w);
}

void CDSCtrlDataPort::ZoomFullOut()
{
    CRange* main = m_selection.GetFirst();
    CRange* full = FullRange(main);
    if (!m_zoom || !main || !full) return;
    const bool inTime = ZoomInTime();
    // Absolute positions count from the log's start, hence the 0.
    SetZoom(inTime, 0.0, inTime ? full->GetDuration() : full->GetLength());
}

void CDSCtrlDataPort::ZoomDefault()
{
    CRange* main = m_selection.GetFirst();
    if (!m_zoom || !main) return;
    ZoomToRange(ZoomInTime(), main);
    // ZoomToRange leaves the port alone, so the value is set here. In AttachZoom that is left to
    // the later publishing.
    m_zoomPort->SetValue(m_source, m_zoom.get());
}

void CDSCtrlDataPort::MoveCursorLeft(int steps)
{
    MoveCursorRight(-steps);
}

void CDSCtrlDataPort::MoveCursorRight(int steps)
{
    if (!m_cursor) return;
    const bool inTime = m_cursor->HasTime();
    double position = 0, zoomStart = 0, zoomWidth = 0;
    if (!AbsolutePosition(m_cursor.get(), inTime, position)) return;
    if (!GetZoomExtent(zoomStart, zoomWidth)) zoomWidth = 0;
    // A step is a thousandth of the zoom's width: 5 for a width of 5000. Without a readable zoom
    // the width is 0 and steps do not move the cursor.
    position += steps * (zoomWidth / kCursorStepsPerZoom);
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    position = std::clamp(position, 0.0, std::max(0.0, FullExtent(inTime)));
    SetAbsolutePosition(m_cursor.get(), inTime, position);
    m_cursorPort->SetValue(m_source, m_cursor.get());
}

void CDSCtrlDataPort::OnMarkerChanged()
{
    if (!m_panel || !m_cursor) return;
    // A disabled datum is passed as null, which gives the text without deltas. The datum port is
    // created together with the cursor, so the test above covers it.
    m_panel->UpdateCursorText(m_cursor.get(), m_datumPort->IsEnabled() ? m_datum.get() : nullptr);
}

// A selected range the rules destroyed leaves the lists at once (its choice
// stays, so the range the rules make in its place comes back at the next
// Reselect). The cursor, datum and zoom hung off the main range's start
// marker, which may go with the range: they move to the next main range or
// lose their parent.
void CDSCtrlDataPort::OnNotify(ISubject* subject, DWORD events)
{
    if (!events) return;
    bool wasMain = false;
    for (CRangeList* list : {&m_selection, &m_allRanges})
        for (CRange* range : *list)
            if (static_cast<ISubject*>(range) == subject) {
                // Asked before the removal, after which the next range would be first.
                if (list == &m_selection && range == m_selection.GetFirst()) wasMain = true;
                for (CDSCtrlRangeChoice& choice : m_chosen) choice.Release(range);
                range->Unsubscribe(this, kNotifyDestroyed);
                // Changes the list that the loop is walking, so the break must follow at once. The
                // outer loop still goes on to the other list, which may hold the same range.
                list->Remove(range);
                break;
            }
    if (!wasMain) return;
    AttachMarkers();
    // Only the parents change here. The stored extents remain those of the last attachment, so the
    // next AttachZoom can still tell what the zoom was showing.
    if (m_zoom) {
        CRange* main = m_selection.GetFirst();
        CMarker* parent = main ? main->GetStartMarker() : nullptr;
        m_zoomStart->SetParent(parent);
        m_zoomEnd->SetParent(parent);
    }
}

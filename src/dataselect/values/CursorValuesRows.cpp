// The rows of the cursor-values window: the range names, the cursor's time
// and distance, the linked graph's traces and status strip, the datum
// measurements of its active trace and the main data's channels.
#include "dataselect/values/CursorValuesControl.h"

#include <algorithm>

#include "analysis/session/DelvarSession.h"
#include "core/GlobalNames.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/UnitValueConverter.h"
#include "data/markers/Range.h"
#include "display/colors/ChannelColor.h"
#include "dataselect/values/CursorValuesView.h"
#include "mathlang/eval/MathChannel.h"
#include "tdgraph/control/XYControl.h"
#include "tdgraph/panes/BitChannelGraph.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"

namespace {

// A group's label also becomes its key in m_collapsedByKey through AddRow, so rewording one
// detaches it from a collapsed state held under the old text.
constexpr wchar_t kGraphGroup[] = L"Time/Distance Graph";
constexpr wchar_t kStatusGroup[] = L"Error/Status";
constexpr wchar_t kChannelsGroup[] = L"Channels";
constexpr int kMainPanes = 0;
constexpr int kStatusPanes = 1;

// "Label\tTip" as the string table gives the datum rows.
struct RowText {
    const wchar_t* label;
    const wchar_t* tip;
};
constexpr RowText kCursorValue{L"Cursor Value", L"Value at Main Cursor"};
constexpr RowText kDatumValue{L"Datum Value", L"Value at Datum Cursor"};
// Indexed directly by the constants kDifference to kSlope in BuildDatumGroup, so the entries must
// stay in the order of those constants.
constexpr RowText kMathRows[] = {
    {L"Cursor Diff", L"Difference between the two cursor values"},
    {L"Cursor Avg", L"Average of the two cursor values"},
    {L"Cursor Slope", L"Slope of the line that joins the two cursor values"},
};
// In the order the group lists them.
struct IntervalRow {
    // Carried beside the text, so unlike kMathRows these entries can be reordered without changing
    // what each row measures.
    int interval;
    RowText text;
};
constexpr IntervalRow kIntervalRows[] = {
    {CursorValuesRow::kMinimum, {L"Interval Min", L"Minimum of all values between the two cursors"}},
    {CursorValuesRow::kMaximum, {L"Interval Max", L"Maximum of all values between the two cursors"}},
    {CursorValuesRow::kMean, {L"Interval Avg", L"Average of all values between the two cursors"}},
    {CursorValuesRow::kSpread, {L"Interval Range", L"Range of values between the two cursors"}},
};
// The slope is shown with two more decimals than its channel.
constexpr int kSlopeExtraDecimals = 2;

// A status container without graphs counts as absent, so no empty status group is added; the main
// container is returned as it is.
CXYGraphContainer* PanesOf(CXYControl* graph, int kind)
{
    if (!graph) return nullptr;
    if (kind == kMainPanes) return graph->GetMainContainer();
    CXYGraphContainer* status = graph->GetStrips().GetStatusContainer();
    return status && !status->GetGraphs().empty() ? status : nullptr;
}

// Both channel views pass through this test, which keeps out disabled channels and the internal
// beacon channel.
bool IsLoggedChannel(CChannel* channel)
{
    return channel && channel->IsEnabled() && !(channel->GetId() == ChannelNames().BeaconInternal);
}

} // namespace

// The parent is an index into m_allRows, or -1 at the top level, so a group must be added before
// its rows. The index of the new row is returned rather than a pointer, because later additions
// can move the rows in memory.
int CCursorValuesControl::AddRow(CursorValuesRow row, int parent)
{
    row.parent = parent;
    if (parent >= 0) {
        const CursorValuesRow& group = m_allRows[static_cast<size_t>(parent)];
        // A hidden header takes up no level: rows under a shown header of depth 0 get depth 1,
        // those under a hidden one stay at 0.
        row.depth = group.depth + (group.headerShown ? 1 : 0);
        // Keys are paths: the time row becomes "Cursor.Time". Equal labels in different groups
        // therefore stay distinct.
        if (!group.key.empty()) row.key = group.key + L"." + row.label;
    }
    if (row.key.empty()) row.key = row.label;
    if (row.kind == CursorValuesRow::kGroup) {
        // Each rebuild starts from fresh rows, so a group's collapsed state has to be restored
        // from the map; a key not found there starts open.
        const auto known = m_collapsedByKey.find(row.key);
        row.collapsed = known != m_collapsedByKey.end() && known->second;
    }
    m_allRows.push_back(std::move(row));
    return static_cast<int>(m_allRows.size()) - 1;
}

// Works without a channel: the label is then the name, and unit, precision and colour keep the
// row's defaults. The caller still has to set the channel slot.
CursorValuesRow CCursorValuesControl::MakeChannelRow(CChannel* channel, const tstring& name)
{
    CursorValuesRow row{CursorValuesRow::kChannel, channel ? channel->GetTitle(true) : name, name};
    if (row.label.empty()) row.label = name;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (descriptor) {
        row.precision = descriptor->GetDisplayDPS();
        row.unit = descriptor->GetUnit();
        COLORREF color = 0;
        // The colour is stored only if the lookup succeeds, otherwise the row keeps its default.
        if (GetChannelSchemeColor(m_session, descriptor->GetDisplayColorIndex(), 0, &color)) row.color = color;
    }
    row.bitChannel = dynamic_cast<CBitChannel*>(channel) != nullptr;
    row.mathChannel = dynamic_cast<CMathChannel*>(channel) != nullptr;
    row.shownInGraph = false;
    // Only the main panes are searched, not the status strip. With no linked graph the cast gives
    // null and the flag stays false.
    if (auto* graph = dynamic_cast<CXYControl*>(m_linked); graph && graph->GetMainContainer())
        for (CXYGraph* pane : graph->GetMainContainer()->GetGraphs())
            if (channel && pane->FindTraceByName(channel->GetId())) row.shownInGraph = true;
    return row;
}

// Renumbers the channel slots from 0 while the groups are added, so the columns can be sized only
// after the last group, when the count is final. Row indexes and slot numbers taken before a
// rebuild don't hold after it.
void CCursorValuesControl::BuildRows()
{
    m_allRows.clear();
    m_channelSlots = 0;
    CursorValuesRow rangeInfo{CursorValuesRow::kGroup, L"Switches"};
    // With its header hidden the group cannot be collapsed, which keeps the row of range names in
    // view.
    rangeInfo.headerShown = false;
    const int info = AddRow(rangeInfo, -1);
    AddRow({CursorValuesRow::kRangeInfo, tstring()}, info);
    const int cursor = AddRow({CursorValuesRow::kGroup, L"Cursor"}, -1);
    AddRow({CursorValuesRow::kTime, L"Time"}, cursor);
    CRange* main = GetMainRange();
    // The decimals for distance come from the main range, so without one there is no distance row.
    if (main) {
        CursorValuesRow distance{CursorValuesRow::kDistance, L"Distance"};
        distance.precision = main->GetDistanceDecimals();
        AddRow(distance, cursor);
    }
    BuildGraphGroup(kGraphGroup, kMainPanes);
    BuildGraphGroup(kStatusGroup, kStatusPanes);
    BuildDatumGroup();
    BuildChannelsGroup(main);
    for (CursorValuesColumn& column : m_columns) {
        // Slots may now belong to other channels, so what the columns held under the old numbers
        // is dropped, and the statistics flags with it.
        column.arrays.assign(static_cast<size_t>(m_channelSlots), nullptr);
        column.fetched.assign(static_cast<size_t>(m_channelSlots), false);
        column.statisticsTried = column.statisticsValid = false;
    }
    Flatten();
}

// Adds one row per trace, pane by pane. The pane and trace positions stored in each row are what
// GetRowTrace later uses to find the trace again.
void CCursorValuesControl::BuildGraphGroup(const tstring& label, int containerKind)
{
    auto* graph = dynamic_cast<CXYControl*>(m_linked);
    CXYGraphContainer* panes = PanesOf(graph, containerKind);
    if (!panes) return;
    const int group = AddRow({CursorValuesRow::kGroup, label}, -1);
    CRange* main = GetMainRange();
    const auto& graphs = panes->GetGraphs();
    for (size_t pane = 0; pane < graphs.size(); ++pane) {
        const auto& traces = graphs[pane]->GetTraces();
        for (size_t trace = 0; trace < traces.size(); ++trace) {
            tstring name;
            traces[trace]->GetChannelName().GetName(name);
            // Without a main range, or when it lacks the channel, the row is still added under the
            // trace's channel name.
            CursorValuesRow row = MakeChannelRow(main ? main->FindChannel(name) : nullptr, name);
            if (row.label.empty()) row.label = traces[trace]->GetTitle();
            // Set here because MakeChannelRow looks only in the main panes and would miss the
            // traces of the status strip.
            row.shownInGraph = true;
            row.pane = static_cast<int>(pane);
            row.trace = static_cast<int>(trace);
            row.statusTrace = containerKind == kStatusPanes;
            // Slots go by row, not by channel: a channel drawn by two traces takes two.
            row.channelIndex = m_channelSlots++;
            AddRow(std::move(row), group);
        }
    }
}

void CCursorValuesControl::BuildDatumGroup()
{
    // Reset before the early return, so that with the datum off or no active trace the name is
    // empty and the index -1, not those of the previous trace.
    m_datumChannelName.clear();
    m_datumChannelIndex = -1;
    auto* graph = dynamic_cast<CXYControl*>(m_linked);
    CXYTrace* trace = graph && graph->GetShowDatum() ? graph->GetActiveTrace() : nullptr;
    if (!trace) return;
    trace->GetChannelName().GetName(m_datumChannelName);
    CRange* main = GetMainRange();
    CChannel* channel = main ? main->FindChannel(m_datumChannelName) : nullptr;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    const tstring title = descriptor ? descriptor->GetTitle(false) : trace->GetTitle();
    // The title is part of the label and so of the key, which means the collapsed state is
    // remembered separately for each title.
    const int group = AddRow({CursorValuesRow::kGroup, L"'" + title + L"' Datum Measurements"}, -1);
    // One slot serves the whole group, since its rows are all measurements of the same channel.
    m_datumChannelIndex = m_channelSlots++;
    const CursorValuesRow base = MakeChannelRow(channel, m_datumChannelName);
    // Copies the channel's row, so unit, colour and precision carry over, then replaces what
    // differs for the measurement. A channel with 1 decimal gets 1 + 2 = 3 in its slope row.
    auto add = [&](CursorValuesRow::Kind kind, const RowText& text, int variant, int extraDecimals) {
        CursorValuesRow row = base;
        row.kind = kind;
        row.label = text.label;
        row.description = text.tip;
        row.variant = variant;
        row.precision += extraDecimals;
        row.channelIndex = m_datumChannelIndex;
        row.shownInGraph = true;
        // Only the two marker rows name the unit in their label; a channel without unit text gets
        // no empty brackets.
        if (kind == CursorValuesRow::kAtMarker) {
            const tstring unit = UnitDisplayText(row.unit);
            if (!unit.empty()) row.label += L" (" + unit + L")";
        }
        AddRow(std::move(row), group);
    };
    add(CursorValuesRow::kAtMarker, kCursorValue, 0, 0);
    add(CursorValuesRow::kAtMarker, kDatumValue, 1, 0);
    for (int math = CursorValuesRow::kDifference; math <= CursorValuesRow::kSlope; ++math)
        add(CursorValuesRow::kMath, kMathRows[math], math, math == CursorValuesRow::kSlope ? kSlopeExtraDecimals : 0);
    for (const IntervalRow& interval : kIntervalRows)
        add(CursorValuesRow::kRangeMath, interval.text, interval.interval, 0);
}

// The list view puts every channel under one shown header. The category views keep that group as a
// hidden parent, so categories sit at depth 0 while their keys still begin with "Channels.".
void CCursorValuesControl::BuildChannelsGroup(CRange* main)
{
    CDataLayer* layer = main ? main->GetDataLayer() : nullptr;
    CChannelBlock* root = layer ? layer->GetChannelBlock() : nullptr;
    // Called before the null test, so it also learns when there is no channel block.
    WatchChannels(root);
    if (!root) return;
    const bool list = m_viewMode == kListAlphabetic;
    CursorValuesRow channels{CursorValuesRow::kGroup, kChannelsGroup};
    channels.headerShown = list;
    const int group = AddRow(channels, -1);
    std::vector<tstring> names;
    if (list) {
        AddChannelRows(root, group, true, names);
        // The group's rows are the last ones in m_allRows at this point, so the range from group +
        // 1 to the end holds nothing else.
        SortChannels(static_cast<size_t>(group) + 1, m_allRows.size());
        // A group that got no rows is still the last entry, so it can be removed without shifting
        // any parent index.
        if (m_allRows.size() == static_cast<size_t>(group) + 1) m_allRows.pop_back();
        return;
    }
    // One group per category holding channels, after the categories within
    // it: a block's sub-blocks are left before the block.
    std::vector<CChannelBlock*> order;
    // A lambda cannot name itself, so it is passed in as its own first argument to allow the
    // recursion.
    auto visit = [&order](auto&& self, CChannelBlock* block) -> void {
        for (int i = 0; i < block->GetBlockCount(); ++i) {
            CChannelBlock* child = nullptr;
            if (block->GetBlock(i, &child) && child) self(self, child);
        }
        order.push_back(block);
    };
    visit(visit, root);
    // Each left category goes before those left earlier.
    std::reverse(order.begin(), order.end());
    for (CChannelBlock* block : order) {
        std::vector<CChannel*> own;
        for (int i = 0; i < block->GetChannelCount(); ++i) {
            CChannel* channel = nullptr;
            if (block->GetChannel(i, &channel) && IsLoggedChannel(channel)) own.push_back(channel);
        }
        // Skipped before a row is added, so a category whose channels are all filtered out leaves
        // no header.
        if (own.empty()) continue;
        CursorValuesRow category{CursorValuesRow::kGroup, block->GetQualifiedName()};
        if (category.label.empty()) category.label = kChannelsGroup;
        const int at = AddRow(category, group);
        for (CChannel* channel : own) {
            tstring name;
            channel->GetId().GetName(name);
            CursorValuesRow row = MakeChannelRow(channel, name);
            row.channelIndex = m_channelSlots++;
            AddRow(std::move(row), at);
        }
        SortChannels(static_cast<size_t>(at) + 1, m_allRows.size());
    }
    if (m_allRows.size() == static_cast<size_t>(group) + 1) m_allRows.pop_back();
}

// The list: every channel once, by name, the first met.
void CCursorValuesControl::AddChannelRows(CChannelBlock* block, int parent, bool list, std::vector<tstring>& names)
{
    // A block's own channels come before those of its sub-blocks, which decides which one of
    // several equal names is kept.
    for (int i = 0; i < block->GetChannelCount(); ++i) {
        CChannel* channel = nullptr;
        if (!block->GetChannel(i, &channel) || !IsLoggedChannel(channel)) continue;
        tstring name;
        channel->GetId().GetName(name);
        // The names are shared through the whole recursion, so a repeat in another block is
        // dropped too. With list false, repeats would stay.
        if (list && std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        CursorValuesRow row = MakeChannelRow(channel, name);
        row.channelIndex = m_channelSlots++;
        AddRow(std::move(row), parent);
    }
    for (int i = 0; i < block->GetBlockCount(); ++i) {
        CChannelBlock* child = nullptr;
        if (block->GetBlock(i, &child) && child) AddChannelRows(child, parent, list, names);
    }
}

// Rows first..end are channel rows of one group: by title without unit
// (ordinal), or by logged order in the "category logged" view.
void CCursorValuesControl::SortChannels(size_t first, size_t end)
{
    CRange* main = GetMainRange();
    // The keys are fetched once per row, so the sort itself needs no channel lookups and the rows
    // can be moved out meanwhile.
    struct Keyed {
        tstring title;
        int order;
        CursorValuesRow row;
    };
    std::vector<Keyed> keyed;
    for (size_t i = first; i < end; ++i) {
        CChannel* channel = main ? main->FindChannel(m_allRows[i].channelName) : nullptr;
        // Members of a braced list are evaluated left to right, so the label is read before the
        // row is moved away. A channel not found sorts by its label, or as order 0.
        keyed.push_back({channel ? channel->GetTitle(false) : m_allRows[i].label, channel ? channel->GetIndex() : 0,
                         std::move(m_allRows[i])});
    }
    const bool logged = m_viewMode == kCategoryLogged;
    // Stable, so equal keys keep the order in which the blocks gave them. Titles compare by
    // character code: "Z" comes before "a".
    std::stable_sort(keyed.begin(), keyed.end(), [logged](const Keyed& a, const Keyed& b) {
        return logged ? a.order < b.order : a.title < b.title;
    });
    // Parents are held as indexes, so only rows without children may change places here; channel
    // rows have none.
    for (size_t i = first; i < end; ++i) m_allRows[i] = std::move(keyed[i - first].row);
}

// Copies the visible rows from m_allRows to m_rows, the list that painting and row clicks index.
// The parent field in a copy still refers to m_allRows, not to m_rows.
void CCursorValuesControl::Flatten()
{
    m_rows.clear();
    std::vector<bool> hidden(m_allRows.size(), false);
    for (size_t i = 0; i < m_allRows.size(); ++i) {
        const CursorValuesRow& row = m_allRows[i];
        // One pass is enough because a parent stands before its children and its own state is
        // already decided. With "Cursor" collapsed, its header stays listed while the time row
        // below it is hidden.
        const int parent = row.parent;
        // Hidden under a collapsed or hidden group.
        hidden[i] = parent >= 0 && (hidden[static_cast<size_t>(parent)] ||
                                    (m_allRows[static_cast<size_t>(parent)].collapsed &&
                                     m_allRows[static_cast<size_t>(parent)].headerShown));
        // A hidden header is left out itself, but its rows still show.
        if (!hidden[i] && (row.kind != CursorValuesRow::kGroup || row.headerShown)) m_rows.push_back(row);
    }
}

// The index refers to the visible rows, but the flag is changed in m_allRows, from which Flatten
// makes them anew. Anything but a group is ignored.
void CCursorValuesControl::ToggleCollapsed(int row)
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    const tstring key = m_rows[static_cast<size_t>(row)].key;
    if (m_rows[static_cast<size_t>(row)].kind != CursorValuesRow::kGroup) return;
    for (CursorValuesRow& group : m_allRows) {
        // Goes by key, so groups that share one open and close together.
        if (group.kind != CursorValuesRow::kGroup || group.key != key) continue;
        group.collapsed = !group.collapsed;
        // Kept in the map as well, because the next BuildRows discards the row itself.
        m_collapsedByKey[key] = group.collapsed;
    }
    Flatten();
    if (m_view) m_view->ReloadItems();
}

// Takes an index into the visible rows and follows the stored positions into the graph as it is
// now, checking each one. A position that no longer exists gives null, as does a row that belongs
// to no trace.
CXYTrace* CCursorValuesControl::GetRowTrace(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    const CursorValuesRow& values = m_rows[static_cast<size_t>(row)];
    CXYGraphContainer* panes =
        PanesOf(dynamic_cast<CXYControl*>(m_linked), values.statusTrace ? kStatusPanes : kMainPanes);
    if (!panes || values.pane < 0 || values.pane >= static_cast<int>(panes->GetGraphs().size())) return nullptr;
    const auto& traces = panes->GetGraphs()[static_cast<size_t>(values.pane)]->GetTraces();
    return values.trace >= 0 && values.trace < static_cast<int>(traces.size())
               ? traces[static_cast<size_t>(values.trace)]
               : nullptr;
}

void CCursorValuesControl::ActivateTrace(int row)
{
    CXYTrace* trace = GetRowTrace(row);
    if (!trace || trace->IsActive()) return;
    trace->Activate();
    // The frame around the active trace's value is drawn by DrawCell, so the values must be
    // repainted for it to move.
    RedrawValues();
}

// The data-select panel's columns: the name, time, selection, delta and
// offset columns, their widths as the user sized them (saved with the
// session), and the selections reached by a column's title.
#include "dataselect/DSCtrlRangePanel.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

#include "core/TextConversion.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "dataselect/DSCtrlListHeader.h"
#include "dataselect/DSCtrlStrings.h"
#include "platform/controls/HeaderCtrl.h"
#include "platform/controls/ListViewCtrl.h"

namespace {

// Written beside the widths. LoadColumnWidths ignores widths saved under another number or under
// none.
constexpr int kColumnVersion = 1;
// The widths of the name and time columns before any were saved; the others
// take their column's own width.
constexpr int kNameWidth = 91;
constexpr int kTimeWidth = 53;

// The panel's chunk is named by the panel; a title that is no XML name
// ("Outings and Laps", "2 Laps") would make the saved file unreadable, so
// such titles are written with '_' for each character an XML name cannot
// hold (and one before a leading digit, '-' or '.').
std::string ChunkNameOf(const tstring& title)
{
    // The test works on UTF-8 bytes and keeps all those from 0x80 up, so characters of several
    // bytes stay whole. "2 Laps" first becomes "2_Laps" and then, for its leading digit,
    // "_2_Laps". SaveTo and LoadFrom both go through here, so a saved chunk is found again under
    // the same name.
    std::string name = ToUtf8(title);
    for (char& c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!(u >= 0x80 || isalnum(u) || c == '_' || c == '-' || c == '.')) c = '_';
    }
    if (name.empty() || isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-' || name[0] == '.') name.insert(name.begin(), '_');
    return name;
}

} // namespace

void CDSCtrlRangePanel::CreateColumns()
{
    // Columns and widths grow together, so one index serves both vectors.
    auto add = [this](CDSCtrlColumn* column, int width) {
        m_columns.emplace_back(column);
        m_widths.push_back(width);
    };
    add(new CDSCtrlLabelColumn(this, m_name), kNameWidth);
    add(new CDSCtrlTimeSummaryColumn(this, LoadResourceString(kStrTimesColumn)), kTimeWidth);
    // Name and time take indexes 0 and 1, so the three ports get 2 to 4. RebuildColumns marks the
    // port columns as one run starting at kMainColumn, so they have to stay together.
    for (auto& port : m_ports) {
        auto* column = new CDSCtrlDataPortColumn(this, port.get());
        port->SetColumn(column);
        add(column, column->GetDefaultWidth());
    }
    // The delta column exists only with this flag, giving eight columns instead of seven. Widths
    // saved with the other count are refused on load.
    if (HasProfileFlag(kFastestFlag)) {
        auto* delta = new CDSCtrlDeltaSummaryColumn(this, LoadResourceString(kStrDeltaColumn));
        add(delta, delta->GetDefaultWidth());
    }
    auto* time = new CDSCtrlTimeOffsetSummaryColumn(this, LoadResourceString(kStrTimeOffsetColumn));
    add(time, time->GetDefaultWidth());
    auto* distance = new CDSCtrlDistanceOffsetSummaryColumn(this, LoadResourceString(kStrDistanceOffsetColumn));
    add(distance, distance->GetDefaultWidth());
}

int CDSCtrlRangePanel::FindColumn(const tstring& title) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->GetTitle() == title) return static_cast<int>(i);
    return -1;
}

// Columns -----------------------------------------------------------------

void CDSCtrlRangePanel::RebuildColumns()
{
    if (!m_list) return;
    platform::ListViewCtrl list(m_list);
    SendMessageW(m_list, WM_SETREDRAW, FALSE, 0);
    // Deleting the first column moves the others down, so index 0 is deleted until the call fails
    // on an empty list.
    while (list.DeleteColumn(0)) {
    }
    for (size_t i = 0; i < m_columns.size(); ++i) {
        CDSCtrlColumn* column = m_columns[i].get();
        const bool port = column->GetDataPort() != nullptr;
        // Port columns take their default width on each rebuild, whatever m_widths holds. The
        // others use the stored width, and their default only if the vector is too short.
        const int width = !port && i < m_widths.size() ? m_widths[i] : column->GetDefaultWidth();
        LVCOLUMNW entry = {};
        entry.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        entry.pszText = const_cast<wchar_t*>(column->GetTitle().c_str());
        entry.cx = width;
        entry.iSubItem = static_cast<int>(i);
        list.InsertColumn(static_cast<int>(i), &entry);
    }
    if (m_header) m_header->SetOwnerDrawn(kMainColumn, static_cast<int>(m_ports.size()));
    SendMessageW(m_list, WM_SETREDRAW, TRUE, 0);
    RefreshList();
}

void CDSCtrlRangePanel::SaveTo(IChunkWriter* parent)
{
    if (!parent) return;
    std::vector<CDSCtrlDataPort::SavedNames> selections;
    for (const auto& port : m_ports) selections.push_back(SelectionToSave(*port));
    const bool selected = std::any_of(selections.begin(), selections.end(), [](const auto& names) { return !names.empty(); });
    // With untouched widths and nothing selected or pending, no chunk is written for this panel.
    if (m_autoFit && !selected) return;
    IChunkWriter* chunk = parent->CreateChild(ChunkNameOf(m_name).c_str());
    if (!chunk) return;
    if (!m_autoFit) SaveColumnWidths(chunk);
    // The selections by log path and range name, brought back when the
    // logs open again with the session.
    for (size_t i = 0; i < m_ports.size(); ++i) {
        if (selections[i].empty()) continue;
        IChunkWriter* selection = chunk->CreateChild(m_ports[i]->GetName().c_str());
        if (!selection) continue;
        for (const auto& [path, name] : selections[i])
            if (IChunkWriter* range = selection->CreateChild("Range")) {
                range->WriteTString("File", path);
                range->WriteTString("Name", name);
            }
    }
}

void CDSCtrlRangePanel::SaveColumnWidths(IChunkWriter* chunk)
{
    // With a list, the live widths replace the stored ones first. Without one, the loaded or
    // initial widths are written as they are.
    if (m_list) {
        const platform::ListViewCtrl list(m_list);
        const platform::HeaderCtrl header(list.GetHeader());
        const int count = header.m_hWnd ? header.GetItemCount() : 0;
        m_widths.resize(count);
        for (int i = 0; i < count; ++i) m_widths[i] = list.GetColumnWidth(i);
    }
    chunk->WriteInt("ColumnVersion", kColumnVersion);
    std::string widths;
    // The separator goes before each width but the first, so 91 and 53 give "91:53" with no
    // trailing colon, which would read back as an extra width.
    for (size_t i = 0; i < m_widths.size(); ++i) {
        if (i) widths += ':';
        widths += std::to_string(m_widths[i]);
    }
    chunk->WriteString("ColumnWidths", widths);
}

bool CDSCtrlRangePanel::LoadFrom(IChunkReader* reader)
{
    // A chunk of another name belongs to something else and is passed over without being reported
    // as a failure.
    if (!reader || !reader->IsNamed(ChunkNameOf(m_name).c_str())) return true;
    LoadColumnWidths(reader);
    // The names read here only wait in m_loadedSelections. RestoreLoadedSelections hands them to
    // the ports once their logs are listed.
    m_loadedSelections.clear();
    for (IChunkReader* child = reader->GetFirstChild(); child; child = reader->GetNextChild())
        for (const auto& port : m_ports) {
            if (!child->IsNamed(port->GetName().c_str())) continue;
            CDSCtrlDataPort::SavedNames& names = m_loadedSelections[port->GetKind()];
            for (IChunkReader* range = child->GetFirstChild(); range; range = child->GetNextChild()) {
                tstring path, name;
                // An entry counts only with both its path and its name; others are skipped without
                // ending the load.
                if (range->IsNamed("Range") && range->ReadTString("File", path, true) && range->ReadTString("Name", name, true))
                    names.emplace_back(path, name);
            }
        }
    return true;
}

void CDSCtrlRangePanel::LoadColumnWidths(IChunkReader* reader)
{
    int version = 0;
    if (!reader->ReadInt("ColumnVersion", version)) version = 0;
    std::string text;
    if (version != kColumnVersion || !reader->ReadString("ColumnWidths", text)) return;
    std::vector<int> widths;
    size_t start = 0;
    // For "91:53" the first pass ends at 2 and gives 91; the second starts at 3, finds no colon,
    // ends at the text's length 5 and gives 53; start is then 6 and the loop stops. An empty text
    // gives a single 0, which the count check below refuses.
    while (start <= text.size()) {
        const size_t end = std::min(text.find(':', start), text.size());
        widths.push_back(std::atoi(text.substr(start, end - start).c_str()));
        start = end + 1;
    }
    // Refused widths leave the columns fitting themselves.
    if (widths.size() != m_columns.size()) return;
    m_widths = widths;
    // Loaded widths count as sized by the user, so SaveTo writes them again. The list shows them
    // at the next RebuildColumns.
    m_autoFit = false;
}

bool CDSCtrlRangePanel::RestoreLoadedSelections()
{
    std::map<int, CDSCtrlDataPort::SavedNames> loaded = TakeLoadedSelectionsOfListedLogs();
    if (loaded.empty()) return false;
    for (auto& [kind, names] : loaded)
        if (CDSCtrlDataPort* port = GetDataPort(kind)) port->Restore(std::move(names));
    // True means that Main holds a range, and AddLogFiles then makes no choice of its own. If only
    // Reference or Overlay came back, the result is false and a Main is still chosen.
    return GetMainPort()->GetFirstRange() != nullptr;
}

std::map<int, CDSCtrlDataPort::SavedNames> CDSCtrlRangePanel::TakeLoadedSelectionsOfListedLogs()
{
    std::map<int, CDSCtrlDataPort::SavedNames> taken;
    for (auto kind = m_loadedSelections.begin(); kind != m_loadedSelections.end();) {
        CDSCtrlDataPort::SavedNames& names = kind->second;
        // Entries of logs not yet listed move to the front and those of listed logs to the back,
        // each group keeping its order. With A, B and C saved and only B open, A and C stay and B
        // is taken. Taken entries are erased, so each is handed out once.
        const auto listed = std::stable_partition(names.begin(), names.end(),
                                                  [this](const auto& entry) { return !FindSelectionRowByPath(entry.first); });
        if (listed != names.end()) taken[kind->first].assign(listed, names.end());
        names.erase(listed, names.end());
        // erase returns the next position, which keeps the loop valid while kinds with nothing
        // left are dropped.
        kind = names.empty() ? m_loadedSelections.erase(kind) : std::next(kind);
    }
    return taken;
}

// What was loaded for logs that are not open stays, before the selection's
// own choices; a log the selection holds choices of keeps those alone.
CDSCtrlDataPort::SavedNames CDSCtrlRangePanel::SelectionToSave(const CDSCtrlDataPort& port) const
{
    CDSCtrlDataPort::SavedNames own = port.GetSavedNames();
    const auto loaded = m_loadedSelections.find(port.GetKind());
    // For Main and Reference, a present selection replaces what was loaded. Only Overlay merges
    // the two: with A and B loaded and B chosen now, A's loaded entry is saved, followed by the
    // present choice of B.
    if (loaded == m_loadedSelections.end() || (!own.empty() && port.GetKind() != kOverlayPort)) return own;
    CDSCtrlDataPort::SavedNames names;
    for (const auto& entry : loaded->second)
        if (std::none_of(own.begin(), own.end(), [&entry](const auto& mine) { return mine.first == entry.first; }))
            names.push_back(entry);
    names.insert(names.end(), own.begin(), own.end());
    return names;
}

bool CDSCtrlRangePanel::Qualify(const char* name, CRange** range)
{
    if (!range) return false;
    *range = nullptr;
    if (!name) return false;
    // The comparison ignores case and covers only the shorter of the two texts, so "ma" finds a
    // title "Main". An empty name matches every title and so ends at the first port column.
    const tstring wanted = FromUtf8(name).ToLower();
    for (const auto& column : m_columns) {
        const tstring title = column->GetTitle().ToLower();
        const size_t length = std::min(title.size(), wanted.size());
        if (title.compare(0, length, wanted, 0, length) != 0) continue;
        CDSCtrlDataPort* port = column->GetDataPort();
        if (!port) continue;
        *range = port->GetFirstRange();
        // The first matching port column decides: if it is empty the answer is false, and later
        // columns are not tried.
        return *range != nullptr;
    }
    return false;
}

/*
 * Shows log files as rows whose item data points to a CLogFileEntry, in a list that borrows its
 * entries and a selection list that owns copies. FillInOrder rebuilds the rows from entry
 * pointers, and BuildHeader makes the header from the column descriptors, whose ids are stored in
 * the header columns. Since rows hold bare pointers, rows and drags must go whenever entries are
 * deleted. Two flags keep changes made by code from being taken for the user's:
 * m_updatingSelection for selections, m_syncingColumns for column widths. Dragging, width changes
 * and icon states are passed on to the owning dialog.
 */
#include "dataselect/openfile/DataFileOpenLV.h"

#include <windowsx.h>
#include <olectl.h>

#include <algorithm>
#include <cwchar>

#include "../res/OpenFileStrings.h"
#include "core/OwnedList.h"
#include "core/ResourceModules.h"
#include "dataselect/openfile/DataFileOpenDialog.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "platform/LibrarySingleton.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"

namespace {

constexpr int kSortUp = HDF_SORTUP;
constexpr int kSortDown = HDF_SORTDOWN;

// The item icons, in the order of the item states.
const int kStateIcons[] = {IDI_OPENFILE_CAN_BE_ADDED, IDI_OPENFILE_IN_SELECTION, IDI_OPENFILE_ALREADY_OPEN};

// A number text, or 0 when the whole text is not one.
double NumberOf(const tstring& text)
{
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    const double value = wcstod(start, &end);
    if (end == start) return 0.0;
    while (*end == L' ') ++end;
    // Trailing spaces are accepted, other trailing text is not: "12.5  " gives 12.5, "12 m" gives
    // 0.
    return *end ? 0.0 : value;
}

} // namespace

CDataFileOpenLV::CDataFileOpenLV()
{
    // Rows store their own text and item data, which GetEntry depends on. The selection stays
    // visible without the focus, so the user still sees it while on a button or in the other list.
    m_ownerData.Assign(false);
    m_singleSelection.Assign(false);
    m_showColumns.Assign(true);
    m_showSelectionAlways.Assign(true);
    m_fullRowSelect.Assign(true);
}

void CDataFileOpenLV::CreateHwnd()
{
    CVxlListView::CreateHwnd();
    if (!m_hWnd) return;
    for (int id : kStateIcons) {
        const LPCWSTR name = MAKEINTRESOURCEW(id);
        // The icons may live in a module other than the executable, so the module holding the
        // resource is looked up first.
        const HINSTANCE module = CResourceModules::Instance().FindResourceModule(name, RT_GROUP_ICON);
        // At the size the resource has; the image list copies it.
        const auto icon = static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, 0, 0, 0));
        if (!icon) continue;
        AddIcon(icon, kSmallImages);
        DestroyIcon(icon);
    }
}

bool CDataFileOpenLV::BeginDrag(int kind)
{
    // Checked before m_dragged is refilled, because a running drag was given the address of that
    // array.
    if (m_drag.IsDragging()) return false;
    GetSelectedEntries(m_dragged);
    if (m_dragged.empty()) return false;
    // m_drag receives a pointer into m_dragged, so the vector must not change until the drag has
    // ended or been cancelled.
    return m_drag.Begin(m_hWnd, kind, static_cast<int>(m_dragged.size()),
                        reinterpret_cast<void* const*>(m_dragged.data()));
}

void CDataFileOpenLV::DragTo(POINT screen)
{
    if (m_drag.kind != CDragCursor::kLogSelection) {
        m_drag.DragTo(m_hWnd, screen);
        return;
    }
    // Anywhere but this list takes the files out of the selection.
    HWND under = ::WindowFromPoint(screen);
    // Child windows such as the header count as inside, so releasing over them removes nothing.
    const bool outside = under != m_hWnd && !(under && ::IsChild(m_hWnd, under));
    m_drag.Place(screen, outside ? under : nullptr, outside);
}

// A rescan or a removal frees the entries a drag carries: the drag ends
// there, with no drop.
void CDataFileOpenLV::CancelDrag()
{
    m_drag.Cancel(m_hWnd);
    m_dragged.clear();
}

// Finishes a drag on button release. A drag from the log-file list is delivered to the window
// under the cursor; a drag from the selection has no receiver, and its effect comes from
// OnDragReleased.
void CDataFileOpenLV::EndDrag()
{
    if (!m_drag.IsDragging()) return;
    // Read before the drag is ended, since ending it may reset the record.
    const bool released = m_drag.accepted;
    if (m_drag.kind == CDragCursor::kLogSelection) m_drag.Cancel(m_hWnd);
    else m_drag.End(m_hWnd);
    std::vector<CLogFileEntry*> dragged;
    // The entries move to a local vector because OnDragReleased can reach RemovePaths and Fill,
    // whose CancelDrag clears m_dragged while the list is still being read.
    dragged.swap(m_dragged);
    if (released) OnDragReleased(dragged);
}

bool CDataFileOpenLV::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId)
{
    // The list's own notifications come back from the parent as OCM_NOTIFY; the header, a child of
    // the list, sends plain WM_NOTIFY, which is handled further down.
    if (message == OCM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == LVN_BEGINDRAG) {
        // The kind tells the receiver what is carried: the selection list takes kLogFiles only, so
        // its own entries cannot be dropped back onto it.
        BeginDrag(dynamic_cast<CDataFileOpenSelectedLV*>(this) ? CDragCursor::kLogSelection : CDragCursor::kLogFiles);
        result = 0;
        return true;
    }
    if (m_drag.IsDragging() && message == WM_MOUSEMOVE) {
        // Mouse messages carry client coordinates, but the drag code looks up windows by screen
        // position.
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ::ClientToScreen(m_hWnd, &screen);
        DragTo(screen);
        result = 0;
        return true;
    }
    if (m_drag.IsDragging() && message == WM_LBUTTONUP) {
        EndDrag();
        result = 0;
        return true;
    }
    // The capture taken away (a window or menu coming up, say) is no drop.
    if (m_drag.IsDragging() && message == WM_CAPTURECHANGED && reinterpret_cast<HWND>(lParam) != m_hWnd) {
        CancelDrag();
        result = 0;
        return true;
    }
    // Skipped while the columns are being changed by code, or a rebuild would report half-built
    // widths to the dialog.
    if (message == WM_NOTIFY && !m_syncingColumns && m_owner) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == HDN_ENDTRACKW || header->code == HDN_ITEMCHANGEDW) {
            // The base class handles the change first, so the widths are settled by the time the
            // dialog copies them to the other list.
            const bool handled = CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
            if (header->code == HDN_ENDTRACKW || !m_syncingColumns) {
                // Automatic fitting is switched off so that it does not override the new widths;
                // CopyColumnWidths does the same in the other list.
                GetColumns()->SetAutoFit(false);
                m_owner->OnColumnWidthsChanged(this);
            }
            return handled;
        }
    }
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Returns the pointer stored by FillInOrder, or null without a window or for an item that does not
// exist. It is borrowed and holds only as long as the entry's owner keeps the entry.
CLogFileEntry* CDataFileOpenLV::GetEntry(int item)
{
    if (!m_hWnd) return nullptr;
    LVITEMW record{};
    record.mask = LVIF_PARAM;
    record.iItem = item;
    if (!GetItem(&record)) return nullptr;
    return reinterpret_cast<CLogFileEntry*>(record.lParam);
}

int CDataFileOpenLV::GetItemState(int item)
{
    CLogFileEntry* entry = GetEntry(item);
    return entry && m_owner ? m_owner->GetEntryState(entry) : kCanBeAdded;
}

// Turns a header position into the column id that BuildHeader stored as user data. The two differ
// as soon as a column is hidden. Positions outside the header give -1.
int CDataFileOpenLV::GetColumnId(int headerIndex)
{
    CVxlListViewColumns* columns = GetColumns();
    if (headerIndex < 0 || headerIndex >= columns->GetCount()) return -1;
    return static_cast<int>(reinterpret_cast<INT_PTR>(columns->GetColumn(static_cast<unsigned>(headerIndex))->GetUserData()));
}

void CDataFileOpenLV::GetSelectedPaths(std::vector<tstring>& paths)
{
    paths.clear();
    std::vector<CLogFileEntry*> entries;
    GetSelectedEntries(entries);
    for (CLogFileEntry* entry : entries) paths.push_back(entry->GetPath().GetString());
}

void CDataFileOpenLV::GetSelectedEntries(std::vector<CLogFileEntry*>& entries)
{
    entries.clear();
    if (!m_hWnd) return;
    // Each search starts after the item given, so -1 begins at the top and the entries come out in
    // row order.
    for (int item = GetNextItem(-1, LVNI_SELECTED); item >= 0; item = GetNextItem(item, LVNI_SELECTED))
        if (CLogFileEntry* entry = GetEntry(item)) entries.push_back(entry);
}

int CDataFileOpenLV::GetSelectedCount()
{
    return m_hWnd ? static_cast<int>(CVxlListView::GetSelectedCount()) : 0;
}

void CDataFileOpenLV::SetSelected(int item, bool selected)
{
    SetItemState(item, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Makes the selection match the paths: rows not listed are deselected. The dialog's handlers
// ignore changes made under the flag, so callers update the details and buttons themselves.
void CDataFileOpenLV::SelectPaths(const std::vector<tstring>& paths)
{
    if (!m_hWnd) return;
    m_updatingSelection = true;
    const int count = GetItemCount();
    for (int item = 0; item < count; ++item) {
        CLogFileEntry* entry = GetEntry(item);
        const bool wanted = entry && std::find(paths.begin(), paths.end(), entry->GetPath().GetString()) != paths.end();
        SetSelected(item, wanted);
    }
    m_updatingSelection = false;
}

void CDataFileOpenLV::ClearSelection()
{
    if (!m_hWnd) return;
    m_updatingSelection = true;
    // Item -1 addresses all items at once.
    SetSelected(-1, false);
    m_updatingSelection = false;
}

// Selects one row, the newest that the predicate accepts, or the newest of all when there is no
// predicate or it accepts none.
void CDataFileOpenLV::SelectNewest(const std::function<bool(const CLogFileEntry&)>& preferred)
{
    if (!m_hWnd) return;
    const int count = GetItemCount();
    auto newestOf = [&](bool onlyPreferred) {
        int newest = -1;
        double newestTime = 0;
        for (int item = 0; item < count; ++item) {
            CLogFileEntry* entry = GetEntry(item);
            if (!entry || (onlyPreferred && !preferred(*entry))) continue;
            const double time = entry->GetDateTime();
            // The strict comparison against a start of 0 keeps the first of equal times and passes
            // over entries whose time is 0.
            if (time > newestTime) {
                newest = item;
                newestTime = time;
            }
        }
        return newest;
    };
    int newest = preferred ? newestOf(true) : -1;
    if (newest < 0) newest = newestOf(false);
    m_updatingSelection = true;
    SetSelected(-1, false);
    if (newest >= 0) {
        // The focus mark moves along with the selection, so the arrow keys continue from this row.
        SetItemState(newest, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(newest, false);
    }
    m_updatingSelection = false;
}

void CDataFileOpenLV::FillInOrder(const std::vector<CLogFileEntry*>& order)
{
    // Comes before the window check, so the drag's entry pointers are dropped even when there are
    // no rows to rebuild.
    CancelDrag();
    if (!m_hWnd) return;
    SetRedraw(false);
    // Deleting the rows changes the selection, and the flag keeps the dialog from reacting while
    // the list is half filled.
    m_updatingSelection = true;
    DeleteAllItems();
    CVxlListViewColumns* columns = GetColumns();
    const int shown = columns->GetCount();
    int item = 0;
    for (CLogFileEntry* entry : order) {
        for (int header = 0; header < shown; ++header) {
            tstring text = entry->GetText(GetColumnId(header));
            // The first column creates the row with its icon and entry pointer; the others can
            // only set text on a row that exists. With no column shown, no row is inserted.
            if (header == 0) {
                LVITEMW record{};
                record.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
                record.iItem = item;
                record.pszText = text.data();
                // The entry's state doubles as the index of its icon, so the states and
                // kStateIcons must keep the same order.
                record.iImage = m_owner ? m_owner->GetEntryState(entry) : kCanBeAdded;
                record.lParam = reinterpret_cast<LPARAM>(entry);
                InsertItem(&record);
            } else {
                SetItemText(item, header, text.c_str());
            }
        }
        ++item;
    }
    m_updatingSelection = false;
    // Runs after the rows are in, so that fitting can take their texts into account.
    columns->FitColumns();
    SetRedraw(true);
    Invalidate();
}

// Replaces only the images, which is cheaper than Fill and leaves the rows, their order and the
// selection as they are. Needed whenever an entry's state may have changed.
void CDataFileOpenLV::RefreshIcons()
{
    if (!m_hWnd || GetColumns()->GetCount() == 0) return;
    SetRedraw(false);
    const int count = GetItemCount();
    for (int item = 0; item < count; ++item) {
        LVITEMW record{};
        record.mask = LVIF_IMAGE;
        record.iItem = item;
        record.iImage = GetItemState(item);
        SetItem(&record);
    }
    SetRedraw(true);
    Invalidate();
}

void CDataFileOpenLV::CopyColumnWidths(CDataFileOpenLV* other)
{
    if (!other || !m_hWnd || !other->m_hWnd) return;
    const int count = GetColumns()->GetCount();
    // Widths are copied by position, which makes sense only while both headers show the same
    // columns. The counts differ, for example, while one list has been rebuilt and the other not
    // yet.
    if (count != other->GetColumns()->GetCount()) return;
    // Without the flag each width set here would be reported to the dialog, which would copy it
    // back to the other list.
    m_syncingColumns = true;
    GetColumns()->SetAutoFit(false);
    for (int i = 0; i < count; ++i) SetColumnWidth(i, other->GetColumnWidth(i));
    m_syncingColumns = false;
}

// Rebuilds the header from the choosable, visible descriptors. Only the call with sort arrows
// writes to the descriptors: their header index and sort belong to the log-file list, so the
// selection list must leave them alone.
void CDataFileOpenLV::BuildHeader(CLogFileColumns& columns, bool withSortArrows)
{
    CVxlListViewColumns* header = GetColumns();
    m_syncingColumns = true;
    header->BeginUpdate();
    header->RemoveAllColumns();
    bool arrowGiven = false;
    int position = 0;
    for (const auto& descriptor : columns) {
        if (withSortArrows) descriptor->SetHeaderIndex(-1);
        if (!descriptor->IsChoosable() || !descriptor->IsVisible()) continue;
        auto column = std::make_unique<CVxlListViewColumn>(descriptor->GetName(), 0, descriptor->GetWidth());
        column->SetStretch(1);
        column->SetOrder(position);
        column->SetUserData(reinterpret_cast<void*>(static_cast<INT_PTR>(descriptor->GetId())));
        // Only the first descriptor with a sort gets an arrow, so the header shows a single sorted
        // column.
        if (withSortArrows && !arrowGiven && descriptor->GetSort() != 0) {
            column->SetFormat(column->GetFormat() | (descriptor->GetSort() > 0 ? kSortUp : kSortDown));
            arrowGiven = true;
        }
        header->AddColumn(std::move(column));
        // Counts shown columns only: shown, hidden, shown gives the indexes 0, -1, 1. Sort takes
        // -1 as a column it cannot sort by.
        if (withSortArrows) descriptor->SetHeaderIndex(position);
        ++position;
    }
    if (withSortArrows && !arrowGiven && header->GetCount() > 0) {
        // Some column is always sorted: the first one, ascending.
        CVxlListViewColumn* first = header->GetColumn(0);
        first->SetFormat(first->GetFormat() | kSortUp);
        const int id = static_cast<int>(reinterpret_cast<INT_PTR>(first->GetUserData()));
        // The other descriptors are cleared, so that FindSorted names the column that has the
        // arrow.
        for (const auto& descriptor : columns) descriptor->SetSort(descriptor->GetId() == id ? 1 : 0);
    }
    header->EndUpdate();
    if (!header->GetAutoFit() && m_hWnd) SizeColumns(false);
    m_syncingColumns = false;
}

void CDataFileOpenLogFilesLV::Fill()
{
    FillInOrder(m_entries);
}

void CDataFileOpenLogFilesLV::BuildColumns(CLogFileColumns& columns)
{
    // The old header is read before it is torn down; otherwise widths the user dragged and the
    // current arrow would be lost.
    CaptureColumns(columns);
    BuildHeader(columns, true);
}

void CDataFileOpenLogFilesLV::CaptureColumns(CLogFileColumns& columns)
{
    CVxlListViewColumns* header = GetColumns();
    bool anyArrow = false;
    for (int i = 0; i < header->GetCount(); ++i)
        if (header->GetColumn(i)->GetFormat() & (kSortUp | kSortDown)) anyArrow = true;
    for (int i = 0; i < header->GetCount(); ++i) {
        CVxlListViewColumn* column = header->GetColumn(i);
        CLogFileColumn* descriptor = columns.Find(GetColumnId(i));
        if (!descriptor) continue;
        // Before the window exists, the width comes from the column object instead of the control.
        descriptor->SetWidth(m_hWnd ? GetColumnWidth(i) : column->GetWidth());
    }
    // A header without arrows says nothing about the sort, so the descriptors keep theirs. This
    // lets a sort restored from the state file survive the first BuildColumns, and RunOptions
    // relies on it too.
    if (!anyArrow) return;
    for (const auto& descriptor : columns) descriptor->SetSort(0);
    for (int i = 0; i < header->GetCount(); ++i) {
        const int format = header->GetColumn(i)->GetFormat();
        CLogFileColumn* descriptor = columns.Find(GetColumnId(i));
        if (!descriptor) continue;
        if (format & kSortUp) descriptor->SetSort(1);
        else if (format & kSortDown) descriptor->SetSort(-1);
    }
}

// Sorts a copy of the pointers and leaves the given order untouched. Dates compare by value,
// numeric columns by their parsed text, the rest by text without regard to case.
std::vector<CLogFileEntry*> CDataFileOpenLogFilesLV::SortedEntries(const std::vector<CLogFileEntry*>& entries,
                                                                   const CLogFileColumn& column)
{
    std::vector<CLogFileEntry*> sorted(entries);
    const int id = column.GetId();
    const bool ascending = column.GetSort() >= 0;
    // Descending swaps the operands instead of negating the result: equal values must compare
    // false both ways, as stable_sort requires. Ties therefore keep their given order in both
    // directions.
    auto ordered = [ascending](const auto& a, const auto& b) { return ascending ? a < b : b < a; };
    if (column.IsDateTime()) {
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](CLogFileEntry* a, CLogFileEntry* b) { return ordered(a->GetDateTime(), b->GetDateTime()); });
    } else if (column.IsNumeric()) {
        std::stable_sort(sorted.begin(), sorted.end(), [&](CLogFileEntry* a, CLogFileEntry* b) {
            // Text that is not a number counts as 0, so empty cells sort together with real zeros.
            return ordered(NumberOf(a->GetText(id)), NumberOf(b->GetText(id)));
        });
    } else {
        std::stable_sort(sorted.begin(), sorted.end(), [&](CLogFileEntry* a, CLogFileEntry* b) {
            return ordered(a->GetText(id).ToUpper(), b->GetText(id).ToUpper());
        });
    }
    return sorted;
}

void CDataFileOpenLogFilesLV::Sort(CLogFileColumns& columns)
{
    const CLogFileColumn* sorted = columns.FindSorted();
    // A hidden column has no header index, and then the rows stay as they are.
    if (!sorted || sorted->GetHeaderIndex() < 0 || !m_hWnd) return;
    std::vector<tstring> selected;
    // FillInOrder deletes the rows, so the selection is carried over by path.
    GetSelectedPaths(selected);
    FillInOrder(SortedEntries(m_entries, *sorted));
    SelectPaths(selected);
}

void CDataFileOpenLogFilesLV::OnColumnClick(int headerIndex, CLogFileColumns& columns)
{
    CVxlListViewColumns* header = GetColumns();
    if (headerIndex < 0 || headerIndex >= header->GetCount()) return;
    CVxlListViewColumn* clicked = header->GetColumn(headerIndex);
    const int format = clicked->GetFormat();
    if (format & (kSortUp | kSortDown)) {
        // A click on the sorted column flips its arrow and keeps the other format bits; a click on
        // another column clears all arrows first and starts ascending.
        clicked->SetFormat((format & ~(kSortUp | kSortDown)) | ((format & kSortUp) ? kSortDown : kSortUp));
    } else {
        header->ClearFormatBits(kSortUp | kSortDown);
        clicked->SetFormat(clicked->GetFormat() | kSortUp);
    }
    m_syncingColumns = true;
    header->Update();
    m_syncingColumns = false;
    // The arrow just set must reach the descriptors first, because Sort finds its column and
    // direction there.
    CaptureColumns(columns);
    Sort(columns);
}

// Deleting the owned entries needs the complete CLogFileEntry type, which this source file
// includes.
CDataFileOpenSelectedLV::~CDataFileOpenSelectedLV() = default;

void CDataFileOpenSelectedLV::Fill()
{
    FillInOrder(Borrowed(m_entries));
}

// Takes the widths from the descriptors without reading its own header, so the log-file list
// should have captured them beforehand.
void CDataFileOpenSelectedLV::BuildColumns(CLogFileColumns& columns)
{
    BuildHeader(columns, false);
}

void CDataFileOpenSelectedLV::AddEntry(std::unique_ptr<CLogFileEntry> copy)
{
    if (copy) m_entries.push_back(std::move(copy));
}

bool CDataFileOpenSelectedLV::HasPath(const tstring& path) const
{
    // Looks at the entries, not the rows, so a file added moments ago is found before Fill has
    // run, and a batch cannot bring in the same path twice.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& entry) { return entry->GetPath().GetString() == path; });
}

// Deletes the copies with these paths and returns how many went. If any did, the list is left
// without rows, and the caller must run Fill to show the rest.
int CDataFileOpenSelectedLV::RemovePaths(const std::vector<tstring>& paths)
{
    const auto removed = std::erase_if(m_entries, [&](const std::unique_ptr<CLogFileEntry>& entry) {
        return std::find(paths.begin(), paths.end(), entry->GetPath().GetString()) != paths.end();
    });
    if (removed) {
        CancelDrag();
        m_updatingSelection = true;
        DeleteAllItems();   // the items pointed at the deleted copies
        m_updatingSelection = false;
    }
    return static_cast<int>(removed);
}

bool CDataFileOpenSelectedLV::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                   LRESULT& result, DWORD mapId)
{
    if (message == WM_DRAG_OVER || message == WM_DRAG_DROP) {
        CDragCursor* record = CDragCursor::FromParam(lParam);
        const bool known = record && record->Carries(CDragCursor::kLogFiles);
        if (message == WM_DRAG_OVER) {
            // The answer to a drag-over goes back through the record: only files from the log-file
            // list are accepted.
            if (record) record->accepted = known;
        } else if (known && m_owner) {
            std::vector<CLogFileEntry*> entries;
            // These pointers belong to the log-file list; DropOnSelection copies what it accepts.
            for (int i = 0; i < record->count; ++i) entries.push_back(record->GetItem<CLogFileEntry>(i));
            m_owner->DropOnSelection(entries);
        }
        result = 1;
        return true;
    }
    return CDataFileOpenLV::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CDataFileOpenSelectedLV::OnDragReleased(const std::vector<CLogFileEntry*>& entries)
{
    // The entries are copies about to go: their paths are taken first.
    std::vector<tstring> paths;
    for (CLogFileEntry* entry : entries) paths.push_back(entry->GetPath().GetString());
    // Leads to RemovePaths, which deletes the dragged copies, so the entries must not be used
    // after this call.
    if (m_owner) m_owner->DragOutOfSelection(paths);
}

int CDataFileOpenSelectedLV::RemoveSelected(int* firstIndex)
{
    std::vector<CLogFileEntry*> selected;
    GetSelectedEntries(selected);
    // Read while the rows still exist; the caller uses it to choose the next row. It is -1 without
    // a window or a selection.
    if (firstIndex) *firstIndex = m_hWnd ? GetNextItem(-1, LVNI_SELECTED) : -1;
    for (CLogFileEntry* entry : selected) TakeOwned(m_entries, entry);
    if (!selected.empty()) {
        CancelDrag();
        m_updatingSelection = true;
        DeleteAllItems();   // the items pointed at the deleted copies
        m_updatingSelection = false;
    }
    return static_cast<int>(selected.size());
}

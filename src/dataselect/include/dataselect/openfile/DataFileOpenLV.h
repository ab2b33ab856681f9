#pragma once
// The two file lists of the open-log-file dialog: the log files of the folder
// and the files gathered for opening. Both show the dialog's detail columns,
// mark each file by whether it can still be added, and keep their column
// widths in step. The log-file list sorts by a clicked column.

#include <functional>
#include <memory>
#include <ranges>
#include <vector>

#include "core/tstring.h"
#include "display/window/DragCursor.h"
#include "dataselect/openfile/LogFileColumn.h"
#include "ui/controls/VxlListView.h"

class CDataFileOpenDialog;
class CLogFileEntry;

class CDataFileOpenLV : public CVxlListView {
public:
    // Icon (state) of an item.
    enum ItemState { kCanBeAdded = 0, kInSelection = 1, kAlreadyOpen = 2 };

    CDataFileOpenLV();

    void SetOwner(CDataFileOpenDialog* owner) { m_owner = owner; }

    // In list order; empty without a window.
    void GetSelectedPaths(std::vector<tstring>& paths);
    void GetSelectedEntries(std::vector<CLogFileEntry*>& entries);
    int GetSelectedCount();
    // Exactly the items with those paths become selected.
    void SelectPaths(const std::vector<tstring>& paths);
    void ClearSelection();
    // Only the item of the newest log (by its log date and time) becomes
    // selected and focused, the newest of the preferred logs when some are;
    // none when no log tells when it was made.
    void SelectNewest(const std::function<bool(const CLogFileEntry&)>& preferred = {});
    void RefreshIcons();
    void CopyColumnWidths(CDataFileOpenLV* other);
    CLogFileEntry* GetEntry(int item);
    int GetItemState(int item);
    // The column id of a header column; -1 when none.
    int GetColumnId(int headerIndex);
    bool IsUpdatingSelection() const { return m_updatingSelection; }
    bool IsSyncingColumns() const { return m_syncingColumns; }

    void CreateHwnd() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

protected:
    // Dragging the selected files (kind CDragCursor::kLogFiles or
    // kLogSelection).
    bool BeginDrag(int kind);
    void DragTo(POINT screen);
    void EndDrag();
    void CancelDrag();
    // The files let go of over an accepting place.
    virtual void OnDragReleased(const std::vector<CLogFileEntry*>& entries) {}

    // Header columns for the choosable visible descriptors, in list order.
    void BuildHeader(CLogFileColumns& columns, bool withSortArrows);
    void FillInOrder(const std::vector<CLogFileEntry*>& order);
    void SetSelected(int item, bool selected);

    CDataFileOpenDialog* m_owner = nullptr;   // not owned
    bool m_syncingColumns = false;
    bool m_updatingSelection = false;
    CDragCursor m_drag;
    std::vector<CLogFileEntry*> m_dragged;   // the entries a drag carries
};

class CDataFileOpenLogFilesLV : public CDataFileOpenLV {
public:
    // The dialog's entries the filters pass.
    std::vector<CLogFileEntry*>& GetEntries() { return m_entries; }
    // The items again from the entries, in entry order.
    void Fill();
    void BuildColumns(CLogFileColumns& columns);
    // Sorts the items by the sorted column (nothing when it is not shown).
    void Sort(CLogFileColumns& columns);
    // A click on a header column: its arrow flips, or it becomes the sorted
    // column, ascending; the selection stays.
    void OnColumnClick(int headerIndex, CLogFileColumns& columns);
    // Header widths and the sort arrow into the descriptors.
    void CaptureColumns(CLogFileColumns& columns);
    // The entries in the order sorting by that column gives.
    static std::vector<CLogFileEntry*> SortedEntries(const std::vector<CLogFileEntry*>& entries, const CLogFileColumn& column);

private:
    std::vector<CLogFileEntry*> m_entries;   // not owned: the dialog's
};

// Owns copies of the entries it lists.
class CDataFileOpenSelectedLV : public CDataFileOpenLV {
public:
    ~CDataFileOpenSelectedLV() override;
    void BuildColumns(CLogFileColumns& columns);
    auto GetEntries() const
    {
        return m_entries | std::views::transform([](const std::unique_ptr<CLogFileEntry>& entry) { return entry.get(); });
    }
    // The items again from the entries, in entry order.
    void Fill();
    void AddEntry(std::unique_ptr<CLogFileEntry> copy);
    bool HasPath(const tstring& path) const;
    // Removes and deletes the selected entries; how many went.
    int RemoveSelected(int* firstIndex = nullptr);
    // Removes and deletes the entries with those paths.
    int RemovePaths(const std::vector<tstring>& paths);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

private:
    void OnDragReleased(const std::vector<CLogFileEntry*>& entries) override;

    std::vector<std::unique_ptr<CLogFileEntry>> m_entries;
};

// The open-log-file dialog's panes and columns: the folder, selection and
// details panes shown or hidden, the columns chosen in the options dialog or
// the header's menu, and the two context menus.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include <windowsx.h>

#include "../res/OpenFileStrings.h"
#include "dataselect/openfile/DataFileOpenOptionsDialog.h"
#include "ui/controls/VxlExplorerTree.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlHSplitterPanel.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

// Shows both panes of a splitter, or without its bar only the pane that
// stays, filling the splitter.
void ShowPane(CVxlSplitterPanelBase* splitter, bool second, bool show)
{
    // The number is the index of the pane that stays: hiding the folders passes second as false,
    // so pane 1 remains, while hiding the details passes true and pane 0 remains.
    if (splitter) splitter->SetSinglePaneMode(show ? CVxlSplitterPanelBase::kBothPanes : (second ? 0 : 1));
}

void FocusOn(IVxlWindow* window)
{
    if (window && window->GetHwnd()) ::SetFocus(window->GetHwnd());
}

} // namespace

// Besides the pane itself, this keeps the flag that SaveState writes and the command's check in
// step. The focus goes to the tree when it appears and to the file list when it goes, so it is not
// left in a hidden pane.
void CDataFileOpenDialog::ShowFolders(bool show)
{
    m_showFolders = show;
    ShowPane(m_treeSplitter, false, show);
    CheckCommand(IDS_OPENFILE_CMD_SHOW_FOLDERS, show);
    if (show) FocusOn(m_tree);
    else FocusOn(m_logFiles);
}

void CDataFileOpenDialog::ShowSelected(bool show)
{
    m_showSelected = show;
    ShowPane(m_logFilesSplitter, true, show);
    CheckCommand(IDS_OPENFILE_CMD_SHOW_SELECTED, show);
    if (show) FocusOn(m_selected);
    else FocusOn(m_logFiles);
    // An entry counts as in the selection only while this pane is shown (see IsInSelection), so
    // the toggle changes icon states although no entry was added or removed.
    if (m_logFiles) m_logFiles->RefreshIcons();
}

// Unlike the other two panes, this one leaves the focus where it is.
void CDataFileOpenDialog::ShowDetails(bool show)
{
    m_showDetails = show;
    ShowPane(m_detailsSplitter, true, show);
    CheckCommand(IDS_OPENFILE_CMD_SHOW_DETAILS, show);
}

void CDataFileOpenDialog::SetColumnVisible(int id, bool visible)
{
    CLogFileColumn* column = m_columns.Find(id);
    // Unknown ids and fixed columns are ignored, so a caller may pass an id without checking it
    // first.
    if (!column || column->IsFixed()) return;
    column->SetVisible(visible);
    UpdateColumnCommands();
    // The log-file list has to come first: its BuildColumns reads the current widths and sort
    // arrow back into m_columns, and the selection list then builds its header from those same
    // values.
    m_logFiles->BuildColumns(m_columns);
    m_selected->BuildColumns(m_columns);
    Refresh();
}

void CDataFileOpenDialog::RunOptions()
{
    CDataFileOpenOptionsDialog options(m_columns);
    if (options.DoModal(m_hWnd) != kEndedByOK) return;
    // The arrow in the header is the live sort state, so it is read into m_columns before the
    // sorted column is looked up.
    m_logFiles->CaptureColumns(m_columns);
    const CLogFileColumn* sorted = m_columns.FindSorted();
    // The id and direction are kept as values because CopyFrom replaces the set that the pointer
    // came from, and copied columns do not carry the sort.
    const int sortedId = sorted ? sorted->GetId() : -1;
    const int sortedWay = sorted ? sorted->GetSort() : 0;
    m_columns.CopyFrom(options.GetColumns());
    if (CLogFileColumn* again = m_columns.Find(sortedId)) again->SetSort(sortedWay);
    // The header's arrow would win over the new set: clear it first.
    m_logFiles->GetColumns()->ClearFormatBits(HDF_SORTUP | HDF_SORTDOWN);
    // With the arrows gone, the capture inside BuildColumns finds none and leaves the restored
    // sort alone. If the sorted column is now hidden, the first shown column takes over,
    // ascending.
    m_logFiles->BuildColumns(m_columns);
    if (CLogFileColumn* again = m_columns.Find(sortedId)) {
        if (again->GetHeaderIndex() >= 0 && again->GetSort() == 0) again->SetSort(sortedWay);
    }
    m_selected->BuildColumns(m_columns);
    UpdateColumnCommands();
    Refresh();
}

// Either list may be the source, and the other one follows. CopyColumnWidths marks the receiving
// list as syncing, so its own width notifications do not come back here.
void CDataFileOpenDialog::OnColumnWidthsChanged(CDataFileOpenLV* source)
{
    CDataFileOpenLV* other = source == m_logFiles ? static_cast<CDataFileOpenLV*>(m_selected) : m_logFiles;
    if (other) other->CopyColumnWidths(source);
}

CVxlPopupMenu* CDataFileOpenDialog::GetColumnMenu()
{
    // Built once: the column commands by name, then Options. Each item
    // follows its command's check and enabled state and runs the command.
    if (m_columnMenu) return m_columnMenu.get();
    m_columnMenu = std::make_unique<CVxlPopupMenu>();
    // A copy is sorted, because the order of m_columns itself decides the order of the header.
    CLogFileColumns byName(m_columns);
    byName.SortByName();
    CVxlMenuItem* last = nullptr;
    int order = 0;
    for (const auto& column : byName) {
        // A column's command id is kCommandBase plus its column id. Columns that are not
        // choosable, or whose command is not registered, get no item and use up no order number.
        CVxlAction* command =
            column->IsChoosable() ? GetActions()->FindAction(CLogFileColumn::kCommandBase + column->GetId()) : nullptr;
        if (!command) continue;
        auto item = std::make_unique<CVxlMenuItem>(command);
        item->SetOrder(order++);
        last = item.get();
        m_columnMenu->AddChild(std::move(item), false);
    }
    // The line between the columns and Options hangs on the last column item, so it is left out
    // when no column got one.
    if (last) last->SetSeparatorAfter(true);
    if (CVxlAction* options = GetActions()->FindAction(IDS_OPENFILE_CMD_OPTIONS)) {
        auto item = std::make_unique<CVxlMenuItem>(options);
        item->SetOrder(order);
        m_columnMenu->AddChild(std::move(item), false);
    }
    m_columnMenu->UpdateSeparators();
    return m_columnMenu.get();
}

// Built on first use and kept: the caller gets a borrowed pointer that the dialog still owns.
CVxlPopupMenu* CDataFileOpenDialog::GetSelectionMenu()
{
    if (m_selectionMenu) return m_selectionMenu.get();
    m_selectionMenu = std::make_unique<CVxlPopupMenu>();
    if (CVxlAction* remove = GetActions()->FindAction(IDS_OPENFILE_CMD_REMOVE))
        m_selectionMenu->AddChild(std::make_unique<CVxlMenuItem>(remove));
    return m_selectionMenu.get();
}

void CDataFileOpenDialog::ShowColumnMenu(POINT screen)
{
    // The chosen item runs its command.
    GetColumnMenu()->TrackPopup(this, &screen, false, false);
}

int CDataFileOpenDialog::OnLogFilesContextMenu(INT_PTR, INT_PTR item, INT_PTR point)
{
    // The point arrives packed in screen coordinates. The macros keep the sign, which matters on a
    // monitor left of or above the primary one, where coordinates are negative.
    POINT screen{GET_X_LPARAM(static_cast<LPARAM>(point)), GET_Y_LPARAM(static_cast<LPARAM>(point))};
    RECT header{};
    POINT client = screen;
    ::ScreenToClient(m_logFiles->GetHwnd(), &client);
    // The header test needs client coordinates, while both menus open at the screen point. A
    // negative item means no row was hit, and then no menu appears.
    if (m_logFiles->GetHeaderRect(&header) && PtInRect(&header, client)) {
        ShowColumnMenu(screen);
        return 0;
    }
    if (item >= 0) ShowShellMenu(static_cast<int>(item), screen);
    return 0;
}

int CDataFileOpenDialog::OnSelectedContextMenu(INT_PTR, INT_PTR, INT_PTR point)
{
    if (m_selected->GetSelectedCount() == 0) return 0;
    POINT screen{GET_X_LPARAM(static_cast<LPARAM>(point)), GET_Y_LPARAM(static_cast<LPARAM>(point))};
    GetSelectionMenu()->TrackPopup(this, &screen, false, false);
    return 0;
}

/*
 * Shows a tree of session details as list rows, with the names in column 0 and one column per log
 * after it. OnInitDialog loads the tree into m_root, RebuildColumns creates the columns,
 * FillValues has the tree take each log's values, and RefreshList inserts the rows. A row's item
 * data points at its tree node, and a log column's user data at its data source; editing and
 * painting find their way through these. Edits and expanding or collapsing post a message that
 * fills the values and rows again. m_selectedColumn, together with the selected row, tells which
 * log's detail is edited.
 */
#include "analysis/details/DetailsDialog.h"

#include <commctrl.h>
#include <shlwapi.h>
#include <vssym32.h>

#include <algorithm>

#include "../res/DetailsStrings.h"
#include "analysis/details/DetailsEditorDlg.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionView.h"
#include "core/prefs/PrefAccess.h"
#include "data/ChannelProfile.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "display/rangekey/RangeKey.h"
#include "display/session/SessionWindow.h"
#include "interfaces/window/AppMessages.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/theme/VxlTheme.h"
#include "platform/controls/HeaderCtrl.h"

namespace {

constexpr int kDialogWidth = 740;
constexpr int kDialogHeight = 600;
constexpr int kDetailsHelpId = 5;
constexpr UINT kEditButtonId = 15;
constexpr int kEditButtonColumn = 1;
constexpr int kNameColumnWidth = 200;
constexpr int kLogColumnWidth = 240;
// Width of one tree level and of the expand image. OnSubItemPrePaint draws with it and
// OnLeftButtonDown tests clicks with it, so both must keep using the same value.
constexpr int kIndent = 16;
constexpr int kTextInset = 6;

// Colours only the background behind the letters, so the caller must already have filled the cell.
// DT_NOPREFIX keeps an ampersand in a value visible.
void FillText(HDC dc, RECT rect, const tstring& text, COLORREF background, COLORREF foreground)
{
    ::SetBkColor(dc, background);
    ::SetTextColor(dc, foreground);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}

} // namespace

// ---------------------------------------------------------------- columns

CDetailsDialog::CListViewODColumn::CListViewODColumn(const tstring& title, int width)
    : CVxlListViewColumn(title, 0, width)
{
    SetStretch(1);
}

// ---------------------------------------------------------------- list view

bool CDetailsDialog::CListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                     LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && hwnd == m_hWnd) {
        switch (message) {
        case WM_LBUTTONDOWN:
            // The dialog sees the click before the list does, and the message still goes on to the
            // base class. The dialog must therefore work from the clicked point, as the selection
            // is still the old one.
            m_dialog->OnLeftButtonDown(platform::PointFromLParam(lParam));
            break;
        // A header control sends its owner-draw requests to its parent, which is this list.
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->CtlType == ODT_HEADER) {
                DrawHeaderItem(item);
                result = TRUE;
                return true;
            }
            break;
        }
        case WM_THEMECHANGED:
            // The handle belongs to the old theme. DrawHeaderItem opens a new one when it next
            // needs it.
            CloseTheme();
            break;
        case WM_DESTROY:
            CloseTheme();
            break;
        default:
            break;
        }
    }
    return CVxlCustomListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Clearing the handle lets this run again, as on destruction after a theme change, without closing
// it twice.
void CDetailsDialog::CListView::CloseTheme()
{
    if (m_theme) GetTheme().CloseThemeData(m_theme);
    m_theme = nullptr;
}

void CDetailsDialog::CListView::DrawHeaderItem(const DRAWITEMSTRUCT* item)
{
    HDC dc = item->hDC;
    RECT rect = item->rcItem;
    CVxlTheme& theme = GetTheme();
    if (theme.IsThemed()) {
        if (!m_theme) m_theme = theme.OpenThemeData(m_hWnd, L"Header");
        if (m_theme) theme.DrawThemeBackground(m_theme, dc, HP_HEADERITEM, HIS_NORMAL, &rect, nullptr);
    }
    CVxlListViewColumns* columns = GetColumns();
    const int index = static_cast<int>(item->itemID);
    // The name column is a plain CVxlListViewColumn, so the cast gives null for it, and it is
    // drawn without a swatch like a log that has no key item.
    auto* column = index < columns->GetCount() ? dynamic_cast<CListViewODColumn*>(columns->GetColumn(static_cast<unsigned>(index))) : nullptr;
    RECT text = rect;
    if (CRangeKeyItem* key = column ? column->GetKeyItem() : nullptr) {
        // In an item with left 200, top 0 and bottom 20, the swatch starts at x 208 and runs from
        // y 3 to y 16. The title starts 4 pixels after it.
        RECT swatch{rect.left + 8, rect.top + 3, rect.left + 8 + CRangeKeyItem::GetSwatchWidth(), rect.bottom - 4};
        key->DrawSwatch(dc, swatch, 0);
        text.left = swatch.right + 4;
    } else {
        text.left += 2;
    }
    // One character longer than the limit given to the header and zeroed, so the text stays
    // terminated.
    wchar_t title[257] = {};
    HDITEMW header{};
    header.mask = HDI_TEXT;
    header.pszText = title;
    header.cchTextMax = 256;
    platform::HeaderCtrl(item->hwndItem).GetItem(static_cast<int>(item->itemID), &header);
    // The device context is only lent for this item, so the old mode is put back after drawing.
    const int mode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, title, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SetBkMode(dc, mode);
}

// ---------------------------------------------------------------- dialog

CDetailsDialog::CDetailsDialog(CDelvarSession* session)
    : m_root(this), m_list(new CListView(this)), m_images(16, 16), m_session(session)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("DetailsDialog"));
    m_defaultCX.Assign(kDialogWidth);
    m_defaultCY.Assign(kDialogHeight);
    SetLabel(LoadResourceString(IDS_DETAILS_DIALOG).c_str());
    SetHelpId(kDetailsHelpId);
    m_list->m_alignX.Assign(3);
    m_list->m_alignY.Assign(3);
    m_list->m_stretchX.Assign(1);
    m_list->m_stretchY.Assign(1);
    m_list->m_gridLines.Assign(true);
    // The list stores real rows, which GetRowDetail needs for the node pointer in their item data.
    m_list->m_ownerData.Assign(false);
    m_list->m_showColumns.Assign(true);
    m_list->m_showSelectionAlways.Assign(true);
    // With a single selection, the first selected row found by GetNextItem is the only one.
    m_list->m_singleSelection.Assign(true);
    m_list->m_fullRowSelect.Assign(true);
    GetRootPanel()->AddChild(m_list);
    m_edit = GetButtonPanel().AddButton(kEditButtonId, IDS_DETAILS_EDIT_BUTTON, kEditButtonColumn);
    m_edit->m_alignX.Assign(3);
    m_list->SetDefaultButton(m_edit);
    m_edit->ClickEvent.AppendHandler(MakeEventHandler(this, &CDetailsDialog::OnEditClicked));
    m_list->KeyDownEvent.AppendHandler(MakeEventHandler(this, &CDetailsDialog::OnKeyDown));
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CDetailsDialog::OnDoubleClick));
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CDetailsDialog::OnItemChanged));
    m_list->SubItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CDetailsDialog::OnSubItemPrePaint));
    // The order of these two gives the indexes used in OnSubItemPrePaint: 0 for collapsed, 1 for
    // expanded.
    m_images.AddBitmap(IDB_DETAILS_COLLAPSED);
    m_images.AddBitmap(IDB_DETAILS_EXPANDED);
}

CDetailsDialog::~CDetailsDialog() = default;

// May be called before the list has a window: RebuildColumns still makes the columns, while the
// header and row steps do nothing. The profile's logs show only while no single data source is
// set, as m_source takes precedence.
void CDetailsDialog::SetChannelProfile(CChannelProfile* profile)
{
    if (profile == m_channelProfile) return;
    m_channelProfile = profile;
    RebuildColumns();
}

void CDetailsDialog::SetDataSource(CDataSource* source)
{
    if (source == m_source) return;
    m_source = source;
    RebuildColumns();
}

CDetailsEditorDlg* CDetailsDialog::GetDetailsEditor()
{
    CDelvarProfile* profile = m_session ? m_session->GetProfile() : nullptr;
    return profile ? profile->GetDetailsEditor() : nullptr;
}

// Joins profile folder, profile name, locale and file name: "C:\P", "GT" and "en" give
// "C:\P\GT\en\Details.xml". Without a project the name part is empty and adds no level.
tstring CDetailsDialog::GetDetailsFilePath() const
{
    IProject* project = m_session ? m_session->GetProject() : nullptr;
    const wchar_t* profileName = project ? project->GetProfileName() : nullptr;
    wchar_t path[MAX_PATH] = {};
    const tstring folder = ReadPrefText(L"DirectoriesProfileFolder");
    const tstring locale = ReadPrefText(L"Locale");
    lstrcpynW(path, folder.c_str(), MAX_PATH);
    for (const wchar_t* part : {profileName ? profileName : L"", locale.c_str(), L"Details.xml"}) {
        wchar_t joined[MAX_PATH] = {};
        // A part that cannot be joined, for instance because the result would be too long, is left
        // out and the path so far is kept.
        if (::PathCombineW(joined, path, part)) lstrcpynW(path, joined, MAX_PATH);
    }
    wchar_t canonical[MAX_PATH] = {};
    return ::PathCanonicalizeW(canonical, path) ? tstring(canonical) : tstring(path);
}

// A key set on the dialog wins over the one of the session's window. With neither, the result is
// null and the logs get columns without swatches.
CRangeKey* CDetailsDialog::FindRangeKey() const
{
    if (m_rangeKey) return m_rangeKey;
    CDelvarSessionView* view = m_session ? m_session->GetView() : nullptr;
    CSessionWindow* window = view ? view->GetSessionWindow() : nullptr;
    return window ? window->GetRangeKey() : nullptr;
}

bool CDetailsDialog::OnInitDialog()
{
    CVxlCloseDialog::OnInitDialog();
    // The tree is a member and outlives the window, so a second opening must not add to the first
    // one's nodes.
    m_root.Clear();
    if (!LoadDetailsFile(GetDetailsFilePath(), &m_root)) {
        // Nothing of a malformed file: the whole built-in tree instead.
        m_root.Clear();
        BuildDefaultDetails();
    }
    // Must follow the loading, as it also fills the values and inserts the rows from the tree.
    RebuildColumns();
    return false;
}

// Replaces all columns, then brings header drawing, selected column, values and rows into line
// with them. Column 0 is always the name column; the other methods rely on the logs starting at 1.
void CDetailsDialog::RebuildColumns()
{
    CVxlListViewColumns* columns = m_list->GetColumns();
    columns->BeginUpdate();
    columns->RemoveAllColumns();
    auto name = std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_DETAILS_NAME_COLUMN), 0, kNameColumnWidth);
    name->SetStretch(0);
    columns->AddColumn(std::move(name));
    auto addLog = [&](CDataSource* source, const tstring& title, CRangeKeyItem* key) {
        auto column = std::make_unique<CListViewODColumn>(title, kLogColumnWidth);
        column->SetUserData(source);
        column->SetKeyItem(key);
        columns->AddColumn(std::move(column));
    };
    if (m_source) {
        addLog(m_source, m_source->GetName(), nullptr);
    } else if (m_channelProfile) {
        // Logs in the range key come first, in key order and with their swatch, then the remaining
        // attached ones. With A, B and C attached and a key listing B then A, the columns are B,
        // A, C.
        std::vector<CDataSource*> logs = m_channelProfile->GetAttachedDataSources();
        if (CRangeKey* key = FindRangeKey()) {
            for (int i = 0; i < key->GetItemCount(); ++i) {
                CRangeKeyItem* item = key->GetItem(i);
                CDataSource* source = item && item->GetRange() ? item->GetRange()->GetDataSource() : nullptr;
                if (!source) continue;
                addLog(source, source->GetName(), item);
                // Taken off the list so that the loop below does not add the log again. A log with
                // two items in the key still gets two columns, one for each swatch.
                if (auto it = std::find(logs.begin(), logs.end(), source); it != logs.end()) logs.erase(it);
            }
        }
        for (CDataSource* log : logs) addLog(log, log->GetName(), nullptr);
    }
    columns->EndUpdate();
    OwnerDrawLogHeaders();
    const int count = columns->GetCount();
    // The selected column is kept while it exists. Otherwise the first log is chosen, or -1 when
    // there is only the name column: with 3 columns, a former selection of 3 becomes 1.
    if (m_selectedColumn == -1 || m_selectedColumn >= count) m_selectedColumn = count < 2 ? -1 : 1;
    FillValues();
    RefreshList();
}

// Every log's header item is drawn here, with its swatch.
void CDetailsDialog::OwnerDrawLogHeaders()
{
    HWND header = m_list->GetHwnd() ? ListView_GetHeader(m_list->GetHwnd()) : nullptr;
    if (!header) return;
    for (int i = 1; i < m_list->GetColumns()->GetCount(); ++i) {
        // The current format is read first so that only the owner-draw bit is added and the
        // alignment stays.
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        if (!Header_GetItem(header, i, &item)) continue;
        item.fmt |= HDF_OWNERDRAW;
        Header_SetItem(header, i, &item);
    }
}

// A log's name is made from its details, which the editor may have changed
// (the venue, the driver).
void CDetailsDialog::RetitleLogColumns()
{
    CVxlListViewColumns* columns = m_list->GetColumns();
    bool retitled = false;
    for (int i = 1; i < columns->GetCount(); ++i) {
        CVxlListViewColumn* column = columns->GetColumn(static_cast<unsigned>(i));
        auto* source = static_cast<CDataSource*>(column->GetUserData());
        if (!source || column->GetTitle() == source->GetName()) continue;
        column->SetTitle(source->GetName());
        retitled = true;
    }
    if (retitled) OwnerDrawLogHeaders();
}

void CDetailsDialog::FillValues()
{
    CVxlListViewColumns* columns = m_list->GetColumns();
    // Value slots in the tree count from 0 and skip the name column, so column 1 fills slot 0.
    for (int i = 1; i < columns->GetCount(); ++i)
        if (auto* source = static_cast<CDataSource*>(columns->GetColumn(static_cast<unsigned>(i))->GetUserData()))
            m_root.FillValues(static_cast<size_t>(i - 1), source);
}

// Accepts any row number and returns null for one that does not exist, so the -1 from a list
// without a selection can be passed straight in. The pointer belongs to m_root, so the rows must
// be inserted again whenever the tree is rebuilt.
CDetailsDialog::CDetail* CDetailsDialog::GetRowDetail(int row) const
{
    if (!m_list->GetHwnd() || row < 0 || row >= m_list->GetItemCount()) return nullptr;
    return reinterpret_cast<CDetail*>(m_list->GetItemData(row));
}

void CDetailsDialog::RefreshList()
{
    if (!m_list->GetHwnd()) return;
    // The selection is remembered as a row number, since deleting the rows loses it. Without one,
    // row 1 is selected.
    const int selected = m_list->GetNextItem(-1, LVNI_SELECTED);
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    m_root.InsertRows(m_list);
    m_list->SetRedraw(true);
    m_list->SelectItem(selected >= 0 ? selected : 1);
    InvalidateList();
}

void CDetailsDialog::InvalidateList()
{
    m_list->Invalidate();
    if (HWND header = ListView_GetHeader(m_list->GetHwnd())) ::InvalidateRect(header, nullptr, TRUE);
}

// Posted rather than done at once: the callers run inside the list's own key and mouse handling,
// and RefreshList deletes the very rows the list is still working on.
void CDetailsDialog::PostRefresh()
{
    PostMessage(kMsgRefreshDetails);
}

bool CDetailsDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    if (mapId == 0 && hwnd == m_hWnd && message == kMsgRefreshDetails) {
        // Titles depend on details that an edit may have changed, so they are brought up to date
        // along with the values.
        RetitleLogColumns();
        FillValues();
        RefreshList();
        result = 0;
        return true;
    }
    return CVxlCloseDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

int CDetailsDialog::OnKeyDown(INT_PTR, INT_PTR key, INT_PTR)
{
    const int last = m_list->GetColumns()->GetCount() - 1;
    switch (key) {
    case VK_RETURN:
        EditSelected();
        break;
    case VK_SPACE:
        if (CDetail* node = GetRowDetail(m_list->GetNextItem(-1, LVNI_SELECTED)); node && node->HasChildren()) {
            node->SetExpanded(!node->IsExpanded());
            PostRefresh();
        }
        break;
    case VK_LEFT:
        // Stops at column 1, the first log, so that the arrow does not move on to the names.
        if (m_selectedColumn >= 2) {
            --m_selectedColumn;
            InvalidateList();
        }
        break;
    case VK_RIGHT:
        if (m_selectedColumn < last) {
            ++m_selectedColumn;
            InvalidateList();
        }
        break;
    default:
        break;
    }
    return 0;
}

// A click on a log's cell makes that column the selected one. In the name column only a click on
// the expand image does something here, and the selected column stays.
void CDetailsDialog::OnLeftButtonDown(POINT point)
{
    int row = -1, subItem = -1;
    m_list->HitTest(point, &row, &subItem);
    CDetail* node = GetRowDetail(row);
    if (!node) return;
    if (subItem != 0 && subItem != m_selectedColumn) {
        m_selectedColumn = subItem;
        InvalidateList();
    } else if (subItem == 0 && node->HasChildren()) {
        RECT cell{};
        m_list->GetSubItemRect(row, 0, &cell, LVIR_BOUNDS);
        const int left = cell.left + node->GetDepth() * kIndent;
        // The image sits at the node's indent: at depth 2 it covers x from 32 up to, but not
        // including, 48, measured from the cell's left edge.
        if (point.x >= left && point.x < left + kIndent) {
            node->SetExpanded(!node->IsExpanded());
            PostRefresh();
        }
    }
}

// Reached from Enter, a double click and the edit button. Nothing happens unless a log column is
// selected, and the rows are refreshed only when the node's Edit returns true.
void CDetailsDialog::EditSelected()
{
    if (m_selectedColumn < 1 || m_selectedColumn >= m_list->GetColumns()->GetCount()) return;
    CDetail* node = GetRowDetail(m_list->GetNextItem(-1, LVNI_SELECTED));
    auto* source = static_cast<CDataSource*>(m_list->GetColumns()->GetColumn(static_cast<unsigned>(m_selectedColumn))->GetUserData());
    if (node && node->Edit(source)) PostRefresh();
    ::SetFocus(m_list->GetHwnd());
}

int CDetailsDialog::OnDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    EditSelected();
    return 0;
}

int CDetailsDialog::OnEditClicked(INT_PTR, INT_PTR, INT_PTR)
{
    EditSelected();
    return 0;
}

int CDetailsDialog::OnItemChanged(INT_PTR, INT_PTR, INT_PTR)
{
    CDetail* node = GetRowDetail(m_list->GetNextItem(-1, LVNI_SELECTED));
    // Off when no row is selected or when the node names no editor.
    m_edit->SetEnabled(node && !node->GetEditor().empty());
    return 0;
}

// Paints the whole cell and returns CDRF_SKIPDEFAULT, so that the list does not draw its own
// version over it.
int CDetailsDialog::OnSubItemPrePaint(INT_PTR, INT_PTR, INT_PTR record)
{
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(record);
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    const int column = draw->iSubItem;
    CDetail* node = GetRowDetail(row);
    HDC dc = draw->nmcd.hdc;
    COLORREF background = ::GetSysColor(COLOR_WINDOW), foreground = ::GetSysColor(COLOR_WINDOWTEXT);
    const bool selected = (m_list->GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    const bool focused = ::GetFocus() == m_list->GetHwnd();
    // With the focus, the selected row is in the button colour and its cell in the selected column
    // is highlighted. Without it, only that cell keeps the button colour, so the choice stays
    // visible while another control is active.
    if (selected && focused) {
        const bool cell = column == m_selectedColumn;
        background = ::GetSysColor(cell ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
        foreground = ::GetSysColor(cell ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    } else if (selected && column == m_selectedColumn) {
        background = ::GetSysColor(COLOR_BTNFACE);
        foreground = ::GetSysColor(COLOR_BTNTEXT);
    }
    RECT rect{};
    m_list->GetSubItemRect(row, column, &rect, LVIR_BOUNDS);
    if (column == 0) {
        // The first column's bounds are the whole row's.
        RECT label{};
        m_list->GetSubItemRect(row, 0, &label, LVIR_LABEL);
        rect.right = label.right;
    }
    // Leaves the lowest pixel row unpainted for the grid line.
    rect.bottom -= 1;
    ::SetBkColor(dc, background);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    if (column == 0 && node) {
        // At depth 2 the content starts 32 pixels in. A node with children has its image there and
        // its text at 48; a node without has its text at 32.
        rect.left += node->GetDepth() * kIndent;
        if (node->HasChildren()) {
            ImageList_Draw(m_images.GetHandle(), node->IsExpanded() ? 1 : 0, dc, rect.left, rect.top, ILD_TRANSPARENT);
            rect.left += kIndent;
        }
    } else {
        rect.left += kTextInset;
    }
    tstring text;
    m_list->GetItemText(row, column, text);
    FillText(dc, rect, text, background, foreground);
    return CDRF_SKIPDEFAULT;
}

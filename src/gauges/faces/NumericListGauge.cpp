/*
 * Shows gauge data as the rows of a list view placed inside the component's window, with name and
 * value columns and optional datum and delta columns. Changes set update flags, and UpdateLayout
 * turns these into columns first and rows second. The row texts are kept in m_shown, whose index
 * must equal the list's row index, because the list asks for value texts while it paints. List
 * items also carry a pointer to their gauge data, which is checked against the current data before
 * use. The checked states of two actions decide which columns are wanted.
 */
#include "gauges/NumericListGauge.h"

#include "core/chunks/ChunkReader.h"
#include "data/Channel.h"
#include "display/colors/ColorScheme.h"
#include "display/controls/ControlInterfaces.h"
#include "gauges/GaugeFonts.h"
#include "gauges/NumericListPages.h"
#include "interfaces/window/AppMessages.h"
#include "ui/actions/ActionList.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/dialogs/VxlPagedDialog.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "platform/controls/HeaderCtrl.h"

namespace {

constexpr UINT kTypeDisplayName = 6234;
constexpr UINT kNameFormat = 6240;
// Indexed by column number, as are kWidthKeys and m_widths, so a change of column order has to be
// made in all three.
constexpr UINT kColumnTitles[] = {6410, 6411, 6413, 6412};
constexpr int kDatumBitmap = 6346;
constexpr int kDeltaBitmap = 6431;
constexpr BYTE kCheckStyle = 1;
constexpr int kListMap = 1;
constexpr DWORD kUnnamedColumnsFlag = 0x1000;
// Changes that rebuild every row: gauge data and overlays, cursor and datum,
// Main range, settings and colours, range contents.
constexpr DWORD kRowFlags = kGaugeDataList | kGaugeOverlays | kGaugeCursor | kGaugeDatum | kGaugeMainRange |
                            kGaugeSettings | kGaugeColors | kGaugeRangeContents;
// The component menu's entries after the base's.
constexpr int kMenuOrder = 300;
constexpr const char* kWidthKeys[] = {"NameColumnWidth", "ValueColumnWidth", "DatumColumnWidth", "DeltaColumnWidth"};

} // namespace

CNumericListGauge::CNumericListGauge() : m_hook(this, kListMap)
{
    SetGridRect(kInitialGrid);
}

CNumericListGauge::~CNumericListGauge()
{
    // The hook is detached before the window is destroyed, so messages sent during destruction no
    // longer reach an object that is itself going away.
    if (HWND list = m_hook.UnsubclassWindow()) platform::Window(list).DestroyWindow();
}

tstring CNumericListGauge::GetTypeDisplayName()
{
    return LoadResourceString(kTypeDisplayName);
}

tstring CNumericListGauge::GetDefaultNameFormat()
{
    return LoadResourceString(kNameFormat);
}

void CNumericListGauge::Initialise()
{
    CActionList* actions = GetActions();
    // The actions are added only once, so a second call neither doubles them nor resets their
    // checked states. Delta starts disabled because it depends on the datum being shown.
    if (!actions->FindAction(kCmdShowDatum)) {
        CVxlAction* datum = actions->AddAction(kCmdShowDatum, kDatumBitmap, kCheckStyle);
        datum->SetChecked(false);
        datum->OnExecute.SetOwned(MakeActionEvent(this, &CNumericListGauge::ToggleDatum));
        CVxlAction* delta = actions->AddAction(kCmdShowDelta, kDeltaBitmap, kCheckStyle);
        delta->SetChecked(false);
        delta->SetEnabled(false);
        delta->OnExecute.SetOwned(MakeActionEvent(this, &CNumericListGauge::ToggleDelta));
        CVxlAction* remove = actions->AddAction(kCmdRemoveChannel, -1, 0);
        remove->SetEnabled(false);
        remove->OnExecute.SetOwned(MakeActionEvent(this, &CNumericListGauge::RemoveSelectedChannel));
    }
    CGauge::Initialise();
    SetGridRect(kInitialGrid);
}

CVxlAction* CNumericListGauge::Action(int id)
{
    return GetActions()->FindAction(id);
}

void CNumericListGauge::SetName(const tstring& name)
{
    SetCaption(name);
    CGauge::SetName(name);
}

HWND CNumericListGauge::CreateControlWindow(HWND parent)
{
    HWND window = CGauge::CreateControlWindow(parent);
    // A list that already exists is kept. If creating the list fails further down, the component's
    // window is still returned, just without a list in it.
    if (!window || m_hook.m_hWnd) return window;
    platform::Window list;
    const RECT body = GetDataRect();
    if (!list.Create(WC_LISTVIEWW, window, &body, nullptr,
                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS))
        return window;
    ListView(list).SetExtendedListViewStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT);
    m_header = ListView(list).GetHeader();
    m_shown.clear();
    // BuildColumns makes at least two columns, so a count of zero forces the first FillRows to
    // fill the new list instead of taking the shortcut for unchanged rows.
    m_shownColumns = 0;
    m_hook.SubclassWindow(list);
    // Columns and rows are not made here; the flags leave them to the next UpdateLayout.
    AddUpdateFlags(kListColumns | kUpdateWidth | kUpdateHeight | kGaugeFonts);
    IControlSession* session = GetSession();
    OnColorSchemesChanged(session ? session->GetComponentColorScheme() : nullptr);
    return window;
}

void CNumericListGauge::DestroyControlWindow()
{
    if (HWND list = m_hook.m_hWnd) {
        // Widths dragged by the user are held by the list view, so they are copied out while it
        // still exists. BuildColumns gives them to the next list.
        for (int column = 0; column < ShownColumnCount(); ++column) m_widths[column] = List().GetColumnWidth(column);
        m_hook.UnsubclassWindow();
        platform::Window(list).DestroyWindow();
        m_header = nullptr;
        m_shown.clear();
    }
    CGauge::DestroyControlWindow();
}

void CNumericListGauge::OnColorSchemesChanged(CComponentColorScheme* scheme)
{
    CGauge::OnColorSchemesChanged(scheme);
    if (!m_hook.m_hWnd) return;
    ListView list = List();
    list.SetBkColor(GetFillColor(0));
    list.SetTextBkColor(GetFillColor(0));
    list.SetTextColor(GetForeColor(0));
    list.Invalidate();
}

void CNumericListGauge::Invalidate()
{
    CGauge::Invalidate();
    if (m_hook.m_hWnd) List().Invalidate();
}

void CNumericListGauge::CalcCaptionLayout()
{
    CGauge::CalcCaptionLayout();
    // The list covers exactly the data rectangle, so it has to be moved whenever the caption
    // layout is worked out again.
    if (m_hook.m_hWnd) List().MoveWindow(GetDataRect(), true);
}

HFONT CNumericListGauge::GetGaugeFont(bool useDefault)
{
    // The local font is used only if the caller did not ask for the default, the default-font
    // setting is off and a local font exists. Every other case falls through to the shared numeric
    // font.
    if (!useDefault && !GetUseDefaultFont() && GetLocalFont()) return GetLocalFont();
    return GetGaugeNamedFont(kGaugeNumericFont);
}

void CNumericListGauge::SetGaugeData(const GaugeDataList& list)
{
    if (m_hook.m_hWnd) List().SetRedraw(false);
    CGauge::SetGaugeData(list);
    // Filled at once instead of at the next UpdateLayout, because the rows on show may still point
    // to gauge data that the base call has just replaced.
    FillRows();
    if (m_hook.m_hWnd) List().SetRedraw(true);
}

void CNumericListGauge::DropChannel(CChannel* channel)
{
    if (!channel) return;
    tstring id;
    channel->GetId().GetName(id);
    // A channel already in the gauge is not added twice; the match is by the name form of its id.
    if (FindGaugeData(id)) return;
    auto* data = new CMainGaugeData(this);
    data->SetChannelName(id);
    AppendGaugeData(data);
    // The row itself appears when UpdateLayout handles this flag.
    AddUpdateFlags(kGaugeDataList);
    Invalidate();
}

// ---- commands ----

bool CNumericListGauge::GetShowDatum() const
{
    // The action's checked state is the only record of this setting, so menu, toolbar and columns
    // cannot disagree. Before Initialise has added the action the answer is false.
    CVxlAction* action = const_cast<CNumericListGauge*>(this)->Action(kCmdShowDatum);
    return action && action->IsChecked();
}

bool CNumericListGauge::GetShowDelta() const
{
    CVxlAction* action = const_cast<CNumericListGauge*>(this)->Action(kCmdShowDelta);
    return action && action->IsChecked();
}

void CNumericListGauge::SetShowDatum(bool show)
{
    // Goes through the toggle so that the delta action and the update flags follow the change.
    if (show != GetShowDatum()) ToggleDatum();
}

void CNumericListGauge::SetShowDelta(bool show)
{
    if (show != GetShowDelta()) ToggleDelta();
}

// Turning the datum off disables the delta action but leaves it checked. With both on there are
// four columns; datum off gives two, and datum on again brings back all four.
int CNumericListGauge::ToggleDatum(CVxlAction*)
{
    CVxlAction* datum = Action(kCmdShowDatum);
    CVxlAction* delta = Action(kCmdShowDelta);
    if (!datum || !delta) return 0;
    const bool show = !datum->IsChecked();
    datum->SetChecked(show);
    delta->SetEnabled(show);
    AddUpdateFlags(kListColumns | kUnnamedColumnsFlag | kGaugeDatum);
    Invalidate();
    return 1;
}

int CNumericListGauge::ToggleDelta(CVxlAction*)
{
    CVxlAction* delta = Action(kCmdShowDelta);
    if (!delta) return 0;
    // If the datum is off, the new state is only remembered: WantedColumnCount ignores delta until
    // the datum is shown.
    delta->SetChecked(!delta->IsChecked());
    AddUpdateFlags(kListColumns | kUnnamedColumnsFlag | kGaugeDatum);
    Invalidate();
    return 1;
}

int CNumericListGauge::RemoveSelectedChannel(CVxlAction*)
{
    // With no window or no selection the row is -1, for which RowData returns null and nothing is
    // removed.
    const int row = m_hook.m_hWnd ? List().GetNextItem(-1, LVNI_SELECTED) : -1;
    RemoveRowChannel(row);
    return 1;
}

void CNumericListGauge::BuildControlMenu(CVxlPopupMenu* menu)
{
    CGauge::BuildControlMenu(menu);
    // The separators set the remove command apart and keep the two column commands together as one
    // group.
    const struct {
        int id;
        bool before, after;
    } entries[] = {{kCmdRemoveChannel, true, false}, {kCmdShowDatum, true, false}, {kCmdShowDelta, false, true}};
    for (const auto& entry : entries) {
        auto item = std::make_unique<CVxlMenuItem>(Action(entry.id));
        item->SetOrder(kMenuOrder);
        item->SetSeparatorBefore(entry.before);
        item->SetSeparatorAfter(entry.after);
        menu->AddChild(std::move(item));
    }
}

void CNumericListGauge::UpdateControlMenu()
{
    CGauge::UpdateControlMenu();
    // Selection changes do not touch the action, so its enabled state is worked out here from the
    // list's current selection.
    if (CVxlAction* remove = Action(kCmdRemoveChannel))
        remove->SetEnabled(m_hook.m_hWnd && List().GetNextItem(-1, LVNI_SELECTED) >= 0);
    if (CVxlAction* delta = Action(kCmdShowDelta)) delta->SetEnabled(GetShowDatum());
}

CVxlToolBar* CNumericListGauge::GetControlBar()
{
    // Asked before the base call, since afterwards the bar exists in either case. Without this
    // test each call would add the two buttons again.
    const bool made = HasControlBar();
    CVxlToolBar* bar = CGauge::GetControlBar();
    if (made) return bar;
    if (bar->GetButtonCount() > 0) bar->GetButton(0)->SetBreakAfter(true);
    bar->AddButton(std::make_unique<CVxlToolBarButton>(Action(kCmdShowDatum), false, false));
    bar->AddButton(std::make_unique<CVxlToolBarButton>(Action(kCmdShowDelta), false, true));
    return bar;
}

void CNumericListGauge::AddPropertyPages(CVxlPagedDialog* dialog)
{
    CGauge::AddPropertyPages(dialog);
    dialog->AddPage(new CNumericListChannelsPP(this));
    dialog->AddPage(new CNumericListDisplayPP(this));
    SetGaugeDialogTitle(dialog, this);
    dialog->SetHelpId(kGaugeHelpId);
}

// ---- stored form ----

bool CNumericListGauge::Load(IChunkReader* reader)
{
    if (!CGauge::Load(reader)) return false;
    bool flag = false;
    if (reader->ReadBool("Datum", flag)) {
        // The actions are used without a null test, so Initialise must have run before Load. A
        // missing key leaves the current state as it is.
        Action(kCmdShowDatum)->SetChecked(flag);
        Action(kCmdShowDelta)->SetEnabled(flag);
    }
    if (reader->ReadBool("Delta", flag)) Action(kCmdShowDelta)->SetChecked(flag);
    for (int column = 0; column < kColumnCount; ++column) {
        int width = 0;
        // Zero and negative widths are ignored, which keeps a stored column from becoming
        // invisible.
        if (reader->ReadInt(kWidthKeys[column], width) && width > 0) SetColumnWidth(column, width);
    }
    AddUpdateFlags(kListColumns | kGaugeDataList);
    return true;
}

void CNumericListGauge::Save(IChunkWriter* writer)
{
    CGauge::Save(writer);
    writer->WriteBool("Datum", GetShowDatum());
    writer->WriteBool("Delta", GetShowDelta());
    // GetColumnWidth answers for hidden columns too, so all four widths are written whatever is on
    // show. Load finds them by key, not by position.
    writer->WriteInt("NameColumnWidth", GetColumnWidth(kNameColumn));
    writer->WriteInt("ValueColumnWidth", GetColumnWidth(kValueColumn));
    writer->WriteInt("DeltaColumnWidth", GetColumnWidth(kDeltaColumn));
    writer->WriteInt("DatumColumnWidth", GetColumnWidth(kDatumColumn));
}

// ---- columns and rows ----

int CNumericListGauge::GetColumnWidth(int column) const
{
    if (column < 0 || column >= kColumnCount) return 0;
    // A hidden column keeps the width it had, so nothing is lost on save.
    if (m_hook.m_hWnd && column < ShownColumnCount()) return List().GetColumnWidth(column);
    return m_widths[column];
}

// The width is remembered even when the column is hidden or there is no window; BuildColumns
// applies it once the column is inserted.
void CNumericListGauge::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= kColumnCount) return;
    m_widths[column] = width;
    if (m_hook.m_hWnd && column < ShownColumnCount()) List().SetColumnWidth(column, width);
}

// Counts the header's items. Columns are added and removed only at the right end, so a column is
// on show exactly when its number is below this count.
int CNumericListGauge::ShownColumnCount() const
{
    if (!m_hook.m_hWnd || !m_header) return 0;
    return platform::HeaderCtrl(m_header).GetItemCount();
}

// Delta counts only together with the datum: with delta checked and the datum off the answer is 2,
// not 3.
int CNumericListGauge::WantedColumnCount() const
{
    if (!GetShowDatum()) return 2;
    return GetShowDelta() ? 4 : 3;
}

// Brings the list to the wanted number of columns by working at the right end only, which leaves
// the remaining columns and their widths alone. Going from 4 to 2 saves and deletes column 3, then
// column 2. The list window must exist.
void CNumericListGauge::BuildColumns()
{
    ListView list = List();
    const int wanted = WantedColumnCount();
    for (int shown = ShownColumnCount(); shown > wanted; --shown) {
        m_widths[shown - 1] = list.GetColumnWidth(shown - 1);
        list.DeleteColumn(shown - 1);
    }
    for (int column = ShownColumnCount(); column < wanted; ++column) {
        tstring title = LoadResourceString(kColumnTitles[column]);
        LVCOLUMNW record{};
        record.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
        record.fmt = column == kNameColumn ? LVCFMT_LEFT : LVCFMT_RIGHT;
        record.cx = m_widths[column];
        record.pszText = title.data();
        record.iSubItem = column;
        list.InsertColumn(column, &record);
    }
}

// Collects the wanted rows and compares them with m_shown to choose between a plain repaint and a
// full refill. The columns must already be in place, because their number decides which cells get
// a callback text.
void CNumericListGauge::FillRows()
{
    if (!m_hook.m_hWnd) return;
    ListView list = List();
    std::vector<ShownRow> rows;
    for (const auto& data : GetGaugeDataList()) {
        if (data->IsVisible()) CollectRows(data.get(), false, rows);
    }
    const int columns = ShownColumnCount();
    // A changed column count forces a refill even for equal rows, as cells in a new column have
    // not been marked as callbacks yet.
    if (SameRows(rows) && columns == m_shownColumns) {
        // The same rows as shown: the list asks for the values as it paints
        // the rows on screen, so the selection and the scrolled position stay
        // as they are and nothing is set row by row.
        m_shown = std::move(rows);
        list.Invalidate();
        return;
    }
    // Rows came, went or moved: the rows are filled anew, the selected row
    // and the scrolled position stay where the user left them.
    const CGaugeData* selected = RowData(list.GetNextItem(-1, LVNI_SELECTED));
    const int top = list.GetTopIndex();
    list.SetRedraw(false);
    list.DeleteAllItems();
    // The values are asked for as the rows are painted.
    m_shown.clear();
    for (ShownRow& row : rows) {
        const int count = static_cast<int>(m_shown.size());
        // A row is recorded only if the list put it at the expected index. ShowRowText looks texts
        // up by that index, so a mismatch would show values against the wrong names.
        if (list.InsertItem(count, row.texts[kNameColumn].c_str(), reinterpret_cast<LPARAM>(row.data)) != count)
            continue;
        for (int column = kValueColumn; column < columns; ++column)
            list.SetItemText(count, column, LPSTR_TEXTCALLBACKW);
        m_shown.push_back(std::move(row));
    }
    m_shownColumns = columns;
    const int count = static_cast<int>(m_shown.size());
    // The selection is found again by gauge data and not by row number, so it follows a row that
    // moved. If that data is gone, nothing is selected.
    for (int row = 0; selected && row < count; ++row) {
        if (reinterpret_cast<const CGaugeData*>(list.GetItemData(row)) != selected) continue;
        list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        break;
    }
    RECT first{};
    // The list scrolls by pixels, so the difference in rows is multiplied by the row height: back
    // from row 0 to row 12 with rows 17 high is a scroll of 204.
    const int shift = top - list.GetTopIndex();
    if (shift != 0 && count > 0 && list.GetItemRect(0, &first, LVIR_BOUNDS))
        list.Scroll(0, shift * (first.bottom - first.top));
    list.SetRedraw(true);
    list.Invalidate();
}

// Compares gauge data and names in order, but not the values. A changed value therefore leads only
// to a repaint, while a renamed or moved row leads to a refill.
bool CNumericListGauge::SameRows(const std::vector<ShownRow>& rows) const
{
    if (rows.size() != m_shown.size()) return false;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].data != m_shown[row].data || rows[row].texts[kNameColumn] != m_shown[row].texts[kNameColumn])
            return false;
    }
    return true;
}

// Answers the list's request for a cell text out of m_shown. The copy is cut to the list's buffer
// with its terminator, and a row or column out of range yields an empty string.
void CNumericListGauge::ShowRowText(LVITEMW& item) const
{
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    const bool known = item.iItem >= 0 && item.iItem < static_cast<int>(m_shown.size()) && item.iSubItem >= 0 &&
                       item.iSubItem < kColumnCount;
    const tstring* text = known ? &m_shown[static_cast<size_t>(item.iItem)].texts[item.iSubItem] : nullptr;
    ::lstrcpynW(item.pszText, text ? text->c_str() : L"", item.cchTextMax);
}

// Appends one row for the data and, for main data, one for each overlay directly below it. The
// recursion ends after one level because overlay rows return before looking for overlays of their
// own.
void CNumericListGauge::CollectRows(CGaugeData* data, bool overlay, std::vector<ShownRow>& rows)
{
    ShownRow row;
    row.data = data;
    if (overlay) {
        tstring title, range;
        data->GetChannelTitle(title, false);
        data->GetRangeName(range);
        // The leading spaces indent the overlay under its main row; title Speed and range Lap 2
        // give "   Speed [Lap 2]".
        row.texts[kNameColumn] = FormatString(L"   %s [%s]", title.c_str(), range.c_str());
    } else {
        data->GetChannelTitle(row.texts[kNameColumn], true);
    }
    data->GetValueText(row.texts[kValueColumn]);
    if (GetShowDatum()) {
        data->GetDatumText(row.texts[kDatumColumn]);
        if (GetShowDelta()) data->GetDeltaText(row.texts[kDeltaColumn]);
    }
    rows.push_back(std::move(row));
    if (overlay || !ShowsOverlays()) return;
    if (const auto* overlays = data->GetOverlays()) {
        for (const auto& each : *overlays) CollectRows(each.get(), true, rows);
    }
}

// Compares addresses only and never reads through the pointer, so it may be asked about gauge data
// that has since been deleted.
bool CNumericListGauge::IsListed(const CGaugeData* data) const
{
    for (const auto& main : GetGaugeDataList()) {
        if (main.get() == data) return true;
        if (const auto* overlays = main->GetOverlays()) {
            for (const auto& overlay : *overlays)
                if (overlay.get() == data) return true;
        }
    }
    return false;
}

// Returns null for a missing window, a row out of range (including the -1 for no selection) or a
// pointer that is no longer in the gauge.
CGaugeData* CNumericListGauge::RowData(int row) const
{
    if (!m_hook.m_hWnd || row < 0 || row >= List().GetItemCount()) return nullptr;
    // A row may still name gauge data replaced since the rows were filled.
    auto* data = reinterpret_cast<CGaugeData*>(List().GetItemData(row));
    return IsListed(data) ? data : nullptr;
}

void CNumericListGauge::RemoveRowChannel(int row)
{
    CGaugeData* data = RowData(row);
    if (!data) return;
    // A copy, because the gauge data that holds the name may go away while the channel is being
    // removed.
    const tstring name = data->GetChannelName();
    if (RemoveChannel(name)) FillRows();
}

// Takes a point in the list's client coordinates and tests the full bounds of the rows in turn; -1
// means that no row was hit.
int CNumericListGauge::RowAt(POINT point) const
{
    ListView list = List();
    const int count = list.GetItemCount();
    for (int row = 0; row < count; ++row) {
        RECT bounds{};
        if (list.GetItemRect(row, &bounds, LVIR_BOUNDS) && ::PtInRect(&bounds, point)) return row;
    }
    return -1;
}

void CNumericListGauge::UpdateLayout()
{
    // Without a list there is nothing to build, and the flags are not cleared here.
    if (!m_hook.m_hWnd) {
        CGauge::UpdateLayout();
        return;
    }
    const DWORD flags = GetUpdateFlags();
    if (flags & kGaugeFonts) {
        List().SetFont(GetGaugeFont(false));
        platform::Window header(m_header);
        header.SetFont(GetGaugeNamedFont(kGaugeNumericFont));
        header.Invalidate();
        List().Invalidate();
    }
    // Marked before the base call, so the base's layout pass already works with the changed data.
    if (flags & kGaugeDataList) MarkGaugeDataChanged();
    CGauge::UpdateLayout();
    // Columns go first: FillRows reads the column count to mark cells and to detect a change.
    if (flags & kListColumns) BuildColumns();
    if (flags & (kRowFlags | kListColumns)) FillRows();
    if (flags & kGaugeFonts) CalcCaptionLayout();
    ClearUpdateFlags(kGaugeFonts | kListColumns | kUnnamedColumnsFlag | kRowFlags | kGaugeRelayout);
}

// ---- messages ----

bool CNumericListGauge::OnControlMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result)
{
    // Only notifications sent by the list itself are handled; the rest return false and stay open
    // to other handling.
    if (message != WM_NOTIFY || !m_hook.m_hWnd) return false;
    const NMHDR* header = platform::NotifyHeader(lParam);
    if (header->hwndFrom != m_hook.m_hWnd) return false;
    if (header->code == static_cast<UINT>(LVN_COLUMNCLICK)) {
        // A click on a column title does not sort, it only brings the focus to the component.
        SetFocus();
        result = 0;
        return true;
    }
    if (header->code == static_cast<UINT>(LVN_GETDISPINFOW)) {
        ShowRowText(reinterpret_cast<NMLVDISPINFOW*>(lParam)->item);
        result = 0;
        return true;
    }
    if (header->code == static_cast<UINT>(NM_CUSTOMDRAW)) {
        result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        return true;
    }
    return false;
}

LRESULT CNumericListGauge::OnCustomDraw(NMLVCUSTOMDRAW* draw)
{
    // The list sends the per-item stage only if it is asked for here, and the row colours are set
    // in that stage.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    COLORREF color = GetForeColor(0);
    auto* data = reinterpret_cast<CGaugeData*>(draw->nmcd.lItemlParam);
    // The item may outlive its gauge data, so IsListed has to come first; the order of the test
    // keeps GetColor from being called on a stale pointer.
    if (!IsListed(data) || !data->GetColor(0, color)) color = GetForeColor(0);
    draw->clrText = color;
    return CDRF_NEWFONT;
}

// Sees the list's messages before the list does. True means the message is finished with, false
// lets the list handle it as usual.
bool CNumericListGauge::ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                             DWORD mapId)
{
    if (mapId != kListMap) return false;
    HWND window = GetWindow();
    switch (message) {
    case WM_KEYDOWN:
        // Tab is offered to the component first. A zero result means it was not used, and the list
        // then gets the key.
        if (wParam != VK_TAB) return false;
        result = ::SendMessageW(window, message, wParam, lParam);
        return result != 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN: {
        IControlContainer* container = GetContainer();
        if (container && container->HasFocus()) {
            // The worksheet's move mode: the component takes the press.
            POINT p = platform::PointFromLParam(lParam);
            ::MapWindowPoints(m_hook.m_hWnd, window, &p, 1);
            // The point has been mapped from the list to the component, which expects its own
            // client coordinates.
            result = ::SendMessageW(window, message, wParam, MAKELPARAM(p.x, p.y));
            return true;
        }
        // The press still goes on to the list, so the row under the pointer is selected as well.
        if (message == WM_LBUTTONDOWN) SetFocus();
        return false;
    }
    case WM_MBUTTONDOWN: {
        // A middle click removes the channel under the pointer, whichever row is selected; a click
        // beside the rows gives -1 and does nothing.
        RemoveRowChannel(RowAt(platform::PointFromLParam(lParam)));
        result = 0;
        return true;
    }
    case WM_LBUTTONDBLCLK: {
        CGaugeData* data = RowData(List().GetNextItem(-1, LVNI_SELECTED));
        if (CChannel* channel = data ? data->GetChannel() : nullptr) {
            channel->EditDescriptor(window);
            // One of the flags in kRowFlags, so the next UpdateLayout collects the rows again and
            // picks up an edited title or value format.
            AddUpdateFlags(kGaugeCursor);
            SetFocus();
        }
        result = 0;
        return true;
    }
    // The list covers the data area, so without forwarding, drags over the rows would not reach
    // the component.
    case WM_DRAG_OVER:
    case WM_DRAG_DROP:
        result = ::SendMessageW(window, message, wParam, lParam);
        return true;
    default:
        return false;
    }
}

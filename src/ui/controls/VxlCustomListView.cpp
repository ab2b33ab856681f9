/*
 * Wraps the system list view, with rows of its own or, as a virtual list, with rows counted by an
 * IListViewDataSource. Properties, columns, images and the data source can be set before the
 * window exists; CreateHwnd then applies styles and image lists, and FirstFill brings in columns,
 * rows and widths in that order. UpdateColumns gives the visible columns their header indexes, and
 * SizeColumns relies on them, so it has to come after. The image lists belong to this object and
 * are taken out of the control as it is destroyed.
 */
#include "ui/controls/VxlCustomListView.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include "SmallImageList.h"
#include "TextMeasureDC.h"
#include "core/ResourceModules.h"
#include "platform/controls/HeaderCtrl.h"

namespace {

constexpr size_t kFirstTextBufferLength = 256;
// The room doubles after a read that may have been cut: starting from 256 characters, the tenth
// read has 131072.
constexpr int kTextReadAttempts = 10;

} // namespace

platform::WindowClassInfo CVxlCustomListView::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlListView";
    info.superclassOf = WC_LISTVIEWW;
    return info;
}

CVxlCustomListView::CVxlCustomListView()
    : m_fullDrag("FullDrag", true, &m_properties),
      m_fullRowSelect("FullRowSelect", true, &m_properties),
      m_gridLines("GridLines", false, &m_properties),
      m_ownerData("OwnerData", true, &m_properties),
      m_showColumns("ShowColumns", false, &m_properties),
      m_showSelectionAlways("ShowSelectionAlways", true, &m_properties),
      m_style("Style", kReportView, &m_properties),
      m_singleSelection("SingleSelection", true, &m_properties),
      m_oneClickActivate("OneClickActivate", false, &m_properties),
      m_checkBoxes("CheckBoxes", false, &m_properties),
      m_editLabels("EditLabels", false, &m_properties),
      m_columns(std::make_unique<CVxlListViewColumns>(this))
{
    m_defaultCX.SetFromInt(150);
    m_defaultCY.SetFromInt(200);
    m_clientEdge.SetFromInt(1);
    m_tabStop.SetFromInt(1);
    m_checkBoxes.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnCheckBoxesChanged));
    m_fullDrag.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnFullDragChanged));
    m_fullRowSelect.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnCreationOnlyChanged));
    m_showColumns.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnCreationOnlyChanged));
    m_showSelectionAlways.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnCreationOnlyChanged));
    m_style.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnStyleChanged));
    m_singleSelection.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnSingleSelectionChanged));
    m_oneClickActivate.SetChangeCallback(MakeNotifyEvent(this, &CVxlCustomListView::OnOneClickActivateChanged));
}

CVxlCustomListView::~CVxlCustomListView()
{
    // The control goes before the image lists it shows.
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

DWORD CVxlCustomListView::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle() | (static_cast<DWORD>(m_style.GetValue()) & LVS_TYPEMASK) | WS_CLIPCHILDREN;
    if (m_ownerData.GetValue()) style |= LVS_OWNERDATA;
    if (!m_showColumns.GetValue()) style |= LVS_NOCOLUMNHEADER;
    if (m_showSelectionAlways.GetValue()) style |= LVS_SHOWSELALWAYS;
    if (m_singleSelection.GetValue()) style |= LVS_SINGLESEL;
    if (m_editLabels.GetValue()) style |= LVS_EDITLABELS;
    return style;
}

void CVxlCustomListView::CreateHwnd()
{
    ImplBase::CreateHwnd();
    if (!m_hWnd) return;
    // Extended list view styles are set by message, so they have to wait for the window.
    // ApplyCheckBoxes follows, since it changes its one bit through a mask and leaves these alone.
    DWORD extended = LVS_EX_DOUBLEBUFFER;
    if (m_oneClickActivate.GetValue()) extended |= LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT;
    if (m_fullRowSelect.GetValue()) extended |= LVS_EX_FULLROWSELECT;
    if (m_gridLines.GetValue()) extended |= LVS_EX_GRIDLINES;
    SetExtendedListViewStyle(extended);
    ApplyCheckBoxes();
    OnFullDragChanged();
    // Lists filled before there was a window reach the control here; later on AddImage and AddIcon
    // hand them over.
    for (int kind : {kNormalImages, kSmallImages, kStateImages}) {
        if (!ImageListOf(kind).IsNull()) SetImageList(ImageListOf(kind), kind);
    }
    SendMessage(kMsgFirstFill);
}

void CVxlCustomListView::FirstFill()
{
    SetRedraw(false);
    // Widths depend on the header indexes and on whether there are rows, so both steps come before
    // SizeColumns.
    UpdateColumns();
    ReloadItems();
    if (m_columns->GetAutoFit()) {
        m_columns->SetAutoFit(false);
        SizeColumns(true);
        m_columns->SetAutoFit(true);
    } else {
        SizeColumns(false);
    }
    SetRedraw(true);
}

LRESULT CVxlCustomListView::OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // However the window goes, the control must not destroy our lists.
    HandImageListsBack();
    return ImplBase::OnDestroy(message, wParam, lParam, handled);
}

// A list view destroys the image lists it holds when it goes, unless told that they are shared. A
// list is taken out only if it is ours; one that the control made itself, such as its check box
// images, stays with it.
void CVxlCustomListView::HandImageListsBack()
{
    for (int kind : {kNormalImages, kSmallImages, kStateImages}) {
        if (!ImageListOf(kind).IsNull() && GetImageList(kind) == ImageListOf(kind).Handle()) SetImageList(nullptr, kind);
    }
}

platform::ImageList& CVxlCustomListView::ImageListOf(int kind)
{
    return m_images[kind];
}

void CVxlCustomListView::SetDataSource(IListViewDataSource* source)
{
    // A null source leaves a virtual list with no rows. Before the window exists the pointer is
    // just stored, and FirstFill has the rows counted later.
    m_dataSource = source;
    if (!m_hWnd) return;
    SetRedraw(false);
    ReloadItems();
    SetRedraw(true);
}

void CVxlCustomListView::ReloadItems()
{
    const int style = m_style.GetValue();
    if (!m_hWnd || !IsVirtual() || (style != kReportView && style != kListView)) return;
    DeleteAllItems();
    SetItemCount(m_dataSource ? m_dataSource->GetCount() : 0, 0);
}

// Brings the control's columns in line with m_columns. The variable shown counts visible columns
// only: with the second of three hidden, the header indexes become 0, -1 and 1.
void CVxlCustomListView::UpdateColumns()
{
    if (!m_hWnd) return;
    platform::HeaderCtrl header(ListBase::GetHeader());
    if (!header.m_hWnd) return;
    int shown = 0;
    for (int i = 0; i < m_columns->GetCount(); ++i) {
        CVxlListViewColumn* column = m_columns->GetColumn(static_cast<unsigned>(i));
        if (!column->IsVisible()) {
            column->SetHeaderIndex(-1);
            continue;
        }
        LVCOLUMNW info{};
        info.mask = LVCF_FMT | LVCF_TEXT | LVCF_SUBITEM;
        info.iSubItem = shown;
        column->GetColumnInfo(&info);
        LVCOLUMNW existing{};
        existing.mask = LVCF_FMT;
        // A failed read means there is no such column yet. LVCF_WIDTH is added just for a new
        // column, which starts at its title's width plus 15 pixels.
        if (GetColumn(shown, &existing)) {
            SetColumn(shown, &info);
        } else {
            info.mask |= LVCF_WIDTH;
            info.cx = GetStringWidth(column->GetTitle().c_str()) + 15;
            InsertColumn(shown, &info);
        }
        column->SetHeaderIndex(shown);
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        header.GetItem(shown, &item);
        constexpr int kHeaderBits = CVxlListViewColumn::kAlignMask | CVxlListViewColumn::kSortDown |
                                    CVxlListViewColumn::kSortUp;
        // Alignment and sort arrows come from the column, the other header flags stay, and an
        // unchanged format is not written back.
        const int format = (item.fmt & ~kHeaderBits) | (column->GetFormat() & kHeaderBits);
        if (format != item.fmt) {
            item.fmt = format;
            header.SetItem(shown, &item);
        }
        ++shown;
    }
    // Surplus columns go from the right, so the indexes just given out stay true. The break ends
    // the loop if a deletion fails.
    while (header.GetItemCount() > shown) {
        if (!DeleteColumn(header.GetItemCount() - 1)) break;
    }
    header.Invalidate(true);
}

// Gives 0 when the title cannot be read or measured, so that the std::max in SizeColumns falls
// back on the list's own width. With an edge of 2 pixels, a title 50 wide gives 62.
int CVxlCustomListView::HeaderTextWidth(int shown)
{
    HWND header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
    if (!header) return 0;
    wchar_t text[256] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = static_cast<int>(std::size(text));
    if (!::SendMessageW(header, HDM_GETITEMW, shown, reinterpret_cast<LPARAM>(&item))) return 0;
    CTextMeasureDC dc(header, reinterpret_cast<HFONT>(::SendMessageW(header, WM_GETFONT, 0, 0)));
    SIZE extent{};
    if (!dc.GetExtent(text, static_cast<int>(wcslen(text)), &extent)) return 0;
    // The header draws its text three edges in from each side.
    return extent.cx + 6 * ::GetSystemMetrics(SM_CXEDGE);
}

// Works in two passes: the first sizes columns by header or contents and adds up the widths, the
// second shares what is left among the fixed columns by their stretch. In a client area 200 wide,
// columns of 100 and 60 with stretch 1 and 2 leave 40 spare; they get 13 and 26, and the last one
// takes the remaining pixel, which makes 113 and 87.
void CVxlCustomListView::SizeColumns(bool fill)
{
    if (!m_hWnd) return;
    const int rows = IsVirtual() ? (m_dataSource ? m_dataSource->GetCount() : 0) : GetItemCount();
    int used = 0;
    int totalStretch = 0;
    const int count = m_columns->GetCount();
    for (int i = 0; i < count; ++i) {
        CVxlListViewColumn* column = m_columns->GetColumn(static_cast<unsigned>(i));
        const int shown = column->GetHeaderIndex();
        if (shown < 0) continue;
        switch (column->GetSizeMode()) {
        case CVxlListViewColumn::kFixed:
            // The column's own width is counted, not the one on screen, so a share given by an
            // earlier call is not added again. The continue skips the sum after the switch.
            used += column->GetWidth();
            totalStretch += column->GetStretch();
            continue;
        case CVxlListViewColumn::kFitHeader: {
            SetColumnWidth(shown, LVSCW_AUTOSIZE_USEHEADER);
            // The list's own measure can leave the header a pixel short of
            // its text and margins, which cuts the title; and it may size
            // the last column to the space left, or by the header alone,
            // which cuts longer cells.
            int width = std::max(GetColumnWidth(shown), HeaderTextWidth(shown));
            if (rows > 0 && !IsVirtual()) {
                // Kept because the next call overwrites the column's width with that of its cells.
                const int fitted = width;
                SetColumnWidth(shown, LVSCW_AUTOSIZE);
                width = std::max(fitted, GetColumnWidth(shown));
            }
            if (GetColumnWidth(shown) != width) SetColumnWidth(shown, width);
            break;
        }
        case CVxlListViewColumn::kFitContents:
            SetColumnWidth(shown, rows > 0 ? LVSCW_AUTOSIZE : LVSCW_AUTOSIZE_USEHEADER);
            break;
        default:
            continue;
        }
        used += GetColumnWidth(shown);
    }
    RECT client{};
    platform::Window::GetClientRect(&client);
    // Negative when the columns are wider than the client area; nothing is shared out then.
    const int spare = client.right - client.left - used;
    int given = 0;
    CVxlListViewColumn* lastStretched = nullptr;
    for (int i = 0; i < count; ++i) {
        CVxlListViewColumn* column = m_columns->GetColumn(static_cast<unsigned>(i));
        if (column->GetHeaderIndex() < 0 || column->GetSizeMode() != CVxlListViewColumn::kFixed) continue;
        int share = 0;
        if (fill && spare > 0 && column->GetStretch() > 0) {
            share = column->GetStretch() * spare / totalStretch;
            given += share;
            lastStretched = column;
        }
        SetColumnWidth(column->GetHeaderIndex(), column->GetWidth() + share);
    }
    // Rounding leaves no gap: the last stretched column takes the rest.
    if (fill && lastStretched && given < spare) {
        const int shown = lastStretched->GetHeaderIndex();
        SetColumnWidth(shown, GetColumnWidth(shown) + spare - given);
    }
}

void CVxlCustomListView::SelectItem(int index)
{
    if (m_hWnd) SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Returns the new image's index, or -1 for a kind out of range or a list that cannot be made. Cyan
// in the bitmap becomes transparent.
int CVxlCustomListView::AddImage(HBITMAP bitmap, int kind)
{
    if (kind < kNormalImages || kind > kStateImages) return -1;
    platform::ImageList& images = ImageListOf(kind);
    if (!EnsureSmallImageList(images)) return -1;
    const int index = images.AddMasked(bitmap, RGB(0, 255, 255));
    if (m_hWnd && GetImageList(kind) != images.Handle()) SetImageList(images, kind);
    return index;
}

int CVxlCustomListView::AddImage(UINT bitmapId, int kind)
{
    // The image list keeps its own copy, so the bitmap may go at the end of this function.
    const platform::Bitmap bitmap = LoadResourceBitmap(bitmapId);
    return bitmap.IsNull() ? -1 : AddImage(static_cast<HBITMAP>(bitmap), kind);
}

int CVxlCustomListView::AddIcon(HICON icon, int kind)
{
    if (kind < kNormalImages || kind > kStateImages) return -1;
    platform::ImageList& images = ImageListOf(kind);
    if (!EnsureSmallImageList(images)) return -1;
    const int index = images.AddIcon(icon);
    if (m_hWnd && GetImageList(kind) != images.Handle()) SetImageList(images, kind);
    return index;
}

bool CVxlCustomListView::GetItemText(int item, int subItem, tstring& text)
{
    if (!m_hWnd) return false;
    // One buffer for every list, kept at the size the longest text needed.
    thread_local std::vector<wchar_t> buffer(kFirstTextBufferLength);
    for (int attempt = 0; attempt < kTextReadAttempts; ++attempt) {
        // A row that the source does not return fills nothing in.
        buffer[0] = L'\0';
        LVITEMW query{};
        query.iSubItem = subItem;
        query.pszText = buffer.data();
        query.cchTextMax = static_cast<int>(buffer.size());
        const int length = static_cast<int>(SendMessage(LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&query)));
        // A length that fills the buffer cannot be told from a cut text. A text of 300 characters
        // first reads as 255 in a buffer of 256, which then grows to 512, and the second read
        // returns it whole.
        if (length >= 0 && length < static_cast<int>(buffer.size()) - 1) {
            text.assign(buffer.data(), static_cast<size_t>(length));
            return true;
        }
        // The text may have been cut: read again into a larger buffer.
        std::vector<wchar_t>(buffer.size() * 2).swap(buffer);
    }
    return false;
}

// For sub-item 0 the right side is moved to where the next column starts. With a single column the
// row and the cell are the same, so nothing is trimmed.
int CVxlCustomListView::GetSubItemRect(int item, int subItem, RECT* rect, int code)
{
    const int result = ListBase::GetSubItemRect(item, subItem, static_cast<UINT>(code), rect) ? 1 : 0;
    platform::HeaderCtrl header(ListBase::GetHeader());
    // The control reports the whole row for sub-item 0.
    if (result && subItem == 0 && header.GetItemCount() >= 2) {
        RECT next{};
        if (ListBase::GetSubItemRect(item, 1, LVIR_BOUNDS, &next)) rect->right = next.left;
    }
    return result;
}

int CVxlCustomListView::HitTest(POINT point, int* item, int* subItem)
{
    *item = -1;
    *subItem = 0;
    LVHITTESTINFO info{};
    info.pt = point;
    // Only report view has sub-items; in the other views info keeps the zero it started with.
    const int result = m_style.GetValue() == kReportView ? SubItemHitTest(&info) : ListBase::HitTest(&info);
    if (result >= 0) {
        *item = info.iItem;
        *subItem = info.iSubItem;
    }
    return result;
}

bool CVxlCustomListView::GetHeaderRect(RECT* rect)
{
    if (!m_hWnd) return false;
    platform::HeaderCtrl header(ListBase::GetHeader());
    RECT client{};
    platform::Window::GetClientRect(&client);
    RECT rows = client;
    WINDOWPOS place{};
    // The header takes its own height off the top of rows. One 20 pixels high moves rows.top from
    // 0 to 20, which is then the bottom of the result.
    HDLAYOUT layout{&rows, &place};
    header.Layout(&layout);
    *rect = RECT{client.left, 0, client.right, rows.top};
    return true;
}

void CVxlCustomListView::ApplyCheckBoxes()
{
    if (!m_hWnd) return;
    const bool on = m_checkBoxes.GetValue();
    // A virtual list is asked for the check state of every row.
    if (on && IsVirtual()) SetCallbackMask(GetCallbackMask() | LVIS_STATEIMAGEMASK);
    SetExtendedListViewStyle(on ? LVS_EX_CHECKBOXES : 0, LVS_EX_CHECKBOXES);
}

void CVxlCustomListView::OnCheckBoxesChanged()
{
    ApplyCheckBoxes();
}

void CVxlCustomListView::OnFullDragChanged()
{
    if (!m_hWnd) return;
    platform::Window header(ListBase::GetHeader());
    if (!header.m_hWnd) return;
    // The style belongs to the header, a window of its own, so that one is changed rather than the
    // list.
    header.ModifyStyle(m_fullDrag.GetValue() ? 0 : HDS_FULLDRAG, m_fullDrag.GetValue() ? HDS_FULLDRAG : 0);
}

void CVxlCustomListView::OnStyleChanged()
{
    if (!m_hWnd) return;
    const DWORD view = static_cast<DWORD>(m_style.GetValue()) & LVS_TYPEMASK;
    if ((GetStyle() & LVS_TYPEMASK) != view) ModifyStyle(LVS_TYPEMASK, view);
}

void CVxlCustomListView::OnSingleSelectionChanged()
{
    SetStyleBit(false, LVS_SINGLESEL, m_singleSelection.GetValue());
}

void CVxlCustomListView::OnOneClickActivateChanged()
{
    if (!m_hWnd) return;
    constexpr DWORD kBits = LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT;
    // The same bits serve as value and mask, so both go on or off together and other extended
    // styles stay.
    SetExtendedListViewStyle(m_oneClickActivate.GetValue() ? kBits : 0, kBits);
}

/*
 * Gathers the channels of visited blocks into rows and shows them in a list, with selection,
 * lookup and dragging. A builder filters and names the channels while a block is walked; ShowRows
 * then sorts its rows and fills the control, which must have its window by then. m_shown keeps the
 * rows that really went into the control, and each item carries its channel pointer as item data.
 * Selected channels are read back from the control at each request and at the start of a drag.
 */
#include "channels/views/ChannelListView.h"

#include <olectl.h>
#include <windowsx.h>

#include <algorithm>

#include "../res/ChannelStrings.h"
#include "channels/views/ChannelOrder.h"
#include "channels/views/RowNotices.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelFilter.h"
#include "mathlang/eval/MathChannel.h"
#include "ui/controls/VxlListViewColumn.h"

namespace {

// The pictures of the rows, in the order of the image indices.
constexpr UINT kRowPictures[] = {IDB_CHANNEL_LIST_CHANNEL, IDB_CHANNEL_LIST_MATHS, IDB_CHANNEL_LIST_SETUP_SHEET,
                                 IDB_CHANNEL_LIST_DETAILS};

} // namespace

CChannelListView::CBuilder::CBuilder(CChannelFilter* filter) : m_filter(filter) {}

int CChannelListView::CBuilder::EnterBlock(CChannelBlock*)
{
    // Logged order: the block's channels in the order they were added.
    return kVisitContents | kVisitSortedByIndex;
}

void CChannelListView::CBuilder::VisitChannel(CChannel* channel)
{
    if (!channel->IsEnabled() || (m_filter && !m_filter->Accepts(channel))) return;
    tstring name;
    channel->GetId().GetName(name);
    // Names are unique in the list: when two visited channels are both called Speed, the first one
    // visited gets the row and the second is dropped, so the order in which blocks are walked
    // decides which one shows.
    if (!m_names.insert(name).second) return;
    m_rows.push_back(Row{channel, std::move(name), ImageOf(channel)});
}

void CChannelListView::CBuilder::VisitStringDetail(CChannel* channel)
{
    if (m_includeStringDetails) VisitChannel(channel);
}

void CChannelListView::CBuilder::VisitNumericDetail(CChannel* channel)
{
    VisitChannel(channel);
}

CChannelListView::CChannelListView()
{
    m_ownerData.Assign(false);
    m_singleSelection.Assign(true);
}

// The kind of the channel goes before its block: a maths channel gets the maths picture even
// inside a block named Details. A channel without a block compares as an empty name and ends at
// the general picture.
int CChannelListView::ImageOf(CChannel* channel)
{
    if (dynamic_cast<CMathChannel*>(channel)) return kMathsImage;
    CChannelBlock* block = channel->GetChannelBlock();
    const tstring blockName = block ? block->GetName() : tstring();
    if (blockName == L"Setup Sheet") return kSetupSheetImage;
    if (blockName == L"Details") return kDetailsImage;
    return kChannelImage;
}

void CChannelListView::PrepareColumns()
{
    // An existing column means the pictures were added too, so later calls append neither a second
    // time.
    if (GetColumns()->GetCount() != 0) return;
    GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_CHANNELS), CVxlListViewColumn::kFitHeader, 0));
    for (UINT picture : kRowPictures) AddImage(picture, kSmallImages);
}

bool CChannelListView::ShowRows(std::vector<Row>& rows, int sortMode)
{
    if (!m_hWnd) return false;
    PrepareColumns();
    // Stable, so rows that compare equal keep the order in which they were visited.
    std::stable_sort(rows.begin(), rows.end(),
                     [sortMode](const Row& a, const Row& b) { return CompareChannels(a.channel, b.channel, sortMode) < 0; });
    // An unchanged list is left alone, which keeps its selection and scroll position. The count is
    // compared as well because m_shown can outlive the control's items: five remembered rows
    // against a control with none must fill it again.
    if (rows == m_shown && GetItemCount() == static_cast<int>(rows.size())) return false;
    SetRedraw(false);
    DeleteAllItems();
    m_shown.clear();
    for (Row& row : rows) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        // The index counts inserted rows only: if the third insert fails, the next row is still
        // offered index 2, and m_shown keeps matching the control row for row.
        item.iItem = static_cast<int>(m_shown.size());
        item.pszText = row.name.data();
        item.iImage = row.image;
        item.lParam = reinterpret_cast<LPARAM>(row.channel);
        if (InsertItem(&item) >= 0) m_shown.push_back(row);
    }
    SetRedraw(true);
    Invalidate();
    return true;
}

void CChannelListView::RefreshSelection()
{
    m_selection.clear();
    if (!m_hWnd) return;
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        if (auto* channel = reinterpret_cast<CChannel*>(GetItemData(row))) m_selection.push_back(channel);
}

CChannel* CChannelListView::GetSelectedChannel()
{
    RefreshSelection();
    return m_selection.empty() ? nullptr : m_selection.front();
}

// The reference is to m_selection itself, which the next refresh overwrites; copy it to keep it.
const std::vector<CChannel*>& CChannelListView::GetSelectedChannels()
{
    RefreshSelection();
    return m_selection;
}

bool CChannelListView::SelectChannel(CChannel* channel)
{
    if (!m_hWnd) return false;
    LVFINDINFOW find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(channel);
    const int row = FindItem(&find, -1);
    if (row < 0) return false;
    SelectItem(row);
    EnsureVisible(row > 0 ? row - 1 : 0, false);
    return true;
}

void CChannelListView::SelectFirstIfNone()
{
    if (m_hWnd && GetSelectedCount() == 0 && GetItemCount() > 0) SelectItem(0);
}

CChannel* CChannelListView::GetOnlyChannel() const
{
    return m_shown.size() == 1 ? m_shown.front().channel : nullptr;
}

bool CChannelListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                            DWORD mapId)
{
    if (mapId == 0) {
        if (DeclinesPerRowDeleteNotices(message, lParam, result)) return true;
        if (message == OCM_NOTIFY && platform::NotifyHeader(lParam)->code == LVN_BEGINDRAG && !m_drag.IsDragging()) {
            RefreshSelection();
            m_drag.Begin(m_hWnd, CDragCursor::kChannels, static_cast<int>(m_selection.size()),
                         reinterpret_cast<void* const*>(m_selection.data()));
            result = 0;
            return true;
        }
        if (m_drag.HandleSourceMessage(m_hWnd, message, lParam)) {
            result = 0;
            return true;
        }
        if (message == WM_SETFOCUS) SelectFirstIfNone();
        if (message == WM_LBUTTONDOWN) {
            // The list handles the press first, so that the selection is up to date when the press
            // is followed as a possible drag.
            if (!CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId))
                result = DefWindowProc();
            FollowPressForDrag(lParam);
            return true;
        }
    }
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// Some list controls (Wine's among them) report a drag only for moves that
// stay inside the list, so a row pulled quickly out of it never starts one.
// After the list's own handling of a press on a row, with the button still
// held and no drag begun, the press is followed as the system follows a
// drag: a move past the drag distance starts the drag of the selected rows.
void CChannelListView::FollowPressForDrag(LPARAM point)
{
    // GetKeyState is negative while the button is down, so zero or more means it has been released
    // already.
    if (!m_hWnd || m_drag.IsDragging() || ::GetKeyState(VK_LBUTTON) >= 0) return;
    LVHITTESTINFO hit{};
    hit.pt = POINT{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    if (HitTest(&hit) < 0 || !(hit.flags & LVHT_ONITEM)) return;
    POINT screen = hit.pt;
    ::ClientToScreen(m_hWnd, &screen);
    if (!::DragDetect(m_hWnd, screen)) {
        // The release the detection took is the list's own: a click.
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(m_hWnd, &at);
        // Posted only if the button is up: detection can also end by Escape with the button still
        // held, and then there is no release to give back.
        if (::GetKeyState(VK_LBUTTON) >= 0) ::PostMessageW(m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        return;
    }
    RefreshSelection();
    if (!m_selection.empty())
        m_drag.Begin(m_hWnd, CDragCursor::kChannels, static_cast<int>(m_selection.size()),
                     reinterpret_cast<void* const*>(m_selection.data()));
}

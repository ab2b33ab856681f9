/*
 * Shows the status of the channels of one data source, chosen in a combo box. Rebuild empties the
 * list and walks the source's layers with a CBuilder, which adds a group for a block and a row for
 * a channel that StatusOf accepts. Inserting a row subscribes the dialog to its channel and
 * deleting the row unsubscribes it. A notice from a channel posts one refresh message, whose
 * handler calls Rebuild again; a change of source or an edited maths channel calls it directly.
 */
#include "channels/dialogs/ChannelStatusDialog.h"

#include <olectl.h>

#include "../res/ChannelStrings.h"
#include "channels/WindowLayout.h"
#include "data/AliasChannel.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/IChannelAction.h"
#include "interfaces/window/AppMessages.h"
#include "mathlang/eval/MathChannel.h"
#include "platform/window/WaitCursor.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlView.h"

namespace {

constexpr int kHelpId = 12;
using channels_layout::kFill;
constexpr UINT kEditMathsButtonId = 16;
// How far from the top the row to select is brought, and the scroll step.
constexpr int kSelectedRowTop = 100;
constexpr int kScrollStep = 16;

// The status of a row: its image and text.
struct RowStatus {
    // Alias and mapped channels keep this default, since StatusOf picks an image for maths
    // channels alone.
    int image = CChannelStatusDialog::kValidImage;
    tstring text;
};

// Joins the parts that apply with a comma: both flags give the original name, then the unit, and
// one flag gives that part alone. The descriptor must not be null, which StatusOf checks.
tstring MappingText(CChannel* channel, CChannelDescriptor* descriptor)
{
    const int flags = descriptor->GetFlags();
    // The logged facts, not the user's overrides of them.
    descriptor->ModifyFlags(CChannelDescriptor::kNoOverride, 0);
    tstring text;
    if (flags & CChannelDescriptor::kHasLoggedName)
        text = FormatResourceString(IDS_STATUS_ORIGINAL_NAME, channel->GetLoggedName().c_str());
    if (flags & CChannelDescriptor::kHasLoggedUnit) {
        if (!text.empty()) text += L", ";
        text += FormatResourceString(IDS_STATUS_UNITS_MAPPED, channel->GetUnitDisplay().c_str());
    }
    // The flag sits on the channel's own descriptor, so it has to come off before other code reads
    // the name or unit. A return added between the two ModifyFlags calls would leave the overrides
    // switched off.
    descriptor->ModifyFlags(0, CChannelDescriptor::kNoOverride);
    return text;
}

// False for a channel the dialog does not list.
bool StatusOf(CChannel* channel, RowStatus& status)
{
    // The type tests come first because maths and alias channels are listed whatever their
    // descriptor says. For a maths channel, a code that is neither calculating nor valid counts as
    // an error and shows the channel's own status text.
    if (dynamic_cast<CMathChannel*>(channel)) {
        const int code = channel->GetStatus();
        if (code == kChannelCalculating) {
            status.image = CChannelStatusDialog::kPendingImage;
            status.text = LoadResourceString(IDS_STATUS_PENDING);
        } else {
            status.image = code == kChannelValid ? CChannelStatusDialog::kValidImage : CChannelStatusDialog::kErrorImage;
            status.text = channel->GetStatusText();
        }
        return true;
    }
    if (auto* alias = dynamic_cast<CAliasChannel*>(channel)) {
        CChannel* target = alias->GetTarget();
        status.text = target ? FormatResourceString(IDS_STATUS_USING, target->GetTitle(false).c_str())
                             : LoadResourceString(IDS_STATUS_STANDS_FOR_NONE);
        return true;
    }
    CChannelDescriptor* descriptor = channel->GetDescriptor();
    const int mapped = CChannelDescriptor::kHasLoggedName | CChannelDescriptor::kHasLoggedUnit;
    // One of the two flags is enough. A channel with neither has nothing to report and gets no
    // row.
    if (!descriptor || !(descriptor->GetFlags() & mapped)) return false;
    status.text = MappingText(channel, descriptor);
    return true;
}

} // namespace

// Serves a single Rebuild. Group numbers start at 0 and run on across all layers, so a new builder
// is needed each time the list's groups are cleared.
class CChannelStatusDialog::CBuilder : public IChannelAction {
public:
    explicit CBuilder(CStatusListView* list) : m_list(list) {}

    int EnterBlock(CChannelBlock* block) override
    {
        tstring header = block->GetQualifiedName();
        CDataLayer* layer = block->GetLayer();
        if (layer && !layer->GetLayerName().empty())
            header = FormatString(L"[%s] %s", layer->GetLayerName().c_str(), header.c_str());
        // The group is added before its channels are looked at, and m_groups then stands one past
        // it. That is why VisitChannel uses m_groups - 1: the first block is group 0 while the
        // counter is 1.
        m_list->GetGroups().AddGroup(m_groups++, header);
        // Logged order: the block's channels in the order they were added.
        return kVisitContents | kVisitSortedByIndex;
    }
    void VisitChannel(CChannel* channel) override
    {
        RowStatus status;
        if (!StatusOf(channel, status)) return;
        tstring title = channel->GetTitle(false);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        // LVITEMW takes a pointer to writable text, so the title needs a local string that lives
        // until the row is added.
        item.pszText = title.data();
        item.iImage = status.image;
        // The pointer has to be in the item at insertion, because the insert notice reads it back
        // to subscribe the dialog. Set afterwards, it would leave the channel unobserved.
        item.lParam = reinterpret_cast<LPARAM>(channel);
        const int row = m_list->GetGroups().AppendItem(item, m_groups - 1);
        if (row >= 0) m_list->SetItemText(row, 1, status.text.c_str());
    }
    void VisitStringDetail(CChannel*) override {}
    void VisitNumericDetail(CChannel*) override {}
    int LeaveBlock(CChannelBlock*) override { return 0; }

private:
    CStatusListView* m_list;   // not owned
    int m_groups = 0;
};

bool CChannelStatusDialog::CStatusListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                                                 LRESULT& result, DWORD mapId)
{
    // The dialog observes the channel of each row while the row exists.
    if (mapId == 0 && message == OCM_NOTIFY) {
        auto* change = reinterpret_cast<NMLISTVIEW*>(lParam);
        if (change->hdr.code == LVN_INSERTITEM) {
            // The insert notice carries the row index but not the item's data, so the channel is
            // fetched from the list. The delete notice below brings the data along in lParam.
            if (auto* channel = reinterpret_cast<CChannel*>(GetItemData(change->iItem))) channel->Subscribe(m_dialog, kObservedEvents);
            result = 0;
            return true;
        }
        if (change->hdr.code == LVN_DELETEITEM) {
            // A row whose data OnNotify has cleared is skipped here, so a destroyed channel is not
            // called.
            if (auto* channel = reinterpret_cast<CChannel*>(change->lParam)) channel->Unsubscribe(m_dialog, 0);
            result = 0;
            return true;
        }
    }
    return CVxlGroupListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

CChannelStatusDialog::CChannelStatusDialog(IEditMathContext* context)
    : m_context(context), m_sources(new CVxlComboBox), m_list(new CStatusListView(this)), m_editMaths(new CVxlButton)
{
    m_allowResize.Assign(true);
    m_componentName.Assign(std::string("ChannelStatusDialog"));
    m_defaultCX.Assign(520);
    m_defaultCY.Assign(480);
    SetHelpId(kHelpId);
    SetLabel(LoadResourceString(IDS_CHANNEL_STATUS_CAPTION).c_str());
    BuildControls();
}

CChannelStatusDialog::~CChannelStatusDialog() = default;

void CChannelStatusDialog::BuildControls()
{
    auto* view = new CVxlView;
    channels_layout::FillCell(view);
    auto* panel = new CVxlPanel;
    panel->m_alignX.Assign(kFill);
    panel->m_stretchX.Assign(1);
    auto* label = new CVxlStatic;
    label->SetLabel(LoadResourceString(IDS_DATA_SOURCE_LABEL).c_str());
    panel->AddChild(label);
    m_sources->m_x.Assign(1);
    m_sources->m_alignX.Assign(kFill);
    m_sources->m_alignY.Assign(kFill);
    m_sources->m_stretchX.Assign(2);
    panel->AddChild(m_sources);
    view->AddChild(panel);
    m_list->m_y.Assign(1);
    channels_layout::FillCell(m_list);
    m_list->m_gridLines.Assign(true);
    m_list->m_showColumns.Assign(true);
    m_list->m_showSelectionAlways.Assign(true);
    view->AddChild(m_list);
    GetRootPanel()->AddChild(view);

    m_editMaths = GetButtonPanel().AddButton(kEditMathsButtonId, 0, 1);
    m_editMaths->SetLabel(LoadResourceString(IDS_EDIT_MATHS).c_str());

    // The menu is built once and reused; OnContextMenu sets the state of its entry each time
    // before showing it.
    m_menu.CreatePopupMenu();
    ::AppendMenuW(m_menu, MF_STRING, kEditMathsCommand, LoadResourceString(IDS_EDIT_MATHS).c_str());

    m_sources->SelChangeEvent.AppendHandler(MakeEventHandler(this, &CChannelStatusDialog::OnSourceChanged));
    m_list->ContextMenuEvent.AppendHandler(MakeEventHandler(this, &CChannelStatusDialog::OnContextMenu));
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CChannelStatusDialog::OnSelectionChanged));
    // Double click and button share a handler that works on the selected row, so neither passes a
    // channel along.
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CChannelStatusDialog::OnEditMaths));
    m_editMaths->ClickEvent.AppendHandler(MakeEventHandler(this, &CChannelStatusDialog::OnEditMaths));
}

void CChannelStatusDialog::SetupList()
{
    CVxlListViewColumns* columns = m_list->GetColumns();
    // Existing columns mean that the setup has run; a second pass would add the columns and images
    // again.
    if (columns->GetCount() != 0) return;
    columns->BeginUpdate();
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_STATUS_NAME_COLUMN), CVxlListViewColumn::kFitHeader, 0));
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(IDS_STATUS_COLUMN), CVxlListViewColumn::kFitHeader, 0));
    columns->EndUpdate();
    // Rows name their image by index, so this order has to match kErrorImage, kValidImage and
    // kPendingImage.
    for (UINT picture : {IDB_STATUS_ERROR, IDB_STATUS_VALID, IDB_STATUS_PENDING})
        m_list->AddImage(picture, CVxlListView::kSmallImages);
}

bool CChannelStatusDialog::OnInitDialog()
{
    // The base class goes first because Rebuild does nothing while the list has no window. The
    // columns must be there before FillAll, which writes to the second column and fits the widths.
    CVxlCloseDialog::OnInitDialog();
    SetupList();
    FillAll();
    if (m_select) {
        LVFINDINFOW find{};
        find.flags = LVFI_PARAM;
        find.lParam = reinterpret_cast<LPARAM>(m_select);
        // The channel may have no row, for instance a plain channel without a mapping or one from
        // another source. The search then gives -1 and the first data row is selected below.
        const int row = m_list->FindItem(&find, -1);
        if (row >= 0) {
            m_list->SelectItem(row);
            ScrollToRow(row);
        }
    }
    if (m_list->GetSelectedCount() == 0 && m_list->GetItemCount() > 0) {
        // Row 0 can be a group header, so the first row that holds data is asked for.
        const int first = m_list->GetGroups().NextDataRow(0);
        if (first >= 0) m_list->SelectItem(first);
    }
    // With nothing to select in the list, the keyboard goes to the combo box, where another source
    // can be chosen.
    HWND focus = m_list->GetSelectedCount() == 0 ? m_sources->GetHwnd() : m_list->GetHwnd();
    if (focus) FocusControl(focus);
    return true;
}

// Brings the row up step by step. If each step moves the list by 16 pixels, a row at 180 goes
// through 164, 148, 132 and 116 and stops at 100. A row already at 100 or higher up is left alone.
void CChannelStatusDialog::ScrollToRow(int row)
{
    POINT position{};
    m_list->GetItemPosition(row, &position);
    while (position.y > kSelectedRowTop) {
        const LONG before = position.y;
        m_list->Scroll(0, kScrollStep);
        m_list->GetItemPosition(row, &position);
        // At the end of the list a scroll moves nothing; without this test the loop would not end.
        if (position.y == before) break;
    }
}

void CChannelStatusDialog::FillSourceCombo()
{
    // Fills the box once. A later call finds items and returns, so the user's choice of source is
    // kept.
    if (!m_sources->GetHwnd() || !m_profile || m_sources->GetItemCount() != 0) return;
    m_sources->SetRedraw(false);
    CDataSource* active = m_profile->GetActiveDataSource();
    // Stays -1 if the active source is not among the attached ones; the code then selects no
    // entry.
    int selected = -1;
    for (CDataSource* source : m_profile->GetAttachedDataSources()) {
        const int index = m_sources->AddItem(source->GetName(), source);
        if (source == active) selected = index;
    }
    if (selected >= 0) m_sources->SetCurSel(selected);
    m_sources->SetRedraw(true);
    m_sources->Invalidate();
}

void CChannelStatusDialog::FillAll()
{
    // Rebuild reads the selection of the combo box, so the box has to be filled first.
    FillSourceCombo();
    Rebuild();
}

CDataSource* CChannelStatusDialog::GetSelectedSource()
{
    // The cast relies on FillSourceCombo having stored a CDataSource pointer with each item.
    return static_cast<CDataSource*>(m_sources->GetSelectedData());
}

void CChannelStatusDialog::Rebuild()
{
    if (!m_list->GetHwnd()) return;
    platform::WaitCursor wait;
    ++m_rebuilds;
    // Drawing stays off until the end of the method, so a return added in between would leave the
    // list frozen.
    m_list->SetRedraw(false);
    // The delete notices of the old rows end their subscriptions before the new rows begin theirs.
    m_list->DeleteAllItems();
    m_list->GetGroups().Clear();
    if (CDataSource* source = GetSelectedSource()) {
        CBuilder builder(m_list);
        for (const auto& [name, layer] : source->GetLayerMap()) layer->GetChannelBlock()->Accept(&builder);
    }
    if (m_list->GetItemCount() > 0) m_list->GetColumns()->FitColumns();
    m_list->SetRedraw(true);
    m_list->Invalidate();
}

void CChannelStatusDialog::OnNotify(ISubject* subject, DWORD events)
{
    // The pointer is cleared at once because the rebuild comes later, by a posted message. Until
    // then a click or a menu could still reach the row.
    if ((events & kNotifyDestroyed) && m_list->GetHwnd()) {
        LVFINDINFOW find{};
        find.flags = LVFI_PARAM;
        find.lParam = reinterpret_cast<LPARAM>(subject);
        const int row = m_list->FindItem(&find, -1);
        // The row keeps no pointer to a channel that is gone.
        if (row >= 0) m_list->SetItemData(row, 0);
    }
    // Folds many notices into one refresh: if ten channels report before the message is handled,
    // the first posts it and the other nine return here.
    if (m_refreshPending || !m_hWnd) return;
    m_refreshPending = true;
    PostMessage(kMsgRefreshStatus);
}

CChannel* CChannelStatusDialog::SelectedRowChannel()
{
    const int row = m_list->GetHwnd() ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1;
    // Also null for a selected row without a channel, so callers must test the result.
    return row >= 0 ? reinterpret_cast<CChannel*>(m_list->GetItemData(row)) : nullptr;
}

bool CChannelStatusDialog::EditMaths(CChannel* channel)
{
    // False for a null channel and when EditItem reports no change. After a success the list is
    // filled anew, so row numbers taken before the call no longer hold.
    if (!channel || !channel->EditItem(m_hWnd, m_context)) return false;
    Rebuild();
    return true;
}

int CChannelStatusDialog::OnSourceChanged(INT_PTR, INT_PTR, INT_PTR)
{
    Rebuild();
    return 0;
}

int CChannelStatusDialog::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    CChannel* channel = SelectedRowChannel();
    m_editMaths->SetEnabled(channel && channel->CanEditItem());
    return 0;
}

int CChannelStatusDialog::OnEditMaths(INT_PTR, INT_PTR, INT_PTR)
{
    EditMaths(SelectedRowChannel());
    return 0;
}

int CChannelStatusDialog::OnContextMenu(INT_PTR, INT_PTR row, INT_PTR)
{
    if (m_list->GetSelectedCount() != 1 || row < 0 || !m_menu) return 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // The menu needs screen coordinates and the header test client ones, so both points are kept.
    // A click on the column header opens no menu, even while a row is selected.
    POINT client = cursor;
    m_list->ScreenToClient(&client);
    RECT header{};
    if (m_list->GetHeaderRect(&header) && ::PtInRect(&header, client)) return 0;
    auto* channel = reinterpret_cast<CChannel*>(m_list->GetItemData(static_cast<int>(row)));
    if (!channel) return 0;
    ::EnableMenuItem(m_menu, kEditMathsCommand, MF_BYCOMMAND | (channel->CanEditItem() ? MF_ENABLED : MF_GRAYED));
    // TPM_RETURNCMD makes the call return the chosen command instead of sending WM_COMMAND; it
    // returns 0 if the menu is dismissed.
    const UINT chosen = ::TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
    if (chosen == kEditMathsCommand) EditMaths(channel);
    return 0;
}

bool CChannelStatusDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                                DWORD mapId)
{
    if (mapId == 0 && message == kMsgRefreshStatus) {
        Rebuild();
        // Cleared after the rebuild, not before: a notice raised while the rows are replaced finds
        // the flag set and posts nothing, so a rebuild cannot keep setting off the next one.
        m_refreshPending = false;
        result = 0;
        return true;
    }
    return CVxlCloseDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

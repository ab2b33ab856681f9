/*
 * Lets the user choose a channel report's channels and, for each, the formulas to show, as a list
 * with a check box per pairing. The page edits m_entries, filled from the channel generator in
 * OnInitPage and handed back in ApplyChanges. Commands that add, remove or move entries then call
 * Refresh, which rebuilds the rows, and UpdateButtons. Rows match m_entries by index, and list
 * column n stands for m_keys[n - 1]; clicking and painting both rely on this.
 */
#include "reports/pages/ChanRptChannelsPP.h"

#include <algorithm>

#include "channels/dialogs/ChannelSelectDialog.h"
#include "core/ResourceModules.h"
#include "data/Channel.h"
#include "data/ChannelProfile.h"
#include "display/editors/EditorAction.h"
#include "display/editors/SwatchCell.h"
#include "platform/gdi/Brush.h"
#include "reports/RangeFormula.h"
#include "reports/ReportControl.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"
#include "ui/window/UiFileLoader.h"

namespace {
constexpr UINT kIdsReportTab = 12460;
constexpr UINT kIdsChannelColumn = 12450;
constexpr UINT kIdsUnavailable = 26;
constexpr UINT kChannelBitmap = 6310;
constexpr UINT kEmptyBoxBitmap = 6311;
constexpr UINT kCheckedBoxBitmap = 6312;
constexpr COLORREF kImageMask = RGB(0, 255, 255);
// Positions in m_boxes, set by the order in which the constructor adds the bitmaps: checked first,
// then empty.
constexpr int kCheckedImage = 0;
constexpr int kEmptyImage = 1;
constexpr int kBoxSize = 16;
constexpr int kChannelColumnWidth = 150;
// Drawn by the page; the list shows it only when custom drawing fails.
const wchar_t kCellPlaceholder[] = L"";

// Turns the class name used in the page's layout into the list control, and gives null for other
// names. Delete destroys the object itself, so it has to be created with new.
class CChannelsPageFactory final : public IComponentFactory {
public:
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        return className == "CChanFuncsListView" ? new CChanFuncsListView : nullptr;
    }
};

// Null when there is no generator or it offers no channel interface, so callers test the result
// before they read or store entries.
CChanReportGen* ChannelGenerator(CReportControl* control)
{
    IReportGenerator* generator = control->GetGenerator();
    return generator ? generator->AsChannelReportGen() : nullptr;
}

// Empty when no formula can be created for the key. The column is added even so, which keeps the
// column numbers in step with m_keys.
tstring ShortNameOf(const std::string& key)
{
    std::unique_ptr<CRangeFormula> formula = CreateRangeFormula(key);
    return formula ? formula->GetShortName() : tstring();
}

void AddBox(platform::ImageList& images, UINT id)
{
    const platform::Bitmap bitmap = LoadResourceBitmap(id);
    if (!bitmap.IsNull()) images.AddMasked(static_cast<HBITMAP>(bitmap), kImageMask);
}

} // namespace

// Fires LeftClickEvent before the base class handles the press, so handlers run ahead of its own
// processing, and the message still reaches the list afterwards. The casts to short keep the sign
// of the coordinates: a word of 0xFFFF becomes -1, not 65535.
bool CChanFuncsListView::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT& result, DWORD mapId)
{
    if (mapId == 0 && message == WM_LBUTTONDOWN)
        LeftClickEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<short>(LOWORD(lParam)),
                            static_cast<short>(HIWORD(lParam)));
    return CVxlListView::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

CChanRptChannelsPP::CChanRptChannelsPP(CReportControl* control)
    : CVxlPagedDialogLayoutPage(L"reportprops_chan_channels.ui", new CChannelsPageFactory), m_control(control),
      m_data(this, control), m_keys(GetStandardFormulaKeys()), m_list(FindPageControl<CChanFuncsListView>(this, "ChanFuncsLV")), m_rows(m_list),
      m_add(FindPageControl<CVxlButton>(this, "AddButton")), m_remove(FindPageControl<CVxlButton>(this, "RemoveButton")),
      m_removeAll(FindPageControl<CVxlButton>(this, "RemoveAllButton")), m_moveUp(FindPageControl<CVxlButton>(this, "MoveUpButton")),
      m_moveDown(FindPageControl<CVxlButton>(this, "MoveDownButton")), m_edit(FindPageControl<CVxlButton>(this, "EditButton"))
{
    m_label.Assign(kIdsReportTab);
    m_boxes.Create(kBoxSize, kBoxSize, ILC_COLOR24 | ILC_MASK, 2, 0);
    AddBox(m_boxes, kCheckedBoxBitmap);
    AddBox(m_boxes, kEmptyBoxBitmap);
    WhenClicked(m_add, this, &CChanRptChannelsPP::AddChannels);
    WhenClicked(m_remove, this, &CChanRptChannelsPP::RemoveSelected);
    WhenClicked(m_removeAll, this, &CChanRptChannelsPP::RemoveAll);
    WhenClicked(m_moveUp, this, &CChanRptChannelsPP::OnMoveUp);
    WhenClicked(m_moveDown, this, &CChanRptChannelsPP::OnMoveDown);
    WhenClicked(m_edit, this, &CChanRptChannelsPP::EditSelected);
    if (!m_list) return;
    m_list->m_showColumns.Assign(true);
    m_list->AddImage(kChannelBitmap, CVxlCustomListView::kSmallImages);
    CVxlListViewColumns* columns = m_list->GetColumns();
    // Column 0 holds the channel's title and the key columns follow in m_keys order, so the key at
    // index 0 sits in column 1.
    columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsChannelColumn), CVxlListViewColumn::kFixed,
                                                            kChannelColumnWidth));
    for (const std::string& key : m_keys)
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(ShortNameOf(key), CVxlListViewColumn::kFitHeader, 0));
    m_list->SetDefaultButton(m_edit);
    m_list->SetDeleteButton(m_remove);
    m_list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CChanRptChannelsPP::OnSelectionChanged));
    m_list->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CChanRptChannelsPP::OnDoubleClick));
    m_list->LeftClickEvent.AppendHandler(MakeEventHandler(this, &CChanRptChannelsPP::OnLeftClick));
    m_list->SubItemPrePaintEvent.AppendHandler(MakeEventHandler(this, &CChanRptChannelsPP::OnDrawCell));
}

CChanRptChannelsPP::~CChanRptChannelsPP() = default;

// Refresh has to come before UpdateButtons, which reads the selection from the rebuilt list.
void CChanRptChannelsPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    m_data.Initialise();
    if (CChanReportGen* generator = ChannelGenerator(m_control)) m_entries = generator->GetChannelEntries();
    Refresh();
    UpdateButtons();
}

// Until this runs, adding, removing, moving and ticking change only m_entries. EditSelected is
// different: it works on the channel itself at once.
void CChanRptChannelsPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    m_data.Apply();
    if (CChanReportGen* generator = ChannelGenerator(m_control)) generator->SetChannelEntries(m_entries);
}

// Null when there is no profile or the profile does not find the channel. Such an entry stays in
// the list, marked as unavailable, and cannot be edited.
CChannel* CChanRptChannelsPP::FindChannel(const CChanReportChannelEntry& entry) const
{
    CChannelProfile* profile = m_control->GetChannelProfile();
    return profile ? profile->FindChannel(entry.channel) : nullptr;
}

int CChanRptChannelsPP::GetSelectedIndex() const
{
    return m_rows.GetSelectedIndex();
}

// Rebuilds the rows from m_entries. Each row is given the address of its entry, and adding or
// erasing in the vector can move entries, so this must follow such a change before the rows are
// used again. Callers that want a certain row selected select it afterwards.
void CChanRptChannelsPP::Refresh()
{
    if (!m_list) return;
    m_rows.Clear();
    for (CChanReportChannelEntry& entry : m_entries) {
        tstring text;
        if (CChannel* channel = FindChannel(entry)) {
            text = channel->GetTitle(true);
        } else {
            entry.channel.GetName(text);
            text += L" " + LoadResourceString(kIdsUnavailable);
        }
        auto row = std::make_unique<CVxlListViewItem>(text, 0, &entry, false);
        for (size_t column = 0; column < m_keys.size(); ++column)
            row->SetText(kCellPlaceholder, static_cast<int>(column) + 1);
        m_rows.Add(std::move(row));
    }
    m_rows.Show();
    // With no entries there is no row 0, and Select ignores the call.
    if (GetSelectedIndex() < 0) m_rows.Select(0);
}

// An index of -1 means no selection and makes valid false, which is tested first so that m_entries
// is not indexed with it. With 3 entries and row 2 selected, moving up is enabled, while 2 < 2
// fails and moving down is not.
void CChanRptChannelsPP::UpdateButtons()
{
    const int selected = GetSelectedIndex();
    const int count = static_cast<int>(m_entries.size());
    const bool valid = selected >= 0 && selected < count;
    if (m_remove) m_remove->SetEnabled(valid);
    if (m_removeAll) m_removeAll->SetEnabled(count > 0);
    if (m_edit) m_edit->SetEnabled(valid && FindChannel(m_entries[selected]) != nullptr);
    if (m_moveUp) m_moveUp->SetEnabled(valid && selected > 0);
    if (m_moveDown) m_moveDown->SetEnabled(valid && selected < count - 1);
}

void CChanRptChannelsPP::AddChannels()
{
    CChannelSelectDialog dialog(true);
    dialog.SetChannelProfile(m_control->GetChannelProfile());
    if (dialog.DoModal(GetHwnd()) != IDOK) return;
    std::vector<CChannel*> chosen;
    dialog.GetSelectedChannels(chosen);
    int first = -1;
    for (CChannel* channel : chosen) {
        if (!channel) continue;
        const CQualifiedName& name = channel->GetId();
        // Names are compared without regard to case. Entries added earlier in this loop are
        // checked too, so a channel chosen twice is added once.
        const bool listed = std::any_of(m_entries.begin(), m_entries.end(), [&](const CChanReportChannelEntry& e) {
            return _stricmp(e.channel.GetNameA(), name.GetNameA()) == 0;
        });
        if (listed) continue;
        if (first < 0) first = static_cast<int>(m_entries.size());
        // A new entry starts without keys, so its boxes are all empty.
        m_entries.push_back(CChanReportChannelEntry{name, {}});
    }
    Refresh();
    // The first new entry: index 4 if four were listed before. When nothing was added it is still
    // -1, which Select ignores, so the selection stays as Refresh left it.
    m_rows.Select(first);
    UpdateButtons();
}

void CChanRptChannelsPP::RemoveSelected()
{
    const int selected = GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_entries.size())) return;
    m_entries.erase(m_entries.begin() + selected);
    Refresh();
    // Selects the entry that moved up into the gap, or the new last one: removing row 2 of 3 gives
    // min(2, 1) = 1. Removing the only entry gives -1, which selects nothing.
    m_rows.Select(std::min(selected, static_cast<int>(m_entries.size()) - 1));
    UpdateButtons();
}

void CChanRptChannelsPP::RemoveAll()
{
    if (m_entries.empty()) return;
    m_entries.clear();
    Refresh();
    UpdateButtons();
}

// Swaps the selected entry with the one step rows away and keeps it selected. Both indexes need
// their own test: with no selection and a step of 1, the target would be 0 and look valid.
void CChanRptChannelsPP::MoveSelected(int step)
{
    const int selected = GetSelectedIndex();
    const int target = selected + step;
    if (selected < 0 || target < 0 || target >= static_cast<int>(m_entries.size())) return;
    std::swap(m_entries[selected], m_entries[target]);
    Refresh();
    m_rows.Select(target);
    UpdateButtons();
}

void CChanRptChannelsPP::EditSelected()
{
    const int selected = GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_entries.size())) return;
    CChannel* channel = FindChannel(m_entries[selected]);
    if (!channel) return;
    channel->EditDescriptor(GetHwnd());
    // Editing may have changed the channel's title, so the row texts are read again and the same
    // row is selected once more.
    Refresh();
    m_rows.Select(selected);
    if (m_list) m_list->Invalidate(false);
    UpdateButtons();
}

// Adds the column's key to the row's entry, or removes it if present. New keys go to the end, so
// an entry's keys are in the order they were ticked, not in column order. The number of rows is
// unchanged, so redrawing this one is enough.
void CChanRptChannelsPP::ToggleCell(int row, int column)
{
    if (row < 0 || row >= static_cast<int>(m_entries.size()) || column < 1 ||
        column > static_cast<int>(m_keys.size()))
        return;
    std::vector<std::string>& keys = m_entries[row].keys;
    const std::string& key = m_keys[column - 1];
    const auto found = std::find(keys.begin(), keys.end(), key);
    if (found != keys.end())
        keys.erase(found);
    else
        keys.push_back(key);
    if (m_list && m_list->GetHwnd()) m_list->Update(row);
}

int CChanRptChannelsPP::OnSelectionChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

int CChanRptChannelsPP::OnDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    EditSelected();
    return 0;
}

// Clicks on the title column or outside the rows toggle nothing; row starts at -1 for a hit test
// that finds none.
int CChanRptChannelsPP::OnLeftClick(INT_PTR, INT_PTR x, INT_PTR y)
{
    int row = -1;
    int column = 0;
    m_list->HitTest(POINT{static_cast<LONG>(x), static_cast<LONG>(y)}, &row, &column);
    if (row >= 0 && column >= 1) ToggleCell(row, column);
    return 0;
}

// Paints the box of a key column and returns CDRF_SKIPDEFAULT so that the list does not draw its
// own text over it. The title column, and rows or columns out of range, are left to the list.
int CChanRptChannelsPP::OnDrawCell(INT_PTR, INT_PTR, INT_PTR record)
{
    const auto* draw = reinterpret_cast<const NMLVCUSTOMDRAW*>(record);
    const int row = static_cast<int>(draw->nmcd.dwItemSpec);
    if (draw->iSubItem < 1 || draw->iSubItem > static_cast<int>(m_keys.size()) || row < 0 ||
        row >= static_cast<int>(m_entries.size()))
        return CDRF_DODEFAULT;
    HWND list = draw->nmcd.hdr.hwndFrom;
    RECT cell{};
    ListView_GetSubItemRect(list, row, draw->iSubItem, LVIR_BOUNDS, &cell);
    platform::Brush background(::CreateSolidBrush(SwatchCellBackground(list, row)));
    ::FillRect(draw->nmcd.hdc, &cell, background);
    const std::vector<std::string>& keys = m_entries[row].keys;
    const bool on = std::find(keys.begin(), keys.end(), m_keys[draw->iSubItem - 1]) != keys.end();
    // Centres the box in the cell: in a cell 40 pixels wide it starts (40 - 16) / 2 = 12 pixels
    // from the left.
    m_boxes.Draw(draw->nmcd.hdc, on ? kCheckedImage : kEmptyImage, cell.left + (cell.right - cell.left - kBoxSize) / 2,
                 cell.top + (cell.bottom - cell.top - kBoxSize) / 2, ILD_TRANSPARENT);
    return CDRF_SKIPDEFAULT;
}

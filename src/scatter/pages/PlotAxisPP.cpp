/*
 * Lets the user edit a plot's channels, x axis, y scale and gating on a property page. The
 * constructor copies the control's traces and y scale into the page, the list rows and the axis
 * dialog work on that copy, and ApplyChanges writes it back. Each list item carries a row object
 * that runs the button commands for the axis or for one channel entry. After a change the order is
 * RefillList, UpdateButtons, NotifyColorPage, because the list is rebuilt from the entries and the
 * buttons depend on the selected row.
 */
#include "scatter/pages/PlotAxisPP.h"

#include <cfloat>
#include <cmath>

#include "channels/controls/ChannelEditText.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/markers/Range.h"
#include "display/colors/ColorScheme.h"
#include "display/editors/EditorAction.h"
#include "display/editors/ScaleCtrl.h"
#include "display/rangekey/RangeKey.h"
#include "scatter/control/PlotControl.h"
#include "scatter/pages/PlotAxisDialog.h"
#include "scatter/pages/PlotColorPP.h"
#include "scatter/traces/PlotMainTrace.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlStatic.h"
#include "ui/window/Callbacks.h"

using namespace scatter;

namespace {

constexpr wchar_t kLayout[] = L"plotprops_axis.ui";
constexpr UINT kChannelsTab = 1024;
constexpr UINT kDefaultGroup = 12901;
// Indexed by scale mode, 0 to 2, so the strings must stay in mode order.
constexpr UINT kScaleModeNames = 6634;   // three in a row
// The page's own sentinel range: nothing found yet.
constexpr float kNoMinimum = FLT_MAX;
// With the ends inverted, the first real low and high replace both.
constexpr float kNoMaximum = -FLT_MAX;

// A member function of the page as a list event's handler.
class CPageHandler : public CEventHandler {
public:
    CPageHandler(CPlotAxisPP* page, int (CPlotAxisPP::*handler)(INT_PTR, INT_PTR, INT_PTR))
        : m_page(page), m_handler(handler)
    {}
    int Invoke(INT_PTR a, INT_PTR b, INT_PTR c) override { return (m_page->*m_handler)(a, b, c); }

private:
    CPlotAxisPP* m_page;   // not owned
    int (CPlotAxisPP::*m_handler)(INT_PTR, INT_PTR, INT_PTR);
};

// A channel's range on a scale: the display range, missing ends (flagged 1
// and 2) from the data, in the automatic modes; the manual limits in mode 1.
bool CalcEntryRange(CPlotControl* control, CChannel* channel, const tstring& name, int mode, float manualMin,
                    float manualMax, float& minimum, float& maximum, int& flags)
{
    flags = 0;
    if (!channel) return false;
    if (mode == kScaleManual) {
        minimum = manualMin;
        maximum = manualMax;
        return true;
    }
    float low = 0, high = 0;
    int found = 0;
    // The other automatic mode skips this, so found stays 0 and both ends come from the data.
    if (mode == kScaleChannel) GetChannelDisplayRange(channel, &low, &high, &found);
    // Bit 4 says the channel defines its lower end and bit 8 its upper end; with both set the data
    // is not read.
    if ((found & 12) == 12) {
        minimum = low;
        maximum = high;
        return true;
    }
    float dataLow = 0, dataHigh = 0;
    if (!ComputeChannelDataRange(control, name, dataLow, dataHigh)) return false;
    // With found 4, a display low of 0 and data of 3 to 95, the range is 0 to 95 and flags is 2,
    // marking the upper end as taken from the data.
    minimum = (found & 4) ? low : dataLow;
    maximum = (found & 8) ? high : dataHigh;
    flags = ((found & 4) ? 0 : 1) | ((found & 8) ? 0 : 2);
    return true;
}

} // namespace

// ---- list and rows ----

class CPlotAxisPP::CPlotChannelsListView : public CGraphChannelsListView {
public:
    explicit CPlotChannelsListView(CPlotAxisPP* page) : m_page(page) {}
    CPlotAxisPP* GetPage() const { return m_page; }

private:
    CPlotAxisPP* m_page;   // not owned
};

class CPlotAxisPP::CPlotAxisRow : public CGraphChannelsListView::CAxisRow {
public:
    explicit CPlotAxisRow(CPlotAxisPP* page) : m_page(page) {}
    // An exact comparison: the axis row can be edited and nothing else, and a mask of several
    // commands is refused.
    bool CanDo(int commands) override { return commands == CGraphChannelsListView::kEdit; }
    bool Edit(HWND owner) override { return m_page->EditAxis(owner); }
    bool Add() override { return m_page->AddChannels(); }
    bool Remove() override { return false; }
    bool MoveUp() override { return false; }
    bool MoveDown() override { return false; }
    void Select() override { m_page->SetCurrentEntry(nullptr); }

private:
    CPlotAxisPP* m_page;   // not owned
};

class CPlotAxisPP::CPlotTraceRow : public CGraphChannelsListView::CTraceRow {
public:
    CPlotTraceRow(CPlotAxisPP* page, PlotChannelEntry* entry) : m_page(page), m_entry(entry) {}
    bool CanDo(int commands) override
    {
        // The argument is a bit mask, and the answer is no if one of the commands in it is
        // impossible. In a list of three, entry 0 cannot move up and entry 2 cannot move down.
        if (!m_entry) return false;
        const int index = m_page->IndexOf(m_entry);
        if ((commands & CGraphChannelsListView::kMoveUp) && index <= 0) return false;
        if ((commands & CGraphChannelsListView::kMoveDown) && index >= m_page->GetEntryCount() - 1) return false;
        if ((commands & CGraphChannelsListView::kEdit) && !m_page->FindEntryChannel(m_entry)) return false;
        return true;
    }
    bool Edit(HWND owner) override
    {
        // Edits the channel's own descriptor rather than the page's entry, so it does not wait for
        // ApplyChanges.
        CChannel* channel = m_entry ? m_page->FindEntryChannel(m_entry) : nullptr;
        return channel && channel->EditDescriptor(owner);
    }
    bool Add() override { return m_page->AddChannels(); }
    bool Remove() override
    {
        const int index = m_page->IndexOf(m_entry);
        if (!m_page->RemoveEntry(m_entry)) return false;
        // RemoveEntry has destroyed the entry, so the row must drop its pointer.
        m_entry = nullptr;
        const auto& entries = m_page->GetEntries();
        // The selection moves to the entry now at the same place, or else to the last one.
        // Removing B from A, B, C selects C; removing C selects B. This also takes the current
        // entry off the freed object.
        m_page->SetCurrentEntry(entries.empty() ? nullptr
                                : index < static_cast<int>(entries.size()) ? entries[index].get()
                                                                           : entries.back().get());
        return true;
    }
    bool MoveUp() override { return m_page->MoveEntryUp(m_entry); }
    bool MoveDown() override { return m_page->MoveEntryDown(m_entry); }
    void Select() override { m_page->SetCurrentEntry(m_entry); }
    bool IsChecked() override { return m_entry && m_entry->visible; }
    void SetChecked(bool checked) override
    {
        // Changes the page's copy only; the trace is shown or hidden when ApplyChanges runs.
        if (m_entry) m_entry->visible = checked;
    }
    COLORREF GetColor() override { return m_entry ? m_page->GetEntryColor(m_entry) : RGB(0, 0, 0); }

private:
    CPlotAxisPP* m_page;         // not owned
    PlotChannelEntry* m_entry;   // not owned; none once removed
};

namespace {

class CAxisPageFactory final : public IComponentFactory {
public:
    // Made while the page's base class is still being constructed, so the pointer may only be
    // stored here, not used.
    explicit CAxisPageFactory(CPlotAxisPP* page) : m_page(page) {}
    // The factory is allocated with new and ends its own life here; nothing may touch it after
    // this call.
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        return className == "CPlotChannelsListView" ? new CPlotAxisPP::CPlotChannelsListView(m_page) : nullptr;
    }

private:
    CPlotAxisPP* m_page;   // not owned
};

} // namespace

// ---- page ----

CPlotAxisPP::CPlotAxisPP(CPlotControl* control)
    : CVxlPagedDialogLayoutPage(kLayout, new CAxisPageFactory(this)), m_control(control),
      m_list(dynamic_cast<CGraphChannelsListView*>(FindControl("Channels"))),
      m_add(dynamic_cast<CVxlButton*>(FindControl("AddButton"))),
      m_remove(dynamic_cast<CVxlButton*>(FindControl("RemoveButton"))),
      m_edit(dynamic_cast<CVxlButton*>(FindControl("EditButton"))),
      m_moveUp(dynamic_cast<CVxlButton*>(FindControl("MoveUpButton"))),
      m_moveDown(dynamic_cast<CVxlButton*>(FindControl("MoveDownButton"))),
      m_xChannel(dynamic_cast<CChannelEditText*>(FindControl("XChannelSelect"))),
      m_xScale(dynamic_cast<CScaleCtrl*>(FindControl("XScales"))),
      m_gating(dynamic_cast<CVxlCheckBox*>(FindControl("GatingCheck"))),
      m_gatingLabel(dynamic_cast<CVxlStatic*>(FindControl("GatingChanLabel"))),
      m_gatingChannel(dynamic_cast<CChannelEditText*>(FindControl("GatingChannel")))
{
    m_label.Assign(kChannelsTab);
    // The page works on copies, so closing it without applying leaves the traces as they are.
    for (const auto& trace : control->GetTraceList()) {
        auto entry = std::make_unique<PlotChannelEntry>();
        entry->channel = trace->GetYChannelName();
        entry->visible = trace->IsVisible();
        entry->delay = trace->GetYDelay();
        m_entries.push_back(std::move(entry));
    }
    m_yScaleMode = control->GetSettings().GetScaleMode(CPlotSettings::Axis::Y);
    m_yScaleMin = control->GetSettings().GetScaleMin(CPlotSettings::Axis::Y);
    m_yScaleMax = control->GetSettings().GetScaleMax(CPlotSettings::Axis::Y);
    WhenClicked(m_add, this, &CPlotAxisPP::OnAdd);
    WhenClicked(m_remove, this, &CPlotAxisPP::OnRemove);
    WhenClicked(m_edit, this, &CPlotAxisPP::OnEdit);
    WhenClicked(m_moveUp, this, &CPlotAxisPP::OnMoveUp);
    WhenClicked(m_moveDown, this, &CPlotAxisPP::OnMoveDown);
    WhenClicked(m_gating, this, &CPlotAxisPP::UpdateButtons);
    if (m_xChannel) m_xChannel->ChangedEvent.AppendHandler(MakeAction(this, &CPlotAxisPP::OnXChannelChanged));
    if (m_gatingChannel) m_gatingChannel->ChangedEvent.AppendHandler(MakeAction(this, &CPlotAxisPP::UpdateButtons));
    if (m_xScale) m_xScale->AutoCalcRequested.AppendHandler(MakeAction(this, &CPlotAxisPP::OnXAutoCalc));
    if (m_list) {
        m_list->SetPageStyle();
        m_list->ItemCheckedEvent.AppendHandler(std::make_unique<CPageHandler>(this, &CPlotAxisPP::OnListChecked));
        m_list->ItemChangedEvent.AppendHandler(std::make_unique<CPageHandler>(this, &CPlotAxisPP::OnListChanged));
        m_list->DoubleClickEvent.AppendHandler(std::make_unique<CPageHandler>(this, &CPlotAxisPP::OnListDoubleClick));
    }
}

CPlotAxisPP::~CPlotAxisPP() = default;

int CPlotAxisPP::IndexOf(const PlotChannelEntry* entry) const
{
    // Entries are matched by address, not by channel name, so two entries for one channel stay
    // distinct. Null or a removed entry gives -1.
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].get() == entry) return static_cast<int>(i);
    }
    return -1;
}

CChannel* CPlotAxisPP::FindEntryChannel(const PlotChannelEntry* entry) const
{
    // Looked up by name on each call, so the result follows the current main range; null when
    // there is no range or no entry.
    CRange* main = m_control->GetMainRange();
    return entry && main ? main->FindChannel(entry->channel) : nullptr;
}

COLORREF CPlotAxisPP::GetEntryColor(const PlotChannelEntry* entry) const
{
    // In single-colour mode the main range's key colour serves every entry; otherwise the entry's
    // channel decides. If the key item, channel or descriptor is missing, the foreground colour at
    // the end is used.
    if (m_control->GetSingleColorForMain()) {
        if (CRangeKeyItem* item = m_control->GetRangeKeyItem(m_control->GetMainPortRef(), m_control->GetMainRange()))
            return item->GetColor(0);
    } else if (CChannel* channel = FindEntryChannel(entry)) {
        if (CChannelDescriptor* descriptor = channel->GetDescriptor())
            return m_control->GetChannelColor(descriptor->GetDisplayColorIndex(), 0);
    }
    return m_control->GetKindColor(kCptDataForeground, 0);
}

COLORREF CPlotAxisPP::GetEntryColorAt(int index) const
{
    // Beyond the end the entry has no channel.
    const bool inside = index >= 0 && index < GetEntryCount();
    return GetEntryColor(inside ? m_entries[index].get() : nullptr);
}

void CPlotAxisPP::NotifyColorPage()
{
    if (m_colorPage) m_colorPage->SetAxisChannelColor(this);
}

void CPlotAxisPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    if (m_xChannel) {
        m_xChannel->SetChannelProfile(m_control->GetChannelProfile());
        // Set before the scale, because the precision below comes from this channel's descriptor.
        m_xChannel->SetChannelName(CQualifiedName(m_control->GetXChannel().c_str()));
    }
    if (m_xScale) {
        m_xScale->BeginUpdate();
        CChannelDescriptor* descriptor = m_xChannel && m_xChannel->GetChannel() ? m_xChannel->GetChannel()->GetDescriptor() : nullptr;
        m_xScale->SetPrecision(descriptor ? descriptor->GetDisplayDPS() : 2);
        m_xScale->SetScaleMode(m_control->GetSettings().GetScaleMode(CPlotSettings::Axis::X));
        if (m_control->GetSettings().GetScaleMode(CPlotSettings::Axis::X) == kScaleManual) {
            m_xScale->SetMinimum(m_control->GetSettings().GetScaleMin(CPlotSettings::Axis::X), false);
            m_xScale->SetMaximum(m_control->GetSettings().GetScaleMax(CPlotSettings::Axis::X), false);
        }
        m_xScale->EndUpdate(true);
    }
    // Gating has no flag of its own: a non-empty channel name means on.
    if (m_gating) m_gating->SetCheck(!m_control->GetGatingChannel().empty());
    if (m_gatingChannel) {
        m_gatingChannel->SetChannelProfile(m_control->GetChannelProfile());
        m_gatingChannel->SetChannelName(CQualifiedName(m_control->GetGatingChannel().c_str()));
    }
    RefillList();
    UpdateButtons();
    NotifyColorPage();
}

void CPlotAxisPP::RefillList()
{
    // The list cannot be filled before it has a window.
    if (!m_list || !m_list->m_hWnd) return;
    // Emptying and filling the list can raise its change events; this flag makes OnListChecked and
    // OnListChanged ignore them until the end.
    m_refilling = true;
    m_list->SetRedraw(false);
    m_list->DeleteAllItems();
    // Rows go only after the items, whose item data points at them.
    m_rows.clear();
    if (m_list->GetColumns()->GetCount() == 0) {
        m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"", CVxlListViewColumn::kFixed, 100));
        m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Scale Mode", CVxlListViewColumn::kFixed, 90));
        m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Min", CVxlListViewColumn::kFixed, 50));
        m_list->GetColumns()->AddColumn(std::make_unique<CVxlListViewColumn>(L"Max", CVxlListViewColumn::kFixed, 50));
        m_list->UpdateColumns();
    }
    const int decimals = GetDecimals();
    float overallMin = kNoMinimum, overallMax = kNoMaximum;
    // Tells whether any entry had a range; without one the sentinels stay in place and are no real
    // limits.
    const bool overall = CalcAxisRange(m_yScaleMode, overallMin, overallMax);
    m_rows.push_back(std::make_unique<CPlotAxisRow>(this));
    int selected = 0;
    const tstring heading = LoadResourceString(kDefaultGroup);
    m_list->InsertItem(0, heading.c_str(), reinterpret_cast<LPARAM>(m_rows.back().get()));
    m_list->SetItemText(0, 1, LoadResourceString(kScaleModeNames + std::clamp(m_yScaleMode, 0, 2)).c_str());
    CGraphChannelsListView::CRangeCells cells(m_list, decimals, overall, overallMin, overallMax);
    // Limits appear on the axis row in manual mode and on the channel rows in the others.
    if (m_yScaleMode == kScaleManual) cells.ShowOverall(0);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        PlotChannelEntry* entry = m_entries[i].get();
        auto row = std::make_unique<CPlotTraceRow>(this, entry);
        CChannel* channel = FindEntryChannel(entry);
        // Item 0 is the axis row, so entry 0 sits at item 1.
        const int item = static_cast<int>(i) + 1;
        const tstring text = channel ? channel->GetTitle(true) : ChannelNamePart(entry->channel);
        // Converted to CRow before it becomes a number, as the item data stands for a CRow
        // pointer; the address of a base part can differ from that of the whole object.
        m_list->InsertItem(item, text.c_str(), reinterpret_cast<LPARAM>(static_cast<CGraphChannelsListView::CRow*>(row.get())));
        float low = 0, high = 0;
        int flags = 0;
        if (m_yScaleMode != kScaleManual &&
            CalcEntryRange(m_control, channel, entry->channel, m_yScaleMode, m_yScaleMin, m_yScaleMax, low, high, flags))
            cells.ShowChannel(item, row.get(), low, high, flags);
        if (entry == m_current) selected = item;
        m_rows.push_back(std::move(row));
    }
    // Done while m_refilling is still set, so OnListChanged does not treat it as the user's
    // choice. Item 0 is selected when no entry is current.
    m_list->SelectItem(selected);
    m_list->SetRedraw(true);
    m_list->Invalidate();
    m_refilling = false;
}

CGraphChannelsListView::CRow* CPlotAxisPP::SelectedRow() const
{
    return m_list ? m_list->GetSelectedRow() : nullptr;
}

void CPlotAxisPP::UpdateButtons()
{
    CGraphChannelsListView::EnableRowButtons(SelectedRow(), {m_remove, m_edit, m_moveUp, m_moveDown});
    // Runs after the buttons change, as the one holding the focus may have just been disabled.
    if (m_list) m_list->TakeFocusFromDisabled();
    // The x scale is usable only while the x name resolves to a channel.
    if (m_xScale) m_xScale->SetEnabled(m_xChannel && m_xChannel->GetChannel());
    const bool gating = m_gating && m_gating->GetCheck();
    if (m_gatingLabel) m_gatingLabel->SetEnabled(gating);
    if (m_gatingChannel) m_gatingChannel->SetEnabled(gating);
}

int CPlotAxisPP::OnListChecked(INT_PTR, INT_PTR item, INT_PTR)
{
    if (m_refilling || !m_list) return 0;
    m_list->ToggleChecked(static_cast<int>(item));
    return 0;
}

int CPlotAxisPP::OnListChanged(INT_PTR, INT_PTR, INT_PTR)
{
    if (m_refilling) return 0;
    // Select makes the row's entry current, so the next RefillList can restore the selection.
    if (CGraphChannelsListView::CRow* row = SelectedRow()) row->Select();
    UpdateButtons();
    return 0;
}

int CPlotAxisPP::OnListDoubleClick(INT_PTR, INT_PTR, INT_PTR item)
{
    // The item number is the third argument here but the second in OnListChecked. A double click
    // off the rows, or on a row that is not selected, does nothing.
    if (m_list && item >= 0 && m_list->GetRow(static_cast<int>(item)) == SelectedRow())
        OnButton(CGraphChannelsListView::kEdit);
    return 0;
}

void CPlotAxisPP::OnAdd()
{
    if (!AddChannels()) return;
    RefillList();
    UpdateButtons();
    NotifyColorPage();
}

void CPlotAxisPP::OnButton(int command)
{
    // RefillList destroys the rows, so the command has to finish on its row before the rebuild.
    const bool done = CGraphChannelsListView::RunCommand(SelectedRow(), command, m_hWnd);
    if (!done) return;
    RefillList();
    UpdateButtons();
    NotifyColorPage();
}

int CPlotAxisPP::GetDecimals() const
{
    // Takes the largest count among the channels, so the most precise one is shown in full: 1, 3
    // and 2 give 3. With no known channel it is 0.
    int decimals = 0;
    for (const auto& entry : m_entries) {
        CChannel* channel = FindEntryChannel(entry.get());
        if (channel && channel->GetDescriptor()) decimals = std::max(decimals, channel->GetDescriptor()->GetDisplayDPS());
    }
    return decimals;
}

bool CPlotAxisPP::CalcAxisRange(int mode, float& minimum, float& maximum) const
{
    // The two limits are only widened, so callers must pass an inverted range. Entries of 0.8 to
    // 1.1 and 0.7 to 1.0 give 0.7 to 1.1, and entries without a range are skipped. In manual mode
    // each entry with a channel gives the page's own limits.
    bool found = false;
    for (const auto& entry : m_entries) {
        float low = 0, high = 0;
        int flags = 0;
        if (!CalcEntryRange(m_control, FindEntryChannel(entry.get()), entry->channel, mode, m_yScaleMin, m_yScaleMax, low,
                            high, flags))
            continue;
        minimum = std::min(minimum, low);
        maximum = std::max(maximum, high);
        found = true;
    }
    return found;
}

void CPlotAxisPP::SetYScale(int mode, float minimum, float maximum)
{
    m_yScaleMode = mode;
    // The manual limits survive a switch to an automatic mode, so they are still there when the
    // user switches back.
    if (mode != kScaleManual) return;
    m_yScaleMin = minimum;
    m_yScaleMax = maximum;
}

bool CPlotAxisPP::EditAxis(HWND owner)
{
    // The dialog writes into this page through SetYScale; the result tells the row's caller
    // whether it was accepted.
    CPlotAxisDialog dialog(this);
    return dialog.DoModal(owner) == IDOK;
}

bool CPlotAxisPP::AddChannels()
{
    CChannelSelectDialog dialog(true);
    dialog.SetChannelProfile(m_control->GetChannelProfile());
    if (dialog.DoModal(m_hWnd) != IDOK) return false;
    std::vector<CChannel*> channels;
    dialog.GetSelectedChannels(channels);
    PlotChannelEntry* first = nullptr;
    for (CChannel* channel : channels) {
        if (!channel) continue;
        auto entry = std::make_unique<PlotChannelEntry>();
        channel->GetId().GetName(entry->channel);
        if (!first) first = entry.get();
        m_entries.push_back(std::move(entry));
    }
    // The first new entry becomes current, so RefillList selects it.
    if (first) m_current = first;
    return first != nullptr;
}

bool CPlotAxisPP::RemoveEntry(PlotChannelEntry* entry)
{
    const int index = IndexOf(entry);
    if (index < 0) return false;
    // Frees the entry. Pointers to it, m_current included, are stale from here on, and the caller
    // must replace them as CPlotTraceRow::Remove does.
    m_entries.erase(m_entries.begin() + index);
    return true;
}

bool CPlotAxisPP::MoveEntryUp(PlotChannelEntry* entry)
{
    const int index = IndexOf(entry);
    if (m_entries.size() < 2 || index <= 0) return false;
    // Swaps the owning pointers, not the entries, so the addresses held by the rows and m_current
    // stay valid.
    std::swap(m_entries[index], m_entries[index - 1]);
    m_current = entry;
    return true;
}

bool CPlotAxisPP::MoveEntryDown(PlotChannelEntry* entry)
{
    const int index = IndexOf(entry);
    if (m_entries.size() < 2 || index < 0 || index >= static_cast<int>(m_entries.size()) - 1) return false;
    std::swap(m_entries[index], m_entries[index + 1]);
    m_current = entry;
    return true;
}

void CPlotAxisPP::OnXChannelChanged()
{
    CChannel* channel = m_xChannel ? m_xChannel->GetChannel() : nullptr;
    CChannelDescriptor* descriptor = channel ? channel->GetDescriptor() : nullptr;
    if (m_xScale) m_xScale->SetPrecision(descriptor ? descriptor->GetDisplayDPS() : 2);
    UpdateButtons();
}

CChannel* CPlotAxisPP::GetXChannelObject() const
{
    return m_xChannel ? m_xChannel->GetChannel() : nullptr;
}

void CPlotAxisPP::SetXChannel(const tstring& name, int scaleMode)
{
    if (m_xScale) {
        m_xScale->BeginUpdate();
        m_xScale->SetScaleMode(scaleMode);
        m_xScale->EndUpdate(true);
    }
    if (m_xChannel) m_xChannel->SetChannelName(CQualifiedName(name.c_str()));
    OnXChannelChanged();
}

void CPlotAxisPP::ReplaceEntries(const std::vector<tstring>& channels)
{
    m_entries.clear();
    // The old entries are gone, so this pointer must not outlive them. The list is not rebuilt
    // here, and its rows keep their entry pointers until RefillList runs.
    m_current = nullptr;
    for (const tstring& channel : channels) {
        auto entry = std::make_unique<PlotChannelEntry>();
        entry->channel = channel;
        m_entries.push_back(std::move(entry));
    }
}

void CPlotAxisPP::OnXAutoCalc()
{
    CChannel* channel = m_xChannel ? m_xChannel->GetChannel() : nullptr;
    if (!channel || !m_xScale) return;
    tstring name;
    channel->GetId().GetName(name);
    float low = 0, high = 0;
    int flags = 0;
    // Manual mode is computed from the data as well, so the manual limits of 0 passed below are
    // never used.
    const int mode = m_xScale->GetScaleMode() == kScaleChannel ? kScaleChannel : kScaleData;
    if (!CalcEntryRange(m_control, channel, name, mode, 0, 0, low, high, flags)) return;
    // The flags mark ends taken from the data rather than from the channel's display range: 1 for
    // the lower, 2 for the upper.
    m_xScale->SetMinimum(low, (flags & 1) != 0);
    m_xScale->SetMaximum(high, (flags & 2) != 0);
}

bool CPlotAxisPP::ValidateChanges()
{
    if (!CVxlPagedDialogLayoutPage::ValidateChanges()) return false;
    return !m_xScale || m_xScale->Validate(false, true);
}

void CPlotAxisPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    std::vector<PlotTraceEntry> traces;
    // The whole list is passed at once and in list order, so added, removed and moved entries take
    // effect together.
    for (const auto& entry : m_entries) traces.push_back({entry->channel, entry->visible, entry->delay});
    m_control->SetTraces(traces);
    if (m_xChannel) {
        tstring name;
        m_xChannel->GetChannelName().GetName(name);
        m_control->SetXChannel(name);
    }
    m_control->GetSettings().SetScaleMode(CPlotSettings::Axis::Y, m_yScaleMode);
    // In the automatic modes the control keeps the limits it had.
    if (m_yScaleMode == kScaleManual) {
        m_control->GetSettings().SetScaleMin(CPlotSettings::Axis::Y, m_yScaleMin);
        m_control->GetSettings().SetScaleMax(CPlotSettings::Axis::Y, m_yScaleMax);
    }
    if (m_xScale) {
        m_control->GetSettings().SetScaleMode(CPlotSettings::Axis::X, m_xScale->GetScaleMode());
        if (m_xScale->GetScaleMode() == kScaleManual) {
            m_control->GetSettings().SetScaleMin(CPlotSettings::Axis::X, m_xScale->GetMinimum());
            m_control->GetSettings().SetScaleMax(CPlotSettings::Axis::X, m_xScale->GetMaximum());
        }
    }
    // Cleared first, so an unchecked box ends with no gating; a name is set again only if the box
    // is checked.
    m_control->ClearGatingChannel();
    if (m_gating && m_gating->GetCheck() && m_gatingChannel) {
        tstring name;
        m_gatingChannel->GetChannelName().GetName(name);
        m_control->SetGatingChannel(name);
    }
}

// The open-log-file dialog's filters: the venue, driver and vehicle combo
// boxes filled from the folder's files, their reset buttons, and the list
// narrowed to the files that match all three.
#include "dataselect/openfile/DataFileOpenDialog.h"

#include <algorithm>

#include "../res/OpenFileStrings.h"
#include "OpenFileText.h"
#include "dataselect/openfile/DSFilter.h"
#include "dataselect/openfile/DataFileOpenMsgPanel.h"
#include "dataselect/openfile/LogFileEntry.h"
#include "platform/LibrarySingleton.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlSwitchPanel.h"

namespace {

constexpr int kVenue = CLogFileColumn::kVenue;
constexpr int kDriver = CLogFileColumn::kDriver;
constexpr int kVehicle = CLogFileColumn::kVehicleId;
constexpr int kSwitchList = 0;
constexpr int kSwitchMessage = 1;

bool SameTextIgnoringAsciiCase(const tstring& a, const tstring& b)
{
    return a.ToUpper() == b.ToUpper();
}

} // namespace

namespace {

// The text last chosen for each filter, where empty means no filtering.
struct FilterTexts {
    tstring venue;
    tstring driver;
    tstring vehicle;
};

// Kept outside the dialog, so that a later dialog starts with the filters of the one before.
constinit platform::LibrarySingleton<FilterTexts> g_filterTexts;

} // namespace

namespace dataselect_detail {
void FreeFilterTexts()
{
    g_filterTexts.Destroy();
}
} // namespace dataselect_detail

// Every id other than venue and driver leads to the vehicle text, so only the ids of the three
// filters should be passed. The reference lets callers both read and replace the text.
tstring& CDataFileOpenDialog::FilterText(int columnId)
{
    FilterTexts& texts = g_filterTexts.Get();
    return columnId == kVenue ? texts.venue : columnId == kDriver ? texts.driver : texts.vehicle;
}

CVxlComboBox* CDataFileOpenDialog::GetFilterCombo(int columnId) const
{
    for (const Filter& filter : m_filters)
        if (filter.columnId == columnId) return filter.combo;
    return nullptr;
}

CVxlBitmapButton* CDataFileOpenDialog::GetResetButton(int columnId) const
{
    for (const Filter& filter : m_filters)
        if (filter.columnId == columnId) return filter.reset;
    return nullptr;
}

// Events give the sender's address as an integer. Matching it with either control lets one lookup
// serve both the combo box and the reset button handlers.
CDataFileOpenDialog::Filter* CDataFileOpenDialog::FindFilter(INT_PTR control)
{
    for (Filter& filter : m_filters)
        if (reinterpret_cast<INT_PTR>(filter.combo) == control || reinterpret_cast<INT_PTR>(filter.reset) == control)
            return &filter;
    return nullptr;
}

void CDataFileOpenDialog::SaveFilterTexts()
{
    for (Filter& filter : m_filters) {
        // A combo box without items has not been filled yet, as in the first refresh. Skipping it
        // keeps the remembered text, which would otherwise be cleared before it could be restored.
        if (!filter.combo || filter.combo->GetItemCount() == 0) continue;
        tstring text;
        // Index 0 is the entry for all values and a negative index means no choice; both are
        // stored as an empty text.
        if (filter.combo->GetCurSel() <= 0 || !filter.combo->GetSelectedText(text)) FilterText(filter.columnId).clear();
        else FilterText(filter.columnId) = text;
    }
}

void CDataFileOpenDialog::FillFilterCombo(Filter& filter)
{
    CVxlComboBox* combo = filter.combo;
    if (!combo) return;
    combo->SetRedraw(false);
    combo->ResetContent();
    // This entry has to stay at index 0, because the other methods take an index above 0 as a
    // filter in force.
    combo->AddItem(OpenFileText(filter.allLabel, L"(All)"), nullptr);
    std::vector<tstring> values;
    for (const auto& entry : m_entries) {
        const tstring& text = entry->GetText(filter.columnId);
        if (text.empty()) continue;
        // The first spelling met is the one listed: files with Spa, SPA and Monza give Spa and
        // Monza, which the sort below turns into Monza, Spa.
        if (std::none_of(values.begin(), values.end(), [&](const tstring& v) { return SameTextIgnoringAsciiCase(v, text); }))
            values.push_back(text);
    }
    std::stable_sort(values.begin(), values.end(), [](const tstring& a, const tstring& b) { return a.ToUpper() < b.ToUpper(); });
    const tstring& current = FilterText(filter.columnId);
    int selected = -1;
    for (size_t i = 0; i < values.size(); ++i) {
        combo->AddItem(values[i], nullptr);
        // One is added for the entry at index 0. In that example a stored text of spa matches
        // values[1] and selects item 2.
        if (selected < 0 && SameTextIgnoringAsciiCase(values[i], current)) selected = static_cast<int>(i) + 1;
    }
    if (selected < 0) {
        if (current.empty()) {
            selected = 0;
        } else {
            // A value chosen before stays chosen, even when no file has it.
            combo->AddItem(current, nullptr);
            selected = combo->GetItemCount() - 1;
        }
    }
    combo->SetCurSel(selected);
    combo->SetRedraw(true);
    combo->Invalidate();
    ShowResetButton(filter);
}

void CDataFileOpenDialog::ShowResetButton(Filter& filter)
{
    if (!filter.reset || !filter.combo) return;
    const bool filtering = filter.combo->GetCurSel() > 0;
    filter.reset->SetEnabled(filtering);
    filter.reset->SetVisible(filtering);
}

// Works on the entries already loaded and does not read the folder. m_entries stays the owner, and
// the list receives plain pointers to the entries that match; a combo box at index 0 adds no
// condition.
void CDataFileOpenDialog::ApplyFilters()
{
    if (!m_logFiles || !m_switch) return;
    CDSCompoundFilter compound;
    for (int columnId : {kVenue, kVehicle, kDriver}) {
        CVxlComboBox* combo = GetFilterCombo(columnId);
        tstring text;
        if (combo && combo->GetCurSel() > 0 && combo->GetSelectedText(text))
            compound.Add(new CUnloadDetailFilter(text, columnId, CUnloadDetailFilter::kEqual));
    }
    // Taken before the list is emptied, so that logs which still match stay selected. When Refresh
    // is the caller the list is already empty and Refresh restores the selection itself.
    std::vector<tstring> selected;
    m_logFiles->GetSelectedPaths(selected);
    std::vector<CLogFileEntry*>& listed = m_logFiles->GetEntries();
    listed.clear();
    for (const auto& entry : m_entries)
        if (compound.Matches(entry.get())) listed.push_back(entry.get());
    m_logFiles->Fill();
    if (listed.empty()) {
        const tstring message = m_entries.empty()
                                    ? OpenFileText(IDS_OPENFILE_NO_FILES, L"There are no log files in this folder")
                                    : OpenFileText(IDS_OPENFILE_ALL_FILTERED,
                                           L"The current filter criteria excludes all log files in the this folder");
        if (m_message) m_message->SetLabel(message.c_str());
        m_switch->SetActivePanel(kSwitchMessage);
        return;
    }
    m_switch->SetActivePanel(kSwitchList);
    m_logFiles->Sort(m_columns);
    if (!selected.empty()) m_logFiles->SelectPaths(selected);
    // Open takes what is selected: never every file of the folder unasked.
    if (m_logFiles->GetSelectedCount() == 0) SelectNewestOfProjectKind();
    UpdateDetails();
}

int CDataFileOpenDialog::OnFilterChanged(INT_PTR combo, INT_PTR, INT_PTR)
{
    if (Filter* filter = FindFilter(combo)) ShowResetButton(*filter);
    ApplyFilters();
    // The new filter may have changed what is selected, and Add, Open and Edit Details depend on
    // that.
    UpdateButtons();
    return 0;
}

int CDataFileOpenDialog::OnResetClicked(INT_PTR button, INT_PTR, INT_PTR)
{
    Filter* filter = FindFilter(button);
    // At index 0 there is nothing to reset, so the folder is not read again for it.
    if (!filter || !filter->combo || filter->combo->GetCurSel() == 0) return 0;
    filter->reset->SetEnabled(false);
    filter->reset->SetVisible(false);
    filter->combo->SetCurSel(0);
    // The button just clicked is hidden now, so the focus moves to its combo box.
    if (filter->combo->GetHwnd()) ::SetFocus(filter->combo->GetHwnd());
    // The combo box has to be at index 0 before this call. Refresh begins by saving the choices,
    // which clears the stored text; otherwise FillFilterCombo would select the old value again.
    Refresh();
    return 0;
}

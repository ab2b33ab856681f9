/*
 * Edits a report's note and contour channels on a properties page. The page works on its own
 * copies, shown as rows that point back at them, and the report changes only when ApplyChanges
 * hands the copies over. Rows and copies are matched by index, so an edit first reads what it
 * needs from the rows, then changes the copies, then refills the list. The button states follow
 * the selected row. The selected report group also decides which section types the note list marks
 * as not available.
 */
#include "analysis/trackdisplays/TrackReportPages.h"

#include <algorithm>

#include "analysis/editors/RangeGroupSelect.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/ContourChanPage.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChanDialog.h"
#include "analysis/trackdisplays/NoteChannels.h"
#include "analysis/trackdisplays/TrackReport.h"
#include "core/OwnedList.h"
#include "data/Channel.h"
#include "data/DataLayer.h"
#include "data/markers/Range.h"
#include "display/editors/EditorAction.h"
#include "interfaces/chunks/IChunkReader.h"
#include "tracks/Track.h"
#include "tracks/TrackSections.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlListViewColumn.h"
#include "ui/controls/VxlListViewColumns.h"
#include "ui/controls/VxlListViewItem.h"

namespace {

constexpr UINT kIdsReportPage = 11220;
constexpr UINT kIdsChannelColumn = 11221;
constexpr UINT kIdsFormulaColumn = 11222;
constexpr UINT kIdsSectionsColumn = 11223;
constexpr UINT kIdsAllSections = 11200;
constexpr UINT kIdsNotAvailable = 27;
constexpr UINT kIdsContourDialog = 11300;
constexpr UINT kChannelBitmap = 6013;
constexpr int kFormulaWidth = 140;
constexpr int kSectionsWidth = 80;
constexpr int kChannelWidth = 10;

// Gives the text after the last colon: "A:B" has its colon at 1 and yields "B". A path without a
// colon comes back whole, and one that ends in a colon yields an empty name, which the callers
// treat as no selection.
tstring LastComponent(const tstring& path)
{
    const size_t colon = path.rfind(L':');
    return colon == tstring::npos ? path : tstring(path.substr(colon + 1));
}

// Falls back to the stored channel name, passed through UnavailableName, when the channel cannot
// be found, so the row still shows which one was meant.
template <class Channel>
tstring ChannelText(Channel& channel)
{
    CChannel* found = channel.GetChannel();
    return found ? found->GetTitle(false) : UnavailableName(channel.GetChannelName());
}

// The working copies take the rows' check boxes as their enabled state.
template <class Channel>
void ReadChecks(CVxlListView* list, const std::vector<std::unique_ptr<Channel>>& channels)
{
    // Row i belongs to channel i, so this must run while both are still in the same order. The
    // loop stops at the shorter side: with 3 rows and 2 channels only indexes 0 and 1 are read. A
    // missing list leaves the enabled states alone.
    CVxlListViewItems* items = list ? list->GetItems() : nullptr;
    if (!items) return;
    for (size_t i = 0; i < items->size() && i < channels.size(); ++i) channels[i]->SetEnabled((*items)[i]->IsChecked());
}

} // namespace

// The dialog borrows the channel, which must outlive it; AddContour and EditContour keep the owner
// alive while the dialog runs.
CContourChanDialog::CContourChanDialog(CTrackRptMainChan* channel)
{
    m_label.Assign(kIdsContourDialog);
    AddPage(new CContourChanPropPage(channel));
}

// Controls are looked up by name and tested before use, so a layout without one of them still
// works. The row holders are built from the list pointers; members are initialised in the order of
// their declaration, so the class must declare each list before its rows.
CTrackReportChannelsPP::CTrackReportChannelsPP(CTrackReportCtrl* report)
    : CVxlPagedDialogLayoutPage(L"trackrptprops_channels.ui"), m_report(report),
      m_reportOn(FindPageControl<CRangeGroupSelectCtrl>(this, "ReportOnCtrl")),
      m_noteList(FindPageControl<CVxlListView>(this, "NoteChannelsLV")),
      m_contourList(FindPageControl<CVxlListView>(this, "ContourChannelsLV")), m_noteRows(m_noteList),
      m_contourRows(m_contourList), m_addNote(FindPageControl<CVxlButton>(this, "AddNoteButton")),
      m_removeNote(FindPageControl<CVxlButton>(this, "RemoveNoteButton")),
      m_editNote(FindPageControl<CVxlButton>(this, "EditNoteButton")),
      m_addContour(FindPageControl<CVxlButton>(this, "AddCTChanButton")),
      m_removeContour(FindPageControl<CVxlButton>(this, "RemoveCTChanButton")),
      m_editContour(FindPageControl<CVxlButton>(this, "EditCTChanButton")),
      m_moveUp(FindPageControl<CVxlButton>(this, "MoveCTChanUpButton")),
      m_moveDown(FindPageControl<CVxlButton>(this, "MoveCTChanDownButton"))
{
    m_label.Assign(kIdsReportPage);
    if (m_noteList) {
        CVxlListViewColumns* columns = m_noteList->GetColumns();
        // The order of the columns fixes the text indexes in FillNoteList: 0 is the channel, 1 the
        // formula and 2 the sections.
        auto channel = std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsChannelColumn), CVxlListViewColumn::kFixed,
                                                            kChannelWidth);
        channel->SetStretch(1);
        columns->AddColumn(std::move(channel));
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsFormulaColumn), CVxlListViewColumn::kFixed,
                                                                kFormulaWidth));
        columns->AddColumn(std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsSectionsColumn), CVxlListViewColumn::kFixed,
                                                                kSectionsWidth));
    }
    if (m_contourList)
        m_contourList->GetColumns()->AddColumn(
            std::make_unique<CVxlListViewColumn>(LoadResourceString(kIdsChannelColumn), CVxlListViewColumn::kFitHeader, 0));
    for (CVxlListView* list : {m_noteList, m_contourList}) {
        if (!list) continue;
        list->m_showColumns.Assign(true);
        list->AddImage(kChannelBitmap, CVxlCustomListView::kSmallImages);
        // Each item change in either list ends in UpdateButtons, which looks at both selections,
        // so one handler is enough.
        list->ItemChangedEvent.AppendHandler(MakeEventHandler(this, &CTrackReportChannelsPP::OnListChanged));
    }
    if (m_noteList) {
        m_noteList->SetDefaultButton(m_editNote);
        m_noteList->SetDeleteButton(m_removeNote);
        m_noteList->DoubleClickEvent.AppendHandler(MakeEventHandler(this, &CTrackReportChannelsPP::OnNoteDoubleClick));
    }
    if (m_contourList) {
        m_contourList->SetDefaultButton(m_editContour);
        m_contourList->SetDeleteButton(m_removeContour);
        m_contourList->DoubleClickEvent.AppendHandler(
            MakeEventHandler(this, &CTrackReportChannelsPP::OnContourDoubleClick));
    }
}

CTrackReportChannelsPP::~CTrackReportChannelsPP()
{
    // The rows point at the working copies.
    m_noteRows.Clear();
    // Members are destroyed only after this body has run, so both sets of rows are gone before
    // m_notes and m_contours free the channels.
    m_contourRows.Clear();
}

// Appends to the working lists and attaches handlers, so it expects to run once, with both lists
// empty. The buttons are updated last, when the rows they depend on exist.
void CTrackReportChannelsPP::OnInitPage()
{
    CVxlPagedDialogLayoutPage::OnInitPage();
    CRange* main = m_report->GetMainRange();
    if (m_reportOn) {
        CDataLayer* layer = main ? main->GetDataLayer() : nullptr;
        m_reportOn->SetSource(layer ? layer->GetRangeBlock() : nullptr);
        m_reportOn->SetBasePath(tstring());
        // The mode's group is only a starting value. A group set on the report itself is selected
        // after it and wins.
        if (IChunkReader* mode = m_report->GetCurrentMode()) {
            tstring text;
            if (mode->ReadTString("ReportGroup", text)) m_reportOn->SetSelection(text);
            if (mode->ReadTString("SelectionScope", text)) m_reportOn->SetBasePath(text);
        }
        if (!m_report->GetReportGroup().empty()) m_reportOn->SetSelection(m_report->GetReportGroup());
        // Attached after the first selection has been made, so that setting it does not call the
        // handler before the working copies exist.
        m_reportOn->SelectionChanged.AppendHandler(
            MakeEventHandler(this, &CTrackReportChannelsPP::OnReportGroupChanged));
    }
    for (CTrackRptNoteChan* channel : m_report->GetNoteChannels()) {
        auto copy = std::make_unique<CTrackRptNoteChan>(m_report);
        copy->CopyFrom(*channel);
        m_notes.push_back(std::move(copy));
    }
    for (CTrackRptMainChan* channel : m_report->GetContourChannels()) {
        auto copy = std::make_unique<CTrackRptMainChan>(m_report);
        copy->CopyFrom(*channel);
        m_contours.push_back(std::move(copy));
    }
    FillNoteList();
    FillContourList();
    WhenClicked(m_addNote, this, &CTrackReportChannelsPP::AddNote);
    WhenClicked(m_removeNote, this, &CTrackReportChannelsPP::RemoveNote);
    WhenClicked(m_editNote, this, &CTrackReportChannelsPP::EditNote);
    WhenClicked(m_addContour, this, &CTrackReportChannelsPP::AddContour);
    WhenClicked(m_removeContour, this, &CTrackReportChannelsPP::RemoveContour);
    WhenClicked(m_editContour, this, &CTrackReportChannelsPP::EditContour);
    WhenClicked(m_moveUp, this, &CTrackReportChannelsPP::OnMoveUp);
    WhenClicked(m_moveDown, this, &CTrackReportChannelsPP::OnMoveDown);
    UpdateButtons();
}

// Reads the check boxes first, because the enabled states travel with the copies. The report
// copies the channels again, so the page keeps its own and can apply more than once.
void CTrackReportChannelsPP::ApplyChanges()
{
    CVxlPagedDialogLayoutPage::ApplyChanges();
    ReadNoteChecks();
    ReadContourChecks();
    if (m_reportOn) m_report->SetReportGroup(m_reportOn->GetSelection());
    m_report->SetNoteChannels(Borrowed(m_notes));
    m_report->SetContourChannels(Borrowed(m_contours));
}

// Replaces the working copies with the profile's defaults; the report itself is not changed until
// ApplyChanges. Without a profile both lists end up empty.
void CTrackReportChannelsPP::ResetChanges()
{
    CVxlPagedDialogLayoutPage::ResetChanges();
    if (IChunkReader* mode = m_report->GetCurrentMode()) {
        tstring group;
        if (m_reportOn && mode->ReadTString("ReportGroup", group)) m_reportOn->SetSelection(group);
    }
    // The rows hold pointers to the channels, so they go before the channels are freed.
    m_noteRows.Clear();
    m_contourRows.Clear();
    m_notes.clear();
    m_contours.clear();
    if (CDelvarTrackProfile* profile = m_report->GetTrackProfile()) {
        profile->GetDefaultContourChannels(m_report, m_contours);
        profile->GetDefaultNoteChannels(m_report, m_notes);
    }
    CRange* main = m_report->GetMainRange();
    // The default channels are given the main range before the lists are filled, since the row
    // text is looked up through the channel.
    for (const auto& channel : m_contours) channel->SetRange(main);
    for (const auto& channel : m_notes) channel->SetRange(main);
    FillNoteList();
    FillContourList();
    UpdateButtons();
}

// Uses the group selected on the page, which the report may not have yet, so the note dialog fits
// the choice on screen. No selection, no track or an unknown category gives null.
CTrackSectionCat* CTrackReportChannelsPP::GetReportSectionCategory() const
{
    const tstring name = m_reportOn ? LastComponent(m_reportOn->GetSelection()) : tstring();
    CTrack* track = m_report->GetTrack();
    return !name.empty() && track ? track->FindSectionCategory(name) : nullptr;
}

// The last part of the selection may name a category or a single section type. A category is asked
// whether it has the type; otherwise only the same name matches. With "A:B" selected and no
// category "B", type "B" is available and type "C" is not. Without a track or a selection nothing
// is.
bool CTrackReportChannelsPP::IsSectionTypeAvailable(const tstring& type) const
{
    const tstring last = m_reportOn ? LastComponent(m_reportOn->GetSelection()) : tstring();
    CTrack* track = m_report->GetTrack();
    if (!track || last.empty()) return false;
    if (CTrackSectionCat* category = track->FindSectionCategory(last)) return category->HasSectionType(type);
    return last == type;
}

// Builds the rows anew from m_notes and keeps the selected index where it can. With row 3 selected
// and 3 rows left, min(3, 2) selects row 2; an empty list gives -1, no selection.
void CTrackReportChannelsPP::FillNoteList()
{
    if (!m_noteList) return;
    const int selected = m_noteRows.GetSelectedIndex();
    m_noteRows.Clear();
    const tstring notAvailable = L" " + LoadResourceString(kIdsNotAvailable);
    for (const auto& channel : m_notes) {
        auto row = std::make_unique<CVxlListViewItem>(ChannelText(*channel), 0, channel.get(), channel->IsEnabled());
        if (const CNoteFormulaInfo* formula = channel->GetFormula()) row->SetText(NoteFormulaText(*formula), 1);
        const tstring& type = channel->GetSectionType();
        // An empty section type stands for all sections and needs no availability test. Another
        // type stays visible with a suffix when the selected group does not offer it.
        row->SetText(type.empty() ? LoadResourceString(kIdsAllSections)
                                  : type + (IsSectionTypeAvailable(type) ? tstring() : notAvailable),
                     2);
        m_noteRows.Add(std::move(row));
    }
    m_noteRows.Show();
    m_noteList->GetColumns()->FitColumns();
    m_noteRows.Select(std::min(selected, m_noteRows.GetCount() - 1));
}

// Keeps the selection in the same way as FillNoteList. Each row points at its working copy, so the
// list must be refilled after a channel is removed or moved.
void CTrackReportChannelsPP::FillContourList()
{
    if (!m_contourList) return;
    const int selected = m_contourRows.GetSelectedIndex();
    m_contourRows.Clear();
    for (const auto& channel : m_contours)
        m_contourRows.Add(std::make_unique<CVxlListViewItem>(ChannelText(*channel), 0, channel.get(), channel->IsEnabled()));
    m_contourRows.Show();
    m_contourList->GetColumns()->FitColumns();
    m_contourRows.Select(std::min(selected, m_contourRows.GetCount() - 1));
}

// Call this before m_notes changes or the rows are rebuilt: FillNoteList sets the check boxes from
// the channels, so ticks not read by then are replaced.
void CTrackReportChannelsPP::ReadNoteChecks()
{
    ReadChecks(m_noteList, m_notes);
}

void CTrackReportChannelsPP::ReadContourChecks()
{
    ReadChecks(m_contourList, m_contours);
}

// A row counts only if its index also lies inside the working list; -1 disables the row buttons.
// Moving needs a neighbour: with 3 contours, row 0 can only go down, row 2 only up and row 1 both
// ways.
void CTrackReportChannelsPP::UpdateButtons()
{
    const int note = m_noteRows.GetSelectedIndex();
    const bool noteRow = note >= 0 && note < static_cast<int>(m_notes.size());
    if (m_removeNote) m_removeNote->SetEnabled(noteRow);
    if (m_editNote) m_editNote->SetEnabled(noteRow);
    const int contour = m_contourRows.GetSelectedIndex();
    const int count = static_cast<int>(m_contours.size());
    const bool contourRow = contour >= 0 && contour < count;
    if (m_removeContour) m_removeContour->SetEnabled(contourRow);
    if (m_editContour) m_editContour->SetEnabled(contourRow);
    if (m_moveUp) m_moveUp->SetEnabled(contourRow && contour > 0);
    if (m_moveDown) m_moveDown->SetEnabled(contourRow && contour < count - 1);
}

// The dialog fills a channel that is not yet in the list, so a cancelled one is simply dropped at
// the end of the method. A new note lands at the end, which is why the last row is selected.
void CTrackReportChannelsPP::AddNote()
{
    ReadNoteChecks();
    auto channel = std::make_unique<CTrackRptNoteChan>(m_report);
    channel->SetRange(m_report->GetMainRange());
    CNoteChanDialog dialog(channel.get(), GetReportSectionCategory());
    const bool added = dialog.DoModalFor(this) == IDOK;
    if (added) m_notes.push_back(std::move(channel));
    FillNoteList();
    FillContourList();
    if (!added) return;
    m_noteRows.Select(static_cast<int>(m_notes.size()) - 1);
    UpdateButtons();
}

// The check boxes are read before the erase, because afterwards the later rows would be one index
// off. The refill must follow at once, as the old row still points at the freed channel.
void CTrackReportChannelsPP::RemoveNote()
{
    ReadNoteChecks();
    const int selected = m_noteRows.GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_notes.size())) return;
    m_notes.erase(m_notes.begin() + selected);
    FillNoteList();
    UpdateButtons();
}

// Also reached by double click, whatever the state of the Edit button, so the index is tested here
// again. The dialog gets the working copy itself, not the report's channel.
void CTrackReportChannelsPP::EditNote()
{
    const int selected = m_noteRows.GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_notes.size())) return;
    ReadNoteChecks();
    CNoteChanDialog dialog(m_notes[static_cast<size_t>(selected)].get(), GetReportSectionCategory());
    dialog.DoModalFor(this);
    FillNoteList();
    FillContourList();
}

void CTrackReportChannelsPP::AddContour()
{
    ReadContourChecks();
    auto channel = std::make_unique<CTrackRptMainChan>(m_report);
    channel->SetRange(m_report->GetMainRange());
    CContourChanDialog dialog(channel.get());
    // A channel without a name colours nothing: it is not kept.
    const bool added = dialog.DoModalFor(this) == IDOK && !channel->GetChannelName().empty();
    // The result is kept in a flag because the channel pointer is empty after the move and could
    // not be tested again.
    if (added) m_contours.push_back(std::move(channel));
    FillNoteList();
    FillContourList();
    if (!added) return;
    m_contourRows.Select(static_cast<int>(m_contours.size()) - 1);
    UpdateButtons();
}

// Follows RemoveNote: read the checks, erase, then refill. Removing row 1 of 4 leaves index 1
// selected, now the former row 2.
void CTrackReportChannelsPP::RemoveContour()
{
    ReadContourChecks();
    const int selected = m_contourRows.GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_contours.size())) return;
    m_contours.erase(m_contours.begin() + selected);
    FillContourList();
    UpdateButtons();
}

void CTrackReportChannelsPP::EditContour()
{
    const int selected = m_contourRows.GetSelectedIndex();
    if (selected < 0 || selected >= static_cast<int>(m_contours.size())) return;
    CContourChanDialog dialog(m_contours[static_cast<size_t>(selected)].get());
    dialog.DoModalFor(this);
    FillNoteList();
    FillContourList();
}

// Swaps the owning pointers, so the channels stay where they are in memory and only their order
// changes; ApplyChanges passes that order to the report. The test for a negative selection is
// needed on its own: with no selection and a step of 1 the target would be -1 + 1 = 0, a valid
// row.
void CTrackReportChannelsPP::MoveContour(int step)
{
    ReadContourChecks();
    const int selected = m_contourRows.GetSelectedIndex();
    const int target = selected + step;
    if (selected < 0 || target < 0 || target >= static_cast<int>(m_contours.size())) return;
    std::swap(m_contours[static_cast<size_t>(selected)], m_contours[static_cast<size_t>(target)]);
    FillContourList();
    // The refill selects the old index again, so the selection is moved after it to stay with the
    // moved channel.
    m_contourRows.Select(target);
    UpdateButtons();
}

int CTrackReportChannelsPP::OnListChanged(INT_PTR, INT_PTR, INT_PTR)
{
    UpdateButtons();
    return 0;
}

int CTrackReportChannelsPP::OnNoteDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    EditNote();
    return 0;
}

int CTrackReportChannelsPP::OnContourDoubleClick(INT_PTR, INT_PTR, INT_PTR)
{
    EditContour();
    return 0;
}

// The availability suffix in the note rows depends on the selected group, so those rows are
// rebuilt. Contour rows do not use the group and stay as they are.
int CTrackReportChannelsPP::OnReportGroupChanged(INT_PTR, INT_PTR, INT_PTR)
{
    FillNoteList();
    return 0;
}

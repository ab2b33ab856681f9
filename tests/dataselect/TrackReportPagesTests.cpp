// The track report's "Report" page and its dialogs by real input in the
// program: a new report starts with the profile's channels (the track
// coloured by "Brake Status", "G Force Long" and "Throttle Pos"; the top
// "Corr Speed" of each straight and the lowest of each corner with the
// "Engine RPM", and every "Gear" change);
// the page edits copies, so Cancel changes nothing and OK hands them over;
// "Defaults" brings the profile's channels back; contour channels are added
// through "Contour channel properties" and note channels through "Note
// Channel properties".
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <iterator>
#include <string>
#include <vector>

#include "LabelFit.h"
#include "TrackReportPageInput.h"
#include "TrackReportRoad.h"
#include "analysis/trackdisplays/ContourChannels.h"
#include "analysis/trackdisplays/NoteChannels.h"

namespace {

// Adds nothing to the fixture it derives from: the tests call OpenReport for the program, graph
// and report, and the inherited TearDown releases the graph before the rest goes down.
class TrackReportPages : public TrackReportRoad {};

// In page order. The tests rely on it: row 0 is the one they remove, which leaves "G Force Long"
// first.
const char* const kDefaultContours[] = {"Brake Status", "G Force Long", "Throttle Pos"};

// One expected note channel. The formula is compared by its text, not by pointer, and an empty
// section type means no filter, which the page shows as "All".
struct DefaultNote {
    const char* channel;
    const char* formula;
    const wchar_t* sectionType;
    std::vector<std::string> extras;
};
// The order counts here too: row 0 is the note that the tests uncheck and edit, and a note added
// to these three lands in row 3.
const DefaultNote kDefaultNotes[] = {
    {"Corr Speed", "rngmaths.float.max", L"Straights", {"Engine RPM"}},
    {"Corr Speed", "rngmaths.float.min", L"Corners", {"Engine RPM"}},
    {"Gear", "Delta", L"", {}},
};

// Compares the report's own channels, not the page's rows, so it tells what a closed dialog really
// left behind. A failed ASSERT leaves just this helper; the calling test goes on.
void ExpectDefaults(CTrackReportCtrl* report)
{
    // Checked before the loop, since a shorter list would be indexed past its end.
    ASSERT_EQ(report->GetContourChannels().size(), std::size(kDefaultContours));
    for (size_t i = 0; i < std::size(kDefaultContours); ++i)
        EXPECT_EQ(report->GetContourChannels()[i]->GetChannelName(), kDefaultContours[i]);
    ASSERT_EQ(report->GetNoteChannels().size(), std::size(kDefaultNotes));
    for (size_t i = 0; i < std::size(kDefaultNotes); ++i) {
        SCOPED_TRACE(i);
        CTrackRptNoteChan* note = report->GetNoteChannels()[i];
        EXPECT_EQ(note->GetChannelName(), kDefaultNotes[i].channel);
        // The next line reads the formula's name, so a null formula has to stop the check here.
        ASSERT_NE(note->GetFormula(), nullptr);
        EXPECT_STREQ(note->GetFormula()->name, kDefaultNotes[i].formula);
        EXPECT_EQ(note->GetSectionType(), kDefaultNotes[i].sectionType);
        EXPECT_EQ(note->GetExtraChannels(), kDefaultNotes[i].extras);
        EXPECT_TRUE(note->IsEnabled());
    }
}

} // namespace

TEST_F(TrackReportPages, CancelKeepsTheChannelsOkHandsTheCopiesOverAndDefaultsBringTheProfilesBack)
{
    CTrackReportCtrl* report = OpenReport();
    ASSERT_NE(report, nullptr);
    // Checked before any dialog opens, so that the same check after Cancel proves that nothing
    // changed.
    ExpectDefaults(report);

    // Removing a contour channel and cancelling changes nothing.
    std::vector<std::wstring> noteRow;
    // Starts at a value no row count can have: if the answering function leaves early, the
    // comparison with 2 fails.
    int contoursLeft = -1;
    // ShowProperties holds this thread while the lambda runs on another; that thread is joined
    // before the result returns, so the captured locals can be read afterwards. A failed ASSERT in
    // the lambda ends the lambda alone, and the dialog, if still open, is then sent IDCANCEL so
    // that the test doesn't hang.
    EXPECT_EQ(RunReportProperties(report,
                            [&](HWND dialog) {
                                const PageLists lists = ListsOf(dialog);
                                ASSERT_TRUE(lists.notes && lists.contours);
                                for (int column = 0; column < 3; ++column)
                                    noteRow.push_back(modal::ListText(lists.notes, 0, column));
                                // The click selects the row that "Re&move" then acts on.
                                modal::ClickRow(lists.contours, 0);
                                ClickButton(dialog, L"Re&move");
                                modal::WaitUntil([&] { return RowCount(lists.contours) == 2; }, 3000);
                                // Read while the dialog is still up, because the list's window
                                // goes with it. If the wait ran out, this count shows it.
                                contoursLeft = RowCount(lists.contours);
                                modal::ClickAndFinish(dialog, L"Cancel");
                            }),
              IDCANCEL);
    // The row shows display texts: the stored "rngmaths.float.max" reads "Section Maximum", and
    // the section type gets its "(NA)" mark.
    EXPECT_EQ(noteRow, (std::vector<std::wstring>{L"Corr Speed", L"Section Maximum", L"Straights (NA)"}))
        << "no report group offers the straights yet";
    EXPECT_EQ(contoursLeft, 2);
    ExpectDefaults(report);

    // Removed, the note's check box cleared and confirmed: the report takes
    // both.
    bool unchecked = false;
    // Opens on three contour rows again, the cancelled removal having been dropped. IDOK cannot
    // come from the fallback, which sends IDCANCEL.
    EXPECT_EQ(RunReportProperties(report,
                            [&](HWND dialog) {
                                // Each run has a new dialog, so the list handles of the previous
                                // one are of no use.
                                const PageLists lists = ListsOf(dialog);
                                modal::ClickRow(lists.contours, 0);
                                ClickButton(dialog, L"Re&move");
                                modal::WaitUntil([&] { return RowCount(lists.contours) == 2; }, 3000);
                                ClickCheckBox(lists.notes, 0);
                                // The wait's own result is kept, as the check box can't be asked
                                // once the dialog has closed.
                                unchecked = modal::WaitUntil([&] { return !RowChecked(lists.notes, 0); }, 3000);
                                modal::ClickAndFinish(dialog, L"&OK");
                            }),
              IDOK);
    EXPECT_TRUE(unchecked);
    ASSERT_EQ(report->GetContourChannels().size(), 2u);
    // With row 0 removed, the former index 1 moves up to 0.
    EXPECT_EQ(report->GetContourChannels()[0]->GetChannelName(), "G Force Long");
    ASSERT_EQ(report->GetNoteChannels().size(), std::size(kDefaultNotes));
    // Clearing the box disables the note but doesn't remove it: there are still three, and the
    // second is untouched.
    EXPECT_FALSE(report->GetNoteChannels()[0]->IsEnabled());
    EXPECT_TRUE(report->GetNoteChannels()[1]->IsEnabled());

    // "Defaults" gives the page the profile's channels again.
    EXPECT_EQ(RunReportProperties(report,
                            [&](HWND dialog) {
                                const PageLists lists = ListsOf(dialog);
                                ClickButton(dialog, L"Defaults");
                                // The previous run left two contour channels, so a third row shows
                                // that the defaults have arrived before OK is clicked.
                                modal::WaitUntil([&] { return RowCount(lists.contours) == 3; }, 3000);
                                modal::ClickAndFinish(dialog, L"&OK");
                            }),
              IDOK);
    // Covers the note list too: its first channel, disabled by the run before, must be enabled
    // again.
    ExpectDefaults(report);
}

TEST_F(TrackReportPages, ChannelsAddedThroughTheirDialogsAndMovedTakeTheirPlaces)
{
    CTrackReportCtrl* report = OpenReport();
    ASSERT_NE(report, nullptr);
    std::vector<std::wstring> contourRows;
    std::vector<std::wstring> addedNote;
    std::vector<std::wstring> cut;
    EXPECT_EQ(RunReportProperties(report,
                            [&](HWND dialog) {
                                const PageLists lists = ListsOf(dialog);
                                // A contour channel without a name is not kept.
                                ClickButton(dialog, L"A&dd...");
                                // A dialog on top of the page's dialog, answered from this same
                                // thread. The list handles taken above stay good, since the page
                                // remains open beneath it.
                                HWND contour = modal::WaitForDialog(L"Contour channel properties");
                                ASSERT_NE(contour, nullptr);
                                // Confirmed with no channel chosen, so the page should stay at
                                // three rows. Were the nameless one kept, the next addition would
                                // make five and the checks for four would fail.
                                modal::ClickAndFinish(contour, L"&OK");
                                // One on "Corr Dist", moved above "Throttle Pos".
                                ClickButton(dialog, L"A&dd...");
                                contour = modal::WaitForDialog(L"Contour channel properties");
                                ASSERT_NE(contour, nullptr);
                                ChooseChannel(contour, L"Corr Dist");
                                // Measured with the channel already chosen and before OK closes
                                // the dialog.
                                cut = label_fit::CutLabels(contour);
                                modal::ClickAndFinish(contour, L"&OK");
                                modal::WaitUntil([&] { return RowCount(lists.contours) == 4; }, 3000);
                                // No row is clicked first: the added row, index 3, is expected to
                                // be the selected one. Moving it up makes it 2 and pushes
                                // "Throttle Pos" down to 3.
                                ClickButton(dialog, L"Move &Up");
                                modal::WaitUntil([&] { return modal::SelectedRow(lists.contours) == 2; }, 3000);
                                // Taken after the selection has reached row 2, so the texts show
                                // the new order.
                                contourRows = ListColumnTexts(lists.contours, 0);

                                // A value-change note channel on "Speed".
                                ClickButton(dialog, L"&Add...");
                                // "&Add..." belongs to the note list and "A&dd..." to the contour
                                // list; the place of the ampersand is what tells the two labels
                                // apart.
                                HWND note = modal::WaitForDialog(L"Note Channel properties");
                                ASSERT_NE(note, nullptr);
                                ChooseChannel(note, L"Speed");
                                HWND combo = modal::FindWindowOf(note, L"VxlComboBox");
                                ASSERT_NE(combo, nullptr);
                                // The channel is chosen first and the box then awaited, because a
                                // disabled window takes no mouse clicks.
                                modal::WaitUntil([&] { return IsWindowEnabled(combo) != 0; }, 3000);
                                modal::Click(combo);
                                // Picks the entry by its first letter, and Return accepts it. The
                                // row text and the formula "Delta" checked below show that it was
                                // the right one.
                                modal::PressKey('O');
                                modal::PressKey(VK_RETURN);
                                modal::ClickAndFinish(note, L"&OK");
                                modal::WaitUntil([&] { return RowCount(lists.notes) == 4; }, 3000);
                                for (int column = 0; column < 3; ++column)
                                    addedNote.push_back(modal::ListText(lists.notes, 3, column));
                                modal::ClickAndFinish(dialog, L"&OK");
                            }),
              IDOK);
    EXPECT_EQ(cut, std::vector<std::wstring>{}) << "labels of the contour channel dialog cut short";
    ASSERT_EQ(contourRows.size(), 4u);
    // rfind from position 0 is a test for a prefix, so the row may carry more text after the
    // channel's name.
    EXPECT_EQ(contourRows[2].rfind(L"Corr Dist", 0), 0u) << ToUtf8(contourRows[2]);
    EXPECT_EQ(contourRows[3].rfind(L"Throttle Pos", 0), 0u) << ToUtf8(contourRows[3]);
    EXPECT_EQ(addedNote, (std::vector<std::wstring>{L"Speed", L"On Channel Value Change", L"All"}));
    ASSERT_EQ(report->GetContourChannels().size(), 4u);
    // The confirmed order is "Brake Status", "G Force Long", "Corr Dist", "Throttle Pos": the move
    // reaches the report, not just the page.
    EXPECT_EQ(report->GetContourChannels()[2]->GetChannelName(), "Corr Dist");
    EXPECT_EQ(report->GetContourChannels()[3]->GetChannelName(), "Throttle Pos");
    ASSERT_EQ(report->GetNoteChannels().size(), 4u);
    CTrackRptNoteChan* added = report->GetNoteChannels()[3];
    EXPECT_EQ(added->GetChannelName(), "Speed");
    ASSERT_NE(added->GetFormula(), nullptr);
    EXPECT_STREQ(added->GetFormula()->name, "Delta");
    // The test chooses no range in the dialog; the new note is expected to have the report's main
    // one.
    EXPECT_EQ(added->GetRange(), report->GetMainRange());
}

// The note dialog on the profile's first note channel: the straights, which
// no report group offers yet, are kept marked "(NA)", as is the "Engine RPM"
// the log lacks; clearing "Fil&ter" reports on every section.
TEST_F(TrackReportPages, ClearingTheFilterOfANoteChannelReportsOnEverySection)
{
    CTrackReportCtrl* report = OpenReport();
    ASSERT_NE(report, nullptr);
    std::vector<std::wstring> types, extras;
    bool filtered = false;
    std::wstring sections;
    EXPECT_EQ(RunReportProperties(report,
                            [&](HWND dialog) {
                                const PageLists lists = ListsOf(dialog);
                                modal::ClickRow(lists.notes, 0);
                                ClickButton(dialog, L"&Edit...");
                                HWND note = modal::WaitForDialog(L"Note Channel properties");
                                ASSERT_NE(note, nullptr);
                                const std::vector<HWND> combos = modal::ChildrenOfClass(note, L"VxlComboBox");
                                ASSERT_EQ(combos.size(), 2u);
                                // The second combo box holds the section types, so the count is
                                // checked before it is indexed. Its items are read while the
                                // filter is still set.
                                types = ComboItemTexts(combos[1]);
                                HWND extraList = modal::FindWindowOf(note, L"VxlListView");
                                ASSERT_NE(extraList, nullptr);
                                extras = ListColumnTexts(extraList, 0);
                                HWND filter = modal::Choice(note, L"Fil&ter");
                                ASSERT_NE(filter, nullptr);
                                // Noted before the click; without it, a box that had been clear
                                // from the start would go unnoticed.
                                filtered = modal::Checked(filter);
                                modal::Click(filter);
                                modal::WaitUntil([&] { return !modal::Checked(filter); }, 3000);
                                modal::ClickAndFinish(note, L"&OK");
                                // The row's third column goes from "Straights (NA)" to "All" once
                                // the page has taken over the edited note.
                                modal::WaitUntil([&] { return modal::ListText(lists.notes, 0, 2) == L"All"; }, 3000);
                                sections = modal::ListText(lists.notes, 0, 2);
                                modal::ClickAndFinish(dialog, L"&OK");
                            }),
              IDOK);
    EXPECT_EQ(types, std::vector<std::wstring>{L"Straights (NA)"});
    EXPECT_EQ(extras, std::vector<std::wstring>{L"Engine RPM (Unavailable)"});
    EXPECT_TRUE(filtered);
    EXPECT_EQ(sections, L"All");
    ASSERT_EQ(report->GetNoteChannels().size(), std::size(kDefaultNotes));
    EXPECT_TRUE(report->GetNoteChannels()[0]->GetSectionType().empty());
    // The "(Unavailable)" mark is display text only: the stored name stays plain, and confirming
    // the dialog doesn't drop a channel that the log lacks.
    EXPECT_EQ(report->GetNoteChannels()[0]->GetExtraChannels(), std::vector<std::string>{"Engine RPM"});
}

// The lap editor and its changes to a circuit log: beacons inserted at
// typed lap times, laps joined, a lap's time edited with the following
// manual laps moving along, and the laps' own flags kept through the
// rebuild; the editor's pages and dialogs by real windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestWindows.h"
#include "LdTestFile.h"
#include "LapLogTest.h"
#include "LogFileTestSupport.h"
#include "MessageBoxAnswer.h"
#include "Installation.h"
#include "ModalDialogs.h"
#include "WindowPicture.h"
#include "analysis/editors/DragRuns.h"
#include "analysis/editors/LapEditorDialog.h"
#include "analysis/editors/LapEdits.h"
#include "analysis/editors/MarkerEditDialogs.h"
#include "analysis/editors/RangeGroupSelect.h"
#include "analysis/editors/StageEditorDialog.h"
#include "analysis/profile/DelvarProfile.h"
#include "channels/controls/ChannelEditText.h"
#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "ui/controls/VxlBitmapButton.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlCheckBox.h"
#include "ui/controls/VxlComboBox.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlListViewColumns.h"

namespace {


// Stages from stage marks, and one over a log without them.
const char* const kStageProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Rally">
  <Rules>
    <Rule Name="Stages">
      <Data><Markers Group="Stage Marks"/></Data>
      <Match Start="STGSTRT" End="STGEND">ns = ns + 1; result = CreateOffsetRange("Stage $(ns)", "S$(ns)");</Match>
      <Group Name="Whole">
        <Match Start="SOL" End="EOL">ns = ns + 1; result = CreateOffsetRange("Stage $(ns)", "S$(ns)");</Match>
      </Group>
    </Rule>
  </Rules>
  <RallyGroups Markers="Stage Marks" Ranges="Stages"/>
</Profile>)xml";


TEST_F(LapEditsTest, LapTimesAfterAReferenceBeaconBecomeManualBeacons)
{
    // The first list gives the logged beacons in seconds and an optional second list the manual
    // ones. Here a single logged beacon at 10 s ends the first lap.
    CDataLayer* layer = OpenLapLog({10.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    std::vector<double> times;
    ASSERT_TRUE(ParseLapTimes(L"1:24.367\r\n1:23.976\r\n", times));
    ASSERT_EQ(edits.GetLaps().size(), 1u);   // only the lap up to the beacon so far
    // The typed laps are counted from this beacon: the first one starts where lap 1 ends, and each
    // further one starts at the beacon just inserted.
    CMarker* reference = CLapEdits::EndBeaconOf(edits.GetLaps().at(0));
    EXPECT_EQ(edits.InsertLapTimes(reference, times), 2);

    // By hand: 10 + 84.367 = 94.367 s, then + 83.976 = 178.343 s.
    EXPECT_EQ(Laps(edits), "Lap 1 0.000-10.000 | Lap 2 10.000-94.367 | Lap 3 94.367-178.343 trusted");
    // Only lap 3 is shown as trusted above: it has a manual, trusted beacon at both ends, while
    // lap 2 starts at the logged beacon.
    CMarkerGroup* beacons = edits.FindBeaconGroup();
    ASSERT_EQ(beacons->GetMarkers().size(), 3u);
    EXPECT_EQ(beacons->GetMarkers()[1]->GetQualifiedName(), L"BCN[Manual.1]");
    EXPECT_EQ(beacons->GetMarkers()[2]->GetQualifiedName(), L"BCN[Manual.2]");
    for (CMarker* manual : {beacons->GetMarkers()[1], beacons->GetMarkers()[2]}) {
        EXPECT_TRUE(manual->IsTrusted());
        EXPECT_TRUE(manual->IsAdjustable());
    }
    // Manual.1 and Manual.2 are taken, so the next beacon added by hand would be number 3.
    EXPECT_EQ(beacons->GetNextNumber(), 3);
    EXPECT_TRUE(beacons->IsModified());
    EXPECT_EQ(edits.GetLaps()[1]->FormatDuration(), L"1:24.367");
    EXPECT_EQ(edits.GetLaps()[2]->FormatDuration(), L"1:23.976");
}

TEST_F(LapEditsTest, TypedLapTimesAreMinutesSecondsAndAFractionOneALine)
{
    // failedLine counts from 0 and is compared only for invalid texts. An empty text is valid and
    // gives no times, and a line break after the last time does not count as a blank line. "84.3"
    // fails for want of minutes, "1:24:30" for having a part too many.
    const struct Case {
        const wchar_t* text;
        bool valid;
        std::vector<double> seconds;
        int failedLine;
    } cases[] = {
        {L"1:24.367\r\n1:23.976", true, {84.367, 83.976}, -1},
        {L"1:24\r\n", true, {84.0}, -1},
        {L"", true, {}, -1},
        {L"1:24.367\r\n\r\n1:23.976", false, {}, 1},   // a blank line between two times
        {L"84.3", false, {}, 0},
        {L"1:24.367\r\n1:02x", false, {}, 1},
        {L"1:24:30", false, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> times;
        int failed = -1;
        EXPECT_EQ(ParseLapTimes(c.text, times, &failed), c.valid) << ToUtf8(c.text);
        if (!c.valid) {
            EXPECT_EQ(failed, c.failedLine) << ToUtf8(c.text);
            continue;
        }
        ASSERT_EQ(times.size(), c.seconds.size()) << ToUtf8(c.text);
        // ParseLapTimes gives microseconds: 1:24.367 is 84.367 s and comes back as 84367000.
        for (size_t i = 0; i < times.size(); ++i) EXPECT_DOUBLE_EQ(times[i], c.seconds[i] * 1e6) << ToUtf8(c.text);
    }
}

TEST_F(LapEditsTest, RemovingALapJoinsItToTheOneBeforeButNotAtTheStartOfTheLog)
{
    // One logged beacon at 10 s and manual ones at 100 s and 190 s give three laps: 0 to 10, 10 to
    // 100 and 100 to 190.
    CDataLayer* layer = OpenLapLog({10.0}, {100.0, 190.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    ASSERT_EQ(edits.GetLaps().size(), 3u);
    EXPECT_FALSE(edits.RemoveLap(edits.GetLaps()[0]));   // starts at "SOL"
    EXPECT_EQ(edits.GetLaps().size(), 3u);
    // Removing lap 3 takes away the beacon at its start, 100 s, and not the one at its end. Lap 2
    // therefore runs on to 190 s, and the beacons at 10 s and 190 s are left.
    EXPECT_TRUE(edits.RemoveLap(edits.GetLaps()[2]));
    EXPECT_EQ(Laps(edits), "Lap 1 0.000-10.000 | Lap 2 10.000-190.000");
    EXPECT_EQ(edits.FindBeaconGroup()->GetMarkers().size(), 2u);
}

// A lap's new time moves its manual end beacon; the following laps ending
// at manual beacons keep their times, up to the first that ends at a logged
// beacon, whose time changes instead. Flags set by hand stay on their laps.
TEST_F(LapEditsTest, AnEditedLapMovesTheFollowingManualLapsAndFlagsStay)
{
    // Four laps: 0 to 10, 10 to 100, 100 to 190 and 190 to 280. Laps 2 and 3 end at manual
    // beacons, which can move; lap 4 ends at a logged one, which stays.
    CDataLayer* layer = OpenLapLog({10.0, 280.0}, {100.0, 190.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    std::vector<CRange*> laps = edits.GetLaps();
    ASSERT_EQ(laps.size(), 4u);
    // The user left lap 3 out earlier.
    laps[2]->ClearFlags(CRange::kEnabled);
    // Clearing the flag changes only the present range. Keeping it here as set by hand is what
    // lets lap 3 still be "off" after the laps are rebuilt.
    layer->GetRangeBlock()->GetHandSetFlags().Keep(laps[2]);

    // Takes the lap's place counted from 0, so 1 is lap 2. The call comes before the beacon is
    // moved and EndLapEdit after it; in between, the caller changes the lap itself.
    CLapEdits::LapEdit edit = edits.BeginLapEdit(1);
    // What the range dialog does to lap 2: one second more, and trusted.
    CMarker* end = CLapEdits::EndBeaconOf(laps[1]);
    double time = 0;
    ASSERT_TRUE(end->GetTime(time));
    // Times are in microseconds, so this moves the beacon from 100 s to 101 s. Lap 3 keeps its 90
    // s and then ends at 191 s, while lap 4 still ends at 280 s and shrinks from 90 s to 89 s.
    end->SetTime(time + 1e6);
    // Set before EndLapEdit, so that the flag is among those carried over to the new laps.
    laps[1]->SetFlags(CRange::kTrusted);
    edits.EndLapEdit(edit);

    EXPECT_EQ(Laps(edits),
              "Lap 1 0.000-10.000 | Lap 2 10.000-101.000 trusted | Lap 3 101.000-191.000 off trusted | "
              "Lap 4 191.000-280.000");
}

}  // namespace

// ---------------------------------------------------------------- dialogs

namespace {

// The texts of a list's rows, cells joined by "/", rows by " | ".
std::string Rows(CVxlListView* list)
{
    // An empty list gives an empty text, which is how the stage test recognises that no marks are
    // left.
    std::string text;
    const int columns = list->GetColumns()->GetCount();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (row) text += " | ";
        for (int column = 0; column < columns; ++column)
            text += (column ? "/" : "") + ToUtf8(list->GetItemText(row, column));
    }
    return text;
}

// Answers the next dialog of the caption from this thread's timer: the
// edit at that place gets the text (none: no typing), then OK, or Cancel.
struct DialogAnswer {
    const wchar_t* caption;
    // Counts from 0 among the VxlEdit children of the dialog. A place beyond the last one types
    // nothing.
    size_t edit;
    std::wstring text;
    bool ok;
    // Compared with the button's whole text, including the "&" of its access key.
    const wchar_t* click = nullptr;   // a button of that label clicked first
};
// Shared by the whole file because the timer callback has to be a plain function, and a lambda can
// only become one if it captures nothing.
std::deque<DialogAnswer> s_answers;
std::vector<std::wstring> s_seen;   // the first edit's text of each answered dialog; tests clear it

// Call this before the click that opens the dialog: the click does not return until the dialog has
// ended, and the timer runs from the dialog's own message loop. The answers are used from front to
// back, one for each dialog. Every call starts a new timer, which ends itself once it finds the
// queue empty.
void AnswerDialogs(std::deque<DialogAnswer> answers)
{
    s_answers = std::move(answers);
    ::SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (s_answers.empty()) {
            ::KillTimer(nullptr, id);
            return;
        }
        const DialogAnswer& answer = s_answers.front();
        HWND window = ::FindWindowW(nullptr, answer.caption);
        // If the dialog is not there yet, the next tick looks again. The "Answered" mark matters
        // when two answers in a row have the same caption: a dialog that is still closing must not
        // use up the answer meant for its successor.
        if (!window || !::IsWindowVisible(window) || ::GetPropW(window, L"Answered")) return;
        const std::vector<HWND> edits = modal::ChildrenOfClass(window, L"VxlEdit");
        if (edits.empty()) return;   // a message box of the same caption
        ::SetPropW(window, L"Answered", reinterpret_cast<HANDLE>(1));
        // Read before anything is clicked or typed, so tests see what the dialog showed when it
        // opened.
        s_seen.push_back(edits.empty() ? L"" : WindowTextOf(edits[0]));
        if (answer.click) {
            for (HWND button : modal::ChildrenOfClass(window, L"VxlCheckableButton"))
                if (WindowTextOf(button) == answer.click) ::SendMessageW(button, BM_CLICK, 0, 0);
        }
        // Typed after the click, so that a choice such as "&Custom Distance" is already made when
        // the text arrives.
        if (!answer.text.empty() && answer.edit < edits.size()) ::SetWindowTextW(edits[answer.edit], answer.text.c_str());
        ::PostMessageW(window, WM_COMMAND, answer.ok ? IDOK : IDCANCEL, 0);
        // Comes last because answer refers to the front of the queue and would dangle after the
        // pop.
        s_answers.pop_front();
    });
}

// Sends the click instead of posting it, so it returns only when the button's handler is done. If
// the handler opens a modal dialog or a message box, that has to be answered while this call is
// still waiting.
void Click(CVxlButton* button)
{
    EXPECT_NE(button, nullptr);
    if (!button) return;
    EXPECT_TRUE(::IsWindowEnabled(button->GetHwnd()));
    ::SendMessageW(button->GetHwnd(), BM_CLICK, 0, 0);
}

}  // namespace

TEST_F(LapEditsTest, LapEditorInsertsLapsAtTypedTimesAndRefusesToRemoveTheStartOfTheLog)
{
    CDataLayer* layer = OpenLapLog({10.0, 300.0});
    ASSERT_NE(layer, nullptr);
    Scripted<CLapEditorDialog> dialog(profile.get(), layer);
    s_seen.clear();
    // Filled while the dialog runs and compared after DoModal has returned, when its windows are
    // gone.
    std::string before, after, afterRemove, beacons;
    std::unique_ptr<MessageBoxAnswers> boxes;
    dialog.script = [&](Scripted<CLapEditorDialog>& running) {
        CLapsPage* laps = running.GetLapsPage();
        before = Rows(laps->GetList());
        // Rows count from 0, so this is lap 2. The insert dialog takes the beacon at its start,
        // the one at 10 s, as its reference.
        laps->GetList()->SelectItem(1);
        AnswerDialogs({{L"Insert Lap(s)", 1, L"1:24.367\r\n1:23.976\r\n", true}});
        Click(laps->GetButton("InsertButton"));
        // One answer for each box in order: OK to the refusal to remove lap 1, then No and Yes to
        // the question about lap 3. The object is held outside the script so that the boxes it saw
        // can be read at the end.
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDNO, IDYES});
        after = Rows(laps->GetList());
        beacons = Rows(running.GetBeaconsPage()->GetList());
        laps->GetList()->SelectItem(0);
        Click(laps->GetButton("RemoveButton"));   // the start of the log stays
        laps->GetList()->SelectItem(2);
        Click(laps->GetButton("RemoveButton"));   // No
        Click(laps->GetButton("RemoveButton"));   // Yes
        afterRemove = Rows(laps->GetList());
        // Posted, so the editor closes only after the script has returned.
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(before, "Lap 1/0:10.000/0:10.000/SOL/BCN | Lap 2/4:50.000/4:50.000/BCN/BCN");
    // By hand: beacons at 10 + 84.367 = 94.367 s and 94.367 + 83.976 =
    // 178.343 s; the last lap keeps its logged end at 300 s.
    EXPECT_EQ(after,
              "Lap 1/0:10.000/0:10.000/SOL/BCN | Lap 2/1:24.367/1:24.367/BCN/BCN[Manual.1] | "
              "Lap 3/1:23.976/1:23.976/BCN[Manual.1]/BCN[Manual.2] | Lap 4/2:01.657/2:01.657/BCN[Manual.2]/BCN");
    // The beacon page shows times from the start of the log, not lap lengths: 94.367 s is 1:34.367
    // and 178.343 s is 2:58.343.
    EXPECT_EQ(beacons, "BCN/0:10.000 | BCN[Manual.1]/1:34.367 | BCN[Manual.2]/2:58.343 | BCN/5:00.000");
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 3u);
    EXPECT_EQ(boxes->Shown()[0].text, L"The 'Start Of Logging' marker cannot be removed.");
    EXPECT_EQ(boxes->Shown()[0].caption, L"Laps");
    // Lap 3 removed: lap 2 runs on to lap 3's end beacon.
    EXPECT_EQ(afterRemove,
              "Lap 1/0:10.000/0:10.000/SOL/BCN | Lap 2/2:48.343/2:48.343/BCN/BCN[Manual.2] | "
              "Lap 3/2:01.657/2:01.657/BCN[Manual.2]/BCN");
    EXPECT_EQ(s_seen, (std::vector<std::wstring>{L"BCN"}));   // the reference beacon shown
}

// Insert Lap(s) opens with the keyboard in the lap times box, where Enter
// starts the next line rather than ending the dialog.
TEST_F(LapEditsTest, InsertLapsTakesEnterAsTheNextLineOfLapTimes)
{
    // The work is split into steps so that the dialog's loop can handle the posted keys of one
    // step before the next step runs.
    Scripted<CLapInsertDialog> dialog;
    bool inLapTimes = false;
    std::wstring typed;
    // Posts one WM_CHAR for each character. They wait in the queue and reach the box in this order
    // once the step has returned.
    const auto type = [](HWND box, const std::wstring& text) {
        for (wchar_t c : text) ::PostMessageW(box, WM_CHAR, c, 1);
    };
    dialog.steps = {[&](Scripted<CLapInsertDialog>& running) {
                        // The focus is read and not set, because where the dialog puts it on
                        // opening is part of what is tested.
                        HWND focus = ::GetFocus();
                        inLapTimes = focus == running.GetLapTimesEdit()->GetHwnd();
                        type(focus, L"1:24.367");
                        // The dialog's loop translates the key into its
                        // character, posted behind whatever is queued.
                        ::PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 1);
                        ::PostMessageW(focus, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001));
                    },
                    [&](Scripted<CLapInsertDialog>&) { type(::GetFocus(), L"1:23.976"); },
                    [&](Scripted<CLapInsertDialog>& running) {
                        // Read in a step of its own, as the characters of the second time are
                        // still queued when the step that posts them ends.
                        typed = running.GetLapTimesEdit()->GetText();
                        running.PostMessage(WM_COMMAND, IDCANCEL);
                    }};
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_TRUE(inLapTimes) << "the keyboard is not in the lap times box";
    // Enter shows up as a line break between the two times, and the dialog was still open to take
    // the second one.
    EXPECT_EQ(typed, L"1:24.367\r\n1:23.976");
}

TEST_F(LapEditsTest, LapEditorEditsALapsTimeAndTrustThroughTheRangeDialog)
{
    CDataLayer* layer = OpenLapLog({10.0, 280.0}, {100.0, 190.0});
    ASSERT_NE(layer, nullptr);
    Scripted<CLapEditorDialog> dialog(profile.get(), layer);
    s_seen.clear();
    std::string after, cancelled;
    dialog.script = [&](Scripted<CLapEditorDialog>& running) {
        CLapsPage* laps = running.GetLapsPage();
        laps->GetList()->SelectItem(1);
        // The first edit of the Edit Lap dialog holds the lap's name, which s_seen records, and
        // the second, place 1, its time.
        AnswerDialogs({{L"Edit Lap", 1, L"1:31.000", true}});
        Click(laps->GetButton("EditButton"));
        after = Rows(laps->GetList());
        // A lap ending at a logged beacon: its time box is locked, and
        // Cancel changes nothing.
        laps->GetList()->SelectItem(3);
        // The text is put into the box by message, which works even on a locked one. The lap must
        // still keep its old time, because the answer is Cancel.
        AnswerDialogs({{L"Edit Lap", 1, L"0:01.000", false}});
        Click(laps->GetButton("EditButton"));
        cancelled = Rows(laps->GetList());
    };
    // Once the dialog's loop painted it: a picture for people to look at.
    bool pictured = false;
    // A longer pause before the step, so that the window has been painted when the picture is
    // taken.
    dialog.stepDelay = 300;
    dialog.steps.push_back([&](Scripted<CLapEditorDialog>& running) {
        WindowPicture picture(running.GetHwnd());
        // More than 8 colours shows that the picture holds a drawn window and not an empty area.
        pictured = picture.Save(TestProgramFolder() + L"\\lap-editor.bmp") && picture.CountColours() > 8;
        running.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // Lap 2 from 90 s to 91 s; lap 3 (manual end) keeps 90 s; lap 4 ends at
    // the logged beacon and loses the second.
    EXPECT_EQ(after,
              "Lap 1/0:10.000/0:10.000/SOL/BCN | Lap 2/1:31.000/1:31.000/BCN/BCN[Manual.1] | "
              "Lap 3/1:30.000/1:30.000/BCN[Manual.1]/BCN[Manual.2] | Lap 4/1:29.000/1:29.000/BCN[Manual.2]/BCN");
    EXPECT_EQ(cancelled, after);
    EXPECT_TRUE(pictured);
    EXPECT_EQ(s_seen, (std::vector<std::wstring>{L"Lap 2", L"Lap 4"}));
}

// A disabled lap and a logged beacon are drawn in the grey of disabled text;
// a trusted lap carries the trusted mark.
TEST_F(LapEditsTest, LapEditorGreysDisabledLapsAndLoggedBeaconsAndMarksTrustedLaps)
{
    // Beacons at 10 s and 280 s are logged and the one at 100 s is manual. That makes three laps
    // and also three rows on the beacon page, of which only the middle one is not grey.
    CDataLayer* layer = OpenLapLog({10.0, 280.0}, {100.0});
    ASSERT_NE(layer, nullptr);
    CRangeGroup* laps = layer->GetRangeBlock()->FindRangeGroup(profile->GetLapGroupName());
    ASSERT_NE(laps, nullptr);
    ASSERT_EQ(laps->GetRanges().size(), 3u);
    laps->GetRanges()[1]->ClearFlags(CRange::kEnabled);
    laps->GetRanges()[2]->SetFlags(CRange::kTrusted);
    Scripted<CLapEditorDialog> dialog(profile.get(), layer);
    std::vector<int> images;
    std::vector<bool> greyLaps, greyBeacons;
    bool keyShown = false;
    std::wstring keyText;
    // A COLORREF keeps red in its lowest byte, while the picture's pixels have blue there. The
    // bytes are put in the picture's order once, so that the search can compare whole pixels.
    const DWORD grey = [] {
        const COLORREF c = ::GetSysColor(COLOR_GRAYTEXT);
        return static_cast<DWORD>(GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c));
    }();
    // Whether the row's first cell shows a pixel of the grey.
    auto rowsGrey = [&](CVxlListView* list) {
        std::vector<bool> rows;
        // One picture serves for the whole list; each row then searches only its own cell in it.
        WindowPicture picture(list->GetHwnd());
        for (int row = 0; row < list->GetItemCount(); ++row) {
            RECT cell{};
            // LVM_GETITEMRECT reads from the left field which part of the row is wanted, before it
            // overwrites the rectangle with the answer.
            cell.left = LVIR_LABEL;
            ::SendMessageW(list->GetHwnd(), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
            bool found = false;
            // Kept within the picture, since a cell may reach beyond the visible part of the list
            // and would lead to pixels that do not exist.
            for (int y = std::max(0L, cell.top); y < std::min<LONG>(cell.bottom, picture.height); ++y)
                for (int x = std::max(0L, cell.left); x < std::min<LONG>(cell.right, picture.width); ++x)
                    found = found || picture.pixels[static_cast<size_t>(y * picture.width + x)] == grey;
            rows.push_back(found);
        }
        return rows;
    };
    dialog.stepDelay = 300;
    dialog.steps.push_back([&](Scripted<CLapEditorDialog>& running) {
        CVxlListView* list = running.GetLapsPage()->GetList();
        // The index -1 stands for all rows. A selected row is drawn in the selection's colours,
        // which would hide the grey being looked for.
        ListView_SetItemState(list->GetHwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            LVITEMW item{};
            // Only the image index is asked for. The expected list has 0 for the trusted third lap
            // and -1 for the two without the mark.
            item.mask = LVIF_IMAGE;
            item.iItem = row;
            ::SendMessageW(list->GetHwnd(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            images.push_back(item.iImage);
        }
        ::UpdateWindow(list->GetHwnd());
        greyLaps = rowsGrey(list);
        // The key below the list: the tick and what it means.
        auto* key = dynamic_cast<CVxlImage*>(running.GetLapsPage()->FindControl("TrustedImg"));
        keyShown = key && !key->GetPicture().IsEmpty() && ::IsWindowVisible(key->GetHwnd());
        if (auto* text = running.GetLapsPage()->FindControl("TrustedText")) keyText = text->GetLabel();
        // The beacon list is examined in the next step, after the loop has had time to show and
        // paint the page.
        running.GetBeaconsPage()->Activate();
    });
    dialog.steps.push_back([&](Scripted<CLapEditorDialog>& running) {
        CVxlListView* list = running.GetBeaconsPage()->GetList();
        ListView_SetItemState(list->GetHwnd(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        ::UpdateWindow(list->GetHwnd());
        greyBeacons = rowsGrey(list);
        running.PostMessage(WM_COMMAND, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(images, (std::vector<int>{-1, -1, 0}));
    EXPECT_EQ(greyLaps, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(keyShown);
    EXPECT_EQ(keyText, L"= Trusted Lap");
    // Logged beacons keep their place; the manual one is drawn as usual.
    EXPECT_EQ(greyBeacons, (std::vector<bool>{true, false, true}));
}

// Range and marker dialogs on their own: a new duration moves the end's
// beacon and nothing else; untrusted ends lock the trusted box; a marker
// held as a distance shows one.
TEST_F(LapEditsTest, RangeAndMarkerDialogs)
{
    CDataLayer* layer = OpenLapLog({10.0}, {100.0});
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    CRange* lap = edits.GetLaps().at(1);   // 10 s logged to 100 s manual
    Scripted<CRangeEditDialog> range(false, true, false);
    range.SetRange(lap);
    bool trustable = true;
    std::wstring shown;
    range.script = [&](Scripted<CRangeEditDialog>& running) {
        trustable = ::IsWindowEnabled(running.GetTrustedCheck()->GetHwnd());
        shown = running.GetTimeEdit()->GetText();
        // The lap starts at the logged beacon at 10 s, so a length of 91 s moves its end beacon
        // from 100 s to 101 s. The start must stay at 10 s, which is checked below.
        running.GetTimeEdit()->SetText(L"1:31.000");
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(range.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(shown, L"1:30.000");
    EXPECT_FALSE(trustable);
    EXPECT_EQ(lap->FormatDuration(), L"1:31.000");
    EXPECT_DOUBLE_EQ(lap->GetStartTime(), 10e6);

    // The marker is added to no group and belongs to the test, so owned has to live until the
    // dialog has ended and the last checks are made.
    std::unique_ptr<CMarker> owned = layer->GetMarkerBlock()->GetOriginMarker()->CreateChildAtDistance(250.5f);
    CMarker* atDistance = owned.get();
    atDistance->SetClassName(L"X");
    Scripted<CMarkerEditDialog> marker(false, true);
    marker.SetMarker(atDistance);
    std::wstring label, format, path;
    marker.script = [&](Scripted<CMarkerEditDialog>& running) {
        path = running.GetNameEdit()->GetText();
        label = WindowTextOf(dynamic_cast<CVxlWindow*>(running.FindControl("TimeLBL"))->GetHwnd());
        format = WindowTextOf(dynamic_cast<CVxlWindow*>(running.FindControl("TimeFormatLBL"))->GetHwnd());
        // Both entries are valid input, but the dialog is cancelled: the marker must still be at
        // 250.5 m and have no comment.
        running.GetTimeEdit()->SetText(L"300.25");
        running.GetCommentEdit()->SetText(L"kerb");
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    EXPECT_EQ(marker.DoModal(), CVxlBaseDialog::kEndedByCancel);
    EXPECT_EQ(path, L"X");
    EXPECT_EQ(label, L"Distance :");
    EXPECT_EQ(format, L"m");
    float distance = 0;
    ASSERT_TRUE(atDistance->GetDistance(distance));
    EXPECT_FLOAT_EQ(distance, 250.5f);
    EXPECT_EQ(atDistance->GetComment(), L"");
}

// ---------------------------------------------------------------- stages

namespace {

// Runs the lap fixture as a rally with kStageProfile. Its rule makes a stage of each STGSTRT and
// STGEND pair and one more stage over the whole log, from SOL to EOL, so a log without marks still
// has one stage.
class StageEditsTest : public LapEditsTest {
protected:
    const wchar_t* Kind() const override { return L"Rally"; }
    const char* ProfileText() const override { return kStageProfile; }
    // A 150 s rally log with its stages built.
    CDataLayer* OpenStageLog() { return OpenLapLog({}, {}, 1500); }
};

}  // namespace

TEST_F(StageEditsTest, AStageIsInsertedInsideTheLogWithTwoNamedMarks)
{
    CDataLayer* layer = OpenStageLog();
    ASSERT_NE(layer, nullptr);
    CLapEdits edits(profile.get(), layer);
    const double end = layer->GetMarkerBlock()->GetAllRange()->GetEndTime();
    // Start and length are in microseconds. This stage would begin 10 s after the end of the log,
    // so nothing of it could lie inside and it is refused.
    EXPECT_FALSE(InsertStage(profile.get(), layer, end + 10e6, 120e6));   // wholly after the log
    ASSERT_TRUE(InsertStage(profile.get(), layer, 100e6, 120e6));
    // Inserted second but earlier in the log, from 20 s to 50 s. The expected marks therefore
    // begin with the Manual.2 pair: numbers follow the order of insertion, the list follows time.
    ASSERT_TRUE(InsertStage(profile.get(), layer, 20e6, 30e6));
    // InsertStage has only set marks so far; the stages are built from them here, before they are
    // read.
    edits.RebuildLaps();
    std::vector<std::wstring> marks;
    for (CMarker* mark : edits.FindBeaconGroup()->GetMarkers()) marks.push_back(mark->GetQualifiedName());
    EXPECT_EQ(marks, (std::vector<std::wstring>{L"STGSTRT[Manual.2]", L"STGEND[Manual.2]", L"STGSTRT[Manual.1]",
                                                L"STGEND[Manual.1]"}));
    ASSERT_EQ(edits.GetLaps().size(), 3u);   // the two, and the one over the whole log
    CRange* inserted = nullptr;
    // Looks the stage up by its start mark, as its place among the stages depends on time and not
    // on when it was inserted.
    for (CRange* stage : edits.GetLaps())
        if (CLapEdits::StartBeaconOf(stage)->GetQualifiedName() == L"STGSTRT[Manual.1]") inserted = stage;
    ASSERT_NE(inserted, nullptr);
    EXPECT_DOUBLE_EQ(inserted->GetStartTime(), 100e6);
    EXPECT_DOUBLE_EQ(inserted->GetEndTime(), end);   // 2:00 from 100 s stops at the log's end
    // The length is only roughly 150 s, which is why the checks above use the log's own end.
    EXPECT_NEAR(end, 150e6, 0.2e6);
}

TEST_F(StageEditsTest, StageEditorRemovesAStagesMarksButNotTheLogsLimits)
{
    CDataLayer* layer = OpenStageLog();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(InsertStage(profile.get(), layer, 40e6, 20e6));
    // Builds the stage from its new marks, so that the editor lists it as soon as it opens.
    profile->ApplyRangeRules(layer->GetRangeBlock());
    Scripted<CStageEditorDialog> dialog(profile.get(), layer);
    std::string before, after, marks;
    std::unique_ptr<MessageBoxAnswers> boxes;
    dialog.script = [&](Scripted<CStageEditorDialog>& running) {
        CStagesPage* stages = running.GetStagesPage();
        before = Rows(stages->GetList());
        // OK closes the refusal, and Yes confirms the removal that follows.
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDYES});
        // The second row is the stage over the whole log. It is tried first, while the inserted
        // stage is still in the list.
        stages->GetList()->SelectItem(1);
        Click(stages->GetButton("RemoveButton"));   // the log's own limits
        stages->GetList()->SelectItem(0);
        Click(stages->GetButton("RemoveButton"));
        after = Rows(stages->GetList());
        marks = Rows(running.GetMarkersPage()->GetList());
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // Only the first row is compared in full: 40 s to 60 s gives 0:20.000. The row after it spans
    // the whole log, whose exact length the test does not fix.
    EXPECT_EQ(before.substr(0, before.find(" | ")), "Stage 1/0:20.000/0:20.000/STGSTRT[Manual.1]/STGEND[Manual.1]");
    // The stage over the whole log is left.
    EXPECT_EQ(after.find(" | "), std::string::npos);
    EXPECT_EQ(after.substr(0, 8), "Stage 1/");
    // The last 8 characters are the two mark columns, which must be SOL and EOL. The times before
    // them are left unchecked.
    EXPECT_EQ(after.substr(after.size() - 8), "/SOL/EOL");
    EXPECT_EQ(marks, "");
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 2u);
    EXPECT_EQ(boxes->Shown()[0].text, L"The 'Start/End Of Logging' Markers cannot be removed.");
    EXPECT_EQ(boxes->Shown()[0].caption, L"Stages");
}

namespace {

// Stages from one beacon to the next, each beacon shared by two stages.
const char* const kBeaconStageProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Rally">
  <Rules>
    <Rule Name="Stages">
      <Data><Markers Group="Beacons"/></Data>
      <Match Start="BCN" End="BCN">ns = ns + 1; result = CreateOffsetRange("Stage $(ns)", "S$(ns)");</Match>
    </Rule>
  </Rules>
  <RallyGroups Markers="Beacons" Ranges="Stages"/>
</Profile>)xml";

// Changes only the rules; the rest is taken over from the stage fixture. As each beacon can end
// one stage and start the next, n beacons give n - 1 stages.
class BeaconStageEditsTest : public StageEditsTest {
protected:
    const char* ProfileText() const override { return kBeaconStageProfile; }
};

}  // namespace

// Removing a stage whose marks its neighbours share joins them: the
// question names the stages that become one.
TEST_F(BeaconStageEditsTest, RemovingAStageSaysWhichStagesBecomeOne)
{
    // No logged beacons and four manual ones, 30 s apart, give three stages of 30 s each.
    CDataLayer* layer = OpenLapLog({}, {30, 60, 90, 120}, 1500);
    ASSERT_NE(layer, nullptr);
    Scripted<CStageEditorDialog> dialog(profile.get(), layer);
    std::string before, after;
    std::unique_ptr<MessageBoxAnswers> boxes;
    dialog.script = [&](Scripted<CStageEditorDialog>& running) {
        CStagesPage* stages = running.GetStagesPage();
        before = Rows(stages->GetList());
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDYES});
        // The middle stage has neighbours on both sides. Removing it takes away Manual.2 and
        // Manual.3, so one stage is left from Manual.1 at 30 s to Manual.4 at 120 s, which is
        // 1:30.000.
        stages->GetList()->SelectItem(1);
        Click(stages->GetButton("RemoveButton"));
        after = Rows(stages->GetList());
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(before, "Stage 1/0:30.000/0:30.000/BCN[Manual.1]/BCN[Manual.2] | "
                      "Stage 2/0:30.000/0:30.000/BCN[Manual.2]/BCN[Manual.3] | "
                      "Stage 3/0:30.000/0:30.000/BCN[Manual.3]/BCN[Manual.4]");
    EXPECT_EQ(after, "Stage 1/1:30.000/1:30.000/BCN[Manual.1]/BCN[Manual.4]");
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text,
              L"Removing this Stage removes its start and end marks, which the Stages beside it share: Stage 1, Stage 2 "
              L"and Stage 3 become one Stage, and Stage times are recalculated. Do you want to remove this Stage ?");
}

TEST_F(StageEditsTest, StageInsertDialogRefusesALengthThatIsNotATime)
{
    CDataLayer* layer = OpenStageLog();
    ASSERT_NE(layer, nullptr);
    Scripted<CStageInsertDialog> dialog(profile.get(), layer, layer->GetMarkerBlock()->GetOriginMarker(), 100e6);
    std::unique_ptr<MessageBoxAnswers> boxes;
    dialog.script = [&](Scripted<CStageInsertDialog>& running) {
        // One OK for each of the three texts refused below. The last text is valid and must bring
        // no box.
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDOK, IDOK});
        // Nothing at all, a time with a letter behind it, and a length of zero. IDOK is sent, so
        // each refusal is over before the next text is set, and the dialog must stay open for it.
        for (const wchar_t* text : {L"", L"2:00x", L"0:00.000"}) {
            running.GetTimeEdit()->SetText(text);
            ::SendMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
        }
        running.GetTimeEdit()->SetText(L"2:00");
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 3u);
    for (const ShownBox& box : boxes->Shown()) {
        EXPECT_EQ(box.text, L"The Stage time you have entered is invalid.");
        EXPECT_EQ(box.caption, L"Insert Stage(s)");
    }
    EXPECT_TRUE(dialog.GetInserted());
    CLapEdits edits(profile.get(), layer);
    ASSERT_NE(edits.FindBeaconGroup(), nullptr);
    // Two marks make one stage, so the refused attempts have left none behind.
    EXPECT_EQ(edits.FindBeaconGroup()->GetMarkers().size(), 2u);
}

// ---------------------------------------------------------------- range groups

namespace {

// A null item gives an empty text, so callers can pass on the result of a selection or a search
// unchecked. Texts are cut at 63 characters.
std::wstring ItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[64] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 64;
    return item && TreeView_GetItem(tree, &query) ? text : L"";
}

// The texts of a tree's items, depth first, children in brackets.
std::wstring TreeText(HWND tree, HTREEITEM item)
{
    // Walks the given item and the siblings after it and calls itself for children. A tree with
    // Stint1 and Stint2 under Laps and Y under LapsX becomes "Laps[Stint1,Stint2],LapsX[Y]"; a
    // null item gives an empty text.
    std::wstring text;
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        if (!text.empty()) text += L",";
        text += ItemText(tree, item);
        if (HTREEITEM child = TreeView_GetChild(tree, item)) text += L"[" + TreeText(tree, child) + L"]";
    }
    return text;
}

// Searches in the same depth-first order as TreeText and returns the first item with the label, or
// null. Only the item's own label counts, not the path above it.
HTREEITEM FindItem(HWND tree, HTREEITEM item, const std::wstring& label)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        if (ItemText(tree, item) == label) return item;
        if (HTREEITEM found = FindItem(tree, TreeView_GetChild(tree, item), label)) return found;
    }
    return nullptr;
}

// These three carry data into and out of the timer callback, which cannot capture anything.
std::wstring s_tree;             // the tree the last browse showed
std::wstring s_treeSelection;    // its item selected when it opened
std::wstring s_choose;           // the item to choose, then OK

// Call this before the click that opens the browse dialog, since that click returns only when the
// dialog is closed. The timer ends as soon as it finds the dialog, so each browse needs a call of
// its own.
void AnswerGroupDialog(const wchar_t* choose)
{
    s_choose = choose;
    ::SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR id, DWORD) {
        HWND window = ::FindWindowW(nullptr, L"Select a Range Group");
        if (!window || !::IsWindowVisible(window)) return;
        ::KillTimer(nullptr, id);
        const std::vector<HWND> trees = modal::ChildrenOfClass(window, L"VxlTree");
        // The OK below is posted even if there is no tree or no such item. The dialog then closes
        // with the selection it had, and the test fails on its checks instead of waiting for ever.
        if (!trees.empty()) {
            HWND tree = trees[0];
            s_tree = TreeText(tree, TreeView_GetRoot(tree));
            // Read before the new item is selected, to show what the dialog had marked when it
            // opened.
            s_treeSelection = ItemText(tree, TreeView_GetSelection(tree));
            if (HTREEITEM item = FindItem(tree, TreeView_GetRoot(tree), s_choose)) TreeView_SelectItem(tree, item);
        }
        ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    });
}

}  // namespace

// Counts how often an event reaches it. The arguments are ignored.
struct ChangeCount {
    int OnChanged(INT_PTR, INT_PTR, INT_PTR)
    {
        ++count;
        return 0;
    }
    int count = 0;
};

TEST_F(LapEditsTest, RangeGroupChoiceShowsTheGroupsUnderItsBasePath)
{
    CDataLayer* layer = OpenLapLog({10.0, 20.0});
    ASSERT_NE(layer, nullptr);
    CRangeBlock* block = layer->GetRangeBlock();
    CMarkerBlock* markers = layer->GetMarkerBlock();
    // A colon separates the levels of a group name, so "LapsX:Y" does not lie under "Laps"
    // although it begins with the same letters. "Laps:Empty" is the one group that gets no range.
    for (const wchar_t* name : {L"Laps:Stint1", L"Laps:Stint2", L"LapsX:Y", L"Laps:Empty"}) {
        CRangeGroup* group = block->GetOrCreateRangeGroup(name);
        if (std::wstring(name) != L"Laps:Empty")
            group->AddRange(block->CreateRange(L"R", markers->GetStartMarker(), markers->GetEndMarker()));
    }
    Scripted<CVxlLayoutDialog<CVxlOkCancelDialog>> host(L"rangegroupselecttest.ui");
    ChangeCount changes;
    std::wstring first, chosen, same, unavailable, wholeTree;
    bool browsable = false, withoutSource = true;
    tstring selection;
    host.script = [&](Scripted<CVxlLayoutDialog<CVxlOkCancelDialog>>& running) {
        auto* control = dynamic_cast<CRangeGroupSelectCtrl*>(running.FindControl("Groups"));
        // Without the control the dialog is cancelled, so that DoModal returns and its check
        // reports the failure.
        if (!control) {
            running.PostMessage(WM_COMMAND, IDCANCEL);
            return;
        }
        // Attached before the first selection is made, so every change would be counted. The two
        // expected are the browses that go to Stint2 and back to Stint1; the selections made by
        // code add none.
        control->SelectionChanged.AppendHandler(MakeEventHandler(&changes, &ChangeCount::OnChanged));
        control->SetSource(block);
        control->SetBasePath(L"Laps");
        control->SetSelection(L"Laps:Stint1");
        first = control->GetEdit()->GetText();
        browsable = ::IsWindowEnabled(control->GetButton()->GetHwnd());
        AnswerGroupDialog(L"Stint2");
        ::SendMessageW(control->GetButton()->GetHwnd(), BM_CLICK, 0, 0);
        // Joins three results: the new text, the item marked when the dialog opened, and the tree
        // it offered.
        chosen = control->GetEdit()->GetText() + L" <" + s_treeSelection + L"> " + s_tree;
        AnswerGroupDialog(L"Stint2");
        ::SendMessageW(control->GetButton()->GetHwnd(), BM_CLICK, 0, 0);
        same = control->GetEdit()->GetText();
        // Without a base path the tree starts at the top level and shows LapsX as well, and Stint1
        // is found one level further down.
        control->SetBasePath(L"");
        AnswerGroupDialog(L"Stint1");
        ::SendMessageW(control->GetButton()->GetHwnd(), BM_CLICK, 0, 0);
        wholeTree = s_tree;
        selection = control->GetSelection();
        // A group that does not exist is still accepted as the selection, but shown with its full
        // name and marked as unavailable.
        control->SetSelection(L"Laps:Gone");
        unavailable = control->GetEdit()->GetText();
        control->SetSource(nullptr);
        // Starts out as true, so the check also fails if the script never gets this far.
        withoutSource = ::IsWindowEnabled(control->GetButton()->GetHwnd());
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(host.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(first, L"Stint1");
    EXPECT_TRUE(browsable);
    // A group without ranges is not offered, nor one whose name only begins
    // with the base path.
    EXPECT_EQ(chosen, L"Stint2 <Stint1> Stint1,Stint2");
    EXPECT_EQ(same, L"Stint2");
    EXPECT_EQ(changes.count, 2);   // choosing the same group again fires nothing
    EXPECT_EQ(wholeTree, L"Laps[Stint1,Stint2],LapsX[Y]");
    EXPECT_EQ(selection, L"Laps:Stint1");
    EXPECT_EQ(unavailable, L"Laps:Gone (Unavailable)");
    EXPECT_FALSE(withoutSource);
}

TEST_F(LapEditsTest, LapEditorSetsTheBeaconOffsetAndAutoInsertsWithTheChosenLength)
{
    CDataLayer* layer = OpenLapLog({10.0, 300.0});
    // Three dialogs are answered in this test: the offset, the automatic insertion, and the same
    // again to see what it remembers.
    ASSERT_NE(layer, nullptr);
    Scripted<CLapEditorDialog> dialog(profile.get(), layer);
    s_seen.clear();
    std::unique_ptr<MessageBoxAnswers> boxes;
    std::wstring offsetShown;
    dialog.script = [&](Scripted<CLapEditorDialog>& running) {
        CLapsPage* laps = running.GetLapsPage();
        AnswerDialogs({{L"Beacon Offset", 0, L"12", true}});
        Click(laps->GetButton("BeaconOffsetBTN"));
        offsetShown = WindowTextOf(dynamic_cast<CVxlWindow*>(laps->FindControl("BeaconOffsetEDT"))->GetHwnd());
        // Set up after the offset dialog, for the one message that the first automatic insertion
        // brings. The second one is cancelled and shows none.
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK});
        AnswerDialogs({{L"Auto Insert Beacons", 0, L"5000", true, L"&Custom Distance"}});
        Click(laps->GetButton("AutoInsertButton"));
        // The choice stays for the next use while the editor is open.
        AnswerDialogs({{L"Auto Insert Beacons", 0, L"", false}});
        Click(laps->GetButton("AutoInsertButton"));
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    // A new object reads the offset back, which shows that it was stored beyond the life of the
    // editor.
    CLapEdits edits(profile.get(), layer);
    EXPECT_FLOAT_EQ(edits.GetBeaconOffset(), 12.0f);
    EXPECT_EQ(offsetShown, L"12.00");
    ASSERT_EQ(s_seen.size(), 3u);
    // The first edit of each dialog as it opened: the offset was 0.00 before 12 was typed, and the
    // last entry is the length chosen in the dialog before it.
    EXPECT_EQ(s_seen[0], L"0.00");
    EXPECT_EQ(s_seen[2], L"5000.00");
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 1u);   // a log without distances gets no beacon
    EXPECT_EQ(boxes->Shown()[0].text, L"No beacons were inserted.");
    EXPECT_EQ(boxes->Shown()[0].caption, L"Auto Insert Beacons");
}

// ---------------------------------------------------------------- drag runs

namespace {

// The Pre and Post entries surround each run with a range before it and one after it, so one run
// gives three ranges and the run itself is the middle one.
const char* const kDragProfile = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<Profile Name="Drag">
  <Rules><InternalRange Id="Runs"><Pre Name="Staging"/><Post Name="Return"/></InternalRange></Rules>
  <DragGroups Runs="Run Marks" Splits="Split Marks"/>
</Profile>)xml";

class DragRunsTest : public LogFileTest {
protected:
    void SetUp() override
    {
        LogFileTest::SetUp();
        ASSERT_TRUE(profile.Initialise(nullptr, m_folder.WriteFile(L"Profile.xml", kDragProfile)));
    }
    // A 30 s drag log with its run details.
    CDataLayer* OpenDragLog()
    {
        // 300 samples at 10 a second make 30 s. The reaction time and the two split times are
        // texts in seconds, counted from the start of the run.
        LdTestLog log;
        log.channels.resize(1);
        log.channels[0].name = "Speed";
        log.channels[0].samples.assign(300, 50);
        log.dragRunSection = true;
        log.runName = "Q1";
        log.reaction = "0.45";
        log.t60 = "1.05";
        log.t1320 = "7.90";
        CDataSource* source = Open(LdTestFile(log).Bytes(), 0x2C);
        return source ? source->GetLayer(tstring()) : nullptr;
    }
    // Gives each mark as its class name and its time in whole milliseconds, such as "SOR@4000" for
    // 4 s. A missing group gives an empty list, just as a group without marks does.
    std::vector<std::wstring> Marks(CDataLayer* layer, const wchar_t* group)
    {
        std::vector<std::wstring> marks;
        CMarkerGroup* found = layer->GetMarkerBlock()->FindGroup(group);
        if (!found) return marks;
        for (CMarker* mark : found->GetMarkers()) {
            double time = 0;
            mark->GetAbsoluteTime(time);
            // Marker times are in microseconds, so dividing by 1000 gives milliseconds. Rounding
            // keeps a tiny floating-point error from showing as one millisecond less.
            marks.push_back(mark->GetClassName() + L"@" + std::to_wstring(static_cast<int>(std::lround(time / 1000))));
        }
        return marks;
    }

    CDelvarDragProfile profile;
};

}  // namespace

TEST_F(DragRunsTest, ALogKeepsOneRunAndANewRunReplacesItsMarkers)
{
    CDataLayer* layer = OpenDragLog();
    ASSERT_NE(layer, nullptr);
    CMarkerGroup* runs = layer->GetMarkerBlock()->GetOrCreateGroup(L"Run Marks");
    // Three starts at 4, 9 and 14 s, although a log keeps one run: applying the rules has to drop
    // the later two.
    for (double seconds : {4.0, 9.0, 14.0}) {
        std::unique_ptr<CMarker> start = layer->GetMarkerBlock()->GetOriginMarker()->CreateChild(seconds * 1e6);
        start->SetClassName(L"SOR");
        // The group takes over the marker, so start must not be used afterwards.
        runs->AddMarker(std::move(start), false);
    }
    profile.ApplyRangeRules(layer->GetRangeBlock());
    // The first start only, with its reaction marker and two splits (by
    // hand: 4 - 0.45, 4 + 1.05 and 4 + 7.90 s).
    EXPECT_EQ(Marks(layer, L"Run Marks"), (std::vector<std::wstring>{L"SOR@4000", L"SOC@3550"}));
    EXPECT_EQ(Marks(layer, L"Split Marks"), (std::vector<std::wstring>{L"60FT@5050", L"1320FT@11900"}));
    ASSERT_EQ(layer->GetRangeBlock()->FindRangeGroup(L"Run Marks")->GetRanges().size(), 3u);

    // The new run removes the old start together with its reaction and split marks, and empties
    // the range group. The ranges come back only when the rules are applied again below.
    ASSERT_NE(InsertRun(&profile, layer, 12.5e6), nullptr);
    EXPECT_EQ(Marks(layer, L"Run Marks"), (std::vector<std::wstring>{L"SOR@12500"}));
    EXPECT_TRUE(Marks(layer, L"Split Marks").empty());
    EXPECT_TRUE(layer->GetRangeBlock()->FindRangeGroup(L"Run Marks")->GetRanges().empty());
    EXPECT_TRUE(layer->GetMarkerBlock()->FindGroup(L"Run Marks")->IsModified());
    profile.ApplyRangeRules(layer->GetRangeBlock());
    // Place 1 is the run itself, between the ranges before and after it.
    CRange* run = layer->GetRangeBlock()->FindRangeGroup(L"Run Marks")->GetRanges().at(1);
    EXPECT_EQ(run->GetName(), L"Q1");
    EXPECT_DOUBLE_EQ(run->GetStartTime(), 12.5e6);
}

TEST_F(DragRunsTest, EditRunTakesSecondsAndThousandthsOnly)
{
    CDataLayer* layer = OpenDragLog();
    ASSERT_NE(layer, nullptr);
    // Opened for a run at 4 s, given in microseconds. The dialog shows it as "04.000", seconds
    // with three decimals.
    Scripted<CRunCursorInsertDialog> dialog(&profile, layer, 4e6, true);
    std::unique_ptr<MessageBoxAnswers> boxes;
    std::wstring shown, details;
    dialog.script = [&](Scripted<CRunCursorInsertDialog>& running) {
        shown = running.GetTimeEdit()->GetText();
        details = running.GetDetailsEdit()->GetText();
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK, IDOK});
        // "1:02" would be valid as minutes and seconds, but this dialog takes seconds only; "soon"
        // is no number at all. Each is refused with a box, and the dialog stays open for the next.
        for (const wchar_t* text : {L"1:02", L"soon"}) {
            running.GetTimeEdit()->SetText(text);
            ::SendMessageW(running.GetHwnd(), WM_COMMAND, IDOK, 0);
        }
        running.GetTimeEdit()->SetText(L"12.5");
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_EQ(shown, L"04.000");
    EXPECT_NE(details.find(L"Reaction Time       \t: 0.45\r\n"), std::wstring::npos);
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 2u);
    EXPECT_EQ(boxes->Shown()[0].text,
              L"The time '1:02' is not formatted correctly.\nPlease enter the time in 'sec.ms' format.");
    EXPECT_EQ(boxes->Shown()[0].caption, L"Time Validation Error");
    EXPECT_EQ(Marks(layer, L"Run Marks"), (std::vector<std::wstring>{L"SOR@12500"}));
}

TEST_F(DragRunsTest, CreateRunAutomaticallyFromTheChosenDetectorAndChannel)
{
    LdTestLog log;
    log.channels.resize(2);
    log.channels[0].name = "Speed";
    log.channels[0].samples.assign(300, 50);
    log.channels[1].id = 2;
    log.channels[1].name = "Start";
    log.channels[1].samples.assign(300, 0);
    // The Start channel is 0 for its first 50 samples and 1 from there on, so it has a single
    // rising edge.
    std::fill(log.channels[1].samples.begin() + 50, log.channels[1].samples.end(), 1);
    CDataSource* source = Open(LdTestFile(log).Bytes(), 0x0C, L"edge.ld");
    CDataLayer* layer = source ? source->GetLayer(tstring()) : nullptr;
    ASSERT_NE(layer, nullptr);
    // The settings belong to the profile and are passed to both dialogs. What the second one is
    // told to use is read back from them at the end.
    RunAutoInsertSettings* settings = profile.GetRunAutoInsertSettings();

    // The default channel is not in the log: nothing found, and said so.
    Scripted<CRunAutoInsertDialog> missing(&profile, layer, settings);
    std::unique_ptr<MessageBoxAnswers> boxes;
    missing.script = [&](Scripted<CRunAutoInsertDialog>& running) {
        boxes = std::make_unique<MessageBoxAnswers>(std::deque<int>{IDOK});
        // OK ends the dialog even though no run was found; only GetInserted and the message tell
        // the difference.
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(missing.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_FALSE(missing.GetInserted());
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->Shown().size(), 1u);
    EXPECT_EQ(boxes->Shown()[0].text,
              L"No runs were generated. Unable to automatically create runs using data from channel Drive Shaft Speed");

    Scripted<CRunAutoInsertDialog> edge(&profile, layer, settings);
    edge.script = [&](Scripted<CRunAutoInsertDialog>& running) {
        // Entry 1 of the list of methods, the same number that settings->method must hold
        // afterwards.
        running.GetMethodCombo()->SetCurSel(1);
        running.GetChannelEdit()->SetChannelName(CQualifiedName("Start"));
        running.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(edge.DoModal(), CVxlBaseDialog::kEndedByOK);
    EXPECT_TRUE(edge.GetInserted());
    // The first positive sample: 50 at 10 samples a second.
    EXPECT_EQ(Marks(layer, L"Run Marks"), (std::vector<std::wstring>{L"SOR@5000"}));
    EXPECT_EQ(settings->method, 1);
    EXPECT_EQ(settings->channel, L"Start");
}

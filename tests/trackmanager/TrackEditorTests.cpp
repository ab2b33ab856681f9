// The track editor and its section editor by real input: boundaries kept
// 25 m from their neighbours (open and closed tracks), a section too short
// to split, sections deleted down to two, the rotation in whole degrees, and
// Cancel leaving the real track as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "Installation.h"
#include "MessageBoxAnswer.h"
#include "ModalDialogs.h"
#include "TrackBuilders.h"
#include "core/units/Unit.h"
#include "WindowPicture.h"
#include "trackmanager/dialogs/TrackEditDialog.h"
#include "trackmanager/dialogs/TrackSectionControl.h"
#include "tracks/TrackGenerate.h"
#include "tracks/TrackSections.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlButton.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlListView.h"
#include "ui/controls/VxlStatic.h"
#include "ui/controls/VxlTrackBar.h"

namespace {

using modal::Click;
using modal::PressKey;
using Editor = Scripted<CTrackEditDialog>;

// A 1000 m track with a two-point map.
void Lap(CTrack& track, bool closed)
{
    // The length agrees with the 1000.0f of the second point, so the map ends where the lap does;
    // the limits expected in the tests are worked out from these 1000 m.
    track.SetLength(1000.0f);
    track.SetClosed(closed);
    track.SetPoints(Points({CTrackPoint({0, 0}, 0.0f, 0.0f), CTrackPoint({10000000, 0}, 1000.0f, 0.0f)}));
}

// Needs a track that has a default category: GetDefaultSectionCategory gives null once the track
// has no categories, and the result is used unchecked.
CTrackSection* SectionNamed(CTrack& track, const wchar_t* name)
{
    return track.GetDefaultSectionCategory()->FindSection(name);
}

// Types the distance into the box and presses the key (Enter, or Tab to
// leave the box).
std::function<void(Editor&)> TypeInto(bool start, const wchar_t* text, WORD key = VK_TAB)
{
    // The step runs later, inside DoModal, so the arguments are captured by value. The text is
    // kept as a bare pointer and must live until then, as a string literal does.
    return [start, text, key](Editor& running) {
        CTrackSectionControl* control = running.GetSectionControl();
        // The box is looked up when the step runs, because the section control belongs to the open
        // dialog. It shows the boundary of the section selected at that moment, so a section has
        // to be selected first.
        HWND box = (start ? control->GetStartEdit() : control->GetEndEdit())->GetHwnd();
        ::SetFocus(box);
        ::SendMessageW(box, EM_SETSEL, 0, -1);
        // The whole content was selected just before, so the typed text replaces the old distance
        // instead of being added to it.
        modal::TypeText(text);
        PressKey(key);
    };
}

} // namespace

// Markers at 200, 500 and 800 m of an open track: 100 m typed as the start
// of the section from 500 m moves that marker to 225 m.
TEST(TrackEditor, ABoundaryOnAnOpenTrackStays25MetresAfterItsPreviousNeighbour)
{
    CTrack track(L"Hill", nullptr);
    Lap(track, false);
    // B ends First and starts Second, so moving the start of Second moves the end of First with
    // it. A at 200 m is the neighbour that limits B from below.
    AddCategory(track, L"Default", {{L"A", 200.0f}, {L"B", 500.0f}, {L"C", 800.0f}}, {},
                {{L"First", L"A", L"B", {}}, {L"Second", L"B", L"C", {}}});
    Editor dialog(&track, true);
    float shown = 0.0f;
    tstring length;
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Second")); };
    // Enter commits the value without leaving the box. The box and the label are read one step
    // later, when the key has been handled: 100 m lies before A, so the start becomes 200 + 25 =
    // 225 m.
    dialog.steps = {TypeInto(true, L"100", VK_RETURN), [&](Editor& running) {
                        shown = running.GetSectionControl()->GetStartEdit()->GetValue();
                        length = running.GetSectionControl()->GetLengthLabel()->GetLabel();
                        running.PostMessage(WM_COMMAND, IDCANCEL);
                    }};
    dialog.DoModal();
    // The dialog was cancelled, yet the marker has moved: a dialog built directly on a track edits
    // that track at once. Leaving the original alone on Cancel is the work of EditWorkingCopy,
    // used further down.
    EXPECT_EQ(225.0f, track.GetDefaultSectionCategory()->FindMarker(L"B")->GetPosition());
    EXPECT_EQ(225.0f, shown);
    // From 225 m to C at 800 m is 575 m, shown with two decimals. No generator is attached to
    // supply a unit, so nothing follows the space.
    EXPECT_EQ(L"575.00 ", length);
}

// Two markers at 100 and 600 m of a closed 1000 m lap: 650 m is accepted,
// 110 m gives 125 m.
TEST(TrackEditor, ABoundaryOnAClosedTrackKeepsAwayFromItsOnlyNeighbourAcrossTheLine)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    // With two markers, A is the neighbour of B on both sides. Going forward B may start at 100 +
    // 25 = 125 m, and it may go on across the line until 25 m before A, which is 75 m.
    AddCategory(track, L"Default", {{L"A", 100.0f}, {L"B", 600.0f}}, {},
                {{L"Out", L"A", L"B", {}}, {L"Back", L"B", L"A", {}}});
    Editor dialog(&track, true);
    float afterFirst = 0.0f;
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Out")); };
    // Both entries are committed by Tab, the default key of TypeInto. The position is read in a
    // step between them, because the second entry moves the same marker again.
    dialog.steps = {TypeInto(false, L"650"),
                    [&](Editor&) { afterFirst = track.GetDefaultSectionCategory()->FindMarker(L"B")->GetPosition(); },
                    TypeInto(false, L"110"), [](Editor& running) { running.PostMessage(WM_COMMAND, IDCANCEL); }};
    dialog.DoModal();
    EXPECT_EQ(650.0f, afterFirst);
    // 110 m is just 10 m past A, so the marker is put at the nearest allowed place after it, 125
    // m.
    EXPECT_EQ(125.0f, track.GetDefaultSectionCategory()->FindMarker(L"B")->GetPosition());
}

TEST(TrackEditor, ASectionShorterThan50MetresIsNotSplitAndALongerOneIs)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    // Short is 40 m long, under the 50 m that two parts of at least 25 m need. Long runs from 40 m
    // across the line to 0 m and measures 960 m.
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 40.0f}}, {}, {{L"Short", L"A", L"B", {}}, {L"Long", L"B", L"A", {}}});
    Editor dialog(&track, true);
    size_t afterShort = 0;
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Short")); };
    dialog.steps = {
        [](Editor& running) { Click(running.GetSectionControl()->GetSplitButton()->GetHwnd()); },
        [&](Editor& running) {
            // Counted before Long is split, so that a wrongly split Short can't be hidden by the
            // later, expected split.
            afterShort = track.GetDefaultSectionCategory()->GetSections().size();
            running.GetSectionControl()->SelectSection(SectionNamed(track, L"Long"));
        },
        [](Editor& running) { Click(running.GetSectionControl()->GetSplitButton()->GetHwnd()); },
        [](Editor& running) { running.PostMessage(WM_COMMAND, IDCANCEL); },
    };
    dialog.DoModal();
    EXPECT_EQ(2u, afterShort);
    // Stops the test here if there was no split, since the next check follows the pointer to the
    // new section. Half of 960 m is 480 m, so the new start is at 40 + 480 = 520 m.
    ASSERT_EQ(3u, track.GetDefaultSectionCategory()->GetSections().size());
    // The long section (40 m round to 0 m) split half way round.
    EXPECT_EQ(520.0f, track.GetDefaultSectionCategory()->FindSection(L"Section (1)")->GetStartMarker()->GetPosition());
}

TEST(TrackEditor, SectionsAreDeletedAfterAskingWhileMoreThanTwoRemain)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 300.0f}, {L"C", 600.0f}}, {},
                {{L"One", L"A", L"B", {}}, {L"Two", L"B", L"C", {}}, {L"Three", L"C", L"A", {}}});
    Editor dialog(&track, true);
    // One answer for two clicks: the first click finds three sections and asks, the second finds
    // two and must not ask. The count of shown boxes below proves it.
    MessageBoxAnswers answers({IDYES});
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Two")); };
    dialog.steps = {
        [](Editor& running) { Click(running.GetSectionControl()->GetDeleteButton()->GetHwnd()); },
        [](Editor& running) { Click(running.GetSectionControl()->GetDeleteButton()->GetHwnd()); },
        [](Editor& running) { running.PostMessage(WM_COMMAND, IDCANCEL); },
    };
    dialog.DoModal();
    ASSERT_EQ(1u, answers.Shown().size());
    EXPECT_EQ(L"Delete Section Two", answers.Shown()[0].caption);
    EXPECT_EQ(L"Are you sure you want to delete the Section Two ?", answers.Shown()[0].text);
    // B goes with section Two, and One, which ended at B, is stretched to C, so the lap is still
    // covered without a gap. The order of the list counts in this comparison too.
    EXPECT_EQ((std::vector<std::wstring>{L"Three C>A", L"One A>C"}), Describe(*track.GetDefaultSectionCategory()));
}

TEST(TrackEditor, TheRotationShowsInWholeDegrees)
{
    // 0.7854 rad is 45.0001 degrees and -3.1416 rad is -180.0004 degrees, so neither is exactly
    // whole. The second row also covers the sign and a half turn to the negative side.
    const struct {
        float radians;
        int position;
        const wchar_t* label;
    } rows[] = {{0.7854f, 45, L"45 Degrees"}, {-3.1416f, -180, L"-180 Degrees"}};
    for (const auto& row : rows) {
        CTrack track(L"Ring", nullptr);
        Lap(track, true);
        track.SetZAxisRotation(row.radians);
        Editor dialog(&track, false);
        int position = 0;
        tstring label;
        // Read as soon as the dialog is open and without any input, so the values come from the
        // track's rotation alone.
        dialog.script = [&](Editor& running) {
            position = running.GetRotationBar()->GetPos();
            label = running.GetRotationLabel()->GetLabel();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        };
        dialog.DoModal();
        EXPECT_EQ(row.position, position);
        EXPECT_EQ(row.label, label);
        // Opened without section editing, the dialog has no section control, and callers have to
        // expect null here.
        EXPECT_EQ(nullptr, dialog.GetSectionControl());
    }
}

TEST(TrackEditor, CancelLeavesTheTrackAsItWasAndOkTakesTheEdits)
{
    // A new track for each answer, so that the rotation taken over by one run can't reach the
    // other.
    for (int answer : {IDCANCEL, IDOK}) {
        CTrack track(L"Ring", nullptr);
        Lap(track, true);
        // The lambda receives the dialog before it is shown and sets its script and steps. The
        // editor then works on a copy of the track, and the result tells whether the edits were
        // taken over.
        const bool changed = EditWorkingCopy<Editor>(track, true, nullptr, [answer](Editor& dialog) {
            dialog.script = [](Editor& running) {
                ::SetFocus(running.GetRotationBar()->GetHwnd());
                // One press of the right arrow moves the focused bar by one position, which is one
                // degree.
                PressKey(VK_RIGHT);
            };
            dialog.steps = {[answer](Editor& running) { running.PostMessage(WM_COMMAND, answer); }};
        });
        EXPECT_EQ(answer == IDOK, changed);
        // One degree is 1 / 360 of a full turn of 2 pi, about 0.01745 rad. After Cancel the
        // rotation must still be 0.
        EXPECT_NEAR(answer == IDOK ? 1.0 / 360.0 * 2.0 * 3.14159265 : 0.0, track.GetZAxisRotation(), 1e-6) << answer;
    }
}

// A picture of the editor on a round lap with three sections, for a look
// (track-editor.bmp beside the test program).
TEST(TrackEditor, CapturesTheEditorOnARoundLap)
{
    CTrack track(L"Round", nullptr);
    track.SetLength(1000.0f);
    track.SetPoints(RoundLapPoints(1000.0, 100));
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 300.0f}, {L"C", 650.0f}}, {L"Corners", L"Straights"},
                {{L"Turn 1", L"A", L"B", {L"Corners"}}, {L"Back", L"B", L"C", {L"Straights"}}, {L"Home", L"C", L"A", {}}});
    Editor dialog(&track, true);
    bool pictured = false;
    dialog.stepDelay = 300;
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Back")); };
    // Redrawing and taking the picture are separate steps, so the window has the step delay in
    // between to finish drawing.
    dialog.steps = {[](Editor& running) {
                        ::RedrawWindow(running.GetHwnd(), nullptr, nullptr,
                                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                    },
                    [&](Editor& running) {
        WindowPicture picture(running.GetHwnd());
        // Counting colours guards against a blank picture: a window that was not drawn would hold
        // very few. If saving fails, the colours are not counted and the test fails as well.
        pictured = picture.Save(TestProgramFolder() + L"\\track-editor.bmp") && picture.CountColours() > 8;
        running.PostMessage(WM_COMMAND, IDCANCEL);
    }};
    dialog.DoModal();
    EXPECT_TRUE(pictured);
}

// The type rows follow the category's types; a row's check box gives the
// section its type, Add makes a new type for the category and the section,
// Delete drops it from the category after asking.
TEST(TrackEditor, SectionTypesAreCheckedAddedAndDeleted)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    // The category's order gives the rows: Corners is row 0 and Straights row 1. Out starts with
    // Straights alone, so the check box of row 0 starts empty.
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 500.0f}}, {L"Corners", L"Straights"},
                {{L"Out", L"A", L"B", {L"Straights"}}, {L"Back", L"B", L"A", {}}});
    // The pointer stays usable during and after the dialog, because this dialog edits the track it
    // was given and the test deletes a type, not a section.
    CTrackSection* out = SectionNamed(track, L"Out");
    Editor dialog(&track, true);
    MessageBoxAnswers answers({IDYES});
    int rows = 0;
    bool cornerAfterSpace = false;
    tstring_list afterAdd;
    dialog.script = [&](Editor& running) {
        running.GetSectionControl()->SelectSection(out);
        rows = running.GetSectionControl()->GetTypeList()->GetItemCount();
        // The click gives the list the focus and makes row 0 current; the space bar in the next
        // step then switches that row's check box.
        modal::ClickRow(running.GetSectionControl()->GetTypeList()->GetHwnd(), 0);
    };
    dialog.steps = {
        [](Editor&) { PressKey(VK_SPACE); },
        [&](Editor& running) {
            cornerAfterSpace = out->HasType(L"Corners");
            // Has to be arranged before the click, because the click opens a modal dialog and this
            // is what will close it.
            PressWhenShown(L"New Section Type", IDOK);
            Click(running.GetSectionControl()->GetAddTypeButton()->GetHwnd());
        },
        [&](Editor& running) {
            // The section lists its types in the order it got them, the category in its own order.
            // Straights is therefore first in this list but still row 1 in the rows, the one
            // clicked next.
            afterAdd = out->GetTypes();
            modal::ClickRow(running.GetSectionControl()->GetTypeList()->GetHwnd(), 1);
        },
        [](Editor& running) { Click(running.GetSectionControl()->GetDeleteTypeButton()->GetHwnd()); },
        [](Editor& running) { running.PostMessage(WM_COMMAND, IDCANCEL); },
    };
    dialog.DoModal();
    EXPECT_EQ(2, rows);
    EXPECT_TRUE(cornerAfterSpace);
    EXPECT_EQ((tstring_list{L"Straights", L"Corners", L"Type (1)"}), afterAdd);
    ASSERT_EQ(1u, answers.Shown().size());
    EXPECT_EQ(L"Delete Section Type Straights", answers.Shown()[0].caption);
    // Deleting the type takes it from the category and also from the section that had it; the
    // other types keep their order.
    EXPECT_EQ((tstring_list{L"Corners", L"Type (1)"}), track.GetDefaultSectionCategory()->GetSectionTypes());
    EXPECT_EQ((tstring_list{L"Corners", L"Type (1)"}), out->GetTypes());
}

// The name box refuses a name with ":" with its message and keeps the
// dialog open; Enter then renames the section.
TEST(TrackEditor, TheNameBoxRenamesTheSectionOnEnterAndRefusesAColon)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 500.0f}}, {}, {{L"Out", L"A", L"B", {}}, {L"Back", L"B", L"A", {}}});
    CTrackSection* out = SectionNamed(track, L"Out");
    Editor dialog(&track, true);
    // One answer for two entries: the name with the colon brings up the message, the valid one
    // must pass without a box.
    MessageBoxAnswers answers({IDOK});
    tstring refusedName;
    // Makes a step for each text. It selects the whole box before typing, so the refused text left
    // there is replaced and not continued.
    auto type = [](const wchar_t* text) {
        return [text](Editor& running) {
            HWND box = running.GetSectionControl()->GetNameEdit()->GetHwnd();
            ::SetFocus(box);
            ::SendMessageW(box, EM_SETSEL, 0, -1);
            modal::TypeText(text);
            PressKey(VK_RETURN);
        };
    };
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(out); };
    // The name is read between the two entries, because after the second one a refusal could no
    // longer be told from a rename.
    dialog.steps = {type(L"Out:1"), [&](Editor&) { refusedName = out->GetName(); }, type(L"Outward"),
                    [](Editor& running) { running.PostMessage(WM_COMMAND, IDCANCEL); }};
    dialog.DoModal();
    EXPECT_EQ(L"Out", refusedName);
    ASSERT_EQ(1u, answers.Shown().size());
    EXPECT_EQ(L"Section Properties", answers.Shown()[0].caption);
    EXPECT_EQ(L"Track Section names must not contain the ':' character.", answers.Shown()[0].text);
    EXPECT_EQ(L"Outward", out->GetName());
}

// New Category offers the first free category name and two sections from
// 0 m and half the lap; OK adds it and selects its first section.
TEST(TrackEditor, NewCategoryAddsTheOfferedCategoryAndSelectsItsFirstSection)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    Editor dialog(&track, true);
    CTrackSection* selected = nullptr;
    dialog.script = [](Editor& running) {
        // Arranged ahead of the click for the same reason as with the type dialog: the click opens
        // a modal dialog that needs its OK pressed.
        PressWhenShown(L"New Section Category", IDOK);
        Click(running.GetSectionControl()->GetNewCategoryButton()->GetHwnd());
    };
    dialog.steps = {[&](Editor& running) {
        selected = running.GetSectionControl()->GetSelectedSection();
        running.PostMessage(WM_COMMAND, IDCANCEL);
    }};
    dialog.DoModal();
    // The track started without categories, so the number in the offered name is 1. The category
    // is still there after Cancel, because this dialog edits the given track directly.
    CTrackSectionCat* category = track.FindSectionCategory(L"Section Category (1)");
    ASSERT_NE(nullptr, category);
    // The offered sections divide the 1000 m lap at 0 m and at 1000 / 2 = 500 m.
    EXPECT_EQ((std::vector<float>{0.0f, 500.0f}), Positions(*category));
    ASSERT_EQ(2u, category->GetSections().size());
    // Compares pointers, so the selected section must be the very object in the category and not
    // one of the same name.
    EXPECT_EQ(category->GetSections().front(), selected);
}

// With two sections left, Delete on a section does nothing; on the category
// it asks and removes the category.
TEST(TrackEditor, TheLastTwoSectionsStayAndTheirCategoryIsDeletedAfterAsking)
{
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 500.0f}}, {}, {{L"Out", L"A", L"B", {}}, {L"Back", L"B", L"A", {}}});
    Editor dialog(&track, true);
    // The single answer is meant for the category. A question about the section would use it up
    // and appear as an extra box in the checks below.
    MessageBoxAnswers answers({IDYES});
    size_t sectionsAfterDelete = 0;
    dialog.script = [&](Editor& running) { running.GetSectionControl()->SelectSection(SectionNamed(track, L"Out")); };
    dialog.steps = {
        [](Editor& running) { Click(running.GetSectionControl()->GetDeleteButton()->GetHwnd()); },
        [&](Editor& running) {
            sectionsAfterDelete = track.GetDefaultSectionCategory()->GetSections().size();
            // The same Delete button acts on what is selected in the tree, so selecting the
            // category changes what the next click deletes.
            running.GetSectionControl()->SelectCategory(track.GetDefaultSectionCategory());
        },
        [](Editor& running) { Click(running.GetSectionControl()->GetDeleteButton()->GetHwnd()); },
        [](Editor& running) { running.PostMessage(WM_COMMAND, IDCANCEL); },
    };
    dialog.DoModal();
    EXPECT_EQ(2u, sectionsAfterDelete);
    ASSERT_EQ(1u, answers.Shown().size());
    EXPECT_EQ(L"Delete Section Category Default", answers.Shown()[0].caption);
    EXPECT_EQ(L"Are you sure you want to delete the Section Category Default ?", answers.Shown()[0].text);
    EXPECT_TRUE(track.GetSectionCategories().empty());
    // With its last category gone the track has no default one, so code that asks for it must be
    // ready for null.
    EXPECT_EQ(nullptr, track.GetDefaultSectionCategory());
}

namespace {

// The analysis' generator as the editor sees it: counts what it is asked
// and, for sections, adds a "Generated" category and names it.
class TestGenerate : public ITrackGenerate {
public:
    explicit TestGenerate(bool closed) : m_closed(closed) {}
    // Does nothing, because the tests keep the generator on their stack and it must outlive the
    // editor it is attached to.
    void Release() override {}
    ISession* GetSession() override { return nullptr; }
    CTrack* GetTrack() override { return track; }
    // The editor hands over its working copy here. The pointer is stored without taking ownership,
    // and GenerateSections needs it to be set before it is called.
    void SetTrack(CTrack* given) override { track = given; }
    IUnit* GetDistanceUnits() override { return unit; }
    int GetDistanceQuantity() override { return places; }
    bool IsClosedTrack() override { return m_closed; }
    // Leaves the track as it is; the count and the owner window are enough for the test to see
    // that the button reached the generator.
    int GenerateTrack(IVxlWindow* parent) override
    {
        ++tracks;
        owner = parent;
        return 1;
    }
    // Changes the track like a real generator would and returns the new category's name through
    // the buffer, from which the editor knows what to select.
    int GenerateSections(IVxlWindow*, wchar_t* buffer, int size) override
    {
        ++sections;
        AddCategory(*track, L"Generated", {{L"A", 0.0f}, {L"B", 500.0f}}, {},
                    {{L"One", L"A", L"B", {}}, {L"Two", L"B", L"A", {}}});
        wcsncpy(buffer, L"Generated", static_cast<size_t>(size));
        return 1;
    }
    int Generate() override { return 0; }
    int GetHelpId() override { return 17; }

    // Null means that the generator supplies no unit. A unit set here is borrowed and has to live
    // as long as the editor uses it.
    IUnit* unit = nullptr;
    int places = 2;
    CTrack* track = nullptr;
    IVxlWindow* owner = nullptr;
    int tracks = 0;
    int sections = 0;

private:
    bool m_closed;
};

} // namespace

// A closed track's editor offers both generate buttons and selects the
// category the sections were generated into; an open track's offers the
// track only. The generator works on the editor's copy, never the track.
TEST(TrackEditor, GenerateButtonsWorkOnTheCopyAndShowTheGeneratedCategory)
{
    // One flag drives the track's shape, the generator's answer and section editing, so the open
    // track also stands for an editor without a section control.
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed);
        CTrack track(L"Ring", nullptr);
        Lap(track, closed);
        TestGenerate generate(closed);
        bool offered[2] = {};
        std::wstring selected;
        int helpId = 0;
        const bool changed = EditWorkingCopy<Editor>(track, closed, nullptr, [&](Editor& dialog) {
            dialog.AttachGenerator(&generate);
            dialog.script = [&](Editor& running) {
                // A button counts as offered when it has a window as well, because the script
                // clicks on that window next.
                offered[0] = running.GetGenerateTrackButton() && running.GetGenerateTrackButton()->GetHwnd();
                offered[1] = running.GetGenerateSectionsButton() != nullptr;
                helpId = running.GetHelpId();
                Click(running.GetGenerateTrackButton()->GetHwnd());
                if (offered[1]) Click(running.GetGenerateSectionsButton()->GetHwnd());
            };
            dialog.steps = {[&](Editor& running) {
                // The open track's editor has no section control, so the guard leaves the name
                // empty there, as expected below.
                CTrackSectionCat* shown = running.GetSectionControl() ? running.GetSectionControl()->GetSelectedCategory() : nullptr;
                selected = shown ? shown->GetName() : L"";
                running.PostMessage(WM_COMMAND, IDCANCEL);
            }};
        });
        EXPECT_FALSE(changed);
        EXPECT_TRUE(offered[0]);
        EXPECT_EQ(offered[1], closed);
        EXPECT_EQ(helpId, 17);
        EXPECT_EQ(generate.tracks, 1);
        EXPECT_NE(generate.owner, nullptr);   // over the editor
        EXPECT_EQ(generate.sections, closed ? 1 : 0);
        // Compares addresses without following the pointer, since the copy belongs to
        // EditWorkingCopy, which has already returned.
        EXPECT_NE(generate.track, &track);
        EXPECT_EQ(selected, closed ? L"Generated" : L"");
        // The category was added to the copy, and Cancel dropped it with the copy.
        EXPECT_EQ(track.FindSectionCategory(L"Generated"), nullptr);   // cancelled
    }
}

// The editor shows lengths in the unit and decimals of the log the
// generator comes from: the 1000 m track and its 500 m section in km with
// three places.
TEST(TrackEditor, LengthsFollowTheGeneratorsUnitAndDecimals)
{
    CUnit km(L"Kilometres", "km", L"km");
    // A factor of 0.001 and no offset, so 1000 m become 1 km.
    km.SetConversion(0.001f, 0.0f);
    CTrack track(L"Ring", nullptr);
    Lap(track, true);
    AddCategory(track, L"Default", {{L"A", 0.0f}, {L"B", 500.0f}}, {},
                {{L"Out", L"A", L"B", {}}, {L"Back", L"B", L"A", {}}});
    TestGenerate generate(true);
    generate.unit = &km;
    generate.places = 3;
    std::wstring trackLength, sectionLength, startUnit;
    EditWorkingCopy<Editor>(track, true, nullptr, [&](Editor& dialog) {
        dialog.AttachGenerator(&generate);
        dialog.script = [&](Editor& running) {
            // The section is looked up in the generator's track, which is the copy being edited.
            // The section of the same name in the original is another object, unknown to the
            // editor's tree.
            running.GetSectionControl()->SelectSection(SectionNamed(*generate.track, L"Out"));
        };
        dialog.steps = {[&](Editor& running) {
            trackLength = running.GetLengthLabel()->GetLabel();
            sectionLength = running.GetSectionControl()->GetLengthLabel()->GetLabel();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        }};
    });
    // 1000 m times 0.001 with three places gives 1.000, and the 500 m from A to B give 0.500; the
    // unit's short name follows the space.
    EXPECT_EQ(trackLength, L"1.000 km");
    EXPECT_EQ(sectionLength, L"0.500 km");
}

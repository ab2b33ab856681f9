// The new section category and section type dialogs by real input: the
// presets, each refusal with its message and the box kept open, and the
// category built on OK.
#include <gtest/gtest.h>

#include "MessageBoxAnswer.h"
#include "ModalDialogs.h"
#include "TrackBuilders.h"
#include "trackmanager/dialogs/NewSectionDialogs.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatSpinEdit.h"

namespace {

using modal::ReplaceText;
using CategoryDialog = Scripted<CNewSectionCatDlg>;
using TypeDialog = Scripted<CNewSectionTypeDlg>;

// The track is 1000 m long and already has one category, Existing, which holds the type Corners
// but no markers or sections; the duplicate checks below run against these two names.
class NewCategory : public testing::Test {
protected:
    NewCategory()
    {
        track.SetLength(1000.0f);
        AddCategory(track, L"Existing", {}, {L"Corners"}, {});
    }
    // The section editor's presets for this track.
    void Preset(CNewSectionCatDlg& dialog)
    {
        // The starts are metres along the lap: 0 and 500 split the 1000 m into two equal sections.
        // These values are valid as they stand, so a refusal can only come from what a test types
        // afterwards.
        dialog.SetCategoryName(L"Section Category (1)");
        dialog.SetFirstSection(L"Section (1)", 0.0f);
        dialog.SetSecondSection(L"Section (2)", 500.0f);
    }

    CTrack track{L"Circuit", nullptr};
};

// Keeps the order in which the boxes were shown, so one comparison checks both their texts and
// their number.
std::vector<std::wstring> Texts(const std::vector<ShownBox>& boxes)
{
    std::vector<std::wstring> texts;
    for (const ShownBox& box : boxes) texts.push_back(box.text);
    return texts;
}

} // namespace

TEST_F(NewCategory, ThePresetsMakeTwoSectionsOfHalfTheLap)
{
    CategoryDialog dialog(&track, nullptr, 2);
    Preset(dialog);
    // The OK command is posted, not sent, so the dialog's message loop handles it after the script
    // has returned.
    dialog.script = [](CategoryDialog& running) { running.PostMessage(WM_COMMAND, IDOK); };
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());
    CTrackSectionCat* category = dialog.GetCategory();
    ASSERT_NE(nullptr, category);
    // The category returned is the very object found in the track, so OK has also added it there.
    // Its second section runs from Marker (2) across the line back to Marker (1), 1000 - 500 = 500
    // m.
    EXPECT_EQ(category, track.FindSectionCategory(L"Section Category (1)"));
    EXPECT_EQ((std::vector<float>{0.0f, 500.0f}), Positions(*category));
    EXPECT_EQ((std::vector<std::wstring>{L"Section (2) Marker (2)>Marker (1)", L"Section (1) Marker (1)>Marker (2)"}),
              Describe(*category));
    for (const CTrackSection* section : category->GetSections()) EXPECT_EQ(500.0f, section->GetLength());
}

// 990 m leaves the second section 10 m: refused; 975 m leaves it 25 m.
TEST_F(NewCategory, ASecondStartThatLeavesLessThan25MetresIsRefusedWithTheMinimum)
{
    CategoryDialog dialog(&track, nullptr, 2);
    Preset(dialog);
    MessageBoxAnswers answers({IDOK});
    float shownAfterRefusal = 0.0f;
    bool stillOpen = false;
    dialog.script = [](CategoryDialog& running) { ReplaceText(running.GetDistanceEdit(1)->GetHwnd(), L"990"); };
    // The second step runs after the first OK was refused, so it sees the entry as the refusal
    // left it, still 990, before replacing it with 975. 1000 - 975 = 25 is exactly the minimum and
    // passes.
    dialog.steps = {
        [](CategoryDialog& running) { running.PostMessage(WM_COMMAND, IDOK); },
        [&](CategoryDialog& running) {
            stillOpen = ::IsWindowVisible(running.GetHwnd()) != FALSE;
            shownAfterRefusal = running.GetDistanceEdit(1)->GetValue();
            ReplaceText(running.GetDistanceEdit(1)->GetHwnd(), L"975");
        },
        [](CategoryDialog& running) { running.PostMessage(WM_COMMAND, IDOK); },
    };
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(990.0f, shownAfterRefusal);
    ASSERT_EQ(1u, answers.Shown().size());
    EXPECT_EQ(L"New Section Category", answers.Shown()[0].caption);
    EXPECT_EQ(L"Track Sections may be no less than 25.00  in length.\nPlease re-enter the distances for the Sections.",
              answers.Shown()[0].text);
    ASSERT_NE(nullptr, dialog.GetCategory());
    EXPECT_EQ((std::vector<float>{0.0f, 975.0f}), Positions(*dialog.GetCategory()));
}

TEST_F(NewCategory, NamesAreCheckedInTurnAndAnExactDuplicateIsRefused)
{
    CategoryDialog dialog(&track, nullptr, 2);
    Preset(dialog);
    MessageBoxAnswers answers({IDOK, IDOK, IDOK, IDOK, IDOK});
    // Typed input goes through the input queue: OK waits for the next step.
    auto type = [](int box, const wchar_t* text) {
        // A box of -1 means the category name, 0 and 1 the section names. The values are captured
        // by copy because the returned step runs after this call has ended.
        return [box, text](CategoryDialog& running) {
            CVxlEdit* edit = box < 0 ? running.GetCategoryEdit() : running.GetSectionEdit(box);
            ReplaceText(edit->GetHwnd(), text);
        };
    };
    auto ok = [](CategoryDialog& running) { running.PostMessage(WM_COMMAND, IDOK); };
    dialog.script = type(-1, L"Sector:s");
    // Each OK reports only the first failing check. The category name is tested for the colon,
    // then for a duplicate; "existing" differs from "Existing" in case and passes, so the next
    // complaint is about the two equal section names. After that A:B is refused for its colon, and
    // Sector 1 lets the last OK through.
    dialog.steps = {ok, type(-1, L"Existing"), ok, type(-1, L"existing"), type(1, L"Section (1)"), ok,
                    type(0, L"A:B"), ok, type(0, L"Sector 1"), ok};
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());
    EXPECT_EQ((std::vector<std::wstring>{
                  L"Track Section Category names must not contain the ':' character.",
                  L"A Section Category with the name you have entered already exists.\nPlease enter a different name.",
                  L"The Section names that you have entered are the same.\nPlease enter a unique name for each Section.",
                  L"Track Section names must not contain the ':' character."}),
              Texts(answers.Shown()));
    ASSERT_NE(nullptr, dialog.GetCategory());
    EXPECT_EQ(L"existing", dialog.GetCategory()->GetName());
}

TEST_F(NewCategory, ADistanceBeyondTheLapIsReplacedByTheLapLengthWhenTheBoxIsLeft)
{
    CategoryDialog dialog(&track, nullptr, 2);
    Preset(dialog);
    float shown = 0.0f;
    dialog.script = [](CategoryDialog& running) { ReplaceText(running.GetDistanceEdit(1)->GetHwnd(), L"1500"); };
    // Clicking another box takes the focus away from the distance, and that is when 1500 is cut to
    // 1000. The value is read in the next step, after the click has gone through the input queue.
    dialog.steps = {
        [](CategoryDialog& running) { modal::Click(running.GetSectionEdit(0)->GetHwnd()); },
        [&](CategoryDialog& running) {
            shown = running.GetDistanceEdit(1)->GetValue();
            running.PostMessage(WM_COMMAND, IDCANCEL);
        },
    };
    EXPECT_EQ(CVxlBaseDialog::kEndedByCancel, dialog.DoModal());
    EXPECT_EQ(1000.0f, shown);
    EXPECT_EQ(nullptr, track.FindSectionCategory(L"Section Category (1)"));
}

TEST_F(NewCategory, ATypeTheCategoryHasIsRefused)
{
    CTrackSectionCat* category = track.FindSectionCategory(L"Existing");
    TypeDialog dialog(category);
    dialog.SetTypeName(L"Type (1)");
    MessageBoxAnswers answers({IDOK});
    auto ok = [](TypeDialog& running) { running.PostMessage(WM_COMMAND, IDOK); };
    dialog.script = [](TypeDialog& running) { ReplaceText(running.GetTypeEdit()->GetHwnd(), L"Corners"); };
    // Corners is refused and the dialog stays open, so the next step can replace it; the single
    // box shown proves that Chicanes passed.
    dialog.steps = {ok, [](TypeDialog& running) { ReplaceText(running.GetTypeEdit()->GetHwnd(), L"Chicanes"); }, ok};
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());
    ASSERT_EQ(1u, answers.Shown().size());
    EXPECT_EQ(L"New Section Type", answers.Shown()[0].caption);
    EXPECT_EQ(L"A Section Type with the name you have entered already exists.\nPlease enter a different name.",
              answers.Shown()[0].text);
    EXPECT_EQ(L"Chicanes", dialog.GetTypeName());
}

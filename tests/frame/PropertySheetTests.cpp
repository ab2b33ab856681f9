/*
 * Runs real property sheets and wizards and checks validation, applying, page selection, page
 * layouts and placement. DoModal returns only when the sheet closes, so a modal test first hands
 * its actions to a SheetScript, whose timer fires inside the modal loop and runs one step a tick.
 * The steps press buttons and store handles and positions in locals, because the windows are there
 * to be asked only while the sheet runs. The checks on those locals follow after DoModal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "FrameTestWindows.h"
#include "frame/propsheet/VxlLayoutPropertyPage.h"
#include "frame/propsheet/VxlPropertySheet.h"
#include "ui/window/VxlPanel.h"

namespace {

// A layout page whose validation the test decides; counts what the sheet
// asks of it.
class CheckedPage : public CVxlLayoutPropertyPage {
public:
    explicit CheckedPage(const wchar_t* title, const wchar_t* layout = L"wizardpage.ui")
        : CVxlLayoutPropertyPage(layout)
    {
        m_label.AssignText(title);
    }
    bool Validate() override
    {
        // Counted before the answer is given, so refused attempts are included: one refusal and
        // one pass make 2.
        ++validations;
        return valid;
    }
    void Apply() override { ++applied; }

    bool valid = true;
    int validations = 0;
    int applied = 0;
};

// Runs one step each time its timer fires inside the sheet's modal loop;
// once the steps are done, a sheet still open is cancelled so that no test
// hangs.
class SheetScript {
public:
    SheetScript(CVxlPropertySheet& sheet, std::vector<std::function<void(HWND)>> steps)
        : m_sheet(sheet), m_steps(std::move(steps))
    {
        // A timer callback carries no pointer of ours, so Tick finds the script through this
        // static. Only one script can therefore be alive at a time, and it must be made before
        // DoModal blocks.
        s_current = this;
        m_timer = ::SetTimer(nullptr, 0, 60, &Tick);
    }
    ~SheetScript()
    {
        ::KillTimer(nullptr, m_timer);
        // KillTimer does not take back WM_TIMER messages already queued, so Tick tests this
        // pointer before using it.
        s_current = nullptr;
    }
    bool Finished() const { return m_next == m_steps.size(); }
    int cancelled = 0;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (s_current) s_current->Step();
    }
    void Step()
    {
        HWND sheet = m_sheet.m_hWnd;
        // Ticks that come before DoModal has created the window use up no step.
        if (!sheet) return;
        if (m_next < m_steps.size()) {
            // The index moves on before the step runs, so a tick delivered from within a step
            // would start the next one and not repeat this one.
            m_steps[m_next++](sheet);
        } else {
            // Reached only if the last step did not close the sheet; tests that expect their own
            // button to close it check that this stays 0. The cancel is posted, so it is handled
            // after the timer callback has returned.
            ++cancelled;
            ::PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        }
    }

    static inline SheetScript* s_current = nullptr;
    CVxlPropertySheet& m_sheet;
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
};

HWND CurrentPage(HWND sheet) { return reinterpret_cast<HWND>(::SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)); }
void Press(HWND sheet, int button) { ::SendMessageW(sheet, PSM_PRESSBUTTON, button, 0); }

} // namespace

TEST(VxlPropertySheet, ShowsNeitherApplyNorHelpUnlessAsked)
{
    CVxlPropertySheet sheet;
    // The two flags have opposite senses: PSH_NOAPPLYNOW hides Apply when set, while PSH_HASHELP
    // shows Help when set. Showing both buttons therefore clears one flag and sets the other.
    EXPECT_TRUE(sheet.m_header.dwFlags & PSH_NOAPPLYNOW);
    EXPECT_FALSE(sheet.m_header.dwFlags & PSH_HASHELP);
    EXPECT_TRUE(sheet.m_header.dwFlags & PSH_USECALLBACK);
    sheet.ShowApplyButton(true);
    sheet.ShowHelpButton(true);
    EXPECT_FALSE(sheet.m_header.dwFlags & PSH_NOAPPLYNOW);
    EXPECT_TRUE(sheet.m_header.dwFlags & PSH_HASHELP);
    // A null page is ignored and not counted.
    sheet.AddPage(nullptr);
    EXPECT_EQ(sheet.GetCollectedPageCount(), 0);
}

TEST(VxlPropertySheet, AWizardRefusesNextAndFinishWhileAPageIsInvalid)
{
    FrameHost owner(300, 200, true);
    owner.Create();
    CVxlPropertySheet sheet;
    sheet.m_header.dwFlags |= PSH_WIZARD97;
    CheckedPage first(L"Project");
    CheckedPage second(L"Folders");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    EXPECT_EQ(first.GetSheet(), &sheet);
    EXPECT_EQ(sheet.GetCollectedPageCount(), 2);
    first.valid = false;
    second.valid = false;

    std::vector<HWND> seen;
    HWND firstPage = nullptr, secondPage = nullptr;
    SheetScript script(sheet, {
        [&](HWND s) {
            firstPage = first.m_hWnd;
            seen.push_back(CurrentPage(s));
            Press(s, PSBTN_NEXT);
        },
        [&](HWND s) {
            seen.push_back(CurrentPage(s));
            first.valid = true;
            Press(s, PSBTN_NEXT);
        },
        [&](HWND s) {
            secondPage = second.m_hWnd;
            seen.push_back(CurrentPage(s));
            Press(s, PSBTN_FINISH);
        },
        [&](HWND s) {
            seen.push_back(CurrentPage(s));
            second.valid = true;
            Press(s, PSBTN_FINISH);
        },
    });
    sheet.DoModal(&owner);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.cancelled, 0);
    ASSERT_EQ(seen.size(), 4u);
    // Each step records the current page before it presses anything, so an entry shows the outcome
    // of the press in the step before.
    EXPECT_EQ(seen[0], firstPage);
    EXPECT_EQ(seen[1], firstPage);    // Next refused: still the first page
    EXPECT_EQ(seen[2], secondPage);
    EXPECT_EQ(seen[3], secondPage);   // Finish refused: still the second page
    // One validation for the refused Next and one for the accepted one. Finish does not ask the
    // first page again, or this would be 3.
    EXPECT_EQ(first.validations, 2);
    EXPECT_EQ(first.applied, 1);
    EXPECT_EQ(second.validations, 2);
    EXPECT_EQ(second.applied, 1);
    // The sheet held two pages before it ran and lets go of them when it closes.
    EXPECT_EQ(sheet.GetCollectedPageCount(), 0);
}

TEST(VxlPropertySheet, OkKeepsTheSheetOpenWhileAPageIsInvalid)
{
    FrameHost owner(300, 200, true);
    owner.Create();
    CVxlPropertySheet sheet;
    CheckedPage general(L"General");
    CheckedPage later(L"Later");
    general.valid = false;
    sheet.AddPage(&general);
    int tabs = 0;
    HWND sheetWindow = nullptr;
    SheetScript script(sheet, {
        [&](HWND s) {
            sheetWindow = s;
            // Refused, because the only page is invalid. The next step can run only if the sheet
            // window is still there.
            Press(s, PSBTN_OK);
        },
        [&](HWND s) {
            // Still open; a page added while it runs joins at once.
            sheet.AddPage(&later);
            tabs = TabCtrl_GetItemCount(reinterpret_cast<HWND>(::SendMessageW(s, PSM_GETTABCONTROL, 0, 0)));
            general.valid = true;
            Press(s, PSBTN_OK);
        },
    });
    const INT_PTR result = sheet.DoModal(&owner);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.cancelled, 0);
    EXPECT_NE(sheetWindow, nullptr);
    EXPECT_EQ(tabs, 2);
    EXPECT_EQ(general.applied, 1);
    // PropertySheet gives a positive value when a modal sheet is closed with its changes saved, 0
    // when it is cancelled and -1 on failure.
    EXPECT_GT(result, 0);
}

TEST(VxlPropertySheet, TheStartPageAndTheLayoutLandInThePage)
{
    FrameHost owner(300, 200, true);
    owner.Create();
    CVxlPropertySheet sheet;
    // The sheet's flag alone moves nothing: a page also has to ask for the watermark, as only the
    // welcome page does here. Its panel then starts at kWatermarkWidth, while the plain page's
    // panel starts at 0.
    sheet.m_header.dwFlags |= PSH_WATERMARK;
    CheckedPage plain(L"Plain");
    CheckedPage welcome(L"Welcome");
    welcome.SetWatermark(true);
    ASSERT_TRUE(plain.IsLayoutLoaded());
    IVxlWindow* name = plain.FindControl("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetHwnd(), nullptr);   // made before the page window
    EXPECT_NE(welcome.FindControl("Remember"), nullptr);
    sheet.AddPage(&plain);
    sheet.AddPage(&welcome);
    sheet.SetActivePage(&welcome);
    EXPECT_EQ(sheet.GetActivePage(), &welcome);
    sheet.SetActivePage(&welcome);
    // Start pages count from 0, so the second page added is 1. Choosing the same page twice leaves
    // it selected.
    EXPECT_EQ(sheet.m_header.nStartPage, 1u);

    HWND firstShown = nullptr;
    bool activated = false;
    // Starts far outside the tolerance of 1, so the centring checks fail if the step that measures
    // it never runs.
    POINT centreOffset{99, 99};
    RECT welcomeBounds{}, plainBounds{};
    HWND nameWindow = nullptr, nameParent = nullptr, welcomePage = nullptr, plainPage = nullptr;
    SheetScript script(sheet, {
        [&](HWND s) {
            firstShown = CurrentPage(s);
            welcomePage = welcome.m_hWnd;
            welcomeBounds = welcome.GetPanel()->GetBounds();
            // Switches pages while the sheet is running; the next step sees whether the page
            // window really changed.
            plain.Activate();
        },
        [&](HWND s) {
            activated = CurrentPage(s) == plain.m_hWnd;
            RECT sheetRect{}, ownerRect{};
            ::GetWindowRect(s, &sheetRect);
            ::GetWindowRect(owner.m_hWnd, &ownerRect);
            // Compares the midpoints of the two windows. The owner spans 20 to 320 across, so its
            // midpoint is 170; halving an odd sum drops half a pixel, which is why a difference of
            // 1 is accepted.
            centreOffset.x = (sheetRect.left + sheetRect.right) / 2 - (ownerRect.left + ownerRect.right) / 2;
            centreOffset.y = (sheetRect.top + sheetRect.bottom) / 2 - (ownerRect.top + ownerRect.bottom) / 2;
            plainBounds = plain.GetPanel()->GetBounds();
            plainPage = plain.m_hWnd;
            // The same control had no window before the sheet ran; by now it has one, whose parent
            // should be the page.
            nameWindow = plain.FindControl("Name")->GetHwnd();
            nameParent = ::GetParent(nameWindow);
            Press(s, PSBTN_OK);
        },
    });
    sheet.DoModal(&owner);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(firstShown, welcomePage);
    EXPECT_EQ(welcomeBounds.left, CVxlPropertyPage::kWatermarkWidth);
    EXPECT_EQ(plainBounds.left, 0);
    EXPECT_NE(nameWindow, nullptr);
    EXPECT_EQ(nameParent, plainPage);
    // The sheet still knows the last active page after its windows are gone.
    EXPECT_EQ(sheet.GetActivePage(), &plain);
    EXPECT_TRUE(activated);
    // Shown centred over its owner.
    EXPECT_LE(std::abs(centreOffset.x), 1);
    EXPECT_LE(std::abs(centreOffset.y), 1);
}

TEST(VxlPropertySheet, APageWhoseLayoutIsMissingSaysSo)
{
    FrameHost owner(300, 200, true);
    owner.Create();
    CVxlPropertySheet sheet;
    CheckedPage broken(L"Broken", L"nosuchlayout.ui");
    EXPECT_FALSE(broken.IsLayoutLoaded());
    EXPECT_EQ(broken.FindControl("Name"), nullptr);
    sheet.AddPage(&broken);
    std::wstring shown;
    SheetScript script(sheet, {
        [&](HWND s) {
            HWND page = CurrentPage(s);
            // Walks the page's direct children and keeps the last text that is not empty, so the
            // message is found without knowing which control shows it.
            for (HWND child = ::GetWindow(page, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                wchar_t text[128]{};
                ::GetWindowTextW(child, text, 128);
                if (text[0]) shown = text;
            }
            Press(s, PSBTN_CANCEL);
        },
    });
    sheet.DoModal(&owner);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(shown, L"The page layout \"nosuchlayout.ui\" could not be loaded.");
}

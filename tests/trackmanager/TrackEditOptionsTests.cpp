// The track editor's options by real input: the older map file is offered
// only while the track-map folder exists, and what is not offered stays.
#include <gtest/gtest.h>

#include "ModalDialogs.h"
#include "TempFolder.h"
#include "TrackPreferences.h"
#include "core/prefs/PrefAccess.h"
#include "trackmanager/dialogs/TrackEditOptionsDialog.h"
#include "ui/DialogTestWindows.h"
#include "ui/controls/VxlCheckBox.h"

namespace {

using Options = Scripted<CTrackEditOptionsDialog>;

class TrackEditOptions : public WithTrackPreferences {
protected:
    void SetUp() override
    {
        WithTrackPreferences::SetUp();
        // The two options start at opposite values and a click flips them, so a test can tell a
        // stored change from a value left alone.
        prefs->SetInt(L"TrackEditExportVP1", 1);
        prefs->SetInt(L"TrackEditShowNotes", 0);
    }

    TempFolder maps;
};

} // namespace

TEST_F(TrackEditOptions, WithoutTheTrackMapFolderTheExportIsNotOfferedAndStays)
{
    prefs->SetString(L"TrackMapFolder", maps.File(L"missing").c_str());
    Options dialog;
    // Both start true, so the checks for false can pass only if the script ran.
    bool enabled = true, checked = true;
    dialog.script = [&](Options& running) {
        enabled = running.GetExportBox()->IsEnabled();
        checked = running.GetExportBox()->GetCheck();
        modal::Click(running.GetShowNotesBox()->GetHwnd());
    };
    dialog.steps = {[](Options& running) { running.PostMessage(WM_COMMAND, IDOK); }};
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(checked);
    // The box shows unchecked while the stored option is still 1, so OK does not write a box that
    // is not offered. The notes option going from 0 to 1 shows that the same OK did store the
    // rest.
    EXPECT_EQ(1, ReadPrefInt(L"TrackEditExportVP1"));
    EXPECT_EQ(1, ReadPrefInt(L"TrackEditShowNotes"));
}

TEST_F(TrackEditOptions, WithTheFolderTheExportIsOfferedAndStored)
{
    prefs->SetString(L"TrackMapFolder", maps.Path().c_str());
    Options dialog;
    bool checked = false;
    dialog.script = [&](Options& running) {
        checked = running.GetExportBox()->GetCheck();
        modal::Click(running.GetExportBox()->GetHwnd());
    };
    dialog.steps = {[](Options& running) { running.PostMessage(WM_COMMAND, IDOK); }};
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());
    // The stored 1 shows as checked, and the click followed by OK turns it into 0.
    EXPECT_TRUE(checked);
    EXPECT_EQ(0, ReadPrefInt(L"TrackEditExportVP1"));
}

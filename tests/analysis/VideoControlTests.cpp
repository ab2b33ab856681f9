// The video component's own storage, without a session: its settings
// survive a save and a load, and a saved "MuteSound" mutes the main video
// and checks "Mute Audio".
#include <gtest/gtest.h>

// Before the video headers: windowsx.h, which DirectShow brings, has a
// macro of a name the chunk reader declares.
#include "ChunkLoad.h"
#include "analysis/video/VideoControl.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"


TEST(VideoControlStorage, SettingsSurviveSaveAndLoadAndAbsentKeysKeepTheirValues)
{
    CVideoControl plain;
    EXPECT_EQ(plain.GetCameraView(), L"");
    EXPECT_TRUE(plain.GetFixedAspect());
    EXPECT_FALSE(plain.GetMuteSound());

    CVideoControl edited;
    edited.SetCameraView(L"Onboard");
    edited.SetFixedAspect(false);
    edited.SetMuteSound(true);
    CVideoControl copy;
    ASSERT_TRUE(LoadFromChunk(copy, [&](IChunkWriter* writer) { edited.Save(writer); }));
    EXPECT_EQ(copy.GetCameraView(), L"Onboard");
    EXPECT_FALSE(copy.GetFixedAspect());
    EXPECT_TRUE(copy.GetMuteSound());

    ASSERT_TRUE(LoadFromChunk(copy, [](IChunkWriter*) {}));
    EXPECT_EQ(copy.GetCameraView(), L"Onboard");
    EXPECT_FALSE(copy.GetFixedAspect());
    EXPECT_TRUE(copy.GetMuteSound());
}

TEST(VideoControlStorage, ASavedMuteSilencesTheMainVideoAndChecksMuteAudio)
{
    CVideoControl control;
    control.Initialise();
    CVxlAction* mute = control.GetActions()->FindAction(CVideoControl::kCmdMuteAudio);
    ASSERT_NE(mute, nullptr);
    EXPECT_FALSE(mute->IsChecked());
    ASSERT_TRUE(LoadFromChunk(control, [](IChunkWriter* writer) { writer->WriteBool("MuteSound", true); }));
    EXPECT_EQ(control.GetMainVideo()->GetVolume(), -100);
    EXPECT_TRUE(mute->IsChecked());
    // The reference video is silent for good; the main one speaks again.
    EXPECT_TRUE(mute->Execute());
    EXPECT_FALSE(control.GetMuteSound());
    EXPECT_EQ(control.GetMainVideo()->GetVolume(), 0);
    EXPECT_EQ(control.GetReferenceVideo()->GetVolume(), -100);
    control.Terminate();
}

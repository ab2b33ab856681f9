// Video sources of a data source: views and files, lookups by time over
// clips the tests write, reorders, which paths may be opened, and the side
// file's "Videos" section.

#include <gtest/gtest.h>

#include <memory>

#include "FileBytes.h"
#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "VideoClip.h"
#include "data/ldfile/LdxFile.h"
#include "data/markers/Marker.h"
#include "data/video/VideoBlock.h"

namespace {

// Times here are doubles in microseconds. Whole and half seconds are exact in a double, so the
// tests can compare them with EXPECT_EQ.
constexpr double kSecond = 1000000.0;

// The video tests need a log that opens, not its data, so one channel with three samples is
// enough.
std::string SmallLog()
{
    LdTestLog log;
    log.channels.push_back({1, 1, 10, 0, 1, 1, 0, "Speed", "", -32768, 32767, 0, 2, {1, 2, 3}});
    return LdTestFile(log).Bytes();
}

// The source has no view yet, so its origin has no parent. Once AddSource hangs it under the log's
// origin, the same number counts from there: 2 s under a log origin of 100 s means 102 s.
std::unique_ptr<CVideoSource> NewSource(const std::wstring& path, double origin)
{
    auto source = std::make_unique<CVideoSource>();
    source->SetFileName(path);
    source->GetTimeOrigin()->SetTime(origin);
    return source;
}

// Gives the names in the block's order, so that one comparison checks both which views there are
// and how they are ordered.
std::vector<std::wstring> Names(const CVideoBlock& block)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < block.GetViewCount(); ++i) names.push_back(block.GetView(i)->GetName());
    return names;
}

class VideoBlockTest : public LogFileTest {};

TEST_F(VideoBlockTest, ViewsAreFoundByExactNameAndReorderedWithinBounds)
{
    CDataSource source;
    CVideoBlock& block = *source.GetVideoBlock();
    EXPECT_TRUE(block.IsEmpty());
    CVideoView* a = block.AddView(L"Onboard");
    CVideoView* b = block.AddView(L"Pit");
    CVideoView* c = block.AddView(L"Crowd");
    // Adding a name that is already there returns the existing view and leaves the count at three.
    EXPECT_EQ(block.AddView(L"Pit"), b);
    EXPECT_EQ(block.GetViewCount(), 3);
    EXPECT_EQ(block.FindView(L"pit"), nullptr);
    EXPECT_EQ(block.GetView(3), nullptr);
    EXPECT_EQ(block.GetView(-1), nullptr);

    // A view that was never added to the block: moving it must be refused and must leave the order
    // alone, just as moving the first view up or the last one down.
    CVideoView stranger(L"Elsewhere", nullptr);
    EXPECT_FALSE(block.MoveViewUp(a));
    EXPECT_FALSE(block.MoveViewDown(c));
    EXPECT_FALSE(block.MoveViewUp(&stranger));
    EXPECT_FALSE(block.MoveViewDown(&stranger));
    EXPECT_EQ(Names(block), (std::vector<std::wstring>{L"Onboard", L"Pit", L"Crowd"}));
    // Onboard goes down one place, giving Pit, Onboard, Crowd; then Crowd goes up one, giving Pit,
    // Crowd, Onboard.
    EXPECT_TRUE(block.MoveViewDown(a));
    EXPECT_TRUE(block.MoveViewUp(c));
    EXPECT_EQ(Names(block), (std::vector<std::wstring>{L"Pit", L"Crowd", L"Onboard"}));
    EXPECT_EQ(block.IndexOfView(a), 2);

    block.RemoveView(L"Crowd");
    // Removing a name the block does not have changes nothing.
    block.RemoveView(L"Nothing");
    EXPECT_EQ(Names(block), (std::vector<std::wstring>{L"Pit", L"Onboard"}));
}

TEST_F(VideoBlockTest, ASourceBelongsToOneViewAndHangsUnderTheLogsOrigin)
{
    CDataSource source;
    CVideoBlock& block = *source.GetVideoBlock();
    CVideoView* first = block.AddView(L"First");
    CVideoView* second = block.AddView(L"Second");
    std::unique_ptr<CVideoSource> made = NewSource(L"C:\\a.avi", 0);
    EXPECT_EQ(made->GetTimeOrigin()->GetParent(), nullptr);
    // The view takes ownership and returns a plain pointer to the same object, which the test uses
    // from here on.
    CVideoSource* one = first->AddSource(std::move(made));
    CVideoSource* two = first->AddSource(NewSource(L"C:\\b.avi", 0));
    EXPECT_EQ(one->GetTimeOrigin()->GetParent(), source.GetOriginMarker());
    EXPECT_EQ(one->GetDataSource(), &source);

    // Ownership is handed back only by the view that holds the source. Another view returns null,
    // and the source keeps its place in the first one.
    EXPECT_EQ(second->RemoveSource(two), nullptr);   // not its view
    EXPECT_EQ(second->GetSourceCount(), 0);
    EXPECT_EQ(first->IndexOfSource(two), 1);

    EXPECT_FALSE(first->MoveSourceUp(one));
    EXPECT_FALSE(first->MoveSourceDown(two));
    EXPECT_TRUE(first->MoveSourceUp(two));
    EXPECT_EQ(first->GetSource(0), two);

    // The caller owns the source again, so the pointer in one stays valid while taken holds it.
    // Leaving the view also clears the source's view and the parent of its origin, which the next
    // AddSource sets anew.
    std::unique_ptr<CVideoSource> taken = first->RemoveSource(one);
    EXPECT_EQ(taken.get(), one);
    EXPECT_EQ(one->GetView(), nullptr);
    EXPECT_EQ(one->GetTimeOrigin()->GetParent(), nullptr);
    EXPECT_FALSE(first->MoveSourceUp(one));
    second->AddSource(std::move(taken));
    EXPECT_EQ(one->GetView(), second);
    EXPECT_EQ(second->GetSource(1), nullptr);
}

TEST_F(VideoBlockTest, TheLaterOfTwoTouchingFilesCoversTheJointAndAMissingFileNothing)
{
    // Two clips of 2 s each (10 fps, 20 frames) placed at 0 s and 2 s after
    // the log's origin, which lies at 100 s; a missing file at 0 s as well.
    VideoClip clip(m_folder.File(L"clip.avi"), 32, 24, 10, 20);
    ASSERT_TRUE(clip.IsWritten());
    CDataSource source;
    source.GetOriginMarker()->SetTime(100 * kSecond);
    CVideoView* view = source.GetVideoBlock()->AddView(L"Onboard");
    // The missing file comes first in the view and starts at the same time as the early clip. With
    // a duration of 0 it covers no time, so it must not hide that clip in the lookups below.
    CVideoSource* missing = view->AddSource(NewSource(m_folder.File(L"missing.avi"), 0));
    CVideoSource* early = view->AddSource(NewSource(clip.Path(), 0));
    CVideoSource* late = view->AddSource(NewSource(clip.Path(), 2 * kSecond));
    EXPECT_EQ(early->GetDuration(), 2 * kSecond);
    EXPECT_EQ(missing->GetDuration(), 0);

    double start = 0;
    double end = 0;
    // The range is given in absolute time: 100 s for the log's origin plus 2 s for the source's
    // own makes 102 s, and the clip's 2 s end it at 104 s.
    ASSERT_TRUE(late->GetTimeRange(start, end));
    EXPECT_EQ(start, 102 * kSecond);
    EXPECT_EQ(end, 104 * kSecond);

    struct Case {
        double time;
        CVideoSource* found;
    };
    const Case cases[] = {
        {99.999 * kSecond, nullptr}, {100 * kSecond, early}, {101.999 * kSecond, early},
        {102 * kSecond, late},       {103.5 * kSecond, late}, {104 * kSecond, nullptr},
    };
    // A file covers its start but not its end. At 102 s the early clip has ended and the late one
    // begins; at 104 s nothing is left. The block's lookup by view name must agree with the view's
    // own at each time.
    for (const Case& c : cases) {
        EXPECT_EQ(view->FindSourceAtTime(c.time), c.found) << c.time;
        EXPECT_EQ(source.GetVideoBlock()->FindSourceAtTime(L"Onboard", c.time), c.found) << c.time;
    }
    EXPECT_EQ(source.GetVideoBlock()->FindSourceAtTime(L"Other", 101 * kSecond), nullptr);
}

// Looking up a time opens only the files that start at or before it: a
// file placed later is read when first needed, so its length is the one it
// has then.
TEST_F(VideoBlockTest, ALookupLeavesFilesThatStartLaterUnopened)
{
    VideoClip first(m_folder.File(L"first.avi"), 32, 24, 10, 20);
    auto later = std::make_unique<VideoClip>(m_folder.File(L"later.avi"), 32, 24, 10, 20);
    CDataSource source;
    CVideoView* view = source.GetVideoBlock()->AddView(L"Onboard");
    CVideoSource* early = view->AddSource(NewSource(first.Path(), 0));
    CVideoSource* late = view->AddSource(NewSource(later->Path(), 10 * kSecond));
    EXPECT_EQ(view->FindSourceAtTime(1 * kSecond), early);
    // The first clip ends at 2 s and the later one starts at 10 s, so this lookup finds nothing
    // and has no need to read the later file.
    EXPECT_EQ(view->FindSourceAtTime(5 * kSecond), nullptr);
    // The old clip object is destroyed before the new one is made for the same path. Assigning
    // directly would run the old destructor after the new file had been written.
    later.reset();
    later = std::make_unique<VideoClip>(m_folder.File(L"later.avi"), 32, 24, 10, 30);
    ASSERT_TRUE(later->IsWritten());
    // With 30 frames at 10 fps the new file covers 10 s to 13 s. Had a lookup above already read
    // the 20 frames of the old one, the range would end at 12 s and this time would find nothing.
    EXPECT_EQ(view->FindSourceAtTime(12.5 * kSecond), late);
    EXPECT_EQ(late->GetDuration(), 3 * kSecond);
}

TEST_F(VideoBlockTest, OnlyExistingFilesOnLocalDrivesAreOpened)
{
    VideoClip clip(m_folder.File(L"local.avi"), 32, 24, 10, 10);
    ASSERT_TRUE(clip.IsWritten());
    const std::wstring shares[] = {
        L"\\\\server\\share\\lap.avi", L"//server/share/lap.avi", L"\\\\?\\" + clip.Path(), L"\\\\.\\NUL",
        L"http://server/lap.avi",      L"file:///C:/lap.avi",     L"local.avi",            L"C:lap.avi",
        m_folder.Path(),               m_folder.File(L"missing.avi"), L"C:\\NUL",          L"",
    };
    for (const std::wstring& path : shares) {
        EXPECT_FALSE(IsLocalVideoFile(path)) << path;
        EXPECT_EQ(ReadVideoDuration(path), 0) << path;
    }
    EXPECT_TRUE(IsLocalVideoFile(clip.Path()));
    // Ten frames at 10 fps last 1 s, so this function counts in units of 100 ns, while
    // CVideoSource::GetDuration() gives microseconds: the two differ by a factor of ten.
    EXPECT_EQ(ReadVideoDuration(clip.Path()), 10000000);
}

// A format string for snprintf as well as the file's text: %ls takes the path of the clip, and a
// literal percent sign would have to be doubled. The layout matters too, since tests compare the
// saved file with it byte for byte.
const char kVideos[] = R"(<?xml version="1.0" encoding="utf-8"?>
<LDXFile Version="1.5">
  <Videos>
    <View Name="Onboard">
      <Source FileName="%ls" TimeOrigin="1500000.000000"/>
      <Source FileName="C:\no such folder\gone.avi" TimeOrigin="-250000.500000"/>
    </View>
    <View Name="Pit">
      <Source FileName="C:\no such folder\pit.avi"/>
    </View>
  </Videos>
</LDXFile>
)";

class VideoSideFileTest : public LogFileTest {
protected:
    std::string SideFileText(const std::wstring& clip)
    {
        // The fixed text takes less than a quarter of the buffer and leaves the rest for the path;
        // snprintf would cut a longer result short.
        char text[2048];
        snprintf(text, sizeof text, kVideos, clip.c_str());
        return text;
    }
};

TEST_F(VideoSideFileTest, ViewsAndSourcesAreReadIntoTheBlockAndWrittenBackUnchanged)
{
    VideoClip clip(m_folder.File(L"onboard.avi"), 32, 24, 10, 30);
    ASSERT_TRUE(clip.IsWritten());
    const std::string text = SideFileText(clip.Path());
    // The side file has to be in the folder before Open(), which finds it by the log's name:
    // run.ldx for run.ld.
    m_folder.WriteFile(L"run.ldx", text);
    CDataSource* source = Open(SmallLog(), 0x0C, L"run.ld");
    ASSERT_NE(source, nullptr);
    CVideoBlock* block = source->GetVideoBlock();
    ASSERT_EQ(Names(*block), (std::vector<std::wstring>{L"Onboard", L"Pit"}));
    CVideoView* onboard = block->GetView(0);
    ASSERT_EQ(onboard->GetSourceCount(), 2);
    EXPECT_EQ(onboard->GetSource(0)->GetFileName(), clip.Path());
    EXPECT_EQ(onboard->GetSource(0)->GetDuration(), 3 * kSecond);
    EXPECT_EQ(onboard->GetSource(1)->GetDuration(), 0);
    // The clip starts at 1.5 s and lasts 3 s, so it covers 4 s but no longer 4.5 s, its end. The
    // second source names a missing file and covers nothing.
    EXPECT_EQ(onboard->FindSourceAtTime(4 * kSecond), onboard->GetSource(0));
    EXPECT_EQ(onboard->FindSourceAtTime(4.5 * kSecond), nullptr);
    double origin = 0;
    // The Pit source has no TimeOrigin attribute; its origin still has a time, which is 0.
    ASSERT_TRUE(block->GetView(1)->GetSource(0)->GetTimeOrigin()->GetTime(origin));
    EXPECT_EQ(origin, 0);

    // Unchanged, the file is left as it was; an edit is written from the
    // block.
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(ReadFileBytes(m_folder.File(L"run.ldx")), text);
    onboard->GetSource(1)->GetTimeOrigin()->SetTime(7 * kSecond);
    // Pit moves ahead of Onboard, so the saved file has to show the new order as well as the new
    // origin.
    block->MoveViewUp(block->GetView(1));
    ASSERT_TRUE(source->Save());
    std::string moved = ReadFileBytes(m_folder.File(L"run.ldx"));
    EXPECT_NE(moved.find("TimeOrigin=\"7000000.000000\""), std::string::npos);
    // The search minds letter case, so the file names pit.avi and onboard.avi are not taken for
    // the views.
    EXPECT_LT(moved.find("Pit"), moved.find("Onboard"));
}

TEST_F(VideoSideFileTest, VideosAloneKeepASideFileAndNoneLeaveNoSection)
{
    CDataSource* source = Open(SmallLog(), 0x0C, L"bare.ld");
    ASSERT_NE(source, nullptr);
    // The path is stored as given; no such clip is made here, and saving does not depend on it.
    source->GetVideoBlock()->AddView(L"Onboard")->AddSource(NewSource(L"C:\\v\\lap.avi", 2 * kSecond));
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(ReadFileBytes(m_folder.File(L"bare.ldx")),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<LDXFile Version=\"1.5\">\n  <Videos>\n"
              "    <View Name=\"Onboard\">\n      <Source FileName=\"C:\\v\\lap.avi\" TimeOrigin=\"2000000.000000\"/>\n"
              "    </View>\n  </Videos>\n</LDXFile>\n");
    // With its only view gone the block is empty and the side file has nothing left to hold, so
    // saving removes the file instead of writing an empty one.
    source->GetVideoBlock()->RemoveView(L"Onboard");
    ASSERT_TRUE(source->Save());
    EXPECT_FALSE(tpath(m_folder.File(L"bare.ldx")).Exists());
}

TEST_F(VideoSideFileTest, ALayersOnlyReadKeepsTheSectionAsItWasAndOpensNoFile)
{
    const std::string text = SideFileText(L"\\\\server\\share\\lap.avi");
    m_folder.WriteFile(L"layers.ldx", text);
    CDataSource* source = Open(SmallLog(), 0x04, L"layers.ld");
    ASSERT_NE(source, nullptr);
    // The block is empty because this way of opening did not read the section, not because the
    // views were removed. Saving has to tell the two apart: here the section stays, while in the
    // test above removing the last view drops it.
    EXPECT_TRUE(source->GetVideoBlock()->IsEmpty());
    ASSERT_TRUE(source->Save());
    EXPECT_EQ(ReadFileBytes(m_folder.File(L"layers.ldx")), text);
}

}  // namespace

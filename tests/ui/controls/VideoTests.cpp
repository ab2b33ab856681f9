// The video window over Wine's DirectShow with a clip the test writes: the
// probe without a window, playback, seeking by time and frame, the play
// control's slider and button, the end of the stream, and what the window
// paints without a video.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ControlHost.h"
#include "MemorySurface.h"
#include "RealInput.h"
#include "UiTestWindows.h"
#include "VideoClip.h"
#include "ui/controls/VxlVideo.h"
#include "ui/controls/VxlImage.h"
#include "ui/controls/VxlVideoControl.h"
#include "ui/window/CtrlFactory.h"

namespace {

// Drives real DirectShow graphs over clips that the tests write themselves, and compares what the
// video reports, shows and prints with values worked out from the clip. A clip of 20 frames at 10
// frames a second lasts two seconds, and the expected positions, frame numbers and slider values
// follow from that. Some tests use a bare video object or its static helpers; those that need
// playback build a PreviewFixture, which puts a preview in a shown host and hands out its video
// and play control. Playback and painting take time, so their results are awaited with PumpUntil,
// while results of direct calls are checked at once.
constexpr LONGLONG kSecond = 10000000;   // in 100 ns units

// GetTempPathW gives a folder that ends in a backslash, so the name is appended without a
// separator.
std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

TEST(VxlVideo, ProbesAFileWithoutAWindow)
{
    VideoClip clip(TempPath(L"vexlo-probe.avi"), 64, 48, 10, 20);
    ASSERT_TRUE(clip.IsWritten());
    CVxlVideo video;
    // The graph comes with the first file, not before.
    OAFilterState state = State_Running;
    EXPECT_FALSE(video.GetState(&state));
    EventProbe changes;
    // The handler is in place before the first SetFileName, so that change is counted as well.
    video.FileChangedEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
    video.SetFileName(clip.Path());
    EXPECT_TRUE(video.GetState(&state));
    EXPECT_EQ(state, State_Stopped);
    EXPECT_EQ(changes.calls, 1);
    // 20 frames at 10 frames a second make 2 s, which is 20000000 units of 100 ns.
    EXPECT_EQ(video.GetDuration(), 2 * kSecond);
    EXPECT_DOUBLE_EQ(video.GetFrameRate(), 10.0);
    EXPECT_EQ(video.GetFrameCount(), 20);
    video.SetFileName(clip.Path());
    EXPECT_EQ(changes.calls, 1);   // the same name: nothing happens
    EXPECT_EQ(changes.a, reinterpret_cast<INT_PTR>(&video));
    EXPECT_TRUE(video.IsWithinMedia());

    // Nothing to play: an unreadable file, then none.
    for (const wchar_t* name : {L"C:\\no such folder\\missing.avi", L""}) {
        // Each name differs from the one before it, so each pass raises the change event, even
        // though neither gives anything to play. With the first clip that makes the three calls
        // checked below.
        video.SetFileName(name);
        EXPECT_EQ(video.GetDuration(), 0) << name;
        EXPECT_EQ(video.GetPosition(), 0) << name;
        EXPECT_EQ(video.GetFrameCount(), 0) << name;
        EXPECT_DOUBLE_EQ(video.GetFrameRate(), 0.0) << name;
        EXPECT_FALSE(video.IsWithinMedia()) << name;
    }
    EXPECT_EQ(changes.calls, 3);
    EXPECT_FALSE(video.HasFile());
    // After the empty name the state query fails again, just as it did before the first name was
    // set.
    EXPECT_FALSE(video.GetState(&state));
}

TEST(VxlVideo, FindsWherePixelsStartAndWhereAnAspectFits)
{
    struct PixelCase {
        WORD bits;
        DWORD compression;
        DWORD colorsUsed;
        size_t offset;
    };
    // The offset is the 40 byte header plus whatever lies between it and the pixels. BI_BITFIELDS
    // adds three masks of 4 bytes (52). A colour table adds 4 bytes an entry: 16 entries give 104,
    // and a count of 0 means the full table, 256 entries at 8 bits (1064) or 16 at 4 bits (104). A
    // count set at 32 bits is honoured too: 40 + 4 * 4 = 56.
    const PixelCase pixels[] = {
        {24, BI_RGB, 0, 40},  {32, BI_RGB, 0, 40},       {32, BI_BITFIELDS, 0, 52}, {16, BI_BITFIELDS, 0, 52},
        {8, BI_RGB, 0, 1064}, {8, BI_RGB, 16, 104},      {4, BI_RGB, 0, 104},       {32, BI_RGB, 4, 56},
    };
    for (const PixelCase& c : pixels) {
        // The initialiser stops at the compression, so the remaining fields are zero until
        // biClrUsed is set from the case.
        BITMAPINFOHEADER header{sizeof(header), 64, 48, 1, c.bits, c.compression};
        header.biClrUsed = c.colorsUsed;
        EXPECT_EQ(CVxlVideo::PixelOffset(header), c.offset) << c.bits << " " << c.compression << " " << c.colorsUsed;
    }

    struct AspectCase {
        LONG aw, ah;
        RECT expected;
    };
    const RECT target{0, 0, 400, 300};
    // For 16:9 the full width of 400 needs 400 * 9 / 16 = 225 rows. The 75 rows left over are
    // halved and rounded down to 37, so the picture runs from 37 to 262. A zero on either side of
    // the aspect must not lead to a division by it.
    const AspectCase aspects[] = {
        {4, 3, {0, 0, 400, 300}},
        {16, 9, {0, 37, 400, 262}},    // 400 x 225, centred vertically
        {1, 1, {50, 0, 350, 300}},     // 300 x 300, centred horizontally
        {0, 3, {0, 0, 400, 300}},      // no aspect: the whole target
        {4, 0, {0, 0, 400, 300}},
    };
    for (const AspectCase& c : aspects) {
        const RECT place = CVxlVideo::LetterBox(target, c.aw, c.ah);
        EXPECT_EQ(place.left, c.expected.left) << c.aw << ":" << c.ah;
        EXPECT_EQ(place.top, c.expected.top) << c.aw << ":" << c.ah;
        EXPECT_EQ(place.right, c.expected.right) << c.aw << ":" << c.ah;
        EXPECT_EQ(place.bottom, c.expected.bottom) << c.aw << ":" << c.ah;
    }
}

// A preview made by name in a shown host, playing the clip.
struct PreviewFixture {
    // Members are destroyed in reverse order, so the host goes before the clip whose path its
    // video was given. The three pointers below are never deleted by the fixture.
    VideoClip clip{TempPath(L"vexlo-play.avi"), 64, 48, 10, 20};
    ControlHost host{360, 260, true};
    CVxlVideoPreview* preview = nullptr;
    CVxlVideo* video = nullptr;
    CVxlVideoControl* control = nullptr;

    // If the factory returns null or an object of another type, the constructor leaves early and
    // all three pointers stay null. A constructor can't use a fatal assertion to stop the test, so
    // each test has to check preview before it touches video or control.
    PreviewFixture()
    {
        preview = dynamic_cast<CVxlVideoPreview*>(GetCtrlFactory()->CreateWindow("CVxlVideoPreview"));
        if (!preview) return;
        preview->m_alignX.SetFromInt(3);
        preview->m_alignY.SetFromInt(3);
        preview->m_stretchX.SetFromInt(1);
        preview->m_stretchY.SetFromInt(1);
        host.Add(preview);
        host.Show();
        video = preview->GetVideo();
        control = preview->GetControl();
    }
    OAFilterState State()
    {
        // -1 is none of the filter states, so a query that writes nothing can't pass for
        // State_Stopped, which is 0.
        OAFilterState state = -1;
        video->GetState(&state);
        return state;
    }
    int Thumb() { return static_cast<int>(SendMessageW(control->GetSlider(), TBM_GETPOS, 0, 0)); }
    int ButtonImage()
    {
        // Without TBIF_BYINDEX in the mask the toolbar looks the button up by its command, not by
        // its place in the bar. The size has to be filled in, or the message fails.
        TBBUTTONINFOW info{sizeof(info), TBIF_IMAGE};
        SendMessageW(control->GetPlayControl(), TB_GETBUTTONINFOW, CVxlVideoControl::kPlayPauseCommand,
                     reinterpret_cast<LPARAM>(&info));
        return info.iImage;
    }
    RECT ButtonRect()
    {
        RECT rect{};
        // TB_GETRECT takes the command, unlike TB_GETITEMRECT, which takes an index. The rectangle
        // is in the toolbar's client coordinates.
        SendMessageW(control->GetPlayControl(), TB_GETRECT, CVxlVideoControl::kPlayPauseCommand,
                     reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
};

TEST(VxlVideo, PlaysSeeksAndReportsItsPosition)
{
    PreviewFixture f;
    ASSERT_NE(f.preview, nullptr);
    ASSERT_TRUE(f.clip.IsWritten());
    ASSERT_NE(f.video->GetHwnd(), nullptr);
    ASSERT_NE(f.control->GetSlider(), nullptr);
    // Without a file the button and slider are off.
    EXPECT_FALSE(IsWindowEnabled(f.control->GetSlider()));
    EXPECT_FALSE(SendMessageW(f.control->GetPlayControl(), TB_ISBUTTONENABLED, CVxlVideoControl::kPlayPauseCommand, 0));

    f.video->SetFileName(f.clip.Path());
    EXPECT_TRUE(IsWindowEnabled(f.control->GetSlider()));
    EXPECT_TRUE(SendMessageW(f.control->GetPlayControl(), TB_ISBUTTONENABLED, CVxlVideoControl::kPlayPauseCommand, 0));
    EXPECT_EQ(SendMessageW(f.control->GetSlider(), TBM_GETRANGEMAX, 0, 0), 1000);

    f.video->Play();
    // The position moves only once the graph is really running, so it is awaited rather than read
    // straight after Play.
    EXPECT_TRUE(PumpUntil([&] { return f.video->GetPosition() > 0; }));
    EXPECT_EQ(f.State(), State_Running);
    EXPECT_EQ(f.ButtonImage(), CVxlVideoControl::kRunningImage);
    // The timer moves the thumb while it runs.
    EXPECT_TRUE(PumpUntil([&] { return f.Thumb() > 0; }));

    f.video->Pause();
    EXPECT_EQ(f.State(), State_Paused);
    EXPECT_EQ(f.ButtonImage(), CVxlVideoControl::kPlayImage);

    struct FrameCase {
        LONGLONG frame;
        LONGLONG position;
        int thumb;
    };
    // A frame's position is frame * kSecond / 10, and the thumb is that position's share of two
    // seconds on a scale of 1000. Frame 5 is at 5000000 of 20000000 units, so the thumb stands at
    // 250. No messages are pumped between the seek and the checks, so SetFrame must have moved the
    // thumb by the time it returns.
    for (const FrameCase& c : {FrameCase{5, kSecond / 2, 250}, FrameCase{15, 3 * kSecond / 2, 750},
                               FrameCase{0, 0, 0}}) {
        f.video->SetFrame(c.frame);
        EXPECT_EQ(f.video->GetFrame(), c.frame);
        EXPECT_EQ(f.video->GetPosition(), c.position) << c.frame;
        EXPECT_EQ(f.Thumb(), c.thumb) << c.frame;
    }

    // Times in microseconds, less the offset.
    f.video->SetTimeOffset(5000000.0);
    // 6200000 less the offset of 5000000 leaves 1200000 microseconds, which is 12000000 units of
    // 100 ns and frame 12 at 10 frames a second. GetTime adds the offset back, so it returns the
    // value set here.
    f.video->SetTime(6200000.0);
    EXPECT_EQ(f.video->GetPosition(), 12 * kSecond / 10);
    EXPECT_DOUBLE_EQ(f.video->GetTime(), 6200000.0);
    EXPECT_EQ(f.video->GetFrame(), 12);

    f.video->Stop();
    EXPECT_EQ(f.State(), State_Stopped);
    EXPECT_EQ(f.video->GetPosition(), 12 * kSecond / 10);   // stopping keeps the position
}

TEST(VxlVideo, ThePlayControlsButtonAndSliderDriveTheVideo)
{
    PreviewFixture f;
    ASSERT_NE(f.preview, nullptr);
    f.video->SetFileName(f.clip.Path());
    // The name is set first because the button is disabled without a file, and a click on it would
    // then do nothing.
    const RECT button = f.ButtonRect();
    const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};

    // The slider fills what the button leaves.
    RECT strip{};
    GetClientRect(f.control->GetHwnd(), &strip);
    SIZE maximum{};
    SendMessageW(f.control->GetPlayControl(), TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&maximum));
    const RECT slider = PlacementOf(f.control->GetSlider());
    EXPECT_EQ(slider.left, maximum.cx);
    // A client rectangle starts at 0, so strip.right is the full width and the slider must reach
    // the right edge exactly.
    EXPECT_EQ(slider.right - slider.left, strip.right - maximum.cx);

    // The same point is clicked twice: the first click starts the video, the second pauses it
    // instead of stopping it. The image is read only after the state has changed.
    ClickAt(f.control->GetPlayControl(), centre);
    EXPECT_TRUE(PumpUntil([&] { return f.State() == State_Running; }));
    EXPECT_EQ(f.ButtonImage(), CVxlVideoControl::kRunningImage);
    ClickAt(f.control->GetPlayControl(), centre);
    EXPECT_TRUE(PumpUntil([&] { return f.State() == State_Paused; }));
    EXPECT_EQ(f.ButtonImage(), CVxlVideoControl::kPlayImage);

    // The tool tip of the button.
    NMTTDISPINFOW request{};
    // The request goes straight to the control, with no tool tip window as its sender, so the
    // answer must depend on the code and the command alone.
    request.hdr.hwndFrom = nullptr;
    request.hdr.idFrom = CVxlVideoControl::kPlayPauseCommand;
    request.hdr.code = TTN_GETDISPINFOW;
    SendMessageW(f.control->GetHwnd(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(request.lpszText, nullptr);
    EXPECT_STREQ(request.lpszText, L"Play/Pause");
    // TTF_DI_SETITEM makes the tool tip keep the text, so it doesn't ask again for the same
    // button.
    EXPECT_NE(request.uFlags & TTF_DI_SETITEM, 0u);

    // Moving the thumb seeks: 500 of 1000 is the middle; a playing video
    // pauses while the user moves it and plays again at the end.
    EventProbe moves;
    f.control->PositionChangedEvent.SetHandler(MakeEventHandler(&moves, &EventProbe::OnEvent));
    struct SlideCase {
        bool playing;
        int thumb;
        LONGLONG position;
    };
    for (const SlideCase& c : {SlideCase{false, 500, kSecond}, SlideCase{true, 250, kSecond / 2}}) {
        if (c.playing) {
            f.video->Play();
        } else {
            f.video->Pause();
        }
        // Counting starts after Play or Pause, so only the events of the slide itself are compared
        // with 2 below.
        moves.calls = 0;
        HWND bar = f.control->GetSlider();
        // TBM_SETPOS moves the thumb without notifying the parent, so the scroll message a drag
        // would cause is sent by hand. The thumb is set first, so the slider and the message agree
        // on the position.
        SendMessageW(bar, TBM_SETPOS, TRUE, c.thumb);
        SendMessageW(f.control->GetHwnd(), WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, c.thumb), reinterpret_cast<LPARAM>(bar));
        EXPECT_EQ(f.State(), State_Paused) << c.playing;
        EXPECT_EQ(f.video->GetPosition(), c.position) << c.playing;
        SendMessageW(f.control->GetHwnd(), WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(bar));
        // One event comes from the tracking message and one from the end of the track.
        EXPECT_EQ(moves.calls, 2) << c.playing;
        EXPECT_EQ(moves.a, reinterpret_cast<INT_PTR>(f.control));
        EXPECT_EQ(f.State(), c.playing ? State_Running : State_Paused) << c.playing;
    }
    f.video->Stop();
}

TEST(VxlVideo, FollowsTheEndOfTheStreamRules)
{
    PreviewFixture f;
    ASSERT_NE(f.preview, nullptr);
    f.video->SetFileName(f.clip.Path());
    struct Case {
        bool loop;
        int handlerAnswer;   // -1: no handler
        OAFilterState after;
    };
    const Case cases[] = {{false, -1, State_Stopped}, {true, -1, State_Running}, {false, 1, State_Running}};
    for (const Case& c : cases) {
        EventProbe ends;
        ends.answer = c.handlerAnswer;
        // A handler left from an earlier case would change the outcome of a case meant to run
        // without one, so each pass starts with none.
        f.video->CompletedEvent.Clear();
        if (c.handlerAnswer >= 0) f.video->CompletedEvent.SetHandler(MakeEventHandler(&ends, &EventProbe::OnEvent));
        f.video->SetLoop(c.loop);
        // Starting at 1.8 s leaves only 0.2 s to play before the end. It also lies beyond the
        // first second, so a position below kSecond later proves that the loop went back to the
        // start.
        f.video->SetPosition(18 * kSecond / 10);
        f.video->Play();
        // Until the end was reported and dealt with.
        const bool ended = PumpUntil([&] {
            return c.handlerAnswer >= 0 ? ends.calls > 0
                                        : (c.loop ? f.video->GetPosition() < kSecond : f.State() == State_Stopped);
        });
        EXPECT_TRUE(ended) << c.loop << " " << c.handlerAnswer << " at " << f.video->GetPosition();
        EXPECT_EQ(f.State(), c.after) << c.loop << " " << c.handlerAnswer;
        if (c.handlerAnswer >= 0) {
            EXPECT_EQ(ends.a, reinterpret_cast<INT_PTR>(f.video));
        }
        if (c.loop) {   // playing on from the start
            EXPECT_TRUE(PumpUntil([&] { return f.video->GetPosition() > 0 && f.video->GetPosition() < kSecond; }));
        }
        f.video->Stop();
    }
}

TEST(VxlVideo, PaintsTheBorderAndTheMessageWithoutAVideo)
{
    ControlHost host(300, 200, true);
    auto* video = host.Add(new CVxlVideo);
    video->m_defaultCX.SetFromInt(280);
    video->m_defaultCY.SetFromInt(180);
    host.Show();
    HWND hwnd = video->GetHwnd();
    ASSERT_NE(hwnd, nullptr);
    // Before any colour is set, the whole window must be black.
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(hwnd).CountOtherThan(RGB(0, 0, 0)) == 0; }));

    video->SetBorderColor(RGB(0, 0, 128));
    // The repaint is asked for here, so this step doesn't show whether SetBorderColor repaints by
    // itself. The message texts further down are set without such a call, so SetMessageText has to
    // bring about its own repaint.
    InvalidateRect(hwnd, nullptr, TRUE);
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(hwnd).CountOtherThan(RGB(0, 0, 128)) == 0; }));

    // A message box at the top, one line high or several.
    const COLORREF box = GetLightFaceColor();
    // Counts the rows in which the pixel 10 from the right edge has the box colour, which stands
    // for the height of the box. The pixels are captured anew on each call, so PumpUntil sees
    // every repaint.
    auto boxHeight = [&] {
        ScreenPixels pixels(hwnd);
        int rows = 0;
        for (int y = 0; y < pixels.Height(); ++y) rows += pixels.At(pixels.Width() - 10, y) == box;
        return rows;
    };
    video->SetMessageText(L"No video for this lap");
    EXPECT_TRUE(PumpUntil([&] { return boxHeight() > 0; }));
    const int single = boxHeight();
    video->SetMessageText(L"No video\nfor this lap\nor the next\nor the one after");
    EXPECT_TRUE(PumpUntil([&] { return boxHeight() > single; }));
}

} // namespace

namespace {

// A packed bitmap of 2 x 2 pixels: header, colour masks or table, pixels.
std::vector<BYTE> PackedImage(WORD bits, DWORD compression, const std::vector<DWORD>& between,
                              const std::vector<BYTE>& pixels)
{
    // The fields not listed are zero, among them biClrUsed, so an 8-bit image needs all 256 table
    // entries in between.
    BITMAPINFOHEADER header{sizeof(header), 2, 2, 1, bits, compression};
    std::vector<BYTE> packed(reinterpret_cast<BYTE*>(&header), reinterpret_cast<BYTE*>(&header) + sizeof(header));
    for (DWORD value : between) packed.insert(packed.end(), reinterpret_cast<BYTE*>(&value),
                                              reinterpret_cast<BYTE*>(&value) + sizeof(value));
    // Pixels are appended as given, so the caller must pad each row to a multiple of four bytes.
    packed.insert(packed.end(), pixels.begin(), pixels.end());
    return packed;
}

TEST(VxlVideo, DrawsPackedFramesWithMasksOrColourTables)
{
    // Every pixel of each image is the colour expected.
    const std::vector<BYTE> red32{0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0};
    // The table must have its full 256 entries, or the pixels would start earlier than the header
    // says.
    std::vector<DWORD> palette(256, 0);
    // An entry is stored as blue, green, red and a spare byte, so 0x0000C000 has 0xC0 = 192 in
    // green. A COLORREF has red lowest instead, but green is in the same place in both.
    palette[7] = 0x0000C000;   // green
    struct Case {
        const char* name;
        std::vector<BYTE> packed;
        COLORREF colour;
    };
    const Case cases[] = {
        {"32-bit", PackedImage(32, BI_RGB, {}, red32), RGB(255, 0, 0)},
        // The three masks lie between header and pixels.
        {"32-bit masks", PackedImage(32, BI_BITFIELDS, {0xFF0000, 0xFF00, 0xFF}, red32), RGB(255, 0, 0)},
        // 5-6-5 pixels of pure blue (0x001F), two per row of four bytes.
        {"16-bit masks", PackedImage(16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {0x1F, 0, 0x1F, 0, 0x1F, 0, 0x1F, 0}),
         RGB(0, 0, 255)},
        // 256 colours when the count is 0.
        {"8-bit table", PackedImage(8, BI_RGB, palette, {7, 7, 0, 0, 7, 7, 0, 0}), RGB(0, 192, 0)},
    };
    for (const Case& c : cases) {
        MemorySurface page(40, 20, RGB(1, 2, 3));
        // The 2 x 2 image is stretched over 20 x 20 pixels, so each source pixel covers 10 x 10.
        // The points (12, 3) and (28, 17) fall in opposite corners and so test two different
        // source pixels, one from each row.
        ASSERT_TRUE(CVxlVideo::DrawPackedImage(page, c.packed.data(), RECT{10, 0, 30, 20})) << c.name;
        EXPECT_EQ(page.Pixel(12, 3), c.colour) << c.name;
        EXPECT_EQ(page.Pixel(28, 17), c.colour) << c.name;
        EXPECT_EQ(page.Pixel(5, 10), RGB(1, 2, 3)) << c.name;   // outside the target
    }
}

TEST(VxlVideo, DrawsTheCurrentFrameForPrinting)
{
    PreviewFixture f;
    ASSERT_NE(f.preview, nullptr);
    f.video->SetFileName(f.clip.Path());
    f.video->Pause();
    for (int frame : {5, 12}) {
        f.video->SetFrame(frame);
        PumpMessages();
        RECT client{};
        GetClientRect(f.video->GetHwnd(), &client);
        MemorySurface page(client.right, client.bottom, RGB(1, 2, 3));
        // GTEST_SKIP returns from the test at once, so the Stop at the end isn't reached and the
        // fixture's destruction ends the playback.
        if (!f.video->DrawCurrentImage(page)) GTEST_SKIP() << "the renderer gives no current frame";
        // The centre is inside the picture even where bars are left around it to keep its aspect.
        EXPECT_EQ(page.Pixel(client.right / 2, client.bottom / 2), FrameColour(frame)) << frame;
    }
    f.video->Stop();
}

// Printing gives what the window shows: the message box over the border
// colour without a file; with one, its frame, or (where the renderer gives
// no current frame) the border colour alone.
TEST(VxlVideo, PrintsItsFrameOrWhatItShowsWithoutOne)
{
    PreviewFixture f;
    ASSERT_NE(f.preview, nullptr);
    const COLORREF border = RGB(0, 0, 128);
    f.video->SetBorderColor(border);
    f.video->SetMessageText(L"No video at this cursor position");
    PumpMessages();
    RECT client{};
    GetClientRect(f.video->GetHwnd(), &client);
    // Both points are 10 pixels from the right edge. One is near the top, where the message box
    // lies, and the other near the bottom, where only the border colour shows.
    const POINT inBox{client.right - 10, 6}, below{client.right - 10, client.bottom - 6};
    {
        MemorySurface page(client.right, client.bottom, RGB(1, 2, 3));
        // The page starts in a colour that is neither the box nor the border, so a spot that Print
        // leaves out fails the checks.
        f.video->Print(page);
        EXPECT_EQ(page.Pixel(inBox.x, inBox.y), GetLightFaceColor());
        EXPECT_EQ(page.Pixel(below.x, below.y), border);
    }
    f.video->SetFileName(f.clip.Path());
    f.video->Pause();
    f.video->SetFrame(5);
    PumpMessages();
    MemorySurface probe(client.right, client.bottom, RGB(1, 2, 3));
    // A separate surface finds out whether the renderer gives a current frame. The expected result
    // of Print follows from that, so the test checks something in both situations instead of being
    // skipped.
    const bool frames = f.video->DrawCurrentImage(probe);
    MemorySurface page(client.right, client.bottom, RGB(1, 2, 3));
    f.video->Print(page);
    const COLORREF middle = page.Pixel(client.right / 2, client.bottom / 2);
    EXPECT_EQ(middle, frames ? FrameColour(5) : border);
    if (!frames) {
        EXPECT_EQ(page.Pixel(inBox.x, inBox.y), border) << "the message shows over a file";
    }
    f.video->Stop();
}

TEST(VxlVideo, AsksRoomForItsPlayControlOnceWhileNotifyingIt)
{
    PreviewFixture f;
    ASSERT_NE(f.preview, nullptr);
    f.video->SetFileName(f.clip.Path());
    f.video->m_defaultCX.SetFromInt(0);
    f.video->m_defaultCY.SetFromInt(0);
    SIZE notifying{};
    SIZE again{};
    SIZE alone{};
    f.video->CalcDefaultSize();
    f.video->GetDefaultSize(&notifying);
    // Nothing changes between the two calculations, so height added to an earlier result would
    // show up here as a larger cy.
    f.video->CalcDefaultSize();
    f.video->GetDefaultSize(&again);
    EXPECT_EQ(again.cy, notifying.cy);   // added once, not per layout

    f.video->SetNotifyController(false);
    EXPECT_FALSE(f.control->IsVisible());
    f.video->CalcDefaultSize();
    f.video->GetDefaultSize(&alone);
    // Turning the notification off hides the control and gives back exactly its height, while the
    // width stays the same.
    EXPECT_EQ(notifying.cy - alone.cy, CVxlVideo::kControlHeight);
    EXPECT_EQ(notifying.cx, alone.cx);
    f.video->SetNotifyController(true);
    EXPECT_TRUE(f.control->IsVisible());
}

} // namespace

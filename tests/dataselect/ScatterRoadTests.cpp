// The scatter plot in the real Vexlo.Delvarer.dll: a new Circuit project, a
// log opened through the program's dialog, Add > Scatter Plot, the plot's
// X and colour channels and trend line given through its stored settings,
// a Y channel added from the Channels dock, and a capture of what it draws.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

#include "Installation.h"
#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "ScreenPicture.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"

namespace {

constexpr int kAddScatter = 13670;

// Twenty seconds at 10 Hz with three laps: "Speed", a "Lateral" that follows
// it with some spread, and a "Throttle" that colours the points.
std::string ScatterLog()
{
    std::vector<int16_t> beacons(200, 0);
    uint32_t count = 0;
    for (int at : {0, 60, 130}) {
        const std::vector<int16_t> words = BeaconWords(++count, static_cast<uint16_t>(at * 100), 1);
        std::copy(words.begin(), words.end(), beacons.begin() + at);
    }
    LdTestLog log;
    log.venue = "Spa";
    log.venueSection = false;
    auto channel = [](uint16_t id, const char* name, auto value) {
        LdTestChannel c;
        c.id = id;
        c.name = name;
        c.rate = 10;
        for (int i = 0; i < 200; ++i) c.samples.push_back(static_cast<int16_t>(value(i)));
        return c;
    };
    log.channels = {channel(1, "Speed", [](int i) { return 100 + 80 * std::sin(i * 0.1); }),
                    channel(3, "Lateral", [](int i) { return 20 + 0.5 * (100 + 80 * std::sin(i * 0.1)) + 15 * std::sin(i * 1.7); }),
                    channel(4, "Throttle", [](int i) { return (i * 7) % 100; }),
                    LdTestChannel{}};
    log.channels.back().id = 110;
    log.channels.back().name = "Beacon";
    log.channels.back().rate = 10;
    log.channels.back().samples = beacons;
    return LdTestFile(log).Bytes();
}

class ScatterRoad : public ProgramRoad {
protected:
    std::string Log() const override { return ScatterLog(); }
    // A new Circuit project with the log open and its channels listed; null
    // when a step fails.
    CDelvarSession* NewProjectWithLog()
    {
        CDelvarSession* session = NewCircuitProject(1200, 900);
        if (!session || !OpenLogThroughDialog(L"")) return nullptr;
        const ChannelsParts parts = ChannelsWindowParts();
        return parts.list && PumpUntil([&] { return ChannelRow(parts.list, L"Lateral") >= 0; }) ? session : nullptr;
    }
    // "Lateral" from the Channels dock onto the active plot, then the plot
    // drawn; the colours it shows (none when its window is not shown).
    std::set<COLORREF> DropLateralAndDraw(IControl* plot)
    {
        const ChannelsParts parts = ChannelsWindowParts();
        PressEnterOnChannel(parts.list, ChannelRow(parts.list, L"Lateral"));
        HWND window = plot->GetWindow();
        if (!window || !IsWindowVisible(window)) return {};
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump(20);
        const Picture picture = Grab(window);
        return {picture.pixels.begin(), picture.pixels.end()};
    }
};

// The plot's settings as its stored chunk gives them.
void LoadSettings(IControl* plot)
{
    CMemBlobStream stream;
    auto* writer = new CMemBlobChunkWriter("Control", stream);
    writer->WriteInt("Version", 2);
    writer->WriteStringW("XChannel", L"Speed");
    writer->WriteStringW("ZChannel", L"Throttle");
    writer->WriteBool("ShowGradient", true);
    writer->WriteBool("ShowRegEquation", true);
    writer->WriteInt("Style", 1);
    writer->WriteInt("RegressionType", 0);
    writer->WriteInt("RegressionParam", 0);
    writer->WriteInt("TileMode", 0);
    writer->Release();
    stream.Rewind();
    auto* reader = new CMemBlobChunkReaderRoot(stream);
    plot->LoadFrom(reader);
    reader->Release();
}

} // namespace

TEST_F(ScatterRoad, AddScatterPlotDropAChannelAndCaptureItsColouredPointsLegendAndTrendLine)
{
    CDelvarSession* session = NewProjectWithLog();
    ASSERT_NE(session, nullptr);

    // The new plot's properties dialog opens at once: the user cancels it.
    bool dialogShown = false;
    std::thread user([&] {
        HWND properties = modal::WaitForDialog(L"Scatter Plot Properties");
        dialogShown = properties != nullptr;
        if (properties) PostMessageW(properties, WM_COMMAND, IDCANCEL, 0);
    });
    PostMessageW(frame->GetHwnd(), WM_COMMAND, MAKEWPARAM(kAddScatter, 0), 0);
    auto* sheet = dynamic_cast<IComponentSheet*>(session->GetActiveWorksheet());
    ASSERT_NE(sheet, nullptr);
    CWorksheet* worksheet = sheet->GetComponentWorksheet();
    IControl* plot = nullptr;
    const bool added = PumpUntil([&] { return worksheet->FindControl(L"Scatter Plot [1]", &plot) && plot; });
    user.join();
    ASSERT_TRUE(added);
    EXPECT_TRUE(dialogShown);
    Pump(20);
    EXPECT_STREQ("Vexlo.Scatter", plot->GetTypeName());
    LoadSettings(plot);

    // "Lateral" from the Channels dock onto the active plot: points in the
    // colours of several bands, beside the frame, grid, text and the trend
    // line's colour.
    EXPECT_GE(DropLateralAndDraw(plot).size(), 12u);
    EXPECT_TRUE(SavePng(plot->GetWindow(), TestProgramFolder() + L"\\scatter-plugin.png"));
    plot->Release();
}

// Each graph kind added twice through the Add menu while a log is shown: the
// second takes the next number beside the first, and the second scatter
// plot takes its own X channel and draws its points.
TEST_F(ScatterRoad, EachGraphKindAddedTwiceTakesTheNextNumber)
{
    CDelvarSession* session = NewProjectWithLog();
    ASSERT_NE(session, nullptr);
    // The worksheet keeps each component added.
    auto AddOne = [&](int command, const wchar_t* caption, const wchar_t* name) {
        IControl* control = AddComponent(session, command, caption, name);
        if (control) control->Release();
        return control;
    };

    IControl* first = AddOne(kAddScatter, L"Scatter Plot Properties", L"Scatter Plot [1]");
    ASSERT_NE(first, nullptr);
    LoadSettings(first);
    IControl* second = AddOne(kAddScatter, L"Scatter Plot Properties", L"Scatter Plot [2]");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    LoadSettings(second);
    // "Lateral" from the Channels dock onto the new plot, which has the focus.
    EXPECT_GE(DropLateralAndDraw(second).size(), 12u);

    struct Case {
        int command;
        const wchar_t* caption;
        const wchar_t* first;
        const wchar_t* second;
    };
    const Case cases[] = {
        {profile_cmd::kAddHistogram, L"Histogram Properties", L"Histogram [1]", L"Histogram [2]"},
        {profile_cmd::kAddFft, L"FFT Properties", L"FFT [1]", L"FFT [2]"},
        {profile_cmd::kAddTimeDistance, L"Time/Distance Graph Properties", L"Time/Distance [1]", L"Time/Distance [2]"},
        {profile_cmd::kAddTimeReport, L"Time Report Properties", L"Report [1]", L"Report [2]"},
        {profile_cmd::kAddChannelReport, L"Channel Report Properties", L"Report [3]", L"Report [4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        IControl* one = AddOne(c.command, c.caption, c.first);
        IControl* two = AddOne(c.command, c.caption, c.second);
        ASSERT_TRUE(one && two);
        EXPECT_NE(one, two);
        EXPECT_TRUE(IsWindowVisible(two->GetWindow()));
    }
}

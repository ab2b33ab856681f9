// A test host that plays the simulator: it loads the real Telvane.dll, finds
// it through its four exports, and calls the descriptor and the processor
// through their tables of virtual operations by slot number, as the
// simulator does. The logs the plug-in writes are opened with the suite's
// own log reader.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "DetailText.h"
#include "ExpectedSettingsFile.h"
#include "Installation.h"
#include "LogFileTestSupport.h"
#include "MessagePump.h"
#include "RealInput.h"
#include "TelvaneTestSupport.h"
#include "data/ChannelDescriptor.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/IDataType.h"
#include "data/ldfile/LogFileReader.h"

namespace {

// Calls slot `slot` (counted from 1) of an object's table of virtual
// operations with the object as the first argument.
template <typename R, typename... A>
R CallSlot(void* object, int slot, A... args)
{
    void** table = *static_cast<void***>(object);
    using Operation = R (*)(void*, A...);
    return reinterpret_cast<Operation>(table[slot - 1])(object, args...);
}

// The simulator's operations on the processor, by slot.
enum Slot {
    kDelete = 1, kRelease = 2, kInfo = 3, kStartup = 7, kShutdown = 8, kEnterRealtime = 9, kExitRealtime = 10,
    kTelemetryOld = 12, kTelemetry = 25, kSessionRecord = 27,
};

// Telvane.dll from the test executable's folder, unloaded afterwards so the
// next test starts with the library's state afresh.
class TelvaneDll {
public:
    TelvaneDll()
    {
        m_module = LoadLibraryW((TestProgramFolder() + L"\\Telvane.dll").c_str());
    }
    ~TelvaneDll()
    {
        if (m_module) FreeLibrary(m_module);
    }
    TelvaneDll(const TelvaneDll&) = delete;
    TelvaneDll& operator=(const TelvaneDll&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    template <typename F>
    F Export(const char* name) const
    {
        return reinterpret_cast<F>(GetProcAddress(m_module, name));
    }
    void* Info(unsigned index) const { return Export<void* (*)(unsigned)>("GetPluginObjectInfo")(index); }
    // A new processor from the descriptor's create operation.
    void* Create() const { return CallSlot<void*>(Info(0), 8); }

private:
    HMODULE m_module = nullptr;
};

void Drive(void* processor, const telemetry::Record& record)
{
    CallSlot<void>(processor, kTelemetry, static_cast<const void*>(record.data()));
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

class PluginHostTest : public LogFileTest {
protected:
    CurrentFolder m_current;
};

TEST(PluginHost, ExportsDescriptorAndProcessorSlots)
{
    CurrentFolder current;
    TelvaneDll dll;
    ASSERT_TRUE(dll.Loaded());
    EXPECT_STREQ(dll.Export<const char* (*)()>("GetPluginName")(), "Telvane - v1.3.0");
    EXPECT_EQ(dll.Export<unsigned (*)()>("GetPluginVersion")(), 4u);
    EXPECT_EQ(dll.Export<unsigned (*)()>("GetPluginObjectCount")(), 1u);
    EXPECT_EQ(dll.Info(1), nullptr);
    void* info = dll.Info(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(dll.Info(0), info);

    EXPECT_STREQ(CallSlot<const char*>(info, 2), "InternalsPlugin");
    EXPECT_STREQ(CallSlot<const char*>(info, 3), "Telvane - v1.3.0 - InternalsPlugin");
    EXPECT_STREQ(CallSlot<const char*>(info, 4), "Telemetry Exporter");
    EXPECT_EQ(CallSlot<unsigned>(info, 5), 9u);
    EXPECT_STREQ(CallSlot<const char*>(info, 6), "Internals");
    EXPECT_EQ(CallSlot<unsigned>(info, 7), 3u);

    void* processor = dll.Create();
    ASSERT_NE(processor, nullptr);
    EXPECT_EQ(CallSlot<void*>(processor, kInfo), info);
    EXPECT_EQ(CallSlot<unsigned>(processor, 4), 0u);
    EXPECT_EQ(CallSlot<void*>(processor, 5, "name"), nullptr);
    EXPECT_EQ(CallSlot<void*>(processor, 6, 0u), nullptr);
    struct Answer { int slot; bool value; } answers[] = {{11, true}, {13, false}, {15, false}, {21, true}};
    for (const Answer& a : answers) EXPECT_EQ(CallSlot<bool>(processor, a.slot), a.value) << "slot " << a.slot;
    EXPECT_FALSE((CallSlot<bool, void*, void*>(processor, 19, nullptr, nullptr)));
    EXPECT_FALSE((CallSlot<bool, void*>(processor, 20, nullptr)));
    EXPECT_FALSE((CallSlot<bool, void*>(processor, 28, nullptr)));
    telemetry::Record blank{};
    for (int slot : {14, 16, 22, 26}) CallSlot<void, const void*>(processor, slot, blank.data());
    for (int slot : {17, 18, 23, 24}) CallSlot<void>(processor, slot);
    // Release runs Shutdown; a Shutdown with nothing started leaves nothing to stop.
    CallSlot<void>(processor, kRelease);
    CallSlot<void*>(processor, kDelete, 1u);
}

TEST(PluginHost, FirstRunCreatesTheSettingsFile)
{
    CurrentFolder current;
    TelvaneDll dll;
    ASSERT_TRUE(dll.Loaded());
    void* processor = dll.Create();
    CallSlot<void>(processor, kStartup);
    EXPECT_EQ(ReadBytes(current.File("Telvane.ini")), kExpectedSettingsFile);
    EXPECT_FALSE(FileExists(current.File("Telvane.log")));   // debug file off by default
    CallSlot<void>(processor, kShutdown);
    CallSlot<void*>(processor, kDelete, 1u);
}

TEST(PluginHost, RestoredCommentsKeepAUsersLayout)
{
    CurrentFolder current;
    // A user's file: comments of their own, groups in another order, an
    // edited comment, a missing one, a variable the plug-in does not know.
    WriteBytes(current.File("Telvane.ini"),
               "; my settings\r\n"
               "[Logging Options]\r\n"
               "Sample Rate = 20 ; faster\r\n"
               "My Own = 7\r\n"
               "\r\n"
               "; keep me\r\n"
               "[Miscellaneous]\r\n"
               "Restore Ini Comments=1\r\n");
    TelvaneDll dll;
    ASSERT_TRUE(dll.Loaded());
    void* processor = dll.Create();
    CallSlot<void>(processor, kStartup);
    const std::string expected =
        "; my settings\r\n"
        "[Logging Options]\r\n"
        "Sample Rate = 20   ; Samples per second.  Supported rates are: 1, 2, 5, 10, 20, 50, and 100\r\n"
        "My Own = 7\r\n"
        "\r\n"
        "; keep me\r\n"
        "[Miscellaneous]\r\n"
        "Restore Ini Comments=1  ; 1 = Restore original comments in this file on every load of the plugin, 0 = "
        "Don't\r\n";
    EXPECT_EQ(ReadBytes(current.File("Telvane.ini")), expected);
    CallSlot<void>(processor, kShutdown);
    CallSlot<void*>(processor, kDelete, 1u);
}

// The settings of a drive: logging on from the start, every file written,
// the debug log on, the output folder named after the vehicle, one channel
// off and one renamed.
std::string DriveSettings()
{
    std::string ini = kExpectedSettingsFile;
    ini = Replace(ini, "Logging Active On Startup=0", "Logging Active On Startup=1");
    ini = Replace(ini, "Write CSV File=0", "Write CSV File=1");
    ini = Replace(ini, "Write Debug File=0", "Write Debug File=1");
    ini = Replace(ini, "Log File Output Path=\"UserData\\LOG\\Vexlo\"", "Log File Output Path=\"Logs\\<Vehicle>\"");
    ini = Replace(ini, "Eng Oil Temp=\"1\"", "Eng Oil Temp=\"0\"");
    ini = Replace(ini, "Throttle Position=\"1\"", "Throttle Position=\"1[Alias]Throttle[/ALIAS]\"");
    return ini;
}

constexpr float kStep = 0.0125f;     // simulator updates 80 times a second
constexpr int kSteps = 320;          // four seconds
constexpr float kInterval = 1000.0f / (10 * 1024.0f);

// The simulator's record at update i: engine speed rising by 1000 rpm a
// second, half a g sideways, laps completed at 2.05 s and 3.55 s (between
// two periodic samples).
telemetry::Record DriveRecord(int i)
{
    const float t = kStep * static_cast<float>(i);
    const int lap = i >= 284 ? 2 : i >= 164 ? 1 : 0;
    const float lapStart = lap == 2 ? 103.55f : lap == 1 ? 102.05f : 100.0f;
    return RecordBuilder()
        .Float(telemetry::kDeltaTime, kStep)
        .Int(telemetry::kLapNumber, lap)
        .Float(telemetry::kLapStartTime, lapStart)
        .Text(telemetry::kVehicleName, "../../x.y")
        .Text(telemetry::kTrackName, "..\\..\\Win*dows?")
        .Int(telemetry::kGear, 3)
        .Float(telemetry::kEngineRpm, 1000.0f + 1000.0f * t)
        .Float(telemetry::kClutchRpm, 900.0f)
        .Float(0xA4, 4.903325f)
        .Get();
}

TEST_F(PluginHostTest, DriveWritesLogsThatOurReaderOpens)
{
    WriteBytes(m_current.File("Telvane.ini"), DriveSettings());
    TelvaneDll dll;
    ASSERT_TRUE(dll.Loaded());
    void* processor = dll.Create();
    CallSlot<void>(processor, kStartup);
    std::array<uint8_t, 200> session{};
    std::memcpy(session.data() + 100, "A*Driver?", 9);
    CallSlot<void, const void*>(processor, kSessionRecord, session.data());
    CallSlot<void>(processor, kEnterRealtime);
    for (int i = 0; i <= kSteps; ++i) Drive(processor, DriveRecord(i));
    CallSlot<void>(processor, kExitRealtime);
    CallSlot<void>(processor, kShutdown);
    CallSlot<void*>(processor, kDelete, 1u);

    // The names from the simulator became safe components inside the
    // configured folder.
    const std::string folder = m_current.File("Logs\\______x_y");
    const std::regex name(R"(______Win_dows_-\d{4}_\d\d_\d\d_\d\d_\d\d_\d\d-stint1\.(ld|ldx|csv))");
    for (const char* pattern : {"*.ld", "*.ldx", "*.csv"}) {
        const std::vector<std::string> files = ListFiles(folder, pattern);
        ASSERT_EQ(files.size(), 1u) << pattern;
        EXPECT_TRUE(std::regex_match(files[0], name)) << files[0];
    }
    EXPECT_EQ(ListFiles(m_current.Path(), "*").size(), 3u);   // Telvane.ini, Telvane.log, Logs
    const std::string log = ReadBytes(m_current.File("Telvane.log"));
    for (const char* line : {": INFO: Telvane v1.3.0.0 Started\r\n", ": INFO: Entered Realtime\r\n",
                             ": INFO: Collecting data.\r\n", ": INFO: Exited Realtime\r\n",
                             ": INFO: Processing stint.\r\n", ": WARNING: Could not determine version of rFactor\r\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(log.find("ERROR"), std::string::npos) << log;

    const std::string base = folder + "\\" + ListFiles(folder, "*.ld")[0].substr(0, ListFiles(folder, "*.ld")[0].size() - 3);
    CDataSource* source = OpenPath(std::wstring(base.begin(), base.end()) + L".ld");
    ASSERT_NE(source, nullptr);
    CDataLayer* main = source->GetLayer(tstring());
    ASSERT_NE(main, nullptr);

    // Records every interval from 0 to 40 intervals (4.0 s), record j at
    // position j.
    const size_t n = 41;
    auto* rpm = main->FindChannel(CQualifiedName("Engine RPM"));
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(dynamic_cast<vxlver0::CLogFileReader::CMeasuredChannel&>(*rpm).GetRecord().GetUnitField(), "rpm     ");   // padded to its field
    auto* speed = main->FindChannel(CQualifiedName("Ground Speed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->GetDescriptor()->GetDisplayUnitName(), "km/h");
    const std::vector<float> rpmValues = ChannelValues(rpm);
    ASSERT_EQ(rpmValues.size(), n);
    for (size_t j = 0; j < n; ++j) EXPECT_NEAR(rpmValues[j], 1000.0 + 1000.0 * j * kInterval, 0.51) << j;
    auto* lateral = main->FindChannel(CQualifiedName("G Force Lat"));
    ASSERT_NE(lateral, nullptr);
    const std::vector<float> lateralValues = ChannelValues(lateral);
    ASSERT_EQ(lateralValues.size(), n);
    for (size_t j = 0; j < n; ++j) EXPECT_NEAR(lateralValues[j], 0.5, 0.0001) << j;

    EXPECT_NE(main->FindChannel(CQualifiedName("Throttle")), nullptr);
    EXPECT_EQ(main->FindChannel(CQualifiedName("Throttle Position")), nullptr);
    EXPECT_EQ(main->FindChannel(CQualifiedName("Eng Oil Temp")), nullptr);
    EXPECT_EQ(main->FindChannel(CQualifiedName("Time")), nullptr);

    // Laps at 2.05 s and 3.55 s: the out lap, a lap of 1.5 s and the in lap.
    EXPECT_EQ(DetailText(source, L"Total Laps"), L"3");
    EXPECT_EQ(DetailText(source, L"Fastest Lap"), L"1");
    EXPECT_EQ(DetailText(source, L"Driver"), L"A*Driver?");

    const std::string ldx = ReadBytes(base + ".ldx");
    std::smatch marker;
    ASSERT_TRUE(std::regex_search(ldx, marker, std::regex(R"re(Flags="77" Time="(\d{7}\.\d{6})"/>\r\n)re"))) << ldx;
    EXPECT_NEAR(std::stod(marker[1]), 2050000.0, 100.0);
    EXPECT_NE(ldx.find("<String Id=\"Fastest Lap\" Value=\"1\"/>"), std::string::npos);
    EXPECT_NE(ldx.find("<String Id=\"Total Laps\" Value=\"3\"/>"), std::string::npos);
    EXPECT_NE(ldx.find("<String Id=\"Vehicle Desc\" Value=\"../../x.y\"/>"), std::string::npos);

    const std::string csv = ReadBytes(base + ".csv");
    EXPECT_EQ(csv.find("\"Format\",\"Vexlo CSV File\"\r\n\"Venue\",\"..\\..\\Win*dows?\"\r\n"), 0u);
    EXPECT_NE(csv.find("\"Sample Rate\",\"10.2400\"\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\"Beacon Markers\",\"2.050, 3.550\"\r\n\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\"sec\",\"\",\"rpm\",\"rpm\",\"C\",\"\","), std::string::npos);   // Eng Oil Temp left out
    size_t lines = 0;
    for (size_t at = csv.find("\r\n\r\n", csv.find("\"Time\",\"Gear\"")) + 4; at < csv.size(); at = csv.find("\r\n", at) + 2) {
        ++lines;
    }
    EXPECT_EQ(lines, n);
    EXPECT_NE(csv.find("\r\n\"0.0977\",\"3\",\"1098\","), std::string::npos);
}

TEST(PluginHost, WithoutOverlaysTheDisplayTurnsItselfOffAndLoggingGoesOn)
{
    CurrentFolder current;
    // A hostile settings file besides: an oversized binary number, a line
    // that is no variable and a duplicate group must not end the host.
    std::string ini = kExpectedSettingsFile;
    ini = Replace(ini, "Show OSD=0", "Show OSD=1");
    ini = Replace(ini, "Write Debug File=0", "Write Debug File=1");
    ini = Replace(ini, "Logging Active On Startup=0", "Logging Active On Startup=1");
    ini = Replace(ini, "[Miscellaneous]\r\n", "[Miscellaneous]\r\nBits=0b111111111111111111111111111111111\r\n");
    ini += "garbage line\r\n[Miscellaneous]\r\n";
    WriteBytes(current.File("Telvane.ini"), ini);
    TelvaneDll dll;
    ASSERT_TRUE(dll.Loaded());
    void* processor = dll.Create();
    CallSlot<void>(processor, kStartup);
    CallSlot<void>(processor, kEnterRealtime);
    for (int i = 0; i <= 40; ++i) Drive(processor, DriveRecord(i));
    CallSlot<void>(processor, kExitRealtime);
    CallSlot<void>(processor, kShutdown);
    CallSlot<void*>(processor, kDelete, 1u);
    const std::string log = ReadBytes(current.File("Telvane.log"));
    const bool overlay = log.find("INFO:  Using pixel format index ") != std::string::npos;
    const bool noOverlay = log.find("INFO: Could Not Initialize OSD Renderer.\r\n") != std::string::npos;
    EXPECT_TRUE(overlay != noOverlay) << log;
    EXPECT_EQ(ListFiles(current.File("UserData\\LOG\\Vexlo"), "*.ld").size(), 1u) << log;
}

// The simulator's window: real key presses reach the plug-in's keyboard hook
// on this thread.
TEST(PluginHost, ControlMTogglesLoggingThroughTheKeyboardHook)
{
    CurrentFolder current;
    HWND window = CreateWindowExW(0, L"STATIC", L"simulator", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    PumpFor(100);
    if (GetForegroundWindow() != window) {
        DestroyWindow(window);
        GTEST_SKIP() << "the test window cannot take the keyboard focus";
    }
    TelvaneDll dll;
    ASSERT_TRUE(dll.Loaded());
    void* processor = dll.Create();
    CallSlot<void>(processor, kStartup);   // logging off by default
    CallSlot<void>(processor, kEnterRealtime);
    for (int i = 0; i <= 40; ++i) Drive(processor, DriveRecord(i));
    SendKey(VK_CONTROL, false);
    SendKey('M', false);
    SendKey('M', true);
    SendKey(VK_CONTROL, true);
    PumpFor(300);
    for (int i = 41; i <= 120; ++i) Drive(processor, DriveRecord(i));
    CallSlot<void>(processor, kExitRealtime);
    CallSlot<void>(processor, kShutdown);
    CallSlot<void*>(processor, kDelete, 1u);
    DestroyWindow(window);
    // Only the records after the toggle were logged: one stint of 1 s.
    const std::vector<std::string> logs = ListFiles(current.File("UserData\\LOG\\Vexlo"), "*.ld");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("-stint1"), std::string::npos);
}

}  // namespace

// The device programs' version codes, the choice of an installed program
// for a log's version, the download status file and the default program
// of an engine-control unit, from tables worked out by hand.
#include <gtest/gtest.h>

#include "core/TextConversion.h"
#include "dataselect/devices/DeviceStatus.h"

TEST(DeviceVersions, CodesAreTheMajorAndTheFirstDigitAfterThePoint)
{
    const struct {
        const wchar_t* text;
        int code;
    } cases[] = {{L"3.41", 34}, {L"4.0", 40}, {L"4.00", 40}, {L"3", 30}, {L"3.", 30}, {L"", 0}, {L"x", 0}, {L"12.5", 125}};
    for (const auto& c : cases) EXPECT_EQ(DeviceVersionCode(c.text), c.code) << ToUtf8(c.text);
    EXPECT_EQ(DigitsToVersion(L'1', L'2'), 12);
    EXPECT_EQ(DigitsToVersion(L'0', L'5'), 5);
    EXPECT_EQ(DigitsToVersion(L'.', L'2'), -1);
}

TEST(DeviceVersions, ALogUsesItsVersionOrTheNextNewerProgramOfItsGeneration)
{
    const std::vector<DeviceProgramEntry> corvane = {{L"Kesh", L"Kesh", L"3.41", L"C:\\C341\\Corvane.exe"},
                                                     {L"Kesh", L"Kesh2", L"4.00", L"C:\\C400\\Corvane.exe"}};
    const struct {
        int code;
        bool dash;
        const wchar_t* program;
    } cases[] = {
        {33, true, L"C:\\C341\\Corvane.exe"},   // 3.30 takes the 3.41 program
        {34, true, L"C:\\C341\\Corvane.exe"},
        {35, true, L""},                         // 3.50: the next is a new generation
        {40, true, L"C:\\C400\\Corvane.exe"},
        {35, false, L"C:\\C400\\Corvane.exe"},  // engine units know no generations
        {41, true, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindDeviceProgram(corvane, c.code, c.dash), c.program) << c.code << (c.dash ? " dash" : " ecu");
}

TEST(DeviceStatusFile, DashStatusGivesThePathOfStatusZeroOnly)
{
    const struct {
        const char* bytes;
        const wchar_t* path;
    } cases[] = {
        {"0,C:\\Logs\\a.ld", L"C:\\Logs\\a.ld"},
        {"0,C:\\Logs\\a.ld\r\n", L"C:\\Logs\\a.ld"},
        {"0,C:\\Logs\\a,b.ld", L"b.ld"},   // the dash reader cuts at a comma in the path
        {"1,C:\\Logs\\a.ld", L""},
        {"", L""},
        {"x,C:\\a.ld", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadDashStatus(c.bytes), c.path) << c.bytes;
}

TEST(DeviceStatusFile, EcuStatusGivesAPathOrTheProgramAnotherUnitNeeds)
{
    const struct {
        const char* bytes;
        int status;
        const wchar_t* path;
        const wchar_t* type;
        const wchar_t* version;
    } cases[] = {
        {"0,C:\\Logs\\a,b.ld\n", 0, L"C:\\Logs\\a,b.ld", L"", L""},
        {"12,whatever", 12, L"", L"", L""},
        {"4,Zorvik,V1.2", 4, L"", L"Zorvik", L"V1.2"},
        {"4,Zorvik", -1, L"", L"", L""},   // a short status 4 names no program
        {"4,,V1.2", -1, L"", L"", L""},
        {"", -1, L"", L"", L""},
    };
    for (const auto& c : cases) {
        const EcuStatus read = ReadEcuStatus(c.bytes);
        EXPECT_EQ(read.status, c.status) << c.bytes;
        EXPECT_EQ(read.path, c.path) << c.bytes;
        EXPECT_EQ(read.deviceType, c.type) << c.bytes;
        EXPECT_EQ(read.versionText, c.version) << c.bytes;
    }
}

// Types and versions from a log or a status file name a folder below
// C:\Vexlo only when they are the units' own names and digits.
TEST(DeviceStatusFile, TheDefaultEcuProgramTakesKnownPlainNamesOnly)
{
    const struct {
        const wchar_t* type;
        const wchar_t* version;
        bool fromStatus;
        const wchar_t* program;
    } cases[] = {
        {L"Zorvik", L"V1.2", true, L"C:\\Vexlo\\Zorvik-v12\\Bexa.exe"},
        {L"Zorvik", L"1.5", false, L"C:\\Vexlo\\Zorvik-v15\\Bexa.exe"},
        {L"Quazel", L"V0.5", true, L"C:\\Vexlo\\Quazel-v05\\Bexa.exe"},
        {L"..\\..\\Windows\\System32\\cmd", L"V1.2", true, L""},
        {L"Zorvik\\..\\..\\x", L"V1.2", true, L""},
        {L"zorvik", L"V1.2", true, L""},
        {L"Zorvik", L"V1", true, L""},      // too short for two characters
        {L"Zorvik", L"V./.\\", true, L""},  // not digits
        {L"Kesh", L"3.41", false, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultEcuProgram(c.type, c.version, c.fromStatus), c.program) << ToUtf8(c.type) << " " << ToUtf8(c.version);
}

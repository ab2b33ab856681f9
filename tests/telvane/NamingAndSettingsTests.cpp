/*
 * Checks how text from the simulator becomes file names and folders, and how the settings file is
 * created and read. The naming tests load a stint's values into shared placeholder state, which
 * the name and path expanders then read. The settings tests write Telvane.ini into a temporary
 * current folder, clear the shared SettingsFile() and call LoadSettings, which fills the global
 * settings, the channel table and the processor settings passed to it. Because that state is
 * global, the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "ExpectedSettingsFile.h"
#include "TelvaneTestSupport.h"
#include "telvane/channels/ChannelTable.h"
#include "telvane/output/FileNaming.h"
#include "telvane/settings/PluginSettings.h"

namespace {

// Each unsafe character is replaced by one underscore, so "..\..\" gives six. A space is replaced
// only at either end. Device names are matched in any letter case and get an underscore in front,
// but COM10 is left alone. Empty text gives "_", so a path component is never empty, and the byte
// 0xE9 passes through unchanged.
TEST(FileNaming, NamesFromTheSimulatorBecomeSafeComponents)
{
    struct Case {
        const char* text;
        const char* safe;
    } cases[] = {
        {"Oval Test", "Oval Test"},
        {"..\\..\\Windows", "______Windows"},
        {"../x.y", "___x_y"},
        {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
        {" lead", "_lead"},
        {"trail  ", "trail__"},
        {"CON", "_CON"},
        {"lpt1", "_lpt1"},
        {"COM10", "COM10"},
        {"tab\there", "tab_here"},
        {"", "_"},
        {"caf\xe9", "caf\xe9"},
    };
    for (const Case& c : cases) EXPECT_EQ(SanitizeFileName(c.text), c.safe) << c.text;
}

TEST(FileNaming, PlaceholdersExpandInOrderAndCaseSensitively)
{
    Stint stint;
    stint.number = 1;
    stint.trackName = "Oval Test";
    stint.vehicleName = "F/1.car";
    stint.driverName = "<Track>";   // a hostile name expands to nothing further
    std::tm start{};
    // tm counts years from 1900 and months from 0, so the 2 below is March.
    start.tm_year = 2007 - 1900;
    start.tm_mon = 2;
    start.tm_mday = 3;
    start.tm_hour = 14;
    start.tm_min = 5;
    start.tm_sec = 9;
    // A negative value lets mktime work out daylight saving itself, so 14:05:09 is still that
    // local time when it is converted back.
    start.tm_isdst = -1;
    stint.startTime = static_cast<int64_t>(std::mktime(&start));
    // Must run before the expansions below: they take only text and read the stint's values from
    // what this call stored.
    BuildFileNamePlaceholders(stint);
    // The result is only what has to be appended to the folder. This folder has no trailing
    // separator, so the name starts with one.
    EXPECT_EQ(MakeOutputFileName("UserData\\LOG\\Vexlo",
                                 "<Track>-<YYYY>_<MM>_<DD>_<hh24>_<mm>_<ss>-stint<StintNum>"),
              "\\Oval Test-2007_03_03_14_05_09-stint1");
    // The folder already ends in a separator, so none is added. The pattern's own dot is made safe
    // as well as the one in the vehicle name.
    EXPECT_EQ(MakeOutputFileName("out\\", "<Track>.<Vehicle>"), "Oval Test_F_1_car");
    // A placeholder in the wrong case is not recognised, and its angle brackets then become
    // underscores like other unsafe characters.
    EXPECT_EQ(MakeOutputFileName("out/", "<track>"), "_track_");
    // Hour 14 becomes 02 with PM, and 2007 becomes 07.
    EXPECT_EQ(MakeOutputFileName("out", "<YY> <hh12><am_pm> <Driver>"), "\\07 02PM _Track_");
    // For a folder path the pattern's backslashes stay as separators, while the slash inside the
    // vehicle name is still replaced, so a value cannot add a folder level.
    EXPECT_EQ(ExpandPlaceholders("Logs\\<Vehicle>\\<Driver>"), "Logs\\F_1_car\\_Track_");
}

TEST(FileNaming, FoldersAreCreatedAlongThePath)
{
    CurrentFolder current;
    // An empty path is refused, while the paths below may mix separators, be relative or absolute,
    // and end in a separator.
    EXPECT_FALSE(EnsureFolderExists(""));
    EXPECT_TRUE(EnsureFolderExists("a\\b/c"));
    EXPECT_TRUE(FileExists(current.File("a\\b\\c")));
    EXPECT_TRUE(EnsureFolderExists(current.File("d\\e\\")));
    EXPECT_TRUE(FileExists(current.File("d\\e")));
}

// Gives each settings test an empty current folder and default global state.
class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        SettingsFile().Clear();
        Settings() = GlobalSettings();
        // Loading a file switches channels off and gives them aliases, so both are put back here
        // for the next test.
        for (size_t c = 0; c < kChannelCount; ++c) {
            ChannelTable()[c].enabled = true;
            ChannelTable()[c].alias.clear();
        }
    }
    // Resets again afterwards so that tests outside this fixture do not inherit these settings.
    void TearDown() override { SetUp(); }

    CurrentFolder m_current;
};

TEST_F(SettingsTest, AMissingFileIsCreatedWithItsDefaults)
{
    ProcessorSettings processor;
    ASSERT_TRUE(LoadSettings(processor));
    EXPECT_EQ(ReadBytes(m_current.File("Telvane.ini")), kExpectedSettingsFile);
    // The shift state sits above the low byte: state 2 and 'M' (0x4D) make 0x24D.
    EXPECT_EQ(Settings().keyWord, 0x200u + 'M');   // Control+M
    EXPECT_FALSE(Settings().displayEnabled);
    EXPECT_FALSE(Settings().loggingActive);
    EXPECT_FALSE(processor.writeCsv);
    EXPECT_TRUE(processor.writeLd);
    EXPECT_TRUE(processor.writeLdx);
    EXPECT_FLOAT_EQ(processor.samplePeriod, 0.1f);
    // 1000 / (10 * 1024) is 0.09765625, which a float holds exactly, so plain equality works here.
    EXPECT_EQ(processor.outputInterval, 0.09765625f);
    EXPECT_EQ(Settings().showTimeMs, 5000);
    EXPECT_TRUE(Settings().waitForVehicleToMove);

    // Deleted while the plug-in runs: made again at the next load.
    DeleteFileA("Telvane.ini");
    ASSERT_TRUE(LoadSettings(processor));
    EXPECT_EQ(ReadBytes(m_current.File("Telvane.ini")), kExpectedSettingsFile);
}

TEST_F(SettingsTest, ValuesKeysRatesAndChannelSwitches)
{
    // The expected word is the shift state times 0x100 plus the key code. A quoted letter is
    // upper-cased, so "k" with state 1 gives 0x100 + 0x4B = 0x14B.
    struct Case {
        const char* key;
        int shiftState;
        unsigned keyWord;
    } keys[] = {
        {"0x7A", 0, 0x7A},
        {"\"0x7A\"", 0, 0},        // a quoted text's integer is its leading decimal number
        {"\"k\"", 1, 0x100 + 'K'},
        {"k", 4, 0x400 + '0'},     // an unquoted letter reads as the number 0
        {"\"\"", 2, 0x200 + 'M'},  // empty: "m"
    };
    for (const Case& k : keys) {
        WriteBytes("Telvane.ini", std::string("[User Interface]\r\nActivation Toggle Key=") + k.key +
                                      "\r\nActivation Toggle Key Shift State=" + std::to_string(k.shiftState) +
                                      "\r\n[Logging Options]\r\nSample Rate=25\r\n");
        // Drops the values of the previous case, so the load depends only on the file just
        // written.
        SettingsFile().Clear();
        ProcessorSettings processor;
        ASSERT_TRUE(LoadSettings(processor)) << k.key;
        EXPECT_EQ(Settings().keyWord, k.keyWord) << k.key;
        EXPECT_EQ(processor.outputInterval, 0.09765625f) << "25 counts as 10";
    }
    // A missing "Channels" group disables every channel.
    EXPECT_FALSE(ChannelTable()[2].enabled);

    // The alias tags are written in mixed case on purpose: [ALIAS] and [alias] must both be found.
    WriteBytes("Telvane.ini",
               "[Logging Options]\r\nSample Rate=100\r\nLogging Active On Startup=1\r\n"
               "[Channels]\r\nEngine RPM=\"1[ALIAS]Revs[/alias]\"\r\nGear=\"1[alias][/alias]\"\r\n"
               "Fuel Level=\"1[alias]Fuel\"\r\nTime=1\r\nClutch RPM=0\r\n");
    SettingsFile().Clear();
    Settings().firstLoadDone = true;   // logging state is only taken on the first load
    ProcessorSettings processor;
    ASSERT_TRUE(LoadSettings(processor));
    // 1000 / (100 * 1024), a tenth of the interval at 10 samples a second.
    EXPECT_EQ(processor.outputInterval, 0.009765625f);
    // The file asks for logging on startup, but firstLoadDone makes the load leave the switch as
    // it was.
    EXPECT_FALSE(Settings().loggingActive);
    const ChannelInfo* table = ChannelTable();
    EXPECT_TRUE(table[0].enabled);
    EXPECT_EQ(GetChannelName(table[1]), "Gear");   // an empty alias is ignored
    EXPECT_EQ(GetChannelName(table[2]), "Revs");
    EXPECT_FALSE(table[3].enabled);
    EXPECT_EQ(GetChannelName(table[7]), "Fuel");   // a missing end tag ends at the text's end
    EXPECT_FALSE(table[4].enabled);
}

}  // namespace

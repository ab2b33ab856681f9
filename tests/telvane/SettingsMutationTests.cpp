// Damaged copies of the settings file: reading one never crashes, hangs or
// runs away with memory, whatever it holds.
#include <gtest/gtest.h>

#include "ExpectedSettingsFile.h"
#include "Mutations.h"
#include "TelvaneTestSupport.h"
#include "telvane/channels/ChannelTable.h"
#include "telvane/settings/PluginSettings.h"

namespace {

// Passes if every damaged file is read without ending or hanging the process; what was loaded is
// not compared with anything.
TEST(SettingsFileDamage, RandomDamageIsReadCleanly)
{
    CurrentFolder current;
    const std::string path = current.File(kSettingsFileName);
    // A second starting text with an alias and an unquoted value, so that damage also falls on
    // those forms.
    const std::string edited = "[Logging Options]\r\nSample Rate=100\r\n[Channels]\r\n"
                               "Engine RPM=\"1[ALIAS]Revs[/alias]\"\r\nGear=0\r\n";
    mutation::Format format;
    // Pieces of the file's syntax, along with the lowest 32-bit integer, a number too large for 32
    // bits and a byte outside ASCII.
    format.tokens = {"[", "]", "=", "\"", ";", "\r\n", "\n", "0x", "[ALIAS]", "[/alias]", "[Channels]",
                     "Sample Rate=", "Activation Toggle Key=", "-2147483648", "99999999999", "\xff"};
    format.maxSize = 8192;
    const mutation::Summary summary = mutation::Run(
        "telvane-ini", {kExpectedSettingsFile, edited}, format, 600, mutation::FixtureFolder(L"telvane-ini"),
        [&](const std::string& bytes) {
            WriteBytes(path, bytes);
            // Each case starts from cleared state, so a failure depends on its own bytes and not
            // on earlier cases.
            SettingsFile().Clear();
            Settings() = GlobalSettings();
            ProcessorSettings processor;
            LoadSettings(processor, path);
        });
    EXPECT_GE(summary.cases, 600u);
    // This test has no fixture to clean up after it, and the last damaged file may have disabled
    // or renamed channels.
    SettingsFile().Clear();
    Settings() = GlobalSettings();
    for (size_t c = 0; c < kChannelCount; ++c) {
        ChannelTable()[c].enabled = true;
        ChannelTable()[c].alias.clear();
    }
}

}  // namespace

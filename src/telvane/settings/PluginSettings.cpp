/*
 * Loads the settings file, creates it from built-in defaults when it can't be loaded, and copies
 * the values into the structures the plugin works with. LoadSettings is the entry point: it calls
 * LoadSettingsFile, which also updates the channel table, and then fills the shared Settings and
 * the caller's ProcessorSettings. The defaults table serves twice, for a new file and for
 * restoring comments in an existing one. Loading is repeated on each entry into realtime, so it
 * must not undo what the driver has switched since the first load.
 */
#include "telvane/settings/PluginSettings.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "telvane/channels/ChannelTable.h"
#include "telvane/log/DebugLogger.h"
#include "telvane/output/WriteError.h"

using config_file::ConfigFile;
using config_file::ConfigVariable;
using config_file::VariableGroup;

namespace {

// These names are both written to the file and used to look groups up, so a changed name no longer
// matches files already on disk.
const char* const kMisc = "Miscellaneous";
const char* const kUserInterface = "User Interface";
const char* const kLoggingOptions = "Logging Options";
const char* const kChannels = "Channels";

// isText picks which half of a row counts, text or number. The other is ignored, so it may be 0 or
// null.
struct DefaultVariable {
    const char* group;
    const char* name;
    bool isText;
    int number;
    const char* text;
    const char* comment;
};

const DefaultVariable kDefaults[] = {
    {kMisc, "Restore Ini Comments", false, 1, nullptr,
     " 1 = Restore original comments in this file on every load of the plugin, 0 = Don't"},
    {kUserInterface, "Activation Toggle Key", true, 0, "m",
     " Single printable character, as \"x\", or Virtual Key Code in hexadecimal, as 0xNN"},
    {kUserInterface, "Activation Toggle Key Shift State", false, 2, nullptr,
     " Combination of (by adding): 0 = None, 1 = Shift, 2 = Control, 4 = Alt"},
    {kUserInterface, "Activation Toggle Key Hold Time", false, 0, nullptr,
     " Seconds required to hold activation toggle key down"},
    {kUserInterface, "Show OSD", false, 0, nullptr, " 0 = No OSD, 1 = Show OSD"},
    {kUserInterface, "OSD Show Time", false, 5, nullptr, " Number of seconds to keep the OSD visible"},
    {kUserInterface, "OSD Left Position", false, 0, nullptr,
     " Horizontal pixel position of top-left corner of OSD (relative to rFactor window)"},
    {kUserInterface, "OSD Top Position", false, 0, nullptr,
     " Vertical pixel position of top-left corner of OSD (relative to rFactor window)"},
    {kUserInterface, "Logging Activated Sound", true, 0,
     "\\Program Files\\rFactor\\Plugins\\Telvane\\Sounds\\LoggerOn.wav",
     " Path to a sound file to play when logging is activated"},
    {kUserInterface, "Logging Deactivated Sound", true, 0,
     "\\Program Files\\rFactor\\Plugins\\Telvane\\Sounds\\LoggerOff.wav",
     " Path to a sound file to play when logging is de-activated"},
    {kLoggingOptions, "Logging Active On Startup", false, 0, nullptr,
     " Activation Status on Simulation Startup: 0 = Inactive, 1 = Active"},
    {kLoggingOptions, "Wait For Vehicle To Move", false, 1, nullptr,
     " Wait for vehicle to move before starting data collection: 0 = No, 1 = Yes"},
    {kLoggingOptions, "Sample Rate", false, 10, nullptr,
     " Samples per second.  Supported rates are: 1, 2, 5, 10, 20, 50, and 100"},
    {kLoggingOptions, "Write CSV File", false, 0, nullptr,
     " vexlo_convert compatible CSV file.  0 = don't write, 1 = write"},
    {kLoggingOptions, "Write LD File", false, 1, nullptr,
     " Binary file compatible with Delvarer and Orrel.  0 = don't write, 1 = write"},
    {kLoggingOptions, "Write LDX File", false, 1, nullptr,
     " XML file containing additional information (used by Orrel).  0 = don't write, 1 = write"},
    {kLoggingOptions, "Write Debug File", false, 0, nullptr, " If = 1, writes debug output to Telvane.log"},
    {kLoggingOptions, "Log File Output Path", true, 0, "UserData\\LOG\\Vexlo", " Vexlo log files will be written here"},
    {kLoggingOptions, "Log File Base Name", true, 0, "<Track>-<YYYY>_<MM>_<DD>_<hh24>_<mm>_<ss>-stint<StintNum>",
     " Defines the log file base file name format.  Variable names are case-sensitive! See the README file for "
     "valid variables."},
};

const char* const kTimeChannelComment = " NOTE: This channel is written only to the CSV file";

// The lookup works with shared null objects rather than null pointers, which is why callers use
// the result directly and Exists compares with NullVariable.
ConfigVariable* Find(const char* group, const char* name)
{
    return SettingsFile().FindGroup(group)->FindVariable(name);
}

bool Exists(const char* group, const char* name)
{
    return Find(group, name) != VariableGroup::NullVariable();
}

int IntOf(const char* group, const char* name)
{
    return Find(group, name)->GetInt();
}

std::string Lower(std::string text)
{
    // The cast matters: tolower is undefined for negative char values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Channel switches and aliases: a value such as "1[alias]Speed[/alias]".
void ReadChannelSettings()
{
    VariableGroup* channels = SettingsFile().FindGroup(kChannels);
    ChannelInfo* table = ChannelTable();
    for (size_t c = 0; c < kChannelCount; ++c) {
        const ConfigVariable* variable = channels->FindVariable(table[c].name);
        // A value that doesn't read as 1 switches the channel off.
        table[c].enabled = variable->GetInt() == 1;
        const std::string& text = variable->GetText();
        // The tags are searched in a lower-case copy of the same length, so their case doesn't
        // matter while the alias keeps its own. In 1[Alias]Speed[/ALIAS] the opening tag is at 1,
        // start is 8 and end is 13, which gives Speed.
        const std::string lower = Lower(text);
        const size_t open = lower.find("[alias]");
        if (open == std::string::npos) continue;
        const size_t start = open + 7;
        size_t end = lower.find("[/alias]", start);
        // Without a closing tag the alias runs to the end of the value.
        if (end == std::string::npos) end = text.size();
        // An empty alias is ignored and the channel keeps the one it has.
        if (end > start) table[c].alias = text.substr(start, end - start);
    }
}

}  // namespace

GlobalSettings& Settings()
{
    static GlobalSettings settings;
    return settings;
}

config_file::ConfigFile& SettingsFile()
{
    static ConfigFile file;
    return file;
}

bool WriteDefaultSettings(ConfigFile& file)
{
    for (const char* group : {kMisc, kUserInterface, kLoggingOptions, kChannels}) {
        // Expects a file without these groups and gives up at the first one it finds, so defaults
        // aren't mixed with loaded values.
        if (file.FindGroup(group) != ConfigFile::NullGroup()) return false;
        file.AddGroup(group);
    }
    for (const DefaultVariable& d : kDefaults) {
        VariableGroup* group = file.FindGroup(d.group);
        if (d.isText) {
            group->AddVariable(d.name, std::string(d.text), d.comment);
        } else {
            group->AddVariable(d.name, d.number, d.comment);
        }
    }
    VariableGroup* channels = file.FindGroup(kChannels);
    const ChannelInfo* table = ChannelTable();
    for (size_t c = 0; c < kChannelCount; ++c) {
        channels->AddVariable(table[c].name, std::string(table[c].enabled ? "1" : "0"),
                              c == 0 ? kTimeChannelComment : "");
    }
    return true;
}

// Builds the defaults in memory and copies over only the comments that differ. Values stay as
// loaded, and entries absent from the loaded file aren't added.
void RestoreSettingsComments()
{
    ConfigFile defaults;
    defaults.SetErrorHandler(nullptr);
    WriteDefaultSettings(defaults);
    bool changed = false;
    for (VariableGroup& group : defaults.Groups()) {
        VariableGroup* loaded = SettingsFile().FindGroup(group.GetName());
        if (loaded == ConfigFile::NullGroup()) continue;
        for (ConfigVariable& variable : group.Variables()) {
            ConfigVariable* target = loaded->FindVariable(variable.GetName());
            if (target == VariableGroup::NullVariable() || target->GetComment() == variable.GetComment()) continue;
            target->SetComment("  ", variable.GetComment());
            changed = true;
        }
    }
    // Saving only after a change avoids rewriting the file on every load.
    if (changed) SettingsFile().Save(SettingsFile().GetFileName());
}

bool LoadSettingsFile(const std::string& path)
{
    ConfigFile& file = SettingsFile();
    file.SetErrorHandler(nullptr);
    lastWriteError = 0;
    file.SetFileName(path);
    const bool loaded = file.Load(path, false);
    if (!loaded) {
        // The file is missing: start it afresh from the defaults, also when
        // it was deleted after an earlier load.
        file.Clear();
        if (!WriteDefaultSettings(file) || !file.Save(path)) {
            lastWriteError = kWriteSettingsFailed;
            return false;
        }
    }
    // A file just made from the defaults already has the comments.
    if (loaded && Exists(kMisc, "Restore Ini Comments") && IntOf(kMisc, "Restore Ini Comments") == 1) {
        RestoreSettingsComments();
    }
    ReadChannelSettings();
    return true;
}

// Packs the key into one number: virtual key in the low byte, shift state in the next. Key code
// 0x4D with state 2 (Control) gives 77 + 512 = 589.
unsigned ActivationKeyWord(const ConfigVariable& key, int shiftState)
{
    std::string text = key.GetText();
    // Falls back to the default key; text[0] below needs at least one character.
    if (text.empty()) text.assign(1, 'm');
    unsigned code;
    if (text.compare(0, 2, "0x") == 0) {
        code = static_cast<unsigned>(key.GetInt()) & 0xFF;
    } else {
        // The mask drops the shift state that VkKeyScanEx returns in its high byte, so M and m
        // name the same key and modifiers come only from shiftState.
        code = static_cast<unsigned>(VkKeyScanExA(text[0], GetKeyboardLayout(0))) & 0xFF;
    }
    return code + (static_cast<unsigned>(shiftState) & 0xFF) * 256;
}

bool LoadSettings(ProcessorSettings& processor, const std::string& path)
{
    // On failure neither structure is touched, so the earlier settings stay in force.
    if (!LoadSettingsFile(path)) {
        DebugLog().Log("INFO:  Could Not Initialize VexloLogger.");
        return false;
    }
    GlobalSettings& s = Settings();
    s.keyWord = ActivationKeyWord(*Find(kUserInterface, "Activation Toggle Key"),
                                  IntOf(kUserInterface, "Activation Toggle Key Shift State"));
    s.holdTime = IntOf(kUserInterface, "Activation Toggle Key Hold Time");
    s.showTimeMs = IntOf(kUserInterface, "OSD Show Time") * 1000;
    s.osdLeft = IntOf(kUserInterface, "OSD Left Position");
    s.osdTop = IntOf(kUserInterface, "OSD Top Position");
    s.activatedSound = Find(kUserInterface, "Logging Activated Sound")->GetText();
    s.deactivatedSound = Find(kUserInterface, "Logging Deactivated Sound")->GetText();
    s.waitForVehicleToMove = IntOf(kLoggingOptions, "Wait For Vehicle To Move") != 0;
    // Later loads skip these two: the driver may have toggled logging since, and the display is
    // set up only in Startup.
    if (!s.firstLoadDone) {
        s.loggingActive = IntOf(kLoggingOptions, "Logging Active On Startup") != 0;
        s.displayEnabled = IntOf(kUserInterface, "Show OSD") != 0;
    }
    // A missing entry leaves the value the processor already has.
    if (Exists(kLoggingOptions, "Log File Output Path")) {
        processor.outputFolderSetting = Find(kLoggingOptions, "Log File Output Path")->GetText();
    }
    if (Exists(kLoggingOptions, "Log File Base Name")) {
        processor.baseNameTemplate = Find(kLoggingOptions, "Log File Base Name")->GetText();
    }
    processor.writeCsv = IntOf(kLoggingOptions, "Write CSV File") != 0;
    processor.writeLd = IntOf(kLoggingOptions, "Write LD File") != 0;
    processor.writeLdx = IntOf(kLoggingOptions, "Write LDX File") != 0;
    if (IntOf(kLoggingOptions, "Write Debug File") != 0) {
        DebugLog().Enable();
    } else {
        DebugLog().Disable();
    }
    int rate = IntOf(kLoggingOptions, "Sample Rate");
    // An unsupported rate becomes 10, not the nearest one: 25 gives 10. This also keeps 0 out of
    // the divisions below.
    if (rate != 1 && rate != 2 && rate != 5 && rate != 10 && rate != 20 && rate != 50 && rate != 100) rate = 10;
    processor.samplePeriod = 1.0f / static_cast<float>(rate);
    // Slightly shorter than samplePeriod: a rate of 10 gives a period of 0.1 but an output step of
    // 0.09765625.
    processor.outputInterval = 1000.0f / (static_cast<float>(rate) * 1024.0f);
    // Set only after a successful load, so a failed first one leaves the startup values to the
    // next.
    s.firstLoadDone = true;
    return true;
}

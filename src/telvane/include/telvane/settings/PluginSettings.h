#pragma once
// The plug-in's settings file "Telvane.ini": created with commented defaults
// when missing, its comments restored on request, read at start-up and at
// every entry to realtime.

#include <string>

#include "telvane/config/ConfigFile.h"

// The settings the processor keeps as its own fields.
struct ProcessorSettings {
    float samplePeriod = 0.2f;
    float outputInterval = 0.09765625f;
    bool writeCsv = true;
    bool writeLd = true;
    bool writeLdx = true;
    std::string outputFolderSetting = "UserData\\LOG\\Vexlo";
    std::string baseNameTemplate = "telemetry_data";
};

// The process-wide settings.
struct GlobalSettings {
    unsigned keyWord = 'M';   // virtual-key code, 0x100 Shift, 0x200 Control, 0x400 Alt
    int holdTime = 2;
    int showTimeMs = 3000;
    int osdLeft = 0;
    int osdTop = 0;
    std::string activatedSound = "UserData\\LOG\\Vexlo\\LoggerOn.wav";
    std::string deactivatedSound = "UserData\\LOG\\Vexlo\\LoggerOff.wav";
    bool waitForVehicleToMove = false;
    bool loggingActive = false;
    bool displayEnabled = false;
    bool firstLoadDone = false;
};

constexpr const char* kSettingsFileName = "Telvane.ini";

// Until the library is finalised.
GlobalSettings& Settings();
config_file::ConfigFile& SettingsFile();
void DestroySettings();

bool WriteDefaultSettings(config_file::ConfigFile& file);
void RestoreSettingsComments();
bool LoadSettingsFile(const std::string& path);
// Loads the file and applies every value; false when it can be neither
// read nor created (the values stay as they were).
bool LoadSettings(ProcessorSettings& processor, const std::string& path = kSettingsFileName);

// The key word of a key text and shift state, as the settings give them.
unsigned ActivationKeyWord(const config_file::ConfigVariable& key, int shiftState);

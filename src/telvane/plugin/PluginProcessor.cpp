/*
 * Collects telemetry while the driver is in realtime and turns it into log files on leaving it.
 * UpdateTelemetry receives the records, decides when a stint starts and stores samples in the last
 * entry of m_stints; ExitRealtime then hands the stints one by one to ProcessStint, which
 * resamples and writes them. m_state is 0 while waiting for a start and 1 while collecting. The
 * keyboard hook flips the shared loggingActive flag, which UpdateTelemetry reads at its next call.
 * SetPluginModule has to run before Startup, because the hooks and the version lookup use the
 * module handle.
 */
#include "telvane/plugin/PluginProcessor.h"

#include <ctime>

#include "telvane/channels/ChannelTable.h"
#include "telvane/display/ActivationToggle.h"
#include "telvane/display/OsdDisplay.h"
#include "telvane/log/DebugLogger.h"
#include "telvane/output/FileNaming.h"
#include "telvane/output/LogWriters.h"
#include "telvane/output/WriteError.h"
#include "telvane/plugin/PluginInfo.h"
#include "telvane/sampling/StintResampler.h"

using namespace telemetry;

namespace {

HMODULE g_module = nullptr;
bool g_inRealtime = false;
ActivationToggle g_toggle;
HHOOK g_keyboardHook = nullptr;
HHOOK g_idleHook = nullptr;
HHOOK g_cbtHook = nullptr;

// The driver-name field of the session record.
constexpr size_t kSessionDriverNameSize = 32;

std::string FormatLocal(int64_t time, const char* format)
{
    const std::time_t t = static_cast<std::time_t>(time);
    char buffer[64] = "";
    if (const std::tm* local = std::localtime(&t)) std::strftime(buffer, sizeof buffer, format, local);
    return buffer;
}

// Changes only the flag and gives feedback; the running stint is closed by UpdateTelemetry when it
// next sees logging off.
void ToggleLogging()
{
    GlobalSettings& s = Settings();
    s.loggingActive = !s.loggingActive;
    Osd().ShowStatus(s.loggingActive);
    PlayActivationSound(s.loggingActive);
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && g_inRealtime) {
        KeyMessage key;
        key.virtualKey = static_cast<unsigned>(wParam);
        // Bit 31 of lParam is set when the key is being released.
        key.release = (static_cast<DWORD>(lParam) & 0x80000000u) != 0;
        key.shift = GetKeyState(VK_SHIFT) < 0;
        key.control = GetKeyState(VK_CONTROL) < 0;
        key.alt = GetKeyState(VK_MENU) < 0;
        switch (g_toggle.OnKey(key, static_cast<int64_t>(std::time(nullptr)), Settings().keyWord, Settings().holdTime)) {
        case ActivationToggle::kRestartShowTime: Osd().SignalTimeout(); break;
        case ActivationToggle::kToggle: ToggleLogging(); break;
        case ActivationToggle::kNone: break;
        }
    }
    return CallNextHookEx(g_keyboardHook, code, wParam, lParam);
}

LRESULT CALLBACK IdleHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) Osd().OnIdle();
    return CallNextHookEx(g_idleHook, code, wParam, lParam);
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    Osd().OnCbt(code, wParam, lParam);
    return CallNextHookEx(g_cbtHook, code, wParam, lParam);
}

// Hooks only the calling thread, so Startup must run on the thread whose keys and window events
// are wanted. A failure is logged and gives null, and Startup goes on without that hook.
HHOOK InstallHook(int kind, HOOKPROC procedure, const char* failure)
{
    HHOOK hook = SetWindowsHookExW(kind, procedure, g_module, GetCurrentThreadId());
    if (!hook) DebugLog().Log(failure);
    return hook;
}

void RemoveHook(HHOOK& hook)
{
    if (hook) UnhookWindowsHookEx(hook);
    hook = nullptr;
}

}  // namespace

void SetPluginModule(HMODULE module)
{
    g_module = module;
}

HMODULE PluginModule()
{
    return g_module;
}

bool InRealtime()
{
    return g_inRealtime;
}

// Covers an object destroyed without a Shutdown call, so that its hooks don't stay installed.
PluginProcessor::~PluginProcessor()
{
    if (m_hooksInstalled) Shutdown();
}

// Bit 0 of flags asks for the memory to be freed too; without it only the destructor runs and the
// storage stays with the caller.
void* PluginProcessor::DeletingDestructor(unsigned flags)
{
    if (flags & 1) {
        delete this;
    } else {
        this->~PluginProcessor();
    }
    return this;
}

simulator::PluginObjectInfo* PluginProcessor::GetInfo()
{
    return &PluginInfo();
}

void PluginProcessor::Startup()
{
    const std::string simulatorVersion = GetProductVersion(GetModuleHandleW(nullptr));
    SetPluginProductVersion(GetProductVersion(g_module));
    // The log gets its file name before LoadSettings, which can log a message itself and which
    // enables or disables the log.
    DebugLog().SetFileName("Telvane.log");
    LoadSettings(m_settings);
    DebugLog().Log("INFO: Telvane v" + PluginProductVersion() + " Started");
    DetectSimulatorVersion(simulatorVersion, m_readers);
    Osd().SetScreenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (Settings().displayEnabled) Osd().Setup();
    g_keyboardHook = InstallHook(WH_KEYBOARD, KeyboardHook, "INFO:  Could Not Install Keyboard Hook");
    g_idleHook = InstallHook(WH_FOREGROUNDIDLE, IdleHook, "INFO:  Could Not Install Idle Hook");
    g_cbtHook = InstallHook(WH_CBT, CbtHook, "INFO:  Could Not Install CBT Hook");
    m_hooksInstalled = true;
}

void PluginProcessor::Shutdown()
{
    Osd().Stop();
    RemoveHook(g_cbtHook);
    RemoveHook(g_idleHook);
    RemoveHook(g_keyboardHook);
    m_hooksInstalled = false;
    m_readers = ProcessValueReaders();
}

void PluginProcessor::EnterRealtime()
{
    DebugLog().Log("INFO: Entered Realtime");
    if (!Osd().CaptureWindow(GetForegroundWindow())) DebugLog().Log("INFO: Could Not Get rFactor Window Information.");
    // Read again on each entry, so edits to the settings file take effect here. loggingActive and
    // displayEnabled are not reread after the first successful load.
    LoadSettings(m_settings);
    g_inRealtime = true;
    g_toggle.Reset();
    Osd().ShowStatus(Settings().loggingActive);
    PlayActivationSound(Settings().loggingActive);
    Osd().SignalTimeout();
    PrepareNewStint();
}

void PluginProcessor::ExitRealtime()
{
    DebugLog().Log("INFO: Exited Realtime");
    // Cleared before the stints are processed, so telemetry and keys arriving from here on are
    // ignored.
    g_inRealtime = false;
    m_state = 0;
    if (!m_stints.empty()) Osd().ShowText(kWritingText);
    for (Stint& stint : m_stints) {
        DebugLog().Log("INFO: Processing stint.");
        stint.sampleInterval = m_settings.outputInterval;
        // PrepareNewStint may have left a last stint without samples, which yields no files.
        if (!stint.rawSamples.empty()) {
            ProcessStint(stint);
        } else {
            DebugLog().Log("INFO:   Aborting stint processing. No data in stint!");
        }
        stint.beaconTimes.clear();
        stint.rawSamples.clear();
        stint.resampled.clear();
        stint.derived.clear();
    }
    m_stints.clear();
    // WriteLdxFile pointed this at an element of the list just cleared, so the pointer must not
    // stay.
    SetCurrentStint(nullptr);
    Osd().Hide();
    DebugLog().Flush();
}

void PluginProcessor::UpdateSessionRecord(const void* record)
{
    // The name is frozen while a stint is being collected. ReadPlayerAndVehicleValues can still
    // replace it when the next stint starts.
    if (m_state == 1 || !record) return;
    const std::string name = GetText(static_cast<const uint8_t*>(record), simulator::kSessionRecordTextOffset,
                                     kSessionDriverNameSize);
    if (name != m_driverName) m_driverName = name;
}

void PluginProcessor::UpdateTelemetryOldLayout(const void* record)
{
    if (!g_inRealtime || !record) return;
    const Record widened = FromOldLayout(static_cast<const uint8_t*>(record));
    UpdateTelemetry(widened.data());
}

void PluginProcessor::UpdateTelemetry(const void* data)
{
    if (!g_inRealtime || !data) return;
    if (!Settings().loggingActive) {
        // Switching logging off ends the running stint; in state 0 there is nothing to end.
        if (m_state != 0) PrepareNewStint();
        return;
    }
    const uint8_t* record = static_cast<const uint8_t*>(data);
    const float step = GetFloat(record, kDeltaTime);
    // Three clocks run side by side: time since the last due sample, since the last stored record
    // and since the stint began.
    m_sinceSample += step;
    m_sinceStored += step;
    m_elapsed += step;
    // With a period of 0.1 and steps of 0.04 a sample is due on the third call, at 0.12.
    bool due = m_sinceSample >= m_settings.samplePeriod;
    if (m_stints.empty()) PrepareNewStint();
    Stint& stint = m_stints.back();

    if (m_state == 0) {
        const bool moving = GetFloat(record, kEngineRpm) > 0 && GetFloat(record, kClutchRpm) > 0 &&
                            GetInt(record, kGear) != 0;
        const bool start = (!Settings().waitForVehicleToMove && m_elapsed > 0) || moving;
        if (!start) {
            if (due) m_sinceSample = 0;
            return;
        }
        // Runs before the copies below, because it can change the driver name and the vehicle
        // dimensions.
        ReadPlayerAndVehicleValues();
        // Taken as the baseline, so the lap in progress doesn't count as a crossing.
        m_lastLap = GetInt(record, kLapNumber);
        stint.number = m_stintCounter;
        stint.trackName = GetText(record, kTrackName, kTrackNameSize);
        stint.vehicleName = GetText(record, kVehicleName, kVehicleNameSize);
        stint.trackWidth1 = m_trackWidth1;
        stint.trackWidth2 = m_trackWidth2;
        stint.wheelbase1 = m_wheelbase1;
        stint.wheelbase2 = m_wheelbase2;
        stint.steeringLock = m_steeringLock;
        stint.driverName = m_driverName;
        stint.startTime = static_cast<int64_t>(std::time(nullptr));
        stint.startDate = FormatLocal(stint.startTime, "%d/%m/%Y");
        stint.startClockTime = FormatLocal(stint.startTime, "%H:%M:%S");
        stint.beaconTimes.clear();
        // The clocks restart with the stint, so the first stored record carries a delta of 0 and
        // marks time 0 for ResampleStint.
        m_elapsed = 0;
        m_sinceSample = 0;
        m_sinceStored = 0;
        DebugLog().Log("INFO: Collecting data.");
        m_state = 1;
        due = true;
    }

    const int lap = GetInt(record, kLapNumber);
    const bool lapChanged = lap > m_lastLap;
    // A lap change stores a record even between samples; m_sinceSample then runs on, so the
    // sampling rhythm isn't shifted.
    if (!lapChanged && !due) return;
    Record copy;
    std::memcpy(copy.data(), record, kRecordSize);
    // The incoming delta covers one step. The stored one must span all steps since the last stored
    // record, 0.12 in the example above, as ResampleStint adds these up to get times.
    SetFloat(copy.data(), kDeltaTime, m_sinceStored);
    stint.rawSamples.push_back(copy);
    m_sinceStored = 0;
    if (lapChanged) {
        const float lapStart = GetFloat(record, kLapStartTime);
        // The first beacon uses the stint clock. Later ones add the difference of the lap start
        // times, which doesn't depend on when a record arrives: a beacon at 42.5 with lap starts
        // of 100 and 190.2 gives 132.7.
        const float beacon = stint.beaconTimes.empty()
                                 ? m_elapsed
                                 : lapStart - m_lapStartAtChange + stint.beaconTimes.back();
        stint.beaconTimes.push_back(beacon);
        m_lapStartAtChange = lapStart;
        m_lastLap = lap;
    }
    if (due) m_sinceSample = 0;
}

void PluginProcessor::PrepareNewStint()
{
    DebugLog().Log("INFO: Preparing for new stint.");
    m_sinceSample = 0;
    m_sinceStored = 0;
    m_state = 0;
    m_lapStartAtChange = 0;
    // An empty last stint is reused, so toggling logging without collecting uses up no stint
    // number.
    if (!m_stints.empty() && m_stints.back().rawSamples.empty()) return;
    ++m_stintCounter;
    m_stints.emplace_back();
    m_stints.back().number = m_stintCounter;
}

void PluginProcessor::ReadPlayerAndVehicleValues()
{
    // A reader that is absent or fails leaves the earlier value in place.
    if (m_readers.playerFile && m_readers.playerFile->ReadText()) {
        m_playerFile = m_readers.playerFile->Text();
        DebugLog().Log("INFO: Player File is --> " + m_playerFile);
        m_driverName = DriverNameFromPlayerFile(m_playerFile);
    }
    // The order must match that of m_readers.values.
    double* targets[5] = {&m_steeringLock, &m_trackWidth1, &m_trackWidth2, &m_wheelbase1, &m_wheelbase2};
    for (int i = 0; i < 5; ++i) {
        if (m_readers.values[i] && m_readers.values[i]->ReadValue()) *targets[i] = m_readers.values[i]->Value();
    }
}

void PluginProcessor::ProcessStint(Stint& stint)
{
    // The placeholders come first, since the folder and file name templates are expanded from
    // them.
    BuildFileNamePlaceholders(stint);
    m_outputFolder = ExpandPlaceholders(m_settings.outputFolderSetting);
    // An empty folder setting writes into the current folder.
    const std::string folder = m_outputFolder.empty() ? "." : m_outputFolder;
    EnsureFolderExists(folder);
    ResampleStint(stint);
    const std::string name = MakeOutputFileName(folder, m_settings.baseNameTemplate);

    // Each format is written on its own: a failure is logged and the next one is still tried.
    if (m_settings.writeLdx) {
        const std::string path = folder + name + ".ldx";
        DebugLog().Log("INFO: Vexlo LDX output path (" + path + ")\n");
        if (!WriteLdxFile(path, stint)) DebugLog().Log("ERROR: Could Not Write LDX File!");
    }
    if (m_settings.writeCsv) {
        DebugLog().Log("INFO: Vexlo CSV File output path (" + folder + ") logFileBaseName: (" + name + ")\n");
        if (!WriteCsvFile(folder + name + ".csv", stint)) {
            DebugLog().Log(lastWriteError == kWriteNoData         ? "ERROR: No Data To Write To CSV File."
                           : lastWriteError == kWriteBadInterval ? "ERROR: Encountered Invalid Data Writing CSV File."
                                                                 : "ERROR: Could Not Write CSV File.");
        }
    }
    if (m_settings.writeLd) {
        const std::string path = folder + name + ".ld";
        DebugLog().Log("INFO: mLogFileOutputPath (" + path + ")\n");
        if (!WriteLdFile(path, stint)) {
            DebugLog().Log(lastWriteError == kWriteNoData ? "ERROR: No Data To Write To Standard Binary File."
                           : lastWriteError == kWriteBadInterval
                               ? "ERROR: Encountered Invalid Data Writing Standard Binary File."
                               : "ERROR: Could Not Write Standard Binary File.");
        }
    }
}

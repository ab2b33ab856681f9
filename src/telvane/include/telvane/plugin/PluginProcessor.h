#pragma once
// The plug-in object the simulator creates: follows the car into and out of
// realtime, samples telemetry into stints while logging is on, and writes
// each stint's files when realtime ends.

#include <windows.h>

#include <list>
#include <string>

#include "interfaces/simulator/InternalsPlugin.h"
#include "telvane/TelvaneLibrary.h"
#include "telvane/memory/ProcVar.h"
#include "telvane/sampling/Stint.h"
#include "telvane/settings/PluginSettings.h"

class PluginProcessor final : public simulator::InternalsPluginV3 {
public:
    PluginProcessor() = default;
    ~PluginProcessor();
    PluginProcessor(const PluginProcessor&) = delete;
    PluginProcessor& operator=(const PluginProcessor&) = delete;

    void* DeletingDestructor(unsigned flags) override;
    void Release() override { Shutdown(); }
    simulator::PluginObjectInfo* GetInfo() override;

    void Startup() override;
    void Shutdown() override;
    void EnterRealtime() override;
    void ExitRealtime() override;
    void UpdateTelemetryOldLayout(const void* record) override;
    void UpdateTelemetry(const void* record) override;
    void UpdateSessionRecord(const void* record) override;

    void PrepareNewStint();
    void ProcessStint(Stint& stint);
    void ReadPlayerAndVehicleValues();

    const std::list<Stint>& Stints() const { return m_stints; }
    const std::string& DriverName() const { return m_driverName; }
    const ProcessorSettings& GetSettings() const { return m_settings; }

private:
    // First made, last gone: the library's state lives as long as the
    // processor, and goes with it outside the loader lock.
    TelvaneLibraryScope m_library;
    std::list<Stint> m_stints;
    float m_sinceSample = 0;
    int m_stintCounter = 0;
    int m_lastLap = 0;
    float m_elapsed = 0;
    float m_lapStartAtChange = 0;
    int m_state = 0;   // 0 waiting, 1 collecting
    ProcessorSettings m_settings;
    std::string m_outputFolder = "UserData\\LOG\\Vexlo";
    ProcessValueReaders m_readers;
    std::string m_playerFile;
    std::string m_driverName;
    double m_steeringLock = 0;
    double m_trackWidth1 = 0;
    double m_trackWidth2 = 0;
    double m_wheelbase1 = 0;
    double m_wheelbase2 = 0;
    // Time since the last stored raw sample: the step each stored sample
    // carries, so that a periodic sample after a lap-change sample does not
    // count the lap-change sample's step twice.
    float m_sinceStored = 0;
    bool m_hooksInstalled = false;
};

// The library's own module, kept by its entry point.
void SetPluginModule(HMODULE module);
HMODULE PluginModule();

// Whether the player is driving (set between EnterRealtime and ExitRealtime).
bool InRealtime();

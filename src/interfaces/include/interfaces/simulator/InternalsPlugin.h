#pragma once
// Our declarations of the racing simulator's plug-in classes, written from
// what the simulator calls. The simulator is a 32-bit program built with
// Microsoft's compiler and calls its plug-ins through their tables of virtual
// operations by slot. Microsoft's compiler gives a virtual destructor one
// slot (the deleting destructor, taking a flags word); GCC would give it two
// and shift every later slot. So no class here has a virtual destructor:
// slot 1 is a plain virtual operation with the deleting destructor's
// signature, and each derived class deletes itself there.
//
// The classes form one chain of single inheritance (PluginObject at the
// root), so the table of the most derived class is the concatenation of the
// slots below in order. Member functions use the platform's method calling
// convention (thiscall on 32-bit Windows for both compilers).

namespace simulator {

// Telemetry record sizes of the simulator's current and older layouts.
constexpr unsigned kTelemetryRecordSize = 780;
constexpr unsigned kOldTelemetryRecordSize = 452;

class PluginObject;

// The descriptor the simulator receives from GetPluginObjectInfo.
class PluginObjectInfo {
public:
    virtual void* DeletingDestructor(unsigned flags) = 0;   // slot 1
    virtual const char* GetName() const = 0;                // slot 2
    virtual const char* GetFullName() const = 0;            // slot 3
    virtual const char* GetDesc() const = 0;                // slot 4
    virtual unsigned GetType() const = 0;                   // slot 5
    virtual const char* GetSubType() const = 0;             // slot 6
    virtual unsigned GetVersion() const = 0;                // slot 7
    virtual PluginObject* Create() const = 0;               // slot 8

protected:
    ~PluginObjectInfo() = default;
};

// Slots 1 to 6 of every plug-in object.
class PluginObject {
public:
    virtual void* DeletingDestructor(unsigned flags) = 0;                   // 1
    virtual void Release() = 0;                                            // 2
    virtual PluginObjectInfo* GetInfo() = 0;                               // 3
    virtual unsigned GetPropertyCount() const { return 0; }                // 4
    virtual void* GetPropertyByName(const char*) { return nullptr; }       // 5
    virtual void* GetPropertyByIndex(unsigned) { return nullptr; }         // 6

protected:
    ~PluginObject() = default;
};

// Slots 7 to 24: the telemetry kind of plug-in object.
class InternalsPlugin : public PluginObject {
public:
    virtual void Startup() {}                                             // 7
    virtual void Shutdown() {}                                            // 8
    virtual void EnterRealtime() {}                                       // 9
    virtual void ExitRealtime() {}                                        // 10
    virtual bool WantsTelemetryUpdates() { return true; }                 // 11
    virtual void UpdateTelemetryOldLayout(const void* /*record*/) {}      // 12
    virtual bool WantsGraphicsUpdates() { return false; }                 // 13
    virtual void UpdateGraphics(const void*) {}                           // 14
    virtual bool WantsVehicleControl() { return false; }                  // 15
    virtual void StartSession(const void*) {}                             // 16
    virtual void EndSession() {}                                          // 17
    virtual void ResetTimer() {}                                          // 18
    virtual bool CheckVehicleControl(const void*, void*) { return false; }// 19
    virtual bool CheckHardware(void*) { return false; }                   // 20
    virtual bool WantsScoringUpdates() { return true; }                   // 21
    virtual void UpdateScoring(const void*) {}                            // 22
    virtual void EnterGarage() {}                                         // 23
    virtual void ExitGarage() {}                                          // 24

protected:
    ~InternalsPlugin() = default;
};

// Slots 25 and 26.
class InternalsPluginV2 : public InternalsPlugin {
public:
    virtual void UpdateTelemetry(const void* /*record*/) {}               // 25
    virtual void UpdateWeather(const void*) {}                            // 26

protected:
    ~InternalsPluginV2() = default;
};

// Slots 27 and 28.
class InternalsPluginV3 : public InternalsPluginV2 {
public:
    virtual void UpdateSessionRecord(const void* /*record*/) {}           // 27
    virtual bool CheckCommentary(void*) { return false; }                 // 28

protected:
    ~InternalsPluginV3() = default;
};

// Byte offset of the text of a session record.
constexpr unsigned kSessionRecordTextOffset = 100;

}  // namespace simulator

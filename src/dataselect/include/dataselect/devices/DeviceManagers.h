#pragma once
// The device programs installed beside the system: the dash loggers'
// configuration programs and the engine-control units' program. They are
// found through their registry keys, started in their folder to download a
// log (the system waits, then reads "LASTLOG.TMP") or to show a log's stored
// configuration (written where the program reads it first).

#include <windows.h>

#include <memory>
#include <vector>

#include "core/tstring.h"
#include "dataselect/devices/DeviceStatus.h"

// What a family's registry entries point at.
enum class DeviceProgramKind { Corvane, LumoCorvane, Zorvik };

// Appends the installed versions of a program family (HKEY_LOCAL_MACHINE
// "SOFTWARE\Vexlo\<product>"), each with the program its folder value
// names; versions without that value are left out. Once a newer engine-unit
// program is found, the older "Zorvik" entries go.
void EnumerateDevicePrograms(const wchar_t* product, const wchar_t* deviceType, const wchar_t* folderValue,
                             DeviceProgramKind kind, std::vector<DeviceProgramEntry>& entries);
// Every family in the order the select-device list wants them, before it
// turns them round.
std::vector<DeviceProgramEntry> EnumerateAllDevicePrograms();

// The folder downloads go to and where the status file is looked for.
tstring GetLoggedDataFolder();

class CDeviceManager {
public:
    virtual ~CDeviceManager() = default;
    // Writes the configuration where the program reads it and starts the
    // program on it; messages when the program is missing or the
    // configuration protected.
    virtual void ViewConfiguration(const void* data, size_t size) = 0;
    // Runs the download program and waits for it; the downloaded log's
    // path, or empty.
    virtual tstring GetLoggedData() = 0;
    virtual const tstring& GetProgramPath() const = 0;
    // The window the messages belong to: it stays disabled while one
    // shows. None leaves them ownerless.
    void SetOwnerWindow(HWND owner) { m_owner = owner; }

protected:
    void ShowError(UINT caption, const tstring& text) const;

private:
    HWND m_owner = nullptr;   // not owned
};

class CDashManager : public CDeviceManager {
public:
    // The installed program for the version (the lighter family for "Pell").
    CDashManager(const tstring& deviceType, const tstring& versionText);
    CDashManager(const tstring& deviceType, const tstring& versionText, const tstring& programPath);

    void ViewConfiguration(const void* data, size_t size) override;
    tstring GetLoggedData() override;
    const tstring& GetProgramPath() const override { return m_program; }
    int GetVersionCode() const { return m_versionCode; }

private:
    tstring m_program;
    int m_versionCode;
};

class CECUManager : public CDeviceManager {
public:
    // fromStatus: the version text came from a download's status file
    // ("V1.2": its second and fourth characters give the code).
    CECUManager(const tstring& deviceType, const tstring& versionText, bool fromStatus);
    CECUManager(const tstring& deviceType, const tstring& versionText, const tstring& programPath);

    void ViewConfiguration(const void* data, size_t size) override;
    tstring GetLoggedData() override;
    const tstring& GetProgramPath() const override { return m_program; }
    // A configuration is readable when its first 16-bit word is 0.
    static bool CanViewConfiguration(const void* data, size_t size);

private:
    tstring Download(bool mayHandOver);

    tstring m_program;
};

// By the first letter of the device type: K or P a dash logger, Z, S or Q
// an engine-control unit; none otherwise.
std::unique_ptr<CDeviceManager> CreateDeviceManager(const tstring& deviceType, const tstring& versionText);
std::unique_ptr<CDeviceManager> CreateDeviceManagerForProgram(const tstring& deviceType, const tstring& versionText,
                                                              const tstring& programPath);

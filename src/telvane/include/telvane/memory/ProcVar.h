#pragma once
// Values read from the simulator's own process memory at fixed addresses of
// known simulator builds, through a replaceable reader (the addresses are
// 32-bit addresses of the simulator's process; a test supplies its own
// memory behind them).

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class IProcessMemoryReader {
public:
    virtual ~IProcessMemoryReader() = default;
    // Copies size bytes at the address; false when they cannot be read.
    virtual bool Read(uint32_t address, void* destination, size_t size) = 0;
};

// The reader all values use: the current process's guarded memory read
// unless one was set. The object set stays the caller's.
IProcessMemoryReader& ProcessMemory();
void SetProcessMemoryReader(IProcessMemoryReader* reader);
// Part of the library's finalisation.
void DestroyProcessMemoryReader();
// The result of the last read.
bool LastProcessReadSucceeded();

class ProcVar {
public:
    ProcVar(uint32_t address, size_t size, bool verify = true) : m_address(address), m_size(size), m_verify(verify) {}

    // Reads until two successive reads agree, at most eight reads, 1 ms
    // apart; false when a read fails or the value kept changing.
    bool Read(void* destination, size_t size);
    bool ReadText();
    bool ReadValue();

    // The text read, up to its first NUL and never past the buffer.
    std::string Text() const;
    double Value() const { return m_value; }

private:
    uint32_t m_address;
    size_t m_size;
    bool m_verify;
    std::vector<char> m_text;
    double m_value = 0;
};

// The ProductVersion of a loaded module's file with ", " and " " pairs
// turned into "."; empty on any failure.
std::string GetProductVersion(HMODULE module);
// Each comma or blank, with the character after it, becomes one ".".
std::string NormaliseProductVersion(std::string text);

// One known simulator build.
struct SimulatorVersion {
    const char* productVersion;
    int code;
    const char* logText;
    uint32_t playerFile;   // 0: not read
    uint32_t values[5];    // steering lock, track widths 1 and 2, wheelbases 1 and 2
};
const SimulatorVersion* FindSimulatorVersion(const std::string& productVersion);

// The readers of one build: the player file path (absent on some builds)
// and the five doubles.
struct ProcessValueReaders {
    int versionCode = 0;
    std::unique_ptr<ProcVar> playerFile;
    std::unique_ptr<ProcVar> values[5];
};
// Selects the build and creates its readers, logging which it is.
void DetectSimulatorVersion(const std::string& productVersion, ProcessValueReaders& readers);

// The driver name a player file path gives: its last component without its
// last four characters, or "Unknown Driver".
std::string DriverNameFromPlayerFile(const std::string& path);

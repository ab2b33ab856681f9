/*
 * Reads values straight from the simulator's memory at fixed addresses that depend on its version.
 * The product version text of a module selects a row of the version table, and
 * DetectSimulatorVersion() builds one ProcVar for each address in that row. Every ProcVar read
 * goes through ProcessMemory(), which gives the current process unless another reader was set, and
 * the outcome of the latest single read is kept in shared state.
 */
#include "telvane/memory/ProcVar.h"

#include <cstring>

#include "telvane/log/DebugLogger.h"

namespace {

// This tells about the latest single read only: a verified ProcVar read that never settles returns
// false while this stays true.
bool g_lastReadSucceeded = false;

class CurrentProcessReader : public IProcessMemoryReader {
public:
    bool Read(uint32_t address, void* destination, size_t size) override
    {
        SIZE_T read = 0;
        // ReadProcessMemory reports a bad address as a failure, where following a pointer would
        // raise an access violation. A short copy counts as a failure too.
        return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(static_cast<uintptr_t>(address)),
                                 destination, size, &read) &&
               read == size;
    }
};

IProcessMemoryReader* g_reader = nullptr;

bool ReadOnce(uint32_t address, void* destination, size_t size)
{
    g_lastReadSucceeded = ProcessMemory().Read(address, destination, size);
    return g_lastReadSucceeded;
}

// The product version must match exactly. The first address leads to the player file text, 0
// meaning none for that version; the five others are read as doubles.
const SimulatorVersion kVersions[] = {
    {"1.2.5.0", 4, "INFO: Detected rFactor version 1.250", 0,
     {0x009853FC, 0x00AB7C48, 0x00AB7C50, 0x00AB7C58, 0x00AB7C60}},
    {"1.1.5.0", 3, "INFO: Detected rFactor version 1.150", 0x009AA13C,
     {0x00976AA8, 0x00A9C3D8, 0x00A9C3E0, 0x00A9C3E8, 0x00A9C3F0}},
    {"1.1.4.0", 2, "INFO: Detected rFactor version 1.140", 0x009A8F8C,
     {0x009758F8, 0x00A9AF10, 0x00A9AF18, 0x00A9AF20, 0x00A9AF28}},
    {"1.0.7.0", 1, "INFO: Detected rFactor version 1.070", 0x00A16ABC,
     {0x009F6B48, 0x00B070CC, 0x00B070D4, 0x00B070DC, 0x00B070E4}},
};

constexpr size_t kPlayerFileSize = 260;

}  // namespace

IProcessMemoryReader& ProcessMemory()
{
    static CurrentProcessReader current;
    return g_reader ? *g_reader : current;
}

void SetProcessMemoryReader(IProcessMemoryReader* reader)
{
    g_reader = reader;
    g_lastReadSucceeded = false;
}

bool LastProcessReadSucceeded()
{
    return g_lastReadSucceeded;
}

// With m_verify set, the value is read again until two reads in a row agree, so one that changes
// between reads is not accepted. Each mismatch keeps the newer bytes, waits 1 ms and uses up one
// of 7 attempts; after the seventh the result is false, although the destination has been written.
bool ProcVar::Read(void* destination, size_t size)
{
    std::vector<uint8_t> scratch(size);
    int attempts = 7;
    bool ok = ReadOnce(m_address, destination, size);
    while (m_verify && attempts > 0 && ok) {
        ok = ReadOnce(m_address, scratch.data(), size);
        if (!ok) break;
        if (std::memcmp(scratch.data(), destination, size) == 0) break;
        std::memcpy(destination, scratch.data(), size);
        Sleep(1);
        --attempts;
    }
    return ok && attempts > 0;
}

bool ProcVar::ReadText()
{
    if (m_text.empty()) m_text.resize(m_size);
    // Clearing first keeps an earlier text from outliving a failed read.
    std::fill(m_text.begin(), m_text.end(), '\0');
    return Read(m_text.data(), m_text.size());
}

bool ProcVar::ReadValue()
{
    return Read(&m_value, sizeof m_value);
}

std::string ProcVar::Text() const
{
    return std::string(m_text.data(), strnlen(m_text.data(), m_text.size()));
}

std::string GetProductVersion(HMODULE module)
{
    std::vector<wchar_t> path(260);
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return std::string();
        // A length equal to the buffer size means the path was cut, so the buffer grows by 128 and
        // the call is repeated. The last size tried is 6916, as the next would pass 7000.
        if (length < path.size()) break;
        if (path.size() + 128 > 7000) return std::string();
        path.resize(path.size() + 128);
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.data(), &handle);
    if (size == 0) return std::string();
    std::vector<uint8_t> data(size);
    if (!GetFileVersionInfoW(path.data(), 0, size, data.data())) return std::string();
    WORD* translation = nullptr;
    UINT translationSize = 0;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                        &translationSize) ||
        translationSize < 4) {
        return std::string();
    }
    wchar_t query[64];
    // The first language and code page pair names the string table that holds ProductVersion.
    swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\ProductVersion", translation[0], translation[1]);
    wchar_t* value = nullptr;
    UINT valueSize = 0;
    if (!VerQueryValueW(data.data(), query, reinterpret_cast<void**>(&value), &valueSize) || !value) {
        return std::string();
    }
    std::string text;
    for (UINT i = 0; i < valueSize && value[i]; ++i) text.push_back(value[i] < 0x80 ? static_cast<char>(value[i]) : '?');
    return NormaliseProductVersion(text);
}

std::string NormaliseProductVersion(std::string text)
{
    size_t at;
    while ((at = text.find_first_of(", ")) != std::string::npos) text.replace(at, std::min<size_t>(2, text.size() - at), 1, '.');
    return text;
}

const SimulatorVersion* FindSimulatorVersion(const std::string& productVersion)
{
    for (const SimulatorVersion& v : kVersions) {
        if (productVersion == v.productVersion) return &v;
    }
    return nullptr;
}

void DetectSimulatorVersion(const std::string& productVersion, ProcessValueReaders& readers)
{
    // Starting from empty readers leaves no address of an earlier detection behind when the
    // version is unknown.
    readers = ProcessValueReaders();
    g_lastReadSucceeded = false;
    const SimulatorVersion* version = FindSimulatorVersion(productVersion);
    if (!version) {
        DebugLog().Log("WARNING: Could not determine version of rFactor");
        return;
    }
    readers.versionCode = version->code;
    DebugLog().Log(version->logText);
    if (version->playerFile) readers.playerFile = std::make_unique<ProcVar>(version->playerFile, kPlayerFileSize);
    for (int i = 0; i < 5; ++i) readers.values[i] = std::make_unique<ProcVar>(version->values[i], sizeof(double));
}

// Takes the last path component and drops its final four characters, whatever they are:
// "UserData\Ann\Ann.PLR" gives "Ann". A component of four characters or fewer has no name left.
std::string DriverNameFromPlayerFile(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    if (last.size() <= 4) return "Unknown Driver";
    return last.substr(0, last.size() - 4);
}

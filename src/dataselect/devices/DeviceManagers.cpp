/*
 * Finds the device programs installed on the machine and runs them, to download logged data or to
 * show a stored configuration. The registry supplies the installed versions of a family; a manager
 * picks one program from them, or is handed its path, and keeps it. A download deletes the old
 * status file, runs a program to its end and reads the path of the new data from the status file
 * left behind. Showing a configuration writes it to a file first, then starts the program without
 * waiting. The factories choose the manager class by the first letter of the device type.
 */
#include "dataselect/devices/DeviceManagers.h"

#include <windows.h>

#include <cstring>
#include <cwctype>

#include "core/SafeFile.h"
#include "core/prefs/PrefAccess.h"
#include "core/tpath.h"
#include "platform/Process.h"
#include "platform/RegKey.h"

namespace {

constexpr UINT kIdsViewFailed = 11780;       // caption: the program is missing
constexpr UINT kIdsProgramMissing = 11781;   // "... '%s' is missing or corrupt."
constexpr UINT kIdsProtectedCaption = 11782;
constexpr UINT kIdsProtected = 11783;
constexpr wchar_t kStatusFile[] = L"LASTLOG.TMP";
constexpr wchar_t kDefaultLogFolder[] = L"C:\\Vexlo\\Logged Data";
constexpr wchar_t kDashConfigFolder[] = L"C:\\VEXLO\\CORVANE\\CONFIG";
constexpr wchar_t kEcuDownloader[] = L"UVOUNLOAD.EXE";
constexpr wchar_t kEcuConfigFile[] = L"EE.EE";
// A status file is a line; anything longer is not one.
constexpr unsigned long long kLargestStatusFile = 1 << 16;
constexpr DWORD kLongestRegistryName = 256;

// Compares without regard to case, whereas the factories below test for capital first letters.
bool SameText(const tstring& a, const wchar_t* b)
{
    return ::lstrcmpiW(a.c_str(), b) == 0;
}

// A folder of that name does not count, and an empty path is answered before tpath sees it.
bool FileExists(const tstring& path)
{
    return !path.empty() && tpath(path).Exists() && !tpath(path).IsFolder();
}

// The current folder set to a program's for as long as it runs, then back.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const tstring& folder)
    {
        wchar_t saved[MAX_PATH * 4] = {};
        // When the folder cannot be read, m_saved stays empty and the destructor restores nothing.
        if (::GetCurrentDirectoryW(static_cast<DWORD>(std::size(saved)), saved)) m_saved = saved;
        ::SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentDirectoryScope()
    {
        if (!m_saved.empty()) ::SetCurrentDirectoryW(m_saved.c_str());
    }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    tstring m_saved;
};

// Waits for the program to end. The windows keep repainting; other input
// made meanwhile is dropped, so nothing else runs while a device program
// owns the download. A quit is kept for the main loop.
void WaitForProcess(HANDLE process)
{
    bool quit = false;
    WPARAM quitCode = 0;
    // Only a paint request wakes the loop while the process runs. Its end returns WAIT_OBJECT_0,
    // which leaves the loop, as does a failed wait.
    while (::MsgWaitForMultipleObjects(1, &process, FALSE, INFINITE, QS_PAINT) == WAIT_OBJECT_0 + 1) {
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // PM_REMOVE does not take a WM_PAINT off the queue; it goes when the window has
            // painted. Without this dispatch the inner loop would keep getting the same message.
            if (message.message == WM_PAINT) ::DispatchMessageW(&message);
            if (message.message == WM_QUIT) {
                quit = true;
                quitCode = message.wParam;
            }
        }
    }
    // Posted again after the wait, because inside the loop PeekMessageW would just fetch it once
    // more.
    if (quit) ::PostQuitMessage(static_cast<int>(quitCode));
}

// Starts the program in its own folder; waits for it when asked. False
// when it could not be started.
bool RunProgram(const tstring& program, const tstring& commandLine, bool wait)
{
    // The scope lasts until the function returns: through the program's whole run when wait is
    // set, otherwise just through its start.
    CurrentDirectoryScope folder(tpath(program).GetFolder().GetString());
    const platform::KernelHandle process = platform::StartProcess(program.c_str(), commandLine.c_str());
    // True means started; the program's exit code is not looked at, so callers that need a result
    // read the status file.
    if (process.IsNull()) return false;
    if (wait) WaitForProcess(process);
    return true;
}

tstring StatusFilePath()
{
    return tpath(GetLoggedDataFolder(), kStatusFile).GetString();
}

bool ReadStatusFile(std::string& bytes)
{
    unsigned long error = 0;
    // An empty file counts as a failure, so the status parsers get at least one byte from here.
    return ReadFileWhole(StatusFilePath(), bytes, error, kLargestStatusFile) && !bytes.empty();
}

// Writes (over) the file; false when it cannot be written.
bool WriteConfiguration(const tstring& path, const void* data, size_t size)
{
    unsigned long error = 0;
    return WriteFileSafely(path, data, size, error);
}

// The Corvane kinds register a subfolder, so their program is looked for one level up:
// C:\\A\\Templates gives C:\\A\\Corvane.exe. The Zorvik kind registers the program's own folder.
// Whether the file exists is left to the managers.
tstring ProgramFor(DeviceProgramKind kind, const tstring& folder)
{
    switch (kind) {
    case DeviceProgramKind::Corvane: return tpath(tpath(folder).GetFolder().GetString(), L"Corvane.exe").GetString();
    case DeviceProgramKind::LumoCorvane:
        return tpath(tpath(folder).GetFolder().GetString(), L"LumoCorvane.exe").GetString();
    case DeviceProgramKind::Zorvik: return tpath(folder, L"WinBexa.exe").GetString();
    }
    return tstring();
}

std::vector<DeviceProgramEntry> FamilyEntries(const wchar_t* product, const wchar_t* type, const wchar_t* value,
                                              DeviceProgramKind kind)
{
    std::vector<DeviceProgramEntry> entries;
    EnumerateDevicePrograms(product, type, value, kind, entries);
    return entries;
}

} // namespace

void CDeviceManager::ShowError(UINT caption, const tstring& text) const
{
    ::MessageBoxW(m_owner, text.c_str(), LoadResourceString(caption).c_str(), MB_OK | MB_ICONERROR);
}

// Appends to entries without clearing them, so several families can share one list. The names of
// the subkeys under the product key are the version texts; a missing product key adds nothing.
void EnumerateDevicePrograms(const wchar_t* product, const wchar_t* deviceType, const wchar_t* folderValue,
                             DeviceProgramKind kind, std::vector<DeviceProgramEntry>& entries)
{
    // Read access is all this needs, and all a user without administrator
    // rights is given on the machine's keys.
    platform::RegKey family;
    if (family.Open(HKEY_LOCAL_MACHINE, (L"SOFTWARE\\Vexlo\\" + tstring(product)).c_str(), KEY_READ) != ERROR_SUCCESS)
        return;
    bool newerEcu = false;
    std::wstring version;
    for (DWORD index = 0; family.EnumSubKey(index, version, kLongestRegistryName); ++index) {
        DeviceProgramEntry entry{deviceType, deviceType, version.c_str(), tstring()};
        const int code = DeviceVersionCode(entry.versionText);
        // Only the display name changes; deviceType keeps the family's name, which the factories
        // need. Version 3.9 has code 39 and stays "Kesh", 4.0 has code 40 and becomes "Kesh2";
        // likewise "Zorvik" 2.0 stays and 2.1 is renamed.
        if (entry.displayName == L"Kesh" && code > 39) entry.displayName = L"Kesh2";
        if (entry.displayName == L"Zorvik" && code > 20) {
            entry.displayName = L"Quazel/Selk/Zorvik";
            newerEcu = true;
        }
        platform::RegKey directories;
        std::wstring folder;
        // A version without a Directories key or without a folder in it gives no entry, and the
        // loop goes on to the next.
        if (directories.Open(family.Handle(), (version + L"\\Directories").c_str(), KEY_READ) != ERROR_SUCCESS ||
            !directories.QueryString(folderValue, folder, kLongestRegistryName) || folder.empty())
            continue;
        entry.programPath = ProgramFor(kind, folder.c_str());
        entries.push_back(entry);
    }
    if (!newerEcu) return;
    // Entries up to 2.0 still carry the plain name and go once a newer version was seen. With 2.0
    // and 2.5 installed just 2.5 is left, and a lookup for code 20 then ends at 2.5 as the first
    // newer program.
    std::erase_if(entries, [](const DeviceProgramEntry& entry) { return entry.displayName == L"Zorvik"; });
}

std::vector<DeviceProgramEntry> EnumerateAllDevicePrograms()
{
    std::vector<DeviceProgramEntry> entries;
    EnumerateDevicePrograms(L"Vexlo Corvane", L"Kesh", L"Configuration Templates", DeviceProgramKind::Corvane, entries);
    EnumerateDevicePrograms(L"Lumo Corvane", L"Pell", L"Configuration Templates", DeviceProgramKind::LumoCorvane,
                            entries);
    EnumerateDevicePrograms(L"Vexlo Zorvik", L"Zorvik", L"Program Files", DeviceProgramKind::Zorvik, entries);
    return entries;
}

tstring GetLoggedDataFolder()
{
    // The fixed folder serves when there is no preference manager; otherwise the preference is
    // returned as read.
    if (!PrefsManager()) return kDefaultLogFolder;
    return ReadPrefText(L"LoggedDataFolder");
}

// Types other than "Pell" are searched in the "Kesh" family. The search may leave m_program empty,
// which both methods below check for.
CDashManager::CDashManager(const tstring& deviceType, const tstring& versionText)
    : m_versionCode(DeviceVersionCode(versionText))
{
    const std::vector<DeviceProgramEntry> entries =
        SameText(deviceType, L"Pell")
            ? FamilyEntries(L"Lumo Corvane", L"Pell", L"Configuration Templates", DeviceProgramKind::LumoCorvane)
            : FamilyEntries(L"Vexlo Corvane", L"Kesh", L"Configuration Templates", DeviceProgramKind::Corvane);
    m_program = FindDeviceProgram(entries, m_versionCode, true);
}

// The given path is taken without a search; the version is still needed for the name of the
// configuration file.
CDashManager::CDashManager(const tstring&, const tstring& versionText, const tstring& programPath)
    : m_program(programPath), m_versionCode(DeviceVersionCode(versionText))
{
}

tstring CDashManager::GetLoggedData()
{
    if (!FileExists(m_program)) return tstring();
    // Deleted first, so that a file from an earlier run cannot be taken for this run's answer when
    // the program writes none.
    tpath(StatusFilePath()).Delete();
    if (!RunProgram(m_program, FormatString(L"\"%s\" /l /x", m_program.c_str()), true)) return tstring();
    std::string bytes;
    return ReadStatusFile(bytes) ? ReadDashStatus(bytes) : tstring();
}

void CDashManager::ViewConfiguration(const void* data, size_t size)
{
    if (!FileExists(m_program)) {
        ShowError(kIdsViewFailed, FormatResourceString(kIdsProgramMissing, m_program.empty() ? L"Corvane"
                                                                                               : m_program.c_str()));
        return;
    }
    // The version code is the number in the extension: version 4.0 gives LOGFILE.D40, and a text
    // without a leading number gives LOGFILE.D0.
    const tstring file = tpath(kDashConfigFolder, FormatString(L"LOGFILE.D%d", m_versionCode)).GetString();
    if (!WriteConfiguration(file, data, size)) return;
    RunProgram(m_program, FormatString(L"\"%s\" \"%s\"", m_program.c_str(), file.c_str()), false);
}

CECUManager::CECUManager(const tstring& deviceType, const tstring& versionText, bool fromStatus)
{
    if (SameText(deviceType, L"Zorvik")) {
        // A version text from a status file has its digits at positions 1 and 3, so "V2.5" gives
        // 25. A shorter text, or other characters there, gives -1 and skips the registry search.
        const int code = !fromStatus                  ? DeviceVersionCode(versionText)
                         : versionText.size() >= 4 ? DigitsToVersion(versionText[1], versionText[3])
                                                     : -1;
        if (code >= 0)
            m_program = FindDeviceProgram(
                FamilyEntries(L"Vexlo Zorvik", L"Zorvik", L"Program Files", DeviceProgramKind::Zorvik), code, false);
    }
    // Covers the other device types, a failed search and a registered program that is gone. The
    // result can be empty or name a file that does not exist.
    if (!FileExists(m_program)) m_program = DefaultEcuProgram(deviceType, versionText, fromStatus);
}

CECUManager::CECUManager(const tstring& deviceType, const tstring& versionText, const tstring& programPath)
    : m_program(programPath.empty() ? DefaultEcuProgram(deviceType, versionText, false) : programPath)
{
}

tstring CECUManager::GetLoggedData()
{
    return Download(true);
}

// Runs the downloader that lies beside m_program; m_program serves here just for its folder and
// need not exist itself. An empty result covers each kind of failure, and no message is shown.
tstring CECUManager::Download(bool mayHandOver)
{
    if (m_program.empty()) return tstring();
    const tstring downloader = tpath(tpath(m_program).GetFolder().GetString(), kEcuDownloader).GetString();
    if (!FileExists(downloader)) return tstring();
    tpath(StatusFilePath()).Delete();
    if (!RunProgram(downloader, FormatString(L"\"%s\" -s", downloader.c_str()), true)) return tstring();
    std::string bytes;
    if (!ReadStatusFile(bytes)) return tstring();
    const EcuStatus status = ReadEcuStatus(bytes);
    if (status.status == 0) return status.path;
    // The unit asks for another program version: that program downloads,
    // once; a second hand-over would only repeat the request.
    if (status.status == 4 && mayHandOver)
        return CECUManager(status.deviceType, status.versionText, true).Download(false);
    return tstring();
}

bool CECUManager::CanViewConfiguration(const void* data, size_t size)
{
    if (!data || size < sizeof(uint16_t)) return false;
    uint16_t first = 0;
    // Copied rather than read through a cast, since data carries no promise of alignment. Bytes 00
    // 00 pass; 01 00 do not.
    std::memcpy(&first, data, sizeof(first));
    return first == 0;
}

void CECUManager::ViewConfiguration(const void* data, size_t size)
{
    if (!FileExists(m_program)) {
        ShowError(kIdsViewFailed, FormatResourceString(kIdsProgramMissing, m_program.c_str()));
        return;
    }
    if (!CanViewConfiguration(data, size)) {
        ShowError(kIdsProtectedCaption, LoadResourceString(kIdsProtected));
        return;
    }
    // The command line does not name this file, so it has to be in place under its fixed name
    // before the program starts. Each view overwrites the one before.
    const tstring file = tpath(tpath(m_program).GetFolder().GetString(), kEcuConfigFile).GetString();
    if (!WriteConfiguration(file, data, size)) return;
    RunProgram(m_program, FormatString(L"\"%s\" x", m_program.c_str()), false);
}

// Looks up the program itself from type and version. Other first letters, and an empty type, give
// a null pointer that callers must check.
std::unique_ptr<CDeviceManager> CreateDeviceManager(const tstring& deviceType, const tstring& versionText)
{
    const wchar_t first = deviceType.empty() ? L'\0' : deviceType[0];
    if (first == L'K' || first == L'P') return std::make_unique<CDashManager>(deviceType, versionText);
    if (first == L'Z' || first == L'S' || first == L'Q') return std::make_unique<CECUManager>(deviceType, versionText, false);
    return nullptr;
}

std::unique_ptr<CDeviceManager> CreateDeviceManagerForProgram(const tstring& deviceType, const tstring& versionText,
                                                              const tstring& programPath)
{
    // These letters have to stay in step with those in CreateDeviceManager, or a type would work
    // through one factory and not the other.
    const wchar_t first = deviceType.empty() ? L'\0' : deviceType[0];
    if (first == L'K' || first == L'P') return std::make_unique<CDashManager>(deviceType, versionText, programPath);
    if (first == L'Z' || first == L'S' || first == L'Q')
        return std::make_unique<CECUManager>(deviceType, versionText, programPath);
    return nullptr;
}

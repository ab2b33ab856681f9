// Lists folders of 200, 2,000 and 20,000 logs (each with 20 channels, one in
// ten with a side file, built here) the way the open-log-file dialog does -
// every "*.ld" file opened as a log for its details, with its side file -
// beside a plain baseline in the same run: one listing of the folder that
// reads the first 4 KiB (the header) of each log and each side file there
// is. Prints the times, the time per log, the ratio to the baseline and the
// growth from the count before (10 for a cost that grows linearly).
#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BestTime.h"
#include "LogFolderBuilder.h"
#include "core/AppContext.h"
#include "data/DataTypeRegistry.h"
#include "dataselect/openfile/LogFileEntry.h"

namespace {

constexpr int kCounts[] = {200, 2000, 20000};
constexpr int kSideFileEvery = 10;
constexpr int kChannels = 20;
constexpr int kRepeats = 3;
constexpr DWORD kHeaderBytes = 4096;

volatile size_t g_sink;

const char* const kVenues[] = {"Spa", "Monza", "Brno", "Imola", "Zandvoort"};
const char* const kDrivers[] = {"Ann", "Ben", "Cid", "Dee"};

bool BuildFolder(const std::wstring& folder, int count)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int i = 0; i < count; ++i) {
        TestLogDetails log;
        wchar_t name[32];
        swprintf(name, 32, L"log%05d.ld", i);
        log.file = name;
        log.event = "Test";
        log.venue = kVenues[i % 5];
        log.driver = kDrivers[i % 4];
        log.vehicle.assign(1, 'V');
        log.vehicle += std::to_string(i % 7);
        log.date = std::to_string(1 + i % 28) + "/07/2006";
        log.laps = static_cast<uint16_t>(5 + i % 10);
        log.fastestLap = 3;
        log.fastestMs = 83000 + i;
        log.channels = kChannels;
        const std::wstring path = WriteTestLog(folder, log);
        if (path.empty()) return false;
        if (i % kSideFileEvery == 0 && !WriteSideFileDetail(path, L"Driver", L"Someone Else")) return false;
    }
    return true;
}

size_t ListWithDetails(const std::wstring& folder)
{
    std::vector<CLogFileEntry*> entries = ScanLogFolder(tstring(folder.c_str()), CLogFileEntry::kListingOpenFlags);
    const size_t count = entries.size();
    for (CLogFileEntry* entry : entries) delete entry;
    return count;
}

// One search of the folder; the header of each log and of each side file
// read. Returns the logs read.
size_t ListReadingHeaders(const std::wstring& folder)
{
    std::vector<char> buffer(kHeaderBytes);
    size_t count = 0;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        HANDLE file = CreateFileW((folder + L"\\" + found.cFileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) continue;
        DWORD read = 0;
        const bool log = lstrcmpiW(PathFindExtensionW(found.cFileName), L".ld") == 0;
        if (ReadFile(file, buffer.data(), kHeaderBytes, &read, nullptr) && read > 0 && log) ++count;
        CloseHandle(file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

void RemoveFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CDataTypeRegistry registry;
    GetAppContext()->SetDataTypeRegistry(&registry);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);

    std::printf("%6s %13s %12s %14s %12s %7s %14s %14s\n", "logs", "details (ms)", "per log (us)", "baseline (ms)",
                "per log (us)", "ratio", "growth x10", "baseline x10");
    double previousMs = 0, previousBaselineMs = 0;
    for (int count : kCounts) {
        const std::wstring folder = std::wstring(temp) + L"vexlo-openfile-benchmark-" + std::to_wstring(count);
        RemoveFolder(folder);
        if (!BuildFolder(folder, count)) {
            std::printf("could not write the logs into %ls\n", folder.c_str());
            return 1;
        }
        size_t listed = 0, plain = 0;
        ListReadingHeaders(folder);   // warms the cache for both
        // The best of more runs for the smaller folders, whose few
        // milliseconds a busy machine disturbs most.
        const int repeats = count >= 20000 ? 2 : count >= 2000 ? kRepeats : 10;
        const double detailsMs = BestMilliseconds([&] { listed = ListWithDetails(folder); }, repeats);
        const double baselineMs = BestMilliseconds([&] { plain = ListReadingHeaders(folder); }, repeats);
        g_sink = listed + plain;
        if (listed != static_cast<size_t>(count) || plain != static_cast<size_t>(count))
            std::printf("listed %zu and %zu of %d logs\n", listed, plain, count);
        std::printf("%6d %13.1f %12.1f %14.1f %12.1f %6.2fx", count, detailsMs, detailsMs * 1000.0 / count, baselineMs,
                    baselineMs * 1000.0 / count, detailsMs / baselineMs);
        if (previousMs > 0) std::printf(" %13.2fx %13.2fx", detailsMs / previousMs, baselineMs / previousBaselineMs);
        std::printf("\n");
        std::fflush(stdout);
        previousMs = detailsMs;
        previousBaselineMs = baselineMs;
        RemoveFolder(folder);
    }
    GetAppContext()->SetDataTypeRegistry(nullptr);
    return 0;
}

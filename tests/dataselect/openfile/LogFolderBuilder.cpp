/*
 * Turns a set of log details into the bytes of a log file, stores them in a folder, and can then
 * change one detail through a side file. TestLogBytes lays the log out in memory and WriteTestLog
 * puts it on disk. WriteSideFileDetail opens that stored log as a data source, so the log must be
 * written first.
 */
#include "LogFolderBuilder.h"

#include <windows.h>

#include "LdTestFile.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"

std::string TestLogBytes(const TestLogDetails& details)
{
    LdTestLog log;
    log.eventName = details.event;
    log.venue = details.venue;
    log.driver = details.driver;
    log.vehicleId = details.vehicle;
    log.date = details.date;
    log.time = details.time;
    log.venueSection = false;
    if (details.laps) {
        log.lapSummaryOffset = 0x4000;
        // The log holds one less than the laps asked for: 12 is stored as 11, and the folder scan
        // test reads it back as 12. The enclosing check keeps 0 from wrapping round to 65535.
        log.lapCount = static_cast<uint16_t>(details.laps - 1);
        log.fastestLap = details.fastestLap;
        log.fastestTimeMs = details.fastestMs;
    }
    for (int i = 0; i < details.channels; ++i) {
        LdTestChannel channel;
        channel.id = static_cast<int16_t>(i + 1);
        channel.name = "Channel " + std::to_string(i + 1);
        channel.unit.assign(1, 'V');
        channel.samples.assign(100, static_cast<int16_t>(i));
        log.channels.push_back(channel);
    }
    return LdTestFile(log).Bytes();
}

std::wstring WriteTestLog(const std::wstring& folder, const TestLogDetails& details)
{
    const std::wstring path = folder + L"\\" + details.file;
    const std::string bytes = TestLogBytes(details);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A short or failed write gives an empty path, just as a failed open does.
    return written == bytes.size() ? path : std::wstring();
}

bool WriteSideFileDetail(const std::wstring& logPath, const wchar_t* detail, const std::wstring& value)
{
    CDataSource source;
    if (!source.Open(tstring(logPath.c_str()), 0, nullptr, nullptr)) return false;
    // A detail that is not found or does not hold text ends up as null here.
    auto* channel = dynamic_cast<CStringDetailChannel*>(source.GetDetailsLayer()->FindChannel(CQualifiedName(detail)));
    if (!channel) return false;
    channel->SetValue(tstring(value.c_str()));
    channel->SetModified(true);
    return source.Save();
}

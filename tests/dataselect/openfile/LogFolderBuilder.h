#pragma once
// Folders of small logs for the open-log-file dialog's tests and benchmark:
// each log is laid out by the data tests' builder with the details given
// here, and optionally a side file that changes one detail.

#include <string>
#include <vector>

struct TestLogDetails {
    std::wstring file;   // name in the folder, e.g. L"a.ld"
    std::string event, venue, driver, vehicle;
    std::string date = "23/07/2006";   // day/month/year as the logger writes it
    std::string time = "14:05:59";
    uint16_t laps = 0;                 // 0: no lap summary
    uint16_t fastestLap = 0;
    int32_t fastestMs = 0;
    int channels = 0;                  // 10 Hz channels of 100 samples each
};

// The bytes of a log with those details (and no channels).
std::string TestLogBytes(const TestLogDetails& details);
// Writes the log into the folder; its path.
std::wstring WriteTestLog(const std::wstring& folder, const TestLogDetails& details);
// Writes the side file of the log at that path so that the detail reads as the
// value (through the data library's own side-file writer); false on failure.
bool WriteSideFileDetail(const std::wstring& logPath, const wchar_t* detail, const std::wstring& value);

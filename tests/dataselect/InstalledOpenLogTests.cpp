// File > Open Log File in the installed program over the sample logs: the
// dialog starts on the newest log of the project's kind, and logs of one
// driver, date and time, which the Data dock shows under one heading, are
// told apart there by their file names.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InstalledProgram.h"
#include "InstalledTools.h"

using namespace installed_program;

namespace {

const std::wstring kLoggedData = L"C:\\Vexlo\\Logged Data\\";

// A copy of a sample log beside it, under another name, for the test.
class LogCopy {
public:
    LogCopy(const std::wstring& from, const std::wstring& to) : m_name(to)
    {
        m_made = true;
        for (const wchar_t* extension : {L".ld", L".ldx"})
            m_made = CopyFileW((kLoggedData + from + extension).c_str(), (kLoggedData + to + extension).c_str(), FALSE) &&
                     m_made;
    }
    ~LogCopy()
    {
        for (const wchar_t* extension : {L".ld", L".ldx"}) DeleteFileW((kLoggedData + m_name + extension).c_str());
    }
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;
    bool Made() const { return m_made; }

private:
    std::wstring m_name;
    bool m_made = false;
};

} // namespace

// A circuit project: the dialog starts on the second practice session, the
// newest log without a run (the drag run is newer), as OpenSampleLog
// checks. The first session and a copy of it share their heading (one
// driver, date and time); their laps are told apart by file name.
TEST(InstalledOpenLog, TheNewestLogOfTheKindStartsSelectedAndLogsOfOneHeadingAreToldApart)
{
    PlaceSampleLogs(true);
    LogCopy copy(L"Brandmoor Practice 1", L"Brandmoor Practice 1 again");
    ASSERT_TRUE(copy.Made());
    InNewProject(kRoads[0], [&](InstalledProgram& program, const std::wstring&) {
        ASSERT_TRUE(OpenSampleLog(program, kRoads[0]));
        ASSERT_TRUE(OpenLog(program, L"Brandmoor Practice 1 again.ld"));
        HWND list = DataList(program);
        ASSERT_TRUE(list);
        std::vector<std::wstring> rows;
        const std::vector<std::wstring> expected = {L"Lap 1 (Brandmoor Practice 1.ld)",
                                                    L"Lap 1 (Brandmoor Practice 1 again.ld)"};
        const bool shown = WaitFor([&] {
            rows = Rows(program.Id(), list);
            return std::all_of(expected.begin(), expected.end(), [&](const std::wstring& row) {
                return std::find(rows.begin(), rows.end(), row) != rows.end();
            });
        });
        std::string listed;
        for (const std::wstring& row : rows) listed += std::string(row.begin(), row.end()) + "\n";
        EXPECT_TRUE(shown) << listed;
    });
}

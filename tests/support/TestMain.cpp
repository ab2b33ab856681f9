// Entry point of every test executable: OLE and the common controls are
// initialised once for the whole run, as the program does at start, and the
// libraries tested are initialised before the tests and finalised after
// them, as each deliverable's entry point does.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Mutations.h"
#include "TestLibraries.h"
#include "platform/com/ScopedOle.h"

// "i/n" in VEXLO_TEST_SHARD runs the suites whose place, counted from 0, is
// i modulo n; the variable is cleared so that programs a test starts run whole.
static void KeepThisShardsSuites()
{
    const char* shard = std::getenv("VEXLO_TEST_SHARD");
    int index = 0, count = 0;
    if (!shard || std::sscanf(shard, "%d/%d", &index, &count) != 2 || count < 2 || index < 0 || index >= count) return;
    ::SetEnvironmentVariableW(L"VEXLO_TEST_SHARD", nullptr);
    _putenv("VEXLO_TEST_SHARD=");
    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    std::string filter;
    for (int suite = index; suite < tests.total_test_suite_count(); suite += count)
        filter += std::string(filter.empty() ? "" : ":") + tests.GetTestSuite(suite)->name() + ".*";
    GTEST_FLAG_SET(filter, filter.empty() ? "-*" : filter);
}

int main(int argc, char** argv)
{
    platform::ScopedOleInit ole;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES |
                                                       ICC_USEREX_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    KeepThisShardsSuites();
    mutation::ParseCommandLine(argc, argv);
    InitialiseTestedLibraries();
    const int result = RUN_ALL_TESTS();
    FinaliseTestedLibraries();
    return result;
}

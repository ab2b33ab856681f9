// Entry point of every test executable: OLE and the common controls are
// initialised once for the whole run, as the program does at start, and the
// libraries tested are initialised before the tests and finalised after
// them, as each deliverable's entry point does.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include "Mutations.h"
#include "TestLibraries.h"
#include "platform/com/ScopedOle.h"

int main(int argc, char** argv)
{
    platform::ScopedOleInit ole;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_DATE_CLASSES |
                                                       ICC_USEREX_CLASSES | ICC_COOL_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    testing::InitGoogleTest(&argc, argv);
    mutation::ParseCommandLine(argc, argv);
    InitialiseTestedLibraries();
    const int result = RUN_ALL_TESTS();
    FinaliseTestedLibraries();
    return result;
}

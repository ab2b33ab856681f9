#include <gtest/gtest.h>

#include <regex>

#include "TelvaneTestSupport.h"
#include "telvane/log/DebugLogger.h"

namespace {

TEST(DebugLogger, WritesTimeStampedLinesOnlyWhileEnabled)
{
    CurrentFolder current;
    {
        CDebugLogger log;
        log.SetFileName("test.log");
        log.Log("INFO: not written");
        EXPECT_FALSE(FileExists(current.File("test.log")));
        log.Enable();
        log.Log("INFO: one");
        log.Log("WARNING: two\nlines");
        log.Flush();
        EXPECT_TRUE(std::regex_match(ReadBytes(current.File("test.log")),
                                     std::regex(R"(\d\d:\d\d:\d\d: INFO: one\r\n\d\d:\d\d:\d\d: WARNING: two\r\nlines\r\n)")));
        // Disabled and enabled again: the next message starts the file anew.
        log.Disable();
        log.Enable();
        log.Log("ERROR: three");
        log.Flush();
        EXPECT_TRUE(std::regex_match(ReadBytes(current.File("test.log")), std::regex(R"(\d\d:\d\d:\d\d: ERROR: three\r\n)")));
    }
    // A folder that does not exist: the message is dropped, nothing fails.
    CDebugLogger broken;
    broken.SetFileName("missing\\folder\\test.log");
    broken.Enable();
    broken.Log("INFO: lost");
    EXPECT_FALSE(broken.IsOpen());
}

}  // namespace

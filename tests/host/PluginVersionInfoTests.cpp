// The version block of the running module: this test program's own.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "host/plugins/PluginVersionInfo.h"

namespace {

TEST(PluginVersionInfo, ReadsTheModulesStringsAndPath)
{
    const CPluginVersionInfo info;
    EXPECT_EQ(L"Test Company", info.GetCompanyName());
    EXPECT_EQ(L"2.5.0.7", info.GetFileVersion());
    EXPECT_EQ(L"Host tests", info.GetFileDescription());
    EXPECT_EQ(L"Vexlo Test Product", info.GetProductName());
    EXPECT_EQ(L"HostTests", info.GetInternalName());
    EXPECT_EQ(L"host_tests.exe", info.GetOriginalFileName());
    // Values the block does not hold are empty.
    EXPECT_EQ(L"", info.GetProductDescription());
    EXPECT_EQ(L"", info.GetLegalCopyright());
    EXPECT_EQ(TestProgramFolder() + L"\\host_tests.exe", info.GetModulePath());
}

} // namespace

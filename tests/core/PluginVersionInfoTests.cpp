// The version block of the running module: this test program's own.
#include <gtest/gtest.h>

#include "core/PluginVersionInfo.h"

namespace {

TEST(PluginVersionInfo, ReadsTheModulesStringsAndPath)
{
    const CPluginVersionInfo info;
    EXPECT_EQ(L"Test Company", info.GetCompanyName());
    EXPECT_EQ(L"3.1.0.4", info.GetFileVersion());
    EXPECT_EQ(L"Core tests", info.GetFileDescription());
    EXPECT_EQ(L"Vexlo Test Product", info.GetProductName());
    EXPECT_EQ(L"CoreTests", info.GetInternalName());
    EXPECT_EQ(L"core_tests.exe", info.GetOriginalFileName());
    // Values the block does not hold are empty.
    EXPECT_EQ(L"", info.GetProductDescription());
    EXPECT_EQ(L"", info.GetLegalCopyright());
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    EXPECT_EQ(program, info.GetModulePath());
}

} // namespace

// The services the program registers at start and clears at shutdown.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "core/AppContext.h"
#include "host/app/Services.h"

namespace {

// Creates the services with one preference already in the registry, reads it and the printer's
// settings through the context, then releases them and checks that the context is empty.
TEST(Services, AreRegisteredLoadedAndClearedAgain)
{
    CleanPreferenceKeys clean;
    WriteRegDword(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo\\Orrel\\1.0\\Preferences", L"AutosavePeriod", 45);
    IAppContext* context = GetAppContext();
    ASSERT_TRUE(CreateServices(L"\"C:\\projects\\a.vxlprj\""));
    ASSERT_TRUE(context->GetLogMgr());
    ASSERT_TRUE(context->GetPrefsMgr());
    ASSERT_TRUE(context->GetErrorMgr());
    ASSERT_TRUE(context->GetPrinter());
    EXPECT_EQ(45, context->GetPrefsMgr()->GetIntOr(L"AutosavePeriod", 0));  // loaded at once
    EXPECT_EQ(DMORIENT_LANDSCAPE, context->GetPrinter()->GetOrientation());
    EXPECT_TRUE(context->GetPrinter()->GetFitToPage());

    // The context holds the only references.
    platform::ComPtr<ILogMgr> log = context->GetLogMgr();
    // AddRef returns the new count, so one less is the count before the call: 2 for the context
    // and this pointer, then 1 after ReleaseServices. Each AddRef is paired with a Release.
    EXPECT_EQ(2u, log->AddRef() - 1);
    log->Release();
    ReleaseServices();
    EXPECT_EQ(nullptr, context->GetLogMgr());
    EXPECT_EQ(nullptr, context->GetPrefsMgr());
    EXPECT_EQ(nullptr, context->GetErrorMgr());
    EXPECT_EQ(nullptr, context->GetPrinter());
    EXPECT_EQ(1u, log->AddRef() - 1);
    log->Release();
}

} // namespace

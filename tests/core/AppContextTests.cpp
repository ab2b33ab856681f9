/*
 * Tests how the application context keeps its services and how the core library keeps the context.
 * Fakes count their deletions, which shows two kinds of ownership: the error manager is held by
 * COM reference, while the font manager and printer belong to the context and end through Delete.
 * The context in use is shared by the whole process, so the tests that set one finish by setting
 * null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/AppContext.h"
#include "core/CoreLibrary.h"
#include "core/ResourceModules.h"

namespace {

// Counts its own references and deletions.
class CountedErrorMgr : public platform::ComObject<IErrorMgr> {
public:
    // The counter belongs to the test and must outlive the object, since the destructor writes to
    // it.
    explicit CountedErrorMgr(int* deleted) : m_deleted(deleted) {}
    ~CountedErrorMgr() override { ++*m_deleted; }
    void STDMETHODCALLTYPE SetReporter(IErrorReporter*) override {}
    void PushError(int, ...) override {}
    void STDMETHODCALLTYPE PopError() override {}
    int STDMETHODCALLTYPE GetCount() override { return 0; }
    bool STDMETHODCALLTYPE Clear() override { return true; }
    bool STDMETHODCALLTYPE Report() override { return true; }
    ULONG Refs()
    {
        // COM gives no way to read a count, but Release returns what is left, so a matching AddRef
        // and Release reports the current count without changing it.
        AddRef();
        return Release();
    }

private:
    int* m_deleted;
};

// Not reference counted: whoever holds it destroys it through Delete, so it has to be created with
// new.
class TestFontMgr final : public IFontMgr {
public:
    explicit TestFontMgr(int* deleted) : m_deleted(deleted) {}
    void SetFont(const char*, HFONT) override {}
    void CreateFont(const char*, int, const wchar_t*) override {}
    void CreateFontIndirect(const char*, const LOGFONTW*) override {}
    void RemoveFont(const char*) override {}
    HFONT GetFont(const char*) override { return nullptr; }
    ISubject* GetSubject() override { return nullptr; }
    void Delete() override
    {
        // The count goes up first, because m_deleted is gone once the object has deleted itself.
        ++*m_deleted;
        delete this;
    }

private:
    int* m_deleted;
};

class TestPrinter final : public IVxlPrinter {
public:
    explicit TestPrinter(int* deleted) : m_deleted(deleted) {}
    bool PrintDialog(HWND, HDC*, DWORD) override { return false; }
    HGLOBAL GetDevNames() override { return nullptr; }
    HGLOBAL GetDevMode() override { return nullptr; }
    void SetOrientation(int) override {}
    int GetOrientation() override { return 2; }
    void SetFitToPage(bool) override {}
    bool GetFitToPage() override { return true; }
    int GetPaperRect(RECT*) override { return 0; }
    int GetPrintableRect(RECT*) override { return 0; }
    int GetMarginRect(RECT*) override { return 0; }
    int GetResolution(SIZE*) override { return 0; }
    void Delete() override
    {
        ++*m_deleted;
        delete this;
    }

private:
    int* m_deleted;
};

platform::ComPtr<IAppContext> NewContext()
{
    platform::ComPtr<IAppContext> context;
    // The expectation records a failure but doesn't stop, so a failed creation hands a null
    // pointer to the caller.
    EXPECT_EQ(platform::CreateComInstance<CAppContext>(&context), S_OK);
    return context;
}

TEST(AppContext, NewContextIsEmpty)
{
    auto context = NewContext();
    EXPECT_EQ(context->GetLocale(), GetUserDefaultLCID());
    EXPECT_EQ(context->GetErrorMgr(), nullptr);
    EXPECT_EQ(context->GetLogMgr(), nullptr);
    EXPECT_EQ(context->GetPrefsMgr(), nullptr);
    EXPECT_EQ(context->GetFontMgr(), nullptr);
    EXPECT_EQ(context->GetMainWindow(), nullptr);
    EXPECT_EQ(context->GetPrinter(), nullptr);
    EXPECT_EQ(context->GetDataTypeRegistry(), nullptr);
    EXPECT_STREQ(context->GetRegistryKey(), L"");
    context->SetRegistryKey(L"Software\\Vexlo\\Layout");
    EXPECT_STREQ(context->GetRegistryKey(), L"Software\\Vexlo\\Layout");
}

TEST(AppContext, AnswersOnlyItsInterface)
{
    auto context = NewContext();
    platform::ComPtr<IUnknown> unknown;
    EXPECT_EQ(context->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
    platform::ComPtr<IDispatch> dispatch;
    // Context pointers are not scriptable: asking for IDispatch must fail and leave the output
    // pointer null, as COM requires of QueryInterface.
    EXPECT_EQ(context->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), E_NOINTERFACE);
    EXPECT_EQ(dispatch, nullptr);
}

TEST(AppContext, CountedServicesAreHeldAndReleased)
{
    auto context = NewContext();
    int deleted = 0;
    platform::ComPtr<CountedErrorMgr> mgr = platform::MakeComObject<CountedErrorMgr>(&deleted);
    context->SetErrorMgr(mgr.Get());
    // One reference is the test's own and one is the context's.
    EXPECT_EQ(mgr->Refs(), 2u);
    context->SetErrorMgr(mgr.Get());            // the one already held stays held and alive
    EXPECT_EQ(mgr->Refs(), 2u);
    EXPECT_EQ(context->GetErrorMgr(), mgr.Get());
    context->SetErrorMgr(nullptr);
    // Back to the test's reference alone, so neither the repeated set nor GetErrorMgr left an
    // extra one behind.
    EXPECT_EQ(mgr->Refs(), 1u);
    mgr.Reset();
    EXPECT_EQ(deleted, 1);
}

TEST(AppContext, OwnedServicesAreDestroyedWhenReplaced)
{
    auto context = NewContext();
    int fontsDeleted = 0, printersDeleted = 0;
    // Ownership passes to the context with SetFontMgr. The test never deletes the object itself,
    // and mustn't use first after it has been replaced.
    auto* first = new TestFontMgr(&fontsDeleted);
    context->SetFontMgr(first);
    context->SetFontMgr(first);                 // same object: kept, usable
    EXPECT_EQ(fontsDeleted, 0);
    EXPECT_EQ(context->GetFontMgr(), first);
    // Replacing destroys the old manager, which makes 1; setting null then destroys this one,
    // which makes 2. Both share one counter.
    context->SetFontMgr(new TestFontMgr(&fontsDeleted));
    EXPECT_EQ(fontsDeleted, 1);
    context->SetFontMgr(nullptr);
    EXPECT_EQ(fontsDeleted, 2);
    EXPECT_EQ(context->GetFontMgr(), nullptr);

    auto* printer = new TestPrinter(&printersDeleted);
    context->SetPrinter(printer);
    // Setting the same printer again must not be treated as a replacement, or the context would be
    // left with a pointer to a deleted object.
    context->SetPrinter(printer);
    EXPECT_EQ(printersDeleted, 0);
    context->SetPrinter(nullptr);
    EXPECT_EQ(printersDeleted, 1);
}

TEST(AppContext, Singleton)
{
    // Setting null reports false and drops whatever context was in use, so the test doesn't depend
    // on those before it.
    EXPECT_FALSE(SetAppContext(nullptr));
    // With no host context set, the library supplies an empty one of its own, and the later call
    // must return that same object.
    IAppContext* privateContext = GetAppContext();
    ASSERT_NE(privateContext, nullptr);
    EXPECT_EQ(privateContext->GetErrorMgr(), nullptr);
    EXPECT_EQ(GetAppContext(), privateContext);

    auto host = NewContext();                   // one reference, ours
    EXPECT_TRUE(SetAppContext(host.Get()));
    EXPECT_EQ(GetAppContext(), host.Get());
    host->AddRef();
    // The count while the library holds the host, read by a balanced AddRef and Release. The
    // checks below are relative to it, so they don't depend on its exact value.
    const ULONG before = host->Release();
    EXPECT_TRUE(SetAppContext(host.Get()));     // the one already held: count unchanged
    host->AddRef();
    EXPECT_EQ(host->Release(), before);
    EXPECT_FALSE(SetAppContext(nullptr));
    host->AddRef();
    // Setting null gave back exactly one reference; the host itself lives on through the test's
    // own.
    EXPECT_EQ(host->Release(), before - 1);
}

// The core library's finalisation lets go of what the module holds (the
// host's context among it) explicitly, not from a static destructor; the
// library works again after the next initialisation.
TEST(CoreLibrary, FinaliseReleasesTheContextAndTheModuleList)
{
    auto host = NewContext();
    ASSERT_TRUE(SetAppContext(host.Get()));
    host->AddRef();
    const ULONG held = host->Release();
    // kernel32 is loaded in every Windows process, so this is a valid module handle that needs no
    // loading or freeing.
    const HINSTANCE satellite = GetModuleHandleW(L"kernel32.dll");
    CResourceModules::Instance().Add(satellite);
    // The library's own module and the added one.
    ASSERT_EQ(CResourceModules::Instance().Modules().size(), 2u);

    CoreFinalise();
    // The host can still be asked, because the test holds a reference of its own across the
    // finalisation.
    host->AddRef();
    EXPECT_EQ(host->Release(), held - 1);   // the module's reference is gone

    // Needed for the checks below and also for later tests in the same process, which use the
    // library again.
    CoreInitialise();
    EXPECT_NE(GetAppContext(), host.Get());   // a private context of its own again
    // The added module did not survive the restart; only the library's own is listed again.
    EXPECT_EQ(CResourceModules::Instance().Modules(), std::vector<HINSTANCE>{GetCodeModule()});
    EXPECT_FALSE(SetAppContext(nullptr));
}

} // namespace

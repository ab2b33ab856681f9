// The error manager's stack and its presenter.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "host/errors/ErrMgr.h"

namespace {

// String-table entries of the test program (host_tests.rc).
constexpr int kErrorWithInserts = 3101;
constexpr int kNoSuchString = 3999;

// Logs the calls of a report in order as strings, an error as its id, a colon and its text, so a
// test can compare the whole sequence at once. The answer field is what End gives back.
class RecordingReporter : public platform::ComObject<IErrorReporter> {
public:
    void STDMETHODCALLTYPE Begin() override { events.push_back(L"begin"); }
    void STDMETHODCALLTYPE ReportError(IError* error) override
    {
        events.push_back(std::to_wstring(error->GetId()) + L":" + error->GetText());
    }
    bool STDMETHODCALLTYPE End() override
    {
        events.push_back(L"end");
        return answer;
    }
    // Release returns the count left after it, so pairing it with AddRef reads the current count
    // without changing it.
    ULONG Refs()
    {
        AddRef();
        return Release();
    }

    std::vector<std::wstring> events;
    bool answer = false;
};

platform::ComPtr<IErrorMgr> NewErrMgr()
{
    platform::ComPtr<IErrorMgr> errors;
    EXPECT_TRUE(CreateErrMgr(errors.ReleaseAndGetAddressOf()));
    return errors;
}

TEST(ErrorManager, ReportsMostRecentFirstBetweenBeginAndEnd)
{
    auto errors = NewErrMgr();
    auto reporter = platform::MakeComObject<RecordingReporter>();
    errors->SetReporter(reporter.Get());
    errors->PushError(kErrorWithInserts, L"a.ld", 10);
    errors->PushError(kErrorWithInserts, L"b.ld", 11);
    // The string table has no entry for this id: the error is still stacked and reported, but its
    // text is empty and the insert 12 appears nowhere, giving "3999:".
    errors->PushError(kNoSuchString, 12);
    EXPECT_EQ(3, errors->GetCount());
    EXPECT_FALSE(errors->Report());  // the presenter's answer
    EXPECT_EQ((std::vector<std::wstring>{L"begin", L"3999:", L"3101:File b.ld, line 11",
                                         L"3101:File a.ld, line 10", L"end"}),
              reporter->events);
    EXPECT_EQ(0, errors->GetCount());

    // The first report emptied the stack, so this one has no errors to pass on, yet Begin and End
    // are still called and the changed answer comes back.
    reporter->events.clear();
    reporter->answer = true;
    EXPECT_TRUE(errors->Report());
    EXPECT_EQ((std::vector<std::wstring>{L"begin", L"end"}), reporter->events);
}

TEST(ErrorManager, WithoutAPresenterReportOnlyEmptiesTheStack)
{
    auto errors = NewErrMgr();
    auto reporter = platform::MakeComObject<RecordingReporter>();
    errors->SetReporter(reporter.Get());
    // One reference is the test's own pointer, the other the manager's. Setting a null reporter
    // must give the manager's back, which leaves 1.
    EXPECT_EQ(2u, reporter->Refs());
    errors->SetReporter(nullptr);
    EXPECT_EQ(1u, reporter->Refs());
    errors->PushError(kErrorWithInserts, L"a.ld", 1);
    errors->PushError(kErrorWithInserts, L"b.ld", 2);
    errors->PopError();
    EXPECT_EQ(1, errors->GetCount());
    // With no reporter there is no End to ask, and the result is true.
    EXPECT_TRUE(errors->Report());
    EXPECT_EQ(0, errors->GetCount());
    EXPECT_TRUE(reporter->events.empty());
    // Popping from an empty stack is allowed and does nothing harmful; clearing one succeeds.
    errors->PopError();
    EXPECT_TRUE(errors->Clear());
}

TEST(ErrorManager, AnErrorOutlivesTheStackWhileSomeoneHoldsIt)
{
    class KeepingReporter : public RecordingReporter {
    public:
        // Keeps the error in a smart pointer beyond the call, so the reporter shares ownership of
        // it.
        void STDMETHODCALLTYPE ReportError(IError* error) override { kept = error; }
        platform::ComPtr<IError> kept;
    };
    auto reporter = platform::MakeComObject<KeepingReporter>();
    {
        auto errors = NewErrMgr();
        errors->SetReporter(reporter.Get());
        errors->PushError(kErrorWithInserts, L"long.ld", 123456);
        errors->Report();
    }
    // The manager went out of scope with the block above, so id and text now come from the error
    // object alone.
    ASSERT_TRUE(reporter->kept);
    EXPECT_EQ(kErrorWithInserts, reporter->kept->GetId());
    EXPECT_STREQ(L"File long.ld, line 123456", reporter->kept->GetText());
}

// Texts are formatted in full, however long the inserts.
TEST(ErrorManager, TextsHaveNoLengthLimit)
{
    auto errors = NewErrMgr();
    auto reporter = platform::MakeComObject<RecordingReporter>();
    errors->SetReporter(reporter.Get());
    const std::wstring longName(3000, L'n');
    errors->PushError(kErrorWithInserts, longName.c_str(), 5);
    errors->Report();
    // Begin, the one error and End make three events, which puts the error at index 1.
    ASSERT_EQ(3u, reporter->events.size());
    EXPECT_EQ(L"3101:File " + longName + L", line 5", reporter->events[1]);
}

} // namespace

// The log manager's dispatch, its sinks and their lines.
#include <gtest/gtest.h>

#include "HostTestSupport.h"
#include "TempFolder.h"
#include "host/log/LogMgr.h"
#include "host/log/Logger.h"
#include "host/log/UILogger.h"

namespace {

// Uses EXPECT because ASSERT cannot stand in a function that returns a value. The pointer returned
// holds the only reference the test has, so the manager goes with it.
platform::ComPtr<ILogMgr> NewLogMgr()
{
    platform::ComPtr<ILogMgr> log;
    EXPECT_TRUE(CreateLogMgr(log.ReleaseAndGetAddressOf()));
    return log;
}

// The sinks are added as zulu, alpha, mike and share one order list, so the list shows the
// sequence across sinks, which their own lines cannot.
TEST(LogMgr, FormatsInsertsOnceAndReachesEnabledSinksInNameOrder)
{
    std::vector<std::wstring> order;
    auto zulu = platform::MakeComObject<RecordingLogger>(L"zulu", &order);
    auto alpha = platform::MakeComObject<RecordingLogger>(L"alpha", &order);
    auto off = platform::MakeComObject<RecordingLogger>(L"mike", &order);
    auto log = NewLogMgr();
    log->AddLogger(zulu.Get());
    log->AddLogger(alpha.Get());
    log->AddLogger(off.Get());
    // Switched off after it was added, and on again below without being added anew: the level
    // counts at the time of each message.
    off->SetLevel(0);

    log->Log(LogLevel::Error, L"%1!s!: Ignoring log entry id=%2!d!.", L"run 7.ld", 7);
    EXPECT_EQ((std::vector<std::wstring>{L"alpha", L"zulu"}), order);
    ASSERT_EQ(1u, alpha->lines.size());
    EXPECT_EQ(LogLevel::Error, alpha->lines[0].first);
    EXPECT_EQ(L"run 7.ld: Ignoring log entry id=7.", alpha->lines[0].second);
    EXPECT_TRUE(off->lines.empty());

    off->SetLevel(3);
    // "%%" gives one percent sign, and an insert without a format between exclamation marks is
    // taken as a string.
    log->Log(LogLevel::Information, L"100%% of %1", L"it");
    ASSERT_EQ(1u, off->lines.size());
    EXPECT_EQ(L"100% of it", off->lines[0].second);
}

// A text from outside goes in as an insert: its '%' signs stay text.
TEST(LogMgr, InsertedTextsAreNeverFormats)
{
    auto sink = platform::MakeComObject<RecordingLogger>(L"sink");
    auto log = NewLogMgr();
    log->AddLogger(sink.Get());
    // The insert itself contains "%1", "%2!s!" and "%s". It has to arrive unchanged, which shows
    // that the finished text is not formatted a second time.
    log->Log(LogLevel::Warning, L"Could not open %1!s!", L"C:\\logs\\%1 %2!s! %s.ld");
    ASSERT_EQ(1u, sink->lines.size());
    EXPECT_EQ(L"Could not open C:\\logs\\%1 %2!s! %s.ld", sink->lines[0].second);
}

TEST(LogMgr, DuplicateNamesAndRemovalKeepReferencesRight)
{
    auto first = platform::MakeComObject<RecordingLogger>(L"same");
    auto second = platform::MakeComObject<RecordingLogger>(L"same");
    auto stranger = platform::MakeComObject<RecordingLogger>(L"stranger");
    auto log = NewLogMgr();
    log->AddLogger(first.Get());
    log->AddLogger(second.Get());
    // One reference is the test's own and the second is the manager's. A refused sink stays at
    // one.
    EXPECT_EQ(2u, first->Refs());
    EXPECT_EQ(1u, second->Refs());  // not registered, not kept

    log->Log(LogLevel::Text, L"one");
    EXPECT_EQ(1u, first->lines.size());
    EXPECT_TRUE(second->lines.empty());

    // Removal goes by the object and not by its name: second shares the name of first, yet first
    // still receives the next message.
    log->RemoveLogger(second.Get());  // another sink of that name stays
    log->RemoveLogger(stranger.Get());
    EXPECT_EQ(1u, second->Refs());
    EXPECT_EQ(1u, stranger->Refs());
    log->Log(LogLevel::Text, L"two");
    EXPECT_EQ(2u, first->lines.size());

    log->RemoveLogger(first.Get());
    EXPECT_EQ(1u, first->Refs());
    // The line count stays at 2, so the removed sink is no longer called. The null calls that
    // follow only have to return.
    log->Log(LogLevel::Text, L"three");
    EXPECT_EQ(2u, first->lines.size());
    log->AddLogger(nullptr);
    log->RemoveLogger(nullptr);
}

TEST(LogMgr, ReleasesItsSinksWhenItGoes)
{
    auto sink = platform::MakeComObject<RecordingLogger>(L"sink");
    {
        auto log = NewLogMgr();
        log->AddLogger(sink.Get());
        EXPECT_EQ(2u, sink->Refs());
    }
    // The manager was destroyed at the end of the block without RemoveLogger, and its reference
    // has to be gone with it.
    EXPECT_EQ(1u, sink->Refs());
}

TEST(LogMgr, AFormatThatCannotBeFormattedIsDropped)
{
    auto sink = platform::MakeComObject<RecordingLogger>(L"sink");
    auto log = NewLogMgr();
    log->AddLogger(sink.Get());
    // An empty format yields no text, and the sink is then not called at all, not even with an
    // empty line.
    log->Log(LogLevel::Error, L"");
    EXPECT_TRUE(sink->lines.empty());
}

TEST(FileLogger, AppendsWholeUtf8Lines)
{
    TempFolder folder;
    const std::wstring path = folder.WriteFile(L"vexlo.log", "earlier line\r\n");
    CFileLogger* sink = nullptr;
    ASSERT_TRUE(CreateFileLogger(&sink));
    EXPECT_STREQ(L"Vexlo.FileLogger", sink->GetName());
    // Written before a file is open, this line is lost and not kept for later: it is missing from
    // the expected content.
    sink->Write(LogLevel::Error, L"before opening");
    ASSERT_TRUE(sink->Open(path.c_str()));
    auto log = NewLogMgr();
    log->AddLogger(sink);
    // The sharp s becomes the two bytes C3 9F in UTF-8. File lines carry no level prefix, unlike
    // those of the Messages window.
    log->Log(LogLevel::Error, L"Stra\u00dfe %1!d!", 1);
    log->Log(LogLevel::Text, L"plain");
    // The manager's reference has to go first, so that the Release below is the last one and
    // closes the file before it is read.
    log->RemoveLogger(sink);
    sink->Release();  // closes the file
    // The literal is split because a hexadecimal escape takes every hex digit that follows, and
    // the "e" would become part of \x9f.
    EXPECT_EQ("earlier line\r\nStra\xc3\x9f"
              "e 1\r\nplain\r\n",
              ReadFileBytes(path));
}

TEST(FileLogger, CreatesAMissingFile)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"new.log");
    CFileLogger* sink = nullptr;
    ASSERT_TRUE(CreateFileLogger(&sink));
    ASSERT_TRUE(sink->Open(path.c_str()));
    sink->Write(LogLevel::Warning, L"first");
    // A failed Open does not create the missing folder and leaves the sink without a file. The
    // next line is dropped and does not go to the file opened before.
    EXPECT_FALSE(sink->Open(folder.File(L"missing\\folder.log").c_str()));
    sink->Write(LogLevel::Warning, L"not written");
    sink->Release();
    EXPECT_EQ("first\r\n", ReadFileBytes(path));
}

TEST(ConsoleLogger, IsNamedAndWritesNothingWithoutAConsole)
{
    CConsoleLogger* sink = nullptr;
    ASSERT_TRUE(CreateConsoleLogger(&sink));
    EXPECT_STREQ(L"Vexlo.ConsoleLogger", sink->GetName());
    EXPECT_EQ(1, sink->GetLevel());
    sink->Write(LogLevel::Information, L"no harm");
    // Closing succeeds although the sink never had a console to write to.
    EXPECT_TRUE(sink->Close());
    sink->Release();
}

// The Messages window: a read-only multi-line edit filling the view, one
// prefixed line per message.
TEST(UILogger, AppendsPrefixedLinesToItsEdit)
{
    // Never shown; it only serves as the parent in which the edit is created.
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_TRUE(parent);
    CUILogger* sink = nullptr;
    ASSERT_TRUE(CreateUILogger(&sink));
    EXPECT_STREQ(L"con_logger", sink->GetName());
    sink->Write(LogLevel::Error, L"lost: no window yet");
    // Create needs the parent window, so it has to be set first. The line written above is missing
    // from the edit's text, as it came before the window.
    sink->SetParentHwnd(parent);
    ASSERT_TRUE(sink->Create());
    HWND edit = sink->GetEdit().GetHwnd();
    ASSERT_TRUE(edit);
    const LONG_PTR style = GetWindowLongPtrW(edit, GWL_STYLE);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & ES_READONLY);

    auto log = NewLogMgr();
    log->AddLogger(sink);
    log->Log(LogLevel::Error, L"%1!s!: Ignoring log entry id=%2!d!.", L"a.ld", 7);
    log->Log(LogLevel::Warning, L"careful");
    log->Log(LogLevel::Information, L"Vexlo 1.0");
    log->Log(LogLevel::Text, L"-----");
    wchar_t text[512] = {};
    GetWindowTextW(edit, text, 512);
    // Error, Warning and Information each bring a prefix, while Text is shown as it is.
    EXPECT_STREQ(L"[Error] : a.ld: Ignoring log entry id=7.\r\n[Warning] : careful\r\n[Info] : Vexlo 1.0\r\n-----\r\n",
                 text);
    EXPECT_TRUE(GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL);

    // Drops the manager's reference, so the Delete that follows releases the sink while the parent
    // window still exists.
    log->RemoveLogger(sink);
    sink->Delete();  // the window owner's reference: the last one
    DestroyWindow(parent);
}

} // namespace

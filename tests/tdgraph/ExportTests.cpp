// The time/distance graph's data export: the shown channels written as CSV
// byte for byte as a file checked in beside the tests, the export dialog
// answered by real input with the system's save dialog, the refusals, and
// where the file name's extension is replaced.
#include <gtest/gtest.h>

#include <functional>

#include "FileBytes.h"
#include "GraphFixture.h"
#include "ModalDialogs.h"
#include "TempFolder.h"
#include "tdgraph/dialogs/DataExportDialog.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"

namespace {

// "Speed" (1.5 a sample) and "Gear" at 10 Hz in two panes, with a hidden
// "Throttle" beside "Speed"; Lap 1 (2.05 s to 3.05 s) is the Main range.
class ExportGraph : public GraphSheet {
protected:
    // The log's channels are added before the panes ask for them by name, and the Main range is
    // set before a trace is hidden. A failed assertion here is fatal, so gtest skips the test body
    // and no test runs with a null graph.
    void SetUp() override
    {
        GraphSheet::SetUp();
        std::vector<float> speed(100), gear(100);
        for (size_t i = 0; i < speed.size(); ++i) {
            speed[i] = static_cast<float>(i * 1.5);
            // Integer division holds each gear for ten samples, one second at 10 Hz, and the
            // remainder wraps it after five: sample 25 gives 25 / 10 % 5 + 1 = 3, sample 30 gives
            // 4 and sample 50 gives 1 again.
            gear[i] = static_cast<float>((i / 10) % 5 + 1);
        }
        log.Add("Speed", 10, speed);
        log.Add("Throttle", 10, speed);
        log.Add("Gear", 10, gear, 0, 0);
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        ASSERT_NE(nullptr, graph);
        CXYGraph* first = graph->AddGraph();
        first->AddChannel(CQualifiedName("Speed"));
        first->AddChannel(CQualifiedName("Throttle"));
        graph->AddGraph()->AddChannel(CQualifiedName("Gear"));
        ShowMain(graph, {lap});
        // Index 1 is "Throttle", the second channel added to this pane. If it were exported
        // despite being hidden, the bytes would no longer match the expected file.
        first->GetTraces()[1]->SetVisible(false);
    }
    static std::string Expected() { return ReadFileBytes(std::wstring(VEXLO_TDGRAPH_TEST_FILES) + L"/export_lap1.csv"); }

    // Times are in microseconds, so 10e6 covers the 100 samples at 10 Hz. The log must stay
    // declared above the lap, whose initialiser calls it.
    CTestLog log{10e6};
    CRange* lap = log.Lap(2.05e6, 3.05e6, L"Lap 1");
    CXYControl* graph = nullptr;
    TempFolder folder;
};

} // namespace

TEST_F(ExportGraph, TheShownChannelsOfTheMainRangeAreWrittenAsCsv)
{
    const std::wstring path = folder.File(L"lap.csv");
    // These arguments must give the same file as the dialog's choices in the next test, since both
    // results are compared with the same expected bytes.
    ASSERT_TRUE(graph->ExportData(path, 1, 1, 0, 1));
    EXPECT_EQ(Expected(), ReadFileBytes(path));
}

// The dialog starts with the main range and the log format; CSV chosen by
// keys shows the CSV options, and Export asks for the file and exports.
TEST_F(ExportGraph, TheDialogExportsToTheChosenFile)
{
    const std::wstring path = folder.File(L"chosen.csv");
    const wchar_t* caption = L"Time/Distance Data Export";
    bool rangeChosen = false;
    std::wstring rangeLabel, done;
    {
        // The answers are set up before the action is handled, because they have to be given while
        // that call is still busy with its dialogs.
        modal::Answerer user([&] {
            modal::CancelLeftOver guard(caption);
            HWND dialog = modal::WaitForDialog(caption);
            if (!dialog) return;
            HWND range = modal::Choice(dialog, L"&Current Range (Lap 1)");
            // The label and the check state are read while the dialog still exists, and are kept
            // in locals for the expectations after it has closed.
            rangeLabel = modal::TextOf(range);
            rangeChosen = modal::Checked(range);
            HWND combo = modal::ChildrenOfClass(dialog, L"VxlComboBox").front();
            modal::Click(combo);
            modal::PressKey(VK_DOWN);
            modal::PressKey(VK_RETURN);
            HWND timeStamp = modal::Choice(dialog, L"Include &Time Stamp");
            // The time stamp box becoming visible shows that the choice of CSV has taken effect,
            // so Export is not pressed while the log format is still selected.
            modal::WaitUntil([&] { return ::IsWindowVisible(timeStamp) != 0; });
            modal::Click(modal::Button(dialog, L"E&xport"));
            HWND save = nullptr;
            modal::WaitUntil([&] { return (save = modal::FindWindowOf(nullptr, L"#32770", L"Save As")) != nullptr; });
            if (!save) return;
            // The name field is looked up by its control id first; a save dialog without that id
            // falls back to an Edit window found inside it.
            HWND name = ::GetDlgItem(save, 0x480);
            if (!name) name = modal::FindWindowOf(save, L"Edit");
            ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
            modal::Click(::GetDlgItem(save, IDOK));
            done = modal::AnswerMessageBox(caption, IDOK);
            modal::WaitGone(dialog);
        });
        graph->HandleAction(tdgraph::kCmdExportData);
        // Finish comes before the captured strings and flags are read, as the answering code
        // writes them.
        ASSERT_TRUE(user.Finish());
    }
    EXPECT_EQ(L"&Current Range (Lap 1)", rangeLabel);
    EXPECT_TRUE(rangeChosen);
    EXPECT_NE(std::wstring::npos, done.find(L"The data was succesfully exported to"));
    EXPECT_NE(std::wstring::npos, done.find(path));
    EXPECT_EQ(Expected(), ReadFileBytes(path));
}

// Each refusal has to show up in three ways: a false result, the exact message and no file on
// disk.
TEST_F(ExportGraph, NothingShownOrNoRangeIsRefusedWithAMessage)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int extent;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"every trace hidden",
         [&] {
             for (CXYGraph* pane : graph->GetMainContainer()->GetGraphs())
                 for (CXYTrace* trace : pane->GetTraces()) trace->SetVisible(false);
         },
         1, L"The graph shows no channel with data to export."},
        {"no Main range", [&] { data->SetMain({}); Pump(); }, 1, L"The graph shows no channel with data to export."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        std::wstring shown;
        // Starts as true so that only the result of the export can satisfy the expectation of
        // false below.
        bool exported = true;
        {
            modal::Answerer user([&] { shown = modal::AnswerMessageBox(L"Time/Distance Data Export", IDOK); });
            exported = graph->ExportData(folder.File(L"none.csv"), c.extent, 1, 0, 1);
            ASSERT_TRUE(user.Finish());
        }
        EXPECT_FALSE(exported);
        EXPECT_EQ(c.message, shown);
        // GetFileAttributesW returns this value when the path does not exist, so a refused export
        // must not leave even an empty file.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW(folder.File(L"none.csv").c_str()));
    }
}

TEST(ExportFileName, OnlyTheFileNamesExtensionIsReplaced)
{
    // Only a dot after the last separator counts, with either kind of slash: "run.2.ld" loses just
    // ".ld", while the dot in "My.Data" is left alone. A name without an extension is returned
    // unchanged and gains no ".csv", and an empty path stays empty.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Data\\run.ld", L"C:\\Data\\run.csv"},
        {L"C:\\My.Data\\run", L"C:\\My.Data\\run"},
        {L"C:\\My.Data\\run.2.ld", L"C:\\My.Data\\run.2.csv"},
        {L"D:/a.b/c", L"D:/a.b/c"},
        {L"run", L"run"},
        {L"", L""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(tstring(expected), tdgraph::ReplaceFileExtension(path, L".csv")) << path;
}

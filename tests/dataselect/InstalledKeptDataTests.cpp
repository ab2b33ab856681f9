// The installed program keeps what a project was saved with when it does not
// use it: a project opened without its logs ("Load Previous Data with
// Project" off, as it starts) and closed again still lists them, with the
// laps chosen in them, and brings them back once the option is on; a
// worksheet the program cannot load is named in the Messages window and
// stays in the workbook's file, as does a component whose name its
// worksheet already holds.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "InstalledDataDock.h"
#include "ModalDialogs.h"
#include "core/TextConversion.h"

using namespace installed_program;

namespace {

// The file of the project's one session with that name, or empty.
std::wstring SessionFile(const std::wstring& project, const std::wstring& pattern)
{
    const std::wstring folder = ProjectsFolder() + L"\\" + project;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    std::wstring file;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || found.cFileName[0] == L'.') continue;
        WIN32_FIND_DATAW inner{};
        const std::wstring session = folder + L"\\" + found.cFileName + L"\\";
        HANDLE match = FindFirstFileW((session + pattern).c_str(), &inner);
        if (match == INVALID_HANDLE_VALUE) continue;
        file = session + pattern.substr(0, pattern.find_last_of(L'\\') + 1) + inner.cFileName;
        FindClose(match);
    } while (file.empty() && FindNextFileW(search, &found));
    FindClose(search);
    return file;
}

// The element of the text from "<name" to its end tag.
std::string Element(const std::string& text, const std::string& name)
{
    const size_t start = text.find("<" + name);
    const size_t end = text.find("</" + name + ">", start);
    return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

int RowCount(HWND list)
{
    return list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

// The rows of laps ("Lap n"), top to bottom.
std::vector<int> LapRows(const InstalledProgram& program, HWND list)
{
    std::vector<int> rows;
    for (int row = 0; row < RowCount(list); ++row)
        if (CellText(program.Id(), list, row, 0).rfind(L"Lap ", 0) == 0) rows.push_back(row);
    return rows;
}

// The text of the program's Messages window (a read-only multi-line edit
// in a dock that starts hidden).
std::wstring MessagesText(const InstalledProgram& program)
{
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    constexpr LONG kMessagesStyle = ES_MULTILINE | ES_READONLY;
    for (HWND top : windows) {
        DWORD owner = 0;
        GetWindowThreadProcessId(top, &owner);
        if (owner != program.Id()) continue;
        for (const wchar_t* kind : {L"VxlEdit", L"Edit"})
            for (HWND edit : Descendants(top, kind)) {
                if ((GetWindowLongW(edit, GWL_STYLE) & kMessagesStyle) != kMessagesStyle) continue;
                DWORD_PTR length = 0;
                SendMessageTimeoutW(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
                std::wstring text(length + 1, L'\0');
                SendMessageTimeoutW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                    SMTO_ABORTIFHUNG, 5000, nullptr);
                text.resize(wcslen(text.c_str()));
                return text;
            }
    }
    return {};
}

} // namespace

// Two sample logs, Main (the fastest lap), a Reference and an overlay chosen
// by hand, saved. Opened again without its logs and closed, the project's
// file lists the same logs and laps; with the option on, the next start
// lists the logs again.
TEST(InstalledProgram, AProjectOpenedWithoutItsLogsKeepsThemAndTheirLapsForALaterStart)
{
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring& project) {
        HWND list = DataList(program);
        ASSERT_TRUE(list);
        const int oneLog = RowCount(list);
        ASSERT_TRUE(OpenSampleLog(program, Road{L"Circuit", L"Brandmoor Practice 2.ld", L"Engine RPM"}));
        ASSERT_TRUE(WaitFor([&] { return RowCount(list = DataList(program)) > oneLog; })) << "the second log is not listed";
        const int rows = RowCount(list);
        const std::vector<int> laps = LapRows(program, list);
        ASSERT_GE(laps.size(), 2u);
        ASSERT_TRUE(ChooseRow(program, list, laps[0], 'R')) << "no Reference chosen";
        ASSERT_TRUE(ChooseRow(program, list, laps[1], 'O')) << "no overlay chosen";
        program.Command(ID_FILE_SAVE_PROJECT);
        ASSERT_TRUE(program.Close());

        const std::wstring analysis = SessionFile(project, L"Analysis.vxlanl");
        ASSERT_FALSE(analysis.empty());
        const std::string saved = Element(ReadBytes(analysis), "DataSelect");
        EXPECT_EQ(CountOf(saved, "<DataSource Name="), 2u) << saved;
        for (const char* port : {"<Main>", "<Reference>", "<Overlay>"}) EXPECT_NE(saved.find(port), std::string::npos) << saved;

        const std::wstring projectFile = ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj";
        {
            InstalledProgram reopened(projectFile);
            ASSERT_TRUE(reopened.Main());
            ASSERT_TRUE(WaitFor([&] { return TextOf(reopened.Main()).find(project) != std::wstring::npos; }));
            ASSERT_TRUE(reopened.Close());
        }
        EXPECT_EQ(Element(ReadBytes(analysis), "DataSelect"), saved) << "the logs and laps were not kept";

        StorePreference(L"LoadPrevData", 1);
        InstalledProgram loading(projectFile);
        ASSERT_TRUE(loading.Main());
        EXPECT_TRUE(WaitFor([&] { return RowCount(DataList(loading)) == rows; })) << "the logs did not come back";
        EXPECT_TRUE(loading.Close());
    });
}

// A worksheet named as no worksheet may be put into the project's workbook
// file, and a second graph of the name of a graph beside it (as a merged
// workbook holds them): the program says which and why, and its save on
// closing keeps both.
TEST(InstalledProgram, AWorksheetOrComponentItCannotLoadIsNamedAndStaysInTheWorkbookFile)
{
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring& project) {
        ASSERT_TRUE(AddGraph(program)) << "no graph";
        program.Command(ID_FILE_SAVE_PROJECT);
        ASSERT_TRUE(program.Close());
        const std::wstring workbook = SessionFile(project, L"Workbooks\\*.vxlwkb");
        ASSERT_FALSE(workbook.empty());
        std::string bytes = ReadBytes(workbook);
        const size_t graph = bytes.find("<Control Id=\"Vexlo.TimeDistance\"");
        const size_t graphEnd = bytes.find("</Control>", graph);
        ASSERT_TRUE(graph != std::string::npos && graphEnd != std::string::npos) << bytes;
        const std::string twin = bytes.substr(graph, graphEnd + std::strlen("</Control>") - graph);
        // A twin told apart by its trace style.
        std::string marked = twin;
        const size_t style = marked.find("TraceStyle=\"0\"");
        ASSERT_NE(style, std::string::npos) << twin;
        marked.replace(style, std::strlen("TraceStyle=\"0\""), "TraceStyle=\"2\"");
        bytes.insert(graphEnd + std::strlen("</Control>"), marked);
        const std::string damaged = "<Worksheet Name=\"Pit:Lane\" GridSize=\"4\"/>";
        const size_t end = bytes.find("</Worksheets>");
        ASSERT_NE(end, std::string::npos) << bytes;
        bytes.insert(end, damaged);
        WriteFileAt(workbook, bytes);

        InstalledProgram reopened(ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj");
        ASSERT_TRUE(reopened.Main());
        std::wstring messages;
        for (const wchar_t* said : {L"'Pit:Lane' (a worksheet name cannot hold ':')",
                                    L"did not show these components, whose worksheet already held one of their name; "
                                    L"they stay in its file as they are: 'Time/Distance [1]' on "})
            EXPECT_TRUE(WaitFor([&] {
                messages = MessagesText(reopened);
                return messages.find(said) != std::wstring::npos;
            })) << "the Messages window does not say:\n"
                << ToUtf8(said) << "\nbut:\n"
                << ToUtf8(messages);
        ASSERT_TRUE(reopened.Close());
        const std::string saved = ReadBytes(workbook);
        EXPECT_NE(saved.find(damaged), std::string::npos) << "the save dropped the worksheet";
        EXPECT_NE(saved.find(marked), std::string::npos) << "the save dropped the component:\n" << saved;
    });
}

// The installed program closing a project on each of the user's roads:
// Close Project, New Project, Open Project, a recent project of the Project
// menu and the frame's own close. With "Automatically save Project on Exit"
// on (as it starts) the project is saved without a question; with it off the
// question "Save changes to the Worksheets ?" decides, and a question closed
// with Escape or its close box neither saves nor discards: the project stays
// open as it was, on every road.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "InstalledProgram.h"

using namespace installed_program;

namespace {

constexpr UINT kOpenProject = 4502;
constexpr UINT kCloseProject = 4505;

std::wstring ProjectFile(const std::wstring& project)
{
    return ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj";
}

// Every file of the project's folder with its last write.
using Snapshot = std::map<std::wstring, ULONGLONG>;

void AddFiles(const std::wstring& folder, Snapshot& files)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            AddFiles(path, files);
        else
            files[path] = WrittenAt(path);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

Snapshot FilesOf(const std::wstring& project)
{
    Snapshot files;
    AddFiles(ProjectsFolder() + L"\\" + project, files);
    return files;
}

HWND SaveQuestion(const InstalledProgram& program)
{
    HWND question = nullptr;
    WaitFor([&] { return (question = TopWindow(program.Id(), L"Save Worksheets")) != nullptr; });
    return question;
}

bool Offers(HWND question, const wchar_t* button)
{
    return VisibleDescendant(question, L"VxlButton", button) != nullptr;
}

// How the question is put away without an answer.
struct Dismissal {
    const char* what;
    std::function<void(HWND question)> dismiss;
};

const Dismissal kEscape{"Escape", [](HWND question) {
                            WaitFor([&] { return FocusOf(question) != nullptr; });
                            PostKey(FocusOf(question), VK_ESCAPE);
                        }};
const Dismissal kCloseBox{"the close box", [](HWND question) { PostMessageW(question, WM_SYSCOMMAND, SC_CLOSE, 0); }};

} // namespace

TEST(InstalledProgram, TheSaveQuestionPutAwayWithoutAnAnswerKeepsTheProjectOpenOnEveryRoad)
{
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    PlaceSampleLogs();
    std::wstring circuit, rally;
    std::vector<std::wstring> made;
    {
        // The setting on: the Circuit project, replaced by a new one, is
        // saved on the way without a question (MakeProject would find no
        // new title behind one).
        InstalledProgram program;
        ASSERT_TRUE(program.Main());
        circuit = MakeProject(program, kRoads[0]);
        ASSERT_FALSE(circuit.empty());
        made.push_back(circuit);
        ASSERT_TRUE(OpenSampleLog(program, kRoads[0]));
        const ULONGLONG before = WrittenAt(ProjectFile(circuit));
        program.Command(kNewProject);
        rally = MakeProject(program, kRoads[3]);
        ASSERT_FALSE(rally.empty()) << "the new project did not replace the old";
        made.push_back(rally);
        EXPECT_GT(WrittenAt(ProjectFile(circuit)), before) << "the project replaced was not saved";
        ASSERT_TRUE(program.Close());
    }

    StorePreference(L"SaveOnExit", 0);
    {
        InstalledProgram program(ProjectFile(rally));
        ASSERT_TRUE(program.Main());
        ASSERT_TRUE(WaitFor([&] { return TextOf(program.Main()).find(rally) != std::wstring::npos; }));
        // The Rally project changed: a log opened in it.
        ASSERT_TRUE(OpenSampleLog(program, kRoads[3]));
        const Snapshot files = FilesOf(rally);
        ASSERT_FALSE(files.empty());

        const struct {
            const char* road;
            std::function<void()> start;
            bool offersCancel;
            Dismissal dismissal;
        } roads[] = {
            {"Close Project", [&] { program.Command(kCloseProject); }, false, kEscape},
            {"Close Project", [&] { program.Command(kCloseProject); }, false, kCloseBox},
            {"New Project",
             [&] {
                 program.Command(kNewProject);
                 const std::wstring name = FinishNewProjectWizard(program, kRoads[0]);
                 ASSERT_FALSE(name.empty()) << "the wizard did not finish";
                 made.push_back(name);
             },
             false, kEscape},
            {"Open Project",
             [&] {
                 program.Command(kOpenProject);
                 HWND open = nullptr;
                 ASSERT_TRUE(WaitFor([&] { return (open = TopWindow(program.Id(), L"Open Project")) != nullptr; }));
                 const std::vector<HWND> name = Descendants(open, L"Edit");
                 ASSERT_FALSE(name.empty());
                 const std::wstring path = ProjectFile(circuit);
                 SendMessageW(name.front(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
                 PostMessageW(open, WM_COMMAND, IDOK, 0);
             },
             false, kEscape},
            {"a recent project",
             [&] {
                 // File, its Project submenu ("Pro&ject") and the second
                 // recent project, the Circuit one.
                 PostMessageW(program.Main(), WM_SYSCHAR, L'f', 0x20000001);
                 ASSERT_TRUE(WaitFor([&] { return ShownMenus(program.Id()).size() == 1; })) << "File did not open";
                 PostKey(program.Main(), 'J');
                 ASSERT_TRUE(WaitFor([&] { return ShownMenus(program.Id()).size() == 2; })) << "Project did not open";
                 PostKey(program.Main(), '2');
             },
             false, kEscape},
            {"closing the frame", [&] { PostMessageW(program.Main(), WM_CLOSE, 0, 0); }, true, kEscape},
        };
        for (const auto& road : roads) {
            SCOPED_TRACE(std::string(road.road) + ", put away with " + road.dismissal.what);
            road.start();
            HWND question = SaveQuestion(program);
            ASSERT_TRUE(question) << "no question";
            EXPECT_TRUE(Offers(question, L"&Save") && Offers(question, L"&Discard"));
            EXPECT_EQ(Offers(question, L"Cancel"), road.offersCancel);
            road.dismissal.dismiss(question);
            ASSERT_TRUE(WaitGone(question));
            EXPECT_TRUE(WaitFor([&] { return NoDialogShown(program); }));
            EXPECT_NE(TextOf(program.Main()).find(rally), std::wstring::npos) << "the project did not stay open";
            EXPECT_EQ(FilesOf(rally), files) << "the project was saved";
        }

        // Discard closes it as it was saved.
        program.Command(kCloseProject);
        HWND question = SaveQuestion(program);
        ASSERT_TRUE(question);
        PostMessageW(VisibleDescendant(question, L"VxlButton", L"&Discard"), BM_CLICK, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return TextOf(program.Main()).find(rally) == std::wstring::npos; }));
        EXPECT_EQ(FilesOf(rally), files);
        EXPECT_TRUE(program.Close());
    }
    for (const std::wstring& project : made) DeleteProject(project);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
}

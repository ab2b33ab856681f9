// The installed program's Track Editor on the sample circuit: a section the
// user renamed is not replaced by Generate Sections without a word. The
// program says so, No keeps the sections (the dialog stays open), Yes
// replaces them, and sections as they were made are replaced without asking.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "InstalledProgram.h"

using namespace installed_program;

namespace {

constexpr UINT kTrackEditor = 13567;
constexpr wchar_t kRenamed[] = L"Hairpin";

std::wstring ItemText(DWORD process, HWND tree, HTREEITEM item)
{
    TVITEMW node{};
    node.mask = TVIF_TEXT;
    node.hItem = item;
    return LentText(process, tree, TVM_GETITEMW, 0, node);
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

// The sections the tree lists under the category of that name (the
// categories stand under the tree's one root).
std::vector<HTREEITEM> Sections(DWORD process, HWND tree, const std::wstring& category)
{
    std::vector<HTREEITEM> sections;
    HTREEITEM root = Next(tree, nullptr, TVGN_ROOT);
    for (HTREEITEM node = root ? Next(tree, root, TVGN_CHILD) : nullptr; node; node = Next(tree, node, TVGN_NEXT)) {
        if (ItemText(process, tree, node) != category) continue;
        for (HTREEITEM child = Next(tree, node, TVGN_CHILD); child; child = Next(tree, child, TVGN_NEXT))
            sections.push_back(child);
    }
    return sections;
}

bool ListsSection(DWORD process, HWND tree, const std::wstring& name)
{
    for (HTREEITEM section : Sections(process, tree, L"Default"))
        if (ItemText(process, tree, section) == name) return true;
    return false;
}

// The message box over the dialog of the same caption, or null when none
// comes within the wait.
HWND BoxOver(const InstalledProgram& program, HWND dialog, DWORD wait = kPatienceMs)
{
    HWND box = nullptr;
    WaitFor(
        [&] {
            for (HWND window : TopWindows(program.Id()))
                if (window != dialog && ClassOf(window) == L"#32770" && TextOf(window) == TextOf(dialog)) box = window;
            return box != nullptr;
        },
        wait);
    return box;
}

std::wstring BoxText(HWND box)
{
    std::wstring text;
    for (HWND label : Descendants(box, L"Static")) text += TextOf(label);
    return text;
}

} // namespace

TEST(InstalledProgram, GenerateSectionsAsksBeforeItReplacesSectionsChangedByHand)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        program.Command(kTrackEditor);
        HWND editor = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (editor = TopWindow(program.Id(), L"Track Editor")) != nullptr; }));
        HWND tree = nullptr;
        std::vector<HTREEITEM> sections;
        // The track and its sections were made as the log opened.
        ASSERT_TRUE(WaitFor([&] {
            tree = VisibleDescendant(editor, L"VxlTree");
            return tree && !(sections = Sections(program.Id(), tree, L"Default")).empty();
        })) << "no Default sections";
        const std::wstring first = ItemText(program.Id(), tree, sections.front());
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(sections.front()));
        HWND name = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (name = VisibleDescendant(editor, L"VxlEdit", first.c_str())) != nullptr; }))
            << "the section's name is not shown to edit";
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kRenamed));
        PostMessageW(name, WM_CHAR, VK_RETURN, 1);
        ASSERT_TRUE(WaitFor([&] { return ListsSection(program.Id(), tree, kRenamed); })) << "not renamed";

        HWND generate = VisibleDescendant(editor, L"VxlButton", L"Generate S&ections...");
        ASSERT_TRUE(generate);
        auto openDialog = [&] {
            PostMessageW(generate, BM_CLICK, 0, 0);
            HWND dialog = nullptr;
            WaitFor([&] { return (dialog = TopWindow(program.Id(), L"Generate Sections")) != nullptr; });
            return dialog;
        };
        const struct {
            int answer;   // to the question; 0: none is asked
            bool replaced;
        } steps[] = {{IDNO, false}, {IDYES, true}, {0, true}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.answer == IDNO ? "No" : step.answer == IDYES ? "Yes" : "made sections");
            HWND dialog = openDialog();
            ASSERT_TRUE(dialog) << "no Generate Sections dialog";
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
            if (step.answer) {
                HWND box = BoxOver(program, dialog);
                ASSERT_TRUE(box) << "sections changed by hand were replaced without a word";
                EXPECT_NE(BoxText(box).find(L"'Default' were changed by hand"), std::wstring::npos) << BoxText(box).c_str();
                PostMessageW(box, WM_COMMAND, step.answer, 0);
                ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
            }
            if (step.replaced) {
                ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); })) << "not generated";
                EXPECT_FALSE(BoxOver(program, dialog, 0));
            } else {
                // The sections are kept, and the dialog waits for another
                // answer: Cancel.
                EXPECT_TRUE(IsWindowVisible(dialog));
                PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
                ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
            }
            EXPECT_TRUE(WaitFor([&] { return ListsSection(program.Id(), tree, kRenamed) != step.replaced; }));
        }
        PostMessageW(editor, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
    });
}

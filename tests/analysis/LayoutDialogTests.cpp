// The Layout Editor and the layout select dialog as a user meets them: real
// clicks on the tree's items and the buttons, label edits typed into the
// tree, the questions and refusals answered, and the session's layout read
// back afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AnalysisTestSupport.h"
#include "ModalDialogs.h"
#include "WindowPicture.h"
#include "analysis/session/DelvarSessionTreeCtrl.h"
#include "analysis/session/LayoutDialogs.h"
#include "analysis/session/LayoutEdits.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "ui/controls/VxlButton.h"

namespace {

// ---- the tree, read and clicked from the answering thread ----

std::wstring ItemText(HWND tree, HTREEITEM item)
{
    wchar_t text[128] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = 128;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT how)
{
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// "Book" or "Book/Sheet" below the session's item; null when missing.
HTREEITEM ItemAt(HWND tree, const std::wstring& path)
{
    HTREEITEM item = Next(tree, nullptr, TVGN_ROOT);
    if (path.empty()) return item;
    size_t start = 0;
    while (item && start <= path.size()) {
        const size_t end = std::min(path.find(L'/', start), path.size());
        const std::wstring label = path.substr(start, end - start);
        for (item = Next(tree, item, TVGN_CHILD); item && ItemText(tree, item) != label; item = Next(tree, item, TVGN_NEXT)) {
        }
        start = end + 1;
    }
    return item;
}

// The items below the session's: "Book" and "Book/Sheet", in order.
std::vector<std::wstring> Layout(HWND tree)
{
    std::vector<std::wstring> out;
    const HTREEITEM root = Next(tree, nullptr, TVGN_ROOT);
    for (HTREEITEM book = Next(tree, root, TVGN_CHILD); book; book = Next(tree, book, TVGN_NEXT)) {
        const std::wstring name = ItemText(tree, book);
        out.push_back(name);
        for (HTREEITEM sheet = Next(tree, book, TVGN_CHILD); sheet; sheet = Next(tree, sheet, TVGN_NEXT))
            out.push_back(name + L"/" + ItemText(tree, sheet));
    }
    return out;
}

// A real click (or double click) on the item's label; true once it is the
// selected item. The selected item is not clicked again: a click on its
// label starts the label's editor when no other click follows in a double
// click's time, as on a loaded machine the next step's may not.
bool ClickItem(HWND tree, const std::wstring& path, bool twice = false)
{
    HTREEITEM item = ItemAt(tree, path);
    if (!item) return false;
    if (!twice && Next(tree, nullptr, TVGN_CARET) == item) return true;
    ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    modal::ClickAt(tree, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, twice);
    return twice || modal::WaitUntil([&] { return Next(tree, nullptr, TVGN_CARET) == item; });
}

// The layout once it is the expected one, or as it is after the wait ends.
std::vector<std::wstring> WaitForLayout(HWND tree, const std::vector<std::wstring>& expected)
{
    modal::WaitUntil([&] { return Layout(tree) == expected; });
    return Layout(tree);
}

HWND LabelEditor(HWND tree)
{
    return reinterpret_cast<HWND>(::SendMessageW(tree, TVM_GETEDITCONTROL, 0, 0));
}

// Types the label into the tree's open editor and presses Enter.
bool TypeLabel(HWND tree, const std::wstring& label)
{
    if (!modal::WaitUntil([&] { return LabelEditor(tree) != nullptr; })) return false;
    modal::PressKey(VK_END);
    modal::PressKey(VK_HOME, VK_SHIFT);
    modal::TypeText(label);
    modal::WaitUntil([&] { return modal::TextOf(LabelEditor(tree)) == label; });
    modal::PressKey(VK_RETURN);
    return modal::WaitUntil([&] { return LabelEditor(tree) == nullptr; });
}

// Answers a common file dialog of the caption with the path typed as its
// file name.
std::wstring AnswerFileDialog(const wchar_t* caption, const std::wstring& path)
{
    HWND dialog = modal::WaitForDialog(caption);
    if (!dialog) return L"no dialog";
    HWND name = nullptr;
    modal::WaitUntil([&] { return (name = modal::FindWindowOf(dialog, L"Edit")) != nullptr; });
    if (!name) return L"no file name box";
    ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    HWND ok = ::GetDlgItem(dialog, IDOK);
    if (ok) modal::Click(ok);
    if (!modal::WaitGone(dialog)) ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    return modal::WaitGone(dialog) ? L"" : L"still open";
}

class LayoutEditor : public testing::Test {
protected:
    void SetUp() override
    {
        books = fixture.session->GetWorkbooks();
        AddBook(books, L"Race", {L"Laps", L"Sectors"});
        AddBook(books, L"Test", {L"Speed"});
        books->SetActive(books->GetAt(0));
        PumpMessages();
    }
    static void AddBook(CWorkbooks* list, const wchar_t* name, std::vector<const wchar_t*> sheets)
    {
        std::unique_ptr<CWorkbook> made = list->CreateWorkbook();
        made->SetName(name);
        CWorkbook* book = list->AddWorkbook(std::move(made));
        ASSERT_TRUE(book);
        for (const wchar_t* sheetName : sheets) {
            std::unique_ptr<CWorkbookSheet> sheet = book->GetWorksheets()->CreateWorksheet();
            sheet->SetName(sheetName);
            ASSERT_TRUE(book->GetWorksheets()->AddWorksheet(std::move(sheet)));
        }
    }
    std::vector<std::wstring> Names(CWorkbook* book) const
    {
        std::vector<std::wstring> out;
        for (int i = 0; i < book->GetWorksheets()->GetCount(); ++i)
            out.push_back(book->GetWorksheets()->GetAt(i)->GetName());
        return out;
    }
    // Runs the editor while the user acts on it from a second thread; the
    // user's last step closes it.
    void RunEditor(const std::function<void(CLayoutManagerDialog&, HWND dialog, HWND tree)>& user)
    {
        CLayoutManagerDialog dialog(fixture.session.Get());
        modal::Answerer answerer([&] {
            HWND window = modal::WaitForDialog(L"Layout Editor");
            if (!window) return;
            HWND tree = nullptr;
            modal::WaitUntil([&] { return (tree = dialog.GetTree()->GetHwnd()) && ItemAt(tree, L"") != nullptr; });
            user(dialog, window, tree);
            HWND close = dialog.GetCloseButton()->GetHwnd();
            if (modal::WaitUntil([&] { return ::IsWindowEnabled(close) != FALSE; })) modal::Click(close);
            if (!modal::WaitGone(window)) ::PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
        });
        dialog.DoModal(nullptr);
        EXPECT_TRUE(answerer.Finish());
    }

    TempFolder folder;
    SessionFixture fixture{folder, L"Circuit"};
    CWorkbooks* books = nullptr;
};

using B = CLayoutManagerDialog::Button;

} // namespace

TEST_F(LayoutEditor, ButtonsFollowTheSelectedNodeAndTheLayoutLock)
{
    // Add workbook, add worksheet, copy to, rename, delete, up, down, move
    // to, import, export; while locked no worksheet is added or deleted.
    const struct {
        const wchar_t* path;
        bool locked;
        bool on[B::kButtonCount];
    } cases[] = {
        {L"", false, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {L"Race", false, {1, 1, 0, 1, 1, 0, 1, 0, 1, 1}},
        {L"Test", false, {1, 1, 0, 1, 1, 1, 0, 0, 1, 1}},
        {L"Race/Laps", false, {1, 1, 1, 1, 1, 0, 1, 1, 1, 1}},
        {L"Race/Sectors", false, {1, 1, 1, 1, 1, 1, 0, 1, 1, 1}},
        {L"Test/Speed", false, {1, 1, 1, 1, 0, 0, 0, 1, 1, 1}},
        {L"Race", true, {1, 0, 0, 1, 0, 0, 1, 0, 1, 1}},
        {L"Race/Laps", true, {1, 0, 1, 1, 0, 0, 1, 1, 1, 1}},
    };
    for (const bool locked : {false, true}) {
        fixture.session->SetLocked(locked ? 1 : 0);
        std::vector<std::wstring> seen;
        bool editing[B::kButtonCount + 1] = {};
        RunEditor([&](CLayoutManagerDialog& dialog, HWND, HWND tree) {
            for (const auto& c : cases) {
                if (c.locked != locked) continue;
                if (!ClickItem(tree, c.path)) {
                    seen.push_back(std::wstring(c.path) + L": not selected");
                    continue;
                }
                modal::WaitUntil([&] { return ::IsWindowEnabled(dialog.GetButton(B::kImport)->GetHwnd()) != FALSE; });
                std::wstring states = std::wstring(c.path) + L":";
                std::wstring expected = states;
                for (int b = 0; b < B::kButtonCount; ++b) {
                    states += ::IsWindowEnabled(dialog.GetButton(static_cast<B>(b))->GetHwnd()) ? L" 1" : L" 0";
                    expected += c.on[b] ? L" 1" : L" 0";
                }
                EXPECT_EQ(expected, states) << locked;
            }
            if (locked) return;
            // While a label is edited nothing but the editor is usable.
            ClickItem(tree, L"Race");
            modal::Click(dialog.GetButton(B::kRename)->GetHwnd());
            modal::WaitUntil([&] { return LabelEditor(tree) != nullptr; });
            for (int b = 0; b < B::kButtonCount; ++b)
                editing[b] = ::IsWindowEnabled(dialog.GetButton(static_cast<B>(b))->GetHwnd()) != FALSE;
            editing[B::kButtonCount] = ::IsWindowEnabled(dialog.GetCloseButton()->GetHwnd()) != FALSE;
            modal::PressKey(VK_ESCAPE);
            modal::WaitUntil([&] { return LabelEditor(tree) == nullptr; });
        });
        EXPECT_TRUE(seen.empty()) << testing::PrintToString(seen);
        for (bool on : editing) EXPECT_FALSE(on);
    }
}

TEST_F(LayoutEditor, ARealUserCopiesMovesRenamesReordersAddsAndDeletes)
{
    std::vector<std::wstring> said;
    RunEditor([&](CLayoutManagerDialog& dialog, HWND, HWND tree) {
        // A button is pressed once the selection has enabled it.
        auto press = [&](B button) {
            HWND hwnd = dialog.GetButton(button)->GetHwnd();
            modal::WaitUntil([&] { return ::IsWindowEnabled(hwnd) != FALSE; });
            modal::Click(hwnd);
        };
        // Copy To and Move To ask for a workbook: a double click picks it.
        auto pick = [&](const wchar_t* book) {
            HWND chooser = modal::WaitForDialog(L"Select Workbook");
            HWND list = chooser ? modal::FindWindowOf(chooser, L"VxlTree") : nullptr;
            if (!list || !modal::WaitUntil([&] { return ItemAt(list, book) != nullptr; })) return false;
            ClickItem(list, book);
            ClickItem(list, book, true);
            return modal::WaitGone(chooser);
        };
        // Laps copied to Test twice: once under its name, then as "Laps (1)".
        for (int round = 0; round < 2; ++round) {
            ClickItem(tree, L"Race/Laps");
            press(B::kCopyTo);
            EXPECT_TRUE(pick(L"Test"));
        }
        EXPECT_EQ(WaitForLayout(tree, {L"Race", L"Race/Laps", L"Race/Sectors", L"Test", L"Test/Speed", L"Test/Laps",
                                         L"Test/Laps (1)"}), (std::vector<std::wstring>{L"Race", L"Race/Laps", L"Race/Sectors", L"Test", L"Test/Speed", L"Test/Laps",
                                         L"Test/Laps (1)"}));
        // A move onto a taken name is refused; Sectors moves.
        ClickItem(tree, L"Race/Laps");
        press(B::kMoveTo);
        EXPECT_TRUE(pick(L"Test"));
        said.push_back(modal::AnswerMessageBox(L"Error", IDOK));
        ClickItem(tree, L"Race/Sectors");
        press(B::kMoveTo);
        EXPECT_TRUE(pick(L"Test"));
        EXPECT_EQ(WaitForLayout(tree, {L"Race", L"Race/Laps", L"Test", L"Test/Speed", L"Test/Laps", L"Test/Laps (1)",
                                         L"Test/Sectors"}), (std::vector<std::wstring>{L"Race", L"Race/Laps", L"Test", L"Test/Speed", L"Test/Laps", L"Test/Laps (1)",
                                         L"Test/Sectors"}));
        // A rename onto another workbook's name (ignoring case) is refused
        // and the editor opens again for another try.
        ClickItem(tree, L"Race");
        press(B::kRename);
        EXPECT_TRUE(TypeLabel(tree, L"test"));
        said.push_back(modal::AnswerMessageBox(L"Rename Workbook", IDOK));
        EXPECT_TRUE(TypeLabel(tree, L"Qualifying"));
        // Test goes up; Speed is deleted after the question.
        ClickItem(tree, L"Test");
        press(B::kMoveUp);
        EXPECT_EQ(WaitForLayout(tree, {L"Test", L"Test/Speed", L"Test/Laps", L"Test/Laps (1)", L"Test/Sectors",
                                         L"Qualifying", L"Qualifying/Laps"}), (std::vector<std::wstring>{L"Test", L"Test/Speed", L"Test/Laps", L"Test/Laps (1)", L"Test/Sectors",
                                         L"Qualifying", L"Qualifying/Laps"}));
        ClickItem(tree, L"Test/Speed");
        press(B::kDelete);
        said.push_back(modal::AnswerMessageBox(L"Warning", IDYES));
        // A new workbook by its name.
        ClickItem(tree, L"Test");
        press(B::kAddWorkbook);
        HWND ask = modal::WaitForDialog(L"Add New Workbook");
        if (HWND edit = ask ? modal::FindWindowOf(ask, L"VxlEdit") : nullptr) {
            ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Practice"));
            modal::Click(modal::Button(ask, L"OK"));
            if (!modal::WaitGone(ask)) ::PostMessageW(ask, WM_COMMAND, IDOK, 0);
        }
        // Its first worksheet is the session's to name.
        modal::WaitUntil([&] { return ItemAt(tree, L"Practice") != nullptr && Layout(tree).size() >= 8; });
        const std::vector<std::wstring> layout = Layout(tree);
        EXPECT_EQ(std::vector<std::wstring>(layout.begin(), layout.begin() + std::min<size_t>(layout.size(), 7)),
                  (std::vector<std::wstring>{L"Test", L"Test/Laps", L"Test/Laps (1)", L"Test/Sectors", L"Qualifying",
                                             L"Qualifying/Laps", L"Practice"}));
        EXPECT_EQ(8u, layout.size());
    });
    EXPECT_EQ(said, (std::vector<std::wstring>{
                        L"Failed to move the worksheet because the name already exists in the destination.",
                        L"A Workbook with the name 'test' already exists.\nPlease enter a unique name for the Workbook.",
                        L"Are you sure you want to remove Worksheet 'Speed' ?"}));
    ASSERT_EQ(3, books->GetCount());
    EXPECT_EQ(L"Qualifying", books->GetAt(1)->GetName());
    EXPECT_EQ(Names(books->GetAt(0)), (std::vector<std::wstring>{L"Laps", L"Laps (1)", L"Sectors"}));
    EXPECT_EQ(L"Practice", books->GetActive()->GetName());
}

TEST_F(LayoutEditor, ExportAndImportGoThroughTheFileDialogs)
{
    const std::wstring exported = folder.File(L"Saved\\Race.vxlwkb");
    ::CreateDirectoryW(folder.File(L"Saved").c_str(), nullptr);
    modal::CancelLeftOver exportLeft(L"Export Workbook");
    modal::CancelLeftOver importLeft(L"Import Workbook");
    RunEditor([&](CLayoutManagerDialog& dialog, HWND, HWND tree) {
        ClickItem(tree, L"Race/Sectors");
        modal::Click(dialog.GetButton(B::kExport)->GetHwnd());
        EXPECT_EQ(L"", AnswerFileDialog(L"Export Workbook", exported));
        modal::WaitUntil([&] { return Exists(exported); });
        // The same file back beside its workbook: "Race (1)".
        modal::Click(dialog.GetButton(B::kImport)->GetHwnd());
        EXPECT_EQ(L"", AnswerFileDialog(L"Import Workbook", exported));
        EXPECT_EQ(WaitForLayout(tree, {L"Race", L"Race/Laps", L"Race/Sectors", L"Test", L"Test/Speed", L"Race (1)",
                                         L"Race (1)/Laps", L"Race (1)/Sectors"}), (std::vector<std::wstring>{L"Race", L"Race/Laps", L"Race/Sectors", L"Test", L"Test/Speed", L"Race (1)",
                                         L"Race (1)/Laps", L"Race (1)/Sectors"}));
    });
    ASSERT_EQ(3, books->GetCount());
    EXPECT_EQ(books->GetAt(2), books->GetActive());
}

TEST_F(LayoutEditor, AnExportThatCannotBeWrittenIsReported)
{
    const std::wstring locked = folder.File(L"Locked.vxlwkb");
    WriteFileAt(locked, "kept");
    ASSERT_TRUE(::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    std::wstring said;
    bool written = true;
    {
        modal::Answerer user([&] { said = modal::AnswerMessageBox(L"Export Workbook", IDOK); });
        written = ExportWorkbookFile(books->GetAt(0), locked, nullptr);
        EXPECT_TRUE(user.Finish());
    }
    ::SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(written);
    EXPECT_EQ(L"The Workbook could not be exported to the file '" + locked + L"'.", said);
    EXPECT_EQ("kept", ReadBytes(locked));
}

TEST_F(LayoutEditor, ImportedNamesAreMadeUniqueAndForeignOrUnreadableFilesAreRefused)
{
    // Files: this profile's "Race" saved as Race and as race; a Rally
    // project's workbook; bytes that are no workbook.
    ASSERT_TRUE(books->GetAt(0)->SaveToFile(folder.File(L"In\\Race.vxlwkb")));
    ASSERT_TRUE(books->GetAt(0)->SaveToFile(folder.File(L"In\\lower\\race.vxlwkb")));
    {
        TempFolder other;
        SessionFixture rally{other, L"Rally"};
        AddBook(rally.session->GetWorkbooks(), L"Stage", {L"Splits"});
        ASSERT_TRUE(rally.session->GetWorkbooks()->GetAt(0)->SaveToFile(folder.File(L"In\\Stage.vxlwkb")));
    }
    WriteFileAt(folder.File(L"In\\Broken.vxlwkb"), "not a workbook");
    const struct {
        const wchar_t* file;
        const wchar_t* caption;   // of the refusal, none when added
        const wchar_t* added;
    } cases[] = {
        {L"In\\Race.vxlwkb", nullptr, L"Race (1)"},
        {L"In\\lower\\race.vxlwkb", nullptr, L"race (1)"},
        {L"In\\Stage.vxlwkb", L"Import Failed", nullptr},
        {L"In\\Broken.vxlwkb", L"Import Failed", nullptr},
    };
    for (const auto& c : cases) {
        const int before = books->GetCount();
        std::wstring said;
        bool imported = false;
        {
            modal::Answerer user([&] {
                if (c.caption) said = modal::AnswerMessageBox(c.caption, IDOK);
            });
            imported = ImportWorkbookFile(fixture.session.Get(), folder.File(c.file), nullptr);
            EXPECT_TRUE(user.Finish());
        }
        EXPECT_EQ(c.added != nullptr, imported) << c.file;
        if (c.added) {
            ASSERT_EQ(before + 1, books->GetCount());
            EXPECT_EQ(c.added, books->GetActive()->GetName());
            EXPECT_EQ(Names(books->GetAt(0)), Names(books->GetActive()));
            // Each case beside Race and Test alone.
            EXPECT_TRUE(books->RemoveWorkbook(books->GetActive()));
        } else {
            EXPECT_EQ(before, books->GetCount()) << c.file;
            EXPECT_FALSE(said.empty() || said == L"<no message box>") << c.file;
        }
    }
}

TEST_F(LayoutEditor, SelectDialogsListWhatTheyPickAndTakeAWorkbookInEitherMode)
{
    // Workbook mode: no worksheets, 320 x 240 (client), its own title.
    {
        CLayoutSelectDialog dialog(fixture.session.Get(), true);
        std::vector<std::wstring> items;
        SIZE size{};
        bool stayed = false;
        modal::Answerer user([&] {
            HWND window = modal::WaitForDialog(L"Select Workbook");
            HWND tree = window ? modal::FindWindowOf(window, L"VxlTree") : nullptr;
            if (!tree) return;
            modal::WaitUntil([&] { return ItemAt(tree, L"Test") != nullptr; });
            items = Layout(tree);
            RECT rect{};
            ::GetClientRect(window, &rect);
            size = SIZE{rect.right, rect.bottom};
            // OK with the session's item changes nothing; Test is taken.
            ClickItem(tree, L"");
            modal::Click(dialog.GetOkButton()->GetHwnd());
            ::Sleep(300);
            stayed = ::IsWindowVisible(window) != FALSE;
            ClickItem(tree, L"Test");
            modal::Click(dialog.GetOkButton()->GetHwnd());
            modal::WaitGone(window);
        });
        EXPECT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal(nullptr));
        EXPECT_TRUE(user.Finish());
        EXPECT_EQ(items, (std::vector<std::wstring>{L"Race", L"Test"}));
        EXPECT_TRUE(stayed);
        EXPECT_EQ(320, size.cx);
        // At least its default height, grown only to fit its buttons.
        EXPECT_GE(size.cy, 240);
        EXPECT_LT(size.cy, 280);
        EXPECT_EQ(books->GetAt(1), dialog.GetSelectedWorkbook());
        EXPECT_EQ(nullptr, dialog.GetSelectedWorksheet());
    }
    // Worksheet mode: a double click on a workbook takes the workbook, one
    // on a worksheet the worksheet; Cancel leaves both unset.
    for (const wchar_t* path : {L"Test", L"Race/Sectors", static_cast<const wchar_t*>(nullptr)}) {
        CLayoutSelectDialog dialog(fixture.session.Get(), false);
        modal::Answerer user([&] {
            HWND window = modal::WaitForDialog(L"Select Worksheet");
            HWND tree = window ? modal::FindWindowOf(window, L"VxlTree") : nullptr;
            if (!tree || !modal::WaitUntil([&] { return ItemAt(tree, L"Race/Sectors") != nullptr; })) return;
            if (path) {
                ClickItem(tree, path);
                ClickItem(tree, path, true);
            } else {
                modal::Click(dialog.GetCancelButton()->GetHwnd());
            }
            modal::WaitGone(window);
        });
        const int ended = dialog.DoModal(nullptr);
        EXPECT_TRUE(user.Finish());
        EXPECT_EQ(path ? CVxlBaseDialog::kEndedByOK : CVxlBaseDialog::kEndedByCancel, ended);
        std::wstring chosen;
        if (dialog.GetSelectedWorksheet()) chosen = L"Race/" + std::wstring(dialog.GetSelectedWorksheet()->GetName());
        else if (dialog.GetSelectedWorkbook()) chosen = dialog.GetSelectedWorkbook()->GetName();
        EXPECT_EQ(path ? path : L"", chosen);
    }
}

TEST_F(LayoutEditor, ACaptureShowsTheEditor)
{
    size_t colours = 0;
    bool saved = false;
    RunEditor([&](CLayoutManagerDialog&, HWND window, HWND tree) {
        ClickItem(tree, L"Race/Laps");
        ::Sleep(200);
        const WindowPicture picture(window);
        colours = picture.CountColours();
        wchar_t temp[MAX_PATH]{};
        ::GetTempPathW(MAX_PATH, temp);
        saved = picture.Save(std::wstring(temp) + L"vexlo-layout-editor.bmp");
    });
    EXPECT_TRUE(saved);
    // The tree's text, icons and selection, the buttons and the frame.
    EXPECT_GT(colours, 8u);
}

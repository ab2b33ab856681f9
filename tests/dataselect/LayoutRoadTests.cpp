// The layout through the real program: with a log open and a graph on the
// worksheet, Ctrl+F7 opens the Layout Editor over the session window, where
// a worksheet is added by a real click (the editor's picture is saved as
// vexlo-road-layout-editor.bmp in the temporary folder); F7 opens the
// worksheet chooser and a double click there makes the first worksheet the
// active one again.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include "ModalDialogs.h"
#include "ProgramRoad.h"
#include "WindowPicture.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Worksheets.h"

namespace {

// A key pressed with Ctrl held or not, through the frame's message filter.
bool PressFrameKey(CConsoleMainFrame& frame, HWND focus, UINT key, bool ctrl)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message{focus, WM_KEYDOWN, key, 1, 0, {}};
    const bool taken = frame.PreTranslateMessage(&message);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    return taken;
}

// The tree's item of that label below the item (any depth); null if none.
HTREEITEM FindTreeItem(HWND tree, HTREEITEM item, const std::wstring& label)
{
    for (; item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[128] = {};
        TVITEMW data{TVIF_TEXT, item};
        data.pszText = text;
        data.cchTextMax = 128;
        TreeView_GetItem(tree, &data);
        if (label == text) return item;
        if (HTREEITEM found = FindTreeItem(tree, TreeView_GetChild(tree, item), label)) return found;
    }
    return nullptr;
}

void ClickTreeItem(HWND tree, HTREEITEM item, bool twice)
{
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    modal::ClickAt(tree, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}, twice);
}

class LayoutRoad : public ProgramRoad {};

} // namespace

TEST_F(LayoutRoad, CtrlF7OpensTheLayoutEditorAndF7ActivatesTheChosenWorksheet)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());
    ASSERT_NE(AddGraph(session), nullptr);
    CWorksheets* sheets = session->GetActiveWorkbook()->GetWorksheets();
    ASSERT_EQ(1, sheets->GetCount());
    const std::wstring first = sheets->GetAt(0)->GetName();
    HWND canvas = session->GetProfile()->GetAcceleratorWindow();

    // Ctrl+F7: the editor; Add Worksheet and its name dialog's OK.
    size_t colours = 0;
    bool saved = false;
    {
        modal::Answerer user([&] {
            HWND editor = modal::WaitForDialog(L"Layout Editor");
            if (!editor) return;
            HWND add = nullptr;
            modal::WaitUntil([&] {
                add = modal::Button(editor, L"Add Work&sheet...");
                return add && IsWindowEnabled(add);
            });
            // The active worksheet is the selected item already.
            HWND tree = modal::FindWindowOf(editor, L"VxlTree");
            modal::Click(add);
            if (HWND name = modal::WaitForDialog(L"Add New Worksheet")) {
                modal::Click(modal::Button(name, L"&OK"));
                if (!modal::WaitGone(name)) PostMessageW(name, WM_COMMAND, IDOK, 0);
            }
            modal::WaitUntil([&] { return tree && TreeView_GetCount(tree) >= 4; });
            // Taken once the editor shows what it drew.
            modal::WaitUntil([&] { return WindowPicture(editor).CountColours() > 8; });
            const WindowPicture picture(editor);
            colours = picture.CountColours();
            wchar_t temp[MAX_PATH]{};
            GetTempPathW(MAX_PATH, temp);
            saved = picture.Save(std::wstring(temp) + L"vexlo-road-layout-editor.bmp");
            modal::Click(modal::Button(editor, L"Cl&ose"));
            if (!modal::WaitGone(editor)) PostMessageW(editor, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_TRUE(PressFrameKey(*frame, canvas, VK_F7, true));
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_TRUE(saved);
    EXPECT_GT(colours, 8u);
    ASSERT_EQ(2, sheets->GetCount());
    EXPECT_EQ(sheets->GetAt(1), sheets->GetActive());

    // F7: the worksheet chooser; a double click on the first worksheet.
    {
        modal::Answerer user([&] {
            HWND chooser = modal::WaitForDialog(L"Select Worksheet");
            HWND tree = chooser ? modal::FindWindowOf(chooser, L"VxlTree") : nullptr;
            HTREEITEM item = nullptr;
            modal::WaitUntil([&] { return tree && (item = FindTreeItem(tree, TreeView_GetRoot(tree), first)); });
            if (!item) return;
            ClickTreeItem(tree, item, false);
            ClickTreeItem(tree, item, true);
            if (!modal::WaitGone(chooser)) PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_TRUE(PressFrameKey(*frame, session->GetProfile()->GetAcceleratorWindow(), VK_F7, false));
        EXPECT_TRUE(user.Finish());
    }
    EXPECT_EQ(sheets->GetAt(0), sheets->GetActive());
    EXPECT_EQ(first, session->GetActiveWorksheet()->GetName());
}

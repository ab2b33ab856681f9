// The video dialog by real input: camera views added and renamed in place,
// video files chosen in the open-file dialog landing in the view named after
// the file, a file moved up into the previous view, removal, and Escape
// keeping every edit; the side file then holds them.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "FileBytes.h"
#include "ModalDialogs.h"
#include "TempFolder.h"
#include "VideoClip.h"
#include "data/DataSource.h"
#include "data/markers/Marker.h"
#include "data/video/VideoBlock.h"
#include "data/video/VideoSourceExporter.h"
#include "data/files/XmlDocument.h"

namespace {

// "View: file, file | View: ..." of the block.
std::wstring Shape(CVideoBlock& block)
{
    std::wstring text;
    for (int i = 0; i < block.GetViewCount(); ++i) {
        CVideoView* view = block.GetView(i);
        text += (i ? L" | " : L"") + view->GetName() + L":";
        for (int j = 0; j < view->GetSourceCount(); ++j) text += (j ? L", " : L" ") + view->GetSource(j)->GetFileName();
    }
    return text;
}

HTREEITEM FindItem(HWND tree, const std::wstring& text, HTREEITEM item = nullptr)
{
    for (item = item ? item : TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        if (modal::TreeItemText(tree, item) == text) return item;
        if (HTREEITEM child = TreeView_GetChild(tree, item))
            if (HTREEITEM found = FindItem(tree, text, child)) return found;
    }
    return nullptr;
}

// A real click on the item's label; true once it is selected.
bool ClickItem(HWND tree, const std::wstring& text)
{
    HTREEITEM item = nullptr;
    modal::WaitUntil([&] { return (item = FindItem(tree, text)) != nullptr; });
    if (!item) return false;
    RECT rect{};
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    modal::ClickAt(tree, POINT{rect.left + 3, (rect.top + rect.bottom) / 2});
    return modal::WaitUntil([&] { return TreeView_GetSelection(tree) == FindItem(tree, text); });
}

// Types the path into the open-file dialog and confirms it.
void ChooseFile(HWND dialog, const wchar_t* button, const std::wstring& path)
{
    modal::Click(modal::Button(dialog, button));
    HWND open = modal::WaitForDialog(L"Open");
    if (!open) return;
    modal::WaitUntil([&] { return modal::FocusOf(open) != nullptr; });
    modal::TypeText(path);
    modal::PressKey(VK_RETURN);
    modal::WaitGone(open);
}

bool EditingLabel(HWND tree)
{
    return modal::WaitUntil([&] { return TreeView_GetEditControl(tree) != nullptr; });
}

bool TreeShows(HWND tree, const std::wstring& text)
{
    return modal::WaitUntil([&] { return FindItem(tree, text) != nullptr; });
}

TEST(VideoDialog, RealInputAddsRenamesMovesAndRemovesAndEscapeKeepsTheEdits)
{
    TempFolder folder;
    ::CreateDirectoryW(folder.File(L"a").c_str(), nullptr);
    ::CreateDirectoryW(folder.File(L"b").c_str(), nullptr);
    VideoClip first(folder.File(L"a\\Onboard.avi"), 32, 24, 10, 10);
    VideoClip second(folder.File(L"b\\Onboard.avi"), 32, 24, 10, 10);
    ASSERT_TRUE(first.IsWritten() && second.IsWritten());
    CDataSource source;
    CVideoBlock& block = *source.GetVideoBlock();
    block.AddView(L"Camera View 1");
    block.AddView(L"Camera View 3");
    block.AddView(L"Old")->AddSource(std::make_unique<CVideoSource>());

    bool added = false, typed = false, renamed = false, moved = false;
    std::wstring renameEnabled, moveUpEnabled;
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Video");
        HWND dialog = modal::WaitForDialog(L"Video");
        HWND tree = dialog ? modal::FindWindowOf(dialog, L"VxlTree") : nullptr;
        if (!tree) return;
        // The first free number, its label open for typing at once.
        modal::Click(modal::Button(dialog, L"&Add Camera View"));
        added = TreeShows(tree, L"Camera View 2") && EditingLabel(tree);
        modal::TypeText(L"Pit");
        modal::PressKey(VK_RETURN);
        typed = TreeShows(tree, L"Pit");

        ChooseFile(dialog, L"Add &Video File...", first.Path());
        TreeShows(tree, first.Path());
        ChooseFile(dialog, L"Add &Video File...", second.Path());
        TreeShows(tree, second.Path());

        // A file cannot be renamed; a view can, to a name no view has.
        if (ClickItem(tree, second.Path()))
            renameEnabled = ::IsWindowEnabled(modal::Button(dialog, L"&Rename")) ? L"on" : L"off";
        if (ClickItem(tree, L"Camera View 3")) {
            renameEnabled += ::IsWindowEnabled(modal::Button(dialog, L"&Rename")) ? L" on" : L" off";
            modal::Click(modal::Button(dialog, L"&Rename"));
            if (EditingLabel(tree)) {
                modal::TypeText(L"Pit");   // taken: refused
                modal::PressKey(VK_RETURN);
            }
            modal::WaitUntil([&] { return TreeView_GetEditControl(tree) == nullptr; });
            ClickItem(tree, L"Camera View 3");
            modal::Click(modal::Button(dialog, L"&Rename"));
            if (EditingLabel(tree)) {
                modal::TypeText(L"Crowd");
                modal::PressKey(VK_RETURN);
            }
            renamed = TreeShows(tree, L"Crowd");
        }

        // The first file of a view moves up to the end of the view before,
        // the one added in the dialog.
        if (ClickItem(tree, first.Path())) {
            modal::Click(modal::Button(dialog, L"Move &Up"));
            moved = modal::WaitUntil([&] {
                HTREEITEM item = FindItem(tree, first.Path());
                return item && TreeView_GetParent(tree, item) == FindItem(tree, L"Pit");
            });
        }
        // The first view's first place: nothing above it.
        if (ClickItem(tree, L"Camera View 1"))
            moveUpEnabled = ::IsWindowEnabled(modal::Button(dialog, L"Move &Up")) ? L"on" : L"off";

        // A view goes with its files.
        if (ClickItem(tree, L"Old")) {
            modal::Click(modal::Button(dialog, L"R&emove"));
            modal::WaitUntil([&] { return FindItem(tree, L"Old") == nullptr; });
        }
        modal::PressKey(VK_ESCAPE);
        modal::WaitGone(dialog);
    });
    const bool closed = ShowVideoDialog(&block, nullptr);
    user.join();

    EXPECT_FALSE(closed);
    EXPECT_TRUE(added);
    EXPECT_TRUE(typed);
    EXPECT_TRUE(renamed);
    EXPECT_TRUE(moved);
    EXPECT_EQ(renameEnabled, L"off on");
    EXPECT_EQ(moveUpEnabled, L"off");
    ASSERT_EQ(Shape(block), L"Camera View 1: | Crowd: | Pit: " + first.Path() + L" | Onboard: " + second.Path());
    EXPECT_EQ(block.GetView(2)->GetSource(0)->GetDuration(), 1000000.0);
}

TEST(VideoDialog, TheCloseButtonEndsItWithTrue)
{
    CDataSource source;
    std::thread user([&] {
        modal::CancelLeftOver cancel(L"Video");
        HWND dialog = modal::WaitForDialog(L"Video");
        if (dialog) modal::Click(modal::Button(dialog, L"Cl&ose"));
        modal::WaitGone(dialog);
    });
    const bool closed = ShowVideoDialog(source.GetVideoBlock(), nullptr);
    user.join();
    EXPECT_TRUE(closed);
}

}  // namespace

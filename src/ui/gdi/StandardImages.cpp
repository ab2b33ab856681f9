#include <map>

#include "core/AppContext.h"
#include "platform/LibrarySingleton.h"
#include "ui/gdi/GdiUtilities.h"

namespace {

// Image set id -> the toolbar holding it; the toolbars belong to the main
// window.
constinit platform::LibrarySingleton<std::map<WORD, HWND>> g_toolBars;

std::map<WORD, HWND>& StandardImageToolBars() { return g_toolBars.Get(); }

constexpr DWORD kStandardImageToolBarStyle = 0x5600094C;

} // namespace

platform::ToolBarCtrl GetStandardImageToolBar(unsigned id)
{
    const WORD set = HIWORD(id);
    auto& toolBars = StandardImageToolBars();
    auto found = toolBars.find(set);
    // A toolbar that went with an earlier main window is made again.
    if (found != toolBars.end() && ::IsWindow(found->second)) return platform::ToolBarCtrl(found->second);

    IAppContext* context = GetAppContext();
    HWND mainWindow = context ? context->GetMainWindow() : nullptr;
    if (!mainWindow) return {};
    platform::ToolBarCtrl toolBar;
    RECT none{0, 0, 0, 0};
    if (!toolBar.Create(platform::ToolBarCtrl::GetWndClassName(), mainWindow, &none, nullptr,
                        kStandardImageToolBarStyle))
        return {};
    toolBar.LoadImages(set);
    toolBars[set] = toolBar;
    return toolBar;
}

HICON GetStandardIcon(unsigned id)
{
    platform::ToolBarCtrl toolBar = GetStandardImageToolBar(id);
    if (!toolBar.IsWindow()) return nullptr;
    HIMAGELIST images = toolBar.GetImageList();
    if (!images) return nullptr;
    return ::ImageList_GetIcon(images, LOWORD(id), ILD_NORMAL);
}

namespace ui_detail {
void FreeStandardImageToolBars() { g_toolBars.Destroy(); }
} // namespace ui_detail

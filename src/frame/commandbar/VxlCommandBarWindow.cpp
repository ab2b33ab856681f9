/*
 * Hosts a command bar control and keeps it in step with a tree of menu objects. Refresh is the
 * meeting point: it attaches the menu to the control, loads the images and tells the listener, and
 * it does nothing until menu, window and control all exist. So the menu bar may be set before or
 * after CreateHwnd. Setting a menu bar refreshes at once, while merging and unmerging change the
 * tree and post a message that refreshes later.
 */
#include "frame/commandbar/VxlCommandBarWindow.h"

#include <algorithm>

#include "platform/docking/ChevronMenu.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "platform/gdi/Bitmap.h"

namespace {
// Pixels of this colour in an action's bitmap become transparent.
constexpr COLORREF kImageMaskColor = RGB(0, 255, 255);
} // namespace

CVxlCommandBarWindow::CVxlCommandBarWindow()
{
    const int menuHeight = ::GetSystemMetrics(SM_CYMENU);
    m_defaultCY = menuHeight;
    m_defaultCX = menuHeight;
}

// The window goes first, while the control object behind it still exists.
CVxlCommandBarWindow::~CVxlCommandBarWindow()
{
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    delete m_control;
}

void CVxlCommandBarWindow::CreateHwnd()
{
    // A second call while the window exists changes nothing.
    if (m_hWnd) return;
    auto* control = new CVxlCommandBarImpl;
    control->SetAlphaImages(true);
    control->SetImageSize(16, 16);
    if (!control->Create(GetParentHwnd(), kControlStyle, kControlId)) {
        // On failure the new object is dropped and m_control keeps its old value.
        delete control;
        return;
    }
    // A control object left from an earlier window is deleted once its successor has a window.
    delete m_control;
    m_control = control;
    m_control->SetCommandBarExtendedStyle(platform::kCommandBarTransparent | platform::kCommandBarShareMenu |
                                          platform::kCommandBarAltFocusMode);
    // Comes before Refresh, which returns early while m_hWnd is null.
    SubclassWindow(m_control->m_hWnd);
    Refresh();
}

void CVxlCommandBarWindow::Refresh()
{
    if (!m_menuBar || !m_hWnd || !m_control) return;
    m_menuBar->Attach();
    m_control->AttachMenu(m_menuBar->GetHandle());
    LoadImages(m_menuBar.get(), true);
    // New menus change the buttons, so the size is marked stale before the listener runs and may
    // ask for it.
    m_defaultSizeStale = true;
    if (m_refreshed) m_refreshed();
}

// Starts from the base size and can only enlarge it. With no buttons, or when a button's rectangle
// can't be read, the base size stands.
void CVxlCommandBarWindow::CalcDefaultSize()
{
    CVxlWindow::CalcDefaultSize();
    const int count = m_control && m_control->m_hWnd ? m_control->GetButtonCount() : 0;
    if (count == 0) return;
    RECT first{}, last{};
    if (!m_control->GetItemRect(0, &first) || !m_control->GetItemRect(count - 1, &last)) return;
    // Buttons of different widths: a bar narrower than all of them would
    // cut off the last menus.
    const LONG widths = std::max<LONG>((last.right - last.left) * count, last.right - first.left);
    m_defaultSize.cx = std::max<LONG>(m_defaultSize.cx, widths);
    m_defaultSize.cy = std::max<LONG>(m_defaultSize.cy, last.bottom - last.top);
}

bool CVxlCommandBarWindow::ProcessWindowMessage(HWND, UINT message, WPARAM, LPARAM, LRESULT& result, DWORD mapId)
{
    if (mapId != 0) return false;
    // Posted by MergeMenu and UnmergeMenu.
    if (message == kMsgRefresh) {
        Refresh();
        result = 0;
        return true;
    }
    // The rebar's chevron offers the menus of the buttons it hides.
    if (message == platform::docking::BarMenuMessage() && m_control) {
        result = reinterpret_cast<LRESULT>(m_control->GetMenu());
        return true;
    }
    // Everything else goes straight on to the control.
    return false;
}

// Without a menu bar the result is -1 and the command counts as not handled.
bool CVxlCommandBarWindow::ExecuteCommand(int commandId, int* result, const POINT* point)
{
    if (!m_menuBar) {
        if (result) *result = -1;
        return false;
    }
    return m_menuBar->ExecuteCommand(commandId, result, point);
}

bool CVxlCommandBarWindow::OnInitMenuPopup(HMENU menu)
{
    return m_menuBar && m_menuBar->OnInitMenuPopup(menu);
}

// The bar gets its own copy of the entry, so the caller's menu object doesn't become part of this
// tree.
void CVxlCommandBarWindow::AddMenu(IVxlMenu* menu)
{
    if (!menu || !m_menuBar) return;
    std::unique_ptr<CVxlMenu> copy;
    if (menu->IsPopupEntry()) {
        std::unique_ptr<CVxlPopupMenu> popup = CVxlPopupMenu::CopyOf(*menu);
        popup->Merge(menu);
        copy = std::move(popup);
    } else {
        copy = CVxlMenuItem::CopyOf(*menu);
    }
    // Images are loaded for the added entry and what lies below it, not for the whole bar.
    LoadImages(m_menuBar->AddChild(std::move(copy), true), true);
}

// Walks down through popups and loads images for the plain entries at the ends. Before the window
// exists it does nothing, as Refresh loads the whole tree later.
void CVxlCommandBarWindow::LoadImages(IVxlMenu* menu, bool replace)
{
    if (!m_hWnd || !menu) return;
    if (!menu->IsPopupEntry()) {
        LoadActionImage(menu->GetEntryAction(), replace);
        return;
    }
    const int count = menu->GetEntryCount();
    for (int i = 0; i < count; ++i) LoadImages(menu->GetEntry(i), replace);
}

void CVxlCommandBarWindow::LoadActionImage(IVxlAction* action, bool replace)
{
    if (!action || !m_control) return;
    const UINT id = static_cast<UINT>(action->GetId());
    const bool known = m_control->FindImage(id) >= 0;
    // An image already there is kept unless the caller asked to replace it, which also saves
    // loading the bitmap.
    if (known && !replace) return;
    const platform::Bitmap bitmap(action->LoadBitmap());
    if (bitmap.IsNull()) return;
    // The mask colour is a setting of the control, so it is changed for this one image and then
    // put back.
    const COLORREF previous = m_control->SetImageMaskColor(kImageMaskColor);
    if (known)
        m_control->ReplaceBitmap(bitmap, id);
    else
        m_control->AddBitmap(bitmap, id);
    m_control->SetImageMaskColor(previous);
}

void CVxlCommandBarWindow::MergeMenu(IVxlMenu* menu)
{
    if (!m_menuBar) return;
    m_menuBar->Merge(menu);
    // Posted, not called, so the control is updated when the message loop next runs. Without a
    // window there is nothing to post to, and CreateHwnd refreshes anyway.
    if (m_hWnd) ::PostMessageW(m_hWnd, kMsgRefresh, 0, 0);
}

void CVxlCommandBarWindow::UnmergeMenu(IVxlMenu* menu)
{
    if (!m_menuBar) return;
    m_menuBar->Unmerge(menu);
    if (m_hWnd) ::PostMessageW(m_hWnd, kMsgRefresh, 0, 0);
}

void CVxlCommandBarWindow::SetMenuBar(IVxlMenu* menuBar)
{
    // The bar already in use is turned away here, since copying it would only replace it with its
    // own double.
    if (!menuBar || !menuBar->IsPopupEntry() || menuBar == static_cast<IVxlMenu*>(m_menuBar.get())) return;
    auto copy = std::make_unique<CVxlMenuBar>();
    copy->Merge(menuBar);
    SetMenuBar(std::move(copy));
}

void CVxlCommandBarWindow::SetMenuBar(std::unique_ptr<CVxlMenuBar> menuBar)
{
    if (!menuBar) return;
    // Handed over twice, it must still be deleted only once.
    if (menuBar == m_menuBar) {
        (void)menuBar.release();
        Refresh();
        return;
    }
    // One it replaces goes with it.
    if (m_menuBar && m_control && m_control->m_hWnd) m_control->AttachMenu(nullptr);
    // This deletes the old bar, which is why the control was detached from its menu just before.
    m_menuBar = std::move(menuBar);
    Refresh();
}

int CVxlCommandBarWindow::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude)
{
    return m_control ? m_control->TrackPopupMenu(menu, flags, x, y, exclude) : 0;
}

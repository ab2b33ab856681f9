// The section editor's commands as actions, the section tree's images and
// its context menus.
#include "trackmanager/dialogs/TrackSectionControl.h"

#include "core/AppContext.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "platform/ModuleInstance.h"
#include "platform/gdi/Bitmap.h"
#include "platform/window/Menu.h"
#include "platform/window/MessageMap.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlTree.h"

namespace {

constexpr int kCategoryBitmap = 6406;
constexpr int kSectionBitmap = 6309;
constexpr int kNewCategoryBitmap = 6403;
constexpr int kDeleteBitmap = 6512;
constexpr int kSplitBitmap = 6411;

// The action's id becomes the item's id, which is the value the menu returns when the item is
// chosen. The enabled state is read once, here, so a later change to the action does not reach a
// menu already built.
void AppendItem(HMENU menu, CVxlAction* action)
{
    ::AppendMenuW(menu, MF_STRING | (action->IsEnabled() ? MF_ENABLED : MF_GRAYED), action->GetId(), action->GetLabel());
}

} // namespace

void CTrackSectionControl::CreateActions()
{
    m_actions = std::make_unique<CActionList>();
    const std::pair<int, int> commands[] = {
        {kCmdNewCategory, kNewCategoryBitmap}, {kCmdDelete, kDeleteBitmap}, {kCmdSplit, kSplitBitmap}};
    // Rename has no action of its own: ShowTreeMenu builds its item straight from a resource
    // string.
    for (const auto& [id, bitmap] : commands) m_actions->AddAction(id, bitmap, 0)->SetEnabled(false);
}

void CTrackSectionControl::LoadTreeImages()
{
    if (!m_tree) return;
    // The image list keeps its own copies.
    for (int id : {kCategoryBitmap, kSectionBitmap}) {
        // The ids are added in list order, so the category image comes just before the section
        // image.
        platform::Bitmap bitmap;
        m_tree->AddImage(bitmap.LoadImage(platform::ModuleInstance(), id, 0));
    }
}

int CTrackSectionControl::OnTreeContextMenu(INT_PTR, INT_PTR item, INT_PTR position)
{
    ShowTreeMenu(reinterpret_cast<HTREEITEM>(item), platform::PointFromLParam(static_cast<LPARAM>(position)));
    return 0;
}

void CTrackSectionControl::ShowTreeMenu(HTREEITEM item, POINT screen)
{
    if (!m_tree || !m_tree->GetHwnd()) return;
    // The menu is about the item under the mouse: it becomes the selection.
    if (item) SelectItem(item);
    const Node* node = item ? NodeOf(item) : nullptr;
    // A null item is a click beside the items and still gets a menu, but an item that has no node
    // gets none.
    if (item && !node) return;
    // Must come after the selection has moved and before the first AppendItem, which copies the
    // enabled states into the menu.
    UpdateActions();
    platform::Menu menu;
    menu.CreatePopupMenu();
    if (!item) {
        AppendItem(menu, m_actions->FindAction(kCmdNewCategory));
    } else {
        // A node without a category is treated as the root. The root gets New Category, a greyed
        // Rename and Delete; a category gets Rename and Delete; a section inside a category gets
        // Split, Rename and Delete.
        const bool root = !node->category;
        if (root) AppendItem(menu, m_actions->FindAction(kCmdNewCategory));
        if (node->section) AppendItem(menu, m_actions->FindAction(kCmdSplit));
        if (root || node->section) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(menu, MF_STRING | (root ? MF_GRAYED : MF_ENABLED), kCmdRename,
                      LoadResourceString(kCmdRename).c_str());
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendItem(menu, m_actions->FindAction(kCmdDelete));
    }
    // Through the host's bar when there is one: it draws the commands'
    // images.
    constexpr UINT kFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
    IVxlCommandBar* bar = GetAppContext() ? GetAppContext()->GetMenuBar() : nullptr;
    if (bar)
        for (CVxlAction* action : m_actions->GetActions()) bar->LoadActionImage(action, false);
    // TPM_RETURNCMD makes TrackPopupMenu return the chosen id instead of sending WM_COMMAND. A
    // dismissed menu gives 0, which falls through to the default case.
    const int chosen = bar ? bar->TrackPopupMenu(menu, kFlags, screen.x, screen.y, nullptr)
                           : static_cast<int>(::TrackPopupMenu(menu, kFlags, screen.x, screen.y, 0, m_tree->GetHwnd(), nullptr));
    switch (chosen) {
    case kCmdNewCategory:
        NewCategory();
        break;
    case kCmdSplit:
        SplitSelected();
        break;
    case kCmdDelete:
        DeleteSelected();
        break;
    case kCmdRename:
        // A tree view needs the focus before it can edit a label. The item is not null here,
        // because Rename is added only for an item.
        m_tree->SetFocus();
        m_tree->EditLabel(item);
        break;
    default:
        break;
    }
}

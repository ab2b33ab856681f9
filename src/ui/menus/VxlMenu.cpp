/*
 * The base shared by menu items and popups. It answers the IVxlMenu queries by asking which of the
 * two this object is, and gives 0, null or false when the query fits only the other kind. It also
 * inserts either kind into the parent's Win32 menu.
 */
#include "ui/menus/VxlMenu.h"

#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

CVxlMenu::CVxlMenu(IVxlMenu& source)
    : m_order(source.GetEntryOrder()),
      m_separatorBefore(source.HasSeparatorBefore()),
      m_separatorAfter(source.HasSeparatorAfter())
{
}

int CVxlMenu::GetEntryCount()
{
    CVxlPopupMenu* popup = AsPopupMenu();
    return popup ? popup->GetItemCount() : 0;
}

IVxlMenu* CVxlMenu::GetEntry(int index)
{
    CVxlPopupMenu* popup = AsPopupMenu();
    return popup ? popup->GetItem(index) : nullptr;
}

IVxlAction* CVxlMenu::GetEntryAction()
{
    CVxlMenuItem* item = AsMenuItem();
    return item ? item->GetAction() : nullptr;
}

bool CVxlMenu::FireEntryCommand()
{
    CVxlMenuItem* item = AsMenuItem();
    return item && item->FireCommand();
}

void CVxlMenu::FireEntryOpening()
{
    if (CVxlPopupMenu* popup = AsPopupMenu()) popup->FireOpening();
}

void CVxlMenu::InsertIntoParent(UINT_PTR idOrSubMenu)
{
    CVxlPopupMenu* parent = GetParent();
    if (!parent) return;
    HMENU menu = parent->GetHandle();
    if (!menu) return;
    const UINT flags = GetMenuFlags();
    const wchar_t* text = GetText().c_str();
    // Win32 positions count separators, so the place comes from the next sibling's live position,
    // not from the child list. A next sibling that is not in the menu yet gives -1, and the entry
    // is appended.
    if (CVxlMenu* next = parent->GetNextChild(this); next && next->GetHandle()) {
        const int position = parent->PositionOf(next);
        if (position >= 0) {
            ::InsertMenuW(menu, static_cast<UINT>(position), flags | MF_BYPOSITION, idOrSubMenu, text);
            return;
        }
    }
    ::AppendMenuW(menu, flags, idOrSubMenu, text);
}

#include "ui/menus/VxlMenu.h"

#include "ui/menus/VxlPopupMenu.h"

CVxlMenu::CVxlMenu(const CVxlMenu& other)
    : m_order(other.m_order),
      m_separatorBefore(other.m_separatorBefore),
      m_separatorAfter(other.m_separatorAfter),
      m_userValue(other.m_userValue)
{
}

void CVxlMenu::InsertIntoParent(UINT_PTR idOrSubMenu)
{
    CVxlPopupMenu* parent = GetParent();
    if (!parent) return;
    HMENU menu = parent->GetHandle();
    if (!menu) return;
    const UINT flags = GetMenuFlags();
    const wchar_t* text = GetText().c_str();
    if (CVxlMenu* next = parent->GetNextChild(this); next && next->GetHandle()) {
        const int position = parent->PositionOf(next);
        if (position >= 0) {
            ::InsertMenuW(menu, static_cast<UINT>(position), flags | MF_BYPOSITION, idOrSubMenu, text);
            return;
        }
    }
    ::AppendMenuW(menu, flags, idOrSubMenu, text);
}

/*
 * Merges a popup into a command bar, or takes it out, through its top-level wrapper.
 */
#include "ui/menus/VxlMenuBar.h"

void MergeTopLevelMenu(IVxlCommandBar* bar, CVxlPopupMenu* popup)
{
    if (bar && popup) bar->MergeMenu(popup->AsTopLevelMenu());
}

void UnmergeTopLevelMenu(IVxlCommandBar* bar, CVxlPopupMenu* popup)
{
    if (bar && popup) bar->UnmergeMenu(popup->AsTopLevelMenu());
}

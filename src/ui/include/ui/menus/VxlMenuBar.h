#pragma once
// The root of a menu tree: a frame's menu bar, or the root of a component's
// menus that merge into it.

#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlPopupMenu.h"

class CVxlMenuBar : public CVxlPopupMenu {
public:
    explicit CVxlMenuBar(int labelId = -1) : CVxlPopupMenu(labelId) {}
};

// A merge takes in the entries of the menu it is given, so a component's
// popup handed over on its own would spill its items onto the bar. These
// hand the bar the popup as a top-level menu of its own (AsTopLevelMenu).
// Nothing without a bar or a popup.
void MergeTopLevelMenu(IVxlCommandBar* bar, CVxlPopupMenu* popup);
void UnmergeTopLevelMenu(IVxlCommandBar* bar, CVxlPopupMenu* popup);

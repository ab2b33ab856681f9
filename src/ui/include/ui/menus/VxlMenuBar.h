#pragma once
// The root of a menu tree: a frame's menu bar, or the temporary root that
// carries a component's popups into a merge.

#include "ui/menus/VxlPopupMenu.h"

class CVxlCommandBar;

class CVxlMenuBar : public CVxlPopupMenu {
public:
    explicit CVxlMenuBar(int labelId = -1) : CVxlPopupMenu(labelId) {}
};

// A merge takes in the entries of the menu it is given, so a component's
// popup handed over on its own would spill its items onto the bar. These
// carry the popup in a temporary root, so it arrives as a top-level menu,
// and give it back afterwards: the caller keeps owning it. Nothing without a
// bar or a popup.
void MergeTopLevelMenu(CVxlCommandBar* bar, CVxlPopupMenu* popup);
void UnmergeTopLevelMenu(CVxlCommandBar* bar, CVxlPopupMenu* popup);

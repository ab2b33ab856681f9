#pragma once
// The root of a menu tree: a frame's menu bar, or the temporary root that
// carries a component's popups into a merge.

#include "ui/menus/VxlPopupMenu.h"

class CVxlMenuBar : public CVxlPopupMenu {
public:
    explicit CVxlMenuBar(int labelId = -1) : CVxlPopupMenu(labelId) {}
};

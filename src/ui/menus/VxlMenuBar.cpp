#include "ui/menus/VxlMenuBar.h"

#include "ui/menus/VxlCommandBar.h"

namespace {

template <class Operation>
void CarryPopup(CVxlCommandBar* bar, CVxlPopupMenu* popup, Operation operation)
{
    // A popup inside another menu would be taken out of it by the carrier.
    if (!bar || !popup || popup->GetParent()) return;
    CVxlMenuBar carrier;
    carrier.AddChild(popup, false);
    operation(*bar, &carrier);
    carrier.RemoveChild(popup, false);
}

} // namespace

void MergeTopLevelMenu(CVxlCommandBar* bar, CVxlPopupMenu* popup)
{
    CarryPopup(bar, popup, [](CVxlCommandBar& host, CVxlMenuBar* carrier) { host.MergeMenu(carrier); });
}

void UnmergeTopLevelMenu(CVxlCommandBar* bar, CVxlPopupMenu* popup)
{
    CarryPopup(bar, popup, [](CVxlCommandBar& host, CVxlMenuBar* carrier) { host.UnmergeMenu(carrier); });
}

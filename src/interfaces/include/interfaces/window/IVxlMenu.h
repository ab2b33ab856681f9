#pragma once
// A menu entry as another menu takes it in: a popup with entries, or an item
// that shows an action. The module that made the entry keeps it; a menu
// that took copies of its entries in (the host's menu bar, while a plug-in's
// component is active) calls it back to run an item's command or to tell a
// popup that it opens, and lets it go again before the entry goes.

#include <windows.h>

#include "interfaces/window/IVxlAction.h"

class IVxlMenu {
public:
    // A popup (with entries) rather than an item (with an action).
    virtual bool IsPopupEntry() = 0;
    // A popup's label, or an item's label with its key text.
    virtual const wchar_t* GetEntryText() = 0;
    // Entries are kept sorted by order.
    virtual int GetEntryOrder() = 0;
    virtual bool HasSeparatorBefore() = 0;
    virtual bool HasSeparatorAfter() = 0;
    // A popup's entries; 0 and none for an item.
    virtual int GetEntryCount() = 0;
    virtual IVxlMenu* GetEntry(int index) = 0;
    // An item's action; none for a popup.
    virtual IVxlAction* GetEntryAction() = 0;
    // An item chosen: runs the item's own command; false when it has none
    // (its action runs then).
    virtual bool FireEntryCommand() = 0;
    // A popup about to open.
    virtual void FireEntryOpening() = 0;

protected:
    ~IVxlMenu() = default;
};

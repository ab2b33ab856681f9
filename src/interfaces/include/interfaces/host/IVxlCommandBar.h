#pragma once
// The host's menu bar as the host, the plug-ins and the framework's menus
// use it: the host registers its bar in the application context; plug-in
// components merge their menus into it while they are active; popup menus
// are shown through it so that they get the bar's images and drawing. A
// menu handed to the bar stays its maker's: the bar takes copies of its
// entries in, which call the maker's entries back. The order of the
// operations is shared with the plug-ins.

#include <windows.h>

#include "interfaces/window/IVxlAction.h"
#include "interfaces/window/IVxlMenu.h"

class IVxlCommandBar {
public:
    // Adds a copy of the entry to the bar's top level and registers its
    // images; the buttons are rebuilt at the next refresh.
    virtual void AddMenu(IVxlMenu* menu) = 0;
    // Registers the images of the menu's actions (of every entry of a popup);
    // an id registered before is replaced only when asked.
    virtual void LoadImages(IVxlMenu* menu, bool replace) = 0;
    virtual void LoadActionImage(IVxlAction* action, bool replace) = 0;
    // Takes copies of the entries of the menu in (popups of the same text
    // merge), or out again; the bar shows them once the current message is
    // handled. The caller unmerges a menu before it goes.
    virtual void MergeMenu(IVxlMenu* menu) = 0;
    virtual void UnmergeMenu(IVxlMenu* menu) = 0;
    // The bar's menus; none before it has any.
    virtual IVxlMenu* GetMenuBar() = 0;
    // The bar's menus become copies of the entries of the menu.
    virtual void SetMenuBar(IVxlMenu* menuBar) = 0;
    // Shows the popup at the screen point; with TPM_RETURNCMD the chosen
    // command id, or 0. 0 when the handle is not a menu.
    virtual int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude) = 0;

protected:
    ~IVxlCommandBar() = default;
};

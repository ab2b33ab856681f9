#pragma once
// The host's menu bar as the host, the plug-ins and the framework's menus
// use it: the host registers its bar in the application context; plug-in
// components merge their menus into it while they are active; popup menus
// are shown through it so that they get the bar's images and drawing. The
// order of the operations is shared with the plug-ins.

#include <windows.h>

class CVxlMenu;
class CVxlMenuBar;
class CVxlPopupMenu;
class IVxlAction;

class CVxlCommandBar {
public:
    // Adds a top-level entry to the menu bar and registers its images; the
    // buttons are rebuilt at the next refresh.
    virtual void AddMenu(CVxlMenu* menu) = 0;
    // Registers the images of the menu's actions (of every entry of a popup);
    // an id registered before is replaced only when asked.
    virtual void LoadImages(CVxlMenu* menu, bool replace) = 0;
    virtual void LoadActionImage(IVxlAction* action, bool replace) = 0;
    // The bar shows the merged or unmerged menus once the current message
    // is handled.
    virtual void MergeMenu(CVxlPopupMenu* menu) = 0;
    virtual void UnmergeMenu(CVxlPopupMenu* menu) = 0;
    virtual CVxlMenuBar* GetMenuBar() = 0;
    virtual void SetMenuBar(CVxlMenuBar* menuBar) = 0;
    // Shows the popup at the screen point; with TPM_RETURNCMD the chosen
    // command id, or 0. 0 when the handle is not a menu.
    virtual int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude) = 0;

protected:
    ~CVxlCommandBar() = default;
};

#pragma once
// What the framework's menus need of the host's menu bar: the host registers
// its bar in the application context, and popup menus are shown through it
// so that they get the bar's images and accelerator texts.

#include <windows.h>

class CVxlMenu;

class CVxlCommandBar {
public:
    // Registers the images of the menu's actions (of every entry of a popup);
    // an id registered before is replaced only when asked.
    virtual void AddMenuImages(CVxlMenu* menu, bool replace) = 0;
    // Shows the popup at the screen point; with TPM_RETURNCMD the chosen
    // command id, or 0. 0 when the handle is not a menu.
    virtual int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, TPMPARAMS* exclude) = 0;

protected:
    ~CVxlCommandBar() = default;
};

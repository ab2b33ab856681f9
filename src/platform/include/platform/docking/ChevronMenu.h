#pragma once
// The hidden part of a rebar band, offered as a drop-down menu below the
// band's chevron: one item for each tool bar button that does not fit in
// the band (a button without text by its tool tip's), or, when the band
// holds a menu bar, the menus behind those buttons.

#include <windows.h>
#include <commctrl.h>

namespace platform::docking {

// Asked of a band's child window: the menu whose top-level entries its
// buttons open, when it is a menu bar; anything else answers 0.
UINT BarMenuMessage();
// Asked of a band's child window that is no tool bar itself: the tool bar
// among its children whose buttons it shows; anything else answers 0.
UINT BarToolBarMessage();

// The menu for the band; the caller destroys it with DestroyChevronMenu.
// None when every button fits.
HMENU BuildChevronMenu(HWND rebar, UINT band, const RECT& chevron);
// Destroys the menu without the menu bar's menus it borrows.
void DestroyChevronMenu(HMENU menu);

// Shows the menu below the chevron the rebar reported; a chosen command
// reaches owner as WM_COMMAND. False when there was nothing to offer.
bool ShowChevronMenu(HWND owner, const NMREBARCHEVRON& chevron);

} // namespace platform::docking

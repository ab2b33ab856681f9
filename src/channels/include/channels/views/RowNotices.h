#pragma once
// Lists whose rows hold nothing to free: emptying them needs one notice, not
// one per row (a list of thousands of channels would otherwise send a
// notice per channel at every search keystroke).

#include <windows.h>
#include <commctrl.h>
#include <olectl.h>

// True, with the answer set, for the reflected notice that the whole list is
// being emptied: the answer asks for no per-row notices.
inline bool DeclinesPerRowDeleteNotices(UINT message, LPARAM lParam, LRESULT& result)
{
    if (message != OCM_NOTIFY || reinterpret_cast<const NMHDR*>(lParam)->code != LVN_DELETEALLITEMS) return false;
    result = TRUE;
    return true;
}

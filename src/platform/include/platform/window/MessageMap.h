#pragma once
// The message map of a window object: one function that looks at a message,
// calls the named handler for it and says whether it was handled.
//
//   bool CThing::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
//                                     LRESULT& result, DWORD mapId)
//   {
//       if (mapId == 0) {
//           switch (message) {
//           case WM_SIZE: OnSize(LOWORD(lParam), HIWORD(lParam)); break;   // and on to the base map
//           case WM_ERASEBKGND: result = 1; return true;
//           }
//       } else if (mapId == 1) {                                          // an alternate map
//           ...
//       }
//       return Base::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);   // chaining
//   }
//
// What no map handles goes to the window's default procedure. Map 0 serves
// the object's own window; other ids serve windows it hooks with a
// ContainedWindow. (Do not include <windowsx.h> next to these headers: its
// SubclassWindow macro renames the member function.)

#include <windows.h>

namespace platform {

class MessageMap {
public:
    virtual bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                      DWORD mapId) = 0;

protected:
    ~MessageMap() = default;
};

// Crackers for the packed arguments: the coordinates are signed.
inline POINT PointFromLParam(LPARAM lParam)
{
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
inline UINT CommandCode(WPARAM wParam) { return HIWORD(wParam); }
inline UINT CommandId(WPARAM wParam) { return LOWORD(wParam); }
inline const NMHDR* NotifyHeader(LPARAM lParam) { return reinterpret_cast<const NMHDR*>(lParam); }

} // namespace platform

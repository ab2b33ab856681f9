/*
 * Drives a track bar through typed messages; range, position and step sizes live in the control.
 * The control keeps the position inside its range, so call SetRange before SetPos, or a position
 * beyond the old range is cut to its limit.
 */
#pragma once
// Typed wrapper over the common controls' track bar.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class TrackBarCtrlT : public TBase {
public:
    TrackBarCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return TRACKBAR_CLASSW; }

    int GetPos() const { return SendAs<int>(this->m_hWnd, TBM_GETPOS); }
    void SetPos(int position, bool redraw = true) { SendAs<void>(this->m_hWnd, TBM_SETPOS, redraw, position); }
    int GetRangeMin() const { return SendAs<int>(this->m_hWnd, TBM_GETRANGEMIN); }
    int GetRangeMax() const { return SendAs<int>(this->m_hWnd, TBM_GETRANGEMAX); }
    void SetRange(int minimum, int maximum, bool redraw = true)
    {
        // Two messages are sent rather than TBM_SETRANGE, which packs both limits into 16-bit
        // halves, so a maximum such as 100000 arrives whole. The first passes false so that only
        // the second can redraw.
        SendAs<void>(this->m_hWnd, TBM_SETRANGEMIN, false, minimum);
        SendAs<void>(this->m_hWnd, TBM_SETRANGEMAX, redraw, maximum);
    }
    // Returns the step set before; this one applies to Page Up, Page Down and clicks in the
    // channel, the line size to the arrow keys.
    int SetPageSize(int size) { return SendAs<int>(this->m_hWnd, TBM_SETPAGESIZE, 0, size); }
    int SetLineSize(int size) { return SendAs<int>(this->m_hWnd, TBM_SETLINESIZE, 0, size); }
    // Takes effect only on a track bar with TBS_FIXEDLENGTH.
    void SetThumbLength(int length) { SendAs<void>(this->m_hWnd, TBM_SETTHUMBLENGTH, length); }
    // A tick every frequency positions (with TBS_AUTOTICKS).
    void SetTicFreq(int frequency) { SendAs<void>(this->m_hWnd, TBM_SETTICFREQ, frequency); }
};

using TrackBarCtrl = TrackBarCtrlT<Window>;

} // namespace platform

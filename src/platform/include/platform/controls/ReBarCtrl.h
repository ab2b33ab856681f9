/*
 * Gives typed calls for rebar messages; the bands and their layout stay in the control and are
 * addressed by position. The user can drag bands into another order, so an index held across user
 * input may name a different band.
 */
#pragma once
// Typed wrapper over the common controls' rebar.

#include <windows.h>
#include <commctrl.h>

#include "platform/window/Window.h"

namespace platform {

template <class TBase>
class ReBarCtrlT : public TBase {
public:
    ReBarCtrlT(HWND hwnd = nullptr) : TBase(hwnd) {}
    static const wchar_t* GetWndClassName() { return REBARCLASSNAMEW; }

    bool SetBarInfo(REBARINFO* info) { return SendAs<bool>(this->m_hWnd, RB_SETBARINFO, 0, info); }
    // The caller sets cbSize and fMask in info beforehand; an index of -1 appends the band.
    bool InsertBand(int index, REBARBANDINFOW* info) { return SendAs<bool>(this->m_hWnd, RB_INSERTBANDW, index, info); }
    bool SetBandInfo(int index, REBARBANDINFOW* info) { return SendAs<bool>(this->m_hWnd, RB_SETBANDINFOW, index, info); }
    bool GetBandInfo(int index, REBARBANDINFOW* info) const
    {
        return SendAs<bool>(this->m_hWnd, RB_GETBANDINFOW, index, info);
    }
    bool ShowBand(int index, bool show) { return SendAs<bool>(this->m_hWnd, RB_SHOWBAND, index, show); }
    // With ideal true the band grows to its cxIdeal width rather than as wide as it can.
    void MaximizeBand(int index, bool ideal) { SendAs<void>(this->m_hWnd, RB_MAXIMIZEBAND, index, ideal); }
    void MinimizeBand(int index) { SendAs<void>(this->m_hWnd, RB_MINIMIZEBAND, index); }
    int GetBandCount() const { return SendAs<int>(this->m_hWnd, RB_GETBANDCOUNT); }
    UINT GetBarHeight() const { return SendAs<UINT>(this->m_hWnd, RB_GETBARHEIGHT); }
    UINT GetRowCount() const { return SendAs<UINT>(this->m_hWnd, RB_GETROWCOUNT); }
    bool GetRect(int index, RECT* rect) const { return SendAs<bool>(this->m_hWnd, RB_GETRECT, index, rect); }
    // What comes back in borders is the thickness at each side, not the coordinates of a
    // rectangle.
    void GetBandBorders(int index, RECT* borders) const { SendAs<void>(this->m_hWnd, RB_GETBANDBORDERS, index, borders); }
};

} // namespace platform

#pragma once
// The framework's container window with a window of its own: it lays its
// children out in its client area, draws an optional edge and its
// background, reflects its child controls' notifications back to them and
// forwards tool-tip text requests to the control that owns the tool tip.

#include <windows.h>

#include "ui/window/VxlContainer.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlView : public CVxlWindowImpl<CVxlView, CVxlContainer> {
    using ImplBase = CVxlWindowImpl<CVxlView, CVxlContainer>;

public:
    // Edge style values of both properties.
    static constexpr int kEdgeNone = 0;
    static constexpr int kEdgeRaised = 1;
    static constexpr int kEdgeSunken = 2;

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlView();

    HWND SetFocus() override;
    DWORD GetWndStyle() override;
    DWORD GetWndExStyle() override;
    // The client rectangle inside the edges.
    bool GetClientRect(RECT* rect) override;
    LRESULT OnCreate(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    // Draws the edge and the background; returns 1.
    virtual int EraseBackground(HDC dc);

    UINT GetEdgeSides() const { return m_edgeSides; }
    void SetEdgeSides(UINT sides);

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // A tool tip's TTN_GETDISPINFOW sent on to the control that owns the
    // tool tip (the handle in the tool tip's user data) as kMsgToolTipText;
    // false when there is none.
    static bool ForwardToolTipRequest(WPARAM wParam, LPARAM lParam, LRESULT& result);

    CIntProperty m_innerEdgeStyle;
    CIntProperty m_outerEdgeStyle;

private:
    UINT EdgeFlags();
    int EdgeWidth();
    void OnSize();

    UINT m_edgeSides = BF_RECT;
};

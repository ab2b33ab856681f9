#pragma once
// The host's rebar: the system rebar under a class of ours, with named
// bands in the order they were first asked for. It passes tool-tip text
// requests of its bands' tool bars to the window the tool tip names.

#include <memory>
#include <utility>
#include <vector>

#include "interfaces/host/IVxlReBar.h"
#include "platform/controls/ReBarCtrl.h"
#include "ui/window/VxlWindowImpl.h"

class CVxlReBarBand;

class CVxlReBar : public CVxlWindowImpl<CVxlReBar, platform::ReBarCtrlT<CVxlWindow>>, public IVxlReBar {
    using ImplBase = CVxlWindowImpl<CVxlReBar, platform::ReBarCtrlT<CVxlWindow>>;

public:
    static constexpr UINT kControlId = 0xE800;

    static platform::WindowClassInfo GetWndClassInfo();

    CVxlReBar();
    ~CVxlReBar() override;

    // IVxlReBar
    IVxlReBarBand* FindBand(const char* name) override;
    int GetBandCount() override { return static_cast<int>(m_bands.size()); }
    HWND GetHwnd() override { return m_hWnd; }

    void CreateHwnd() override;
    DWORD GetWndStyle() override;
    // At least the height of all rows of bands.
    void CalcDefaultSize() override;
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override;

    // Runs a change of the bands and repaints the bands and every window in
    // them when the change moved one: the control moves its band windows
    // with their old pixels and leaves rows it uncovers unpainted.
    template <class Change>
    void Relayout(Change&& change)
    {
        const std::vector<RECT> before = Places();
        std::forward<Change>(change)();
        if (!SamePlaces(before, Places())) RepaintBands();
    }

    // The widest a band's window can be in a row of its own.
    LONG RoomForBand(int index) const;
    // How far the band reaches past the rebar's right edge (0 or less when
    // it does not).
    LONG Overflow(int index) const;
    // The width the control's chevron adds to a band narrower than its
    // window, learnt from the first band it pushed past the edge.
    LONG ChevronRoom() const { return m_chevronRoom; }
    void LearnChevronRoom(LONG extra) { m_chevronRoom += extra; }

private:
    // An empty, hidden band at the end of the control.
    void InsertEmptyBand();
    LRESULT ForwardToolTipRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    // Each band and each band's window, in the rebar's coordinates.
    std::vector<RECT> Places() const;
    static bool SamePlaces(const std::vector<RECT>& a, const std::vector<RECT>& b);
    void RepaintBands();

    std::vector<std::unique_ptr<CVxlReBarBand>> m_bands;
    LONG m_chevronRoom = 0;
};

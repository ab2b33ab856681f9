#pragma once
// The host's rebar: the system rebar under a class of ours, with named
// bands in the order they were first asked for. It passes tool-tip text
// requests of its bands' tool bars to the window the tool tip names.

#include <memory>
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

    // Repaints the bands and every window in them: the control moves its
    // band windows with their old pixels and leaves rows it uncovers
    // unpainted.
    void RepaintBands();

private:
    // An empty, hidden band at the end of the control.
    void InsertEmptyBand();
    LRESULT ForwardToolTipRequest(WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<CVxlReBarBand>> m_bands;
};

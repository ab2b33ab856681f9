// Printing a worksheet: one page, the header on top, then every component
// drawn by its own printing code at its place, bottom of the z-order first.
#include <algorithm>
#include <list>
#include <map>
#include <optional>

#include "core/AppContext.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/PageHeader.h"
#include "display/worksheet/Worksheet.h"
#include "interfaces/host/HostServices.h"
#include "display/window/OnePagePrint.h"

namespace {

// Passing no time to either call makes Windows use the current local date and time, in the user's
// own format. A call that fails leaves its zeroed buffer empty, so the text merely lacks that
// part.
tstring PrintedNow()
{
    wchar_t date[128] = {};
    wchar_t time[128] = {};
    ::GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, 128);
    ::GetTimeFormatW(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, 128);
    return tstring(date) + L" " + time;
}

// Converts a rectangle between the context's device and logical units.
void ToLogical(HDC dc, RECT& r) { ::DPtoLP(dc, reinterpret_cast<POINT*>(&r), 2); }
void ToDevice(HDC dc, RECT& r) { ::LPtoDP(dc, reinterpret_cast<POINT*>(&r), 2); }

// Resizes the canvas for fitting to the page and gives it back its size.
class CanvasFit {
public:
    // A null canvas makes both the constructor and the destructor do nothing.
    CanvasFit(HWND canvas, int width, int height) : m_canvas(canvas)
    {
        if (!m_canvas) return;
        RECT r{};
        ::GetWindowRect(m_canvas, &r);
        // The outer window size is kept, not the client size, because SetWindowPos takes outer
        // sizes when the destructor restores it.
        m_size = SIZE{r.right - r.left, r.bottom - r.top};
        Resize(SIZE{width, height});
    }
    ~CanvasFit()
    {
        if (m_canvas) Resize(m_size);
    }
    // A copy would run the destructor a second time and resize the canvas again.
    CanvasFit(const CanvasFit&) = delete;
    CanvasFit& operator=(const CanvasFit&) = delete;

private:
    void Resize(SIZE size)
    {
        ::SetWindowPos(m_canvas, nullptr, 0, 0, size.cx, size.cy,
                       SWP_NOMOVE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    HWND m_canvas;
    SIZE m_size{};
};

} // namespace

// Returns what DrawPageHeader gives back, which RenderPage adds to the top margin so that the
// components start below the header. The sheet name and print time are filled in before the
// session is asked for its part.
int CWorksheet::RenderPageHeader(HDC dc, int pageWidth)
{
    PageHeaderValues values;
    IControlContainer* workbook = GetHost();
    values.sheet = (workbook ? workbook->GetName() : tstring()) + L" / " + GetName();
    values.printed = PrintedNow();
    if (IControlSession* session = GetSession()) session->FillPageHeader(values);
    return DrawPageHeader(dc, pageWidth, values);
}

// Works in points: 72 logical units span one inch of device pixels, so at 600 dpi a 600 pixel
// margin becomes 72 units. Returns false without a printer, a context or a usable resolution.
bool CWorksheet::RenderPage(HDC dc, int)
{
    IVxlPrinter* printer = GetHostPrinter();
    if (!printer || !dc) return false;
    RECT m{};
    SIZE dpi{};
    printer->GetMarginRect(&m);
    printer->GetResolution(&dpi);
    if (dpi.cx <= 0 || dpi.cy <= 0) return false;

    ::SetMapMode(dc, MM_ANISOTROPIC);
    ::SetWindowExtEx(dc, 72, 72, nullptr);
    ::SetViewportExtEx(dc, dpi.cx, dpi.cy, nullptr);
    // The margins are converted once the extents are set but before the origin moves, since a
    // shifted origin would be added into the result.
    ToLogical(dc, m);
    ::SetWindowOrgEx(dc, -m.left, -m.top, nullptr);
    m.top += RenderPageHeader(dc, m.right - m.left);

    std::list<IControl*> controls;
    GetControls(controls);
    // A sheet without components still counts as printed, with its header alone.
    if (controls.empty()) return true;

    const bool fit = printer->GetFitToPage();
    HWND canvas = m_hostWindow ? m_hostWindow->m_hWnd : nullptr;
    std::optional<CanvasFit> fitted;
    // The canvas is resized before the rectangles are read below, so they describe the fitted
    // layout. The object lives until the function returns, which keeps that size while the
    // components print. A header taller than the page area gives height 0, not a negative one.
    if (fit && canvas) fitted.emplace(canvas, m.right - m.left, std::max<LONG>(0, m.bottom - m.top));

    LONG right = 0, bottom = 0;
    for (IControl* control : controls) {
        RECT r{};
        control->GetRect(&r);
        right = std::max(right, r.right);
        bottom = std::max(bottom, r.bottom);
    }
    // Scaled down to fit, never up; an empty layout prints as it is.
    if (!fit && right > 0 && bottom > 0) {
        // The tighter direction decides. An area 540 wide and a layout 720 wide give 0.75, so at
        // 600 dpi the viewport extent drops to 450 pixels for 72 units.
        const double s = std::min(static_cast<double>(m.right - m.left) / right,
                                  static_cast<double>(m.bottom - m.top) / bottom);
        if (s < 1) {
            ::SetWindowOrgEx(dc, 0, 0, nullptr);
            // Going to pixels under the old scale and back under the new one keeps the margin at
            // the same place on paper: 600 pixels were 72 units and are 96 at scale 0.75.
            ToDevice(dc, m);
            ::SetViewportExtEx(dc, static_cast<int>(dpi.cx * s), static_cast<int>(dpi.cy * s), nullptr);
            ToLogical(dc, m);
        }
    }
    ::SetWindowOrgEx(dc, -m.left, -m.top, nullptr);

    std::map<HWND, CCustomControl*> byWindow;
    // Components are looked up by window handle, because the z-order is known to the window
    // manager and not to the control list.
    for (IControl* control : controls)
        if (auto* custom = dynamic_cast<CCustomControl*>(control); custom && custom->GetWindow())
            byWindow[custom->GetWindow()] = custom;
    HWND first = controls.front()->GetWindow();
    // Starts at the lowest sibling and climbs, so overlapping components cover each other as they
    // do on screen. Siblings that aren't in the map are skipped.
    for (HWND window = first ? ::GetWindow(first, GW_HWNDLAST) : nullptr; window;
         window = ::GetWindow(window, GW_HWNDPREV)) {
        auto found = byWindow.find(window);
        if (found == byWindow.end()) continue;
        CCustomControl* component = found->second;
        RECT r{};
        component->GetRect(&r);
        ::SetWindowOrgEx(dc, -(m.left + r.left), -(m.top + r.top), nullptr);
        // Saved after the origin is set, so whatever a component changes in the context is undone
        // before the next one prints.
        const int saved = ::SaveDC(dc);
        component->PrintClipped(dc);
        ::RestoreDC(dc, saved);
    }
    return true;
}

// Returns 0 whether or not a page was printed, and the result of RenderPage isn't passed on.
int CWorksheet::Print()
{
    HWND canvas = m_hostWindow ? m_hostWindow->m_hWnd : nullptr;
    if (!canvas) return 0;
    PrintOnePage(canvas, kWorksheetPrintDocumentName, [this](HDC dc, IVxlPrinter&) { RenderPage(dc, 0); });
    return 0;
}

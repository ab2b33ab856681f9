// The main frame's settings: typed accessors over the preferences, the
// window placement, the printer settings and the two logos in the rebar.
#include "host/mainframe/ConsoleMainFrame.h"

#include <algorithm>

#include "core/AppContext.h"
#include "core/prefs/PrefAccess.h"
#include "frame/rebar/VxlReBar.h"
#include "host/mainframe/MainFrameResources.h"
#include "platform/ModuleInstance.h"
#include "ui/controls/VxlImage.h"

namespace {

constexpr int kCurrentUser = 1;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;


} // namespace

// Any stored value other than zero counts as true; the setters here write 1 or 0.
bool CConsoleMainFrame::GetBoolPref(const wchar_t* id)
{
    return ReadPrefInt(id) != 0;
}

void CConsoleMainFrame::SetIntPref(const wchar_t* id, int value)
{
    StorePrefInt(id, value);
}

tstring CConsoleMainFrame::GetStringPref(const wchar_t* id)
{
    return ReadPrefText(id);
}

// The path is stored first, because LoadScreenLogo reads it back through GetScreenLogo rather than
// taking it as an argument.
void CConsoleMainFrame::SetScreenLogo(const tstring& path)
{
    CConsoleSettings::SetScreenLogo(path);
    LoadScreenLogo();
}
bool CConsoleMainFrame::GetShowWelcome() { return GetBoolPref(L"ShowWelcome"); }
void CConsoleMainFrame::SetShowWelcome(bool on) { SetIntPref(L"ShowWelcome", on ? 1 : 0); }
tstring CConsoleMainFrame::GetPkgVersion() { return GetStringPref(L"PkgVersion"); }

// The save-on-exit read stands before the early return, so it happens even without preferences or
// a printer. The printer settings fall back to zero when nothing is stored.
void CConsoleMainFrame::LoadSettings()
{
    GetSaveOnExit();   // the close rule reads the auto-save object's copy
    IPrefsMgr* prefs = PrefsManager();
    IVxlPrinter* printer = GetAppContext()->GetPrinter();
    if (!prefs || !printer) return;
    printer->SetOrientation(prefs->GetIntOr(L"PrintOrientation", 0));
    printer->SetFitToPage(prefs->GetIntOr(L"PrintFitToPage", 0) != 0);
}

void CConsoleMainFrame::SavePrintSettings()
{
    IVxlPrinter* printer = GetAppContext()->GetPrinter();
    if (!printer) return;
    SetIntPref(L"PrintOrientation", printer->GetOrientation());
    SetIntPref(L"PrintFitToPage", printer->GetFitToPage() ? 1 : 0);
}

// Centres the default size in the work area and cuts it down where the area is smaller. An area of
// 1920 by 1040 gives left 448, top 136, right 1472 and bottom 904; one of 800 by 600 gives 0, 0,
// 800, 600. The result counts from the work area's corner, not the screen's, which is how a window
// placement measures its normal position.
RECT CConsoleMainFrame::GetDefaultWindowRect()
{
    RECT work{};
    int width = 0;
    int height = 0;
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        width = work.right - work.left;
        height = work.bottom - work.top;
    } else {
        width = ::GetSystemMetrics(SM_CXSCREEN);
        height = ::GetSystemMetrics(SM_CYSCREEN);
    }
    RECT rect{};
    rect.left = kDefaultWidth < width ? (width - kDefaultWidth) / 2 : 0;
    rect.top = kDefaultHeight < height ? (height - kDefaultHeight) / 2 : 0;
    rect.right = std::min(rect.left + kDefaultWidth, static_cast<LONG>(width));
    rect.bottom = std::min(rect.top + kDefaultHeight, static_cast<LONG>(height));
    return rect;
}

void CConsoleMainFrame::RestorePlacement()
{
    IPrefsMgr* prefs = PrefsManager();
    WINDOWPLACEMENT placement{};
    // Windows requires the length to be set before the structure is passed to it.
    placement.length = sizeof(placement);
    if (prefs) {
        const int showCommand = prefs->GetIntOr(L"LayoutMainFrameShowCmd", 0);
        // Only the maximized state is brought back. A frame that was minimized when saved opens at
        // its normal size, not as a mere taskbar button.
        placement.showCmd = showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        prefs->GetPoint(L"LayoutMainFrameMinPoint", &placement.ptMinPosition);
        prefs->GetPoint(L"LayoutMainFrameMaxPoint", &placement.ptMaxPosition);
        prefs->GetRect(L"LayoutMainFrameWindowPos", &placement.rcNormalPosition);
    } else {
        placement.showCmd = SW_SHOWNORMAL;
    }
    const RECT& normal = placement.rcNormalPosition;
    // A rectangle still all zero, as it was initialised, counts as nothing stored. This also
    // covers the branch without preferences.
    if (normal.left == 0 && normal.top == 0 && normal.right == 0 && normal.bottom == 0)
        placement.rcNormalPosition = GetDefaultWindowRect();
    if (m_hWnd) ::SetWindowPlacement(m_hWnd, &placement);
}

// Must run while the window still exists. The normal position is the restored rectangle even when
// the frame is maximized, so the size to return to is kept as well.
void CConsoleMainFrame::SavePlacement()
{
    IPrefsMgr* prefs = PrefsManager();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!prefs || !m_hWnd || !::GetWindowPlacement(m_hWnd, &placement)) return;
    prefs->SetRect(L"LayoutMainFrameWindowPos", &placement.rcNormalPosition);
    prefs->SetInt(L"LayoutMainFrameShowCmd", static_cast<int>(placement.showCmd));
    prefs->SetPoint(L"LayoutMainFrameMinPoint", &placement.ptMinPosition);
    prefs->SetPoint(L"LayoutMainFrameMaxPoint", &placement.ptMaxPosition);
    // The values set above are saved one by one under their ids; a new placement value needs both
    // its setter and its id in this list.
    for (const wchar_t* id : {L"LayoutMainFrameWindowPos", L"LayoutMainFrameShowCmd", L"LayoutMainFrameMinPoint",
                              L"LayoutMainFrameMaxPoint"}) {
        prefs->SavePref(id, kCurrentUser);
    }
}

// The screen logo is loaded even if there is no product logo control.
void CConsoleMainFrame::LoadLogo()
{
    if (m_logoImage) {
        m_logoImage->LoadFromResource(platform::ModuleInstance(), IDB_PRODUCT_LOGO);
        if (GetReBar()) GetReBar()->FindBand("logo")->Update();
    }
    LoadScreenLogo();
}

// An empty path clears the picture. The band is updated only once the frame has both a window and
// a rebar, so this may be called before they are made.
void CConsoleMainFrame::LoadScreenLogo()
{
    if (!m_screenLogoImage) return;
    const tstring path = GetScreenLogo();
    if (path.empty()) {
        m_screenLogoImage->Clear();
    } else {
        m_screenLogoImage->LoadFromFile(path.c_str());
    }
    if (m_hWnd && GetReBar()) GetReBar()->FindBand("clogo")->Update();
}

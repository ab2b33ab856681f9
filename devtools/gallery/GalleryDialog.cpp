/*
 * Runs the gallery's unattended capture when a prefix is set. OnInitDialog posts a private
 * message, so TakeScreenshots starts from the message loop after initialization has returned. It
 * captures the pages itself, but a modal dialog holds it inside OpenDialog until that dialog
 * closes. A timer on the gallery window therefore calls CaptureOpenDialog from the modal loop,
 * which captures the dialog and posts its cancel command. m_dialogName passes the file name to the
 * timer side and m_capturedDialog passes the outcome back.
 */
#include "GalleryDialog.h"

#include <cstdio>

#include "LauncherPage.h"
#include "Screenshot.h"

namespace {

constexpr UINT kMsgTakeScreenshots = WM_APP + 0x70;
constexpr UINT_PTR kCaptureDialogTimer = 0x71;
constexpr UINT kCaptureDelay = 300;

// Lets the page paint: its own and its children's paint messages.
void Settle(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Five rounds with a pause after each, so messages that arrive during one pause are dispatched
    // in the next round. The null window filter takes the messages of every window on this thread,
    // timers included.
    for (int round = 0; round < 5; ++round) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(60);
    }
}

// The visible windows inside the window, in its client coordinates.
std::vector<std::pair<HWND, RECT>> VisibleWindowsIn(HWND top)
{
    struct Walk {
        HWND top;
        std::vector<std::pair<HWND, RECT>> found;
        static BOOL CALLBACK Visit(HWND window, LPARAM param)
        {
            auto* walk = reinterpret_cast<Walk*>(param);
            if (!::IsWindowVisible(window)) return TRUE;
            RECT rect{};
            ::GetWindowRect(window, &rect);
            ::MapWindowPoints(HWND_DESKTOP, walk->top, reinterpret_cast<POINT*>(&rect), 2);
            // An empty rectangle has no pixels to judge and would count as not drawn, so such
            // windows are left out.
            if (rect.right > rect.left && rect.bottom > rect.top) walk->found.emplace_back(window, rect);
            return TRUE;
        }
    } walk{top, {}};
    ::EnumChildWindows(top, &Walk::Visit, reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

} // namespace

bool CGalleryDialog::OnInitDialog()
{
    const bool result = CVxlPagedDialog::OnInitDialog();
    if (!m_prefix.empty()) PostMessage(kMsgTakeScreenshots);
    return result;
}

bool CGalleryDialog::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD mapId)
{
    if (mapId == 0 && message == kMsgTakeScreenshots) {
        TakeScreenshots();
        PostMessage(WM_COMMAND, IDCANCEL);
        result = 0;
        return true;
    }
    if (mapId == 0 && message == WM_TIMER && wParam == kCaptureDialogTimer) {
        CaptureOpenDialog();
        result = 0;
        return true;
    }
    return CVxlPagedDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CGalleryDialog::TakeScreenshots()
{
    // Leaves the -1 of a run not yet begun; 0 at the end means nothing was blank.
    m_blankPages = 0;
    for (int index = 0; index < GetPageCount(); ++index) {
        SetActivePage(GetPage(index));
        ::BringWindowToTop(GetPage(index)->GetWindow()->GetHwnd());
        Settle(m_hWnd);
        if (!Capture(m_hWnd, std::to_wstring(index), GetPage(index)->GetWindow()->GetLabel())) ++m_blankPages;
    }
    // The dialogs of the last page, each captured once it is up (a timer of
    // this window, served by the dialog's own loop) and then closed.
    auto* launcher = dynamic_cast<CLauncherPage*>(GetPage(GetPageCount() - 1));
    if (!launcher) return;
    for (int dialog = 0; dialog < launcher->GetDialogCount(); ++dialog) {
        m_capturedDialog = false;
        m_dialogName = L"dialog-" + std::to_wstring(dialog);
        // Must be set before OpenDialog, which does not return until the dialog has closed.
        SetTimer(kCaptureDialogTimer, kCaptureDelay);
        launcher->OpenDialog(dialog);
        // Still running if the dialog ended before it was captured; a tick left over could reach
        // the next dialog early.
        KillTimer(kCaptureDialogTimer);
        if (!m_capturedDialog) {
            std::printf("%ls: not captured [BLANK]\n", m_dialogName.c_str());
            ++m_blankPages;
        }
    }
    std::fflush(stdout);
}

void CGalleryDialog::CaptureOpenDialog()
{
    // Gives back m_hWnd itself when it owns no active popup, hence the comparison below.
    HWND dialog = ::GetLastActivePopup(m_hWnd);
    if (!dialog || dialog == m_hWnd || !::IsWindowVisible(dialog)) return;   // not up yet: the timer comes again
    // Stopped before Settle, whose message loop would otherwise dispatch another tick and enter
    // this method again.
    KillTimer(kCaptureDialogTimer);
    Settle(dialog);
    wchar_t title[128] = {};
    ::GetWindowTextW(dialog, title, 128);
    if (!Capture(dialog, m_dialogName, title)) ++m_blankPages;
    // Set even when Capture failed: that failure is already counted, and TakeScreenshots would
    // count it a second time.
    m_capturedDialog = true;
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

bool CGalleryDialog::Capture(HWND window, const std::wstring& name, const wchar_t* title)
{
    const CScreenshot shot(window);
    const std::wstring path = m_prefix + L"-" + name + L".bmp";
    const bool saved = shot.SaveBmp(path);
    const auto windows = VisibleWindowsIn(window);
    int drawn = 0;
    for (const auto& [hwnd, rect] : windows) {
        if (shot.HasContent(rect)) {
            ++drawn;
            continue;
        }
        wchar_t className[64] = {};
        ::GetClassNameW(hwnd, className, 64);
        std::printf("  nothing drawn in a %ls at %ld,%ld %ldx%ld\n", className, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top);
    }
    // A window without visible children fails too, since 0 of 0 would otherwise pass. With 12
    // windows and 11 drawn the result is false.
    const bool shown = saved && !windows.empty() && drawn == static_cast<int>(windows.size());
    std::printf("%ls (%ls): %d of %zu windows drawn%s -> %ls\n", name.c_str(), title, drawn, windows.size(),
                shown ? "" : " [BLANK]", path.c_str());
    return shown;
}

#include "GalleryDialog.h"

#include <cstdio>

#include "Screenshot.h"

namespace {

constexpr UINT kMsgTakeScreenshots = WM_APP + 0x70;
// What a page with controls on it shows at least: a blank or unpainted
// window is one colour, with no edges.
constexpr int kMinimumColours = 8;
constexpr double kMinimumForeground = 0.03;
constexpr int kMinimumEdgeRowsPercent = 10;

// Lets the page paint: its own and its children's paint messages.
void Settle(HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (int round = 0; round < 5; ++round) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::Sleep(60);
    }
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
    return CVxlPagedDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

void CGalleryDialog::TakeScreenshots()
{
    m_blankPages = 0;
    for (int index = 0; index < GetPageCount(); ++index) {
        SetActivePage(GetPage(index));
        ::BringWindowToTop(GetPage(index)->GetWindow()->GetHwnd());
        Settle(m_hWnd);
        const CScreenshot shot(m_hWnd);
        const std::wstring path = m_prefix + L"-" + std::to_wstring(index) + L".bmp";
        const ScreenshotSummary summary = shot.Summarise();
        const bool saved = shot.SaveBmp(path);
        const bool blank = !saved || summary.colours < kMinimumColours || summary.foreground < kMinimumForeground ||
                           summary.edgeRows * 100 < summary.height * kMinimumEdgeRowsPercent;
        if (blank) ++m_blankPages;
        std::printf("page %d (%ls): %dx%d, %d colours, %.0f%% foreground, edges in %d rows%s -> %ls\n", index,
                    GetPage(index)->GetWindow()->GetLabel(), summary.width, summary.height, summary.colours,
                    summary.foreground * 100.0, summary.edgeRows, blank ? " [BLANK]" : "", path.c_str());
    }
    std::fflush(stdout);
}

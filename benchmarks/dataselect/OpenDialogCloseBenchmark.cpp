// Closing the open-log-file dialog over the installation's sample logs, as a
// user does once the folder is listed: a click on Open, timed from the click
// until the dialog is off the screen and until it is gone altogether (its
// window destroyed and its folder watcher stopped, so the window behind it
// can paint again), beside the same click on a plain OK/Cancel dialog over
// the same owner, in the same run. The goal is under 100 ms to gone.
//
// Under Wine every top-level window that is hidden waits up to two seconds
// for a window manager to confirm it, unless Wine is told not to hand
// windows to one ("Managed" N): on a display without a window manager both
// dialogs then take two seconds, which the benchmark points out.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Installation.h"
#include "analysis/AnalysisLibrary.h"
#include "core/AppContext.h"
#include "core/CoreLibrary.h"
#include "data/DataLibrary.h"
#include "data/DataTypeRegistry.h"
#include "dataselect/DataSelectLibrary.h"
#include "dataselect/openfile/DataFileOpenDialog.h"
#include "display/DisplayLibrary.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"
#include "ui/controls/VxlButton.h"
#include "ui/dialogs/VxlOkCancelDialog.h"

namespace {

constexpr int kRepeats = 10;
// Posted to the dialog once it is ready: the click on its OK button.
constexpr UINT kPressOpen = WM_APP + 60;

using Libraries =
    platform::LibraryStack<platform::PlatformLibraryScope, CoreLibraryScope, UiLibraryScope, DataLibraryScope,
                           platform::LibraryScope<DisplayInitialise, DisplayFinalise>,
                           platform::LibraryScope<AnalysisInitialise, AnalysisFinalise>, DataSelectLibraryScope>;

double Now()
{
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return count.QuadPart * 1000.0 / frequency.QuadPart;
}

// When the click came and when the window left the screen.
struct CloseTimes {
    double clicked = 0;
    double hidden = 0;
};

// Notes the moment the dialog's window is hidden.
void NoteHidden(UINT message, WPARAM wParam, LPARAM lParam, CloseTimes& times)
{
    if (message == WM_WINDOWPOSCHANGED && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW))
        times.hidden = Now();
    if (message == WM_SHOWWINDOW && !wParam && times.hidden == 0) times.hidden = Now();
}

// For a timed dialog's own window: notes its hiding and, at the message
// that asks for it, clicks its OK button; true when the message is handled.
bool TimeClose(HWND dialog, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD mapId, CVxlButton* ok,
               CloseTimes& times, LRESULT& result)
{
    if (mapId != 0 || hwnd != dialog) return false;
    NoteHidden(message, wParam, lParam, times);
    if (message != kPressOpen) return false;
    times.clicked = Now();
    SendMessageW(ok->GetHwnd(), BM_CLICK, 0, 0);
    result = 0;
    return true;
}

// The open dialog, clicked once its folder is listed.
class TimedOpenDialog : public CDataFileOpenDialog {
public:
    TimedOpenDialog(const tstring& folder, CloseTimes& times) : CDataFileOpenDialog(nullptr, folder), m_times(times) {}

    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (TimeClose(m_hWnd, hwnd, message, wParam, lParam, mapId, GetOkButton(), m_times, result)) return true;
        const bool handled = CDataFileOpenDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
        if (mapId == 0 && message == kShowMessage && wParam == kFirstRefresh) {
            listed = GetLogFilesList() ? GetLogFilesList()->GetItemCount() : 0;
            PostMessage(kPressOpen);
        }
        return handled;
    }

    int listed = 0;

private:
    CloseTimes& m_times;
};

// The plain dialog, clicked once it shows.
class TimedPlainDialog : public CVxlOkCancelDialog {
public:
    explicit TimedPlainDialog(CloseTimes& times) : m_times(times) {}

    bool OnInitDialog() override
    {
        CVxlOkCancelDialog::OnInitDialog();
        PostMessage(kPressOpen);
        return false;
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (TimeClose(m_hWnd, hwnd, message, wParam, lParam, mapId, GetOkButton(), m_times, result)) return true;
        return CVxlOkCancelDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

private:
    CloseTimes& m_times;
};

struct Measured {
    std::vector<double> hidden, gone;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the dialog the factory makes over the owner; the times from the click
// until hidden and until the dialog object is gone.
template <class Make>
void CloseOnce(HWND owner, Make make, Measured& measured)
{
    CloseTimes times;
    double gone = 0;
    {
        auto dialog = make(times);
        dialog->DoModal(owner);
    }
    gone = Now();
    measured.hidden.push_back(times.hidden - times.clicked);
    measured.gone.push_back(gone - times.clicked);
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    OleInitialize(nullptr);
    {
        Libraries libraries;
        CDataTypeRegistry registry;
        GetAppContext()->SetDataTypeRegistry(&registry);
        const tstring folder(InstalledFile(L"Sample Logs").c_str());
        // A window standing in for the program's frame, which the dialog
        // disables while it runs and activates again as it closes.
        HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200, 900,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        Measured open, plain;
        int listed = 0;
        for (int i = 0; i < kRepeats; ++i) {
            CloseOnce(
                owner,
                [&](CloseTimes& times) {
                    auto dialog = std::make_unique<TimedOpenDialog>(folder, times);
                    return dialog;
                },
                open);
            CloseOnce(owner, [&](CloseTimes& times) { return std::make_unique<TimedPlainDialog>(times); }, plain);
        }
        {
            CloseTimes times;
            TimedOpenDialog counted(folder, times);
            counted.DoModal(owner);
            listed = counted.listed;
        }
        std::printf("Open Log File over %ls (%d logs listed), %d closes by a click on Open:\n", folder.c_str(), listed,
                    kRepeats);
        std::printf("%-28s %12s %12s %12s\n", "", "open dialog", "plain dialog", "ratio");
        const double openHidden = Median(open.hidden), plainHidden = Median(plain.hidden);
        const double openGone = Median(open.gone), plainGone = Median(plain.gone);
        std::printf("%-28s %9.1f ms %9.1f ms %11.2fx\n", "click to hidden (median)", openHidden, plainHidden,
                    openHidden / plainHidden);
        std::printf("%-28s %9.1f ms %9.1f ms %11.2fx\n", "click to gone (median)", openGone, plainGone,
                    openGone / plainGone);
        std::printf("%-28s %9.1f ms %9.1f ms\n", "click to gone (slowest)",
                    *std::max_element(open.gone.begin(), open.gone.end()),
                    *std::max_element(plain.gone.begin(), plain.gone.end()));
        std::printf("goal: the open dialog gone under 100 ms after the click: %s\n", openGone < 100 ? "met" : "missed");
        // Both dialogs this slow to hide: the system waited for a window
        // manager that does not run, not for either dialog.
        if (plainHidden > 1500)
            std::printf("the plain dialog too took seconds to hide: a window manager was waited for "
                        "(under Wine on a display without one, set \"Managed\" to N)\n");
        DestroyWindow(owner);
        GetAppContext()->SetDataTypeRegistry(nullptr);
    }
    OleUninitialize();
    return 0;
}

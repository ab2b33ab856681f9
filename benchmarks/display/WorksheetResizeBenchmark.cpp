// Resizing a worksheet canvas that holds 50 components until every component
// has painted, beside resizing a plain window whose 50 plain child windows
// are moved to the same places and paint a frame and a fill. Each component
// should paint once per resize, and the whole should stay within a small
// multiple of the plain windows.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "../support/MessageQueue.h"
#include "../data/BestTime.h"
#include "core/CoreLibrary.h"
#include "display/DisplayLibrary.h"
#include "display/controls/ControlContainer.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/Worksheet.h"
#include "platform/PlatformLibrary.h"
#include "ui/UiLibrary.h"

namespace {

constexpr int kComponents = 50;
constexpr int kRepeats = 20;

// A component with no ranges that counts its DrawFrame calls and passes each on to CCustomControl,
// so the base class's frame drawing still falls within the timed work.
class CountingComponent : public CCustomControl {
public:
    const char* GetTypeName() override { return "Vexlo.Dial"; }
    tstring GetTypeDisplayName() override { return L"Dial"; }
    tstring GetDefaultNameFormat() override { return L"Dial [%d]"; }
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }
    void DrawFrame(HDC dc) override
    {
        ++paints;
        CCustomControl::DrawFrame(dc);
    }
    int paints = 0;
};

class UnlockedRoot : public CControlContainer {
public:
    bool IsLocked() override { return false; }
};

LRESULT CALLBACK PlainChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // BeginPaint validates the update region; without it Windows would keep sending WM_PAINT to
    // this window.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT r;
        GetClientRect(hwnd, &r);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_ACTIVECAPTION));
        // FrameRect draws a border one unit wide, so the fill starts one pixel in and leaves it
        // visible.
        InflateRect(&r, -1, -1);
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(hwnd, &paint);
        return 0;
    }
    // Claims the erase as done: WM_PAINT covers the whole client area, and erasing with the class
    // brush first would be extra work in the baseline.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the class on each call. For a repeated name the registration fails, the result is
// ignored and the window uses the class registered first, so a class name must always come with
// the same proc.
HWND MakeWindow(const wchar_t* className, WNDPROC proc, HWND parent, DWORD style, RECT r)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    RegisterClassW(&wc);
    return CreateWindowExW(0, className, L"", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                           nullptr, wc.hInstance, nullptr);
}

// Cell i of a grid of ten columns and five rows, for i from 0 to 49. Multiplying before dividing
// gives neighbours the same edge, with no gap from rounding. Cell 13 at 900 x 500 is column 3, row
// 1: {270, 100, 360, 200}.
RECT Cell(int i, int width, int height)
{
    const int column = i % 10, row = i / 10;
    return RECT{width * column / 10, height * row / 5, width * (column + 1) / 10, height * (row + 1) / 5};
}

} // namespace

int main()
{
    platform::PlatformInitialise();
    CoreInitialise();
    UiInitialise();
    DisplayInitialise();
    {
        HWND host = MakeWindow(L"BenchHost", DefWindowProcW, nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 1000, 600});

        // The plain baseline: a parent with 50 plain children.
        HWND plain = MakeWindow(L"BenchPlain", DefWindowProcW, host, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                RECT{0, 0, 1000, 600});
        std::vector<HWND> children;
        for (int i = 0; i < kComponents; ++i)
            children.push_back(MakeWindow(L"BenchPlainChild", PlainChildProc, plain,
                                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, Cell(i, 1000, 600)));
        PumpPending();
        bool wide = false;
        const double plainMs = BestMilliseconds(
            [&] {
                // Alternates between two sizes, because setting the size a window already has
                // would leave nothing to repaint. The first run goes from 1000 x 600 to 900 x 500.
                wide = !wide;
                const int w = wide ? 900 : 1000, h = wide ? 500 : 600;
                SetWindowPos(plain, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
                for (int i = 0; i < kComponents; ++i) {
                    const RECT r = Cell(i, w, h);
                    SetWindowPos(children[i], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
                }
                // Without RDW_INVALIDATE this paints only what the resize itself made invalid,
                // before the call returns.
                RedrawWindow(plain, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                PumpPending();
            },
            kRepeats);
        // Hidden, the baseline's windows get no paint messages during the worksheet's runs.
        ShowWindow(plain, SW_HIDE);

        // The worksheet: the same places in grid units.
        UnlockedRoot root;
        CWorksheet sheet(nullptr);
        root.AddChildContainer(&sheet);
        std::vector<CountingComponent*> components;
        for (int i = 0; i < kComponents; ++i) {
            auto* component = new CountingComponent();
            // This reference keeps the component alive until the sheet has it. After the Release
            // below, the pointers in the vector depend on the sheet holding the controls.
            component->AddRef();
            component->Initialise();
            tstring name;
            name.Format(L"Dial [%d]", i + 1);
            component->SetName(name);
            const int column = i % 10, row = i / 10;
            // Ten columns of 10 units and five rows of 20 span 100 each way; component 13 gets
            // {30, 20, 40, 40}.
            component->SetGridRect(RECT{column * 10, row * 20, column * 10 + 10, row * 20 + 20});
            sheet.AddControl(component);
            component->Release();
            components.push_back(component);
        }
        RECT area{0, 0, 1000, 600};
        HWND canvas = sheet.GetHostWindow()->CreateCanvas(host, &area);
        PumpPending();
        RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Drops the paints caused by creating and first showing the canvas, so the counts cover
        // the resizes alone.
        for (auto* component : components) component->paints = 0;
        wide = false;
        int resizes = 0;
        const double sheetMs = BestMilliseconds(
            [&] {
                wide = !wide;
                // Counted inside the timed call, so the averages below divide by the calls really
                // made.
                ++resizes;
                SetWindowPos(canvas, nullptr, 0, 0, wide ? 900 : 1000, wide ? 500 : 600,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                RedrawWindow(canvas, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                PumpPending();
            },
            kRepeats);
        // Starts above any count reached here, so the first component replaces it. The extremes
        // are kept apart because an average would hide one component that paints too often: 40
        // paints in 20 resizes print as 2.00.
        int fewest = 1 << 30, most = 0;
        for (auto* component : components) {
            fewest = component->paints < fewest ? component->paints : fewest;
            most = component->paints > most ? component->paints : most;
        }
        std::printf("%-34s %10s %10s %8s\n", "resize to painted, 50 windows", "plain ms", "sheet ms", "ratio");
        std::printf("%-34s %10.2f %10.2f %8.2f\n", "", plainMs, sheetMs, sheetMs / plainMs);
        std::printf("paints per component per resize: %.2f to %.2f (%d resizes)\n",
                    static_cast<double>(fewest) / resizes, static_cast<double>(most) / resizes, resizes);
        // The control windows go while the host still exists, and the sheet leaves the root before
        // either is destroyed at the end of the block.
        sheet.DestroyControlWindows();
        root.RemoveChildContainer(&sheet);
        DestroyWindow(host);
    }
    // Reverse order of the initialisation, after the block has destroyed the sheet and root.
    DisplayFinalise();
    UiFinalise();
    CoreFinalise();
    platform::PlatformFinalise();
    return 0;
}

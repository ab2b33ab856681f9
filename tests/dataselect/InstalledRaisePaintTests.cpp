// Components of the installed program lying over one another on a
// worksheet, each brought forward by a click on a part of it that shows:
// afterwards the screen shows every component as a full repaint draws it.
// The frame is maximised and a time/distance graph is among them: its
// control bar, wider than the others', takes a row of the rebar to itself,
// so the worksheet moves whenever the graph becomes or stops being the
// active component.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "InstalledProgram.h"
#include "ModalDialogs.h"
#include "ScreenPicture.h"

using namespace installed_program;

namespace {

constexpr const wchar_t* kChannel = L"Engine RPM";
// A press this far inside a component's edges is no grip of its border.
constexpr int kAwayFromBorder = 6;

bool PartOf(HWND component, HWND window)
{
    return window == component || IsChild(component, window);
}

// A point of the component that no component above it covers, in screen
// coordinates, the one nearest its top left corner.
bool ShownPoint(HWND component, POINT& point)
{
    std::vector<RECT> above;
    for (HWND sibling = GetWindow(component, GW_HWNDPREV); sibling; sibling = GetWindow(sibling, GW_HWNDPREV)) {
        RECT r{};
        if (IsWindowVisible(sibling) && GetWindowRect(sibling, &r)) above.push_back(r);
    }
    RECT r{};
    GetWindowRect(component, &r);
    InflateRect(&r, -kAwayFromBorder, -kAwayFromBorder);
    for (LONG y = r.top; y < r.bottom; y += 3)
        for (LONG x = r.left; x < r.right; x += 3) {
            const POINT p{x, y};
            if (std::none_of(above.begin(), above.end(), [&](const RECT& a) { return PtInRect(&a, p); }) &&
                PartOf(component, WindowFromPoint(p))) {
                point = p;
                return true;
            }
        }
    return false;
}

// Nothing of the window and its descendants waits to be painted.
bool NothingToPaint(HWND main)
{
    if (GetUpdateRect(main, nullptr, FALSE)) return false;
    bool pending = false;
    EnumChildWindows(
        main,
        [](HWND window, LPARAM context) -> BOOL {
            if (!IsWindowVisible(window) || !GetUpdateRect(window, nullptr, FALSE)) return TRUE;
            *reinterpret_cast<bool*>(context) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&pending));
    return !pending;
}

// The frame on the screen once it has painted all it had to and shows the
// same twice running.
Picture Settled(HWND main)
{
    Picture last;
    EXPECT_TRUE(WaitFor([&] {
        if (!NothingToPaint(main)) return false;
        Picture now = Grab(main);
        const bool same = now.pixels == last.pixels;
        last = std::move(now);
        return same;
    })) << "the frame never settled";
    return last;
}

// A picture of one colour is no picture of the frame: the copy from the
// screen failed.
bool ShowsSomething(const Picture& picture)
{
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [&](COLORREF c) { return c != picture.pixels.front(); });
}

int DifferingPixels(const Picture& a, const Picture& b)
{
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) differing += a.pixels[i] != b.pixels[i];
    return differing;
}

std::wstring Capture(const std::wstring& name)
{
    return InstallationFolder() + L"\\..\\tests\\dataselect\\" + name + L".png";
}

LONG RebarHeight(const InstalledProgram& program)
{
    RECT bar{};
    GetWindowRect(VisibleDescendant(program.Main(), L"VxlReBar"), &bar);
    return bar.bottom - bar.top;
}

} // namespace

TEST(InstalledProgramRaisePaint, AComponentBroughtForwardLeavesEveryComponentPainted)
{
    InCircuitProjectWithASampleLog([&](InstalledProgram& program) {
        // View > Values Window again (the road closed it), the frame
        // maximised.
        program.Command(profile_cmd::kValuesWindow);
        PostMessageW(program.Main(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitFor([&] { return IsZoomed(program.Main()) != FALSE; }));
        // The report fills the sheet; each one after lies over the one before,
        // a little further in.
        std::vector<HWND> components;
        for (UINT command : {profile_cmd::kAddChannelReport, profile_cmd::kAddHistogram, profile_cmd::kAddTimeDistance,
                             profile_cmd::kAddTrackReport}) {
            HWND added = AddComponent(program, command, components);
            ASSERT_TRUE(added) << "component " << command << " not added";
            components.push_back(added);
            if (command != profile_cmd::kAddTrackReport) {
                ASSERT_TRUE(AddChannel(program, kChannel));
            }
            ASSERT_TRUE(WaitFor([&] { return TopWindows(program.Id()).size() == 1; })) << "its properties stayed";
        }
        HWND canvas = GetParent(components[0]);
        std::set<LONG> rebarHeights{RebarHeight(program)};
        // The histogram, the graph, the histogram again, the track report
        // from under the graph, the graph, and the report under them all.
        const int raises[] = {1, 2, 1, 3, 2, 0};
        for (size_t step = 0; step < std::size(raises); ++step) {
            HWND component = components[raises[step]];
            SCOPED_TRACE(testing::Message() << "step " << step << ", component " << raises[step]);
            POINT at{};
            ASSERT_TRUE(ShownPoint(component, at)) << "no part of it shows";
            ScreenToClient(component, &at);
            modal::ClickAt(component, at);
            ASSERT_TRUE(WaitFor([&] {
                return GetWindow(canvas, GW_CHILD) == component && PartOf(component, FocusOf(program.Main()));
            })) << "not brought forward";
            const Picture shown = Settled(program.Main());
            ASSERT_TRUE(ShowsSomething(shown));
            rebarHeights.insert(RebarHeight(program));
            RedrawWindow(program.Main(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
            const Picture repainted = Settled(program.Main());
            const int differing = DifferingPixels(shown, repainted);
            EXPECT_EQ(0, differing);
            if (differing) {
                SavePng(shown, Capture(L"raise-paint-shown-" + std::to_wstring(step)));
                SavePng(repainted, Capture(L"raise-paint-repainted-" + std::to_wstring(step)));
            }
        }
        EXPECT_GT(rebarHeights.size(), 1u) << "the graph's control bar never changed the rebar's rows";
    });
}

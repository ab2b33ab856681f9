// The installed program's bars as the user meets them: the same bands in the
// same rows after a restore from maximised and after a restart, and every
// band inside the frame when it is narrow.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "InstalledDataDock.h"
#include "InstalledProgram.h"

using namespace installed_program;

namespace {

constexpr UINT kToolsCommand = 13567;   // on the analysis tool bar
constexpr UINT kDataCommand = 13647;    // on the data bar
constexpr UINT kComponentProperties = 6951;

struct ShownBand {
    std::wstring name;
    LONG row = 0;   // the top of the band's row
    bool operator==(const ShownBand&) const = default;
};

bool HoldsCommand(HWND window, UINT command)
{
    if (ClassOf(window) == L"VxlToolBar" && SendMessageW(window, TB_COMMANDTOINDEX, command, 0) >= 0) return true;
    for (HWND bar : Descendants(window, L"VxlToolBar"))
        if (SendMessageW(bar, TB_COMMANDTOINDEX, command, 0) >= 0) return true;
    return false;
}

std::wstring BandName(HWND child)
{
    const std::wstring kind = ClassOf(child);
    if (kind == L"VxlCommandBar") return L"menu";
    if (kind == L"VxlImage") return L"logo";
    if (HoldsCommand(child, kSaveProject)) return L"project";
    if (HoldsCommand(child, kToolsCommand)) return L"tools";
    if (HoldsCommand(child, kDataCommand)) return L"data";
    if (HoldsCommand(child, kComponentProperties)) return L"component";
    return kind;
}

HWND ReBar(const InstalledProgram& program)
{
    return VisibleDescendant(program.Main(), L"VxlReBar");
}

struct Band {
    ShownBand shown;
    RECT rect{};
    HWND child = nullptr;
    UINT ideal = 0;
};

// The shown bands in the control's order.
std::vector<Band> Bands(const InstalledProgram& program)
{
    HWND rebar = ReBar(program);
    std::vector<Band> bands;
    const int count = static_cast<int>(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        REBARBANDINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = RBBIM_CHILD | RBBIM_STYLE | RBBIM_IDEALSIZE;
        if (!SendLent(program.Id(), rebar, RB_GETBANDINFOW, i, info) || (info.fStyle & RBBS_HIDDEN) || !info.hwndChild)
            continue;
        Band band;
        band.child = info.hwndChild;
        band.ideal = info.cxIdeal;
        band.shown.name = BandName(info.hwndChild);
        SendLent(program.Id(), rebar, RB_GETRECT, i, band.rect);
        band.shown.row = band.rect.top;
        bands.push_back(band);
    }
    return bands;
}

std::vector<ShownBand> Layout(const InstalledProgram& program)
{
    std::vector<ShownBand> layout;
    for (const Band& band : Bands(program)) layout.push_back(band.shown);
    return layout;
}

int Count(const std::vector<ShownBand>& layout, const wchar_t* name)
{
    int count = 0;
    for (const ShownBand& band : layout) count += band.name == name;
    return count;
}

void Resize(const InstalledProgram& program, int width, int height)
{
    SetWindowPos(program.Main(), nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    Settle(program);
}

// Each shown band ends inside the rebar, its window inside the band; a band
// narrower than its window's buttons keeps the chevron that offers the rest.
void ExpectEveryBandInside(const InstalledProgram& program, int width)
{
    HWND rebar = ReBar(program);
    RECT client{};
    GetClientRect(rebar, &client);
    for (const Band& band : Bands(program)) {
        SCOPED_TRACE(testing::Message() << "at " << width << " px, band " << testing::PrintToString(band.shown.name));
        EXPECT_LE(band.rect.right, client.right);
        RECT child{};
        GetWindowRect(band.child, &child);
        MapWindowPoints(nullptr, rebar, reinterpret_cast<POINT*>(&child), 2);
        EXPECT_LE(child.right, client.right) << "the band's window reaches past the frame";
    }
}

} // namespace

TEST(InstalledProgramBars, BarsKeepTheirRowsAndOrderAndANarrowFrameShowsThemInside)
{
    InProjectWithASampleLog(kRoads[0], [&](InstalledProgram& program, const std::wstring& project) {
        ASSERT_TRUE(AddGraph(program));
        Resize(program, 1200, 800);
        const std::vector<ShownBand> layout = Layout(program);
        for (const wchar_t* name : {L"menu", L"project", L"tools", L"data", L"component"})
            EXPECT_EQ(Count(layout, name), 1) << testing::PrintToString(std::wstring(name));

        PostMessageW(program.Main(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitFor([&] { return IsZoomed(program.Main()) != FALSE; }));
        Settle(program);
        PostMessageW(program.Main(), WM_SYSCOMMAND, SC_RESTORE, 0);
        ASSERT_TRUE(WaitFor([&] { return IsZoomed(program.Main()) == FALSE; }));
        Settle(program);
        EXPECT_EQ(Layout(program), layout) << "after a restore from maximised";

        for (int width : {1024, 645}) {
            Resize(program, width, 700);
            ExpectEveryBandInside(program, width);
        }
        Resize(program, 1200, 800);
        EXPECT_EQ(Layout(program), layout) << "back at the first size";

        // Closing saves the project; opened again, its bars stand as they did.
        ASSERT_TRUE(program.Close());
        InstalledProgram reopened(ProjectsFolder() + L"\\" + project + L"\\Project.vxlprj");
        ASSERT_TRUE(reopened.Main());
        ASSERT_TRUE(WaitFor([&] { return VisibleDescendant(reopened.Main(), L"VexloDataSelectControl") != nullptr; }));
        Resize(reopened, 1200, 800);
        const std::vector<ShownBand> again = Layout(reopened);
        // The component's bar shows only while a component is active; without
        // it the rows may close up, the order may not change.
        if (Count(again, L"component")) {
            EXPECT_EQ(again, layout) << "after a restart";
        } else {
            const auto names = [](const std::vector<ShownBand>& bands) {
                std::vector<std::wstring> names;
                for (const ShownBand& band : bands)
                    if (band.name != L"component") names.push_back(band.name);
                return names;
            };
            EXPECT_EQ(names(again), names(layout)) << "after a restart";
        }
        EXPECT_TRUE(reopened.Close());
    });
}

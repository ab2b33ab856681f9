// The bar between the track editor's section editor and its map, by real
// mouse input: dragged, it gives one side what it takes from the other; the
// dialog grown keeps the bar's proportion; the dialog's size comes back at
// the next opening. Without section editing the map side fills the dialog.
#include <gtest/gtest.h>

#include "ModalDialogs.h"
#include "RealInput.h"
#include "TrackBuilders.h"
#include "TrackPreferences.h"
#include "core/AppContext.h"
#include "trackmanager/dialogs/TrackEditDialog.h"
#include "trackmanager/dialogs/TrackSectionControl.h"
#include "tracks/map/TrackMap.h"
#include "ui/DialogTestWindows.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

using Editor = Scripted<CTrackEditDialog>;

constexpr const wchar_t* kTestKey = L"SOFTWARE\\Vexlo\\SplitterTests";

int Width(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

SIZE WindowSize(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// What the two sides and the bar measure at one moment.
struct Division {
    int bar = 0;        // the bar's offset in the splitter
    int room = 0;       // the splitter's width less the bar
    int sections = 0;   // the section editor's width
    int map = 0;        // the map's width
};

Division Measure(Editor& running)
{
    CVxlVSplitterPanel* splitter = running.GetSplitter();
    RECT client{};
    ::GetClientRect(splitter->GetHwnd(), &client);
    return {splitter->GetPosition(), client.right - splitter->GetBarThickness() - splitter->GetBarEdge(),
            Width(running.GetSectionControl()->GetHwnd()), Width(running.GetMap()->GetHwnd())};
}

// Mouse steps of a drag of the bar by a number of pixels: onto the bar and
// down, half way, all the way, up; each handled before the next.
std::vector<std::function<void(Editor&)>> DragBar(int by)
{
    auto from = std::make_shared<POINT>();
    auto send = [from](int offset, DWORD buttons) {
        return [from, offset, buttons](Editor&) { SendMouse({from->x + offset, from->y}, buttons); };
    };
    return {[from](Editor& running) {
                CVxlVSplitterPanel* splitter = running.GetSplitter();
                const RECT bar = splitter->GetBarRect();
                *from = {(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
                ::ClientToScreen(splitter->GetHwnd(), from.get());
                SendMouse(*from);
            },
            send(0, MOUSEEVENTF_LEFTDOWN), send(by / 2, 0), send(by, 0), send(by, MOUSEEVENTF_LEFTUP)};
}

class TrackEditorSplitter : public WithTrackPreferences {
protected:
    void SetUp() override
    {
        WithTrackPreferences::SetUp();
        const wchar_t* key = GetAppContext()->GetRegistryKey();
        m_previousKey = key ? key : L"";
        GetAppContext()->SetRegistryKey(kTestKey);
    }
    void TearDown() override
    {
        GetAppContext()->SetRegistryKey(m_previousKey.empty() ? nullptr : m_previousKey.c_str());
        WithTrackPreferences::TearDown();
    }

private:
    std::wstring m_previousKey;
};

} // namespace

void Widen(Editor& running, int by)
{
    RECT rect{};
    ::GetWindowRect(running.GetHwnd(), &rect);
    ::SetWindowPos(running.GetHwnd(), nullptr, 0, 0, rect.right - rect.left + by, rect.bottom - rect.top,
                   SWP_NOMOVE | SWP_NOZORDER);
}

// The bar starts at the section editor's preferred width and stays there
// while the dialog grows; dragged 80 pixels right the section editor is 80
// wider and the map 80 narrower; the dialog 120 pixels wider then keeps the
// bar's share of the room; OK keeps the dialog's size for the next opening.
TEST_F(TrackEditorSplitter, TheBarDraggedByTheMouseMovesTheBoundaryAndKeepsItsShareWhenTheDialogGrows)
{
    CTrack track(L"Ring", nullptr);
    RoundLapWithTwoSections(track);
    Editor dialog(&track, true);
    Division before, dragged, grown;
    SIZE size{};
    int preferred = 0;
    dialog.script = [&](Editor& running) {
        SIZE wanted{};
        running.GetSplitter()->GetFirstView()->GetLayoutableItem()->GetDefaultSize(&wanted);
        preferred = wanted.cx;
        // Room for the map to give up 80 pixels above its preferred width.
        Widen(running, 200);
    };
    dialog.steps = {[&](Editor& running) { before = Measure(running); }};
    for (auto& step : DragBar(80)) dialog.steps.push_back(step);
    dialog.steps.push_back([&](Editor& running) {
        dragged = Measure(running);
        Widen(running, 120);
    });
    dialog.steps.push_back([&](Editor& running) {
        grown = Measure(running);
        size = WindowSize(running.GetHwnd());
        running.PostMessage(WM_COMMAND, IDOK);
    });
    ASSERT_EQ(CVxlBaseDialog::kEndedByOK, dialog.DoModal());

    ASSERT_NE(0, before.room);
    EXPECT_EQ(preferred, before.bar);
    EXPECT_EQ(before.bar, before.sections);
    EXPECT_EQ(before.bar + 80, dragged.bar);
    EXPECT_EQ(before.sections + 80, dragged.sections);
    EXPECT_EQ(before.map - 80, dragged.map);
    EXPECT_EQ(before.room + 120, grown.room);
    // The share of the room left of the bar, in ten-thousandths.
    const int share = MulDiv(dragged.bar, 10000, dragged.room);
    EXPECT_EQ(MulDiv(share, grown.room, 10000), grown.bar);
    EXPECT_EQ(grown.bar, grown.sections);

    Editor again(&track, true);
    SIZE reopened{};
    again.script = [&](Editor& running) {
        reopened = WindowSize(running.GetHwnd());
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    again.DoModal();
    EXPECT_EQ(size.cx, reopened.cx);
    EXPECT_EQ(size.cy, reopened.cy);
}

// Without section editing there is no bar: the map side takes the whole
// width.
TEST_F(TrackEditorSplitter, WithoutSectionEditingTheMapSideFillsTheDialogWithoutABar)
{
    CTrack track(L"Ring", nullptr);
    RoundLapWithTwoSections(track);
    Editor dialog(&track, false);
    RECT bar{1, 1, 1, 1};
    int splitterWidth = 0, rightWidth = -1;
    bool sectionsShown = true;
    dialog.script = [&](Editor& running) {
        CVxlVSplitterPanel* splitter = running.GetSplitter();
        bar = splitter->GetBarRect();
        RECT client{};
        ::GetClientRect(splitter->GetHwnd(), &client);
        splitterWidth = client.right;
        rightWidth = Width(dynamic_cast<CVxlWindow*>(splitter->GetSecondView())->GetHwnd());
        HWND sections = dynamic_cast<CVxlWindow*>(splitter->GetFirstView())->GetHwnd();
        sectionsShown = sections && ::IsWindowVisible(sections);
        running.PostMessage(WM_COMMAND, IDCANCEL);
    };
    dialog.DoModal();
    EXPECT_TRUE(::IsRectEmpty(&bar));
    EXPECT_GT(splitterWidth, 0);
    EXPECT_EQ(splitterWidth, rightWidth);
    EXPECT_FALSE(sectionsShown);
}

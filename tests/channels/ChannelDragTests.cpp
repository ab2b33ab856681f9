// Channels dragged with the mouse from the channel list onto a
// time/distance graph: the graph takes them (the drag picture telling one
// item from several), and a drag that ends back over the list drops
// nothing.
#include <thread>

#include "ChannelTestLog.h"
#include "ViewTestSupport.h"
#include "channels/views/ChannelListView.h"
#include "channels/views/ChannelView.h"
#include "tdgraph/GraphFixture.h"

namespace {

// What the graph answered to each drag question, and the picture then.
struct Answer {
    bool accepted;
    int image;
};
// The hook below is a plain function without a context of its own, so the answers and the window
// to watch are globals. SetUp sets both for each test.
std::vector<Answer> g_answers;
HWND g_graph = nullptr;

// This kind of hook is called after the window procedure has returned, so the drag structure
// already holds the graph's answer. It sees sent messages only. Questions to other windows, such
// as the list, are left out.
LRESULT CALLBACK WatchAnswers(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_DRAG_OVER && call->hwnd == g_graph) {
        if (CDragCursor* drag = CDragCursor::FromParam(call->lParam)) g_answers.push_back({drag->accepted, drag->GetImageIndex()});
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// A left-button drag through the screen points, at a person's pace, by
// another thread (the windows' thread pumps meanwhile).
std::thread DragThrough(std::vector<POINT> points)
{
    // The points are captured by value, so the thread does not depend on the caller's vector.
    return std::thread([points] {
        // The pointer is moved to the first point before the button goes down, so the press lands
        // on the row meant.
        INPUT press[2] = {MouseAt(points.front()), MouseAt(points.front(), MOUSEEVENTF_LEFTDOWN)};
        ::SendInput(2, press, sizeof(INPUT));
        for (size_t leg = 1; leg < points.size(); ++leg) {
            const POINT from = points[leg - 1], to = points[leg];
            // Each leg is six moves, 30 ms apart. Multiplying before dividing makes the last step
            // land exactly on the target: from 100 to 160 the steps are 110, 120 and so on to 160.
            for (int step = 1; step <= 6; ++step) {
                ::Sleep(30);
                INPUT move = MouseAt(POINT{from.x + (to.x - from.x) * step / 6, from.y + (to.y - from.y) * step / 6});
                ::SendInput(1, &move, sizeof(INPUT));
            }
        }
        ::Sleep(30);
        INPUT release = MouseAt(points.back(), MOUSEEVENTF_LEFTUP);
        ::SendInput(1, &release, sizeof(INPUT));
    });
}

class ChannelDragTest : public GraphSheet, protected ChannelTestWorld {
protected:
    void SetUp() override
    {
        // The sheet and the channel data must exist before the graph and the view that use them;
        // TearDown goes in the opposite order.
        GraphSheet::SetUp();
        Open();
        graph = AddGraph(L"Graph", RECT{0, 0, 100, 100});
        ASSERT_NE(graph, nullptr);
        g_graph = graph->GetWindow();
        viewHost = CreateHost(240, 400);
        ::MoveWindow(viewHost, 1030, 20, 240, 400, TRUE);
        view = new CChannelView;
        view->SetParentHwnd(viewHost);
        ASSERT_NE(view->Create(), nullptr);
        ::MoveWindow(view->GetHwnd(), 0, 0, 240, 400, TRUE);
        // Without multiple selection the test with three channels could not select its rows.
        view->SetOptions(CChannelView::kMultipleSelection);
        view->SetViewMode(CChannelView::kListView);
        view->SetDataLayer(MainLayer());
        // Limited to this thread, which owns the windows. The answers are cleared next, so those
        // of an earlier test do not count.
        hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &WatchAnswers, nullptr, ::GetCurrentThreadId());
        g_answers.clear();
        PumpFor(200);
    }
    void TearDown() override
    {
        ::UnhookWindowsHookEx(hook);
        view->Delete();
        ::DestroyWindow(viewHost);
        Close();
        GraphSheet::TearDown();
    }
    // A point just inside the label, 8 pixels from its left edge and at half height, in screen
    // coordinates as the mouse input needs.
    POINT RowPoint(const wchar_t* name)
    {
        HWND list = view->GetListView()->GetHwnd();
        RECT label{};
        ListView_GetItemRect(list, RowOf(list, name), &label, LVIR_LABEL);
        POINT at{label.left + 8, (label.top + label.bottom) / 2};
        ::ClientToScreen(list, &at);
        return at;
    }
    POINT GraphPoint()
    {
        RECT client{};
        ::GetClientRect(graph->GetWindow(), &client);
        POINT at{client.right / 2, client.bottom / 2};
        ::ClientToScreen(graph->GetWindow(), &at);
        return at;
    }
    void Drag(std::vector<POINT> points)
    {
        // The input comes from another thread while this one pumps messages. Joining that thread
        // here directly would stop the pumping, and the windows would not react to the mouse, so a
        // second thread does the waiting.
        std::thread user = DragThrough(std::move(points));
        bool done = false;
        std::thread watcher([&] {
            user.join();
            done = true;
        });
        ::PumpUntil([&] { return done; });
        // The input may be over before the list has finished its drag, so after the join the list
        // gets up to two seconds to end it.
        watcher.join();
        ::PumpUntil([&] { return !view->GetListView()->GetDragCursor().IsDragging(); }, 2000);
    }
    bool Shows(const wchar_t* channel) { return graph->GetMainContainer()->FindTraceByName(channel) != nullptr; }

    CXYControl* graph = nullptr;
    HWND viewHost = nullptr;
    CChannelView* view = nullptr;
    HHOOK hook = nullptr;
};

} // namespace

TEST_F(ChannelDragTest, OneChannelDraggedOntoTheGraphBecomesATrace)
{
    Drag({RowPoint(L"Speed"), GraphPoint()});
    EXPECT_TRUE(Shows(L"Speed"));
    ASSERT_FALSE(g_answers.empty());
    // Only the last answer counts: it was given closest to the point where the button was
    // released.
    EXPECT_TRUE(g_answers.back().accepted);
    EXPECT_EQ(g_answers.back().image, 0);
}

TEST_F(ChannelDragTest, ThreeChannelsShowTheManyPictureAndAllBecomeTraces)
{
    HWND list = view->GetListView()->GetHwnd();
    for (const wchar_t* name : {L"Gear Speed", L"Ground Speed", L"Wspeed"}) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED;
        // The mask names the bit to change and the state sets it, so each row is added to the
        // selection without clearing the others.
        state.state = LVIS_SELECTED;
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(RowOf(list, name)), reinterpret_cast<LPARAM>(&state));
    }
    // The press on a selected row keeps the selection for the drag.
    Drag({RowPoint(L"Ground Speed"), GraphPoint()});
    ASSERT_FALSE(g_answers.empty());
    // The picture is 2 for three channels, where the single channel above gave 0.
    EXPECT_EQ(g_answers.back().image, 2);
    for (const wchar_t* name : {L"Gear Speed", L"Ground Speed", L"Wspeed"}) EXPECT_TRUE(Shows(name)) << name;
}

TEST_F(ChannelDragTest, ADragThatEndsOverTheListDropsNothing)
{
    const POINT row = RowPoint(L"Speed");
    // Two legs: out to the graph and back to the row. Once the pointer has left the graph its
    // answers stop, so the last one logged is still the yes from the way across.
    Drag({row, GraphPoint(), row});
    ASSERT_FALSE(g_answers.empty());
    EXPECT_TRUE(g_answers.back().accepted);   // the graph would have taken it
    EXPECT_FALSE(Shows(L"Speed"));
}

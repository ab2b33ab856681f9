// Component windows on a real canvas under the display, driven by real
// keyboard and mouse input where the user would use them.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <shlwapi.h>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "Installation.h"
#include "MenuItems.h"
#include "MessagePump.h"
#include "RealInput.h"
#include "TestComponents.h"
#include "TestHost.h"
#include "TestTree.h"
#include "display/window/ControlClipboard.h"
#include "display/worksheet/ControlWindow.h"

namespace {

// The canvas fills a real host window of 1000 by 500 pixels, so with the default grid of 100 units
// one unit is 10 pixels across and 5 down. The pixel numbers in these tests follow from that: a
// dial at 10 to 50 units spans 100 to 500 across and 50 to 250 down.
class WorksheetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterTestComponents();
        sheet = tree.sheets.Add(&tree.book);
        host = CreateHost(1000, 500);
        RECT area{0, 0, 1000, 500};
        canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        ASSERT_NE(nullptr, canvas);
    }
    void TearDown() override
    {
        // The worksheets go first, while the canvas and host windows still exist, and the host is
        // destroyed after them. sheet must not be used from here on.
        tree.sheets.sheets.clear();
        ::DestroyWindow(host);
    }
    // The canvas exists by now, so a component added here gets its window at once and the tests
    // read GetWindow without pumping first. After the release the worksheet is the holder of the
    // returned component.
    template <class T>
    T* Make(const wchar_t* name, RECT grid)
    {
        T* component = NewComponent<T>();
        component->Initialise();
        component->SetName(name);
        component->SetGridRect(grid);
        sheet->AddControl(component);
        component->Release();
        return component;
    }
    // The message loop of a session window: keys go to the focused
    // component's accelerators, then to the worksheet's.
    bool Accelerators(MSG& message)
    {
        if (TranslateControlAccelerator(&message)) return true;
        return message.message == WM_KEYDOWN && sheet->TranslateAccelerator(&message);
    }
    void Pump()
    {
        ::PumpMessages([this](MSG& message) { return Accelerators(message); });
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        return ::PumpUntil(done, 10000, [this](MSG& message) { return Accelerators(message); });
    }
    RECT Placement(IControl* control)
    {
        RECT r{};
        ::GetWindowRect(control->GetWindow(), &r);
        ::MapWindowPoints(nullptr, canvas, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool Has(const wchar_t* name) { return sheet->GetControlMap().count(name) == 1; }

    TestTree tree;
    CWorksheet* sheet = nullptr;
    HWND host = nullptr;
    HWND canvas = nullptr;
};

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != 0;
}

// Answers the next message box with the given title by pressing its button.
class MessageBoxAnswer {
public:
    // A message box runs its own loop on the test's thread, so the answer has to come from another
    // one. It looks for the dialog class and title up to 500 times, 10 ms apart, about five
    // seconds. The press is posted and not waited for: Answered can be true before the box has
    // closed, so a test pumps before it looks at the outcome.
    MessageBoxAnswer(const wchar_t* title, int button)
        : m_thread([this, title, button] {
              for (int i = 0; i < 500 && !m_stop; ++i) {
                  if (HWND box = ::FindWindowW(L"#32770", title)) {
                      ::PostMessageW(box, WM_COMMAND, button, 0);
                      m_answered = true;
                      return;
                  }
                  ::Sleep(10);
              }
          })
    {
    }
    // Stopping first keeps the join short: the loop ends at its next look, not after its five
    // seconds. The join is needed, since destroying a std::thread that is still joinable ends the
    // program.
    ~MessageBoxAnswer()
    {
        m_stop = true;
        m_thread.join();
    }
    bool Answered() const { return m_answered; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answered{false};
    // Must stay the last member: members are initialised in the order of their declaration, and
    // the thread reads and sets both flags as soon as it runs.
    std::thread m_thread;
};

} // namespace

// The window router binds each component to its window: its window finds
// it, no other window does (not even one of the same class name made by
// another party), and once the window is gone neither does its handle.
TEST_F(WorksheetWindow, AComponentIsFoundFromItsOwnWindowOnly)
{
    auto* graph = Make<CTestGraph>(L"Graph", CCustomControl::kDefaultGridRect);
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{50, 50, 75, 100});
    ASSERT_NE(nullptr, graph->GetWindow());
    EXPECT_EQ(CCustomControl::FromWindow(graph->GetWindow()), graph);
    EXPECT_EQ(CCustomControl::FromWindow(dial->GetWindow()), dial);
    EXPECT_EQ(CCustomControl::FromWindow(canvas), nullptr);
    EXPECT_EQ(CCustomControl::FromWindow(nullptr), nullptr);

    // A window class belongs to the module that registers it, so the same name can be registered
    // again under another module's handle. The lookalike is a child of the canvas too; neither
    // class name nor parent is enough to be taken for a component. Its window has to be destroyed
    // before the class can be unregistered.
    WNDCLASSW foreign{};
    foreign.lpfnWndProc = ::DefWindowProcW;
    foreign.hInstance = ::GetModuleHandleW(L"kernel32.dll");   // another module's class of the same name
    foreign.lpszClassName = L"VxlCustomControl";
    ASSERT_NE(0, ::RegisterClassW(&foreign));
    HWND lookalike = ::CreateWindowExW(0, L"VxlCustomControl", L"", WS_CHILD, 0, 0, 10, 10, canvas, nullptr,
                                       foreign.hInstance, nullptr);
    ASSERT_NE(nullptr, lookalike);
    EXPECT_EQ(CCustomControl::FromWindow(lookalike), nullptr);
    ::DestroyWindow(lookalike);
    ::UnregisterClassW(L"VxlCustomControl", foreign.hInstance);

    HWND gone = graph->GetWindow();
    graph->DestroyControlWindow();
    EXPECT_EQ(CCustomControl::FromWindow(gone), nullptr);
}

TEST_F(WorksheetWindow, ComponentWindowsFollowTheGridOnResize)
{
    auto* graph = Make<CTestGraph>(L"Graph", CCustomControl::kDefaultGridRect);
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{50, 50, 75, 100});
    ASSERT_NE(nullptr, graph->GetWindow());
    EXPECT_TRUE(SameRect(RECT{0, 0, 800, 400}, Placement(graph)));
    EXPECT_TRUE(SameRect(RECT{500, 250, 750, 500}, Placement(dial)));

    ::SetWindowPos(canvas, nullptr, 0, 0, 800, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    // The canvas is now 800 by 300, so a unit is 8 by 3 pixels: 80 units give 640 by 240, and the
    // dial's 50, 50, 75, 100 give 400, 150, 600, 300. GetRect has to agree with the window's real
    // place.
    EXPECT_TRUE(SameRect(RECT{0, 0, 640, 240}, Placement(graph)));
    EXPECT_TRUE(SameRect(RECT{400, 150, 600, 300}, Placement(dial)));
    RECT pixels{};
    dial->GetRect(&pixels);
    EXPECT_TRUE(SameRect(RECT{400, 150, 600, 300}, pixels));

    // 300 of 800 pixels is 37.5 percent, rounded to the even 38; grid 38 is
    // pixel 304. With a grid of 5, 333 of 1000 pixels is grid 6, pixel 300.
    EXPECT_EQ(38, dial->PixelToGridIn(POINT{300, 0}, sheet).x);
    EXPECT_EQ(304, dial->GridToPixelIn(POINT{38, 0}, sheet).x);
    ::SetWindowPos(canvas, nullptr, 0, 0, 1000, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    // A grid size of 5 makes a unit 5 percent of the canvas, 50 pixels of 1000. 333 / 50 is 6.66
    // and gives the unit below, 6, not the nearer 7.
    sheet->SetGridSize(SIZE{5, 5});
    EXPECT_EQ(6, dial->PixelToGridIn(POINT{333, 0}, sheet).x);
    EXPECT_EQ(300, dial->GridToPixelIn(POINT{6, 0}, sheet).x);

    // The smallest component is three grid units wide and high.
    dial->SetGridRect(RECT{-5, 2, 1, 3});
    RECT grid{};
    // The left edge of -5 is raised to 0, which would leave a width of 1, so the right edge goes
    // to 3; the bottom goes from 3 to 5. The size grows right and down, and the top stays at 2.
    ASSERT_TRUE(dial->GetGridRect(&grid));
    EXPECT_TRUE(SameRect(RECT{0, 2, 3, 5}, grid));
}

TEST_F(WorksheetWindow, BordersAreHitOnlyWhereTheyShouldBe)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{10, 10, 50, 50});
    const RECT r = Placement(dial);   // 100,50 to 500,250 on the canvas
    auto hit = [&](int x, int y) {
        POINT p{x, y};
        ::ClientToScreen(dial->GetWindow(), &p);
        return ::SendMessageW(dial->GetWindow(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
    };
    const int w = r.right - r.left, h = r.bottom - r.top;
    struct Case {
        int x, y;
        LRESULT expected;
    };
    // The window is 400 by 200 pixels. The borders differ in width: the left one reaches to pixel
    // 4, five pixels, while the right one begins at 397, three pixels. A point that lies in two
    // borders is a corner.
    const Case cases[] = {{4, h / 2, HTLEFT},        {5, h / 2, HTCLIENT},        {w - 4, h / 2, HTCLIENT},
                          {w - 3, h / 2, HTRIGHT},   {w / 2, 0, HTTOP},           {w / 2, h - 2, HTBOTTOM},
                          {1, 1, HTTOPLEFT},         {w - 1, 1, HTTOPRIGHT},      {1, h - 1, HTBOTTOMLEFT},
                          {w - 1, h - 1, HTBOTTOMRIGHT}, {w / 2, h / 2, HTCLIENT}};
    for (const Case& c : cases) EXPECT_EQ(c.expected, hit(c.x, c.y)) << c.x << "," << c.y;
    tree.root.locked = true;
    EXPECT_EQ(HTCLIENT, hit(1, 1));
}

TEST_F(WorksheetWindow, TabStepsThroughTheComponentsInReadingOrder)
{
    // Names in another order than the places: "C" top left, "A" top right,
    // "B" below, "D" one pixel lower than "A" (a row of its own).
    auto* c = Make<CTestDial>(L"C", RECT{0, 0, 30, 30});
    auto* a = Make<CTestDial>(L"A", RECT{50, 0, 80, 30});
    auto* b = Make<CTestDial>(L"B", RECT{0, 50, 30, 80});
    // Tab steps from the active component, which changes when the focus messages are handled, so
    // the test waits for that before the first key. The steps run C, A, B and then wrap to C;
    // Shift+Tab wraps back from C to B.
    c->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return sheet->GetActiveControl() == c; }));
    PressKeys({VK_TAB});
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == a->GetWindow(); }));
    EXPECT_EQ(static_cast<IControl*>(a), sheet->GetActiveControl());
    PressKeys({VK_TAB});
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == b->GetWindow(); }));
    PressKeys({VK_TAB});
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == c->GetWindow(); }));
    PressKeys({VK_SHIFT, VK_TAB});
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == b->GetWindow(); }));
}

TEST_F(WorksheetWindow, ShiftDragSnapsToTheGridAndEndsTheMoveMode)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{10, 10, 30, 30});
    dial->SetFocus();
    Pump();
    sheet->SetHasFocus(true);   // the session sets it while Shift is held
    RECT start{};
    ::GetWindowRect(dial->GetWindow(), &start);
    POINT from{start.left + 50, start.top + 40};
    // The system's move loop runs inside this thread's message handling, so
    // the hand that moves the mouse is another thread, at a person's pace.
    std::thread hand([from] {
        INPUT press[2] = {MouseAt(from), MouseAt(from, MOUSEEVENTF_LEFTDOWN)};
        ::SendInput(2, press, sizeof(INPUT));
        for (int step = 1; step <= 8; ++step) {
            ::Sleep(40);
            INPUT move = MouseAt(POINT{from.x + step * 9, from.y + step * 7});
            ::SendInput(1, &move, sizeof(INPUT));
        }
        ::Sleep(60);
        INPUT release = MouseAt(POINT{from.x + 72, from.y + 56}, MOUSEEVENTF_LEFTUP);
        ::SendInput(1, &release, sizeof(INPUT));
    });
    const bool ended = PumpUntil([&] { return !sheet->HasFocus(); });
    // The join comes before the assertion: ASSERT_TRUE leaves the test at once, and a thread not
    // yet joined would end the program when it is destroyed.
    hand.join();
    ASSERT_TRUE(ended);
    Pump();
    RECT grid{};
    ASSERT_TRUE(dial->GetGridRect(&grid));
    // The mouse moved about 7 units across (72 of 1000 pixels) and 11 down
    // (56 of 500); the size stays 20 by 20 units and the window sits on
    // whole units.
    EXPECT_EQ(20, grid.right - grid.left);
    EXPECT_EQ(20, grid.bottom - grid.top);
    // The start is 10, 10; 72 pixels are 7.2 units and 56 pixels are 11.2, so the full way leads
    // to about 17 and 21. The ranges allow a few units less and under one more. The last two
    // checks tie the window to whole units: unit 17 is pixel 170 across, or 85 down.
    EXPECT_GE(grid.left, 14);
    EXPECT_LE(grid.left, 18);
    EXPECT_GE(grid.top, 17);
    EXPECT_LE(grid.top, 22);
    const RECT placed = Placement(dial);
    EXPECT_EQ(grid.left * 10, placed.left);
    EXPECT_EQ(grid.top * 5, placed.top);
}

TEST_F(WorksheetWindow, DeleteAsksAndUndoRestoresOnceByKeyboard)
{
    Make<CTestGraph>(L"Graph", RECT{0, 0, 40, 40});
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{50, 0, 90, 40});
    dial->SetCaption(L"Revs");
    dial->SetFocus();
    Pump();
    {
        MessageBoxAnswer no(L"Delete Component", IDNO);
        PressKeys({VK_DELETE});
        ASSERT_TRUE(PumpUntil([&] { return no.Answered(); }));
        Pump();
    }
    EXPECT_TRUE(Has(L"Dial [1]"));
    {
        MessageBoxAnswer yes(L"Delete Component", IDYES);
        dial->SetFocus();
        Pump();
        PressKeys({VK_DELETE});
        ASSERT_TRUE(PumpUntil([&] { return !Has(L"Dial [1]"); }));
    }
    ASSERT_NE(nullptr, GetDeletedControlBlob());
    PressKeys({VK_CONTROL, 'Z'});
    ASSERT_TRUE(PumpUntil([&] { return sheet->GetControlMap().size() == 2; }));
    EXPECT_EQ(nullptr, GetDeletedControlBlob());
    // The restored dial gets a copy's name even though "Dial [1]" is free again. Its blob is used
    // up, so once UpdateEditActions has worked out the states anew, Undo Delete is off.
    EXPECT_TRUE(Has(L"Copy (1) of Dial [1]"));
    sheet->UpdateEditActions();
    EXPECT_FALSE(sheet->GetActions()->FindAction(kCmdWorksheetUndoDelete)->IsEnabled());
}

TEST_F(WorksheetWindow, CopyAndPasteTwiceByKeyboard)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 30, 30});
    dial->SetFocus();
    Pump();
    PressKeys({VK_CONTROL, 'C'});
    ASSERT_TRUE(PumpUntil([&] { return IsControlOnClipboard(); }));
    PressKeys({VK_CONTROL, 'V'});
    ASSERT_TRUE(PumpUntil([&] { return Has(L"Copy (1) of Dial [1]"); }));
    PressKeys({VK_CONTROL, 'V'});
    ASSERT_TRUE(PumpUntil([&] { return Has(L"Copy (2) of Dial [1]"); }));
    IControl* second = sheet->GetControlMap().at(L"Copy (2) of Dial [1]");
    ASSERT_NE(nullptr, second->GetWindow());
    RECT grid{};
    ASSERT_TRUE(second->GetGridRect(&grid));
    EXPECT_EQ(30, grid.right - grid.left);
}

// The names of the canvas's component windows, top of the stack first.
std::vector<std::wstring> StackedNames(HWND canvas, CWorksheet* sheet)
{
    std::vector<std::wstring> names;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so the names come out top
    // first. Child windows that belong to no component of the worksheet are passed over.
    for (HWND window = ::GetWindow(canvas, GW_CHILD); window; window = ::GetWindow(window, GW_HWNDNEXT)) {
        for (const auto& [name, control] : sheet->GetControlMap())
            if (control->GetWindow() == window) names.push_back(name);
    }
    return names;
}

// Overlapping components come back stacked as they were, whichever of them
// the user brought to the top, not in the order of their names.
TEST_F(WorksheetWindow, OverlappingComponentsComeBackInTheirStackingOrder)
{
    // The components are made in the order Gamma, Alpha, Beta, a new one on top of the older,
    // which gives Beta, Alpha, Gamma. Raising one lifts it out and leaves the order of the others:
    // with Gamma raised it is Gamma, Beta, Alpha.
    const struct {
        const wchar_t* raised;
        std::vector<std::wstring> stacked;   // top first
    } cases[] = {
        {L"Alpha", {L"Alpha", L"Beta", L"Gamma"}},
        {L"Beta", {L"Beta", L"Alpha", L"Gamma"}},
        {L"Gamma", {L"Gamma", L"Beta", L"Alpha"}},
    };
    for (const auto& c : cases) {
        // A sheet of its own on a canvas of its own.
        sheet = tree.sheets.Add(&tree.book);
        sheet->SetName(std::wstring(L"Stacked ") + c.raised);
        RECT area{0, 0, 1000, 500};
        // The fixture's sheet and canvas are pointed at the new pair because Make and Accelerators
        // work on these members.
        canvas = sheet->GetHostWindow()->CreateCanvas(host, &area);
        ASSERT_NE(nullptr, canvas);
        // Added in another order than their names'.
        Make<CTestDial>(L"Gamma", RECT{0, 0, 40, 40});
        Make<CTestDial>(L"Alpha", RECT{20, 20, 60, 60});
        Make<CTestDial>(L"Beta", RECT{10, 10, 50, 50});
        sheet->GetControlMap().at(c.raised)->SetFocus();
        Pump();
        ASSERT_EQ(StackedNames(canvas, sheet), c.stacked) << c.raised;

        CWorksheet* copy = nullptr;
        ASSERT_TRUE(sheet->Clone(&copy));
        std::unique_ptr<CWorksheet> reopened(copy);
        HWND secondHost = CreateHost(1000, 500);
        // The clone's windows are made on a canvas of their own, so their order can come only from
        // what the clone carries, not from the windows on the first canvas.
        HWND secondCanvas = reopened->GetHostWindow()->CreateCanvas(secondHost, &area);
        ASSERT_NE(nullptr, secondCanvas);
        Pump();
        EXPECT_EQ(StackedNames(secondCanvas, reopened.get()), c.stacked) << c.raised;
        ::DestroyWindow(secondHost);
        reopened.reset();
        Pump();
    }
}

TEST_F(WorksheetWindow, EveryComponentPaintsOnceAfterAResize)
{
    std::vector<CTestDial*> dials;
    for (int i = 0; i < 50; ++i) {
        tstring name;
        name.Format(L"Dial [%d]", i + 1);
        // Ten columns of 10 units and five rows of 20 fill the canvas without overlap, so no dial
        // covers or uncovers another. For i = 37 the column is 7 and the row 3, which gives the
        // rectangle 70, 60, 80, 80.
        const int column = i % 10, row = i / 10;
        dials.push_back(Make<CTestDial>(name.c_str(), RECT{column * 10, row * 20, column * 10 + 10, row * 20 + 20}));
    }
    Pump();
    ::UpdateWindow(host);
    // The counts start from zero after the first paints are done; otherwise those would be added
    // to the one the resize brings.
    for (CTestDial* dial : dials) dial->paints = 0;
    ::SetWindowPos(canvas, nullptr, 0, 0, 900, 450, SWP_NOZORDER | SWP_NOACTIVATE);
    ::RedrawWindow(host, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
    for (CTestDial* dial : dials) EXPECT_EQ(1, dial->paints) << tstring(dial->GetName()).c_str();
}

namespace {

// The canvas as its components draw it, in a 32-bit top-down DIB.
class CanvasPicture {
public:
    // The negative height puts row 0 at the top, so At finds a pixel at y * width + x; rows of
    // 32-bit pixels need no padding. The origin is moved to the component's place on the canvas
    // before it draws, because DrawFrame gets no position. GdiFlush finishes drawing that GDI
    // still holds in its batch before the bits are read directly.
    CanvasPicture(HWND canvas, const std::vector<CCustomControl*>& components)
    {
        RECT client{};
        ::GetClientRect(canvas, &client);
        m_width = client.right;
        m_height = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), m_width, -m_height, 1, 32, BI_RGB};
        m_dc = ::CreateCompatibleDC(nullptr);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_previous = ::SelectObject(m_dc, m_bitmap);
        ::FillRect(m_dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
        for (CCustomControl* component : components) {
            RECT r{};
            ::GetWindowRect(component->GetWindow(), &r);
            ::MapWindowPoints(nullptr, canvas, reinterpret_cast<POINT*>(&r), 2);
            ::SetViewportOrgEx(m_dc, r.left, r.top, nullptr);
            component->UpdateLayout();
            component->DrawFrame(m_dc);
        }
        ::SetViewportOrgEx(m_dc, 0, 0, nullptr);
        ::GdiFlush();
    }
    // The old bitmap goes back in first, since a bitmap must not be deleted while it is selected
    // into a device context. Deleting it frees the memory behind m_bits as well.
    ~CanvasPicture()
    {
        ::SelectObject(m_dc, m_previous);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const
    {
        // A DIB pixel holds red in bits 16 to 23 and blue in the lowest byte, a COLORREF the other
        // way round, so the two are swapped: 0x00FF0000 becomes RGB(255, 0, 0), which is
        // 0x000000FF. x and y have to lie inside the picture.
        const DWORD pixel = m_bits[static_cast<size_t>(y) * m_width + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    bool Save(const wchar_t* path) const
    {
        BITMAPINFOHEADER info{sizeof(info), m_width, -m_height, 1, 32, BI_RGB};
        const DWORD bytes = static_cast<DWORD>(m_width) * m_height * 4;
        // The pixels follow the two headers, so they start at 14 + 40 = 54 bytes. The first write
        // that fails stops the rest, and the handle is closed before the result goes back.
        BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(file) + sizeof(info) + bytes), 0, 0,
                              static_cast<DWORD>(sizeof(file) + sizeof(info))};
        HANDLE handle = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        const bool ok = ::WriteFile(handle, &file, sizeof(file), &written, nullptr) &&
                        ::WriteFile(handle, &info, sizeof(info), &written, nullptr) &&
                        ::WriteFile(handle, m_bits, bytes, &written, nullptr);
        ::CloseHandle(handle);
        return ok;
    }

private:
    int m_width = 0, m_height = 0;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    DWORD* m_bits = nullptr;
};

} // namespace

// A worksheet with components as they draw themselves, kept as a picture
// beside the test program ("worksheet.bmp" in the folder of the program).
TEST_F(WorksheetWindow, CaptureShowsComponentsFramedInTheSchemeColours)
{
    auto* graph = Make<CTestGraph>(L"Graph", RECT{0, 0, 60, 60});
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{60, 0, 100, 60});
    auto* wide = Make<CTestDial>(L"Dial [2]", RECT{0, 60, 100, 100});
    graph->SetCaption(L"Engine speed");
    graph->SetDisplayTitleBar(true);
    dial->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return sheet->GetActiveControl() == dial; }));
    const CanvasPicture picture(canvas, {graph, dial, wide});
    EXPECT_TRUE(picture.Save((TestProgramFolder() + L"\\worksheet.bmp").c_str()));

    // The active component's frame is three pixels of the focus colour; the
    // others are filled with the background colour inside a raised edge.
    const COLORREF focus = ::GetSysColor(COLOR_ACTIVECAPTION);
    // The dial begins at pixel 600, so 602 is the third and last pixel of its frame, and 800 is
    // the middle of the dial. The same spot in the inactive graph, x = 2, must not have the focus
    // colour.
    EXPECT_EQ(focus, picture.At(600 + 2, 150));
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), picture.At(800, 150));
    EXPECT_NE(focus, picture.At(2, 150));
    // The caption is drawn in the foreground colour near the top.
    int ink = 0;
    for (int x = 3; x < 100; ++x)
        for (int y = 3; y < 16; ++y) ink += picture.At(x, y) == ::GetSysColor(COLOR_BTNTEXT);
    EXPECT_GT(ink, 10);
}

TEST_F(WorksheetWindow, KeysTypedIntoAnEditBoxStayText)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 50, 50});
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, dial->GetWindow(), nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
    ::SetFocus(edit);
    Pump();
    // No box is expected. If Delete did reach the component, this would answer the box with No,
    // and the test would fail instead of hanging. The wait below is therefore meant to run out.
    MessageBoxAnswer no(L"Delete Component", IDNO);
    PressKeys({VK_LEFT});
    PressKeys({VK_DELETE});
    PressKeys({'Q'});
    PumpUntil([&] { return no.Answered(); });
    EXPECT_FALSE(no.Answered());
    EXPECT_TRUE(Has(L"Dial [1]"));
    wchar_t text[8] = {};
    ::GetWindowTextW(edit, text, 8);
    EXPECT_STREQ(L"q", text);
}

TEST_F(WorksheetWindow, PrintingMapsPointsAndScalesToThePageWhenAsked)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 72, 40});   // 720 by 200 pixels
    RECT client{};
    ::GetClientRect(dial->GetWindow(), &client);
    ASSERT_EQ(720, client.right);
    // A page of 1000 by 1000 device pixels at 72 dots per inch: one point is
    // one pixel.
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1000, -1000, 1, 32, BI_RGB};
    HDC page = ::CreateCompatibleDC(nullptr);
    DWORD* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(page, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    HGDIOBJ previous = ::SelectObject(page, bitmap);
    // Searches the row from the right and gives the first black pixel, or -1 for a row without
    // one. The mask drops the unused top byte. The page is filled white before each print, so
    // black can come only from the dial.
    auto rightmostInk = [&](int y) {
        ::GdiFlush();
        for (int x = 999; x >= 0; --x)
            if ((bits[static_cast<size_t>(y) * 1000 + x] & 0xFFFFFF) == 0) return x;
        return -1;
    };
    struct Case {
        bool fit;
        int right;
    };
    // Unscaled, 720 pixels become 720 points and end at pixel 719; fitted, the dial takes the
    // whole width and ends at 999. Row 100 crosses the dial, which is 200 pixels high.
    for (const Case c : {Case{false, 719}, Case{true, 999}}) {
        RECT white{0, 0, 1000, 1000};
        ::FillRect(page, &white, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        dial->SetPrintScaledToFit(c.fit);
        dial->PrintPage(page, RECT{0, 0, 1000, 1000}, SIZE{72, 72});
        EXPECT_NEAR(c.right, rightmostInk(100), 2) << c.fit;
    }
    ::SelectObject(page, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(page);
}

TEST_F(WorksheetWindow, TheRubberBandEndsOnAKeyAndLeavesAQuitRequestQueued)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 30, 30});
    dial->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return sheet->GetActiveControl() == dial; }));
    RECT area{};
    ::GetWindowRect(canvas, &area);
    // The dial ends at 300, 150, so this point lies on the bare canvas, where a press starts the
    // rubber band.
    const POINT from{area.left + 600, area.top + 300};
    // Taken here because inside the lambda the call would give the id of the hand's own thread.
    const DWORD mainThread = ::GetCurrentThreadId();
    std::thread hand([from, mainThread] {
        INPUT press[2] = {MouseAt(from), MouseAt(from, MOUSEEVENTF_LEFTDOWN)};
        ::SendInput(2, press, sizeof(INPUT));
        for (int step = 1; step <= 5; ++step) {
            ::Sleep(40);
            INPUT move = MouseAt(POINT{from.x + step * 10, from.y + step * 10});
            ::SendInput(1, &move, sizeof(INPUT));
        }
        ::Sleep(100);
        ::PostThreadMessageW(mainThread, WM_QUIT, 7, 0);
        ::Sleep(100);
        INPUT release = MouseAt(POINT{from.x + 50, from.y + 50}, MOUSEEVENTF_LEFTUP);
        ::SendInput(1, &release, sizeof(INPUT));
    });
    // The press on the background clears the active component at once.
    std::optional<WPARAM> quitCode;
    ::PumpUntil([&] { return quitCode.has_value(); }, 10000, [&](MSG& message) {
        // The quit request is posted during the drag, before the button is released. If the band's
        // own loop swallowed it, quitCode would stay empty and the wait would run out; the code 7
        // has to be still there for this pump.
        if (message.message != WM_QUIT) return false;
        if (!quitCode) quitCode = message.wParam;
        return true;
    });
    hand.join();
    EXPECT_TRUE(quitCode.has_value());
    EXPECT_EQ(7u, quitCode.value_or(0));
    EXPECT_EQ(nullptr, sheet->GetActiveControl());
    EXPECT_EQ(nullptr, ::GetCapture());
}

#include <algorithm>

#include "core/AppContext.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

namespace {

// The host's menu bar as far as merging goes: a menu model that takes the
// merged menus in and out as the host's does.
class MergedMenus : public IVxlCommandBar {
public:
    void AddMenu(IVxlMenu*) override {}
    void LoadImages(IVxlMenu*, bool) override {}
    void LoadActionImage(IVxlAction*, bool) override {}
    void MergeMenu(IVxlMenu* menu) override { model.Merge(menu); }
    void UnmergeMenu(IVxlMenu* menu) override { model.Unmerge(menu); }
    CVxlMenuBar* GetMenuBar() override { return &model; }
    void SetMenuBar(IVxlMenu*) override {}
    int TrackPopupMenu(HMENU, UINT, int, int, TPMPARAMS*) override { return 0; }
    // The top-level entries: popups by their titles, "!" for a loose item.
    std::vector<tstring> Labels() const
    {
        std::vector<tstring> labels;
        for (int i = 0; i < model.GetItemCount(); ++i) {
            CVxlMenu* entry = model.GetItem(i);
            labels.push_back(entry->AsPopupMenu() ? entry->GetText() : tstring(L"!"));
        }
        return labels;
    }
    CVxlMenuBar model;
};

} // namespace

TEST_F(WorksheetWindow, OnlyTheActiveComponentAndWorksheetMergeTheirMenus)
{
    MergedMenus bar;
    // Set before the components are made, so that the first activation merges into it. The bar is
    // a local object, so the context is set back to null at the end of the test.
    GetAppContext()->SetMenuBar(&bar);
    auto* a = Make<CTestDial>(L"A", RECT{0, 0, 30, 30});
    auto* b = Make<CTestDial>(L"B", RECT{50, 0, 80, 30});
    a->SetFocus();
    PumpUntil([&] { return sheet->GetActiveControl() == a; });
    // The component's menus arrive as menus of their own, Edit (order 100)
    // before Component (650), never as loose items.
    EXPECT_EQ(std::vector<tstring>({L"&Edit", L"&Component"}), bar.Labels());
    CVxlPopupMenu* component = bar.model.FindPopupByText(L"&Component");
    ASSERT_NE(nullptr, component);
    ASSERT_NE(nullptr, component->FindItemByCommand(kCmdProperties));
    EXPECT_EQ(a->GetActions()->FindAction(kCmdProperties), component->FindItemByCommand(kCmdProperties)->GetAction());
    b->SetFocus();
    PumpUntil([&] { return sheet->GetActiveControl() == b; });
    ASSERT_EQ(std::vector<tstring>({L"&Edit", L"&Component"}), bar.Labels());
    // Looked up again, since the change of the active component takes the menus of a out and puts
    // those of b in; the earlier pointer may no longer be good. The action then has to be b's own
    // object, not just one with the same command.
    component = bar.model.FindPopupByText(L"&Component");
    EXPECT_EQ(b->GetActions()->FindAction(kCmdProperties), component->FindItemByCommand(kCmdProperties)->GetAction());
    EXPECT_EQ(3, bar.model.FindPopupByText(L"&Edit")->GetItemCount());

    // The worksheet's Paste and Undo Delete join the component's Edit menu.
    sheet->Activate();
    EXPECT_EQ(std::vector<tstring>({L"&Edit", L"&Component"}), bar.Labels());
    // Three items come from the component and two from the worksheet, in one Edit menu instead of
    // two with the same title.
    EXPECT_EQ(5, bar.model.FindPopupByText(L"&Edit")->GetItemCount());
    sheet->Deactivate();
    EXPECT_EQ(0, bar.model.GetItemCount());   // the worksheet's, and the shown component's too
    GetAppContext()->SetMenuBar(nullptr);
}

TEST_F(WorksheetWindow, ComponentsKeepTheirToolsInTheirTooltip)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 30, 30});
    HWND tooltip = dial->GetToolTipWindow();
    ASSERT_NE(nullptr, tooltip);
    dial->AddToolTip(7);
    dial->AddToolTip(8);
    EXPECT_EQ(2, ::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
    dial->SetToolRect(7, RECT{1, 2, 30, 40});
    dial->UpdateToolText(7, L"Needle");
    wchar_t text[32] = {};
    // A tool is identified by its window and its id together. lpszText has to point to the buffer
    // before TTM_GETTEXTW is sent, and the 32 sent with that message is the buffer's length in
    // characters.
    TTTOOLINFOW tool{sizeof(tool), 0, dial->GetWindow(), 7};
    tool.lpszText = text;
    ::SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(30, tool.rect.right);
    ::SendMessageW(tooltip, TTM_GETTEXTW, 32, reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(L"Needle", text);
    dial->RemoveToolTip(8);
    EXPECT_EQ(1, ::SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0));
}

TEST_F(WorksheetWindow, AToolsTipShowsWhileThePointerRestsOverIt)
{
    // The component relays its pointer messages to its tooltip.
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 30, 30});
    HWND tooltip = dial->GetToolTipWindow();
    ASSERT_NE(nullptr, tooltip);
    RECT client{};
    ::GetClientRect(dial->GetWindow(), &client);
    dial->AddToolTip(7);
    dial->SetToolRect(7, client);
    dial->UpdateToolText(7, L"Needle");
    POINT centre{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
    ::ClientToScreen(dial->GetWindow(), &centre);
    SendMouse(centre);
    EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(tooltip) != FALSE; }));
}

#include "display/window/DragCursor.h"

TEST_F(WorksheetWindow, ChannelDropsAreTakenOnlyFromLiveRecordsOfChannelLists)
{
    struct Dropping : CTestDial {
        int CanDropChannel(CChannel* channel) override { return channel == wanted ? 2 : 1; }
        void DropChannelAt(CChannel* channel, POINT at) override { drops.push_back({channel, at}); }
        CChannel* wanted = nullptr;
        std::vector<std::pair<CChannel*, POINT>> drops;
    };
    auto* dial = Make<Dropping>(L"Dial [1]", RECT{10, 10, 40, 40});
    // Made-up addresses serve as channels: they may be compared and passed on, but must not be
    // dereferenced.
    CChannel* channels[2] = {reinterpret_cast<CChannel*>(0x100), reinterpret_cast<CChannel*>(0x200)};
    dial->wanted = channels[1];
    RECT window{};
    ::GetWindowRect(dial->GetWindow(), &window);

    void* const* items = reinterpret_cast<void* const*>(channels);
    struct Case {
        int kind;
        int count;
        bool accept;
    };
    // The wanted channel is the second, so a count of 2 reaches it and a count of 1 does not: one
    // channel answered with 2 is enough. Another kind or an empty list is refused. accepted starts
    // as true, so a refusal has to be written into the record; the message answers 1 either way.
    for (const Case c : {Case{0, 2, true}, Case{0, 1, false}, Case{1, 2, false}, Case{0, 0, false}}) {
        CDragCursor drag;
        drag.kind = c.kind;
        drag.count = c.count;
        drag.items = items;
        drag.accepted = true;
        EXPECT_EQ(1, ::SendMessageW(dial->GetWindow(), WM_DRAG_OVER, 0, reinterpret_cast<LPARAM>(&drag)));
        EXPECT_EQ(c.accept, drag.accepted) << c.kind << " " << c.count;
    }
    CDragCursor drop;
    drop.count = 2;
    drop.items = items;
    // The record holds a screen position, and the component gets it in its own coordinates: 5, 6
    // from its corner. Both channels are handed over in the order of the list, including the one
    // that was answered with 1.
    drop.position = POINT{window.left + 5, window.top + 6};
    ::SendMessageW(dial->GetWindow(), WM_DRAG_DROP, 0, reinterpret_cast<LPARAM>(&drop));
    ASSERT_EQ(2u, dial->drops.size());
    EXPECT_EQ(channels[0], dial->drops[0].first);
    EXPECT_EQ(5, dial->drops[0].second.x);
    EXPECT_EQ(6, dial->drops[0].second.y);

    // A pointer that is no live record is never read.
    struct LookAlike {
        // Plain data with plausible values, but not made as a CDragCursor and so no live record.
        // The message is still answered with 1, and the drops stay at two.
        int dragging;
        int kind;
        int count;
        void* const* items;
        HWND target;
        POINT position;
        bool accepted;
    } forged{0, 0, 2, items, nullptr, drop.position, true};
    EXPECT_EQ(1, ::SendMessageW(dial->GetWindow(), WM_DRAG_DROP, 0, reinterpret_cast<LPARAM>(&forged)));
    EXPECT_EQ(2u, dial->drops.size());
}

TEST_F(WorksheetWindow, TheContextMenuListsComponentThenEditItems)
{
    auto* dial = Make<CTestDial>(L"Dial [1]", RECT{0, 0, 30, 30});
    CVxlPopupMenu* menu = dial->GetPopupMenu();
    ASSERT_NE(nullptr, menu);
    menu->Attach();
    HMENU handle = menu->GetHandle();
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(std::vector<std::wstring>({L"&Properties...", L"-", L"P&rint...", L"-", L"C&ut", L"&Copy", L"&Paste",
                                         L"&Delete"}),
              MenuEntries(handle, false));
    dial->UpdateActions();
    EXPECT_TRUE(dial->GetActions()->FindAction(kCmdCut)->IsEnabled());
    tree.root.locked = true;
    // The states are worked out by UpdateActions, so it has to run again after the lock changes.
    // While the root is locked Cut and Paste are both off, as both would change the worksheet.
    dial->UpdateActions();
    EXPECT_FALSE(dial->GetActions()->FindAction(kCmdCut)->IsEnabled());
    EXPECT_FALSE(dial->GetActions()->FindAction(kCmdPaste)->IsEnabled());
    tree.root.locked = false;
}

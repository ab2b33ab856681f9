// The analysis session with display worksheets: its container tree, its
// window in a real top-level window with a component painted in the
// session's colours, accelerators, the window's workbook and worksheet
// commands with their dialogs, and the real Vexlo.Delvarer.dll shown in the
// host's real main frame.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <thread>

#include "AnalysisTestSupport.h"
#include "Installation.h"
#include "ColourPageDriver.h"
#include "ModalDialogs.h"
#include "FrameTestSupport.h"
#include "TestComponents.h"
#include "analysis/profile/ComponentSheet.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/workbooks/DisplayWorksheet.h"
#include "analysis/workbooks/Workbook.h"
#include "analysis/workbooks/Workbooks.h"
#include "analysis/workbooks/Worksheets.h"
#include "core/AppContext.h"
#include "display/colors/ColorScheme.h"
#include "histogram/axis/DataAxis.h"
#include "display/controls/ControlFactory.h"
#include "display/rangekey/RangeKey.h"
#include "display/session/SessionWindow.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/ControlWindow.h"
#include "display/worksheet/Worksheet.h"
#include "frame/commandbar/VxlCommandBarWindow.h"
#include "host/app/Services.h"
#include "host/mainframe/ConsoleMainFrame.h"
#include "host/plugins/PluginMgr.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/splitter/VxlVSplitterPanel.h"

namespace {

constexpr char kGaugeType[] = "Vexlo.TestGauge";
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// A component that counts its paints and the colour changes it hears.
class CTestGauge : public CCustomControl {
public:
    const char* GetTypeName() override { return kGaugeType; }
    tstring GetTypeDisplayName() override { return L"Test Gauge"; }
    tstring GetDefaultNameFormat() override { return L"Gauge [%i]"; }
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }
    void DrawFrame(HDC dc) override
    {
        ++paints;
        CCustomControl::DrawFrame(dc);
    }
    void OnColorSchemesChanged(CComponentColorScheme* scheme) override
    {
        ++schemeChanges;
        CCustomControl::OnColorSchemesChanged(scheme);
    }
    int paints = 0;
    int schemeChanges = 0;
};

std::wstring ChooserText(HWND chooser, int index)
{
    wchar_t text[128] = {};
    SendMessageW(chooser, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring TabText(HWND tabs, int index)
{
    wchar_t text[128] = {};
    TCITEMW item{TCIF_TEXT};
    item.pszText = text;
    item.cchTextMax = 128;
    TabCtrl_GetItem(tabs, index, &item);
    return text;
}

HWND CreateTopLevel(int width, int height)
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AnalysisTestTopLevel";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        return RegisterClassW(&wc);
    }();
    (void)atom;
    HWND window = CreateWindowExW(0, L"AnalysisTestTopLevel", L"Session", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                  width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetForegroundWindow(window);
    return window;
}

// The session's window made in a new top-level window of the size (in
// *top) and placed at its top left at the view's size.
void ShowSession(CDelvarSession* session, SIZE size, SIZE view, HWND& top)
{
    top = CreateTopLevel(size.cx, size.cy);
    session->GetWindow();
    session->GetView()->SetParentHwnd(top);
    HWND viewWindow = session->GetWindow()->Create();
    ASSERT_NE(nullptr, viewWindow);
    MoveWindow(viewWindow, 0, 0, view.cx, view.cy, TRUE);
    Pump();
}

// The component's frame drawn into a memory picture; the colour of a pixel
// on its left edge.
COLORREF FrameEdgeColor(CTestGauge* gauge)
{
    RECT client{};
    GetClientRect(gauge->GetWindow(), &client);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, picture);
    gauge->DrawFrame(memory);
    const COLORREF color = GetPixel(memory, 1, client.bottom / 2);
    SelectObject(memory, old);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return color;
}

// A visible dialog of this process whose title is the caption, with an edit
// box (the name dialog) or without one (the message box); null until then.
// The edit box anywhere inside the dialog (the name dialog nests it in a
// panel).
HWND FindEdit(HWND dialog)
{
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND window, LPARAM parameter) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (!wcsstr(name, L"Edit")) return TRUE;
            *reinterpret_cast<HWND*>(parameter) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindDialog(const wchar_t* caption, bool withEdit)
{
    struct Search {
        const wchar_t* caption;
        bool withEdit;
        HWND found;
    } search{caption, withEdit, nullptr};
    EnumWindows(
        [](HWND window, LPARAM parameter) -> BOOL {
            auto* s = reinterpret_cast<Search*>(parameter);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[16] = {}, title[64] = {};
            GetClassNameW(window, name, 16);
            GetWindowTextW(window, title, 64);
            if (process != GetCurrentProcessId() || wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window) ||
                wcscmp(title, s->caption) != 0)
                return TRUE;
            if ((FindEdit(window) != nullptr) != s->withEdit) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForDialog(const wchar_t* caption, bool withEdit)
{
    for (int wait = 0; wait < 400; ++wait) {
        if (HWND dialog = FindDialog(caption, withEdit)) return dialog;
        Sleep(25);
    }
    return nullptr;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The texts of the message box's statics, joined.
std::wstring StaticTexts(HWND dialog)
{
    std::wstring texts;
    for (HWND child = FindWindowExW(dialog, nullptr, L"Static", nullptr); child;
         child = FindWindowExW(dialog, child, L"Static", nullptr))
        texts += WindowText(child);
    return texts;
}

class DisplaySessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetWorksheetFactory(GetDisplayWorksheetFactory());
        RegisterControlType(ControlFactoryGroup::Worksheet, kGaugeType, [](IControlContainer*) -> IControl* {
            auto* gauge = new CTestGauge;
            gauge->AddRef();
            return gauge;
        });
    }
    void TearDown() override
    {
        UnregisterControlType(ControlFactoryGroup::Worksheet, kGaugeType);
        SetWorksheetFactory(nullptr);
    }
    // A session of a new workbook whose worksheet holds one gauge, saved.
    void SaveSessionWithGauge()
    {
        SessionFixture fixture(folder, L"Circuit");
        fixture.session->NewWorkbook();
        CWorksheet* sheet = fixture.session->GetActiveWorksheet()->GetWorksheet();
        ASSERT_NE(nullptr, sheet);
        IControl* gauge = nullptr;
        ASSERT_TRUE(sheet->CreateControl(kGaugeType, &gauge));
        gauge->SetName(L"Gauge [1]");
        gauge->SetGridRect(RECT{10, 10, 60, 50});
        ASSERT_TRUE(sheet->AddControl(gauge));
        gauge->Release();
        ASSERT_TRUE(fixture.session->SaveFile()) << static_cast<const std::wstring&>(fixture.session->GetLastError());
    }
    std::wstring AnalysisFile() const { return folder.File(L"Spa\\Analysis\\Analysis.vxlanl"); }

    TempFolder folder;
};

} // namespace

TEST_F(DisplaySessionTest, WorkbooksAndWorksheetsFormTheSessionsContainerTree)
{
    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    session->NewWorkbook();
    CWorkbook* book = session->GetActiveWorkbook();
    CWorksheets* sheets = book->GetWorksheets();
    std::unique_ptr<CWorkbookSheet> made = sheets->CreateWorksheet();
    made->SetName(L"Laps");
    CWorkbookSheet* second = sheets->AddWorksheet(std::move(made));
    ASSERT_TRUE(second);

    CControlContainer* root = session->GetControlRoot();
    CWorksheet* sheet = second->GetWorksheet();
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(book->GetControlContainer(), sheet->GetHost());
    EXPECT_EQ(root, book->GetControlContainer()->GetHost());
    EXPECT_EQ(root, sheet->GetRootContainer());
    EXPECT_EQ(static_cast<IControlSession*>(session), sheet->GetSession());
    EXPECT_EQ(L"Workbook (1):Laps", sheet->GetFullName());

    IControl* gauge = nullptr;
    ASSERT_TRUE(sheet->CreateControl(kGaugeType, &gauge));
    gauge->SetName(L"Gauge [1]");
    ASSERT_TRUE(sheet->AddControl(gauge));
    gauge->Release();
    IControl* found = nullptr;
    ASSERT_TRUE(root->FindControl(L"Workbook (1):Laps:Gauge [1]", &found));
    EXPECT_EQ(gauge, found);
    found->Release();

    // Renames on either side keep the two names and the paths in step.
    ASSERT_TRUE(sheet->Rename(L"Sectors"));
    EXPECT_EQ(L"Sectors", second->GetName());
    ASSERT_TRUE(book->Rename(L"Race"));
    EXPECT_TRUE(root->FindControl(L"Race:Sectors:Gauge [1]", nullptr));
    EXPECT_FALSE(sheet->Rename(L"Worksheet (1)")) << "the other worksheet's name";
    EXPECT_FALSE(sheet->Rename(L"A:B")) << "a colon would break component paths";

    // The session's switches reach the components; removal leaves the tree.
    session->SetLocked(1);
    EXPECT_TRUE(gauge->IsLocked());
    session->SetLocked(0);
    const std::unique_ptr<CWorkbookSheet> removed = sheets->RemoveWorksheet(second);
    EXPECT_EQ(nullptr, sheet->GetHost());
    EXPECT_FALSE(root->FindControl(L"Race:Sectors:Gauge [1]", nullptr));
    EXPECT_EQ(std::make_pair(BYTE{0}, BYTE{1}), session->GetAutoScaleFlags());
}

TEST_F(DisplaySessionTest, TheSessionWindowShowsTheSavedWorksheetAndPaintsItsComponentInTheSessionsColours)
{
    SaveSessionWithGauge();
    const std::string workbook = ReadBytes(folder.File(L"Spa\\Analysis\\Workbooks\\Workbook (1).vxlwkb"));
    EXPECT_NE(std::string::npos, workbook.find("Id=\"Vexlo.TestGauge\"")) << workbook;

    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    ASSERT_TRUE(session->LoadFile(AnalysisFile().c_str()));
    IVxlWindow* view = session->GetWindow();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view, session->GetWindow());
    EXPECT_STREQ(L"Analysis", view->GetLabel());
    EXPECT_NE(nullptr, view->GetIcon());

    HWND top = CreateTopLevel(700, 450);
    session->GetView()->SetParentHwnd(top);
    HWND viewWindow = view->Create();
    ASSERT_NE(nullptr, viewWindow);
    RECT client{};
    GetClientRect(top, &client);
    MoveWindow(viewWindow, 0, 0, client.right, client.bottom, TRUE);
    session->Activate();
    Pump();

    CSessionWindow* window = session->GetView()->GetSessionWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(L"1: Workbook (1)", ChooserText(window->GetChooser(), 0));
    EXPECT_EQ(L"1: Worksheet (1)", TabText(window->GetTabs(), 0));
    // The range key heads the window, in the session's range-key colours.
    CRangeKey* key = window->GetRangeKey();
    ASSERT_NE(nullptr, key);
    EXPECT_TRUE(IsWindowVisible(key->GetHwnd()));
    EXPECT_EQ(RGB(220, 0, 0), key->GetItem(CRangeKeyItem::kMain)->GetColor(0));
    RECT keyRect{}, chooserRect{};
    GetWindowRect(key->GetHwnd(), &keyRect);
    GetWindowRect(window->GetChooser(), &chooserRect);
    // The data-axis strip lies between the key and the chooser.
    EXPECT_EQ(keyRect.bottom + CDataAxis::kHeight, chooserRect.top);
    CWorksheet* sheet = session->GetActiveWorksheet()->GetWorksheet();
    IControl* found = nullptr;
    ASSERT_TRUE(sheet->FindControl(L"Gauge [1]", &found));
    auto* gauge = static_cast<CTestGauge*>(found);
    ASSERT_NE(nullptr, gauge->GetWindow());
    EXPECT_TRUE(IsWindowVisible(gauge->GetWindow()));
    EXPECT_TRUE(IsChild(viewWindow, gauge->GetWindow()));
    UpdateWindow(top);
    Pump();
    EXPECT_GT(gauge->paints, 0);

    // A colour of the session's component scheme reaches the component.
    CComponentColorScheme* scheme = session->GetComponentColorScheme();
    for (int kind : {kCptFrame, kCptFocusRect}) {
        auto* entry = scheme->FindEntry(GetComponentColorName(kind));
        ASSERT_NE(nullptr, entry);
        entry->SetScreenRGB(kMagenta);
    }
    scheme->Announce();
    Pump();
    EXPECT_GT(gauge->schemeChanges, 0);
    EXPECT_EQ(kMagenta, FrameEdgeColor(gauge));
    found->Release();

    session->Deactivate();
    view->DestroyWindow();
    DestroyWindow(top);
}

TEST_F(DisplaySessionTest, TheProfilesAddCommandsFillTheActiveDisplayWorksheetAndItsEventsReachTheProfile)
{
    RegisterTestComponents();
    {
        SessionFixture fixture(folder, L"Circuit");
        CDelvarSession* session = fixture.session.Get();
        CDelvarProfile* profile = session->GetProfile();
        session->NewWorkbook();
        session->Activate();
        CWorkbookSheet* first = session->GetActiveWorksheet();
        auto* componentSheet = dynamic_cast<IComponentSheet*>(first);
        ASSERT_NE(nullptr, componentSheet);
        CWorksheet* sheet = first->GetWorksheet();
        EXPECT_EQ(sheet, componentSheet->GetComponentWorksheet());

        // Without a log the graph and gauge commands are off; with them on,
        // each places its component on the active worksheet.
        EXPECT_FALSE(profile->GetActions()->FindAction(profile_cmd::kAddTimeDistance)->IsEnabled());
        profile->GetActions()->FindAction(profile_cmd::kAddTimeDistance)->SetEnabled(true);
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddTimeDistance));
        EXPECT_TRUE(profile->ExecuteAction(profile_cmd::kAddTimeDistance));
        std::vector<std::wstring> names;
        for (const auto& [name, control] : sheet->GetControlMap()) names.push_back(name);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"Time/Distance [1]", L"Time/Distance [2]"}));

        // The worksheets report to the profile: commands they leave, the
        // time/distance mode, the Add menu, activation.
        IWorksheetOwner* owner = session->GetActiveWorkbook()->GetWorksheets()->GetSheetOwner();
        EXPECT_EQ(static_cast<IActionHandler*>(profile), owner->GetParentActionHandler());
        EXPECT_TRUE(owner->KeepsTimeDistanceMode());
        CVxlPopupMenu add(11074);
        owner->FillAddMenu(sheet, &add);
        EXPECT_NE(nullptr, add.FindItemByCommand(profile_cmd::kAddTimeDistance));
        EXPECT_NE(nullptr, add.FindItemByCommand(profile_cmd::kAddScatter));
        EXPECT_NE(nullptr, add.FindById(profile_cmd::kAddDial));   // in the Gauge submenu

        CWorksheets* sheets = session->GetActiveWorkbook()->GetWorksheets();
        CWorkbookSheet* second = sheets->AddWorksheet(sheets->CreateWorksheet());
        ASSERT_TRUE(second);
        second->SetDataSourceName(L"Outings");
        // What the session window does when its tab changes.
        sheets->SetActive(second);
        first->Deactivate();
        second->Activate();
        EXPECT_STREQ(L"&Select 'Outings'", profile->GetActions()->FindAction(profile_cmd::kSelectData)->GetLabel());
        session->Deactivate();
    }
    UnregisterControlType(ControlFactoryGroup::Worksheet, "Vexlo.TimeDistance");
    UnregisterControlType(ControlFactoryGroup::Gauges, "Vexlo.Dial");
}

TEST_F(DisplaySessionTest, DigitKeysThroughTheSessionPickWorksheetsAndWorkbooks)
{
    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    session->NewWorkbook();
    session->NewWorkbook();
    CWorkbook* first = session->GetWorkbooks()->GetAt(0);
    CWorksheets* sheets = first->GetWorksheets();
    std::unique_ptr<CWorkbookSheet> made = sheets->CreateWorksheet();
    made->SetName(L"Laps");
    CWorkbookSheet* second = sheets->AddWorksheet(std::move(made));
    ASSERT_TRUE(second);
    session->SetActiveWorkbook(first);

    HWND top = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowSession(session, SIZE{600, 400}, SIZE{580, 360}, top));
    SetFocus(session->GetWorkbooks()->GetActiveWorksheet()->FindHostWindow()->m_hWnd);

    struct Case {
        WPARAM key;
        bool translated;
        const wchar_t* workbook;
        const wchar_t* worksheet;
    };
    const Case cases[] = {
        {'2', true, L"Workbook (1)", L"Laps"},
        {'1', true, L"Workbook (1)", L"Worksheet (1)"},
        {'9', true, L"Workbook (1)", L"Worksheet (1)"},   // no ninth worksheet: nothing changes
        {'Z', false, L"Workbook (1)", L"Worksheet (1)"},   // a letter no command has
    };
    for (const Case& c : cases) {
        MSG message{GetFocus(), WM_KEYDOWN, c.key, 0, 0, {}};
        EXPECT_EQ(c.translated, session->TranslateAccelerator(&message)) << static_cast<char>(c.key);
        EXPECT_EQ(c.workbook, session->GetActiveWorkbook()->GetName()) << static_cast<char>(c.key);
        EXPECT_EQ(c.worksheet, session->GetActiveWorksheet()->GetName()) << static_cast<char>(c.key);
    }
    // Ctrl with a digit picks a workbook.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG control{GetFocus(), WM_KEYDOWN, '2', 0, 0, {}};
    EXPECT_TRUE(session->TranslateAccelerator(&control));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(L"Workbook (2)", session->GetActiveWorkbook()->GetName());
    session->SetActiveWorkbook(first);

    // The window follows the session: the tab of the active worksheet.
    sheets->SetActive(second);
    Pump();
    EXPECT_EQ(1, TabCtrl_GetCurSel(session->GetView()->GetSessionWindow()->GetTabs()));

    // A key-up is never a command.
    MSG up{GetFocus(), WM_KEYUP, '1', 0, 0, {}};
    EXPECT_FALSE(session->TranslateAccelerator(&up));
    session->GetWindow()->DestroyWindow();
    DestroyWindow(top);
}

TEST_F(DisplaySessionTest, AddingAWorkbookAsksForAFreeNameUntilOneIsGivenOrTheUserCancels)
{
    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    session->NewWorkbook();
    std::vector<std::wstring> seen;
    std::thread user([&seen] {
        const wchar_t* caption = L"Add New Workbook";
        HWND dialog = WaitForDialog(caption, true);
        if (!dialog) return;
        HWND edit = FindEdit(dialog);
        seen.push_back(WindowText(edit));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"workbook (1)"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        HWND box = WaitForDialog(caption, false);
        if (!box) return;
        seen.push_back(StaticTexts(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        for (int wait = 0; wait < 400 && FindDialog(caption, false); ++wait) Sleep(25);
        dialog = WaitForDialog(caption, true);
        if (!dialog) return;
        edit = FindEdit(dialog);
        seen.push_back(WindowText(edit));
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Laps"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const bool added = session->AddWorkbookWithDialog();
    user.join();
    EXPECT_TRUE(added);
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(L"Workbook (2)", seen[0]) << "the proposed name";
    EXPECT_NE(std::wstring::npos,
              seen[1].find(L"A Workbook with the name 'workbook (1)' already exists.\nPlease enter a unique name for the Workbook."))
        << seen[1];
    EXPECT_EQ(L"workbook (1)", seen[2]) << "the dialog comes back with what was typed";
    ASSERT_EQ(2, session->GetWorkbooks()->GetCount());
    EXPECT_EQ(L"Laps", session->GetActiveWorkbook()->GetName());
    EXPECT_EQ(L"Worksheet (1)", session->GetActiveWorksheet()->GetName());

    std::thread cancel([] {
        if (HWND dialog = WaitForDialog(L"Add New Workbook", true)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_FALSE(session->AddWorkbookWithDialog());
    cancel.join();
    EXPECT_EQ(2, session->GetWorkbooks()->GetCount());

    // The profile's "New Work&book" command asks the same way.
    std::thread named([] {
        HWND dialog = WaitForDialog(L"Add New Workbook", true);
        if (!dialog) return;
        SendMessageW(FindEdit(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Outings"));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_TRUE(session->GetProfile()->ExecuteAction(profile_cmd::kNewWorkbook));
    named.join();
    EXPECT_EQ(3, session->GetWorkbooks()->GetCount());
    EXPECT_EQ(L"Outings", session->GetActiveWorkbook()->GetName());
}

// Answers the name dialog of the caption: records what it offers, types
// the name and confirms. False when no dialog came.
bool AnswerNameDialog(const wchar_t* caption, const wchar_t* name, std::vector<std::wstring>& seen)
{
    HWND dialog = WaitForDialog(caption, true);
    if (!dialog) return false;
    HWND edit = FindEdit(dialog);
    seen.push_back(WindowText(edit));
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // IsWindow sends nothing: the test's thread may already wait for this one.
    for (int wait = 0; wait < 400 && IsWindow(dialog); ++wait) Sleep(25);
    return true;
}

// Answers the message box of the caption with the button; records its text.
bool AnswerMessageBox(const wchar_t* caption, int button, std::vector<std::wstring>& seen)
{
    HWND box = WaitForDialog(caption, false);
    if (!box) return false;
    seen.push_back(StaticTexts(box));
    PostMessageW(box, WM_COMMAND, button, 0);
    for (int wait = 0; wait < 400 && IsWindow(box); ++wait) Sleep(25);
    return true;
}

// What a session command showed while another thread answered its dialogs.
struct Answered {
    bool ran = false;
    std::vector<std::wstring> seen;   // the dialogs' texts, in order
};

// The answers to a rename dialog of the caption: a taken name, the box
// that refuses it, then the name.
auto RenamePastTakenName(const wchar_t* caption, const wchar_t* taken, const wchar_t* name)
{
    return [=](std::vector<std::wstring>& seen) {
        AnswerNameDialog(caption, taken, seen) && AnswerMessageBox(caption, IDOK, seen) &&
            AnswerNameDialog(caption, name, seen);
    };
}

template <class Answer>
Answered RunAnswered(CSessionWindow* window, int command, Answer answer)
{
    Answered result;
    std::thread user([&] { answer(result.seen); });
    result.ran = window->ExecuteAction(command);
    user.join();
    return result;
}

// The session window's workbook and worksheet commands with the real
// dialogs and message boxes, answered by a second thread as a user would;
// the cursor-values pane's width kept in the session file.
TEST_F(DisplaySessionTest, TheSessionWindowsCommandsAskThroughTheirDialogsAndTheSplitterPositionIsSaved)
{
    const int bar = GetSystemMetrics(SM_CXSIZEFRAME);
    {
        SessionFixture fixture(folder, L"Circuit");
        CDelvarSession* session = fixture.session.Get();
        session->NewWorkbook();
        session->NewWorkbook();
        ASSERT_TRUE(session->SaveFile());
        const std::wstring second = folder.File(L"Spa\\Analysis\\Workbooks\\Workbook (2).vxlwkb");
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(second.c_str()));

        HWND top = nullptr;
        ASSERT_NO_FATAL_FAILURE(ShowSession(session, SIZE{700, 450}, SIZE{680, 400}, top));
        CSessionWindow* window = session->GetView()->GetSessionWindow();
        ASSERT_NE(nullptr, window);

        // Rename the active workbook: a taken name is refused and the dialog
        // offers the old name again.
        const Answered book = RunAnswered(window, CSessionWindow::kCmdRenameWorkbook,
                                          RenamePastTakenName(L"Rename Workbook", L"workbook (1)", L"Race"));
        EXPECT_TRUE(book.ran);
        ASSERT_EQ(3u, book.seen.size());
        EXPECT_EQ(L"Workbook (2)", book.seen[0]);
        EXPECT_NE(std::wstring::npos, book.seen[1].find(L"A Workbook with the name 'workbook (1)' already exists."))
            << book.seen[1];
        EXPECT_EQ(L"Workbook (2)", book.seen[2]) << "the current name back";
        EXPECT_EQ(L"Race", session->GetActiveWorkbook()->GetName());
        EXPECT_EQ(L"2: Race", ChooserText(window->GetChooser(), 1));

        // A new worksheet, then renamed past a taken name.
        const Answered added = RunAnswered(window, CSessionWindow::kCmdNewWorksheet,
                                           [](auto& seen) { AnswerNameDialog(L"Add New Worksheet", L"Laps", seen); });
        EXPECT_TRUE(added.ran);
        ASSERT_EQ(1u, added.seen.size());
        EXPECT_EQ(L"Worksheet (2)", added.seen[0]) << "the proposed name";
        ASSERT_EQ(2, TabCtrl_GetItemCount(window->GetTabs()));
        EXPECT_EQ(L"2: Laps", TabText(window->GetTabs(), 1));
        EXPECT_EQ(1, TabCtrl_GetCurSel(window->GetTabs()));

        const Answered sheet = RunAnswered(window, CSessionWindow::kCmdRenameWorksheet,
                                           RenamePastTakenName(L"Rename Worksheet", L"Worksheet (1)", L"Sectors"));
        EXPECT_TRUE(sheet.ran);
        ASSERT_EQ(3u, sheet.seen.size());
        EXPECT_NE(std::wstring::npos,
                  sheet.seen[1].find(L"A Worksheet with the name 'Worksheet (1)' already exists in this Workbook."))
            << sheet.seen[1];
        EXPECT_EQ(L"Laps", sheet.seen[2]);
        EXPECT_EQ(L"2: Sectors", TabText(window->GetTabs(), 1));

        // Delete the worksheet: No keeps it, Yes removes it.
        for (int button : {IDNO, IDYES}) {
            const Answered removed = RunAnswered(window, CSessionWindow::kCmdDeleteWorksheet, [button](auto& seen) {
                AnswerMessageBox(L"Remove Worksheet", button, seen);
            });
            ASSERT_EQ(1u, removed.seen.size());
            EXPECT_NE(std::wstring::npos, removed.seen[0].find(L"Are you sure you want to remove Worksheet 'Sectors' ?"))
                << removed.seen[0];
            if (button == IDNO) {
                EXPECT_EQ(2, TabCtrl_GetItemCount(window->GetTabs()));
            }
        }
        ASSERT_EQ(1, TabCtrl_GetItemCount(window->GetTabs()));
        EXPECT_EQ(L"1: Worksheet (1)", TabText(window->GetTabs(), 0));
        EXPECT_EQ(session->GetActiveWorksheet()->GetWorksheet(), window->GetCurrentWorksheet());

        // Delete the workbook: its file goes with it.
        const std::wstring race = folder.File(L"Spa\\Analysis\\Workbooks\\Race.vxlwkb");
        ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(race.c_str()));
        const Answered dropped = RunAnswered(window, CSessionWindow::kCmdDeleteWorkbook,
                                             [](auto& seen) { AnswerMessageBox(L"Warning", IDYES, seen); });
        ASSERT_EQ(1u, dropped.seen.size());
        EXPECT_NE(std::wstring::npos, dropped.seen[0].find(L"Deleting this Workbook will remove it from the project"))
            << dropped.seen[0];
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(race.c_str()));
        ASSERT_EQ(1, session->GetWorkbooks()->GetCount());
        EXPECT_EQ(1, SendMessageW(window->GetChooser(), CB_GETCOUNT, 0, 0));
        EXPECT_EQ(L"1: Workbook (1)", ChooserText(window->GetChooser(), 0));

        // A double click on a range-key entry (the key fires its item event)
        // opens the options at the colour page with that entry's row of the
        // range-key colours selected.
        CRangeKey* key = window->GetRangeKey();
        ASSERT_NE(nullptr, key);
        CRangeKeyItem* item = key->GetItem(0);
        int selected = -2;
        std::thread answer([&selected] {
            modal::CancelLeftOver guard(L"Options");
            HWND dialog = modal::WaitForDialog(L"Options");
            HWND list = dialog ? colour_page::SchemeList(dialog, L"Range") : nullptr;
            if (!list) return;
            modal::WaitUntil([&] { return modal::SelectedRow(list) >= 0; });
            selected = modal::SelectedRow(list);
            modal::ClickAndClose(dialog, IDCANCEL);
        });
        key->m_itemEvent.Fire(reinterpret_cast<INT_PTR>(key), reinterpret_cast<INT_PTR>(item), 0);
        answer.join();
        EXPECT_EQ(item->GetColorIndex(), selected);

        // The cursor-values pane's width goes into the session file.
        window->SetSplitterPos(150);
        Pump();
        EXPECT_EQ(680 - 150 - bar, window->GetSplitter()->GetPosition());
        ASSERT_TRUE(session->SaveFile());
        EXPECT_NE(std::string::npos, ReadBytes(AnalysisFile()).find("AbsSplitterPos=\"150\"")) << ReadBytes(AnalysisFile());
        session->GetWindow()->DestroyWindow();
        DestroyWindow(top);
    }
    // Loaded into a window of another width, the pane has the same width.
    SessionFixture fixture(folder, L"Circuit");
    CDelvarSession* session = fixture.session.Get();
    ASSERT_TRUE(session->LoadFile(AnalysisFile().c_str()));
    HWND top = nullptr;
    ASSERT_NO_FATAL_FAILURE(ShowSession(session, SIZE{900, 450}, SIZE{880, 400}, top));
    CSessionWindow* window = session->GetView()->GetSessionWindow();
    // The pane shows only with a cursor-values window in it.
    HWND values = CreateWindowExW(0, L"STATIC", L"values", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    window->SetCursorValuesWindow(values);
    Pump();
    EXPECT_EQ(150, window->GetSplitterPos());
    RECT pane{};
    GetWindowRect(window->GetCursorValuesPane(), &pane);
    EXPECT_EQ(150, pane.right - pane.left);
    session->GetWindow()->DestroyWindow();
    DestroyWindow(values);
    DestroyWindow(top);
}

// The real plug-in, loaded by the host's plug-in manager and shown by the
// host's real main frame: a saved project opens with its session window,
// the host's message filter hands digit keys to the session, and a
// component of a kind the program cannot make survives the save.
class MainFrameWithDelvarer : public testing::Test {
protected:
    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
        ASSERT_TRUE(CreateServices(L""));
        GetAppContext()->GetPrefsMgr()->SetString(L"DirectoriesPluginsFolder", HostedPluginsFolder().c_str());
    }
    void TearDown() override
    {
        frame.reset();
        Pump();
        CPluginMgr::Destroy();
        ReleaseServices();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"SOFTWARE\\Vexlo");
    }
    std::wstring ProjectFile() const { return projects.File(L"Spa\\Project.vxlprj"); }
    std::wstring WorkbookFile(const std::wstring& name) const
    {
        return projects.File(L"Spa\\Analysis\\Workbooks\\" + name + L".vxlwkb");
    }
    // A new Circuit project saved with its session, then the plug-in let go
    // as at the end of a program.
    void SaveNewProject()
    {
        {
            auto project = platform::MakeComObject<CProject>();
            project->SetProfileName(L"Circuit");
            project->SetPath(tpath(ProjectFile()));
            project->CreateSessions();
            ASSERT_TRUE(project->Save());
        }
        CPluginMgr::Destroy();
    }
    // The host's main frame shown, with no wizard at start (the tests open
    // their project) and no question on closing.
    void ShowFrame()
    {
        CMainFrameHooks hooks;
        hooks.runNewProjectWizard = [](HWND, CNewProjectChoice&) { return false; };
        hooks.askSaveOrDiscard = [](HWND, bool) { return kSaveQuestionSave; };
        frame = std::make_unique<CConsoleMainFrame>(hooks);
        ASSERT_TRUE(frame->Create());
        ShowWindow(frame->GetHwnd(), SW_SHOW);
        Pump();
    }

    TempFolder projects;
    std::unique_ptr<CConsoleMainFrame> frame;
};

TEST_F(MainFrameWithDelvarer, AnOpenedProjectShowsItsSessionWindowInTheFrame)
{
    ASSERT_NO_FATAL_FAILURE(SaveNewProject());
    const std::string worksheetLine = "    <Worksheet Name=\"Worksheet (1)\" LinkTo=\"Laps\" DataMode=\"0\" ShowCursorValues=\"1\" GridSize=\"100,100\"/>\n";
    EXPECT_NE(std::string::npos, ReadBytes(WorkbookFile(L"Workbook (1)")).find(worksheetLine))
        << ReadBytes(WorkbookFile(L"Workbook (1)"));
    WriteFileAt(WorkbookFile(L"Laps"),
                "<Workbook Version=\"101\" Profile=\"Circuit\"><Worksheets ActiveChild=\"Sectors\">"
                "<Worksheet Name=\"Times\"/><Worksheet Name=\"Sectors\"><Controls>"
                "<Control Id=\"Vexlo.Unmade\" Name=\"Wheel Speeds\" Caption=\"Wheels\"><Extra Value=\"7\"/></Control>"
                "</Controls></Worksheet></Worksheets></Workbook>");
    WriteFileAt(projects.File(L"Spa\\Analysis\\Analysis.vxlanl"),
                "<Analysis Version=\"100\" Name=\"Analysis\"><Workbooks Active=\"Laps\"><Workbook Name=\"Laps\"/>"
                "<Workbook Name=\"Workbook (1)\"/></Workbooks></Analysis>");

    ASSERT_NO_FATAL_FAILURE(ShowFrame());
    ASSERT_TRUE(frame->OpenProject(ProjectFile()));
    Pump();
    ISession* session = frame->GetProject()->GetActiveSession();
    ASSERT_NE(nullptr, session);
    IVxlWindow* view = session->GetWindow();
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, view->GetHwnd());
    EXPECT_TRUE(IsChild(frame->GetHwnd(), view->GetHwnd()));
    EXPECT_TRUE(IsWindowVisible(view->GetHwnd()));

    HWND chooser = FindChildOfClass(view->GetHwnd(), WC_COMBOBOXW);
    HWND tabs = FindChildOfClass(view->GetHwnd(), WC_TABCONTROLW);
    ASSERT_TRUE(chooser && tabs);
    EXPECT_EQ(L"1: Laps", ChooserText(chooser, 0));
    EXPECT_EQ(L"2: Workbook (1)", ChooserText(chooser, 1));
    EXPECT_EQ(0, SendMessageW(chooser, CB_GETCURSEL, 0, 0));
    ASSERT_EQ(2, TabCtrl_GetItemCount(tabs));
    EXPECT_EQ(L"1: Times", TabText(tabs, 0));
    EXPECT_EQ(L"2: Sectors", TabText(tabs, 1));
    EXPECT_EQ(1, TabCtrl_GetCurSel(tabs));
    EXPECT_NE(nullptr, FindChildOfClass(view->GetHwnd(), L"VxlControlWindow"));

    // The frame's message filter gives the key to the session.
    MSG key{GetFocus(), WM_KEYDOWN, '1', 0, 0, {}};
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    Pump();
    EXPECT_EQ(0, TabCtrl_GetCurSel(tabs));

    ASSERT_TRUE(frame->SaveProject());
    const std::string laps = ReadBytes(WorkbookFile(L"Laps"));
    EXPECT_NE(std::string::npos, laps.find("<Worksheets ActiveChild=\"Times\">")) << laps;
    EXPECT_NE(std::string::npos,
              laps.find("<Control Id=\"Vexlo.Unmade\" Name=\"Wheel Speeds\" Caption=\"Wheels\">"))
        << laps;
    EXPECT_NE(std::string::npos, laps.find("<Extra Value=\"7\"/>")) << laps;
    ASSERT_TRUE(frame->CloseCurrentProject(false));
}

TEST_F(MainFrameWithDelvarer, TheSessionWindowBringsTheShippedProfilesMenusDocksAndGraphs)
{
    ASSERT_NO_FATAL_FAILURE(SaveNewProject());
    // A worksheet with the time/distance graph the plug-in makes.
    WriteFileAt(WorkbookFile(L"Graphs"),
                "<Workbook Version=\"101\" Profile=\"Circuit\"><Worksheets ActiveChild=\"Speed\">"
                "<Worksheet Name=\"Speed\" LinkTo=\"Outings\"><Controls>"
                "<Control Id=\"Vexlo.TimeDistance\" Name=\"Speed Trace\"/>"
                "</Controls></Worksheet></Worksheets></Workbook>");
    WriteFileAt(projects.File(L"Spa\\Analysis\\Analysis.vxlanl"),
                "<Analysis Version=\"100\" Name=\"Analysis\"><Workbooks Active=\"Graphs\"><Workbook Name=\"Graphs\"/>"
                "<Workbook Name=\"Workbook (1)\"/></Workbooks></Analysis>");

    ASSERT_NO_FATAL_FAILURE(ShowFrame());
    HMENU bar = frame->GetCommandBar()->GetMenuBar()->GetHandle();
    EXPECT_EQ(nullptr, Popup(bar, L"&Add"));
    ASSERT_TRUE(frame->OpenProject(ProjectFile()));
    Pump();
    ISession* session = frame->GetProject()->GetActiveSession();
    ASSERT_NE(nullptr, session);
    IVxlWindow* view = session->GetWindow();
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(IsWindowVisible(view->GetHwnd()));
    // The plug-in made the graph: it has its window on the active worksheet.
    EXPECT_NE(nullptr, FindChildOfClass(view->GetHwnd(), L"VxlCustomControl"));

    // The profile's menus are merged while the session is active: the Add
    // menu with the graph entries (off until a log gives a range), the Data
    // menu naming the active worksheet's data source.
    bar = frame->GetCommandBar()->GetMenuBar()->GetHandle();
    HMENU add = Popup(bar, L"&Add");
    ASSERT_NE(nullptr, add);
    bool grayed = false;
    EXPECT_EQ(0u, EntryText(add, profile_cmd::kAddTimeDistance, &grayed).rfind(L"Time/Distance &Graph", 0));
    EXPECT_TRUE(grayed);
    HMENU data = Popup(bar, L"&Data");
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(L"&Select 'Outings'\tF8", EntryText(data, profile_cmd::kSelectData, &grayed));
    // The command bar shows the popups' titles in their order: the host's,
    // the profile's, the worksheet's and the graph's Edit entries in one
    // Edit menu, the graph's own menu.
    EXPECT_EQ(ButtonTexts(frame->GetCommandBar()->GetHwnd()),
              (std::vector<std::wstring>{L"&File", L"&Edit", L"&View", L"&Layout", L"&Add", L"&Data", L"&Component",
                                         L"&Tools", L"&Help"}));
    EXPECT_EQ(MenuTexts(Popup(bar, L"&Edit")),
              (std::vector<std::wstring>{L"C&ut\tCtrl+X", L"&Copy\tCtrl+C", L"&Paste\tCtrl+V", L"&Delete\tDelete",
                                         L"-", L"&Undo Delete\tCtrl+Z"}));
    const std::vector<std::wstring> component = MenuTexts(Popup(bar, L"&Component"));
    ASSERT_FALSE(component.empty());
    EXPECT_EQ(L"&Properties...\tF5", component.front());
    EXPECT_EQ(L"P&rint...", component.back());

    // The dock windows' state goes into the analysis file.
    ASSERT_TRUE(frame->SaveProject());
    const std::string analysis = ReadBytes(projects.File(L"Spa\\Analysis\\Analysis.vxlanl"));
    EXPECT_NE(std::string::npos, analysis.find("<DockWindows")) << analysis;
    const std::string graphs = ReadBytes(WorkbookFile(L"Graphs"));
    EXPECT_NE(std::string::npos, graphs.find("Id=\"Vexlo.TimeDistance\" Name=\"Speed Trace\"")) << graphs;

    ASSERT_TRUE(frame->CloseCurrentProject(false));
    Pump();
    EXPECT_EQ(nullptr, Popup(frame->GetCommandBar()->GetMenuBar()->GetHandle(), L"&Add"));
}

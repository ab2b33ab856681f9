// The channel dialogs through the real program: after a log is opened in a
// new Circuit project, Tools > Channel Editor, Channel Status, Channel Alias
// Editor and Channel Mappings open over the session, and the mappings' item
// dialog reaches the channel select dialog, which starts with the list
// (the host's default presentation). The Channel Editor and the select
// dialog are saved as channel-editor.png and channel-select.png beside the
// test program.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "ProgramRoad.h"
#include "ScreenPicture.h"

namespace {

// A visible top-level window of this process with exactly that caption.
HWND FindShown(const std::wstring& caption)
{
    open_dialog_answer::Search search{caption.c_str(), nullptr};
    EnumWindows(&open_dialog_answer::FindCaption, reinterpret_cast<LPARAM>(&search));
    wchar_t text[256] = {};
    if (search.found) GetWindowTextW(search.found, text, 256);
    return search.found && caption == text ? search.found : nullptr;
}

HWND ChildOfClass(HWND parent, const wchar_t* className, const wchar_t* text = nullptr)
{
    struct Search {
        const wchar_t* className;
        const wchar_t* text;
        HWND found;
    } search{className, text, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM context) -> BOOL {
            auto* search = reinterpret_cast<Search*>(context);
            wchar_t name[64] = {}, caption[128] = {};
            GetClassNameW(child, name, 64);
            GetWindowTextW(child, caption, 128);
            if (std::wstring(name) != search->className || !IsWindowVisible(child)) return TRUE;
            if (search->text && std::wstring(caption) != search->text) return TRUE;
            search->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Steps run in order on windows of the program as they come up: each waits
// for its window, acts on it and hands over to the next. A timer of the
// UI thread drives them, so they run inside the dialogs' own loops.
class WindowSteps {
public:
    struct Step {
        std::wstring caption;
        std::function<void(HWND)> act;
    };

    explicit WindowSteps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, 100, &WindowSteps::OnTimer);
    }
    ~WindowSteps()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    bool Done() const { return m_next == m_steps.size(); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        WindowSteps* self = s_current;
        if (!self || self->Done() || self->m_acting) return;
        const Step& step = self->m_steps[self->m_next];
        HWND window = FindShown(step.caption);
        if (!window) return;
        // An action may open a dialog whose loop runs this timer again.
        self->m_acting = true;
        ++self->m_next;
        step.act(window);
        self->m_acting = false;
    }

    static inline WindowSteps* s_current = nullptr;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    bool m_acting = false;
};

void Press(HWND dialog, int command)
{
    PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

// The next Tools command, handled once the dialog before it has ended.
void Open(HWND frame, int command)
{
    PostMessageW(frame, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

class ChannelToolsRoad : public ProgramRoad {};

} // namespace

TEST_F(ChannelToolsRoad, TheToolsMenuOpensTheChannelDialogsOnTheOpenLog)
{
    CDelvarSession* session = NewCircuitProject(1200, 900);
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(OpenLogThroughDialog());

    int editorRows = 0, speedRow = -1, quantityRows = 0;
    bool statusShown = false, aliasesShown = false, listShown = false, treeShown = true;
    const std::wstring folder = TestProgramFolder();
    HWND main = frame->GetHwnd();
    WindowSteps steps({
        {L"Channel Editor",
         [&](HWND editor) {
             HWND table = ChildOfClass(editor, L"VxlListView");
             editorRows = table ? static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0)) : 0;
             speedRow = table ? FindItem(table, L"Speed") : -1;
             SavePng(editor, folder + L"\\channel-editor.png");
             Press(editor, IDOK);
             Open(main, profile_cmd::kChannelStatus);
         }},
        {L"Channel Status",
         [&](HWND status) {
             statusShown = true;
             Press(status, IDOK);
             Open(main, profile_cmd::kAliasEditor);
         }},
        {L"Channel Alias Editor",
         [&](HWND aliases) {
             aliasesShown = ChildOfClass(aliases, L"SysTreeView32") || ChildOfClass(aliases, L"VxlTree");
             Press(aliases, IDCANCEL);
             Open(main, profile_cmd::kChannelMappings);
         }},
        {L"Channel Mappings", [](HWND mappings) { PostMessageW(ChildOfClass(mappings, L"VxlButton", L"&Add..."), BM_CLICK, 0, 0); }},
        {L"Channel Map Item Properties",
         [](HWND item) { PostMessageW(ChildOfClass(item, L"VxlBitmapButton"), BM_CLICK, 0, 0); }},
        {L"Select Channel",
         [&](HWND select) {
             HWND list = ChildOfClass(select, L"VxlListView");
             listShown = list && FindItem(list, L"Speed") >= 0;
             treeShown = ChildOfClass(select, L"VxlTree") != nullptr;
             SavePng(select, folder + L"\\channel-select.png");
             Press(select, IDCANCEL);
         }},
        {L"Channel Map Item Properties", [](HWND item) { Press(item, IDCANCEL); }},
        {L"Channel Mappings",
         [&](HWND mappings) {
             Press(mappings, IDCANCEL);
             Open(main, profile_cmd::kUnits);
         }},
        {L"Quantities & Units",
         [&](HWND units) {
             HWND quantities = ChildOfClass(units, L"VxlListView");
             quantityRows = quantities ? static_cast<int>(SendMessageW(quantities, LVM_GETITEMCOUNT, 0, 0)) : 0;
             PostMessageW(units, WM_CLOSE, 0, 0);
         }},
    });
    Open(main, profile_cmd::kChannelEditor);
    EXPECT_TRUE(PumpUntil([&] { return steps.Done(); }, 20000));
    Pump(20);
    EXPECT_GT(editorRows, 2);
    EXPECT_GE(speedRow, 0);
    EXPECT_TRUE(statusShown);
    EXPECT_TRUE(aliasesShown);
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(treeShown);
    // The units of the profile's quantities, as installed.
    EXPECT_GT(quantityRows, 2);
    (void)session;
}

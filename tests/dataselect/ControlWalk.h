#pragma once
// Every control of a dialog of the installed program used once, from outside
// the program, as a user uses it: each check box clicked and clicked back,
// each radio button and push button clicked, each edit typed into and left,
// each list, combo box, tree and slider moved on by a key, each tab shown. After each, the program must
// answer within a bound that tells a freeze from a slow machine; a dialog
// or box the control opens is walked once in its turn and closed with
// Cancel. The dialog is then cancelled and opened again: every control must
// read back as it did before anything was touched.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "InstalledProgram.h"

namespace control_walk {

using namespace installed_program;

// How long the program may take to answer a use of a control: a thread
// stuck longer than this is frozen, even on two loaded cores.
constexpr DWORD kAnswerMs = 15000;
// How long a dialog may take to show once asked for.
constexpr DWORD kShowMs = 60000;
// A bound on the uses of one dialog's controls, so that a dialog whose
// controls keep coming cannot run the test on for good.
constexpr int kMostUses = 300;
// Dialogs opened from dialogs are walked this deep.
constexpr int kDeepest = 2;

inline std::string Printable(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) out += c >= 0x20 && c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The label as a user reads it: without the access key's ampersand and
// anything after a tab.
inline std::wstring Plain(std::wstring text)
{
    text = text.substr(0, text.find(L'\t'));
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    return text;
}

inline std::wstring Lower(std::wstring text)
{
    for (wchar_t& c : text) c = towlower(c);
    return text;
}

// A message sent with a bound; nothing when the window did not answer.
inline std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                                  DWORD milliseconds = kAnswerMs)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, milliseconds, &result)) return std::nullopt;
    return static_cast<LRESULT>(result);
}

inline LRESULT AskOr0(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return Ask(window, message, wParam, lParam).value_or(0);
}

// What a control is to a user, told by its class (the program's controls
// are superclasses of the system's, named after them) and its style.
enum class Sort { CheckBox, Radio, Push, Edit, Combo, ListBox, ListView, Tree, Slider, Tabs, Label, Other };

inline Sort SortOf(HWND control)
{
    const std::wstring name = Lower(ClassOf(control));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    if (name == L"button" || name == L"vxlbutton" || name == L"vxlcheckablebutton" || name == L"vxlbitmapbutton" ||
        name == L"vxlgroupbox") {
        switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return Sort::CheckBox;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return Sort::Radio;
        case BS_GROUPBOX: return Sort::Label;
        default: return Sort::Push;
        }
    }
    if (name == L"edit" || name == L"vxledit" || name == L"richedit20w" || name == L"vxlrichedit") return Sort::Edit;
    if (name == L"combobox" || name.rfind(L"vxlcombobox", 0) == 0) return Sort::Combo;
    if (name == L"listbox" || name == L"vxllistbox") return Sort::ListBox;
    if (name == L"syslistview32" || name == L"vxllistview") return Sort::ListView;
    if (name == L"systreeview32" || name == L"vxltree") return Sort::Tree;
    if (name == L"msctls_trackbar32" || name == L"vxltrackbar") return Sort::Slider;
    if (name == L"systabcontrol32" || name == L"vxltabpanel") return Sort::Tabs;
    if (name == L"static" || name == L"vxlstatic") return Sort::Label;
    return Sort::Other;
}

// The label a user reads for the control: its own text, else the text of
// the label before it.
inline std::wstring LabelOf(HWND control)
{
    const Sort sort = SortOf(control);
    if (sort == Sort::CheckBox || sort == Sort::Radio || sort == Sort::Push) {
        const std::wstring own = Plain(TextOf(control));
        if (!own.empty()) return own;
    }
    for (HWND before = GetWindow(control, GW_HWNDPREV); before; before = GetWindow(before, GW_HWNDPREV)) {
        const Sort previous = SortOf(before);
        if (previous != Sort::Label) continue;
        const std::wstring text = Plain(TextOf(before));
        if (!text.empty()) return text;
    }
    return L"(" + ClassOf(control) + L")";
}

// The state of the control as a user reads it back. Whether it is shown
// is left out: that follows the tab in front, which a dialog may remember.
inline std::wstring StateOf(HWND control)
{
    std::wstring state = IsWindowEnabled(control) ? L"enabled" : L"disabled";
    switch (SortOf(control)) {
    case Sort::CheckBox:
    case Sort::Radio: state += L" check " + std::to_wstring(AskOr0(control, BM_GETCHECK)); break;
    case Sort::Edit: state += L" '" + TextOf(control) + L"'"; break;
    case Sort::Combo:
        state += L" item " + std::to_wstring(AskOr0(control, CB_GETCURSEL)) + L" of " +
                 std::to_wstring(AskOr0(control, CB_GETCOUNT)) + L" '" + TextOf(control) + L"'";
        break;
    case Sort::ListBox:
        state += L" item " + std::to_wstring(AskOr0(control, LB_GETCURSEL)) + L" of " +
                 std::to_wstring(AskOr0(control, LB_GETCOUNT));
        break;
    case Sort::ListView: {
        const int rows = static_cast<int>(AskOr0(control, LVM_GETITEMCOUNT));
        state += L" rows " + std::to_wstring(rows) + L" selected";
        for (int row = -1; (row = static_cast<int>(AskOr0(control, LVM_GETNEXTITEM, row, LVNI_SELECTED))) >= 0 &&
                           row < rows;)
            state += L" " + std::to_wstring(row);
        if (AskOr0(control, LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_CHECKBOXES) {
            state += L" checks ";
            for (int row = 0; row < rows; ++row)
                state += (AskOr0(control, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) == 2 ? L"1" : L"0";
        }
        break;
    }
    case Sort::Tree: state += L" items " + std::to_wstring(AskOr0(control, TVM_GETCOUNT)); break;
    case Sort::Slider: state += L" at " + std::to_wstring(AskOr0(control, TBM_GETPOS)); break;
    default: break;
    }
    return state;
}

// The window's descendants at any depth, in creation order.
inline std::vector<HWND> AllDescendants(HWND parent)
{
    std::vector<HWND> found;
    EnumChildWindows(
        parent,
        [](HWND window, LPARAM context) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The controls a user reaches in the window, at any depth, in creation
// order; the edit and list inside a combo box are the combo box's.
inline std::vector<HWND> ControlsOf(HWND root)
{
    std::vector<HWND> controls;
    for (HWND control : AllDescendants(root)) {
        const std::wstring parent = Lower(ClassOf(GetParent(control)));
        if (parent == L"combobox" || parent.rfind(L"vxlcombobox", 0) == 0) continue;
        if (SortOf(control) == Sort::Label) continue;
        controls.push_back(control);
    }
    return controls;
}

// A property sheet: a tab control and pages among its own children.
inline bool IsPropertySheet(HWND dialog)
{
    return FindWindowExW(dialog, nullptr, WC_TABCONTROLW, nullptr) && FindWindowExW(dialog, nullptr, L"#32770", nullptr);
}

inline int PageCount(HWND dialog)
{
    if (!IsPropertySheet(dialog)) return 1;
    HWND tabs = reinterpret_cast<HWND>(AskOr0(dialog, PSM_GETTABCONTROL));
    return tabs ? static_cast<int>(AskOr0(tabs, TCM_GETITEMCOUNT)) : 1;
}

// The page shown after it is chosen (the dialog itself when it has no
// pages); null when the dialog did not answer.
inline HWND ShowPage(HWND dialog, int page)
{
    if (!IsPropertySheet(dialog)) return dialog;
    if (!Ask(dialog, PSM_SETCURSEL, page, 0)) return nullptr;
    return reinterpret_cast<HWND>(AskOr0(dialog, PSM_GETCURRENTPAGEHWND));
}

// The page's tab label, read into memory lent in the program.
inline std::wstring PageName(DWORD process, HWND dialog, int page)
{
    if (!IsPropertySheet(dialog)) return L"";
    HWND tabs = reinterpret_cast<HWND>(AskOr0(dialog, PSM_GETTABCONTROL));
    struct Query {
        TCITEMW item;
        wchar_t text[128];
    } query{};
    query.item.mask = TCIF_TEXT;
    query.item.cchTextMax = 128;
    if (!tabs || !SendLent<Query>(process, tabs, TCM_GETITEMW, page, query, [](Query& q, char* lent) {
            q.item.pszText = reinterpret_cast<wchar_t*>(lent + offsetof(Query, text));
        }))
        return L"page " + std::to_wstring(page + 1);
    query.text[127] = 0;
    return Plain(query.text);
}

// One control as read back: where it is, what a user calls it, its state.
struct Seen {
    std::wstring key;
    std::wstring label;
    std::wstring state;
};
using Reading = std::vector<Seen>;

// The keys of the controls: class, id, label and how many such came before,
// the same at every opening of the dialog whatever order its tabs' pages
// were made in.
// A control's key once made stays its own while the control lives, so that
// a label the control changes does not make it another. Labels are asked for
// once per control: a dialog is keyed after each use.
inline std::vector<std::wstring> KeysOf(int page, const std::vector<HWND>& controls,
                                        std::map<HWND, std::wstring>* known = nullptr)
{
    std::vector<std::wstring> keys;
    std::map<std::wstring, int> seen;
    for (HWND control : controls) {
        std::wstring key;
        if (known && known->count(control)) {
            key = known->at(control);
        } else {
            key = std::to_wstring(page) + L"/" + ClassOf(control) + L"#" + std::to_wstring(GetDlgCtrlID(control)) +
                  L"/" + LabelOf(control);
            if (known) (*known)[control] = key;
        }
        keys.push_back(key + L"/" + std::to_wstring(seen[key]++));
    }
    return keys;
}

// Each tab of each tab panel shown once, so that pages made when first
// shown exist; the first tab shown again.
inline void ShowEveryTab(HWND root)
{
    for (HWND tabs : AllDescendants(root)) {
        if (SortOf(tabs) != Sort::Tabs) continue;
        const int count = static_cast<int>(AskOr0(tabs, TCM_GETITEMCOUNT));
        for (int i = 0; i < count; ++i) Ask(tabs, WM_KEYDOWN, VK_LEFT, 0);
        for (int i = 1; i < count; ++i) Ask(tabs, WM_KEYDOWN, VK_RIGHT, 0);
        for (int i = 1; i < count; ++i) Ask(tabs, WM_KEYDOWN, VK_LEFT, 0);
    }
}

// Every page's controls read; the first page shown again.
inline Reading ReadOnce(DWORD process, HWND dialog)
{
    Reading reading;
    const int pages = PageCount(dialog);
    for (int page = 0; page < pages; ++page) {
        HWND shown = ShowPage(dialog, page);
        if (!shown) return reading;
        ShowEveryTab(shown);
        const std::vector<HWND> controls = ControlsOf(shown);
        const std::vector<std::wstring> keys = KeysOf(page, controls);
        for (size_t i = 0; i < controls.size(); ++i)
            reading.push_back(
                {keys[i], PageName(process, dialog, page) + L" > " + LabelOf(controls[i]), StateOf(controls[i])});
    }
    if (pages > 1) ShowPage(dialog, 0);
    return reading;
}

inline bool operator==(const Seen& a, const Seen& b)
{
    return a.key == b.key && a.state == b.state;
}

// The dialog read until two readings agree: a page may fill in after it
// shows.
inline Reading Read(DWORD process, HWND dialog)
{
    Reading last = ReadOnce(process, dialog);
    for (int round = 0; round < 20; ++round) {
        if (!Ask(dialog, WM_NULL)) break;
        Reading again = ReadOnce(process, dialog);
        if (again == last) return again;
        last = std::move(again);
    }
    return last;
}

// The differences between two readings, one line each.
inline std::string Differences(const Reading& before, const Reading& after)
{
    std::string lines;
    std::map<std::wstring, const Seen*> was;
    for (const Seen& seen : before) was[seen.key] = &seen;
    std::set<std::wstring> now;
    for (const Seen& seen : after) {
        now.insert(seen.key);
        const auto found = was.find(seen.key);
        if (found == was.end())
            lines += "  new: " + Printable(seen.label) + ": " + Printable(seen.state) + "\n";
        else if (found->second->state != seen.state)
            lines += "  " + Printable(seen.label) + ": was " + Printable(found->second->state) + ", now " +
                     Printable(seen.state) + "\n";
    }
    for (const Seen& seen : before)
        if (!now.count(seen.key)) lines += "  gone: " + Printable(seen.label) + ": " + Printable(seen.state) + "\n";
    return lines;
}

// A command that acts at once by design: its control is not used, since
// Cancel cannot undo it. A null control stands for the whole dialog: its
// controls are used, but Cancel is not expected to undo them.
struct ActsAtOnce {
    const wchar_t* dialog;    // caption's start
    const wchar_t* control;   // label, or null
    const char* reason;
};

// How a dialog is opened: a command posted to the frame, a control used in
// the dialog under it.
struct Opening {
    std::wstring name;
    std::function<void()> open;
};

// Windows that come and go by themselves and ask nothing of the user.
inline bool Passing(HWND window)
{
    const std::wstring name = Lower(ClassOf(window));
    return name == L"tooltips_class32" || name == L"vxlautocomplete" || name == L"combolbox" || name == L"ime";
}

// The walk of one program's dialogs; failures go to the test as they are
// found. Once the program froze or ended it is ended for good and nothing
// more is done: the caller starts the program again.
class Walker {
public:
    // Walked holds the captions of the dialogs walked so far, so that a
    // dialog many controls open is walked once.
    Walker(InstalledProgram& program, std::vector<ActsAtOnce> exceptions, std::set<std::wstring>& walked)
        : m_program(program), m_exceptions(std::move(exceptions)), m_walked(walked)
    {
    }

    // The dialog opened, walked, cancelled, opened again and compared.
    void Walk(const Opening& opening) { Walk(opening, nullptr, 0); }

    // How many controls were used, over every dialog.
    int Uses() const { return m_uses; }

private:
    const ActsAtOnce* ExceptionFor(const std::wstring& caption, const wchar_t* control) const
    {
        for (const ActsAtOnce& exception : m_exceptions) {
            if (caption.rfind(exception.dialog, 0) != 0) continue;
            if (!exception.control && !control) return &exception;
            if (exception.control && control && Plain(exception.control) == Plain(control)) return &exception;
        }
        return nullptr;
    }

    // The top-level windows a use did not bring.
    std::vector<HWND> NewWindows(const std::vector<HWND>& known) const
    {
        std::vector<HWND> found;
        for (HWND window : TopWindows(m_program.Id()))
            if (std::find(known.begin(), known.end(), window) == known.end() && !Passing(window))
                found.push_back(window);
        return found;
    }

    // The program is ended, so that the next walk starts it again and a
    // send still waiting on it returns.
    void Lose(const std::string& what)
    {
        ADD_FAILURE() << what;
        m_lost = true;
        if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, m_program.Id())) {
            TerminateProcess(process, 99);
            WaitForSingleObject(process, kShowMs);
            CloseHandle(process);
        }
    }

    // Whether the program is still there and answering; a failure naming
    // the step when not.
    bool StillAnswers(HWND window, const std::string& step)
    {
        if (m_program.Ended()) {
            Lose(step + ": the program ended");
            return false;
        }
        if (!Ask(IsWindow(window) ? window : m_program.Main(), WM_NULL) && !m_program.Ended()) {
            Lose(step + ": the program froze (no answer in " + std::to_string(kAnswerMs / 1000) + " s)");
            return false;
        }
        if (m_program.Ended()) {
            Lose(step + ": the program ended");
            return false;
        }
        return true;
    }

    // Closes a window the walk did not ask for: Cancel, else No, else its
    // first button; a window that is no dialog is asked to close.
    bool Dismiss(HWND window)
    {
        const auto gone = [&] { return !IsWindow(window) || !IsWindowVisible(window) || m_program.Ended(); };
        if (ClassOf(window) == L"#32768") {
            PostKey(window, VK_ESCAPE);
            return WaitFor(gone, kAnswerMs);
        }
        if (ClassOf(window) != L"#32770") {
            PostMessageW(window, WM_CLOSE, 0, 0);
            return WaitFor(gone, kAnswerMs);
        }
        for (WPARAM command : {WPARAM(IDCANCEL), WPARAM(IDNO)}) {
            PostMessageW(window, WM_COMMAND, command, 0);
            if (WaitFor(gone, kAnswerMs)) return true;
        }
        if (HWND first = FindWindowExW(window, nullptr, L"Button", nullptr)) {
            PostMessageW(window, WM_COMMAND, GetDlgCtrlID(first), 0);
            return WaitFor(gone, kAnswerMs);
        }
        return false;
    }

    // A window of the program's own (its controls are the program's), not
    // a system box or common dialog.
    static bool ProgramDialog(HWND window)
    {
        if (ClassOf(window) != L"#32770") return false;
        for (HWND child : AllDescendants(window))
            if (ClassOf(child).rfind(L"Vxl", 0) == 0) return true;
        return false;
    }

    // The windows a use brought: each program dialog not met before is
    // walked (opened again by the same use), then each is closed.
    void Answer(const std::vector<HWND>& brought, const Opening& again, int depth, const std::string& step)
    {
        for (HWND window : brought) {
            if (m_lost || !IsWindow(window) || !IsWindowVisible(window)) continue;
            const std::wstring caption = TextOf(window);
            if (depth < kDeepest && ProgramDialog(window) && !m_walked.count(caption)) {
                const Opening sub{again.name + L" > " + caption, again.open};
                Walk(sub, window, depth + 1);
                continue;
            }
            if (!Dismiss(window))
                Lose(step + ": '" + Printable(caption) + "' (" + Printable(ClassOf(window)) + ") did not close on Cancel");
        }
    }

    // The message sent from a thread of its own, so that a dialog or box it
    // opens can be answered here while the program is inside it.
    bool Use(HWND control, UINT message, WPARAM wParam, LPARAM lParam, std::vector<HWND> known, const Opening& again,
             int depth, const std::string& step)
    {
        // Set once the program has answered the message: the walk goes on at
        // once, while new windows are looked for in between.
        HANDLE answered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread user([&] {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(control, message, wParam, lParam, SMTO_NORMAL, kShowMs * 5, &result);
            SetEvent(answered);
        });
        ++m_uses;
        // While the use is in hand, each window it brings is answered in turn.
        for (;;) {
            constexpr DWORD kLookMs = 20;
            std::vector<HWND> brought;
            const ULONGLONG end = GetTickCount64() + kAnswerMs;
            bool settled = false;
            while (!settled && GetTickCount64() < end) {
                const bool done = WaitForSingleObject(answered, kLookMs) == WAIT_OBJECT_0;
                brought = NewWindows(known);
                settled = done || !brought.empty() || m_program.Ended();
            }
            if (m_program.Ended()) {
                Lose(step + ": the program ended");
                break;
            }
            if (!settled) {
                Lose(step + ": the program froze (no answer in " + std::to_string(kAnswerMs / 1000) + " s)");
                break;
            }
            if (brought.empty()) break;
            Answer(brought, again, depth, step);
            if (m_lost) break;
            for (HWND window : brought) known.push_back(window);
        }
        user.join();
        CloseHandle(answered);
        if (m_lost) return false;
        if (!StillAnswers(control, step)) return false;
        // A window the use posted for later.
        Answer(NewWindows(known), again, depth, step);
        return !m_lost;
    }

    // The message a user's use of the control amounts to, none when the
    // control offers nothing to change.
    struct Gesture {
        UINT message = 0;
        WPARAM wParam = 0;
        const char* what = "";
    };
    static std::optional<Gesture> GestureFor(HWND control)
    {
        const LONG style = GetWindowLongW(control, GWL_STYLE);
        switch (SortOf(control)) {
        case Sort::CheckBox:
        case Sort::Radio:
        case Sort::Push: return Gesture{BM_CLICK, 0, "clicked"};
        case Sort::Edit:
            if (style & ES_READONLY) return std::nullopt;
            return Gesture{WM_CHAR, L'1', "typed into"};
        case Sort::Combo: {
            const LRESULT count = AskOr0(control, CB_GETCOUNT), at = AskOr0(control, CB_GETCURSEL);
            if (count < 2 && !(count == 1 && at < 0)) return std::nullopt;
            return Gesture{WM_KEYDOWN, WPARAM(at + 1 < count ? VK_DOWN : VK_UP), "moved on"};
        }
        case Sort::ListBox: {
            const LRESULT count = AskOr0(control, LB_GETCOUNT), at = AskOr0(control, LB_GETCURSEL);
            if (count < 2 && !(count == 1 && at < 0)) return std::nullopt;
            return Gesture{WM_KEYDOWN, WPARAM(at + 1 < count ? VK_DOWN : VK_UP), "moved on"};
        }
        case Sort::ListView: {
            const LRESULT count = AskOr0(control, LVM_GETITEMCOUNT);
            const LRESULT at = AskOr0(control, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED);
            if (count < 2 && !(count == 1 && at < 0)) return std::nullopt;
            return Gesture{WM_KEYDOWN, WPARAM(at + 1 < count ? VK_DOWN : VK_UP), "moved on"};
        }
        case Sort::Tree:
            if (AskOr0(control, TVM_GETCOUNT) < 2) return std::nullopt;
            return Gesture{WM_KEYDOWN, VK_DOWN, "moved on"};
        case Sort::Slider: return Gesture{WM_KEYDOWN, VK_RIGHT, "moved on"};
        case Sort::Tabs:
            if (AskOr0(control, TCM_GETITEMCOUNT) < 2) return std::nullopt;
            return Gesture{WM_KEYDOWN, VK_RIGHT, "turned"};
        default: return std::nullopt;
        }
    }

    // The page shown as a user turns to it: leaving a page may ask about
    // what it holds. Null when the program was lost.
    HWND Turn(HWND dialog, int page, int depth, const Opening& opening)
    {
        if (!IsPropertySheet(dialog)) return dialog;
        if (reinterpret_cast<HWND>(AskOr0(dialog, PSM_GETCURRENTPAGEHWND)) !=
            reinterpret_cast<HWND>(AskOr0(dialog, PSM_INDEXTOHWND, page))) {
            const std::string step = Printable(opening.name) + ": page " + std::to_string(page + 1) + " shown";
            if (!Use(dialog, PSM_SETCURSEL, page, 0, TopWindows(m_program.Id()), opening, kDeepest, step))
                return nullptr;
        }
        return reinterpret_cast<HWND>(AskOr0(dialog, PSM_GETCURRENTPAGEHWND));
    }

    // The shown dialog's controls each used once, page by page; a control
    // that shows or enables others is followed by them. False when the
    // dialog could not be kept open or the program was lost.
    bool UseEveryControl(HWND& dialog, const Opening& again, int depth, std::set<std::wstring>& used, bool& closed)
    {
        const std::wstring caption = TextOf(dialog);
        const int pages = PageCount(dialog);
        std::map<HWND, std::wstring> labelled;
        int uses = 0;
        for (int page = 0; page < pages && !m_lost; ++page) {
            for (;;) {
                HWND shown = Turn(dialog, page, depth, again);
                if (!shown) return false;
                const std::wstring pageName = PageName(m_program.Id(), dialog, page);
                // The next control not yet used that a user can reach now:
                // the settings first, then the push buttons, whose commands
                // (Remove, say) may take away what the settings act on.
                HWND next = nullptr;
                std::wstring key;
                const std::vector<HWND> controls = ControlsOf(shown);
                const std::vector<std::wstring> keys = KeysOf(page, controls, &labelled);
                for (size_t n = 0; n < 2 * controls.size() && !next; ++n) {
                    const size_t i = n % controls.size();
                    HWND control = controls[i];
                    if ((SortOf(control) == Sort::Push) != (n >= controls.size())) continue;
                    key = caption + L"|" + keys[i];
                    if (used.count(key) || !IsWindowVisible(control) || !IsWindowEnabled(control)) continue;
                    // The dialog's own ending buttons end the walk, not a use.
                    const int id = GetDlgCtrlID(control);
                    const std::wstring label = Plain(TextOf(control));
                    const bool ending = SortOf(control) == Sort::Push &&
                                        (id == IDOK || id == IDCANCEL || id == IDHELP || label == L"OK" ||
                                         label == L"Cancel" || label == L"Close" || label == L"Apply" || label == L"Help");
                    if (ending || ExceptionFor(caption, LabelOf(control).c_str())) {
                        used.insert(key);
                        continue;
                    }
                    // A list still empty may fill once another control is used.
                    if (!GestureFor(control)) continue;
                    next = control;
                }
                if (!next) break;
                if (SortOf(next) == Sort::Tabs) {
                    // A tab control is turned once per tab, so that every tab's
                    // controls are reached.
                    if (++m_turns[key] + 1 >= AskOr0(next, TCM_GETITEMCOUNT)) used.insert(key);
                } else {
                    used.insert(key);
                }
                const Gesture gesture = *GestureFor(next);
                const std::wstring label = LabelOf(next);
                const std::string step = Printable(again.name) + (pageName.empty() ? "" : " > " + Printable(pageName)) +
                                         " > '" + Printable(label) + "' (" + Printable(ClassOf(next)) + ") " +
                                         gesture.what;
                const bool trace = getenv("VEXLO_CONTROL_TRACE") != nullptr;
                if (trace) std::printf("  %s: %s", step.c_str(), Printable(StateOf(next)).c_str());
                // Typing goes after the text, so that a number stays one.
                if (gesture.message == WM_CHAR) Ask(next, EM_SETSEL, 0x7fffffff, 0x7fffffff);
                const Opening reuse{again.name + L" > " + label, [=] {
                                        if (gesture.message == WM_CHAR)
                                            PostMessageW(next, EM_SETSEL, 0x7fffffff, 0x7fffffff);
                                        PostMessageW(next, gesture.message, gesture.wParam, 0);
                                    }};
                if (!Use(next, gesture.message, gesture.wParam, 0, TopWindows(m_program.Id()), reuse, depth, step))
                    return false;
                // Typing ends with the focus leaving the edit, which many pages
                // take as the end of the change.
                if (gesture.message == WM_CHAR && IsWindow(next) &&
                    !Use(next, WM_KILLFOCUS, 0, 0, TopWindows(m_program.Id()), reuse, depth, step + ", left"))
                    return false;
                // A row of a list with check boxes has its box turned by Space.
                if (SortOf(next) == Sort::ListView && IsWindow(next) &&
                    (AskOr0(next, LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_CHECKBOXES) &&
                    !Use(next, WM_KEYDOWN, VK_SPACE, 0, TopWindows(m_program.Id()), reuse, depth, step + ", row ticked"))
                    return false;
                // A check box is clicked back, so that the controls after it
                // are used with the dialog as it opened: a box's handler often
                // acts only while another box is on.
                if (SortOf(next) == Sort::CheckBox && IsWindow(next) && IsWindowVisible(next) && IsWindowEnabled(next) &&
                    !Use(next, gesture.message, gesture.wParam, 0, TopWindows(m_program.Id()), reuse, depth,
                         step + " back"))
                    return false;
                if (trace) std::printf(" -> %s\n", IsWindow(next) ? Printable(StateOf(next)).c_str() : "gone");
                if (++uses > kMostUses) {
                    ADD_FAILURE() << Printable(again.name) << ": more than " << kMostUses << " controls";
                    return true;
                }
                if (!IsWindow(dialog) || !IsWindowVisible(dialog)) {
                    // A control that ends the dialog: it is opened again and
                    // the walk goes on from the next control.
                    closed = true;
                    ADD_FAILURE() << step << ": the dialog closed";
                    dialog = Open(again);
                    if (!dialog) return false;
                }
            }
        }
        return true;
    }

    // The dialog the opening brings, once it shows; null (and a failure)
    // when none does.
    HWND Open(const Opening& opening)
    {
        const std::vector<HWND> known = TopWindows(m_program.Id());
        opening.open();
        std::vector<HWND> brought;
        WaitFor(
            [&] {
                brought = NewWindows(known);
                return !brought.empty() || m_program.Ended();
            },
            kShowMs);
        if (brought.empty()) {
            if (StillAnswers(m_program.Main(), Printable(opening.name)))
                ADD_FAILURE() << Printable(opening.name) << ": no dialog opened";
            return nullptr;
        }
        return brought.front();
    }

    bool Cancel(HWND dialog, const std::string& step)
    {
        if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return true;
        if (Dismiss(dialog)) return true;
        if (!StillAnswers(dialog, step)) return false;
        Lose(step + ": the dialog did not close on Cancel");
        return false;
    }

    // The dialog shown (by the opening, or already), walked, cancelled,
    // opened again and compared.
    void Walk(const Opening& again, HWND shown, int depth)
    {
        if (m_lost) return;
        HWND dialog = shown ? shown : Open(again);
        if (!dialog) return;
        const std::wstring caption = TextOf(dialog);
        m_walked.insert(caption);
        const std::string name = Printable(again.name);
        // A program dialog's controls are read and used; a system dialog
        // (printing, files, colours) only opens and cancels.
        if (!ProgramDialog(dialog) && !IsPropertySheet(dialog)) {
            Cancel(dialog, name);
            return;
        }
        const Reading before = Read(m_program.Id(), dialog);
        std::set<std::wstring> used;
        bool closed = false;
        if (!UseEveryControl(dialog, again, depth, used, closed)) {
            if (!m_lost && IsWindow(dialog)) Cancel(dialog, name);
            return;
        }
        if (!Cancel(dialog, name + ": Cancel")) return;
        if (closed) return;
        HWND reopened = Open(again);
        if (!reopened) return;
        const std::string differences = Differences(before, Read(m_program.Id(), reopened));
        if (!ExceptionFor(caption, nullptr)) {
            EXPECT_TRUE(differences.empty()) << name << ": Cancel did not leave the settings as they were:\n"
                                             << differences;
        }
        Cancel(reopened, name + ": Cancel after reading back");
    }

    InstalledProgram& m_program;
    std::vector<ActsAtOnce> m_exceptions;
    std::set<std::wstring>& m_walked;
    std::map<std::wstring, int> m_turns;
    bool m_lost = false;
    int m_uses = 0;
};

} // namespace control_walk

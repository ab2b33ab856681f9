// Text, number, spin and path edits as real windows: typed characters and
// pasted texts checked and undone with their reasons, numbers formatted,
// validated against their ranges, stepped by the up-down control.

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <functional>
#include <iterator>
#include <string>

#include "ControlHost.h"
#include "UiTestWindows.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlFloatEdit.h"
#include "ui/controls/VxlFloatSpinEdit.h"
#include "ui/controls/VxlIntEdit.h"
#include "ui/controls/VxlIntSpinEdit.h"
#include "ui/controls/VxlPathEdit.h"

namespace {

// Drives the edits mostly with sent messages, which are handled before SendMessageW returns, so
// results can be checked on the next line without pumping. Small helpers type, step, select and
// read the window text, and event probes count what the edits raise. The recurring path is a
// change to the window text, its check by the edit, then either acceptance or a return to the last
// accepted text. Validation and value reading are also tested on edits that have no window. Spin
// edits add a separate up-down window, found through its buddy, whose whole-number position must
// agree with the text.
std::wstring TextOf(HWND hwnd)
{
    // GetWindowTextW cuts the text at 511 characters and a terminator, far above the texts used
    // here.
    wchar_t text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

// Sends the characters without key-down messages. Control characters work too: '\b' deletes, '\r'
// is Enter and 0x16 is Ctrl+V.
void Type(HWND hwnd, const std::wstring& characters)
{
    for (wchar_t ch : characters) SendMessageW(hwnd, WM_CHAR, ch, 1);
}

// Returns false when the clipboard can't be opened, as when another program holds it, so that a
// test can skip instead of failing.
bool PutOnClipboard(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    // Counts the terminator, which CF_UNICODETEXT needs: "42" takes 3 characters, 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    // SetClipboardData requires movable memory, which must be locked to get a pointer for the
    // copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool put = false;
    if (memory) {
        memcpy(GlobalLock(memory), text.c_str(), bytes);
        GlobalUnlock(memory);
        put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        // On success the system owns the memory and it must not be freed here; after a failure it
        // is still ours.
        if (!put) GlobalFree(memory);
    }
    CloseClipboard();
    return put;
}

// The up-down control is a sibling of the edit, not its child. The parent may hold several, so
// each is asked for its buddy. Returns null when none belongs to this edit.
HWND UpDownOf(HWND edit)
{
    for (HWND child = FindWindowExW(GetParent(edit), nullptr, UPDOWN_CLASSW, nullptr); child;
         child = FindWindowExW(GetParent(edit), child, UPDOWN_CLASSW, nullptr)) {
        if (reinterpret_cast<HWND>(SendMessageW(child, UDM_GETBUDDY, 0, 0)) == edit) return child;
    }
    return nullptr;
}

// One step of the up-down control from the keyboard, as the user presses the
// arrow key in the edit.
void Step(HWND edit, WPARAM arrow)
{
    SendMessageW(edit, WM_KEYDOWN, arrow, 1);
    // The top two bits mark a key that was down and is now being released; the low part is a
    // repeat count of 1.
    SendMessageW(edit, WM_KEYUP, arrow, static_cast<LPARAM>(0xC0000001));
}

TEST(VxlFloatEdit, FormatsTheValueAndItsBrackets)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlFloatEdit(3));
    host.Show();
    HWND hwnd = edit->GetHwnd();
    edit->SetValue(2.5f);
    EXPECT_EQ(TextOf(hwnd), L"2.500");
    edit->SetBracketed(true);
    EXPECT_EQ(TextOf(hwnd), L"(2.500)");
    EXPECT_FLOAT_EQ(edit->GetValue(), 2.5f);
    EXPECT_EQ(edit->GetText(), L"2.500");
    // Selections count in the window text, brackets included.
    tstring selected;
    // The text "(2.500)" has 7 characters, so this puts the caret behind the closing bracket with
    // nothing selected.
    SendMessageW(hwnd, EM_SETSEL, 7, 7);
    EXPECT_EQ(edit->GetSelectedText(selected), L"");
    // Selects all 7 characters, yet the selected text comes back without the brackets, as GetText
    // does.
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    EXPECT_EQ(edit->GetSelectedText(selected), L"2.500");
    edit->SetBracketed(false);
    EXPECT_EQ(TextOf(hwnd), L"2.500");

    // The 3 given to the constructor now counts significant digits instead of decimals, so
    // 1234.5678 is rounded to 1230.
    edit->SetSignificantDigits(true);
    edit->SetValue(1234.5678f);
    EXPECT_EQ(TextOf(hwnd), L"1230");
    // SetDecimalPlaces sets the number of significant digits in this mode. With 6 of them 0.05
    // shows no trailing zeros.
    edit->SetDecimalPlaces(6);
    edit->SetValue(0.05f);
    EXPECT_EQ(TextOf(hwnd), L"0.05");
}

TEST(VxlEdits, TypedCharactersAreCheckedOneByOne)
{
    ControlHost host;
    auto* plain = host.Add(new CVxlEdit, 0, 0);
    auto* real = host.Add(new CVxlFloatEdit(2), 0, 1);
    auto* whole = host.Add(new CVxlIntEdit, 0, 2);
    host.Show();
    struct Case {
        CVxlEdit* edit;
        const wchar_t* typed;
        const wchar_t* shown;
    };
    // Refused characters are dropped and typing goes on: "-1a.5e" loses 'a' and 'e' and leaves
    // "-1.5". In "12\b3" the backspace passes the check and removes the 2, leaving "13".
    const Case cases[] = {
        {plain, L"a1.-", L"a1.-"},   {real, L"-1a.5e", L"-1.5"}, {whole, L"+12.x", L"+12"},
        {real, L"12\b3", L"13"},     {whole, L"7 8", L"78"},
    };
    for (const Case& c : cases) {
        // The same edits serve several cases, so each case starts from an empty text.
        c.edit->Clear();
        Type(c.edit->GetHwnd(), c.typed);
        EXPECT_EQ(TextOf(c.edit->GetHwnd()), c.shown) << "typed " << c.typed;
        EXPECT_EQ(c.edit->GetText(), c.shown);
    }

    tstring message;
    EXPECT_FALSE(real->IsValidChar(L'a', message));
    EXPECT_EQ(message, L"Valid characters are 0 - 9, +, - and .");
    // An int edit refuses the decimal point and its message leaves it out, unlike the float
    // edit's.
    EXPECT_FALSE(whole->IsValidChar(L'.', message));
    EXPECT_EQ(message, L"Valid characters are 0 - 9, + and -");
    EXPECT_TRUE(plain->IsValidChar(L'.', message));
}

TEST(VxlEdits, NumberEditsRefuseTheClipboardShortcuts)
{
    ControlHost host;
    auto* plain = host.Add(new CVxlEdit, 0, 0);
    auto* real = host.Add(new CVxlFloatEdit(2), 0, 1);
    host.Show();
    if (!PutOnClipboard(host.GetHwnd(), L"42")) GTEST_SKIP() << "no clipboard";
    // The character Ctrl+V types: V is the 22nd letter, and 22 is 0x16.
    const wchar_t ctrlV = 0x16;
    Type(plain->GetHwnd(), std::wstring(1, ctrlV));
    EXPECT_EQ(TextOf(plain->GetHwnd()), L"42");
    // Ctrl+V arrives as a control character, which a number edit refuses.
    Type(real->GetHwnd(), std::wstring(1, ctrlV));
    EXPECT_EQ(TextOf(real->GetHwnd()), L"");
    // Pasting through the edit's own command goes through the change check.
    SendMessageW(real->GetHwnd(), WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf(real->GetHwnd()), L"42");
}

TEST(VxlEdits, ARefusedChangeIsUndone)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlFloatEdit(3));
    host.Show();
    HWND hwnd = edit->GetHwnd();
    // Set before the probe is attached, so this change is not counted. It also gives the text that
    // the first refusal goes back to.
    edit->SetValue(1.5f);
    EventProbe changes;
    edit->ChangeEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));

    // A text put into the window (a paste, another program) with letters.
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"12ab"));
    EXPECT_EQ(TextOf(hwnd), L"1.500");
    EXPECT_EQ(edit->GetText(), L"1.500");
    EXPECT_EQ(changes.calls, 1);   // the restore's own change is not checked again

    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-7.25"));
    // One call for the refused text and one for this accepted one.
    EXPECT_EQ(changes.calls, 2);
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"x"));
    // The accepted text comes back as it was given, not reformatted to "-7.250".
    EXPECT_EQ(TextOf(hwnd), L"-7.25");

    // A read-only or disabled edit takes whatever it is given.
    edit->m_readOnly = true;
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"n/a"));
    EXPECT_EQ(TextOf(hwnd), L"n/a");
}

TEST(VxlEdits, ARefusedFirstChangeRestoresTheStartingText)
{
    ControlHost host;
    auto* real = host.Add(new CVxlFloatEdit(2), 0, 0);
    auto* whole = host.Add(new CVxlIntEdit, 0, 1);
    auto* plain = host.Add(new CVxlEdit, 0, 2);
    host.Show();
    for (CVxlEdit* edit : {static_cast<CVxlEdit*>(real), static_cast<CVxlEdit*>(whole), plain})
        SendMessageW(edit->GetHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"?"));
    // Nothing has been accepted yet, so a number edit goes back to zero in its own format: two
    // decimals here, none for the int edit. The plain edit has no check and keeps the question
    // mark.
    EXPECT_EQ(TextOf(real->GetHwnd()), L"0.00");
    EXPECT_EQ(TextOf(whole->GetHwnd()), L"0");
    EXPECT_EQ(TextOf(plain->GetHwnd()), L"?");
}

// One row of the validation table. The message is compared in valid cases too, where it must stay
// empty.
struct ValidationCase {
    const char* name;
    int kind;   // 0 float (3 decimals), 1 float in significant digits, 2 int
    const wchar_t* text;
    bool readOnly;
    bool ranged;   // float 0 to 100, int 1 to 10
    bool valid;
    const wchar_t* message;
};

// Runs without windows: ValidateText works from the stored text alone. The range message prints
// its limits in the edit's own format, so the float edit shows 0.000 and 100.000 and the int edit
// 1 and 10.
TEST(VxlEdits, ValidateTextSaysWhy)
{
    // Rows that are easy to get wrong: an empty float is invalid with fixed decimals but valid in
    // significant digits. Read-only exempts a float edit from the check but not an int edit. A
    // leading plus sign is accepted, and the upper limit 10 belongs to the range.
    const ValidationCase cases[] = {
        {"float in range", 0, L"99.5", false, true, true, L""},
        {"float above range", 0, L"150", false, true, false,
         L"Invalid data value. Data must be within the range of 0.000 and 100.000"},
        {"float below range", 0, L"-0.5", false, true, false,
         L"Invalid data value. Data must be within the range of 0.000 and 100.000"},
        {"float without range", 0, L"-5", false, false, true, L""},
        {"float zero", 0, L"0", false, false, true, L""},
        {"float empty", 0, L"", false, false, false, L"Invalid format"},
        {"float letters after a number", 0, L"1e5", false, false, false, L"Valid characters are 0 - 9, +, - and ."},
        {"float read-only", 0, L"abc", true, false, true, L""},
        {"significant digits empty", 1, L"", false, false, true, L""},
        {"int empty", 2, L"", false, false, false, L"Invalid format"},
        {"int hexadecimal", 2, L"0x1F", false, false, false, L"Invalid characters"},
        {"int above range", 2, L"11", false, true, false,
         L"Invalid data value. Data must be within the range of 1 and 10"},
        {"int in range", 2, L"+10", false, true, true, L""},
        {"int read-only", 2, L"abc", true, false, false, L"Invalid format"},
    };
    for (const ValidationCase& c : cases) {
        // New edits for each row keep a range or mode from carrying over into the next.
        CVxlFloatEdit real(3);
        CVxlIntEdit whole;
        CVxlEdit* edit = &real;
        if (c.kind == 2) {
            edit = &whole;
            if (c.ranged) whole.SetRange(1, 10);
        } else {
            real.SetSignificantDigits(c.kind == 1);
            if (c.ranged) real.SetRange(0.0f, 100.0f);
        }
        edit->m_readOnly = c.readOnly;
        edit->SetText(c.text);
        tstring message;
        EXPECT_EQ(edit->ValidateText(message), c.valid) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
}

// Reading a value is more lenient than validating it: "0x1F" reads as 31 here, though ValidateText
// refuses it for its characters.
TEST(VxlEdits, ValueReadsOfNumberEdits)
{
    CVxlIntEdit whole;
    whole.SetText(L"0x1F");
    EXPECT_EQ(whole.GetValue(), 31);
    // A leading zero makes the number octal, so "010" is 8 and not 10.
    whole.SetText(L"010");
    EXPECT_EQ(whole.GetValue(), 8);
    whole.SetText(L"");
    // An int edit answers 0 for a text it can't read, so 0 alone doesn't tell a typed zero from an
    // empty edit.
    EXPECT_EQ(whole.GetValue(), 0);
    whole.SetText(L"abc");
    EXPECT_EQ(whole.GetValue(), 0);

    CVxlFloatEdit real(3);
    real.SetText(L"");
    // With fixed decimals an empty float text throws, so callers must validate first or catch.
    EXPECT_THROW(real.GetValue(), tstring::bad_format_exception);
    // Turning the brackets on fails the same way on an empty text, and the flag must not be left
    // set behind the exception.
    EXPECT_THROW(real.SetBracketed(true), tstring::bad_format_exception);
    EXPECT_FALSE(real.IsBracketed());
    // In significant digits an empty text counts as 0, in line with ValidateText accepting it.
    real.SetSignificantDigits(true);
    EXPECT_FLOAT_EQ(real.GetValue(), 0.0f);
}

TEST(VxlEdits, AFailedValidationSelectsTheText)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlFloatEdit(3));
    edit->SetRange(0.0f, 100.0f);
    host.Show();
    edit->SetText(L"150");
    // Puts the caret inside the text with nothing selected, so that the full selection found below
    // must come from ValidateText.
    SendMessageW(edit->GetHwnd(), EM_SETSEL, 1, 1);
    tstring message;
    EXPECT_FALSE(edit->ValidateText(message));
    // Starts with values that are wrong for both ends, so an unanswered message would fail the
    // checks.
    DWORD start = 9, end = 9;
    SendMessageW(edit->GetHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 3u);
    tstring selected;
    EXPECT_EQ(edit->GetSelectedText(selected), L"150");
    SendMessageW(edit->GetHwnd(), EM_SETSEL, 1, 2);
    EXPECT_EQ(edit->GetSelectedText(selected), L"5");
}

TEST(VxlEdits, EnterEscapeAndTabInDialogs)
{
    ControlHost host;
    auto* single = host.Add(new CVxlEdit, 0, 0);
    auto* multi = host.Add(new CVxlEdit, 0, 1);
    single->m_wantReturn = true;
    multi->m_multiLine = true;
    EventProbe returns;
    single->ReturnEvent.SetHandler(MakeEventHandler(&returns, &EventProbe::OnEvent));
    host.Show();
    // Asks the way the dialog manager does, with the pending key message in lParam. The edit's
    // answer decides whether the key goes to it or to the dialog.
    const auto code = [](CVxlEdit* edit, WPARAM key) {
        MSG asked{edit->GetHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        return SendMessageW(edit->GetHwnd(), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&asked));
    };
    // With m_wantReturn set, the one-line edit claims Enter and Escape from the dialog.
    EXPECT_EQ(code(single, VK_RETURN), DLGC_WANTALLKEYS);
    EXPECT_EQ(code(single, VK_ESCAPE), DLGC_WANTALLKEYS);
    // The multi-line edit claims neither Escape nor a plain Tab, so Escape can still close a
    // dialog and Tab can move on.
    EXPECT_EQ(code(multi, VK_ESCAPE), 0);
    EXPECT_EQ(code(multi, VK_TAB), 0);

    // The table holds the key states of this thread. It is read first so that writing it back
    // changes the Control key alone.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as held down.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    EXPECT_NE(code(multi, VK_TAB), 0);   // Ctrl+Tab reaches the edit
    // Control has to be released again, or the keys sent further down would count as pressed with
    // it.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);

    // Enter becomes the return event instead of a line or the dialog's OK.
    Type(single->GetHwnd(), L"abc\r");
    // The '\r' raised the event once and added nothing to the text.
    EXPECT_EQ(returns.calls, 1);
    EXPECT_EQ(TextOf(single->GetHwnd()), L"abc");
    MSG enter{single->GetHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    // The dialog manager would turn Enter into a command to the host if the edit did not claim the
    // key; the empty command list shows that it did.
    IsDialogMessageW(host.GetHwnd(), &enter);
    EXPECT_TRUE(host.commands.empty());
    // Asked without a key message, the edit must not claim all keys.
    EXPECT_EQ(SendMessageW(single->GetHwnd(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
}

namespace {

DWORD_PTR SelectionOf(HWND edit)
{
    // Start above end can't be a real selection, so a message that goes unanswered shows up in the
    // comparison.
    DWORD start = 1, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // Packs both ends into one value to compare with MAKELONG; this holds for positions below
    // 65536.
    return MAKELONG(start, end);
}

// Ctrl+A as the keyboard gives it: the key down with Control held, then the
// character it types.
void PressCtrlA(HWND edit)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(edit, WM_KEYDOWN, 'A', 1);
    // Ctrl+A types character 1. It is sent as well because an edit that acted on the key down
    // could still insert it or beep.
    SendMessageW(edit, WM_CHAR, 1, 1);
    SendMessageW(edit, WM_KEYUP, 'A', static_cast<LPARAM>(0xC0000001));
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
}

// Three presses at one place as the mouse gives them: the second is the
// double click.
void TripleClick(HWND edit, int x, int y)
{
    const LPARAM place = MAKELPARAM(x, y);
    // Windows reports the third press as a plain button down, so the edit has to recognise the
    // triple click itself.
    for (UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}) {
        SendMessageW(edit, press, MK_LBUTTON, place);
        SendMessageW(edit, WM_LBUTTONUP, 0, place);
    }
}

} // namespace

// Ctrl+A selects the whole text and types nothing; a triple click selects
// the whole text of a one-line edit and the clicked line of a multi-line
// one, and leaves the text as it was.
TEST(VxlEdits, CtrlAAndATripleClickSelect)
{
    ControlHost host(400, 300, true);
    auto* single = host.Add(new CVxlEdit, 0, 0);
    auto* multi = host.Add(new CVxlEdit, 0, 1);
    multi->m_multiLine = true;
    // Makes the edit tall enough to show both lines, so the second one can be clicked.
    multi->m_defaultCY.Assign(80);
    host.Show();
    const std::wstring name = L"Turn 1 Entry";
    SetWindowTextW(single->GetHwnd(), name.c_str());
    SetWindowTextW(multi->GetHwnd(), L"1:24.367\r\n1:23.976");

    // A caret in the middle, with nothing selected, leaves the whole selection to Ctrl+A.
    SendMessageW(single->GetHwnd(), EM_SETSEL, 3, 3);
    PressCtrlA(single->GetHwnd());
    EXPECT_EQ(SelectionOf(single->GetHwnd()), MAKELONG(0, name.size()));
    EXPECT_EQ(TextOf(single->GetHwnd()), name);

    SendMessageW(single->GetHwnd(), EM_SETSEL, 0, 0);
    TripleClick(single->GetHwnd(), 12, 5);
    EXPECT_EQ(SelectionOf(single->GetHwnd()), MAKELONG(0, name.size()));
    EXPECT_EQ(TextOf(single->GetHwnd()), name);

    // The second line's place: where its first character shows.
    const auto second = static_cast<DWORD>(SendMessageW(multi->GetHwnd(), EM_POSFROMCHAR, 10, 0));
    // A few pixels right of and below the character's corner, so the presses land inside the
    // second line.
    TripleClick(multi->GetHwnd(), LOWORD(second) + 4, HIWORD(second) + 3);
    // The first line takes 8 characters and its line break 2, so the second runs from 10 to 18.
    // The selection leaves out the first line and the break.
    EXPECT_EQ(SelectionOf(multi->GetHwnd()), MAKELONG(10, 18));
}

TEST(VxlEdits, EventsOfTheWindow)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlEdit);
    EventProbe enabled, disabled, chars, doubleClicks, focus, updates;
    edit->EnableEvent.SetHandler(MakeEventHandler(&enabled, &EventProbe::OnEvent));
    edit->DisableEvent.SetHandler(MakeEventHandler(&disabled, &EventProbe::OnEvent));
    edit->CharEvent.SetHandler(MakeEventHandler(&chars, &EventProbe::OnEvent));
    edit->DblClkEvent.SetHandler(MakeEventHandler(&doubleClicks, &EventProbe::OnEvent));
    edit->SetFocusEvent.SetHandler(MakeEventHandler(&focus, &EventProbe::OnEvent));
    edit->UpdateEvent.SetHandler(MakeEventHandler(&updates, &EventProbe::OnEvent));
    host.Show();
    HWND hwnd = edit->GetHwnd();
    EXPECT_EQ(enabled.calls, 1);   // at creation

    Type(hwnd, L"ab");
    EXPECT_EQ(chars.calls, 2);
    EXPECT_EQ(chars.b, L'b');
    // A handler that answers 1 keeps the character from the edit, so the "c" below never shows.
    chars.answer = 1;   // consumed
    Type(hwnd, L"c");
    EXPECT_EQ(TextOf(hwnd), L"ab");
    // How many updates Windows sends is not fixed here, just that they come through.
    EXPECT_GT(updates.calls, 0);

    // Sent straight to the window, so the test does not depend on the host being in the
    // foreground.
    SendMessageW(hwnd, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(focus.calls, 1);

    // A double click the handlers answer 0 to does not select the word.
    SendMessageW(hwnd, EM_SETSEL, 0, 0);
    SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(doubleClicks.calls, 1);
    DWORD start = 0, end = 0;
    SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end, 0u);

    edit->SetEnabled(false);
    EXPECT_EQ(disabled.calls, 1);
    edit->SetEnabled(true);
    // The second call: the first came when the window was created.
    EXPECT_EQ(enabled.calls, 2);

    // The label never reaches an edit's text.
    edit->SetLabel(L"Name");
    EXPECT_EQ(TextOf(hwnd), L"ab");
}

namespace {

// A handler for the user's changes that writes the edit's text again, as a
// page fills its controls from what was typed.
struct Rewriter {
    CVxlEdit* edit = nullptr;
    int calls = 0;
    int OnEdited(INT_PTR, INT_PTR, INT_PTR)
    {
        ++calls;
        // Writing the text raises the change event again from inside its own handler. Without the
        // filter put around the handler this would go on calling itself.
        edit->SetText(L"filled");
        return 0;
    }
};

} // namespace

// A text the program sets is a change of the program's; typing and a step
// of the up-down control are the user's. A handler for the user's changes
// that writes the edit is not called back by its own write.
TEST(VxlEdits, AChangeSaysWhetherTheUserOrTheProgramMadeIt)
{
    ControlHost host;
    auto* plain = host.Add(new CVxlEdit, 0, 0);
    auto* real = host.Add(new CVxlFloatEdit(2), 0, 1);
    auto* spin = host.Add(new CVxlFloatSpinEdit, 0, 2);
    host.Show();
    // Each change is a function run after its probe is attached, so filling the table changes
    // nothing. Setting a value or text counts as the program's; typed characters and arrow steps
    // count as the user's.
    const struct Case {
        CVxlEdit* edit;
        std::function<void()> change;
        INT_PTR origin;
    } cases[] = {
        {plain, [&] { plain->SetText(L"set"); }, CVxlEdit::kProgramChange},
        {plain, [&] { Type(plain->GetHwnd(), L"x"); }, CVxlEdit::kUserChange},
        {real, [&] { real->SetValue(2.5f); }, CVxlEdit::kProgramChange},
        {real, [&] { Type(real->GetHwnd(), L"7"); }, CVxlEdit::kUserChange},
        {spin, [&] { spin->SetValue(0.5f); }, CVxlEdit::kProgramChange},
        {spin, [&] { Step(spin->GetHwnd(), VK_UP); }, CVxlEdit::kUserChange},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EventProbe changes;
        c.edit->ChangeEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
        c.change();
        // One action gives one event, also for the spin edit, where the text and the up-down
        // position both move.
        EXPECT_EQ(1, changes.calls) << "case " << i;
        EXPECT_EQ(c.origin, changes.b) << "case " << i;
        // The probe ends with this pass of the loop, so the edit must let go of the handler that
        // points to it.
        c.edit->ChangeEvent.Clear();
    }

    Rewriter rewriter{plain};
    plain->ChangeEvent.SetHandler(ForUserChanges(MakeEventHandler(&rewriter, &Rewriter::OnEdited)));
    plain->SetText(L"from the program");
    // The filter holds back the program's change, so the text stands and the handler is not run.
    EXPECT_EQ(0, rewriter.calls);
    Type(plain->GetHwnd(), L"y");
    // Typing runs the handler once. Its own SetText is a program change and is filtered out, which
    // ends the chain after one call.
    EXPECT_EQ(1, rewriter.calls);
    EXPECT_EQ(L"filled", TextOf(plain->GetHwnd()));
}

TEST(VxlEdits, TextAndPropertiesBeforeAndAfterTheWindow)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlEdit);
    // Text, limit and alignment are given before any window exists; the edit has to keep them and
    // apply them at creation.
    edit->SetText(L"kept");
    edit->m_maxChars.SetFromInt(6);
    edit->m_justify.SetFromInt(1);
    host.Show();
    HWND hwnd = edit->GetHwnd();
    EXPECT_EQ(TextOf(hwnd), L"kept");
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 6);
    const auto style = [&] { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); };
    EXPECT_EQ(style() & ES_RIGHT, static_cast<DWORD>(ES_RIGHT));
    EXPECT_NE(style() & ES_AUTOHSCROLL, 0u);
    EXPECT_NE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    // From here on the window exists, so each property has to reach it at once.
    edit->m_readOnly = true;
    EXPECT_NE(style() & ES_READONLY, 0u);
    edit->m_numeric = true;
    EXPECT_NE(style() & ES_NUMBER, 0u);
    edit->m_maxChars = 3;
    EXPECT_EQ(SendMessageW(hwnd, EM_GETLIMITTEXT, 0, 0), 3);

    // "typed" has 5 characters against a limit of 3: the limit and the read-only style bind the
    // user's typing, not WM_SETTEXT.
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed"));
    edit->DestroyWindow();
    // The text was changed in the window alone, so it must be fetched before the window goes, and
    // the new window starts from it.
    EXPECT_EQ(edit->GetText(), L"typed");
    edit->Create();
    EXPECT_EQ(TextOf(edit->GetHwnd()), L"typed");
}

// A text selected whole before the layout gave the edit its width (as a
// dialog's OnInitDialog does) was scrolled to keep the caret at its end in
// view; once the edit is wide enough for all of it, it shows from its first
// character, still selected whole. A text too long for the edit keeps its
// end, where the caret is, in view.
TEST(VxlEdits, ATextSelectedBeforeTheLayoutShowsFromItsStartOnceItFits)
{
    const struct Case {
        const wchar_t* text;
        bool fits;
    } cases[] = {
        {L"Worksheet (2)", true},
        {L"A name far too long to be shown whole in an edit two hundred pixels wide", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(test.text)));
        ControlHost host(400, 100);
        auto* edit = host.Add(new CVxlEdit);
        host.Show();
        HWND hwnd = edit->GetHwnd();
        // Width 0 stands for the time before the layout, when no character fits and selecting all
        // scrolls the text.
        MoveWindow(hwnd, 0, 0, 0, 20, FALSE);
        edit->SetText(test.text);
        SendMessageW(hwnd, EM_SETSEL, 0, -1);
        // The widening is the step under test: it has to bring the scroll position back without
        // touching the selection.
        MoveWindow(hwnd, 0, 0, 200, 20, TRUE);
        // For a one-line edit: the index of the first character in view.
        const LRESULT first = SendMessageW(hwnd, EM_GETFIRSTVISIBLELINE, 0, 0);
        const int length = static_cast<int>(wcslen(test.text));
        DWORD start = 1, end = 0;
        SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(end, static_cast<DWORD>(length));
        if (test.fits) {
            EXPECT_EQ(first, 0);
        } else {
            EXPECT_GT(first, 0);
            RECT box{};
            SendMessageW(hwnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&box));
            const LRESULT last = SendMessageW(hwnd, EM_POSFROMCHAR, static_cast<WPARAM>(length - 1), 0);
            // The position is signed, hence the cast to short. The last character starting left of
            // the text area's right edge shows that the end is in view.
            EXPECT_LT(static_cast<short>(LOWORD(last)), box.right);
        }
    }
}

TEST(VxlFloatSpinEdit, StepsWithinTheRange)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlFloatSpinEdit);
    EventProbe spins;
    edit->SpinEvent.SetHandler(MakeEventHandler(&spins, &EventProbe::OnEvent));
    host.Show();
    HWND hwnd = edit->GetHwnd();
    // The control counts in whole numbers, one per thousandth at three decimals: 0.502 is position
    // 502.
    HWND upDown = UpDownOf(hwnd);
    ASSERT_NE(upDown, nullptr);
    // The whole float range does not fit the control: it is held at its ends.
    int lower = 0, upper = 0;
    SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    EXPECT_EQ(lower, INT_MIN);
    EXPECT_EQ(upper, INT_MAX);

    edit->SetRange(0.0f, 1.0f);
    edit->SetValue(0.999f);
    // From 0.999 one step of 0.001 reaches the upper limit 1; the next must stay there.
    Step(hwnd, VK_UP);
    EXPECT_EQ(TextOf(hwnd), L"1.000");
    Step(hwnd, VK_UP);
    EXPECT_EQ(TextOf(hwnd), L"1.000");
    // A step that is held at the limit still raises the spin event.
    EXPECT_EQ(spins.calls, 2);

    edit->SetValue(0.5f);
    Step(hwnd, VK_UP);
    Step(hwnd, VK_UP);
    EXPECT_EQ(TextOf(hwnd), L"0.502");
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, 0), 502);
    Step(hwnd, VK_DOWN);
    EXPECT_EQ(TextOf(hwnd), L"0.501");

    // With a step set, one arrow press moves by 0.5 instead of 0.001, so two presses cross the
    // whole range.
    edit->SetStep(0.5f);
    edit->SetValue(0.0f);
    Step(hwnd, VK_UP);
    EXPECT_EQ(TextOf(hwnd), L"0.500");
    Step(hwnd, VK_UP);
    EXPECT_EQ(TextOf(hwnd), L"1.000");
    Step(hwnd, VK_DOWN);
    EXPECT_EQ(TextOf(hwnd), L"0.500");

    // Typing moves the control's position with the text.
    edit->ClearStep();
    edit->Clear();
    Type(hwnd, L"0.25");
    EXPECT_EQ(SendMessageW(upDown, UDM_GETPOS32, 0, 0), 250);
    Step(hwnd, VK_UP);
    // Without the set step the arrow moves by 0.001 again, starting from the typed 0.25.
    EXPECT_EQ(TextOf(hwnd), L"0.251");
}

TEST(VxlFloatSpinEdit, ATextThatIsNoNumberDoesNotStopTheWindow)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlFloatSpinEdit);
    // Allowed characters, yet no number. It is set before the window exists, so creation has to
    // cope with a text it can't read.
    edit->SetText(L".");
    host.Show();
    ASSERT_NE(edit->GetHwnd(), nullptr);
    EXPECT_EQ(TextOf(edit->GetHwnd()), L".");
    ASSERT_NE(UpDownOf(edit->GetHwnd()), nullptr);
    Step(edit->GetHwnd(), VK_UP);
    // A text that can't be read counts as 0, so one step up gives 0.001.
    EXPECT_EQ(TextOf(edit->GetHwnd()), L"0.001");

    // A typed text that is no number yet keeps the change check working.
    EventProbe changes;
    edit->ChangeEvent.SetHandler(MakeEventHandler(&changes, &EventProbe::OnEvent));
    edit->Clear();
    // A lone minus sign is accepted, as the start of a negative number, and the control's position
    // stays at 0.
    Type(edit->GetHwnd(), L"-");
    EXPECT_EQ(SendMessageW(UpDownOf(edit->GetHwnd()), UDM_GETPOS32, 0, 0), 0);
    SendMessageW(edit->GetHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-x"));
    EXPECT_EQ(TextOf(edit->GetHwnd()), L"-");
    // Clearing, typing "-" and the refused "-x" make three; putting "-" back is not counted.
    EXPECT_EQ(changes.calls, 3);
}

// An up-down control can write thousands separators into its buddy, as in "1,000". The text must
// stay "1000", and the steps after it must go on from there.
TEST(VxlIntSpinEdit, StepsPastAThousand)
{
    ControlHost host;
    auto* edit = host.Add(new CVxlIntSpinEdit);
    edit->SetRange(0, 5000);
    host.Show();
    HWND hwnd = edit->GetHwnd();
    edit->SetValue(999);
    Step(hwnd, VK_UP);
    EXPECT_EQ(TextOf(hwnd), L"1000");
    EXPECT_EQ(edit->GetValue(), 1000);
    Step(hwnd, VK_UP);
    EXPECT_EQ(edit->GetValue(), 1001);
    edit->SetValue(5000);
    Step(hwnd, VK_UP);
    // The step past the upper limit is held at 5000, and the next one down starts from there.
    EXPECT_EQ(edit->GetValue(), 5000);
    Step(hwnd, VK_DOWN);
    EXPECT_EQ(edit->GetValue(), 4999);
}

TEST(VxlSpinEdits, TheUpDownControlFollowsTheEdit)
{
    ControlHost host;
    auto* real = host.Add(new CVxlFloatSpinEdit, 0, 0);
    auto* whole = host.Add(new CVxlIntSpinEdit, 0, 1);
    host.Show();
    for (CVxlEdit* edit : {static_cast<CVxlEdit*>(real), static_cast<CVxlEdit*>(whole)}) {
        edit->CalcDefaultSize();
        SIZE size{};
        edit->GetDefaultSize(&size);
        // The default width holds the edit's 120 and 13 more: a gap of 1 and arrows 12 wide.
        EXPECT_EQ(size.cx, 120 + 13);
        EXPECT_EQ(size.cy, 20);

        HWND hwnd = edit->GetHwnd();
        HWND upDown = UpDownOf(hwnd);
        ASSERT_NE(upDown, nullptr);
        const RECT editPlace = PlacementOf(hwnd);
        const RECT upDownPlace = PlacementOf(upDown);
        EXPECT_EQ(editPlace.right - editPlace.left, 120);
        EXPECT_EQ(upDownPlace.left, editPlace.right + 1);
        // Left edge 121 and right edge 133, counted from the edit's left side, fill the default
        // width exactly.
        EXPECT_EQ(upDownPlace.right, editPlace.left + 133);
        EXPECT_EQ(upDownPlace.top, editPlace.top);
        EXPECT_EQ(upDownPlace.bottom, editPlace.bottom);

        edit->SetVisible(false);
        // Reads the control's own style bit, since IsWindowVisible would also depend on its
        // parents.
        EXPECT_FALSE(GetWindowLongPtrW(upDown, GWL_STYLE) & WS_VISIBLE);
        edit->SetVisible(true);
        EXPECT_TRUE(GetWindowLongPtrW(upDown, GWL_STYLE) & WS_VISIBLE);
        edit->SetEnabled(false);
        EXPECT_FALSE(IsWindowEnabled(upDown));
        edit->SetEnabled(true);
        EXPECT_TRUE(IsWindowEnabled(upDown));

        edit->DestroyWindow();
        // Being a sibling, the control would outlive the edit if the edit did not destroy it as
        // well.
        EXPECT_FALSE(IsWindow(upDown));
    }
}

TEST(VxlPathEdit, ShortensThePathToItsWidth)
{
    const tstring path = L"C:\\Data\\Logged runs\\Silverstone 2024\\Qualifying\\Session three\\run12.ld";
    ControlHost host(900, 100);
    auto* edit = host.Add(new CVxlPathEdit);
    host.Show();
    edit->SetPath(path);
    // At its default width the edit can't hold the path, so the window shows a shortened form.
    const std::wstring narrow = TextOf(edit->GetHwnd());
    EXPECT_NE(narrow.find(L"..."), std::wstring::npos) << narrow;
    EXPECT_LT(narrow.size(), path.size());
    // The shortening leaves the drive at the start in place and cuts further along.
    EXPECT_EQ(narrow.substr(0, 3), L"C:\\");
    // GetPath gives the full path, so callers must use it and not the window text.
    EXPECT_EQ(edit->GetPath(), path);

    RECT wide{0, 0, 880, 20};
    // Resizing has to shorten again from the full path; working from the shown text, the part
    // behind the dots could not come back.
    edit->SetBounds(&wide);
    const std::wstring widened = TextOf(edit->GetHwnd());
    EXPECT_GT(widened.size(), narrow.size());
    EXPECT_EQ(widened, path);
}

} // namespace

/*
 * Wraps the Windows edit control with properties, character checks and events. Typed characters
 * are tested before the edit receives them; text that comes in otherwise, as by pasting, is tested
 * after the change, and the last accepted text is put back if it fails. The member text stands in
 * for the window's until the window exists; after that, reading the text refreshes it from the
 * window. One flag marks changes made by the program, another keeps the restoring of a text from
 * being checked in turn.
 */
#include "ui/controls/VxlEdit.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ControlColors.h"
#include "../res/ControlStrings.h"
#include "SharedTextBuffer.h"
#include "TextMeasureDC.h"

namespace {

constexpr wchar_t kEnter = 13;
constexpr wchar_t kEscape = 27;
// The character Ctrl+A types.
constexpr wchar_t kSelectAllChar = 1;

// Ctrl+A, without Alt (Ctrl+Alt types characters on some keyboards).
bool IsSelectAllKey(WPARAM key)
{
    // A negative GetKeyState value means the key is down.
    return key == 'A' && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_MENU) >= 0;
}

// The last double click in an edit: a press soon after it, near it, is the
// third click of a triple click.
struct DoubleClick {
    // Null while no double click is waiting for a third press.
    HWND edit = nullptr;
    DWORD time = 0;
    POINT place{};

    bool IsFollowedBy(HWND pressed, LPARAM where) const
    {
        // The unsigned subtraction holds even when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 milliseconds.
        if (!edit || pressed != edit || ::GetTickCount() - time > ::GetDoubleClickTime()) return false;
        const POINT at = platform::PointFromLParam(where);
        // The system values are the full width and height of the area, so a width of 4 allows 2
        // pixels to either side.
        return std::abs(at.x - place.x) <= ::GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
               std::abs(at.y - place.y) <= ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    }
};

DoubleClick& LastDoubleClick()
{
    static DoubleClick last;   // the UI thread's
    return last;
}

// A triple click selects the whole text, or the clicked line of a
// multi-line edit.
void SelectClickedLine(HWND edit, bool multiLine, LPARAM where)
{
    // The caller swallows the mouse press, so the edit does not take the focus by itself.
    if (::GetFocus() != edit) ::SetFocus(edit);
    // 0 to -1 selects the whole text.
    int first = 0;
    int last = -1;
    if (multiLine) {
        // The high word is the line. The character index in the low word has only 16 bits, so the
        // line's start is asked for separately and is right in long texts too.
        const auto line = static_cast<WPARAM>(HIWORD(::SendMessageW(edit, EM_CHARFROMPOS, 0, where)));
        first = static_cast<int>(::SendMessageW(edit, EM_LINEINDEX, line, 0));
        if (first < 0) return;
        // EM_LINELENGTH wants a character index, not a line number. A line of 5 characters
        // starting at 10 is selected from 10 to 15, without its line break.
        last = first + static_cast<int>(::SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(first), 0));
    }
    ::SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(first), static_cast<LPARAM>(last));
}

} // namespace

platform::WindowClassInfo CVxlEdit::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlEdit";
    info.superclassOf = L"EDIT";
    return info;
}

CVxlEdit::CVxlEdit()
    : m_multiLine("MultiLine", false, &m_properties),
      m_maxChars("MaxChars", 0, &m_properties),
      m_autoHScroll("AutoHScroll", true, &m_properties),
      m_autoVScroll("AutoVScroll", true, &m_properties),
      m_readOnly("ReadOnly", false, &m_properties),
      m_justify("Justify", 0, &m_properties),
      m_numeric("Numeric", false, &m_properties),
      m_wantReturn("WantReturn", false, &m_properties)
{
    m_alignY.SetFromInt(2);
    m_defaultCX.SetFromInt(120);
    m_defaultCY.SetFromInt(20);
    m_clientEdge.SetFromInt(1);
    m_tabStop.SetFromInt(1);
    // Justify and WantReturn get no callback here: the first is read when the window style is
    // built, the second anew at each key.
    m_multiLine.SetChangeCallback(MakeNotifyEvent(this, &CVxlEdit::OnMultiLineChanged));
    m_maxChars.SetChangeCallback(MakeNotifyEvent(this, &CVxlEdit::OnMaxCharsChanged));
    m_autoHScroll.SetChangeCallback(MakeNotifyEvent(this, &CVxlEdit::OnAutoHScrollChanged));
    m_autoVScroll.SetChangeCallback(MakeNotifyEvent(this, &CVxlEdit::OnAutoVScrollChanged));
    m_readOnly.SetChangeCallback(MakeNotifyEvent(this, &CVxlEdit::OnReadOnlyChanged));
    m_numeric.SetChangeCallback(MakeNotifyEvent(this, &CVxlEdit::OnNumericChanged));
}

// Calling it again returns the existing window. Text and styles go in with the creation; limit and
// font need the window and follow it.
HWND CVxlEdit::Create()
{
    if (m_hWnd) return m_hWnd;
    if (!CVxlWindowImpl::Create(GetParentHwnd(), nullptr, m_text.c_str(), GetWndStyle(), GetWndExStyle(), 0))
        return nullptr;
    // A MaxChars of 0 makes the edit use its own largest limit; it does not forbid input.
    SetLimitText(static_cast<UINT>(m_maxChars.GetValue()));
    SetFont(m_font.GetHandle(), false);
    // Tells handlers the initial state, since WM_ENABLE comes only with a later change.
    FireEnabledEvent(m_enabled.GetValue(), 0, 0);
    return m_hWnd;
}

DWORD CVxlEdit::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle();
    // A multi-line edit scrolls vertically even when AutoVScroll is off.
    if (m_multiLine.GetValue()) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (m_autoHScroll.GetValue()) style |= ES_AUTOHSCROLL;
    if (m_autoVScroll.GetValue()) style |= ES_AUTOVSCROLL;
    if (m_readOnly.GetValue()) style |= ES_READONLY;
    // 0 is left, 1 right, and any other value centres the text.
    if (const int justify = m_justify.GetValue(); justify != 0) style |= justify == 1 ? ES_RIGHT : ES_CENTER;
    if (m_numeric.GetValue()) style |= ES_NUMBER;
    return style;
}

// The result is both returned and stored in the parameter. Without a window, or with an unusable
// selection, it is the whole text.
tstring CVxlEdit::GetSelectedText(tstring& text)
{
    text = GetText();
    if (!m_hWnd) return text;
    int start = 0, end = 0;
    GetSel(start, end);
    if (start < 0 || start > end) return text;
    // The positions count in the window text, which a derived edit's text
    // may be shorter than (brackets left out).
    const size_t first = std::min(static_cast<size_t>(start), text.size());
    // Both ends are cut to the text: a selection from 8 to 12 in a text of 10 characters gives 8
    // to 10, the last two.
    const size_t last = std::min(static_cast<size_t>(end), text.size());
    text = tstring(text, first, last - first);
    return text;
}

tstring CVxlEdit::GetText()
{
    if (m_hWnd) {
        const int length = GetWindowTextLength();
        wchar_t* buffer = SharedTextBuffer(static_cast<size_t>(length));
        const int copied = ::GetWindowTextW(m_hWnd, buffer, length + 1);
        // The copied count decides, because GetWindowTextLength may report more than the text
        // really has.
        m_text.assign(buffer, static_cast<size_t>(copied > 0 ? copied : 0));
    }
    return m_text;
}

void CVxlEdit::SetText(const tstring& text)
{
    // Stored even without a window, so that Create can pass it on.
    m_text = text;
    if (!m_hWnd) return;
    // The window reports the change while the text is set.
    const bool outer = !std::exchange(m_settingText, true);
    SetWindowText(m_text.c_str());
    // Only the outermost call clears the flag. A SetText made by a change handler during this one
    // leaves it set for the rest of the outer call.
    if (outer) m_settingText = false;
}

void CVxlEdit::Clear()
{
    SetText(tstring());
}

bool CVxlEdit::ValidateText(tstring&)
{
    return true;
}

bool CVxlEdit::IsValidChar(wchar_t, tstring&)
{
    return true;
}

// One refused character undoes the whole change: if x is not valid, pasting it onto "12" brings
// "12" back. While the edit is locked, its text is accepted unchecked and becomes the one to
// return to.
void CVxlEdit::CheckChangedText()
{
    const tstring text = GetText();
    tstring message;
    if (!IsLocked()) {
        for (wchar_t ch : text) {
            if (IsValidChar(ch, message)) continue;
            ShowErrorBalloon(message);
            SetText(m_lastValidText);
            return;
        }
    }
    m_lastValidText = text;
}

void CVxlEdit::OnTextChanged()
{
    if (m_checkingChange) return;   // the restore raises a change of its own
    m_checkingChange = true;
    CheckChangedText();
    // Cleared before the event fires, so that a text set by a handler is checked and reported like
    // any other.
    m_checkingChange = false;
    ChangeEvent.Fire(reinterpret_cast<INT_PTR>(this), ChangeOrigin(), 0);
}

namespace {

// Owns the wrapped handler and passes on only changes not made by the program; for those it
// answers 0 without calling the handler.
class CUserChangeFilter : public CEventHandler {
public:
    explicit CUserChangeFilter(std::unique_ptr<CEventHandler> handler) : m_handler(std::move(handler)) {}
    int Invoke(INT_PTR edit, INT_PTR origin, INT_PTR c) override
    {
        return origin == CVxlEdit::kProgramChange ? 0 : m_handler->Invoke(edit, origin, c);
    }

private:
    std::unique_ptr<CEventHandler> m_handler;
};

} // namespace

std::unique_ptr<CEventHandler> ForUserChanges(std::unique_ptr<CEventHandler> handler)
{
    return std::make_unique<CUserChangeFilter>(std::move(handler));
}

void CVxlEdit::ShowErrorBalloon(const tstring& message)
{
    if (!m_hWnd) return;
    const tstring title = LoadResourceString(IDS_INVALID_CHARACTERS);
    // The tip holds only pointers, so the title must be a local that lives until the balloon has
    // been shown.
    EDITBALLOONTIP tip{sizeof(tip), title.c_str(), message.c_str(), TTI_ERROR};
    ShowBalloonTip(&tip);
}

void CVxlEdit::SelectAllText()
{
    if (m_hWnd) SetSel(0, -1);
}

bool CVxlEdit::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                    DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_CHAR:
            // Ctrl+A selected everything as its key went down.
            if (static_cast<wchar_t>(wParam) == kSelectAllChar) {
                result = 0;
                return true;
            }
            // True means the character is used up and the edit never inserts it.
            if (OnChar(wParam, lParam, result)) return true;
            break;
        case WM_KEYDOWN:
            if (IsSelectAllKey(wParam)) {
                SelectAllText();
                result = 0;
                return true;
            }
            // The edit control itself hands Enter on to the dialog's default
            // button; the character still follows (ReturnEvent).
            if (m_wantReturn.GetValue() && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
                result = 0;
                return true;
            }
            break;
        case WM_GETDLGCODE:
            if (OnGetDlgCode(reinterpret_cast<const MSG*>(lParam), result)) return true;
            break;
        case OCM_CTLCOLORSTATIC:
            result = OnCtlColorStatic(wParam, lParam);
            return true;
        case OCM_COMMAND:
            if (OnCommandNotification(platform::CommandCode(wParam))) {
                result = 0;
                return true;
            }
            break;
        case WM_LBUTTONDOWN:
            if (LastDoubleClick().IsFollowedBy(hwnd, lParam)) {
                // Forgetting the double click makes a fourth press an ordinary one. The third is
                // swallowed, as the edit's own handling would place the caret and lose the
                // selection.
                LastDoubleClick() = {};
                SelectClickedLine(hwnd, m_multiLine.GetValue(), lParam);
                result = 0;
                return true;
            }
            LastDoubleClick() = {};
            break;
        case WM_LBUTTONDBLCLK:
            // Noted before the handlers run, so a triple click works whatever they answer.
            LastDoubleClick() = {hwnd, ::GetTickCount(), platform::PointFromLParam(lParam)};
            // Here an answer of 0 swallows the message, while for CharEvent a nonzero one does.
            if (DblClkEvent.HasHandlers() &&
                DblClkEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam) == 0) {
                result = 0;
                return true;
            }
            break;
        case WM_ENABLE:
            FireEnabledEvent(wParam != FALSE, wParam, lParam);
            break;
        case WM_SIZE:
            // The edit must first adapt its text rectangle to the new size, which is then read
            // through EM_GETRECT.
            result = DefWindowProc(message, wParam, lParam);
            ShowWholeTextFromItsStart();
            return true;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

// An edit keeps the caret in view: a text selected before the layout gave
// the edit its width (a dialog's OnInitDialog) is scrolled so that the caret
// at its end showed in no width at all, and stays scrolled once the edit is
// wide enough for all of it, showing only its end. A text that fits now is
// shown from its first character, with the same selection.
void CVxlEdit::ShowWholeTextFromItsStart()
{
    if (m_multiLine.GetValue()) return;
    const tstring text = GetText();
    if (text.empty()) return;
    RECT box{};
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&box));
    const LRESULT first = SendMessage(EM_POSFROMCHAR, 0, 0);
    // The x position is a signed 16-bit value: 0xFFD8 is -40, a first character scrolled out to
    // the left. From the box's left edge onwards it is in view and nothing needs doing.
    if (first == -1 || static_cast<short>(LOWORD(first)) >= box.left) return;
    SIZE extent{};
    const CTextMeasureDC measure(m_hWnd, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    // A text 80 wide in a box of 100 is moved back; one 120 wide stays scrolled, since it cannot
    // be shown whole.
    if (!measure.GetExtent(text.c_str(), static_cast<int>(text.size()), &extent) || extent.cx > box.right - box.left)
        return;
    DWORD start = 0, stop = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&stop));
    // The caret at the first character scrolls the text back to it; the
    // selection given back puts the caret where it was, now in view.
    SendMessage(EM_SETSEL, 0, 0);
    SendMessage(EM_SETSEL, start, stop);
}

// Enter and Escape are reported before the validity check, so a filter does not see them when
// WantReturn is on. Backspace also arrives as a character, 8, and a filter has to accept it.
bool CVxlEdit::OnChar(WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto ch = static_cast<wchar_t>(wParam);
    result = 0;
    if (m_wantReturn.GetValue() && (ch == kEnter || ch == kEscape)) {
        ReturnEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
        return true;
    }
    tstring message;
    if (!IsValidChar(ch, message)) {
        ShowErrorBalloon(message);
        return true;
    }
    return CharEvent.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam) != 0;
}

bool CVxlEdit::OnGetDlgCode(const MSG* asked, LRESULT& result)
{
    if (!asked || asked->message != WM_KEYDOWN) return false;
    const WPARAM key = asked->wParam;
    if (m_multiLine.GetValue()) {
        // A result of 0 claims no key, so Escape and plain Tab go to the dialog, for closing and
        // moving on. Ctrl+Tab keeps the edit's own answer.
        if (key == VK_ESCAPE || (key == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0)) {
            result = 0;
            return true;
        }
        return false;
    }
    // Claims both keys for the edit; otherwise the dialog would press its default or cancel button
    // and ReturnEvent would not fire.
    if (m_wantReturn.GetValue() && (key == VK_RETURN || key == VK_ESCAPE)) {
        result = DLGC_WANTALLKEYS;
        return true;
    }
    return false;
}

// Windows asks for static colours when an edit is disabled or read-only. The returned brush is not
// freed by the system and must outlast the painting.
LRESULT CVxlEdit::OnCtlColorStatic(WPARAM wParam, LPARAM lParam)
{
    if (GetInheritBackground()) return ParentDefaultColors(GetParentHwnd(), OCM_CTLCOLORSTATIC, wParam, lParam);
    ::SetBkColor(reinterpret_cast<HDC>(wParam), GetBackgroundColor());
    return reinterpret_cast<LRESULT>(GetBackgroundBrush());
}

bool CVxlEdit::OnCommandNotification(UINT code)
{
    const auto self = reinterpret_cast<INT_PTR>(this);
    switch (code) {
    case EN_SETFOCUS:
        SetFocusEvent.Fire(self, 0, 0);
        return true;
    case EN_KILLFOCUS:
        KillFocusEvent.Fire(self, 0, 0);
        return true;
    case EN_UPDATE:
        UpdateEvent.Fire(self, 0, 0);
        return true;
    case EN_CHANGE:
        // Goes through the check first; ChangeEvent fires from there, after a refused text has
        // been replaced.
        OnTextChanged();
        return true;
    default:
        return false;
    }
}

void CVxlEdit::FireEnabledEvent(bool enabled, WPARAM wParam, LPARAM lParam)
{
    CEvent& event = enabled ? EnableEvent : DisableEvent;
    event.Fire(reinterpret_cast<INT_PTR>(this), static_cast<INT_PTR>(wParam), lParam);
}

void CVxlEdit::OnMultiLineChanged() { SetStyleBit(false, ES_MULTILINE, m_multiLine.GetValue()); }
void CVxlEdit::OnAutoHScrollChanged() { SetStyleBit(false, ES_AUTOHSCROLL, m_autoHScroll.GetValue()); }
void CVxlEdit::OnAutoVScrollChanged() { SetStyleBit(false, ES_AUTOVSCROLL, m_autoVScroll.GetValue()); }
void CVxlEdit::OnNumericChanged() { SetStyleBit(false, ES_NUMBER, m_numeric.GetValue()); }

void CVxlEdit::OnMaxCharsChanged()
{
    // Before the window exists nothing needs doing, as Create reads the property.
    if (m_hWnd) SetLimitText(static_cast<UINT>(m_maxChars.GetValue()));
}

void CVxlEdit::OnReadOnlyChanged()
{
    // A message switches this in a living edit; at creation GetWndStyle sets the style bit
    // instead.
    if (m_hWnd) SetReadOnly(m_readOnly.GetValue());
}

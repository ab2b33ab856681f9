/*
 * Wraps the system rich edit control, turning the multi-line, scrolling, read-only and alignment
 * properties into window styles. Text and selection are read from the window on request, with
 * m_text keeping the last text read. Notifications that the parent reflects back are fired as
 * events. In multi-line mode some keys are left to the dialog.
 */
#include "ui/controls/VxlRichEdit.h"

#include <richedit.h>

#include <vector>

namespace {

// The rich edit library, loaded by the first editor that finds it missing
// and kept for the process.
void LoadRichEditLibrary()
{
    static HMODULE library = nullptr;
    // A failed load leaves the handle null, so the next editor tries again.
    if (!library) library = ::LoadLibraryW(L"RICHED20.DLL");
}

} // namespace

platform::WindowClassInfo CVxlRichEdit::GetWndClassInfo()
{
    platform::WindowClassInfo info;
    info.name = L"VxlRichEdit";
    info.superclassOf = L"RichEdit20W";
    return info;
}

CVxlRichEdit::CVxlRichEdit()
    : m_multiLine("MultiLine", false, &m_properties),
      m_autoHScroll("AutoHScroll", true, &m_properties),
      m_readOnly("ReadOnly", false, &m_properties),
      m_justify("Justify", 0, &m_properties)
{
    // The library registers the RichEdit20W class, which must exist before CreateHwnd can succeed.
    LoadRichEditLibrary();
    m_defaultCX.SetFromInt(120);
    m_defaultCY.SetFromInt(23);
    m_clientEdge.SetFromInt(1);
    m_tabStop.SetFromInt(1);
    m_multiLine.SetChangeCallback(MakeNotifyEvent(this, &CVxlRichEdit::OnMultiLineChanged));
    m_autoHScroll.SetChangeCallback(MakeNotifyEvent(this, &CVxlRichEdit::OnAutoHScrollChanged));
}

void CVxlRichEdit::CreateHwnd()
{
    if (!CVxlWindowImpl::Create(GetParentHwnd(), nullptr, nullptr, GetWndStyle(), GetWndExStyle(), 0)) return;
    // A rich edit starts with an empty event mask and sends EN_CHANGE and EN_SELCHANGE only once
    // they are asked for.
    SetEventMask(ENM_CHANGE | ENM_UPDATE | ENM_SELCHANGE);
}

DWORD CVxlRichEdit::GetWndStyle()
{
    DWORD style = CVxlWindow::GetWndStyle();
    // ES_WANTRETURN makes Enter start a new line where a dialog would otherwise press its default
    // button.
    if (m_multiLine.GetValue()) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (m_autoHScroll.GetValue()) style |= ES_AUTOHSCROLL;
    if (m_readOnly.GetValue()) style |= ES_READONLY;
    // 0 keeps the left alignment, 1 means right, and other values mean centred.
    if (const int justify = m_justify.GetValue(); justify != 0) style |= justify == 1 ? ES_RIGHT : ES_CENTER;
    return style;
}

void CVxlRichEdit::OnMultiLineChanged() { SetStyleBit(false, ES_MULTILINE, m_multiLine.GetValue()); }
void CVxlRichEdit::OnAutoHScrollChanged() { SetStyleBit(false, ES_AUTOHSCROLL, m_autoHScroll.GetValue()); }

void CVxlRichEdit::SetText(const tstring& text)
{
    if (!m_hWnd) return;
    Clear();
    SetWindowText(text.c_str());
}

const tstring& CVxlRichEdit::GetText()
{
    if (m_hWnd) {
        const int length = GetWindowTextLength();
        // One character more than the length, for the terminator.
        std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
        const int copied = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
        // A count of 0, from an empty window or a failed call, gives an empty text.
        m_text.assign(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
    }
    return m_text;
}

void CVxlRichEdit::ReplaceSel(const tstring& text, bool canUndo)
{
    if (m_hWnd) RichEditCtrlT::ReplaceSel(text.c_str(), canUndo);
}

tstring CVxlRichEdit::GetSelText()
{
    tstring text = GetText();
    if (!m_hWnd) return text;
    CHARRANGE range{};
    GetSel(range);
    // A range that makes no sense yields the whole text, as a missing window does. An empty
    // selection passes this test and yields an empty string.
    if (range.cpMin < 0 || range.cpMax < range.cpMin) return text;
    // The positions count a line break as one character while the window
    // text holds CR LF, so the selection is read as the control counts it.
    std::vector<wchar_t> buffer(static_cast<size_t>(range.cpMax - range.cpMin) + 1, L'\0');
    // EM_GETSELTEXT is told no buffer size, so the range must provide for it: positions 4 to 9
    // need 5 characters and a terminator, 6 in all.
    const LRESULT copied = ::SendMessageW(m_hWnd, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    tstring selected;
    for (LRESULT i = 0; i < copied; ++i) {
        // "ab", CR, "c" comes in as 4 characters and leaves as 5, with LF put after the CR. A CR
        // that already has its LF stays as it is.
        selected += buffer[i];
        // As in the window text, a line break reads CR LF.
        if (buffer[i] == L'\r' && (i + 1 >= copied || buffer[i + 1] != L'\n')) selected += L'\n';
    }
    return selected;
}

bool CVxlRichEdit::OnGetDlgCode(const MSG* asked, LRESULT& result)
{
    // The message pointer is null when the dialog asks in general and not about one key; the
    // control then gives its own answer.
    if (!asked || asked->message != WM_KEYDOWN || !m_multiLine.GetValue()) return false;
    // Answering 0 claims neither key, so Escape and Tab reach the dialog. GetKeyState is negative
    // while Ctrl is down, so Ctrl+Tab goes on to the control.
    if (asked->wParam == VK_ESCAPE || (asked->wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0)) {
        result = 0;
        return true;
    }
    return false;
}

bool CVxlRichEdit::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                        DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_GETDLGCODE:
            if (OnGetDlgCode(reinterpret_cast<const MSG*>(lParam), result)) return true;
            break;
        case OCM_COMMAND: {
            CEvent* event = nullptr;
            switch (platform::CommandCode(wParam)) {
            case EN_KILLFOCUS: event = &KillFocusEvent; break;
            case EN_UPDATE: event = &UpdateEvent; break;
            case EN_CHANGE: event = &ChangedEvent; break;
            default: break;
            }
            // Leaves the outer switch, so codes without an event go on to the base class.
            if (!event) break;
            event->Fire(reinterpret_cast<INT_PTR>(this), 0, 0);
            result = 0;
            return true;
        }
        case OCM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (!header || header->code != EN_SELCHANGE) break;
            // Handlers receive the pointer to the notification itself, which is good only during
            // the call.
            SelChangedEvent.Fire(reinterpret_cast<INT_PTR>(this), 0, lParam);
            result = 0;
            return true;
        }
        default:
            break;
        }
    }
    return CVxlWindowImpl::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

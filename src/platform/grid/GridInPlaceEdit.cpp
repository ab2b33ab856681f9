#include "platform/grid/GridInPlaceEdit.h"

#include <memory>
#include <utility>

#include "platform/controls/Edit.h"
#include "platform/grid/GridCell.h"
#include "platform/window/WindowImpl.h"

namespace platform {

namespace {

constexpr UINT kEditorId = 1;

DWORD AlignmentStyle(UINT format)
{
    if (format & DT_RIGHT) return ES_RIGHT;
    if (format & DT_CENTER) return ES_CENTER;
    return ES_LEFT;
}

bool ShiftDown() { return ::GetKeyState(VK_SHIFT) < 0; }

// The subclassed edit box of one edit. It lives as long as its window and
// deletes itself with it, so that a new edit begun from the end handler (while
// the old window's message is still being handled) gets an object of its own.
class Session final : public WindowImplBase<Edit> {
public:
    using EndHandler = GridInPlaceEdit::EndHandler;
    using Result = GridInPlaceEdit::Result;

    // link: where the owner keeps this session; cleared when the edit ends.
    Session(Session** link, bool numeric, std::wstring original, EndHandler onEnd)
        : m_link(link), m_rules(numeric), m_original(std::move(original)), m_onEnd(std::move(onEnd))
    {}

    // Reports once, after the window is gone; the object may be gone too.
    void Finish(bool accept, UINT key, bool shift);
    // Destroys the window without reporting.
    void Abandon();

    bool ProcessWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result, DWORD mapId) override
    {
        if (mapId != 0) return false;
        switch (message) {
        case WM_GETDLGCODE: result = DLGC_WANTALLKEYS | DefWindowProc(); return true;
        case WM_KEYDOWN: return OnKeyDown(static_cast<UINT>(wParam));
        case WM_CHAR: return OnChar(static_cast<wchar_t>(wParam));
        case WM_KILLFOCUS:
            result = DefWindowProc();
            Finish(true, 0, false);
            return true;
        case WM_DESTROY:
            // Destroyed by someone else (its grid going): the text is kept as
            // when the focus goes.
            m_destroying = true;
            Finish(true, 0, false);
            return false;
        }
        return false;
    }
    void OnFinalMessage(HWND) override { delete this; }

private:
    bool OnKeyDown(UINT key);
    bool OnChar(wchar_t ch);
    // The text to report: a single-line edit drops everything from the first
    // line break on, so an untouched text is the original one.
    std::wstring CurrentText() const { return GetModify() ? GetWindowText() : m_original; }
    void Unlink()
    {
        if (m_link && *m_link == this) *m_link = nullptr;
        m_link = nullptr;
    }

    Session** m_link;   // not owned; none once the edit is over
    GridCell m_rules;                 // which characters and texts the cell takes
    std::wstring m_original;
    EndHandler m_onEnd;
    bool m_finished = false;
    bool m_destroying = false;
};

} // namespace

class GridInPlaceEdit::Impl {
public:
    ~Impl()
    {
        if (m_session) std::exchange(m_session, nullptr)->Abandon();
    }

    bool Begin(HWND grid, const RECT& cellRect, HFONT font, const GridCell& cell, wchar_t firstChar,
               EndHandler onEnd);
    void End(bool accept)
    {
        if (m_session) m_session->Finish(accept, 0, false);
    }
    bool IsActive() const noexcept { return m_session != nullptr; }
    HWND GetHwnd() const noexcept { return m_session ? m_session->m_hWnd : nullptr; }

private:
    Session* m_session = nullptr;   // owns itself
};

void Session::Finish(bool accept, UINT key, bool shift)
{
    if (m_finished) return;
    m_finished = true;
    std::wstring text = CurrentText();
    if (accept && !m_rules.AcceptsText(text)) accept = false;
    const Result result{accept, std::move(text), key, shift};
    EndHandler onEnd = std::move(m_onEnd);
    Unlink();
    HWND hwnd = m_hWnd;
    // Destroying the focused edit sends WM_KILLFOCUS, which m_finished
    // ignores. Outside the window's own messages this deletes the object.
    if (!m_destroying) ::DestroyWindow(hwnd);
    if (onEnd) onEnd(result);
}

void Session::Abandon()
{
    m_finished = true;
    Unlink();
    m_onEnd = nullptr;
    if (!m_destroying) ::DestroyWindow(m_hWnd);
}

bool Session::OnKeyDown(UINT key)
{
    switch (key) {
    case VK_RETURN: Finish(true, key, ShiftDown()); return true;
    case VK_ESCAPE: Finish(false, key, ShiftDown()); return true;
    case VK_TAB:
    case VK_UP:
    case VK_DOWN: Finish(true, key, ShiftDown()); return true;
    case VK_LEFT:
    case VK_RIGHT: {
        int start = 0, end = 0;
        GetSel(start, end);
        const int atEdge = key == VK_LEFT ? 0 : GetWindowTextLength();
        if (start != end || start != atEdge || ShiftDown()) return false;
        Finish(true, key, false);
        return true;
    }
    }
    return false;
}

bool Session::OnChar(wchar_t ch)
{
    // The keys that end the edit would only beep in a single-line edit.
    if (ch == L'\r' || ch == L'\t' || ch == 0x1B) return true;
    if (m_rules.AcceptsChar(ch)) return false;
    ::MessageBeep(MB_OK);
    return true;
}

bool GridInPlaceEdit::Impl::Begin(HWND grid, const RECT& cellRect, HFONT font, const GridCell& cell, wchar_t firstChar,
                                  EndHandler onEnd)
{
    if (m_session) End(true);
    if (m_session || !::IsWindow(grid)) return false;

    std::wstring text = cell.GetText();
    if (firstChar != 0) {
        text.clear();
        if (firstChar >= L' ' && cell.AcceptsChar(firstChar)) text.assign(1, firstChar);
    }

    auto session = std::make_unique<Session>(&m_session, cell.IsNumeric(), text, std::move(onEnd));
    Edit edit;
    if (!edit.Create(L"EDIT", grid, &cellRect, nullptr,
                     WS_CHILD | ES_AUTOHSCROLL | AlignmentStyle(cell.GetFormat()), 0, kEditorId))
        return false;
    edit.SetFont(font, false);
    edit.SetLimitText(0);   // no 30000 character cap on long cells
    edit.SetWindowText(text.c_str());
    if (!session->SubclassWindow(edit)) {
        edit.DestroyWindow();
        return false;
    }
    m_session = session.release();
    if (firstChar != 0) {
        const int length = edit.GetWindowTextLength();
        edit.SetSel(length, length);
    } else {
        edit.SetSel(0, -1);
    }
    edit.ShowWindow(SW_SHOW);
    edit.SetFocus();
    return true;
}

GridInPlaceEdit::GridInPlaceEdit() : m_impl(std::make_unique<Impl>()) {}

GridInPlaceEdit::~GridInPlaceEdit() = default;

bool GridInPlaceEdit::Begin(HWND grid, const RECT& cellRect, HFONT font, const GridCell& cell, wchar_t firstChar,
                            EndHandler onEnd)
{
    return m_impl->Begin(grid, cellRect, font, cell, firstChar, std::move(onEnd));
}

void GridInPlaceEdit::End(bool accept) { m_impl->End(accept); }

bool GridInPlaceEdit::IsActive() const noexcept { return m_impl->IsActive(); }

HWND GridInPlaceEdit::GetHwnd() const noexcept { return m_impl->GetHwnd(); }

} // namespace platform

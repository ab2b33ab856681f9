/*
 * Runs the edit control in which expressions are written, adding a completion list, a tracked tip,
 * a context menu, channel drops and bold or red text to a rich edit. ProcessWindowMessage sees
 * messages first and passes on to the base class those its handlers do not use up. While the list
 * is shown, m_range marks the characters that a chosen name replaces. ApplyFormats sends only
 * differences from the formats it remembers, so code that changes formats by another way must call
 * ForgetFormats.
 */
#include "analysis/maths/ExpressionEdit.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "../res/MathsStrings.h"
#include "core/ResourceModules.h"
#include "core/TextConversion.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "display/window/DragCursor.h"
#include "interfaces/window/AppMessages.h"
#include "platform/controls/Button.h"

namespace {

constexpr COLORREF kErrorColour = RGB(255, 0, 0);
constexpr int kTipOffsetY = 16;

bool IsKeyDown(int key)
{
    // The high bit of the key state means down, which makes the SHORT negative.
    return ::GetKeyState(key) < 0;
}

} // namespace

CExpressionEdit::CExpressionEdit() = default;

CExpressionEdit::~CExpressionEdit()
{
    if (m_completion.IsWindow()) m_completion.DestroyWindow();
}

void CExpressionEdit::CreateHwnd()
{
    CVxlRichEdit::CreateHwnd();
    // The list, the tip and the menu are set up only once the edit has its window, since the first
    // two are tied to it.
    if (!m_hWnd) return;
    m_completion.CreateFor(::GetAncestor(m_hWnd, GA_ROOT), m_hWnd);
    m_tip.Create(platform::ToolTipCtrl::GetWndClassName(), m_hWnd, nullptr, nullptr, WS_POPUP | TTS_NOPREFIX);
    if (m_tip.IsWindow()) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // A tracked, absolute tip shows only when told to and just where it is placed. ShowTip and
        // HideTip address this tool by the same window and an id left at zero.
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
        tool.hwnd = m_hWnd;
        tool.lpszText = const_cast<wchar_t*>(L"");
        m_tip.AddTool(&tool);
    }
    m_menu.CreatePopupMenu();
    const struct {
        int command;
        UINT text;
    } items[] = {{kCut, IDS_MATHS_EDIT_CUT},      {kCopy, IDS_MATHS_EDIT_COPY}, {kPaste, IDS_MATHS_EDIT_PASTE},
                 {kDelete, IDS_MATHS_EDIT_DELETE}, {0, 0},                      {kSelectAll, IDS_MATHS_EDIT_SELECT_ALL}};
    for (const auto& item : items) {
        // Command 0 marks the separator. It is also what the menu returns when nothing is chosen,
        // so no real command may have this value.
        if (!item.command) {
            ::AppendMenuW(m_menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        ::AppendMenuW(m_menu, MF_STRING, static_cast<UINT_PTR>(item.command), LoadResourceString(item.text).c_str());
    }
}

void CExpressionEdit::SetScriptText(const std::string& text)
{
    SetText(FromUtf8(text));
}

// Completion

namespace {

// The offered names, put into the list at once in its own order.
class CListSink final : public ICompletionSink {
public:
    void AddName(const tstring& name, IUnit* unit) override { m_items.push_back({name, unit}); }
    void Fill(CVxlAutoComplete& list)
    {
        // The channels arrive in the order of their blocks; sorting once here, ignoring case, is
        // cheaper than keeping order with each name added.
        std::sort(m_items.begin(), m_items.end(), [](const CVxlAutoComplete::Item& a, const CVxlAutoComplete::Item& b) {
            return ::_wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
        });
        list.SetItems(std::move(m_items));
    }

private:
    std::vector<CVxlAutoComplete::Item> m_items;
};

} // namespace

// Takes the range of the partial name in the control's characters and shows the names that fit it.
// An empty range closes the list.
void CExpressionEdit::ShowCompletion(int start, int end)
{
    m_range = {start, end};
    if (!m_completion.IsWindow()) return;
    if (m_range.IsEmpty()) {
        m_range = {};
        m_completion.Hide();
        return;
    }
    // The partial name as the control counts characters (a line break is
    // one), whatever the window text makes of line breaks.
    std::vector<wchar_t> partial(static_cast<size_t>(m_range.end - m_range.start) + 1, L'\0');
    // The buffer is one longer than the range, for the zero that the control writes after the
    // text.
    TEXTRANGEW asked{{m_range.start, m_range.end}, partial.data()};
    GetTextRange(&asked);
    CompletionRange local{0, static_cast<int>(wcslen(partial.data()))};
    const tstring filter = MakeCompletionFilter(partial.data(), local);
    // The filter's start counts from the partial name, so it is added to the control's position.
    // For "Logged:Ground Sp" at 10 to 26 it is 7, and the range becomes 17 to 26.
    m_range.start += local.start;
    CListSink sink;
    if (m_profile) CollectCompletions(m_profile, filter, sink);
    // The list is filled even without a profile, so names from an earlier call do not linger.
    sink.Fill(m_completion);
    m_completion.ShowBelow(m_hWnd, kCompletionHeight);
}

// Steps through the list and writes the chosen name into the text as a preview. With nothing
// selected, the first step picks the first name in either direction; at the ends the selection
// stops and does not wrap.
void CExpressionEdit::MoveCompletionSelection(int step)
{
    const int count = static_cast<int>(m_completion.GetItems().size());
    if (count <= 0) return;
    const int current = m_completion.GetCurSel();
    int next = current < 0 ? 0 : current + step;
    next = std::max(0, std::min(next, count - 1));
    m_completion.SetCurSel(next);
    const tstring text = m_completion.GetItems()[static_cast<size_t>(next)].name;
    if (text.empty()) return;
    ReplaceQuietly(m_range.start, m_range.end, text);
    // The range grows or shrinks with the preview, so the next step replaces just that. A name of
    // 12 characters put at 5 to 8 makes the range 5 to 17.
    m_range.end = m_range.start + static_cast<int>(text.size());
}

void CExpressionEdit::AcceptCompletion()
{
    const int selected = m_completion.GetCurSel();
    if (selected >= 0 && selected < static_cast<int>(m_completion.GetItems().size())) {
        // Only the closing quote is added, and after it the unit's symbol in brackets if there is
        // one.
        tstring text = m_completion.GetItems()[static_cast<size_t>(selected)].name + L"'";
        IUnit* unit = m_completion.GetUnit(selected);
        if (unit && !unit->GetSymbol().empty()) text += L" [" + FromUtf8(unit->GetSymbol()) + L"]";
        const CHARRANGE range{m_range.start, m_range.end};
        SetSel(range);
        // Unlike the preview, this replacement leaves the event mask alone, so a parent that
        // listens for changes hears of the accepted text.
        ReplaceSel(text, false);
    }
    HideCompletion();
}

void CExpressionEdit::ReplaceQuietly(int start, int end, const tstring& text)
{
    const DWORD mask = GetEventMask();
    // EN_CHANGE is held back, or the parent would take each preview for typing. The mask is put
    // back as it was.
    SetEventMask(mask & ~ENM_CHANGE);
    const CHARRANGE range{start, end};
    SetSel(range);
    ReplaceSel(text, false);
    SetEventMask(mask);
}

// Answers whether the list used the key up. Left and Right close the list but still reach the
// edit, so the caret moves.
bool CExpressionEdit::OnCompletionKey(WPARAM key)
{
    switch (key) {
    case VK_TAB:
    case VK_DOWN: MoveCompletionSelection(1); return true;
    case VK_UP: MoveCompletionSelection(-1); return true;
    case VK_RETURN: AcceptCompletion(); return true;
    case VK_ESCAPE: HideCompletion(); return true;
    case VK_LEFT:
    case VK_RIGHT: HideCompletion(); return false;
    default: return false;
    }
}

bool CExpressionEdit::OnKeyDown(WPARAM key)
{
    HideTip();
    if (key == 'V' && IsKeyDown(VK_CONTROL)) {
        PastePlain();
        return true;
    }
    // Cleared at each key, so that a flag left by a key that makes no character, such as Down,
    // cannot swallow a later one.
    m_swallowChar = false;
    if (!IsCompletionShown()) return false;
    m_swallowChar = OnCompletionKey(key);
    return m_swallowChar;
}

void CExpressionEdit::PastePlain()
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    // The default format is read before the paste and then laid over the whole text, which strips
    // what the clipboard brought along. It also wipes the bold and red already there, hence
    // ForgetFormats: the next ApplyFormats sets them all again.
    GetCharFormat(format, SCF_DEFAULT);
    SetRedraw(false);
    ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
    SetCharFormat(format, SCF_ALL);
    ForgetFormats();
    SetRedraw(true);
    Invalidate();
    ::SetFocus(m_hWnd);
}

// Tip

void CExpressionEdit::ShowTip(const tstring& title, const tstring& text)
{
    if (!m_tip.IsWindow()) return;
    m_tipText = text;
    m_tipTitle = title;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    tool.lpszText = m_tipText.data();
    m_tip.UpdateTipText(&tool);
    m_tip.SetTitle(title.empty() ? TTI_NONE : TTI_INFO, m_tipTitle.c_str());
    CHARRANGE selection{};
    GetSel(selection);
    // The tip hangs under the end of the selection. A character at (40, 10) in the client area
    // puts it at (40, 26) there, which is then turned into the screen position that tracking
    // needs.
    const POINTL at = PosFromChar(selection.cpMax);
    POINT screen{at.x, at.y + kTipOffsetY};
    ClientToScreen(&screen);
    // Placed before it is activated, so that it does not appear at its old position first.
    m_tip.TrackPosition(screen);
    m_tip.TrackActivate(true, &tool);
    m_tipShown = true;
}

void CExpressionEdit::HideTip()
{
    if (!m_tipShown || !m_tip.IsWindow()) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_hWnd;
    m_tip.TrackActivate(false, &tool);
    m_tipShown = false;
}

// Formats

void CExpressionEdit::SetText(const tstring& text)
{
    // The new text has none of the remembered formats, so the next ApplyFormats must set every
    // run.
    ForgetFormats();
    CVxlRichEdit::SetText(text);
}

// Formats through the selection and leaves it on the range, as does ApplyFormats. A caller that
// needs the caret where it was has to save and restore it.
void CExpressionEdit::FormatRange(int start, int end, unsigned char format)
{
    const CHARRANGE range{start, end};
    SetSel(range);
    CHARFORMAT2W chosen{};
    chosen.cbSize = sizeof(chosen);
    chosen.dwMask = CFM_BOLD | CFM_COLOR;
    // With CFE_AUTOCOLOR the control ignores crTextColor, so red text must go without that flag.
    chosen.dwEffects = format == kPlain ? CFE_AUTOCOLOR : format == kBold ? (CFE_BOLD | CFE_AUTOCOLOR) : CFE_BOLD;
    chosen.crTextColor = format == kBoldRed ? kErrorColour : ::GetSysColor(COLOR_WINDOWTEXT);
    SetCharFormat(chosen, SCF_SELECTION);
}

// Brings the text to the wanted formats, one value for each character, by touching only the runs
// that now show something else. Characters beyond the shorter of text and formats are left alone.
void CExpressionEdit::ApplyFormats(const tstring& text, const std::vector<unsigned char>& formats)
{
    const size_t length = std::min(text.size(), formats.size());
    // What each character shows now: the last formats moved with the text's
    // change; the characters the change put in are unknown.
    constexpr unsigned char kUnknown = 0xFF;
    // Unknown characters differ from the wanted formats and so are always sent. Without remembered
    // formats that is the whole text.
    std::vector<unsigned char> shown(length, kUnknown);
    if (m_formatsKnown) {
        const tstring& old = m_formattedText;
        // The change is taken as one stretch between a common beginning and a common end. From
        // "ab+c" to "abx+c" both are 2 long, and the new "x" is taken to show the format of "b".
        size_t prefix = 0;
        const size_t shorter = std::min(old.size(), length);
        while (prefix < shorter && old[prefix] == text[prefix]) ++prefix;
        // The end may not reach into the beginning already counted: from "aa" to "aaa" the prefix
        // is 2, which leaves 0 for the suffix.
        size_t suffix = 0;
        while (suffix < shorter - prefix && old[old.size() - 1 - suffix] == text[length - 1 - suffix]) ++suffix;
        for (size_t i = 0; i < prefix; ++i) shown[i] = m_formats[i];
        for (size_t i = 0; i < suffix; ++i) shown[length - 1 - i] = m_formats[old.size() - 1 - i];
        // Typed or inserted text takes the format of the character before it.
        if (prefix > 0)
            for (size_t i = prefix; i < length - suffix; ++i) shown[i] = m_formats[prefix - 1];
    }
    // Neighbours that are wrong and want the same format go in one call. If 0 0 0 0 is shown and 0
    // 1 1 0 wanted, the one range sent is 1 to 3.
    for (size_t i = 0; i < length;) {
        if (shown[i] == formats[i]) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < length && shown[end] != formats[end] && formats[end] == formats[i]) ++end;
        FormatRange(static_cast<int>(i), static_cast<int>(end), formats[i]);
        i = end;
    }
    // Text and formats are kept together and at equal length, because the next call reads
    // m_formats at positions in m_formattedText.
    m_formattedText.assign(text, 0, length);
    m_formats.assign(formats.begin(), formats.begin() + static_cast<std::ptrdiff_t>(length));
    m_formatsKnown = true;
}

// Context menu

void CExpressionEdit::UpdateMenu()
{
    CHARRANGE selection{};
    GetSel(selection);
    const bool selected = selection.cpMax > selection.cpMin;
    const int length = GetWindowTextLength();
    const bool canPaste = CanPaste(CF_UNICODETEXT) || CanPaste(CF_TEXT);
    auto enable = [this](int command, bool on) { ::EnableMenuItem(m_menu, command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
    enable(kPaste, canPaste);
    enable(kCut, selected);
    enable(kCopy, selected);
    enable(kDelete, selected);
    // A selection of everything can end past the text length, since a rich edit also counts its
    // closing paragraph mark.
    enable(kSelectAll, !(selection.cpMin == 0 && selection.cpMax >= length));
}

// Answers the chosen command without running it, or 0 when the menu was dismissed, which
// RunCommand ignores.
int CExpressionEdit::TrackContextMenu(POINT screen)
{
    if (!m_menu) return 0;
    UpdateMenu();
    // The menu runs its own message loop inside the call; the flag lets WM_SETCURSOR show an arrow
    // meanwhile instead of the text cursor.
    m_trackingMenu = true;
    const int command = static_cast<int>(
        ::TrackPopupMenu(m_menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x, screen.y, 0, m_hWnd, nullptr));
    m_trackingMenu = false;
    return command;
}

void CExpressionEdit::RunCommand(int command)
{
    switch (command) {
    case kCut: ::SendMessageW(m_hWnd, WM_CUT, 0, 0); break;
    case kCopy: ::SendMessageW(m_hWnd, WM_COPY, 0, 0); break;
    case kPaste: PastePlain(); break;
    case kDelete: Clear(); break;
    case kSelectAll: {
        // To the control, 0 to -1 means the whole text.
        const CHARRANGE all{0, -1};
        SetSel(all);
        break;
    }
    default: break;
    }
}

void CExpressionEdit::OfferOkAsPlainButton()
{
    HWND ok = ::GetDlgItem(::GetAncestor(m_hWnd, GA_ROOT), IDOK);
    if (ok) platform::Button(ok).SetButtonStyle(BS_PUSHBUTTON);
}

// Channel drops

CChannel* CExpressionEdit::DraggedChannel(CDragCursor* drag)
{
    // Only a drag of exactly one channel counts; a drag of several is refused both while over the
    // edit and on dropping.
    if (!drag || drag->kind != CDragCursor::kChannels || drag->count != 1) return nullptr;
    return drag->GetItem<CChannel>(0);
}

void CExpressionEdit::OnDragOver(CDragCursor* drag)
{
    drag->accepted = DraggedChannel(drag) != nullptr;
}

void CExpressionEdit::OnDrop(CDragCursor* drag)
{
    CChannel* channel = DraggedChannel(drag);
    if (!channel) return;
    POINT client = drag->position;
    ::ScreenToClient(m_hWnd, &client);
    const int position = CharFromPos(POINTL{client.x, client.y});
    // An empty range inserts at the character under the pointer, so a drop does not overwrite
    // selected text.
    const CHARRANGE range{position, position};
    SetSel(range);
    ReplaceSel(ChannelReferenceText(channel), false);
}

// Answers whether the character is used up. A key taken on key down still yields its WM_CHAR, so
// Return would otherwise put a line break after the accepted name.
bool CExpressionEdit::OnChar(WPARAM character)
{
    // The keys the list took make no characters.
    if (m_swallowChar && (character == L'\t' || character == L'\r' || character == 0x1B)) {
        m_swallowChar = false;
        return true;
    }
    return character == 0x16;   // Ctrl+V was pasted as plain text on key down
}

void CExpressionEdit::ShowContextMenu(POINT client)
{
    ClientToScreen(&client);
    RunCommand(TrackContextMenu(client));
}

// Handles the window's own messages, those with map 0. Returning true ends the handling with the
// given result; a case that breaks out still reaches the rich edit.
bool CExpressionEdit::ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                           DWORD mapId)
{
    if (mapId == 0) {
        switch (message) {
        case WM_GETDLGCODE:
            // The list's keys stay in the edit while it is shown.
            if (IsCompletionShown()) {
                // Without this answer a dialog would use Tab, Return and Escape for itself, and
                // the list would never see them.
                result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
                return true;
            }
            break;
        case WM_UNDO:
        case EM_UNDO:
        case EM_REDO:
            // Undo takes formats back too.
            ForgetFormats();
            break;
        case WM_KEYDOWN:
            // The control acts on these keys itself, so the formats are forgotten here too and not
            // just on the undo messages. The key then goes on.
            if ((wParam == 'Z' || wParam == 'Y') && IsKeyDown(VK_CONTROL)) ForgetFormats();
            if (OnKeyDown(wParam)) {
                result = 0;
                return true;
            }
            break;
        case WM_CHAR:
            if (OnChar(wParam)) {
                result = 0;
                return true;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_APPS) {
                RECT client{};
                ::GetClientRect(m_hWnd, &client);
                // The menu key has no pointer position, so the menu opens in the middle of the
                // edit.
                ShowContextMenu(POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
                result = 0;
                return true;
            }
            break;
        case WM_RBUTTONDOWN:
            // The rich edit does not get this click, so the caret and the selection the menu acts
            // on stay as they are.
            ShowContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            result = 0;
            return true;
        case WM_SETCURSOR:
            if (m_trackingMenu) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
                result = TRUE;
                return true;
            }
            break;
        case WM_LBUTTONDOWN:
            if (IsCompletionShown()) HideCompletion();
            break;
        case WM_SETFOCUS:
            // Posted, so that the button is changed after the focus change has been dealt with.
            PostMessage(kMsgOfferDefaultButton);
            break;
        case kMsgOfferDefaultButton:
            OfferOkAsPlainButton();
            result = 0;
            return true;
        case WM_KILLFOCUS:
            // Focus that moves to the list is no reason to close it, or a click on a name would
            // hide the list before the choice arrives.
            if (reinterpret_cast<HWND>(wParam) != m_completion.m_hWnd) {
                HideTip();
                HideCompletion();
            }
            break;
        case kMsgCompletionAccept:
            AcceptCompletion();
            ::SetFocus(m_hWnd);
            result = 0;
            return true;
        case WM_DRAG_OVER:
        case WM_DRAG_DROP:
            if (CDragCursor* drag = CDragCursor::FromParam(lParam)) {
                if (message == WM_DRAG_OVER) OnDragOver(drag);
                else OnDrop(drag);
            }
            result = 1;
            return true;
        case WM_DESTROY:
            // The destructor destroys the list too; whichever comes second finds no window and
            // leaves it.
            if (m_completion.IsWindow()) m_completion.DestroyWindow();
            break;
        default:
            break;
        }
    }
    return CVxlRichEdit::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
}

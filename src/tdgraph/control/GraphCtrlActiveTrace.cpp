/*
 * Adds a selected trace to a graph control, with a key listing the traces and commands that act on
 * the selection. Clicks, the context menu, double clicks and the cursor all go through HitTestKey,
 * which measures the key with the code that drawing uses, so rows are hit where they are seen. The
 * selection is an index, -1 for none, shared by the commands, the menus and the mark in the key.
 * Derived controls supply the traces themselves.
 */
#include "tdgraph/control/GraphCtrlActiveTrace.h"

#include <windowsx.h>

#include <algorithm>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "data/Channel.h"
#include "display/colors/ColorScheme.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/ScopedSelectObject.h"
#include "platform/gdi/MnemonicText.h"
#include "platform/gdi/WindowDCs.h"
#include "tdgraph/control/ChannelCommands.h"
#include "tdgraph/control/GraphFonts.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"
#include "ui/window/BackBuffer.h"

using namespace tdgraph;

namespace {

constexpr int kKeyAlpha = 132;
constexpr int kActiveChannelMenuOrder = 100;

} // namespace

CGraphCtrlActiveTrace::CGraphCtrlActiveTrace(bool hasColorLegend) : CGraphControl(hasColorLegend) {}

CGraphCtrlActiveTrace::~CGraphCtrlActiveTrace() = default;

void CGraphCtrlActiveTrace::Initialise()
{
    // The base class adds its legend commands first; the loop below then adds only ids that are
    // still free.
    CGraphControl::Initialise();
    struct Row {
        int id;
        int bitmap;
        int key;
        int modifiers;
        int (CGraphCtrlActiveTrace::*handler)(CVxlAction*);
    };
    constexpr int kCtrl = CVxlAction::kControl;
    constexpr int kVirtual = CVxlAction::kVirtualKey;
    const Row rows[] = {
        {kCmdHideChannel, 1, 'h', kCtrl, &CGraphCtrlActiveTrace::OnHideChannel},
        {kCmdRemoveChannel, -1, VK_DELETE, kVirtual | kCtrl, &CGraphCtrlActiveTrace::OnRemoveChannel},
        {kCmdChannelProperties, -1, 'n', kCtrl, &CGraphCtrlActiveTrace::OnChannelProperties},
        {kCmdEditMaths, -1, 'm', kCtrl | CVxlAction::kShift, &CGraphCtrlActiveTrace::OnEditMaths},
        {kCmdChannelStatus, -1, 's', kCtrl | CVxlAction::kShift, &CGraphCtrlActiveTrace::OnChannelStatus},
        {kCmdPreviousChannel, -1, VK_PRIOR, kVirtual, &CGraphCtrlActiveTrace::OnPreviousChannel},
        {kCmdNextChannel, -1, VK_NEXT, kVirtual, &CGraphCtrlActiveTrace::OnNextChannel},
    };
    CActionList* actions = GetActions();
    for (const Row& row : rows) {
        // An action already registered under the id keeps its own key and handler.
        if (actions->FindAction(row.id)) continue;
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, 0);
        action->SetKey(row.key);
        action->SetModifiers(row.modifiers);
        action->OnExecute.SetOwned(MakeActionEvent(this, row.handler));
    }
}

void CGraphCtrlActiveTrace::Terminate()
{
    // The menu's items were built on this control's actions, so the menu goes before the base
    // class shuts down.
    m_traceMenu.reset();
    CGraphControl::Terminate();
}

void CGraphCtrlActiveTrace::Save(IChunkWriter* writer)
{
    CGraphControl::Save(writer);
    writer->WriteInt("ActiveTrace", m_activeTrace);
}

// The traces must be loaded before this runs, because the stored index is checked against their
// number. With three traces a stored 5 becomes -1, while a missing entry selects the first trace.
void CGraphCtrlActiveTrace::LoadActiveTrace(IChunkReader* reader)
{
    const int count = GetTraceCount();
    int active = 0;
    if (reader->ReadInt("ActiveTrace", active))
        m_activeTrace = (active < 0 || active >= count) ? -1 : active;
    else
        m_activeTrace = count > 0 ? 0 : -1;
}

// ---- trace actions ----

CChannel* CGraphCtrlActiveTrace::GetActiveChannel()
{
    // Null stands for no selection, which the edit and status helpers accept as a channel.
    return m_activeTrace >= 0 ? GetTraceChannel(m_activeTrace) : nullptr;
}

int CGraphCtrlActiveTrace::OnHideChannel(CVxlAction*)
{
    if (m_activeTrace < 0) return 1;
    SetTraceVisible(m_activeTrace, !IsTraceVisible(m_activeTrace));
    Invalidate();
    return 1;
}

int CGraphCtrlActiveTrace::OnRemoveChannel(CVxlAction*)
{
    if (m_activeTrace < 0) return 1;
    RemoveTraceForChannel(GetTraceName(m_activeTrace));
    Invalidate();
    return 1;
}

int CGraphCtrlActiveTrace::OnChannelProperties(CVxlAction*)
{
    EditChannelProperties(this, GetActiveChannel());
    return 1;
}

int CGraphCtrlActiveTrace::OnEditMaths(CVxlAction*)
{
    // A cancelled edit leaves the data as it is. After a successful one the channel's values may
    // differ, so the main data is marked for rebuilding.
    if (!EditChannelMaths(this, GetActiveChannel())) return 1;
    AddUpdateFlags(kUpdateMainData);
    Invalidate();
    return 1;
}

int CGraphCtrlActiveTrace::OnChannelStatus(CVxlAction*)
{
    if (m_activeTrace >= 0) ShowChannelStatus(this, GetActiveChannel());
    return 1;
}

int CGraphCtrlActiveTrace::OnPreviousChannel(CVxlAction*)
{
    SelectPreviousTrace();
    return 1;
}

int CGraphCtrlActiveTrace::OnNextChannel(CVxlAction*)
{
    SelectNextTrace();
    return 1;
}

void CGraphCtrlActiveTrace::SelectNextTrace()
{
    // Stops at the last trace without wrapping round. From -1 it moves to the first trace, and
    // with no traces -1 >= -1 already holds, so the index stays put.
    if (m_activeTrace >= GetTraceCount() - 1) return;
    ++m_activeTrace;
    Invalidate();
}

void CGraphCtrlActiveTrace::SelectPreviousTrace()
{
    // Stops at the first trace, so stepping back never clears a selection.
    if (m_activeTrace < 1) return;
    --m_activeTrace;
    Invalidate();
}

// ---- menus ----

std::unique_ptr<CVxlPopupMenu> CGraphCtrlActiveTrace::CreateTraceMenu(int labelId)
{
    auto menu = std::make_unique<CVxlPopupMenu>(labelId);
    // The title names the trace's channel; choosing it does nothing.
    auto title = std::make_unique<CVxlMenuItem>();
    title->SetSeparatorAfter(true);
    // The title has to be the first child, because UpdateTraceMenu looks for it at position 0.
    menu->AddChild(std::move(title));
    for (int id : {kCmdHideChannel, kCmdRemoveChannel, kCmdEditMaths, kCmdChannelStatus, kCmdPreviousChannel,
                   kCmdNextChannel, kCmdChannelProperties}) {
        // An id without an action is passed over, so the menu just becomes shorter.
        if (CVxlAction* action = GetActions()->FindAction(id)) menu->AddChild(std::make_unique<CVxlMenuItem>(action));
    }
    return menu;
}

CVxlPopupMenu* CGraphCtrlActiveTrace::GetTraceMenu()
{
    // Built on first use and kept until Terminate; its title and states are refreshed before each
    // showing by UpdateTraceMenu.
    if (!m_traceMenu) m_traceMenu = CreateTraceMenu(-1);
    return m_traceMenu.get();
}

// Brings the title and the command states in line with the selected trace. The states sit on the
// shared actions, so the context menu and the channel submenu of the control menu both show them.
void CGraphCtrlActiveTrace::UpdateTraceMenu(CVxlPopupMenu* menu)
{
    if (!menu) return;
    CChannel* channel = GetActiveChannel();
    if (CVxlMenu* first = menu->GetItem(0); first && first->AsMenuItem()) {
        CVxlMenuItem* title = first->AsMenuItem();
        // A trace with a channel shows the channel's title and rate; without one the title comes
        // from the trace index, which may be -1 here.
        if (channel) {
            FormatChannelMenuText(channel, GetMainRange(), title);
        } else if (IVxlAction* action = title->GetAction()) {
            action->SetLabel(platform::LiteralMnemonicText(GetTraceMenuTitle(m_activeTrace)).c_str());
        }
    }
    CActionList* actions = GetActions();
    // The check mark means hidden: it is set when a trace is selected and not visible.
    if (CVxlAction* hide = actions->FindAction(kCmdHideChannel))
        hide->SetChecked(m_activeTrace >= 0 && !IsTraceVisible(m_activeTrace));
    if (CVxlAction* properties = actions->FindAction(kCmdChannelProperties)) properties->SetEnabled(channel != nullptr);
    // Maths can be edited only on a channel that allows it, while the status command needs an
    // alias or a maths channel. Both are switched off without a channel.
    if (CVxlAction* maths = actions->FindAction(kCmdEditMaths)) maths->SetEnabled(channel && channel->CanEditItem());
    if (CVxlAction* status = actions->FindAction(kCmdChannelStatus)) status->SetEnabled(HasChannelStatus(channel));
}

void CGraphCtrlActiveTrace::BuildControlMenu(CVxlPopupMenu* menu)
{
    CGraphControl::BuildControlMenu(menu);
    std::unique_ptr<CVxlPopupMenu> channelMenu = CreateTraceMenu(kIdsActiveChannelMenu);
    channelMenu->SetOrder(kActiveChannelMenuOrder);
    channelMenu->SetSeparatorAfter(true);
    // The plain pointer has to be taken before the move below, which passes ownership to the
    // control menu. UpdateControlMenu uses it later to refresh the submenu.
    m_activeChannelMenu = channelMenu.get();
    menu->AddChild(std::move(channelMenu));
}

void CGraphCtrlActiveTrace::UpdateControlMenu()
{
    UpdateTraceMenu(m_activeChannelMenu);
}

CVxlPopupMenu* CGraphCtrlActiveTrace::GetPopupMenu()
{
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(GetWindow(), &p);
    // The method is given no position, so the row is found from where the cursor is now, turned
    // into client coordinates.
    const int hit = HitTestKey(p.x, p.y);
    if (hit < 0) return CGraphControl::GetPopupMenu();
    // The row must be selected before the menu is updated, since title and states are read from
    // m_activeTrace.
    m_activeTrace = hit;
    Invalidate();
    CVxlPopupMenu* menu = GetTraceMenu();
    UpdateTraceMenu(menu);
    return menu;
}

// ---- mouse ----

bool CGraphCtrlActiveTrace::OnLButtonDown(POINT* position, UINT keys)
{
    const int hit = HitTestKey(position->x, position->y);
    if (hit >= 0) {
        m_activeTrace = hit;
        Invalidate();
    }
    // The base class still gets the press after a key row was hit, so selecting a trace doesn't
    // suppress its own handling.
    return CGraphControl::OnLButtonDown(position, keys);
}

bool CGraphCtrlActiveTrace::OnSetCursor(POINT* position)
{
    if (HitTestKey(position->x, position->y) < 0) return CGraphControl::OnSetCursor(position);
    // Loaded once and shared by all instances; a system cursor loaded this way needs no
    // destroying.
    static HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    ::SetCursor(hand);
    return true;
}

bool CGraphCtrlActiveTrace::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_LBUTTONDBLCLK) return CGraphControl::OnControlMessage(message, wParam, lParam, result);
    // These macros keep the sign of the coordinates, which LOWORD and HIWORD would lose.
    OnKeyDblClk(static_cast<UINT>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    result = 0;
    return true;
}

void CGraphCtrlActiveTrace::OnKeyDblClk(UINT, POINT point)
{
    const int hit = HitTestKey(point.x, point.y);
    if (hit < 0) return;
    // Removes the trace in the row that was hit, which need not be the selected one.
    RemoveTraceForChannel(GetTraceName(hit));
    Invalidate();
}

// ---- key ----

RECT CGraphCtrlActiveTrace::GetGraphRect()
{
    RECT r{0, 0, 0, 0};
    if (GetWindow()) ::GetClientRect(GetWindow(), &r);
    // The title bar takes its height off the top before the fixed insets are applied, so the key
    // starts below it.
    if (GetDisplayTitleBar()) r.top += GetCaptionRect().bottom - GetCaptionRect().top;
    r.left += GetLeftMargin();
    r.right -= kGraphRightInset;
    r.top += kGraphTopInset;
    r.bottom -= GetBottomMargin();
    return r;
}

CGraphCtrlActiveTrace::KeyLayout CGraphCtrlActiveTrace::LayOutKey(HDC dc, const RECT& area, int first, int count,
                                                                  int rows)
{
    // Widths are measured over the traces from first to first + count, while the height comes from
    // rows, so the two may differ. The font must be the one DrawKeyRows uses, or the text would
    // not fit.
    KeyLayout key;
    platform::ScopedSelectObject font(dc, GetGraphFont(kGraphKeyFont));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    int widest = 0;
    for (int i = first; i < first + count; ++i) {
        const tstring text = GetTraceKeyText(i);
        SIZE size{0, 0};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
    }
    // A font height of 14 gives rows of 15 pixels, so three rows make a key 45 pixels high.
    key.rowHeight = metrics.tmHeight + 1;
    key.rect.left = area.left;
    key.rect.top = area.top;
    // The 16 extra pixels cover the insets of 11 on the left and 4 on the right in DrawKeyRows,
    // with one to spare. A long name stops one pixel short of the area's edge and is drawn with an
    // ellipsis.
    key.rect.right = std::min(area.right - 1, area.left + widest + 16);
    key.rect.bottom = area.top + rows * key.rowHeight;
    return key;
}

RECT CGraphCtrlActiveTrace::CalcKeyRect(HDC dc)
{
    const int count = GetTraceCount();
    if (count <= 0) return RECT{0, 0, 0, 0};
    return LayOutKey(dc, GetGraphRect(), 0, count, count).rect;
}

int CGraphCtrlActiveTrace::KeyRowAt(const RECT& key, int rows, int x, int y)
{
    if (rows <= 0 || !::PtInRect(&key, POINT{x, y})) return -1;
    // Undoes the multiplication in LayOutKey: 45 pixels over 3 rows are 15 each, so a point 32
    // below the top is in row 2.
    const int row = (key.bottom - key.top) / rows;
    if (row <= 0) return -1;
    // When the height is no multiple of the rows, the leftover pixels at the bottom count as the
    // last row.
    return std::min(static_cast<int>(y - key.top) / row, rows - 1);
}

int CGraphCtrlActiveTrace::HitTestKey(int x, int y)
{
    const int count = GetTraceCount();
    if (count <= 0) return -1;
    // The text is measured anew on each call, so the hit area follows renamed, added or removed
    // traces without a stored rectangle to keep up to date.
    platform::ClientDC dc(GetWindow());
    return KeyRowAt(CalcKeyRect(dc), count, x, y);
}

void CGraphCtrlActiveTrace::DrawKey(HDC dc, bool print)
{
    const int count = GetTraceCount();
    if (count <= 0) return;
    const RECT key = CalcKeyRect(dc);
    // The key was laid out with count rows, so this division gives back the exact row height.
    DrawKeyRows(dc, key, (key.bottom - key.top) / count, 0, count, print);
}

void CGraphCtrlActiveTrace::DrawKeyRows(HDC dc, const RECT& key, int rowHeight, int first, int count, bool print)
{
    const int output = print ? 1 : 0;
    const int width = key.right - key.left, height = key.bottom - key.top;
    if (width > 0 && height > 0) {
        // Only the background goes through the alpha buffer; marks and text are drawn straight on
        // the target afterwards and stay opaque.
        CAlphaBackBuffer back(kKeyAlpha);
        back.Resize(dc, width, height);
        // If the buffer has no DC, the background is left out and the rows are still drawn.
        if (HDC backDC = back.GetDC()) {
            platform::Brush fill(::CreateSolidBrush(GetColorRef(kChnlegBackground)->GetColor(output)));
            const RECT all{0, 0, width, height};
            ::FillRect(backDC, &all, fill);
            back.Blit(dc, key.left + 1, key.top + 1);
        }
    }
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
    const COLORREF oldColor = ::GetTextColor(dc);
    // Holds the font that was selected on entry and restores it on return, so the loop can select
    // fonts freely without putting each one back.
    platform::ScopedSelectObject font(dc, GetGraphFont(kGraphKeyFont));
    for (int row = 0; row < count; ++row) {
        const int trace = first + row;
        // Rows start one pixel down, like the background: with a row height of 15, row 1 runs from
        // 16 to 31 below the key's top.
        RECT text{key.left + 11, key.top + row * rowHeight + 1, key.right - 4, key.top + (row + 1) * rowHeight + 1};
        ::SetTextColor(dc, GetTraceColor(trace, print));
        ::SelectObject(dc, GetGraphFont(IsTraceVisible(trace) ? kGraphKeyFont : kGraphKeyStrikeoutFont));
        const tstring label = GetTraceKeyText(trace);
        ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
                    DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
        if (trace == m_activeTrace) {
            // A square of four by four pixels in the gap left of the text, which starts at 11.
            const RECT mark{key.left + 3, text.top + 5, key.left + 7, text.top + 9};
            platform::Brush brush(::CreateSolidBrush(GetColorRef(kCptDataForeground)->GetColor(output)));
            ::FillRect(dc, &mark, brush);
        }
    }
    ::SetTextColor(dc, oldColor);
    ::SetTextAlign(dc, oldAlign);
    ::SetBkMode(dc, oldMode);
}

// The time/distance graph's commands: arrangement, traces, cursor and
// datum, each an action with its key, and its menus and tool bar; the zoom,
// pan and offset commands are its navigator's.
#include "tdgraph/control/XYControl.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "data/Channel.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "tdgraph/axes/HorizontalAxis.h"
#include "tdgraph/control/ChannelCommands.h"
#include "tdgraph/control/GraphCtrlActiveTrace.h"
#include "tdgraph/control/XYCursor.h"
#include "tdgraph/panes/GraphContainer.h"
#include "tdgraph/panes/PaneLayout.h"
#include "tdgraph/panes/XYGraph.h"
#include "tdgraph/traces/XYTrace.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/VxlAction.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "ui/menus/VxlMenuItem.h"
#include "ui/menus/VxlPopupMenu.h"

using namespace tdgraph;

namespace {

// Turns one table of commands into actions, and builds the tool bar, the component menu and the
// trace menu from those actions by id. CreateActions has to run first, because the menus and the
// bar look their actions up in the control's action list. An executed action goes through
// CLaidOutCommand, which brings the layout up to date and then calls the handler on the control or
// on its navigator. The handlers change settings, strips, panes or cursors and ask for a redraw
// where they need one. UpdateActionStates, UpdateControlMenu and UpdateTraceMenu carry the
// resulting state back into the check marks and enabled flags.
constexpr int kTraceStyleLines = 0, kTraceStylePoints = 2;

constexpr int kVirtual = CVxlAction::kVirtualKey;
constexpr int kShift = CVxlAction::kShift;
constexpr int kCtrl = CVxlAction::kControl;
constexpr int kAlt = CVxlAction::kAlt;

// A command acts on the graph as its next paint shows it: Main ranges and
// data that changed since the graph was last laid out are taken up first
// (a key pressed before the paint would move an old axis's cursor).
template <class T>
class CLaidOutCommand : public CActionEvent {
public:
    CLaidOutCommand(CXYControl* control, T* object, int (T::*handler)(CVxlAction*))
        : m_control(control), m_object(object), m_handler(handler)
    {
    }
    int Invoke(CVxlAction* action) override
    {
        m_control->UpdateLayout();
        return (m_object->*m_handler)(action);
    }

private:
    CXYControl* m_control;   // not owned
    T* m_object;             // not owned: the graph or its navigator
    int (T::*m_handler)(CVxlAction*);
};

// One row of the command table. Each row sets exactly one of handler and navigate and leaves the
// other null; CreateActions tests both and connects the one that is set.
struct CommandRow {
    int id;
    int bitmap;
    BYTE style;   // 1: a check item
    // A character, or a VK_ code when modifiers contains kVirtual. The flag matters because the
    // two number ranges overlap: VK_F2 is 0x71, which is also the letter 'q'.
    int key;
    int modifiers;
    int (CXYControl::*handler)(CVxlAction*);
    int (CXYNavigator::*navigate)(CVxlAction*);   // the zoom, pan and offset commands instead
};

// No two rows with a key share both key and modifiers, and a new row has to keep it so: 'h' alone
// centres on the cursor, while 'h' with Ctrl hides the trace. An action takes a single key, so a
// handler wanted on two keys has two ids, as with kCmdPanLeft (Shift+Left) and kCmdPanLeftKey
// ('b').
const CommandRow kCommands[] = {
    {kCmdOverlap, -1, 0, 0, 0, &CXYControl::OnOverlap, nullptr},
    {kCmdTile, -1, 0, 0, 0, &CXYControl::OnTile, nullptr},
    {kCmdOverlappedGroups, -1, 1, 'g', 0, &CXYControl::OnToggleOverlap, nullptr},
    {kCmdToggleTraceStyle, -1, 0, 's', 0, &CXYControl::OnToggleTraceStyle, nullptr},
    {kCmdPreviousTrace, -1, 0, VK_PRIOR, kVirtual, &CXYControl::OnPreviousTrace, nullptr},
    {kCmdNextTrace, -1, 0, VK_NEXT, kVirtual, &CXYControl::OnNextTrace, nullptr},
    {kCmdShowDatum, 6438, 1, 'd', 0, &CXYControl::OnToggleDatum, nullptr},
    {kCmdShowGridLines, -1, 1, 0, 0, &CXYControl::OnToggleGridLines, nullptr},
    {kCmdZoomIn, 6354, 0, VK_UP, kVirtual, nullptr, &CXYNavigator::OnZoomIn},
    {kCmdZoomOut, 6355, 0, VK_DOWN, kVirtual, nullptr, &CXYNavigator::OnZoomOut},
    {kCmdZoomFullOut, 6357, 0, VK_F2, kVirtual, nullptr, &CXYNavigator::OnZoomFullOut},
    {kCmdVerticalZoomFullOut, 6421, 0, VK_F2, kVirtual | kAlt, nullptr, &CXYNavigator::OnVerticalZoomFullOut},
    {kCmdCursorLeft, -1, 0, VK_LEFT, kVirtual, &CXYControl::OnCursorLeft, nullptr},
    {kCmdCursorRight, -1, 0, VK_RIGHT, kVirtual, &CXYControl::OnCursorRight, nullptr},
    {kCmdFastCursorLeft, -1, 0, VK_LEFT, kVirtual | kCtrl, &CXYControl::OnFastCursorLeft, nullptr},
    {kCmdFastCursorRight, -1, 0, VK_RIGHT, kVirtual | kCtrl, &CXYControl::OnFastCursorRight, nullptr},
    {kCmdCursorStart, -1, 0, VK_HOME, kVirtual, &CXYControl::OnCursorStart, nullptr},
    {kCmdCursorEnd, -1, 0, VK_END, kVirtual, &CXYControl::OnCursorEnd, nullptr},
    {kCmdPanLeft, -1, 0, VK_LEFT, kVirtual | kShift, nullptr, &CXYNavigator::OnPanLeft},
    {kCmdPanLeftKey, -1, 0, 'b', 0, nullptr, &CXYNavigator::OnPanLeft},
    {kCmdPanRight, -1, 0, VK_RIGHT, kVirtual | kShift, nullptr, &CXYNavigator::OnPanRight},
    {kCmdPanRightKey, -1, 0, 'f', 0, nullptr, &CXYNavigator::OnPanRight},
    {kCmdPanUp, -1, 0, VK_UP, kVirtual | kShift, nullptr, &CXYNavigator::OnPanUp},
    {kCmdPanDown, -1, 0, VK_DOWN, kVirtual | kShift, nullptr, &CXYNavigator::OnPanDown},
    {kCmdCentreOnCursor, -1, 0, 'h', 0, nullptr, &CXYNavigator::OnCentreOnCursor},
    {kCmdCycleCursorStyle, -1, 0, 'y', 0, &CXYControl::OnCycleCursorStyle, nullptr},
    {kCmdRemoveTrace, -1, 0, VK_DELETE, kVirtual | kCtrl, &CXYControl::OnRemoveTrace, nullptr},
    {kCmdHideTrace, -1, 1, 'h', kCtrl, &CXYControl::OnHideTrace, nullptr},
    {kCmdShowMeasurements, -1, 1, 'm', 0, &CXYControl::OnToggleMeasurements, nullptr},
    {kCmdResetGroupSpacing, -1, 0, 0, 0, &CXYControl::OnResetGroupSpacing, nullptr},
    {kCmdTraceProperties, -1, 0, 'n', kCtrl, &CXYControl::OnTraceProperties, nullptr},
    {kCmdEditMaths, -1, 0, 'm', kCtrl | kShift, &CXYControl::OnEditTraceMaths, nullptr},
    {kCmdChannelStatus, -1, 0, 's', kCtrl | kShift, &CXYControl::OnTraceStatus, nullptr},
    {kCmdCloseDockWindow, -1, 0, VK_ESCAPE, kVirtual, &CXYControl::OnEscape, nullptr},
    {kCmdPlaceDatum, -1, 0, VK_SPACE, kVirtual, &CXYControl::OnPlaceDatum, nullptr},
    {kCmdSwapCursors, -1, 0, 'x', 0, &CXYControl::OnSwapCursors, nullptr},
    {kCmdZoomToCursors, 6356, 0, 'z', 0, nullptr, &CXYNavigator::OnZoomToCursors},
    {kCmdVerticalZoomIn, 6419, 0, VK_UP, kVirtual | kAlt, nullptr, &CXYNavigator::OnVerticalZoomIn},
    {kCmdVerticalZoomOut, 6420, 0, VK_DOWN, kVirtual | kAlt, nullptr, &CXYNavigator::OnVerticalZoomOut},
    {kCmdShowStatus, -1, 1, 'e', 0, &CXYControl::OnToggleStatus, nullptr},
    {kCmdShowVariance, 6426, 1, VK_F3, kVirtual, &CXYControl::OnToggleVariance, nullptr},
    {kCmdZoomWindow, 6335, 1, 0, 0, &CXYControl::OnZoomWindow, nullptr},
    {kCmdScaleOffset, -1, 0, 'o', kCtrl | kShift, &CXYControl::OnScaleOffset, nullptr},
    {kCmdFilter, -1, 0, 'f', kCtrl | kShift, &CXYControl::OnFilter, nullptr},
    {kCmdZeroAtCursor, -1, 0, 'z', kCtrl | kShift, &CXYControl::OnZeroAtCursor, nullptr},
    {kCmdShowOffsetAxis, 6369, 1, 'o', 0, nullptr, &CXYNavigator::OnShowOffsetAxis},
    {kCmdZoomDefault, 6429, 0, 'w', 0, nullptr, &CXYNavigator::OnZoomDefault},
    {kCmdMainOffsetLeft, -1, 0, VK_LEFT, kVirtual | kCtrl | kShift, nullptr, &CXYNavigator::OnMainOffsetLeft},
    {kCmdMainOffsetRight, -1, 0, VK_RIGHT, kVirtual | kCtrl | kShift, nullptr, &CXYNavigator::OnMainOffsetRight},
    {kCmdOverlayOffsetLeft, -1, 0, VK_LEFT, kVirtual | kAlt | kShift, nullptr, &CXYNavigator::OnOverlayOffsetLeft},
    {kCmdOverlayOffsetRight, -1, 0, VK_RIGHT, kVirtual | kAlt | kShift, nullptr, &CXYNavigator::OnOverlayOffsetRight},
    {kCmdSetMainOffset, -1, 0, 0, 0, nullptr, &CXYNavigator::OnSetMainOffset},
    {kCmdSetOverlayOffset, -1, 0, 0, 0, nullptr, &CXYNavigator::OnSetOverlayOffset},
    {kCmdZeroMainOffset, -1, 0, 0, 0, nullptr, &CXYNavigator::OnZeroMainOffset},
    {kCmdZeroOverlayOffset, -1, 0, 0, 0, nullptr, &CXYNavigator::OnZeroOverlayOffset},
    {kCmdZeroAllOffsets, -1, 0, 0, 0, nullptr, &CXYNavigator::OnZeroAllOffsets},
    {kCmdOffsetAxisOff, -1, 0, 0, 0, nullptr, &CXYNavigator::OnShowOffsetAxis},
    {kCmdExportData, -1, 0, 0, 0, &CXYControl::OnExportData, nullptr},
    {kCmdAddAnnotation, -1, 0, 0, 0, &CXYControl::OnAddAnnotation, nullptr},
    {kCmdEditAnnotation, -1, 0, 0, 0, &CXYControl::OnEditAnnotation, nullptr},
    {kCmdRemoveAnnotation, -1, 0, 0, 0, &CXYControl::OnRemoveAnnotation, nullptr},
};

// The flag in these lists asks for a separator after the entry. An id needs an action in the
// control's list to show up at all, since MakeMenu passes over the others.
const MenuEntry kDisplayMenu[] = {{kCmdShowStatus, false},          {kCmdShowVariance, false},     {kCmdShowDataLegend, false},
                                {kCmdShowMeasurements, true},     {kCmdOverlappedGroups, false},
                                {kCmdToggleTraceStyle, false}};
const MenuEntry kCursorMenu[] = {{kCmdCycleCursorStyle, true}, {kCmdPlaceDatum, false},     {kCmdShowDatum, false},
                               {kCmdSwapCursors, true},      {kCmdAddAnnotation, true},   {kCmdCursorLeft, false},
                               {kCmdCursorRight, false},     {kCmdFastCursorLeft, false}, {kCmdFastCursorRight, true}};
const MenuEntry kZoomMenu[] = {{kCmdZoomWindow, false},      {kCmdZoomToCursors, true},   {kCmdZoomIn, false},
                             {kCmdZoomOut, false},         {kCmdZoomFullOut, false},    {kCmdZoomDefault, true},
                             {kCmdVerticalZoomIn, false},  {kCmdVerticalZoomOut, false}, {kCmdVerticalZoomFullOut, false}};
const MenuEntry kPanMenu[] = {{kCmdPanLeft, false}, {kCmdPanRight, true}, {kCmdPanUp, false}, {kCmdPanDown, true},
                            {kCmdCentreOnCursor, false}};
const MenuEntry kOffsetMenu[] = {{kCmdShowOffsetAxis, false},   {kCmdZeroAllOffsets, true},     {kCmdSetMainOffset, false},
                               {kCmdZeroMainOffset, false},   {kCmdMainOffsetLeft, false},    {kCmdMainOffsetRight, true},
                               {kCmdSetOverlayOffset, false}, {kCmdZeroOverlayOffset, false}, {kCmdOverlayOffsetLeft, false},
                               {kCmdOverlayOffsetRight, false}};
// Not part of the layout below: CreateTraceMenu uses this list directly, both for the active
// channel's submenu and for the trace menu of its own.
const MenuEntry kTraceMenu[] = {{kCmdHideTrace, false},     {kCmdRemoveTrace, true},    {kCmdEditMaths, false},
                              {kCmdChannelStatus, true},  {kCmdFilter, false},        {kCmdScaleOffset, false},
                              {kCmdZeroAtCursor, true},   {kCmdPreviousTrace, false}, {kCmdNextTrace, true},
                              {kCmdTraceProperties, false}};

// The tool bar after the base's Properties button; a break after an entry
// where asked.
const MenuEntry kToolBar[] = {{kCmdShowVariance, false},       {kCmdShowDatum, true},          {kCmdZoomWindow, false},      {kCmdZoomToCursors, true},
                              {kCmdZoomIn, false},            {kCmdZoomOut, false},         {kCmdZoomFullOut, false},
                              {kCmdZoomDefault, true},        {kCmdVerticalZoomIn, false},  {kCmdVerticalZoomOut, false},
                              {kCmdVerticalZoomFullOut, true}, {kCmdShowOffsetAxis, true}};

// The lists are matched to the fields by position, so their order here has to follow the struct.
// The final true is exportData, which adds the export entry at the end of the component menu.
const MenuLayout kLayout{kDisplayMenu, kCursorMenu, kZoomMenu, kPanMenu, kOffsetMenu, kToolBar, true};

// The component menu's own entries come after the base's, in this order.
constexpr int kFirstMenuOrder = 100;

} // namespace

void CXYControl::CreateActions()
{
    CActionList* actions = GetActions();
    for (const CommandRow& row : kCommands) {
        // An id that is already in the list is left as it is: a second call adds nothing twice,
        // and an action put there earlier keeps its own key and handler.
        if (actions->FindAction(row.id)) continue;
        // Only a profile that offers the variance has its command.
        if (row.id == kCmdShowVariance && !m_strips.HasVarianceCapability()) continue;
        CVxlAction* action = actions->AddAction(row.id, row.bitmap, row.style);
        action->SetKey(row.key);
        action->SetModifiers(row.modifiers);
        // The command holds plain pointers to this control and, in the next case, to its
        // navigator. The navigator is a member of the control, so the two go away together.
        if (row.handler) action->OnExecute.SetOwned(new CLaidOutCommand<CXYControl>(this, this, row.handler));
        if (row.navigate) action->OnExecute.SetOwned(new CLaidOutCommand<CXYNavigator>(this, &m_navigator, row.navigate));
    }
    if (CVxlAction* zoomWindow = actions->FindAction(kCmdZoomWindow)) zoomWindow->SetUserValue(kZoomTool);
    UpdateActionStates();
}

// ---- menus ----

std::unique_ptr<CVxlPopupMenu> CXYControl::MakeMenu(int labelId, std::span<const MenuEntry> rows)
{
    // Builds a submenu from those rows that have an action. Without the variance capability, for
    // example, kCmdShowVariance has no action from the table, and the display menu simply closes
    // up around it. A row passed over takes its separator with it.
    auto menu = std::make_unique<CVxlPopupMenu>(labelId);
    for (const MenuEntry& row : rows) {
        CVxlAction* action = GetActions()->FindAction(row.id);
        if (!action) continue;
        auto item = std::make_unique<CVxlMenuItem>(action);
        item->SetSeparatorAfter(row.separatorAfter);
        menu->AddChild(std::move(item), false);
    }
    // Done once after the loop, when it is settled which rows made it into the menu.
    menu->UpdateSeparators();
    return menu;
}

namespace {
// A plain function pointer: nothing to destroy when the plug-in unloads.
CXYControl::PagesProvider g_pagesProvider = nullptr;
} // namespace

void CXYControl::SetPagesProvider(PagesProvider provider)
{
    // One provider serves all graphs in the process. A later call replaces the earlier provider,
    // and null takes it away, which AddPropertyPages allows for.
    g_pagesProvider = provider;
}

void CXYControl::AddPropertyPages(CVxlPagedDialog* dialog)
{
    // The base's pages go in first, so the provider finds them already in the dialog.
    CGraphControl::AddPropertyPages(dialog);
    if (g_pagesProvider) g_pagesProvider(this, dialog);
}

CVxlToolBar* CXYControl::GetControlBar()
{
    // Has to be asked before the base call, which makes the bar on first use. Asked afterwards, it
    // would report a bar every time and the buttons below would not be added.
    const bool made = HasControlBar();
    CVxlToolBar* bar = CGraphControl::GetControlBar();
    if (made) return bar;
    bar->m_label.SetValue(kIdsToolsBar);
    // The button already there comes from the base; the break sets it apart from the graph's own
    // buttons.
    if (bar->GetButtonCount() > 0) bar->GetButton(0)->SetBreakAfter(true);
    for (const MenuEntry& entry : GetMenuLayout().toolBar) {
        // As in the menus, an entry without an action gets no button, and the break asked for
        // after it is dropped too.
        if (CVxlAction* action = GetActions()->FindAction(entry.id))
            bar->AddButton(std::make_unique<CVxlToolBarButton>(action, false, entry.separatorAfter));
    }
    return bar;
}

std::unique_ptr<CVxlPopupMenu> CXYControl::CreateTraceMenu(int labelId)
{
    std::unique_ptr<CVxlPopupMenu> menu = MakeMenu(labelId, kTraceMenu);
    // The title names the trace's channel; choosing it does nothing.
    auto title = std::make_unique<CVxlMenuItem>();
    // Puts the title ahead of the rows, although it is added after them. UpdateTraceMenu relies on
    // this, as it takes item 0 for the title.
    title->SetOrder(-1);
    title->SetSeparatorAfter(true);
    menu->AddChild(std::move(title));
    return menu;
}

CVxlPopupMenu* CXYControl::GetTraceMenu()
{
    // Made on first use and kept by the control. It is a separate menu from m_activeChannelMenu,
    // which lives inside the component menu, but both show the same actions.
    if (!m_traceMenu) m_traceMenu = CreateTraceMenu(-1);
    return m_traceMenu.get();
}

const MenuLayout& CXYControl::GetMenuLayout() const
{
    // The tool bar and the component menu both read their entries through this method and not from
    // kLayout, so they stay in step with whatever layout it returns.
    return kLayout;
}

void CXYControl::BuildControlMenu(CVxlPopupMenu* menu)
{
    CGraphControl::BuildControlMenu(menu);
    // Counts up by one per entry added: display gets 100, active channel 101, cursor 102, zoom
    // 103, pan 104, offset 105 and export 106. With an empty offset list export moves up to 105.
    int order = kFirstMenuOrder;
    auto add = [&](std::unique_ptr<CVxlMenu> entry, bool separatorBefore, bool separatorAfter) {
        entry->SetOrder(order++);
        entry->SetSeparatorBefore(separatorBefore);
        entry->SetSeparatorAfter(separatorAfter);
        // Ownership passes to the component menu; the pointer returned only lets the caller reach
        // the entry afterwards.
        return menu->AddChild(std::move(entry));
    };
    const MenuLayout& layout = GetMenuLayout();
    add(MakeMenu(kIdsDisplayMenu, layout.display), false, true);
    // Kept so that UpdateControlMenu can fill in the title and states for the active trace. The
    // component menu owns the submenu, so this pointer is good only as long as that menu exists.
    m_activeChannelMenu = add(CreateTraceMenu(kIdsActiveChannelMenu), false, true)->AsPopupMenu();
    add(MakeMenu(kIdsCursorMenu, layout.cursor), false, false);
    add(MakeMenu(kIdsZoomMenu, layout.zoom), false, false);
    add(MakeMenu(kIdsPanMenu, layout.pan), false, false);
    if (!layout.offset.empty()) add(MakeMenu(kIdsOffsetMenu, layout.offset), false, false);
    if (layout.exportData) add(std::make_unique<CVxlMenuItem>(GetActions()->FindAction(kCmdExportData)), true, false);
}

void CXYControl::UpdateControlMenu()
{
    CActionList* actions = GetActions();
    // Overlap and tile show the two values of one setting, so exactly one of the pair is checked.
    if (CVxlAction* overlap = actions->FindAction(kCmdOverlap)) overlap->SetChecked(m_settings.GetOverlapMode());
    if (CVxlAction* tile = actions->FindAction(kCmdTile)) tile->SetChecked(!m_settings.GetOverlapMode());
    // These four act on the reference range's offset and are greyed while the graph has no
    // reference range.
    for (int id : {kCmdSetOverlayOffset, kCmdZeroOverlayOffset, kCmdOverlayOffsetLeft, kCmdOverlayOffsetRight}) {
        if (CVxlAction* action = actions->FindAction(id)) action->SetEnabled(GetReferenceRange() != nullptr);
    }
    UpdateTraceMenu(m_activeChannelMenu, GetActiveTrace());
}

void CXYControl::UpdateTraceMenu(CVxlPopupMenu* menu, CXYTrace* trace)
{
    // Null until BuildControlMenu has made the submenu. Returning here also leaves the action
    // states below untouched.
    if (!menu) return;
    CChannel* channel = trace ? trace->GetChannel() : nullptr;
    // The title is the item with order -1 that CreateTraceMenu added.
    if (CVxlMenu* first = menu->GetItem(0); first && first->AsMenuItem()) {
        CVxlMenuItem* title = first->AsMenuItem();
        if (channel) {
            FormatChannelMenuText(channel, trace->GetRange(), title);
        } else if (IVxlAction* action = title->GetAction()) {
            // Without a channel the title is "@" and the name the trace keeps for it, so a trace
            // named Speed gives "@Speed". With no trace at all the name stays empty and the title
            // is "@" alone.
            tstring name;
            if (trace) trace->GetChannelName().GetName(name);
            action->SetLabel((L"@" + name).c_str());
        }
    }
    // True for a trace in a pane whose key can be edited. Removing needs only this; the filter,
    // scale and zero commands need a channel as well, while hiding and the properties need just
    // the channel.
    const bool ordinary = trace && (trace->GetPane()->GetDrawFlags() & kDrawKeyEditable);
    CActionList* actions = GetActions();
    auto set = [actions](int id, bool enabled) {
        // The actions belong to the control and not to this menu, so the states set here apply
        // wherever the same action is used, until the next update for another trace.
        if (CVxlAction* action = actions->FindAction(id)) action->SetEnabled(enabled);
    };
    if (CVxlAction* hide = actions->FindAction(kCmdHideTrace)) {
        // The check mark means hidden, so it is the reverse of the trace's visibility.
        hide->SetChecked(trace && !trace->IsVisible());
        hide->SetEnabled(channel != nullptr);
    }
    set(kCmdTraceProperties, channel != nullptr);
    set(kCmdEditMaths, channel && channel->CanEditItem());
    set(kCmdChannelStatus, HasChannelStatus(channel));
    set(kCmdRemoveTrace, ordinary);
    for (int id : {kCmdFilter, kCmdScaleOffset, kCmdZeroAtCursor}) set(id, channel && ordinary);
}

// ---- channel of the active trace ----

CChannel* CXYControl::GetActiveChannel()
{
    CXYTrace* trace = GetActiveTrace();
    // Goes by way of the main trace, so when the active trace has a different one as its main
    // trace, the properties, maths and status commands work on the main trace's channel.
    CXYTrace* main = trace ? trace->GetMainTrace() : nullptr;
    return main ? main->GetChannel() : nullptr;
}

int CXYControl::OnTraceProperties(CVxlAction*)
{
    EditChannelProperties(this, GetActiveChannel());
    return 1;
}

int CXYControl::OnEditTraceMaths(CVxlAction*)
{
    // When the editor reports no change, the main data is not flagged and nothing is redrawn.
    if (!EditChannelMaths(this, GetActiveChannel())) return 1;
    AddUpdateFlags(kUpdateMainData);
    Invalidate();
    return 1;
}

int CXYControl::OnTraceStatus(CVxlAction*)
{
    if (CChannel* channel = GetActiveChannel()) ShowChannelStatus(this, channel);
    return 1;
}

int CXYControl::OnResetGroupSpacing(CVxlAction* action)
{
    // Tiles first, so that the equal extents set next apply to panes standing apart; this command
    // therefore also ends overlap mode.
    OnTile(action);
    m_main->SetEqualExtents();
    AddUpdateFlags(kUpdateStatic | kUpdatePaneList);
    Invalidate();
    return 1;
}

// Esc leaves zoom-window mode; without it the key belongs to whoever is
// above the graph.
int CXYControl::OnEscape(CVxlAction* action)
{
    // A band being dragged is given up first and the zoom tool stays current. It takes a second
    // Esc to go back to the cursor tool.
    if (m_band.IsActive()) {
        m_band.Cancel();
        return 1;
    }
    if (m_currentTool == m_zoomTool.get()) {
        // The cursor tool again, and the pointer brought up to date.
        SetCurrentTool(kCursorTool);
        // Switching tools does not move the mouse, so a move message at the pointer's present
        // place is posted for the new tool to react to. Window messages carry client coordinates,
        // hence the conversion from screen ones.
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(GetWindow(), &at);
        ::PostMessageW(GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        return 1;
    }
    // Marks the key as not taken, so that it can travel on to whoever is above the graph; the
    // branches above return 1 and keep it.
    action->GetInvocation()->handled = false;
    return 0;
}

void CXYControl::UpdateActionStates()
{
    CActionList* actions = GetActions();
    // Tolerates a control that has no action list yet.
    if (!actions) return;
    auto check = [actions](int id, bool on) {
        if (CVxlAction* action = actions->FindAction(id)) action->SetChecked(on);
    };
    check(kCmdOverlappedGroups, m_settings.GetOverlapMode());
    check(kCmdShowDatum, m_showDatum);
    check(kCmdShowGridLines, m_settings.GetShowGridLines());
    check(kCmdShowMeasurements, m_settings.GetShowKeyStats());
    check(kCmdShowStatus, m_strips.GetShowBitChannels());
    check(kCmdZoomWindow, m_currentTool == m_zoomTool.get());
    check(kCmdShowVariance, m_strips.GetVarianceMode() == kVarianceOn);
    check(kCmdShowOffsetAxis, m_navigator.GetShowOffsetAxis());
    if (CVxlAction* offsetAxis = actions->FindAction(kCmdShowOffsetAxis)) offsetAxis->SetEnabled(GetRangeAxis() != nullptr);
    // Both commands work between cursor and datum, so they are enabled only while the datum is
    // shown.
    for (int id : {kCmdSwapCursors, kCmdZoomToCursors}) {
        if (CVxlAction* action = actions->FindAction(id)) action->SetEnabled(m_showDatum);
    }
    CXYTrace* trace = GetActiveTrace();
    check(kCmdHideTrace, trace && !trace->IsVisible());
}

int CXYControl::OnOverlap(CVxlAction*)
{
    m_settings.SetOverlapMode(true);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnTile(CVxlAction*)
{
    m_settings.SetOverlapMode(false);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnToggleOverlap(CVxlAction* action)
{
    // Goes through the two explicit commands, so the setting and the check marks are handled in
    // one place for each mode.
    return m_settings.GetOverlapMode() ? OnTile(action) : OnOverlap(action);
}

int CXYControl::OnToggleTraceStyle(CVxlAction*)
{
    // Lines (0) become points (2), and any other style becomes lines: 2 gives 0, and so would 1.
    m_settings.SetTraceStyle(m_settings.GetTraceStyle() == kTraceStyleLines ? kTraceStylePoints : kTraceStyleLines);
    return 1;
}

void CXYControl::StepTrace(bool forward)
{
    // Steps through the traces of the active pane and, at its end, on to the neighbouring pane,
    // going round at the last one. With panes A (a1, a2) and B (b1, b2), of which b2 is B's active
    // trace, stepping forward from a2 leads to b2, not to b1, because a pane entered keeps its own
    // active trace.
    CXYGraph* pane = GetActiveGraph();
    if (!pane) return;
    const auto traces = pane->GetTraces();
    const auto at = std::find(traces.begin(), traces.end(), pane->GetActiveTrace());
    const int index = at == traces.end() ? -1 : static_cast<int>(at - traces.begin());
    const int next = index + (forward ? 1 : -1);
    // An index of -1 means the pane has no active trace among its own. Stepping forward would then
    // make next 0, so the test on index is what sends this case to another pane.
    if (index >= 0 && next >= 0 && next < static_cast<int>(traces.size())) {
        traces[next]->Activate();
    } else if (m_main->GetGraphCount() >= 2) {
        CXYGraph* other = forward ? m_main->GetNextGraph(pane) : m_main->GetPreviousGraph(pane);
        // Past either end the step goes round: of three panes, backward from the first leads to
        // index 2 and forward from the last to index 0. With a single pane the branch is not
        // entered and the active trace stays.
        if (!other) other = m_main->GetGraphs()[forward ? 0 : m_main->GetGraphCount() - 1];
        other->Activate();
        if (CXYTrace* trace = other->GetActiveTrace()) trace->Activate();
    }
    AddUpdateFlags(kUpdateStatic);
    UpdateActionStates();
    Invalidate();
}

int CXYControl::OnPreviousTrace(CVxlAction*)
{
    StepTrace(false);
    return 1;
}

int CXYControl::OnNextTrace(CVxlAction*)
{
    StepTrace(true);
    return 1;
}

int CXYControl::OnRemoveTrace(CVxlAction*)
{
    CXYTrace* trace = GetActiveTrace();
    // Leaves before the pane is used, as there is nothing to remove without an active trace.
    if (!trace) return 1;
    CXYGraph* pane = GetActiveGraph();
    pane->RemoveTrace(trace);
    // Counted after the removal: a pane that has just lost its last trace goes too.
    if (pane->GetTraceCount() == 0) RemoveGraph(pane);
    UpdateActionStates();
    Invalidate();
    return 1;
}

int CXYControl::OnHideTrace(CVxlAction*)
{
    if (CXYTrace* trace = GetActiveTrace()) {
        // Only the visibility changes and the trace stays in its pane, so the same command shows
        // it again while it is still the active trace.
        trace->SetVisible(!trace->IsVisible());
        AddUpdateFlags(kUpdateStatic);
    }
    UpdateActionStates();
    Invalidate();
    return 1;
}

int CXYControl::OnToggleDatum(CVxlAction*)
{
    SetShowDatum(!m_showDatum);
    UpdateActionStates();
    return 1;
}

int CXYControl::OnToggleGridLines(CVxlAction*)
{
    m_settings.SetShowGridLines(!m_settings.GetShowGridLines());
    UpdateActionStates();
    return 1;
}

int CXYControl::OnToggleStatus(CVxlAction*)
{
    m_strips.SetShowBitChannels(!m_strips.GetShowBitChannels());
    return 1;
}

int CXYControl::OnToggleVariance(CVxlAction*)
{
    // Any mode other than 0 is switched off, whereas the check mark in UpdateActionStates appears
    // for kVarianceOn alone.
    m_strips.SetVarianceMode(m_strips.GetVarianceMode() == 0 ? kVarianceOn : 0);
    return 1;
}

int CXYControl::OnToggleMeasurements(CVxlAction*)
{
    m_settings.SetShowKeyStats(!m_settings.GetShowKeyStats());
    UpdateActionStates();
    return 1;
}

// ---- datum ----

int CXYControl::OnPlaceDatum(CVxlAction*)
{
    // Without a range axis the datum is neither moved nor shown.
    if (!GetRangeAxis()) return 1;
    m_datum->GetSnapper()->SetFromMarker(m_cursor->GetMarker());
    // The datum has just taken over the cursor's marker, so the pixel worked out for its former
    // place no longer holds. It is marked stale before OnMoved announces the move.
    m_datum->MarkPixelStale();
    m_datum->OnMoved();
    SetShowDatum(true);
    UpdateActionStates();
    Invalidate();
    return 1;
}

int CXYControl::OnSwapCursors(CVxlAction*)
{
    // The key can arrive while the datum is hidden; swapping then would send the cursor to a place
    // the user cannot see.
    if (!m_showDatum) return 1;
    m_cursor->SwapPositionWith(m_datum.get());
    // Both markers changed place, so their pixels have to be worked out again before the next
    // paint.
    AddUpdateFlags(kUpdateMarkerPixels);
    Invalidate();
    return 1;
}

// ---- cursor ----

int CXYControl::MoveCursor(void (ISnapper::*move)(int), int steps)
{
    (m_cursor->GetSnapper()->*move)(steps);
    RedrawFrame();
    return 1;
}

int CXYControl::OnCursorLeft(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveLeft, 1);
}

int CXYControl::OnCursorRight(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveRight, 1);
}

int CXYControl::OnFastCursorLeft(CVxlAction*)
{
    // With Ctrl one press passes 10 steps to the snapper where the plain arrow key passes 1.
    return MoveCursor(&ISnapper::MoveLeft, 10);
}

int CXYControl::OnFastCursorRight(CVxlAction*)
{
    return MoveCursor(&ISnapper::MoveRight, 10);
}

int CXYControl::OnCursorStart(CVxlAction*)
{
    // Does not go through MoveCursor, because that takes a snapper method with a step count and
    // this one has none.
    m_cursor->GetSnapper()->MoveToStart();
    RedrawFrame();
    return 1;
}

int CXYControl::OnCursorEnd(CVxlAction*)
{
    m_cursor->GetSnapper()->MoveToEnd();
    RedrawFrame();
    return 1;
}

int CXYControl::OnCycleCursorStyle(CVxlAction*)
{
    // The starting value is for a style outside the cycle, which falls to the default case and
    // becomes kStyleLine. The cycle itself runs tick line, active tick line, cross, cross hairs,
    // line and back to tick line.
    int style = kStyleLine;
    switch (m_cursor->GetStyle()) {
    case kStyleTickLine: style = kStyleTickLineActive; break;
    case kStyleTickLineActive: style = kStyleCross; break;
    case kStyleCross: style = kStyleCrossHairs; break;
    case kStyleCrossHairs: style = kStyleLine; break;
    case kStyleLine: style = kStyleTickLine; break;
    default: break;
    }
    m_cursor->SetStyle(style);
    // The datum takes the cursor's new style, so the two look alike after each change even if
    // their styles differed before.
    m_datum->SetStyle(style);
    Invalidate();
    return 1;
}

// The profile's commands, and the menus and tool bars built from the
// command table and merged into the host's frame.
#include "analysis/profile/DelvarProfile.h"
#include "analysis/trackdisplays/TrackPosCtrl.h"

#include "analysis/profile/DataSelectTool.h"
#include "analysis/playback/PlaybackCtrl.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/session/DelvarSessionView.h"
#include "analysis/workbooks/WorkbookSheet.h"
#include "core/AppContext.h"
#include "display/controls/ControlContainer.h"
#include "display/window/CustomControl.h"
#include "display/session/SessionWindow.h"
#include "display/worksheet/Worksheet.h"
#include "interfaces/host/IVxlReBar.h"
#include "interfaces/host/IAppContext.h"
#include "ui/controls/VxlToolBar.h"
#include "ui/controls/VxlToolBarButton.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "interfaces/plugin/IProject.h"
#include "ui/menus/VxlMenuBar.h"
#include "ui/menus/VxlMenuItem.h"

#include <vector>

using namespace profile_cmd;

namespace {

// The bands are found by these names on merging and again on unmerging, so both must use the same
// constants.
constexpr const char* kDataBand = "delvarer.data";
constexpr const char* kToolsBand = "delvarer.tools";

IVxlCommandBar* HostMenuBar()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetMenuBar() : nullptr;
}

IVxlReBar* HostReBar()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetReBar() : nullptr;
}

// The host's bar that sessions lend their buttons, by command id.
IVxlButtonBar* HostProjectBar()
{
    IAppContext* context = GetAppContext();
    return context ? context->GetProjectBar() : nullptr;
}

tstring ResourceText(int id)
{
    tstring text;
    text.LoadFromResource(id);
    return text;
}

// A menu or submenu of the bar by its label id.
CVxlPopupMenu* FindMenu(const std::map<int, std::unique_ptr<CVxlPopupMenu>>& menus, int labelId)
{
    auto it = menus.find(labelId);
    return it == menus.end() ? nullptr : it->second.get();
}

void AddEntryItem(CVxlPopupMenu* menu, CVxlAction* action, const MenuEntry& entry)
{
    auto item = std::make_unique<CVxlMenuItem>(action);
    // A negative order in the table means that the item keeps the order it was constructed with.
    if (entry.order >= 0) item->SetOrder(entry.order);
    item->SetSeparatorBefore(entry.separatorBefore);
    item->SetSeparatorAfter(entry.separatorAfter);
    menu->AddChild(std::move(item));
}

// An action of the host's, found through the project's handlers.
IVxlAction* FindHostAction(IProject* project, int commandId)
{
    // Starts at the project's own handler and climbs the parents, so the handler nearest the
    // project wins when several know the command. A null project or a command no handler knows
    // gives null.
    for (IActionHandler* handler = project ? project->GetActionHandler() : nullptr; handler;
         handler = handler->GetParentHandler()) {
        IVxlActionList* actions = handler->GetActions();
        if (IVxlAction* action = actions ? actions->FindAction(commandId) : nullptr) return action;
    }
    return nullptr;
}

} // namespace

// Turns the command table into actions, each bound to its handler on this profile. Commands of
// another kind or behind a flag that is not set get no action, which is why later code tests each
// FindAction result before using it.
void CDelvarProfile::CreateActions()
{
    // Groups in order: file, window, view, layout, tools; the table keeps
    // each group's commands in their order.
    const unsigned kind = KindBit(m_kindName.c_str());
    // The outer loop fixes the group order, whatever the order of groups in the table. A command
    // in a group not listed here gets no action.
    for (Group group : {Group::File, Group::Window, Group::View, Group::Layout, Group::Tools}) {
        for (const Command& command : Commands()) {
            if (command.group != group) continue;
            // A required flag of zero means the command has no such condition.
            if (command.requiredFlag && !HasFlag(command.requiredFlag)) continue;
            // The table's kinds are a bit mask, so one command can belong to several kinds of
            // profile; it is kept when the bit of this profile is among them.
            if (!(command.kinds & kind)) continue;
            CVxlAction* action = GetActions()->AddAction(command.id, command.bitmap, command.style);
            if (command.key) {
                action->SetKey(command.key);
                action->SetModifiers(command.modifiers);
            }
            // The user value carries a number from the table to the handler; OnRangeCommand uses
            // it as the cursor's step.
            action->SetUserValue(command.userValue);
            action->OnExecute = MakeActionEvent(this, command.handler);
        }
    }
    // The mark has to start in step with the values display, because OnValuesWindow works out the
    // next state by flipping it.
    if (CVxlAction* values = GetActions()->FindAction(kValuesWindow)) values->SetChecked(true);
    if (CVxlAction* overlays = GetActions()->FindAction(kShowOverlays))
        overlays->SetChecked(m_session && m_session->AreOverlaysEnabled());
    if (CVxlAction* single = GetActions()->FindAction(kSingleColorForMain))
        single->SetChecked(m_session && m_session->GetSingleColorForMain() == 1);
    // No animation controller yet.
    if (CVxlAction* animation = GetActions()->FindAction(kStartAnimation)) animation->SetEnabled(false);
    // The insertion commands and editors wait for a Main range.
    for (int id : {kInsertBeacon, kCreateStage, kCreateRunAtCursor, kCreateRunAuto, kLapEditor, kStageEditor, kRunEditor,
                   kTrackEditor, kCreateReferenceLap})
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetEnabled(false);
}

// Builds the whole bar from the tables: popups first, then submenus, then the entries, and last
// the joining of submenus and popups to their parents. Entries for another kind, or without a menu
// or an action, are left out.
void CDelvarProfile::BuildMenuBar()
{
    m_menuBar = std::make_unique<CVxlMenuBar>();
    // Every popup is made first, so that entries find theirs by label; each
    // goes to its parent at the end.
    std::map<int, std::unique_ptr<CVxlPopupMenu>> menus;
    for (const Popup& popup : Popups()) {
        auto menu = std::make_unique<CVxlPopupMenu>(popup.labelId);
        menu->SetOrder(popup.order);
        menus[popup.labelId] = std::move(menu);
    }
    const unsigned kind = KindBit(m_kindName.c_str());
    // Only FindAction decides whether a command exists for this profile, so an entry whose command
    // was held back by a flag in CreateActions vanishes from the menu without a test of its own.
    auto addEntry = [&](const MenuEntry& entry) {
        if (!(entry.kinds & kind)) return;
        CVxlPopupMenu* menu = FindMenu(menus, entry.menuLabelId);
        CVxlAction* action = GetActions()->FindAction(entry.commandId);
        if (menu && action) AddEntryItem(menu, action, entry);
    };
    // The submenus wait in this list because their unique_ptr must stay in the map while entries
    // are still being added. The raw parent pointers stay valid when the map's pointers are moved,
    // as moving a unique_ptr does not move the object.
    std::vector<std::pair<CVxlPopupMenu*, int>> attach;   // parent, submenu's label
    for (const SubMenu& sub : SubMenus()) {
        CVxlPopupMenu* parent = FindMenu(menus, sub.parentLabelId);
        // A submenu is made only if its parent is already in the map, so a submenu nested in
        // another must come after it in the table.
        if (!parent) continue;
        auto menu = std::make_unique<CVxlPopupMenu>(sub.labelId);
        menu->SetOrder(sub.order);
        menu->SetSeparatorBefore(sub.separatorBefore);
        menus[sub.labelId] = std::move(menu);
        attach.emplace_back(parent, sub.labelId);
    }
    // The Add menu's graph entries first; each submenu follows its parent's
    // own entries.
    for (const MenuEntry& entry : AddGraphEntries()) addEntry(entry);
    for (const MenuEntry& entry : MenuEntries()) addEntry(entry);
    // The View menu ends with the host's Messages window.
    if (IVxlAction* messages = FindHostAction(m_session ? m_session->GetProject() : nullptr, kMessagesWindow)) {
        auto item = std::make_unique<CVxlMenuItem>(messages);
        item->SetSeparatorBefore(true);
        if (CVxlPopupMenu* view = FindMenu(menus, kMenuView)) view->AddChild(std::move(item));
    }
    // Moving a submenu out leaves an empty pointer in the map, so from here FindMenu gives null
    // for it. Anything that looks up a submenu must come before this loop.
    for (const auto& [parent, labelId] : attach) parent->AddChild(std::move(menus[labelId]));
    // The playback bar's rate menu ends the Data menu; the bar keeps it and
    // takes it out of the menu when it goes.
    if (CVxlPopupMenu* data = FindMenu(menus, kMenuData); data && m_playback)
        data->AddBorrowedChild(m_playback->GetRateMenu());
    // The bar takes over the popups in table order, after which the map holds only empty pointers.
    for (const Popup& popup : Popups()) m_menuBar->AddChild(std::move(menus[popup.labelId]));
}

// Table rows without an action are skipped, so the tool bar follows the kind and flags already
// applied by CreateActions. The actions must therefore exist before the bar is built.
void CDelvarProfile::BuildToolBar()
{
    m_toolBar = new CVxlToolBar();
    for (const Button& button : ProfileToolBar()) {
        CVxlAction* action = GetActions()->FindAction(button.commandId);
        if (!action) continue;
        auto added = std::make_unique<CVxlToolBarButton>(action, button.breakBefore, button.breakAfter);
        added->SetPriority(button.priority);
        m_toolBar->AddButton(std::move(added));
    }
}

void CDelvarProfile::ClaimBands()
{
    IVxlReBar* rebar = HostReBar();
    if (!rebar) return;
    for (const char* band : {kToolsBand, kDataBand, kControlBarBand}) rebar->FindBand(band);
}

// Puts the profile's menus, tool bars and lent buttons into the host's frame. The menu bar and
// tool bar are built on the first merge and kept afterwards, so later merges reuse them. Host
// parts that are absent are passed over one by one.
void CDelvarProfile::MergeMenus()
{
    // A second call without an unmerge between would merge the menus and lend the buttons twice.
    if (m_merged) return;
    if (!m_menuBar) BuildMenuBar();
    if (!m_toolBar) BuildToolBar();
    if (IVxlCommandBar* bar = HostMenuBar()) bar->MergeMenu(m_menuBar.get());
    if (IVxlReBar* rebar = HostReBar()) {
        rebar->FindBand(kToolsBand)->SetChild(m_toolBar);
        rebar->FindBand(kToolsBand)->Update();
        if (m_playback) {
            rebar->FindBand(kDataBand)->SetChild(m_playback.get());
            rebar->FindBand(kDataBand)->Update();
        }
    }
    if (IVxlButtonBar* project = HostProjectBar()) {
        // The array only has to last for the call, since it is a local that goes away right after;
        // the actions it points to belong to the profile's action list.
        std::vector<VxlLentButton> lent;
        for (const Button& button : ProjectBandButtons())
            if (CVxlAction* action = GetActions()->FindAction(button.commandId))
                lent.push_back({action, button.priority, button.breakBefore, button.breakAfter});
        project->LendButtons(lent.data(), static_cast<int>(lent.size()));
    }
    if (m_dataSelect) m_dataSelect->MergeMenus();
    m_merged = true;
    // The label and the enabled states are set last, so the newly merged menus show the present
    // worksheet and range.
    OnWorksheetActivated(m_session ? m_session->GetActiveWorksheet() : nullptr);
    UpdateAllActions();
}

// Undoes MergeMenus, beginning with the data-select control's part and ending with the main menu
// bar. The built bars are kept for the next merge.
void CDelvarProfile::UnmergeMenus()
{
    if (!m_merged) return;
    // Cleared before the host is touched, so a nested call during the removal returns at once.
    m_merged = false;
    if (m_dataSelect) m_dataSelect->UnmergeMenus();
    if (IVxlButtonBar* project = HostProjectBar()) {
        std::vector<int> ids;
        // This list is made from the whole table, whereas lending skipped rows without an action,
        // so it can name buttons that were not lent.
        for (const Button& button : ProjectBandButtons()) ids.push_back(button.commandId);
        project->TakeBackButtons(ids.data(), static_cast<int>(ids.size()));
    }
    if (IVxlReBar* rebar = HostReBar()) {
        // The bands are emptied and not removed, and the data band is emptied even when there is
        // no playback bar.
        rebar->FindBand(kToolsBand)->SetChild(nullptr);
        rebar->FindBand(kDataBand)->SetChild(nullptr);
    }
    // Puts the general text back in place of the name of the worksheet's data source.
    SetSelectMenuText(ResourceText(kDataName));
    if (IVxlCommandBar* bar = HostMenuBar()) bar->UnmergeMenu(m_menuBar.get());
}

void CDelvarProfile::SetSelectMenuText(const tstring& name)
{
    CVxlAction* action = GetActions()->FindAction(kSelectData);
    if (!action) return;
    tstring label;
    // The command id is also the id of the string resource holding the label's format, into which
    // the name is inserted.
    label.FormatResource(kSelectData, name.c_str());
    action->SetLabel(label.c_str());
}

// This overload only renames the select-data command, falling back to the general text without a
// sheet. The overload for CWorksheet also passes the data source on to the session's controls.
void CDelvarProfile::OnWorksheetActivated(CWorkbookSheet* worksheet)
{
    SetSelectMenuText(worksheet ? worksheet->GetDataSourceName() : ResourceText(kDataName));
}

void CDelvarProfile::SetValuesWindowChecked(bool show)
{
    if (CVxlAction* action = GetActions()->FindAction(kValuesWindow)) action->SetChecked(show);
}

bool CDelvarProfile::HasRange() const
{
    return GetFirstRange() != nullptr;
}

// Sets the enabled and checked states of the view commands from the current range, worksheet and
// session. Handlers that change one of these states call it afterwards instead of setting the
// marks themselves.
void CDelvarProfile::UpdateViewActions()
{
    const bool e = HasRange();
    // Ids without an action in this kind of profile are ignored, so the lists below can name the
    // commands of all kinds together.
    auto enable = [&](int id, bool on) {
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetEnabled(on);
    };
    for (int id : {kPrevious, kNext, kZoomFullOut, kZoomDefault, kSelectFastest, kSwitchMainAndOverlay, kTimeDistance})
        enable(id, e);
    // Needs an animation controller as well as a range; this is what lifts the disabled state set
    // in CreateActions.
    enable(kStartAnimation, e && m_animation);
    // The zoom, pan and cursor keys act on the Main range: without one they
    // are left to the window with the focus.
    for (int id : {kZoomIn, kZoomOut, kPanLeft, kPanRight, kCursorLeft, kCursorRight, kCursorLeftFast, kCursorRightFast})
        enable(id, e);
    for (int id : {kInsertBeacon, kCreateStage, kCreateRunAtCursor, kCreateRunAuto}) enable(id, e);
    if (CVxlAction* timeDistance = GetActions()->FindAction(kTimeDistance)) {
        auto* sheet = m_session ? m_session->GetActiveWorksheet() : nullptr;
        CWorksheet* worksheet = sheet ? sheet->GetWorksheet() : nullptr;
        // The mark stands for mode 0. Starting from there, the command sets mode 1 and the mark
        // goes off; without a worksheet it is off as well.
        timeDistance->SetChecked(worksheet && worksheet->GetTimeDistanceMode() == 0);
    }
    if (CVxlAction* overlays = GetActions()->FindAction(kShowOverlays)) {
        overlays->SetEnabled(e);
        overlays->SetChecked(m_session && m_session->AreOverlaysEnabled());
    }
    if (CVxlAction* single = GetActions()->FindAction(kSingleColorForMain)) {
        single->SetEnabled(e);
        single->SetChecked(m_session && m_session->GetSingleColorForMain() == 1);
    }
}

void CDelvarProfile::UpdateLayoutActions()
{
    // A missing session does not count as locked here, so then the range alone decides.
    const bool on = HasRange() && !(m_session && m_session->IsLocked());
    for (const Command& command : Commands())
        if (command.component)
            if (CVxlAction* action = GetActions()->FindAction(command.id)) action->SetEnabled(on);
}

// The lap, stage and run editors are switched here, while the insertion commands that
// CreateActions disabled along with them are switched in UpdateViewActions. Both have to run when
// the range changes.
void CDelvarProfile::UpdateToolsActions()
{
    const bool e = HasRange();
    for (int id : {kDeviceConfig, kDetails, kVideo, kChannelEditor, kChannelStatus, kSetupSheets, kLapEditor,
                   kStageEditor, kRunEditor, kTrackEditor, kCreateReferenceLap})
        if (CVxlAction* action = GetActions()->FindAction(id)) action->SetEnabled(e);
}

void CDelvarProfile::UpdateAllActions()
{
    UpdateViewActions();
    UpdateLayoutActions();
    UpdateToolsActions();
}

// The session's accelerator window (the current worksheet's canvas): a key's
// command sent there climbs the worksheet's handlers to the profile. The
// main frame reaches only the commands its merged menus hold.
HWND CDelvarProfile::GetAcceleratorWindow()
{
    CDelvarSessionView* view = m_session ? m_session->GetView() : nullptr;
    CSessionWindow* window = view ? view->GetSessionWindow() : nullptr;
    // The main frame is the fallback when there is no view, no session window or no canvas, and
    // the result is null if the host context is missing too.
    if (HWND canvas = window ? window->GetAcceleratorWindow() : nullptr) return canvas;
    IAppContext* context = GetAppContext();
    return context ? context->GetMainWindow() : nullptr;
}

bool CDelvarProfile::FocusIsTextInput() const
{
    HWND focus = ::GetFocus();
    // Looks at the focused window and its parent, two levels in all, so a child window inside a
    // combo box counts as text input even if its own class is not in the list.
    for (int depth = 0; focus && depth < 2; ++depth, focus = ::GetParent(focus)) {
        wchar_t name[64] = {};
        ::GetClassNameW(focus, name, 64);
        for (const wchar_t* kind : {L"Edit", L"ComboBox", L"ComboBoxEx32", L"RichEdit20W", L"RICHEDIT50W"})
            if (_wcsicmp(name, kind) == 0) return true;
    }
    return false;
}

namespace {

// The keys a focused list, tree or edit box moves in (the arrows, Home,
// End, Page Up and Down, with or without Shift and Ctrl) stay with it, as a
// dialog leaves them to such a control.
bool FocusTakesNavigationKey(const MSG& message)
{
    // With Alt held, Windows sends WM_SYSKEYDOWN instead, so a command on Alt and an arrow key is
    // not held back here.
    if (message.message != WM_KEYDOWN) return false;
    switch (message.wParam) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        break;
    default:
        return false;
    }
    HWND focus = ::GetFocus();
    if (!focus) return false;
    // WM_GETDLGCODE takes a pointer to a changeable message, while this function only has a const
    // one, so the control gets a copy.
    MSG copy = message;
    const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&copy));
    // Either flag is enough: a control that wants the arrows, or one that wants all keys, keeps
    // the navigation key.
    return (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) != 0;
}

} // namespace

// First decides whether the key belongs to the focused control, and returns false to leave it
// there. Otherwise the profile's own accelerators are tried and then the data-select control's, so
// the profile wins when both use a key.
bool CDelvarProfile::TranslateAccelerator(MSG* message)
{
    if (message && FocusTakesNavigationKey(*message)) return false;
    // GetKeyState is negative while a key is down, so both tests together mean that neither Ctrl
    // nor Alt is held. Ctrl or Alt combinations thus still work as commands in a text box.
    if (message && FocusIsTextInput() && (GetKeyState(VK_CONTROL) >= 0) && (GetKeyState(VK_MENU) >= 0)) {
        const bool character = message->message == WM_CHAR;
        const bool keyDown = message->message == WM_KEYDOWN;
        const int key = static_cast<int>(message->wParam);
        // The second argument tells IsBareLetter whether the value is a typed character (0) or a
        // virtual key code (1), as wParam means different things in the two messages.
        if ((character && IsBareLetter(key, 0)) || (keyDown && IsBareLetter(key, 1))) return false;
    }
    if (CActionHandler::TranslateAccelerator(message)) return true;
    CActionHandler* dataSelect = m_dataSelect ? m_dataSelect->GetActionHandler() : nullptr;
    return dataSelect && dataSelect->TranslateAccelerator(message);
}

// Offers the command to the profile, then the playback bar, then the data-select control, and
// stops at the first that takes it. False means that none of them did.
bool CDelvarProfile::ExecuteAction(int commandId)
{
    if (CActionHandler::ExecuteAction(commandId)) return true;
    if (m_playback && m_playback->ExecuteAction(commandId)) return true;
    CActionHandler* dataSelect = m_dataSelect ? m_dataSelect->GetActionHandler() : nullptr;
    return dataSelect && dataSelect->ExecuteAction(commandId);
}

bool CDelvarProfile::KeepsTimeDistanceMode()
{
    return HasFlag(kFlagTimeDistance);
}

void CDelvarProfile::OnWorksheetActivated(CWorksheet* worksheet)
{
    SetSelectMenuText(worksheet ? worksheet->GetDataSourceName() : ResourceText(kDataName));
    // The session's own components (the time animation) follow the data
    // the active worksheet shows.
    if (CControlContainer* root = worksheet && m_session ? m_session->GetControlRoot() : nullptr)
        root->SetDataSourceName(worksheet->GetDataSourceName());
}

// The add commands are updated here, and the values and track displays then follow the control;
// both are optional. The control is passed on unchecked.
void CDelvarProfile::OnActiveControlChanging(CWorksheet*, IControl* control)
{
    UpdateLayoutActions();
    if (m_values) m_values->SetLinkedControl(control);
    if (m_track) m_track->FollowControl(control);
}

// Brings the check mark back in line when the worksheet's display is changed by something other
// than the menu command.
void CDelvarProfile::OnShowCursorValuesChanged(CWorksheet*, bool show)
{
    SetValuesWindowChecked(show);
}

// Fills a menu supplied by the worksheet with the same Add entries as the menu bar. New items are
// made over the same actions, so enabled and checked states are shared with the bar although the
// items are not.
void CDelvarProfile::FillAddMenu(CWorksheet*, CVxlPopupMenu* menu)
{
    if (!menu) return;
    const unsigned kind = KindBit(m_kindName.c_str());
    auto addEntries = [this, kind](CVxlPopupMenu* target, int labelId, std::span<const MenuEntry> entries) {
        for (const MenuEntry& entry : entries) {
            // Here each entry is matched against one wanted label, where BuildMenuBar looks up the
            // menu by the entry's label. The kind filter is the same.
            if (entry.menuLabelId != labelId || !(entry.kinds & kind)) continue;
            if (CVxlAction* action = GetActions()->FindAction(entry.commandId)) AddEntryItem(target, action, entry);
        }
    };
    // The graph entries come before the other Add entries, as in the menu bar.
    addEntries(menu, kMenuAdd, AddGraphEntries());
    addEntries(menu, kMenuAdd, MenuEntries());
    for (const SubMenu& sub : SubMenus()) {
        // Only submenus directly under Add are taken. A submenu nested deeper would have another
        // parent label and be passed over.
        if (sub.parentLabelId != kMenuAdd) continue;
        auto child = std::make_unique<CVxlPopupMenu>(sub.labelId);
        child->SetOrder(sub.order);
        child->SetSeparatorBefore(sub.separatorBefore);
        // The submenu is filled while it is still owned here, as the pointer is empty once it has
        // been moved into the menu.
        addEntries(child.get(), sub.labelId, MenuEntries());
        menu->AddChild(std::move(child));
    }
}

/*
 * Keeps a popup menu as a list of entries sorted by order and mirrors it into a Win32 menu that
 * exists from Attach to Detach. The child list holds owned and borrowed entries alike, while the
 * owned list holds those this popup deletes. Merge copies in what another menu has and this one
 * lacks, with a count on each copy that lets Unmerge take it out again. A command chosen in
 * TrackPopup goes through ExecuteCommand to the item's handlers first and its action second.
 */
#include "ui/menus/VxlPopupMenu.h"

#include <algorithm>

#include "core/AppContext.h"
#include "core/OwnedList.h"
#include "interfaces/host/IVxlCommandBar.h"
#include "ui/menus/VxlMenuItem.h"

// A root with the popup as its one entry.
class CVxlPopupMenu::CTopLevel final : public IVxlMenu {
public:
    explicit CTopLevel(CVxlPopupMenu* popup) : m_popup(popup) {}
    bool IsPopupEntry() override { return true; }
    const wchar_t* GetEntryText() override { return L""; }
    int GetEntryOrder() override { return kDefaultOrder; }
    bool HasSeparatorBefore() override { return false; }
    bool HasSeparatorAfter() override { return false; }
    int GetEntryCount() override { return 1; }
    IVxlMenu* GetEntry(int index) override { return index == 0 ? m_popup : nullptr; }
    IVxlAction* GetEntryAction() override { return nullptr; }
    bool FireEntryCommand() override { return false; }
    void FireEntryOpening() override {}

private:
    CVxlPopupMenu* m_popup;   // owns this
};

CVxlPopupMenu::CVxlPopupMenu(int labelId) : m_label("Label", labelId) {}

// Takes over the entry's order, separators and text, but not its children; Merge fills those in
// afterwards.
CVxlPopupMenu::CVxlPopupMenu(IVxlMenu& entry, int labelId) : CVxlMenu(entry), m_label("Label", labelId)
{
    m_label.AssignText(entry.GetEntryText());
}

std::unique_ptr<CVxlPopupMenu> CVxlPopupMenu::CopyOf(IVxlMenu& entry)
{
    return std::unique_ptr<CVxlPopupMenu>(new CVxlPopupMenu(entry, -1));
}

CVxlPopupMenu::~CVxlPopupMenu()
{
    // A borrowed entry, or one deleted while its popup still held it.
    if (CVxlPopupMenu* parent = GetParent()) (void)parent->RemoveChild(this).release();
    // Leaving a parent has already detached this popup, so this matters for a root, whose menu
    // must go while its children are still listed.
    Detach();
    RemoveAll();
}

// Can be repeated: an existing menu is kept, items already inserted skip themselves, and the
// separators are rebuilt.
void CVxlPopupMenu::Attach()
{
    if (!m_menu) {
        m_menu = ::CreatePopupMenu();
        if (m_menu) InsertIntoParent(reinterpret_cast<UINT_PTR>(m_menu));
    } else if (CVxlPopupMenu* parent = GetParent(); parent && parent->GetHandle() && parent->PositionOf(this) < 0) {
        // Attached on its own before its parent had a menu.
        InsertIntoParent(reinterpret_cast<UINT_PTR>(m_menu));
    }
    if (!m_menu) return;
    for (CVxlMenu* child : m_children) child->Attach();
    UpdateSeparators();
}

void CVxlPopupMenu::Detach()
{
    if (!m_menu) return;
    // Children go first because DestroyMenu also destroys submenus, which would leave nested
    // popups holding dead handles.
    for (CVxlMenu* child : m_children) child->Detach();
    // RemoveMenu takes the submenu out without destroying it, so the DestroyMenu below still has a
    // menu to free.
    if (CVxlPopupMenu* parent = GetParent(); parent && parent->GetHandle()) {
        // An entry that cannot be found leaves the parent's menu as it is.
        const int position = parent->PositionOf(this);
        if (position >= 0) ::RemoveMenu(parent->GetHandle(), static_cast<UINT>(position), MF_BYPOSITION);
    }
    ::DestroyMenu(m_menu);
    m_menu = nullptr;
}

// Searches nested popups too, depth first, so of two entries with the same id the earlier one in
// display order wins.
CVxlMenu* CVxlPopupMenu::FindById(int id)
{
    for (CVxlMenu* child : m_children) {
        if (CVxlMenu* found = child->FindById(id)) return found;
    }
    return nullptr;
}

void CVxlPopupMenu::RefreshItem(CVxlMenu* child, int what)
{
    // Without a Win32 menu there is nothing to update: Attach inserts the entry with the flags and
    // text it has by then.
    if (!m_menu || !child) return;
    UINT key = 0;
    UINT by = MF_BYCOMMAND;
    // Items are addressed by command id, popups by their current position. A popup entry has no
    // check mark, so that bit is dropped for it.
    if (CVxlMenuItem* item = child->AsMenuItem()) {
        key = static_cast<UINT>(item->GetCommandId());
    } else {
        const int position = PositionOf(child);
        if (position < 0) return;
        key = static_cast<UINT>(position);
        by = MF_BYPOSITION;
        what &= ~kRefreshChecked;
    }
    if (what & kRefreshEnabled) ::EnableMenuItem(m_menu, key, by | child->GetEnableFlags());
    if (what & kRefreshText) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        // Only the string is replaced; the entry's id, state and submenu stay as they are.
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<wchar_t*>(child->GetText().c_str());
        ::SetMenuItemInfoW(m_menu, key, by == MF_BYPOSITION, &info);
    }
    if (what & kRefreshChecked) ::CheckMenuItem(m_menu, key, by | (child->IsChecked() ? MF_CHECKED : MF_UNCHECKED));
}

// Returns the chosen command id, or 0 when nothing was chosen or the menu could not be shown. The
// id comes back even if the command then did not run. The Win32 menu stays attached for the next
// call.
int CVxlPopupMenu::TrackPopup(IVxlWindow* window, POINT* point, bool clientCoordinates, bool focusWindow)
{
    Attach();
    if (!m_menu) return 0;
    HWND windowHandle = window ? window->GetHwnd() : nullptr;
    POINT screen{};
    if (point) {
        screen = *point;
        if (clientCoordinates && windowHandle) ::ClientToScreen(windowHandle, &screen);
    } else {
        ::GetCursorPos(&screen);
    }
    // Fired after Attach and before the menu shows, so entries that the handlers add go straight
    // into the live menu.
    FireOpening();

    // TPM_RETURNCMD makes the choice the return value instead of a WM_COMMAND message, which is
    // why the command is executed here.
    constexpr UINT kFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON;
    int command = 0;
    IAppContext* context = GetAppContext();
    if (IVxlCommandBar* bar = context ? context->GetMenuBar() : nullptr) {
        bar->LoadImages(this, false);
        command = bar->TrackPopupMenu(m_menu, kFlags, screen.x, screen.y, nullptr);
    } else {
        // Without the host's bar the menu is shown plainly, owned by the
        // window (or the main window).
        HWND owner = windowHandle ? windowHandle : (context ? context->GetMainWindow() : nullptr);
        if (!owner) return 0;
        command = static_cast<int>(::TrackPopupMenu(m_menu, kFlags, screen.x, screen.y, 0, owner, nullptr));
    }
    if (command == 0) return 0;
    // The focus moves before the command runs, so the command already finds it in the window.
    if (focusWindow && window) window->SetFocus();
    int result = -1;
    ExecuteCommand(command, &result, &screen);
    return command;
}

CVxlMenu* CVxlPopupMenu::AddChild(std::unique_ptr<CVxlMenu> child, bool updateSeparators)
{
    if (!child) return nullptr;
    CVxlMenu* added = child.get();
    // An entry another popup still holds moves here: the pointer handed in
    // owns it from now on.
    if (CVxlPopupMenu* parent = added->GetParent()) (void)parent->RemoveChild(added, updateSeparators).release();
    m_owned.push_back(std::move(child));
    InsertChild(added, updateSeparators);
    return added;
}

// The caller keeps ownership. A child that already has a parent is refused, not moved as AddChild
// would do.
void CVxlPopupMenu::AddBorrowedChild(CVxlMenu* child, bool updateSeparators)
{
    if (!child || child == this || child->GetParent()) return;
    InsertChild(child, updateSeparators);
}

void CVxlPopupMenu::InsertChild(CVxlMenu* child, bool updateSeparators)
{
    // Goes behind entries of equal order: with orders 10, 20 and 30 present, a new 20 lands at
    // index 2. The search relies on the list being sorted.
    const auto after = std::upper_bound(m_children.begin(), m_children.end(), child->GetOrder(),
                                        [](int order, CVxlMenu* entry) { return order < entry->GetOrder(); });
    // The child must be listed and have its parent before Attach, which uses the parent's menu and
    // the next sibling to find its place.
    m_children.insert(after, child);
    child->SetParent(this);
    if (m_menu) child->Attach();
    if (updateSeparators) UpdateSeparators();
}

// Hands ownership back for an owned child. Null means the child was borrowed or is not in this
// popup.
std::unique_ptr<CVxlMenu> CVxlPopupMenu::RemoveChild(CVxlMenu* child, bool updateSeparators)
{
    const int index = IndexOf(child);
    if (index < 0) return nullptr;
    // Detach may reach the Win32 entry through the parent, so it has to come before the parent
    // link is cut.
    child->Detach();
    child->SetParent(nullptr);
    m_children.erase(m_children.begin() + index);
    if (updateSeparators) UpdateSeparators();
    return TakeOwned(m_owned, child);
}

void CVxlPopupMenu::RemoveAll()
{
    // Both lists are emptied before any child is touched. Owned children are deleted when the
    // local list goes out of scope; their parent is null by then, so their destructors do not call
    // back into RemoveChild.
    std::vector<CVxlMenu*> children;
    children.swap(m_children);
    std::vector<std::unique_ptr<CVxlMenu>> owned;
    owned.swap(m_owned);
    for (CVxlMenu* child : children) {
        child->Detach();
        child->SetParent(nullptr);
    }
}

// Popups are matched by text and items by command id, at this level only. The other menu is
// remembered by pointer so that it hears openings, and so it must be unmerged before it is
// deleted.
void CVxlPopupMenu::Merge(IVxlMenu* other)
{
    if (!other || !other->IsPopupEntry() || other == static_cast<IVxlMenu*>(this)) return;
    m_merged.push_back(other);
    const int count = other->GetEntryCount();
    for (int i = 0; i < count; ++i) {
        IVxlMenu* entry = other->GetEntry(i);
        if (!entry) continue;
        CVxlMenu* match = nullptr;
        std::unique_ptr<CVxlMenu> copy;
        if (entry->IsPopupEntry()) {
            match = FindPopupByText(entry->GetEntryText());
            if (!match) copy = CopyOf(*entry);
        } else if (IVxlAction* action = entry->GetEntryAction()) {
            match = FindItemByCommand(action->GetId());
            if (!match) copy = CVxlMenuItem::CopyOf(*entry);
        }
        if (copy) {
            // One more than the source's order keeps a copy behind this popup's own entries of
            // that order, even those added later: a copied 10 becomes 11.
            copy->SetOrder(entry->GetEntryOrder() + 1);
            copy->m_mergeCount = 1;
            match = AddChild(std::move(copy), false);
        } else if (!match) {
            continue;
        } else if (match->m_mergeCount > 0) {
            // Counts only on entries that came from a merge. The popup's own stay at 0, which is
            // how Unmerge recognises them. A copy shared by two merged menus has 2 and goes with
            // the second Unmerge.
            ++match->m_mergeCount;
        }
        // A popup copied just above is still empty and gets its entries from this call.
        if (entry->IsPopupEntry()) match->AsPopupMenu()->Merge(entry);
    }
    UpdateSeparators();
}

// Entries are looked up again by text and command id, not remembered, so the other menu should
// still list what it had when it was merged.
void CVxlPopupMenu::Unmerge(IVxlMenu* other)
{
    if (!other || !other->IsPopupEntry() || other == static_cast<IVxlMenu*>(this)) return;
    // One merge's worth: a popup merged twice still hears openings.
    if (const auto merged = std::find(m_merged.begin(), m_merged.end(), other); merged != m_merged.end())
        m_merged.erase(merged);
    const int count = other->GetEntryCount();
    for (int i = 0; i < count; ++i) {
        IVxlMenu* entry = other->GetEntry(i);
        if (!entry) continue;
        CVxlMenu* match = nullptr;
        if (entry->IsPopupEntry()) {
            CVxlPopupMenu* matchPopup = FindPopupByText(entry->GetEntryText());
            // The nested popup is unmerged first, so that it can be empty by the time the check
            // below decides whether it goes.
            if (matchPopup) matchPopup->Unmerge(entry);
            match = matchPopup;
        } else if (IVxlAction* action = entry->GetEntryAction()) {
            match = FindItemByCommand(action->GetId());
        }
        // Entries that were there before the merge are never taken out.
        if (!match || match->m_mergeCount == 0 || --match->m_mergeCount > 0) continue;
        // A popup that still has entries stays. Its count is now 0, so later merges treat it as
        // one of this popup's own.
        if (CVxlPopupMenu* popup = match->AsPopupMenu(); popup && popup->GetItemCount() > 0) continue;
        // The returned pointer is dropped at once, which deletes the copy.
        RemoveChild(match, false);
    }
    UpdateSeparators();
}

IVxlMenu* CVxlPopupMenu::AsTopLevelMenu()
{
    // Created once and then kept, so a merge and the later unmerge pass the bar the same pointer.
    if (!m_topLevel) m_topLevel = std::make_unique<CTopLevel>(this);
    return m_topLevel.get();
}

void CVxlPopupMenu::FireOpening()
{
    OpeningEvent.Fire(0, reinterpret_cast<INT_PTR>(this), 0);
    // A merged popup may be unmerged by what its handlers do; one merged
    // twice hears once.
    const std::vector<IVxlMenu*> merged = m_merged;
    for (auto popup = merged.begin(); popup != merged.end(); ++popup) {
        // Looks for the same popup earlier in the list: in A, B, A the third finds the first and
        // is skipped.
        if (std::find(merged.begin(), popup, *popup) == popup) (*popup)->FireEntryOpening();
    }
}

// The item's own handlers come first and are not subject to the action's enabled state. False
// means the id is unknown, the action is missing or disabled, or the action itself reported false.
bool CVxlPopupMenu::ExecuteCommand(int commandId, int* result, const POINT* point)
{
    CVxlMenu* found = FindById(commandId);
    CVxlMenuItem* item = found ? found->AsMenuItem() : nullptr;
    if (!item) return false;
    if (item->FireCommand()) return true;
    IVxlAction* action = item->GetAction();
    if (!action || !action->IsEnabled()) return false;
    return point ? action->ExecuteAt(point) : action->Execute();
}

bool CVxlPopupMenu::OnInitMenuPopup(HMENU menu)
{
    // Finds the popup in this tree that owns the opening menu, so only that level fires. The null
    // test keeps a detached popup, whose handle is null, from matching.
    if (menu && menu == m_menu) {
        FireOpening();
        return true;
    }
    for (CVxlMenu* child : m_children) {
        if (CVxlPopupMenu* popup = child->AsPopupMenu(); popup && popup->OnInitMenuPopup(menu)) return true;
    }
    return false;
}

CVxlMenu* CVxlPopupMenu::GetItem(int index) const
{
    // The sibling lookups below rely on this check: before the first child they ask for index -1,
    // after the last for the count, and both give null.
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return m_children[static_cast<size_t>(index)];
}

// Looks at direct children only, unlike FindById, so Merge and Unmerge pair items on the same
// level.
CVxlMenuItem* CVxlPopupMenu::FindItemByCommand(int commandId) const
{
    for (CVxlMenu* child : m_children) {
        if (CVxlMenuItem* item = child->AsMenuItem(); item && item->GetCommandId() == commandId) return item;
    }
    return nullptr;
}

CVxlMenuItem* CVxlPopupMenu::FindItemByPosition(int position) const
{
    if (!m_menu) return nullptr;
    // The position is the Win32 one, with separators counted. GetMenuItemID gives -1 for a
    // submenu.
    const UINT id = ::GetMenuItemID(m_menu, position);
    if (id == static_cast<UINT>(-1)) return nullptr;
    return FindItemByCommand(static_cast<int>(id));
}

CVxlPopupMenu* CVxlPopupMenu::FindPopupByText(const tstring& text) const
{
    for (CVxlMenu* child : m_children) {
        if (CVxlPopupMenu* popup = child->AsPopupMenu(); popup && popup->GetText() == text) return popup;
    }
    return nullptr;
}

int CVxlPopupMenu::IndexOf(CVxlMenu* child) const
{
    const auto it = std::find(m_children.begin(), m_children.end(), child);
    return it == m_children.end() ? -1 : static_cast<int>(it - m_children.begin());
}

CVxlMenu* CVxlPopupMenu::GetNextChild(CVxlMenu* child) const
{
    const int index = IndexOf(child);
    return index < 0 ? nullptr : GetItem(index + 1);
}

CVxlMenu* CVxlPopupMenu::GetPreviousChild(CVxlMenu* child) const
{
    const int index = IndexOf(child);
    return index < 0 ? nullptr : GetItem(index - 1);
}

// The Win32 position, which differs from IndexOf once there are separators: with one separator
// ahead of it, the child at index 2 is at position 3. Gives -1 while the child is not in the menu.
int CVxlPopupMenu::PositionOf(CVxlMenu* child) const
{
    if (!m_menu || !child) return -1;
    CVxlMenuItem* item = child->AsMenuItem();
    HMENU subMenu = item ? nullptr : child->GetHandle();
    if (!item && !subMenu) return -1;
    const int count = ::GetMenuItemCount(m_menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE;
        if (!::GetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &info)) continue;
        if (info.fType & MFT_SEPARATOR) continue;
        // An entry with a submenu is ruled out for items, since its id field could happen to equal
        // a command id.
        if (item ? (!info.hSubMenu && info.wID == static_cast<UINT>(item->GetCommandId())) : info.hSubMenu == subMenu)
            return position;
    }
    return -1;
}

void CVxlPopupMenu::UpdateSeparators()
{
    if (!m_menu) return;
    // Runs backwards because each removal shifts the entries behind it. All separators go and are
    // then rebuilt from the child list.
    for (int position = ::GetMenuItemCount(m_menu) - 1; position >= 0; --position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE;
        if (::GetMenuItemInfoW(m_menu, static_cast<UINT>(position), TRUE, &info) && (info.fType & MFT_SEPARATOR))
            ::RemoveMenu(m_menu, static_cast<UINT>(position), MF_BYPOSITION);
    }
    CVxlMenu* previous = nullptr;
    for (CVxlMenu* child : m_children) {
        // One separator serves both wishes when an entry wants one after it and the next wants one
        // before it.
        const bool wanted = child->GetSeparatorBefore() || (previous && previous->GetSeparatorAfter());
        previous = child;
        if (!wanted) continue;
        const int position = PositionOf(child);
        // Position 0 gets none, so the menu does not open with a separator, and a child not in the
        // menu gives -1 and is passed over.
        if (position > 0 && position < ::GetMenuItemCount(m_menu))
            ::InsertMenuW(m_menu, static_cast<UINT>(position), MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
    }
}

void CVxlPopupMenu::SetLabelText(const tstring& text)
{
    m_label.AssignText(text);
    if (CVxlPopupMenu* parent = GetParent()) parent->RefreshItem(this, kRefreshText);
}

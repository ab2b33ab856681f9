/*
 * A menu entry that fronts an action. It subscribes to the action's subject, and OnNotify turns
 * label, key, enabled and checked changes into a refresh of the Win32 item by the parent popup.
 * The action is handed in, shared with the entry this one copies, or created and owned here.
 */
#include "ui/menus/VxlMenuItem.h"

#include "ui/menus/MenuCommandIds.h"
#include "ui/menus/VxlPopupMenu.h"

// The id counts only when no action is given; 0 or less then takes one from the shared allocator.
CVxlMenuItem::CVxlMenuItem(IVxlAction* action, int id) : m_action(action)
{
    if (!m_action) {
        int commandId = id;
        if (commandId <= 0) {
            commandId = GetMenuCommandIds().Take();
            m_flags |= kOwnsCommandId;
        }
        m_action = new CVxlAction(commandId, 0, -1, 0);
        m_flags |= kOwnsAction;
    }
    Observe();
}

// The entry is kept by pointer, because FireCommand falls back to it, so it must outlive the copy.
CVxlMenuItem::CVxlMenuItem(IVxlMenu& entry)
    : CVxlMenu(entry), m_action(entry.GetEntryAction()), m_text(entry.GetEntryText()), m_copied(&entry)
{
    Observe();
}

std::unique_ptr<CVxlMenuItem> CVxlMenuItem::CopyOf(IVxlMenu& entry)
{
    return std::unique_ptr<CVxlMenuItem>(new CVxlMenuItem(entry));
}

CVxlMenuItem::~CVxlMenuItem()
{
    // A borrowed entry, or one deleted while its popup still held it.
    if (CVxlPopupMenu* parent = GetParent()) (void)parent->RemoveChild(this).release();
    Detach();
    if (!m_action) return;
    // Unsubscribed before the action may be deleted, so that its destroyed notice does not reach
    // an object being torn down.
    m_action->GetSubject()->Unsubscribe(this, 0);
    if (!(m_flags & kOwnsAction)) return;
    const int id = m_action->GetId();
    m_action->Delete();
    // Only an id the allocator handed out goes back to it: an explicit id
    // may belong to a command elsewhere.
    if (m_flags & kOwnsCommandId) GetMenuCommandIds().Return(id);
}

void CVxlMenuItem::Observe()
{
    if (m_action) m_action->GetSubject()->Subscribe(this, kObservedEvents);
}

void CVxlMenuItem::Attach()
{
    CVxlPopupMenu* parent = GetParent();
    if (!parent || m_insertedIn || !parent->GetHandle()) return;
    m_insertedIn = parent->GetHandle();
    // Detach removes by this stored menu and id, so it does not depend on the action still being
    // there.
    m_insertedId = static_cast<UINT>(GetCommandId());
    InsertIntoParent(m_insertedId);
}

void CVxlMenuItem::Detach()
{
    if (!m_insertedIn) return;
    ::RemoveMenu(m_insertedIn, m_insertedId, MF_BYCOMMAND);
    m_insertedIn = nullptr;
}

CVxlMenu* CVxlMenuItem::FindById(int id)
{
    return m_action && id == m_action->GetId() ? this : nullptr;
}

const tstring& CVxlMenuItem::GetText()
{
    if (!m_text.empty() || !m_action) return m_text;
    const wchar_t* label = m_action->GetLabel();
    // Only the label's first line is shown: "Open\nOpens a file" with the key text "Ctrl+O"
    // becomes "Open", a tab and "Ctrl+O". The result is cached until OnNotify clears it.
    const wchar_t* end = label;
    while (*end && *end != L'\n') ++end;
    m_text.assign(label, end);
    if (const wchar_t* key = m_action->GetKeyText(); key && *key) {
        m_text += L'\t';
        m_text += key;
    }
    return m_text;
}

void CVxlMenuItem::SetText(const tstring& text)
{
    if (text == m_text) return;
    m_text = text;
    if (CVxlPopupMenu* parent = GetParent()) parent->RefreshItem(this, kRefreshText);
}

bool CVxlMenuItem::FireCommand()
{
    // False tells ExecuteCommand that no handler took the command and that it should run the
    // action itself.
    if (!CommandEvent.HasHandlers()) return m_copied && m_copied->FireEntryCommand();
    CommandEvent.Fire(0, 0, reinterpret_cast<INT_PTR>(this));
    return true;
}

void CVxlMenuItem::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != CVxlAction::kTypeId) return;
    // With the pointer cleared, the destructor neither unsubscribes from the action nor deletes it
    // a second time.
    if (events & kNotifyDestroyed) {
        m_action = nullptr;
        m_flags &= ~(kOwnsAction | kOwnsCommandId);
        return;
    }
    CVxlPopupMenu* parent = GetParent();
    if (!parent) return;
    int what = 0;
    if (events & CVxlAction::kLabelOrKeyChanged) {
        m_text.clear();
        what |= kRefreshText;
    }
    if (events & CVxlAction::kEnabledSet) what |= kRefreshEnabled;
    if (events & CVxlAction::kCheckedSet) what |= kRefreshChecked;
    if (what) parent->RefreshItem(this, what);
}

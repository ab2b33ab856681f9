#pragma once
// A menu entry that shows one action: its label with the key text, its
// enabled and checked state, followed at once as the action changes; choosing
// it runs its command event, else the entry it copies, else the action.

#include <memory>

#include "core/notifier/Notifier.h"
#include "ui/window/Event.h"
#include "ui/actions/VxlAction.h"
#include "ui/menus/VxlMenu.h"

class CVxlMenuItem : public CVxlMenu, public IObserver {
public:
    static constexpr DWORD kOwnsAction = 0x1;
    static constexpr DWORD kOwnsCommandId = 0x2;

    // Without an action the item makes its own: with the id when it is
    // positive, else with an id from the menu command allocator.
    CVxlMenuItem(IVxlAction* action = nullptr, int id = 0);
    ~CVxlMenuItem() override;
    // An item that shows the entry's action and text, in its order and with
    // its separators, and runs the entry's own command when chosen.
    static std::unique_ptr<CVxlMenuItem> CopyOf(IVxlMenu& entry);

    // CVxlMenu
    CVxlMenuItem* AsMenuItem() override { return this; }
    void Attach() override;
    void Detach() override;
    HMENU GetHandle() override { return m_insertedIn; }
    CVxlMenu* FindById(int id) override;
    const tstring& GetText() override;
    bool IsCheckable() override { return m_action && m_action->GetStyle() != 0; }
    bool IsChecked() override { return m_action && m_action->IsChecked(); }
    bool IsEnabled() override { return m_action && m_action->IsEnabled(); }
    UINT GetEnableFlags() override { return IsEnabled() ? 0 : MF_GRAYED | MF_DISABLED; }
    UINT GetCheckFlags() override { return IsCheckable() && IsChecked() ? MF_CHECKED : 0; }

    // IObserver
    void OnNotify(ISubject* subject, DWORD events) override;

    IVxlAction* GetAction() const { return m_action; }
    int GetCommandId() const { return m_action ? m_action->GetId() : 0; }
    void SetText(const tstring& text);
    // Fires the command event when it has handlers, else the command of the
    // entry it copies; false when there is none.
    bool FireCommand();

    // Fired with (0, 0, this item) when the item is chosen.
    CEvent CommandEvent;

private:
    static constexpr DWORD kObservedEvents =
        CVxlAction::kLabelOrKeyChanged | kNotifyDestroyed | CVxlAction::kEnabledSet | CVxlAction::kCheckedSet;

    explicit CVxlMenuItem(IVxlMenu& entry);
    void Observe();

    HMENU m_insertedIn = nullptr;   // not owned
    // The id the entry was inserted with: it outlives a deleted action.
    UINT m_insertedId = 0;
    IVxlAction* m_action;           // owned with kOwnsAction
    tstring m_text;
    DWORD m_flags = 0;
    IVxlMenu* m_copied = nullptr;   // not owned: the entry this item copies
};

#pragma once
// A command of the user interface: command id, label, toolbar bitmap,
// enabled and checked state, keyboard accelerator and a bound handler.
// Menus and tool bars observe it; nothing is undone through it.

#include <windows.h>

#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"
#include "interfaces/window/IVxlAction.h"
#include "ui/properties/PtrProperty.h"

class CActionList;
class CVxlAction;

// The handler an action runs.
class CActionEvent {
public:
    virtual int Invoke(CVxlAction* action) = 0;
    virtual ~CActionEvent() = default;
};

template <class T, class Fn = int (T::*)(CVxlAction*)>
class CActionEventT : public CActionEvent {
public:
    CActionEventT(T* object, Fn fn) : m_object(object), m_fn(fn) {}
    int Invoke(CVxlAction* action) override { return (m_object->*m_fn)(action); }

private:
    T* m_object;   // not owned
    Fn m_fn;
};

template <class T, class Fn>
CActionEvent* MakeActionEvent(T* object, Fn fn)
{
    return new CActionEventT<T, Fn>(object, fn);
}

class CVxlAction : public CSubject, public IVxlAction {
public:
    static constexpr int kTypeId = kActionTypeId;

    // Event bits observers receive (with kNotifyImmediate added, except the
    // destruction).
    static constexpr DWORD kLabelOrKeyChanged = 0x8;
    static constexpr DWORD kBitmapChanged = 0x200;
    static constexpr DWORD kEnabledSet = 0x4000;
    static constexpr DWORD kCheckedSet = 0x8000;

    // Accelerator modifiers (the ACCEL flags).
    static constexpr int kVirtualKey = FVIRTKEY;
    static constexpr int kShift = FSHIFT;
    static constexpr int kControl = FCONTROL;
    static constexpr int kAlt = FALT;

    // How the action is being executed.
    struct CInvocation {
        int kind = 0;         // 1 plainly, 2 at a point
        POINT point{0, 0};    // screen coordinates, for kind 2
        bool handled = false; // cleared by a handler that declines
    };

    CVxlAction(int id, int labelId, int bitmapId, BYTE style);
    ~CVxlAction() override;
    CVxlAction(const CVxlAction&) = delete;
    CVxlAction& operator=(const CVxlAction&) = delete;

    // ISubject
    int GetTypeId() override { return kTypeId; }
    INotifier* GetNotifier() override;

    // IVxlAction
    void Delete() override { delete this; }
    int GetId() override { return m_id; }
    ISubject* GetSubject() override { return this; }
    BYTE GetStyle() override { return m_style; }
    const wchar_t* GetLabel() override { return m_label.c_str(); }
    void SetLabel(const wchar_t* text) override;
    int GetLabelId() override { return m_labelId; }
    HBITMAP LoadBitmap() override;
    int GetBitmapId() override { return m_bitmapId; }
    bool IsEnabled() override { return m_enabled; }
    void SetEnabled(bool enabled) override;
    bool IsChecked() override { return m_checked; }
    void SetChecked(bool checked) override;
    int GetKey() override { return m_key; }
    int GetModifiers() override { return m_modifiers; }
    const wchar_t* GetKeyText() override;
    int GetUserValue() override { return m_userValue; }
    bool Execute() override;
    bool ExecuteAt(const POINT* point) override;

    void SetKey(int key);
    void SetModifiers(int modifiers);
    void SetLabelId(int id);
    void SetBitmapId(int id);
    void SetUserValue(int value) { m_userValue = value; }
    void SetOwner(CActionList* owner) { m_owner = owner; }
    CActionList* GetOwner() const { return m_owner; }
    CInvocation* GetInvocation() { return &m_invocation; }
    // Tells the observers at once; nothing when nobody ever asked for the
    // notifier.
    void NotifyChange(DWORD events);

    // A character key (without kVirtualKey) is a lower-case letter: its
    // virtual key is the upper-case one.
    static void ToVirtualKey(int& key, int& modifiers);

    // The handler: an object bound to a member function of its owner.
    CManagedPtrPropertyT<CActionEvent> OnExecute;

private:
    bool Run(int kind, const POINT* point);
    void KeyChanged();

    CActionList* m_owner = nullptr;    // not owned
    INotifier* m_notifier = nullptr;   // owned
    int m_id;
    BYTE m_style;
    int m_labelId = 0;
    tstring m_label;
    int m_bitmapId;
    bool m_enabled = true;
    bool m_checked = false;
    int m_key = 0;
    int m_modifiers = 0;
    tstring m_keyText;
    bool m_keyTextStale = false;
    int m_userValue = 0;
    CInvocation m_invocation;
};

// The display name of a virtual key in the keyboard layout ("Esc" and
// "Space" for those two), empty when the layout has none.
tstring GetVirtualKeyName(int virtualKey);

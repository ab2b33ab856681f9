#include "ui/actions/VxlAction.h"

#include "core/ResourceModules.h"
#include "platform/window/KeyNameText.h"
#include "ui/actions/ActionList.h"
#include "ui/actions/UnbuiltCommands.h"

using platform::KeyNameText;

void CVxlAction::ToVirtualKey(int& key, int& modifiers)
{
    if (modifiers & FVIRTKEY) return;
    key -= 32;
    modifiers |= FVIRTKEY;
}

tstring GetVirtualKeyName(int virtualKey)
{
    constexpr LONG kExtended = 0x1000000;
    constexpr LONG kDontCare = 0x2000000;
    const LONG scan = static_cast<LONG>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC)) << 16;
    tstring name = KeyNameText(scan | kExtended | kDontCare);
    if (!name.empty()) {
        if (virtualKey == VK_ESCAPE) return L"Esc";
        if (virtualKey == VK_SPACE) return L"Space";
        return name;
    }
    return KeyNameText(scan | kDontCare);
}

CVxlAction::CVxlAction(int id, int labelId, int bitmapId, BYTE style)
    : m_id(id), m_style(style), m_bitmapId(bitmapId), m_enabled(!IsUnbuiltCommand(id))
{
    SetLabelId(labelId);
}

CVxlAction::~CVxlAction()
{
    // An action deleted directly must not stay in its list.
    if (m_owner) m_owner->Forget(this);
    if (m_notifier) {
        m_notifier->Notify(this, kNotifyDestroyed);
        ReleaseNotifier(m_notifier);
        m_notifier = nullptr;
    }
}

INotifier* CVxlAction::GetNotifier()
{
    if (!m_notifier) m_notifier = CreateNotifier();
    return m_notifier;
}

void CVxlAction::NotifyChange(DWORD events)
{
    if (m_notifier) m_notifier->Notify(this, events | kNotifyImmediate);
}

void CVxlAction::SetLabel(const wchar_t* text)
{
    const tstring label(text ? text : L"");
    if (label == m_label) return;
    m_label = label;
    NotifyChange(kLabelOrKeyChanged);
}

void CVxlAction::SetLabelId(int id)
{
    m_labelId = id;
    SetLabel(LoadResourceString(static_cast<unsigned int>(id)).c_str());
}

void CVxlAction::SetBitmapId(int id)
{
    if (id == m_bitmapId) return;
    m_bitmapId = id;
    NotifyChange(kBitmapChanged);
}

HBITMAP CVxlAction::LoadBitmap()
{
    if (m_bitmapId == -1) return nullptr;
    LPCWSTR name = MAKEINTRESOURCEW(m_bitmapId);
    HINSTANCE module = CResourceModules::Instance().FindResourceModule(name, RT_BITMAP);
    return static_cast<HBITMAP>(LoadImageW(module, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

void CVxlAction::SetEnabled(bool enabled)
{
    m_enabled = enabled && !IsUnbuiltCommand(m_id);
    NotifyChange(kEnabledSet);
}

void CVxlAction::SetChecked(bool checked)
{
    m_checked = checked;
    NotifyChange(kCheckedSet);
}

void CVxlAction::KeyChanged()
{
    if (m_owner) m_owner->DestroyAcceleratorTable();
    m_keyTextStale = true;
    NotifyChange(kLabelOrKeyChanged);
}

void CVxlAction::SetKey(int key)
{
    if (key == m_key) return;
    m_key = key;
    KeyChanged();
}

void CVxlAction::SetModifiers(int modifiers)
{
    if (modifiers == m_modifiers) return;
    m_modifiers = modifiers;
    KeyChanged();
}

const wchar_t* CVxlAction::GetKeyText()
{
    if (!m_keyTextStale) return m_keyText.c_str();
    m_keyTextStale = false;
    m_keyText.clear();
    if (m_key == 0) return m_keyText.c_str();
    int key = m_key;
    int modifiers = m_modifiers;
    ToVirtualKey(key, modifiers);
    // Read as Ctrl, Shift, Alt, key.
    tstring text = GetVirtualKeyName(key);
    if (modifiers & FALT) text = GetVirtualKeyName(VK_MENU) + L"+" + text;
    if (modifiers & FSHIFT) text = GetVirtualKeyName(VK_SHIFT) + L"+" + text;
    if (modifiers & FCONTROL) text = GetVirtualKeyName(VK_CONTROL) + L"+" + text;
    m_keyText = text;
    return m_keyText.c_str();
}

bool CVxlAction::Run(int kind, const POINT* point)
{
    m_invocation = CInvocation{};
    m_invocation.kind = kind;
    if (point) m_invocation.point = *point;
    m_invocation.handled = true;
    if (CActionEvent* handler = OnExecute.GetValue()) handler->Invoke(this);
    return m_invocation.handled;
}

bool CVxlAction::Execute()
{
    return Run(1, nullptr);
}

bool CVxlAction::ExecuteAt(const POINT* point)
{
    return Run(2, point);
}

/*
 * Presents one action as a toolbar button: it builds the control's button record and the texts
 * from the action on demand, and listens to the action to pass state and image changes on to the
 * tool bar. Texts are cached until the action reports a new label or key. A button may also have
 * no action, which the methods check for.
 */
#include "ui/controls/VxlToolBarButton.h"

namespace {

tstring FirstLine(const wchar_t* text)
{
    tstring line(text ? text : L"");
    // A label of "Open", a line break and "Opens a file" gives "Open"; null gives an empty string.
    const size_t end = line.find(L'\n');
    if (end != tstring::npos) line.erase(end);
    return line;
}

} // namespace

CVxlToolBarButton::CVxlToolBarButton(IVxlAction* action, bool breakBefore, bool breakAfter)
    : m_priority("Priority", 100), m_breakBefore("BreakBefore", breakBefore), m_breakAfter("BreakAfter", breakAfter),
      m_action(action)
{
    m_button.iBitmap = I_IMAGENONE;
    if (!m_action) return;
    m_button.idCommand = m_action->GetId();
    m_action->GetSubject()->Subscribe(this, kObservedEvents);
}

CVxlToolBarButton::~CVxlToolBarButton()
{
    if (m_action) m_action->GetSubject()->Unsubscribe(this, 0);
}

const wchar_t* CVxlToolBarButton::GetText()
{
    if (m_text.empty() && m_action) m_text = FirstLine(m_action->GetLabel());
    return m_text.c_str();
}

const wchar_t* CVxlToolBarButton::GetToolTip()
{
    if (m_toolTip.empty() && m_action) {
        m_toolTip = FirstLine(m_action->GetLabel());
        const tstring key(m_action->GetKeyText());
        // "Save" with the key Ctrl+S gives "Save (Ctrl+S)".
        if (!key.empty()) m_toolTip += L" (" + key + L")";
    }
    return m_toolTip.c_str();
}

TBBUTTON* CVxlToolBarButton::GetButtonInfo()
{
    // The style is built anew each time, but fsState is kept, so bits other than checked and
    // enabled survive the call.
    m_button.fsStyle = 0;
    if (m_action) {
        if (m_action->GetStyle() != 0) {
            m_button.fsStyle = BTNS_CHECK;
            if (m_action->IsChecked()) m_button.fsState |= TBSTATE_CHECKED;
            else m_button.fsState &= ~TBSTATE_CHECKED;
        }
        if (m_action->IsEnabled()) m_button.fsState |= TBSTATE_ENABLED;
        else m_button.fsState &= ~TBSTATE_ENABLED;
    }
    if (m_button.iBitmap < 0) {
        m_button.iBitmap = I_IMAGENONE;
        m_button.iString = reinterpret_cast<INT_PTR>(GetText());
    } else {
        m_button.iString = -1;
    }
    return &m_button;
}

void CVxlToolBarButton::OnNotify(ISubject* subject, DWORD events)
{
    if (!subject || subject->GetTypeId() != CVxlAction::kTypeId) return;
    if (events & kNotifyDestroyed) {
        // The pointer is dropped at once so that neither later calls nor the destructor touch an
        // action that is gone.
        m_action = nullptr;
        return;
    }
    if (!m_action) return;
    if (m_toolBar && (events & (CVxlAction::kEnabledSet | CVxlAction::kCheckedSet)))
        m_toolBar->UpdateButton(this, IVxlToolBar::kUpdateState);
    if (m_toolBar && (events & CVxlAction::kBitmapChanged)) m_toolBar->UpdateButton(this, IVxlToolBar::kUpdateImage);
    if (events & CVxlAction::kLabelOrKeyChanged) {
        m_text.clear();
        m_toolTip.clear();
    }
}

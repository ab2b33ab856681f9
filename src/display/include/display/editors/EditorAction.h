#pragma once
// An event handler that runs a member function taking no arguments: the
// editors' handlers only need to know that something happened.

#include <memory>

#include "ui/controls/VxlEdit.h"
#include "ui/window/Callbacks.h"

template <class T>
class CEditorAction : public CEventHandler {
public:
    CEditorAction(T* object, void (T::*action)()) : m_object(object), m_action(action) {}
    int Invoke(INT_PTR, INT_PTR, INT_PTR) override
    {
        (m_object->*m_action)();
        return 0;
    }

private:
    T* m_object;   // not owned
    void (T::*m_action)();
};

template <class T>
std::unique_ptr<CEventHandler> MakeAction(T* object, void (T::*action)())
{
    return std::make_unique<CEditorAction<T>>(object, action);
}

// Appends the action to the event of a control that may be missing.
template <class TControl, class T>
void WhenClicked(TControl* control, T* object, void (T::*action)())
{
    if (control) control->ClickEvent.AppendHandler(MakeAction(object, action));
}

// Appends the action, for the changes the user makes to its text, to an
// edit that may be missing. The texts the program writes into the page's
// edits do not run it: an action that writes them cannot call itself back.
template <class T>
void WhenEdited(CVxlEdit* edit, T* object, void (T::*action)())
{
    if (edit) edit->ChangeEvent.AppendHandler(ForUserChanges(MakeAction(object, action)));
}

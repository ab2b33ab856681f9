#pragma once
// Counts the change callbacks a property invokes.

#include "ui/window/Callbacks.h"

struct ChangeCounter {
    int calls = 0;
    int OnChange() { return ++calls; }

    template <class P>
    void Watch(P& property)
    {
        property.SetChangeCallback(MakeNotifyEvent(this, &ChangeCounter::OnChange));
    }
};

#pragma once
// A bar of the host's that components lend buttons while they are active.
// They hand it plain records; the bar makes, places and owns the buttons,
// so that no window object of one module is owned by another.

#include <windows.h>

#include "interfaces/window/IVxlAction.h"

struct VxlLentButton {
    IVxlAction* action;   // the lender's; it outlives the button
    int priority;         // the bar keeps its buttons in priority order, lowest first
    bool breakBefore;     // a separator before the button
    bool breakAfter;      // a separator after it
};

class IVxlButtonBar {
public:
    // One button per record with an action, placed by its priority.
    virtual void LendButtons(const VxlLentButton* buttons, int count) = 0;
    // The buttons of these command ids go, whoever lent them.
    virtual void TakeBackButtons(const int* commandIds, int count) = 0;

protected:
    ~IVxlButtonBar() = default;
};

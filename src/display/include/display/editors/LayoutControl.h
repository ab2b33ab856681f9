#pragma once
// The control that a layout made under a name, of the class the code
// expects; when the layout lacks it (or made another class), a plain one is
// made and added to the container, so that an editor always has its
// controls, laid out plainly.

#include "ui/window/VxlContainer.h"

template <class T>
T* LayoutControl(IVxlWindow* found, CVxlContainer* container)
{
    if (auto* control = dynamic_cast<T*>(found)) return control;
    auto* made = new T;
    container->AddChild(made);
    return made;
}
